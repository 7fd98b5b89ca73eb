/*
 * Shows live video for alarms and lists their sources. Update runs on the notifying thread; it
 * copies the four event types it handles into a RelayChannel, whose report_event reaches
 * OnReportEvent on the GUI thread. An alarm event merges into a source row keyed by device and
 * alarm type. While refresh is on, PlayLinkedCameras keeps the playable links, sizes the grid and
 * starts a play task, or makes it wait for the running one. It also arms a one-second timer:
 * closeVideo stops each pane when its live-view seconds run out. m_oPanes and m_oPaneHandles are
 * index-aligned, so events that name a play window find their pane by index, and the PTZ panel
 * follows the selected pane.
 */
#include "gui/alarm/alarm_view_widget.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/alarm/alarm_link_dev_model_ex.h"
#include "gui/alarm/alarm_pop_values.h"
#include "gui/alarm/alarm_src_dev_model_ex.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/live/close_all_thread.h"
#include "gui/live/split_grid.h"
#include "gui/pane/alarm_view_play_thread.h"
#include "gui/pane/group_play_view_thread.h"
#include "gui/pane/video_camera_info.h"
#include "gui/pane/video_play.h"
#include "gui/pane/widget_title.h"
#include "gui/ptz/video_ptz.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "ui_alarm_view_widget.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace {

// Two service event types relayed besides the named RelayedEvent ones; each carries a pane's play
// window as its object id and a value for that pane's render timer in param1.
constexpr int kEvStreamState = 6;
constexpr int kEvPlayState = 26;
// The split mode the grid starts in, before any alarm sizes it.
constexpr int kSplitTwoByTwo = 2;
// The highest split mode SetPaneLayout accepts.
constexpr int kLastBuiltInMode = 17;
// Pixels added for cell margins, both to measured text and to the table's total width.
constexpr int kCellPadding = 24;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

// Guards every index that arrives from a signal before it touches the kPaneCount-sized arrays.
bool IsPane(int pane)
{
    return pane >= 0 && pane < AlarmViewWidget::kPaneCount;
}

// Style for the title bar's maximise button: a fixed 24-pixel square showing the first image
// normally and the second on hover or press; maxWdtSlot swaps the pair as the window maximises and
// restores.
QString MaxButtonStyle(const char* inactive, const char* active)
{
    return QStringLiteral(
               "QPushButton{min-width:24px;max-width:24px;min-height:24px;max-height:24px;border:0px;"
               "background-image:url(%1);}"
               "QPushButton:hover,QPushButton:pressed{background-image:url(%2);}")
        .arg(QLatin1String(inactive), QLatin1String(active));
}

}  // namespace

// The service is attached last, so Update cannot run before the panes, relay channel and models it
// reaches exist.
AlarmViewWidget::AlarmViewWidget(int screen, QWidget* parent)
    : PageForm(parent), m_ui(new Ui::AlarmViewWidget), m_nScreen(screen)
{
    m_ui->setupUi(this);

    m_pPtz = new VideoPtz;
    m_pPtz->hide();
    // A frameless tool window owned by this widget, so it floats above the panes; PlacePtz moves
    // it in global coordinates.
    m_pPtz->setParent(this,
                      Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
    m_pCameraInfo = new VideoCameraInfo;
    m_pCameraInfo->setParent(
        this, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
    m_pCameraInfo->hide();

    // All panes are created up front and hidden. m_oPaneHandles[i] is pane i's play window, the
    // handle service events use to name a pane.
    for (int i = 0; i < kPaneCount; ++i) {
        auto* pane = new VideoPlay(true, i, m_nScreen, m_ui->frame);
        pane->hide();
        pane->SetBorder(VideoPlay::Border::Normal);
        m_oPanes[i] = pane;
        m_oGridPanes[i] = pane;
        m_oPaneHandles[i] = pane->GetPlayWnd();
        connect(pane, &VideoPlay::double_click_pane, this, &AlarmViewWidget::OnDoubleClickPane);
        connect(pane, &VideoPlay::click_pane, this, &AlarmViewWidget::SetSelPane);
        connect(pane, &VideoPlay::show_ptz, this, &AlarmViewWidget::OnShowPtz);
        // Every pane hears the panel open and close, not only the pane it is bound to.
        connect(m_pPtz, &VideoPtz::ptzClosed, pane, &VideoPlay::ptzClosedSlot);
        connect(this, &AlarmViewWidget::ptzOpened, pane, &VideoPlay::ptzOpenedSlot);
        connect(pane, &VideoPlay::set3DOffSig, m_pPtz, &VideoPtz::set3DOffSlot);
        connect(pane, &VideoPlay::close_wnd, this, &AlarmViewWidget::OnCloseWnd);
        connect(pane, &VideoPlay::close_all, this, &AlarmViewWidget::OnCloseAllInThread);
        connect(pane, &VideoPlay::full_screen, this, &AlarmViewWidget::OnFullScreen);
        connect(pane, &VideoPlay::size_changed, this, qOverload<int>(&AlarmViewWidget::resetPtzPos));
        connect(pane, &VideoPlay::view_CameraInfo, this, &AlarmViewWidget::OnViewCameraInfo);
    }
    connect(m_pPtz, &VideoPtz::sizeChanged, this, qOverload<>(&AlarmViewWidget::resetPtzPos));

    // The grid works on the QWidget view of the same panes, so it lays out exactly the objects in
    // m_oPanes.
    m_pGrid = new SplitGrid(m_oGridPanes.data(), m_ui->gridLayout);
    m_pGrid->SetSplit(kSplitTwoByTwo, true);
    // Pane 0 is selected from the start, so it shows the selection border from the start.
    m_oPanes[0]->SetBorder(VideoPlay::Border::Selected);

    // The channel is open before the window attaches, so nothing notified in between is lost.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &AlarmViewWidget::OnReportEvent);
    connect(m_ui->lockWindow, &QCheckBox::toggled, this, &AlarmViewWidget::lockWindow);
    connect(m_ui->ckRefresh, &QCheckBox::toggled, this, &AlarmViewWidget::autoReflashWindow);

    // Hands all play windows to the service for this screen before anything plays.
    SetScreen(m_nScreen);

    // Each timeout is one second of live-view time in closeVideo.
    m_pCloseTimer = new QTimer(this);
    m_pCloseTimer->setInterval(kTickMs);
    connect(m_pCloseTimer, &QTimer::timeout, this, &AlarmViewWidget::closeVideo);

    m_pAlarmModel = new AlarmSrcDevModelEx(m_ui->srcDevTable);
    m_ui->srcDevTable->setModel(m_pAlarmModel);
    m_pLinkModel = new AlarmLinkDevModelEx(m_ui->destDevTable);
    m_ui->destDevTable->setModel(m_pLinkModel);
    for (TableViewEx* table : {m_ui->srcDevTable, m_ui->destDevTable}) {
        auto* delegate = new QNoFocusDelegate;
        delegate->setParent(table);
        table->setItemDelegate(delegate);
        table->setShowGrid(false);
    }
    m_ui->srcDevTable->horizontalHeader()->setStretchLastSection(true);
    // Starting widths of the four source columns; they are widened further down once the header
    // and time text are measured.
    const int srcWidths[] = {150, 150, 90, 50};
    for (int i = 0; i < 4; ++i) {
        m_ui->srcDevTable->setColumnWidth(i, srcWidths[i]);
    }
    m_ui->destDevTable->setColumnWidth(0, 100);
    connect(m_ui->srcDevTable, &QAbstractItemView::clicked, this, &AlarmViewWidget::reflashWindow);

    // The group-play worker is carried along: connected, its thread never started.
    m_pGroupPlayThread = new QThread;
    m_pGroupPlayHelper = new GroupPlayViewThread;
    m_pGroupPlayHelper->SetPanes(m_oPanes.data(), kPaneCount);
    m_pGroupPlayHelper->moveToThread(m_pGroupPlayThread);
    connect(this, &AlarmViewWidget::groupPlayViewSig, m_pGroupPlayHelper, &GroupPlayViewThread::groupPlayView);

    for (QLabel* divider : {m_ui->labelDivider1, m_ui->labelDivider2, m_ui->labelDivider3}) {
        divider->setObjectName(QStringLiteral("LinkPlayCtrlDivider"));
    }
    m_ui->btnRestoreScreen->hide();
    setWindowTitle(tr("Alarm-triggered Live View"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    m_ui->titleWidget->SetTitle(tr("Alarm-triggered Live View"));
    m_ui->titleWidget->GetMaxButton()->setStyleSheet(
        MaxButtonStyle(":/png/frame_max_inactive.png", ":/png/frame_max_active.png"));
    connect(m_ui->titleWidget, &WidgetTitle::maxWdtSig, this, &AlarmViewWidget::maxWdtSlot);
    connect(m_ui->titleWidget, &WidgetTitle::closeWdtSig, this, &AlarmViewWidget::closeWdtSlot);
    m_ui->splitter->setStretchFactor(0, 1);
    m_ui->splitter->setStretchFactor(1, 0);
    // A screen narrower than the window's size gets the window within its bounds.
    if (const QScreen* primary = QGuiApplication::primaryScreen(); primary != nullptr) {
        const QRect area = primary->availableGeometry();
        // Each side is clamped to the screen's available area but never below the minimum; e.g. a
        // window 1600 wide on an area 1366 wide becomes 1366 wide, unless its minimum width is
        // larger.
        resize(qMax(minimumWidth(), qMin(width(), area.width())), qMax(minimumHeight(), qMin(height(), area.height())));
    }
    // The whole time text in the source table, and room for its four columns.
    const int timeWidth =
        m_ui->srcDevTable->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + kCellPadding;
    // One padding covers the table frame; e.g. columns of 150, 150, 90 and 50 with no wider header
    // or time text give 440 + 24 = 464.
    int tableWidth = kCellPadding;
    for (int i = 0; i < 4; ++i) {
        const int header = m_ui->srcDevTable->horizontalHeader()->sectionSizeHint(i);
        // Column 0 holds the time, so it is never narrower than the measured time text; each
        // column takes the largest of its start width, its header hint and that minimum.
        const int column = qMax(qMax(srcWidths[i], header), i == 0 ? timeWidth : 0);
        m_ui->srcDevTable->setColumnWidth(i, column);
        tableWidth += column;
    }
    // The table gets exactly its columns' width, and the video side gets the rest.
    m_ui->splitter->setSizes({width() - tableWidth, tableWidth});

    Service()->AttachServiceEvent(this);
}

AlarmViewWidget::~AlarmViewWidget()
{
    // Detached first, so no new event is posted into the channel while the window is torn down.
    Service()->DetachServiceEvent(this);
    // Nothing still on its way reaches a window that is going.
    m_pRelay->Close();
    m_pCloseTimer->stop();
    delete m_pGroupPlayHelper;
    delete m_pGroupPlayThread;
    // Clicks on the source table no longer reach reflashWindow during teardown.
    m_ui->srcDevTable->disconnect(this);
    // The views drop the models before the models are deleted.
    m_ui->srcDevTable->setModel(nullptr);
    m_ui->destDevTable->setModel(nullptr);
    delete m_pAlarmModel;
    delete m_pLinkModel;
    for (VideoPlay*& pane : m_oPanes) {
        delete pane;
        pane = nullptr;
    }
    // The grid's copies of the pane pointers are cleared before the grid itself is deleted.
    m_oGridPanes.fill(nullptr);
    delete m_pGrid;
    delete m_pPtz;
    delete m_pCameraInfo;
    delete m_ui;
}

VideoPlay* AlarmViewWidget::GetPane(int index) const
{
    return IsPane(index) ? m_oPanes[index] : nullptr;
}

void AlarmViewWidget::ResetForUser() {}

void AlarmViewWidget::SetScreen(int screen)
{
    // Re-registers the pane windows for this screen, and each pane redraws its status to match.
    m_nScreen = screen;
    Service()->AvSetScreenWnd(m_nScreen, m_oPaneHandles.data());
    for (VideoPlay* pane : m_oPanes) {
        pane->RefreshPlayStatus();
    }
}

// ---- Service events

void AlarmViewWidget::Update(const CEventBean& event)
{
    // Read on the notifying thread, so it is atomic; while off, nothing is posted to the GUI
    // thread.
    if (!m_bLinkedViewEnabled.load()) {
        return;
    }
    switch (event.m_nType) {
        case RelayedEvent::kAlarmLiveView:
            // Emitted on the notifying thread before the event is posted; the row and any play
            // follow later, on the GUI thread.
            Q_EMIT showAlarmView();
            m_pRelay->Post(event);
            break;
        case kEvStreamState:
        case kEvPlayState:
        case RelayedEvent::kMultiPlayStatus:
            m_pRelay->Post(event);
            break;
        // Every other type is dropped here, so OnReportEvent only sees these four.
        default:
            break;
    }
}

void AlarmViewWidget::OnReportEvent(const RelayedEvent& event)
{
    switch (event.GetType()) {
        case kEvStreamState:
        case kEvPlayState: {
            // The object id carries the play window handle. Every pane with that handle gets
            // param1 for its render timer; a handle matching no pane changes nothing.
            void* const window = reinterpret_cast<void*>(static_cast<quintptr>(event.GetObjectId()));
            for (int i = 0; i < kPaneCount; ++i) {
                if (m_oPaneHandles[i] == window) {
                    m_oPanes[i]->UpdateRenderTimer(static_cast<int>(event.GetParam1()));
                }
            }
            break;
        }
        case RelayedEvent::kMultiPlayStatus: {
            const CMultiPlayStatusBean* status = event.GetMultiPlayStatus();
            // An event without its status payload is ignored.
            if (status == nullptr) {
                break;
            }
            for (int i = 0; i < kPaneCount; ++i) {
                if (m_oPaneHandles[i] == status->m_hWnd) {
                    m_oPanes[i]->RefreshPlayStatus();
                    m_oPanes[i]->ShowPlayError(static_cast<int>(status->m_uStatus), status->m_ullCameraId);
                }
            }
            break;
        }
        case RelayedEvent::kAlarmLiveView: {
            const CAlarmTrapBean* trap = event.GetAlarmTrap();
            const QList<CLinkLiveViewBean>* links = event.GetLinkLiveViews();
            // Both payloads are needed; an event lacking either adds no row and plays nothing.
            if (trap == nullptr || links == nullptr) {
                break;
            }
            CAlarmTrapBean alarm(*trap);
            // The service gives UTC and the rows hold local time; a time that does not read is
            // stored as an empty text.
            alarm.m_strTime = AlarmViewValues::UtcTextToLocal(QString::fromUtf8(alarm.m_strTime.c_str())).toStdString();
            AddAlarmRow(alarm, *links);
            // While refresh is paused, the alarm is only listed; a click on its row plays it
            // later.
            if (m_bRefreshOn) {
                PlayLinkedCameras(*links);
            }
            break;
        }
        default:
            break;
    }
}

// ---- Alarm sources

void AlarmViewWidget::AddAlarmRow(const CAlarmTrapBean& alarm, const QList<CLinkLiveViewBean>& list)
{
    const QString key = AlarmViewValues::MakeAlarmKey(alarm.m_nDevId, alarm.m_nAlarmType);
    // The newest link list for a key replaces the older one, even when the alarm merges into an
    // existing row.
    m_oLinkLists.insert(key, list);
    AlarmSrcDevRow added;
    int found = -1;
    for (int i = 0; i < m_oAlarmRows.size(); ++i) {
        if (m_oAlarmRows[i].key == key) {
            found = i;
            break;
        }
    }
    // A repeat keeps the first alarm's time and type, counts up and refreshes the source name;
    // e.g. a third alarm of device 7, type 3 (key "7#3") turns count 2 into 3.
    if (found >= 0) {
        added = m_oAlarmRows[found];
        ++added.count;
        // A device the service does not have gives an empty name.
        CDeviceBean device;
        Service()->DevGetElement(alarm.m_nDevId, device);
        added.alarm.m_strSource = device.m_strName;
        m_oAlarmRows[found] = added;
    } else {
        added.key = key;
        added.alarm = alarm;
        added.count = 1;
        m_oAlarmRows.append(added);
        // An eleventh distinct key drops the row OldestAlarmIndex picks from the rows' times,
        // which can be the row just added.
        if (m_oAlarmRows.size() > kMaxRows) {
            RemoveOldestRow();
        }
    }
    // The model gets a full copy of the rows and redraws all of them.
    m_pAlarmModel->SetRows(m_oAlarmRows);
    m_pAlarmModel->RefreshAll();
    if (m_bRefreshOn) {
        // Searched by value, because a removal can shift the row; if the added row was itself
        // dropped, nothing stays selected.
        const int row = m_oAlarmRows.indexOf(added);
        if (row >= 0) {
            m_ui->srcDevTable->selectRow(row);
        } else {
            m_ui->srcDevTable->clearSelection();
        }
    }
}

void AlarmViewWidget::RemoveOldestRow()
{
    // Times are collected in row order, so the returned index maps straight onto m_oAlarmRows.
    QStringList times;
    for (const AlarmSrcDevRow& row : m_oAlarmRows) {
        times << QString::fromUtf8(row.alarm.m_strTime.c_str());
    }
    const int victim = OldestAlarmIndex(times);
    if (victim < 0) {
        return;
    }
    const AlarmSrcDevRow& row = m_oAlarmRows[victim];
    // The row's link list is removed while the reference is still valid; after removeAt it would
    // dangle.
    m_oLinkLists.remove(AlarmViewValues::MakeAlarmKey(row.alarm.m_nDevId, row.alarm.m_nAlarmType));
    m_oAlarmRows.removeAt(victim);
}

// ---- Playing the linked cameras

QList<CLinkLiveViewBean> AlarmViewWidget::Playable(const QList<CLinkLiveViewBean>& list) const
{
    // The service skips these without taking a window; counting them would shift every later pane.
    QList<CLinkLiveViewBean> kept;
    for (const CLinkLiveViewBean& link : list) {
        const unsigned long long key = AlarmViewValues::CameraKey(link.m_nGroupId, link.m_nDevId);
        // The permission query must answer exactly 1; any other answer drops the camera.
        if (Service()->SessionQueryUserPermission(kRightLiveView, key) != 1) {
            continue;
        }
        CCameraBean camera;
        // A camera that no group returns (a non-zero result) is dropped as well.
        if (Service()->GroupGetCamera(key, camera) != 0) {
            continue;
        }
        kept << link;
    }
    return kept;
}

void AlarmViewWidget::PlayLinkedCameras(const QList<CLinkLiveViewBean>& list)
{
    const QList<CLinkLiveViewBean> kept = Playable(list);
    // The old countdown is discarded first; pane i then takes link i's live-view seconds
    // (m_nLiveWnd), device and group, in list order.
    m_oLinkedPanes.clear();
    m_pCloseTimer->stop();
    m_nLongestDuration = -1;
    QList<VY_ULONGLONG> keys;
    for (const CLinkLiveViewBean& link : kept) {
        m_oLinkedPanes.append({link.m_nLiveWnd, link.m_nDevId, link.m_nGroupId});
        keys << AlarmViewValues::CameraKey(link.m_nGroupId, link.m_nDevId);
        // Ends as the largest live-view time, e.g. 30, 10 and 60 give 60, or -1 when nothing is
        // playable.
        m_nLongestDuration = qMax(m_nLongestDuration, link.m_nLiveWnd);
    }

    int layout = m_pGrid->GetSplitMode();
    // A locked layout or an empty list keeps the current split and any maximised pane.
    if (!m_bLayoutLocked && !keys.isEmpty()) {
        RestoreGrid();
        // The grid picks a split for the camera count; a selection beyond the new pane count falls
        // back to pane 0.
        layout = m_pGrid->SetSplitByCount(keys.size());
        if (m_nSelectedPane >= m_pGrid->GetPaneCount()) {
            SetSelPane(0);
        }
        update();
    }
    // start() restarts the interval, so the first tick comes a full second after this play.
    m_pCloseTimer->start(kTickMs);

    // Keys compare in order, so the same cameras in another order play anew; any pane closed since
    // the last play also forces a replay.
    if (keys == m_oPlayedCameras && m_nClosedCount == 0) {
        // Already playing: their live-view times count again from zero.
        m_nCloseTick = 0;
        return;
    }
    m_nCloseTick = 0;
    m_oPlayedCameras = keys;
    m_pLinkModel->SetCameras(m_oPlayedCameras);
    m_pLinkModel->RefreshAll();
    // Stops only as many panes as the previous play filled, before the new task begins.
    for (int i = 0; i < m_nPlayedCount && i < kPaneCount; ++i) {
        Service()->AvStopPlay(m_oPaneHandles[i]);
        m_oPanes[i]->RefreshPlayStatus();
    }
    VYM_INFO("alarm view plays %d linked cameras", static_cast<int>(keys.size()));
    // The generation a running close-all compares against in closeFinished.
    ++m_nPlayGeneration;
    StartPlay(std::list<unsigned long long>(keys.cbegin(), keys.cend()), layout);
    // Counts what was asked to play, even when the task only waits in StartPlay.
    m_nPlayedCount = keys.size();
    m_nClosedCount = 0;
}

void AlarmViewWidget::StartPlay(const std::list<unsigned long long>& keys, int layout)
{
    if (IsBusy()) {
        // Only the newest waits; an older waiting list is outdated.
        m_bPlayWaiting = true;
        m_oWaitingKeys = keys;
        m_nWaitingLayout = layout;
        return;
    }
    m_bPlayWaiting = false;
    // OnTaskComplete later starts any play that had to wait meanwhile.
    StartLiveTask(new AlarmViewPlayThread(m_nScreen, keys, layout));
}

void AlarmViewWidget::OnTaskComplete(int /*result*/, TaskThread* /*thread*/)
{
    if (!m_bPlayWaiting) {
        return;
    }
    // The task slot frees once this returns.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again when the queued call runs, since a play started in between clears the
            // flag.
            if (m_bPlayWaiting) {
                StartPlay(m_oWaitingKeys, m_nWaitingLayout);
            }
        },
        Qt::QueuedConnection);
}

void AlarmViewWidget::RestoreGrid()
{
    // Only undoes a double-click maximise; every pane then drops its maximised look.
    if (!m_bPaneMaximized) {
        return;
    }
    m_pGrid->Refresh();
    m_bPaneMaximized = false;
    for (VideoPlay* pane : m_oPanes) {
        pane->SetMaximized(false);
    }
}

void AlarmViewWidget::closeVideo()
{
    // While paused, ticks are not counted, so the countdown holds where it stopped.
    if (!m_bRefreshOn) {
        return;
    }
    ++m_nCloseTick;
    // Stops the panes whose seconds equal the new tick; e.g. with times 10 and 60, pane 0 stops at
    // tick 10 and pane 1 at tick 60. A time of 0 or below never matches, because the first tick is
    // 1.
    for (const int i : AlarmViewValues::PanesDueAt(m_oLinkedPanes, m_nCloseTick)) {
        // A link list longer than kPaneCount yields indexes with no pane; those are skipped.
        if (!IsPane(i)) {
            continue;
        }
        Service()->AvStopPlay(m_oPaneHandles[i]);
        m_oPanes[i]->update();
        // Counted and the PTZ panel released, the same as when the user closes the pane.
        OnCloseWnd(i);
    }
    // After the longest time, the timer stops and the tick restarts from 0.
    if (m_nCloseTick == m_nLongestDuration) {
        m_nCloseTick = 0;
        m_pCloseTimer->stop();
    }
}

void AlarmViewWidget::OnCloseWnd(int pane)
{
    if (!IsPane(pane)) {
        return;
    }
    // Any close makes the next PlayLinkedCameras replay even an unchanged camera list.
    ++m_nClosedCount;
    m_oPanes[pane]->RefreshPlayStatus();
    if (m_pPtz->GetPaneIndex() == pane) {
        m_pPtz->hide();
    }
}

void AlarmViewWidget::reflashWindow(const QModelIndex& index)
{
    // Ignores a click on a row index that m_oAlarmRows no longer has.
    if (!index.isValid() || index.row() >= m_oAlarmRows.size()) {
        return;
    }
    const CAlarmTrapBean& alarm = m_oAlarmRows[index.row()].alarm;
    const QList<CLinkLiveViewBean> list =
        m_oLinkLists.value(AlarmViewValues::MakeAlarmKey(alarm.m_nDevId, alarm.m_nAlarmType));
    PlayLinkedCameras(list);
    m_oPlayedCameras.clear();
    // Rebuilt from the pane table, in pane order.
    for (const LinkedPaneEntry& entry : m_oLinkedPanes) {
        m_oPlayedCameras << AlarmViewValues::CameraKey(entry.groupId, entry.deviceId);
    }
    m_pLinkModel->SetCameras(m_oPlayedCameras);
    m_pLinkModel->RefreshAll();
}

void AlarmViewWidget::lockWindow(bool on)
{
    // Read by PlayLinkedCameras: while locked, new alarms keep the current split.
    m_bLayoutLocked = on;
}

void AlarmViewWidget::autoReflashWindow(bool paused)
{
    // The checkbox pauses when checked, so checked means refresh off.
    m_bRefreshOn = !paused;
    if (m_bRefreshOn) {
        // Counting resumes where it stopped.
        m_pCloseTimer->start(kTickMs);
    } else {
        m_pCloseTimer->stop();
    }
}

void AlarmViewWidget::OnCloseAllInThread()
{
    auto* task = new CloseAllThread(m_nScreen);
    connect(task, &TaskThread::ended, this, &AlarmViewWidget::closeFinished);
    // Remembers the generation, so closeFinished can tell whether a play started while the close
    // ran.
    m_nCloseAllGeneration = m_nPlayGeneration;
    StartTask(task);
    m_pPtz->hide();
}

void AlarmViewWidget::closeFinished()
{
    // Refreshes the panes up to the last played count, even when a newer play is pending.
    VideoRefreshPlayStatus(m_nPlayedCount);
    // A play that came while the close-all ran waits to start after it: its timer and counts are its own.
    if (m_nPlayGeneration != m_nCloseAllGeneration) {
        return;
    }
    // Every pane counts as closed, so the same alarm replays next time; with nothing left to
    // close, the countdown stops.
    m_nClosedCount = m_nPlayedCount;
    m_pCloseTimer->stop();
}

void AlarmViewWidget::VideoRefreshPlayStatus(int count)
{
    // Capped at kPaneCount, whatever count arrives.
    for (int i = 0; i < count && i < kPaneCount; ++i) {
        m_oPanes[i]->RefreshPlayStatus();
        m_oPanes[i]->ShowPlayError(0);
    }
}

// ---- Selection, PTZ and camera information

bool AlarmViewWidget::PtzMayFollow(int pane) const
{
    // No range check here: callers pass a checked index or m_nSelectedPane, which only ever holds
    // one. The pane must play, the panel must be opened and the camera must report PTZ capability.
    const VideoPlay* target = m_oPanes[pane];
    // The PTZ panel steers a camera only for a user holding right 101 for it.
    return !target->IsIdle() && m_pPtz->IsOpened() && target->GetPtzCap() != 0 &&
           Service()->SessionQueryUserPermission(kRightPtz, target->GetCameraId()) == 1;
}

void AlarmViewWidget::SetSelPane(int pane)
{
    if (!IsPane(pane)) {
        return;
    }
    // Reselecting the same pane skips the border change but still places or hides the panel.
    if (pane != m_nSelectedPane) {
        if (IsPane(m_nSelectedPane)) {
            m_oPanes[m_nSelectedPane]->SetBorder(VideoPlay::Border::Normal);
        }
        m_nSelectedPane = pane;
        m_oPanes[pane]->SetBorder(VideoPlay::Border::Selected);
        if (PtzMayFollow(pane)) {
            BindPtzToPane(pane);
        }
    }
    if (PtzMayFollow(pane)) {
        BindPtzToPane(pane);
        PlacePtz(pane);
    } else {
        m_pPtz->hide();
    }
}

void AlarmViewWidget::OnShowPtz(int pane)
{
    // An out-of-range pane closes the panel.
    if (!IsPane(pane)) {
        m_pPtz->SetOpened(false);
        m_pPtz->hide();
        return;
    }
    // Marked opened before SetSelPane, because PtzMayFollow requires it.
    m_pPtz->SetOpened(true);
    m_pPtz->show();
    Q_EMIT ptzOpened();
    // Hides it again for an idle pane, a camera without PTZ or without the right.
    SetSelPane(pane);
}

void AlarmViewWidget::BindPtzToPane(int pane)
{
    if (!IsPane(pane)) {
        return;
    }
    VideoPlay* target = m_oPanes[pane];
    // The panel is labelled with the 1-based pane number, e.g. pane 0 as "Window1".
    m_pPtz->SetCamera(QStringLiteral("Window%1").arg(pane + 1), target->GetCameraId(), pane, target->GetPlayWnd());
}

void AlarmViewWidget::PlacePtz(int pane)
{
    if (!IsPane(pane)) {
        return;
    }
    m_pPtz->SetOpened(true);
    VideoPlay* target = m_oPanes[pane];
    const QPoint anchor = target->mapToGlobal(QPoint(0, 0));
    const int paneHeight = target->height();
    const int frameHeight = m_pPtz->frameGeometry().height();
    const QPoint top = mapToGlobal(QPoint(0, 0));
    const int bottom = top.y() + height();
    // Below the pane by default; if it would pass the window's bottom, above the pane; if that
    // passes the top, flush with the bottom. E.g. window top 0, height 800, pane at y 600 and 150
    // high, panel 200 high: 950 > 800, so y = 400.
    int y = anchor.y() + paneHeight;
    if (anchor.y() + paneHeight + frameHeight > bottom) {
        y = anchor.y() - frameHeight;
        if (y < top.y()) {
            y = bottom - frameHeight;
        }
    }
    m_pPtz->move(QPoint(anchor.x(), y));
    m_pPtz->show();
    Q_EMIT ptzOpened();
}

void AlarmViewWidget::resetPtzPos()
{
    // Follows the selected pane after the panel itself changes size.
    if (PtzMayFollow(m_nSelectedPane)) {
        PlacePtz(m_nSelectedPane);
    }
}

void AlarmViewWidget::resetPtzPos(int pane)
{
    // Only a size change of the selected pane moves a visible panel.
    if (pane == m_nSelectedPane && m_pPtz->isVisible()) {
        resetPtzPos();
    }
}

void AlarmViewWidget::OnViewCameraInfo(int pane)
{
    if (!IsPane(pane)) {
        return;
    }
    // Shown first, because FillCameraInfo ignores a hidden dialog.
    m_pCameraInfo->show();
    const QPoint centre = m_ui->frame->mapToGlobal(m_ui->frame->rect().center());
    QRect area = m_pCameraInfo->frameGeometry();
    // Centred on the centre of the video frame, in global coordinates.
    area.moveCenter(centre);
    m_pCameraInfo->move(area.topLeft());
    FillCameraInfo(pane);
}

void AlarmViewWidget::FillCameraInfo(int pane)
{
    if (!IsPane(pane) || m_pCameraInfo->isHidden()) {
        return;
    }
    VideoPlay* target = m_oPanes[pane];
    m_pCameraInfo->SetPaneInfo(target->GetCameraId(), target->GetPlayWnd(), pane, target->GetPlayState());
}

void AlarmViewWidget::OnDoubleClickPane(int pane)
{
    if (!IsPane(pane)) {
        return;
    }
    // Toggles: a double click while maximised restores the grid, whichever pane was clicked.
    if (m_bPaneMaximized) {
        m_pGrid->Refresh();
        m_bPaneMaximized = false;
    } else {
        m_pGrid->MaximizePane(pane);
        m_bPaneMaximized = true;
    }
    for (VideoPlay* each : m_oPanes) {
        each->SetMaximized(m_bPaneMaximized);
    }
    SetSelPane(pane);
}

void AlarmViewWidget::SetPaneLayout(VY_INT layout)
{
    if (layout < 0 || layout > kLastBuiltInMode) {
        return;
    }
    m_pGrid->SetSplit(layout, false);
    // As on the live page: the selection moves to pane 0 when the new split does not show it.
    if (m_nSelectedPane >= m_pGrid->GetPaneCount()) {
        SetSelPane(0);
    }
    // A visible panel moves with the selected pane to its new place.
    if (m_pPtz->isVisible()) {
        PlacePtz(m_nSelectedPane);
    }
}

// ---- Window: full screen, maximise, close

void AlarmViewWidget::OnFullScreen()
{
    // Recorded before the switch, so the deferred timeouts place the panel again only if it was
    // shown.
    m_bPtzWasVisible = m_pPtz->isVisible();
    if (!m_bFullScreen) {
        m_ui->btnFullScreen->hide();
        m_ui->btnRestoreScreen->show();
        m_bFullScreen = true;
        // The table side collapses; leaving full screen gives both sides equal sizes, not the ones
        // set in the constructor.
        m_ui->splitter->setSizes({1, 0});
        showFullScreen();
        // The timeout checks the mode again, so toggling back within kDeferMs places nothing for
        // the first switch.
        QTimer::singleShot(kDeferMs, this, &AlarmViewWidget::OnFullScreenTimeout);
    } else {
        m_ui->btnRestoreScreen->hide();
        m_ui->btnFullScreen->show();
        m_bFullScreen = false;
        showNormal();
        m_ui->splitter->setSizes({1, 1});
        QTimer::singleShot(kDeferMs, this, &AlarmViewWidget::OnExitFullScreenTimeout);
    }
    for (VideoPlay* pane : m_oPanes) {
        pane->SetFullScreen(m_bFullScreen);
    }
}

void AlarmViewWidget::OnFullScreenTimeout()
{
    if (m_bFullScreen && m_bPtzWasVisible) {
        PlacePtz(m_nSelectedPane);
    }
}

void AlarmViewWidget::OnExitFullScreenTimeout()
{
    if (!m_bFullScreen && m_bPtzWasVisible) {
        PlacePtz(m_nSelectedPane);
    }
}

void AlarmViewWidget::on_btnFullScreen_clicked()
{
    OnFullScreen();
}

void AlarmViewWidget::on_btnRestoreScreen_clicked()
{
    OnFullScreen();
}

void AlarmViewWidget::keyReleaseEvent(QKeyEvent* event)
{
    // Escape only leaves full screen; every other key goes to the base.
    if (event->key() == Qt::Key_Escape && m_bFullScreen) {
        OnFullScreen();
        return;
    }
    PageForm::keyReleaseEvent(event);
}

void AlarmViewWidget::hideEvent(QHideEvent* event)
{
    // The panel hides with the window; the video keeps playing.
    m_pPtz->hide();
    PageForm::hideEvent(event);
}

void AlarmViewWidget::maxWdtSlot()
{
    // While maximised, the button shows the restore images; otherwise it shows the maximise
    // images.
    if (m_bWindowMaximized) {
        showNormal();
        m_bWindowMaximized = false;
        m_ui->titleWidget->GetMaxButton()->setStyleSheet(
            MaxButtonStyle(":/png/frame_max_inactive.png", ":/png/frame_max_active.png"));
    } else {
        showMaximized();
        m_bWindowMaximized = true;
        m_ui->titleWidget->GetMaxButton()->setStyleSheet(
            MaxButtonStyle(":/png/frame_restore_inactive.png", ":/png/frame_restore_active.png"));
    }
}

void AlarmViewWidget::closeWdtSlot()
{
    for (VideoPlay* pane : m_oPanes) {
        pane->SetFullScreen(m_bFullScreen);
    }
    // The next alarm replays even the same cameras; the video itself goes on.
    m_oPlayedCameras.clear();
    close();
}

void AlarmViewWidget::on_btnRecords_clicked()
{
    // The window closes before the records are asked for.
    closeWdtSlot();
    Q_EMIT showAlarmRecordSig();
}
