// Live play of 64 simulated streams through the play controls: frames taken out of the panes'
// queues per second of process CPU time, and CPU time per frame.

#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_session.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"

#include <QFile>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One recorder channel, one camera row and one play pane per stream.
constexpr int kStreams = 64;
constexpr int kFrames = 250;  // per stream
constexpr int kFps = 25;
// 40 ms per step; 250 steps are 10 s of simulated time, about one 25 fps frame per stream per
// step.
constexpr int kStepMs = 1000 / kFps;
constexpr int kGroup = 1;
// Camera ids run 100 to 163; pane i plays id 100 + i on recorder channel i + 1.
constexpr int kFirstCamId = 100;

// One recorder at the cameras' address with a small stream on every channel.
std::string SimulationJson()
{
    // Channels are numbered 1 to 64, each with one small 64 x 36 stream, all under the single
    // recorder "nvr" at the cameras' address and port.
    std::string channels;
    for (int n = 1; n <= kStreams; ++n) {
        channels += (n > 1 ? ",\n" : "") + std::string("{\"number\": ") + std::to_string(n) +
                    ", \"streams\": [{\"w\": 64, \"h\": 36, \"fps\": 25, \"kbps\": 256, \"fmt\": 0}]}";
    }
    return std::string("{\"devices\": [{\"key\": \"nvr\", \"address\": \"") + kCamNvrAddress +
           "\", \"port\": " + std::to_string(kCamNvrPort) +
           ", \"kind\": 101, \"users\": [{\"name\": \"admin\", \"password\": \"pw-dev\", \"admin\": true}], "
           "\"channels\": [" +
           channels + "]}]}";
}

class LiveBench : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The simulation is written to a file in the program folder and loaded from there.
        const QString path = AppPath("benchsim.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SimulationJson().c_str());
        file.close();
        char error[256] = {};
        ASSERT_EQ(VSIM_LoadConfigFile(path.toUtf8().constData(), error, sizeof(error)), 1) << error;
        ASSERT_EQ(VSIM_SetManualClock(1), 1);

        InsertGroup(kGroup, "Bench");
        std::vector<std::pair<int, int>> cameras;
        for (int i = 0; i < kStreams; ++i) {
            const int id = kFirstCamId + i;
            ASSERT_EQ(InsertRow(MakeDevice(id, 49, kCamNvrAddress, kCamNvrId)), 0);
            InsertMember(kGroup, id, "cam" + std::to_string(i + 1));
            cameras.emplace_back(kGroup, id);
        }
        // The viewer logs in with every (group, camera) pair; the group cache is cleared and the
        // manager created only after the rows and login exist.
        LogInViewer(cameras);
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
    }

    void TearDown() override
    {
        // Each window's play control is detached before the user and the group manager go away.
        for (void* window : m_oWindows) {
            CPlayManager::GetInstance()->DetachPlayCtrl(window);
        }
        CSession::ClearCurrentUser();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    std::unique_ptr<TestGroupManager> m_pGroups;
    std::vector<void*> m_oWindows;
};

}  // namespace

TEST_F(LiveBench, SixtyFourStreams)
{
    std::vector<CPlayCtrl*> panes;
    for (int i = 0; i < kStreams; ++i) {
        LoggedInCamera(i + 1, kFirstCamId + i);
        m_oWindows.push_back(Window(1000 + i));
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(m_oWindows.back());
        ASSERT_NE(pane, nullptr);
        // The message names the stream whose start failed.
        ASSERT_EQ(pane->StartPlay(kGroup, kFirstCamId + i, m_oWindows.back(), 0), 0) << "stream " << i;
        panes.push_back(pane);
    }

    long long taken = 0;
    VideoData frame;
    // std::clock gives process CPU time, taken alongside wall time.
    const std::clock_t start = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int step = 0; step < kFrames; ++step) {
        ASSERT_EQ(VSIM_Advance(kStepMs), 1);
        for (CPlayCtrl* pane : panes) {
            // Each pane's queue is emptied every step, until a dequeue yields a frame with nValid
            // not 1.
            for (pane->DequeueVideoData(frame); frame.nValid == 1; pane->DequeueVideoData(frame)) {
                ++taken;
            }
        }
    }
    const double cpu = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The simulator's delivered count is printed beside the frames taken, so the two can be
    // compared.
    const long long delivered = Stats().llFramesDelivered;

    for (CPlayCtrl* pane : panes) {
        EXPECT_EQ(pane->StopPlay(1), 0);
    }
    EXPECT_GT(taken, 0);
    // Rates are printed as 0 when wall time or frames taken are zero, avoiding division by zero.
    std::printf(
        "bench_live: %d streams x %d steps of %d ms: %lld frames delivered, %lld taken, %.3f s wall, "
        "%.0f frames/s, %.3f s CPU, %.2f us CPU/frame\n",
        kStreams, kFrames, kStepMs, delivered, taken, wall, wall > 0 ? static_cast<double>(taken) / wall : 0.0, cpu,
        taken > 0 ? cpu * 1e6 / static_cast<double>(taken) : 0.0);
}
