// Play control: optical and digital zoom modes, the geometry that maps a drawn rectangle into the
// part of the picture shown, and the camera's area zoom.

#include "mc/play/mc_playctrl.h"

#include "common/api_log.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_player.h"
#include "records/api_data_stream.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Smallest drawn width or height, in pixels, that SetDrawWndSize and SetZoomOutDrawWndSize act on.
// A drag 4 pixels wide is ignored and leaves the output rectangle untouched.
constexpr int kMinDrawnSize = 5;

// Half away from zero.
int RoundHalfAway(double value)
{
    // static_cast truncates toward zero, so adding or subtracting 0.5 first rounds halves outward:
    // 2.5 gives 3, -2.5 gives -3, 2.4 gives 2.
    return static_cast<int>(value >= 0.0 ? value + 0.5 : value - 0.5);
}

// An all-zero rectangle marks geometry not taken yet; SetDrawClientSize, SetDrawWndSize and
// SetZoomOutDrawWndSize fill such a rectangle from the window first.
bool IsZero(const tagVyRect& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

bool SameRect(const tagVyRect& a, const tagVyRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool HasArea(const tagVyRect& rect)
{
    // Sign is ignored, so a reversed rectangle still has area; this guards the divisions in
    // SetDrawClientSize and SetDrawWndSize against a zero width or height.
    return rect.right != rect.left && rect.bottom != rect.top;
}

bool TooSmall(const tagVyRect& drawn)
{
    // abs makes a drag from right to left or bottom to top count the same as one the other way.
    return std::abs(drawn.right - drawn.left) < kMinDrawnSize || std::abs(drawn.bottom - drawn.top) < kMinDrawnSize;
}

// Kept one pixel inside the window's edges.
void ClampInside(tagVyRect& zoom, const tagVyRect& window)
{
    // Each edge is pulled in on one side only: with window {0,0,640,480}, zoom {-5,10,700,300}
    // becomes {1,10,639,300}.
    zoom.left = std::max(zoom.left, 1);
    zoom.top = std::max(zoom.top, 1);
    zoom.right = std::min(zoom.right, window.right - 1);
    zoom.bottom = std::min(zoom.bottom, window.bottom - 1);
}

}  // namespace

// Gives 1 and the pane's contents rectangle only for this pane's own window. For any other window,
// or null, it gives 0 and an all-zero rectangle; for a null output it gives 0 and writes nothing.
int CPlayCtrl::NativeGetClientRect(void* window, tagVyRect* out) const
{
    if (out == nullptr) {
        return 0;
    }
    *out = tagVyRect{};
    if (window == nullptr || window != m_hWnd.load()) {
        return 0;
    }
    // QRect's right and bottom are inclusive, ours exclusive.
    const QRect contents = GetContentsRect();
    *out = tagVyRect{contents.left(), contents.top(), contents.right() + 1, contents.bottom() + 1};
    return 1;
}

tagVyRect CPlayCtrl::WindowClientRect() const
{
    tagVyRect rect{};
    // The return value is dropped: for a mismatched window the result is the all-zero rectangle.
    NativeGetClientRect(m_hWnd.load(), &rect);
    return rect;
}

// The zoom kind as the setters below leave it: 0 optical, 1 digital, -1 neither. The return is
// always 0, as it is for the two getters that follow.
int CPlayCtrl::GetAreaZoomStatus(int& out) const
{
    out = m_nZoomMode.load();
    return 0;
}

int CPlayCtrl::GetOpticsStatus(int& out) const
{
    out = m_bOpticsZoom.load();
    return 0;
}

int CPlayCtrl::GetDigitalStatus(int& out) const
{
    out = m_bDigitalZoom.load();
    return 0;
}

// Toggles the optical flag and always returns 0, even when the device is missing. Turning it on
// makes optical the zoom kind and leaves the digital flag set; turning it off falls back to
// digital (1) while that flag is still set, else -1.
int CPlayCtrl::SetOpticsStatus()
{
    const int devId = m_nDevId.load();
    // The device is looked up before the pane lock is taken.
    if (CDevManager::GetDevice(devId).Get() == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        return 0;
    }
    // Flags and zoom kind change together.
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_bOpticsZoom.load() == 1) {
        m_bOpticsZoom = 0;
        m_nZoomMode = m_bDigitalZoom.load() == 1 ? 1 : -1;
    } else {
        m_bOpticsZoom = 1;
        m_nZoomMode = 0;
    }
    return 0;
}

// Toggles the digital flag. Turning it on only sets the flags. Turning it off clears the player's
// digital zoom with null rectangles; with optical still on, the kind returns to 0 and the geometry
// is kept, otherwise it is reset to zero.
int CPlayCtrl::SetDigitalStatus()
{
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    if (m_bDigitalZoom.load() != 1) {
        m_bDigitalZoom = 1;
        m_nZoomMode = 1;
        return 0;
    }
    m_bDigitalZoom = 0;
    m_pPlayer->SetDigitalZoom(m_lStreamHandle.load(), m_hWnd.load(), nullptr, nullptr);
    if (m_bOpticsZoom.load() == 1) {
        m_nZoomMode = 0;
        return 0;
    }
    m_nZoomMode = -1;
    DigitalZoom(0, nullptr);
    // Zeroed so the next SetDrawClientSize or SetDrawWndSize takes its geometry from the window
    // again.
    m_oClientRect = tagVyRect{};
    m_oZoomRect = tagVyRect{};
    m_oReqZoomRect = tagVyRect{};
    return 0;
}

void CPlayCtrl::ResetDigitalZoomGeometry()
{
    m_oClientRect = tagVyRect{};
    m_oZoomRect = tagVyRect{};
    m_oReqZoomRect = tagVyRect{};
    // The client rectangle is re-read at once, while the shown rectangle stays zero until
    // SetDrawWndSize or SetDrawClientSize fills it with the whole window.
    m_oClientRect = WindowClientRect();
    DigitalZoom(0, nullptr);
}

void CPlayCtrl::StopDigital()
{
    CPaneLockScope lock(m_pPlayMutex.get());
    // Only a pane in digital zoom has geometry to reset; any other zoom kind is left alone.
    if (m_nZoomMode.load() != 1) {
        return;
    }
    ResetDigitalZoomGeometry();
}

int CPlayCtrl::NvrDigitalZoom(void* targetWindow, const tagVyRect* rect, int whole)
{
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    VYM_DEBUG("call CPlayCtrl::DigitalZoom");
    // whole == 1 asks for the whole client area, one pixel inside its edges: a client of
    // {0,0,640,480} gives {1,1,639,479}.
    if (whole == 1) {
        const tagVyRect client = WindowClientRect();
        m_oReqZoomRect = tagVyRect{1, 1, client.right - 1, client.bottom - 1};
    }
    // The player takes a writable rectangle; the caller's stays as it was.
    tagVyRect shown{};
    if (rect != nullptr) {
        shown = *rect;
    }
    // The stored request rectangle is not what is passed here: the player gets the copy of the
    // caller's rectangle, or null when there is none.
    return m_pPlayer->SetDigitalZoom(m_lStreamHandle.load(), targetWindow, rect != nullptr ? &shown : nullptr, nullptr);
}

// Action 1 zooms out and any other value zooms in. The camera call runs without the pane lock, and
// the requested rectangle is cleared whether or not it succeeds; the camera's return code is
// passed back.
int CPlayCtrl::AreaZoom(int action, const CZoomAreaBean& area)
{
    const int devId = m_nDevId.load();
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    // A device that is not a camera is treated as missing and gets 8.
    auto* camera = dynamic_cast<CCamDevice*>(device.Get());
    if (camera == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        return 8;
    }
    const bool zoomOut = action == 1;
    const int result = zoomOut ? camera->AreaZoomOut(area) : camera->AreaZoomIn(area);
    {
        CPaneLockScope lock(m_pPlayMutex.get());
        m_oReqZoomRect = tagVyRect{};
    }
    if (result != 0) {
        VYM_DEBUG(zoomOut ? "AreaZoomOut failed(retcode:%d)" : "AreaZoomIn failed(retcode:%d)", result);
        return result;
    }
    VYM_DEBUG("area zoom succeed");
    return 0;
}

int CPlayCtrl::SetMotionAreaStatus(int& value)
{
    // The value is taken by reference but only read.
    m_nMotionAreaState = value;
    return 0;
}

int CPlayCtrl::GetMotionAreaStatus() const
{
    return m_nMotionAreaState.load();
}

int CPlayCtrl::SetMotionDetectMacro(short* /*blocks*/, tagVyRect /*area*/, int /*count*/)
{
    // Motion areas are drawn by the program itself; the player keeps no macro blocks.
    return 0;
}

// Rescales the shown rectangle from the old client size to the new one. Client {0,0,800,600} and
// new {0,0,400,300} give sx = sy = 2, so shown {100,50,500,350} becomes {50,25,250,175}.
int CPlayCtrl::SetDrawClientSize(const tagVyRect& rect)
{
    VYM_DEBUG("Enter into CPlayCtrl::SetDrawClientSize[rect:%d,%d,%d,%d]", rect.left, rect.top, rect.right,
              rect.bottom);
    CPaneLockScope lock(m_pPlayMutex.get());
    // After a reset, the first call takes both the client and the shown rectangle from the window,
    // so the shown part starts as the whole window.
    if (IsZero(m_oClientRect)) {
        if (NativeGetClientRect(m_hWnd.load(), &m_oClientRect) != 1) {
            VYM_ERROR("GetClientRect failed in CPlayCtrl::SetDrawClientSize");
        }
        NativeGetClientRect(m_hWnd.load(), &m_oZoomRect);
    }
    const tagVyRect& client = m_oClientRect;
    VYM_DEBUG("CPlayCtrl::SetDrawClientSize[rect:%d,%d,%d,%d]", client.left, client.top, client.right, client.bottom);
    // An unchanged size returns before any scaling, so repeated calls don't drift through
    // rounding.
    if (SameRect(client, rect)) {
        return 0;
    }
    // Without both sizes there is no scale: the new area is taken as it is.
    if (!HasArea(client) || !HasArea(rect)) {
        m_oClientRect = rect;
        return 0;
    }
    // abs gives a positive scale for reversed rectangles. Edges are divided as they are, without
    // subtracting left or top, so the scaling is about the origin.
    const double sx = std::abs(1.0 * (client.right - client.left) / (rect.right - rect.left));
    const double sy = std::abs(1.0 * (client.bottom - client.top) / (rect.bottom - rect.top));
    tagVyRect& shown = m_oZoomRect;
    shown.left = RoundHalfAway(shown.left / sx);
    shown.top = RoundHalfAway(shown.top / sy);
    shown.right = RoundHalfAway(shown.right / sx);
    shown.bottom = RoundHalfAway(shown.bottom / sy);
    m_oClientRect = rect;
    VYM_DEBUG("CPlayCtrl::SetDrawClientSize[rect:%d,%d,%d,%d]", shown.left, shown.top, shown.right, shown.bottom);
    return 0;
}

// Maps a rectangle drawn in window coordinates into the part of the picture now shown: each edge's
// fraction of the window is applied to the shown size and offset by the shown origin. The result
// is stored as the request and returned.
int CPlayCtrl::SetDrawWndSize(const tagVyRect& in, tagVyRect& out)
{
    CPaneLockScope lock(m_pPlayMutex.get());
    const tagVyRect window = WindowClientRect();
    // The first time, the shown part is taken as the whole window.
    if (IsZero(m_oZoomRect)) {
        NativeGetClientRect(m_hWnd.load(), &m_oZoomRect);
    }
    // Too small a drag, or a window without area, returns 0 and leaves both the output and the
    // stored request as they were.
    if (TooSmall(in) || !HasArea(window)) {
        return 0;
    }
    const tagVyRect& shown = m_oZoomRect;
    const int shownWidth = shown.right - shown.left;
    const int shownHeight = shown.bottom - shown.top;
    const int windowWidth = window.right - window.left;
    const int windowHeight = window.bottom - window.top;
    tagVyRect zoom{};
    // Window {0,0,640,480} and shown {160,120,480,360} (320 by 240) map in {64,48,320,240} to
    // {192,144,320,240}; for example, left is 160 + 64*320/640.
    zoom.left = shown.left + RoundHalfAway(1.0 * in.left * shownWidth / windowWidth);
    zoom.top = shown.top + RoundHalfAway(1.0 * in.top * shownHeight / windowHeight);
    zoom.right = shown.left + RoundHalfAway(1.0 * in.right * shownWidth / windowWidth);
    zoom.bottom = shown.top + RoundHalfAway(1.0 * in.bottom * shownHeight / windowHeight);
    ClampInside(zoom, window);
    m_oReqZoomRect = zoom;
    out = zoom;
    return 0;
}

int CPlayCtrl::SetZoomOutDrawWndSize(const tagVyRect& in, tagVyRect& out)
{
    CPaneLockScope lock(m_pPlayMutex.get());
    const tagVyRect window = WindowClientRect();
    if (IsZero(m_oZoomRect)) {
        NativeGetClientRect(m_hWnd.load(), &m_oZoomRect);
    }
    if (TooSmall(in) || !HasArea(window)) {
        return 0;
    }
    // Zoom-out takes the drawn rectangle as it is, with no mapping into the shown part; it is only
    // clamped.
    tagVyRect zoom = in;
    ClampInside(zoom, window);
    m_oReqZoomRect = zoom;
    out = zoom;
    return 0;
}
