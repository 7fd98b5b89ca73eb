// Multi-window plays: a group, an alarm's cameras and a saved view filling the panes of one
// screen against the stand-in, with stored data outside the screen's 64 panes.

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "common/common_threadgate.h"
#include "mc/device/mc_device.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"
#include "mc/play/mc_multiplay.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_viewmanager.h"
#include "mc/users/mc_session.h"

#include <QSettings>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kHall = 1;   // cameras 10 "cam c", 11 "cam a", 12 "cam b" (not permitted), 13 "cam d"
constexpr int kAnnex = 2;  // camera 20 "door"
constexpr int kPoolWaitMs = 10000;
constexpr int kLongStartWaitMs = 60000;
constexpr int kPanes = CMultiPlay::kWindowCount;

class ViewCache : public CViewManager
{
public:
    static void ClearCache()
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        sm_oViewMap.clear();
    }
};

// A pool job that holds its pool thread until the gate opens.
class HeldTask : public QRunnable
{
public:
    HeldTask(CThreadGate& gate, std::atomic<int>& done) : m_oGate(gate), m_nDone(done) {}
    void run() override
    {
        m_oGate.Wait();
        m_nDone = 1;
    }

private:
    CThreadGate& m_oGate;
    std::atomic<int>& m_nDone;
};

}  // namespace

class MultiPlayTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        const std::vector<std::pair<int, const char*>> hall = {
            {10, "cam c"}, {11, "cam a"}, {12, "cam b"}, {13, "cam d"}};
        InsertGroup(kHall, "Hall");
        InsertGroup(kAnnex, "Annex");
        for (const auto& camera : hall) {
            AddDeviceRow(camera.first, camera.second);
            InsertMember(kHall, camera.first, camera.second);
        }
        AddDeviceRow(20, "door");
        InsertMember(kAnnex, 20, "door");
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
        ViewCache::ClearCache();
        m_pViews = std::make_unique<CViewManager>();
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(60, QThreadPool::globalInstance()->maxThreadCount()));
        for (int id : {10, 11, 12, 13, 20}) {
            LoggedInCamera(1, id);
        }
        LogInViewer({{kHall, 10}, {kHall, 11}, {kHall, 13}, {kAnnex, 20}});
        for (int n = 0; n < kPanes; ++n) {
            m_aWindows[n] = Window(n);
        }
    }

    void TearDown() override
    {
        ASSERT_TRUE(::WaitForPool(QThreadPool::globalInstance(), ScaledBound(kPoolWaitMs)));
        for (int n = 0; n <= kPanes + 8; ++n) {
            CPlayCtrl* pane = PaneOf(n);
            if (pane != nullptr) {
                pane->StopPlay(1);
                CPlayManager::GetInstance()->DetachPlayCtrl(Window(n));
            }
        }
        CSession::ClearCurrentUser();
        m_pViews.reset();
        ViewCache::ClearCache();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    static void AddDeviceRow(int id, const char* name)
    {
        CDeviceBean record = MakeDevice(id, 49, kCamNvrAddress, kCamNvrId);
        record.m_strName = name;
        ASSERT_EQ(InsertRow(record), 0);
    }

    static std::vector<int> Screen(int panes = kPanes + 8) { return PlayingDevices(panes); }

    static int StreamOf(int n) { return PaneOf(n) != nullptr ? PaneOf(n)->GetCurrentStreamId() : -2; }

    static void WaitForPool() { ASSERT_TRUE(::WaitForPool(QThreadPool::globalInstance(), ScaledBound(kPoolWaitMs))); }

    // Custom splits stored with counts the manager would refuse, named for layouts 18 and 19.
    void StoreOddSplits()
    {
        Exec(
            "INSERT INTO tbl_customsplit_param(fl_customsplit_id, fl_customsplit_name, fl_splitrow, fl_splitcol, "
            "fl_splitnum) VALUES(7, 'huge', 8, 10, 80), (8, 'none', 0, 0, 0)");
        QSettings settings(AppPath("config.ini"), QSettings::IniFormat);
        settings.setValue("CustomSplit/CustomSplitId1", 7);
        settings.setValue("CustomSplit/CustomSplitId2", 8);
    }

    void* m_aWindows[kPanes] = {};
    std::unique_ptr<TestGroupManager> m_pGroups;
    std::unique_ptr<CViewManager> m_pViews;
};

TEST_F(MultiPlayTest, GroupPlayReturnsOnceItsOwnPanesStartedWhileAnotherPoolTaskIsHeld)
{
    CThreadGate gate;
    std::atomic<int> heldDone{0};
    StartPoolJob(QThreadPool::globalInstance(), new HeldTask(gate, heldDone));
    // A start bound far beyond this test's own wait: a return within that wait comes from the
    // play's own panes having started, never from the bound running out. Both stretch alike.
    const int previousWait = CMultiPlay::SetStartWaitMs(ScaledBound(kLongStartWaitMs));

    CGroupPlay play(kHall, 2);
    play.SetPlayWnd(0, m_aWindows);
    EXPECT_EQ(play.GetPlayKind(), 0);
    std::promise<int> started;
    std::future<int> result = started.get_future();
    std::thread caller([&play, &started]() { started.set_value(play.StartPlay()); });
    const int bound = ScaledBound(kPoolWaitMs);
    const bool returned = result.wait_for(std::chrono::milliseconds(bound)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "StartPlay still waiting after " << bound << " ms while another pool task is held";
    EXPECT_EQ(heldDone.load(), 0);
    gate.Open();  // also lets a play that waits for the held task return
    caller.join();
    CMultiPlay::SetStartWaitMs(previousWait);
    EXPECT_EQ(result.get(), 0);
    // By name, the camera without the right leaving no gap; a four-pane layout plays main streams.
    EXPECT_EQ(Screen(), (std::vector<int>{11, 10, 13}));
    EXPECT_EQ(StreamOf(0), 0);
    WaitForPool();  // the gate outlives its waiter
    EXPECT_EQ(heldDone.load(), 1);
}

TEST_F(MultiPlayTest, PaneCountsFollowTheLayoutWithinTheScreen)
{
    StoreOddSplits();
    struct Case {
        int layout;
        int panes;
        std::vector<int> screen;
        int stream;
    };
    const Case cases[] = {
        {0, 1, {11}, 0},
        {99, 4, {11, 10, 13}, 255},  // unknown code: four panes, automatic stream
        {18, 64, {11, 10, 13}, 1},   // a stored split of 80 windows
        {19, 0, {}, 0},              // a stored split of no window plays nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMultiPlay::PaneCount(c.layout), c.panes) << c.layout;
        EXPECT_EQ(CMultiPlay::LayoutStream(c.layout), c.stream) << c.layout;
        CGroupPlay play(kHall, c.layout);
        play.SetPlayWnd(0, m_aWindows);
        EXPECT_EQ(play.StartPlay(), 0);
        WaitForPool();
        EXPECT_EQ(Screen(), c.screen) << c.layout;
        if (!c.screen.empty() && c.stream != 255) {  // the pane resolves the automatic stream itself
            EXPECT_EQ(StreamOf(0), c.stream) << c.layout;
        }
        for (int n = 0; n < kPanes; ++n) {
            if (PaneOf(n) != nullptr) {
                PaneOf(n)->StopPlay(1);
            }
        }
    }
}

TEST_F(MultiPlayTest, AlarmViewFillsEveryPaneAndNoMore)
{
    StoreOddSplits();
    // Eighty entries for a split of eighty windows: the screen has sixty-four panes.
    std::list<unsigned long long> ids(80, Key(kHall, 10));
    CAlarmViewPlay play(ids, 18);
    play.SetPlayWnd(0, m_aWindows);
    EXPECT_EQ(play.StartPlay(), 0);
    WaitForPool();
    EXPECT_EQ(Screen(), std::vector<int>(kPanes, 10));
}

TEST_F(MultiPlayTest, AlarmViewSkipsUnknownAndForbiddenCameras)
{
    // Unknown to the group store (no such member, no such group), and without the right.
    std::list<unsigned long long> ids = {Key(kHall, 99), Key(kHall, 12), Key(kHall, 13), Key(5, 10), Key(kHall, 10)};
    CAlarmViewPlay play(ids, 2);
    play.SetPlayWnd(0, m_aWindows);
    EXPECT_EQ(play.StartPlay(), 0);
    EXPECT_EQ(Screen(), (std::vector<int>{13, 10}));
}

TEST_F(MultiPlayTest, UserViewsKeepTheirWindowsAndSkipIndexesOutsideTheScreen)
{
    // Stored by hand: window 70 beyond the screen, per-window streams 255 (layout's) and 1.
    std::string cameras =
        std::to_string(Key(kHall, 11)) + ",-1," + std::to_string(Key(kHall, 12)) + "," + std::to_string(Key(kHall, 13));
    for (int n = 4; n < 70; ++n) {
        cameras += ",-1";
    }
    cameras += "," + std::to_string(Key(kHall, 10));
    Exec(
        "INSERT INTO tbl_view(fl_view_id, fl_view_name, fl_view_type, fl_view_layout, fl_view_cameras, "
        "fl_view_stream) VALUES(40, 'stored', 1, 2, '" +
        cameras + "', '255,-1,-1,1')");
    ASSERT_EQ(m_pViews->QueryElement(nullptr, nullptr), 0);
    // Added through the manager: the cache keeps the caller's window -3.
    CViewBean added(-1, 1, 2);
    added.m_strName = "added";
    added.m_oCameraMap = {{-3, Key(kHall, 10)}, {0, Key(kHall, 11)}, {3, Key(kHall, 13)}};
    added.m_oStreamMap = {{0, 1}};
    ASSERT_EQ(m_pViews->AddElement(added), 0);

    struct Case {
        int viewId;
        std::vector<int> screen;
        int stream0;
        int stream3;
    };
    for (const Case& c : {Case{40, {11, -1, -1, 13}, 0, 1}, Case{added.m_nViewId, {11, -1, -1, 13}, 1, 0}}) {
        CViewPlay play;
        play.SetPlayWnd(0, m_aWindows);
        play.SetViewId(c.viewId);
        EXPECT_EQ(play.GetPlayKind(), 1);
        EXPECT_EQ(play.StartPlay(), 0);
        WaitForPool();
        EXPECT_EQ(Screen(), c.screen) << c.viewId;
        EXPECT_EQ(StreamOf(0), c.stream0) << c.viewId;
        EXPECT_EQ(StreamOf(3), c.stream3) << c.viewId;
        EXPECT_EQ(play.GetWndCount(), 4);
        for (int n : {0, 3}) {
            PaneOf(n)->StopPlay(1);
        }
    }
}

TEST_F(MultiPlayTest, ViewsPlayOnlyThePanesOfTheirLayout)
{
    // Layout 18 names split 7, whose window count each step stores; layout 19 a split of none.
    StoreOddSplits();
    const std::string cameras = std::to_string(Key(kHall, 11)) + ",-1," + std::to_string(Key(kHall, 13)) +
                                ",-1,-1,-1," + std::to_string(Key(kHall, 10));
    Exec(
        "INSERT INTO tbl_view(fl_view_id, fl_view_name, fl_view_type, fl_view_layout, fl_view_cameras, "
        "fl_view_stream) VALUES(41, 'split', 1, 18, '" +
        cameras + "', ''), (42, 'empty split', 1, 19, '" + cameras + "', ''), (43, 'one pane', 1, 0, '" + cameras +
        "', '')");
    ASSERT_EQ(m_pViews->QueryElement(nullptr, nullptr), 0);

    struct Step {
        const char* name;
        int viewId;
        int splitWindows;  // of split 7, stored before the start
        std::vector<int> screen;
        int wndCount;
    };
    const Step steps[] = {
        {"nine windows", 41, 9, {11, -1, 13, -1, -1, -1, 10}, 9},
        {"the split made smaller", 41, 4, {11, -1, 13}, 4},
        {"one pane", 43, 4, {11}, 1},
        {"no pane plays nothing", 42, 4, {}, 0},
    };
    CViewPlay play;  // one object, as a sequence of views keeps it
    play.SetPlayWnd(0, m_aWindows);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Exec("UPDATE tbl_customsplit_param SET fl_splitnum = " + std::to_string(s.splitWindows) +
             " WHERE fl_customsplit_id = 7");
        play.SetViewId(s.viewId);
        EXPECT_EQ(play.StartPlay(), 0);
        WaitForPool();
        EXPECT_EQ(Screen(), s.screen);
        EXPECT_EQ(play.GetWndCount(), s.wndCount);
    }
}

TEST_F(MultiPlayTest, DefaultViewTakesGroupCamerasAndTheNextStartStopsThePanesBefore)
{
    CViewPlay play;
    play.SetPlayWnd(0, m_aWindows);
    play.SetViewId(2);  // seeded: four windows, whatever its maps hold
    EXPECT_EQ(play.StartPlay(), 0);
    WaitForPool();
    EXPECT_EQ(Screen(), (std::vector<int>{20, 11, 10, 13}));

    play.SetViewId(1);  // one window
    EXPECT_EQ(play.StartPlay(), 0);
    WaitForPool();
    EXPECT_EQ(Screen(), (std::vector<int>{20}));
    EXPECT_EQ(play.GetWndCount(), 1);

    play.SetViewId(777);
    EXPECT_EQ(play.StartPlay(), 8);
    EXPECT_EQ(Screen(), (std::vector<int>{20}));  // nothing stopped or started
    EXPECT_EQ(play.CheckPlayWnd(Window(kPanes + 3)), 0);
}

TEST_F(MultiPlayTest, TheFacadeListsGroupsAndCamerasInTheAskedOrder)
{
    CServiceManager* service = CServiceManager::GetInstance();
    struct Case {
        int order;
        std::vector<std::string> groups;
        std::vector<std::string> hall;
    };
    const Case cases[] = {
        {1, {"", "Annex", "Hall"}, {"cam a", "cam b", "cam c", "cam d"}},
        {2, {"Hall", "Annex", ""}, {"cam d", "cam c", "cam b", "cam a"}},
    };
    for (const Case& c : cases) {
        std::list<CGroupBean> groups;
        EXPECT_EQ(service->GroupQueryElement(groups, c.order), 0);
        std::vector<std::string> names;
        for (const CGroupBean& group : groups) {
            names.push_back(group.m_strName);
        }
        EXPECT_EQ(names, c.groups) << c.order;
        std::list<CCameraBean> cameras;
        EXPECT_EQ(service->GroupGetCameraList(kHall, cameras, c.order), 0);
        names.clear();
        for (const CCameraBean& camera : cameras) {
            names.push_back(camera.m_strName);
        }
        EXPECT_EQ(names, c.hall) << c.order;
    }
    std::list<CGroupBean> byId;
    service->GroupQueryElement(byId, 0);
    ASSERT_EQ(byId.size(), 3U);  // with the schema's own group 0
    EXPECT_EQ(byId.back().m_nGroupId, kAnnex);

    std::list<CCameraBean> none;
    EXPECT_EQ(service->GroupGetCameraList(99, none, 1), 0);
    EXPECT_TRUE(none.empty());
    CCameraBean camera;
    EXPECT_EQ(service->GroupGetCamera(Key(kHall, 12), camera), 0);
    EXPECT_EQ(camera.m_strName, "cam b");
    EXPECT_EQ(service->GroupGetCamera(Key(kHall, 99), camera), 8);
}
