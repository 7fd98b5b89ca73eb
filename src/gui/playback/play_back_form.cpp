// The playback page: structure, panes and selection, service events and page hooks. Play control is
// in play_back_form_play.cpp, the record queries in play_back_form_query.cpp.
#include "gui/playback/play_back_form.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/group_panel.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/live/close_all_thread.h"
#include "gui/live/split_grid.h"
#include "gui/live/view_panel.h"
#include "gui/pane/recorder_search_thread.h"
#include "gui/pane/video_camera_info.h"
#include "gui/pane/video_play.h"
#include "gui/playback/play_back_timeline_form.h"
#include "gui/playback/playback_playctrl.h"
#include "gui/playback/search_record_thread.h"
#include "gui/playback/show_picture_widget.h"
#include "gui/playback/smart_search_widget.h"
#include "gui/playback/sync_time_task_thread.h"
#include "gui/playback/vy_calendar.h"
#include "records/api_data_device.h"
#include "ui_play_back_form.h"
#include "util/api_util.h"

#include <QComboBox>
#include <QDateTime>
#include <QIcon>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Marks a pane, timeline slot or view window with no camera: it is used in captions, in the kept
// list when checks are trimmed, and in view maps.
constexpr VY_ULONGLONG kNoCamera = ~0ULL;

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

}  // namespace

// The group panel's filter: a camera is listed when a permission query for either the local or the
// remote playback right returns 1. A null device is left out.
bool PlayBackFormCamFilter(int groupId, const CDeviceBean* device)
{
    if (device == nullptr) {
        return false;
    }
    const VY_ULONGLONG camera = CCommonUtil::MakeCameraId(groupId, device->m_nDevId);
    return Svc()->SessionQueryUserPermission(PlayBackForm::kRightLocalPlay, camera) == 1 ||
           Svc()->SessionQueryUserPermission(PlayBackForm::kRightRemotePlay, camera) == 1;
}

PlayBackForm::PlayBackForm(QWidget* parent) : PageForm(parent), m_ui(new Ui::PlayBackForm)
{
    // The query date starts at today; ResetForUser clears it so that the next query searches anew.
    m_oQueryDate = QDate::currentDate();
    m_ui->setupUi(this);
    // Must run after setupUi, because it reaches the generated widgets.
    ApplyStyleNames();

    // The stream information window, made when first opened.
    m_oCameraInfo.SetMake([this] {
        // Made without a parent and then reparented as a frameless, always-on-top dialog of this
        // page, so it floats over the panes yet is deleted with the page.
        auto* info = new VideoCameraInfo(nullptr);
        info->setParent(this,
                        Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
        info->hide();
        return info;
    });

    // The smart search and picture widgets are made hidden, then parented to the page, which
    // deletes them; the play bar is given the smart search widget.
    m_pSmartSearch = new CSmartSearchWidget(nullptr);
    m_pSmartSearch->hide();
    m_pSmartSearch->setParent(this);
    m_ui->oPlayCtrl->SetSmartSearchWidget(m_pSmartSearch);

    m_pPicture = new CShowPictureWidget(nullptr);
    m_pPicture->hide();
    m_pPicture->setParent(this);
    connect(m_pPicture, &CShowPictureWidget::pic_index_changed, this, &PlayBackForm::OnPicIndexChanged);

    // Every pane is created up front; which of them are visible is left to the grid.
    for (int i = 0; i < kPaneCount; ++i) {
        // Parented at once: a pane the grid does not show stays a hidden child, never a window.
        auto* pane = new VideoPlay(false, i, -1, m_ui->frame_2);
        pane->hide();
        pane->SetBorder(VideoPlay::Border::Normal);
        m_pPanes[i] = pane;
        // Three parallel arrays describe each pane: the VideoPlay, the same object as the QWidget
        // the grid lays out, and the native play window handed to the service.
        m_pPaneWidgets[i] = pane;
        m_hWnds[i] = pane->GetPlayWnd();
    }
    // Pane kFilePane plays single files rather than timeline rows; ChangeGrid keeps it from being
    // selected while the timeline view is 1.
    m_pPanes[kFilePane]->SetPlaybackMode(true);
    // The service receives every pane's window at once for screen kScreen; PaneOfWindow later maps
    // the window ids in events back to a pane.
    Svc()->AvSetScreenWnd(kScreen, m_hWnds);
    for (VideoPlay* pane : m_pPanes) {
        pane->RefreshPlayStatus();
    }
    // The grid only arranges the pane widgets: it is not a Qt child, so the destructor deletes it.
    m_pSplitGrid = new SplitGrid(m_pPaneWidgets, m_ui->gridLayout);

    m_pPanelTimer = new QTimer(this);
    connect(m_pPanelTimer, &QTimer::timeout, this, &PlayBackForm::OnShowPanelTimeout);
    // The first split is m_nSavedSplitMode, and ChangeGrid then moves the selection onto a pane
    // that is shown.
    ChangeGrid([this] { m_pSplitGrid->SetSplit(m_nSavedSplitMode, true); });

    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);
    m_ui->oGroupPanel->show();
    // The device tab repeats this same InitPanel call; the local tab passes 0 instead of 3.
    m_ui->oGroupPanel->InitPanel(true, 3, PlayBackFormCamFilter);
    m_ui->oViewPanel->hide();
    m_ui->oRcdType->addItem(QIcon(QStringLiteral(":/png/recColorAll.png")), tr("All"), kTypeAll);
    m_ui->oRcdType->addItem(QIcon(QStringLiteral(":/png/recColorPlan.png")), tr("General"), kTypeGeneral);
    m_ui->oRcdType->addItem(QIcon(QStringLiteral(":/png/recColorAlarm.png")), tr("Alarm"), kTypeAlarm);
    // Entry 0, "All", is also what page close and the local tab restore.
    m_ui->oRcdType->setCurrentIndex(0);
    m_ui->oStartTime->setDate(QDate::currentDate());
    m_ui->oEndTime->setDate(QDate::currentDate());
    // The page starts on the device source, which shows the calendar instead of the period fields.
    ShowLocalQueryFields(false);
    m_ui->oViewPanel->SetPlaybackMode();
    m_ui->oGroupPanel->SetDragEnabled(false);

    ConnectSignals();

    // The channel exists before the first Update can come.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &PlayBackForm::OnReportEvent);
    connect(m_pRelay, &RelayChannel::voice_status, this, &PlayBackForm::OnVoiceStatus);
    // Update only posts to the relay, whose report_event and voice_status signals reach the slots
    // connected above.
    Svc()->AttachServiceEvent(this);
    Svc()->GroupAttachEvent(this);
    Svc()->AvAttachVoiceTalkManager(this);
}

PlayBackForm::~PlayBackForm()
{
    // Detached before anything is torn down, so no further Update posts reach a relay that is
    // closing.
    Svc()->DetachServiceEvent(this);
    Svc()->GroupDetachEvent(this);
    Svc()->AvDetachVoiceTalkManager(this);
    m_pRelay->Close();
    // A running QThread must not be deleted: wait for the searches and every time-sync task.
    TaskThread::WaitAndDelete(m_pSearchThread, this);
    m_pSearchThread = nullptr;
    TaskThread::WaitAndDelete(m_pSmartSearchThread, this);
    m_pSmartSearchThread = nullptr;
    for (SyncTimeTaskThread* task : m_oSyncTasks) {
        TaskThread::WaitAndDelete(task, this);
    }
    m_oSyncTasks.clear();
    // The split grid and m_ui are plain pointers, not Qt children, so they are deleted by hand;
    // the panes are children of frame_2 and go with the page.
    delete m_pSplitGrid;
    delete m_ui;
}

void PlayBackForm::ApplyStyleNames()
{
    // Checkable tabs: both click handlers set one button checked and the other unchecked.
    m_ui->btnDeviceRecord->setCheckable(true);
    m_ui->btnLocalRecord->setCheckable(true);
    m_ui->btnDeviceRecord->setChecked(true);
    // Renamed after setupUi bound the slots by the form's names.
    m_ui->frame->setObjectName(QStringLiteral("PanelFrameless"));
    m_ui->frame_2->setObjectName(QStringLiteral("PanelFrameless"));
    m_ui->btnView->setObjectName(QStringLiteral("PanelCtrl1"));
    m_ui->btnView->hide();
    m_ui->oViewPanel->hide();
    m_ui->btnGroup->setObjectName(QStringLiteral("PanelCtrl"));
    m_ui->btnTime->setObjectName(QStringLiteral("PanelCtrl2"));
    m_ui->oTimePanel->setObjectName(QStringLiteral("PanelBackgroud"));
    m_ui->oRightPanel->setObjectName(QStringLiteral("PanelBackgroud6"));
    m_ui->btnDeviceRecord->setObjectName(QStringLiteral("CustomTabBtn2"));
    m_ui->btnLocalRecord->setObjectName(QStringLiteral("CustomTabBtn2"));
    m_ui->oPlayCtrl->setObjectName(QStringLiteral("PlayCtrlPanel1"));
    m_ui->btnQuery->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oRcdType->setObjectName(QStringLiteral("combPublic"));
    // A QListView as the popup lets the style sheet style the combo's list items.
    m_ui->oRcdType->setView(new QListView(m_ui->oRcdType));
    m_ui->oStartTime->setObjectName(QStringLiteral("PopupDateTimeEdit"));
    m_ui->oEndTime->setObjectName(QStringLiteral("PopupDateTimeEdit"));
}

void PlayBackForm::ConnectSignals()
{
    PlaybackPlayctrl* bar = m_ui->oPlayCtrl;
    PlayBackTimelineForm* timeline = m_ui->oSearchResult;
    // The full-screen and restore buttons both reach the same OnFullScreen slot.
    connect(bar->GetFullScreenButton(), &QPushButton::clicked, this, &PlayBackForm::OnFullScreen);
    connect(bar->GetRestoreScreenButton(), &QPushButton::clicked, this, &PlayBackForm::OnFullScreen);
    connect(bar->GetCloseAllButton(), &QPushButton::clicked, this, &PlayBackForm::OnCloseAllWnd);
    connect(bar, &PlaybackPlayctrl::play_record, this, &PlayBackForm::OnPausePlay);
    connect(bar, &PlaybackPlayctrl::changePlaySpeed, this, &PlayBackForm::OnChangeSpeed);
    connect(bar, &PlaybackPlayctrl::setPlaySpeed, this, &PlayBackForm::OnSetAllPlaySpeed);
    connect(bar, &PlaybackPlayctrl::sync_play, this, &PlayBackForm::OnSyncPlay);
    connect(bar, &PlaybackPlayctrl::showModeChange, this, &PlayBackForm::OnShowModeChanged);
    connect(bar, &PlaybackPlayctrl::smartModeChanged, this, &PlayBackForm::OnSmartModeChanged);
    connect(timeline, &PlayBackTimelineForm::playRecord, this, &PlayBackForm::OnPlayRecord);
    connect(timeline, &PlayBackTimelineForm::sync_time, this, &PlayBackForm::OnSyncTime);
    connect(timeline, &PlayBackTimelineForm::playSyncRecord, this, &PlayBackForm::OnPlaySyncRecord);
    connect(timeline, &PlayBackTimelineForm::cur_row_changed, this, &PlayBackForm::OnTimelineRowChanged);
    // The timeline asks the form whether a row may become current, so rows without a usable pane
    // are refused.
    timeline->SetRowFilter([this](int row) { return IsRowSelectable(row); });
    timeline->SetNothingAfterTeller([this] { return TellRowSearchFailures(); });
    connect(timeline, &PlayBackTimelineForm::play_file, this, &PlayBackForm::OnPlayFileRecord);
    connect(timeline, &PlayBackTimelineForm::row_sel_changed, m_pPicture, &CShowPictureWidget::On_RowselChanged);
    connect(timeline, &PlayBackTimelineForm::downloadSig, this, &PlayBackForm::downloadSlot);
    connect(m_ui->oViewPanel, &ViewPanel::play_view, this, &PlayBackForm::OnSwitchView);
    connect(this, &PlayBackForm::playback_status_changed, this, &PlayBackForm::OnPlayBackStatusChanged);
    connect(m_ui->oGroupPanel, &GroupPanel::record_download, this, &PlayBackForm::OnRecordDownload);
    connect(m_ui->widgetCalendar, &VyCalendar::selection_changed, this, &PlayBackForm::OnCalendarParameterChanged);
    connect(m_ui->oGroupPanel, &GroupPanel::check_changed, this, &PlayBackForm::OnGroupPanelParameterChanged);
    connect(m_ui->oRcdType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PlayBackForm::OnRecTypeParameterChanged);
    connect(m_ui->oViewPanel, &ViewPanel::selview_changed, this, &PlayBackForm::OnViewPanelParameterChanged);
    connect(m_ui->radioBtnRecord, &QRadioButton::clicked, this, &PlayBackForm::OnRadioBtnClicked);
    connect(m_ui->radioBtnPicture, &QRadioButton::clicked, this, &PlayBackForm::OnRadioBtnClicked);

    // All panes share the same slots; each pane's own signals carry what those slots need.
    for (VideoPlay* pane : m_pPanes) {
        connect(pane, &VideoPlay::click_pane, this, &PlayBackForm::SetSelPane);
        connect(pane, &VideoPlay::double_click_pane, this, &PlayBackForm::OnDoubleClickPane);
        connect(pane, &VideoPlay::mouse_move_in_pane, this, &PlayBackForm::OnMouseMoveInPane);
        connect(pane, &VideoPlay::full_screen, this, &PlayBackForm::OnFullScreen);
        connect(pane, &VideoPlay::close_all, this, &PlayBackForm::OnCloseAllWnd);
        connect(pane, &VideoPlay::close_wnd, this, &PlayBackForm::OnCloseWnd);
        connect(pane, &VideoPlay::sys_config, this, &PlayBackForm::OnSysCfg);
        connect(pane, &VideoPlay::setDownloadBeginTime, this, &PlayBackForm::OnSetDowStartTime);
        connect(pane, &VideoPlay::resetDownloadStatus, this, &PlayBackForm::OnSetDowEndTime);
        connect(pane, &VideoPlay::view_CameraInfo, this, &PlayBackForm::OnViewCameraInfo);
        connect(pane, &VideoPlay::record_download, this, &PlayBackForm::OnRecordDownload);
        connect(pane, &VideoPlay::size_changed, this, &PlayBackForm::OnVideoSizeChanged);
        connect(pane, &VideoPlay::refresh_record_bean, this, &PlayBackForm::OnRefreshRecordbean);
    }
}

VideoPlay* PlayBackForm::GetPane(int index) const
{
    // Null outside 0 to kPaneCount - 1, so IsPaneShown accepts any int, including a -1 selection.
    return index >= 0 && index < kPaneCount ? m_pPanes[index] : nullptr;
}

bool PlayBackForm::IsPaneShown(int pane) const
{
    const VideoPlay* widget = GetPane(pane);
    // isHidden rather than isVisible: a pane counts as shown unless it was hidden itself, even
    // while the page is off screen.
    return widget != nullptr && !widget->isHidden();
}

bool PlayBackForm::IsRowSelectable(int row) const
{
    // Only the first kTimelinePanes panes have timeline rows.
    if (row < 0 || row >= kTimelinePanes) {
        return false;
    }
    // A hidden pane's row is still selectable when a pane is maximized, smart mode is off,
    // timeline view 1 is on and the row lies within the grid's current pane count. Example: a
    // four-pane split with pane 0 maximized allows rows 0 to 3.
    return IsPaneShown(row) ||
           (m_bPaneMaximized && !m_bSmartMode && m_nTimelineView == 1 && row < m_pSplitGrid->GetModePaneCount());
}

void PlayBackForm::OnTimelineRowChanged(int row)
{
    if (!IsRowSelectable(row)) {
        // Puts the timeline's current row back on the selected pane, undoing the refused move.
        m_ui->oSearchResult->SetCurrentRow(m_nSelPane);
        return;
    }
    if (!IsPaneShown(row)) {
        // As Play does: the operator goes on to another pane of the grid.
        RestoreFromMaximize();
    }
    SetSelPane(row);
}

// After the outermost change the selection is kept usable. It stays on the current pane if that
// one is still shown and allowed; otherwise it goes to fallback, then to the first usable pane,
// and finally to 0.
void PlayBackForm::ChangeGrid(const std::function<void()>& change, int fallback)
{
    // A change made inside another leaves the selection to the outer one, which knows its fallback.
    ++m_nGridChanges;
    change();
    if (--m_nGridChanges > 0) {
        return;
    }
    const auto selectable = [this](int pane) {
        // kFilePane may hold the selection only while the timeline view is 0.
        return IsPaneShown(pane) && (pane != kFilePane || m_nTimelineView == 0);
    };
    if (selectable(m_nSelPane)) {
        // Still framed, with its row current and the bar showing it.
        return;
    }
    int pane = fallback;
    // The fallback is tested first, and only then panes 0, 1 and so on. Example: fallback 2
    // hidden, pane 0 hidden, pane 1 shown: pane becomes 0, then 1, and the loop stops at 1. If no
    // pane is usable, the last index the loop set is not used; 0 is.
    for (int i = 0; i < kPaneCount && !selectable(pane); ++i) {
        pane = i;
    }
    SetSelPane(selectable(pane) ? pane : 0);
}

void PlayBackForm::Update(const CEventBean& event)
{
    // Handling happens later, in OnReportEvent, when the relay emits report_event.
    m_pRelay->Post(event);
}

void PlayBackForm::Update(const CVoiceStatusBean& status)
{
    m_pRelay->Post(status);
}

void PlayBackForm::OnVoiceStatus(const CVoiceStatusBean& status)
{
    // Every pane receives each voice status, not only the selected one.
    for (VideoPlay* pane : m_pPanes) {
        pane->UpdateVoiceStatus(status);
    }
}

void PlayBackForm::ResetForUser()
{
    // Plays close and smart search stops before the caches below are cleared.
    OnCloseAllInThread();
    DropSmartSearch();
    LeaveSmartModeForReset();
    // The device results were searched under the last user's rights: the next query searches anew.
    m_oQueryDate = QDate();
    m_oQueriedCameras.clear();
    m_oDeviceResults.clear();
    m_oFetchedAt.clear();
    m_oRefreshing.clear();
    ClearSearchFailures();
    m_ui->oSearchResult->ResetRows();
    m_ui->oGroupPanel->RefreshTree(true);
}

void PlayBackForm::OnPageClosed()
{
    // Unlike ResetForUser, this keeps the cached device results and the query date; the controls
    // go back to their defaults.
    OnCloseAll();
    DropSmartSearch();
    LeaveSmartModeForReset();
    m_ui->oSearchResult->ResetRows();
    m_ui->oViewPanel->ResetPanel();
    m_ui->oGroupPanel->ResetPanel();
    // An empty list clears the caption and the record camera of every timeline pane.
    SetPaneCaptions({});
    m_ui->oRcdType->setCurrentIndex(0);
    // When the device tab is already active, this only rechecks the buttons and runs no query.
    on_btnDeviceRecord_clicked();
    const QDate today = QDate::currentDate();
    // The local period goes back to the whole of today.
    m_ui->oStartTime->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_ui->oEndTime->setDateTime(QDateTime(today, QTime(23, 59, 59)));
}

void PlayBackForm::SetSelPane(int pane)
{
    if (pane < 0 || pane >= kPaneCount) {
        return;
    }
    // Only the border depends on the pane changing. The rest runs on every call, so selecting the
    // same pane again still refreshes the timeline row, the tree selection and the bar.
    if (pane != m_nSelPane) {
        if (m_nSelPane >= 0) {
            m_pPanes[m_nSelPane]->SetBorder(VideoPlay::Border::Normal);
        }
        m_nSelPane = pane;
        m_pPanes[pane]->SetBorder(VideoPlay::Border::Selected);
    }
    PlayBackTimelineForm* timeline = m_ui->oSearchResult;
    timeline->SetCurrentRow(pane);
    VY_ULONGLONG camera = timeline->GetCameraOfRow(pane);
    // The file pane has no timeline row, so its camera is read from the pane's play status.
    if (pane == kFilePane) {
        CPlayStatusBean status;
        m_pPanes[m_nSelPane]->GetPlayStatusBean(&status);
        camera = status.m_ullCameraId;
    }
    m_ui->oGroupPanel->SelectCamera(camera);
    UpdateControlBar();
}

void PlayBackForm::SetPaneCaptions(const QList<VY_ULONGLONG>& cameras)
{
    // Only timeline panes get captions. A missing entry or kNoCamera clears both the caption and
    // the camera. A camera the service cannot find still becomes the pane's record camera, with an
    // empty caption.
    for (int i = 0; i < kTimelinePanes; ++i) {
        QString caption;
        VY_ULONGLONG camera = kNoCamera;
        if (i < cameras.size() && cameras.at(i) != kNoCamera) {
            camera = cameras.at(i);
            CCameraBean record;
            if (Svc()->GroupGetCamera(camera, record) == 0) {
                caption = QString::fromStdString(record.m_strName);
            }
        }
        m_pPanes[i]->SetRecordCamera(camera);
        m_pPanes[i]->SetPaneText(caption);
    }
}

int PlayBackForm::PaneOfWindow(long long handle) const
{
    for (int i = 0; i < kPaneCount; ++i) {
        // Events carry the window as an integer, and each pane's native handle is cast the same
        // way for the comparison; -1 means no pane owns the window.
        if (reinterpret_cast<long long>(m_hWnds[i]) == handle) {
            return i;
        }
    }
    return -1;
}

void PlayBackForm::PostInfo(const QString& text) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(1, text, std::string(), -1));
}

void PlayBackForm::PostError(const QString& text) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1));
}

QString PlayBackForm::CameraName(VY_ULONGLONG camera) const
{
    CCameraBean record;
    // A non-zero result from the lookup gives an empty name.
    if (Svc()->GroupGetCamera(camera, record) != 0) {
        return QString();
    }
    return QString::fromStdString(record.m_strName);
}

QList<VY_ULONGLONG> PlayBackForm::CheckedCameras() const
{
    QList<unsigned long long> ids;
    m_ui->oGroupPanel->GetCheckedCameras(ids);
    return ids;
}

// ---- Record source tabs and selection panels

void PlayBackForm::on_btnDeviceRecord_clicked()
{
    // Already on the device source: clicking a checked checkable button unchecks it, so only the
    // button states are restored.
    if (m_nRecordSource == kSourceDevice) {
        m_ui->btnDeviceRecord->setChecked(true);
        m_ui->btnLocalRecord->setChecked(false);
        return;
    }
    m_nRecordSource = kSourceDevice;
    m_ui->btnDeviceRecord->setChecked(true);
    m_ui->btnLocalRecord->setChecked(false);
    m_ui->btnView->hide();
    m_ui->oViewPanel->hide();
    m_ui->oRcdType->show();
    m_ui->labelRecType->show();
    ShowLocalQueryFields(false);
    m_ui->oPlayCtrl->SetRecordSource(kSourceDevice);
    m_ui->oSearchResult->SetFileType(kSourceDevice);
    ShowPictureWidget(false);
    // Plays close before the group panel is rebuilt and the query runs for the new source.
    OnCloseAllInThread();
    m_ui->oGroupPanel->InitPanel(true, 3, PlayBackFormCamFilter);
    OnQueryParameterChanged();
}

void PlayBackForm::on_btnLocalRecord_clicked()
{
    // Read before m_nRecordSource changes: only a switch away from the device source rebuilds the
    // tree, since the two local sources share one camera panel.
    const bool rebuildTree = m_nRecordSource == kSourceDevice;
    if (m_bSmartMode) {
        // Smart search belongs to device playback, so it ends before the switch.
        m_ui->oPlayCtrl->LeaveSmartSearch();
    }
    m_ui->btnDeviceRecord->setChecked(false);
    m_ui->btnLocalRecord->setChecked(true);
    m_ui->btnView->hide();
    m_ui->oViewPanel->hide();
    m_ui->oGroupPanel->show();
    m_ui->oRcdType->setCurrentIndex(0);
    m_ui->oRcdType->hide();
    m_ui->labelRecType->hide();

    VYM_DEBUG("Local Record clicked-Set Map!");
    // The timeline and the picture widget are emptied; the local query fills them again when Query
    // is pressed.
    m_ui->oSearchResult->SetSearchResult(TimelineRecordMap());
    m_ui->oSearchResult->SetSnapshots({});
    m_pPicture->SetPictureList({});
    // The radio buttons choose between the two local sources.
    const int source = m_ui->radioBtnRecord->isChecked() ? kSourceLocal : kSourcePictures;
    m_ui->oPlayCtrl->SetRecordSource(source);
    m_ui->oSearchResult->SetFileType(source);
    m_nRecordSource = source;
    ShowPictureWidget(source == kSourcePictures);

    ShowLocalQueryFields(true);
    OnCloseAllInThread();
    if (rebuildTree) {
        m_ui->oGroupPanel->InitPanel(true, 0, PlayBackFormCamFilter);
    }
}

void PlayBackForm::ShowLocalQueryFields(bool local)
{
    // Local sources are queried over a period; device recordings by the calendar's day.
    for (QWidget* widget : {static_cast<QWidget*>(m_ui->label_2), static_cast<QWidget*>(m_ui->oStartTime),
                            static_cast<QWidget*>(m_ui->label_3), static_cast<QWidget*>(m_ui->oEndTime),
                            static_cast<QWidget*>(m_ui->radioBtnRecord), static_cast<QWidget*>(m_ui->radioBtnPicture),
                            static_cast<QWidget*>(m_ui->btnQuery)}) {
        widget->setVisible(local);
    }
    m_ui->widgetCalendar->setVisible(!local);
    // The local rows need more than the usual height in taller faces; the panel never squashes them.
    // Their layout's minimum is no measure: the style sheet's min-height stands in for each field's
    // minimum there, below what the field's text needs.
    const int localHeight = qMax(kLocalTimePanelHeight, m_ui->oTimePanel->layout()->sizeHint().height());
    m_ui->oTimePanel->setFixedHeight(local ? localHeight : kDeviceTimePanelHeight);
}

void PlayBackForm::OnRadioBtnClicked()
{
    // Acts only when the checked radio button differs from the current source, so clicking the one
    // already checked does nothing.
    if ((m_ui->radioBtnRecord->isChecked() && m_nRecordSource != kSourceLocal) ||
        (m_ui->radioBtnPicture->isChecked() && m_nRecordSource != kSourcePictures)) {
        on_btnLocalRecord_clicked();
    }
}

void PlayBackForm::on_btnGroup_clicked()
{
    // Plays close even when the group panel is already shown, but then no query runs.
    OnCloseAllInThread();
    if (!m_ui->oGroupPanel->isHidden()) {
        return;
    }
    m_ui->oGroupPanel->show();
    m_ui->oViewPanel->hide();
    OnQueryParameterChanged();
}

void PlayBackForm::on_btnView_clicked()
{
    OnCloseAllInThread();
    m_ui->oViewPanel->show();
    m_ui->oGroupPanel->hide();
    OnQueryParameterChanged();
}

void PlayBackForm::on_btnTime_clicked() {}

void PlayBackForm::OnSwitchView(CViewBean& view)
{
    // The view's layout goes through ChangeGrid, which moves the selection off any pane the new
    // split hides.
    ChangeGrid([this, &view] { m_pSplitGrid->SetSplit(view.m_nLayout, false); });
}

void PlayBackForm::OnCalendarParameterChanged()
{
    // Each query parameter change first closes every play, then queries again when the source is
    // the device.
    OnCloseAllInThread();
    OnQueryParameterChanged();
}

void PlayBackForm::OnViewPanelParameterChanged()
{
    OnCloseAllInThread();
    OnQueryParameterChanged();
}

void PlayBackForm::OnRecTypeParameterChanged()
{
    OnCloseAllInThread();
    OnQueryParameterChanged();
}

void PlayBackForm::OnGroupPanelParameterChanged()
{
    const QList<VY_ULONGLONG> checked = CheckedCameras();
    // Only the device source limits the checked cameras to kMaxCameras; local sources take any
    // number.
    if (m_nRecordSource == kSourceDevice && checked.size() > kMaxCameras) {
        PostInfo(tr("Up to %1 video channels are allowed at a time.").arg(kMaxCameras));
        QList<VY_ULONGLONG> kept;
        // Cameras already on the timeline keep their places first, in timeline order, and the
        // remaining places go to other checked cameras in the panel's order. Example: with the
        // limit at 16, a timeline showing A to P and a new check of Q, the kept list is A to P and
        // Q is unchecked.
        for (VY_ULONGLONG camera : m_ui->oSearchResult->GetCameras()) {
            if (camera != kNoCamera && checked.contains(camera) && !kept.contains(camera)) {
                kept.append(camera);
            }
        }
        for (VY_ULONGLONG camera : checked) {
            if (kept.size() >= kMaxCameras) {
                break;
            }
            if (!kept.contains(camera)) {
                kept.append(camera);
            }
        }
        // Checking again reports check_changed once more; that call finds 16 and queries.
        const QSignalBlocker blocker(m_ui->oGroupPanel);
        m_ui->oGroupPanel->SetCheckedCameras(kept);
    }
    // Runs once even after trimming, since the blocker kept the panel from reporting the new
    // checks.
    OnQueryParameterChanged();
}

void PlayBackForm::OnQueryParameterChanged()
{
    // Local sources query only when the Query button is pressed.
    if (m_nRecordSource != kSourceDevice) {
        return;
    }
    if (m_bSmartMode) {
        // Smart search ends first; while it lasts, GetSelIdList returns only its camera, whatever
        // the panels hold.
        m_ui->oPlayCtrl->LeaveSmartSearch();
    }
    if (m_nTimelineView == 1) {
        // In timeline view 1 the grid comes back from its maximized pane before the query runs.
        RestoreFromMaximize();
    }
    RunQuery();
}

void PlayBackForm::on_btnQuery_clicked()
{
    // Pictures query snapshots; both the device source and local recordings run the record query.
    if (m_nRecordSource == kSourcePictures) {
        QuerySnapshots();
    } else {
        RunQuery();
    }
}

QList<VY_ULONGLONG> PlayBackForm::GetSelIdList()
{
    // In smart mode only the smart search camera is queried.
    if (m_bSmartMode) {
        return {m_ullSmartCamera};
    }
    if (!m_ui->oGroupPanel->isHidden()) {
        return CheckedCameras();
    }
    // The view panel's cameras come from the selected view's window map: one entry per timeline
    // pane, and kNoCamera where a window is empty.
    const int id = m_ui->oViewPanel->GetSelViewId();
    if (id == -1) {
        return {};
    }
    CViewBean view;
    if (Svc()->ViewGetElement(id, view) != 0) {
        return {};
    }
    // In timeline view 1 the view's split is applied now; otherwise it is only stored in
    // m_nSavedSplitMode, the split the constructor also applies.
    if (m_nTimelineView == 1) {
        // Restoring and splitting inside one ChangeGrid means the selection is checked once, after
        // both.
        ChangeGrid([this, &view] {
            RestoreFromMaximize();
            m_pSplitGrid->SetSplit(view.m_nLayout, false);
        });
    } else {
        m_nSavedSplitMode = view.m_nLayout;
    }
    QList<VY_ULONGLONG> cameras;
    for (int window = 0; window < kTimelinePanes; ++window) {
        const auto found = view.m_oCameraMap.find(window);
        // A stored view keeps 0 in the windows it leaves empty below its last camera.
        const bool assigned = found != view.m_oCameraMap.end() && found->second != 0;
        // Example: a view mapping window 0 to camera A and window 2 to 0 gives A, then kNoCamera
        // for every other window, kTimelinePanes entries in all.
        cameras.append(assigned ? found->second : kNoCamera);
    }
    return cameras;
}

// ---- Service events

void PlayBackForm::OnReportEvent(const RelayedEvent& event)
{
    switch (event.GetType()) {
        case 1:
        case 26: {
            // An object id that is no pane's window gives -1, and the event is then ignored.
            const int pane = PaneOfWindow(event.GetObjectId());
            if (pane != -1) {
                m_pPanes[pane]->UpdateRenderTimer(0);
                // Emitted rather than called: the connected OnPlayBackStatusChanged does that
                // pane's status work.
                Q_EMIT playback_status_changed(pane);
            }
            break;
        }
        case RelayedEvent::kPlayTimes:
            // An event without a play-times list is skipped.
            if (const auto* times = event.GetPlayTimes()) {
                QList<int> list;
                for (int time : *times) {
                    list.append(time);
                }
                m_ui->oSearchResult->UpdatePlayTimes(list, m_bSyncMode);
                // In sync play with speed enforcement, each arrival of play times forces every
                // timeline pane back to the common speed; a pane whose play state is 0 is left
                // alone.
                if (m_bSyncMode && m_bSpeedEnforcement) {
                    for (int i = 0; i < kTimelinePanes; ++i) {
                        VideoPlay* pane = m_pPanes[i];
                        if (pane->GetPlaySpeed() != m_nCommonSpeed && pane->GetPlayState() != 0) {
                            pane->SetPlaySpeed(m_nCommonSpeed, false);
                        }
                    }
                }
            }
            break;
        case 6: {
            const int pane = PaneOfWindow(event.GetObjectId());
            if (pane != -1) {
                m_pPanes[pane]->UpdateRenderTimer(0);
                // Only a report of normal speed resets the pane's speed; other values leave it as
                // it is.
                if (event.GetParam1() == kReportNormalSpeed) {
                    m_pPanes[pane]->SetPlaySpeed(kNormalSpeed, true);
                }
                Q_EMIT playback_status_changed(pane);
            }
            break;
        }
        case 20:
            if (event.GetParam1() == 2) {
                // The 64-bit camera id is rebuilt from param2 as the high half and the object id's
                // low 32 bits. The quint32 cast keeps a negative id from filling the high bits.
                // Example: param2 1 and object id 5 give 0x100000005.
                const VY_ULONGLONG camera =
                    (static_cast<VY_ULONGLONG>(event.GetParam2()) << 32) | static_cast<quint32>(event.GetObjectId());
                for (VideoPlay* pane : m_pPanes) {
                    if (pane->GetCameraId() == camera) {
                        pane->SetPaneText(QString());
                        pane->SetRecordCamera(kNoCamera);
                        // Only the first pane showing that camera is cleared.
                        break;
                    }
                }
            }
            break;
        case 35:
            OnSyncTimeReached(event.GetObjectId());
            break;
        case 36:
            OnSyncStarted(static_cast<int>(event.GetObjectId()), static_cast<int>(event.GetParam1()));
            break;
        case RelayedEvent::kRemoteRecords: {
            const CSearchRecResultBean* notice = event.GetSearchResult();
            const std::list<CRecordBean>* records = event.GetRecords();
            // Both the notice and its record list must be present; otherwise the event is dropped.
            if (notice != nullptr && records != nullptr) {
                const VY_ULONGLONG camera =
                    (static_cast<VY_ULONGLONG>(event.GetParam2()) << 32) | static_cast<quint32>(event.GetObjectId());
                // A zero result is success; any other value goes to OnRemoteSearchFailed together
                // with its code.
                if (notice->m_uResult == 0) {
                    OnRemoteSearchResult(camera, notice->m_nBeginTime, notice->m_nEndTime,
                                         static_cast<int>(notice->m_uRecordType), notice->m_uSearchId, *records);
                } else {
                    OnRemoteSearchFailed(camera, notice->m_nBeginTime, notice->m_nEndTime,
                                         static_cast<int>(notice->m_uRecordType), notice->m_uSearchId,
                                         static_cast<int>(notice->m_uResult));
                }
            }
            break;
        }
        default:
            break;
    }
    // Runs after every event, whatever its kind, so the stream information follows the selected
    // pane.
    RefreshCameraInfo(m_nSelPane);
}

void PlayBackForm::OnTaskComplete(int result, TaskThread* thread)
{
    Q_UNUSED(result);
    // Only close-all threads are handled here; other task threads finish without any action.
    if (qobject_cast<CloseAllThread*>(thread) == nullptr) {
        return;
    }
    RefreshAllStatus();
    // A close-all requested while another ran is started again from the event loop, not from
    // inside this callback.
    if (m_bCloseAllAgain) {
        // The slot frees once this returns: the next close-all starts from the event loop, and
        // plays stay held until it has ended too.
        QTimer::singleShot(0, this, &PlayBackForm::OnCloseAllInThread);
        return;
    }
    // Held plays start only after the last close-all has ended, on a later pass of the event loop.
    QTimer::singleShot(0, this, &PlayBackForm::RunHeldPlays);
}
