#pragma once

#include "gui/common/dialog_ex.h"

#include <list>

namespace Ui {
class AlarmRecordConfirmDlg;
}

// Acknowledges alarm records in the name of the logged-in user with a remark of at most 120
// characters. The owner clears the remark, sets the ids and runs it; after a successful
// acknowledgement it emits removeData_sig and addData_sig and closes, after a refusal it shows why
// and stays open with the remark.
class AlarmRecordConfirmDlg : public DialogEx
{
    Q_OBJECT

public:
    static constexpr int kRemarkMax = 120;

    explicit AlarmRecordConfirmDlg(QWidget* parent = nullptr);
    ~AlarmRecordConfirmDlg() override;

    void ClearRemarks();
    // Shows the logged-in user again and keeps these ids, also when the name cannot be read (that
    // failure is posted), so OK never acknowledges the alarms of an earlier run.
    void SetAlarmIds(std::list<int> ids);
    const std::list<int>& GetAlarmIds() const { return m_oIds; }

Q_SIGNALS:
    void removeData_sig();
    void addData_sig();

private Q_SLOTS:
    void on_okBtn_clicked();
    void on_cancleBtn_clicked();

private:
    // Reads the logged-in user's name into the user edit; false (posted) when it cannot be read.
    bool ShowUser();

    Ui::AlarmRecordConfirmDlg* m_ui;
    std::list<int> m_oIds;
};
