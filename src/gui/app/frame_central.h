#pragma once

#include <QList>
#include <QWidget>

class CCustomTabWidget;

// The body of the main window and of every auxiliary screen window: one module tab bar showing the
// main window's pages as tabs. It forwards page requests to its bar, passes the bar's drag-out and
// shut-down on to its window, and turns a page's full-screen signal into one of the window that
// holds the page. The pages belong to the main window; the area only shows them.
class FrameCentral : public QWidget
{
    Q_OBJECT

public:
    // The tab bar's codes pass through unchanged, so both share the values they have in common.
    static constexpr int kOk = 0;
    static constexpr int kErrBadPageId = 1;      // not 0 to 12
    static constexpr int kErrNoPage = 2;         // no page table, or no page for the id
    static constexpr int kErrInitialised = 3;    // InitTabs already ran
    static constexpr int kErrOpenElsewhere = 5;  // the page is open in another area
    static constexpr int kErrNotShown = 6;       // the page is not held by this area
    static constexpr int kErrNotATab = 7;        // the system configuration opens as a dialog

    static constexpr int kPageCount = 13;
    static constexpr int kSysConfigPage = 9;

    explicit FrameCentral(QWidget* parent = nullptr);
    ~FrameCentral() override;

    // Once, right after construction: the main frame's page table (id 9 null) and the window kind.
    // The main window's area opens the home page; an auxiliary screen's area starts without a tab.
    int InitTabs(QWidget* const pages[kPageCount], bool isMain);
    // Opens or switches to the page, appended to the row (or to the overflow list once that holds
    // tabs); a tab waiting in the overflow list stays there.
    int ShowTabAtEnd(int id);
    // True when this area holds the page, which is now current.
    bool ShowPage(int id, bool append, bool bringForward);
    // Puts the page into this area and shows it; the system configuration is never a tab.
    int OpenPage(int id, bool append, bool bringForward);
    // The row's ids, then the overflow list's.
    QList<int> GetTabIds() const;
    int GetCurrentPageId() const;
    // Every page goes back to the main window, closed.
    int ReleasePages();

    bool IsMainWindow() const { return m_bMain; }
    CCustomTabWidget* GetTabWidget() const { return m_pTabWidget; }

Q_SIGNALS:
    // The window holding a page in full screen hides (true) and shows again (false).
    void sig_full_screen(bool full);
    void dragTab_out(int id);
    void shut_down_aux();
    // Connected by the main frame to its exit handling; the area itself never asks to exit.
    void exit_signal();

public Q_SLOTS:
    // Opens the page at the row's front position, or brings its tab there.
    void showTab_slot(int id);
    // The tab's page is told it was closed.
    void CloseTabById(int id);
    void OnVideoFullScreen(int id, bool full);

private:
    static bool ValidId(int id) { return id >= 0 && id < kPageCount; }

    CCustomTabWidget* m_pTabWidget = nullptr;
    QWidget* m_pages[kPageCount] = {};
    bool m_bMain = true;
    bool m_bInitialised = false;
};
