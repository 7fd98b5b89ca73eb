// Talk, broadcast and pane sound through the voice manager, and the volume settings that reach the
// SDK player, against simulated cameras.

#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_voicemanager.h"
#include "mc/play/mc_volumectrl.h"
#include "mc/users/mc_session.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"

#include <QFile>
#include <QtConcurrent>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kGroup = 1;
constexpr int kCamA = 10;
constexpr int kCamB = 11;
// kAbsentCam has a device row but no group membership, and no test logs it in. A talk to it fails
// with 8.
constexpr int kAbsentCam = 77;

// Collects the voice-status notices; safe from any thread.
class VoiceLog : public IObserver<CVoiceStatusBean>
{
public:
    void Update(const CVoiceStatusBean& notice) override
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oNotices.push_back(notice);
    }
    // Swaps the notices out under the lock, so each notice is returned once and the log starts
    // empty again. Tests call it to drop the notices from earlier steps.
    std::vector<CVoiceStatusBean> Take()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        std::vector<CVoiceStatusBean> out;
        out.swap(m_oNotices);
        return out;
    }

private:
    std::mutex m_oMutex;
    std::vector<CVoiceStatusBean> m_oNotices;
};

// A camera that accepts broadcasts: the stand-in's cameras refuse them.
class BroadcastCamera : public CVodrelCamera
{
public:
    // Broadcast handles count up from firstHandle, so the camera registered with 9000 hands out
    // 9000 first and then 9001.
    explicit BroadcastCamera(long long firstHandle) : m_llNext(firstHandle) {}
    int StartVoiceBroadcast(int /*channel*/, long long* handle) override
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        *handle = m_llNext++;
        return 0;
    }
    int StopVoiceBroadcast(long long handle) override
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oStopped.push_back(handle);
        return 0;
    }
    // Returns a copy taken under the lock.
    std::vector<long long> Stopped()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oStopped;
    }

private:
    std::mutex m_oMutex;
    long long m_llNext;
    std::vector<long long> m_oStopped;
};

// Fetches the simulator's record for a handle. A failed lookup fails the test but still returns
// the zero-filled struct, so later checks compare against zeros.
VSIM_HandleInfo Info(long long handle)
{
    VSIM_HandleInfo info{};
    EXPECT_EQ(VSIM_GetHandleInfo(handle, &info), 1) << handle;
    return info;
}

class VoiceTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // All three cameras get device rows, but only A and B are added to group Hall below.
        for (int id : {kCamA, kCamB, kAbsentCam}) {
            ASSERT_EQ(InsertRow(MakeDevice(id, 49, kCamNvrAddress, kCamNvrId)), 0);
        }
        InsertGroup(kGroup, "Hall");
        InsertMember(kGroup, kCamA, "a");
        InsertMember(kGroup, kCamB, "b");
        // The group cache is emptied before the new manager is made, so it does not start from
        // groups cached by an earlier test.
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
        LogInViewer({{kGroup, kCamA}, {kGroup, kCamB}});
        // From here on, every voice-status notice lands in m_oNotices.
        ASSERT_EQ(CVoiceManager::AttachObserver(&m_oNotices), 0);
    }

    void TearDown() override
    {
        // Talk, sound and broadcasts are ended before the panes are stopped and detached. The
        // volume singleton is then reset, so the next test's talk starts from the same microphone
        // volume and mute state.
        CVoiceManager* voice = Voice();
        voice->StopTalk(0);
        voice->StopSound(1);
        voice->DelAllBroadcast();
        // Every window a test bound is stopped and detached, including a pane that the test
        // already stopped.
        for (void* window : m_oWindows) {
            CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(window);
            if (pane != nullptr) {
                pane->StopPlay(1);
            }
            CPlayManager::GetInstance()->DetachPlayCtrl(window);
        }
        CVoiceManager::DetachObserver(&m_oNotices);
        CVolumeCtrl::GetInstance()->SetMicVolume(255);
        CVolumeCtrl::GetInstance()->SetMute(0);
        CSession::ClearCurrentUser();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    static CVoiceManager* Voice() { return CVoiceManager::GetInstance(); }

    // A pane playing the camera live, bound to the window for this test only.
    CPlayCtrl* LivePane(int n, int camera, int stream = 0)
    {
        m_oWindows.push_back(Window(n));
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(n));
        EXPECT_EQ(pane->StartPlay(kGroup, camera, Window(n), stream), 0);
        return pane;
    }

    static int Talk(int camera, int window)
    {
        CVoiceInfo info(Key(kGroup, camera), Window(window));
        return Voice()->StartTalk(info);
    }

    // Passes the stream handle the pane is playing at call time. With reopen set to 1, repeating
    // the same sound produces one notice, where a plain repeat produces none.
    static int Sound(CPlayCtrl* pane, int camera, int reopen = 0)
    {
        CVoiceInfo info(Key(kGroup, camera), pane->GetWindow());
        return Voice()->StartSound(info, pane->GetCurrentStreamHandle(), reopen);
    }

    static int Broadcast(std::list<unsigned long long> cameras) { return Voice()->SetBroadcastList(cameras); }

    std::unique_ptr<TestGroupManager> m_pGroups;
    VoiceLog m_oNotices;
    std::vector<void*> m_oWindows;
};

}  // namespace

// Each step runs on the state the steps before it left.
TEST_F(VoiceTest, TalkBroadcastAndSoundTakeTurns)
{
    LoggedInCamera(1, kCamA);
    LoggedInCamera(1, kCamB);
    CPlayCtrl* first = LivePane(1, kCamA);
    CPlayCtrl* second = LivePane(2, kCamB);
    // Drops the notices produced while the panes started, so the first step counts only its own.
    m_oNotices.Take();

    struct Step {
        const char* name;
        std::function<int()> act;
        int result;
        int talk;
        int sound;  // 0 none, 1 first pane, 2 second pane
        int notices;
        int talksOpen;
    };
    // Some rows are less obvious. Talking to the same camera from another window keeps the talk
    // but sends two notices. The unknown camera first stops the running talk, which sends one
    // notice, and then fails with 8. Sound on a pane ends the talk with two notices. A broadcast
    // to a camera that refuses it returns 4, yet it still ends the sound.
    const std::vector<Step> steps = {
        {"talk", [] { return Talk(kCamA, 1); }, 0, 1, 0, 1, 1},
        {"the same talk again", [] { return Talk(kCamA, 1); }, 0, 1, 0, 0, 1},
        {"the camera from another window", [] { return Talk(kCamA, 2); }, 0, 1, 0, 2, 1},
        {"an unknown camera after a stop", [] { return Talk(kAbsentCam, 1); }, 8, 0, 0, 1, 0},
        {"stop when idle", [] { return Voice()->StopTalk(0); }, 0, 0, 0, 0, 0},
        {"talk again", [] { return Talk(kCamB, 2); }, 0, 1, 0, 1, 1},
        {"sound ends the talk", [first] { return Sound(first, kCamA); }, 0, 0, 1, 2, 0},
        {"the same sound", [first] { return Sound(first, kCamA); }, 0, 0, 1, 0, 0},
        {"the same sound reopened", [first] { return Sound(first, kCamA, 1); }, 0, 0, 1, 1, 0},
        {"sound of another stream", [second] { return Sound(second, kCamB); }, 0, 0, 2, 2, 0},
        {"broadcast ends the sound, the camera refuses", [] { return Broadcast({Key(kGroup, kCamA)}); }, 4, 0, 0, 1, 0},
        {"an empty broadcast", [] { return Broadcast({}); }, 0, 0, 0, 0, 0},
        {"talk for a broadcast", [] { return Talk(kCamA, 1); }, 0, 1, 0, 1, 1},
        {"broadcast ends the talk", [] { return Broadcast({Key(kGroup, kCamB)}); }, 4, 0, 0, 1, 0},
        {"stop sound when idle", [] { return Voice()->StopSound(0); }, 0, 0, 0, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.act(), step.result);
        EXPECT_EQ(Voice()->IsTalk(), step.talk);
        // No step leaves a broadcast running, because both broadcasts in the table fail with 4.
        EXPECT_EQ(Voice()->IsBroadcast(), 0);
        EXPECT_EQ(Voice()->IsSound(), step.sound != 0 ? 1 : 0);
        EXPECT_EQ(Voice()->IsSoundPlay(first->GetCurrentStreamHandle()), step.sound == 1 ? 1 : 0);
        EXPECT_EQ(Voice()->IsSoundPlay(second->GetCurrentStreamHandle()), step.sound == 2 ? 1 : 0);
        // A -1 handle never reports sound.
        EXPECT_EQ(Voice()->IsSoundPlay(-1), 0);
        const std::vector<CVoiceStatusBean> notices = m_oNotices.Take();
        // This is a fatal check, so the walk stops at the first count that differs, since later
        // steps rely on the state left before them.
        ASSERT_EQ(static_cast<int>(notices.size()), step.notices);
        if (!notices.empty()) {
            // The last notice tells the state the step left.
            EXPECT_EQ(notices.back().m_oTalkInfo.IsValid(), step.talk == 1);
            EXPECT_EQ(notices.back().m_oSoundInfo.IsValid(), step.sound != 0);
            EXPECT_EQ(notices.back().m_nTalkEnded, 0);
            EXPECT_EQ(notices.back().m_nBroadcastEnded, 0);
        }
        EXPECT_EQ(Stats().nTalkOpen, step.talksOpen);
        EXPECT_EQ(Stats().nSoundOpen, step.sound != 0 ? 1 : 0);
        if (step.talk == 1) {
            // While a talk runs, the manager's talk handle is a simulator talk handle. Otherwise
            // it is -1.
            EXPECT_EQ(Info(Voice()->GetTalkStreamHandle()).nKind, VSIM_KIND_TALK);
        } else {
            EXPECT_EQ(Voice()->GetTalkStreamHandle(), -1);
        }
    }
    // The list starts with an entry, so an empty result shows that GetBroadcastList replaces the
    // list and does not append to it.
    std::list<unsigned long long> cameras{Key(kGroup, kCamA)};
    EXPECT_EQ(Voice()->GetBroadcastList(cameras), 0);
    EXPECT_TRUE(cameras.empty());
    // No step made a call with a handle the simulator did not know.
    EXPECT_EQ(Stats().nBadHandleCalls, 0);
}

TEST_F(VoiceTest, StopPlayEndsThePanesTalkAndSoundOnly)
{
    LoggedInCamera(1, kCamA);
    LoggedInCamera(1, kCamB);
    CPlayCtrl* first = LivePane(1, kCamA);
    CPlayCtrl* second = LivePane(2, kCamB);

    ASSERT_EQ(Sound(first, kCamA), 0);
    // The second pane carries neither talk nor sound, so stopping it leaves the first pane's sound
    // playing.
    EXPECT_EQ(second->StopPlay(1), 0);
    EXPECT_EQ(Voice()->IsSoundPlay(first->GetCurrentStreamHandle()), 1);
    m_oNotices.Take();
    EXPECT_EQ(first->StopPlay(1), 0);
    EXPECT_EQ(Voice()->IsSound(), 0);
    // Stopping the pane that carries the sound ends it with exactly one notice.
    EXPECT_EQ(m_oNotices.Take().size(), 1U);

    first = LivePane(1, kCamA);
    ASSERT_EQ(Talk(kCamA, 1), 0);
    m_oNotices.Take();
    // Talk on window 1 ends with that window's pane, and the simulator's talk is closed too.
    EXPECT_EQ(first->StopPlay(1), 0);
    EXPECT_EQ(Voice()->IsTalk(), 0);
    EXPECT_EQ(Stats().nTalkOpen, 0);
    const std::vector<CVoiceStatusBean> notices = m_oNotices.Take();
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_FALSE(notices[0].m_oTalkInfo.IsValid());
    EXPECT_EQ(Stats().nBadHandleCalls, 0);
}

TEST_F(VoiceTest, ChangeStreamMovesTheSoundToTheNewStream)
{
    LoggedInCamera(1, kCamA);
    LoggedInCamera(1, kCamB);
    CPlayCtrl* pane = LivePane(1, kCamA, 0);
    CPlayCtrl* other = LivePane(2, kCamB, 0);

    ASSERT_EQ(Sound(pane, kCamA), 0);
    const long long before = pane->GetCurrentStreamHandle();
    // The switch gives the pane a new handle, and the sound follows it. The simulator still counts
    // one open sound, and the sound info still names window 1.
    ASSERT_EQ(pane->ChangeStream(1), 0);
    const long long after = pane->GetCurrentStreamHandle();
    ASSERT_NE(after, before);
    EXPECT_EQ(Voice()->IsSoundPlay(after), 1);
    EXPECT_EQ(Info(after).nSoundOpen, 1);
    EXPECT_EQ(Stats().nSoundOpen, 1);
    EXPECT_EQ(Voice()->GetSoundInfo().m_pHandle, Window(1));

    // Sound of another pane stays where it is.
    ASSERT_EQ(Sound(other, kCamB), 0);
    // Switching the first pane while another pane carries the sound leaves that other sound where
    // it is.
    ASSERT_EQ(pane->ChangeStream(0), 0);
    EXPECT_EQ(Voice()->IsSoundPlay(other->GetCurrentStreamHandle()), 1);
    EXPECT_EQ(Stats().nSoundOpen, 1);
    EXPECT_EQ(Stats().nBadHandleCalls, 0);
}

TEST_F(VoiceTest, DeviceEventsEndWhatTheDeviceCarries)
{
    LoggedInCamera(1, kCamA);
    LoggedInCamera(1, kCamB);
    CPlayCtrl* pane = LivePane(1, kCamB);

    // Offline: the talk is stopped through the camera and a notice follows.
    ASSERT_EQ(Talk(kCamA, 1), 0);
    m_oNotices.Take();
    // A type-0 event for camera A with the offline state.
    Voice()->Update(CEventBean(0, kCamA, DEV_STATE_OFFLINE, -1, -1));
    EXPECT_EQ(Voice()->IsTalk(), 0);
    EXPECT_EQ(Stats().nTalkOpen, 0);
    std::vector<CVoiceStatusBean> notices = m_oNotices.Take();
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_FALSE(notices[0].m_oTalkInfo.IsValid());

    // Offline while its stream has sound: dropped without a notice and without the player.
    ASSERT_EQ(Sound(pane, kCamB), 0);
    m_oNotices.Take();
    // Counting CloseSound calls around the event shows that the player was not called.
    const long long closes = VSIM_GetCallCount("CloseSound");
    Voice()->Update(CEventBean(0, kCamB, DEV_STATE_OFFLINE, -1, -1));
    EXPECT_EQ(Voice()->IsSound(), 0);
    EXPECT_EQ(VSIM_GetCallCount("CloseSound"), closes);
    EXPECT_TRUE(m_oNotices.Take().empty());

    // Usable states and other events only repeat the state.
    ASSERT_EQ(Talk(kCamA, 1), 0);
    m_oNotices.Take();
    // 0 and 2014 are sent as states of a type-0 event, then an event of type 17 follows. Each
    // sends one notice, the talk stays, and the last notice still shows it.
    for (long long state : {0LL, 2014LL}) {
        Voice()->Update(CEventBean(0, kCamA, state, -1, -1));
    }
    Voice()->Update(CEventBean(17, kCamA, 1, -1, -1));
    EXPECT_EQ(Voice()->IsTalk(), 1);
    notices = m_oNotices.Take();
    ASSERT_EQ(notices.size(), 3U);
    EXPECT_TRUE(notices[2].m_oTalkInfo.IsValid());
}

TEST_F(VoiceTest, ADeletedCameraEndsItsTalkAndSound)
{
    CVodrelCamera* camera = LoggedInCamera(1, kCamA);
    LoggedInCamera(1, kCamB);
    CPlayCtrl* pane = LivePane(1, kCamB);

    // Gone from the registry without its event: the talk still ends and later talk is possible.
    ASSERT_EQ(Talk(kCamA, 1), 0);
    // With the voice manager detached, deleting camera A from the registry sends it no event. So
    // the talk it was carrying is still recorded when StopTalk runs.
    ASSERT_EQ(Manager().DetachEvent(Voice()), 0);
    ASSERT_EQ(camera->Logout(), 0);
    EXPECT_EQ(Manager().DelMemElement(kCamA), 0);
    ASSERT_EQ(Manager().AttachEvent(Voice()), 0);
    m_oNotices.Take();
    EXPECT_EQ(Voice()->StopTalk(0), 0);
    EXPECT_EQ(Voice()->IsTalk(), 0);
    EXPECT_EQ(m_oNotices.Take().size(), 1U);
    // Another camera can talk right after this, so nothing from A's talk was left behind to refuse
    // it.
    EXPECT_EQ(Talk(kCamB, 2), 0);

    // The deletion event drops talk and sound of the device without calling it.
    const long long stops = VSIM_GetCallCount("StopVoiceCom");
    EXPECT_EQ(Voice()->StopTalk(0), 0);
    ASSERT_EQ(Sound(pane, kCamB), 0);
    m_oNotices.Take();
    const long long closes = VSIM_GetCallCount("CloseSound");
    EXPECT_EQ(Manager().DelMemElement(kCamB), 0);
    EXPECT_EQ(Voice()->IsSound(), 0);
    EXPECT_EQ(VSIM_GetCallCount("CloseSound"), closes);
    EXPECT_EQ(VSIM_GetCallCount("StopVoiceCom"), stops + 1);
    const std::vector<CVoiceStatusBean> notices = m_oNotices.Take();
    ASSERT_EQ(notices.size(), 1U);
    // The deletion's one notice shows that the sound has ended.
    EXPECT_FALSE(notices[0].m_oSoundInfo.IsValid());
}

TEST_F(VoiceTest, VolumeEventsReachThePlayer)
{
    LoggedInCamera(1, kCamA);
    CPlayCtrl* pane = LivePane(1, kCamA);
    CVolumeCtrl* volume = CVolumeCtrl::GetInstance();
    ASSERT_NE(volume, nullptr);
    // GetInstance returns the same object on each call.
    EXPECT_EQ(CVolumeCtrl::GetInstance(), volume);
    EventLog events;
    volume->Attach(&events);
    volume->Attach(&events);  // refused by the subject: one copy of each event below

    // Without talk the microphone settings are only stored.
    const int bad = Stats().nBadHandleCalls;
    volume->SetMicVolume(120);
    volume->SetMute(1);
    EXPECT_EQ(Stats().nBadHandleCalls, bad);

    // A new talk gets the stored settings.
    ASSERT_EQ(Talk(kCamA, 1), 0);
    const long long talk = Voice()->GetTalkStreamHandle();
    EXPECT_EQ(Info(talk).nMicVolume, 120);
    // The stored mute keeps the new talk's microphone closed, and the stored volume is applied to
    // it.
    EXPECT_EQ(Info(talk).nMicOpen, 0);

    const long long live = pane->GetCurrentStreamHandle();
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<int()> read;
        int expected;
    };
    // The setters match the event ids in the log below: microphone volume events read "1:", mute
    // "3:", speaker volume "0:" and silence "2:". Silence does not change the stream's volume of
    // 77.
    const std::vector<Case> cases = {
        {"microphone volume", [volume] { volume->SetMicVolume(40); }, [talk] { return Info(talk).nMicVolume; }, 40},
        {"unmute opens the microphone", [volume] { volume->SetMute(0); }, [talk] { return Info(talk).nMicOpen; }, 1},
        {"mute closes it", [volume] { volume->SetMute(1); }, [talk] { return Info(talk).nMicOpen; }, 0},
        {"speaker volume of a stream", [volume, live] { volume->SetSpeakerVolume(live, 77); },
         [live] { return Info(live).nVolume; }, 77},
        {"silence changes nothing", [volume] { volume->SetSilence(1); }, [live] { return Info(live).nVolume; }, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(c.read(), c.expected);
    }
    EXPECT_EQ(volume->GetMicVolume(), 40);
    EXPECT_EQ(volume->GetSpeakerVolume(), 77);
    EXPECT_EQ(volume->IsMute(), 1);
    volume->Detach(&events);
    // Object id : value, in order; the talk start re-applied volume and mute.
    EXPECT_EQ(events.OfType(24),
              (std::vector<std::string>{"1:120", "3:1", "1:120", "3:1", "1:40", "3:0", "3:1", "0:77", "2:1"}));
}

TEST_F(VoiceTest, BroadcastFollowsTheListAndItsCameras)
{
    constexpr int kCamC = 12;
    // Both broadcast cameras are built here and handed to Register.
    auto* a = new BroadcastCamera(9000);
    a->SetDevInfo(MakeDevice(kCamA, 49, kCamNvrAddress, kCamNvrId));
    Register(a);
    auto* c = new BroadcastCamera(9100);
    c->SetDevInfo(MakeDevice(kCamC, 49, kCamNvrAddress, kCamNvrId));
    Register(c);
    LoggedInCamera(1, kCamB);
    const unsigned long long keyA = Key(kGroup, kCamA);
    const unsigned long long keyC = Key(kGroup, kCamC);
    std::list<unsigned long long> list;

    // Listed in ascending order; no notice for the broadcast itself.
    EXPECT_EQ(Broadcast({keyC, keyA}), 0);
    EXPECT_EQ(Voice()->IsBroadcast(), 1);
    EXPECT_EQ(Voice()->GetBroadcastList(list), 0);
    // The cameras were given as C then A but are listed as A then C, since their keys compare in
    // that order.
    EXPECT_EQ(list, (std::list<unsigned long long>{keyA, keyC}));
    EXPECT_TRUE(m_oNotices.Take().empty());

    // A camera left out is stopped; one that stays is not.
    EXPECT_EQ(Broadcast({keyC}), 0);
    // Only A is stopped, with its first handle 9000. C keeps its broadcast.
    EXPECT_EQ(a->Stopped(), std::vector<long long>{9000});
    EXPECT_TRUE(c->Stopped().empty());

    // The stream report of a broadcast: ended and notified with its flag.
    Voice()->OnStatusReport(2202, 9100);
    EXPECT_EQ(Voice()->IsBroadcast(), 0);
    std::vector<CVoiceStatusBean> notices = m_oNotices.Take();
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0].m_nBroadcastEnded, 1);

    // Talk ends the broadcast quietly, then notifies once.
    EXPECT_EQ(Broadcast({keyA, keyC}), 0);
    EXPECT_EQ(Talk(kCamB, 3), 0);
    EXPECT_EQ(Voice()->IsBroadcast(), 0);
    EXPECT_EQ(m_oNotices.Take().size(), 1U);
    EXPECT_EQ(Voice()->StopTalk(0), 0);
    m_oNotices.Take();

    // A device going offline takes its entries with it and a notice follows.
    EXPECT_EQ(Broadcast({keyA, keyC}), 0);
    // Only C's entry goes, and the broadcast to A stays listed.
    Voice()->Update(CEventBean(0, kCamC, DEV_STATE_OFFLINE, -1, -1));
    EXPECT_EQ(Voice()->GetBroadcastList(list), 0);
    EXPECT_EQ(list, std::list<unsigned long long>{keyA});
    EXPECT_EQ(m_oNotices.Take().size(), 1U);

    // A camera gone from the registry leaves no entry behind to block a later talk.
    ASSERT_EQ(Manager().DetachEvent(Voice()), 0);
    EXPECT_EQ(Manager().DelMemElement(kCamA), 0);
    ASSERT_EQ(Manager().AttachEvent(Voice()), 0);
    EXPECT_EQ(Voice()->DelAllBroadcast(), 0);
    EXPECT_EQ(Voice()->IsBroadcast(), 0);
    EXPECT_EQ(Talk(kCamB, 3), 0);
}

// Talk starts and stops while volume changes reach the player and device events arrive: the
// player reads the talk handle without the manager's lock, so none of it waits on another.
TEST_F(VoiceTest, TalkVolumeAndDeviceEventsFromSeveralThreads)
{
    LoggedInCamera(1, kCamA);
    CVolumeCtrl* volume = CVolumeCtrl::GetInstance();
    QThreadPool pool;
    // Three pool threads let all three jobs run at the same time.
    pool.setMaxThreadCount(3);
    constexpr int kRounds = 40;
    QFuture<void> talk = QtConcurrent::run(&pool, [] {
        for (int i = 0; i < kRounds; ++i) {
            // The window alternates between 1 and 2, so every other start comes from another
            // window.
            Talk(kCamA, 1 + i % 2);
            Voice()->StopTalk(0);
        }
    });
    QFuture<void> settings = QtConcurrent::run(&pool, [volume] {
        for (int i = 0; i < kRounds; ++i) {
            volume->SetMicVolume(i);
            volume->SetMute(i % 2);
        }
    });
    QFuture<void> events = QtConcurrent::run(&pool, [] {
        for (int i = 0; i < kRounds; ++i) {
            // Camera B is not logged in and has no talk, so the offline events reach the manager
            // without touching A's talk, interleaved with IsTalk reads.
            Voice()->Update(CEventBean(0, kCamB, DEV_STATE_OFFLINE, -1, -1));
            Voice()->IsTalk();
        }
    });
    talk.waitForFinished();
    settings.waitForFinished();
    events.waitForFinished();
    // Once every job has finished, no talk is left, neither in the manager nor in the simulator.
    EXPECT_EQ(Voice()->IsTalk(), 0);
    EXPECT_EQ(Stats().nTalkOpen, 0);
    EXPECT_EQ(Voice()->GetTalkStreamHandle(), -1);
}

TEST_F(VoiceTest, PlaybackCarriesTheSoundToTheNextFile)
{
    AddCamera(kCamA, 1);
    std::list<CRecordBean> sections;
    for (const char* name : {"a.rec", "b.rec"}) {
        QFile file(AppPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a known media file");
        CRecordBean section;
        section.m_oUrl.m_strFileName = AppPath(name).toStdString();
        // The sections run back to back, from 1000 to 1060 and from 1060 to 1120. The start time
        // of 1010 falls inside the first one.
        section.m_nBeginTime = sections.empty() ? 1000 : 1060;
        section.m_nEndTime = section.m_nBeginTime + 60;
        sections.push_back(section);
    }
    CVideoRecordParam param;
    // The files written above are the sources, and their content is arbitrary text.
    param.m_nRecordKind = 0;  // files on this computer
    param.m_nStartTime = 1010;
    param.m_oRecordList = sections;
    m_oWindows.push_back(Window(5));
    CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(5));
    ASSERT_EQ(pane->StartPlay(kGroup, kCamA, Window(5), param), 0);
    ASSERT_EQ(Sound(pane, kCamA), 0);
    const long long first = pane->GetCurrentStreamHandle();
    EXPECT_EQ(Info(first).nSoundOpen, 1);

    // The test expects this call to give the pane a new handle, with the sound reopened on it and
    // still only one sound open.
    ASSERT_EQ(pane->StartPlay(0, 1), 0);
    const long long second = pane->GetCurrentStreamHandle();
    ASSERT_NE(second, first);
    EXPECT_EQ(Voice()->IsSoundPlay(second), 1);
    EXPECT_EQ(Info(second).nSoundOpen, 1);
    EXPECT_EQ(Stats().nSoundOpen, 1);
    EXPECT_EQ(Stats().nBadHandleCalls, 0);

    // Away from normal speed the sound is recorded but not opened.
    ASSERT_EQ(Voice()->StopSound(0), 0);
    ASSERT_EQ(pane->SpeedPlay(11), 0);
    const long long opens = VSIM_GetCallCount("OpenSound");
    m_oNotices.Take();
    // While the speed is changed, the request succeeds and sends its notice, and IsSoundPlay
    // reports the sound, but OpenSound is not called.
    EXPECT_EQ(Sound(pane, kCamA), 0);
    EXPECT_EQ(Voice()->IsSoundPlay(second), 1);
    EXPECT_EQ(VSIM_GetCallCount("OpenSound"), opens);
    EXPECT_EQ(m_oNotices.Take().size(), 1U);

    // Stopping the pane also ends the sound that was recorded during the speed change.
    EXPECT_EQ(pane->StopPlay(1), 0);
    EXPECT_EQ(Voice()->IsSound(), 0);
}
