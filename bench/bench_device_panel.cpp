// The device tree panel under a login storm: 256 simulated cameras, each a device of the panel's one
// kind. Prints the milliseconds of one build (median of five), then what a storm costs: every device
// taken offline and back online (about 512 device events) and 256 events posted at once from a
// notifying thread, each with the number of builds it caused. Without coalescing every event was a
// build. Run by hand: bench_device_panel [devices].

#include "api/api_service.h"
#include "gui/devices/device_panel.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "support/vym_gui_env.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The build is timed five times and the sorted middle entry, index 2, is reported, so one slow run
// does not move the result.
constexpr int kRuns = 5;
constexpr int kCameraKind = 0;
constexpr int kLoginBoundMs = 120000;
int g_nDevices = 256;

std::string Key(int i)
{
    // The simulator's device key, e.g. 7 gives "c7"; the storm uses the same key to take that
    // device offline and online.
    return "c" + std::to_string(i);
}

std::string Address(int i)
{
    return "127.0." + std::to_string(40 + i / 200) + "." + std::to_string(1 + i % 200);
}

std::string SimulationJson()
{
    // One entry per device with a comma before every entry but the first; each entry's address
    // matches the one SetUp later adds to the service.
    std::string json = R"({"devices": [)";
    for (int i = 0; i < g_nDevices; ++i) {
        json += (i == 0 ? "" : ",");
        json += R"({"key": ")" + Key(i) + R"(", "address": ")" + Address(i) +
                R"(", "port": 8000, "kind": 1, "class": "IPC",
                    "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
                    "channels": [{"number": 1, "streams": [{"w": 176, "h": 144, "fps": 1}]}]})";
    }
    return json + "]}";
}

class DevicePanelBench : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure())
            return;
        char error[256] = {};
        // The simulation is loaded before login and before devices are added.
        ASSERT_EQ(VSIM_LoadConfigText(SimulationJson().c_str(), error, sizeof(error)), 1) << error;
        ASSERT_EQ(VSIM_SetManualClock(0), 1);
        ASSERT_EQ(LoginAdmin(), 0);
        for (int i = 0; i < g_nDevices; ++i) {
            CDeviceBean device = SimDevice("Camera " + std::to_string(i), Address(i), kCameraKind);
            ASSERT_EQ(Service()->DevAddElement(device, -1), 0);
            // The id is read back from the bean after DevAddElement; OnlineCount polls the service
            // by these ids.
            m_oIds.push_back(device.m_nDevId);
        }
        // The panel is only built once every camera reports state 0; the streamed count shows how
        // far the logins got if the 120 s bound passes.
        ASSERT_TRUE(WaitUntil([&] { return OnlineCount() == g_nDevices; }, kLoginBoundMs)) << OnlineCount();
    }

    int OnlineCount() const
    {
        // Counts devices whose lookup succeeds with state 0; a failed lookup counts as not online.
        int online = 0;
        for (int id : m_oIds) {
            CDeviceBean device;
            if (Service()->DevGetElement(id, device) == 0 && device.m_nState == 0)
                ++online;
        }
        return online;
    }

    std::vector<int> m_oIds;
};

TEST_F(DevicePanelBench, LoginStorm)
{
    DevicePanel panel;
    // The first build and drained events fall outside the timing, so the timed runs rebuild an
    // already initialised panel.
    panel.InitPanel(true, {kCameraKind});
    DrainEvents();

    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        panel.InitPanel(true, {kCameraKind});
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double buildMs = times[times.size() / 2];

    // Every device drops out and logs in again.
    QSignalSpy reported(&panel, &DevicePanel::report_event);
    // The spies are attached after the timed builds, so those five builds are not counted.
    QSignalSpy built(&panel, &DevicePanel::tree_built);
    QElapsedTimer storm;
    storm.start();
    for (int i = 0; i < g_nDevices; ++i)
        VSIM_SetDeviceOnline(Key(i).c_str(), 0);
    ASSERT_TRUE(WaitUntil([&] { return OnlineCount() == 0; }, kLoginBoundMs));
    for (int i = 0; i < g_nDevices; ++i)
        VSIM_SetDeviceOnline(Key(i).c_str(), 1);
    ASSERT_TRUE(WaitUntil([&] { return OnlineCount() == g_nDevices; }, kLoginBoundMs));
    // Drained so builds queued by the last state changes reach the spy before the counts are read.
    DrainEvents();
    const double stormMs = static_cast<double>(storm.nsecsElapsed()) / 1e6;
    const int stormEvents = reported.count();
    const int stormBuilds = built.count();

    // As many events as devices, queued before the GUI thread gets to them.
    reported.clear();
    built.clear();
    QElapsedTimer burst;
    burst.start();
    // Update is called from a non-GUI thread, and the thread is joined before the wait, so all
    // events are posted before the GUI thread handles any of them.
    std::thread notifier([&] {
        for (int id : m_oIds)
            panel.Update(CEventBean(0, id, 0, 0, 0));
    });
    notifier.join();
    ASSERT_TRUE(WaitUntil([&] { return built.count() >= 1; }));
    DrainEvents();
    const double burstMs = static_cast<double>(burst.nsecsElapsed()) / 1e6;

    std::printf("device panel: %d devices, one build %.2f ms\n", g_nDevices, buildMs);
    std::printf("login storm: %d events, %d builds (%.0f ms of builds), storm took %.0f ms\n", stormEvents, stormBuilds,
                stormBuilds * buildMs, stormMs);
    std::printf("one pass: %d events, %d builds in %.2f ms (one build per event: about %.0f ms)\n",
                static_cast<int>(reported.count()), static_cast<int>(built.count()), burstMs,
                reported.count() * buildMs);
    std::fflush(stdout);
    // The burst must collapse into a single build and the storm into fewer builds than events.
    EXPECT_EQ(built.count(), 1);
    EXPECT_LT(stormBuilds, stormEvents);
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        g_nDevices = std::max(1, std::min(1000, std::atoi(argv[1])));
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The folder lives until main returns, so it outlasts every test, and its path is set before
    // QApplication is created.
    QTemporaryDir processDir;
    qputenv("VYM_APP_DIR", processDir.path().toUtf8());
    QApplication app(argc, argv);
    UrlRecorder::Install();
    return RUN_ALL_TESTS();
}
