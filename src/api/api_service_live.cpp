/*
 * Front-end service calls for live video panes: starting and stopping play, reporting each pane's
 * status and capability bits, and saving, reading and restoring each screen's layout and streams.
 * Per-window work goes to the play control that CPlayManager keeps for that window. Whole-screen
 * work is put on task threads, and each of those starts while gTaskCriticalSecetion is held. The
 * playback screen's windows share the play-time and skip-count arrays and a semaphore permit with
 * a play-time worker, so every stop on that screen takes the permit and then marks the slots idle.
 * Recording checks ask a channel's parent recorder, using the record-type mask set beforehand.
 */
#include "api/api_service.h"
#include "api/api_service_private.h"

#include "common/api_log.h"
#include "common/common_countlatch.h"
#include "common/common_runnablethread.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/play/mc_multiplay.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_playtask.h"
#include "mc/play/mc_seqdisplay.h"
#include "mc/play/mc_voicemanager.h"
#include "records/api_data_record.h"
#include "util/api_util.h"

#include <QSemaphore>
#include <QThread>

#include <memory>
#include <algorithm>
#include <mutex>
#include <optional>

namespace {

// Returned by the screen-level calls for an out-of-range screen; the saved-state calls return 2
// instead.
constexpr int kInvalidScreen = 5000;
constexpr int kDefaultLayout = 2;
// Stream id that asks the service to choose; GetLiveStatus reports it back for panes whose stream
// was not set by hand.
constexpr int kAutoStream = 255;
constexpr int kThirdStream = 2;
// Device types that always take their third stream when the service chooses.
constexpr int kThirdStreamTypeA = 113;
constexpr int kThirdStreamTypeB = 99;
// Recorder channels, whose recordings are searched on their recorder.
constexpr int kChannelTypeA = 49;
constexpr int kChannelTypeB = 99;
// Bit in a multi-play's kind that marks a sequence display.
constexpr int kSeqDisplayKind = 0x1000;
constexpr int kLayoutChangeWaitMs = 500;
// Seconds before the given time that AvIsRecording searches.
constexpr int kRecordingWindowS = 60;
// Capability bits: the alarm video page's panes, and the sequence step buttons.
constexpr unsigned kCapAlarmPage = 0x400;
constexpr unsigned kCapSeqStep = 0x40;
constexpr int kAlarmScreen = 5;

// Runs the layout change's hand-out on the pool and counts down when it is done (or dropped
// unrun), so the caller waits for this task alone rather than for the whole pool.
class CLayoutChangeJob : public CRunnableThread
{
public:
    CLayoutChangeJob(std::unique_ptr<CMTChangeTaskThread> task, std::shared_ptr<CCountLatch> latch)
        : m_pTask(std::move(task)), m_pLatch(std::move(latch))
    {
        // Counting up here, before StartTask runs, means Wait cannot see zero before the job
        // exists. The matching CountDown in the destructor releases the waiter whether or not run
        // was called.
        m_pLatch->CountUp();
    }
    ~CLayoutChangeJob() override { m_pLatch->CountDown(); }
    void run() override { m_pTask->run(); }

private:
    std::unique_ptr<CMTChangeTaskThread> m_pTask;
    // Shared with the waiting caller, so the latch stays valid if the job ends after the caller
    // has stopped waiting.
    std::shared_ptr<CCountLatch> m_pLatch;
};

}  // namespace

int CServiceManager::Private::DeviceType(int devId)
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    // -1 for an unknown device. That matches neither third-stream type, so AutoStream falls back
    // to the layout.
    return device ? device->GetDevInfo().m_nDevType : -1;
}

int CServiceManager::Private::AutoStream(int devId, int layout)
{
    const int type = DeviceType(devId);
    if (type == kThirdStreamTypeA || type == kThirdStreamTypeB) {
        return kThirdStream;
    }
    // The stream is passed to SwitchStreamId with the layout, and whatever value that call leaves
    // is returned.
    int stream = kAutoStream;
    CCommonUtil::SwitchStreamId(layout, stream);
    return stream;
}

// ------------------------------------------------------------------ saved screen state

int CServiceManager::SetLastScreenState(int screen, int layout, int viewId)
{
    if (!CScreenWindows::ValidScreen(screen)) {
        VYM_WARN("screen id(%d) is invalid", screen);
        return 2;
    }
    // Layout and view id are stored separately and are not locked together, so a reader running
    // meanwhile may see a new layout with an old view.
    d->screenLayouts[screen].store(layout);
    d->screens.SetViewId(screen, viewId);
    return 0;
}

int CServiceManager::GetLastScreenState(int screen, int& layout, int& viewId) const
{
    if (!CScreenWindows::ValidScreen(screen)) {
        VYM_WARN("screen id(%d) is invalid", screen);
        return 2;
    }
    layout = d->screenLayouts[screen].load();
    viewId = d->screens.GetViewId(screen);
    return 0;
}

// ------------------------------------------------------------------ live play and stops

int CServiceManager::AvRealPlay(unsigned long long cameraKey, void* window, int stream)
{
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(window);
    // The key carries the group in its high 32 bits and the device in its low 32 bits, e.g.
    // 0x0000000300000007 gives group 3, device 7.
    const int groupId = static_cast<int>(cameraKey >> 32);
    const int devId = static_cast<int>(cameraKey & 0xFFFFFFFFULL);
    if (stream == kAutoStream) {
        int layout = kDefaultLayout;
        AvGetLayout(GetScreenId(window), layout);
        stream = Private::AutoStream(devId, layout);
        // Manual flag 0 marks the stream as chosen by the service. AvPlayGetStatus reports this as
        // auto, and GetLiveStatus as kAutoStream.
        pane->SetManualStream(0);
    } else {
        pane->SetManualStream(1);
    }
    // The right to watch the camera is checked by the play control's start.
    const int result = pane->StartPlay(groupId, devId, window, stream);
    if (result != 0) {
        VYM_ERROR("StartPlay failed(devid:%d, code:%d)", devId, result);
        return result;
    }
    // After a successful start, the service-wide IVA state is applied again to the window.
    AvSetIvaState(window, d->ivaState.load());
    return 0;
}

int CServiceManager::AvStopPlay(void* window)
{
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
    if (pane == nullptr) {
        return 0;
    }
    // A window may hold several playback slots; each of them forgets it.
    const CScreenWindows::Row row = d->screens.GetRow(CScreenWindows::kPlaybackScreen);
    // Only the first kPlaybackWindows entries of the row are playback slots to search.
    const auto slots = row.begin() + CScreenWindows::kPlaybackWindows;
    // The play-time worker never reads a playback window while it stops; a permit not free
    // within the bound is logged and the stop goes on without it.
    const bool inPlayback = window != nullptr && std::find(row.begin(), slots, window) != slots;
    std::optional<Private::PermitScope> permit;
    if (inPlayback) {
        permit.emplace(d->playbackSemaphore.get());
    }
    const int result = pane->StopPlay(1);
    if (result == 0) {
        // The play-time worker forgets the window and skips a few cycles for every idle slot.
        for (size_t i = 0; inPlayback && i < d->playTimes.size(); ++i) {
            if (row[i] == window) {
                // -1 marks the slot idle; AvStopPlay(int) and the worker read it the same way.
                d->playTimes[i].store(-1);
            }
        }
        for (size_t i = 0; i < d->playTimes.size(); ++i) {
            if (d->playTimes[i].load() == -1) {
                d->skipCounts[i].store(Private::kSkipCycles);
            }
        }
    }
    return result;
}

int CServiceManager::AvStopPlay(int screen)
{
    if (!CScreenWindows::ValidScreen(screen)) {
        VYM_WARN("screen id(%d) is invalid", screen);
        return kInvalidScreen;
    }
    // A step or pause holding the play keeps it alive; the last holder deletes it.
    if (const std::shared_ptr<CMultiPlay> multiPlay = CPlayManager::GetInstance()->DetachMultiPlay(screen)) {
        // The sequence or multi-play is stopped before the panes, so it cannot start a pane again
        // after the stop task has run.
        multiPlay->StopPlay();
    }
    std::optional<Private::PermitScope> permit;
    if (screen == CScreenWindows::kPlaybackScreen) {
        permit.emplace(d->playbackSemaphore.get());
    }
    {
        CMTStopTaskThread stopTask;
        for (void* window : d->screens.GetRow(screen)) {
            stopTask.SetStopList(window);
        }
        std::scoped_lock lock(gTaskCriticalSecetion);
        // The stop runs on its own thread and is waited for, so every window of the row has
        // stopped before the playback slots are reset below.
        stopTask.start(QThread::InheritPriority);
        stopTask.wait();
    }
    if (screen == CScreenWindows::kPlaybackScreen) {
        // Every slot is reset, not just matched windows, because the whole playback screen has
        // stopped.
        for (size_t i = 0; i < d->playTimes.size(); ++i) {
            d->playTimes[i].store(-1);
            d->skipCounts[i].store(Private::kSkipCycles);
        }
    }
    return 0;
}

void CServiceManager::StopDigital(void* window)
{
    if (CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window)) {
        pane->StopDigital();
    }
}

// ------------------------------------------------------------------ pane status

int CServiceManager::AvPlayGetStatus(void* window, CPlayStatusBean& status)
{
    // Idle stays the answer when the window has neither a multi-play nor a pane.
    status.m_nPlayStatus = MURV_PLAY_IDLE;
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
    // Held while read, so a screen stop cannot delete the play meanwhile.
    const std::shared_ptr<CMultiPlay> multiPlay = CPlayManager::GetInstance()->GetMultiPlay(window);
    if (multiPlay) {
        // A multi-play takes precedence over the pane's own status; any kind without the sequence
        // bit is logged and reported as live.
        if ((multiPlay->GetPlayKind() & kSeqDisplayKind) != 0) {
            auto* sequence = dynamic_cast<CSeqDisplay*>(multiPlay.get());
            status.m_nPlayStatus = MURV_PLAY_SEQUENCE;
            status.m_nPause = sequence != nullptr ? sequence->IsPausing() : 0;
        } else {
            VYM_ERROR("Not this type in MultiPlay");
            status.m_nPlayStatus = MURV_PLAY_LIVE;
        }
    } else if (pane != nullptr) {
        pane->GetPlayStatus(&status.m_nPlayStatus);
        pane->GetPauseStatus(&status.m_nPause);
    }
    // Without a pane the camera, stream and flag fields keep whatever the caller's bean held.
    if (pane == nullptr) {
        return 0;
    }
    status.m_ullCameraId = CCommonUtil::MakeCameraId(pane->GetCurrentGroupId(), pane->GetCurrentDevId());
    status.m_nPlaying = pane->IsPlaying();
    status.m_nPlayType = pane->GetPlayType();
    status.m_nSoundOn = CVoiceManager::GetInstance()->IsSoundPlay(pane->GetCurrentStreamHandle());
    status.m_nRecording = pane->GetLocalRecordStatus();
    status.m_nAutoStream = pane->GetManualStream() == 0 ? 1 : 0;
    status.m_nStream = pane->GetCurrentStreamId();
    return 0;
}

void CServiceManager::AvPlayGetCapability(void* window, unsigned int* bits)
{
    if (bits == nullptr) {
        return;
    }
    *bits = 0;
    if (CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window)) {
        *bits = pane->GetPlayCapibility();
    }
    const int screen = GetScreenId(window);
    // A window with no screen (-1) or on the alarm screen gets the alarm-page bit on top of the
    // pane's bits. It returns before the status checks, so its bits are never cleared.
    if (screen == -1 || screen == kAlarmScreen) {
        *bits |= kCapAlarmPage;
        return;
    }
    CPlayStatusBean status;
    AvPlayGetStatus(window, status);
    // A pane with the all-ones camera id that is not playing a file loses every bit. A sequence
    // keeps its bits but loses the step buttons.
    if (status.m_ullCameraId == ~0ULL && status.m_nPlayStatus != MURV_PLAY_FILE) {
        *bits = 0;
    } else if (status.m_nPlayStatus == MURV_PLAY_SEQUENCE) {
        *bits &= ~kCapSeqStep;
    }
}

// ------------------------------------------------------------------ layout changes and restores

int CServiceManager::AvLayoutChanged(int screen, std::list<void*>& windows) const
{
    if (!CScreenWindows::ValidScreen(screen)) {
        return 1;
    }
    if (windows.empty()) {
        return 0;
    }
    int layout = kDefaultLayout;
    AvGetLayout(screen, layout);
    int stream = kAutoStream;
    // Here the stream comes from the layout alone; the per-device third-stream rule in AutoStream
    // does not apply, and every listed window gets the same stream.
    CCommonUtil::SwitchStreamId(layout, stream);
    auto task = std::make_unique<CMTChangeTaskThread>(stream);
    for (void* window : windows) {
        task->SetChangeList(window);
    }
    const auto latch = std::make_shared<CCountLatch>();
    // The lock is held through the wait, so other task starts under it queue behind this one for
    // up to kLayoutChangeWaitMs.
    std::scoped_lock lock(gTaskCriticalSecetion);
    (new CLayoutChangeJob(std::move(task), latch))->StartTask();
    // A timeout is only logged; the call still returns 0 and the job runs later.
    if (!latch->Wait(kLayoutChangeWaitMs)) {
        VYM_WARN("layout change of screen %d still queued after %d ms", screen, kLayoutChangeWaitMs);
    }
    return 0;
}

int CServiceManager::AvSyncTime(std::list<CSyncTime>& entries) const
{
    if (entries.empty()) {
        return 0;
    }
    auto* task = new CSyncTimeTaskThread();
    for (const CSyncTime& entry : entries) {
        task->SetStartList(entry);
    }
    std::scoped_lock lock(gTaskCriticalSecetion);
    // The sync is started but not waited for, so 0 means queued, not done.
    task->StartTask();
    return 0;
}

int CServiceManager::SetLiveStatus(int screen, const CLiveStatus* entries)
{
    if (!CScreenWindows::ValidScreen(screen)) {
        VYM_WARN("screen id(%d) is invalid", screen);
        return kInvalidScreen;
    }
    if (entries == nullptr) {
        VYM_ERROR("invalid param, pParam is null");
        return 2;
    }
    // The whole screen is stopped synchronously first, so the recovery starts from empty panes.
    AvStopPlay(screen);
    int layout = kDefaultLayout;
    AvGetLayout(screen, layout);
    const CScreenWindows::Row row = d->screens.GetRow(screen);
    auto* task = new CRecoverPlayTaskThread();
    // entries must hold at least row.size() items; entry i is for pane i of the row.
    for (size_t i = 0; i < row.size(); ++i) {
        const CLiveStatus& entry = entries[i];
        // A pane the program has not registered has nowhere to play.
        if (entry.m_nStatus != MURV_PLAY_LIVE || row[i] == nullptr) {
            continue;
        }
        int stream = entry.m_nStream;
        int manual = 1;
        // An entry saved as kAutoStream has its stream chosen again for its device and the current
        // layout, and is flagged as not manual.
        if (stream == kAutoStream) {
            manual = 0;
            stream = Private::AutoStream(entry.m_nDevId, layout);
        }
        task->SetStartList(CRecoverPlayParam(CCommonUtil::MakeCameraId(entry.m_nGroupId, entry.m_nDevId), row[i],
                                             MURV_PLAY_LIVE, stream, manual, entry.m_nIvaState));
    }
    std::scoped_lock lock(gTaskCriticalSecetion);
    // Returns once the recovery task has started, before any pane plays.
    task->StartTask();
    return 0;
}

int CServiceManager::GetLiveStatus(int screen, CLiveStatus* entries) const
{
    if (!CScreenWindows::ValidScreen(screen)) {
        VYM_WARN("screen id(%d) is invalid", screen);
        return kInvalidScreen;
    }
    if (entries == nullptr) {
        VYM_ERROR("invalid param, pParam is null");
        return 2;
    }
    const CScreenWindows::Row row = d->screens.GetRow(screen);
    for (size_t i = 0; i < row.size(); ++i) {
        CLiveStatus& entry = entries[i];
        // Each entry is reset first, so panes with no window or no play control read as the
        // default entry.
        entry = CLiveStatus();
        CPlayCtrl* pane = row[i] != nullptr ? CPlayManager::GetInstance()->GetPlayCtrl(row[i]) : nullptr;
        if (pane == nullptr) {
            continue;
        }
        pane->GetPlayStatus(&entry.m_nStatus);
        entry.m_nGroupId = pane->GetCurrentGroupId();
        entry.m_nDevId = pane->GetCurrentDevId();
        entry.m_nIvaState = pane->GetCurrentIvaState();
        // This mirrors SetLiveStatus: passing the output back restores the same manual streams and
        // re-chooses the automatic ones.
        entry.m_nStream = pane->GetManualStream() == 1 ? pane->GetCurrentStreamId() : kAutoStream;
    }
    return 0;
}

// ------------------------------------------------------------------ frames and playback windows

void CServiceManager::AvSetPlayAreaRect(void* window, QRect rect)
{
    CPlayManager::GetInstance()->SetContentsRectMap(window, rect);
}

void CServiceManager::AvGetVideoData(void* window, VideoData& frame)
{
    if (CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window)) {
        pane->DequeueVideoData(frame);
    }
}

void CServiceManager::AvGetRecordPlayTime(int* times)
{
    if (times == nullptr) {
        return;
    }
    const CScreenWindows::Row row = d->screens.GetRow(CScreenWindows::kPlaybackScreen);
    // times must hold kPlaybackWindows ints; a slot without a play control reads -1.
    for (int i = 0; i < CScreenWindows::kPlaybackWindows; ++i) {
        int time = -1;
        if (CPlayManager::GetInstance()->GetPlayCtrl(row[static_cast<size_t>(i)]) != nullptr) {
            AvGetPlayTime(row[static_cast<size_t>(i)], &time);
        }
        times[i] = time;
    }
}

void CServiceManager::AvGetRecordByTime(int time, int* results)
{
    if (results == nullptr) {
        return;
    }
    const CScreenWindows::Row row = d->screens.GetRow(CScreenWindows::kPlaybackScreen);
    for (int i = 0; i < CScreenWindows::kPlaybackWindows; ++i) {
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(row[static_cast<size_t>(i)]);
        // A slot without a play control reports 1.
        results[i] = pane != nullptr ? pane->GetRecordByTime(time) : 1;
    }
}

void CServiceManager::AvSetPlayRecordType(unsigned int mask)
{
    // The mask is read by AvIsRecording's remote search.
    d->playRecordType.store(mask);
}

int CServiceManager::AvIsRecording(std::string cameraCode, int time, int& recording)
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(cameraCode.c_str());
    if (!device) {
        // 8 means that neither the camera nor, further down, its recorder is found.
        return 8;
    }
    const CDeviceBean info = device->GetDevInfo();
    std::list<CRecordBean> records;
    // Only recorder channels are searched. For any other device records stays empty, so the call
    // returns 0 with recording set to 0.
    if (info.m_nParentId != -1 && (info.m_nDevType == kChannelTypeA || info.m_nDevType == kChannelTypeB)) {
        const CRefAutoPtr<CDevice> parent = CDevManager::GetDevice(info.m_nParentId);
        auto* recorder = dynamic_cast<CVodrelDevice*>(parent.Get());
        if (recorder == nullptr) {
            VYM_ERROR("device(id:%d) not found in CServiceManager::AvIsRecording", info.m_nParentId);
            return 8;
        }
        int now = time;
        // The recorder's own clock replaces the given time when it answers with 0. E.g. with time
        // 1000 the search covers 940 to 1000.
        if (recorder->GetNvrCurTime(now) == 0) {
            time = now;
        }
        // A recorder that does not answer tells nothing about the recording: its code, not "no".
        const int searched = recorder->SearchRemoteRecord(-1, info.m_nDevId, time - kRecordingWindowS, time,
                                                          d->playRecordType.load(), records);
        if (searched != 0) {
            VYM_ERROR("AvIsRecording of device(id:%d) failed(retcode:%d)", info.m_nDevId, searched);
            return searched;
        }
    }
    recording = 0;
    for (const CRecordBean& record : records) {
        // One record with both a begin and an end time is enough to count as recording.
        if (record.m_nBeginTime != -1 && record.m_nEndTime != -1) {
            recording = 1;
            break;
        }
    }
    return 0;
}
