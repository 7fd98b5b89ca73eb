#pragma once

// A fresh program folder with the SDK stand-in loaded from a simulation file written here, the
// SDK started through the wrapper, and at the end the SDK shut down through the wrapper with
// nothing left open.

#include "common/common_log.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "support/vym_test_env.h"

#include "vodrel_sim.h"

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

// Simulated devices of these tests; every address is a loopback address.
constexpr const char* kSimCameraAddress = "127.0.0.21";
constexpr const char* kSimRecorderAddress = "127.0.0.22";
constexpr int kSimRecorderPort = 8000;
constexpr const char* kSimUser = "admin";
constexpr const char* kSimPassword = "sim-pass";

inline const char* SimulationJson()
{
    return R"({
  "devices": [
    {"key": "cam", "address": "127.0.0.21", "port": 80, "kind": 1, "class": "IPC",
     "model": "VC-220@IPC@extra", "serial": "SN-CAM", "version": "V1.0", "mac": "00:11:22:33:44:55",
     "users": [{"name": "admin", "password": "sim-pass"}],
     "channels": [{"number": 1, "loss_per_10000": 2500, "ptz": true,
                   "streams": [{"w": 1920, "h": 1088, "fps": 25, "kbps": 4096, "fmt": 2},
                               {"w": 640, "h": 360, "fps": 15, "kbps": 512, "fmt": 0}]}]},
    {"key": "nvr", "address": "127.0.0.22", "port": 8000, "kind": 101, "class": "NVR", "model": "VR-3104",
     "users": [{"name": "admin", "password": "sim-pass"}],
     "channels": [{"number": 1}, {"number": 2}, {"number": 3}]},
    {"key": "dec", "address": "127.0.0.23", "port": 80, "kind": 1, "class": "DC", "model": "VD-1@DEC",
     "users": [{"name": "admin", "password": "sim-pass"}]},
    {"key": "far", "address": "127.0.1.9", "port": 80, "kind": 1,
     "users": [{"name": "admin", "password": "sim-pass"}]}
  ]
})";
}

class VodrelSimTest : public AppDirTest
{
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        // The log thread starts once per process (a slow start); each test logs into its own folder.
        static const bool logStarted = CLogThread::GetInstance()->StartLogThread() == 0;
        ASSERT_TRUE(logStarted);
        QDir().mkpath(AppPath("log"));
        CLogThread::GetInstance()->SetLogParam(LOG_LEVEL_DEBUG, (AppPath("log") + "/").toUtf8().constData());
        VSIM_Reset();
        const QString path = AppPath("vodrelsim.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SimulationJson());
        file.close();
        char error[256] = {};
        ASSERT_EQ(VSIM_LoadConfigFile(path.toUtf8().constData(), error, sizeof(error)), 1) << error;
        ASSERT_EQ(VSIM_SetManualClock(1), 1);
        ASSERT_EQ(Sdk()->InitInstance(), 0);
    }

    void TearDown() override
    {
        VSIM_ClearFaults();
        Sdk()->ExitInstance();
        VSIM_Stats stats{};
        VSIM_GetStats(&stats);
        EXPECT_EQ(stats.nLeakedAtCleanup, 0);
        EXPECT_EQ(stats.nLoginsOpen, 0);
        EXPECT_EQ(stats.nLiveOpen, 0);
        EXPECT_EQ(stats.nFileOpen, 0);
        VSIM_Reset();
        AppDirTest::TearDown();
    }

    static CVodrelSdkUtil* Sdk() { return CVodrelSdkUtil::GetInstance(); }

    // A login handle block of the simulated camera or recorder.
    void* Login(const char* address = kSimCameraAddress, int port = 80)
    {
        void* block = nullptr;
        EXPECT_EQ(Sdk()->VODREL_Login(kSimUser, kSimPassword, address, port, &block), 0);
        return block;
    }

    // A live stream of the camera's channel 1.
    long long OpenLive(void* block, int stream = 0)
    {
        tagVODRELPriviewInfo request{};
        request.nChannel = 1;
        request.nStreamIndex = stream;
        request.nProtocol = VODREL_PROTOCOL_TCP;
        long long handle = 0;
        EXPECT_EQ(Sdk()->VODREL_RealPlay(block, &request, nullptr, nullptr, &handle), 0);
        return handle;
    }

    static void AddFault(const char* function, int error, int count = 1)
    {
        VSIM_Fault fault{};
        fault.pszFunction = function;
        fault.nError = error;
        fault.nCount = count;
        ASSERT_EQ(VSIM_AddFault(&fault), 1);
    }

    static std::string Journal()
    {
        std::vector<char> text(static_cast<size_t>(VSIM_GetJournal(nullptr, 0)) + 1);
        VSIM_GetJournal(text.data(), static_cast<int>(text.size()));
        return std::string(text.data());
    }

    QString LogPath() const { return AppPath("log/VYM00.log"); }
};
