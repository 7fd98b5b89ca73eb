#pragma once

#include "gui/common/dialog_ex.h"

namespace Ui {
class ALarmRecordHistoryDetailInfoDlg;
}

// Every field of one stored alarm record, read-only; the owner hands in the display texts.
class ALarmRecordHistoryDetailInfoDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit ALarmRecordHistoryDetailInfoDlg(QWidget* parent = nullptr);
    ~ALarmRecordHistoryDetailInfoDlg() override;

    void SetDetails(const QString& type, const QString& device, const QString& level, const QString& time,
                    const QString& status, const QString& user, const QString& checkTime, const QString& description,
                    const QString& remarks);
    // The nine texts shown, in SetDetails order.
    QStringList GetDetails() const;

private Q_SLOTS:
    void on_hCloseBtn_clicked();

private:
    Ui::ALarmRecordHistoryDetailInfoDlg* m_ui;
};
