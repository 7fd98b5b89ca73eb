// The pane's pointer behaviour outside the drawing modes: event routing from the frame widget,
// entering and leaving, PTZ by mouse, pane drags and drops of cameras, groups and files.
#include "gui/pane/video_play.h"

#include "api/api_service.h"
#include "gui/common/drag_seam.h"
#include "gui/pane/video_play_ctrl.h"
#include "gui/pane/video_play_geometry.h"
#include "gui/pane/video_play_status.h"
#include "gui/pane/video_play_widget.h"
#include "records/api_data_user.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

namespace {

// All bits set; press and release compare the live camera with it to detect that none is live.
constexpr unsigned long long kNoCamera = static_cast<unsigned long long>(-1);

// One process-wide slot made on first use: a clock set through SetMsecClock applies to every pane.
VideoPlay::MsecClock& MsecClockSlot()
{
    static VideoPlay::MsecClock clock;
    return clock;
}

}  // namespace

void VideoPlay::SetMsecClock(MsecClock clock)
{
    MsecClockSlot() = std::move(clock);
}

qint64 VideoPlay::NowMsec()
{
    const MsecClock& clock = MsecClockSlot();
    // An empty slot, before any SetMsecClock or after setting an empty function, falls back to the
    // monotonic timer.
    if (clock) {
        return clock();
    }
    // Monotonic: a wall clock would hold the signal back for a day after midnight.
    static const QElapsedTimer monotonic = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    // Counts from the first call without an installed clock; only differences matter, which is all
    // MoveSignalDue uses.
    return monotonic.elapsed();
}

int VideoPlay::PressZone(const QPoint& point, const QSize& size)
{
    return VideoPlayGeometry::PressZone(point, size);
}

int VideoPlay::CursorZone(const QPoint& point, const QSize& size, const QSize& overlay, int barHeight)
{
    return VideoPlayGeometry::CursorZone(point, size, overlay, barHeight);
}

int VideoPlay::ZoneCommand(int zone)
{
    return VideoPlayGeometry::ZoneCommand(zone);
}

QString VideoPlay::ZoneCursorImage(int zone)
{
    return VideoPlayGeometry::ZoneCursorImage(zone);
}

bool VideoPlay::eventFilter(QObject* watched, QEvent* event)
{
    // Only the frame widget's events are rerouted to this pane's handlers; others go to the base
    // class.
    if (watched != m_pVideoWidget) {
        return WaitTaskWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        // Checked before the drawing-mode test: a double-click is taken in every mode, while a
        // resize only stamps the time and still reaches the widget.
        case QEvent::MouseButtonDblClick:
            mouseDoubleClickEvent(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Resize:
            m_llResizeTime = NowMsec();
            break;
        default:
            break;
    }
    // In a drawing mode the frame widget handles its own mouse.
    if (m_nMotionAreaStatus != 0 || m_n3DPositioning != 0 || m_nDigitalZoom != 0) {
        return false;
    }
    switch (event->type()) {
        // Returning true keeps these events from the frame widget itself.
        case QEvent::Enter:
            enterEvent(event);
            return true;
        case QEvent::MouseButtonPress:
            mousePressEvent(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            mouseReleaseEvent(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            mouseMoveEvent(static_cast<QMouseEvent*>(event));
            // Handled here: an ignored move would travel up to this pane and be handled twice,
            // the second time in the pane's coordinates.
            event->accept();
            return true;
        case QEvent::Wheel:
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        default:
            return false;
    }
}

void VideoPlay::enterEvent(QEvent* event)
{
    Q_UNUSED(event);
    RunEnterSteps();
}

void VideoPlay::RunEnterSteps()
{
    CServiceManager* service = CServiceManager::GetInstance();
    void* handle = GetPlayWnd();
    // Set before the idle check, so an idle pane gets the play area and nothing else.
    service->AvSetPlayAreaRect(handle, m_pVideoWidget->contentsRect());
    if (m_bIdle) {
        return;
    }
    m_pResolutionWanted->store(true);
    // The control bar stays hidden while a motion area is being edited.
    if (m_nMotionAreaStatus == 0) {
        GetCtrl()->show();
        ResizeCtrlStatus();
    }
    GetStatusOverlay()->ShowClose(true);

    int optics = 0;
    // A failed optics read ends quietly, a failed digital read goes to PostError; either way 3D
    // zoom, smart PTZ and the info worker stay as they were.
    if (service->AvGetOpticsStatus(handle, optics) != kOk) {
        return;
    }
    int digital = 0;
    const int result = service->AvGetDigitalStatus(handle, digital);
    if (result != kOk) {
        PostError(result);
        return;
    }
    // Only the optics status is kept, for both the pane and the frame widget.
    m_n3DPositioning = optics;
    m_pVideoWidget->Set3DZoom(optics);
    UpdateSmartPtz();
    StartInfoWorker();
}

void VideoPlay::leaveEvent(QEvent* event)
{
    Q_UNUSED(event);
    if (m_bIdle) {
        return;
    }
    const QPoint cursor = QCursor::pos();
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // The edges count as inside: the control bar stays while the pointer sits on them.
    if (cursor.x() > origin.x() + width() || cursor.x() < origin.x() || cursor.y() > origin.y() + height() ||
        cursor.y() < origin.y()) {
        if (m_pCtrl != nullptr) {
            m_pCtrl->hide();
        }
        ResizeCtrlStatus();
    }
    // Asked for even while the pointer sits on an edge; ShowClose applies it after its delay.
    if (m_pStatus != nullptr) {
        m_pStatus->ShowClose(false);
    }
    StopInfoWorker();
}

void VideoPlay::SetZoneCursor(const QPoint& point, const QSize& size)
{
    const int zone = CursorZone(point, size, GetStatusOverlay()->size(), GetCtrl()->height());
    if (zone == kZoneNone) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // QPixmap keeps loaded images in its cache: a move does not read the drawing again.
    const QPixmap image(ZoneCursorImage(zone));
    // Hot spot at the image centre.
    setCursor(QCursor(image, image.width() / 2, image.height() / 2));
}

void VideoPlay::SetPlainCursor()
{
    // In digital zoom the hand shows only once the view differs from the whole, unmoved picture;
    // otherwise only a playing pane in no drawing mode gets it.
    if (m_nDigitalZoom != 0 && (!IsClientRectUnchanged() || !IsWholePicture())) {
        setCursor(Qt::OpenHandCursor);
    } else if (IsPlaying() && m_nDigitalZoom == 0 && m_n3DPositioning == 0) {
        setCursor(Qt::OpenHandCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

bool VideoPlay::ResizeRuleAllows() const
{
    return VideoPlayGeometry::MoveSignalDue(m_llResizeTime, NowMsec());
}

void VideoPlay::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    // No signal within kMoveHoldMs of the resize stamped in eventFilter.
    if (ResizeRuleAllows()) {
        Q_EMIT mouse_move_in_pane();
    }
    if (m_nPtzCap != 0) {
        SetZoneCursor(pos, size());
    } else {
        SetPlainCursor();
    }

    // Inclusive of width() and height(), one pixel past the last pixel on each side.
    const bool inside = pos.x() >= 0 && pos.x() <= width() && pos.y() >= 0 && pos.y() <= height();
    if (inside) {
        // Coming back inside re-arms the outside stop for the next excursion.
        m_bOutsideStopSent = false;
    }
    // Goes on only with the left button alone held, and never after a double-click.
    if (event->buttons() != Qt::LeftButton || m_bDoubleClicked) {
        return;
    }
    if (!inside) {
        // Once per excursion: each stop costs two blocking device calls.
        if (m_bSmartPtz && !m_bOutsideStopSent) {
            m_bOutsideStopSent = true;
            StopPtzUnlessPatrol();
        }
        return;
    }
    // isNull is also true for (0, 0), so a press at the top-left pixel ends here too.
    if (m_oPressPoint.isNull()) {
        return;
    }
    const bool drawing = m_nMotionAreaStatus != 0 || m_n3DPositioning != 0 || m_nDigitalZoom != 0;
    // Needs no drawing mode, a live pane, at least the platform drag distance and the arm set by
    // the press; disarming first gives one drag per press.
    if (!drawing && (pos - m_oPressPoint).manhattanLength() >= QApplication::startDragDistance() && m_bLive &&
        m_bDragArmed) {
        m_bDragArmed = false;
        const QPointer<VideoPlay> self(this);
        StartPaneDrag();
        // The drop may have closed the page that held this pane.
        if (self.isNull()) {
            return;
        }
    }
    WaitTaskWidget::mouseMoveEvent(event);
}

void VideoPlay::StartPaneDrag()
{
    auto* payload = new QMimeData;
    // Names and int types match what ReadDrag checks for a pane drag; the drag takes ownership of
    // the payload.
    payload->setProperty("type", VideoPlayGeometry::kPaneDragType);
    payload->setProperty("screenId", m_nScreen);
    payload->setProperty("id", m_nIndex);
    const QPointer<QDrag> drag = new QDrag(this);
    drag->setMimeData(payload);
    drag->setPixmap(QPixmap(QStringLiteral(":/png/view_1.png")));
    DragSeam::Exec(drag, Qt::MoveAction, Qt::IgnoreAction);
    // With the drag goes its payload; a pane that went during the drop took its drag along.
    if (!drag.isNull()) {
        drag->deleteLater();
    }
}

void VideoPlay::mousePressEvent(QMouseEvent* event)
{
    CServiceManager* service = CServiceManager::GetInstance();
    service->AvSetPlayAreaRect(GetPlayWnd(), m_pVideoWidget->contentsRect());
    // Reset before any early return, so every press re-arms the drag and the outside stop.
    m_oPressPoint = event->pos();
    // Emitted for every press, even on a pane with nothing in play.
    Q_EMIT click_pane(m_nIndex);
    m_bDoubleClicked = false;
    m_bDragArmed = true;
    m_bOutsideStopSent = false;

    if (m_ullLiveCamera == kNoCamera && !IsPlaying()) {
        return;
    }
    // 3D positioning draws only with PTZ open, digital zoom only over the unchanged client
    // rectangle; motion-area editing always draws.
    if ((m_n3DPositioning == 1 && m_bPtzOpened) || (m_nDigitalZoom == 1 && IsClientRectUnchanged()) ||
        m_nMotionAreaStatus != 0) {
        StartDrawing();
        return;
    }
    // Needs PTZ capability, the left button and permission value 1 for the live camera.
    if (m_nPtzCap != 0 && event->button() == Qt::LeftButton &&
        service->SessionQueryUserPermission(kRightPtz, m_ullLiveCamera) == 1) {
        SendPtzByZone(m_oPressPoint);
    }
}

void VideoPlay::SendPtzByZone(const QPoint& point)
{
    const int zone = PressZone(point, size());
    // In a zone the camera turns that way; elsewhere it stops unless a patrol runs, and the closed
    // hand marks a sent stop.
    if (zone != kZoneNone) {
        CServiceManager::GetInstance()->PtzSetCommand(m_nDeviceId, ZoneCommand(zone));
        return;
    }
    if (StopPtzUnlessPatrol()) {
        setCursor(Qt::ClosedHandCursor);
    }
}

bool VideoPlay::StopPtzUnlessPatrol()
{
    CServiceManager* service = CServiceManager::GetInstance();
    // A failed read leaves the record's 0: the stop is sent.
    CIpcCruiseStatus patrol;
    service->PtzGetCruiseStatus(m_nDeviceId, patrol);
    // A running patrol gets no stop and the call returns false.
    if (patrol.m_nRunning != 0) {
        return false;
    }
    service->PtzSetCommand(m_nDeviceId, kPtzStop);
    return true;
}

void VideoPlay::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button's release stops PTZ on a capable pane; other panes only reset the cursor.
    if (m_nPtzCap != 0) {
        StopPtzUnlessPatrol();
    } else {
        SetPlainCursor();
    }
    if (m_ullLiveCamera == kNoCamera && !IsPlaying()) {
        return;
    }
    m_oEndPoint = event->pos();
    // A right-button release records the end point but does not start the delay timer.
    if (event->button() != Qt::RightButton) {
        m_pDelayTimer->start();
    }
}

void VideoPlay::wheelEvent(QWheelEvent* event)
{
    // Outside the drawing modes the wheel does nothing over a pane.
    Q_UNUSED(event);
}

void VideoPlay::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event);
    // Same stop as on release when a drag leaves a capable pane.
    if (m_nPtzCap != 0) {
        StopPtzUnlessPatrol();
    }
}

void VideoPlay::mousePressSlot()
{
    m_bDoubleClicked = false;
}

void VideoPlay::mouseMoveSlot(QPoint pos)
{
    if (ResizeRuleAllows()) {
        Q_EMIT mouse_move_in_pane();
    }
    // Positions come from the frame widget, so zones are taken against its size; smart PTZ, not
    // PTZ capability, picks the zone cursor here.
    if (m_n3DPositioning != 0 || m_nDigitalZoom != 0 || m_nMotionAreaStatus != 0) {
        return;
    }
    if (m_bSmartPtz) {
        SetZoneCursor(pos, m_pVideoWidget->size());
    } else {
        setCursor(IsPlaying() ? Qt::OpenHandCursor : Qt::ArrowCursor);
    }
}

void VideoPlay::dragEnterEvent(QDragEnterEvent* event)
{
    event->setDropAction(Qt::MoveAction);
    // A null or malformed payload reads as kRefused and is ignored.
    const VideoPlayGeometry::DragPayload payload = VideoPlayGeometry::ReadDrag(event->mimeData());
    if (VideoPlayGeometry::AcceptsDrag(payload, m_bLive, m_nScreen)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void VideoPlay::dropEvent(QDropEvent* event)
{
    // Read again: a drop comes only after an accepted enter, but it is outside data all the same.
    const VideoPlayGeometry::DragPayload payload = VideoPlayGeometry::ReadDrag(event->mimeData());
    if (!VideoPlayGeometry::AcceptsDrag(payload, m_bLive, m_nScreen)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();

    switch (payload.kind) {
        case VideoPlayGeometry::kPaneDrag:
            // Dropped on another pane it asks for a swap; dropped back on itself it only stops
            // PTZ.
            if (payload.index != m_nIndex) {
                Q_EMIT swap_wnd(payload.index, m_nIndex);
            } else if (m_nPtzCap != 0) {
                StopPtzUnlessPatrol();
            }
            break;
        case VideoPlayGeometry::kCameraDrag:
        case VideoPlayGeometry::kGroupDrag:
            // Held for the time of the handling; the page's handlers may run nested loops.
            m_pDropCopy = std::make_unique<QDropEvent>(*event);
            if (payload.kind == VideoPlayGeometry::kCameraDrag) {
                // On success the pane leaves idle and runs the enter steps at once, as if just
                // entered.
                if (PlayCamera(payload.camera, kStreamAuto, true) == kOk) {
                    m_bIdle = false;
                    RunEnterSteps();
                }
            } else {
                Q_EMIT play_group(payload.group, payload.count);
            }
            // Released inside this case, before the switch ends.
            m_pDropCopy.reset();
            break;
        case VideoPlayGeometry::kFileDrag:
            // A running sequence is closed through close_all first; the path goes out in the local
            // 8-bit encoding.
            if (m_nSequenceRunning != 0) {
                Q_EMIT close_all();
            }
            CServiceManager::GetInstance()->AvFilePlay(GetPlayWnd(), payload.file.toLocal8Bit().constData());
            break;
        default:
            break;
    }
}
