#pragma once

#include "gui/common/dialog_ex.h"
#include "records/api_data_misc.h"

#include <QList>

namespace Ui {
class KeyboardDCModDlg;
}

// "Edit Item" of the keyboard decoder channel panel: the entry's keyboard number (1 to 254, unique
// among the entries). OK hands the edited entry back through sendCurrentChInfo before the dialog is
// accepted.
class KeyboardDCModDlg : public DialogEx
{
    Q_OBJECT

public:
    explicit KeyboardDCModDlg(QWidget* parent = nullptr);
    ~KeyboardDCModDlg() override;

    // The entry, and the numbers of all entries (the entry's own among them).
    void SetChannelInfo(const CNetKBChannelInfo& entry, const QList<int>& numbers);

Q_SIGNALS:
    void sendCurrentChInfo(CNetKBChannelInfo info);

public Q_SLOTS:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui::KeyboardDCModDlg* m_ui;
    QList<int> m_oNumbers;
    int m_nNumber = -1;
    unsigned long long m_ullChannelId = static_cast<unsigned long long>(-1);
};
