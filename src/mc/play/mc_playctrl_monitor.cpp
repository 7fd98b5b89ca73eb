// Monitor starts the service drives itself (multi-window starts, sequence steps), the digital zoom,
// pause and speed of a pane.

#include "mc/play/mc_playctrl.h"

#include "common/api_log.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_logcodes.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_player.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/play/mc_seqdisplay.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "util/api_util.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Starts and stops the live streams the service drives itself (multi-window starts and sequence
// steps), and runs the digital zoom, pause, speed and emergency alarm of a pane. StartMonitor
// checks the user's right, the device and its state, picks a stream, opens it through the camera
// and then reports the outcome to the screen through sm_oEventSubject. DigitalZoom keeps the
// client, zoom and requested rectangles in members that the start also resets. Pause and speed
// share m_bPause and m_nPlaySpeed, so a resume puts the stored speed back. Each step runs under
// the pane lock.
constexpr int kRightLiveView = 100;
constexpr int kEventMultiPlayStatus = 23;
constexpr int kEventPlayStatus = 26;
constexpr int kRecordSourceDevice = 1;
constexpr int kEmergencyAlarm = 0x40005;
constexpr int kDevTypeSubStreamFirstA = 113;
constexpr int kDevTypeSubStreamFirstB = 99;
constexpr int kMinDrawnSize = 5;

// abs keeps the width positive even if right lies left of left, so the aspect ratio test below
// stays meaningful.
int Width(const tagVyRect& rect)
{
    return std::abs(rect.right - rect.left);
}

int Height(const tagVyRect& rect)
{
    return std::abs(rect.bottom - rect.top);
}

}  // namespace

// A start on a pane that already plays stops that play first, still under the same lock.
int CPlayCtrl::StartMonitor(int groupId, int devId, void* window, int playType, int streamId, int manualStream)
{
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_nPlayType.load() != MURV_PLAY_IDLE) {
        StopMonitor(m_nDevId.load());
    }
    m_nStreamId = streamId;
    m_nGroupId = groupId;
    m_nDevId = devId;
    m_hWnd = window;
    m_bManualStream = manualStream;
    m_lStreamHandle = -1;
    if (playType == MURV_PLAY_SEQUENCE) {
        // A sequence pane is marked as a sequence before any check, and it keeps that type through
        // every failure below.
        SetPlayStatus(MURV_PLAY_SEQUENCE);
        m_bPlaying = 0;
    }

    const unsigned long long key = CCommonUtil::MakeCameraId(groupId, devId);
    // A failure before the stream opens: the pane waits for the replay worker (a sequence keeps
    // its type) and the screen learns the code.
    const auto fail = [&](int code) {
        if (playType != MURV_PLAY_SEQUENCE) {
            SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
        }
        m_nLastResult = code;
        CMultiPlayStatusBean status(window, key, static_cast<unsigned>(code));
        sm_oEventSubject.Notify(CEventBean(kEventMultiPlayStatus, devId,
                                           static_cast<long long>(reinterpret_cast<std::intptr_t>(&status)),
                                           static_cast<long long>(reinterpret_cast<std::intptr_t>(this)), -1));
        return code;
    };

    // No live-view right gives 2026, a missing or non-camera device gives 8, and a device that is
    // neither in state 0 nor in server mode gives 2020.
    if (CSession::QueryUserPermission(kRightLiveView, key) == 0) {
        VYM_WARN("device(id:%d) no permission when start switchPlay", devId);
        return fail(2026);
    }
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    auto* camera = dynamic_cast<CCamDevice*>(device.Get());
    if (camera == nullptr) {
        VYM_ERROR("device(id:%d) not found when start switchPlay", devId);
        return fail(8);
    }
    const int state = camera->GetState();
    if (state != 0 && state != DEV_STATE_SERVER_MODE) {
        VYM_WARN("device(id:%d) is offline when start switchPlay", devId);
        return fail(2020);
    }

    const int protocol = CSysConfig::GetInstance()->GetSysConfigItem("VideoProto");
    int stream = streamId;
    const int type = camera->GetDevType();
    // For these two device types stream 2 is used unless the stream was chosen by hand.
    if (m_bManualStream == 0 && (type == kDevTypeSubStreamFirstA || type == kDevTypeSubStreamFirstB)) {
        stream = 2;
    }
    unsigned int streamCount = 0;
    camera->GetMaxStreamCount(&streamCount);
    // Without streams the count gives no last one: stream 0 is the only sensible choice.
    stream = BoundStreamId(stream, streamCount);
    if (m_nOutputKind == 1) {
        return 4;
    }

    m_nSmsId = CGroupManager::QuerySmsDevice(groupId, devId);
    int result = 0;
    // Only a camera with no SMS device (-1) opens its stream here. Otherwise result stays 0 and
    // nothing is opened.
    if (m_nSmsId == -1) {
        const std::string url = camera->GetStreamUrl(stream, protocol);
        if (url.empty()) {
            // A camera with no URL for the stream and protocol fails with 5023 before any play
            // status is set.
            result = 5023;
        } else {
            SetPlayStatus(playType);
            m_bPlaying = 0;
            long long handle = -1;
            result = camera->StartRealplay(stream, protocol, window, &handle);
            m_lStreamHandle = handle;
            m_pPlayer = camera->GetPlayer();
        }
    }
    const std::string deviceName = camera->GetDevInfo().m_strName;
    // The start is logged with its result whether it worked or not.
    CDbManager::DbLog(DBLOG_TYPE_OPERATION, DBLOG_MODULE_VIDEO, CSession::GetCurrentUserName(), result,
                      LOGMSG_LIVE_START, deviceName, std::string());

    if (result != 0) {
        VYM_ERROR("Device(%d:%s) OpenRealStream failed", devId, deviceName.c_str());
        // The handle is cleared so later calls never reach a stream that failed to open.
        m_lStreamHandle = -1;
        if (playType != MURV_PLAY_SEQUENCE) {
            SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
        }
    } else {
        m_bPlaying = 1;
        if (m_pPlayer == nullptr) {
            VYM_ERROR("player not ready");
            return 8;
        }
        // The stored scale is put back on the window, so a scale chosen while idle takes effect.
        m_pPlayer->SetRenderScale(window, m_nRenderScale);
        // Decoded frames reach GetVideoDataHandler with this pane as the context.
        m_pPlayer->SetDecodeVideoCallback(m_lStreamHandle.load(), GetVideoDataHandler, 1, this);
        SetPlayStatus(playType);
    }

    // The stream actually chosen is stored, which can differ from the one asked for.
    m_nStreamId = stream;
    m_hWnd = window;
    m_nLastResult = result;
    CMultiPlayStatusBean status(window, key, static_cast<unsigned>(result));
    sm_oEventSubject.Notify(CEventBean(kEventMultiPlayStatus, devId,
                                       static_cast<long long>(reinterpret_cast<std::intptr_t>(&status)),
                                       static_cast<long long>(reinterpret_cast<std::intptr_t>(this)), -1));

    // A new stream starts unzoomed, and all three zoom rectangles are emptied.
    if (m_nZoomMode == 1) {
        DigitalZoom(0, nullptr);
        m_bZoomActive = 0;
        m_bDigitalZoom = 0;
        m_oClientRect = tagVyRect{};
        m_oZoomRect = tagVyRect{};
        m_oReqZoomRect = tagVyRect{};
        VYM_DEBUG("digital zoom stopped");
    }
    return result;
}

int CPlayCtrl::StopMonitor(int devId)
{
    (void)devId;  // the pane's own device is the one closed
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_nPlayType.load() == MURV_PLAY_IDLE) {
        VYM_WARN("play already stopped");
        return 0;
    }
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(m_nDevId.load());
    auto* camera = dynamic_cast<CCamDevice*>(device.Get());
    if (camera == nullptr) {
        VYM_ERROR("device(id:%d) not found", m_nDevId.load());
        return 8;
    }
    if (m_nOutputKind == 1) {
        return 4;
    }
    // A pane in output kind 1, or a camera behind an SMS device, is not stopped here and returns
    // 4.
    if (CGroupManager::QuerySmsDevice(m_nGroupId.load(), m_nDevId.load()) != -1) {
        return 4;
    }
    camera->StopRealplay(m_lStreamHandle.load());
    ClearVideoData();
    m_bPlaying = 0;
    // 255 marks that no stream is chosen.
    m_nStreamId = 255;
    const auto window = static_cast<long long>(reinterpret_cast<std::intptr_t>(m_hWnd.load()));
    // The event carries the window as its id, so the screen can match the pane.
    sm_oEventSubject.Notify(CEventBean(kEventPlayStatus, window, MURV_PLAY_IDLE, -1, -1));
    return 0;
}

int CPlayCtrl::DigitalZoom(int action, const tagVyRect* rect)
{
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    if (m_nPlayType.load() == MURV_PLAY_IDLE) {
        return 0;
    }
    // A null rect or a nonzero action turns the zoom off. A rect with a nonzero action also
    // records the current contents area as both the client and the zoom rectangle, empties the
    // request, and flags a reset.
    if (rect == nullptr || action != 0) {
        if (rect == nullptr) {
            VYM_DEBUG("call CPlayCtrl::DigitalZoom[rect:NULL]");
        } else {
            const QRect contents = GetContentsRect();
            m_oClientRect = tagVyRect{contents.left(), contents.top(), contents.left() + contents.width(),
                                      contents.top() + contents.height()};
            m_oZoomRect = m_oClientRect;
            m_oReqZoomRect = tagVyRect{};
            m_bZoomReset = 1;
        }
        return m_pPlayer->SetDigitalZoom(m_lStreamHandle.load(), m_hWnd.load(), nullptr, nullptr);
    }

    // A drag smaller than 5 pixels in both directions is taken as a click and ignored. For
    // example, 4 by 3 is ignored, but 4 by 10 goes on.
    if (rect->right - rect->left < kMinDrawnSize && rect->bottom - rect->top < kMinDrawnSize) {
        return 0;
    }
    const int cw = Width(m_oClientRect);
    const int ch = Height(m_oClientRect);
    const int rw = Width(m_oReqZoomRect);
    const int rh = Height(m_oReqZoomRect);
    // An empty client area or request has no aspect ratio to fit.
    if (cw == 0 || ch == 0 || rw == 0 || rh == 0) {
        return 0;
    }
    tagVyRect& req = m_oReqZoomRect;
    // The request is widened to the client's aspect ratio, on the axis where it is too narrow. For
    // example, with a client of 400 by 300 and a request of 100 by 100, 1.0 is less than 1.33, so
    // d = (400*100/300 - 100)/2 = 16 and the request becomes 132 by 100.
    if (static_cast<double>(rw) / rh < static_cast<double>(cw) / ch) {
        const int d = static_cast<int>((static_cast<double>(cw * rh) / ch - rw) / 2);
        req.left -= d;
        req.right += d;
    } else {
        const int d = static_cast<int>((static_cast<double>(ch * rw) / cw - rh) / 2);
        req.top -= d;
        req.bottom += d;
    }
    const tagVyRect& client = m_oClientRect;
    // Moved back inside first, so an overflow shifts the view instead of shrinking it.
    if (req.left < client.left) {
        req.right += client.left - req.left;
        req.left = client.left;
    }
    if (req.right > client.right) {
        req.left -= req.right - client.right;
        req.right = client.right;
    }
    if (req.top < client.top) {
        req.bottom += client.top - req.top;
        req.top = client.top;
    }
    if (req.bottom > client.bottom) {
        req.top -= req.bottom - client.bottom;
        req.bottom = client.bottom;
    }
    // The clamp matters only if the widened request is larger than the client on some axis. Then
    // both edges are cut to the client.
    req.left = std::max(req.left, client.left);
    req.top = std::max(req.top, client.top);
    req.right = std::min(req.right, client.right);
    req.bottom = std::min(req.bottom, client.bottom);

    tagVyRect zoom = req;
    tagVyRect window = m_oClientRect;
    const int result = m_pPlayer->SetDigitalZoom(m_lStreamHandle.load(), m_hWnd.load(), &zoom, &window);
    if (result != 0) {
        VYM_ERROR("SetDigitalZoom failed(retcode:%d)", result);
        return result;
    }
    // The stored zoom changes only after the player accepted it.
    m_oZoomRect = req;
    m_bZoomReset = 0;
    return 0;
}

int CPlayCtrl::PausePlay()
{
    CPaneLockScope lock(m_pPlayMutex.get());
    const int playType = m_nPlayType.load();
    // Only these play types can pause. A sequence toggles its pause through its display.
    if (playType != MURV_PLAY_LIVE_REQUESTED && playType != MURV_PLAY_LOCAL_RECORD &&
        playType != MURV_PLAY_REMOTE_RECORD && playType != MURV_PLAY_FILE && playType != MURV_PLAY_SEQUENCE) {
        VYM_WARN("playtype(%d) not support PausePlay", playType);
        return 4;
    }
    if (playType == MURV_PLAY_SEQUENCE) {
        const std::shared_ptr<CSingleSeqDisplay> display = CurrentSeqDisplay();
        if (display) {
            if (display->PlayPause() == 0) {
                // The flag flips only if the display's pause worked. A display that is gone leaves
                // it unchanged, and 0 is returned either way.
                m_bPause = m_bPause.load() == 0 ? 1 : 0;
            } else {
                VYM_WARN("PausePlay(pause:%d) failed", m_bPause.load());
            }
        }
        return 0;
    }
    if (m_pPlayer == nullptr) {
        VYM_ERROR("Player not already");
        return 8;
    }
    const int pause = m_bPause.load() == 0 ? 1 : 0;
    const int devId = m_nDevId.load();
    // A pane that is not playing only flips the stored flag, and a later start applies it.
    if (m_bPlaying.load() != 0) {
        VYM_DEBUG("PausePlay Start(pause:%d devid:%d) ", pause, devId);
        const int result = m_pPlayer->PausePlay(m_lStreamHandle.load(), pause);
        VYM_DEBUG("PausePlay End(pause:%d devid:%d (ret:%d)) ", pause, devId, result);
        CDbManager::DbLog(DBLOG_TYPE_OPERATION, DBLOG_MODULE_VIDEO, CSession::GetCurrentUserName(), result,
                          LOGMSG_PLAY_PAUSE, std::string(), std::string());
        if (result != 0) {
            // The picture did not change, so neither does the pause state the program shows.
            VYM_ERROR("PausePlay(pause:%d devid:%d) failed", pause, devId);
            return result;
        }
    }
    m_bPause = pause;
    // On resume the stored speed is sent again, except for device-sourced records, which never get
    // a speed.
    if (m_bPlaying.load() != 0 && pause == 0 && (m_nRecordKind & 0xFF) != kRecordSourceDevice) {
        VYM_DEBUG("Set speed (hadl:%lld, speed:%u)", m_lStreamHandle.load(), m_nPlaySpeed.load());
        m_pPlayer->SetPlaySpeed(m_lStreamHandle.load(), m_nPlaySpeed);
    }
    VYM_DEBUG("PausePlay succeed");
    return 0;
}

int CPlayCtrl::SpeedPlay(unsigned int speed)
{
    CPaneLockScope lock(m_pPlayMutex.get());
    if (m_pPlayer == nullptr) {
        VYM_ERROR("Player not already");
        return 8;
    }
    if (m_nPlayType.load() == MURV_PLAY_IDLE) {
        return 0;
    }
    // The speed is stored even while paused. The next resume in PausePlay applies it.
    m_nPlaySpeed = speed;
    int result = 0;
    if (m_bPause.load() == 0 && (m_nRecordKind & 0xFF) != kRecordSourceDevice) {
        result = m_pPlayer->SetPlaySpeed(m_lStreamHandle.load(), speed);
    }
    VYM_DEBUG("SpeedPlay(%u) succeed", speed);
    return result;
}

int CPlayCtrl::GetPlaySpeed(unsigned int* speed) const
{
    // A null pointer is allowed and just skips the write.
    if (speed != nullptr) {
        *speed = m_nPlaySpeed;
    }
    return 0;
}

int CPlayCtrl::TriggerEmergency() const
{
    VYM_DEBUG("call CPlayCtrl::TriggerEmergency");
    CAlarmTrapBean trap;
    // The alarm has no stream handle, a fixed type and level 0, and carries the current system
    // time.
    trap.m_llStreamHandle = 0;
    trap.m_nDevId = m_nDevId.load();
    trap.m_nAlarmType = kEmergencyAlarm;
    trap.m_nAlarmLevel = 0;
    trap.m_strTime = CCommonUtil::GetSystemTimeString(0);
    CDevice::HandleAlarm(trap);
    VYM_DEBUG("TriggerEmergency succeed");
    return 0;
}
