// A pane cycling through the cameras of a group, and stream change.

#include "mc/device/mc_device.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_seqdisplay.h"
#include "mc/users/mc_session.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kGroup = 1;
constexpr int kEmptyGroup = 2;
constexpr int kCams[] = {10, 11, 12};
const auto kBound = std::chrono::milliseconds(ScaledBound(10000));

// Records the camera a pane shows each time it enters the sequence play type, and lets a test
// wait (bounded) for a number of such steps.
class StepLog : public IObserver<CEventBean>
{
public:
    void Watch(CPlayCtrl* pane, void* window)
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_pPane = pane;
        m_pWindow = window;
    }
    void Update(const CEventBean& event) override
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        if (m_pPane != nullptr && event.m_nType == 26 && event.m_llParam1 == 6 &&
            event.m_llObjectId == reinterpret_cast<qintptr>(m_pWindow)) {
            // A step may announce the play type more than once; a camera counts once.
            const int devId = m_pPane->GetCurrentDevId();
            if (devId != -1 && (m_oDevIds.empty() || m_oDevIds.back() != devId)) {
                m_oDevIds.push_back(devId);
                m_oCond.notify_all();
            }
        }
    }
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_oMutex);
        return m_oCond.wait_for(lock, kBound, [&] { return m_oDevIds.size() >= count; });
    }
    std::vector<int> DevIds() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oDevIds;
    }

private:
    mutable std::mutex m_oMutex;
    std::condition_variable m_oCond;
    CPlayCtrl* m_pPane = nullptr;
    void* m_pWindow = nullptr;
    std::vector<int> m_oDevIds;
};

// Holds the first step that reaches its start, once armed, until released.
class StepGate
{
public:
    void Arm()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_bArmed = true;
        m_bHeld = false;
        m_bReleased = false;
    }
    void Hold()
    {
        std::unique_lock<std::mutex> lock(m_oMutex);
        if (!m_bArmed) {
            return;
        }
        m_bArmed = false;
        m_bHeld = true;
        m_oCond.notify_all();
        m_oCond.wait_for(lock, kBound, [&] { return m_bReleased; });
    }
    bool WaitHeld()
    {
        std::unique_lock<std::mutex> lock(m_oMutex);
        return m_oCond.wait_for(lock, kBound, [&] { return m_bHeld; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_bReleased = true;
        m_oCond.notify_all();
    }

private:
    std::mutex m_oMutex;
    std::condition_variable m_oCond;
    bool m_bArmed = false;
    bool m_bHeld = false;
    bool m_bReleased = false;
};

// Lets a test wait (bounded) until a window's pane announces a play type.
class PlayTypeWatch : public IObserver<CEventBean>
{
public:
    void Update(const CEventBean& event) override
    {
        if (event.m_nType != 26) {
            return;
        }
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oSeen.push_back({event.m_llObjectId, event.m_llParam1});
        m_oCond.notify_all();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oSeen.clear();
    }
    bool WaitFor(void* window, int type)
    {
        const auto id = static_cast<long long>(reinterpret_cast<qintptr>(window));
        std::unique_lock<std::mutex> lock(m_oMutex);
        return m_oCond.wait_for(lock, kBound, [&] {
            return std::find(m_oSeen.begin(), m_oSeen.end(), std::make_pair(id, static_cast<long long>(type))) !=
                   m_oSeen.end();
        });
    }

private:
    std::mutex m_oMutex;
    std::condition_variable m_oCond;
    std::vector<std::pair<long long, long long>> m_oSeen;
};

class SeqPlayTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        InsertGroup(kGroup, "Hall");
        InsertGroup(kEmptyGroup, "Empty");
        // Channel 3 of the stand-in is offline.
        const int channels[] = {1, 2, 4};
        for (int i = 0; i < 3; ++i) {
            LoggedInCamera(channels[i], kCams[i]);
            ASSERT_EQ(InsertRow(MakeDevice(kCams[i], 49, kCamNvrAddress, kCamNvrId)), 0);
            InsertMember(kGroup, kCams[i], "cam" + std::to_string(i));
        }
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
        CPlayCtrl::AttachObserver(&m_oSteps);
        CPlayCtrl::AttachObserver(&m_oPaneEvents);
        CPlayCtrl::AttachObserver(&m_oTypes);
        CSeqDisplay::SetStepHook([this] { m_oGate.Hold(); });
        CDevice::sm_oPlayerSubject.Attach(&m_oPlayerEvents);
        Viewer({kCams[0], kCams[1], kCams[2]});
    }

    void TearDown() override
    {
        for (void* window : m_oWindows) {
            CPlayManager::GetInstance()->DetachPlayCtrl(window);
        }
        m_oGate.Release();
        CSeqDisplay::SetStepHook(nullptr);
        CSeqDisplay::SetManualClock(0);
        CDevice::sm_oPlayerSubject.Detach(&m_oPlayerEvents);
        CPlayCtrl::DetachObserver(&m_oTypes);
        CPlayCtrl::DetachObserver(&m_oPaneEvents);
        CPlayCtrl::DetachObserver(&m_oSteps);
        CSession::ClearCurrentUser();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    // An operator who may view the listed cameras of the group.
    static void Viewer(const std::vector<int>& devIds)
    {
        std::vector<std::pair<int, int>> cameras;
        for (int id : devIds) {
            cameras.emplace_back(kGroup, id);
        }
        LogInViewer(cameras);
    }

    CPlayCtrl* Pane(int n)
    {
        m_oWindows.push_back(Window(n));
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(n));
        m_oSteps.Watch(pane, Window(n));
        return pane;
    }

    unsigned long long Current(CPlayCtrl* pane)
    {
        unsigned long long camera = 0;
        EXPECT_EQ(pane->GetSeqCurrentCamera(camera), 0);
        return camera;
    }

    size_t CountOf(int type) const
    {
        size_t count = 0;
        for (const CEventBean& event : m_oPaneEvents.Events()) {
            count += event.m_nType == type ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<TestGroupManager> m_pGroups;
    StepGate m_oGate;
    PlayTypeWatch m_oTypes;
    StepLog m_oSteps;
    EventLog m_oPaneEvents;
    EventLog m_oPlayerEvents;
    std::vector<void*> m_oWindows;
};

}  // namespace

TEST_F(SeqPlayTest, TheTimerMovesToTheNextCameraAndManualStepsRestartIt)
{
    // The manual clock makes the sequence's timer end a wait only when AdvanceClock moves it, so
    // every step in this test is triggered explicitly.
    CSeqDisplay::SetManualClock(1);
    CPlayCtrl* pane = Pane(1);
    ASSERT_EQ(pane->StartPlay(kGroup, Window(1), 0, 0, -1), 0);
    EXPECT_EQ(pane->GetPlayType(), 6);
    EXPECT_EQ(Current(pane), Key(kGroup, kCams[0]));
    EXPECT_EQ(pane->GetSeqGroupId(), kGroup);

    // The first wait is the default 20 s; the manual step restarts it with the new interval.
    pane->SetSwitchInterval(1);
    EXPECT_EQ(pane->GetSwitchInterval(), 1);
    // Traced: the forward step moves from kCams[0] to kCams[1] and restarts the wait with the 1 s
    // interval; AdvanceClock(1000) then ends that wait and the timer moves to kCams[2], so StepLog
    // holds the three cameras in group order.
    EXPECT_EQ(pane->SwitchNext(1), 0);
    CSeqDisplay::AdvanceClock(1000);
    ASSERT_TRUE(m_oSteps.WaitFor(3));
    // The interval goes back to 20 s, so the waits restarted by the manual steps below cannot end
    // on the clock during the checks.
    pane->SetSwitchInterval(20);
    EXPECT_EQ(m_oSteps.DevIds(), (std::vector<int>{kCams[0], kCams[1], kCams[2]}));
    // At least one type-23 event reaches the pane observer while a sequence steps; a pane without
    // a sequence raises none (see IntervalsBelowOneSecondAreRefused).
    EXPECT_GE(CountOf(23), 1u);

    // Back one, then a stream change on the last camera replays that camera.
    EXPECT_EQ(pane->SwitchNext(0), 0);
    // Traced from kCams[2]: back gives kCams[1], forward gives kCams[2] again, and ChangeStream
    // keeps that camera while switching to stream 1.
    EXPECT_EQ(Current(pane), Key(kGroup, kCams[1]));
    EXPECT_EQ(pane->SwitchNext(1), 0);
    EXPECT_EQ(pane->ChangeStream(1), 0);
    EXPECT_EQ(Current(pane), Key(kGroup, kCams[2]));
    EXPECT_EQ(pane->GetCurrentStreamId(), 1);
    EXPECT_EQ(pane->StopPlay(1), 0);
    // Stopping the sequence must close the live stream the last step opened.
    EXPECT_EQ(Stats().nLiveOpen, 0);
}

TEST_F(SeqPlayTest, StopDuringTheWaitReturnsAtOnce)
{
    CPlayCtrl* pane = Pane(2);
    ASSERT_EQ(pane->StartPlay(kGroup, Window(2), 0, 0, -1), 0);
    // No manual clock here, so the sequence sits in its real 20 s wait; the stop runs on another
    // thread and must finish within kBound, proving it does not wait out the interval.
    auto stop = std::async(std::launch::async, [pane] { return pane->StopPlay(1); });
    ASSERT_EQ(stop.wait_for(kBound), std::future_status::ready);
    EXPECT_EQ(stop.get(), 0);
    EXPECT_EQ(pane->GetPlayType(), 0);
    // SwitchNext returns 1 once no sequence runs on the pane.
    EXPECT_EQ(pane->SwitchNext(1), 1);
    EXPECT_EQ(Stats().nLiveOpen, 0);

    // A bare display stopped while its thread waits a full interval.
    CSingleSeqDisplay display(nullptr, kGroup, Window(2), 0);
    // A display built directly, with no pane, has its own thread; StopThread must end that
    // thread's full-interval wait at once.
    display.StartThread();
    auto end = std::async(std::launch::async, [&display] { return display.StopThread(); });
    ASSERT_EQ(end.wait_for(kBound), std::future_status::ready);
    EXPECT_TRUE(display.isFinished());
}

TEST_F(SeqPlayTest, IntervalsBelowOneSecondAreRefused)
{
    CSingleSeqDisplay display(nullptr, kGroup, Window(3), 0);
    struct Case {
        int seconds;
        int result;
        int interval;
    };
    // Each case is applied in turn to the same display: 0 and -5 are refused with 2 and the
    // interval keeps its default 20; 1 and 300 are accepted and read back unchanged, so 1 s is the
    // smallest interval taken.
    for (const Case& c : {Case{0, 2, 20}, Case{-5, 2, 20}, Case{1, 0, 1}, Case{300, 0, 300}}) {
        EXPECT_EQ(display.SetInterval(c.seconds), c.result) << c.seconds;
        EXPECT_EQ(display.GetInterval(), c.interval) << c.seconds;
    }
    // On a display that was never started, command 9 is refused with 2 while command 2 returns 0.
    EXPECT_EQ(display.SeqDisplayControl(9, -1), 2);
    EXPECT_EQ(display.SeqDisplayControl(2, -1), 0);

    // A pane without a sequence.
    CPlayCtrl* pane = Pane(3);
    // A pane with no sequence reports the default 20 and ignores SetSwitchInterval, so the
    // read-back stays 20.
    EXPECT_EQ(pane->GetSwitchInterval(), 20);
    pane->SetSwitchInterval(5);
    EXPECT_EQ(pane->GetSwitchInterval(), 20);
    EXPECT_EQ(pane->SwitchNext(0), 1);
    EXPECT_EQ(CountOf(23), 0u);
    // The out-parameter starts at 7 so the test can show that a failed GetSeqCurrentCamera (result
    // 1) leaves it untouched.
    unsigned long long camera = 7;
    EXPECT_EQ(pane->GetSeqCurrentCamera(camera), 1);
    EXPECT_EQ(camera, 7u);
    // ChangeStream on a pane that plays nothing returns 8.
    EXPECT_EQ(pane->ChangeStream(1), 8);
}

TEST_F(SeqPlayTest, StepsLandOnlyOnPermittedCameras)
{
    // Only kCams[1] is permitted, so the start skips kCams[0] and every step, forward or back,
    // lands on kCams[1] again.
    Viewer({kCams[1]});
    CPlayCtrl* pane = Pane(4);
    ASSERT_EQ(pane->StartPlay(kGroup, Window(4), 0, 0, -1), 0);
    EXPECT_EQ(Current(pane), Key(kGroup, kCams[1]));
    for (int forward : {1, 0, 0}) {
        EXPECT_EQ(pane->SwitchNext(forward), 0);
        EXPECT_EQ(Current(pane), Key(kGroup, kCams[1])) << forward;
    }
    EXPECT_EQ(pane->StopPlay(1), 0);

    // Nobody may watch any camera: nothing plays.
    Viewer({});
    // With no permitted camera the start and a step still return 0, but no stream opens and
    // GetSeqCurrentCamera fails with 1.
    ASSERT_EQ(pane->StartPlay(kGroup, Window(4), 0, 0, -1), 0);
    EXPECT_EQ(pane->SwitchNext(1), 0);
    EXPECT_EQ(Stats().nLiveOpen, 0);
    unsigned long long camera = 0;
    EXPECT_EQ(pane->GetSeqCurrentCamera(camera), 1);
    EXPECT_EQ(pane->StopPlay(1), 0);
}

TEST_F(SeqPlayTest, AnEmptyGroupIsReportedAndKeepsThePosition)
{
    // kEmptyGroup has no members, so the display has no camera to show.
    CSingleSeqDisplay display(nullptr, kEmptyGroup, Window(5), 0);
    EXPECT_EQ(display.SetStreamType(1), 0);
    EXPECT_EQ(display.SeqDisplayControl(3, -1), 0);
    unsigned long long camera = 0;
    // GetCurrentCamera fails with 1 on the empty group while both control calls above still return
    // 0.
    EXPECT_EQ(display.GetCurrentCamera(camera), 1);
    size_t reports = 0;
    for (const CEventBean& event : m_oPlayerEvents.Events()) {
        if (event.m_nType == 28) {
            EXPECT_EQ(event.m_llObjectId, reinterpret_cast<qintptr>(Window(5)));
            EXPECT_EQ(event.m_llParam1, 0);
            ++reports;
        }
    }
    // Across the two calls exactly two type-28 events are expected, each for this window with
    // param 0.
    EXPECT_EQ(reports, 2u);
}

TEST_F(SeqPlayTest, StartingLiveViewStopsARunningSequenceWithoutDeadlock)
{
    CSeqDisplay::SetManualClock(1);
    CPlayCtrl* pane = Pane(6);
    // Three rounds, each starting a fresh sequence on the same pane and ending it by a live start.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(pane->StartPlay(kGroup, Window(6), 0, 0, -1), 0);
        // The count is taken before the round's steps, so the wait below looks for exactly two new
        // cameras: the manual step and the clock step.
        const size_t seen = m_oSteps.DevIds().size();
        pane->SetSwitchInterval(1);
        // The manual step restarts the wait, which then ends on the clock.
        auto steps = std::async(std::launch::async, [pane] { return pane->SwitchNext(1); });
        ASSERT_EQ(steps.wait_for(kBound), std::future_status::ready) << round;
        CSeqDisplay::AdvanceClock(1000);
        ASSERT_TRUE(m_oSteps.WaitFor(seen + 2));
        // Manual steps on one thread, the timer on the sequence's, live start on a third.
        steps = std::async(std::launch::async, [pane] { return pane->SwitchNext(1); });
        auto timer = std::async(std::launch::async, [] {
            for (int i = 0; i < 5; ++i) {
                CSeqDisplay::AdvanceClock(1000);
            }
        });
        // The manual step, five clock steps and the live start run at once; a deadlock between the
        // pane's lock and the sequence thread would leave one of the three futures unready after
        // kBound.
        auto live = std::async(std::launch::async, [pane] { return pane->StartPlay(kGroup, kCams[0], Window(6), 0); });
        ASSERT_EQ(live.wait_for(kBound), std::future_status::ready) << round;
        ASSERT_EQ(steps.wait_for(kBound), std::future_status::ready) << round;
        ASSERT_EQ(timer.wait_for(kBound), std::future_status::ready) << round;
        EXPECT_EQ(live.get(), 0);
        // The live start wins whatever order the racers ran in: play type 2 and no sequence left
        // for SwitchNext, which returns 1.
        EXPECT_EQ(pane->GetPlayType(), 2);
        EXPECT_EQ(pane->SwitchNext(1), 1);
    }
    EXPECT_EQ(pane->StopPlay(1), 0);
    EXPECT_EQ(Stats().nLiveOpen, 0);
}

TEST_F(SeqPlayTest, AStepHeldBeforeItsStartDoesNothingOnceTheSequenceLeftThePane)
{
    CSeqDisplay::SetManualClock(1);
    struct Case {
        bool timerStep;  // else a manual step
        bool liveStart;  // else a stop
        int type;
        int devId;
        int liveOpen;
    };
    // Each case pairs a held step (manual or timer) with an action (live start or stop) and gives
    // the expected play type, camera and live stream count afterwards.
    const Case cases[] = {
        {false, true, 2, kCams[0], 1},
        {false, false, 0, -1, 0},
        {true, true, 2, kCams[0], 1},
        {true, false, 0, -1, 0},
    };
    // Window numbers start at 20 and grow per case, so each case gets its own pane and StepLog
    // follows the newest one.
    int n = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        CPlayCtrl* pane = Pane(n);
        ASSERT_EQ(pane->StartPlay(kGroup, Window(n), 0, 0, -1), 0);
        ASSERT_EQ(pane->GetCurrentDevId(), kCams[0]);
        m_oTypes.Clear();
        // The type history is cleared and the gate armed before the step is triggered, so the gate
        // holds this case's step and WaitFor only sees types announced after this point.
        m_oGate.Arm();
        std::future<int> step;
        if (c.timerStep) {
            // The sequence started with the default interval, so advancing by kDefaultInterval
            // seconds in milliseconds ends its first wait and the timer step reaches the gate on
            // the sequence's thread.
            CSeqDisplay::AdvanceClock(CSeqDisplay::kDefaultInterval * 1000);
        } else {
            step = std::async(std::launch::async, [pane] { return pane->SwitchNext(1); });
        }
        ASSERT_TRUE(m_oGate.WaitHeld());

        // The timer's own thread is held, and the pane waits for it once it has left the lock.
        auto action = std::async(std::launch::async, [pane, &c, n] {
            return c.liveStart ? pane->StartPlay(kGroup, kCams[0], Window(n), 0) : pane->StopPlay(1);
        });
        // The action's play type is announced while the step is still held, so the released step
        // resumes only after the sequence has left the pane and must then do nothing.
        ASSERT_TRUE(m_oTypes.WaitFor(Window(n), c.type));
        m_oGate.Release();
        ASSERT_EQ(action.wait_for(kBound), std::future_status::ready);
        EXPECT_EQ(action.get(), 0);
        // Only the manual-step cases have a future; timer steps run on the sequence's own thread.
        if (step.valid()) {
            ASSERT_EQ(step.wait_for(kBound), std::future_status::ready);
            EXPECT_EQ(step.get(), 0);
        }
        EXPECT_EQ(pane->GetPlayType(), c.type);
        EXPECT_EQ(pane->GetCurrentDevId(), c.devId);
        EXPECT_EQ(Stats().nLiveOpen, c.liveOpen);
        // After the action no sequence remains, so SwitchNext returns 1.
        EXPECT_EQ(pane->SwitchNext(1), 1);
        EXPECT_EQ(pane->StopPlay(1), 0);
        EXPECT_EQ(Stats().nLiveOpen, 0);
        ++n;
    }
}

TEST_F(SeqPlayTest, TheTimerFollowsTheManualClock)
{
    CSeqDisplay::SetManualClock(1);
    CPlayCtrl* pane = Pane(30);
    ASSERT_EQ(pane->StartPlay(kGroup, Window(30), 0, 0, -1), 0);
    // The first entry is the camera the start landed on.
    ASSERT_TRUE(m_oSteps.WaitFor(1));
    pane->SetSwitchInterval(5);
    // The interval read by the running wait is the old one; a manual step restarts it with 5 s.
    ASSERT_EQ(pane->SwitchNext(1), 0);
    ASSERT_TRUE(m_oSteps.WaitFor(2));
    CSeqDisplay::AdvanceClock(4999);
    // The two advances total exactly 5000 ms, the new interval, which ends the restarted wait and
    // steps to kCams[2].
    CSeqDisplay::AdvanceClock(1);
    ASSERT_TRUE(m_oSteps.WaitFor(3));
    EXPECT_EQ(m_oSteps.DevIds(), (std::vector<int>{kCams[0], kCams[1], kCams[2]}));

    // Paused: the clock moves on without a step; a manual step still works.
    EXPECT_EQ(pane->PausePlay(), 0);
    // While paused, 60 s of clock produce no step; the manual step still wraps from kCams[2] back
    // to kCams[0].
    CSeqDisplay::AdvanceClock(60000);
    EXPECT_EQ(pane->SwitchNext(1), 0);
    EXPECT_EQ(m_oSteps.DevIds(), (std::vector<int>{kCams[0], kCams[1], kCams[2], kCams[0]}));
    EXPECT_EQ(pane->StopPlay(1), 0);
    EXPECT_EQ(Stats().nLiveOpen, 0);
}

TEST_F(SeqPlayTest, StepsRacingLiveStartsAndStopsNeverLeaveAStraySequence)
{
    CSeqDisplay::SetManualClock(1);
    CPlayCtrl* pane = Pane(40);
    // Forty rounds alternate: even rounds end the sequence with a live start of kCams[1], odd
    // rounds with a stop, each racing manual steps and three clock steps.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const bool live = round % 2 == 0;
        ASSERT_EQ(pane->StartPlay(kGroup, Window(40), 0, 0, -1), 0);
        pane->SetSwitchInterval(1);
        auto manual = std::async(std::launch::async, [pane] {
            for (int i = 0; i < 3; ++i) {
                // Directions alternate back, forward, back; results are ignored because steps that
                // come after the sequence left return 1.
                pane->SwitchNext(i % 2);
            }
        });
        auto timer = std::async(std::launch::async, [] {
            for (int i = 0; i < 3; ++i) {
                CSeqDisplay::AdvanceClock(1000);
            }
        });
        const int result = live ? pane->StartPlay(kGroup, kCams[1], Window(40), 0) : pane->StopPlay(1);
        ASSERT_EQ(manual.wait_for(kBound), std::future_status::ready);
        ASSERT_EQ(timer.wait_for(kBound), std::future_status::ready);
        EXPECT_EQ(result, 0);
        // Whatever order the threads ran in, the pane ends in the action's state with one live
        // stream or none, and no sequence left stepping.
        EXPECT_EQ(pane->GetPlayType(), live ? 2 : 0);
        EXPECT_EQ(pane->GetCurrentDevId(), live ? kCams[1] : -1);
        EXPECT_EQ(Stats().nLiveOpen, live ? 1 : 0);
        ASSERT_EQ(pane->StopPlay(1), 0);
    }
    EXPECT_EQ(Stats().nLiveOpen, 0);
}
