/*
 * Runs a pane's camera sequence and keeps count of the pane locks the current thread holds.
 * StartPlay builds a CSingleSeqDisplay and makes it current under both the pane lock and
 * m_oSeqMutex, then starts it. StartSeqStep and StopSeqStep take a display pointer and act only
 * while that display is still the current, unretired one. Replacing or ending a sequence moves the
 * current display to a retired list, and ReleaseSeqDisplays stops those threads later, only when
 * this thread holds no pane lock. Switching, interval and stream calls go to the current display,
 * while ChangeStream on a live pane restarts it on the new stream and moves its sound along.
 */
#include "mc/play/mc_playctrl.h"

#include "common/api_log.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_player.h"
#include "mc/play/mc_seqdisplay.h"
#include "mc/play/mc_voicemanager.h"
#include "records/api_data_record.h"
#include "util/api_util.h"

#include <cstdint>

namespace {

// Event code notified by SwitchNext with a pointer to a CMultiPlayStatusBean.
constexpr int kEventMultiPlayStatus = 23;
// Camera types ChangeStream leaves on their current stream.
constexpr int kCloudCameraType = 113;
constexpr int kStreamServerCameraType = 99;

// Pane locks this thread holds, over every pane: a sequence must not be stopped under one.
thread_local int t_nPaneLockDepth = 0;

}  // namespace

// Locks first, then counts; the destructor undoes both in reverse order. The mutex is recursive,
// so nested scopes on one pane each add to the depth.
CPlayCtrl::CPaneLockScope::CPaneLockScope(std::recursive_mutex* mutex) : m_pMutex(mutex)
{
    m_pMutex->lock();
    ++t_nPaneLockDepth;
}

CPlayCtrl::CPaneLockScope::~CPaneLockScope()
{
    --t_nPaneLockDepth;
    m_pMutex->unlock();
}

// Non-zero while any CPaneLockScope is alive on this thread, whichever pane it locked.
int CPlayCtrl::CPaneLockScope::HeldByThisThread()
{
    return t_nPaneLockDepth;
}

std::shared_ptr<CSingleSeqDisplay> CPlayCtrl::CurrentSeqDisplay() const
{
    std::lock_guard<std::mutex> lock(m_oSeqMutex);
    // Returns a shared copy, so the display stays alive for the caller even if it is retired
    // meanwhile.
    return m_pSeqDisplay;
}

bool CPlayCtrl::OwnsSeqDisplay(const CSingleSeqDisplay* display) const
{
    std::lock_guard<std::mutex> lock(m_oSeqMutex);
    // Null, a replaced display or a retired current one all count as not owned.
    return display != nullptr && m_pSeqDisplay.get() == display && display->IsRetired() == 0;
}

int CPlayCtrl::StartSeqStep(const CSingleSeqDisplay* display, int groupId, int devId, void* window, int streamId)
{
    // Taken before the ownership check and held through StartMonitor, so the check stays true
    // while the camera starts.
    CPaneLockScope lock(m_pPlayMutex.get());
    // A live start or a stop may have taken the pane since the step chose its camera.
    if (!OwnsSeqDisplay(display)) {
        VYM_DEBUG("stale sequence step dropped(devid:%d)", devId);
        // A dropped step returns 0, as a normal step would.
        return 0;
    }
    return StartMonitor(groupId, devId, window, MURV_PLAY_SEQUENCE, streamId, 0);
}

int CPlayCtrl::StopSeqStep(const CSingleSeqDisplay* display)
{
    CPaneLockScope lock(m_pPlayMutex.get());
    if (!OwnsSeqDisplay(display)) {
        return 0;
    }
    return StopMonitor(m_nDevId.load());
}

void CPlayCtrl::RetireSeqDisplay()
{
    // Both callers here hold the pane lock. Retire marks the display before it leaves
    // m_pSeqDisplay, so OwnsSeqDisplay fails for it from then on; its thread is stopped only
    // later, in ReleaseSeqDisplays.
    std::lock_guard<std::mutex> lock(m_oSeqMutex);
    if (m_pSeqDisplay) {
        m_pSeqDisplay->Retire();
        m_lstRetiredSeq.push_back(std::move(m_pSeqDisplay));
        m_pSeqDisplay.reset();
    }
}

void CPlayCtrl::EndSeqDisplay()
{
    // Declared before the pane lock, so its destructor runs after the lock scope has ended.
    CSeqRelease release{this};
    CPaneLockScope lock(m_pPlayMutex.get());
    RetireSeqDisplay();
}

void CPlayCtrl::ReleaseSeqDisplays()
{
    // Under any pane lock this does nothing, and the retired displays wait in the list for a later
    // call.
    if (CPaneLockScope::HeldByThisThread() != 0) {
        return;
    }
    std::list<std::shared_ptr<CSingleSeqDisplay>> retired;
    {
        std::lock_guard<std::mutex> lock(m_oSeqMutex);
        // Taken out under m_oSeqMutex and stopped outside it.
        retired.swap(m_lstRetiredSeq);
    }
    for (const auto& display : retired) {
        // The display's own thread never stops itself.
        if (QThread::currentThread() != display.get()) {
            display->StopThread();
        }
    }
}

int CPlayCtrl::StartPlay(int groupId, void* window, int screenId, int streamType, int startIndex)
{
    VYM_DEBUG("call CPlayCtrl::StartPlay[group:%d hwnd:%p]", groupId, window);
    if (m_nPlayType.load() != MURV_PLAY_IDLE) {
        // Any running play is stopped before the new display is built.
        StopPlay(1);
    }
    auto display = std::make_shared<CSingleSeqDisplay>(this, groupId, window, screenId);
    {
        CPaneLockScope lock(m_pPlayMutex.get());
        m_hWnd = window;
        SetPlayStatus(MURV_PLAY_SEQUENCE);
        m_nStreamId = streamType;
        // A sequence started meanwhile by another caller is replaced.
        RetireSeqDisplay();
        // RetireSeqDisplay locks m_oSeqMutex itself and that mutex is not recursive, so this lock
        // may only be taken after it returns.
        std::lock_guard<std::mutex> seqLock(m_oSeqMutex);
        m_pSeqDisplay = display;
    }
    // Called after the pane lock scope ends, so displays retired above can be stopped unless the
    // caller holds another pane lock.
    ReleaseSeqDisplays();
    // Started outside the pane lock; on failure the display stays current and the error is
    // returned.
    const int result = display->StartPlay(streamType, startIndex);
    if (result != 0) {
        VYM_ERROR("single seqdisplay startplay failed(err:%d)", result);
        return result;
    }
    return 0;
}

int CPlayCtrl::SwitchNext(int forward)
{
    VYM_DEBUG("call CPlayCtrl::SwitchNext[%d]", forward);
    const std::shared_ptr<CSingleSeqDisplay> display = CurrentSeqDisplay();
    if (!display) {
        VYM_ERROR("not in seqdisplay cannot switch next");
        return 1;
    }
    // The step's result is stored in m_nLastResult and sent in the event, but the method itself
    // returns 0.
    const int result = forward != 0 ? display->PlayNext() : display->PlayPrev();
    if (result != 0) {
        VYM_ERROR("StartSwitchPlay failed(Retcode:%d)", result);
    }
    m_nLastResult = result;
    const int devId = m_nDevId.load();
    const unsigned long long camera = CCommonUtil::MakeCameraId(m_nGroupId.load(), devId);
    // Lives on the stack; the event passes its address, which is valid only during Notify.
    CMultiPlayStatusBean status(m_hWnd.load(), camera, static_cast<unsigned>(result));
    sm_oEventSubject.Notify(CEventBean(kEventMultiPlayStatus, static_cast<long long>(devId),
                                       static_cast<long long>(reinterpret_cast<std::intptr_t>(&status)),
                                       static_cast<long long>(reinterpret_cast<std::intptr_t>(this)), -1));
    return 0;
}

void CPlayCtrl::SetSwitchInterval(int seconds)
{
    const std::shared_ptr<CSingleSeqDisplay> display = CurrentSeqDisplay();
    if (display) {
        display->SetInterval(seconds);
    }
}

int CPlayCtrl::GetSwitchInterval()
{
    const std::shared_ptr<CSingleSeqDisplay> display = CurrentSeqDisplay();
    // Without a sequence, the default interval is reported.
    return display ? display->GetInterval() : CSeqDisplay::kDefaultInterval;
}

int CPlayCtrl::GetSeqGroupId()
{
    const std::shared_ptr<CSingleSeqDisplay> display = CurrentSeqDisplay();
    if (m_nPlayType.load() == MURV_PLAY_SEQUENCE && display) {
        return display->GetGroupId();
    }
    // Outside a sequence, the pane's own group.
    return m_nGroupId.load();
}

int CPlayCtrl::GetSeqCurrentCamera(unsigned long long& camera)
{
    const std::shared_ptr<CSingleSeqDisplay> display = CurrentSeqDisplay();
    if (m_nPlayType.load() == MURV_PLAY_SEQUENCE && display) {
        return display->GetCurrentCamera(camera);
    }
    // 1 when the pane is not running a sequence.
    return 1;
}

int CPlayCtrl::GetCurrentSwitchDev() const
{
    return m_nDevId.load();
}

void CPlayCtrl::SetStreamDestination(int groupId, int devId, int screenIndex)
{
    m_nDcId = groupId;
    m_nDcChannel = devId;
    m_nDcScreen = screenIndex;
}

int CPlayCtrl::ChangeStream(int streamType)
{
    // A sequence pane only hands the new type to its display, which uses it from then on.
    if (m_nPlayType.load() == MURV_PLAY_SEQUENCE) {
        const std::shared_ptr<CSingleSeqDisplay> display = CurrentSeqDisplay();
        if (!display) {
            VYM_ERROR("singleSeqDisplay not start");
            return 1;
        }
        display->SetStreamType(streamType);
        return 0;
    }

    const int groupId = m_nGroupId.load();
    const int devId = m_nDevId.load();
    void* const window = m_hWnd.load();
    // Declared before the pane lock for the same reason as in EndSeqDisplay.
    const CSeqRelease release{this};
    CPaneLockScope lock(m_pPlayMutex.get());
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    if (device.Get() == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        return 8;
    }
    const int deviceType = device->GetDevInfo().m_nDevType;
    // A manual stream, an unchanged type, cloud and stream-server cameras, and non-live panes all
    // return 0 with nothing changed.
    if (m_bManualStream == 1 || streamType == m_nStreamId.load() || deviceType == kCloudCameraType ||
        deviceType == kStreamServerCameraType) {
        return 0;
    }
    if (m_nPlayType.load() != MURV_PLAY_LIVE) {
        return 0;
    }
    // The sound moves with the pane to its new stream; another pane's sound is left alone.
    CVoiceManager* voice = CVoiceManager::GetInstance();
    int restoreSound = 0;
    // restoreSound is filled by StopSoundOf; when non-zero, sound is started again on the new
    // handle.
    voice->StopSoundOf(m_lStreamHandle.load(), 0, &restoreSound);
    // Restarts the pane on the new stream type; m_lStreamHandle is read afterwards, so the sound
    // follows the new handle.
    const int result = StartPlay(groupId, devId, window, streamType);
    if (result != 0) {
        VYM_ERROR("StartPlay failed");
        if (restoreSound != 0) {
            // On failure the sound is not restarted, and the flag is cleared to match.
            m_bSound = 0;
        }
        return result;
    }
    if (restoreSound != 0) {
        CVoiceInfo info(CVoiceManager::CameraId(groupId, devId), window);
        voice->StartSound(info, m_lStreamHandle.load(), 0);
        m_bSound = voice->IsSoundPlay(m_lStreamHandle.load());
    }
    return 0;
}
