// Monitor starts of a pane, its digital zoom, pause and speed.

#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_session.h"
#include "records/api_data_record.h"

#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kGroup = 1;
constexpr int kCamId = 10;
// The viewer is granted this id, but it has no device row, so its start fails on the device and
// not on rights.
constexpr int kNoCamId = 99;  // no such device

// A copy of one status event, taken because the bean it comes from is valid only during the call.
struct StatusSeen {
    long long devId;
    unsigned long long camera;
    unsigned status;
};

// Copies the multi-play status of each event 23 while its bean is still valid.
class StatusEvents : public IObserver<CEventBean>
{
public:
    void Update(const CEventBean& event) override
    {
        if (event.m_nType != 23) {
            return;
        }
        // The first parameter carries the address of the status bean.
        const auto* bean = reinterpret_cast<const CMultiPlayStatusBean*>(static_cast<qintptr>(event.m_llParam1));
        // The lock lets Seen read while Update appends from another thread.
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oSeen.push_back({event.m_llObjectId, bean->m_ullCameraId, bean->m_uStatus});
    }
    std::vector<StatusSeen> Seen() const
    {
        // Returns a copy, so the caller can read it while events keep arriving.
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oSeen;
    }

private:
    mutable std::mutex m_oMutex;
    std::vector<StatusSeen> m_oSeen;
};

class PlayCtrlMonitorTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Only kCamId gets a device row.
        ASSERT_EQ(InsertRow(MakeDevice(kCamId, 49, kCamNvrAddress, kCamNvrId)), 0);
        InsertGroup(kGroup, "Hall");
        InsertMember(kGroup, kCamId, "cam");
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
        // Registered on the class, so it must be detached in TearDown before the fixture and its
        // event list are destroyed.
        CPlayCtrl::AttachObserver(&m_oEvents);
        Viewer(true);
    }

    void TearDown() override
    {
        for (void* window : m_oWindows) {
            CPlayManager::GetInstance()->DetachPlayCtrl(window);
        }
        CPlayCtrl::DetachObserver(&m_oEvents);
        CSession::ClearCurrentUser();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    static void Viewer(bool mayView)
    {
        // Granting kNoCamId too means its start can fail only because the device is missing.
        LogInViewer(mayView ? std::vector<std::pair<int, int>>{{kGroup, kCamId}, {kGroup, kNoCamId}}
                            : std::vector<std::pair<int, int>>{});
    }

    CPlayCtrl* Pane(int n)
    {
        m_oWindows.push_back(Window(n));
        return CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(n));
    }

    std::unique_ptr<TestGroupManager> m_pGroups;
    StatusEvents m_oEvents;
    std::vector<void*> m_oWindows;
};

}  // namespace

TEST_F(PlayCtrlMonitorTest, MonitorStartChoosesTheStreamAndAnnouncesTheResult)
{
    CVodrelCamera* camera = LoggedInCamera(1, kCamId);
    unsigned int count = 0;
    camera->GetMaxStreamCount(&count);
    ASSERT_GT(count, 0U);
    struct Case {
        int playType;
        int stream;
        int expectedStream;
    };
    // Stream 255 and stream -1 both take the last stream, count - 1. Play type 6 starts and plays
    // just as type 2 does.
    const Case cases[] = {
        {2, 0, 0},
        {2, 255, static_cast<int>(count) - 1},
        {2, -1, static_cast<int>(count) - 1},
        {6, 0, 0},
    };
    int n = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream);
        CPlayCtrl* pane = Pane(n);
        // The size before the start is recorded so the test can require exactly one new status
        // event, with status 0 and the group-camera key.
        const size_t before = m_oEvents.Seen().size();
        ASSERT_EQ(pane->StartMonitor(kGroup, kCamId, Window(n), c.playType, c.stream, 1), 0);
        EXPECT_EQ(pane->GetPlayType(), c.playType);
        EXPECT_EQ(pane->IsPlaying(), 1);
        EXPECT_EQ(pane->GetCurrentStreamId(), c.expectedStream);
        ASSERT_EQ(m_oEvents.Seen().size(), before + 1);
        EXPECT_EQ(m_oEvents.Seen().back().status, 0U);
        EXPECT_EQ(m_oEvents.Seen().back().camera, Key(kGroup, kCamId));

        // Stopping clears the pane: it is not playing, the stream id is 255 and the queue is
        // empty.
        EXPECT_EQ(pane->StopMonitor(kCamId), 0);
        EXPECT_EQ(pane->IsPlaying(), 0);
        EXPECT_EQ(pane->GetCurrentStreamId(), 255);
        EXPECT_EQ(pane->QueuedFrameCount(), 0);
        ++n;
    }
}

TEST_F(PlayCtrlMonitorTest, RefusedMonitorStartLeavesTheWaitingTypeAndReportsTheCode)
{
    LoggedInCamera(1, kCamId);
    struct Case {
        bool mayView;
        int devId;
        int playType;
        int result;
        int typeAfter;
    };
    // The refused type 2 start leaves the pane at type 1, which is not playing. A refused type 6
    // start keeps type 6. The missing device returns 8.
    const Case cases[] = {
        {false, kCamId, 2, 2026, 1},
        {false, kCamId, 6, 2026, 6},
        {true, kNoCamId, 2, 8, 1},
    };
    int n = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        Viewer(c.mayView);
        CPlayCtrl* pane = Pane(n);
        EXPECT_EQ(pane->StartMonitor(kGroup, c.devId, Window(n), c.playType, 0, 1), c.result);
        EXPECT_EQ(pane->GetPlayType(), c.typeAfter);
        ASSERT_FALSE(m_oEvents.Seen().empty());
        // The status event carries the code the start returned, and its object id is the requested
        // device.
        EXPECT_EQ(m_oEvents.Seen().back().status, static_cast<unsigned>(c.result));
        EXPECT_EQ(m_oEvents.Seen().back().devId, c.devId);
        ++n;
    }
    // Stopping a pane that never started still returns 0.
    EXPECT_EQ(Pane(90)->StopMonitor(kCamId), 0);  // idle pane
}

TEST_F(PlayCtrlMonitorTest, DigitalZoomIgnoresTinyDrawingsAndEmptyAreas)
{
    LoggedInCamera(1, kCamId);
    CPlayCtrl* pane = Pane(91);
    tagVyRect drawn{10, 10, 60, 60};
    // Before the start the pane has no player, and the zoom returns 8.
    EXPECT_EQ(pane->DigitalZoom(0, &drawn), 8);  // no player yet
    ASSERT_EQ(pane->StartMonitor(kGroup, kCamId, Window(91), 2, 0, 1), 0);
    struct Case {
        QRect contents;
        tagVyRect drawn;
    };
    // 10 to 14 is a 4 by 4 drawing, below the 5 by 5 minimum. A zero width or height leaves no
    // client area. Each case first requests the whole picture, then the drawn area, and both calls
    // must return 0.
    const Case cases[] = {
        {QRect(0, 0, 640, 480), {10, 10, 14, 14}},  // smaller than 5 by 5
        {QRect(0, 0, 0, 480), {10, 10, 60, 60}},    // no client width
        {QRect(0, 0, 640, 0), {10, 10, 60, 60}},    // no client height
        {QRect(0, 0, 640, 480), {10, 10, 60, 60}},  // nothing requested yet
    };
    for (const Case& c : cases) {
        pane->SetContentsRect(c.contents);
        tagVyRect any{0, 0, 1, 1};
        EXPECT_EQ(pane->DigitalZoom(1, &any), 0);  // whole picture, client area taken
        tagVyRect request = c.drawn;
        EXPECT_EQ(pane->DigitalZoom(0, &request), 0);
    }
    // A null rectangle also returns 0.
    EXPECT_EQ(pane->DigitalZoom(0, nullptr), 0);
}

TEST_F(PlayCtrlMonitorTest, PauseAndSpeed)
{
    LoggedInCamera(1, kCamId);
    CPlayCtrl* idle = Pane(92);
    // An idle pane refuses pause with 4 and speed with 8.
    EXPECT_EQ(idle->PausePlay(), 4);
    EXPECT_EQ(idle->SpeedPlay(11), 8);

    CPlayCtrl* pane = Pane(93);
    ASSERT_EQ(pane->StartMonitor(kGroup, kCamId, Window(93), 2, 0, 1), 0);
    // The device call count is recorded so the test can tell which requests reach the device.
    const long long controls = VSIM_GetCallCount("PlayBackControl");
    int paused = -1;

    // Live view does not pause: refused before the device is asked, and the pane keeps running.
    EXPECT_EQ(pane->PausePlay(), 4);
    pane->GetPauseStatus(&paused);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(pane->IsPlaying(), 1);
    EXPECT_EQ(pane->GetPlayType(), 2);
    EXPECT_EQ(VSIM_GetCallCount("PlayBackControl"), controls);

    // A live stream takes no speed: the device's refusal (not supported, 4) is the answer, and
    // the code is still kept for the next resume.
    struct Case {
        unsigned speed;
    };
    // Each speed is passed to the device once, three calls in all. Each returns 4, yet the pane
    // still reports the speed requested.
    const Case cases[] = {{13}, {9}, {5}};
    for (const Case& c : cases) {
        EXPECT_EQ(pane->SpeedPlay(c.speed), 4) << c.speed;
        unsigned speed = 0;
        EXPECT_EQ(pane->GetPlaySpeed(&speed), 0);
        EXPECT_EQ(speed, c.speed);
    }
    EXPECT_EQ(VSIM_GetCallCount("PlayBackControl"), controls + 3);

    // As a record play of the live stream, which the device cannot pause: its refusal is the
    // answer and the pane still shows it running.
    pane->SetPlayStatus(4);
    EXPECT_EQ(pane->PausePlay(), 4);
    pane->GetPauseStatus(&paused);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(VSIM_GetCallCount("PlayBackControl"), controls + 4);
    EXPECT_EQ(pane->TriggerEmergency(), 0);
}
