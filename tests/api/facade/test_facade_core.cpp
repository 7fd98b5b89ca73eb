// Start-up and clean-up of the facade, its replay worker, its play-time worker and the player
// reports it handles.

#include "common/common_pooljob.h"
#include "support/vym_notify_log.h"
#include "test_facade_core_env.h"

#include <QElapsedTimer>

#include <mutex>
#include <vector>

#include <gtest/gtest.h>

TEST_F(FacadeCoreTest, AFailedStartUpStartsNothingAndCleanUpAfterItIsSafe)
{
    StopService();
    const int logged = Log().size();

    // The database check: 1, and the facade logs nothing about it.
    const QByteArray appDir = qgetenv("VYM_APP_DIR");
    CDbDriverManager::ReleaseConnection();
    qputenv("VYM_APP_DIR", AppPath("missing/folder").toUtf8());
    EXPECT_EQ(Service()->StartupService(), 1);
    qputenv("VYM_APP_DIR", appDir);
    CDbDriverManager::ReleaseConnection();
    ExpectNothingStarted();
    Service()->CleanupService();

    // The device SDK: 1, and an error line with the SDK's code.
    AddFault("Init", VODREL_ERR_THREAD);
    EXPECT_EQ(Service()->StartupService(), 1);
    ExpectNothingStarted();
    Service()->CleanupService();
    const char* const sdkLine = "VREL SDK InitInstance failed(retcode:5018)";
    ASSERT_TRUE(WaitUntil([&] { return Log().mid(logged).contains(sdkLine); }));
    // The start-up's only complaint in both is the SDK's, at level ERROR.
    std::vector<QByteArray> complaints;
    for (const QByteArray& line : Log().mid(logged).split('\n')) {
        if ((line.contains("[ERROR]") || line.contains("[WARN]")) && line.contains("[api_service.cpp:")) {
            complaints.push_back(line);
        }
    }
    ASSERT_EQ(complaints.size(), 1U);
    EXPECT_TRUE(complaints.front().contains("[ERROR]")) << complaints.front().constData();
    EXPECT_TRUE(complaints.front().contains(sdkLine)) << complaints.front().constData();

    // A start after both runs as usual.
    StartService();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Service()->IsReplayRunning());
}

TEST_F(FacadeCoreTest, CleanUpEndsTheReplayWorkerWithoutWaitingForItsScan)
{
    struct Case {
        const char* name;
        bool workerWaiting;  // else clean-up follows the start at once
    };
    const Case cases[] = {{"right after the start", false}, {"during its wait", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.workerWaiting) {
            ASSERT_TRUE(WaitUntil([this] { return Service()->IsReplayRunning(); }));
        }
        QElapsedTimer elapsed;
        elapsed.start();
        StopService();
        EXPECT_FALSE(Service()->IsReplayRunning());
        // A lost wake-up would hold clean-up until the worker's first scan, 5 s after its start.
        EXPECT_LT(elapsed.elapsed(), 5000);
        StartService();
        ASSERT_TRUE(Settled());
    }
}

TEST_F(FacadeCoreTest, AReportArrivingAfterCleanUpIsDropped)
{
    CPlayCtrl* pane = LivePane(0);
    const long long handle = pane->GetCurrentStreamHandle();
    AttachEvents();
    // Clean-up logs the camera out, and its stream-off report comes too late as well.
    StopService();
    WaitForPool(QThreadPool::globalInstance());
    Service()->OnPlayerReport(handle, kStreamLost);
    EXPECT_TRUE(m_oEvents.OfType(6).empty());
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LIVE);
    EXPECT_EQ(pane->GetCurrentStreamHandle(), handle);
}

TEST_F(FacadeCoreTest, ASecondStartRunsFreshWorkersOnFreshTables)
{
    Pane(0, 0, CoreWindow(0));
    Pane(1, 0, CoreWindow(1));
    ASSERT_EQ(Service()->StartGetPlayTime(), 0);
    ASSERT_EQ(Service()->AvSetLayout(3, 9), 0);
    ASSERT_EQ(Service()->SetLastScreenState(4, 16, 7), 0);
    Service()->AvSetPlayRecordType(64);
    StopService();
    StartService();
    ASSERT_TRUE(Settled());
    LogInAdministrator();

    EXPECT_EQ(Service()->GetScreenId(CoreWindow(0)), -1);
    EXPECT_EQ(Service()->IsPlayRecordWnd(CoreWindow(1)), 0);
    // The screens' layouts and the recording type filter are the constructed ones again.
    int layout = -1;
    int viewId = 0;
    EXPECT_EQ(Service()->AvGetLayout(3, layout), 0);
    EXPECT_EQ(layout, 2);
    EXPECT_EQ(Service()->GetLastScreenState(4, layout, viewId), 0);
    EXPECT_EQ(layout, 2);
    EXPECT_EQ(viewId, -1);
    CSearchResult found;
    CRecordBean alarmRecording = Section(kDayOne, kDayOne + 600);
    alarmRecording.m_nRecordType = 2;
    found.m_oRecordMap[CamKey(kFacadeCam1)] = {alarmRecording};
    CSearchResult filed;
    Service()->ProcessSearchRecord(1, found, filed);
    EXPECT_EQ(filed.m_oRecordMap[CamKey(kFacadeCam1)].size(), 1U);
    EXPECT_TRUE(Service()->IsReplayRunning());
    EXPECT_EQ(Service()->StartGetPlayTime(), 0);
    Service()->CloseGetTime();
    Service()->CloseGetTime();  // not running: returns at once

    // The permit clean-up took is back: a report is handled at once.
    m_oRows = {};
    for (auto& row : m_oRows) {
        row.assign(64, nullptr);
    }
    CPlayCtrl* pane = LivePane(2);
    AttachEvents();
    const int logged = Log().size();
    Service()->OnPlayerReport(pane->GetCurrentStreamHandle(), kStreamLost);
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LIVE_REQUESTED);
    EXPECT_EQ(m_oEvents.OfType(6).size(), 1U);
    EXPECT_FALSE(Log().mid(logged).contains("going on without it"));
}

TEST_F(FacadeCoreTest, ReplayReopensALivePaneOnceItsCameraIsBack)
{
    AttachEvents();
    CPlayCtrl* pane = LivePane(3, 1);
    const CRefAutoPtr<CDevice> camera = CDevManager::GetDevice(kFacadeCam1);
    ASSERT_TRUE(camera);

    // The camera's logout closes the stream; its report reaches the pane through the facade.
    ASSERT_EQ(camera->Logout(), 0);
    ASSERT_TRUE(WaitUntil([&] { return pane->GetPlayType() == MURV_PLAY_LIVE_REQUESTED; }));
    EXPECT_EQ(pane->GetCurrentStreamHandle(), -1);
    EXPECT_TRUE(WaitUntil([&] { return m_oEvents.OfType(6).size() == 1; }));
    Service()->ReplayStreamScan();
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LIVE_REQUESTED);

    ASSERT_EQ(camera->Login(), 0);
    Service()->ReplayStreamScan();
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LIVE);
    VSIM_HandleInfo info{};
    ASSERT_EQ(VSIM_GetHandleInfo(pane->GetCurrentStreamHandle(), &info), 1);
    EXPECT_EQ(info.nOpen, 1);
    EXPECT_EQ(info.nStream, 1);  // the stream it had
}

TEST_F(FacadeCoreTest, ReplayReopensALivePaneWhoeverIsLoggedInNow)
{
    // The pane was opened by someone allowed to see the camera; the worker reopens it for them.
    struct Case {
        const char* name;
        bool nobody;  // else an operator without right 100 on the camera
    };
    const Case cases[] = {{"nobody logged in", true}, {"an operator without the live right", false}};
    int slot = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogInAdministrator();
        CPlayCtrl* pane = LivePane(slot++);
        const CRefAutoPtr<CDevice> camera = CDevManager::GetDevice(kFacadeCam1);
        ASSERT_TRUE(camera);
        ASSERT_EQ(camera->Logout(), 0);
        ASSERT_TRUE(WaitUntil([&] { return pane->GetPlayType() == MURV_PLAY_LIVE_REQUESTED; }));
        if (c.nobody) {
            CSession::ClearCurrentUser();
        } else {
            LogInOperator({{101, {CamKey(kFacadeCam1)}}});
        }
        ASSERT_EQ(camera->Login(), 0);
        Service()->ReplayStreamScan();
        EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LIVE);
        EXPECT_TRUE(StreamOpen(pane->GetCurrentStreamHandle()));
        // A start the program asks for still needs the right.
        EXPECT_EQ(pane->StartPlay(kFacadeGroup, kFacadeCam1, CoreWindow(slot - 1), 0), 2026);
    }
}

TEST_F(FacadeCoreTest, AReopenLeavesAPaneStoppedOrRestartedSinceTheScanReadIt)
{
    // The scan reads a waiting pane without its lock; a user switch may stop the pane, or the
    // operator start another camera in it, before the scan reopens it. That later change stays.
    const CRefAutoPtr<CDevice> camera = CDevManager::GetDevice(kFacadeCam1);
    ASSERT_TRUE(camera);
    struct Case {
        const char* name;
        bool playback;
        bool stopped;  // else the pane plays camera 2 live by then
    };
    const Case cases[] = {
        {"live pane stopped", false, true},
        {"live pane given another camera", false, false},
        {"playback pane stopped", true, true},
    };
    int slot = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayCtrl* pane = nullptr;
        void* window = nullptr;
        if (c.playback) {
            pane = PlaybackPane(slot, {Section(kDayOne, kDayOne + 600)});
            window = CoreWindow(100 + slot);
            Service()->OnPlayerReport(pane->GetCurrentStreamHandle(), kStreamLost);
            ASSERT_EQ(pane->GetPlayType(), MURV_PLAY_LIVE_REQUESTED);
        } else {
            pane = LivePane(slot);
            window = CoreWindow(slot);
            ASSERT_EQ(camera->Logout(), 0);
            ASSERT_TRUE(WaitUntil([&] { return pane->GetPlayType() == MURV_PLAY_LIVE_REQUESTED; }));
            ASSERT_EQ(camera->Login(), 0);
        }
        ++slot;
        // What the scan read before the change.
        const int groupId = pane->GetCurrentGroupId();
        const int devId = pane->GetCurrentDevId();
        const int stream = pane->GetCurrentStreamId();
        if (c.stopped) {
            ASSERT_EQ(pane->StopPlay(1), 0);
        } else {
            ASSERT_EQ(pane->StartPlay(kFacadeGroup, kFacadeCam2, window, 0), 0);
        }
        const int playType = pane->GetPlayType();
        const int playing = pane->GetCurrentDevId();
        const long long handle = pane->GetCurrentStreamHandle();

        const int result =
            c.playback ? pane->ReopenPlayback(groupId, devId) : pane->ReopenLive(groupId, devId, window, stream);
        EXPECT_EQ(result, CPlayCtrl::kNotWaiting);
        EXPECT_EQ(pane->GetPlayType(), playType);
        EXPECT_EQ(pane->GetCurrentDevId(), playing);
        EXPECT_EQ(pane->GetCurrentStreamHandle(), handle);
        EXPECT_EQ(handle == -1, c.stopped);
    }
}

TEST_F(FacadeCoreTest, ReplayLeavesAPlaybackPaneOnAnOfflineRecorderClosed)
{
    CPlayCtrl* pane = PlaybackPane(0, {Section(kDayOne, kDayOne + 600)});
    unsigned played = 0;
    ASSERT_EQ(pane->GetPlayedTime(&played), 0);  // as the play-time worker reads it
    // The recorder goes offline first: the facade's own scans, which run on the real clock, find
    // nothing to reopen either, however long this thread is held up.
    const CRefAutoPtr<CDevice> recorder = CDevManager::GetDevice(kFacadeRec);
    ASSERT_TRUE(recorder);
    recorder->SetState(DEV_STATE_OFFLINE);
    Service()->OnPlayerReport(pane->GetCurrentStreamHandle(), kStreamLost);
    ASSERT_EQ(pane->GetPlayType(), MURV_PLAY_LIVE_REQUESTED);

    const long long lost = pane->GetCurrentStreamHandle();
    const int opened = Stats().nPlaybackOpen;
    Service()->ReplayStreamScan();
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LIVE_REQUESTED);
    EXPECT_EQ(Stats().nPlaybackOpen, opened);
    EXPECT_EQ(pane->GetCurrentStreamHandle(), lost);

    // Back online, the next scan opens the recording again where it was.
    recorder->SetState(DEV_STATE_ONLINE);
    ASSERT_TRUE(Settled());  // the channels log in again behind their recorder
    Service()->ReplayStreamScan();
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_REMOTE_RECORD);
    const long long reopened = pane->GetCurrentStreamHandle();
    EXPECT_NE(reopened, lost);
    EXPECT_TRUE(StreamOpen(reopened));
    EXPECT_FALSE(StreamOpen(lost));
    VSIM_HandleInfo info{};
    ASSERT_EQ(VSIM_GetHandleInfo(reopened, &info), 1);
    EXPECT_EQ(info.llPosition, kDayOne + 10);
}

TEST_F(FacadeCoreTest, WorkerEntriesRefuseANullArgument)
{
    for (unsigned int (*entry)(void*) : {ReplayStreamEntry, GetPlayTimeEntry, PlayEventEntry, ImportGroupCameraEntry}) {
        EXPECT_EQ(entry(nullptr), 2U);
    }
}

TEST_F(FacadeCoreTest, PlayTimeWorkerSendsACopyOfThePlaybackWindowsTimes)
{
    // Receivers copy the 16 times while they are told: the copy lives only as long.
    class TimesLog : public FencedObserver<CEventBean>
    {
    public:
        void OnUpdate(const CEventBean& event) override
        {
            if (event.m_nType != 5) {
                return;
            }
            const int* times = reinterpret_cast<const int*>(static_cast<quintptr>(event.m_llObjectId));
            std::lock_guard<std::mutex> lock(m_oMutex);
            m_oLast.assign(times, times + 16);
        }
        std::vector<int> Last() const
        {
            std::lock_guard<std::mutex> lock(m_oMutex);
            return m_oLast;
        }

    private:
        mutable std::mutex m_oMutex;
        std::vector<int> m_oLast;
    } times;
    ASSERT_EQ(Service()->AttachServiceEvent(&times), 0);
    CPlayCtrl* pane = PlaybackPane(2, {LocalSection("a.vsr", 1000)}, kLocalFiles);
    ASSERT_EQ(Service()->StartGetPlayTime(), 0);
    EXPECT_EQ(Service()->StartGetPlayTime(), 0);  // one worker

    // A window is first read once its five skipped cycles are over (2 s each).
    ASSERT_TRUE(WaitUntil([&] { return !times.Last().empty(); }, 20000));
    std::vector<int> expected(16, -1);
    expected[2] = 1010;
    EXPECT_EQ(times.Last(), expected);
    Service()->CloseGetTime();
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LOCAL_RECORD);
    EXPECT_EQ(Service()->DetachServiceEvent(&times), 0);
    times.Settle();
}
