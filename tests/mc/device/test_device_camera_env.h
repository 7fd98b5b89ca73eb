#pragma once

// Channel cameras of a simulated recorder. The recorder and its cameras are put into the registry
// directly, without login threads, so that every login and logout in a test is one the test makes.

#include "common/common_pooljob.h"
#include "mc/alarm/mc_alarmhandle.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "records/api_data_alarm.h"
#include "test_device_manager_env.h"

#include <QThreadPool>

#include <cstdio>

#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

constexpr const char* kCamNvrAddress = "127.0.0.61";
constexpr int kCamNvrId = 1;
constexpr int kCamNvrPort = 8000;
constexpr const char* kCamIpcAddress = "127.0.0.62";  // a single-channel camera, served as a recorder of type 0
constexpr int kCamIpcId = 2;

// Channel 1 two streams; 2 PTZ with presets, two cruises and a recorded track; 3 offline; 4 PTZ
// with a track that is supported but not recorded yet.
inline const char* CameraSimulationJson()
{
    return R"({"devices": [
  {"key": "nvr", "address": "127.0.0.61", "port": 8000, "kind": 101,
   "users": [{"name": "admin", "password": "pw-dev", "admin": true}],
   "switch_in": ["D1_1", "Gate D1_2", "D11_1", "D2_1"], "switch_out": ["D1_Siren", "D2_Siren"],
   "channels": [
     {"number": 1, "streams": [{"w": 1920, "h": 1080, "fps": 25, "kbps": 4096, "fmt": 2},
                               {"w": 640, "h": 360, "fps": 15, "kbps": 512, "fmt": 0}]},
     {"number": 2, "ptz": true, "presets": [{"id": 5, "name": "Five"}, {"id": 2, "name": "Two"}, {"id": 9, "name": "Nine"}],
      "cruises": [{"id": 3, "name": "Three", "points": [{"preset": 2, "dwell": 5, "speed": 2}, {"preset": 5, "dwell": 7, "speed": 2}]},
                  {"id": 1, "name": "One", "points": [{"preset": 9, "dwell": 3, "speed": 2}]}],
      "track": "Track1"},
     {"number": 3, "status": 0},
     {"number": 4, "ptz": true, "track": true}]},
  {"key": "ipc", "address": "127.0.0.62", "port": 80, "kind": 1,
   "users": [{"name": "admin", "password": "pw-dev", "admin": true}]}
]})";
}

// Collects the alarms that reach the alarm handling; safe from any thread.
class TrapLog : public NotifyLog<CAlarmTrapBean>
{
public:
    std::vector<CAlarmTrapBean> Take()
    {
        // The alarm tasks run on the global pool.
        WaitForPool(QThreadPool::globalInstance());
        return TakeItems();
    }
};

class CameraTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        const QString path = AppPath("camerasim.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CameraSimulationJson());
        file.close();
        char error[256] = {};
        ASSERT_EQ(VSIM_LoadConfigFile(path.toUtf8().constData(), error, sizeof(error)), 1) << error;
        ASSERT_EQ(VSIM_SetManualClock(1), 1);
        Manager();
        CDevice::RegPlayerEvent(&m_oStreamEvents);
    }

    void TearDown() override
    {
        CDevice::UnRegPlayerEvent(&m_oStreamEvents);
        DeviceTest::TearDown();
    }

    // Registers a device object; the registry's reference is the one it was made with.
    static void Register(CDevice* device)
    {
        std::unique_lock<std::shared_mutex> lock(CDevManager::sm_oRwLock);
        CDevManager::sm_oDevMap[device->GetDevId()] = device;
    }

    static CVodrelDevice* AddRecorder(int id = kCamNvrId, int type = 48, const char* address = kCamNvrAddress,
                                      int port = kCamNvrPort)
    {
        auto* recorder = new CVodrelDevice();
        recorder->SetDevInfo(MakeDevice(id, type, address, -1, port));
        Register(recorder);
        return recorder;
    }

    static CVodrelCamera* AddCamera(int id, int channel, int type = 49, int recorderId = kCamNvrId)
    {
        auto* camera = new CVodrelCamera();
        CDeviceBean record = MakeDevice(id, type, kCamNvrAddress, recorderId);
        record.m_strDevCode = CDevice::MakeCamCode(recorderId, std::to_string(channel));
        record.m_strName = "cam" + std::to_string(channel);
        camera->SetDevInfo(record);
        Register(camera);
        return camera;
    }

    // The recorder logged in and a camera of the channel logged in through it.
    CVodrelCamera* LoggedInCamera(int channel, int id = 10)
    {
        if (m_pRecorder == nullptr) {
            m_pRecorder = AddRecorder();
            EXPECT_EQ(m_pRecorder->Login(), 0);
        }
        CVodrelCamera* camera = AddCamera(id, channel);
        EXPECT_EQ(camera->Login(), 0);
        return camera;
    }

    static VSIM_Stats Stats()
    {
        VSIM_Stats stats{};
        VSIM_GetStats(&stats);
        return stats;
    }

    static std::string Journal()
    {
        std::vector<char> text(static_cast<size_t>(VSIM_GetJournal(nullptr, 0)) + 1);
        VSIM_GetJournal(text.data(), static_cast<int>(text.size()));
        return std::string(text.data());
    }

    // A recording of the channel that the stand-in plays by its name.
    static CRecordBean Recording(int channel)
    {
        const long long now = VSIM_Now() / 1000;
        CRecordBean record;
        char name[64];
        std::snprintf(name, sizeof(name), "ch%02d_%lld_%lld_e1.vsr", channel, now - 3600, now - 1800);
        record.m_oUrl.m_strFileName = name;
        record.m_nBeginTime = static_cast<int>(now - 3600);
        record.m_nEndTime = static_cast<int>(now - 1800);
        return record;
    }

    static void* Window(int n) { return reinterpret_cast<void*>(static_cast<quintptr>(0x1000 + n)); }
    static CPlayCtrl* PaneOf(int n) { return CPlayManager::GetInstance()->GetPlayCtrl(Window(n)); }

    // The device each pane of the first windows plays, -1 for an idle or missing pane, up to the
    // last one playing.
    static std::vector<int> PlayingDevices(int panes)
    {
        std::vector<int> out;
        for (int n = 0; n < panes; ++n) {
            CPlayCtrl* pane = PaneOf(n);
            const bool playing = pane != nullptr && pane->GetCurrentStreamHandle() != -1;
            out.push_back(playing ? pane->GetCurrentDevId() : -1);
        }
        while (!out.empty() && out.back() == -1) {
            out.pop_back();
        }
        return out;
    }

    CVodrelDevice* m_pRecorder = nullptr;
    EventLog m_oStreamEvents;  // stream-off reports of every camera
};
