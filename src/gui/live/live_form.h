#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"
#include "gui/common/first_need.h"
#include "gui/common/page_form.h"

#include <QList>

#include <array>

class CDeviceBean;
class CEventBean;
class CViewBean;
class CVoiceStatusBean;
class GroupPanel;
class LivePlayCtrl;
class QKeyEvent;
class QTimer;
class RelayChannel;
class RelayedEvent;
class SplitGrid;
class VideoCameraInfo;
class VideoPlay;
class VideoPtz;
class ViewPanel;

namespace Ui {
class LiveForm;
}

// The live page of one service screen (0 the main live page, 2 to 4 the auxiliary screens): its
// camera tree and saved views at the left, 64 video panes laid out by split mode above the live
// control bar. It hands the panes' window handles to the service once per screen and again after a
// swap, keeps the selection, one pane alone, full screen and the PTZ and stream-information pop-ups,
// and reacts to service events, which reach it only through the event relay.
class LiveForm : public PageForm, public IObserver<CEventBean>, public IObserver<CVoiceStatusBean>
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kErrBadPane = -2;  // pane index outside 0 to 63; nothing changed
    static constexpr int kErrBadMode = -3;  // split mode outside 0 to 22; nothing changed
    static constexpr int kPaneCount = 64;
    static constexpr int kLastMode = 22;
    static constexpr int kPanelTickMs = 200;
    static constexpr int kPanelQuietTicks = 15;  // the bar hides on the tick after these
    static constexpr int kDeferMs = 100;
    static constexpr int kRightLive = 100;
    static constexpr int kRightPtz = 101;

    // screen: the service screen, 0, 2, 3 or 4 for pages 1, 10, 11 and 12.
    explicit LiveForm(int screen, QWidget* parent = nullptr);
    ~LiveForm() override;

    int GetScreen() const { return m_nScreen; }
    // The page id the frame gives the live page of a service screen; -1 for a screen without one.
    static int PageIdOfScreen(int screen);

    void ResetForUser() override;
    void OnPageClosed() override;

    // Observer entries, on the notifying thread: each hands a copy to the relay and touches nothing.
    void Update(const CEventBean& event) override;
    void Update(const CVoiceStatusBean& status) override;

    // The camera filter of the tree: cameras the user may watch live.
    static bool LiveCameraFilter(int groupId, const CDeviceBean* device);

    // Read-outs for the frame and for tests.
    VideoPlay* GetPane(int index) const;
    int GetSelPane() const { return m_nSelPane; }
    int GetCurLayout() const { return m_nCurLayout; }
    int GetCurViewId() const { return m_nCurViewId; }
    int GetSeqDisplay() const { return m_nSeqDisplay; }
    bool IsMaximized() const { return m_bMaximized; }
    bool IsFullScreen() const { return m_bFullScreen; }
    int GetPanelTicks() const { return m_nPanelTicks; }
    QTimer* GetPanelTimer() const { return m_pPanelTimer; }
    SplitGrid* GetSplitGrid() const { return m_pSplitGrid; }
    LivePlayCtrl* GetPlayCtrl() const;
    ViewPanel* GetViewPanel() const;
    GroupPanel* GetGroupPanel() const;
    // The PTZ pop-up, made on first need.
    VideoPtz* GetVideoPtz() const;
    // The stream information window, made on first need.
    VideoCameraInfo* GetCameraInfo();
    QWidget* GetLeftPanel() const;
    // The pane a camera from the tree goes to.
    int GetPlayPane();
    // Fills the view's maps and layout from what the shown panes play.
    void FillViewBean(CViewBean& view);
    // Puts the PTZ pop-up under the pane, or above it where the page ends below it.
    void MovePtzToPane(int pane);

Q_SIGNALS:
    // pageId with true once the video area is full screen, with false once it is back.
    void sig_full_screen(int pageId, bool full);
    void ptzOpened();

public Q_SLOTS:
    // The frame's move, show and minimise, each carrying the frame's current page id.
    void frameMoveSlot(int pageId);
    void frameShowSlot(int pageId);
    void frameMinimizeSlot(int pageId);
    // Gives the service the grid's split mode back while one pane is alone; with no pane alone the
    // service already holds the grid's and nothing is sent.
    int RestoreIntLayout();

    int SetSelPane(int pane);
    int SetPaneLayout(VY_INT mode);
    int OnDoubleClickPane(int pane);
    int OnSwapWnd(int a, int b);
    void OnFullScreen();
    void OnFullScreenTimeout();
    void OnExitFullScreenTimeout();
    void OnMouseMoveInPane();
    void OnShowPanelTimeout();
    void OnShowPtz(int pane);
    void OnCloseWnd(int pane);
    void resetPtzPos();
    void resetPtzPos(int pane);
    void setDigitalOffSlot(VY_INT pane);
    void OnViewCameraInfo(int pane);
    void on_btnView_clicked();
    void on_btnGroup_clicked();
    void OnSysCfg();
    void OnCloseAll();
    void OnCloseAllInThread();
    void OnSetMuteSilence(bool mute);

    void OnReportEvent(const RelayedEvent& event);
    void OnVoiceStatus(const CVoiceStatusBean& status);
    void OnPlayView(CViewBean& view);
    void OnSeqDisplayDefaultView(CViewBean& view);
    void OnSeqDisplayCustomViews(QList<VY_INT>& ids);
    void OnDeleteView(VY_INT id);
    void onSaveView();
    void onSaveAsView();
    void OnAddView();
    void OnPlayStream(VY_ULONGLONG camera, VY_INT stream);
    void OnPlayGroup(VY_INT groupId, VY_INT count);
    void OnSeqPlayGroupSingle(VY_INT groupId);
    void OnNext();
    void OnPrev();
    void OnPause();
    void OnResume();
    void OnSetInterval(int seconds);
    void UpdatePlayCtrl();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void OnTaskComplete(int result, TaskThread* thread) override;

private:
    void MakeVideoPtz();
    // The PTZ pop-up's state; a pop-up not made yet is closed and hidden.
    bool PtzShown() const;
    bool PtzOpened() const;
    void HidePtzWindow();
    QString Name() const;
    void InitConnections();
    void SetScreenId(int screen);
    void RefreshAllPanes();
    void SetSeqDisplay(int on);
    void SetCurLayout(int mode);
    void SetCurViewId(int id);
    void UpdateCameraInfo(int pane);
    void SetPtzCamera(int pane);
    void ShowPtzAtPane(int pane);
    void HidePtz();
    void ExitMaximized();
    // Selects pane 0 when the selected pane is no longer among the shown ones.
    void KeepSelectionShown();
    void UpdateLayout(bool onePane, int pane);
    void RestoreScreenState(int mode, int viewId);
    bool PtzFollowsPane(int pane);
    // The sequence controls' common part: fn on the selected pane's window while it runs a
    // sequence; its result as a message.
    void SequenceCall(int (*call)(void* window, int value), int value);
    void PostMessage(int kind, const QString& text, const std::string& path = std::string());

    Ui::LiveForm* m_ui;
    SplitGrid* m_pSplitGrid = nullptr;
    std::array<VideoPlay*, kPaneCount> m_oPanes{};
    // The same panes as the grid reads them.
    std::array<QWidget*, kPaneCount> m_oGridPanes{};
    std::array<void*, kPaneCount> m_oPaneWnds{};
    VideoPtz* m_pVideoPtz = nullptr;
    int m_nCurLayout = 0;
    QTimer* m_pPanelTimer = nullptr;
    int m_nPanelTicks = 0;
    bool m_bFullScreen = false;
    bool m_bMaximized = false;
    int m_nSelPane = 0;
    int m_nCurViewId = 2;
    const int m_nScreen;
    FirstNeed<VideoCameraInfo> m_oCameraInfo;
    bool m_bPtzWasOpen = false;
    int m_nSeqDisplay = 0;
    RelayChannel* m_pRelay = nullptr;
    // The pane whose running sequence showing it alone paused; -1 when none. Restoring resumes
    // only that one.
    int m_nPausedByMaximize = -1;
};
