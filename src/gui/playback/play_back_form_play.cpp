// The playback page's play control: play, pause, synchronised playback, speed, maximise, show
// mode, full screen, closing, camera information, downloads, smart mode and the snapshot viewer.
#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/group_panel.h"
#include "gui/common/txt_err_code.h"
#include "gui/live/close_all_thread.h"
#include "gui/live/split_grid.h"
#include "gui/pane/video_camera_info.h"
#include "gui/pane/video_play.h"
#include "gui/playback/play_back_form.h"
#include "gui/playback/play_back_timeline_form.h"
#include "gui/playback/playback_playctrl.h"
#include "gui/playback/record_download.h"
#include "gui/playback/show_picture_widget.h"
#include "gui/playback/smart_search_widget.h"
#include "gui/playback/sync_time_task_thread.h"
#include "gui/playback/vy_calendar.h"
#include "gui/settings/sys_config_dlg.h"
#include "records/api_data_device.h"
#include "ui_play_back_form.h"
#include "util/api_util.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// Playback control for the playback page. It starts recordings in one pane or in step across the
// timeline panes, and handles pause, resume and speed. It also covers maximising, switching
// between timeline and file-list view, full screen with a control bar that hides itself, closing
// panes through a background close-all task, camera information, downloads, smart mode and placing
// the snapshot overlay. Plays asked for while a close-all runs or is pending wait in m_oHeldPlays,
// and RunHeldPlays replays them in order once neither flag is set. Sync playback shares
// m_bSyncMode, m_bSyncPaused and the started/failed counters between the start, pause and per-pane
// report handlers, and the all-ones camera id marks a row or request with no camera.
constexpr VY_ULONGLONG kNoCamera = ~0ULL;

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

// A requested stream that has not started yet counts as playing here, so pause reaches it;
// IsRecordState below leaves it out, so speed changes only touch streams that are already running.
bool IsPlayingState(int state)
{
    return state == VideoPlay::kStateInstant || state == VideoPlay::kStateRecord || state == VideoPlay::kStateRequested;
}

bool IsRecordState(int state)
{
    return state == VideoPlay::kStateInstant || state == VideoPlay::kStateRecord;
}

}  // namespace

// With no selected pane the bar gets state -1, unpaused, speed 1 and no smart flag; the smart flag
// is set only for an instant-state pane whose device lookup returns 0 and whose type is
// kSmartDeviceType.
void PlayBackForm::UpdateControlBar()
{
    int state = -1;
    bool paused = false;
    int speed = 1;
    bool smart = false;
    if (VideoPlay* pane = GetPane(m_nSelPane)) {
        paused = pane->IsPaused();
        state = pane->GetPlayState();
        speed = pane->GetPlaySpeed();
        if (state == VideoPlay::kStateInstant) {
            CDeviceBean device;
            const int id = CCommonUtil::DevIdOfCameraId(pane->GetCameraId());
            smart = Svc()->DevGetElement(id, device) == 0 && device.m_nDevType == kSmartDeviceType;
        }
    }
    m_ui->oPlayCtrl->SetPaneState(state, paused, speed, smart);
}

void PlayBackForm::RefreshAllStatus()
{
    for (VideoPlay* pane : m_pPanes) {
        pane->RefreshPlayStatus();
    }
    UpdateControlBar();
}

// In sync mode, the end of the last timeline pane ends the sync run: while any pane's state is
// non-zero the run stays on. Once all of them are 0, the timeline pauses, the bar leaves sync
// playing and the speed goes back to normal.
void PlayBackForm::OnPlayBackStatusChanged(int pane)
{
    if (pane == m_nSelPane) {
        UpdateControlBar();
    }
    if (!m_bSyncMode) {
        return;
    }
    for (int i = 0; i < kTimelinePanes; ++i) {
        if (m_pPanes[i]->GetPlayState() != 0) {
            return;
        }
    }
    m_ui->oSearchResult->SetPaused(true);
    m_ui->oPlayCtrl->SetSyncPlaying(false);
    m_ui->oPlayCtrl->SetSpeedCode(kNormalSpeed);
}

// Queues the play and returns true while a close-all runs or another is pending. It also queues
// when earlier plays still wait, so a new play never overtakes the ones held before it.
bool PlayBackForm::HoldWhileClosing(std::function<void()> play)
{
    if (!IsBusy() && !m_bCloseAllAgain && m_oHeldPlays.empty()) {
        return false;
    }
    m_oHeldPlays.push_back(std::move(play));
    return true;
}

// Does nothing while a close-all runs or waits. The queue is swapped out first, so any play held
// while these run lands in the now-empty member list.
void PlayBackForm::RunHeldPlays()
{
    if (IsBusy() || m_bCloseAllAgain) {
        return;
    }
    std::vector<std::function<void()>> plays;
    plays.swap(m_oHeldPlays);
    for (size_t i = 0; i < plays.size(); ++i) {
        plays[i]();
        if (IsBusy() || m_bCloseAllAgain) {
            // A play closed everything again: the rest waits for that close-all too.
            m_oHeldPlays.insert(m_oHeldPlays.begin(), plays.begin() + static_cast<long>(i) + 1, plays.end());
            return;
        }
    }
}

// The pane is checked before holding, so a bad pane fails at once; a held play returns kOk and its
// later outcome only reaches the operator through its own messages.
int PlayBackForm::OnPlayRecord(VY_ULONGLONG camera, VY_INT pane, VY_INT time)
{
    if ((pane < 0 || pane >= kTimelinePanes) && pane != kFilePane) {
        return kErrBadPane;
    }
    if (HoldWhileClosing([this, camera, pane, time] { PlayRecordNow(camera, pane, time); })) {
        return kOk;
    }
    return PlayRecordNow(camera, pane, time);
}

int PlayBackForm::PlayRecordNow(VY_ULONGLONG camera, int pane, int time)
{
    if (camera == kNoCamera && !m_bSyncMode) {
        PostInfo(tr("No recording in the current window."));
        return kOk;
    }
    // A maximised pane hides the others: the timeline plays where the operator sees it.
    if (m_nTimelineView == 1 && (!IsPaneShown(m_nSelPane) || !IsPaneShown(pane))) {
        RestoreFromMaximize();
    }
    if (!IsPaneShown(pane)) {
        // Asked before the operator left the pane's view (a play held by a close-all): nobody would
        // see it, and it would hold a device stream.
        VYM_DEBUG("Play dropped: pane %d is not shown", pane);
        return kErrPaneHidden;
    }
    VideoPlay* target = m_pPanes[pane];
    // The file-list pane has no timeline row of its own, so it is told which camera it shows.
    if (pane == kFilePane) {
        target->SetRecordCamera(camera);
    }
    std::list<CRecordBean> records;
    if (m_ui->oSearchResult->GetCameraRecords(camera, records) != 0 || records.empty()) {
        // A search failure for the camera is reported instead of "no recording", because an
        // unanswered recorder says nothing about what was recorded.
        if (!m_bSyncMode && !TellSearchFailure(camera)) {
            PostInfo(tr("No recording in the current window."));
        }
        return kOk;
    }
    // Time -1 means from the start and always passes. Example: time 3600 with records ending at
    // 1800 and 3000 gives false.
    const bool anyAfter = time == -1 || std::any_of(records.begin(), records.end(), [time](const CRecordBean& record) {
                              return record.m_nEndTime > time;
                          });
    // When no search failure is known, it goes on and lets the pane's own play result decide what
    // the operator is told.
    if (!anyAfter && !m_bSyncMode && TellSearchFailure(camera)) {
        // What the row shows ends before the time, and the recorder could not say what followed.
        return kOk;
    }
    if (target->GetRecordList() != records && IsRecordState(target->GetPlayState())) {
        // The stream seeks only within the list it was opened over; the row's list has changed
        // since (today's grows as the day goes on): it starts again over the row's own.
        Svc()->AvStopPlay(target->GetPlayWnd());
        target->RefreshPlayStatus();
    }
    // The list is set before PlayRecord because the pane seeks within the list it holds.
    target->SetRecordList(records);
    const int result = target->PlayRecord(camera, time);
    if (result != VideoPlay::kOk) {
        // A pane that does not play gets no play line; in sync mode the start reports itself.
        if (!m_bSyncMode) {
            if (result == VideoPlay::kErrNotFound) {
                if (!TellSearchFailure(camera)) {
                    PostInfo(time == -1 ? tr("No recording in the current window.")
                                        : tr("No recording after the time."));
                }
            } else {
                PostError(TxtErrCode::GetInstance()->GetText(result));
            }
        }
        return result;
    }
    // The timeline marks the pane's play time only after a successful start; in sync mode the new
    // pane joins at the common speed.
    m_ui->oSearchResult->SetPanePlayTime(pane, time);
    if (m_bSyncMode) {
        target->SetPlaySpeed(m_nCommonSpeed, false);
        m_ui->oPlayCtrl->SetSyncPlaying(true);
    }
    return kOk;
}

// Returns true only when a message was posted, so callers post their own "no recording" text only
// when it returns false.
bool PlayBackForm::TellSearchFailure(VY_ULONGLONG camera) const
{
    // Its recorder did not answer: nothing found is no sign of nothing recorded.
    const int code = SearchFailureOf(camera);
    if (code == kOk) {
        return false;
    }
    PostSearchFailures({camera}, {{camera, code}});
    return true;
}

// Rows without a camera are skipped. Every failing row goes into one message together with the
// full row list, rather than one message per camera.
bool PlayBackForm::TellRowSearchFailures() const
{
    std::map<VY_ULONGLONG, int> failures;
    const QList<VY_ULONGLONG> rows = m_ui->oSearchResult->GetCameras();
    for (VY_ULONGLONG camera : rows) {
        const int code = camera != kNoCamera ? SearchFailureOf(camera) : kOk;
        if (code != kOk) {
            failures[camera] = code;
        }
    }
    if (failures.empty()) {
        return false;
    }
    PostSearchFailures(rows, failures);
    return true;
}

// Three cases follow: the file-list view (timeline view 0), sync mode, and otherwise the selected
// pane alone. PausePlay(true) resumes and PausePlay(false) pauses.
void PlayBackForm::OnPausePlay(bool play)
{
    m_nSyncFailed = 0;
    PlayBackTimelineForm* timeline = m_ui->oSearchResult;
    if (play && m_bSmartMode && (m_pSmartSearchThread != nullptr || m_bSmartQueryHeld)) {
        // The smart search has not answered yet: its recordings play once it has.
        m_bPlayAfterSmartSearch = true;
        return;
    }
    // A close-all under way stops every pane, however far it got: Play asks for a new start, which
    // waits for it, instead of resuming a stream that is about to go.
    const bool restart = play && (IsBusy() || m_bCloseAllAgain);
    if (m_nTimelineView == 0) {
        VideoPlay* file = m_pPanes[kFilePane];
        // A file pane in any non-zero state is paused or resumed. Otherwise the selected file
        // record starts from its begin time, and with no record selected nothing happens.
        if (file->GetPlayState() != 0 && !restart) {
            file->PausePlay(play);
        } else {
            CRecordBean record;
            if (timeline->GetSelectedFileRecord(record) == 0) {
                file->SetRecordBean(record);
                // Going through OnPlayRecord lets the start be held behind a running close-all.
                OnPlayRecord(static_cast<VY_ULONGLONG>(record.m_llCameraId), kFilePane, record.m_nBeginTime);
            }
        }
    } else if (m_bSyncMode) {
        // Play in sync mode is always a fresh sync start from the timeline's current time, not a
        // resume. Without any later recording on a row it stops with a message.
        if (play) {
            const int centre = timeline->GetCurrentTime();
            if (!timeline->HasRecordAfter(centre)) {
                if (!TellRowSearchFailures()) {
                    PostInfo(tr("No recording after the time."));
                }
                return;
            }
            m_bSyncPaused = false;
            // OnPlaySyncRecord ignores the camera and pane; only the time is used.
            OnPlaySyncRecord(kNoCamera, 0, centre);
            timeline->SetPlayClock(centre);
            timeline->SetStopped(false);
            return;
        }
        // Pause marks the run paused and pauses each timeline pane that is playing, including
        // requested streams.
        m_bSyncPaused = true;
        timeline->SetStopped(true);
        for (int i = 0; i < kTimelinePanes; ++i) {
            if (IsPlayingState(m_pPanes[i]->GetPlayState())) {
                m_pPanes[i]->PausePlay(false);
            }
        }
    } else if (VideoPlay* pane = GetPane(m_nSelPane)) {
        const int state = pane->GetPlayState();
        // Any state other than 0 or a playing one leaves the pane as it is; a restart or state 0
        // starts the pane's row from the view's start time.
        if (IsPlayingState(state) && !restart) {
            pane->PausePlay(play);
        } else if (state == 0 || restart) {
            // The selected pane's own row: a pane without one has nothing to play.
            const VY_ULONGLONG camera = timeline->GetCameraOfRow(m_nSelPane);
            if (camera == kNoCamera) {
                PostInfo(tr("No recording in the current window."));
            } else {
                OnPlayRecord(camera, m_nSelPane, timeline->GetViewStartTime());
            }
        }
    }
    UpdateControlBar();
}

// Stopping the file pane and refreshing it leaves it in state 0, so OnPausePlay starts the
// selected record afresh instead of resuming the old stream.
void PlayBackForm::OnPlayFileRecord()
{
    Svc()->AvStopPlay(m_hWnds[kFilePane]);
    m_pPanes[kFilePane]->RefreshPlayStatus();
    UpdateControlBar();
    OnPausePlay(true);
}

// The mode is set first, so the OnPausePlay(false) that follows takes the sync branch in timeline
// view and pauses every playing pane.
void PlayBackForm::OnSyncPlay(bool on)
{
    m_bSyncMode = on;
    if (on) {
        OnPausePlay(false);
    }
    m_ui->oSearchResult->SetSyncMode(on);
}

void PlayBackForm::OnPlaySyncRecord(VY_ULONGLONG camera, VY_INT pane, VY_INT time)
{
    Q_UNUSED(camera);
    Q_UNUSED(pane);
    if (!m_bSyncMode) {
        return;
    }
    // Held as a whole: the close-all would stop what it starts.
    if (HoldWhileClosing([this, time] { PlaySyncRecordNow(time); })) {
        // The paused flag is cleared at once even when the start waits, so a pause pressed since
        // is undone by the held start.
        m_bSyncPaused = false;
        return;
    }
    PlaySyncRecordNow(time);
}

// Checked again because a held start may run after sync mode was turned off.
void PlayBackForm::PlaySyncRecordNow(int time)
{
    if (!m_bSyncMode) {
        return;
    }
    std::map<unsigned long long, void*> windows;
    const QList<VY_ULONGLONG> cameras = m_ui->oSearchResult->GetCameras();
    // Each row's camera maps to the window of the pane with the same index; rows past
    // kTimelinePanes and rows without a camera get no window.
    for (int i = 0; i < cameras.size() && i < kTimelinePanes; ++i) {
        if (cameras.at(i) != kNoCamera) {
            windows[cameras.at(i)] = m_hWnds[i];
        }
    }
    m_bSyncPaused = false;
    TimelineRecordMap records;
    m_ui->oSearchResult->GetRecordMap(records);
    Svc()->AvRecordSyncPlay(windows, records, time);
    // Counts the entries in the record map, which is how many failure reports it takes to call the
    // whole start failed.
    m_nSyncStarted = static_cast<int>(records.size());
    m_nSyncFailed = 0;
}

// Called once per pane started. A success marks the row synced and leaves the pane paused or
// running to match m_bSyncPaused. Example: 3 started with 3 failures ends sync playing; with 2
// failures and 1 success the bar already shows sync playing.
void PlayBackForm::OnSyncStarted(int pane, int result)
{
    m_ui->oPlayCtrl->SetPaused(m_bSyncPaused);
    if (result == 0) {
        if (pane >= 0 && pane < kTimelinePanes) {
            m_ui->oSearchResult->SetPaneSynced(pane);
            m_pPanes[pane]->RefreshPlayStatus();
            m_pPanes[pane]->PausePlay(!m_bSyncPaused);
        }
        m_ui->oPlayCtrl->SetSyncPlaying(true);
        return;
    }
    ++m_nSyncFailed;
    if (m_nSyncFailed >= m_nSyncStarted) {
        m_ui->oSearchResult->SetPaused(true);
        m_ui->oPlayCtrl->SetSyncPlaying(false);
    }
}

void PlayBackForm::OnSyncTime(QList<CSyncTime> entries)
{
    if (entries.isEmpty()) {
        return;
    }
    std::list<CSyncTime> list;
    for (CSyncTime entry : entries) {
        // Entries with a pane index out of range keep the window handle they came with.
        if (entry.m_nPaneIndex >= 0 && entry.m_nPaneIndex < kPaneCount) {
            entry.m_hWnd = m_hWnds[entry.m_nPaneIndex];
        }
        list.push_back(entry);
    }
    // Beside the page's task slot: a close-all is never refused because of it.
    auto* task = new SyncTimeTaskThread(list);
    m_oSyncTasks.push_back(task);
    // The queued connection runs the reaping on the page's thread. A task that fails to launch is
    // taken back out of the list and deleted at once.
    connect(task, &TaskThread::ended, this, &PlayBackForm::OnSyncTimeTaskFinished, Qt::QueuedConnection);
    if (!task->Launch(QThread::TimeCriticalPriority)) {
        m_oSyncTasks.pop_back();
        delete task;
    }
}

// Only finished tasks are joined and deleted; a task still running stays in the list until a later
// ended signal.
void PlayBackForm::OnSyncTimeTaskFinished()
{
    for (auto it = m_oSyncTasks.begin(); it != m_oSyncTasks.end();) {
        if ((*it)->isFinished()) {
            (*it)->Join();
            delete *it;
            it = m_oSyncTasks.erase(it);
        } else {
            ++it;
        }
    }
}

void PlayBackForm::OnSyncTimeReached(long long handle)
{
    // Unknown windows return -1 and are ignored. During a paused sync run, a pane that reaches the
    // sync time is paused again.
    const int pane = PaneOfWindow(handle);
    if (pane == -1) {
        return;
    }
    m_pPanes[pane]->UpdatePauseState();
    if (m_bSyncPaused) {
        m_pPanes[pane]->PausePlay(false);
    }
}

void PlayBackForm::OnSyncPause(int pane)
{
    if (VideoPlay* target = GetPane(pane)) {
        target->PausePlay(false);
    }
}

// Applies the code to every timeline pane in a record state, to the timeline and to the common
// speed; later sync starts pick up m_nCommonSpeed.
void PlayBackForm::OnSetAllPlaySpeed(int code)
{
    for (int i = 0; i < kTimelinePanes; ++i) {
        if (IsRecordState(m_pPanes[i]->GetPlayState())) {
            m_pPanes[i]->SetPlaySpeed(code, false);
        }
    }
    m_ui->oSearchResult->SetPlaySpeed(code);
    m_nCommonSpeed = code;
    m_nSyncFailed = 0;
}

void PlayBackForm::OnChangeSpeed(int code)
{
    // In sync mode every record-state timeline pane follows, with m_bSpeedEnforcement off while
    // they change. Outside sync mode only the selected pane changes, and only when it is in a
    // record state.
    if (m_bSyncMode) {
        m_bSpeedEnforcement = false;
        for (int i = 0; i < kTimelinePanes; ++i) {
            if (IsRecordState(m_pPanes[i]->GetPlayState())) {
                m_pPanes[i]->SetPlaySpeed(code, false);
            }
        }
        m_bSpeedEnforcement = true;
        m_ui->oSearchResult->SetPlaySpeed(code);
        m_nCommonSpeed = code;
        return;
    }
    VideoPlay* pane = GetPane(m_nSelPane);
    if (pane != nullptr && IsRecordState(pane->GetPlayState())) {
        pane->SetPlaySpeed(code, false);
    }
}

// ---- Maximise and show mode

void PlayBackForm::OnDoubleClickPane(int pane)
{
    // Only in timeline view and outside smart mode, where the grid holds more than the file pane.
    if (m_bSmartMode || m_nTimelineView != 1 || GetPane(pane) == nullptr) {
        return;
    }
    ToggleMaximize(pane);
    SetSelPane(pane);
}

void PlayBackForm::ToggleMaximize(int pane)
{
    ChangeGrid(
        [this, pane] {
            // Refresh brings back the normal grid; each pane is told the new maximised state.
            if (m_bPaneMaximized) {
                m_pSplitGrid->Refresh();
                m_bPaneMaximized = false;
            } else {
                m_pSplitGrid->MaximizePane(pane);
                m_bPaneMaximized = true;
            }
            for (VideoPlay* each : m_pPanes) {
                each->SetMaximized(m_bPaneMaximized);
            }
        },
        pane);
}

void PlayBackForm::RestoreFromMaximize()
{
    // Returns at once when nothing is maximised.
    if (!m_bPaneMaximized) {
        return;
    }
    ChangeGrid([this] {
        m_pSplitGrid->Refresh();
        m_bPaneMaximized = false;
        for (VideoPlay* each : m_pPanes) {
            each->SetMaximized(false);
        }
    });
}

void PlayBackForm::OnShowModeChanged(VY_INT mode)
{
    // Back to the timeline: outside smart mode the grid gets its saved split again, and the
    // selection goes to the pane selected before the file list.
    if (mode == PlaybackPlayctrl::kShowTimeline) {
        m_nTimelineView = 1;
        // The file list's pane goes: the selection returns to the pane selected before the file
        // list when the grid still shows it.
        ChangeGrid(
            [this] {
                if (!m_bSmartMode) {
                    RestoreFromMaximize();
                    m_pSplitGrid->SetSplit(m_nSavedSplitMode, false);
                }
            },
            m_nPaneBeforeFiles);
    } else if (mode == PlaybackPlayctrl::kShowFiles) {
        // The pane to return to is kept unless the file pane itself is selected.
        if (m_nSelPane != kFilePane) {
            m_nPaneBeforeFiles = m_nSelPane;
        }
        RestoreFromMaximize();
        m_nTimelineView = 0;
        if (!m_bSmartMode) {
            ToggleMaximize(kFilePane);
        }
        SetSelPane(kFilePane);
    }
    m_ui->oSearchResult->onShowModeChanged(mode);
    // Both views end with a close-all, so switching view stops every pane.
    OnCloseAllInThread();
}

// ---- Full screen

void PlayBackForm::OnFullScreen()
{
    PlaybackPlayctrl* bar = m_ui->oPlayCtrl;
    // Entering full screen hides the side panel and timeline. The bar stays only in smart mode or
    // while the picture viewer shows. The page turns into a window, and full screen follows after
    // kFullScreenDelayMs.
    if (!m_bFullScreen) {
        m_bFullScreen = true;
        m_ui->oLeftPanel->hide();
        if (!m_bSmartMode && !m_pPicture->isVisible()) {
            bar->hide();
        }
        m_ui->oSearchResult->hide();
        setWindowFlags(Qt::Window);
        QTimer::singleShot(kFullScreenDelayMs, this, &PlayBackForm::OnFullScreenTimeout);
    } else {
        // Leaving full screen is immediate, shows everything again and stops the timer that hides
        // the bar.
        m_bFullScreen = false;
        setWindowFlags(Qt::SubWindow);
        showNormal();
        Q_EMIT sig_full_screen(GetPageId(), false);
        m_ui->oLeftPanel->show();
        bar->show();
        m_ui->oSearchResult->show();
        m_pPanelTimer->stop();
    }
    bar->SetFullScreen(m_bFullScreen);
    for (VideoPlay* pane : m_pPanes) {
        pane->SetFullScreen(m_bFullScreen);
    }
}

void PlayBackForm::OnFullScreenTimeout()
{
    // A page that left full screen during the delay stays as it is; the geometry comes from the
    // window's own screen, or the primary one when there is no window handle.
    if (!m_bFullScreen) {
        return;
    }
    showFullScreen();
    QScreen* screen = windowHandle() != nullptr ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        setGeometry(screen->geometry());
    }
    Q_EMIT sig_full_screen(GetPageId(), true);
}

void PlayBackForm::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_bFullScreen) {
        OnFullScreen();
        return;
    }
    PageForm::keyReleaseEvent(event);
}

// In full screen, mouse movement brings the bar back and restarts its count, and starts the timer
// only when the bar was hidden.
void PlayBackForm::OnMouseMoveInPane()
{
    if (!m_bFullScreen) {
        return;
    }
    // The bar's own state: the page itself is hidden while it turns into a window.
    if (!m_ui->oPlayCtrl->isHidden()) {
        m_nPanelTicks = 0;
        return;
    }
    m_ui->oPlayCtrl->show();
    m_nPanelTicks = 0;
    m_pPanelTimer->start(kPanelTickMs);
}

// In smart mode or while the picture viewer shows, the bar stays and the timer keeps ticking.
// Otherwise, with kPanelTicks as N, the bar hides on tick N+1 after the last movement; if the
// cursor is over it, the count starts again instead.
void PlayBackForm::OnShowPanelTimeout()
{
    if (m_bSmartMode || m_pPicture->isVisible()) {
        return;
    }
    if (m_nPanelTicks < kPanelTicks) {
        ++m_nPanelTicks;
        return;
    }
    m_nPanelTicks = 0;
    if (m_ui->oPlayCtrl->IsCursorOver()) {
        return;
    }
    m_ui->oPlayCtrl->hide();
    m_pPanelTimer->stop();
}

// ---- Closing

void PlayBackForm::OnCloseAllInThread()
{
    // Requests that arrive while one runs collapse into a single extra run.
    if (IsBusy()) {
        // A close-all is never dropped: one more runs after the running one.
        m_bCloseAllAgain = true;
        return;
    }
    m_bCloseAllAgain = false;
    StartLiveTask(new CloseAllThread(kScreen));
}

// Stops the whole screen synchronously rather than through the task, then refreshes every pane.
void PlayBackForm::OnCloseAll()
{
    Svc()->AvStopPlay(kScreen);
    RefreshAllStatus();
    m_ui->oSearchResult->SetStopped(true);
}

void PlayBackForm::OnCloseAllWnd()
{
    OnCloseAllInThread();
    // With the group panel hidden, only the panes close; the checks, caches, failures, rows and
    // captions stay as they are.
    if (m_ui->oGroupPanel->isHidden()) {
        return;
    }
    {
        // One query at the end, not one per unchecked camera.
        const QSignalBlocker blocker(m_ui->oGroupPanel);
        m_ui->oGroupPanel->SetCheckedCameras({});
    }
    m_oQueriedCameras.clear();
    m_oDeviceResults.clear();
    ClearSearchFailures();
    m_ui->oSearchResult->SetCameras({}, kTypeAll);
    VYM_DEBUG("Close All Windows-Set Map!");
    m_ui->oSearchResult->SetSearchResult(TimelineRecordMap());
    SetPaneCaptions({});
    ExitSmartIfActive();
}

void PlayBackForm::OnCloseWnd(int pane)
{
    // Unchecks the pane's camera with signals blocked, so only the RunQuery at the end queries,
    // once.
    if (m_ui->oGroupPanel->isHidden() || GetPane(pane) == nullptr) {
        return;
    }
    const VY_ULONGLONG camera = m_pPanes[pane]->GetCameraId();
    QList<VY_ULONGLONG> checked = CheckedCameras();
    checked.removeAll(camera);
    {
        const QSignalBlocker blocker(m_ui->oGroupPanel);
        m_ui->oGroupPanel->SetCheckedCameras(checked);
    }
    m_ui->oGroupPanel->SelectCamera(camera);
    ExitSmartIfActive();
    RunQuery();
}

void PlayBackForm::ExitSmartIfActive()
{
    if (m_bSmartMode) {
        m_ui->oPlayCtrl->LeaveSmartSearch();
    }
}

// ---- Camera information

VideoCameraInfo* PlayBackForm::GetCameraInfo()
{
    return m_oCameraInfo.Get();
}

void PlayBackForm::OnViewCameraInfo(int pane)
{
    VideoCameraInfo* info = m_oCameraInfo.Get();
    info->show();
    const QRect area = m_ui->oRightPanel->geometry();
    const QRect frame = info->frameGeometry();
    // Centres the window on the right panel, using the frame size measured after show.
    info->move(area.center().x() - frame.width() / 2, area.center().y() - frame.height() / 2);
    RefreshCameraInfo(pane);
}

void PlayBackForm::RefreshCameraInfo(int pane)
{
    VideoPlay* target = GetPane(pane);
    VideoCameraInfo* info = m_oCameraInfo.IfMade();
    // A null window from IfMade, a window that is not visible, or a bad pane skips the refresh.
    if (target == nullptr || info == nullptr || !info->isVisible()) {
        return;
    }
    info->SetPaneInfo(target->GetCameraId(), m_hWnds[pane], pane, target->GetLastPlayState());
}

void PlayBackForm::hideEvent(QHideEvent* event)
{
    // Hiding the page closes the info window if one exists.
    if (VideoCameraInfo* info = m_oCameraInfo.IfMade()) {
        info->close();
    }
    PageForm::hideEvent(event);
}

// ---- Downloads

void PlayBackForm::OnRecordDownload(VY_ULONGLONG camera)
{
    // Only a permission result of 1 allows it; the dialog is modal and its download signal goes to
    // downloadSlot.
    if (Svc()->SessionQueryUserPermission(kRightDownload, camera) != 1) {
        PostInfo(tr("You do not have permission for this operation."));
        return;
    }
    RecordDownload dialog(camera, m_ui->widgetCalendar->GetSelectedDate(), this);
    connect(&dialog, &RecordDownload::downloadSig, this, &PlayBackForm::downloadSlot);
    dialog.exec();
}

void PlayBackForm::downloadSlot(CRecordBean record)
{
    const auto camera = static_cast<VY_ULONGLONG>(record.m_llCameraId);
    // Every path to a download checks the right, the file list's button included.
    if (Svc()->SessionQueryUserPermission(kRightDownload, camera) != 1) {
        PostInfo(tr("You do not have permission for this operation."));
        return;
    }
    // The first pane showing the camera starts the download, and pane 0 does when none shows it.
    VideoPlay* starter = m_pPanes[0];
    for (VideoPlay* pane : m_pPanes) {
        if (pane->GetCameraId() == camera) {
            starter = pane;
            break;
        }
    }
    // A camera on no pane still downloads: any pane's start reports its outcome the same way.
    starter->StartDownload(camera, record.m_nBeginTime, record.m_nEndTime, record.m_nFlag != 0);
}

void PlayBackForm::OnSetDowStartTime(int row, int time)
{
    // Rows outside the timeline panes are ignored.
    if (row >= 0 && row < kTimelinePanes) {
        m_ui->oSearchResult->SetDownloadBegin(row, time);
    }
}

void PlayBackForm::OnSetDowEndTime(int row)
{
    if (row >= 0 && row < kTimelinePanes) {
        m_ui->oSearchResult->ResetDownloadBegin(row);
    }
}

// ---- Smart search and the snapshot viewer

void PlayBackForm::OnSmartModeChanged(bool on)
{
    // Whatever the change, a smart search under way no longer answers what the page shows.
    DropSmartSearch();
    PlayBackTimelineForm* timeline = m_ui->oSearchResult;
    if (on) {
        // m_bSmartAreaShown flips on each call. The first press snapshots the selected pane,
        // maximises pane 0 when not already in smart mode, shows the area widget, closes all panes
        // and empties the timeline. The second press hides the widget and queries.
        if (!m_bSmartAreaShown) {
            VideoPlay* selected = GetPane(m_nSelPane);
            if (selected != nullptr) {
                m_pSmartSearch->SetSnapshotFile(selected->TakeSnapshot());
            }
            if (!m_bSmartMode && selected != nullptr) {
                // The smart camera is taken from the selected pane only when entering smart mode;
                // both presses switch smart mode on for that camera.
                m_ullSmartCamera = selected->GetCameraId();
                RestoreFromMaximize();
                ToggleMaximize(0);
                SetSelPane(0);
            }
            PlaceSmartWidget();
            OnCloseAllInThread();
            VYM_DEBUG("Smart Mode Changed,ture-Set Map!");
            timeline->SetSearchResult(TimelineRecordMap());
            timeline->SetCameras({}, kTypeAll);
            m_bSmartMode = true;
        } else {
            m_pSmartSearch->hide();
            m_bSmartMode = true;
            RunQuery();
        }
        m_bSmartAreaShown = !m_bSmartAreaShown;
        Svc()->AvSetSmartMode(m_ullSmartCamera, 1);
        timeline->SetSmartMode(true);
        timeline->setFixedHeight(70);
        return;
    }
    EndSmartMode(true);
}

// With requery false, the panes are neither closed nor queried again, for a page that empties
// itself next.
void PlayBackForm::EndSmartMode(bool requery)
{
    VYM_DEBUG("Smart Mode Changed,false-Set Map!");
    PlayBackTimelineForm* timeline = m_ui->oSearchResult;
    timeline->SetSearchResult(TimelineRecordMap());
    timeline->SetCameras({}, kTypeAll);
    Svc()->AvSetSmartMode(m_ullSmartCamera, 0);
    m_bSmartAreaShown = false;
    m_bSmartMode = false;
    m_pSmartSearch->hide();
    RestoreFromMaximize();
    if (requery) {
        OnCloseAllInThread();
        RunQuery();
    }
    timeline->SetSmartMode(false);
    timeline->setFixedHeight(150);
}

void PlayBackForm::LeaveSmartModeForReset()
{
    if (!m_bSmartMode) {
        return;
    }
    {
        // The bar leaves as its exit button does; the page, which empties itself next, neither
        // closes its panes again nor queries.
        const QSignalBlocker blocker(m_ui->oPlayCtrl);
        m_ui->oPlayCtrl->LeaveSmartSearch();
    }
    EndSmartMode(false);
}

void PlayBackForm::PlaceOverSelectedPane(QWidget* widget)
{
    VideoPlay* pane = GetPane(m_nSelPane);
    if (pane == nullptr) {
        return;
    }
    // The widget takes the pane's size, and its position is mapped through global coordinates into
    // its own parent, which need not be the pane's parent.
    widget->setFixedSize(pane->size());
    const QPoint global = pane->mapToGlobal(QPoint(0, 0));
    QWidget* parent = widget->parentWidget();
    widget->move(parent != nullptr ? parent->mapFromGlobal(global) : global);
    widget->show();
    widget->raise();
}

void PlayBackForm::PlaceSmartWidget()
{
    PlaceOverSelectedPane(m_pSmartSearch);
}

void PlayBackForm::ShowPictureWidget(bool show)
{
    if (!show) {
        m_pPicture->hide();
        return;
    }
    PlaceOverSelectedPane(m_pPicture);
}

void PlayBackForm::OnVideoSizeChanged(int pane)
{
    // In smart mode, only a resize of the selected pane moves the visible smart widget; in picture
    // mode, the picture widget follows any resize.
    if (m_bSmartMode) {
        if (pane == m_nSelPane && m_pSmartSearch->isVisible()) {
            PlaceSmartWidget();
        }
    } else if (m_nRecordSource == kSourcePictures) {
        ShowPictureWidget(true);
    }
}

void PlayBackForm::OnPicIndexChanged(int row)
{
    m_ui->oSearchResult->SelectSnapshotRow(row);
}

void PlayBackForm::OnRefreshRecordbean(int pane, int value, CRecordBean* record)
{
    Q_UNUSED(pane);
    // A null record is ignored; the pane argument is not used.
    if (record == nullptr) {
        return;
    }
    m_ui->oSearchResult->RefreshRecordBean(static_cast<VY_ULONGLONG>(record->m_llCameraId), value, *record);
}

void PlayBackForm::OnSysCfg()
{
    SysConfigDlg dialog(0, this);
    dialog.exec();
}
