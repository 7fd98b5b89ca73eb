/*
 * Controls one pane: it opens and closes the live, playback and file streams shown in the pane's
 * window, keeps the pane's play type and stream handle, and turns decoded pictures into queued
 * frames. The decoder callback finds the pane by its stream handle through the play manager and
 * copies the three picture planes into a bounded frame queue that the display side drains. Start,
 * reopen, stream-off, replay and stop calls all take the pane's recursive play lock, so they may
 * call one another. Each status change goes through SetPlayStatus, which notifies the class-wide
 * event subject with the window and the new type.
 */
#include "mc/play/mc_playctrl.h"

#include "common/api_log.h"
#include "common/common_servicehost.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_logcodes.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_player.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_voicemanager.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_device.h"
#include "records/api_data_misc.h"
#include "util/api_util.h"

#include "vodrel_sdk.h"

#include <cstdint>
#include <limits>

namespace {

constexpr int kRightLiveView = 100;
// Event code sent with every play-status change.
constexpr int kEventPlayStatus = 26;
// Stream-off reason of a camera that was deleted.
constexpr int kCameraDeleted = 2034;
// Low-byte codes of m_nRecordKind that name where a remote recording is served from.
constexpr int kRecordSourceDevice = 1;
constexpr int kRecordSourceVodrel = 4;

// A picture we can copy without reading outside its planes.
bool PictureUsable(const tagVODRELPictureData& picture)
{
    // All three planes of a 4:2:0 picture are read: the full-size first plane and two half-width,
    // half-height planes.
    if (picture.pData[0] == nullptr || picture.pData[1] == nullptr || picture.pData[2] == nullptr) {
        return false;
    }
    if (picture.nWidth <= 0 || picture.nHeight <= 0) {
        return false;
    }
    // The copy's sizes must fit the byte arrays.
    if (static_cast<long long>(picture.nWidth) * picture.nHeight > std::numeric_limits<int>::max() / 2) {
        return false;
    }
    const int halfWidth = picture.nWidth / 2;
    // Each row copy reads width, or half width, bytes from a row start, so a line size shorter
    // than that would read into the next row or past the plane.
    return picture.nWidth <= picture.nLineSize[0] && halfWidth <= picture.nLineSize[1] &&
           halfWidth <= picture.nLineSize[2];
}

void WriteOperationLog(int result, MURV_LOGMSG_E message, const std::string& deviceName)
{
    CDbManager::DbLog(DBLOG_TYPE_OPERATION, DBLOG_MODULE_VIDEO, CSession::GetCurrentUserName(), result, message,
                      deviceName, std::string());
}

CRefAutoPtr<CDevice> FindDevice(int devId)
{
    return CDevManager::GetDevice(devId);
}

// Whether the camera still holds the stream open; kinds without an open stream map are trusted.
bool StreamOpenAt(CCamDevice* camera, long long handle)
{
    auto* vodrel = dynamic_cast<CVodrelCamera*>(camera);
    if (vodrel == nullptr) {
        return camera != nullptr;
    }
    return handle != -1 && vodrel->IsStreamOpen(handle) != 0;
}

}  // namespace

CSubject<CEventBean> CPlayCtrl::sm_oEventSubject;

// The handle the decoder passes back is the stream handle; the user data is not used, and the pane
// comes from the play manager's handle lookup.
void GetVideoDataHandler(void* playHandle, const tagVODRELPictureData* picture, void* /*userData*/)
{
    CPlayManager* manager = CPlayManager::GetInstance();
    if (manager == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    const auto handle = static_cast<long long>(reinterpret_cast<std::intptr_t>(playHandle));
    CPlayCtrl* pane = manager->GetPlayCtrl(handle);
    if (pane == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    // A picture that fails the checks is dropped and logged, leaving the queue as it was.
    if (picture == nullptr || !PictureUsable(*picture)) {
        VYM_WARN("picture dropped(hdl:%lld)", handle);
        return;
    }
    const int width = picture->nWidth;
    const int height = picture->nHeight;
    // Odd sizes round down: a 1281 by 721 picture copies 640 chroma bytes per row from 360 rows.
    const int halfWidth = width / 2;
    const int chromaRows = height / 2;

    VideoData frame;
    frame.nWidth = width;
    frame.nHeight = height;
    frame.oY.reserve(width * height);
    frame.oU.reserve(halfWidth * chromaRows);
    frame.oV.reserve(halfWidth * chromaRows);
    // Rows are copied one by one because the line size may exceed the width; the padding is left
    // out, so oY ends up exactly width times height bytes.
    for (int row = 0; row < height; ++row) {
        const auto* line = picture->pData[0] + static_cast<std::ptrdiff_t>(row) * picture->nLineSize[0];
        frame.oY.append(reinterpret_cast<const char*>(line), width);
    }
    for (int row = 0; row < chromaRows; ++row) {
        const auto* lineU = picture->pData[1] + static_cast<std::ptrdiff_t>(row) * picture->nLineSize[1];
        const auto* lineV = picture->pData[2] + static_cast<std::ptrdiff_t>(row) * picture->nLineSize[2];
        frame.oU.append(reinterpret_cast<const char*>(lineU), halfWidth);
        frame.oV.append(reinterpret_cast<const char*>(lineV), halfWidth);
    }
    frame.nValid = 1;
    // The frame is copied into the queue, so the decoder's planes are not referenced after the
    // return.
    pane->EnqueueVideoData(frame);
}

// The frame queue and the play state each get their own recursive mutex, so queue access never
// waits for a running start or stop.
CPlayCtrl::CPlayCtrl(int outputKind)
    : m_nOutputKind(outputKind),
      m_pPlayMutex(std::make_unique<std::recursive_mutex>()),
      m_pQueueMutex(std::make_unique<std::recursive_mutex>())
{}

CPlayCtrl::~CPlayCtrl()
{
    // The sequence thread steps into this pane: it ends before the pane's members go.
    RetireSeqDisplay();
    ReleaseSeqDisplays();
    m_hWnd = nullptr;
    m_pPlayer = nullptr;
}

void CPlayCtrl::EnqueueVideoData(const VideoData& frame)
{
    // The timestamp is taken before the lock, so it records arrival rather than time spent waiting
    // for the lock.
    const qint64 now = QueueClockUs();
    std::lock_guard<std::recursive_mutex> lock(*m_pQueueMutex);
    m_oFrameQueue.enqueue(frame);
    m_oFrameQueue.last().llQueuedUs = now;
    // The oldest frames go first: with a cap of N, the frame that makes N+1 pushes out the oldest
    // one and counts one lost frame.
    while (m_oFrameQueue.size() > kMaxQueuedFrames) {
        m_oFrameQueue.dequeue();
        ++m_llLostFrames;
    }
}

void CPlayCtrl::DequeueVideoData(VideoData& out)
{
    out.nValid = 0;
    // The play type is read before the queue lock; a type change racing with the call only affects
    // which drain rule applies.
    const int playType = m_nPlayType.load();
    const bool live = playType == MURV_PLAY_LIVE || playType == MURV_PLAY_SEQUENCE;
    std::lock_guard<std::recursive_mutex> lock(*m_pQueueMutex);
    if (m_oFrameQueue.isEmpty()) {
        return;
    }
    if (live) {
        // Live and sequence panes show only the newest frame: with 3 queued, the last is returned,
        // the queue is emptied and 2 are counted stale.
        m_llStaleFrames += m_oFrameQueue.size() - 1;
        out = m_oFrameQueue.last();
        m_oFrameQueue.clear();
    } else {
        // Other play types drain one frame per call, oldest first, so no recorded frame is
        // skipped.
        out = m_oFrameQueue.dequeue();
    }
    out.nValid = 1;
}

long long CPlayCtrl::LostFrameCount() const
{
    return m_llLostFrames.load();
}

long long CPlayCtrl::StaleFrameCount() const
{
    return m_llStaleFrames.load();
}

void CPlayCtrl::ClearVideoData()
{
    std::lock_guard<std::recursive_mutex> lock(*m_pQueueMutex);
    m_oFrameQueue.clear();
}

int CPlayCtrl::QueuedFrameCount() const
{
    std::lock_guard<std::recursive_mutex> lock(*m_pQueueMutex);
    return m_oFrameQueue.size();
}

int CPlayCtrl::StartPlay(int groupId, int devId, void* window, int streamId)
{
    VYM_DEBUG("CPlayCtrl::StartPlay enter[hWnd:%p]", window);
    const CSeqRelease release{this};
    CPaneLockScope lock(m_pPlayMutex.get());
    // The right is checked against the group-and-device camera id before any stream work; 2026 is
    // returned without touching the pane.
    if (CSession::QueryUserPermission(kRightLiveView, CCommonUtil::MakeCameraId(groupId, devId)) == 0) {
        VYM_DEBUG("CSession Error noprivilege!");
        return 2026;
    }
    return StartLive(groupId, devId, window, streamId);
}

int CPlayCtrl::ReopenLive(int groupId, int devId, void* window, int streamId)
{
    VYM_DEBUG("CPlayCtrl::ReopenLive enter[hWnd:%p]", window);
    const CSeqRelease release{this};
    CPaneLockScope lock(m_pPlayMutex.get());
    // The worker read the pane without its lock: a stop or another start since then wins.
    if (!WaitsForStream(groupId, devId)) {
        return kNotWaiting;
    }
    const int result = StartLive(groupId, devId, window, streamId);
    if (result != 0) {
        // Tried again at the next scan.
        SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
    }
    return result;
}

int CPlayCtrl::ReopenPlayback(int groupId, int devId)
{
    const CSeqRelease release{this};
    CPaneLockScope lock(m_pPlayMutex.get());
    if (!WaitsForStream(groupId, devId)) {
        return kNotWaiting;
    }
    // Playback restarts at the pane's stored last played time through the time-based StartPlay
    // overload.
    const int result = StartPlay(m_nLastPlayedTime.load(), 0);
    if (result != 0) {
        SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
    }
    return result;
}

bool CPlayCtrl::WaitsForStream(int groupId, int devId) const
{
    // All three must match: a pane that moved to another camera or left the requested state is no
    // longer waiting.
    return m_nPlayType.load() == MURV_PLAY_LIVE_REQUESTED && m_nGroupId.load() == groupId && m_nDevId.load() == devId;
}

int CPlayCtrl::StartLive(int groupId, int devId, void* window, int streamId)
{
    VYM_DEBUG("Call CPlayCtrl::StartPlay[devid:%d hWnd:%p stream:%d]", devId, window, streamId);

    bool stopped = false;
    const int playType = m_nPlayType.load();
    // Idle and requested panes hold no running play, so only other types are stopped first;
    // stopped records this for the group check below.
    if (playType != MURV_PLAY_IDLE && playType != MURV_PLAY_LIVE_REQUESTED) {
        StopPlay(1);
        stopped = true;
    }
    // The request is stored before any check, so a later ReplayLive or ReopenLive can retry it
    // with the same group, device, window and stream.
    m_nStreamId = streamId;
    m_nGroupId = groupId;
    m_nDevId = devId;
    m_hWnd = window;
    m_bPlaying = 0;

    int inGroup = 0;
    CGroupManager::CameraInGroup(groupId, devId, inGroup);
    // A camera outside the group answers 0 with no stream opened; the pane is stopped unless the
    // first step already did so.
    if (inGroup == 0) {
        if (!stopped) {
            StopPlay(1);
        }
        return 0;
    }

    CRefAutoPtr<CDevice> device = FindDevice(devId);
    auto* camera = dynamic_cast<CCamDevice*>(device.Get());
    if (camera == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        return 8;
    }

    unsigned int streamCount = 0;
    camera->GetMaxStreamCount(&streamCount);
    // The requested stream is clamped to the camera's count, and on success the stored id becomes
    // the clamped value.
    const int stream = BoundStreamId(streamId, streamCount);
    const int protocol = CSysConfig::GetInstance()->GetSysConfigItem("VideoProto");

    // Output kind 1 panes and cameras served by a device from QuerySmsDevice return 4 before any
    // stream opens; m_nSmsId keeps that device for StopPlay.
    if (m_nOutputKind == 1) {
        return 4;
    }
    m_nSmsId = CGroupManager::QuerySmsDevice(groupId, devId);
    if (m_nSmsId != -1) {
        return 4;
    }

    const std::string deviceName = camera->GetDevInfo().m_strName;
    int result = 0;
    const std::string url = camera->GetStreamUrl(stream, protocol);
    if (url.empty()) {
        // No stream URL leaves the pane requested with 5023, which is still written to the
        // operation log below.
        SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
        result = 5023;
        VYM_DEBUG("GetStreamUrl(devid:%d, streamID:%d) Fail", devId, stream);
    } else {
        // The pane is marked live before the open, so status observers see it while StartRealplay
        // runs.
        SetPlayStatus(MURV_PLAY_LIVE);
        m_bPlaying = 0;
        long long handle = -1;
        result = camera->StartRealplay(stream, protocol, window, &handle);
        // The handle is stored even on failure; the failure branch below resets it to -1.
        m_lStreamHandle = handle;
        m_pPlayer = camera->GetPlayer();
    }
    // Both outcomes are logged under the camera's name before the result is checked.
    WriteOperationLog(result, LOGMSG_LIVE_START, deviceName);

    if (result != 0) {
        VYM_ERROR("device(%d:%s) OpenRealStream failed", devId, deviceName.c_str());
        m_lStreamHandle = -1;
        SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
        return result;
    }
    if (m_pPlayer == nullptr) {
        VYM_ERROR("player not ready");
        return 8;
    }
    // Frames go to GetVideoDataHandler, which finds this pane by the stored handle.
    m_pPlayer->SetDecodeVideoCallback(m_lStreamHandle.load(), GetVideoDataHandler, 1, this);
    m_pPlayer->SetRenderScale(window, m_nRenderScale);

    m_nStreamId = stream;
    // A camera logout that ran while the stream opened has closed it already; the stream-off
    // report may have missed this pane, which had not stored the handle yet.
    if (!StreamOpenAt(camera, m_lStreamHandle.load())) {
        VYM_ERROR("device(%d:%s) stream closed while it opened", devId, deviceName.c_str());
        m_lStreamHandle = -1;
        SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
        // DEV_STATE_OFFLINE tells the caller the stream closed during the open, and the pane waits
        // as requested.
        return DEV_STATE_OFFLINE;
    }
    // Set again so a second status event goes out now that the stream is confirmed open.
    SetPlayStatus(MURV_PLAY_LIVE);
    VYM_DEBUG("StartPlay(devid:%d) succeed", devId);
    VYM_DEBUG("CPlayCtrl::StartPlay leave[hWnd:%p]", window);
    return 0;
}

int CPlayCtrl::OnStreamOff(long long streamHandle, int reason)
{
    const CSeqRelease release{this};
    CPaneLockScope lock(m_pPlayMutex.get());
    // Only a live pane on the same handle reacts; a late report for an earlier stream returns 8
    // and leaves the pane alone.
    if (m_nPlayType.load() != MURV_PLAY_LIVE || m_lStreamHandle.load() != streamHandle) {
        return 8;
    }
    VYM_INFO("stream off, pane disconnected(Stmhdl:%lld devid:%d)", streamHandle, m_nDevId.load());
    // The stream is gone with the camera's login: nothing is left to stop later.
    m_lStreamHandle = -1;
    // Queued frames of the dead stream are dropped so the display does not show them after the
    // disconnect.
    ClearVideoData();
    SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
    if (reason == kCameraDeleted) {
        // Without a stream the stop closes nothing and only returns the pane to idle.
        StopPlay(1);
    }
    return 0;
}

int CPlayCtrl::ReplayLive(int devId)
{
    const CSeqRelease release{this};
    CPaneLockScope lock(m_pPlayMutex.get());
    // Only output kind 0 panes showing this device are replayed.
    if (m_nDevId.load() != devId || m_nOutputKind != 0) {
        return 8;
    }
    const int playType = m_nPlayType.load();
    if (playType == MURV_PLAY_LIVE) {
        CRefAutoPtr<CDevice> device = FindDevice(devId);
        // A live pane whose camera still holds the stream needs nothing and answers 8.
        if (StreamOpenAt(dynamic_cast<CCamDevice*>(device.Get()), m_lStreamHandle.load())) {
            return 8;
        }
        // Its stream closed and the report has not reached the pane yet.
        m_lStreamHandle = -1;
        SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
    } else if (playType != MURV_PLAY_LIVE_REQUESTED) {
        return 8;
    }
    VYM_INFO("replay stream(DevId:%d)", devId);
    // StartPlay takes the play mutex again, which works because it is recursive, and checks the
    // live-view right once more.
    return StartPlay(m_nGroupId.load(), devId, m_hWnd.load(), m_nStreamId.load());
}

int CPlayCtrl::StopPlay(int reason)
{
    VYM_DEBUG("CPlayCtrl::StopPlay enter[hdl:%lld]", m_lStreamHandle.load());
    const CSeqRelease release{this};
    CPaneLockScope lock(m_pPlayMutex.get());
    // Stopped once this thread holds no pane lock: a running step waits for that lock.
    RetireSeqDisplay();
    // Reason 1 on an output kind 1 pane also clears the wall's sequence state for the pane's
    // decoder channel.
    if (reason == 1 && m_nOutputKind == 1) {
        ForgetTvwallSeqDisplay();
    }
    const long long handle = m_lStreamHandle.load();
    VYM_DEBUG("call CPlayCtrl::StopPlay ulStreamHandle:%lld", handle);

    const int playType = m_nPlayType.load();
    // An idle pane returns 0 without touching its stored state, so repeated stops are no-ops.
    if (playType == MURV_PLAY_IDLE) {
        VYM_WARN("play already stopped");
        return 0;
    }
    // Local recording, digital zoom, sound and talk end before the stream closes.
    if (m_bLocalRecord.load() != 0) {
        StopLocalRecord();
        m_bLocalRecord = 0;
        VYM_DEBUG("local record stopped");
    }
    if (m_nZoomMode == 1) {
        DigitalZoom(0, nullptr);
        m_bZoomActive = 0;
        m_bDigitalZoom = 0;
        // All zoom rectangles are zeroed so a later zoom starts from an empty state.
        m_oClientRect = tagVyRect{};
        m_oZoomRect = tagVyRect{};
        m_oReqZoomRect = tagVyRect{};
        VYM_DEBUG("digital zoom stopped");
    }
    void* const window = m_hWnd.load();
    // The pane's sound and talk end with its stream.
    CVoiceManager* voice = CVoiceManager::GetInstance();
    voice->StopSoundOf(handle, 0, nullptr);
    voice->StopTalkOf(window, nullptr);
    // -1 marks no zoom mode, so a later stop skips the zoom block.
    m_nZoomMode = -1;

    const int devId = m_nDevId.load();
    CRefAutoPtr<CDevice> device = FindDevice(devId);
    // camera is null when the device is gone or is not a camera; the cases below then skip the
    // device call and still log.
    auto* camera = dynamic_cast<CCamDevice*>(device.Get());

    switch (playType) {
        case MURV_PLAY_LOCAL_RECORD:
        case MURV_PLAY_FILE: {
            if (m_pPlayer == nullptr) {
                VYM_ERROR("player not ready");
                return 8;
            }
            // A failed window stop is only logged; the file stream is closed anyway.
            if (m_pPlayer->StopPlay(window) != 0) {
                VYM_ERROR("StopPlay failed");
            }
            const int result = m_pPlayer->CloseFileStream(handle);
            VYM_DEBUG("file or local record play stopped");
            WriteOperationLog(result, LOGMSG_FILEPLAY_STOP, std::string());
            break;
        }
        case MURV_PLAY_REMOTE_RECORD: {
            if (m_pPlayer == nullptr) {
                VYM_ERROR("player not ready");
                return 8;
            }
            int result = 0;
            if (m_nOutputKind == 0) {
                result = m_pPlayer->StopPlay(window);
                if (result != 0) {
                    VYM_ERROR("StopPlay failed");
                }
            }
            // Only the low byte names the source: a record kind of 0x0104 is read as 4.
            const int source = m_nRecordKind & 0xFF;
            auto* vodrelCamera = dynamic_cast<CVodrelCamera*>(device.Get());
            // A device-sourced recording needs the camera; without it the stop returns 8 with the
            // pane state unchanged.
            if (source == kRecordSourceDevice) {
                if (vodrelCamera == nullptr) {
                    VYM_ERROR("device(id:%d) not found", devId);
                    return 8;
                }
                vodrelCamera->StopVodStream(handle);
            } else if (source == kRecordSourceVodrel) {
                if (vodrelCamera != nullptr) {
                    result = vodrelCamera->StopVodStream(handle);
                }
            } else {
                VYM_WARN("unsupported record source(%d)", source);
            }
            VYM_DEBUG("remote record play stopped");
            WriteOperationLog(result, LOGMSG_PLAYBACK_STOP, std::string());
            break;
        }
        case MURV_PLAY_LIVE: {
            int result = 0;
            if (m_nOutputKind == 1) {
                if (camera != nullptr) {
                    camera->StopMediaStream(handle);
                }
            } else {
                // A pane served through a QuerySmsDevice device returns 4 and keeps its state.
                if (m_nSmsId != -1) {
                    return 4;
                }
                if (camera != nullptr) {
                    result = camera->StopRealplay(handle);
                }
                VYM_DEBUG("live or capture play stopped,devID:%d,%d", devId, result);
            }
            WriteOperationLog(result, LOGMSG_LIVE_STOP, std::string());
            break;
        }
        case MURV_PLAY_SEQUENCE: {
            // The stream of the camera the sequence shows now.
            if (m_nOutputKind == 1 && camera != nullptr) {
                camera->StopMediaStream(handle);
            }
            int result = 0;
            // Here the device is looked up again from the stored group and device rather than
            // taken from m_nSmsId.
            if (CGroupManager::QuerySmsDevice(m_nGroupId.load(), devId) != -1) {
                return 4;
            }
            if (camera != nullptr) {
                result = camera->StopRealplay(handle);
            }
            VYM_DEBUG("sequence display stopped");
            WriteOperationLog(result, LOGMSG_LIVE_STOP, std::string());
            break;
        }
        case MURV_PLAY_LIVE_REQUESTED: {
            // A requested pane without a handle has nothing to close.
            if (handle == -1) {
                break;
            }
            if (m_nOutputKind == 1 && camera != nullptr) {
                camera->StopMediaStream(handle);
            }
            // 8 is what gets logged when the camera is gone and no stop ran.
            int result = 8;
            if (CGroupManager::QuerySmsDevice(m_nGroupId.load(), devId) != -1) {
                return 4;
            }
            if (camera != nullptr) {
                result = camera->StopRealplay(handle);
            }
            VYM_DEBUG("live or capture play stopped");
            WriteOperationLog(result, LOGMSG_LIVE_STOP, std::string());
            break;
        }
        default:
            VYM_WARN("invalid play type(%d)", playType);
            break;
    }

    // For output kind 1, which returns before the reset, this is the only change to the device id.
    if (device.Get() == nullptr) {
        m_nDevId = -1;
    }
    // Output kind 1 panes return 4 here without the reset, so their play type and handle stay as
    // they were.
    if (m_nOutputKind == 1) {
        return 4;
    }
    // ResetPane sets the type to idle without an event; SetPlayStatus then sends the idle event.
    ResetPane();
    SetPlayStatus(MURV_PLAY_IDLE);
    VYM_DEBUG("StopPlay succeed");
    VYM_DEBUG("CPlayCtrl::StopPlay leave[hdl:%lld]", handle);
    return 0;
}

int CPlayCtrl::BoundStreamId(int streamId, unsigned int streamCount)
{
    // The unsigned cast sends negative ids to the top: with 2 streams, 1 stays 1, while 5 and -1
    // both become 1.
    if (static_cast<unsigned int>(streamId) < streamCount) {
        return streamId;
    }
    // A camera that reports no streams still has its first one.
    return streamCount == 0 ? 0 : static_cast<int>(streamCount - 1);
}

void CPlayCtrl::ResetPane()
{
    ClearVideoData();
    m_nPlaySpeed = 9;
    m_bPause = 0;
    m_bPlaying = 0;
    m_lstRecord.clear();
    m_oCurRecord.m_oUrl.Clear();
    m_oCurRecord.m_nBeginTime = 0;
    m_oCurRecord.m_nEndTime = 0;
    m_nPlayType = MURV_PLAY_IDLE;
    m_pPlayer = nullptr;
    m_lStreamHandle = -1;
    m_nSmsId = -1;
    m_nDevId = -1;
    m_nGroupId = -1;
    m_bOpticsZoom = 0;
    // 255 is the automatic stream code the layouts also use.
    m_nStreamId = 255;
}

void CPlayCtrl::SetPlayStatus(int playType)
{
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pPlayMutex);
        m_nPlayType = playType;
        // Idle and requested count as not playing; every other type counts as playing.
        m_bPlaying = playType == MURV_PLAY_IDLE || playType == MURV_PLAY_LIVE_REQUESTED ? 0 : 1;
        // Losing the stream also ends local recording, since nothing is left to record.
        if (playType == MURV_PLAY_LIVE_REQUESTED && m_bLocalRecord.load() != 0) {
            StopLocalRecord();
            m_bLocalRecord = 0;
        }
    }
    const auto window = static_cast<long long>(reinterpret_cast<std::intptr_t>(m_hWnd.load()));
    // The event goes out after the play lock is released, with the window handle as an integer key
    // and the unused fields -1.
    sm_oEventSubject.Notify(CEventBean(kEventPlayStatus, window, playType, -1, -1));
}

void CPlayCtrl::SetPlaying(int playing)
{
    m_bPlaying = playing;
}

int CPlayCtrl::IsPlaying() const
{
    return m_bPlaying.load();
}

void CPlayCtrl::AttachObserver(IObserver<CEventBean>* observer)
{
    sm_oEventSubject.Attach(observer);
}

void CPlayCtrl::DetachObserver(IObserver<CEventBean>* observer)
{
    sm_oEventSubject.Detach(observer);
}

int CPlayCtrl::GetPlayStatus(int* status) const
{
    const int playType = m_nPlayType.load();
    if (status != nullptr) {
        *status = playType;
    }
    return playType;
}

int CPlayCtrl::GetPlayType() const
{
    return m_nPlayType.load();
}

int CPlayCtrl::GetCurrentDevId() const
{
    return m_nDevId.load();
}

int CPlayCtrl::GetCurrentGroupId() const
{
    return m_nGroupId.load();
}

int CPlayCtrl::GetCurrentStreamId() const
{
    return m_nStreamId.load();
}

int CPlayCtrl::GetManualStream() const
{
    return m_bManualStream.load();
}

void CPlayCtrl::SetManualStream(int manual)
{
    // These setters take the pane lock so they never change state in the middle of a start or
    // stop.
    CPaneLockScope lock(m_pPlayMutex.get());
    m_bManualStream = manual;
}

void CPlayCtrl::SetStreamResult(int result)
{
    CPaneLockScope lock(m_pPlayMutex.get());
    m_nLastResult = result;
}

long long CPlayCtrl::GetCurrentStreamHandle() const
{
    return m_lStreamHandle.load();
}

void CPlayCtrl::SetCurrentStreamHandle(long long streamHandle)
{
    m_lStreamHandle = streamHandle;
}

bool CPlayCtrl::CheckStreamHandle(long long streamHandle) const
{
    return m_lStreamHandle.load() == streamHandle;
}

void* CPlayCtrl::GetWindow() const
{
    return m_hWnd.load();
}

void CPlayCtrl::GetPauseStatus(int* status) const
{
    if (status != nullptr) {
        *status = m_bPause.load();
    }
}

void CPlayCtrl::SetSoundStatus(int sound)
{
    m_bSound = sound;
}

int CPlayCtrl::GetSoundStatus() const
{
    return m_bSound.load();
}

int CPlayCtrl::SetLocalRecordStatus(int recording)
{
    m_bLocalRecord = recording;
    return 0;
}

int CPlayCtrl::GetLocalRecordStatus() const
{
    return m_bLocalRecord.load();
}

int CPlayCtrl::GetCurrentIvaState() const
{
    return m_nIvaState.load();
}

int CPlayCtrl::GetIvaState(int& state) const
{
    state = m_nIvaState.load();
    return 0;
}

int CPlayCtrl::GetDcChlId(unsigned long long& channelId) const
{
    // Either part unset gives the all-ones id and 1.
    if (m_nDcId == -1 || m_nDcChannel == -1) {
        channelId = ~0ULL;
        return 1;
    }
    channelId = CCommonUtil::MakeCameraId(m_nDcId, m_nDcChannel);
    return 0;
}

void CPlayCtrl::ForgetTvwallSeqDisplay() const
{
    // The wall keeps its own sequence state per decoder screen; a closed pane must not leave it behind.
    unsigned long long channel = 0;
    GetDcChlId(channel);
    // The wall's windows and their sequence state belong to the facade.
    CTvwallWndBean window;
    window.m_llCameraKey = static_cast<long long>(channel);
    IServiceHost* service = VymServiceHost();
    // The wall's sequence state is cleared only when a wall window has this channel.
    if (service->TvwallGetTvwallWndByChlId(window) == 0) {
        service->TvwallCleanSeqDisplayInfo(window.m_nWallId);
    }
}

int CPlayCtrl::GetDcScreenIndex() const
{
    return m_nDcScreen;
}

int CPlayCtrl::GetOutputKind() const
{
    return m_nOutputKind;
}

bool CPlayCtrl::IsPlayFinished() const
{
    std::lock_guard<std::recursive_mutex> lock(*m_pPlayMutex);
    // Finished means there is no current record URL, which ResetPane also produces.
    return m_oCurRecord.m_oUrl.IsEmpty();
}

int CPlayCtrl::GetLastPlayedTime() const
{
    return m_nLastPlayedTime;
}

void CPlayCtrl::SetContentsRect(const QRect& rect)
{
    // The contents rectangle has its own plain mutex, so rectangle updates never wait for the play
    // lock.
    std::lock_guard<std::mutex> lock(m_oRectMutex);
    m_oContentsRect = rect;
}

QRect CPlayCtrl::GetContentsRect() const
{
    std::lock_guard<std::mutex> lock(m_oRectMutex);
    return m_oContentsRect;
}
