#pragma once

#include "common/common_types.h"
#include "gui/common/wait_task_widget.h"

#include <QList>
#include <QPointer>

#include <memory>

class AlarmViewWidget;
class AuxiliaryMonitorForm;
class FrameCentral;
class FramePop;
class FrameStatue;
class FrameTitle;
class PageForm;
class WaitWidget;

namespace Ui {
class Frame;
}

// The program's main window: title bar, central tab area and status strip. It builds every main page
// once and keeps them by page id; the central area and the auxiliary windows show these same objects
// as tabs, one place at a time. It routes page requests, checks the user's rights where a page opens,
// and runs login set-up, switch user, lock and exit, saving and restoring each user's pages and
// screens.
class Frame : public WaitTaskWidget
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrBadPageId = 1;  // not a page id
    static constexpr int kErrNoRight = 2;    // the session user may not open the page
    static constexpr int kPageCount = 13;
    static constexpr int kSysConfigPage = 9;

    explicit Frame(QWidget* parent = nullptr);
    ~Frame() override;

    // After a successful login: maximise, restore the user's state, show the user.
    void InitAfterLogin();
    // The user's name in the status strip, the system menu, and every page's rights.
    void UpdateUser();

    // Whether the session user may open the page: right 1100 for the system configuration, and no
    // device management for an operator. The one check of every page request and of a restore.
    static int CheckPageRight(int id);

    // Shows the page where it is held, else opens it in the main window; page 9 runs the system
    // configuration dialog. A refused page posts the permission message and opens nothing.
    int ShowPage(int id);
    // Every tab but the home page is closed, then every auxiliary window closes.
    int CloseAllPages();

    // Pages and auxiliary windows ("config.ini"), then screens (the user's screen file).
    int SaveUserState();
    int RestoreUserState();
    int SaveScreens();
    int RestoreScreens();

    bool IsMaximised() const { return m_bMaximised; }
    bool IsSwitching() const { return m_bSwitching; }
    int GetCurrentPageId() const { return m_nCurrentPageId; }
    PageForm* GetPage(int id) const;
    QList<AuxiliaryMonitorForm*> GetAuxScreens() const { return m_auxScreens; }
    FramePop* GetFramePop() const { return m_pPop; }
    AlarmViewWidget* GetAlarmView() const { return m_pAlarmView; }
    FrameTitle* GetTitle() const;
    FrameCentral* GetBody() const;
    FrameStatue* GetStatus() const;

Q_SIGNALS:
    void frameMoveSignal(int id);
    void frameShowSignal(int id);
    void frameMinimizeSignal(int id);

public Q_SLOTS:
    // Toggles between maximised to the available area and normal size at (0, 0).
    void showMax();
    void showMin();
    void OnSwitchUser();
    void OnLockUser();
    // Ends the event loop when the user may exit and confirms it.
    void OnExit();
    void OnVideoFullScreen(bool full);
    void showTab_slot(int id);
    // Each request opens the next live page not open, until all four are; then shows the last one.
    void OnShowLive();
    void setCurrentPageId(int id);
    void OnDragTabOut(int id);
    void OnDeleteAuxScreen(VY_POINTER window);
    void resetAlarmRecordTab();
    void OnRecordedPlayBack(QList<VY_ULONGLONG> cameras, VY_TIME_T begin, VY_TIME_T end);
    void showAlarmViewSlot();
    void showViewSlot(bool on);

protected:
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The exit rule: the right first, then the question. True when the program is to end.
    bool ConfirmExit();
    void PostNoPermission();
    void HideAllWindows();
    void PlacePop();
    AuxiliaryMonitorForm* AddAuxScreen();
    // Runs the login dialog of a switch or lock with every window of the frame out of reach.
    int RunLoginDialog(bool lock);

    std::unique_ptr<Ui::Frame> m_ui;
    PageForm* m_pages[kPageCount] = {};
    QList<AuxiliaryMonitorForm*> m_auxScreens;
    // Out of the list, waiting for their deferred deletion; the frame ends those still waiting.
    QList<QPointer<AuxiliaryMonitorForm>> m_closingScreens;
    FramePop* m_pPop = nullptr;
    WaitWidget* m_pExtraWait = nullptr;
    bool m_bMaximised = false;
    int m_nLastLivePage = 1;
    AlarmViewWidget* m_pAlarmView = nullptr;
    bool m_bSwitching = false;
    int m_nCurrentPageId = -1;
};
