#include "api/api_service.h"
#include "api/api_service_private.h"

#include "common/api_log.h"
#include "common/common_pooljob.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "records/api_data_event.h"
#include "util/api_util.h"

#include <QThreadPool>

#include <chrono>

namespace {

// The replay scans come after 5 s, 10 s, 30 s and then every 30 s: a dead device is not hammered.
constexpr int kReplayFirstMs = 5000;
constexpr int kReplaySecondMs = 10000;
constexpr int kReplayLastMs = 30000;
constexpr int kPlayTimeCycleMs = 2000;
constexpr int kAutoStream = 255;
constexpr int kDefaultLayout = 2;
constexpr int kFixedSubStream = 2;
constexpr int kEventPlayTimes = 5;
constexpr int kEventPlayerReport = 6;
constexpr int kNextSectionCode = 1263;
constexpr int kLocalRecordCode = 1264;
constexpr int kNoFurtherSection = 8;
constexpr int kCameraDeleted = 2034;

bool AcceptsStreams(int state)
{
    return state == DEV_STATE_ONLINE || state == DEV_STATE_SERVER_MODE;
}

// Reports that end the pane's play.
bool EndsPlay(int code)
{
    switch (code) {
        case 260:
        case 1972:
        case 1973:
        case 1976:
        case 2034:
        case 5003:
            return true;
        default:
            return false;
    }
}

// Takes one cycle off a skip counter that is above 0: true when the window is skipped.
bool SkipCycle(std::atomic<int>& counter)
{
    int left = counter.load();
    while (left > 0) {
        if (counter.compare_exchange_weak(left, left - 1)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------------ worker entries

unsigned int ReplayStreamEntry(void* facade)
{
    if (facade == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    static_cast<CServiceManager*>(facade)->ReplayStreamHandler();
    return 0;
}

unsigned int GetPlayTimeEntry(void* facade)
{
    if (facade == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    static_cast<CServiceManager*>(facade)->GetPlayTimeHandler();
    return 0;
}

unsigned int PlayEventEntry(void* event)
{
    VYM_DEBUG("Enter into PlayEventEntry");
    if (event == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    const std::unique_ptr<CEventBean> report(static_cast<CEventBean*>(event));
    CServiceManager::GetInstance()->OnPlayerReport(report->m_llObjectId, static_cast<int>(report->m_llParam1));
    VYM_DEBUG("Leave PlayEventEntry");
    return 0;
}

// ------------------------------------------------------------------ replay worker

bool CServiceManager::IsReplayRunning() const
{
    return d->replayWorker.isRunning();
}

void CServiceManager::ReplayStreamHandler()
{
    int interval = kReplayFirstMs;
    for (;;) {
        {
            // The quit flag is tested under the wait's lock, where clean-up sets it: its wake-up
            // cannot fall between the test and the wait.
            std::unique_lock lock(d->replayMutex);
            d->replayWake.wait_for(lock, std::chrono::milliseconds(interval), [this] { return d->replayQuit; });
            if (d->replayQuit) {
                d->replayQuit = false;
                VYM_INFO("ReplayStream Thread stopped");
                return;
            }
        }
        if (interval < kReplayLastMs) {
            interval = interval == kReplayFirstMs ? kReplaySecondMs : kReplayLastMs;
        }
        ReplayStreamScan();
        if (d->replayStop != 0) {
            return;
        }
    }
}

void CServiceManager::ReplayStreamScan()
{
    CPlayManager* panes = CPlayManager::GetInstance();
    for (int screen = 0; screen < CScreenWindows::kScreens; ++screen) {
        const CScreenWindows::Row row = d->screens.GetRow(screen);
        for (void* window : row) {
            if (d->replayStop != 0) {
                VYM_INFO("ReplayStream Thread stopped");
                return;
            }
            CPlayCtrl* pane = window != nullptr ? panes->GetPlayCtrl(window) : nullptr;
            if (pane == nullptr || pane->GetPlayType() != MURV_PLAY_LIVE_REQUESTED) {
                continue;
            }
            const int groupId = pane->GetCurrentGroupId();
            const int devId = pane->GetCurrentDevId();
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
            if (!device) {
                VYM_ERROR("Kovplay report stream off device(id:%d) not found", devId);
                continue;
            }
            const bool playback = screen == CScreenWindows::kPlaybackScreen;
            bool restarted = false;
            int result = 0;
            if (playback) {
                const CRefAutoPtr<CDevice> parent = CDevManager::GetDevice(device->GetParentId());
                const auto* recorder = dynamic_cast<const CVodrelDevice*>(parent.Get());
                if (recorder == nullptr) {
                    VYM_ERROR("Kovplay report stream off device(id:%d) not found", devId);
                    continue;
                }
                if (AcceptsStreams(recorder->GetState())) {
                    VYM_DEBUG("Kovplay report playback stream off replay!(DevId:%d)", devId);
                    result = pane->ReopenPlayback(groupId, devId);
                    restarted = true;
                }
            } else if (AcceptsStreams(device->GetState())) {
                int stream = pane->GetCurrentStreamId();
                if (stream == kAutoStream) {
                    const int type = device->GetDevType();
                    if (type == 113 || type == 99) {
                        stream = kFixedSubStream;
                    } else {
                        int layout = kDefaultLayout;
                        AvGetLayout(screen, layout);
                        CCommonUtil::SwitchStreamId(layout, stream);
                    }
                    pane->SetManualStream(0);
                }
                VYM_DEBUG("Kovplay report stream off replay!(DevId:%d)", devId);
                // Whoever is logged in now (or nobody) does not decide: the pane was opened with
                // the right, and the program stops the panes a new user may not see.
                result = pane->ReopenLive(groupId, devId, window, stream);
                restarted = true;
            }
            // A failed start left the pane waiting for the next scan; a pane stopped or given
            // another camera since it was read above was not touched (kNotWaiting).
            if (result != 0 || !restarted) {
                continue;
            }
            int iva = 1;
            pane->GetIvaState(iva);
            pane->SetIvaState(iva);
            // The local recording of the lost stream ends with its file; a new one follows the
            // new stream.
            if (!playback && pane->GetLocalRecordStatus() != 0) {
                pane->StopLocalRecord();
                if (pane->StartLocalRecord() != 0) {
                    pane->SetLocalRecordStatus(0);
                }
            }
        }
    }
}

// ------------------------------------------------------------------ play-time worker

int CServiceManager::StartGetPlayTime()
{
    std::scoped_lock lock(d->playTimeStartMutex);
    if (!d->workerPool || d->stopped) {
        return 1;
    }
    if (d->playTimeStop == 0) {
        return 0;
    }
    WaitForJob(d->playTimeWorker);
    d->playTimeStop = 0;
    d->playTimeWorker = RunPoolJob(d->workerPool.get(), [this] { GetPlayTimeEntry(this); });
    return 0;
}

void CServiceManager::CloseGetTime()
{
    std::scoped_lock lock(d->playTimeStartMutex);
    if (d->playTimeStop != 0) {
        return;
    }
    d->playTimeStop = 1;
    {
        std::scoped_lock wait(d->playTimeMutex);
        d->playTimeWake.notify_all();
    }
    WaitForJob(d->playTimeWorker);
}

void CServiceManager::GetPlayTimeHandler()
{
    CPlayManager* panes = CPlayManager::GetInstance();
    bool changed = false;
    while (d->playTimeStop == 0) {
        {
            std::unique_lock lock(d->playTimeMutex);
            d->playTimeWake.wait_for(lock, std::chrono::milliseconds(kPlayTimeCycleMs),
                                     [this] { return d->playTimeStop != 0; });
        }
        const CScreenWindows::Row row = d->screens.GetRow(CScreenWindows::kPlaybackScreen);
        for (int i = 0; i < CScreenWindows::kPlaybackWindows; ++i) {
            if (d->playTimeStop != 0) {
                VYM_INFO("GetPlayTime Thread stopped in CServiceManager::GetPlayTimeHandler");
                return;
            }
            const Private::PermitScope permit(d->playbackSemaphore.get());
            if (!permit.Held()) {
                continue;  // the window is being stopped: read it at the next cycle
            }
            CPlayCtrl* pane =
                row[static_cast<size_t>(i)] != nullptr ? panes->GetPlayCtrl(row[static_cast<size_t>(i)]) : nullptr;
            if (pane == nullptr) {
                d->playTimes[static_cast<size_t>(i)] = -1;
                continue;
            }
            if (SkipCycle(d->skipCounts[static_cast<size_t>(i)])) {
                continue;
            }
            int played = -1;
            if (AvGetPlayTime(row[static_cast<size_t>(i)], &played) != 0) {
                played = -1;  // the player cannot tell
            }
            d->playTimes[static_cast<size_t>(i)] = played;
            changed = true;
        }
        if (changed) {
            // Observers get a copy that lives while they run; they copy it in turn.
            int times[CScreenWindows::kPlaybackWindows];
            for (int i = 0; i < CScreenWindows::kPlaybackWindows; ++i) {
                times[i] = d->playTimes[static_cast<size_t>(i)].load();
            }
            d->serviceEvents.Notify(CEventBean(kEventPlayTimes, reinterpret_cast<qintptr>(times), -1, -1, -1));
        }
    }
}

// ------------------------------------------------------------------ player reports

void CServiceManager::OnPlayerReport(long long streamHandle, int code)
{
    // Clean-up sets the flag before it takes the permit: a late report never waits for it.
    if (d->stopped) {
        VYM_DEBUG("player report after clean-up dropped(Stmhdl:%lld code:%d)", streamHandle, code);
        return;
    }
    const CEventBean event(kEventPlayerReport, streamHandle, code, -1, -1);
    // -1 is no stream: it would name an idle pane.
    CPlayCtrl* pane = streamHandle >= 0 ? CPlayManager::GetInstance()->GetPlayCtrl(streamHandle) : nullptr;
    if (pane == nullptr) {
        return;
    }
    bool notify = true;
    {
        const Private::PermitScope permit(d->playbackSemaphore.get());
        if (!permit.Held() && d->stopped) {
            return;
        }
        if (EndsPlay(code)) {
            // A camera taken out closed its streams itself: the pane forgets the stream first,
            // so the stop closes nothing twice.
            if (code == kCameraDeleted) {
                pane->OnStreamOff(streamHandle, code);
            }
            if (pane->GetPlayType() != MURV_PLAY_IDLE) {
                pane->StopPlay(1);
            }
            if (pane->GetPlayType() != MURV_PLAY_IDLE) {
                pane->SetPlayStatus(MURV_PLAY_IDLE);
            }
        } else if (code == 670) {
            // Passed on only.
        } else if (code == kNextSectionCode) {
            if (pane->PlayNextSection() == kNoFurtherSection) {
                pane->StopPlay(1);
            } else {
                notify = false;
            }
        } else if (code == kLocalRecordCode) {
            pane->LocalRecord();
        } else {
            const int playType = pane->GetPlayType();
            if (playType == MURV_PLAY_SEQUENCE) {
                pane->SetPlaying(0);
                pane->SetStreamResult(code);
            } else if (playType == MURV_PLAY_LIVE || playType == MURV_PLAY_REMOTE_RECORD) {
                VYM_DEBUG("Kovplay report stream off set PLAY_DISCONNECT!(Stmhdl:%lld Playtye:%d)", streamHandle,
                          playType);
                // A live pane forgets the closed stream and its queued pictures; the replay worker
                // opens a new one.
                if (playType == MURV_PLAY_REMOTE_RECORD) {
                    // Not playing: the replay opens the recording again instead of seeking in
                    // the lost stream.
                    pane->SetPlaying(0);
                    pane->SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
                } else if (pane->OnStreamOff(streamHandle, code) != 0) {
                    pane->SetPlayStatus(MURV_PLAY_LIVE_REQUESTED);
                }
            } else if (playType != MURV_PLAY_LIVE_REQUESTED) {
                VYM_DEBUG("Stop Play!(Stmhdl:%lld)", streamHandle);
                pane->StopPlay(1);
            }
        }
    }
    if (notify) {
        d->serviceEvents.Notify(event);
    }
}
