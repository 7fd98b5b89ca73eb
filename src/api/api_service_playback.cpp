/*
 * Starts recorded, synchronized, instant-replay and file playback on play windows, and keeps the
 * playback windows' played-time table. Camera keys carry the group in their high 32 bits and the
 * device in the low 32. Record sections become a CVideoRecordParam through BuildRecordParam, after
 * the play right chosen by the last section's source is checked. Recorded starts write their start
 * time into the playback slots of their windows. AvRecordPlay and the per-slot helpers announce
 * the table as event 5, and a failed single start rereads what the pane plays. Instant replay
 * copies the sections filed by the last instant search under searchResultMutex.
 */
#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_playtask.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"

namespace {

constexpr int kInvalidParam = 2;
constexpr int kNotStarted = 1;
constexpr int kNothingToPlay = 8;
constexpr int kNoDevice = 8;
constexpr int kEventPlayTimes = 5;
constexpr int kLocalLocation = 0;
constexpr int kRightLocalPlay = 200;
constexpr int kRightRemotePlay = 201;
// The only device type AvSetSmartMode acts on; others are answered 0 without a change.
constexpr int kSmartModeKind = 49;
// The slot passed to a pane task for a window that is none of the playback windows.
constexpr int kNoPlaybackSlot = CScreenWindows::kPlaybackWindows;

int GroupOf(unsigned long long cameraKey)
{
    // Example: key 0x0000000300000007 gives group 3 here and device 7 in DevOf.
    return static_cast<int>(static_cast<unsigned int>(cameraKey >> 32));
}

int DevOf(unsigned long long cameraKey)
{
    return static_cast<int>(static_cast<unsigned int>(cameraKey & 0xFFFFFFFFULL));
}

// The pane plays from where the last section's source says (its second byte: 0 this computer,
// 1 a device), so that decides the right: local files need the local one, the rest the remote.
// The pane refuses any other place itself.
int CheckPlayRight(unsigned long long cameraKey, const std::list<CRecordBean>& sections, const char* operation)
{
    // back() needs a non-empty list. Example: source 0x0100 gives byte 1, so the remote right is
    // asked; 0x0005 gives 0 and the local right.
    const bool local = ((sections.back().m_nSource >> 8) & 0xFF) == kLocalLocation;
    const int right = local ? kRightLocalPlay : kRightRemotePlay;
    return CFacadeRights::CheckCamera(right, cameraKey, operation);
}

// The playback parameters of a non-empty section list. Each section is copied with only its
// camera, times and address. The span covers every section; instant replay's starts at 0.
CVideoRecordParam BuildRecordParam(const std::list<CRecordBean>& sections, int start, bool spanFromZero)
{
    CVideoRecordParam param;
    // GetSpan sets both ends from the whole list; instant replay then moves only the beginning to
    // 0.
    CRecordBean::GetSpan(sections, param.m_nSpanBegin, param.m_nSpanEnd);
    if (spanFromZero) {
        param.m_nSpanBegin = 0;
    }
    for (const CRecordBean& found : sections) {
        CRecordBean copy;
        copy.m_llCameraId = found.m_llCameraId;
        copy.m_nBeginTime = found.m_nBeginTime;
        copy.m_nEndTime = found.m_nEndTime;
        copy.m_oUrl = found.m_oUrl;
        param.m_oRecordList.push_back(copy);
    }
    param.m_nStartTime = start;
    // The kind comes from the last section alone, the same one CheckPlayRight looks at.
    param.m_nRecordKind = sections.back().m_nSource;
    return param;
}

void LogNotInMap(unsigned long long cameraKey)
{
    VYM_ERROR("cannot find camera( groupid:%d, devid:%d) in the record map", GroupOf(cameraKey), DevOf(cameraKey));
}

}  // namespace

// ------------------------------------------------------------------ facade state

bool CServiceManager::Private::InstantSections(unsigned long long cameraKey, std::list<CRecordBean>& sections) const
{
    // The sections are copied out under the lock, so the caller can use them while a later search
    // replaces the result.
    std::lock_guard<std::mutex> lock(searchResultMutex);
    const auto it = instantSearchResult.m_oRecordMap.find(cameraKey);
    if (it == instantSearchResult.m_oRecordMap.end()) {
        return false;
    }
    sections = it->second;
    return true;
}

void CServiceManager::Private::ResetPlaybackState()
{
    std::lock_guard<std::mutex> lock(searchResultMutex);
    // Replaced with a default result under the lock the readers take.
    instantSearchResult = CSearchResult();
}

void CServiceManager::Private::NotifyPlayTimes()
{
    // Observers get a copy that lives while they run, as the play-time worker sends it.
    int times[CScreenWindows::kPlaybackWindows];
    for (int i = 0; i < CScreenWindows::kPlaybackWindows; ++i) {
        times[i] = playTimes[static_cast<size_t>(i)].load();
    }
    // times lives in this frame, so the address carried by the event is valid only until Notify
    // returns.
    serviceEvents.Notify(CEventBean(kEventPlayTimes, reinterpret_cast<qintptr>(times), -1, -1, -1));
}

void CServiceManager::Private::NotePlayTime(void* window, int time)
{
    // A window registered twice among the playback windows gets the time in each of its slots.
    const CScreenWindows::Row row = screens.GetRow(CScreenWindows::kPlaybackScreen);
    for (int i = 0; i < CScreenWindows::kPlaybackWindows; ++i) {
        if (row[static_cast<size_t>(i)] == window) {
            // A window in no playback slot changes nothing but still triggers the event.
            playTimes[static_cast<size_t>(i)] = time;
        }
    }
    NotifyPlayTimes();
}

void CServiceManager::Private::RereadPlayTimes(CServiceManager* service, void* window)
{
    int played = -1;
    // Any failure, including a window without a pane, counts as -1.
    if (service->AvGetPlayTime(window, &played) != 0) {
        played = -1;
    }
    NotePlayTime(window, played);
}

// ------------------------------------------------------------------ recorded playback

int CServiceManager::AvRecordPlay(unsigned long long cameraKey, void* window, int start,
                                  std::list<CRecordBean>& sections)
{
    // Empty sections make no pane but still announce the unchanged table.
    if (sections.empty()) {
        d->NotifyPlayTimes();
        return kNothingToPlay;
    }
    if (window == nullptr) {
        // A pane bound to no window would catch every later caller without one.
        VYM_ERROR("invalid param, hWnd is null");
        return kInvalidParam;
    }
    if (d->playManager == nullptr) {
        VYM_ERROR("AvRecordPlay before the service started");
        return kNotStarted;
    }
    // Rights come before GetOrCreatePlayCtrl, so a refusal creates no pane.
    const int allowed = CheckPlayRight(cameraKey, sections, "AvRecordPlay");
    if (allowed != 0) {
        return allowed;
    }
    CPlayCtrl* pane = d->playManager->GetOrCreatePlayCtrl(window);
    const CVideoRecordParam param = BuildRecordParam(sections, start, false);
    // Noted before StartPlay so the table shows the start time at once; RereadPlayTimes replaces
    // it if the start fails.
    d->NotePlayTime(window, start);
    const int result = pane->StartPlay(GroupOf(cameraKey), DevOf(cameraKey), window, param);
    if (result != 0) {
        VYM_ERROR("StartPlay failed");
        d->RereadPlayTimes(this, window);
        return result;
    }
    // After a successful start the play-time worker runs. The service-wide IVA state is copied
    // onto the pane; iva stays 1 if GetIvaState writes nothing.
    StartGetPlayTime();
    int iva = 1;
    GetIvaState(iva);
    AvSetIvaState(window, iva);
    return 0;
}

int CServiceManager::AvRecordSyncPlay(std::map<unsigned long long, void*>& windows,
                                      std::map<unsigned long long, std::list<CRecordBean>>& records, int start)
{
    if (d->playManager == nullptr) {
        VYM_ERROR("AvRecordSyncPlay before the service started");
        return kNotStarted;
    }
    // Every camera that would play is checked first: a refusal (sections from no place a pane
    // plays from, or a right) starts no pane at all.
    for (const auto& entry : windows) {
        // Cameras with no records entry or no sections pass this loop and are skipped in the next
        // one.
        const auto found = records.find(entry.first);
        if (found != records.end() && !found->second.empty()) {
            // Unlike AvRecordPlay, an unplayable source is refused here before any pane starts.
            if (!CPlayCtrl::IsPlayableRecordKind(found->second.back().m_nSource)) {
                VYM_ERROR("invalid param, record location %d in AvRecordSyncPlay",
                          (found->second.back().m_nSource >> 8) & 0xFF);
                return kInvalidParam;
            }
            const int allowed = CheckPlayRight(entry.first, found->second, "AvRecordSyncPlay");
            if (allowed != 0) {
                return allowed;
            }
        }
    }
    // One task carries every camera's start list, so the panes start together in StartTask.
    auto* task = new CMTRecordTaskThread();
    for (const auto& entry : windows) {
        const unsigned long long cameraKey = entry.first;
        const auto found = records.find(cameraKey);
        // A missing or empty camera announces the table but does not stop the others.
        if (found == records.end()) {
            LogNotInMap(cameraKey);
            d->NotifyPlayTimes();
            continue;
        }
        if (found->second.empty()) {
            d->NotifyPlayTimes();
            continue;
        }
        const CVideoRecordParam param = BuildRecordParam(found->second, start, false);
        // Example: a window in playback slot 3 gets start in playTimes[3] and slot 3; a window
        // outside the playback slots gets kNoPlaybackSlot (16). These times are written without an
        // event.
        int slot = d->screens.PlaybackIndex(entry.second);
        if (slot >= 0) {
            d->playTimes[static_cast<size_t>(slot)] = start;
        } else {
            slot = kNoPlaybackSlot;
        }
        task->SetStartList(GroupOf(cameraKey), DevOf(cameraKey), slot, entry.second, param);
    }
    {
        // StartTask runs under the global task lock.
        std::scoped_lock lock(gTaskCriticalSecetion);
        task->StartTask();
    }
    StartGetPlayTime();
    // Answers 0 even when every camera was skipped.
    return 0;
}

int CServiceManager::AvInstantPlay(unsigned long long cameraKey, void* window, int start)
{
    if (d->playManager == nullptr) {
        return kNotStarted;
    }
    if (window == nullptr) {
        VYM_ERROR("invalid param, hWnd is null");
        return kInvalidParam;
    }
    // Always the remote right, whatever the sections' source.
    const int allowed = CFacadeRights::CheckCamera(kRightRemotePlay, cameraKey, "AvInstantPlay");
    if (allowed != 0) {
        return allowed;
    }
    // The pane is created before the sections are looked up, so a camera the search did not cover
    // still gets a pane.
    CPlayCtrl* pane = d->playManager->GetOrCreatePlayCtrl(window);
    std::list<CRecordBean> sections;
    if (!d->InstantSections(cameraKey, sections)) {
        LogNotInMap(cameraKey);
        d->NotifyPlayTimes();
        return kNothingToPlay;
    }
    if (sections.empty()) {
        d->NotifyPlayTimes();
        return kNothingToPlay;
    }
    // The span starts at 0, and unlike AvRecordPlay no play time is noted and the play-time worker
    // is not started.
    return pane->StartPlay(GroupOf(cameraKey), DevOf(cameraKey), window, BuildRecordParam(sections, start, true));
}

int CServiceManager::AvFilePlay(void* window, const char* path)
{
    // No right is checked for a file.
    if (window == nullptr || path == nullptr) {
        VYM_ERROR("invalid param, hWnd or file is null");
        return kInvalidParam;
    }
    if (d->playManager == nullptr) {
        VYM_ERROR("AvFilePlay before the service started");
        return kNotStarted;
    }
    const int result = d->playManager->GetOrCreatePlayCtrl(window)->StartPlay(window, path);
    if (result != 0) {
        VYM_ERROR("StartPlay failed");
        return result;
    }
    return 0;
}

int CServiceManager::AvSetSmartMode(unsigned long long cameraKey, int mode)
{
    const int devId = DevOf(cameraKey);
    // The device is looked up before the right is checked, so an unknown id answers kNoDevice even
    // to a user without the right.
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", devId);
        return kNoDevice;
    }
    const int allowed = CFacadeRights::CheckCamera(kRightRemotePlay, cameraKey, "AvSetSmartMode");
    if (allowed != 0) {
        return allowed;
    }
    // Any other device type is warned about and answered 0, as if the mode had been set.
    if (device->GetDevType() != kSmartModeKind) {
        VYM_WARN("not VodrelCamera(id:%d), not support smart mode", devId);
        return 0;
    }
    auto* camera = dynamic_cast<CVodrelCamera*>(device.Get());
    if (camera == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        return kNoDevice;
    }
    camera->SetSmartMode(mode);
    return 0;
}
