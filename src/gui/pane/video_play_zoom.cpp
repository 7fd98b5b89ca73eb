// Placeholder bodies so the pane builds; the 3D positioning and digital zoom work replaces this
// whole file.
#include "gui/pane/video_play.h"

void VideoPlay::do3DAction() {}

void VideoPlay::do3DZoom(QPoint startPos, QPoint stopPos)
{
    Q_UNUSED(startPos);
    Q_UNUSED(stopPos);
}

void VideoPlay::onClickZoom() {}

void VideoPlay::onClickStopZoom() {}

void VideoPlay::onSmartPtzOn() {}

void VideoPlay::onSmartPtzOff() {}

void VideoPlay::ptzOpenedSlot() {}

void VideoPlay::ptzClosedSlot() {}

void VideoPlay::ExitOtherModes(int which)
{
    Q_UNUSED(which);
}

void VideoPlay::StartDrawing() {}

void VideoPlay::StoreClientRect() {}

tagVyRect VideoPlay::GetClientRect() const
{
    return tagVyRect{0, 0, 0, 0};
}

bool VideoPlay::IsClientRectUnchanged() const
{
    return false;
}

bool VideoPlay::IsWholePicture() const
{
    return false;
}

void VideoPlay::ZoomIntoPreview(const QPoint& start, const QPoint& end)
{
    Q_UNUSED(start);
    Q_UNUSED(end);
}

bool VideoPlay::IsZoomableCamera(int deviceType)
{
    Q_UNUSED(deviceType);
    return false;
}

bool VideoPlay::FitPreviewRect(const QPoint& s, const QPoint& e, int w, int h, tagVyRect& percent)
{
    Q_UNUSED(s);
    Q_UNUSED(e);
    Q_UNUSED(w);
    Q_UNUSED(h);
    Q_UNUSED(percent);
    return false;
}
