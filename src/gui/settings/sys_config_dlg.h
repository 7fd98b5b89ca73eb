#pragma once

#include "gui/common/dialog_ex.h"

// The system configuration dialog in its least form: titled "System Configuration", it shows its
// module name, keeps the number of the settings page it was opened on, changes no setting and
// closes with Close.
class SysConfigDlg : public DialogEx
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 11;  // video to file management

    // page: the settings page to show first, 0 to 10; any other value shows page 0.
    SysConfigDlg(int page, QWidget* parent = nullptr);
    ~SysConfigDlg() override;

    int GetPage() const { return m_nPage; }

private:
    const int m_nPage;
};
