// Live panes across the channel re-login that follows a recorder's login at start-up: the
// facade hears the stream reports and its replay worker reopens the panes.

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_session.h"

#include <QThreadPool>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kGroup = 1;
constexpr int kFirstCam = 30;
constexpr int kCams = 2;

class PlayReloginTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(InsertRow(MakeDevice(kCamNvrId, 48, kCamNvrAddress, -1, kCamNvrPort)), 0);
        InsertGroup(kGroup, "Hall");
        std::vector<std::pair<int, int>> cameras;
        for (int i = 0; i < kCams; ++i) {
            CDeviceBean camera = MakeDevice(kFirstCam + i, 49, kCamNvrAddress, kCamNvrId);
            camera.m_strDevCode = CDevice::MakeCamCode(kCamNvrId, std::to_string(i + 1));
            ASSERT_EQ(InsertRow(camera), 0);
            InsertMember(kGroup, kFirstCam + i, "cam");
            cameras.emplace_back(kGroup, kFirstCam + i);
        }
        LogInViewer(cameras);
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
        // The panes are windows of the main screen, and the facade hears the stream reports.
        std::vector<void*> row(64, nullptr);
        for (int i = 0; i < kCams; ++i) {
            row[static_cast<size_t>(i)] = Window(70 + i);
        }
        Facade()->AvSetScreenWnd(0, row.data());
        ASSERT_EQ(CDevice::RegPlayerEvent(Facade()), 0);
    }

    void TearDown() override
    {
        CDevice::UnRegPlayerEvent(Facade());
        WaitForPool(QThreadPool::globalInstance());
        std::vector<void*> row(64, nullptr);
        Facade()->AvSetScreenWnd(0, row.data());
        for (int i = 0; i < kCams; ++i) {
            if (CPlayCtrl* pane = CPlayManager::GetInstance()->GetPlayCtrl(Window(70 + i))) {
                pane->StopPlay(1);
            }
            CPlayManager::GetInstance()->DetachPlayCtrl(Window(70 + i));
        }
        CSession::ClearCurrentUser();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    // A pane reports live play exactly when the stand-in holds its stream open.
    static bool Consistent(CPlayCtrl* pane)
    {
        VSIM_HandleInfo info{};
        const bool open = VSIM_GetHandleInfo(pane->GetCurrentStreamHandle(), &info) == 1 && info.nOpen == 1;
        return (pane->GetPlayType() == MURV_PLAY_LIVE) == open;
    }

    static CServiceManager* Facade() { return CServiceManager::GetInstance(); }

    std::unique_ptr<TestGroupManager> m_pGroups;
};

}  // namespace

TEST_F(PlayReloginTest, PanesOpenedDuringTheStartUpReloginPlayAgainWithOpenStreams)
{
    EventLog managerEvents;
    // The registry starts every login thread; the panes are opened at once, while the recorder
    // and its channels are still logging in.
    m_pManager.reset();
    Manager().AttachEvent(&managerEvents);
    std::vector<CPlayCtrl*> panes;
    for (int i = 0; i < kCams; ++i) {
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(70 + i));
        pane->StartPlay(kGroup, kFirstCam + i, Window(70 + i), 0);
        EXPECT_TRUE(Consistent(pane)) << i;
        panes.push_back(pane);
    }

    // Event 25 logs the channels in again; every stream they had is closed by that logout.
    // Every camera announces its login again after the channel list was ready. A camera that got
    // in before the recorder's event was handled announces that first login after the event too,
    // so the re-login is over only once the run it started has left, logged in.
    const auto reloginDone = [](int id) {
        const CRefAutoPtr<CDevice> camera = CDevManager::GetDevice(id);
        return camera && camera->GetKeepAliveThread().IsKeepAliveRunning() == 0 && camera->GetLoginHandle() != nullptr;
    };
    const auto reloggedIn = [&] {
        const std::vector<CEventBean> events = managerEvents.Events();
        std::vector<bool> online(kCams, false);
        bool listed = false;
        for (const CEventBean& event : events) {
            listed = listed || event.m_nType == 25;
            const long long cam = event.m_llObjectId - kFirstCam;
            if (listed && event.m_nType == 0 && event.m_llParam1 == 0 && cam >= 0 && cam < kCams) {
                online[static_cast<size_t>(cam)] = true;
            }
        }
        for (int i = 0; i < kCams; ++i) {
            if (!online[static_cast<size_t>(i)] || !reloginDone(kFirstCam + i)) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(WaitUntil(reloggedIn, 10000));
    // Each round is one scan of the replay worker, which reopens panes whose camera is back.
    const auto allLive = [&] {
        Facade()->ReplayStreamScan();
        for (CPlayCtrl* pane : panes) {
            if (!Consistent(pane) || pane->GetPlayType() != MURV_PLAY_LIVE) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(WaitUntil(allLive, 10000));
    for (int i = 0; i < kCams; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Consistent(panes[i]));
        EXPECT_EQ(panes[i]->GetPlayType(), MURV_PLAY_LIVE);
        // The reopened stream's first pictures come with the clock; its reopening may still be
        // binding the pane on a pool thread, so the clock moves until they arrive (bounded).
        CPlayCtrl* pane = panes[i];
        EXPECT_TRUE(WaitUntil([pane] { return VSIM_Advance(100) == 1 && pane->QueuedFrameCount() > 0; }, 10000));
    }
    Manager().DetachEvent(&managerEvents);
}

TEST_F(PlayReloginTest, LostStreamsLeaveTheLivePaneWithoutAStream)
{
    // Registered without the registry's relay: nothing logs the cameras in again.
    struct Case {
        const char* name;
        bool deleted;  // taken out of the registry, else only logged out
        int playType;
        int devId;
    };
    const Case cases[] = {
        {"logout: waits for its camera", false, MURV_PLAY_LIVE_REQUESTED, kFirstCam},
        {"deleted: stops", true, MURV_PLAY_IDLE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedInCamera(1, kFirstCam);
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(70));
        ASSERT_EQ(pane->StartPlay(kGroup, kFirstCam, Window(70), 0), 0);
        ASSERT_EQ(pane->GetPlayType(), MURV_PLAY_LIVE);

        if (c.deleted) {
            ASSERT_EQ(Manager().TakeOutDevice(kFirstCam), 0);
        } else {
            ASSERT_EQ(CDevManager::GetDevice(kFirstCam)->Logout(), 0);
        }
        EXPECT_TRUE(WaitUntil([&] { return pane->GetPlayType() == c.playType; }));
        EXPECT_EQ(pane->GetCurrentStreamHandle(), -1);
        EXPECT_EQ(pane->GetCurrentDevId(), c.devId);
        EXPECT_TRUE(Consistent(pane));

        EXPECT_EQ(pane->StopPlay(1), 0);
        const VSIM_Stats stats = Stats();
        EXPECT_EQ(stats.nLiveOpen, 0);
        EXPECT_EQ(stats.nDoubleStops, 0);
        EXPECT_EQ(stats.nBadHandleCalls, 0);
        WaitForPool(QThreadPool::globalInstance());
        if (!c.deleted) {
            ASSERT_EQ(Manager().TakeOutDevice(kFirstCam), 0);
        }
    }
}
