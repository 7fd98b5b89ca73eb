#pragma once

#include "common/common_types.h"
#include "gui/common/wait_task_widget.h"

#include <QList>

class AuxiliaryTitleForm;
class FrameCentral;
class PageForm;

namespace Ui {
class AuxiliaryMonitorForm;
}

// A second top-level window, opened for a page tab dragged out of every tab bar, that shows some of
// the main window's pages as tabs under its own title bar. The main frame creates it, keeps it in
// its list and destroys it on delete_aux_screen; the pages stay the main frame's and go back to it,
// closed, before the window asks to go.
class AuxiliaryMonitorForm : public WaitTaskWidget
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 13;

    // A copy of the main frame's page table (id 9 null); the window does not own the pages.
    explicit AuxiliaryMonitorForm(QWidget* const pages[kPageCount], QWidget* parent = nullptr);
    explicit AuxiliaryMonitorForm(PageForm* const pages[kPageCount], QWidget* parent = nullptr);
    // A page still held goes back to the main window first, so no page goes with the window.
    ~AuxiliaryMonitorForm() override;

    // The page becomes the current tab, at the end of the row; the central area's result code.
    int OpenPage(int id);
    // True when this window holds the page, which is now current here.
    bool ShowPage(int id, bool append, bool bringForward);
    QList<int> GetTabIds() const;
    int GetCurrentPageId() const;

    bool IsMaximized() const { return m_bMaximized; }
    AuxiliaryTitleForm* GetTitle() const { return m_pTitle; }
    FrameCentral* GetCentral() const { return m_pCentral; }

Q_SIGNALS:
    // Asks the owner to destroy this window, found by its winId(); the window is not touched after.
    void delete_aux_screen(VY_POINTER window);
    // A tab of this window was dropped outside every tab bar.
    void dragTab_out(int id);

public Q_SLOTS:
    // Toggles between maximised to the screen's available area and normal size.
    void showMax();
    // Hands every page back to the main window, closed, then asks to be destroyed.
    void close_slot();
    // The last tab left: asks to be destroyed.
    void OnAuxShutdown();
    // A page here shows video full screen (hide) or leaves it (show).
    void OnVideoFullScreen(bool full);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Build(QWidget* const pages[kPageCount]);
    void SnapToAvailable();

    Ui::AuxiliaryMonitorForm* m_ui;
    AuxiliaryTitleForm* m_pTitle = nullptr;
    FrameCentral* m_pCentral = nullptr;
    QWidget* m_pages[kPageCount] = {};
    bool m_bMaximized = false;
};
