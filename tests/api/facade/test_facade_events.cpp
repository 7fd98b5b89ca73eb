// The facade's dispatch of service events, the observers the program attaches through it and the
// player reports it acts on.

#include "test_facade_core_env.h"

#include "common/common_pooljob.h"
#include "mc/play/mc_voicemanager.h"
#include "records/api_data_alarm.h"
#include "records/api_data_misc.h"
#include "support/vym_notify_log.h"

#include <functional>
#include <mutex>

#include <gtest/gtest.h>

namespace {

constexpr long long kProbeBase = 900000;  // object ids of the events the tests send

// Observers that write what they hear into one shared list, so that their order shows.
class OrderObserver : public FencedObserver<CEventBean>
{
public:
    OrderObserver(const char* name, std::vector<std::string>& heard, std::mutex& mutex)
        : m_strName(name), m_rHeard(heard), m_rMutex(mutex)
    {}
    void OnUpdate(const CEventBean& event) override
    {
        if (event.m_llObjectId < kProbeBase && event.m_nType != 6) {
            return;  // the started service's own device and pane events
        }
        std::lock_guard<std::mutex> lock(m_rMutex);
        m_rHeard.push_back(m_strName + ":" + std::to_string(event.m_nType) + ":" + std::to_string(event.m_llParam1));
    }

private:
    std::string m_strName;
    std::vector<std::string>& m_rHeard;
    std::mutex& m_rMutex;
};

// Attach twice, attach null, detach twice, detach null.
template <class T>
std::vector<int> SubjectCodes(const std::function<int(IObserver<T>*)>& attach,
                              const std::function<int(IObserver<T>*)>& detach)
{
    NotifyLog<T> log;
    return {attach(&log), attach(&log), attach(nullptr), detach(&log), detach(&log), detach(nullptr)};
}

}  // namespace

TEST_F(FacadeCoreTest, EventsReachTheObserversOnceInAttachOrderButReportsOnlyAsHandled)
{
    std::vector<std::string> heard;
    std::mutex mutex;
    OrderObserver first("a", heard, mutex);
    OrderObserver second("b", heard, mutex);
    ASSERT_EQ(Service()->AttachServiceEvent(&first), 0);
    ASSERT_EQ(Service()->AttachServiceEvent(&second), 0);
    const auto taken = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    };

    // Everything but download reports (4, later), player reports (6) and channel lists (25) is
    // passed on unchanged.
    std::vector<std::string> expected;
    for (int type = 0; type <= 40; ++type) {
        if (type == 4 || type == 6 || type == 25) {
            continue;
        }
        Service()->Update(CEventBean(type, kProbeBase + type, 0, -1, -1));
        for (const char* name : {"a", "b"}) {
            expected.push_back(std::string(name) + ":" + std::to_string(type) + ":0");
        }
    }
    EXPECT_EQ(taken(), expected);

    // A channel list goes to the import, a report on no stream nowhere.
    Service()->Update(CEventBean(25, kProbeBase + 25, 0, -1, -1));
    Service()->Update(CEventBean(6, kProbeBase + 6, 670, -1, -1));
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    EXPECT_TRUE(taken().empty());

    // A report on a pane's stream reaches the observers once, as its handling sends it.
    CPlayCtrl* pane = LivePane(0);
    const long long handle = pane->GetCurrentStreamHandle();
    Service()->Update(CEventBean(6, handle, 670, -1, -1));
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    const std::string report = ":6:670";
    EXPECT_EQ(taken(), (std::vector<std::string>{"a" + report, "b" + report}));

    EXPECT_EQ(Service()->DetachServiceEvent(&first), 0);
    EXPECT_EQ(Service()->DetachServiceEvent(&second), 0);
    first.Settle();
    second.Settle();
}

TEST_F(FacadeCoreTest, ObserverRegistrationAnswersTheSubjectsCodes)
{
    CServiceManager* s = Service();
    const std::vector<int> codes{0, 7, 2, 0, 8, 2};
    EXPECT_EQ(SubjectCodes<CEventBean>([s](auto* o) { return s->AttachServiceEvent(o); },
                                       [s](auto* o) { return s->DetachServiceEvent(o); }),
              codes);
    EXPECT_EQ(SubjectCodes<CEventBean>([s](auto* o) { return s->AvAttachVolumeManager(o); },
                                       [s](auto* o) { return s->AvDetachVolumeManager(o); }),
              codes);
    EXPECT_EQ(SubjectCodes<CAlarmBean>([s](auto* o) { return s->AlarmAttachEvent(o); },
                                       [s](auto* o) { return s->AlarmDetachEvent(o); }),
              codes);
    EXPECT_EQ(SubjectCodes<CEmapAlarmBean>([s](auto* o) { return s->EmapAlarmAttachEvent(o); },
                                           [s](auto* o) { return s->EmapAlarmDetachEvent(o); }),
              codes);
    EXPECT_EQ(SubjectCodes<CEmapSpotBean>([s](auto* o) { return s->EmapSpotRenameAttachEvent(o); },
                                          [s](auto* o) { return s->EmapSpotRenameDetachEvent(o); }),
              codes);

    // Voice talk answers nothing: the voice manager's subject shows the observer came and went.
    NotifyLog<CVoiceStatusBean> voice;
    s->AvAttachVoiceTalkManager(&voice);
    EXPECT_EQ(CVoiceManager::AttachObserver(&voice), 7);
    s->AvDetachVoiceTalkManager(&voice);
    EXPECT_EQ(CVoiceManager::DetachObserver(&voice), 8);
    voice.Settle();

    // The TV wall and the network keyboard attach nothing; the keyboard says so with 1.
    EventLog wall;
    EventLog keyboard;
    s->TvwallAttachEvent(&wall);
    EXPECT_EQ(s->NetKBAttachDeviceUpdateEvent(&keyboard), 1);
    s->Update(CEventBean(0, kProbeBase, 0, -1, -1));
    EXPECT_TRUE(wall.Events().empty());
    EXPECT_TRUE(keyboard.Events().empty());
    s->TvwallDetachEvent(&wall);
    EXPECT_EQ(s->NetKBDetachDeviceUpdateEvent(&keyboard), 1);
}

TEST_F(FacadeCoreTest, PlayerReportsActOnThePaneThatPlaysTheStream)
{
    AttachEvents();
    struct Case {
        int code;
        int playType;     // of the live pane afterwards
        bool streamOpen;  // the facade closes no stream the device closed itself
    };
    const Case cases[] = {
        {260, MURV_PLAY_IDLE, false},
        {1972, MURV_PLAY_IDLE, false},
        {1973, MURV_PLAY_IDLE, false},
        {1976, MURV_PLAY_IDLE, false},
        {5003, MURV_PLAY_IDLE, false},
        {2034, MURV_PLAY_IDLE, true},  // the camera was taken out with its streams
        {670, MURV_PLAY_LIVE, true},
        {kStreamLost, MURV_PLAY_LIVE_REQUESTED, true},  // the replay worker reopens it
        {1999, MURV_PLAY_LIVE_REQUESTED, true},
    };
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CPlayCtrl* pane = LivePane(slot++);
        const long long handle = pane->GetCurrentStreamHandle();
        m_oEvents.TakeItems();
        Service()->OnPlayerReport(handle, c.code);
        EXPECT_EQ(pane->GetPlayType(), c.playType);
        EXPECT_EQ(m_oEvents.OfType(6),
                  (std::vector<std::string>{std::to_string(handle) + ":" + std::to_string(c.code)}));
        EXPECT_EQ(StreamOpen(handle), c.streamOpen);
    }

    // A pane waiting for its camera is left waiting; the report still goes on.
    CPlayCtrl* waiting = LivePane(slot++);
    const long long handle = waiting->GetCurrentStreamHandle();
    Service()->OnPlayerReport(handle, kStreamLost);
    waiting->SetCurrentStreamHandle(handle);
    m_oEvents.TakeItems();
    Service()->OnPlayerReport(handle, 1999);
    EXPECT_EQ(waiting->GetPlayType(), MURV_PLAY_LIVE_REQUESTED);
    EXPECT_EQ(m_oEvents.OfType(6).size(), 1U);
    waiting->SetCurrentStreamHandle(-1);

    // A stream no pane plays: nothing happens and nothing is sent.
    m_oEvents.TakeItems();
    Service()->OnPlayerReport(987654, 260);
    Service()->OnPlayerReport(-1, 260);
    EXPECT_TRUE(m_oEvents.OfType(6).empty());
}

TEST_F(FacadeCoreTest, EndOfSectionMovesOnSilentlyAndStopsAfterTheLast)
{
    AttachEvents();
    CPlayCtrl* pane = PlaybackPane(0, {LocalSection("a.vsr", 1000), LocalSection("b.vsr", 1060)}, kLocalFiles);
    const long long handle = pane->GetCurrentStreamHandle();

    // In the middle of the recording: the next section, nothing sent.
    Service()->OnPlayerReport(handle, 1263);
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_LOCAL_RECORD);
    EXPECT_NE(pane->GetCurrentStreamHandle(), handle);
    EXPECT_TRUE(m_oEvents.OfType(6).empty());

    // At the end of the last: the window stops and the report goes on.
    const long long last = pane->GetCurrentStreamHandle();
    Service()->OnPlayerReport(last, 1263);
    EXPECT_EQ(pane->GetPlayType(), MURV_PLAY_IDLE);
    EXPECT_EQ(m_oEvents.OfType(6), (std::vector<std::string>{std::to_string(last) + ":1263"}));
    EXPECT_FALSE(StreamOpen(last));
}
