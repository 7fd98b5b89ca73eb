// 3D positioning and digital zoom: a rectangle drawn on the picture becomes an area zoom of the
// camera, a digital zoom of the pane or a zoom into the preview window; the modes exclude each other
// and smart PTZ.
#include "gui/pane/video_play.h"

#include "api/api_service.h"
#include "gui/pane/video_play_geometry.h"
#include "gui/pane/video_play_widget.h"
#include "gui/pane/video_play_preview.h"
#include "records/api_data_device.h"
#include "records/api_data_stream.h"

#include <QTimer>

namespace {

// Values AvGetAreaZoomStatus reports in `kind`: the 3D positioning mode and the digital zoom mode.
constexpr int kAreaZoom3D = 0;
constexpr int kAreaZoomDigital = 1;

}  // namespace

// Device types whose digital zoom goes into the preview window instead of going through the pane's
// own digital zoom (see do3DAction).
bool VideoPlay::IsZoomableCamera(int deviceType)
{
    return deviceType == 33 || deviceType == 49 || deviceType == 99;
}

// Turns the drag from s to e on a w by h picture into percentages in `percent`, using the same
// geometry helper as ZoomIntoPreview. It returns false when the helper finds nothing to fit.
bool VideoPlay::FitPreviewRect(const QPoint& s, const QPoint& e, int w, int h, tagVyRect& percent)
{
    return VideoPlayGeometry::FitPreviewPercent(s, e, QSize(w, h), percent);
}

tagVyRect VideoPlay::GetClientRect() const
{
    return VideoPlayGeometry::ClientRect(m_pVideoWidget->contentsRect());
}

// m_oRefRect is the reference that IsClientRectUnchanged compares against. ZoomIntoPreview also
// passes it to AvSetDrawWndSize.
void VideoPlay::StoreClientRect()
{
    m_oRefRect = GetClientRect();
}

bool VideoPlay::IsClientRectUnchanged() const
{
    return VideoPlayGeometry::SameRect(GetClientRect(), m_oRefRect);
}

bool VideoPlay::IsWholePicture() const
{
    return VideoPlayGeometry::SameRect(m_oZoomRect, tagVyRect{0, 0, 100, 100});
}

// Runs on the press. It first tells the service the current client size, then starts a drawing of
// zero size by giving the press point as both corners.
void VideoPlay::StartDrawing()
{
    CServiceManager* service = CServiceManager::GetInstance();
    void* handle = GetPlayWnd();
    int result = service->SetDrawClientSize(handle, GetClientRect());
    if (result != kOk) {
        PostError(result);
        return;
    }
    const tagVyRect point{m_oPressPoint.x(), m_oPressPoint.y(), m_oPressPoint.x(), m_oPressPoint.y()};
    tagVyRect scratch{0, 0, 0, 0};
    result = service->AvSetDrawWndSize(handle, point, scratch);
    // With digital zoom on, this marks a drag so the digital branch of do3DAction runs once for it
    // and then clears the mark.
    if (m_nDigitalZoom != 0) {
        m_bZoomDrag = true;
    }
    if (result != kOk) {
        PostError(result);
    }
}

void VideoPlay::do3DZoom(QPoint startPos, QPoint stopPos)
{
    m_oPressPoint = startPos;
    m_oEndPoint = stopPos;
    m_pDelayTimer->start();
}

void VideoPlay::do3DAction()
{
    // A double click within the delay cancels the zoom.
    if (m_bDoubleClicked) {
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    void* handle = GetPlayWnd();
    int kind = -1;
    // If the mode query fails, nothing is zoomed and the error is posted.
    const int result = service->AvGetAreaZoomStatus(handle, kind);
    if (result != kOk) {
        PostError(result);
        return;
    }
    CDeviceBean device;
    // Preset to 0 so that, if the lookup does not fill it, the type still fails IsZoomableCamera.
    device.m_nDevType = 0;
    service->DevGetElement(m_nDeviceId, device);
    // While recording, these cameras fall through to the pane's own digital zoom.
    if (IsZoomableCamera(device.m_nDevType) && kind == kAreaZoomDigital && m_oStatus.m_nPlayStatus != kStateRecord) {
        // These cameras zoom into the preview window, once per switching digital zoom on.
        if (IsWholePicture()) {
            ZoomIntoPreview(m_oPressPoint, m_oEndPoint);
        }
        return;
    }

    // ZoomOut derives from the two points whether the drawing means zooming out; both service
    // calls below get this same value.
    const int zoomOut = VideoPlayGeometry::ZoomOut(m_oPressPoint, m_oEndPoint);
    // 3D positioning also needs the PTZ session to be open. Its six values are computed from the
    // drag against the pane's size.
    if (kind == kAreaZoom3D && m_bPtzOpened) {
        const auto v = VideoPlayGeometry::AreaZoomValues(m_oPressPoint, m_oEndPoint, size());
        service->AvAreaZoom(handle, zoomOut, CZoomAreaBean(v[0], v[1], v[2], v[3], v[4], v[5]));
    } else if (kind == kAreaZoomDigital && m_bZoomDrag) {
        tagVyRect drawn = VideoPlayGeometry::OrderedRect(m_oPressPoint, m_oEndPoint);
        service->AvDigitalZoom(handle, zoomOut, &drawn);
        // Clearing the mark allows one digital zoom per drag; the next zoom needs StartDrawing to
        // set it again.
        m_bZoomDrag = false;
        if (m_oPressPoint.y() > m_oEndPoint.y()) {
            m_oRefRect = GetClientRect();
        }
    }
    // Every path past the zoomable-camera check ends here, resending the client size whether or
    // not a zoom was made.
    service->SetDrawClientSize(handle, GetClientRect());
}

void VideoPlay::ZoomIntoPreview(const QPoint& start, const QPoint& end)
{
    const int zoomOut = VideoPlayGeometry::ZoomOut(start, end);
    tagVyRect percent{0, 0, 100, 100};
    // A plain click (start equals end) or a zoom-out drawing sends the whole picture instead of a
    // part of it.
    const bool whole = start == end || zoomOut != 0;
    // A drawing with nothing to zoom to makes no call and leaves the zoom rectangle whole.
    if (!whole && !VideoPlayGeometry::FitPreviewPercent(start, end, size(), percent)) {
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    void* handle = GetPlayWnd();
    const tagVyRect pointRect{start.x(), start.y(), start.x(), start.y()};
    const tagVyRect drawnRect{start.x(), start.y(), end.x(), end.y()};
    // The drawing is replayed to the service as a point and then as the full rectangle, both
    // against m_oRefRect, before the zoom is sent.
    service->AvSetDrawWndSize(handle, pointRect, m_oRefRect);
    service->AvSetDrawWndSize(handle, drawnRect, m_oRefRect);
    tagVyRect units{0, 0, VideoPlayGeometry::kWholeUnits, VideoPlayGeometry::kWholeUnits};
    if (!whole) {
        // Once m_oZoomRect is no longer whole, do3DAction stops calling here until onClickZoom
        // resets it.
        m_oZoomRect = percent;
        // Percent times 100: for example, {10, 20, 60, 70} becomes {1000, 2000, 6000, 7000}.
        units = tagVyRect{percent.left * 100, percent.top * 100, percent.right * 100, percent.bottom * 100};
    }
    // The zoom goes to the preview's own play window, not to this pane's window.
    service->NvrDigitalZoom(handle, m_pPreview->GetPlayWnd(), &units, zoomOut);
    service->SetDrawClientSize(handle, GetClientRect());
}

void VideoPlay::onClickZoom()
{
    m_oRefRect = GetClientRect();
    CServiceManager* service = CServiceManager::GetInstance();
    void* handle = GetPlayWnd();
    // The call toggles the state, which is then read back from the service rather than assumed, so
    // the pane follows the service.
    service->AvSetDigitalStatus(handle);
    int on = 0;
    service->AvGetDigitalStatus(handle, on);
    SetDigitalZoomState(on != 0);
    if (on != 0) {
        // Turning digital zoom on leaves the other modes and restarts from the whole picture,
        // which lets ZoomIntoPreview run again.
        ExitOtherModes(2);
        m_oZoomRect = tagVyRect{0, 0, 100, 100};
    } else {
        // Turning digital zoom off recomputes smart PTZ.
        UpdateSmartPtz();
    }
}

void VideoPlay::onClickStopZoom()
{
    // The control bar's two buttons and the menu entry all toggle.
    onClickZoom();
}

void VideoPlay::ExitOtherModes(int which)
{
    // ExitModes maps `which` to the modes to leave. Each flagged mode is exited in the fixed order
    // smart PTZ, digital zoom, 3D positioning.
    const VideoPlayGeometry::ModesOff off = VideoPlayGeometry::ExitModes(which);
    if (off.smartPtz) {
        onSmartPtzOff();
    }
    if (off.digitalZoom) {
        ExitDigitalZoom();
    }
    if (off.positioning3D) {
        Exit3DPositioning();
    }
}

void VideoPlay::onSmartPtzOn()
{
    UpdateSmartPtz();
    ExitOtherModes(0);
}

void VideoPlay::onSmartPtzOff()
{
    m_bSmartPtz = false;
}

void VideoPlay::ptzOpenedSlot()
{
    // An open PTZ session is what lets do3DAction send a 3D area zoom.
    m_bPtzOpened = true;
    UpdateSmartPtz();
}

void VideoPlay::ptzClosedSlot()
{
    // Smart PTZ is left as it is until the next recomputation.
    m_bPtzOpened = false;
}
