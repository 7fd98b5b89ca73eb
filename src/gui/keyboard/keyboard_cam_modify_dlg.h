#pragma once

#include "gui/common/dialog_ex.h"
#include "records/api_data_misc.h"

#include <QList>

namespace Ui {
class KeyboardCamModifyDlg;
}

// "Edit Item" of the keyboard camera panel: the entry's keyboard number (1 to 99999999, unique
// among the entries) and the stream the keyboard asks for, of those the camera offers. OK hands the
// edited entry back through sendCurrentCamInfo before the dialog is accepted.
class KeyboardCamModifyDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit KeyboardCamModifyDlg(QWidget* parent = nullptr);
    ~KeyboardCamModifyDlg() override;

    // The entry, and the numbers of all entries (the entry's own among them).
    void SetCameraInfo(const CNetKBCameraInfo& entry, const QList<int>& numbers);

Q_SIGNALS:
    void sendCurrentCamInfo(CNetKBCameraInfo info);

public Q_SLOTS:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui::KeyboardCamModifyDlg* m_ui;
    QList<int> m_oNumbers;
    unsigned long long m_ullCameraId = static_cast<unsigned long long>(-1);
    int m_nNumber = -1;
};
