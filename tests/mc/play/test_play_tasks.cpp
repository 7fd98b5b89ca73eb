// Multi-pane tasks on the global pool: live starts, stops, stream changes, restores,
// synchronised playback and record searches of many cameras.

#include "common/common_pooljob.h"
#include "mc/device/mc_device.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_playtask.h"
#include "mc/users/mc_session.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// kGroup holds only kCamId; kGoneId is listed in tasks but has no device row.
constexpr int kGroup = 1;
constexpr int kCamId = 10;
constexpr int kGoneId = 66;  // no device row
constexpr int kPoolWaitMs = 10000;
// Window(kPanes) is one past the screen's panes and is used as a window that never gets a pane.
constexpr int kPanes = 64;  // a screen's panes

class PlayTaskTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(InsertRow(MakeDevice(kCamId, 49, kCamNvrAddress, kCamNvrId)), 0);
        InsertGroup(kGroup, "Hall");
        InsertMember(kGroup, kCamId, "cam");
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
        // Raises the global pool's limit to at least 60 threads so the per-pane jobs of the
        // multi-pane tasks are not held back by a smaller default.
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(60, QThreadPool::globalInstance()->maxThreadCount()));
        // Player events are routed to m_oPlayerEvents, where the synchronisation tests look for
        // type 35.
        CDevice::RegPlayerEvent(&m_oPlayerEvents);
        LogInViewer({{kGroup, kCamId}});
    }

    void TearDown() override
    {
        // The pool is drained first, so no pending job touches a pane while the loop below stops
        // and detaches it.
        ASSERT_TRUE(::WaitForPool(QThreadPool::globalInstance(), ScaledBound(kPoolWaitMs)));
        // The loop runs to kPanes inclusive so the extra window is covered too.
        for (int n = 0; n <= kPanes; ++n) {
            CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(Window(n));
            if (pane != nullptr) {
                pane->StopPlay(1);
                CPlayManager::GetInstance()->DetachPlayCtrl(Window(n));
            }
        }
        CDevice::UnRegPlayerEvent(&m_oPlayerEvents);
        // Clearing the search function keeps a probe from one test out of the next.
        CMTSearchRecTaskThread::SetSearchFunction(nullptr);
        CSession::ClearCurrentUser();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    // A failed ASSERT here ends only this helper; the failure is still recorded for the test.
    static void WaitForPool() { ASSERT_TRUE(::WaitForPool(QThreadPool::globalInstance(), ScaledBound(kPoolWaitMs))); }

    std::unique_ptr<TestGroupManager> m_pGroups;
    EventLog m_oPlayerEvents;
};

// Records every search; each search is held until the gate opens, so a whole batch runs at once.
class SearchProbe
{
public:
    // Counts running searches and their peak, records the key and the argument tuple, then blocks
    // until Open or the bound passes. The set keeps one entry per distinct tuple, so a single
    // entry means every search got the same arguments.
    int Search(unsigned long long key, int begin, int end, unsigned int type, unsigned int searchId)
    {
        std::unique_lock<std::mutex> lock(m_oMutex);
        ++m_nRunning;
        m_nMaxRunning = std::max(m_nMaxRunning, m_nRunning);
        m_oKeys.push_back(key);
        m_oArgs.insert({begin, end, static_cast<int>(type), static_cast<int>(searchId)});
        m_oCondition.notify_all();
        m_oCondition.wait_for(lock, std::chrono::milliseconds(ScaledBound(kPoolWaitMs)), [&] { return m_bOpen; });
        --m_nRunning;
        return 0;
    }

    // True when count searches have begun; running then tells how many are held.
    bool WaitFor(size_t count, int* running)
    {
        std::unique_lock<std::mutex> lock(m_oMutex);
        const bool reached = m_oCondition.wait_for(lock, std::chrono::milliseconds(ScaledBound(kPoolWaitMs)),
                                                   [&] { return m_oKeys.size() >= count; });
        *running = m_nRunning;
        return reached;
    }

    // m_bOpen stays true, so every held search is released and later ones pass without waiting.
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_bOpen = true;
        m_oCondition.notify_all();
    }

    // Fields are public; the test reads m_oKeys and m_nMaxRunning directly after the pool has
    // drained, when no search runs.
    std::mutex m_oMutex;
    std::condition_variable m_oCondition;
    bool m_bOpen = false;
    int m_nRunning = 0;
    int m_nMaxRunning = 0;
    std::vector<unsigned long long> m_oKeys;
    std::set<std::vector<int>> m_oArgs;
};

}  // namespace

TEST_F(PlayTaskTest, StartListSkipsCamerasThatNoLongerExistAndStartsTheOthers)
{
    LoggedInCamera(1, kCamId);
    auto* task = new CMTPlayTaskThread(0);
    // The missing camera is listed first, ahead of the 64 live panes.
    task->SetStartList(CPlayParam(Key(kGroup, kGoneId), Window(kPanes), 2, 0, 1));
    for (int n = 0; n < kPanes; ++n) {
        task->SetStartList(CPlayParam(Key(kGroup, kCamId), Window(n), 2, 0, 1));
    }
    task->StartTask();
    WaitForPool();

    for (int n = 0; n < kPanes; ++n) {
        ASSERT_NE(PaneOf(n), nullptr) << n;
        EXPECT_EQ(PaneOf(n)->GetPlayType(), 2) << n;
        EXPECT_EQ(PaneOf(n)->GetCurrentDevId(), kCamId) << n;
        EXPECT_NE(PaneOf(n)->GetCurrentStreamHandle(), -1) << n;
    }
    // Every one of the 64 panes holds its own open stream, and the missing camera opened none.
    EXPECT_EQ(Stats().nLiveOpen, kPanes);
    EXPECT_EQ(PaneOf(kPanes), nullptr);  // no pane is made for a missing camera
}

TEST_F(PlayTaskTest, TwoStartsOfOneNewWindowShareOnePaneAndOneStream)
{
    LoggedInCamera(1, kCamId);
    // Half a screen, so a stray second stream per window still fits the device's stream limit.
    const int windows = kPanes / 2;
    for (int n = 0; n < windows; ++n) {
        // Both starts leave the barrier together, so both find the window without a pane.
        std::atomic<int> waiting{0};
        // Each thread builds its task, then spins until both have arrived, so both run() calls
        // start at nearly the same moment on a window without a pane.
        const auto start = [&waiting, n] {
            CMTPlayThread task(CPlayParam(Key(kGroup, kCamId), Window(n), 2, 0, 1), 0, 0);
            ++waiting;
            while (waiting.load() < 2) {
                std::this_thread::yield();
            }
            task.run();
        };
        std::thread first(start);
        std::thread second(start);
        first.join();
        second.join();
        ASSERT_NE(PaneOf(n), nullptr) << n;
        EXPECT_EQ(PaneOf(n)->GetPlayType(), 2) << n;
    }
    // A second pane bound and then replaced would keep its stream open.
    EXPECT_EQ(Stats().nLiveOpen, windows);
}

TEST_F(PlayTaskTest, RestoreStartsOnlyTheListedPanesWithoutTheOverlayState)
{
    LoggedInCamera(1, kCamId);
    auto* task = new CRecoverPlayTaskThread();
    // The last argument is the saved overlay state 0.
    task->SetStartList(CRecoverPlayParam(Key(kGroup, kCamId), Window(4), 2, 0, 1, 0));
    task->StartTask();
    WaitForPool();

    ASSERT_NE(PaneOf(4), nullptr);
    EXPECT_EQ(PaneOf(4)->GetPlayType(), 2);
    EXPECT_EQ(PaneOf(4)->GetCurrentIvaState(), 1);  // the saved overlay state 0 is not applied
    EXPECT_EQ(PaneOf(5), nullptr);
}

TEST_F(PlayTaskTest, StopListReturnsFromWaitOnlyWhenEveryPaneIsStopped)
{
    LoggedInCamera(1, kCamId);
    for (int n = 0; n < kPanes; ++n) {
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(n));
        ASSERT_EQ(pane->StartMonitor(kGroup, kCamId, Window(n), 2, 0, 1), 0) << n;
    }
    ASSERT_EQ(Stats().nLiveOpen, kPanes);
    CMTStopTaskThread task;
    // 65 windows are listed, so the stop task must also handle one without a pane.
    for (int n = 0; n <= kPanes; ++n) {
        task.SetStopList(Window(n));  // the last window has no pane: skipped
    }
    task.start();
    // wait returns true only if the task finished within the bound, which here means every pane
    // was already stopped.
    ASSERT_TRUE(task.wait(ScaledBound(kPoolWaitMs)));

    for (int n = 0; n < kPanes; ++n) {
        EXPECT_EQ(PaneOf(n)->GetPlayType(), 0) << n;
        EXPECT_EQ(PaneOf(n)->GetCurrentStreamHandle(), -1) << n;
    }
    EXPECT_EQ(Stats().nLiveOpen, 0);
    EXPECT_EQ(PaneOf(kPanes), nullptr);
}

TEST_F(PlayTaskTest, StreamChangeSwitchesPanesAndSkipsWindowsWithoutOne)
{
    LoggedInCamera(1, kCamId);
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(6));
    // The pane starts on stream 0; the change task switches listed panes to stream 1.
    ASSERT_EQ(pane->StartMonitor(kGroup, kCamId, Window(6), 2, 0, 0), 0);
    auto* task = new CMTChangeTaskThread(1);
    task->SetChangeList(Window(6));
    task->SetChangeList(Window(7));
    task->StartTask();
    WaitForPool();

    EXPECT_EQ(pane->GetCurrentStreamId(), 1);
    EXPECT_EQ(PaneOf(7), nullptr);
}

TEST_F(PlayTaskTest, SynchronisationRaisesNoEventWhenThePaneCannotFollow)
{
    LoggedInCamera(1, kCamId);
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(8));
    ASSERT_EQ(pane->StartMonitor(kGroup, kCamId, Window(8), 2, 0, 1), 0);
    struct Case {
        int window;
        int mode;
    };
    const Case cases[] = {
        {9, 0},  // no pane
        {9, 1},  // no pane
        {8, 0},  // live view does not pause
        {8, 1},  // live view has no played time
    };
    // All four entries go into one task, covering both modes on a missing pane and on a live pane.
    auto* task = new CSyncTimeTaskThread();
    for (const Case& c : cases) {
        CSyncTime entry;
        entry.m_hWnd = Window(c.window);
        entry.m_nTime = 1000;
        entry.m_nMode = c.mode;
        task->SetStartList(entry);
    }
    task->StartTask();
    WaitForPool();

    EXPECT_TRUE(m_oPlayerEvents.OfType(35).empty());
    EXPECT_EQ(PaneOf(9), nullptr);
    int paused = -1;
    pane->GetPauseStatus(&paused);
    EXPECT_EQ(paused, 0);
    // A live pane refuses SetPlayedTime with 8 and keeps no last played time.
    EXPECT_EQ(pane->SetPlayedTime(1000), 8);
    EXPECT_EQ(pane->GetLastPlayedTime(), -1);
}

TEST_F(PlayTaskTest, RecordSearchCoversEveryCameraInBatchesOfSixteen)
{
    // Counts straddle the batch size: 0, 1 and 16 fit one batch; 17, 20 and 40 need more.
    for (int count : {0, 1, 16, 17, 20, 40}) {
        SearchProbe probe;
        CMTSearchRecTaskThread::SetSearchFunction(
            [&probe](unsigned long long key, int begin, int end, unsigned int type, unsigned int searchId) {
                return probe.Search(key, begin, end, type, searchId);
            });
        std::list<unsigned long long> keys;
        for (int i = 0; i < count; ++i) {
            keys.push_back(Key(kGroup, 100 + i));
        }
        (new CMTSearchRecTaskThread(keys, 100, 200, 3, 7))->StartTask();
        // The first batch runs in parallel and nothing more starts while it is held.
        const int firstBatch = std::min(count, CMTSearchRecTaskThread::kBatch);
        int running = -1;
        ASSERT_TRUE(probe.WaitFor(static_cast<size_t>(firstBatch), &running)) << count;
        EXPECT_EQ(running, firstBatch) << count;
        probe.Open();
        // After Open, each remaining batch runs through until all count searches have begun.
        ASSERT_TRUE(probe.WaitFor(static_cast<size_t>(count), &running)) << count;
        WaitForPool();
        CMTSearchRecTaskThread::SetSearchFunction(nullptr);

        std::vector<unsigned long long> searched = probe.m_oKeys;
        // Keys were built in ascending order, so the sorted record must equal the list exactly,
        // each camera searched once.
        std::sort(searched.begin(), searched.end());
        EXPECT_EQ(searched, std::vector<unsigned long long>(keys.begin(), keys.end())) << count;
        EXPECT_LE(probe.m_nMaxRunning, CMTSearchRecTaskThread::kBatch) << count;
        if (count > 0) {
            // Every camera's search carries the task's search id.
            EXPECT_EQ(probe.m_oArgs, (std::set<std::vector<int>>{{100, 200, 3, 7}})) << count;
        }
    }
}

TEST_F(PlayTaskTest, RecordSearchWithoutASearchFunctionFinishesQuietly)
{
    (new CMTSearchRecTaskThread({Key(kGroup, 1), Key(kGroup, 2)}, 0, 10, 255))->StartTask();
    WaitForPool();
    CSearchRecParam param;
    // SearchRemote returns 8 when no search function is set, here with a default param.
    EXPECT_EQ(CMTSearchRecTaskThread::SearchRemote(param), 8);
    EXPECT_EQ(SearchRecThread(nullptr), 0);
}

TEST_F(PlayTaskTest, RequestThreadStartsAndStopsPanesOnItsOwnersThread)
{
    LoggedInCamera(1, kCamId);
    CPlayTaskThread requests;
    requests.start();
    requests.StartPlay(CPlayParam(Key(kGroup, kCamId), Window(10), 2, 0, 1));
    // Delivers the request's posted events before the checks, so the pane exists when it is
    // asserted.
    QCoreApplication::sendPostedEvents(&requests);
    ASSERT_NE(PaneOf(10), nullptr);
    EXPECT_EQ(PaneOf(10)->GetPlayType(), 2);
    EXPECT_NE(PaneOf(10)->GetCurrentStreamHandle(), -1);

    EXPECT_EQ(PaneOf(10)->IsPlaying(), 1);
    requests.StopPlay(Window(10));
    QCoreApplication::sendPostedEvents(&requests);
    EXPECT_EQ(PaneOf(10)->IsPlaying(), 0);

    // Wake lets the request thread end, so wait can return true within the bound.
    requests.Wake();
    EXPECT_TRUE(requests.wait(ScaledBound(kPoolWaitMs)));
}

TEST_F(PlayTaskTest, SynchronisationPausesOnceAndMovesAPausedPaneAfterResumingIt)
{
    LoggedInCamera(1, kCamId);
    const long long now = VSIM_Now() / 1000;
    char name[64];
    // The file name carries the section's begin and end seconds, one hour and half an hour before
    // the simulated now.
    std::snprintf(name, sizeof(name), "ch01_%lld_%lld_e1.vsr", now - 3600, now - 1800);
    CRecordBean section;
    section.m_oUrl.m_strFileName = name;
    section.m_nBeginTime = static_cast<int>(now - 3600);
    section.m_nEndTime = static_cast<int>(now - 1800);
    CVideoRecordParam request;
    request.m_nRecordKind = 0x0104;  // on the device, one stream over every section
    // Playback starts 100 s into the section.
    request.m_nStartTime = section.m_nBeginTime + 100;
    request.m_oRecordList = {section};
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(11));
    ASSERT_EQ(pane->StartPlay(kGroup, kCamId, Window(11), request), 0);
    // Each type-35 event for this pane is expected to carry the window's id followed by ":0".
    const std::string synced = std::to_string(reinterpret_cast<qintptr>(Window(11))) + ":0";

    struct Case {
        int mode;
        int time;
        int paused;          // pause state afterwards
        size_t events;       // events 35 so far
        int lastPlayedTime;  // -1: not moved
    };
    // 600 s into the section, inside its half-hour span.
    const int later = section.m_nBeginTime + 600;
    const Case cases[] = {
        {0, 0, 1, 1, -1},         // pauses and reports
        {0, 0, 1, 1, -1},         // already paused: nothing
        {1, later, 0, 2, later},  // resumed, then moved
    };
    for (const Case& c : cases) {
        // Each case runs its own task, so the pause state and event count carry over from one case
        // to the next.
        auto* task = new CSyncTimeTaskThread();
        CSyncTime entry;
        entry.m_hWnd = Window(11);
        entry.m_nTime = c.time;
        entry.m_nMode = c.mode;
        task->SetStartList(entry);
        task->StartTask();
        WaitForPool();
        int paused = -1;
        pane->GetPauseStatus(&paused);
        EXPECT_EQ(paused, c.paused) << c.mode;
        EXPECT_EQ(m_oPlayerEvents.OfType(35), std::vector<std::string>(c.events, synced)) << c.mode;
        EXPECT_EQ(pane->GetLastPlayedTime(), c.lastPlayedTime) << c.mode;
    }
}
