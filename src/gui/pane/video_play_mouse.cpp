// Placeholder bodies so the pane builds; the mouse, drag-and-drop and PTZ-by-mouse work replaces
// this whole file.
#include "gui/pane/video_play.h"

#include <QEvent>

void VideoPlay::SetMsecClock(MsecClock clock)
{
    Q_UNUSED(clock);
}

qint64 VideoPlay::NowMsec()
{
    return 0;
}

bool VideoPlay::eventFilter(QObject* watched, QEvent* event)
{
    return WaitTaskWidget::eventFilter(watched, event);
}

void VideoPlay::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
}

void VideoPlay::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
}

void VideoPlay::mouseMoveEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
}

void VideoPlay::wheelEvent(QWheelEvent* event)
{
    Q_UNUSED(event);
}

void VideoPlay::enterEvent(QEvent* event)
{
    Q_UNUSED(event);
}

void VideoPlay::leaveEvent(QEvent* event)
{
    Q_UNUSED(event);
}

void VideoPlay::dragEnterEvent(QDragEnterEvent* event)
{
    Q_UNUSED(event);
}

void VideoPlay::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event);
}

void VideoPlay::dropEvent(QDropEvent* event)
{
    Q_UNUSED(event);
}

void VideoPlay::mousePressSlot() {}

void VideoPlay::mouseMoveSlot(QPoint pos)
{
    Q_UNUSED(pos);
}

void VideoPlay::StartPaneDrag() {}

void VideoPlay::SendPtzByZone(const QPoint& point)
{
    Q_UNUSED(point);
}

bool VideoPlay::StopPtzUnlessPatrol()
{
    return false;
}

void VideoPlay::SetPlainCursor() {}

void VideoPlay::SetZoneCursor(const QPoint& point, const QSize& size)
{
    Q_UNUSED(point);
    Q_UNUSED(size);
}

bool VideoPlay::ResizeRuleAllows() const
{
    return true;
}

void VideoPlay::RunEnterSteps() {}

int VideoPlay::PressZone(const QPoint& point, const QSize& size)
{
    Q_UNUSED(point);
    Q_UNUSED(size);
    return kZoneNone;
}

int VideoPlay::CursorZone(const QPoint& point, const QSize& size, const QSize& overlay, int barHeight)
{
    Q_UNUSED(point);
    Q_UNUSED(size);
    Q_UNUSED(overlay);
    Q_UNUSED(barHeight);
    return kZoneNone;
}

int VideoPlay::ZoneCommand(int zone)
{
    Q_UNUSED(zone);
    return kPtzStop;
}

QString VideoPlay::ZoneCursorImage(int zone)
{
    Q_UNUSED(zone);
    return QString();
}
