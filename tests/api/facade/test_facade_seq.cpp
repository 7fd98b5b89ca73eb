// Sequence displays, the plays that fill a screen, and the device record, patrol state and cloud
// groups they rely on.

#include "mc/device/mc_icamera.h"
#include "mc/play/mc_multiplay.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_seqdisplay.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "test_facade_env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Exercises the facade's sequence-display calls against fake pane windows on six screens, then
// device records, PTZ cruise state and the forced removal of cloud groups. SetUp turns on the
// manual sequence clock and hands each screen its row of 64 window handles. TearDown detaches and
// stops every screen play and every pane control, so each test starts with nothing playing. Tests
// read the outcome through CPlayManager lookups and the simulator's counters. They wait with
// WaitUntil wherever a pane's device is checked after a start or a step.
constexpr int kSequenceKind = 0x1000;
// The two values GetPlayKind reports in these tests. AvViewPlay(0, -1, 1) binds a play of this
// kind. AvViewPlay(0, 7, 1), whose view does not exist, binds a kSequenceKind play instead.
constexpr int kViewCycleKind = 0x1001;

// Every call for the same screen yields the same 64 handles, so Pane and TearDown can rebuild what
// SetUp registered without storing it. Screens are 0x1000 apart and panes 16 apart. The 64 panes
// of one screen span 64 * 16 = 0x400, so no two screens share a handle.
std::vector<void*> Row(int screen)
{
    std::vector<void*> row(64);
    for (int i = 0; i < 64; ++i) {
        row[static_cast<size_t>(i)] =
            reinterpret_cast<void*>(static_cast<quintptr>(0x5E0000 + 0x1000 * screen + 16 * i));
    }
    return row;
}

VSIM_Stats SimStats()
{
    VSIM_Stats stats{};
    // The simulator fills the zero-initialised struct in place; callers compare single counters
    // taken before and after a call.
    VSIM_GetStats(&stats);
    return stats;
}

class SeqTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        // Without this return a failed base SetUp would still register windows on a service that
        // did not come up.
        if (HasFatalFailure()) {
            return;
        }
        // Sequences step only when a test asks them to.
        CSeqDisplay::SetManualClock(1);
        // Screens 0 to 5 are registered; the first test expects screens 6 and -1 to be refused.
        for (int screen = 0; screen < 6; ++screen) {
            std::vector<void*> row = Row(screen);
            Service()->AvSetScreenWnd(screen, row.data());
        }
    }

    void TearDown() override
    {
        // The hook goes first, so a hook a test left behind cannot run during the stops below.
        CSeqDisplay::SetStepHook(nullptr);
        CPlayManager* plays = CPlayManager::GetInstance();
        for (int screen = 0; screen < 6; ++screen) {
            // A screen play is stopped only after it is taken out of the manager, and only when
            // one was bound.
            if (const std::shared_ptr<CMultiPlay> play = plays->DetachMultiPlay(screen)) {
                play->StopPlay();
            }
            // Panes are cleaned one by one as well. AvGroupPlay and AlarmViewGroupPlay start pane
            // controls but leave no play bound to the screen, so the loop above would miss them.
            for (void* window : Row(screen)) {
                if (CPlayCtrl* pane = plays->GetPlayCtrl(window)) {
                    pane->StopPlay(1);
                    plays->DetachPlayCtrl(window);
                }
            }
        }
        // The clock goes back to normal only after every play that could step has been stopped.
        CSeqDisplay::SetManualClock(0);
        FacadeTest::TearDown();
    }

    static void* Pane(int screen, int index) { return Row(screen)[static_cast<size_t>(index)]; }

    // Returns -2 when the window has no play control, so a missing control can be told apart from
    // a control's device id.
    static int PaneDevice(void* window)
    {
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
        return pane != nullptr ? pane->GetCurrentDevId() : -2;
    }
};

}  // namespace

TEST_F(SeqTest, StepsAndIntervalsAnswerByWhatHoldsThePane)
{
    void* bare = Pane(0, 0);
    void* idle = Pane(0, 1);
    void* grouped = Pane(2, 0);
    // This pane gets a control that plays nothing; it is the "pane without sequence" case.
    CPlayManager::GetInstance()->GetOrCreatePlayCtrl(idle);
    // A screen-wide play that is no sequence: a group play bound to screen 2.
    auto group = std::make_shared<CGroupPlay>(kFacadeGroup, 2);
    std::vector<void*> row = Row(2);
    // The group play is given screen 2's windows and then bound, so grouped answers as a pane of a
    // screen play that is not a sequence.
    group->SetPlayWnd(2, row.data());
    // Screen 2 holds nothing yet, so the attach is expected to give back nullptr.
    ASSERT_EQ(CPlayManager::GetInstance()->AttachMultiPlay(2, group), nullptr);

    // step is the answer of both Next and Prev, and interval the answer of both Set and Get. read
    // is what Get leaves in seconds; -5 is the value set before the call, so it means untouched.
    const struct {
        const char* name;
        void* window;
        int step;  // next and previous
        int interval;
        int read;
    } cases[] = {
        {"no play control", bare, 8, 8, -5},
        {"a pane without sequence", idle, 1, 0, 20},
        {"a pane of a group play", grouped, 4, 4, -5},
    };
    // For the idle pane Get answers 0 and reads 20 even after SetInterval(9) answered 0, so
    // setting a pane without sequence keeps the 20.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Service()->AvSeqDisplayNext(c.window), c.step);
        EXPECT_EQ(Service()->AvSeqDisplayPrev(c.window), c.step);
        EXPECT_EQ(Service()->AvSeqDisplaySetInterval(c.window, 9), c.interval);
        int seconds = -5;
        EXPECT_EQ(Service()->AvSeqDisplayGetInterval(c.window, &seconds), c.interval);
        EXPECT_EQ(seconds, c.read);
    }
    // A null out-pointer answers 2 for the same pane that answers 0 with a valid pointer.
    EXPECT_EQ(Service()->AvSeqDisplayGetInterval(idle, nullptr), 2);
    // A stream-type change on a window without control answers 1, where the step calls answer 8.
    EXPECT_EQ(Service()->AvSeqDisplaySetStreamType(bare, 1), 1);

    // Screens outside 0..5 and an unknown mode start nothing.
    const int live = SimStats().nLiveOpen;
    EXPECT_EQ(Service()->AvGroupPlay(6, kFacadeGroup, 2), 5000);
    EXPECT_EQ(Service()->AvGroupPlay(-1, kFacadeGroup, 2), 5000);
    EXPECT_EQ(Service()->AlarmViewGroupPlay(6, {CamKey(kFacadeCam1)}, 2), 5000);
    EXPECT_EQ(Service()->AvViewPlay(-1, -1, 1), 5000);
    // Mode 2 answers 2 instead of the 5000 of a bad screen, and it binds no play to screen 0.
    EXPECT_EQ(Service()->AvViewPlay(0, -1, 2), 2);
    EXPECT_EQ(CPlayManager::GetInstance()->GetMultiPlay(0), nullptr);
    EXPECT_EQ(SimStats().nLiveOpen, live);
}

TEST_F(SeqTest, ScreenPlaysStartTheirPanesAndKeepNoPlayBound)
{
    const struct {
        const char* name;
        std::function<int()> play;
        int screen;
        // devices[i] is the camera that pane i of the screen must end up showing.
        std::vector<int> devices;  // of the first panes
    } cases[] = {
        {"a group by name, layout 1 of three panes",
         [this] { return Service()->AvGroupPlay(3, kFacadeGroup, 1); },
         3,
         {kFacadeCam1, kFacadeCam2, kFacadeCam3}},
        {"an alarm's cameras in their order",
         [this] {
             return Service()->AlarmViewGroupPlay(4, {CamKey(kFacadeCam2), CamKey(kFacadeCam1)}, 1);
         },
         4,
         {kFacadeCam2, kFacadeCam1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.play(), 0);
        for (size_t i = 0; i < c.devices.size(); ++i) {
            void* pane = Pane(c.screen, static_cast<int>(i));
            const int device = c.devices[i];
            // Each pane is awaited on its own; the streaming index is printed on failure.
            EXPECT_TRUE(WaitUntil([pane, device] { return PaneDevice(pane) == device; })) << i;
        }
        // Pane 3 gets no control at all: only as many panes start as there are cameras (three for
        // the group, two for the alarm).
        EXPECT_EQ(PaneDevice(Pane(c.screen, 3)), -2);
        // Neither start binds a screen play, which is why TearDown also walks the panes one by
        // one.
        EXPECT_EQ(CPlayManager::GetInstance()->GetMultiPlay(c.screen), nullptr);
    }
    // A saved view that does not exist shows nothing.
    const int live = SimStats().nLiveOpen;
    // An unknown view still answers 0, but it opens no stream and leaves pane 0 without a control.
    EXPECT_EQ(Service()->AvViewPlay(5, 77, 0), 0);
    EXPECT_EQ(SimStats().nLiveOpen, live);
    EXPECT_EQ(PaneDevice(Pane(5, 0)), -2);
    EXPECT_EQ(CPlayManager::GetInstance()->GetMultiPlay(5), nullptr);
}

TEST_F(SeqTest, ViewCyclesOwnTheScreenUntilReplacedOrAPaneStartsItsOwnSequence)
{
    // View -1 with mode 1 starts the cycle of saved views; the lookup below finds it through a
    // pane handle of the screen.
    ASSERT_EQ(Service()->AvViewPlay(0, -1, 1), 0);
    const std::shared_ptr<CMultiPlay> views = CPlayManager::GetInstance()->GetMultiPlay(Pane(0, 3));
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->GetPlayKind(), kViewCycleKind);
    // The interval is set through pane 3 and read back through pane 0. It belongs to the screen's
    // play, not to a pane.
    EXPECT_EQ(Service()->AvSeqDisplaySetInterval(Pane(0, 3), 7), 0);
    int seconds = 0;
    EXPECT_EQ(Service()->AvSeqDisplayGetInterval(Pane(0, 0), &seconds), 0);
    EXPECT_EQ(seconds, 7);

    // A second cycle replaces the first, which stops.
    ASSERT_EQ(Service()->AvViewPlay(0, 7, 1), 0);
    // The replacing play is found by screen number, just as the first was found by pane.
    const std::shared_ptr<CMultiPlay> cameras = CPlayManager::GetInstance()->GetMultiPlay(0);
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->GetPlayKind(), kSequenceKind);
    // views still points at the replaced play because this test holds a shared_ptr to it. The
    // reference dynamic_cast would throw std::bad_cast if either play were not a CSeqDisplay.
    EXPECT_EQ(dynamic_cast<CSeqDisplay&>(*views).IsRetired(), 1);
    EXPECT_EQ(dynamic_cast<CSeqDisplay&>(*cameras).IsRetired(), 0);

    // View 7 does not exist: one pane paging through the group's cameras.
    void* first = Pane(0, 0);
    ASSERT_TRUE(WaitUntil([first] { return PaneDevice(first) == kFacadeCam1; }));
    // Next through pane 9 moves pane 0 on to the next camera, so any pane of the screen drives the
    // screen's sequence.
    EXPECT_EQ(Service()->AvSeqDisplayNext(Pane(0, 9)), 0);
    ASSERT_TRUE(WaitUntil([first] { return PaneDevice(first) == kFacadeCam2; }));
    EXPECT_EQ(Service()->AvSeqDisplayPrev(first), 0);
    ASSERT_TRUE(WaitUntil([first] { return PaneDevice(first) == kFacadeCam1; }));

    // A sequence in one pane of that screen stops the whole screen first.
    void* own = Pane(0, 5);
    // A sequence started in one pane unbinds and retires the screen play, leaves pane 0 idle, and
    // gives pane 5 its own sequence.
    ASSERT_EQ(Service()->AvSeqDisplay(kFacadeGroup, 0, own, 255), 0);
    EXPECT_EQ(CPlayManager::GetInstance()->GetMultiPlay(0), nullptr);
    EXPECT_EQ(dynamic_cast<CSeqDisplay&>(*cameras).IsRetired(), 1);
    EXPECT_EQ(CPlayManager::GetInstance()->GetPlayCtrl(first)->GetPlayType(), MURV_PLAY_IDLE);
    EXPECT_EQ(CPlayManager::GetInstance()->GetPlayCtrl(own)->GetPlayType(), MURV_PLAY_SEQUENCE);
    EXPECT_EQ(Service()->AvSeqDisplayGetInterval(own, &seconds), 0);
    // A new pane sequence starts at 20 seconds, the same value the idle pane read in the first
    // test.
    EXPECT_EQ(seconds, 20);
    EXPECT_EQ(Service()->AvSeqDisplaySetInterval(own, 9), 0);
    EXPECT_EQ(Service()->AvSeqDisplayGetInterval(own, &seconds), 0);
    EXPECT_EQ(seconds, 9);
    ASSERT_TRUE(WaitUntil([own] { return PaneDevice(own) == kFacadeCam1; }));
    EXPECT_EQ(Service()->AvSeqDisplayNext(own), 0);
    ASSERT_TRUE(WaitUntil([own] { return PaneDevice(own) == kFacadeCam2; }));
    // The stream-type change answers 0 for a pane in a sequence, against 1 for a window without
    // control.
    EXPECT_EQ(Service()->AvSeqDisplaySetStreamType(own, 1), 0);
}

TEST_F(SeqTest, AStepKeepsItsSequenceWhileTheScreenStopsOnAnotherThread)
{
    ASSERT_EQ(Service()->AvViewPlay(0, 7, 1), 0);
    // A weak_ptr keeps the test out of the owner count, so use_count shows only the manager, the
    // step and the stopper.
    std::weak_ptr<CMultiPlay> cycle = CPlayManager::GetInstance()->GetMultiPlay(0);
    ASSERT_FALSE(cycle.expired());
    ASSERT_TRUE(WaitUntil([] { return PaneDevice(Pane(0, 0)) == kFacadeCam1; }));

    // In the middle of the step the screen's play is taken away and stopped, as a screen stop does.
    const std::thread::id stepper = std::this_thread::get_id();
    std::atomic<bool> detached{false};
    std::atomic<long> holders{0};
    std::thread stopper;
    CSeqDisplay::SetStepHook([&] {
        if (std::this_thread::get_id() != stepper || stopper.joinable()) {
            return;
        }
        stopper = std::thread([&] {
            // The stopper detaches the play and counts owners while the stepping thread is still
            // inside the hook.
            std::shared_ptr<CMultiPlay> play = CPlayManager::GetInstance()->DetachMultiPlay(0);
            // Two owners here means the play the detach returned plus the copy the step holds.
            // With no copy from the step the count would read 1, and the play would die while the
            // step still used it.
            holders = cycle.use_count();
            detached = true;
            if (play) {
                play->StopPlay();
            }
        });
        // The hook keeps the step waiting until the detach is done, so the step resumes on a play
        // that is no longer bound.
        EXPECT_TRUE(WaitUntil([&] { return detached.load(); }));
    });
    EXPECT_EQ(Service()->AvSeqDisplayNext(Pane(0, 0)), 0);
    // A thread that is not joinable here would mean the hook never ran during the step.
    ASSERT_TRUE(stopper.joinable());
    stopper.join();
    // The hook is cleared before the checks, so the Next call at the end cannot start another
    // stopper.
    CSeqDisplay::SetStepHook(nullptr);

    // The step held the play while the stop had it (two holders), and let it go when done.
    EXPECT_EQ(holders.load(), 2);
    // Once the step and the stopper have both returned, nobody owns the play any more.
    EXPECT_TRUE(cycle.expired());
    EXPECT_EQ(CPlayManager::GetInstance()->GetMultiPlay(Pane(0, 0)), nullptr);
    // No sequence is left to step: the pane's own control answers.
    EXPECT_EQ(Service()->AvSeqDisplayNext(Pane(0, 0)), 1);
}

TEST_F(SeqTest, DeviceRecordsAndPatrolState)
{
    CDeviceBean record;
    // The record is filled from the device table: kFacadeCam2 has type 49 and parent kFacadeRec.
    EXPECT_EQ(Service()->DevGetElement(kFacadeCam2, record), 0);
    EXPECT_EQ(record.m_nDevId, kFacadeCam2);
    EXPECT_EQ(record.m_nDevType, 49);
    EXPECT_EQ(record.m_nParentId, kFacadeRec);
    CDeviceBean untouched;
    untouched.m_strName = "kept";
    // An unknown id answers 8 and leaves the caller's record as given, name included.
    EXPECT_EQ(Service()->DevGetElement(99, untouched), 8);
    EXPECT_EQ(untouched.m_strName, "kept");

    CIpcCruiseStatus status;
    EXPECT_EQ(Service()->PtzGetCruiseStatus(99, status), 8);
    // kFacadeRec answers 1 for the status and 4 for the goto, where kFacadeCam2 answers 0 below.
    EXPECT_EQ(Service()->PtzGetCruiseStatus(kFacadeRec, status), 1);
    EXPECT_EQ(Service()->PtzGotoCruise(99, 5, 1), 8);
    EXPECT_EQ(Service()->PtzGotoCruise(kFacadeRec, 5, 1), 4);

    // Routes 3 and 5 on the PTZ channel.
    {
        // The block keeps the device reference only as long as the two routes are being added.
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(kFacadeCam2);
        auto* camera = dynamic_cast<ICamera*>(device.Get());
        ASSERT_NE(camera, nullptr);
        for (const int id : {3, 5}) {
            CCruiseBean route;
            route.m_nCruiseId = id;
            route.m_strName = "route" + std::to_string(id);
            ASSERT_EQ(camera->SetPtzCruise(route), 0);
        }
    }
    // Counts the simulator calls of the cruise function, so each step can check whether the device
    // was reached.
    const auto calls = [] { return VSIM_GetCallCount("VODREL_PTZCruise_Other"); };
    const auto running = [] {
        VSIM_PtzState ptz{};
        // The check inside the lambda fails the step when the simulator has no PTZ state for
        // channel 2 of "nvr".
        EXPECT_EQ(VSIM_GetPtzState("nvr", 2, &ptz), 1);
        return ptz.nRunningCruise;
    };
    constexpr int kNoSuchRoute = 5040;  // the device's answer for a route it does not have
    // Each step runs on what the steps before it left.
    const struct {
        const char* name;
        std::map<int, std::vector<unsigned long long>> rights;  // empty: the administrator
        int level;                                              // of a user with rights; 1 lists exclusions
        int cruise;
        int command;
        int result;
        int sdkCalls;
        int flag;
        int id;
        int sdkRunning;
    } steps[] = {
        {"start", {}, 0, 5, 1, 0, 1, 1, 5, 5},
        {"a route the camera does not have leaves the state", {}, 0, 9, 1, kNoSuchRoute, 1, 1, 5, 5},
        {"stop keeps the id", {}, 0, 5, 0, 0, 1, 0, 5, 0},
        {"right 101 held on another camera only", {{101, {CamKey(kFacadeCam1)}}}, 2, 3, 1, 2026, 0, 0, 5, 0},
        {"another right on the camera", {{100, {CamKey(kFacadeCam2)}}}, 2, 3, 1, 2026, 0, 0, 5, 0},
        {"right 101 on the camera", {{101, {CamKey(kFacadeCam2)}}}, 2, 3, 1, 0, 1, 1, 3, 3},
        {"level 1, excluded from every key of the camera", {{101, KeysOf(kFacadeCam2)}}, 1, 3, 0, 2026, 0, 1, 3, 3},
        {"level 1, excluded from another camera", {{101, {CamKey(kFacadeCam1)}}}, 1, 3, 0, 0, 1, 0, 3, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The login is picked from the row: no rights means the administrator, level 1 means a
        // user with exclusions, and anything else an operator holding the listed rights.
        if (s.rights.empty()) {
            LogInAdministrator();
        } else if (s.level == 1) {
            LogInExcluding(s.rights);
        } else {
            LogInOperator(s.rights);
        }
        const long long before = calls();
        // Route 9 still reaches the device once. The device answer 5040 comes back as the result,
        // and the status keeps route 5 running.
        const int result = Service()->PtzGotoCruise(kFacadeCam2, s.cruise, s.command);
        EXPECT_EQ(result, s.result);
        // Refused rows make no device call and change nothing, whether it is an operator missing
        // right 101 on this camera or a level-1 stop excluded from every key.
        EXPECT_EQ(calls() - before, s.sdkCalls);
        EXPECT_EQ(Service()->PtzGetCruiseStatus(kFacadeCam2, status), 0);
        EXPECT_EQ(status.m_nRunning, s.flag);
        EXPECT_EQ(status.m_nCruiseId, s.id);
        // No step turns on track recording.
        EXPECT_EQ(status.m_nTrackRecording, 0);
        EXPECT_EQ(running(), s.sdkRunning);
    }
}

TEST_F(SeqTest, CloudDevicesLoseTheirGroupsWithWhatHangsOnThem)
{
    constexpr int kCloudDev = 30;
    constexpr int kCloudGroup = 5;
    // The service is stopped so the rows below can be written straight into the database before it
    // loads them.
    StopService();
    ASSERT_EQ(InsertRow(MakeDevice(kCloudDev, 96, "127.0.0.70")), 0);
    // Group 5 is bound to device 30 and holds two cameras. Below it hang an emap (8), a hotspot on
    // that map, and a permission row, next to a second permission row in group 1.
    InsertGroup(kCloudGroup, "Cloud", kCloudDev);
    InsertMember(kCloudGroup, kFacadeCam1, "c1");
    InsertMember(kCloudGroup, kFacadeCam2, "c2");
    Exec(
        "INSERT INTO tbl_emap(fl_emap_id, fl_emap_name, fl_group_id, fl_emap_pid, fl_emap_src, fl_emap_xpos, "
        "fl_emap_ypos, fl_emap_scale, fl_display_picture, fl_display_color) VALUES(8, 'map', 5, -1, 'a.png', 0, 0, "
        "1.0, 0, 0)");
    Exec(
        "INSERT INTO tbl_emap_hotspot(fl_hotspot_id, fl_hotspot_name, fl_emap_id, fl_group_id, fl_dev_id, "
        "fl_hotspot_xpos, fl_hotspot_ypos, fl_display_picture, fl_display_color) VALUES(3, 's', 8, 5, 11, 1, 1, 0, 0)");
    Exec(
        "INSERT INTO tbl_userpermission(fl_user_id, fl_permission_type, fl_group_id, fl_dev_id) VALUES(40, 100, 5, "
        "11)");
    Exec(
        "INSERT INTO tbl_userpermission(fl_user_id, fl_permission_type, fl_group_id, fl_dev_id) VALUES(40, 100, 1, "
        "11)");
    // The group cache is cleared so the restarted service takes its groups from the rows just
    // inserted.
    TestGroupManager::ClearCache();
    StartService();
    ASSERT_TRUE(Settled());
    int bound = -1;
    // Before the call, device 30 is found bound to group 5.
    ASSERT_EQ(CGroupManager::FindGroup(kCloudDev, bound), 0);
    ASSERT_EQ(bound, kCloudGroup);

    EXPECT_EQ(Service()->ForceDelCloudGroup(), 0);
    // Afterwards the lookup answers 8: the device is no longer bound to any group.
    EXPECT_EQ(CGroupManager::FindGroup(kCloudDev, bound), 8);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_group WHERE fl_group_id = 5"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_devgroup WHERE fl_group_id = 5"), 0);
    // Every emap and hotspot row is gone because the only ones belonged to group 5.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_emap_hotspot"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_userpermission WHERE fl_group_id = 5"), 0);
    // The devices and the other group stay.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_userpermission WHERE fl_group_id = 1"), 1);
    // Group 1 keeps its four device rows and its permission row, and device 30 itself stays.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_devgroup WHERE fl_group_id = 1"), 4);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_device WHERE fl_dev_id = 30"), 1);
    // Nothing bound is left: a second call changes nothing.
    const int groups = Scalar("SELECT COUNT(*) FROM tbl_group");
    // The table still holds at least group 1, so a count left unchanged after the second call
    // shows nothing more was removed.
    EXPECT_GE(groups, 1);
    EXPECT_EQ(Service()->ForceDelCloudGroup(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tbl_group"), groups);
}
