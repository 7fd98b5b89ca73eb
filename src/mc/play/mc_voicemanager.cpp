/*
 * Keeps the process's single voice state: a talk with one camera, a set of broadcasting cameras,
 * or the sound of one playing pane. Each public call runs its Locked worker through RunLocked,
 * handing it a Pending. The workers change state, start or stop the camera or player, and collect
 * status notices and a mic-reapply flag in the Pending instead of notifying. Update and
 * OnStatusReport show the pattern: take m_oMutex, fill a Pending, release, then Deliver. Starting
 * one voice first stops the kind active before, and device events and player status reports drop
 * whatever a vanished or failing device carried.
 */
#include "mc/play/mc_voicemanager.h"

#include "common/api_log.h"
#include "common/common_ref.h"
#include "common/common_singleton.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_player.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_volumectrl.h"
#include "mc/users/mc_sysconfig.h"
#include "util/api_util.h"

#include <algorithm>

// Set once by GetInstance and never reset.
std::atomic<CVoiceManager*> CVoiceManager::sm_pInstance{nullptr};
std::mutex CVoiceManager::sm_oInstanceMutex;
// Static, so observers stay attached independently of the instance; the destructor clears it.
CSubject<CVoiceStatusBean> CVoiceManager::sm_oVoiceStatusSubject;

namespace {

// Event values read in Update: type 0 carries a device state in p1, and type 17 with p1 2 reports
// a deleted device.
constexpr int kEventDeviceState = 0;
constexpr int kEventDeviceList = 17;
constexpr long long kDeviceDeleted = 2;
// The speed value a pane reports for normal playback; at any other value sound is not started.
constexpr unsigned int kNormalSpeed = 9;
constexpr long long kNoStream = -1;  // a pane's handle while its stream is not open

// The pane playing the stream; none for a pane still waiting for its stream, which has nothing
// to hear. Lock-free pane reads only: the pane may hold its own mutex while calling in.
CPlayCtrl* PaneOfStream(long long streamHandle)
{
    return streamHandle != kNoStream ? CPlayManager::GetInstance()->GetPlayCtrl(streamHandle) : nullptr;
}

// A camera found by device id, held for as long as this lives.
class CameraRef
{
public:
    // Get() is null when the device pointer is null or the device is not a CCamDevice, and every
    // user in this file checks it first.
    explicit CameraRef(int devId)
        : m_oDevice(CDevManager::GetDevice(devId)), m_pCamera(dynamic_cast<CCamDevice*>(m_oDevice.Get()))
    {}
    CCamDevice* Get() const { return m_pCamera; }

private:
    CRefAutoPtr<CDevice> m_oDevice;
    CCamDevice* m_pCamera;
};

// The configured audio coding goes to the camera's player before a talk or broadcast opens.
void PassAudioCoding(CCamDevice* camera)
{
    // A camera without a player is left as it is, and the start still goes ahead.
    IPlayer* player = camera->GetPlayer();
    if (player == nullptr) {
        return;
    }
    CSysConfig* config = CSysConfig::GetInstance();
    const int format = config->GetSysConfigItem("AudioEncodeFmt");
    const int rate = config->GetSysConfigItem("AudioSampleRate");
    player->SetAudioEncodeParam(static_cast<unsigned int>(format), static_cast<unsigned int>(rate));
}

bool IsUsableState(long long state)
{
    // Only these two states keep a device's voice; any other state reported with event 0 leads to
    // OnDeviceState.
    return state == DEV_STATE_ONLINE || state == DEV_STATE_SERVER_MODE;
}

}  // namespace

CVoiceManager* CVoiceManager::GetInstance()
{
    // Never destroyed: the device manager's subject may still hold it while the process ends.
    return CreateOnce(sm_pInstance, sm_oInstanceMutex, [] { return new CVoiceManager(); });
}

CVoiceManager::~CVoiceManager()
{
    sm_oVoiceStatusSubject.Clear();
}

unsigned long long CVoiceManager::CameraId(int groupId, int devId)
{
    return CCommonUtil::MakeCameraId(groupId, devId);
}

int CVoiceManager::AttachObserver(IObserver<CVoiceStatusBean>* observer)
{
    return sm_oVoiceStatusSubject.Attach(observer);
}

int CVoiceManager::DetachObserver(IObserver<CVoiceStatusBean>* observer)
{
    return sm_oVoiceStatusSubject.Detach(observer);
}

void CVoiceManager::Deliver(const Pending& pending)
{
    // Notices go out in the order the workers queued them, so a stop's notice precedes the notice
    // of the start that followed it.
    for (const CVoiceStatusBean& notice : pending.notices) {
        sm_oVoiceStatusSubject.Notify(notice);
    }
    // Set by the talk start and the broadcast list update, after their handles are stored.
    if (pending.reapplyMic) {
        // The resulting events make the player apply them to the talk handle now stored.
        CVolumeCtrl* volume = CVolumeCtrl::GetInstance();
        if (volume != nullptr) {
            volume->SetMicVolume(volume->GetMicVolume());
            volume->SetMute(volume->IsMute());
        }
    }
}

CVoiceStatusBean CVoiceManager::Snapshot(int talkEnded, int broadcastEnded) const
{
    // Callers hold m_oMutex, so the talk and sound info are copied together; the ended flags mark
    // which voice just stopped.
    CVoiceStatusBean notice;
    notice.m_oTalkInfo = m_oTalkInfo;
    notice.m_oSoundInfo = m_oSoundInfo;
    notice.m_nTalkEnded = talkEnded;
    notice.m_nBroadcastEnded = broadcastEnded;
    return notice;
}

void CVoiceManager::NotifyStatus(int talkEnded, int broadcastEnded) const
{
    CVoiceStatusBean notice;
    {
        // The copy is taken under the lock and sent after it, so observers never run with the lock
        // held.
        std::lock_guard<std::recursive_mutex> lock(m_oMutex);
        notice = Snapshot(talkEnded, broadcastEnded);
    }
    sm_oVoiceStatusSubject.Notify(notice);
}

void CVoiceManager::ClearTalk()
{
    // The group and device ids are shared with the sound state, and ClearSound resets them too.
    m_oTalkInfo = CVoiceInfo();
    m_llTalkStreamHandle = -1;
    m_nGroupId = -1;
    m_nDevId = -1;
}

void CVoiceManager::ClearSound()
{
    m_oSoundInfo = CVoiceInfo();
    m_llSoundStreamHandle = -1;
    m_nGroupId = -1;
    m_nDevId = -1;
}

// ------------------------------------------------------------------ talk

int CVoiceManager::StartTalk(CVoiceInfo& info)
{
    return RunLocked([&](Pending& pending) { return StartTalkLocked(info, pending); });
}

int CVoiceManager::StartTalkLocked(CVoiceInfo& info, Pending& pending)
{
    const int groupId = CCommonUtil::GroupIdOfCameraId(info.m_ullId);
    const int devId = CCommonUtil::DevIdOfCameraId(info.m_ullId);
    VYM_DEBUG("call CVoiceManager::StartTalk[groupid:%d, devid:%d, hwnd:%p]", groupId, devId, info.m_pHandle);
    int result = 0;
    if (m_oTalkInfo.IsValid()) {
        // An identical request returns 0 with the talk untouched and no notice.
        if (m_oTalkInfo == info) {
            return 0;
        }
        // Only one kind is stopped, since each start in this file first stops the kind active
        // before it.
        result = StopTalkLocked(0, pending);
    } else if (!m_mapBroadcast.empty()) {
        result = DelAllBroadcastLocked(pending);
    } else if (m_oSoundInfo.IsValid()) {
        result = StopSoundLocked(0, pending);
    }
    if (result != 0) {
        return result;
    }

    const CameraRef camera(devId);
    if (camera.Get() == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        // 8 is the code this file returns for anything not found; any earlier voice has already
        // been stopped by now.
        return 8;
    }
    PassAudioCoding(camera.Get());
    long long handle = -1;
    // On failure nothing is stored, so the manager is left with no active voice.
    result = camera.Get()->StartVoiceTalk(0, &handle);
    if (result != 0) {
        VYM_ERROR("call CCamDevice::StartVoiceTalk failed(retcode:%d)[groupid:%d, devid:%d]", result, groupId, devId);
        return result;
    }
    m_oTalkInfo = info;
    m_llTalkStreamHandle = handle;
    m_nGroupId = groupId;
    m_nDevId = devId;
    // The mic volume and mute are reapplied only after the new handle is stored above.
    pending.reapplyMic = true;
    pending.notices.push_back(Snapshot(0, 0));
    return 0;
}

int CVoiceManager::StopTalk(int reason)
{
    return RunLocked([&](Pending& pending) { return StopTalkLocked(reason, pending); });
}

int CVoiceManager::StopTalkLocked(int reason, Pending& pending)
{
    VYM_DEBUG("call CVoiceManager::StopTalk[groupid:%d, devid:%d, reason:%d]", m_nGroupId, m_nDevId, reason);
    // With no talk this returns 0 and queues no notice.
    if (!m_oTalkInfo.IsValid()) {
        return 0;
    }
    const long long handle = m_llTalkStreamHandle.load();
    const CameraRef camera(m_nDevId);
    if (camera.Get() == nullptr) {
        // A deleted camera cannot be asked any more; keeping the talk would block every later start.
        VYM_WARN("camera(groupid:%d, devid:%d) not found, talk dropped", m_nGroupId, m_nDevId);
    } else {
        const int result = camera.Get()->StopVoiceTalk(handle);
        if (result != 0) {
            VYM_ERROR("call CCamDevice::StopTalk failed(errcode:%d)[groupid:%d, devid:%d streamhandle:%lld]", result,
                      m_nGroupId, m_nDevId, handle);
        }
    }
    // The talk is cleared even when the camera refused the stop; the refusal is only logged.
    ClearTalk();
    // reason becomes the notice's talk-ended value: OnStatusReport passes 1, and the other callers
    // here pass 0.
    pending.notices.push_back(Snapshot(reason, 0));
    return 0;
}

int CVoiceManager::IsTalk() const
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    return m_oTalkInfo.IsValid() ? 1 : 0;
}

CVoiceInfo CVoiceManager::GetTalkInfo() const
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    return m_oTalkInfo;
}

CVoiceInfo CVoiceManager::GetSoundInfo() const
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    return m_oSoundInfo;
}

long long CVoiceManager::GetTalkStreamHandle() const
{
    // Read without taking m_oMutex.
    return m_llTalkStreamHandle.load();
}

long long CVoiceManager::GetSoundStreamHandle() const
{
    return m_llSoundStreamHandle.load();
}

// ------------------------------------------------------------------ broadcast

int CVoiceManager::SetBroadcastList(std::list<unsigned long long>& cameras)
{
    return RunLocked([&](Pending& pending) { return SetBroadcastListLocked(cameras, pending); });
}

int CVoiceManager::SetBroadcastListLocked(const std::list<unsigned long long>& cameras, Pending& pending)
{
    VYM_DEBUG("call CVoiceManager::SetBroadcastList[count:%d]", static_cast<int>(cameras.size()));
    int result = 0;
    // A talk or pane sound is stopped whole; only an existing broadcast set is trimmed to the
    // cameras still listed.
    if (m_oTalkInfo.IsValid()) {
        result = StopTalkLocked(0, pending);
    } else if (m_oSoundInfo.IsValid()) {
        result = StopSoundLocked(0, pending);
    } else {
        for (auto it = m_mapBroadcast.begin(); it != m_mapBroadcast.end();) {
            if (std::find(cameras.begin(), cameras.end(), it->first) != cameras.end()) {
                ++it;
                continue;
            }
            // erase=0 makes DelBroadcast leave the entry, and the loop erases it itself so that
            // its iterator stays valid.
            result = DelBroadcast(it, 0, 0, pending);
            if (result != 0) {
                return result;
            }
            it = m_mapBroadcast.erase(it);
        }
    }
    if (result != 0) {
        return result;
    }
    // Cameras already broadcasting keep their handles. A failing add returns at once, leaving the
    // cameras added so far in the map and skipping the mic reapply.
    for (unsigned long long cameraId : cameras) {
        if (m_mapBroadcast.count(cameraId) != 0) {
            continue;
        }
        result = AddBroadcast(cameraId);
        if (result != 0) {
            return result;
        }
    }
    // Set even for an empty list, once every add succeeded.
    pending.reapplyMic = true;
    return 0;
}

int CVoiceManager::GetBroadcastList(std::list<unsigned long long>& cameras) const
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    // Cleared first, so the list holds exactly the current broadcast set.
    cameras.clear();
    for (const auto& entry : m_mapBroadcast) {
        cameras.push_back(entry.first);
    }
    return 0;
}

int CVoiceManager::AddBroadcast(unsigned long long cameraId)
{
    const int groupId = CCommonUtil::GroupIdOfCameraId(cameraId);
    const int devId = CCommonUtil::DevIdOfCameraId(cameraId);
    VYM_DEBUG("call CVoiceManager::AddBroadcast[groupid:%d, devid:%d]", groupId, devId);
    const CameraRef camera(devId);
    if (camera.Get() == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        return 8;
    }
    PassAudioCoding(camera.Get());
    long long handle = -1;
    const int result = camera.Get()->StartVoiceBroadcast(0, &handle);
    if (result != 0) {
        VYM_ERROR("call CCamDevice::StartVoiceBroadcast failed(retcode:%d)[groupid:%d, devid:%d]", result, groupId,
                  devId);
        return result;
    }
    // Inserted only after the device accepted, keeping the handle that is later used to stop it
    // and to match status reports.
    m_mapBroadcast.emplace(cameraId, handle);
    return 0;
}

int CVoiceManager::DelBroadcast(BroadcastMap::iterator& entry, int erase, int notify, Pending& pending)
{
    const int groupId = CCommonUtil::GroupIdOfCameraId(entry->first);
    const int devId = CCommonUtil::DevIdOfCameraId(entry->first);
    const long long handle = entry->second;
    VYM_DEBUG("call CVoiceManager::DelBroadcast[groupid:%d, devid:%d streamhandle:%lld]", groupId, devId, handle);
    const CameraRef camera(devId);
    if (camera.Get() == nullptr) {
        // A deleted camera cannot be asked any more; a kept entry would block every later start.
        VYM_WARN("camera(groupid:%d, devid:%d) not found, broadcast dropped", groupId, devId);
    } else {
        const int result = camera.Get()->StopVoiceBroadcast(handle);
        if (result != 0) {
            VYM_ERROR("call CCamDevice::StopVoiceBroadcast failed(errcode:%d)[groupid:%d, devid:%d streamhandle:%lld]",
                      result, groupId, devId, handle);
        }
    }
    // Only OnStatusReport passes erase=1; the loops pass 0 and erase through their own iterator.
    if (erase == 1) {
        m_mapBroadcast.erase(entry);
    }
    // notify=1 queues a notice with the broadcast-ended flag set.
    if (notify != 0) {
        pending.notices.push_back(Snapshot(0, 1));
    }
    // Always 0: a missing camera or a refused stop is only logged.
    return 0;
}

int CVoiceManager::DelAllBroadcast()
{
    return RunLocked([&](Pending& pending) { return DelAllBroadcastLocked(pending); });
}

int CVoiceManager::DelAllBroadcastLocked(Pending& pending)
{
    VYM_DEBUG("call CVoiceManager::DelAllBroadcast[count:%d]", static_cast<int>(m_mapBroadcast.size()));
    // Every entry is stopped and removed, and no notice is queued here.
    for (auto it = m_mapBroadcast.begin(); it != m_mapBroadcast.end();) {
        const int result = DelBroadcast(it, 0, 0, pending);
        if (result != 0) {
            return result;
        }
        it = m_mapBroadcast.erase(it);
    }
    return 0;
}

int CVoiceManager::IsBroadcast() const
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    return m_mapBroadcast.empty() ? 0 : 1;
}

// ------------------------------------------------------------------ pane sound

// The stops that precede a sound start. done is set when the sound asked for is on already.
int CVoiceManager::StopOthersForSound(long long streamHandle, int reopen, Pending& pending, bool& done)
{
    // done stays false when reopen is set. Example: with sound already on stream 5, a start on 5
    // with reopen 0 returns 0 untouched, while reopen 1 runs the player's StartSound on 5 again
    // without a stop.
    done = false;
    if (m_oSoundInfo.IsValid()) {
        if (m_llSoundStreamHandle.load() == streamHandle) {
            done = reopen == 0;
            return 0;
        }
        return StopSoundLocked(0, pending);
    }
    if (m_oTalkInfo.IsValid()) {
        return StopTalkLocked(0, pending);
    }
    if (!m_mapBroadcast.empty()) {
        return DelAllBroadcastLocked(pending);
    }
    return 0;
}

int CVoiceManager::StartSound(CVoiceInfo& info, long long streamHandle, int reopen)
{
    return RunLocked([&](Pending& pending) { return StartSoundLocked(info, streamHandle, reopen, pending); });
}

int CVoiceManager::StartSoundLocked(CVoiceInfo& info, long long streamHandle, int reopen, Pending& pending)
{
    const int groupId = CCommonUtil::GroupIdOfCameraId(info.m_ullId);
    const int devId = CCommonUtil::DevIdOfCameraId(info.m_ullId);
    VYM_DEBUG("call CVoiceManager::StartSound[groupid:%d, devid:%d streamhandle:%lld reopen:%d]", groupId, devId,
              streamHandle, reopen);
    // Refused before another sound, talk or broadcast is stopped.
    CPlayCtrl* pane = PaneOfStream(streamHandle);
    if (pane == nullptr) {
        VYM_ERROR("GetPlayCtrl(%lld) not found", streamHandle);
        return 8;
    }
    const CameraRef camera(devId);
    if (camera.Get() == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        return 8;
    }
    bool done = false;
    int result = StopOthersForSound(streamHandle, reopen, pending, done);
    if (result != 0 || done) {
        return result;
    }
    // Local-record and file plays are heard through the shared CVodrelPlayer, live ones through
    // the camera's own player.
    const int playType = pane->GetPlayType();
    IPlayer* player = playType == MURV_PLAY_LOCAL_RECORD || playType == MURV_PLAY_FILE
                          ? static_cast<IPlayer*>(CVodrelPlayer::GetInstance())
                          : camera.Get()->GetPlayer();
    m_pSoundPlayer = player;
    if (player == nullptr) {
        VYM_ERROR("device's Player not found(devid:%d)", devId);
        // Any voice stopped above stays stopped.
        return 8;
    }
    return StartPaneSound(player, pane, streamHandle, info, groupId, devId, pending);
}

int CVoiceManager::StartPaneSound(IPlayer* player, CPlayCtrl* pane, long long streamHandle, const CVoiceInfo& info,
                                  int groupId, int devId, Pending& pending)
{
    // Starts at normal speed, so a pane that does not write the value counts as normal.
    unsigned int speed = kNormalSpeed;
    pane->GetPlaySpeed(&speed);
    // Sound is heard only at normal speed; at another the choice is recorded all the same.
    if (speed == kNormalSpeed) {
        const int result = player->StartSound(streamHandle);
        if (result != 0) {
            VYM_ERROR("call IPlayer::StartSound failed(retcode:%d)[groupid:%d, devid:%d streamhandle:%lld]", result,
                      groupId, devId, streamHandle);
            // A refused start records nothing; the notice is queued only on success.
            return result;
        }
    }
    m_oSoundInfo = info;
    m_llSoundStreamHandle = streamHandle;
    m_nGroupId = groupId;
    m_nDevId = devId;
    pending.notices.push_back(Snapshot(0, 0));
    return 0;
}

int CVoiceManager::StartFileSound(void* window, long long streamHandle, int reopen)
{
    return RunLocked([&](Pending& pending) { return StartFileSoundLocked(window, streamHandle, reopen, pending); });
}

int CVoiceManager::StartFileSoundLocked(void* window, long long streamHandle, int reopen, Pending& pending)
{
    VYM_DEBUG("call CVoiceManager::StartFileSound[hwnd:%p streamhandle:%lld reopen:%d]", window, streamHandle, reopen);
    CPlayCtrl* pane = PaneOfStream(streamHandle);
    if (pane == nullptr) {
        VYM_ERROR("GetPlayCtrl(%lld) not found", streamHandle);
        return 8;
    }
    bool done = false;
    int result = StopOthersForSound(streamHandle, reopen, pending, done);
    if (result != 0 || done) {
        return result;
    }
    IPlayer* player = CVodrelPlayer::GetInstance();
    m_pSoundPlayer = player;
    // File sound has no camera: group and device -1 mark it, and from them StopSoundLocked picks
    // the file player again.
    return StartPaneSound(player, pane, streamHandle, CVoiceInfo(~0ULL, window), -1, -1, pending);
}

int CVoiceManager::StopSound(int silent)
{
    return RunLocked([&](Pending& pending) { return StopSoundLocked(silent, pending); });
}

int CVoiceManager::StopSoundLocked(int silent, Pending& pending)
{
    const long long handle = m_llSoundStreamHandle.load();
    VYM_DEBUG("call CVoiceManager::StopSound[streamhandle:%lld silent:%d]", handle, silent);
    // There is nothing to stop when no player or no sound is recorded, and no notice is queued.
    if (m_pSoundPlayer == nullptr || !m_oSoundInfo.IsValid()) {
        return 0;
    }
    if (m_nGroupId == -1 && m_nDevId == -1) {
        m_pSoundPlayer = CVodrelPlayer::GetInstance();
    }
    const int result = m_pSoundPlayer->StopSound(handle);
    if (result != 0) {
        VYM_ERROR("call IPlayer::StopSound failed(retcode:%d)[groupid:%d, devid:%d streamhandle:%lld]", result,
                  m_nGroupId, m_nDevId, handle);
    }
    // Cleared even when the player refused, as the talk stop does.
    ClearSound();
    // A non-zero silent stops without a notice; OnStatusReport and the replacing stops pass 0.
    if (silent == 0) {
        pending.notices.push_back(Snapshot(0, 0));
    }
    return 0;
}

int CVoiceManager::StopSoundOf(long long streamHandle, int silent, int* stopped)
{
    int done = 0;
    const int result = RunLocked([&](Pending& pending) {
        // Only the sound on this exact stream is stopped; another pane's sound is left alone, and
        // *stopped reports 0.
        if (!(m_oSoundInfo.IsValid() && m_llSoundStreamHandle.load() == streamHandle)) {
            return 0;
        }
        done = 1;
        return StopSoundLocked(silent, pending);
    });
    // done is written inside the worker, so it is read only after RunLocked has returned.
    if (stopped != nullptr) {
        *stopped = done;
    }
    return result;
}

int CVoiceManager::StopTalkOf(void* window, int* stopped)
{
    int done = 0;
    const int result = RunLocked([&](Pending& pending) {
        // Matched by the talk's window handle.
        if (!(m_oTalkInfo.IsValid() && m_oTalkInfo.m_pHandle == window)) {
            return 0;
        }
        done = 1;
        return StopTalkLocked(0, pending);
    });
    if (stopped != nullptr) {
        *stopped = done;
    }
    return result;
}

int CVoiceManager::IsSound() const
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    return m_oSoundInfo.IsValid() ? 1 : 0;
}

int CVoiceManager::IsSoundPlay(long long streamHandle) const
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    return m_oSoundInfo.IsValid() && m_llSoundStreamHandle.load() == streamHandle ? 1 : 0;
}

// ------------------------------------------------------------------ device events

void CVoiceManager::Update(const CEventBean& event)
{
    VYM_DEBUG("call CVoiceManager::Update(type:%d src:%lld p1:%lld)", event.m_nType, event.m_llObjectId,
              event.m_llParam1);
    // The event's object id is taken as the device id for every event type.
    const int devId = static_cast<int>(event.m_llObjectId);
    Pending pending;
    {
        std::lock_guard<std::recursive_mutex> lock(m_oMutex);
        // Type 17 with p1 2 is a deletion, and type 0 with a state other than online or server
        // mode is a loss; every other event just republishes the status.
        if (event.m_nType == kEventDeviceList && event.m_llParam1 == kDeviceDeleted) {
            ForgetDevice(devId, pending);
        } else if (event.m_nType == kEventDeviceState && !IsUsableState(event.m_llParam1)) {
            OnDeviceState(devId, pending);
        } else {
            pending.notices.push_back(Snapshot(0, 0));
        }
    }
    // Delivered after the lock is released.
    Deliver(pending);
}

// A device that left the usable states: its talk is stopped through the camera, its pane sound
// dropped quietly (the stream has gone with the device), its broadcast entries forgotten.
void CVoiceManager::OnDeviceState(int devId, Pending& pending)
{
    // The talk is matched by the device part of its camera id, the sound by the stored device id.
    if (m_oTalkInfo.IsValid() && CCommonUtil::DevIdOfCameraId(m_oTalkInfo.m_ullId) == devId) {
        const int result = StopTalkLocked(0, pending);
        if (result != 0) {
            VYM_ERROR("call CCamDevice::StopTalk failed(errcode:%d)[devid:%d]", result, devId);
        }
        // Returns at once, because the talk's own stop has queued the notice.
        return;
    }
    if (m_oSoundInfo.IsValid() && m_nDevId == devId) {
        ClearSound();
        // The sound is cleared without a player call and without a notice.
        return;
    }
    for (auto it = m_mapBroadcast.begin(); it != m_mapBroadcast.end();) {
        // The device's broadcast entries are erased without a StopVoiceBroadcast call, unlike in
        // DelBroadcast.
        it = CCommonUtil::DevIdOfCameraId(it->first) == devId ? m_mapBroadcast.erase(it) : std::next(it);
    }
    pending.notices.push_back(Snapshot(0, 0));
}

// A deleted device: what it carried is dropped without calling it, then one notice.
void CVoiceManager::ForgetDevice(int devId, Pending& pending)
{
    // Unlike OnDeviceState, all three kinds are checked, and no match ends the check of the
    // others.
    if (m_oTalkInfo.IsValid() && CCommonUtil::DevIdOfCameraId(m_oTalkInfo.m_ullId) == devId) {
        ClearTalk();
    }
    if (m_oSoundInfo.IsValid() && m_nDevId == devId) {
        ClearSound();
    }
    for (auto it = m_mapBroadcast.begin(); it != m_mapBroadcast.end();) {
        it = CCommonUtil::DevIdOfCameraId(it->first) == devId ? m_mapBroadcast.erase(it) : std::next(it);
    }
    pending.notices.push_back(Snapshot(0, 0));
}

void CVoiceManager::OnStatusReport(unsigned int type, long long streamHandle)
{
    VYM_DEBUG("call CVoiceManager::OnStatusReport(type:%u streamhandle:%lld)", type, streamHandle);
    // 1263 is ignored without a log; of the rest, only 2200, 2202, 2203 and 2205 act on a voice.
    if (type == 1263) {
        return;
    }
    if (type != 2200 && type != 2202 && type != 2203 && type != 2205) {
        VYM_WARN("unparsed error code %u", type);
        return;
    }
    Pending pending;
    {
        std::lock_guard<std::recursive_mutex> lock(m_oMutex);
        // Only the active kind is searched: while broadcasts are present, the talk and sound are
        // not checked.
        if (!m_mapBroadcast.empty()) {
            auto it = std::find_if(
                m_mapBroadcast.begin(), m_mapBroadcast.end(),
                [streamHandle](const BroadcastMap::value_type& entry) { return entry.second == streamHandle; });
            if (it != m_mapBroadcast.end()) {
                // With erase=1 and notify=1 the entry goes, and observers see the broadcast ended.
                DelBroadcast(it, 1, 1, pending);
            } else {
                VYM_WARN("cannot find handle %lld", streamHandle);
            }
        } else if (m_oTalkInfo.IsValid()) {
            if (streamHandle == m_llTalkStreamHandle.load()) {
                // Reason 1 marks the talk as ended by the status report.
                StopTalkLocked(1, pending);
            } else {
                VYM_WARN("cannot find handle %lld", streamHandle);
            }
        } else if (m_oSoundInfo.IsValid() && streamHandle == m_llSoundStreamHandle.load()) {
            // The sound is stopped with a notice, while a handle that matches no sound is ignored
            // without a warning.
            StopSoundLocked(0, pending);
        }
    }
    Deliver(pending);
}
