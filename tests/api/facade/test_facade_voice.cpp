// Pane sound, talk, broadcast and volumes through the facade, with the rights of talk and broadcast.

#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_voicemanager.h"
#include "mc/play/mc_volumectrl.h"
#include "test_facade_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <vector>

namespace {

// Drives pane sound, talk, broadcast and volume calls through the facade, along with the rights
// that talk and broadcast need. Window gives fake pane handles 16 apart, and LivePane starts a
// camera of kFacadeGroup in one of them. TearDown stops talk, sound, broadcasts and the controls
// of windows 0 to 3. It also resets mic volume to 255 and mute and silence to 0, so the voice and
// volume singletons carry nothing into the next test. Tests follow stream opens through the
// simulator's counters and volume changes through an EventLog attached to CVolumeCtrl.
void* Window(int n)
{
    return reinterpret_cast<void*>(static_cast<quintptr>(0x7A0000 + 16 * n));
}

VSIM_Stats SimStats()
{
    VSIM_Stats stats{};
    VSIM_GetStats(&stats);
    return stats;
}

class VoiceFacadeTest : public FacadeTest
{
protected:
    void TearDown() override
    {
        CVoiceManager* voice = CVoiceManager::GetInstance();
        voice->StopTalk(0);
        voice->StopSound(1);
        voice->DelAllBroadcast();
        // Only windows 0 to 3 are used by these tests, so only they are cleaned.
        for (int n = 0; n < 4; ++n) {
            if (CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(Window(n))) {
                pane->StopPlay(1);
                CPlayManager::GetInstance()->DetachPlayCtrl(Window(n));
            }
        }
        // The tests set mic volume 60 or 70, mute and silence; these three calls undo that on the
        // singleton.
        CVolumeCtrl::GetInstance()->SetMicVolume(255);
        CVolumeCtrl::GetInstance()->SetMute(0);
        CVolumeCtrl::GetInstance()->SetSilence(0);
        FacadeTest::TearDown();
    }

    static CPlayCtrl* LivePane(int n, int camera)
    {
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(n));
        // EXPECT rather than ASSERT, because a helper returning a value cannot use ASSERT; the
        // pane is returned even when the start failed.
        EXPECT_EQ(pane->StartPlay(kFacadeGroup, camera, Window(n), 0), 0);
        return pane;
    }

    // The speaker-volume events (object id 0) as "stream handle:volume".
    static std::vector<std::string> SpeakerEvents(const std::vector<CEventBean>& events)
    {
        std::vector<std::string> out;
        for (const CEventBean& event : events) {
            if (event.m_nType == 24 && event.m_llObjectId == 0) {
                // Param2 comes first, so a stream handle 7 at volume 12 reads "7:12".
                out.push_back(std::to_string(event.m_llParam2) + ":" + std::to_string(event.m_llParam1));
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(VoiceFacadeTest, SoundAndSpeakerVolumeFollowWhatIsOpen)
{
    // Window 0 has no control, and opening its sound answers 8.
    EXPECT_EQ(Service()->AvSoundOpen(Window(0), 0), 8);
    // A pane with a control that plays nothing has no sound to open.
    CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(1));
    // The idle control answers 0 yet opens no sound, either in the voice manager or in the
    // simulator.
    EXPECT_EQ(Service()->AvSoundOpen(Window(1), 0), 0);
    EXPECT_EQ(CVoiceManager::GetInstance()->IsSound(), 0);
    EXPECT_EQ(SimStats().nSoundOpen, 0);

    CPlayCtrl* live = LivePane(2, kFacadeCam1);
    // The handle is read now, while the pane plays, to build the expected event of the sound step.
    const std::string liveHandle = std::to_string(live->GetCurrentStreamHandle());
    EventLog events;
    // events is local, so it is detached at the end of the steps, before it goes out of scope.
    CVolumeCtrl::GetInstance()->Attach(&events);
    // Each step runs on what the steps before it left; the volume goes to the talk first.
    const struct {
        const char* name;
        std::function<int()> act;
        int talk;
        int sound;
        // target is a function because the talk handle exists only after the talk step has run.
        std::function<std::string()> target;  // empty: no volume event
    } steps[] = {
        {"neither talk nor sound", [] { return 0; }, 0, 0, [] { return std::string(); }},
        {"the pane's sound", [this] { return Service()->AvSoundOpen(Window(2), 0); }, 0, 1,
         [liveHandle] { return liveHandle; }},
        {"talk", [this] { return Service()->AvVoiceStartTalk(CamKey(kFacadeCam1), Window(2)); }, 1, 0,
         [] { return std::to_string(CVoiceManager::GetInstance()->GetTalkStreamHandle()); }},
        {"talk stopped", [this] { return Service()->AvVoiceStopTalk(); }, 0, 0, [] { return std::string(); }},
    };
    // The volume is raised before each step's set call: 11, 12, 13, 14. Only the sound step (12)
    // and the talk step (13) produce an event, so 13 is read back at the end.
    int volume = 10;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Events left from before the step are dropped, so only the step's own volume event is
        // compared.
        events.TakeItems();
        EXPECT_EQ(s.act(), 0);
        int talk = -1;
        EXPECT_EQ(Service()->AvVoiceGetTalkStatus(talk), 0);
        EXPECT_EQ(talk, s.talk);
        EXPECT_EQ(CVoiceManager::GetInstance()->IsSound(), s.sound);
        // A null window sets the speaker volume for whatever is open; with nothing open no event
        // is sent.
        EXPECT_EQ(Service()->AvVoiceSetSpeakerVolume(nullptr, ++volume), 0);
        const std::string target = s.target();
        EXPECT_EQ(SpeakerEvents(events.TakeItems()),
                  target.empty() ? std::vector<std::string>{}
                                 : std::vector<std::string>{target + ":" + std::to_string(volume)});
    }
    CVolumeCtrl::GetInstance()->Detach(&events);

    int read = -1;
    EXPECT_EQ(Service()->AvVoiceGetSpeakerVolume(&read), 0);
    EXPECT_EQ(read, 13);  // the last volume that reached a talk or a sound
    EXPECT_EQ(Service()->AvVoiceSetMicVolume(60), 0);
    EXPECT_EQ(Service()->AvVoiceGetMicVolume(&read), 0);
    EXPECT_EQ(read, 60);
    // Null out-pointers answer 2 for both volume reads.
    EXPECT_EQ(Service()->AvVoiceGetSpeakerVolume(nullptr), 2);
    EXPECT_EQ(Service()->AvVoiceGetMicVolume(nullptr), 2);
    EXPECT_EQ(Service()->AvSoundClose(1), 0);
    EXPECT_EQ(CVoiceManager::GetInstance()->IsSound(), 0);
}

TEST_F(VoiceFacadeTest, SoundOfAPaneWaitingForItsStreamIsRefusedAndTheOtherPaneKeepsItsSound)
{
    CPlayCtrl* heard = LivePane(0, kFacadeCam1);
    CPlayCtrl* waiting = LivePane(1, kFacadeCam2);
    ASSERT_EQ(Service()->AvSoundOpen(Window(0), 0), 0);
    const long long heardHandle = heard->GetCurrentStreamHandle();
    // The device dropped the second pane's stream: the pane waits for the replay to reopen it.
    Service()->OnPlayerReport(waiting->GetCurrentStreamHandle(), 2005);
    ASSERT_EQ(waiting->GetPlayType(), MURV_PLAY_LIVE_REQUESTED);

    // Opening sound on the waiting pane answers 8 and leaves the sound on the first pane's stream.
    // The simulator still counts one sound open, on that handle.
    EXPECT_EQ(Service()->AvSoundOpen(Window(1), 0), 8);
    EXPECT_EQ(CVoiceManager::GetInstance()->IsSound(), 1);
    EXPECT_EQ(CVoiceManager::GetInstance()->GetSoundStreamHandle(), heardHandle);
    VSIM_HandleInfo info{};
    // The lookup answers 1 when the simulator knows the handle.
    ASSERT_EQ(VSIM_GetHandleInfo(heardHandle, &info), 1);
    EXPECT_EQ(info.nSoundOpen, 1);
    EXPECT_EQ(SimStats().nSoundOpen, 1);
}

TEST_F(VoiceFacadeTest, TalkAndBroadcastNeedTheirRightsOnEveryCamera)
{
    LivePane(0, kFacadeCam1);
    // The operator holds rights 500 and 501 on kFacadeCam1 only. Talk with kFacadeCam2 answers
    // 2026 and opens no talk stream.
    LogInOperator({{500, {CamKey(kFacadeCam1)}}, {501, {CamKey(kFacadeCam1)}}});
    const int talks = SimStats().nTalkOpen;
    EXPECT_EQ(Service()->AvVoiceStartTalk(CamKey(kFacadeCam2), Window(0)), 2026);
    EXPECT_EQ(SimStats().nTalkOpen, talks);
    EXPECT_EQ(Service()->AvVoiceStartTalk(CamKey(kFacadeCam1), Window(0)), 0);
    EXPECT_EQ(SimStats().nTalkOpen, talks + 1);

    // One camera without 501 refuses the whole list before the talk ends.
    std::list<unsigned long long> cameras{CamKey(kFacadeCam1), CamKey(kFacadeCam2)};
    // The list is refused as a whole, and the running talk is left on.
    EXPECT_EQ(Service()->AvVoiceSetBroadcastList(cameras), 2026);
    int status = -1;
    EXPECT_EQ(Service()->AvVoiceGetTalkStatus(status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Service()->AvVoiceGetBroadcastStatus(status), 0);
    EXPECT_EQ(status, 0);
    // The list starts with a camera so the check below shows the call replaced its contents with
    // the empty broadcast list.
    std::list<unsigned long long> listed{CamKey(kFacadeCam3)};
    EXPECT_EQ(Service()->AvVoiceGetBroadcastList(listed), 0);
    EXPECT_TRUE(listed.empty());

    // An empty list names no camera; stops, volumes and switches are open to everyone.
    LogInOperator({});
    std::list<unsigned long long> none;
    EXPECT_EQ(Service()->AvVoiceSetBroadcastList(none), 0);
    EXPECT_EQ(Service()->AvVoiceStopAllBroadcast(), 0);
    EXPECT_EQ(Service()->AvVoiceSetMute(1), 0);
    EXPECT_EQ(Service()->AvVoiceSetSilence(1), 0);
    EXPECT_EQ(Service()->AvVoiceSetMicVolume(70), 0);
    EXPECT_EQ(Service()->AvVoiceStopTalk(), 0);
    EXPECT_EQ(Service()->AvSoundClose(0), 0);
    EXPECT_EQ(CVoiceManager::GetInstance()->IsTalk(), 0);
    // The stopped talk leaves the simulator's talk count where it was before the first talk.
    EXPECT_EQ(SimStats().nTalkOpen, talks);

    // A level-1 user talks with every camera its list does not exclude.
    LogInExcluding({{500, {CamKey(kFacadeCam2)}}});
    EXPECT_EQ(Service()->AvVoiceStartTalk(CamKey(kFacadeCam2), Window(0)), 2026);
    EXPECT_EQ(SimStats().nTalkOpen, talks);
    EXPECT_EQ(Service()->AvVoiceStartTalk(CamKey(kFacadeCam1), Window(0)), 0);
    EXPECT_EQ(SimStats().nTalkOpen, talks + 1);
    EXPECT_EQ(Service()->AvVoiceStopTalk(), 0);

    // A level-0 user may talk with any camera.
    LogInAdministrator();
    // The administrator's talk is left running; TearDown stops it.
    EXPECT_EQ(Service()->AvVoiceStartTalk(CamKey(kFacadeCam2), Window(0)), 0);
}
