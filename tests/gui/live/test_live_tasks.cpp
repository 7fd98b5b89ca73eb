// The live page's background tasks on the real service: group and view plays over a screen, a
// group sequence in one pane, the stream switch after a layout change and closing a screen.
#include "gui/common/wait_task_widget.h"
#include "gui/live/auto_switch_stream_thread.h"
#include "gui/live/close_all_thread.h"
#include "gui/live/play_group_thread.h"
#include "gui/live/play_view_thread.h"
#include "gui/live/seq_display_group_thread.h"
#include "live_test_env.h"

#include "api/api_service.h"
#include "mc/play/mc_multiplay.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "records/api_data_user.h"
#include "vodrel_sim.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every task in these tests runs on this screen.
constexpr int kScreen = 2;
// Play kind expected of the multi-play that the cycling view play registers for the screen.
constexpr int kViewCycleKind = 0x1001;

// Runs tasks as a live page does and keeps what came back.
class Runner : public WaitTaskWidget
{
public:
    // Class names of the finished tasks, in the order they completed; results holds their return
    // codes at the same indexes.
    QStringList completed;
    QList<int> results;

protected:
    void OnTaskComplete(int result, TaskThread* thread) override
    {
        completed << QString::fromLatin1(thread->metaObject()->className());
        results << result;
    }
};

class LiveTasksTest : public LiveTest
{
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        // Base setup failed fatally; adding recorders would only stack more errors on top.
        if (HasFatalFailure()) {
            return;
        }
        m_oCameras = AddRecorderGroup("Hall");
        ASSERT_EQ(m_oCameras.size(), 2u);
        // From here on, Pane returns handles from this screen's fake row.
        UseFakeRow(kScreen);
    }

    void TearDown() override
    {
        // Stops whatever still plays on the screen, so the next test starts idle.
        Service()->AvStopPlay(kScreen);
        LiveTest::TearDown();
    }

    // Starts the task as a live task and waits for its completion call.
    bool Run(TaskThread* task)
    {
        // Any completion counts, so this relies on one task being run at a time.
        const int before = m_oRunner.completed.size();
        m_oRunner.StartLiveTask(task);
        return WaitUntil([&] { return m_oRunner.completed.size() > before; });
    }

    static void* Pane(int index) { return FakeRow(kScreen)[static_cast<size_t>(index)]; }

    // The camera each of the first panes holds (0 for none), once every listed pane holds one.
    bool PanesHold(const std::vector<unsigned long long>& cameras)
    {
        std::vector<unsigned long long> seen;
        // Each poll advances the simulator by 40 before reading the status, so plays get the
        // chance to start. A pane whose status is 0 counts as holding camera 0.
        const bool held = WaitUntil([&] {
            VSIM_Advance(40);
            seen.clear();
            for (size_t i = 0; i < cameras.size(); ++i) {
                CPlayStatusBean status;
                Service()->AvPlayGetStatus(Pane(static_cast<int>(i)), status);
                seen.push_back(status.m_nPlayStatus == 0 ? 0 : status.m_ullCameraId);
            }
            return seen == cameras;
        });
        // Repeated after the wait, so that a timeout prints the panes actually seen next to those
        // expected.
        EXPECT_EQ(seen, cameras);
        return held;
    }

    bool AllIdle()
    {
        return WaitUntil([&] {
            // Idle means every live-status entry of the screen has status 0.
            for (const CLiveStatus& entry : LiveStatus(kScreen)) {
                if (entry.m_nStatus != 0) {
                    return false;
                }
            }
            return true;
        });
    }

    Runner m_oRunner;
    std::vector<unsigned long long> m_oCameras;
};

}  // namespace

TEST_F(LiveTasksTest, AGroupFillsTheScreenAndClosingAllEmptiesIt)
{
    // Something else on the screen first: the group play clears it.
    ASSERT_EQ(Service()->AvRealPlay(m_oCameras[1], Pane(7), 0), 0);
    ASSERT_TRUE(Run(new PlayGroupThread(kScreen, m_nGroupId, 2)));
    EXPECT_TRUE(PanesHold({m_oCameras[0], m_oCameras[1], 0}));
    // Pane 7 lies beyond the panes the group fills, yet its play was stopped: the group play
    // clears the whole screen.
    EXPECT_EQ(PlayState(Pane(7)), 0);

    ASSERT_TRUE(Run(new CloseAllThread(kScreen)));
    EXPECT_TRUE(AllIdle());
    EXPECT_EQ(m_oRunner.completed, QStringList({"PlayGroupThread", "CloseAllThread"}));
    EXPECT_EQ(m_oRunner.results, QList<int>({0, 0}));

    // The group play leaves its three records in the log under the live page's name.
    const QString log = AppPath(QStringLiteral("log/VYM00.log"));
    QByteArray text;
    EXPECT_TRUE(WaitUntil([&] {
        text = ReadFileBytes(log);
        return text.contains("Task Svc::AvGroupPlay finished");
    })) << text.right(2000).toStdString();
    // indexOf finds the first mention of each record, so the stop must be logged before the group
    // play.
    const int stop = text.indexOf("Svc::AvStopPlay");
    const int play = text.indexOf("Svc::AvGroupPlay");
    EXPECT_GE(stop, 0);
    EXPECT_GT(play, stop);
    EXPECT_TRUE(text.contains("live_form"));
}

TEST_F(LiveTasksTest, AViewPlaysOnceOrTheCustomViewsCycle)
{
    CViewBean view;
    view.m_strName = "Door";
    view.m_nViewType = 1;
    view.m_nLayout = 2;
    // Pane 1 is given camera -1 in the map, and the view play then leaves that pane empty (0
    // below).
    view.m_oCameraMap = {{0, m_oCameras[1]}, {1, static_cast<unsigned long long>(-1)}, {2, m_oCameras[0]}};
    view.m_oStreamMap = {{0, 255}, {1, 255}, {2, 255}};
    ASSERT_EQ(Service()->ViewAddElement(view), 0);
    ASSERT_EQ(Service()->AvRealPlay(m_oCameras[0], Pane(5), 0), 0);

    ASSERT_TRUE(Run(new PlayViewThread(kScreen, view.m_nViewId, 0)));
    EXPECT_TRUE(PanesHold({m_oCameras[1], 0, m_oCameras[0]}));
    EXPECT_EQ(PlayState(Pane(5)), 0);
    // A single view play registers no multi-play for the screen.
    EXPECT_EQ(CPlayManager::GetInstance()->GetMultiPlay(kScreen), nullptr);

    // The cycle starts on empty panes: its first view shown means its first step's panes started.
    ASSERT_TRUE(Run(new CloseAllThread(kScreen)));
    ASSERT_TRUE(AllIdle());
    // Id -1 with mode 1 starts the cycle, which registers a multi-play of the cycle kind.
    ASSERT_TRUE(Run(new PlayViewThread(kScreen, -1, 1)));
    const std::shared_ptr<CMultiPlay> cycle = CPlayManager::GetInstance()->GetMultiPlay(kScreen);
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(cycle->GetPlayKind(), kViewCycleKind);
    EXPECT_TRUE(WaitUntil([&] {
        VSIM_Advance(40);
        CPlayStatusBean first;
        CPlayStatusBean third;
        Service()->AvPlayGetStatus(Pane(0), first);
        Service()->AvPlayGetStatus(Pane(2), third);
        return first.m_nPlayStatus != 0 && first.m_ullCameraId == m_oCameras[1] && third.m_nPlayStatus != 0 &&
               third.m_ullCameraId == m_oCameras[0];
    }));

    ASSERT_TRUE(Run(new CloseAllThread(kScreen)));
    // Closing the screen also drops the cycle's multi-play.
    EXPECT_EQ(CPlayManager::GetInstance()->GetMultiPlay(kScreen), nullptr);
    EXPECT_TRUE(AllIdle());
}

TEST_F(LiveTasksTest, AGroupSequenceRunsInTheOnePane)
{
    ASSERT_TRUE(Run(new SeqDisplayGroupThread(m_nGroupId, kScreen, Pane(5))));
    EXPECT_TRUE(WaitUntil([&] {
        VSIM_Advance(40);
        // The test waits for this status on the sequence's pane; the camera check below shows the
        // sequence starts with the group's first camera.
        return PlayState(Pane(5)) == 6;
    }));
    CPlayStatusBean status;
    Service()->AvPlayGetStatus(Pane(5), status);
    EXPECT_EQ(status.m_ullCameraId, m_oCameras[0]);
    // The other panes of the screen stay idle.
    for (int pane : {0, 4, 6}) {
        EXPECT_EQ(PlayState(Pane(pane)), 0) << pane;
    }
}

TEST_F(LiveTasksTest, ALayoutChangeSwitchesTheListedAutomaticPanesOnly)
{
    ASSERT_EQ(Service()->AvSetLayout(kScreen, 2), 0);
    ASSERT_EQ(Service()->AvRealPlay(m_oCameras[0], Pane(0), 255), 0);
    ASSERT_EQ(Service()->AvRealPlay(m_oCameras[1], Pane(1), 255), 0);
    CPlayManager* plays = CPlayManager::GetInstance();
    ASSERT_NE(plays->GetPlayCtrl(Pane(0)), nullptr);
    // Under layout 2, both automatic plays start on stream 0.
    EXPECT_EQ(plays->GetPlayCtrl(Pane(0))->GetCurrentStreamId(), 0);

    ASSERT_EQ(Service()->AvSetLayout(kScreen, 17), 0);
    ASSERT_TRUE(Run(new AutoSwitchStreamThread(kScreen, {Pane(0)})));
    EXPECT_TRUE(WaitUntil([&] { return plays->GetPlayCtrl(Pane(0))->GetCurrentStreamId() == 1; }));
    // Pane 1 was not in the task's list, so it keeps stream 0 even under the new layout.
    EXPECT_EQ(plays->GetPlayCtrl(Pane(1))->GetCurrentStreamId(), 0);
}
