// The alarm video page's play tasks over the shared camera tree set: the screen task stops screen 5
// and plays the listed cameras in its windows.
#include "gui/pane/alarm_view_play_thread.h"

#include "api/api_data_record.h"
#include "api/api_service.h"
#include "gui/common/wait_task_widget.h"
#include "vodrel_sim.h"
#include "../common/test_group_panel_env.h"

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

}  // namespace
