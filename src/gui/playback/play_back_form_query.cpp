// The playback page's record queries: device recordings of a day (asynchronous, cached per camera),
// local recordings and snapshots of a span, smart search, and playback asked for by another page.
#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/group_panel.h"
#include "gui/common/txt_err_code.h"
#include "gui/live/split_grid.h"
#include "gui/pane/recorder_search_thread.h"
#include "gui/pane/video_play.h"
#include "gui/playback/play_back_form.h"
#include "gui/playback/play_back_timeline_form.h"
#include "gui/playback/playback_playctrl.h"
#include "gui/playback/record_download_logic.h"
#include "gui/playback/search_record_thread.h"
#include "gui/playback/show_picture_widget.h"
#include "gui/playback/smart_search_widget.h"
#include "gui/playback/vy_calendar.h"
#include "records/api_data_record.h"
#include "ui_play_back_form.h"

#include <QComboBox>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr VY_ULONGLONG kNoCamera = ~0ULL;

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

std::list<unsigned long long> ToStdList(const QList<VY_ULONGLONG>& cameras)
{
    return std::list<unsigned long long>(cameras.begin(), cameras.end());
}

PlayBackForm::Clock& ClockSlot()
{
    static PlayBackForm::Clock clock;
    return clock;
}

qint64 Now()
{
    const PlayBackForm::Clock& clock = ClockSlot();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

// A date-time as 32-bit seconds, kept within what the service's times can carry.
int BoundedSeconds(const QDateTime& time)
{
    const qint64 low = RecordDownloadLogic::Earliest().toSecsSinceEpoch();
    const qint64 high = RecordDownloadLogic::Latest().toSecsSinceEpoch();
    return static_cast<int>(std::clamp(time.toSecsSinceEpoch(), low, high));
}

}  // namespace

void PlayBackForm::SetClock(Clock clock)
{
    ClockSlot() = std::move(clock);
}

unsigned PlayBackForm::CurrentRecordType() const
{
    return m_ui->oRcdType->currentData().toUInt();
}

void PlayBackForm::DayRange(const QDate& day, int& start, int& end) const
{
    start = BoundedSeconds(QDateTime(day, QTime(0, 0, 0)));
    end = BoundedSeconds(QDateTime(day.addDays(1), QTime(0, 0, 0)));
}

void PlayBackForm::RunQuery()
{
    if (m_bSmartMode) {
        QuerySmartRecords();
    } else if (m_nRecordSource == kSourceDevice) {
        QueryDeviceRecords(true);
    } else if (m_nRecordSource == kSourceLocal) {
        QueryLocalRecords();
    }
}

void PlayBackForm::QueryDeviceRecords(bool refreshTimeline)
{
    const QDate day = m_ui->widgetCalendar->GetSelectedDate();
    int start = 0;
    int end = 0;
    DayRange(day, start, end);
    const QList<VY_ULONGLONG> wanted = GetSelIdList();
    PlayBackTimelineForm* timeline = m_ui->oSearchResult;

    QList<VY_ULONGLONG> cameras;
    int shownRows = 0;  // the grid's panes the checked cameras need; 0 leaves the grid alone
    if (!m_ui->oGroupPanel->isHidden()) {
        QList<VY_ULONGLONG> rows = timeline->GetCameras();
        while (rows.size() < kTimelinePanes) {
            rows.append(kNoCamera);
        }
        for (int i = 0; i < kTimelinePanes; ++i) {
            if (rows.at(i) != kNoCamera && !wanted.contains(rows.at(i))) {
                rows[i] = kNoCamera;
                if (m_nTimelineView == 1) {
                    Svc()->AvStopPlay(m_hWnds[i]);
                    m_pPanes[i]->RefreshPlayStatus();
                }
            }
        }
        for (VY_ULONGLONG camera : wanted) {
            if (rows.contains(camera)) {
                continue;
            }
            const int free = rows.indexOf(kNoCamera);
            if (free != -1) {
                rows[free] = camera;
            }
        }
        cameras = rows.mid(0, kTimelinePanes);
        for (int i = 0; i < cameras.size(); ++i) {
            if (cameras.at(i) != kNoCamera) {
                shownRows = i + 1;
            }
        }
        if (m_nTimelineView != 1) {
            const int mode = SplitGrid::CountToSplitMode(shownRows);
            if (mode != -1) {
                m_nSavedSplitMode = mode;
            }
            Svc()->AvStopPlay(m_hWnds[kFilePane]);
            m_pPanes[kFilePane]->RefreshPlayStatus();
        }
    } else {
        for (VY_ULONGLONG camera : wanted) {
            if (camera != kNoCamera && Svc()->SessionQueryUserPermission(kRightRemotePlay, camera) != 1) {
                PostError(tr("You do not have permission to play recordings of camera(%1).").arg(CameraName(camera)));
            }
        }
        cameras = wanted;
    }

    const unsigned type = CurrentRecordType();
    if (refreshTimeline) {
        SetPaneCaptions(cameras);
        timeline->SetTimeRange(start, end);
        timeline->SetCameras(cameras, static_cast<int>(type));
        timeline->SetDate(day);
    }
    // After the rows: the pane the selection lands on shows its own row and camera.
    if (shownRows > 0 && m_nTimelineView == 1) {
        ChangeGrid([this, shownRows] {
            const int mode = m_pSplitGrid->SetSplitByCount(shownRows);
            if (mode != -1) {
                m_nSavedSplitMode = mode;
            }
        });
    }

    const qint64 now = Now();
    const bool sameQuery = m_nQueryRecordType == static_cast<int>(type) && m_oQueryDate == day;
    TimelineRecordMap shown;
    QList<VY_ULONGLONG> toSearch;
    QList<VY_ULONGLONG> refreshed;  // cached, yet searched again for what was recorded since
    if (sameQuery) {
        for (VY_ULONGLONG camera : cameras) {
            if (camera == kNoCamera) {
                continue;
            }
            // An out-of-date row stays on the timeline until its new result replaces it.
            const auto cached = m_oDeviceResults.find(camera);
            if (cached != m_oDeviceResults.end()) {
                shown[camera] = cached->second;
            }
            if (toSearch.contains(camera)) {
                continue;
            }
            if (!m_oQueriedCameras.contains(camera)) {
                toSearch.append(camera);
            } else if (m_oSearchFailures.count(camera) != 0) {
                // A failed search is never kept: searched again, its result replaces the row.
                toSearch.append(camera);
                if (cached != m_oDeviceResults.end()) {
                    refreshed.append(camera);
                }
            } else if (IsOutOfDate(camera, now)) {
                // Only a cached result ages: the new one is to replace it.
                toSearch.append(camera);
                refreshed.append(camera);
            }
        }
    } else {
        // The -1 rows of a saved view go along: they match no device and give no result.
        toSearch = cameras;
    }
    VYM_DEBUG("Search Remote Record-Set Map!");
    timeline->SetSearchResult(shown);

    if (m_pSearchThread != nullptr && m_pSearchThread->isRunning()) {
        // Its end runs this query again.
        m_bQueryHeld = true;
        return;
    }
    m_bQueryHeld = false;
    m_oQueryDate = day;
    m_nQueryRecordType = static_cast<int>(type);
    m_oQueriedCameras = cameras;
    m_oDeviceResults = shown;
    // The queried cameras keep their result times and pending refreshes. A camera searched now has
    // no time until its result comes, so no query searches it again meanwhile.
    std::map<VY_ULONGLONG, qint64> fetchedAt;
    std::set<VY_ULONGLONG> refreshing(refreshed.begin(), refreshed.end());
    if (sameQuery) {
        for (VY_ULONGLONG camera : cameras) {
            const auto stamp = m_oFetchedAt.find(camera);
            if (stamp != m_oFetchedAt.end() && !toSearch.contains(camera)) {
                fetchedAt.insert(*stamp);
            }
            if (m_oRefreshing.count(camera) != 0) {
                refreshing.insert(camera);
            }
        }
    }
    m_oFetchedAt.swap(fetchedAt);
    m_oRefreshing.swap(refreshing);
    if (!sameQuery) {
        ClearSearchFailures();
    }
    // Failures are kept for the queried cameras not searched now; the answers awaited are those
    // of the queried cameras, the searches started now among them: a camera the service leaves
    // out (no right to play it remotely, no camera) sends none.
    for (auto it = m_oSearchFailures.begin(); it != m_oSearchFailures.end();) {
        it = toSearch.contains(it->first) || !cameras.contains(it->first) ? m_oSearchFailures.erase(it) : std::next(it);
    }
    for (auto it = m_oAwaitedAnswers.begin(); it != m_oAwaitedAnswers.end();) {
        it = cameras.contains(*it) ? std::next(it) : m_oAwaitedAnswers.erase(it);
    }
    for (auto it = m_oUntoldFailures.begin(); it != m_oUntoldFailures.end();) {
        it = cameras.contains(it->first) ? std::next(it) : m_oUntoldFailures.erase(it);
    }
    // A camera no longer queried: its row is gone, and the answer of its search is no longer waited for.
    for (auto it = m_oFailedRows.begin(); it != m_oFailedRows.end();) {
        it = cameras.contains(it->first) ? std::next(it) : m_oFailedRows.erase(it);
    }
    for (auto it = m_oSearchIds.begin(); it != m_oSearchIds.end();) {
        it = cameras.contains(it->first) ? std::next(it) : m_oSearchIds.erase(it);
    }
    for (VY_ULONGLONG camera : toSearch) {
        if (camera != kNoCamera && Svc()->SessionQueryUserPermission(kRightRemotePlay, camera) == 1) {
            m_oAwaitedAnswers.insert(camera);
        }
    }
    if (m_oAwaitedAnswers.empty()) {
        TellSearchFailures();
    }
    if (!toSearch.isEmpty()) {
        VYM_WARN("SearchRecordThread startTask!");
        // Only the answer of a camera's newest search counts: an older one still under way (the
        // camera unchecked and checked again meanwhile) comes with its older id.
        if (++m_uSearchId == 0) {
            ++m_uSearchId;
        }
        for (VY_ULONGLONG camera : toSearch) {
            if (camera != kNoCamera) {
                m_oSearchIds[camera] = m_uSearchId;
            }
        }
        StartSearchThread(new SearchRecordThread(ToStdList(toSearch), start, end, type, m_uSearchId));
    }
}

void PlayBackForm::StartSearchThread(SearchRecordThread* thread)
{
    if (thread == nullptr) {
        return;
    }
    if (m_pSearchThread != nullptr && !m_pSearchThread->isRunning()) {
        m_pSearchThread->Join();
        delete m_pSearchThread;
        m_pSearchThread = nullptr;
    }
    if (m_pSearchThread != nullptr) {
        VYM_WARN("Task is running");
        delete thread;
        return;
    }
    m_pSearchThread = thread;
    // The end of a thread already replaced may still be queued: only the member's end counts.
    const quint64 generation = ++m_nSearchGeneration;
    connect(
        thread, &TaskThread::ended, this,
        [this, generation] {
            if (generation == m_nSearchGeneration) {
                OnSearchTaskFinished();
            }
        },
        Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);
}

void PlayBackForm::OnSearchTaskFinished()
{
    if (m_pSearchThread == nullptr) {
        return;
    }
    VYM_WARN("SearchRecordThread End!");
    m_pSearchThread->Join();
    // Only a query held meanwhile runs: another run would search the cameras whose search has
    // failed since, again and again while the recorder fails faster than the thread ends.
    if (m_bQueryHeld && m_nRecordSource == kSourceDevice && !m_bSmartMode) {
        QueryDeviceRecords(false);
    }
}

bool PlayBackForm::IsOfCachedQuery(int start, int end, int type) const
{
    int dayStart = 0;
    int dayEnd = 0;
    DayRange(m_oQueryDate, dayStart, dayEnd);
    return start == dayStart && end == dayEnd && type == m_nQueryRecordType;
}

bool PlayBackForm::TakeSearchAnswer(VY_ULONGLONG camera, unsigned searchId)
{
    const auto awaited = m_oSearchIds.find(camera);
    if (awaited == m_oSearchIds.end() || awaited->second != searchId) {
        VYM_DEBUG("answer of an earlier search of %llu dropped", camera);
        return false;
    }
    m_oSearchIds.erase(awaited);
    return true;
}

void PlayBackForm::OnRemoteSearchResult(VY_ULONGLONG camera, int start, int end, int type, unsigned searchId,
                                        const std::list<CRecordBean>& records)
{
    // Only a result of the cached day and type enters the cache: a late one of an old query would
    // stand for this day's recordings and keep the right ones out.
    if (!IsOfCachedQuery(start, end, type) || !TakeSearchAnswer(camera, searchId)) {
        return;
    }
    // A camera searched again takes its newer recordings; else the first result stands.
    const bool refresh = m_oRefreshing.erase(camera) != 0;
    if (refresh || m_oDeviceResults.find(camera) == m_oDeviceResults.end()) {
        m_oDeviceResults[camera] = records;
        // A day over by now has all its recordings in the result: it stands for good.
        const qint64 now = Now();
        if (now < static_cast<qint64>(end) * 1000) {
            m_oFetchedAt[camera] = now;
        } else {
            m_oFetchedAt.erase(camera);
        }
    }
    m_oSearchFailures.erase(camera);
    m_oFailedRows.erase(camera);
    if (m_nRecordSource == kSourceDevice && !m_bSmartMode) {
        int calendarStart = 0;
        int calendarEnd = 0;
        DayRange(m_ui->widgetCalendar->GetSelectedDate(), calendarStart, calendarEnd);
        if (GetSelIdList().contains(camera) && start == calendarStart && end == calendarEnd &&
            static_cast<unsigned>(type) == CurrentRecordType()) {
            VYM_WARN("Refresh SearchResult %llu", camera);
            if (refresh) {
                m_ui->oSearchResult->ReplaceCameraRecords(camera, records);
            } else {
                m_ui->oSearchResult->AddCameraRecords(camera, records);
            }
        }
    }
    OnSearchAnswered(camera);
}

void PlayBackForm::OnRemoteSearchFailed(VY_ULONGLONG camera, int start, int end, int type, unsigned searchId, int code)
{
    if (!IsOfCachedQuery(start, end, type) || !TakeSearchAnswer(camera, searchId)) {
        return;
    }
    VYM_WARN("SearchResult %llu failed(retcode:%d)", camera, code);
    // The row keeps what it shows: the recordings of an earlier search, or none yet.
    m_oRefreshing.erase(camera);
    if (m_oQueriedCameras.contains(camera)) {
        m_oSearchFailures[camera] = code;
        m_oFailedRows[camera] = code;
    }
    if (m_oAwaitedAnswers.count(camera) != 0) {
        m_oUntoldFailures[camera] = code;
    }
    OnSearchAnswered(camera);
}

void PlayBackForm::OnSearchAnswered(VY_ULONGLONG camera)
{
    if (m_oAwaitedAnswers.erase(camera) != 0 && m_oAwaitedAnswers.empty()) {
        TellSearchFailures();
    }
}

void PlayBackForm::TellSearchFailures()
{
    if (m_oUntoldFailures.empty()) {
        return;
    }
    PostSearchFailures(m_ui->oSearchResult->GetCameras(), m_oUntoldFailures);
    m_oUntoldFailures.clear();
}

void PlayBackForm::PostSearchFailures(QList<VY_ULONGLONG> order, const std::map<VY_ULONGLONG, int>& failures) const
{
    // Any camera without a place in the order goes last.
    for (const auto& failure : failures) {
        if (!order.contains(failure.first)) {
            order.append(failure.first);
        }
    }
    QList<int> codes;
    std::map<int, QStringList> names;
    for (VY_ULONGLONG camera : order) {
        const auto failure = failures.find(camera);
        if (failure == failures.end()) {
            continue;
        }
        if (!codes.contains(failure->second)) {
            codes.append(failure->second);
        }
        names[failure->second].append(CameraName(camera));
    }
    QStringList sentences;
    for (int code : codes) {
        sentences.append(TxtErrCode::GetInstance()->SearchFailedText(code, names[code]));
    }
    if (!sentences.isEmpty()) {
        PostError(sentences.join(QLatin1Char(' ')));
    }
}

void PlayBackForm::ClearSearchFailures()
{
    m_oSearchFailures.clear();
    m_oFailedRows.clear();
    m_oAwaitedAnswers.clear();
    m_oUntoldFailures.clear();
    m_oSearchIds.clear();
}

bool PlayBackForm::IsOutOfDate(VY_ULONGLONG camera, qint64 now) const
{
    const auto stamp = m_oFetchedAt.find(camera);
    if (stamp == m_oFetchedAt.end()) {
        return false;
    }
    const qint64 age = now - stamp->second;
    return age < 0 || age > kLiveResultMs;
}

void PlayBackForm::QueryLocalRecords()
{
    const int start = BoundedSeconds(m_ui->oStartTime->dateTime());
    const int end = BoundedSeconds(m_ui->oEndTime->dateTime());
    if (start >= end) {
        PostInfo(tr("The start time should be earlier than the end time."));
        return;
    }
    QList<VY_ULONGLONG> cameras;
    for (VY_ULONGLONG camera : GetSelIdList()) {
        if (Svc()->SessionQueryUserPermission(kRightLocalPlay, camera) == 1) {
            cameras.append(camera);
        } else {
            PostError(tr("You do not have permission to play recordings of camera(%1).").arg(CameraName(camera)));
        }
    }
    Svc()->AvSetPlayRecordType(kTypeAll);
    PlayBackTimelineForm* timeline = m_ui->oSearchResult;
    SetPaneCaptions(cameras);
    timeline->SetTimeRange(start, end);
    timeline->SetCameras(cameras, kTypeAll);
    timeline->SetDate(m_ui->widgetCalendar->GetSelectedDate());
    CSearchResult result;
    Svc()->AvSearchRecord(1, ToStdList(cameras), kSourceLocal, start, end, result);
    VYM_DEBUG("Search Local Record-Set Map!");
    timeline->SetSearchResult(result.m_oRecordMap);
}

void PlayBackForm::QuerySnapshots()
{
    const int start = BoundedSeconds(m_ui->oStartTime->dateTime());
    const int end = BoundedSeconds(m_ui->oEndTime->dateTime());
    QList<VY_ULONGLONG> cameras;
    for (VY_ULONGLONG camera : GetSelIdList()) {
        if (Svc()->SessionQueryUserPermission(kRightLocalPlay, camera) == 1 ||
            Svc()->SessionQueryUserPermission(kRightRemotePlay, camera) == 1) {
            cameras.append(camera);
        } else {
            PostError(tr("You do not have permission to play recordings of camera(%1).").arg(CameraName(camera)));
        }
    }
    std::map<unsigned long long, std::list<CSnapBean>> found;
    Svc()->AvSearchSnap(ToStdList(cameras), start, end, found);
    QList<CSnapBean> snapshots;
    for (const auto& camera : found) {
        for (const CSnapBean& snapshot : camera.second) {
            snapshots.append(snapshot);
        }
    }
    m_ui->oSearchResult->SetSnapshots(snapshots);
    m_pPicture->SetPictureList(snapshots);
}

void PlayBackForm::QuerySmartRecords()
{
    if (Svc()->SessionQueryUserPermission(kRightRemotePlay, m_ullSmartCamera) != 1) {
        PostError(tr("You do not have permission to play recordings of camera(%1).").arg(CameraName(m_ullSmartCamera)));
        return;
    }
    if (m_pSmartSearchThread != nullptr) {
        // One smart search at a time: this query runs once the running one has answered, whose
        // answer it replaces.
        m_bSmartQueryHeld = true;
        return;
    }
    const QDate day = m_ui->widgetCalendar->GetSelectedDate();
    int start = 0;
    int end = 0;
    DayRange(day, start, end);
    const QList<VY_ULONGLONG> cameras{m_ullSmartCamera};
    const unsigned type = CurrentRecordType();
    const int sensitivity = m_ui->oPlayCtrl->GetSensitivity();
    Svc()->AvSetPlayRecordType(type);
    PlayBackTimelineForm* timeline = m_ui->oSearchResult;
    SetPaneCaptions(cameras);
    timeline->SetTimeRange(start, end);
    timeline->SetCameras(cameras, static_cast<int>(type));
    timeline->SetDate(day);
    // The recorder is asked off the window's thread; the row keeps what it shows until the answer.
    const bool* area = m_pSmartSearch->GetAreaData();
    auto search = std::make_unique<RecorderSearchThread>(
        1, ToStdList(cameras), start, end, std::vector<bool>(area, area + CSmartSearchWidget::kCells), sensitivity);
    const quint64 query = ++m_nSmartQuery;
    connect(
        search.get(), &TaskThread::ended, this,
        [this, query] {
            // Its one thread: the next starts only once this one has been handled.
            if (m_pSmartSearchThread != nullptr) {
                OnSmartSearchFinished(query);
            }
        },
        Qt::QueuedConnection);
    if (!search->Launch(QThread::InheritPriority)) {
        return;
    }
    m_pSmartSearchThread = search.release();
    ShowSmartSearching(true);
}

void PlayBackForm::OnSmartSearchFinished(quint64 query)
{
    m_pSmartSearchThread->Join();
    const std::unique_ptr<RecorderSearchThread> search(m_pSmartSearchThread);
    m_pSmartSearchThread = nullptr;
    ShowSmartSearching(false);
    const bool playWanted = m_bPlayAfterSmartSearch;
    m_bPlayAfterSmartSearch = false;
    if (m_bSmartQueryHeld) {
        // A newer query waited for this one: its answer is the one wanted.
        m_bSmartQueryHeld = false;
        m_bPlayAfterSmartSearch = playWanted;
        if (m_bSmartMode) {
            QuerySmartRecords();
        }
        return;
    }
    // Only while the page still waits for it: the same smart mode, camera and query.
    const VY_ULONGLONG camera = search->GetCameras().front();
    if (query != m_nSmartQuery || !m_bSmartMode || camera != m_ullSmartCamera) {
        VYM_DEBUG("smart search of %llu dropped: no longer wanted", camera);
        return;
    }
    const int code = search->CodeOf(camera, kOk);
    if (code != kOk && code != kErrNoRight) {
        // The row keeps what it showed; Play on it says why it is empty.
        m_nSmartFailure = code;
        PostSearchFailures({camera}, {{camera, code}});
        return;
    }
    m_nSmartFailure = kOk;
    VYM_DEBUG("Query Record In Smart-Set Map!");
    m_ui->oSearchResult->SetSearchResult(search->GetFound().m_oRecordMap);
    if (playWanted) {
        OnPausePlay(true);
    }
}

void PlayBackForm::DropSmartSearch()
{
    // A running search ends unheeded; the page does not wait for it.
    ++m_nSmartQuery;
    m_bSmartQueryHeld = false;
    m_bPlayAfterSmartSearch = false;
    m_nSmartFailure = kOk;
}

void PlayBackForm::ShowSmartSearching(bool searching)
{
    m_ui->oPlayCtrl->SetSmartSearching(searching);
    if (VideoPlay* pane = GetPane(0)) {
        pane->ShowSearching(searching);
    }
}

int PlayBackForm::SearchFailureOf(VY_ULONGLONG camera) const
{
    if (m_bSmartMode) {
        return camera == m_ullSmartCamera ? m_nSmartFailure : kOk;
    }
    if (m_nRecordSource != kSourceDevice) {
        return kOk;
    }
    const auto failed = m_oFailedRows.find(camera);
    return failed != m_oFailedRows.end() ? failed->second : kOk;
}

int PlayBackForm::OnRecordedPlayBack(const QList<VY_ULONGLONG>& cameras, VY_TIME_T begin, VY_TIME_T end)
{
    if (end < begin) {
        return kErrBadPeriod;
    }
    m_oRequestedCameras = cameras;
    m_nRequestedBegin = begin;
    m_nRequestedEnd = end;
    // At most one camera per timeline pane.
    const QList<VY_ULONGLONG> played = cameras.mid(0, kMaxCameras);
    const int start = static_cast<int>(std::clamp<VY_TIME_T>(begin, 0, INT32_MAX));
    const int stop = static_cast<int>(std::clamp<VY_TIME_T>(end, 0, INT32_MAX));
    // The service keeps only the record type set last, and the smart query may have narrowed it.
    Svc()->AvSetPlayRecordType(kTypeAll);
    CSearchResult result;
    const int searched = Svc()->AvSearchRecord(1, ToStdList(played), kSourceDevice, start, stop, result);
    if (searched != 0) {
        return searched;
    }
    PlayBackTimelineForm* timeline = m_ui->oSearchResult;
    timeline->SetCameras(played, kTypeAll);
    OnCloseAll();
    ChangeGrid([this, &played] {
        RestoreFromMaximize();
        m_pSplitGrid->SetSplitByCount(played.size());
    });
    repaint();
    VYM_DEBUG("Recorded PlayBack-Set Map!");
    timeline->SetSearchResult(result.m_oRecordMap);
    // A camera its recorder could not search is no camera without recordings: the operator hears
    // why, and its pane does not try to play.
    std::map<VY_ULONGLONG, int> failures;
    for (VY_ULONGLONG camera : played) {
        const auto code = result.m_oResultMap.find(camera);
        if (code != result.m_oResultMap.end() && code->second != 0 && code->second != kErrNoRight) {
            failures[camera] = code->second;
        }
    }
    PostSearchFailures(played, failures);
    for (int i = 0; i < played.size(); ++i) {
        if (failures.count(played.at(i)) == 0) {
            OnPlayRecord(played.at(i), i, start);
        }
    }
    return kOk;
}
