// Camera recording plans on recorders and storage devices, plan copies as batch tasks, and the
// right 900 that guards every write.

#include "test_facade_copy_env.h"

#include "common/common_gcthread.h"
#include "common/common_pooljob.h"
#include "common/common_ref.h"
#include "mc/groups/mc_groupmanager.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <map>

namespace {

constexpr int kPlanRecorder = 30;  // a recorder with storage resources (type 0)
constexpr int kPlanCam = 31;       // its channels, main stream 4096 kbit/s
constexpr int kPlanCam2 = 33;
constexpr int kLoneCam = 32;  // a camera without recorder
constexpr int kStore7 = 7;    // storage devices (type 16)
constexpr int kStore9 = 9;
// How long the clean-up waits for a running copy.
constexpr int kCleanupCopyWaitMs = 10000;

using Calls = std::vector<std::string>;

class RecplanFacadeTest : public CopyFacadeTest
{
protected:
    void SetUp() override
    {
        CopyFacadeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_pRecorder = PlantRecorder(kPlanRecorder, 0);
        PlantCamera(kPlanCam, kPlanRecorder);
        PlantCamera(kPlanCam2, kPlanRecorder);
        PlantCamera(kLoneCam, -1);
    }

    // Storage 7 keeps the camera (plan number 2, space 50); storage 9 keeps nothing.
    void PlantStorages()
    {
        m_pStore7 = PlantRecorder(kStore7, 16);
        m_pStore7->m_oHeld.m_nStreamType = 2;
        m_pStore7->m_oHeld.m_nSpace = 50;
        m_pStore9 = PlantRecorder(kStore9, 16);
        m_pStore9->m_nStoreResAnswer = 5046;
    }

    static bool IsAllDayWeek(const CPlanBean& plan)
    {
        for (int day = 0; day < CPlanBean::WEEKDAY_COUNT; ++day) {
            const CWeekPlanBean& week = plan.m_oWeek[day];
            if (week.m_nWeekday != day || week.m_oSect[0].m_strBegin != "00:00:00" ||
                week.m_oSect[0].m_strEnd != "23:59:59") {
                return false;
            }
            for (int section = 1; section < CWeekPlanBean::SECT_COUNT; ++section) {
                if (week.m_oSect[section].m_strBegin != "00:00:00" || week.m_oSect[section].m_strEnd != "00:00:00") {
                    return false;
                }
            }
        }
        return true;
    }

    FakeStorageRecorder* m_pRecorder = nullptr;
    FakeStorageRecorder* m_pStore7 = nullptr;
    FakeStorageRecorder* m_pStore9 = nullptr;
};

TEST_F(RecplanFacadeTest, DefaultLocalPlanIsAllDayWithAWeekOfTheMainStream)
{
    // 4096 kbit/s for a week is 295.3 units: the capacity caps it.
    const struct {
        int capacity;
        int space;
    } cases[] = {{1000, 295}, {200, 200}};
    for (const auto& c : cases) {
        m_pRecorder->m_nCapacity = c.capacity;
        CLocalRecordPlanBean plan;
        plan.m_nPlanState = 0;
        ASSERT_EQ(Service()->CameraGetDefaultLocalRecordPlan(Key(5, kPlanCam), plan), 0);
        EXPECT_EQ(plan.m_nPlanState, 1);
        EXPECT_EQ(plan.m_nStoreFlag, 1);
        EXPECT_EQ(plan.m_nHolidayFlag, 1);
        EXPECT_EQ(plan.m_oStoreSrc.m_nStreamType, 0);
        EXPECT_EQ(plan.m_oStoreSrc.m_nFullPolicy, 1);
        EXPECT_EQ(plan.m_oStoreSrc.m_nSpace, c.space) << c.capacity;
        EXPECT_TRUE(IsAllDayWeek(plan.m_oPlan));
    }

    // A recorder of kind 48 keeps no storage resource: flags 0, the caller's space kept.
    CLocalRecordPlanBean plan;
    plan.m_oStoreSrc.m_nSpace = 77;
    ASSERT_EQ(Service()->CameraGetDefaultLocalRecordPlan(CamKey(kFacadeCam1), plan), 0);
    EXPECT_EQ(plan.m_nPlanState, 1);
    EXPECT_EQ(plan.m_nStoreFlag, 0);
    EXPECT_EQ(plan.m_nHolidayFlag, 0);
    EXPECT_EQ(plan.m_oStoreSrc.m_nSpace, 77);
    EXPECT_TRUE(IsAllDayWeek(plan.m_oPlan));
}

TEST_F(RecplanFacadeTest, CamerasWithoutRecorderOrDevice)
{
    PlantCamera(34, 98);  // its recorder is not registered
    CLocalRecordPlanBean filled;
    filled.m_nPlanState = 5;
    filled.m_nStoreFlag = 5;
    const struct {
        int devId;
        int result;
    } cases[] = {{kLoneCam, 4}, {99, 8}, {34, 8}};
    for (const auto& c : cases) {
        CLocalRecordPlanBean read = filled;
        EXPECT_EQ(Service()->CameraGetLocalRecordPlan(Key(1, c.devId), read), c.result) << c.devId;
        CLocalRecordPlanBean written = filled;
        EXPECT_EQ(Service()->CameraSetLocalRecordPlan(Key(1, c.devId), written), c.result) << c.devId;
        CLocalRecordPlanBean defaults = filled;
        EXPECT_EQ(Service()->CameraGetDefaultLocalRecordPlan(Key(1, c.devId), defaults), c.result) << c.devId;
        if (c.result == 4) {
            EXPECT_EQ(read.m_nPlanState, 0);  // reset to the empty plan
            EXPECT_EQ(read.m_nStoreFlag, 0);
            EXPECT_EQ(defaults.m_nPlanState, 5);  // untouched
        }
    }
}

TEST_F(RecplanFacadeTest, LocalPlanReads)
{
    m_pRecorder->m_oHeld.m_nSpace = 40;
    CLocalRecordPlanBean plan;
    ASSERT_EQ(Service()->CameraGetLocalRecordPlan(Key(1, kPlanCam), plan), 0);
    EXPECT_EQ(plan.m_nStoreFlag, 1);
    EXPECT_EQ(plan.m_nPlanState, 1);
    EXPECT_EQ(plan.m_oStoreSrc.m_nSpace, 40);
    EXPECT_EQ(m_pRecorder->TakeJournal(), (Calls{"GetStoreRes(31)", "GetStorePlan(31)", "GetStorePlanState(31)"}));

    // Nothing kept for the camera: an empty plan, not an error.
    m_pRecorder->m_nStoreResAnswer = 5046;
    ASSERT_EQ(Service()->CameraGetLocalRecordPlan(Key(1, kPlanCam), plan), 0);
    EXPECT_EQ(plan.m_nPlanState, 0);
    EXPECT_EQ(plan.m_nStoreFlag, 1);
    EXPECT_EQ(m_pRecorder->TakeJournal(), Calls{"GetStoreRes(31)"});

    m_pRecorder->m_nStoreResAnswer = 17;
    EXPECT_EQ(Service()->CameraGetLocalRecordPlan(Key(1, kPlanCam), plan), 17);

    // Kind 48 is never asked for a storage resource; the stand-in recorder refuses plan reads.
    EXPECT_EQ(Service()->CameraGetLocalRecordPlan(CamKey(kFacadeCam1), plan), 4);
    EXPECT_EQ(plan.m_nStoreFlag, 0);
}

TEST_F(RecplanFacadeTest, LocalPlanWritesStopAtTheFirstRefusedStep)
{
    const struct {
        int devId;
        int state;
        int storeFlag;
        int answer;
        int result;
        Calls journal;
    } cases[] = {
        {kPlanCam, 1, 1, 0, 0, {"SetStoreRes(31)", "SetStorePlan(31)", "SetStorePlanState(31)"}},
        {kPlanCam, 1, 0, 0, 0, {"SetStorePlan(31)", "SetStorePlanState(31)"}},
        {kPlanCam, 1, 1, 4, 4, {"SetStoreRes(31)"}},
        {kPlanCam, 0, 1, 4, 0, {"DelStorePlan(31)", "DelStoreRes(31)"}},
        // The stand-in recorder refuses every plan step.
        {kFacadeCam1, 1, 0, 0, 4, {}},
        {kFacadeCam1, 0, 0, 0, 4, {}},
    };
    for (const auto& c : cases) {
        m_pRecorder->m_nWriteAnswer = c.answer;
        CLocalRecordPlanBean plan;
        plan.m_nPlanState = c.state;
        plan.m_nStoreFlag = c.storeFlag;
        EXPECT_EQ(Service()->CameraSetLocalRecordPlan(Key(1, c.devId), plan), c.result) << c.devId << "/" << c.state;
        EXPECT_EQ(m_pRecorder->TakeJournal(), c.journal) << c.devId << "/" << c.state;
    }
}

TEST_F(RecplanFacadeTest, ServerPlanMovesBetweenStorageDevices)
{
    PlantStorages();
    CServerRecordPlanBean current;
    current.m_nStorageDevId = 3;
    ASSERT_EQ(Service()->CameraGetServerRecordPlan(Key(1, kPlanCam), current), 0);
    EXPECT_EQ(current.m_nStorageDevId, kStore7);
    EXPECT_EQ(current.m_oStoreSrc.m_nSpace, 50);
    m_pStore7->TakeJournal();

    const Calls read{"GetStoreRes(31)", "GetStorePlan(31)"};
    const Calls written{"SetStoreRes(31)", "SetStorePlan(31)", "SetStorePlanState(31)"};
    Calls readThenWritten = read;
    readThenWritten.insert(readThenWritten.end(), written.begin(), written.end());
    const struct {
        int target;
        int delAnswer;
        int result;
        Calls on7;
        Calls on9;
    } cases[] = {
        {kStore9, 0, 0, {"GetStoreRes(31)", "GetStorePlan(31)", "DelStoreRes(31)"}, written},
        {kStore7, 0, 0, readThenWritten, {}},
        {-1, 0, 0, {"GetStoreRes(31)", "GetStorePlan(31)", "DelStoreRes(31)"}, {}},
        {-1, 6, 6, {"GetStoreRes(31)", "GetStorePlan(31)", "DelStoreRes(31)"}, {}},
        // A storage device that does not exist costs the camera nothing.
        {55, 0, 8, read, {}},
    };
    for (const auto& c : cases) {
        m_pStore7->m_nDelAnswer = c.delAnswer;
        CServerRecordPlanBean plan;
        plan.m_nStorageDevId = c.target;
        EXPECT_EQ(Service()->CameraSetServerRecordPlan(Key(1, kPlanCam), plan), c.result) << c.target;
        EXPECT_EQ(m_pStore7->TakeJournal(), c.on7) << c.target;
        EXPECT_EQ(m_pStore9->TakeJournal(), c.on9) << c.target;
    }

    // Nobody keeps the camera: no storage device, an empty plan.
    m_pStore7->m_nStoreResAnswer = 5046;
    current.m_oPlan.m_oWeek[0].m_oSect[0].m_strEnd = "12:00:00";
    ASSERT_EQ(Service()->CameraGetServerRecordPlan(Key(1, kPlanCam), current), 0);
    EXPECT_EQ(current.m_nStorageDevId, -1);
    EXPECT_EQ(current.m_oPlan, CPlanBean());

    // Not offered.
    unsigned int count = 12;
    EXPECT_EQ(Service()->CameraGetServerRecordChnNum(kPlanCam, &count), 4);
    EXPECT_EQ(count, 12U);
    current.m_nStorageDevId = 3;
    EXPECT_EQ(Service()->CameraGetDefaultServerRecordPlan(Key(1, kPlanCam), current), 4);
    EXPECT_EQ(current.m_nStorageDevId, 3);
}

TEST_F(RecplanFacadeTest, CameraOfADeviceComesFromTheFirstGroupByName)
{
    InsertGroup(50, "Alpha");
    InsertMember(50, kFacadeCam2, "front");
    CGroupManager reload;  // the cache again from the tables
    unsigned long long camera = 42;
    ASSERT_EQ(Service()->CameraGetFromDevId(kFacadeCam2, camera), 0);
    EXPECT_EQ(camera, Key(50, kFacadeCam2));
    ASSERT_EQ(Service()->CameraGetFromDevId(kFacadeCam1, camera), 0);
    EXPECT_EQ(camera, CamKey(kFacadeCam1));
    camera = 42;
    EXPECT_EQ(Service()->CameraGetFromDevId(kPlanCam, camera), 1);
    EXPECT_EQ(camera, 42U);
}

TEST_F(RecplanFacadeTest, CopyReportsEachCameraThenTheCounts)
{
    // The second camera's recorder refuses the plan.
    std::list<unsigned long long> cameras{Key(1, kPlanCam), CamKey(kFacadeCam1), Key(1, kPlanCam2)};
    CServerRecordPlanBean server;
    CLocalRecordPlanBean local;
    local.m_nPlanState = 1;
    ASSERT_EQ(Service()->CopyRecplan(cameras, server, local, 0), 0);
    cameras.clear();  // the copy holds its own list
    ASSERT_TRUE(WaitForEnds(1));

    const std::vector<CopyEvent> events = m_oCopies.Of(true);
    ASSERT_EQ(events.size(), 5U);
    EXPECT_EQ(events[0].kind, 2);
    EXPECT_EQ(events[0].objectId, 0);
    EXPECT_EQ(events[0].cameras,
              (std::vector<unsigned long long>{Key(1, kPlanCam), CamKey(kFacadeCam1), Key(1, kPlanCam2)}));
    const std::vector<std::pair<unsigned long long, int>> reports{
        {Key(1, kPlanCam), 0}, {CamKey(kFacadeCam1), 4}, {Key(1, kPlanCam2), 0}};
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(events[i + 1].kind, 3);
        EXPECT_EQ(events[i + 1].objectId, 0);
        EXPECT_EQ(events[i + 1].taskId, 0);
        EXPECT_EQ(events[i + 1].target, reports[i].first);
        EXPECT_EQ(events[i + 1].result, reports[i].second);
    }
    EXPECT_EQ(events[4].kind, 6);
    EXPECT_EQ(events[4].objectId, 2);
    EXPECT_EQ(events[4].p1, 1);
    // The copy's id was still taken while its end was told, and is free after it.
    EXPECT_EQ(events[4].idTakenAtEnd, 1);
    unsigned int id = 9;
    ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    EXPECT_EQ(id, 0U);
}

TEST_F(RecplanFacadeTest, ServerPlanCopyNeverShrinksACamerasSpace)
{
    PlantStorages();
    std::list<unsigned long long> cameras{Key(1, kPlanCam), Key(1, kLoneCam), Key(1, 99)};
    CServerRecordPlanBean server;
    server.m_nStorageDevId = kStore9;
    server.m_oStoreSrc.m_nSpace = 20;
    CLocalRecordPlanBean local;
    // Storage 7 answers for every camera (space 50): each moves to 9 with space 50.
    ASSERT_EQ(Service()->CopyRecplan(cameras, server, local, 1), 0);
    ASSERT_TRUE(WaitForEnds(1));
    const std::vector<CopyEvent> events = m_oCopies.Of(true);
    ASSERT_EQ(events.size(), 5U);
    EXPECT_EQ(events[4].objectId, 3);
    EXPECT_EQ(events[4].p1, 0);
    EXPECT_EQ(m_pStore9->LastSet().m_nSpace, 50);

    // A larger space is kept as copied.
    server.m_oStoreSrc.m_nSpace = 80;
    cameras = {Key(1, kPlanCam)};
    ASSERT_EQ(Service()->CopyRecplan(cameras, server, local, 1), 0);
    ASSERT_TRUE(WaitForEnds(2));
    EXPECT_EQ(m_pStore9->LastSet().m_nSpace, 80);
}

TEST_F(RecplanFacadeTest, AnEmptyCopyAndAFullPool)
{
    std::list<unsigned long long> none;
    CServerRecordPlanBean server;
    CLocalRecordPlanBean local;
    ASSERT_EQ(Service()->CopyRecplan(none, server, local, 1), 0);
    ASSERT_TRUE(WaitForEnds(1));
    std::vector<CopyEvent> events = m_oCopies.Of(true);
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].kind, 2);
    EXPECT_TRUE(events[0].cameras.empty());
    EXPECT_EQ(events[1].kind, 6);
    EXPECT_EQ(events[1].objectId, 0);
    EXPECT_EQ(events[1].p1, 0);

    unsigned int id = 0;
    for (int i = 0; i < 1024; ++i) {
        ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    }
    std::list<unsigned long long> one{Key(1, kPlanCam)};
    EXPECT_EQ(Service()->CopyRecplan(one, server, local, 0), 8);
    EXPECT_EQ(m_oCopies.Events().size(), 2U);
    EXPECT_TRUE(m_pRecorder->TakeJournal().empty());
}

TEST_F(RecplanFacadeTest, CopiesStartedTogetherKeepTheirRequests)
{
    // Both plan copies end at the recorder's plan write, the lone camera's failure reported first.
    std::list<unsigned long long> first{Key(1, kPlanCam), Key(1, kPlanCam2)};
    std::list<unsigned long long> second{Key(1, kLoneCam), Key(1, kPlanCam2)};
    std::list<int> targets{kFacadeRec, kFacadeCam1};
    CServerRecordPlanBean server;
    CLocalRecordPlanBean local;
    local.m_nPlanState = 1;
    CAlarmLinkActCfg cfg;
    cfg.GetLinkAct(kFacadeCam2, 1)->m_nRecord = 1;
    // The plan copies wait at the recorder's closed gate, outside the event subject, so no copy
    // ends (and frees its id) before the last has started; the linkage copy starts last.
    m_pRecorder->CloseGate();
    ASSERT_EQ(Service()->CopyRecplan(first, server, local, 0), 0);
    ASSERT_EQ(Service()->CopyRecplan(second, server, local, 0), 0);
    ASSERT_EQ(Service()->CopyAlarmCfg(targets, 9, "", cfg), 0);
    first.clear();
    second.clear();
    targets.clear();
    m_pRecorder->OpenGate();
    ASSERT_TRUE(WaitForEnds(3));

    // Task ids 0, 1, 2 in start order; each reports its own targets only.
    using Reports = std::vector<std::pair<unsigned long long, int>>;
    std::map<int, Reports> reported;
    for (const CopyEvent& event : m_oCopies.Events()) {
        if (event.kind == 3 || event.kind == 5) {
            EXPECT_EQ(event.taskId, event.objectId);
            reported[event.taskId].emplace_back(event.target, event.result);
        }
    }
    EXPECT_EQ(reported[0], (Reports{{Key(1, kPlanCam), 0}, {Key(1, kPlanCam2), 0}}));
    // The lone camera has no recorder: its local write fails.
    EXPECT_EQ(reported[1], (Reports{{Key(1, kLoneCam), 4}, {Key(1, kPlanCam2), 0}}));
    EXPECT_EQ(reported[2], (Reports{{kFacadeRec, 0}, {kFacadeCam1, 0}}));
    std::vector<std::pair<long long, long long>> ends;
    for (const CopyEvent& event : m_oCopies.Events()) {
        if (event.kind == 6 || event.kind == 7) {
            ends.emplace_back(event.objectId, event.p1);
        }
    }
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::pair<long long, long long>>{{1, 1}, {2, 0}, {2, 0}}));
    // Both targets got the linkage.
    for (const int target : {kFacadeRec, kFacadeCam1}) {
        CAlarmLinkActCfg stored;
        ASSERT_EQ(Service()->AlarmGetLink(target, 9, "", stored), 0);
        EXPECT_EQ(stored.m_oLinkActMap.size(), 1U) << target;
    }
}

TEST_F(RecplanFacadeTest, CleanupWaitsForARunningCopy)
{
    // Held at its first camera's report for far longer than the clean-up waits for it.
    m_oCopies.Hold(std::chrono::milliseconds(3 * kCleanupCopyWaitMs));
    std::list<unsigned long long> cameras(40, Key(1, kPlanCam));
    CServerRecordPlanBean server;
    CLocalRecordPlanBean local;
    local.m_nPlanState = 1;
    ASSERT_EQ(Service()->CopyRecplan(cameras, server, local, 0), 0);
    ASSERT_TRUE(m_oCopies.WaitForWaiting(1, std::chrono::milliseconds(ScaledBound(5000))));

    // The clean-up itself: the fixture's stop would first wait for the pool, and so for the copy.
    QElapsedTimer clock;
    clock.start();
    Service()->CleanupService();
    const qint64 took = clock.elapsed();
    EXPECT_GE(took, kCleanupCopyWaitMs);
    EXPECT_EQ(m_oCopies.Waiting(), 1) << "the clean-up returned only after the copy went on, " << took << " ms";
    EXPECT_EQ(m_oCopies.Ends(), 0U);

    // Let go, the copy runs to its end on its own; the next start has its batch ids back.
    m_oCopies.Release();
    EXPECT_TRUE(WaitForEnds(1));
    StartService();
    ASSERT_TRUE(Settled());
    unsigned int id = 9;
    ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    EXPECT_EQ(id, 0U);
}

TEST_F(RecplanFacadeTest, ACopyOutlivingTheCleanupFreesNoIdOfTheNextStart)
{
    CLocalRecordPlanBean local;
    local.m_nPlanState = 1;
    CServerRecordPlanBean server;
    // Copy A waits in its plan write through a whole clean-up.
    FakeStorageRecorder* first = m_pRecorder;
    first->CloseGate();
    std::list<unsigned long long> cameras{Key(1, kPlanCam)};
    ASSERT_EQ(Service()->CopyRecplan(cameras, server, local, 0), 0);
    ASSERT_TRUE(first->WaitForWriteAtGate());
    // The clean-up leaves the recorder and the camera A holds to A (it logs them as still held).
    CRefObject* firstCamera = CDevManager::GetDevice(kPlanCam).Get();
    ASSERT_NE(firstCamera, nullptr);
    Service()->CleanupService();
    ASSERT_EQ(Service()->StartupService(), 0);
    LogInAdministrator();

    // The next start's copy B takes id 0 again and waits in its own write.
    constexpr int kNextRecorder = 40;
    constexpr int kNextCam = 41;
    FakeStorageRecorder* next = PlantRecorder(kNextRecorder, 0);
    PlantCamera(kNextCam, kNextRecorder);
    next->CloseGate();
    std::list<unsigned long long> nextCameras{Key(1, kNextCam)};
    ASSERT_EQ(Service()->CopyRecplan(nextCameras, server, local, 0), 0);
    ASSERT_TRUE(next->WaitForWriteAtGate());

    // A ends while B runs: B keeps its id.
    first->OpenGate();
    ASSERT_TRUE(WaitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 1; }, 10000));
    // The two devices the old registry left behind are deleted by nobody else; they go only once A
    // holds neither any more.
    CRefObject* const leftBehind[] = {static_cast<CRefObject*>(first), firstCamera};
    ASSERT_TRUE(WaitUntil(
        [&leftBehind] {
            return std::all_of(std::begin(leftBehind), std::end(leftBehind),
                               [](const CRefObject* device) { return device->GetRefCount() == 0; });
        },
        10000));
    for (CRefObject* device : leftBehind) {
        ExitAliveThread(device);
    }
    unsigned int id = 9;
    ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    EXPECT_EQ(id, 1U);
    Service()->FreeBatchTaskId(id);

    // B ends and frees it.
    next->OpenGate();
    ASSERT_TRUE(WaitForEnds(2));
    ASSERT_EQ(Service()->GetBatchTaskId(id), 0);
    EXPECT_EQ(id, 0U);
    Service()->FreeBatchTaskId(id);
    ASSERT_TRUE(Settled());
}

TEST_F(RecplanFacadeTest, WritesNeedRight900OnEveryCamera)
{
    PlantStorages();
    const unsigned long long granted = Key(1, kPlanCam);
    const unsigned long long refused = Key(1, kPlanCam2);
    CLocalRecordPlanBean local;
    local.m_nPlanState = 1;
    CServerRecordPlanBean server;
    server.m_nStorageDevId = kStore9;
    using Call = std::function<int(std::list<unsigned long long>&)>;
    const struct {
        const char* name;
        Call call;
    } cases[] = {
        {"CameraSetLocalRecordPlan",
         [&](std::list<unsigned long long>& keys) { return Service()->CameraSetLocalRecordPlan(keys.back(), local); }},
        {"CameraSetServerRecordPlan",
         [&](std::list<unsigned long long>& keys) {
             return Service()->CameraSetServerRecordPlan(keys.back(), server);
         }},
        {"CameraCopyLocalRecordPlan",
         [&](std::list<unsigned long long>& keys) { return Service()->CameraCopyLocalRecordPlan(keys, local); }},
        {"CameraCopyServerRecordPlan",
         [&](std::list<unsigned long long>& keys) { return Service()->CameraCopyServerRecordPlan(keys, server); }},
        {"CopyRecplan",
         [&](std::list<unsigned long long>& keys) { return Service()->CopyRecplan(keys, server, local, 1); }},
    };
    // A level-2 user granted the one camera, a level-1 user excluded from the other.
    for (const int level : {2, 1}) {
        SCOPED_TRACE(level);
        if (level == 2) {
            LogInOperator({{900, {granted}}});
        } else {
            LogInExcluding({{900, {refused}}});
        }
        for (const auto& c : cases) {
            std::list<unsigned long long> withRefused{granted, refused};
            EXPECT_EQ(c.call(withRefused), 2026) << c.name;
            EXPECT_TRUE(m_pRecorder->TakeJournal().empty()) << c.name;
            EXPECT_TRUE(m_pStore9->TakeJournal().empty()) << c.name;
            std::list<unsigned long long> allowed{granted};
            EXPECT_EQ(c.call(allowed), 0) << c.name;
            ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(10000)));
            m_pRecorder->TakeJournal();
            m_pStore9->TakeJournal();
        }
    }
    // Nothing was started for the refused copies: one start event for each allowed one.
    size_t starts = 0;
    for (const CopyEvent& event : m_oCopies.Events()) {
        starts += event.kind == 2 ? 1 : 0;
    }
    EXPECT_EQ(starts, 2U);
    // Reads stay open.
    LogInOperator({});
    CLocalRecordPlanBean read;
    EXPECT_EQ(Service()->CameraGetLocalRecordPlan(granted, read), 0);
    EXPECT_EQ(Service()->CameraGetDefaultLocalRecordPlan(granted, read), 0);
    CServerRecordPlanBean readServer;
    EXPECT_EQ(Service()->CameraGetServerRecordPlan(granted, readServer), 0);
}

}  // namespace
