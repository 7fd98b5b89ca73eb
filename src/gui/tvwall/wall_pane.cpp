/*
 * A widget that mirrors one decoder window held by the service. Each action (bind, live play,
 * sequence, record play, pause, stop) calls the service with the pane's wall, screen and pane
 * index, and shows a non-zero result through WallPop. Most actions then reread the play status
 * with RefreshStatus. UpdateDisplay turns the flags and play type into a WallPaneLook style,
 * status-bar visibility and label text. A list shared by all panes records every camera bound
 * anywhere: each camera change removes the old id, adds the new one and emits cam_list_changed.
 * Mouse, drag and context-menu handlers select the pane, filter tree drops by node kind and offer
 * the stream choice.
 */
#include "gui/tvwall/wall_pane.h"

#include "api/api_service.h"
#include "gui/common/txt_rc.h"
#include "gui/pane/video_play.h"
#include "gui/tvwall/wall_grid.h"
#include "gui/tvwall/wall_pane_look.h"
#include "gui/tvwall/wall_pane_status.h"
#include "gui/tvwall/wall_pop.h"
#include "gui/tvwall/wall_screen.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "ui_wall_pane.h"
#include "ui_wall_pane_status.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// The cameras that panes show, for every pane of the program.
QList<VY_ULONGLONG>& WallCameras()
{
    // The static is created on first use. AddWallCamera keeps each id in it once and never stores
    // kNoCamera.
    static QList<VY_ULONGLONG> list;
    return list;
}

void AddWallCamera(VY_ULONGLONG camera)
{
    if (camera != WallPane::kNoCamera && !WallCameras().contains(camera)) {
        WallCameras().append(camera);
    }
}

void RemoveWallCamera(VY_ULONGLONG camera)
{
    // Removing kNoCamera or an id that is not listed changes nothing.
    WallCameras().removeAll(camera);
}

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

}  // namespace

WallPane::WallPane(int wallId, int screenId, int paneIndex, bool configMode, bool channelBound, QWidget* parent)
    : QWidget(parent),
      m_pStatus(nullptr),
      m_ui(new Ui::WallPane),
      m_bChannelBound(channelBound),
      m_bConfigMode(configMode),
      m_nWallId(wallId),
      m_nScreenId(screenId),
      m_nPaneIndex(paneIndex),
      m_pRecords(new std::list<CRecordBean>)
{
    m_ui->setupUi(this);
    // Drops are decided once: a pane of an unbound screen outside configuration takes none.
    setAcceptDrops(true);
    if (!m_bChannelBound && !m_bConfigMode) {
        setAcceptDrops(false);
    }
    // The service writes the bound camera into m_ullCamera, which starts as kNoCamera; the id is
    // then registered in the shared list.
    Svc()->TvwallGetBindCamera(m_nWallId, m_nScreenId, m_nPaneIndex, m_ullCamera);
    AddWallCamera(m_ullCamera);
    Q_EMIT cam_list_changed();

    m_pStatus = new WallPaneStatus(this);
    connect(m_pStatus->m_ui->btnClose, &QPushButton::clicked, this, &WallPane::OnClose);
    m_pStatus->show();
    // The status bar is a child laid across the top, 2 px in from each side at its own height.
    // moveEvent and resizeEvent redo this layout.
    LayoutStatusBar();
    setMinimumSize(24, 24);

    m_pMainStream = new QAction(tr("Main Stream"), this);
    m_pSubStream = new QAction(tr("Sub Stream"), this);
    m_pThirdStream = new QAction(tr("Third Stream"), this);
    m_pStreamGroup = new QActionGroup(this);
    // The exclusive group keeps one stream action checked. contextMenuEvent checks the action
    // matching the current stream before showing the menu.
    m_pStreamGroup->setExclusive(true);
    for (QAction* action : {m_pMainStream, m_pSubStream, m_pThirdStream}) {
        action->setCheckable(true);
        m_pStreamGroup->addAction(action);
    }
    connect(m_pMainStream, &QAction::triggered, this, &WallPane::OnClickMainStream);
    connect(m_pSubStream, &QAction::triggered, this, &WallPane::OnClickSubStream);
    connect(m_pThirdStream, &QAction::triggered, this, &WallPane::OnClickThirdStream);
}

WallPane::~WallPane()
{
    delete m_ui;
    // The record list is owned through a plain pointer. The actions, group and status bar are
    // children and go with the widget.
    delete m_pRecords;
}

void WallPane::ReadPlayStatus()
{
    Svc()->TvwallGetPlayStatus(m_nWallId, m_nScreenId, m_nPaneIndex, m_oPlayStatus);
}

void WallPane::RefreshStatus()
{
    ReadPlayStatus();
    UpdateDisplay();
}

void WallPane::UpdateDisplay()
{
    WallPaneLook::State state;
    state.configMode = m_bConfigMode;
    state.selected = m_bSelected;
    state.channelBound = m_bChannelBound;
    state.hasCameraId = m_ullCamera != kNoCamera;
    state.playType = m_oPlayStatus.m_nPlayType;
    state.alarming = m_bAlarming;
    state.alarmChannel = m_bAlarmChannel;
    // The look is derived only from these seven values, so any change to them shows only after
    // UpdateDisplay runs.
    const WallPaneLook look = WallPaneLook::For(state);
    setStyleSheet(look.StyleSheet());

    Ui::WallPaneStatus* bar = m_pStatus->m_ui;
    bar->btnClose->setVisible(look.closeVisible);
    // The status image style is set only when the button will be shown.
    if (look.statusVisible) {
        bar->btnStatus->setStyleSheet(WallPaneLook::StatusStyle(look.statusImage));
    }
    bar->btnStatus->setVisible(look.statusVisible);
    bar->btnAlarm->setVisible(look.alarmButtonVisible);
    m_pStatus->SetAlarming(m_bAlarming);
    bar->labelAlarming->setVisible(look.alarmLabelVisible);

    m_ui->label->setAlignment(Qt::AlignLeft);
    auto* screen = qobject_cast<WallScreen*>(parentWidget());
    QString text;
    // Label priority: the alarm camera name while alarming, then the screen name in configuration,
    // otherwise the camera text. Only the last case sets the seam grid; a pane whose parent is not
    // a WallScreen gets 1 x 1 and draws no lines.
    if (m_bAlarming) {
        text = screen != nullptr ? screen->GetAlarmCameraName() : QString();
    } else if (m_bConfigMode) {
        text = screen != nullptr ? screen->GetName() : QString();
    } else {
        m_ui->frame->SetCounts(screen != nullptr ? screen->GetColumnSpan() : 1,
                               screen != nullptr ? screen->GetRowSpan() : 1);
        text = GetCameraText();
    }
    m_ui->label->setText(text);
    m_ui->label->setToolTip(TxtRc::PlainToolTip(text));
    // Emitted after every display update, including those from selection changes and
    // SetChannelBound.
    Q_EMIT setPaneLayoutSig();
}

QString WallPane::GetLabelText() const
{
    return m_ui->label->text();
}

bool WallPane::HasCamera() const
{
    // A stored id counts only while the screen has a channel.
    return m_bChannelBound && m_ullCamera != kNoCamera;
}

QString WallPane::GetCameraText() const
{
    if (HasCamera()) {
        CCameraBean camera;
        // The name is looked up on every call. A failed lookup posts the error and leaves the
        // label blank.
        const int result = Svc()->GroupGetCamera(m_ullCamera, camera);
        if (result != 0) {
            WallPop::Error(result);
            return QString();
        }
        return QString::fromStdString(camera.m_strName);
    }
    if (!m_bChannelBound) {
        return tr("No bound channel");
    }
    return QString();
}

void WallPane::LayoutStatusBar()
{
    if (m_pStatus != nullptr) {
        m_pStatus->setGeometry(2, 0, width() - 4, m_pStatus->height());
    }
}

int WallPane::BindCamera(VY_ULONGLONG camera)
{
    // Without a channel nothing reaches the service: the notice is posted and kErrNoChannel is
    // returned.
    if (!m_bChannelBound) {
        WallPop::Post(0, tr("Please bind a channel first."));
        return kErrNoChannel;
    }
    const int result = Svc()->TvwallBindCamera(m_nWallId, m_nScreenId, m_nPaneIndex, camera);
    if (result != 0) {
        WallPop::Error(result);
        return result;
    }
    // Local state and the shared list change only after the service accepts. The old id leaves the
    // list first, so rebinding the same camera keeps one entry.
    RemoveWallCamera(m_ullCamera);
    m_ullCamera = camera;
    AddWallCamera(m_ullCamera);
    Q_EMIT cam_list_changed();
    UpdateDisplay();
    return 0;
}

void WallPane::RealPlay(int stream)
{
    // The status is reread whether or not the call failed, so the pane shows what the service now
    // reports.
    const int result = Svc()->TvwallRealPlay(m_nWallId, m_nScreenId, m_nPaneIndex, stream);
    if (result != 0) {
        WallPop::Error(result);
    }
    RefreshStatus();
}

void WallPane::PlayLive()
{
    RealPlay(kAnyStream);
}

void WallPane::ChlSeqDisplay(int groupId)
{
    // The screen's panes give up their cameras before the group takes them over.
    Q_EMIT setUnBindCamera();
    // This sequence runs screen-wide, so no pane index is passed.
    const int result = Svc()->TvwallChlSeqdisplay(m_nWallId, m_nScreenId, groupId, kAnyStream);
    if (result != 0) {
        WallPop::Error(result);
    }
    RefreshStatus();
}

void WallPane::SeqDisplay(int groupId)
{
    // A single-pane sequence first releases this pane's own camera, which also updates the shared
    // list.
    if (HasCamera()) {
        UnbindIfCamera(m_ullCamera);
    }
    const int result = Svc()->TvwallSeqdisplay(m_nWallId, m_nScreenId, m_nPaneIndex, groupId, kAnyStream);
    if (result != 0) {
        WallPop::Error(result);
    }
    RefreshStatus();
}

void WallPane::RecordPlay(int startTime, VY_UINT speed, const std::list<CRecordBean>& records)
{
    const int result = Svc()->TvwallRecordPlay(m_nWallId, m_nScreenId, m_nPaneIndex, records, startTime);
    if (result != 0) {
        WallPop::Error(result);
    } else {
        // The speed is sent only after playback started, and a failure of that call is not posted.
        Svc()->TvwallSetSpeed(m_nWallId, m_nScreenId, m_nPaneIndex, speed);
    }
    RefreshStatus();
}

void WallPane::Pause()
{
    const int result = Svc()->TvwallPause(m_nWallId, m_nScreenId, m_nPaneIndex);
    if (result != 0) {
        WallPop::Error(result);
    }
    // Pause and resume do not reread this pane's status; they emit refresh_all_wnd for receivers
    // to refresh.
    Q_EMIT refresh_all_wnd();
}

void WallPane::Resume()
{
    const int result = Svc()->TvwallResume(m_nWallId, m_nScreenId, m_nPaneIndex);
    if (result != 0) {
        WallPop::Error(result);
    }
    Q_EMIT refresh_all_wnd();
}

void WallPane::Prev()
{
    // Prev and Next neither reread the status nor emit a refresh.
    const int result = Svc()->TvwallPrev(m_nWallId, m_nScreenId, m_nPaneIndex);
    if (result != 0) {
        WallPop::Error(result);
    }
}

void WallPane::Next()
{
    const int result = Svc()->TvwallNext(m_nWallId, m_nScreenId, m_nPaneIndex);
    if (result != 0) {
        WallPop::Error(result);
    }
}

void WallPane::SetSpeed(VY_UINT speed)
{
    // Speed is sent only while the play type is 4; any other type returns without a notice.
    if (GetPlayType() != 4) {
        return;
    }
    const int result = Svc()->TvwallSetSpeed(m_nWallId, m_nScreenId, m_nPaneIndex, speed);
    if (result != 0) {
        WallPop::Error(result);
    }
}

VY_UINT WallPane::GetSpeed()
{
    // The default is returned as is if the service leaves speed unwritten.
    VY_UINT speed = kNormalSpeed;
    const int result = Svc()->TvwallGetSpeed(m_nWallId, m_nScreenId, m_nPaneIndex, speed);
    if (result != 0) {
        WallPop::Error(result);
    }
    return speed;
}

void WallPane::SetInterval(VY_UINT seconds)
{
    // The interval applies only to sequence play, types 6 and 7.
    if (!IsSeqPlaying()) {
        return;
    }
    const int result = Svc()->TvwallSetInterval(m_nWallId, m_nScreenId, m_nPaneIndex, seconds);
    if (result != 0) {
        WallPop::Error(result);
    }
}

VY_UINT WallPane::GetInterval()
{
    VY_UINT seconds = kDefaultInterval;
    const int result = Svc()->TvwallGetInterval(m_nWallId, m_nScreenId, m_nPaneIndex, seconds);
    if (result != 0) {
        WallPop::Error(result);
    }
    return seconds;
}

void WallPane::StopPlay()
{
    const int result = Svc()->TvwallStopPlay(m_nWallId, m_nScreenId, m_nPaneIndex);
    if (result != 0) {
        WallPop::Error(result);
        // On failure the binding and the shown status stay as they were.
        return;
    }
    // This reads the type from before the stop, since RefreshStatus has not run yet. A sequence's
    // current camera is then unbound.
    if (GetPlayType() == 6) {
        UnbindIfCamera(m_ullCamera);
    }
    RefreshStatus();
}

void WallPane::UnbindCamera()
{
    const int result = Svc()->TvwallUnbindCamera(m_nWallId, m_nScreenId, m_nPaneIndex);
    if (result != 0) {
        WallPop::Error(result);
        return;
    }
    // The old id leaves the shared list before m_ullCamera is reset. Play type 0 is set locally
    // rather than reread.
    RemoveWallCamera(m_ullCamera);
    Q_EMIT cam_list_changed();
    m_ullCamera = kNoCamera;
    m_oPlayStatus.m_nPlayType = 0;
    UpdateDisplay();
}

void WallPane::UnbindIfCamera(VY_ULONGLONG camera)
{
    // Passing m_ullCamera, as the pane's own callers do, always unbinds.
    if (camera == m_ullCamera) {
        UnbindCamera();
    }
}

void WallPane::ClosePane()
{
    // In configuration, a close releases the screen's channel and leaves playback alone. Otherwise
    // playback stops and the camera is unbound.
    if (m_bConfigMode) {
        if (auto* screen = qobject_cast<WallScreen*>(parentWidget())) {
            screen->CloseChannel();
        }
        return;
    }
    StopPlay();
    UnbindIfCamera(m_ullCamera);
}

void WallPane::Deselect()
{
    m_bSelected = false;
    UpdateDisplay();
}

bool WallPane::PreviewCamera(VideoPlay* view)
{
    if (view == nullptr) {
        return false;
    }
    // With a bound camera it plays in the given preview. Otherwise the preview closes and false
    // reports that nothing is shown.
    if (HasCamera()) {
        view->PlayCamera(m_ullCamera, kAnyStream, true);
        return true;
    }
    view->CloseVideo();
    return false;
}

void WallPane::SetAlarmState(bool alarmChannel, bool alarming)
{
    bool changed = false;
    if (alarmChannel != m_bAlarmChannel) {
        m_bAlarmChannel = alarmChannel;
        changed = true;
    }
    // Alarming counts only on an alarm channel, so SetAlarmState(false, true) clears m_bAlarming.
    // The status is reread only if a flag changed.
    const bool effective = m_bAlarmChannel ? alarming : false;
    if (effective != m_bAlarming) {
        m_bAlarming = effective;
        changed = true;
    }
    if (changed) {
        RefreshStatus();
    }
}

void WallPane::SetSeqState(bool on)
{
    // Set locally without the service: type 6 while on, 0 when off, and never paused.
    m_oPlayStatus.m_nPlayType = on ? 6 : 0;
    m_oPlayStatus.m_nPauseState = 0;
    UpdateDisplay();
}

void WallPane::SetSeqCamera(int paneIndex, VY_ULONGLONG camera, int value)
{
    // Calls naming another pane index are ignored.
    if (paneIndex != m_nPaneIndex) {
        return;
    }
    RemoveWallCamera(m_ullCamera);
    m_ullCamera = camera;
    AddWallCamera(m_ullCamera);
    Q_EMIT cam_list_changed();
    m_oPlayStatus.m_nSeqValue = value;
    UpdateDisplay();
}

void WallPane::SetRecordList(VY_ULONGLONG camera, const std::list<CRecordBean>& records)
{
    // Records are kept only for the current camera. The address test avoids copying the list onto
    // itself.
    if (camera == m_ullCamera && &records != m_pRecords) {
        *m_pRecords = records;
    }
}

bool WallPane::IsCameraOnWall(VY_ULONGLONG camera)
{
    return WallCameras().contains(camera);
}

bool WallPane::AcceptsNode(int kind) const
{
    // In configuration only channel nodes drop here; otherwise only camera and group nodes do.
    if (m_bConfigMode) {
        return kind == kChannelNode;
    }
    return kind == kCameraNode || kind == kGroupNode;
}

void WallPane::OnClose()
{
    // The pane is selected and restyled before it closes; false marks a selection that is not
    // additive.
    m_bSelected = true;
    UpdateDisplay();
    ClosePane();
    Q_EMIT pane_selected(this, false);
}

void WallPane::OnStreamChosen(int stream)
{
    // Live play (type 2) restarts with the chosen stream. For other types the sequence stream is
    // set and the status reread without restyling.
    if (GetPlayType() == 2) {
        RealPlay(stream);
        return;
    }
    Svc()->TvwallSeqdisplaySetStreamType(m_nWallId, m_nScreenId, m_nPaneIndex, stream);
    ReadPlayStatus();
}

void WallPane::OnClickMainStream()
{
    OnStreamChosen(0);
}

void WallPane::OnClickSubStream()
{
    OnStreamChosen(1);
}

void WallPane::OnClickThirdStream()
{
    OnStreamChosen(2);
}

void WallPane::mousePressEvent(QMouseEvent* event)
{
    m_bSelected = true;
    UpdateDisplay();
    // Only the left button with Ctrl alone is additive; Ctrl+Shift or a right click selects this
    // pane alone.
    const bool additive = event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier;
    Q_EMIT pane_selected(this, additive);
}

void WallPane::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    // The index is reported first; then the status is reread and the pane reports itself selected.
    Q_EMIT double_click_pane(m_nPaneIndex);
    RefreshStatus();
    Q_EMIT pane_selected(this, false);
}

void WallPane::moveEvent(QMoveEvent* /*event*/)
{
    LayoutStatusBar();
}

void WallPane::resizeEvent(QResizeEvent* /*event*/)
{
    LayoutStatusBar();
}

void WallPane::showEvent(QShowEvent* /*event*/)
{
    // Every show rereads the status from the service.
    RefreshStatus();
}

void WallPane::contextMenuEvent(QContextMenuEvent* event)
{
    const int playType = GetPlayType();
    // The menu appears only for types 2, 6 and 7, and never in configuration or while alarming.
    if (m_bConfigMode || m_bAlarming || (playType != 2 && playType != 6 && playType != 7)) {
        return;
    }
    QMenu menu;
    // Sequence types offer three streams, while live play asks the device for its count. Only the
    // low 32 bits of the camera id are passed, so 0x0000000500000003 asks about 3. Count stays 0
    // if the service leaves it unwritten.
    int count = 3;
    if (playType == 2) {
        count = 0;
        Svc()->DevGetMaxStreamNum(static_cast<int>(m_ullCamera & 0xFFFFFFFFULL), &count);
    }
    // Any other stream type leaves the previous check as it was.
    switch (m_oPlayStatus.m_nStreamType) {
        case 0:
            m_pMainStream->setChecked(true);
            break;
        case 1:
            m_pSubStream->setChecked(true);
            break;
        case 2:
            m_pThirdStream->setChecked(true);
            break;
        default:
            break;
    }
    // A count outside 1 to 3 adds nothing. For example, 2 shows main and sub, while 5 shows none.
    if (count >= 1 && count <= 3) {
        menu.addAction(m_pMainStream);
        if (count >= 2) {
            menu.addAction(m_pSubStream);
        }
        if (count == 3) {
            menu.addAction(m_pThirdStream);
        }
    }
    // A device that reports no stream count gets no menu rather than an empty one.
    if (!menu.actions().isEmpty()) {
        menu.exec(mapToGlobal(event->pos()));
    }
}

void WallPane::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    // The type and node kind are dynamic properties of the QMimeData object, not mime formats.
    // AcceptsNode then decides by kind.
    if (mime == nullptr || mime->property("type").toInt() != kTreeDragType) {
        event->ignore();
        return;
    }
    if (!AcceptsNode(mime->property("lNodeType").toInt())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void WallPane::dropEvent(QDropEvent* event)
{
    // A drop selects and restyles the pane before acting.
    m_bSelected = true;
    UpdateDisplay();
    const QMimeData* mime = event->mimeData();
    const QVariant id = mime != nullptr ? mime->property("id") : QVariant();
    const int kind = mime != nullptr ? mime->property("lNodeType").toInt() : -1;
    if (m_bConfigMode) {
        if (auto* screen = qobject_cast<WallScreen*>(parentWidget())) {
            // In configuration the dragged id is bound as the screen's channel.
            screen->BindChannel(true, id.toULongLong());
        }
    } else if (kind == kCameraNode) {
        // Live play goes to the camera just bound, never to the pane's previous one.
        if (BindCamera(id.toULongLong()) == 0) {
            RealPlay(kAnyStream);
        }
    } else if (kind == kGroupNode) {
        // A group drop starts a screen-wide sequence, with the group id read as an int.
        ChlSeqDisplay(id.toInt());
    }
    // The drop is accepted even when the bind failed or the kind matched no branch.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Q_EMIT pane_selected(this, false);
}
