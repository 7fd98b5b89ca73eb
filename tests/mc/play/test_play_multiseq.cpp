// Sequences over the panes of a screen: the cameras of every group page by page, and the saved
// views one at a time, against the stand-in; steps and a stop from several threads.

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "mc/device/mc_device.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/play/mc_seqdisplay.h"
#include "mc/play/mc_viewmanager.h"
#include "mc/users/mc_session.h"

#include <QSettings>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// By group name: Annex [20], Hall [11 "cam a", 12 "cam b" (not permitted), 10 "cam c", 13 "cam d"],
// Yard [30, 31]; the list is 20 11 12 10 13 30 31.
constexpr int kHall = 1;
constexpr int kAnnex = 2;
constexpr int kYard = 3;
constexpr int kPoolWaitMs = 10000;
constexpr int kPanes = CMultiPlay::kWindowCount;
constexpr int kOnePaneView = 1;   // seeded default view, layout 0
constexpr int kFourPaneView = 2;  // seeded default view, four windows

class ViewCache : public CViewManager
{
public:
    static void ClearCache()
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        sm_oViewMap.clear();
    }
};

// Counts the steps that chose their cameras; a test waits (bounded) for a number of them.
class StepCounter
{
public:
    void Count()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        ++m_nSteps;
        m_oCond.notify_all();
    }
    bool WaitFor(int steps)
    {
        std::unique_lock<std::mutex> lock(m_oMutex);
        return m_oCond.wait_for(lock, std::chrono::milliseconds(ScaledBound(10000)), [&] { return m_nSteps >= steps; });
    }

private:
    std::mutex m_oMutex;
    std::condition_variable m_oCond;
    int m_nSteps = 0;
};

}  // namespace

class MultiSeqTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        InsertGroup(kHall, "Hall");
        InsertGroup(kAnnex, "Annex");
        InsertGroup(kYard, "Yard");
        const struct {
            int group;
            int id;
            const char* name;
        } members[] = {{kHall, 10, "cam c"}, {kHall, 11, "cam a"}, {kHall, 12, "cam b"}, {kHall, 13, "cam d"},
                       {kAnnex, 20, "door"}, {kYard, 30, "gate"},  {kYard, 31, "lamp"}};
        for (const auto& member : members) {
            CDeviceBean record = MakeDevice(member.id, 49, kCamNvrAddress, kCamNvrId);
            record.m_strName = member.name;
            ASSERT_EQ(InsertRow(record), 0);
            InsertMember(member.group, member.id, member.name);
        }
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
        ViewCache::ClearCache();
        m_pViews = std::make_unique<CViewManager>();
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(60, QThreadPool::globalInstance()->maxThreadCount()));
        for (const auto& member : members) {
            LoggedInCamera(1, member.id);
        }
        LogInViewer({{kHall, 10}, {kHall, 11}, {kHall, 13}, {kAnnex, 20}, {kYard, 30}, {kYard, 31}});
        for (int n = 0; n < kPanes; ++n) {
            m_aWindows[n] = Window(n);
        }
        CSeqDisplay::SetManualClock(1);  // no automatic step unless a test moves the clock
        CDevice::sm_oPlayerSubject.Attach(&m_oEvents);
    }

    void TearDown() override
    {
        CDevice::sm_oPlayerSubject.Detach(&m_oEvents);
        CSeqDisplay::SetStepHook(nullptr);
        CSeqDisplay::SetManualClock(0);
        CServiceManager::GetInstance()->AvSetLayout(0, 2);
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(kPoolWaitMs)));
        StopPanes();
        for (int n = 0; n < kPanes; ++n) {
            CPlayManager::GetInstance()->DetachPlayCtrl(Window(n));
        }
        CSession::ClearCurrentUser();
        m_pViews.reset();
        ViewCache::ClearCache();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    static void StopPanes()
    {
        for (int n = 0; n < kPanes; ++n) {
            if (PaneOf(n) != nullptr) {
                PaneOf(n)->StopPlay(1);
            }
        }
    }

    // The device each pane plays once the pool is idle, -1 for an idle pane, up to the last playing.
    static std::vector<int> Screen()
    {
        EXPECT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(kPoolWaitMs)));
        return PlayingDevices(kPanes);
    }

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

    int AddUserView(const char* name, const std::map<int, unsigned long long>& cameras)
    {
        CViewBean view(-1, 1, 2);
        view.m_strName = name;
        view.m_oCameraMap = cameras;
        EXPECT_EQ(m_pViews->AddElement(view), 0);
        return view.m_nViewId;
    }

    void* m_aWindows[kPanes] = {};
    std::unique_ptr<TestGroupManager> m_pGroups;
    std::unique_ptr<CViewManager> m_pViews;
    EventLog m_oEvents;
};

TEST_F(MultiSeqTest, DefaultViewSequencePagesThroughPermittedCamerasAndWraps)
{
    struct Case {
        int viewId;
        std::vector<std::vector<int>> pages;  // first page, then after each step
        std::vector<int> commands;            // 3 next, 4 previous
    };
    const Case cases[] = {
        // One pane: every permitted camera in turn, wrapping; previous returns.
        {kOnePaneView, {{20}, {11}, {10}, {13}, {30}, {31}, {20}, {31}}, {3, 3, 3, 3, 3, 3, 4}},
        // Four panes: the second page wraps to the list's start; next then previous returns.
        {kFourPaneView, {{20, 11, 10, 13}, {30, 31, 20, 11}, {20, 11, 10, 13}, {10, 13, 30, 31}}, {3, 4, 4}},
    };
    for (const Case& c : cases) {
        CDefViewSeqDisplay seq(c.viewId);
        seq.SetPlayWnd(0, m_aWindows);
        EXPECT_EQ(seq.GetPlayKind() & 0x1000, 0x1000);
        EXPECT_EQ(seq.StartPlay(), 0);
        EXPECT_TRUE(seq.isRunning()) << c.viewId;
        EXPECT_EQ(Screen(), c.pages[0]) << c.viewId;
        for (size_t n = 0; n < c.commands.size(); ++n) {
            EXPECT_EQ(c.commands[n] == 3 ? seq.PlayNext() : seq.PlayPrev(), 0);
            EXPECT_EQ(Screen(), c.pages[n + 1]) << c.viewId << " step " << n;
        }
        EXPECT_EQ(PaneOf(0)->GetPlayType(), CMultiSeqDisplay::kPlayTypeSequence);
        EXPECT_EQ(seq.StopPlay(), 0);
        EXPECT_FALSE(seq.isRunning());
        // A stopped sequence opens nothing more.
        StopPanes();
        EXPECT_EQ(seq.SeqDisplayControl(3, -1), 0);
        EXPECT_EQ(Screen(), std::vector<int>{});
    }
    EXPECT_TRUE(m_oEvents.OfType(28).empty());
}

TEST_F(MultiSeqTest, PaneCountsStayWithinTheScreenAndStreamsFollowTheScreenLayout)
{
    StoreOddSplits();
    Exec(
        "INSERT INTO tbl_view(fl_view_id, fl_view_name, fl_view_type, fl_view_layout, fl_view_cameras, "
        "fl_view_stream) VALUES(40, 'huge', 0, 18, '', ''), (41, 'none', 0, 19, '', '')");
    ASSERT_EQ(m_pViews->QueryElement(nullptr, nullptr), 0);
    ASSERT_EQ(CServiceManager::GetInstance()->AvSetLayout(0, 18), 0);  // a layout asking for sub streams
    struct Case {
        int viewId;
        int panes;
        std::vector<int> screen;
    };
    const Case cases[] = {
        {40, kPanes, {20, 11, 10, 13, 30, 31}},  // 80 stored windows: the whole list on one page
        {41, 0, {}},                             // no window: nothing plays, nothing cycles
        {777, 1, {20}},                          // absent view: one pane
    };
    for (const Case& c : cases) {
        CDefViewSeqDisplay seq(c.viewId);
        seq.SetPlayWnd(0, m_aWindows);
        EXPECT_EQ(seq.StartPlay(), 0);
        EXPECT_EQ(seq.GetPaneCount(), c.panes) << c.viewId;
        EXPECT_EQ(Screen(), c.screen) << c.viewId;
        EXPECT_EQ(seq.isRunning(), c.viewId == 777) << c.viewId;
        if (!c.screen.empty()) {
            EXPECT_EQ(PaneOf(0)->GetCurrentStreamId(), 1) << c.viewId;
        }
        // One page holds the list (or there is no pane): manual steps do nothing.
        if (c.viewId != 777) {
            EXPECT_EQ(seq.PlayNext(), 0);
            EXPECT_EQ(Screen(), c.screen) << c.viewId;
        }
        seq.StopPlay();
        StopPanes();
    }
    // The single-pane sequence reads the screen's layout too; screens outside 0..5 keep 2.
    EXPECT_EQ(CSingleSeqDisplay::ScreenLayoutCode(0), 18);
    EXPECT_EQ(CSingleSeqDisplay::ScreenLayoutCode(6), 2);
    EXPECT_EQ(CSingleSeqDisplay::ScreenLayoutCode(-1), 2);
}

TEST_F(MultiSeqTest, CustomViewSequenceAnnouncesEachViewAndEmptySequencesSayNothingToShow)
{
    const int second = AddUserView("b view", {{0, Key(kYard, 30)}, {1, Key(kHall, 12)}});
    const int first = AddUserView("a view", {{0, Key(kHall, 11)}, {2, Key(kAnnex, 20)}, {70, Key(kHall, 10)}});
    CCustomViewSeqDisplay seq;
    seq.SetPlayWnd(3, m_aWindows);
    EXPECT_EQ(seq.GetPlayKind(), 0x1001);
    EXPECT_EQ(seq.StartPlay(), 0);
    EXPECT_EQ(seq.GetCurrentViewId(), first);
    EXPECT_EQ(Screen(), (std::vector<int>{11, -1, 20}));
    struct Step {
        int command;
        int viewId;
        std::vector<int> screen;
    };
    const Step steps[] = {{3, second, {30}}, {3, first, {11, -1, 20}}, {4, second, {30}}, {4, first, {11, -1, 20}}};
    for (const Step& step : steps) {
        EXPECT_EQ(step.command == 3 ? seq.PlayNext() : seq.PlayPrev(), 0);
        EXPECT_EQ(seq.GetCurrentViewId(), step.viewId);
        EXPECT_EQ(Screen(), step.screen) << step.viewId;
    }
    const std::string a = "3:" + std::to_string(first);
    const std::string b = "3:" + std::to_string(second);
    EXPECT_EQ(m_oEvents.OfType(27), (std::vector<std::string>{a, b, a, b, a}));
    EXPECT_EQ(seq.SeqDisplayControl(9, -1), 2);
    EXPECT_EQ(seq.SeqDisplayControl(2, -1), 0);
    EXPECT_EQ(seq.SeqDisplayControl(1, -1), 0);  // stops
    EXPECT_FALSE(seq.isRunning());
    EXPECT_EQ(m_oEvents.OfType(28), std::vector<std::string>{});

    // Nothing to show: no view of type 1, or no camera the user may watch.
    ASSERT_EQ(m_pViews->DelElement(first), 0);
    ASSERT_EQ(m_pViews->DelElement(second), 0);
    CCustomViewSeqDisplay none;
    none.SetPlayWnd(4, m_aWindows);
    EXPECT_EQ(none.StartPlay(), 0);
    EXPECT_EQ(none.StopPlay(), 0);
    LogInViewer({});
    CDefViewSeqDisplay forbidden(kFourPaneView);
    forbidden.SetPlayWnd(5, m_aWindows);
    StopPanes();
    EXPECT_EQ(forbidden.StartPlay(), 0);
    EXPECT_EQ(Screen(), std::vector<int>{});
    forbidden.StopPlay();
    EXPECT_EQ(m_oEvents.OfType(28), (std::vector<std::string>{"4:1", "5:1"}));
}

TEST_F(MultiSeqTest, StepsFromTwoThreadsWhileAnotherStopsTheSequence)
{
    StepCounter steps;
    CSeqDisplay::SetStepHook([&steps] { steps.Count(); });
    auto seq = std::make_shared<CDefViewSeqDisplay>(kOnePaneView);
    seq->SetPlayWnd(0, m_aWindows);
    ASSERT_EQ(seq->StartPlay(), 0);
    EXPECT_EQ(CPlayManager::GetInstance()->AttachMultiPlay(0, seq), nullptr);
    std::weak_ptr<CDefViewSeqDisplay> watch = seq;
    seq.reset();  // the play manager holds it now

    // As the facade steps: find the play through a window, cross-cast, step.
    auto stepper = [](int command) {
        for (int n = 0; n < 40; ++n) {
            std::shared_ptr<CMultiPlay> play = CPlayManager::GetInstance()->GetMultiPlay(Window(0));
            if (play == nullptr) {
                return;
            }
            ASSERT_NE(play->GetPlayKind() & 0x1000, 0);
            auto* sequence = dynamic_cast<CSeqDisplay*>(play.get());
            ASSERT_NE(sequence, nullptr);
            EXPECT_EQ(command == 3 ? sequence->PlayNext() : sequence->PlayPrev(), 0);
        }
    };
    std::thread forward(stepper, 3);
    std::thread backward(stepper, 4);
    std::thread stopper([&steps] {
        ASSERT_TRUE(steps.WaitFor(4));
        // As the facade stops a screen: detach, stop, release.
        std::shared_ptr<CMultiPlay> play = CPlayManager::GetInstance()->DetachMultiPlay(0);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->StopPlay(), 0);
    });
    stopper.join();
    // Whatever the steppers still do reaches a retired sequence: the panes stay stopped.
    StopPanes();
    forward.join();
    backward.join();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Screen(), std::vector<int>{});
    EXPECT_EQ(CPlayManager::GetInstance()->GetMultiPlay(Window(0)), nullptr);
}
