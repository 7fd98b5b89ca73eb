// Play-window operations through the facade: the family's answers for panes without control and
// null outputs, snapshots, play times, area zoom with a running patrol, pause of screen-wide plays.

#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_icamera.h"
#include "mc/play/mc_multiplay.h"
#include "mc/play/mc_seqdisplay.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "records/api_data_stream.h"
#include "records/api_data_user.h"
#include "support/vym_notify_log.h"
#include "test_facade_live_env.h"
#include "test_facade_patrol_log.h"

#include <QFileInfo>

#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr int kOnePaneView = 1;  // seeded default view
// The same cruise id is stored, started and then expected as the running cruise.
constexpr int kRoute = 5;

}  // namespace

class PaneTest : public LiveTest
{};

TEST_F(PaneTest, PaneWithoutControlAnswers8AndNullOutputsAnswer2)
{
    using Op = std::function<int(void*)>;
    std::string file = "kept";
    unsigned value = 7;
    unsigned other = 7;
    int number = 7;
    tagVyRect rect{1, 2, 3, 4};
    tagVyRect out{};
    short cells[4] = {};
    CStreamStatBean statistics;
    CServiceManager* s = Service();
    const std::pair<const char*, Op> family[] = {
        {"AvSnapshot", [&](void* w) { return s->AvSnapshot(w, file); }},
        {"AvStartRecord", [&](void* w) { return s->AvStartRecord(w); }},
        {"AvStopRecord", [&](void* w) { return s->AvStopRecord(w); }},
        {"AvPausePlay", [&](void* w) { return s->AvPausePlay(w); }},
        {"AvSpeedPlay", [&](void* w) { return s->AvSpeedPlay(w, 10); }},
        {"AvGetSpeedPlay", [&](void* w) { return s->AvGetSpeedPlay(w, &value); }},
        {"AvSetPlayTime", [&](void* w) { return s->AvSetPlayTime(w, 100); }},
        {"AvSetFilePlayTime", [&](void* w) { return s->AvSetFilePlayTime(w, 100); }},
        {"AvGetPlayTime", [&](void* w) { return s->AvGetPlayTime(w, &number); }},
        {"AvGetFileTime", [&](void* w) { return s->AvGetFileTime(w, &number); }},
        {"AvSetIvaState", [&](void* w) { return s->AvSetIvaState(w, 1); }},
        {"AvGetIvaState", [&](void* w) { return s->AvGetIvaState(w, number); }},
        {"AvDigitalZoom", [&](void* w) { return s->AvDigitalZoom(w, 0, &rect); }},
        {"NvrDigitalZoom", [&](void* w) { return s->NvrDigitalZoom(w, Wnd(0, 1), &rect, 0); }},
        {"AvAreaZoom", [&](void* w) { return s->AvAreaZoom(w, 0, CZoomAreaBean(10, 10, 5, 5, 100, 100)); }},
        {"AvGetDigitalStatus", [&](void* w) { return s->AvGetDigitalStatus(w, number); }},
        {"AvSetDigitalStatus", [&](void* w) { return s->AvSetDigitalStatus(w); }},
        {"AvGetOpticsStatus", [&](void* w) { return s->AvGetOpticsStatus(w, number); }},
        {"AvSetOpticsStatus", [&](void* w) { return s->AvSetOpticsStatus(w); }},
        {"AvGetAreaZoomStatus", [&](void* w) { return s->AvGetAreaZoomStatus(w, number); }},
        {"AvSetMotionAreaStatus", [&](void* w) { return s->AvSetMotionAreaStatus(w, number); }},
        {"AvSetMotionDetectMacro", [&](void* w) { return s->AvSetMotionDetectMacro(w, cells, rect, 4); }},
        {"AvSetDrawWndSize", [&](void* w) { return s->AvSetDrawWndSize(w, rect, out); }},
        {"AvSetZoomOutDrawWndSize", [&](void* w) { return s->AvSetZoomOutDrawWndSize(w, rect, out); }},
        {"SetDrawClientSize", [&](void* w) { return s->SetDrawClientSize(w, rect); }},
        {"AvVideoGetEncodeType", [&](void* w) { return s->AvVideoGetEncodeType(w, &value); }},
        {"AvVideoGetPictureSize", [&](void* w) { return s->AvVideoGetPictureSize(w, &value, &other); }},
        {"AvVideoGetStatistics", [&](void* w) { return s->AvVideoGetStatistics(w, statistics); }},
        {"AvVideoResetLostPacketRate", [&](void* w) { return s->AvVideoResetLostPacketRate(w); }},
        {"AvGetRenderScale", [&](void* w) { return s->AvGetRenderScale(w, value); }},
        {"AvSetRenderScale", [&](void* w) { return s->AvSetRenderScale(w, 1); }},
    };
    for (const auto& op : family) {
        SCOPED_TRACE(op.first);
        // Every operation in the family returns 8 for both an unregistered window and null.
        EXPECT_EQ(op.second(kLoneWindow), 8);
        EXPECT_EQ(op.second(nullptr), 8);
    }
    EXPECT_EQ(file, "kept");
    EXPECT_EQ(number, 7);
    EXPECT_EQ(value, 7U);
    EXPECT_EQ(PaneOf(kLoneWindow), nullptr);

    // With a live pane, the operations below return 2 for a null output instead of 8.
    ASSERT_EQ(Play(kFacadeCam1, Wnd(0, 0)), 0);
    const std::pair<const char*, Op> nulls[] = {
        {"AvGetSpeedPlay", [&](void* w) { return s->AvGetSpeedPlay(w, nullptr); }},
        {"AvGetPlayTime", [&](void* w) { return s->AvGetPlayTime(w, nullptr); }},
        {"AvGetFileTime", [&](void* w) { return s->AvGetFileTime(w, nullptr); }},
        {"NvrDigitalZoom", [&](void* w) { return s->NvrDigitalZoom(w, Wnd(0, 1), nullptr, 0); }},
        {"AvSetMotionDetectMacro", [&](void* w) { return s->AvSetMotionDetectMacro(w, nullptr, rect, 4); }},
        {"AvVideoGetEncodeType", [&](void* w) { return s->AvVideoGetEncodeType(w, nullptr); }},
        {"AvVideoGetPictureSize width", [&](void* w) { return s->AvVideoGetPictureSize(w, nullptr, &other); }},
        {"AvVideoGetPictureSize height", [&](void* w) { return s->AvVideoGetPictureSize(w, &value, nullptr); }},
    };
    for (const auto& op : nulls) {
        SCOPED_TRACE(op.first);
        EXPECT_EQ(op.second(Wnd(0, 0)), 2);
    }
    // The null-output failures left the other output of the picture size call unchanged.
    EXPECT_EQ(value, 7U);
    EXPECT_EQ(other, 7U);
    // The pane still plays.
    EXPECT_EQ(Service()->AvVideoGetPictureSize(Wnd(0, 0), &value, &other), 0);
}

TEST_F(PaneTest, SnapshotPathIsGivenOnlyOnSuccess)
{
    ASSERT_EQ(Play(kFacadeCam1, Wnd(0, 0)), 0);
    std::string file = "kept";
    // On success the path is replaced and names a file that exists.
    ASSERT_EQ(Service()->AvSnapshot(Wnd(0, 0), file), 0);
    EXPECT_NE(file, "kept");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file))) << file;

    // Makes CapturePicture fail, and the failed snapshot must leave the caller's string as it was.
    AddFault("CapturePicture", 503);
    std::string failed = "kept";
    EXPECT_NE(Service()->AvSnapshot(Wnd(0, 0), failed), 0);
    EXPECT_EQ(failed, "kept");
}

TEST_F(PaneTest, PlayTimesOfLiveAndIdlePanes)
{
    ASSERT_EQ(Play(kFacadeCam1, Wnd(0, 0)), 0);
    int time = 7;
    EXPECT_EQ(Service()->AvGetPlayTime(Wnd(0, 0), &time), 0);
    // A live pane reports play time -1. The unregistered window returns 8 and leaves the value
    // unchanged.
    EXPECT_EQ(time, -1);
    time = 7;
    EXPECT_EQ(Service()->AvGetPlayTime(kLoneWindow, &time), 8);
    EXPECT_EQ(time, 7);

    // Nothing plays on the playback page: every slot reports -1, and every recording is there
    // for a slot without control.
    int times[16];
    // Filled with 7 first, so the count of -1 proves that all 16 slots were written.
    std::fill(std::begin(times), std::end(times), 7);
    Service()->AvGetRecordPlayTime(times);
    EXPECT_EQ(std::count(std::begin(times), std::end(times), -1), 16);
    int found[16];
    // found is not preset, so 16 ones means every slot was written as 1.
    Service()->AvGetRecordByTime(static_cast<int>(kDayOne), found);
    EXPECT_EQ(std::count(std::begin(found), std::end(found), 1), 16);
    // Null tables have no checked result; the calls only have to return.
    Service()->AvGetRecordPlayTime(nullptr);
    Service()->AvGetRecordByTime(0, nullptr);

    // File length: an idle pane has none (-1); a failure keeps the caller's value.
    ASSERT_NE(CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Wnd(0, 4)), nullptr);
    int length = 7;
    EXPECT_EQ(Service()->AvGetFileTime(Wnd(0, 4), &length), 0);
    EXPECT_EQ(length, -1);
    length = 7;
    EXPECT_NE(Service()->AvGetFileTime(Wnd(0, 0), &length), 0);  // a live stream has no length
    EXPECT_EQ(length, 7);

    // Statistics of an idle pane: nothing to measure.
    CStreamStatBean statistics;
    // An idle pane gives 1 and a live pane gives 0.
    EXPECT_EQ(Service()->AvVideoGetStatistics(Wnd(0, 4), statistics), 1);
    EXPECT_EQ(Service()->AvVideoGetStatistics(Wnd(0, 0), statistics), 0);
}

TEST_F(PaneTest, AreaZoomStopsARunningPatrolAndAnnouncesItBeforeZooming)
{
    {
        // The route is stored through the camera interface of camera 2, and the scope drops the
        // device reference before the test goes on.
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(kFacadeCam2);
        auto* camera = dynamic_cast<ICamera*>(device.Get());
        ASSERT_NE(camera, nullptr);
        CCruiseBean route;
        route.m_nCruiseId = kRoute;
        route.m_strName = "round";
        ASSERT_EQ(camera->SetPtzCruise(route), 0);
    }
    PatrolStopLog log(2);
    ASSERT_EQ(Service()->AttachServiceEvent(&log), 0);
    ASSERT_EQ(Play(kFacadeCam2, Wnd(0, 0)), 0);
    const CZoomAreaBean area(60, 40, 20, 10, 120, 80);

    // Without a patrol nothing is announced.
    ASSERT_EQ(Service()->AvAreaZoom(Wnd(0, 0), 0, area), 0);
    EXPECT_TRUE(log.Events().empty());

    // Starts the route on camera 2. VSIM's PTZ state for nvr channel 2 confirms it runs, and the
    // area before the zoom is kept for comparison.
    ASSERT_EQ(Service()->PtzGotoCruise(kFacadeCam2, kRoute, 1), 0);
    VSIM_PtzState before{};
    ASSERT_EQ(VSIM_GetPtzState("nvr", 2, &before), 1);
    ASSERT_EQ(before.nRunningCruise, kRoute);
    // Counts zoom calls, so exactly one more can be expected after the zoom.
    const long long zoomsBefore = VSIM_GetCallCount("VODREL_PTZSelZoomIn_Other");
    ASSERT_EQ(Service()->AvAreaZoom(Wnd(0, 0), 0, CZoomAreaBean(30, 20, 20, 10, 120, 80)), 0);

    // Exactly one event for camera 2, with param1 4 and params 2 and 3 at -1.
    ASSERT_EQ(log.Events().size(), 1U);
    const CEventBean event = log.Events().front();
    EXPECT_EQ(event.m_llObjectId, kFacadeCam2);
    EXPECT_EQ(event.m_llParam1, 4);
    EXPECT_EQ(event.m_llParam2, -1);
    EXPECT_EQ(event.m_llParam3, -1);
    // Stopped when announced, and the zoom not made yet.
    EXPECT_EQ(log.AtEvent().front().nRunningCruise, 0);
    const tagVODRELPtzOperateAreaInfo seen = log.AtEvent().front().stLastArea;
    // The area seen at the event still equals the earlier one, so the event came before the zoom
    // moved it.
    EXPECT_EQ(seen.nBeginX, before.stLastArea.nBeginX);
    EXPECT_EQ(seen.nEndX, before.stLastArea.nEndX);
    EXPECT_EQ(VSIM_GetCallCount("VODREL_PTZSelZoomIn_Other"), zoomsBefore + 1);
    VSIM_PtzState after{};
    ASSERT_EQ(VSIM_GetPtzState("nvr", 2, &after), 1);
    EXPECT_NE(after.stLastArea.nBeginX, before.stLastArea.nBeginX);
    CIpcCruiseStatus status;
    // The facade also reports the route as no longer running.
    ASSERT_EQ(Service()->PtzGetCruiseStatus(kFacadeCam2, status), 0);
    EXPECT_EQ(status.m_nRunning, 0);
    EXPECT_EQ(Service()->DetachServiceEvent(&log), 0);
}

TEST_F(PaneTest, PauseOfAGroupPlayIs4AndOfASequenceSurvivesTheScreenStop)
{
    std::array<void*, kPanes> row{};
    for (int pane = 0; pane < kPanes; ++pane) {
        row[static_cast<size_t>(pane)] = Wnd(0, pane);
    }
    // A group play on screen 0. Pausing one of its panes returns 4, and the pane stays live.
    auto group = std::make_shared<CGroupPlay>(kFacadeGroup, 2);
    group->SetPlayWnd(0, row.data());
    ASSERT_EQ(CPlayManager::GetInstance()->AttachMultiPlay(0, group), nullptr);
    group.reset();
    EXPECT_EQ(Service()->AvPausePlay(Wnd(0, 3)), 4);
    CPlayStatusBean status;
    Service()->AvPlayGetStatus(Wnd(0, 3), status);
    EXPECT_EQ(status.m_nPlayStatus, MURV_PLAY_LIVE);
    // The group is stopped before the sequence is attached to the same screen.
    ASSERT_EQ(Service()->AvStopPlay(0), 0);

    // A sequence of the seeded one-pane view over screen 0, started before it is attached. watch
    // shows whether anything still owns it once the test's reference is gone.
    auto sequence = std::make_shared<CDefViewSeqDisplay>(kOnePaneView);
    sequence->SetPlayWnd(0, row.data());
    ASSERT_EQ(sequence->StartPlay(), 0);
    ASSERT_EQ(CPlayManager::GetInstance()->AttachMultiPlay(0, sequence), nullptr);
    const std::weak_ptr<CDefViewSeqDisplay> watch = sequence;
    sequence.reset();
    Service()->AvPlayGetStatus(Wnd(0, 0), status);
    EXPECT_EQ(status.m_nPlayStatus, MURV_PLAY_SEQUENCE);

    // Pauses and status reads from two threads while the screen stops.
    std::atomic<bool> stopped{false};
    // Each thread pauses and reads status up to 200 times, or until the stop has returned, so two
    // threads race the screen stop.
    const auto pauser = [&] {
        for (int n = 0; n < 200 && !stopped.load(); ++n) {
            Service()->AvPausePlay(Wnd(0, 0));
            CPlayStatusBean seen;
            Service()->AvPlayGetStatus(Wnd(0, 0), seen);
        }
    };
    std::thread first(pauser);
    std::thread second(pauser);
    EXPECT_EQ(Service()->AvStopPlay(0), 0);
    // Set only after the stop returns, so the threads may keep calling on a screen that has
    // already stopped.
    stopped = true;
    first.join();
    second.join();
    // Once the stop has run and both threads have joined, nothing owns the sequence and the pane
    // has no multi-play. A second stop of the idle screen still returns 0.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(CPlayManager::GetInstance()->GetMultiPlay(Wnd(0, 0)), nullptr);
    EXPECT_EQ(Service()->AvStopPlay(0), 0);
    EXPECT_EQ(LiveOpen(), 0);
}

TEST_F(PaneTest, LocalRecordingStartsAndStopsAndAFailedStopReportsNoRecording)
{
    ASSERT_EQ(Play(kFacadeCam1, Wnd(0, 0)), 0);
    CPlayStatusBean status;
    // A pane that does not record: the stop fails and the pane still reports no recording.
    EXPECT_NE(Service()->AvStopRecord(Wnd(0, 0)), 0);
    Service()->AvPlayGetStatus(Wnd(0, 0), status);
    EXPECT_EQ(status.m_nRecording, 0);

    // Starting a recording opens one save in VSIM and sets the recording status, and stopping it
    // closes the save again.
    ASSERT_EQ(Service()->AvStartRecord(Wnd(0, 0)), 0);
    Service()->AvPlayGetStatus(Wnd(0, 0), status);
    EXPECT_EQ(status.m_nRecording, 1);
    EXPECT_EQ(Stats().nSaveOpen, 1);
    ASSERT_EQ(Service()->AvStopRecord(Wnd(0, 0)), 0);
    Service()->AvPlayGetStatus(Wnd(0, 0), status);
    EXPECT_EQ(status.m_nRecording, 0);
    EXPECT_EQ(Stats().nSaveOpen, 0);
}
