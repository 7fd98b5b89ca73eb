/*
 * Drives one screen's live page: video panes laid out by a SplitGrid, a group tree and a view
 * list, and a control bar. Pane, panel and bar signals reach slots that change the selection, the
 * split, one pane alone and full screen, play views or groups, and steer sequences. Long service
 * calls run as task threads through StartLiveTask. Service events go into a RelayChannel and
 * return as OnReportEvent and OnVoiceStatus. m_oPanes, m_oGridPanes and m_oPaneWnds hold the same
 * panes by index and must change together.
 */
#include "gui/live/live_form.h"

#include "api/api_service.h"
#include "gui/common/group_info.h"
#include "gui/common/group_panel.h"
#include "gui/common/module_table.h"
#include "gui/common/playing_registry.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/txt_err_code.h"
#include "gui/live/auto_switch_stream_thread.h"
#include "gui/live/close_all_thread.h"
#include "gui/live/live_play_ctrl.h"
#include "gui/live/live_sequence_interval.h"
#include "gui/live/play_ctrl_layout.h"
#include "gui/live/play_group_thread.h"
#include "gui/live/play_view_thread.h"
#include "gui/live/seq_display_group_thread.h"
#include "gui/live/split_grid.h"
#include "gui/live/view_panel.h"
#include "gui/pane/video_camera_info.h"
#include "gui/pane/video_play.h"
#include "gui/pane/video_play_widget.h"
#include "gui/ptz/video_ptz.h"
#include "gui/settings/sys_config_dlg.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "ui_live_form.h"
#include "util/api_util.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <list>

namespace {
// Screen 0 is the main page; screens 2 to 4 map to consecutive auxiliary live pages.
constexpr int kMainLivePage = ModuleTable::kLivePage;
constexpr int kMainScreen = 0;
constexpr int kFirstAuxScreen = 2;
constexpr int kLastAuxScreen = 4;
constexpr int kFirstAuxLivePage = ModuleTable::kFirstAuxLivePage;

// Event types the page acts on.
constexpr int kEvStreamState = 6;
constexpr int kEvAlarmRecordFailed = 13;
constexpr int kEvAlarmPresetFailed = 14;
constexpr int kEvAlarmOutputFailed = 15;
constexpr int kEvPtzCommand = 16;
constexpr int kEvMultiPlay = 23;
constexpr int kEvVolume = 24;
constexpr int kEvPlayState = 26;
constexpr int kEvViewSeqMoved = 27;
constexpr int kEvSeqEmpty = 28;
constexpr int kEvRecordFinished = 33;

// Object id of a volume event that reports mute; its first parameter carries the state.
constexpr int kVolumeMute = 3;
constexpr int kCustomViewType = 1;
// Stream value recorded for panes that pick their stream automatically.
constexpr int kAutoStream = 255;
// Kinds passed to PopMsg: alarm, information, and a message that carries a folder path.
constexpr int kMsgAlarm = 0;
constexpr int kMsgInfo = 1;
constexpr int kMsgFolder = 2;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

bool IsPane(int pane)
{
    return pane >= 0 && pane < LiveForm::kPaneCount;
}

// Adapters sharing one signature for SequenceCall; only SeqInterval uses the value.
int SeqNext(void* window, int /*value*/)
{
    return Service()->AvSeqDisplayNext(window);
}

int SeqPrev(void* window, int /*value*/)
{
    return Service()->AvSeqDisplayPrev(window);
}

int SeqPause(void* window, int /*value*/)
{
    return Service()->AvPausePlay(window);
}

int SeqInterval(void* window, int seconds)
{
    return Service()->AvSeqDisplaySetInterval(window, seconds);
}
}  // namespace

LiveForm::LiveForm(int screen, QWidget* parent) : PageForm(parent), m_ui(new Ui::LiveForm), m_nScreen(screen)
{
    m_ui->setupUi(this);
    // The title a full-screen page carries as a window of its own.
    setWindowTitle(Name());
    m_pRelay = new RelayChannel(this);

    GroupPanel* tree = m_ui->oGroup;
    g_PlayingPanels.append(tree);
    tree->InitPanel(false, 1, &LiveForm::LiveCameraFilter);

    m_ui->oLeftframe->setObjectName(QStringLiteral("PanelFrameless"));
    m_ui->btnView->setObjectName(QStringLiteral("PanelCtrl1"));
    m_ui->btnGroup->setObjectName(QStringLiteral("PanelCtrl"));
    m_ui->oRightPanel->setObjectName(QStringLiteral("PanelBackgroud"));
    m_ui->liveGroupPanel->setObjectName(QStringLiteral("PanelBackgroud2"));

    // The stream information window, made when first opened.
    m_oCameraInfo.SetMake([this] {
        auto* info = new VideoCameraInfo;
        info->hide();
        info->setParent(this,
                        Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
        return info;
    });

    // Each pane sits at the same index in m_oPanes, m_oGridPanes and m_oPaneWnds; a swap must
    // update all three.
    for (int i = 0; i < kPaneCount; ++i) {
        auto* pane = new VideoPlay(true, i, m_nScreen, m_ui->oRightPanel);
        pane->hide();
        pane->SetBorder(VideoPlay::Border::Normal);
        m_oPanes[i] = pane;
        m_oGridPanes[i] = pane;
        m_oPaneWnds[i] = pane->GetPlayWnd();
        connect(pane, &VideoPlay::swap_wnd, this, &LiveForm::OnSwapWnd);
        connect(pane, &VideoPlay::size_changed, this, qOverload<int>(&LiveForm::resetPtzPos));
        connect(this, &LiveForm::ptzOpened, pane, &VideoPlay::ptzOpenedSlot);
    }
    connect(m_ui->oView, &ViewPanel::add_view, this, &LiveForm::OnAddView);

    // The grid gets a pointer into m_oGridPanes rather than a copy of it.
    m_pSplitGrid = new SplitGrid(m_oGridPanes.data(), m_ui->gridLayout);
    m_pSplitGrid->Refresh();
    m_nCurLayout = m_pSplitGrid->GetSplitMode();

    // Ticks while the control bar is shown in full screen; OnShowPanelTimeout hides the bar after
    // enough quiet ticks.
    m_pPanelTimer = new QTimer(this);
    m_pPanelTimer->setInterval(kPanelTickMs);
    connect(m_pPanelTimer, &QTimer::timeout, this, &LiveForm::OnShowPanelTimeout);

    CViewBean view;
    Service()->ViewGetElement(m_nCurViewId, view);
    m_ui->oView->SetCurrentView(view);

    // Pane 0 is selected from the start, so it shows the selection border from the start.
    m_nSelPane = -1;
    SetSelPane(0);
    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);

    // Hands the service the play windows of all panes for this screen in index order, then
    // refreshes every pane's status.
    SetScreenId(m_nScreen);
    InitConnections();

    // Service events are attached last, once the relay, panes and connections exist.
    Service()->AttachServiceEvent(this);
    Service()->AvAttachVoiceTalkManager(this);
    Service()->AvAttachVolumeManager(this);
}

LiveForm::~LiveForm()
{
    int talk = 0;
    // Talk is stopped only when the service reports it running.
    if (Service()->AvVoiceGetTalkStatus(talk) == kOk && talk == 1) {
        Service()->AvVoiceStopTalk();
    }
    Service()->DetachServiceEvent(this);
    Service()->AvDetachVoiceTalkManager(this);
    Service()->AvDetachVolumeManager(this);
    // Nothing still on its way reaches a page that is going.
    m_pRelay->Close();

    m_pPanelTimer->stop();
    // Panes are deleted here and the grid's pane array is nulled before the grid itself goes.
    for (VideoPlay*& pane : m_oPanes) {
        delete pane;
        pane = nullptr;
    }
    m_oGridPanes.fill(nullptr);
    delete m_pSplitGrid;
    m_pSplitGrid = nullptr;
    delete m_pVideoPtz;
    // The camera information window is deleted only if it was ever made.
    delete m_oCameraInfo.IfMade();
    delete m_ui;
}

// The const getter makes the pop-up on demand, so callers always get a valid pointer.
VideoPtz* LiveForm::GetVideoPtz() const
{
    if (m_pVideoPtz == nullptr) {
        // Made once, whoever asks first.
        const_cast<LiveForm*>(this)->MakeVideoPtz();
    }
    return m_pVideoPtz;
}

void LiveForm::MakeVideoPtz()
{
    m_pVideoPtz = new VideoPtz;
    m_pVideoPtz->hide();
    // A frameless tool window over the page. Its close signal reaches every pane object, and the
    // connections follow the objects through swaps.
    m_pVideoPtz->setParent(this,
                           Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
    for (VideoPlay* pane : m_oPanes) {
        connect(m_pVideoPtz, &VideoPtz::ptzClosed, pane, &VideoPlay::ptzClosedSlot);
        connect(pane, &VideoPlay::set3DOffSig, m_pVideoPtz, &VideoPtz::set3DOffSlot);
    }
    connect(m_pVideoPtz, &VideoPtz::setDigitalOffSig, this, &LiveForm::setDigitalOffSlot);
    connect(m_pVideoPtz, &VideoPtz::sizeChanged, this, qOverload<>(&LiveForm::resetPtzPos));
}

// Checks visibility on screen. PtzOpened's flag is separate and stays set while the pop-up is
// hidden, for example by HidePtzWindow.
bool LiveForm::PtzShown() const
{
    return m_pVideoPtz != nullptr && m_pVideoPtz->isVisible();
}

bool LiveForm::PtzOpened() const
{
    return m_pVideoPtz != nullptr && m_pVideoPtz->IsOpened();
}

// Hides without clearing the opened flag, so a later selection of a playing PTZ-capable pane shows
// it again; HidePtz clears the flag too.
void LiveForm::HidePtzWindow()
{
    if (m_pVideoPtz != nullptr) {
        m_pVideoPtz->hide();
    }
}

// Example: screen 3 gives kFirstAuxLivePage + 1; screen 1 and screens above 4 give -1.
int LiveForm::PageIdOfScreen(int screen)
{
    if (screen == kMainScreen) {
        return kMainLivePage;
    }
    if (screen >= kFirstAuxScreen && screen <= kLastAuxScreen) {
        return kFirstAuxLivePage + screen - kFirstAuxScreen;
    }
    return -1;
}

QString LiveForm::Name() const
{
    // A screen with no page of its own takes the main live module's name.
    const int pageId = PageIdOfScreen(m_nScreen);
    return pageId < 0 ? ModuleTable::GetModuleName(kMainLivePage) : ModuleTable::GetTabName(pageId);
}

// Tree filter that hides a null device. The key puts the group id in the upper 32 bits and the
// device id in the lower, so group 5 and device 12 give 5 << 32 | 12. Any nonzero permission
// answer shows the device.
bool LiveForm::LiveCameraFilter(int groupId, const CDeviceBean* device)
{
    if (device == nullptr) {
        return false;
    }
    const unsigned long long resource = (static_cast<unsigned long long>(static_cast<unsigned>(groupId)) << 32) |
                                        static_cast<unsigned>(device->m_nDevId);
    return Service()->SessionQueryUserPermission(kRightLive, resource) != 0;
}

// Null for an index outside 0 to kPaneCount - 1.
VideoPlay* LiveForm::GetPane(int index) const
{
    return IsPane(index) ? m_oPanes[index] : nullptr;
}

LivePlayCtrl* LiveForm::GetPlayCtrl() const
{
    return m_ui->oPlayCtrl;
}

ViewPanel* LiveForm::GetViewPanel() const
{
    return m_ui->oView;
}

GroupPanel* LiveForm::GetGroupPanel() const
{
    return m_ui->oGroup;
}

QWidget* LiveForm::GetLeftPanel() const
{
    return m_ui->oLeftPanel;
}

void LiveForm::InitConnections()
{
    // Relayed events arrive through these two connections.
    connect(m_pRelay, &RelayChannel::report_event, this, &LiveForm::OnReportEvent);
    connect(m_pRelay, &RelayChannel::voice_status, this, &LiveForm::OnVoiceStatus);

    ViewPanel* views = m_ui->oView;
    connect(views, &ViewPanel::play_view, this, &LiveForm::OnPlayView);
    connect(views, &ViewPanel::seq_display_default_view, this, &LiveForm::OnSeqDisplayDefaultView);
    connect(views, &ViewPanel::seq_display_custom_views, this, &LiveForm::OnSeqDisplayCustomViews);
    connect(views, &ViewPanel::delete_view, this, &LiveForm::OnDeleteView);

    GroupPanel* tree = m_ui->oGroup;
    connect(tree, &GroupPanel::play_stream, this, &LiveForm::OnPlayStream);
    connect(tree, &GroupPanel::play_groupseq, this, &LiveForm::OnSeqPlayGroupSingle);
    connect(tree, &GroupPanel::play_group, this, &LiveForm::OnPlayGroup);

    LivePlayCtrl* bar = m_ui->oPlayCtrl;
    // Fixed splits from the popup and custom layouts from the bar both go to SetPaneLayout.
    connect(bar->GetLayoutPopup(), &PlayCtrlLayout::OnClickLayout, this, &LiveForm::SetPaneLayout);
    connect(bar, &LivePlayCtrl::set_CustomLayout, this, &LiveForm::SetPaneLayout);
    connect(bar->GetIntervalPopup(), &LiveSequenceInterval::set_interval, this, &LiveForm::OnSetInterval);
    connect(bar->GetFullButton(), &QPushButton::clicked, this, &LiveForm::OnFullScreen);
    connect(bar->GetRestoreButton(), &QPushButton::clicked, this, &LiveForm::OnFullScreen);
    // The bar's stop button stops in a task; each pane's signals offer both the direct and the
    // task variant.
    connect(bar->GetStopButton(), &QPushButton::clicked, this, &LiveForm::OnCloseAllInThread);
    connect(bar->GetNextButton(), &QPushButton::clicked, this, &LiveForm::OnNext);
    connect(bar->GetPauseButton(), &QPushButton::clicked, this, &LiveForm::OnPause);
    connect(bar->GetPrevButton(), &QPushButton::clicked, this, &LiveForm::OnPrev);
    connect(bar->GetResumeButton(), &QPushButton::clicked, this, &LiveForm::OnResume);
    connect(bar->GetSaveButton(), &QPushButton::clicked, this, &LiveForm::onSaveView);
    connect(bar->GetSaveAsButton(), &QPushButton::clicked, this, &LiveForm::onSaveAsView);

    for (VideoPlay* pane : m_oPanes) {
        connect(pane, &VideoPlay::click_pane, this, &LiveForm::SetSelPane);
        connect(pane, &VideoPlay::double_click_pane, this, &LiveForm::OnDoubleClickPane);
        connect(pane, &VideoPlay::show_ptz, this, &LiveForm::OnShowPtz);
        connect(pane, &VideoPlay::mouse_move_in_pane, this, &LiveForm::OnMouseMoveInPane);
        connect(pane, &VideoPlay::full_screen, this, &LiveForm::OnFullScreen);
        connect(pane, &VideoPlay::close_all, this, &LiveForm::OnCloseAll);
        connect(pane, &VideoPlay::close_all_inthread, this, &LiveForm::OnCloseAllInThread);
        connect(pane, &VideoPlay::sys_config, this, &LiveForm::OnSysCfg);
        connect(pane, &VideoPlay::close_wnd, this, &LiveForm::OnCloseWnd);
        connect(pane, &VideoPlay::play_group, this, &LiveForm::OnPlayGroup);
        connect(pane, &VideoPlay::view_CameraInfo, this, &LiveForm::OnViewCameraInfo);
        connect(pane, &VideoPlay::SetMuteSilence, this, &LiveForm::OnSetMuteSilence);
    }
}

void LiveForm::SetScreenId(int screen)
{
    Q_UNUSED(screen);
    // Always uses the page's own screen; the argument plays no part.
    Service()->AvSetScreenWnd(m_nScreen, m_oPaneWnds.data());
    for (VideoPlay* pane : m_oPanes) {
        pane->RefreshPlayStatus();
    }
}

// ---------------------------------------------------------------------------------------------
// Selection, layouts, one pane alone, swaps

int LiveForm::SetSelPane(int pane)
{
    // Borders change only when the selection moves. The PTZ pop-up, the control bar and the tree's
    // selected camera are refreshed on every call, so calling with the current pane re-syncs them.
    if (!IsPane(pane)) {
        return kErrBadPane;
    }
    if (pane != m_nSelPane) {
        if (IsPane(m_nSelPane)) {
            m_oPanes[m_nSelPane]->SetBorder(VideoPlay::Border::Normal);
        }
        m_nSelPane = pane;
        m_oPanes[pane]->SetBorder(VideoPlay::Border::Selected);
    }
    VideoPlay* selected = m_oPanes[m_nSelPane];
    CPlayStatusBean status;
    selected->GetPlayStatusBean(&status);
    // The pop-up follows the new pane when it can steer it; otherwise it is hidden with its opened
    // flag kept.
    if (PtzFollowsPane(m_nSelPane)) {
        SetPtzCamera(m_nSelPane);
        ShowPtzAtPane(m_nSelPane);
    } else {
        HidePtzWindow();
    }
    UpdatePlayCtrl();
    m_ui->oGroup->SelectCamera(status.m_ullCameraId);
    return kOk;
}

bool LiveForm::PtzFollowsPane(int pane)
{
    // True only for a playing pane while the pop-up is marked open, the user's PTZ permission on
    // its camera answers exactly 1, and the pane reports PTZ capability.
    if (!IsPane(pane)) {
        return false;
    }
    VideoPlay* target = m_oPanes[pane];
    return !target->IsIdle() && PtzOpened() &&
           Service()->SessionQueryUserPermission(kRightPtz, target->GetCameraId()) == 1 && target->GetPtzCap() != 0;
}

void LiveForm::SetPtzCamera(int pane)
{
    if (!IsPane(pane)) {
        return;
    }
    VideoPlay* target = m_oPanes[pane];
    // The label counts from Window1, after the pane index.
    GetVideoPtz()->SetCamera(QStringLiteral("Window%1").arg(pane + 1), target->GetCameraId(), pane,
                             target->GetPlayWnd());
}

void LiveForm::ShowPtzAtPane(int pane)
{
    if (!IsPane(pane)) {
        return;
    }
    // Marks the pop-up open, shows it, places it, and tells every pane through ptzOpened.
    GetVideoPtz()->SetOpened(true);
    GetVideoPtz()->show();
    MovePtzToPane(pane);
    Q_EMIT ptzOpened();
}

void LiveForm::MovePtzToPane(int pane)
{
    if (!IsPane(pane)) {
        return;
    }
    // Places the pop-up below the pane if it fits above the page's bottom, else above the pane,
    // else against the page's bottom. Example: page from y 0 to 700, pop-up 120 high, pane at y
    // 500 and 150 high: 770 exceeds 700, so y is 380. A pane at y 50 and 600 high gives -70, above
    // the top, so y is 580.
    VideoPlay* target = m_oPanes[pane];
    const QPoint p = target->mapToGlobal(QPoint(0, 0));
    const int h = target->height();
    const int frameHeight = GetVideoPtz()->frameGeometry().height();
    const QPoint top = mapToGlobal(QPoint(0, 0));
    const int bottom = top.y() + height();
    int y = p.y() + h;
    if (p.y() + h + frameHeight > bottom) {
        y = p.y() - frameHeight;
        if (y < top.y()) {
            y = bottom - frameHeight;
        }
    }
    GetVideoPtz()->move(p.x(), y);
}

void LiveForm::HidePtz()
{
    // Clears the opened flag as well as hiding the pop-up.
    if (m_pVideoPtz != nullptr) {
        m_pVideoPtz->SetOpened(false);
        m_pVideoPtz->hide();
    }
}

void LiveForm::KeepSelectionShown()
{
    // Example: with pane 5 selected, a new split that shows 4 panes moves the selection to pane 0.
    if (m_nSelPane >= m_pSplitGrid->GetPaneCount()) {
        SetSelPane(0);
    }
}

int LiveForm::SetPaneLayout(VY_INT mode)
{
    // Only modes 0 to kLastMode are accepted.
    if (mode < 0 || mode > kLastMode) {
        return kErrBadMode;
    }
    // One pane alone ends first, so the grid is restored and a paused sequence resumes before the
    // new split.
    ExitMaximized();
    m_pSplitGrid->SetSplit(mode, false);
    // Persists the mode, with the current view id, as this screen's last state.
    SetCurLayout(mode);
    UpdateLayout(false, -1);
    KeepSelectionShown();
    if (PtzShown()) {
        ShowPtzAtPane(m_nSelPane);
    }
    return kOk;
}

void LiveForm::ExitMaximized()
{
    if (!m_bMaximized) {
        return;
    }
    m_pSplitGrid->Refresh();
    m_bMaximized = false;
    for (VideoPlay* pane : m_oPanes) {
        pane->SetMaximized(false);
    }
    // AvPausePlay is the same call that Pause and Resume use. Here it continues only the sequence
    // that maximizing paused and that is still paused.
    if (IsPane(m_nPausedByMaximize)) {
        VideoPlay* pane = m_oPanes[m_nPausedByMaximize];
        if (pane->GetPlayState() == VideoPlay::kStateSequence && pane->IsPaused()) {
            Service()->AvPausePlay(pane->GetPlayWnd());
        }
    }
    m_nPausedByMaximize = -1;
}

void LiveForm::UpdateLayout(bool onePane, int pane)
{
    QList<void*> windows;
    // Panes whose last state is live and that are not recording get their stream re-selected.
    const auto wanted = [](VideoPlay* p) {
        const int state = p->GetLastPlayState();
        return (state == VideoPlay::kStateLive || state == VideoPlay::kStateLive8) && !p->IsRecording();
    };
    if (onePane) {
        if (IsPane(pane) && wanted(m_oPanes[pane])) {
            windows.append(m_oPanes[pane]->GetPlayWnd());
        }
    } else {
        for (VideoPlay* p : m_oPanes) {
            if (!p->isHidden() && wanted(p)) {
                windows.append(p->GetPlayWnd());
            }
        }
    }
    update();

    int mode = m_pSplitGrid->GetSplitMode();
    // A split that shows one pane is reported as mode 0. Example: a 4-pane split with one pane
    // maximized sends 0.
    if (mode != 0 && m_pSplitGrid->GetPaneCount() == 1) {
        mode = 0;
    }
    Service()->AvSetLayout(m_nScreen, mode);

    if (onePane) {
        UpdatePlayCtrl();
    }
    // The task starts only when some window qualifies.
    if (!windows.isEmpty()) {
        StartLiveTask(new AutoSwitchStreamThread(m_nScreen, windows));
    }
}

int LiveForm::OnDoubleClickPane(int pane)
{
    if (!IsPane(pane)) {
        return kErrBadPane;
    }
    // Camera information is refreshed before the layout changes.
    UpdateCameraInfo(pane);
    VideoPlay* target = m_oPanes[pane];
    // Toggles: a double click while maximized restores the split, whichever pane gets it.
    if (m_bMaximized) {
        m_pSplitGrid->Refresh();
        m_bMaximized = false;
    } else {
        m_pSplitGrid->MaximizePane(pane);
        m_bMaximized = true;
    }
    for (VideoPlay* p : m_oPanes) {
        p->SetMaximized(m_bMaximized);
    }
    // The double-clicked pane's sequence holds still while it is shown alone, and goes on when the
    // split comes back only if showing it alone paused it.
    if (m_bMaximized) {
        m_nPausedByMaximize = -1;
        // The sequence is paused only if it is running, and the pane is recorded only when the
        // pause succeeded, so restoring never continues a sequence the operator paused.
        if (target->GetPlayState() == VideoPlay::kStateSequence && !target->IsPaused() &&
            Service()->AvPausePlay(target->GetPlayWnd()) == kOk) {
            m_nPausedByMaximize = pane;
        }
    } else {
        if (m_nPausedByMaximize == pane && target->GetPlayState() == VideoPlay::kStateSequence && target->IsPaused()) {
            Service()->AvPausePlay(target->GetPlayWnd());
        }
        m_nPausedByMaximize = -1;
    }
    // Only the double-clicked pane's stream is re-selected.
    UpdateLayout(true, pane);
    SetSelPane(pane);
    return kOk;
}

int LiveForm::RestoreIntLayout()
{
    // Reasserts the grid's own mode while one pane is maximized, whereas UpdateLayout reports 0 in
    // that case.
    if (m_bMaximized) {
        return Service()->AvSetLayout(m_nScreen, m_pSplitGrid->GetSplitMode());
    }
    return kOk;
}

int LiveForm::OnSwapWnd(int a, int b)
{
    if (!IsPane(a) || !IsPane(b)) {
        return kErrBadPane;
    }
    // Each pane object takes the other's index before the objects trade places. Example: swapping
    // 0 and 3 gives the pane that was at 0 SetIndex(3) and moves it to index 3.
    m_oPanes[a]->SetIndex(b);
    m_oPanes[b]->SetIndex(a);
    std::swap(m_oPanes[a], m_oPanes[b]);
    m_oGridPanes[a] = m_oPanes[a];
    m_oGridPanes[b] = m_oPanes[b];
    m_oPaneWnds[a] = m_oPanes[a]->GetPlayWnd();
    m_oPaneWnds[b] = m_oPanes[b]->GetPlayWnd();
    m_pSplitGrid->SwapPanes(m_oPanes[a], m_oPanes[b]);
    // The service gets the new order of play windows for this screen.
    Service()->AvSetScreenWnd(m_nScreen, m_oPaneWnds.data());
    // The selection border belongs to the place, not to the pane that moved away from it.
    for (int i = 0; i < kPaneCount; ++i) {
        m_oPanes[i]->SetBorder(i == m_nSelPane ? VideoPlay::Border::Selected : VideoPlay::Border::Normal);
    }
    if (PtzFollowsPane(m_nSelPane)) {
        SetPtzCamera(m_nSelPane);
    } else {
        HidePtzWindow();
    }
    return kOk;
}

void LiveForm::RestoreScreenState(int mode, int viewId)
{
    // Sets m_nCurLayout directly rather than through SetCurLayout, so the stored last state is not
    // rewritten.
    m_nCurLayout = mode;
    m_pSplitGrid->SetSplit(mode, false);
    CViewBean view;
    // The view is adopted only when the service finds it; the layout applies either way.
    if (Service()->ViewGetElement(viewId, view) == kOk) {
        m_ui->oView->SetCurrentView(view);
        m_nCurViewId = viewId;
    }
    UpdateLayout(false, -1);
    KeepSelectionShown();
}

// ---------------------------------------------------------------------------------------------
// Full screen and the control bar in it

void LiveForm::OnFullScreen()
{
    // Taken before the window flags change: setWindowFlags hides the page, and its hideEvent hides
    // the pop-up.
    m_bPtzWasOpen = PtzShown();
    if (!m_bFullScreen) {
        m_bFullScreen = true;
        m_ui->oLeftPanel->hide();
        m_ui->oPlayCtrl->hide();
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // showFullScreen is deferred by kDeferMs; the timeout checks that the page is still meant
        // to be full screen.
        QTimer::singleShot(kDeferMs, this, &LiveForm::OnFullScreenTimeout);
    } else {
        m_bFullScreen = false;
        // Back to a sub-window without the frameless flag. The false sig_full_screen goes out at
        // once, while the pop-up returns after kDeferMs.
        setWindowFlags(Qt::SubWindow);
        setWindowFlags(windowFlags() & ~Qt::FramelessWindowHint);
        showNormal();
        Q_EMIT sig_full_screen(GetPageId(), false);
        m_ui->oLeftPanel->show();
        m_ui->oPlayCtrl->show();
        m_pPanelTimer->stop();
        QTimer::singleShot(kDeferMs, this, &LiveForm::OnExitFullScreenTimeout);
    }
    m_ui->oPlayCtrl->SetFullScreenState(m_bFullScreen);
    for (VideoPlay* pane : m_oPanes) {
        pane->SetFullScreen(m_bFullScreen);
    }
    // Qualifying panes re-select their stream for the new size.
    UpdateLayout(false, -1);
}

void LiveForm::OnFullScreenTimeout()
{
    if (!m_bFullScreen) {
        return;
    }
    showFullScreen();
    // Covers the whole screen that the page is on.
    setGeometry(QApplication::desktop()->screenGeometry(this));
    if (m_bPtzWasOpen) {
        ShowPtzAtPane(m_nSelPane);
    }
    Q_EMIT sig_full_screen(GetPageId(), true);
}

void LiveForm::OnExitFullScreenTimeout()
{
    if (m_bPtzWasOpen && !m_bFullScreen) {
        ShowPtzAtPane(m_nSelPane);
    }
}

void LiveForm::OnMouseMoveInPane()
{
    if (!m_bFullScreen) {
        return;
    }
    // Every move in full screen restarts the quiet count; the bar is shown and the timer started
    // only if the bar was hidden.
    m_nPanelTicks = 0;
    if (m_ui->oPlayCtrl->isHidden()) {
        m_ui->oPlayCtrl->show();
        m_pPanelTimer->start(kPanelTickMs);
    }
}

void LiveForm::OnShowPanelTimeout()
{
    // Counts ticks up to kPanelQuietTicks. On the next tick the bar hides, unless the cursor is
    // over it, which restarts the count.
    if (m_nPanelTicks < kPanelQuietTicks) {
        ++m_nPanelTicks;
        return;
    }
    if (m_ui->oPlayCtrl->IsCursorOver()) {
        m_nPanelTicks = 0;
        return;
    }
    m_ui->oPlayCtrl->hide();
    m_nPanelTicks = 0;
    m_pPanelTimer->stop();
}

void LiveForm::keyReleaseEvent(QKeyEvent* event)
{
    // Escape only leaves full screen; other keys, and Escape outside full screen, go to the base
    // class.
    if (event->key() == Qt::Key_Escape && m_bFullScreen) {
        OnFullScreen();
        return;
    }
    PageForm::keyReleaseEvent(event);
}

void LiveForm::hideEvent(QHideEvent* event)
{
    // The opened flag survives, so the pop-up can come back when a PTZ-capable pane is selected
    // again.
    HidePtzWindow();
    if (VideoCameraInfo* info = m_oCameraInfo.IfMade()) {
        info->close();
    }
    PageForm::hideEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Pop-ups, panels and frame slots

void LiveForm::OnShowPtz(int pane)
{
    // An index outside the panes closes the pop-up and clears its flag.
    if (!IsPane(pane)) {
        HidePtz();
        return;
    }
    // An idle pane marks the pop-up open; the selection shows it once the pane plays.
    GetVideoPtz()->SetOpened(true);
    Q_EMIT ptzOpened();
    if (PtzFollowsPane(pane)) {
        SetPtzCamera(pane);
        ShowPtzAtPane(pane);
    }
    SetSelPane(pane);
}

void LiveForm::OnCloseWnd(int pane)
{
    // Acts only when the pop-up is bound to the pane that is closing.
    if (IsPane(pane) && m_pVideoPtz != nullptr && m_pVideoPtz->GetPaneIndex() == pane) {
        HidePtzWindow();
    }
}

void LiveForm::resetPtzPos()
{
    if (!IsPane(m_nSelPane)) {
        return;
    }
    // Shows the pop-up at the selected pane whenever the user has PTZ permission on its camera,
    // which also marks it opened.
    if (Service()->SessionQueryUserPermission(kRightPtz, m_oPanes[m_nSelPane]->GetCameraId()) == 1) {
        ShowPtzAtPane(m_nSelPane);
    }
}

void LiveForm::resetPtzPos(int pane)
{
    // Only a size change of the selected pane moves a visible pop-up.
    if (pane == m_nSelPane && PtzShown()) {
        ShowPtzAtPane(m_nSelPane);
    }
}

void LiveForm::setDigitalOffSlot(VY_INT pane)
{
    if (IsPane(pane)) {
        m_oPanes[pane]->ExitOtherModes(1);
    }
}

VideoCameraInfo* LiveForm::GetCameraInfo()
{
    return m_oCameraInfo.Get();
}

void LiveForm::OnViewCameraInfo(int pane)
{
    if (!IsPane(pane)) {
        return;
    }
    // Made on first use, then shown, centred on the video area and filled.
    VideoCameraInfo* info = m_oCameraInfo.Get();
    info->show();
    const QRect area = m_ui->oRightPanel->geometry();
    const QPoint centre = mapToGlobal(area.center());
    const QRect frame = info->frameGeometry();
    info->move(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
    UpdateCameraInfo(pane);
}

void LiveForm::UpdateCameraInfo(int pane)
{
    VideoCameraInfo* info = m_oCameraInfo.IfMade();
    // Nothing is filled when the window was never made or is hidden.
    if (!IsPane(pane) || info == nullptr || info->isHidden()) {
        return;
    }
    VideoPlay* target = m_oPanes[pane];
    info->SetPaneInfo(target->GetCameraId(), target->GetPlayWnd(), pane, target->GetPlayState());
}

void LiveForm::on_btnView_clicked()
{
    // A click never hides the view list while the group tree is hidden.
    if (m_ui->oView->isHidden()) {
        m_ui->oView->show();
    } else if (!m_ui->oGroup->isHidden()) {
        m_ui->oView->hide();
    }
}

void LiveForm::on_btnGroup_clicked()
{
    // The group panel hides only while the view list is shown.
    if (m_ui->liveGroupPanel->isHidden()) {
        m_ui->liveGroupPanel->show();
    } else if (!m_ui->oView->isHidden()) {
        m_ui->liveGroupPanel->hide();
    }
}

void LiveForm::OnSysCfg()
{
    // Modal: returns when the configuration dialog closes.
    SysConfigDlg dialog(0, this);
    dialog.exec();
}

void LiveForm::OnCloseAll()
{
    // Stops on the GUI thread and refreshes the panes at once. OnCloseAllInThread stops in a task
    // whose completion refreshes nothing here.
    Service()->AvStopPlay(m_nScreen);
    RefreshAllPanes();
    HidePtzWindow();
    if (m_nSeqDisplay != 0) {
        SetSeqDisplay(0);
    }
}

void LiveForm::OnCloseAllInThread()
{
    StartLiveTask(new CloseAllThread(m_nScreen));
    HidePtzWindow();
    if (m_nSeqDisplay != 0) {
        SetSeqDisplay(0);
        // The bar's sequence state is reset at once, without waiting for the stop.
        m_ui->oPlayCtrl->SetSeqState(false, false, 0, false);
    }
}

void LiveForm::OnSetMuteSilence(bool mute)
{
    // After a successful mute, the bar's microphone volume is applied again.
    if (Service()->AvVoiceSetMute(mute ? 1 : 0) == kOk && mute) {
        Service()->AvVoiceSetMicVolume(m_ui->oPlayCtrl->GetMicVolume());
    }
}

void LiveForm::frameMoveSlot(int pageId)
{
    // Frame events carry a page id, and each page reacts only to its own.
    if (pageId == GetPageId() && PtzOpened()) {
        MovePtzToPane(m_nSelPane);
    }
}

void LiveForm::frameShowSlot(int pageId)
{
    if (pageId == GetPageId()) {
        // Re-selecting the same pane leaves the borders alone but refreshes the pop-up, the bar
        // and the tree.
        SetSelPane(m_nSelPane);
    }
}

void LiveForm::frameMinimizeSlot(int pageId)
{
    if (pageId == GetPageId() && PtzOpened() && !m_pVideoPtz->isHidden()) {
        HidePtzWindow();
    }
}

void LiveForm::ResetForUser()
{
    setWindowTitle(Name());
    // Talk and broadcast belong to the user who started them.
    Service()->AvVoiceStopTalk();
    Service()->AvVoiceStopAllBroadcast();
    m_ui->oGroup->RefreshTree(true);
    // A camera the new user may not watch stops here, whatever restores the screens later.
    for (VideoPlay* pane : m_oPanes) {
        pane->RefreshPlayStatus();
        // Any permission answer other than exactly 1 stops the pane's play window.
        if (!pane->IsIdle() && Service()->SessionQueryUserPermission(kRightLive, pane->GetCameraId()) != 1) {
            Service()->AvStopPlay(pane->GetPlayWnd());
        }
    }
    RefreshAllPanes();
    // Only an opened page takes back the screen's last split and view as stored through
    // SetLastScreenState.
    if (IsOpened()) {
        int mode = 0;
        int viewId = 0;
        Service()->GetLastScreenState(m_nScreen, mode, viewId);
        RestoreScreenState(mode, viewId);
    }
}

void LiveForm::OnPageClosed()
{
    // Stops all play, then resets the view and group panels.
    OnCloseAll();
    m_ui->oView->ResetPanel();
    m_ui->oGroup->ResetPanel();
}

// ---------------------------------------------------------------------------------------------
// Internal state

void LiveForm::RefreshAllPanes()
{
    // Every pane re-reads its play status, then the bar follows the selected pane.
    for (VideoPlay* pane : m_oPanes) {
        pane->RefreshPlayStatus();
    }
    UpdatePlayCtrl();
}

void LiveForm::SetSeqDisplay(int on)
{
    // Every pane gets the same on/off value.
    m_nSeqDisplay = on;
    for (VideoPlay* pane : m_oPanes) {
        pane->SetSequenceRunning(on);
    }
}

void LiveForm::SetCurLayout(int mode)
{
    m_nCurLayout = mode;
    // Layout and view id are always stored together as this screen's last state; ResetForUser
    // reads them back.
    Service()->SetLastScreenState(m_nScreen, m_nCurLayout, m_nCurViewId);
}

void LiveForm::SetCurViewId(int id)
{
    m_nCurViewId = id;
    Service()->SetLastScreenState(m_nScreen, m_nCurLayout, m_nCurViewId);
}

void LiveForm::PostMessage(int kind, const QString& text, const std::string& path)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, path, -1));
}

// ---------------------------------------------------------------------------------------------
// Service events

void LiveForm::Update(const CEventBean& event)
{
    // The relay copies what p1 points at (types 16, 23 and 33) before this call returns.
    m_pRelay->Post(event);
}

// Voice status goes through the same relay and arrives at OnVoiceStatus.
void LiveForm::Update(const CVoiceStatusBean& status)
{
    m_pRelay->Post(status);
}

void LiveForm::OnReportEvent(const RelayedEvent& event)
{
    // Set only by stream-state, play-state and multi-play events, so the pop-up and bar are
    // refreshed below when such an event hits the selected pane.
    int eventPane = -1;
    const long long id = event.GetObjectId();
    // For window events the object id is the play window's address; for others it is a device id,
    // a screen number or a volume kind.
    void* const window = reinterpret_cast<void*>(static_cast<quintptr>(id));
    switch (event.GetType()) {
        case kEvStreamState:
        case kEvPlayState:
            // The first pane with that window passes the first parameter to its render timer.
            for (int i = 0; i < kPaneCount; ++i) {
                if (m_oPaneWnds[i] == window) {
                    eventPane = i;
                    m_oPanes[i]->UpdateRenderTimer(static_cast<int>(event.GetParam1()));
                    break;
                }
            }
            break;
        case kEvAlarmRecordFailed:
        case kEvAlarmPresetFailed:
        case kEvAlarmOutputFailed: {
            // One message for the operator, not one per live page.
            if (m_nScreen != kMainScreen) {
                break;
            }
            CDeviceBean device;
            QString name;
            // An unknown device leaves the name empty; the code's inline text fills the second
            // placeholder.
            if (Service()->DevGetElement(static_cast<int>(id), device) == kOk) {
                name = QString::fromStdString(device.m_strName);
            }
            const QString code = TxtErrCode::GetInstance()->GetInlineText(static_cast<int>(event.GetParam1()));
            QString text;
            if (event.GetType() == kEvAlarmRecordFailed) {
                text = tr("Failed to trigger alarm recording storage of %1(%2).");
            } else if (event.GetType() == kEvAlarmPresetFailed) {
                text = tr("Failed to go to the alarm-triggered preset of %1(%2).");
            } else {
                text = tr("Failed to trigger alarm output of %1(%2).");
            }
            PostMessage(kMsgAlarm, text.arg(name, code));
            break;
        }
        case kEvPtzCommand: {
            // Only the page the operator works in steers a camera; decided here on the GUI thread.
            const CPtzCmdParam* command = event.GetPtzCmd();
            // The command needs a payload, a visible and active page, and a playing selected pane;
            // the pane gets a local copy.
            if (command == nullptr || !isVisible() || !isActiveWindow() || !IsPane(m_nSelPane) ||
                m_oPanes[m_nSelPane]->IsIdle()) {
                break;
            }
            CPtzCmdParam copy = *command;
            m_oPanes[m_nSelPane]->SendPtzCommand(&copy);
            break;
        }
        case kEvMultiPlay: {
            const CMultiPlayStatusBean* status = event.GetMultiPlayStatus();
            if (status == nullptr) {
                break;
            }
            // Every pane with the reported window is updated, and the bar refreshes even when none
            // matched.
            for (int i = 0; i < kPaneCount; ++i) {
                if (m_oPaneWnds[i] == status->m_hWnd) {
                    eventPane = i;
                    // A failed play leaves the pane without a camera: the payload names it.
                    m_oPanes[i]->ShowPlayError(static_cast<int>(status->m_uStatus), status->m_ullCameraId);
                    m_oPanes[i]->RefreshPlayStatus();
                }
            }
            UpdatePlayCtrl();
            break;
        }
        case kEvVolume:
            // A nonzero first parameter means muted.
            if (id == kVolumeMute) {
                m_ui->oPlayCtrl->SetMuteState(event.GetParam1() != 0);
            }
            break;
        case kEvViewSeqMoved: {
            // Only the page for the screen named by the object id reacts; the first parameter is
            // the view the sequence moved to.
            if (id != m_nScreen) {
                break;
            }
            // Every pane clears its error and resumes frame updates before the view's layout
            // applies.
            for (VideoPlay* pane : m_oPanes) {
                pane->ShowPlayError(0);
                pane->GetFrameWidget()->setUpdatesEnabled(true);
            }
            CViewBean view;
            if (Service()->ViewGetElement(static_cast<int>(event.GetParam1()), view) == kOk) {
                // Persists both layout and view; no stream switch or view play starts here.
                ExitMaximized();
                m_pSplitGrid->SetSplit(view.m_nLayout, false);
                SetCurLayout(view.m_nLayout);
                SetCurViewId(view.m_nViewId);
                m_ui->oView->SetCurrentView(view);
                KeepSelectionShown();
                update();
                UpdatePlayCtrl();
            }
            break;
        }
        case kEvSeqEmpty:
            // A first parameter of 0 stops the one window named by the object id; 1 stops the
            // whole screen it names.
            if (event.GetParam1() == 0) {
                Service()->AvStopPlay(window);
            } else if (event.GetParam1() == 1) {
                Service()->AvStopPlay(static_cast<int>(id));
            }
            UpdatePlayCtrl();
            break;
        case kEvRecordFinished: {
            const std::string* path = event.GetRecordFile();
            // Only the main screen's page posts it, with the file name in the text and its folder
            // as the message path.
            if (m_nScreen != kMainScreen || path == nullptr) {
                break;
            }
            const QString file = QString::fromLocal8Bit(CCommonUtil::GetFileName(path->c_str()));
            QString text = tr("Recording succeeded (%1).").arg(file);
            // Each $ in the text gets a space before it.
            text.replace(QStringLiteral("$"), QStringLiteral(" $"));
            PostMessage(kMsgFolder, text, CCommonUtil::GetFilePath(path->c_str()));
            break;
        }
        default:
            break;
    }

    if (eventPane >= 0 && eventPane == m_nSelPane) {
        if (PtzFollowsPane(eventPane)) {
            SetPtzCamera(eventPane);
        }
        UpdatePlayCtrl();
    }
}

void LiveForm::OnVoiceStatus(const CVoiceStatusBean& status)
{
    // Every page updates its panes; only the main screen's page posts the stopped messages.
    for (VideoPlay* pane : m_oPanes) {
        pane->UpdateVoiceStatus(status);
    }
    if (m_nScreen != kMainScreen) {
        return;
    }
    if (status.m_nTalkEnded == 1) {
        PostMessage(kMsgInfo, tr("Two-way audio stopped."));
    }
    if (status.m_nBroadcastEnded == 1) {
        PostMessage(kMsgInfo, tr("Voice broadcast stopped."));
    }
}

void LiveForm::UpdatePlayCtrl()
{
    if (!IsPane(m_nSelPane)) {
        return;
    }
    VideoPlay* pane = m_oPanes[m_nSelPane];
    CPlayStatusBean status;
    pane->GetPlayStatusBean(&status);
    const bool inSequence = status.m_nPlayStatus == VideoPlay::kStateSequence;
    int interval = 0;
    // The interval is fetched only for a sequence; a failure posts its text and leaves the bar as
    // it was.
    if (inSequence) {
        const int result = Service()->AvSeqDisplayGetInterval(pane->GetPlayWnd(), &interval);
        if (result != kOk) {
            PostMessage(kMsgAlarm, TxtErrCode::GetInstance()->GetText(result));
            return;
        }
    }
    // The pause state comes from the status, and the bar learns whether one pane is maximized.
    m_ui->oPlayCtrl->SetSeqState(inSequence, status.m_nPause != 0, inSequence ? interval : 0, m_bMaximized);
    UpdateCameraInfo(m_nSelPane);
}

void LiveForm::OnTaskComplete(int result, TaskThread* thread)
{
    Q_UNUSED(result);
    // Only view and group plays refresh the panes on completion; stream switches and close-all do
    // not.
    if (qobject_cast<PlayGroupThread*>(thread) != nullptr || qobject_cast<PlayViewThread*>(thread) != nullptr) {
        RefreshAllPanes();
    }
}

// ---------------------------------------------------------------------------------------------
// Views and groups

void LiveForm::OnPlayView(CViewBean& view)
{
    // A plain view play ends sequence display, closes the pop-up and leaves one pane alone. It
    // then applies and persists the view's layout before starting the play task with 0 as its last
    // argument; the sequence paths pass 1.
    if (m_nSeqDisplay != 0) {
        SetSeqDisplay(0);
    }
    HidePtz();
    ExitMaximized();
    m_pSplitGrid->SetSplit(view.m_nLayout, false);
    SetCurLayout(view.m_nLayout);
    SetCurViewId(view.m_nViewId);
    update();
    // Save follows the view's type.
    m_ui->oPlayCtrl->SetSaveEnabled(view.m_nViewType);
    KeepSelectionShown();
    StartLiveTask(new PlayViewThread(m_nScreen, view.m_nViewId, 0));
}

void LiveForm::OnSeqDisplayDefaultView(CViewBean& view)
{
    HidePtz();
    // The view id is stored before the layout here; SetCurLayout then stores both.
    SetCurViewId(view.m_nViewId);
    update();
    ExitMaximized();
    m_pSplitGrid->SetSplit(view.m_nLayout, false);
    SetCurLayout(view.m_nLayout);
    m_ui->oPlayCtrl->SetSaveEnabled(0);
    // The service gets the grid's mode directly, before the task starts.
    Service()->AvSetLayout(m_nScreen, m_pSplitGrid->GetSplitMode());
    StartLiveTask(new PlayViewThread(m_nScreen, view.m_nViewId, 1));
    KeepSelectionShown();
    SetSeqDisplay(1);
}

void LiveForm::OnSeqDisplayCustomViews(QList<VY_INT>& ids)
{
    // An empty list starts nothing. The ids are not passed on: the task gets -1, and the split
    // changes only when event 27 reports each view.
    if (ids.isEmpty()) {
        return;
    }
    HidePtz();
    m_ui->oPlayCtrl->SetSaveEnabled(kCustomViewType);
    // The service cycles through the custom views itself and reports each (event 27).
    StartLiveTask(new PlayViewThread(m_nScreen, -1, 1));
    SetSeqDisplay(1);
}

void LiveForm::OnDeleteView(VY_INT id)
{
    // Deleting the current view forgets it as the last state and disables Save, so onSaveView then
    // does nothing.
    if (id == m_nCurViewId) {
        SetCurViewId(-1);
        m_ui->oPlayCtrl->GetSaveButton()->setEnabled(false);
    }
}

void LiveForm::FillViewBean(CViewBean& view)
{
    // A damaged custom layout may claim more windows than a screen has.
    const int n = qBound(1, CCommonUtil::GetWndCountByViewLayout(m_pSplitGrid->GetSplitMode()), kPaneCount);
    // Maps pane index to camera and stream for the first n panes; an idle pane records an all-ones
    // camera and stream 255. Example: a 4-window split with pane 2 idle maps 2 to the all-ones
    // camera and 255.
    std::map<int, unsigned long long> cameras;
    std::map<int, unsigned long long> streams;
    for (int i = 0; i < n; ++i) {
        CPlayStatusBean status;
        // Prefilled so that a failed status query reads as not playing.
        status.m_ullCameraId = static_cast<unsigned long long>(-1);
        status.m_nStream = kAutoStream;
        status.m_nPlayStatus = 0;
        Service()->AvPlayGetStatus(m_oPaneWnds[i], status);
        if (status.m_nPlayStatus != 0) {
            cameras[i] = status.m_ullCameraId;
            // A pane on automatic stream records 255 rather than the stream it currently uses.
            streams[i] = status.m_nAutoStream != 0 ? kAutoStream : static_cast<unsigned long long>(status.m_nStream);
        } else {
            cameras[i] = static_cast<unsigned long long>(-1);
            streams[i] = kAutoStream;
        }
    }
    view.m_oCameraMap = cameras;
    view.m_oStreamMap = streams;
    view.m_nLayout = m_pSplitGrid->GetSplitMode();
}

void LiveForm::onSaveView()
{
    // Needs a current view and its stored record; only cameras, streams and layout are replaced,
    // keeping the name and type.
    if (m_nCurViewId == -1) {
        return;
    }
    CViewBean view;
    if (Service()->ViewGetElement(m_nCurViewId, view) != kOk) {
        return;
    }
    FillViewBean(view);
    if (Service()->ViewModifyElement(view) != kOk) {
        PostMessage(kMsgInfo, tr("Failed to save the view."));
    } else {
        PostMessage(kMsgInfo, tr("View saved successfully."));
    }
}

void LiveForm::onSaveAsView()
{
    CViewBean view;
    // Starts from the current view's record when there is one, so its name can be suggested with
    // _copy.
    if (m_nCurViewId != -1) {
        Service()->ViewGetElement(m_nCurViewId, view);
    }
    GroupInfo dialog(this);
    dialog.setWindowTitle(tr("Edit View Name"));
    if (!view.m_strName.empty()) {
        dialog.SetName(QString::fromStdString(view.m_strName) + tr("_copy"));
    }
    // Any result other than 1, QDialog's Accepted, cancels.
    if (dialog.exec() != 1) {
        return;
    }
    FillViewBean(view);
    // Set after FillViewBean, which does not touch id, type or name.
    view.m_nViewId = -1;
    view.m_nViewType = kCustomViewType;
    view.m_strName = dialog.GetName().toUtf8().toStdString();
    const int result = Service()->ViewAddElement(view);
    if (result != kOk) {
        PostMessage(kMsgAlarm, TxtErrCode::GetInstance()->GetText(result));
    } else {
        PostMessage(kMsgInfo, tr("View saved successfully."));
    }
}

void LiveForm::OnAddView()
{
    GroupInfo dialog(this);
    dialog.setWindowTitle(tr("Add View"));
    if (dialog.exec() != 1) {
        return;
    }
    CViewBean view;
    // Built from an empty record; the dialog starts without a name.
    view.m_nViewId = -1;
    view.m_nViewType = kCustomViewType;
    view.m_strName = dialog.GetName().toUtf8().toStdString();
    FillViewBean(view);
    const int result = Service()->ViewAddElement(view);
    if (result != kOk) {
        PostMessage(kMsgAlarm, TxtErrCode::GetInstance()->GetText(result));
    } else {
        PostMessage(kMsgInfo, tr("View added successfully."));
    }
}

void LiveForm::OnPlayStream(VY_ULONGLONG camera, VY_INT stream)
{
    // The target pane comes from GetPlayPane, which prefers an idle shown pane.
    const int pane = GetPlayPane();
    if (IsPane(pane)) {
        m_oPanes[pane]->PlayCamera(camera, stream, true);
    }
}

void LiveForm::OnPlayGroup(VY_INT groupId, VY_INT count)
{
    // A group with no cameras only posts a message.
    if (count <= 0) {
        PostMessage(kMsgInfo, tr("Empty group."));
        return;
    }
    if (m_nSeqDisplay != 0) {
        SetSeqDisplay(0);
    }
    ExitMaximized();
    // The grid picks a split from the camera count; that mode is persisted and handed to the task.
    const int mode = m_pSplitGrid->SetSplitByCount(count);
    SetCurLayout(mode);
    KeepSelectionShown();
    update();
    StartLiveTask(new PlayGroupThread(m_nScreen, groupId, mode));
}

void LiveForm::OnSeqPlayGroupSingle(VY_INT groupId)
{
    // A negative selection falls back to pane 0 before the target is chosen.
    if (m_nSelPane < 0) {
        m_nSelPane = 0;
    }
    std::list<CCameraBean> cameras;
    // The camera list is fetched only to refuse an empty group.
    Service()->GroupGetCameraList(groupId, cameras, 1);
    if (cameras.empty()) {
        PostMessage(kMsgInfo, tr("Empty group."));
        return;
    }
    const int pane = GetPlayPane();
    if (!IsPane(pane)) {
        return;
    }
    StartLiveTask(new SeqDisplayGroupThread(groupId, m_nScreen, m_oPaneWnds[pane]));
}

int LiveForm::GetPlayPane()
{
    // Order of choice: the maximized pane; the selected pane if idle and shown; the first idle
    // pane among those shown; the selection if shown, else 0. Example: with 4 panes shown, pane 2
    // selected and playing and pane 1 idle, pane 1 is chosen.
    if (m_bMaximized) {
        return m_nSelPane;
    }
    if (IsPane(m_nSelPane) && m_oPanes[m_nSelPane]->GetPlayState() == 0 && !m_oPanes[m_nSelPane]->isHidden()) {
        return m_nSelPane;
    }
    const int shown = m_pSplitGrid->GetPaneCount();
    for (int i = 0; i < shown && i < kPaneCount; ++i) {
        if (m_oPanes[i]->GetPlayState() == 0) {
            return i;
        }
    }
    return m_nSelPane >= 0 && m_nSelPane < shown ? m_nSelPane : 0;
}

// ---------------------------------------------------------------------------------------------
// Sequence controls

void LiveForm::SequenceCall(int (*call)(void* window, int value), int value)
{
    if (!IsPane(m_nSelPane)) {
        return;
    }
    VideoPlay* pane = m_oPanes[m_nSelPane];
    // Only a selected pane in sequence state is driven; a failed call posts its text.
    if (pane->GetPlayState() != VideoPlay::kStateSequence) {
        return;
    }
    const int result = call(pane->GetPlayWnd(), value);
    if (result != kOk) {
        PostMessage(kMsgAlarm, TxtErrCode::GetInstance()->GetText(result));
    }
}

void LiveForm::OnNext()
{
    SequenceCall(&SeqNext, 0);
}

void LiveForm::OnPrev()
{
    SequenceCall(&SeqPrev, 0);
}

void LiveForm::OnPause()
{
    SequenceCall(&SeqPause, 0);
}

// Resume makes the same service call as Pause, which both pauses and continues a sequence.
void LiveForm::OnResume()
{
    SequenceCall(&SeqPause, 0);
}

void LiveForm::OnSetInterval(int seconds)
{
    SequenceCall(&SeqInterval, seconds);
}
