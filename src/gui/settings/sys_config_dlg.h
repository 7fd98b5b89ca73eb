#pragma once

#include "gui/common/dialog_ex.h"

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class SysConfigMail;

// The system configuration dialog: a page tree on the left, the page stack on the right and OK,
// Cancel and Apply below it. The mail page is complete at stack index 9; the other pages show their
// names only and save nothing yet. OK and Apply save the pages and report the outcome; OK closes
// only after a successful save.
class SysConfigDlg : public DialogEx
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 11;  // video to file management
    static constexpr int kMailPage = 9;

    // page: the stack index to show first, 0 to 10; any other value shows page 0.
    SysConfigDlg(int page, QWidget* parent = nullptr);
    ~SysConfigDlg() override;

    // The stack index on show.
    int GetPage() const;
    SysConfigMail* GetMailPage() const { return m_pMail; }

private Q_SLOTS:
    void showSelectedView(QTreeWidgetItem* item, int column);
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnApply_clicked();

private:
    // Saves every page in the fixed order and stops at the first failure: 0, or 1 when a page failed.
    int SaveAll();
    // SaveAll, then the outcome posted; true when every page saved.
    bool SaveAndReport();

    QTreeWidget* m_pTree = nullptr;
    QStackedWidget* m_pStack = nullptr;
    SysConfigMail* m_pMail = nullptr;
};
