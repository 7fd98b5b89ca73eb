// The alarm video page's play tasks over the shared camera tree set: the screen task stops screen 5
// and plays the listed cameras in its windows; the worker starts camera i in pane i on the GUI thread.
#include "gui/pane/alarm_view_play_thread.h"
#include "gui/pane/group_play_view_thread.h"

#include "../common/test_group_panel_env.h"
#include "api/api_service.h"
#include "common/common_handover.h"
#include "gui/common/wait_task_widget.h"
#include "gui/pane/video_play.h"
#include "records/api_data_record.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

#include <array>
#include <list>

namespace {

constexpr int kAlarmScreen = 5;
constexpr int kPanes = 64;
constexpr int kFourPanes = 2;  // the 2 x 2 layout

// Stands in for the alarm video page: runs the task without overlay and keeps its result.
class Runner : public WaitTaskWidget
{
public:
    Runner() : WaitTaskWidget(nullptr, false) {}
    int result = -1;

protected:
    void OnTaskComplete(int value, TaskThread* /*thread*/) override { result = value; }
};

class AlarmViewTaskTest : public GroupPanelTest
{
protected:
    void SetUp() override
    {
        GroupPanelTest::SetUp();
        for (int i = 0; i < kPanes; ++i) {
            m_oWindows[static_cast<size_t>(i)] = &m_oHandles[static_cast<size_t>(i)];
        }
        Service()->AvSetScreenWnd(kAlarmScreen, m_oWindows.data());
    }
    void TearDown() override
    {
        Service()->AvStopPlay(kAlarmScreen);
        GroupPanelTest::TearDown();
    }

    unsigned long long CameraIn(int pane) const
    {
        CPlayStatusBean status;
        Service()->AvPlayGetStatus(m_oWindows[static_cast<size_t>(pane)], status);
        return status.m_nPlayStatus == 0 ? 0 : status.m_ullCameraId;
    }

    int RunTask(const std::list<unsigned long long>& cameras)
    {
        Runner runner;
        runner.StartLiveTask(new AlarmViewPlayThread(kAlarmScreen, cameras, kFourPanes));
        EXPECT_TRUE(WaitUntil([&] { return !runner.IsBusy(); }));
        return runner.result;
    }

    std::array<int, kPanes> m_oHandles{};
    std::array<void*, kPanes> m_oWindows{};
};

TEST_F(AlarmViewTaskTest, TheTaskStopsTheScreenAndPlaysTheList)
{
    const unsigned long long before = Camera(m_nFront, m_oChannels[0]);
    ASSERT_TRUE(WaitUntil([&] {
        VSIM_Advance(40);
        return Service()->AvRealPlay(before, m_oWindows[9], 0) == 0;
    }));
    ASSERT_EQ(CameraIn(9), before);

    const std::list<unsigned long long> listed = {Camera(m_nFront, m_oChannels[1]), Camera(m_nBack, m_nLobby)};
    EXPECT_EQ(RunTask(listed), 0);
    EXPECT_EQ(CameraIn(9), 0ULL) << "the screen was stopped first";
    EXPECT_TRUE(WaitUntil([&] {
        VSIM_Advance(40);
        return CameraIn(0) == listed.front() && CameraIn(1) == listed.back();
    }));

    // An empty list still stops the screen.
    EXPECT_EQ(RunTask({}), 0);
    EXPECT_EQ(CameraIn(0), 0ULL);
    EXPECT_EQ(CameraIn(1), 0ULL);
}

TEST_F(AlarmViewTaskTest, TheWorkerQueuesEachStartToItsPane)
{
    QWidget host;
    std::array<VideoPlay*, kPanes> panes{};
    std::array<void*, kPanes> windows{};
    for (int i = 0; i < kPanes; ++i) {
        panes[static_cast<size_t>(i)] = new VideoPlay(true, i, kAlarmScreen, &host);
        windows[static_cast<size_t>(i)] = panes[static_cast<size_t>(i)]->GetPlayWnd();
    }
    Service()->AvSetScreenWnd(kAlarmScreen, windows.data());
    const auto cameraIn = [&](int pane) {
        CPlayStatusBean status;
        Service()->AvPlayGetStatus(windows[static_cast<size_t>(pane)], status);
        return status.m_nPlayStatus == 0 ? 0ULL : status.m_ullCameraId;
    };

    GroupPlayViewThread worker;
    ASSERT_EQ(worker.SetPanes(panes.data(), kPanes), 0);
    QThread thread;
    worker.moveToThread(&thread);
    thread.start();
    // The worker goes to its thread and comes back by blocking queued calls, ordered by Qt unseen by
    // the race checker: both ways are marked.
    const auto onWorkerThread = [&worker](std::function<void()> call) {
        const bool called = QMetaObject::invokeMethod(&worker, HandOver([&worker, call] {
            call();
            MarkHandedOver(&worker);
        }),
                                                      Qt::BlockingQueuedConnection);
        MarkTakenOver(&worker);
        return called;
    };
    const auto run = [&] { ASSERT_TRUE(onWorkerThread([&worker] { worker.groupPlayView(); })); };

    // Nothing listed: nothing starts.
    run();
    QApplication::processEvents();
    for (int i = 0; i < kPanes; ++i) {
        EXPECT_EQ(cameraIn(i), 0ULL) << i;
    }

    const QList<unsigned long long> listed = {Camera(m_nFront, m_oChannels[2]), Camera(m_nBack, m_nLobby)};
    worker.SetCameras(listed);
    run();
    // The worker has returned, but no pane was touched from its thread: the starts wait for this one.
    EXPECT_EQ(cameraIn(0), 0ULL);
    EXPECT_TRUE(WaitUntil([&] {
        VSIM_Advance(40);
        return cameraIn(0) == listed[0] && cameraIn(1) == listed[1];
    }));
    EXPECT_EQ(cameraIn(2), 0ULL);

    // Back to this thread before its own ends, so that it is destroyed where it lives.
    QThread* const home = QThread::currentThread();
    onWorkerThread([&worker, home] { worker.moveToThread(home); });
    thread.quit();
    thread.wait();
}

}  // namespace
