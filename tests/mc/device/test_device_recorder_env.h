#pragma once

// The recorder kind against the SDK stand-in: a simulation of two recorders and a cloud account
// written by the fixture, the stand-in's clock stopped at a fixed time, and helpers to put a
// recorder and its channel cameras in the registry.

#include "test_device_manager_env.h"

#include "api/api_service.h"
#include "mc/alarm/mc_alarmhandle.h"
#include "mc/cloud/mc_ddnsclient.h"
#include "mc/device/mc_loginblock.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_alarm.h"
#include "support/vym_cloud_standin.h"
#include "support/vym_service_env.h"
#include "util/api_util.h"

#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

constexpr const char* kRecAddress = "127.0.0.61";   // "nvr": 4 channels, disks, switches, recordings
constexpr const char* kBareAddress = "127.0.0.62";  // "bare": one channel, no disks
constexpr int kRecPort = 8000;
constexpr const char* kRecPassword = "pw-rec";
constexpr const char* kCloudName = "VS-NVR-0061";         // the cloud's name of "nvr"
constexpr const char* kCloudOfflineName = "VS-NVR-0062";  // the cloud's name of "bare", listed offline
constexpr const char* kCloudDevicePassword = "p&w+d%";    // characters that end a query value
// 2024-03-01 00:00:00 UTC: the recordings of channel 1 lie on the three days after it.
constexpr long long kDayOne = 1709251200;
constexpr long long kSimNowMs = (kDayOne + 4 * 86400) * 1000;

inline std::string RecorderSimulationJson()
{
    const auto at = [](long long offset) { return std::to_string(kDayOne + offset); };
    return std::string(R"({"devices": [
  {"key": "nvr", "address": "127.0.0.61", "port": 8000, "http_port": 8080, "kind": 101, "class": "NVR",
   "model": "VR-3104@4CH@rev", "serial": "SN-NVR-61", "version": "V2.1", "mac": "00:11:22:33:44:61",
   "users": [{"name": "admin", "password": "pw-rec", "admin": true},
             {"name": "viewer", "password": "pw-rec", "admin": false}],
   "zone_index": 27, "ntp": {"on": false, "server": "127.0.0.1"},
   "switch_in": ["Input 1", "AlarmIn_D1_1", "Door", "Input 2"],
   "switch_out": ["Siren", "AlarmOut_D1_1", "Light"],
   "disks": [{"id": 1, "total": 953869, "free": 400000, "status": 3},
             {"id": 2, "total": 1000, "free": 10, "status": 5}],
   "channels": [
     {"number": 1, "streams": [{"w": 1920, "h": 1088, "fps": 25}, {"w": 640, "h": 360, "fps": 15},
                               {"w": 352, "h": 288, "fps": 10}],
      "records": [{"begin": )") +
           at(0) + R"(, "end": )" + at(600) + R"(, "event": 1},
                  {"begin": )" +
           at(3600) + R"(, "end": )" + at(3900) + R"(, "event": 3},
                  {"begin": )" +
           at(86400 + 7200) + R"(, "end": )" + at(86400 + 7500) + R"(, "event": 7},
                  {"begin": )" +
           at(2 * 86400 + 100) + R"(, "end": )" + at(2 * 86400 + 400) + R"(, "event": 2}]},
     {"number": 2, "ptz": true, "track": true, "streams": [{"w": 640, "h": 360, "fps": 25}]},
     {"number": 3, "status": 0},
     {"number": 4, "status": 2}]},
  {"key": "bare", "address": "127.0.0.62", "port": 8000, "kind": 101,
   "users": [{"name": "admin", "password": "pw-rec", "admin": true}], "disks": [], "channels": [{"number": 1}]}],
 "cloud": {"accounts": [{"user": "demo", "password": "pw-cloud"}],
           "devices": [{"name": "VS-NVR-0061", "password": "p&w+d%", "device": "nvr", "reg_code": "RC61",
                        "online": true},
                       {"name": "VS-NVR-0062", "password": "pw", "device": "bare", "reg_code": "RC62",
                        "online": false}]}
})";
}

// Collects the alarm traps that reach the alarm pipeline.
class RecorderTrapLog : public NotifyLog<CAlarmTrapBean>
{
public:
    // "type/level" texts, sorted: each alarm runs as its own pool task, in no fixed order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const CAlarmTrapBean& trap : Items()) {
            out.push_back(std::to_string(trap.m_nAlarmType) + "/" + std::to_string(trap.m_nAlarmLevel));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<CAlarmTrapBean> Traps() const { return Items(); }
};

class RecorderTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        const QString path = SimulationPath();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SimulationJson().c_str());
        file.close();
        char error[256] = {};
        ASSERT_EQ(VSIM_LoadConfigFile(path.toUtf8().constData(), error, sizeof(error)), 1) << error;
        ASSERT_EQ(VSIM_SetManualClock(1), 1);
        ASSERT_EQ(VSIM_SetNow(kSimNowMs), 1);
        CAlarmHandleThread::AttachAlarmTrapObserver(&m_oTraps);
    }

    void TearDown() override
    {
        m_oService.Stop();
        m_pRecorder.reset();
        CAlarmHandleThread::DetachAlarmTrapObserver(&m_oTraps);
        m_oTraps.Settle();
        CDdnsClient::GetInstance()->Logout();
        CDdnsClient::GetInstance()->m_hCloud = nullptr;
        VSIM_ClearFaults();
        DeviceTest::TearDown();
    }

    // The simulated devices, loaded before anything logs in.
    virtual std::string SimulationJson() const { return RecorderSimulationJson(); }

    static CDeviceBean RecorderRecord(int id, int type = 48, const char* address = kRecAddress)
    {
        CDeviceBean record = MakeDevice(id, type, address, -1, kRecPort);
        record.m_strPswd = kRecPassword;
        return record;
    }

    // A recorder object of the test's own, outside the registry; its login runs on this thread.
    CVodrelDevice& Recorder(const CDeviceBean& record)
    {
        m_pRecorder = std::make_unique<CVodrelDevice>();
        m_pRecorder->SetDevInfo(record);
        m_pRecorder->GetEventSubject().Attach(&m_oEvents);
        return *m_pRecorder;
    }

    // A recorder in the registry, logged in by its login thread.
    CVodrelDevice* RegisteredRecorder(int id)
    {
        CDeviceBean record = RecorderRecord(id);
        EXPECT_EQ(Manager().AddMemElement(record), 0);
        auto* recorder = dynamic_cast<CVodrelDevice*>(CDevManager::GetDevice(id).Get());
        EXPECT_NE(recorder, nullptr);
        EXPECT_TRUE(WaitUntil([recorder] { return recorder != nullptr && recorder->GetState() == 0; }));
        // The rest of the login (channels, events) runs on the login thread: let it finish.
        if (recorder != nullptr) {
            recorder->GetKeepAliveThread().wait();
        }
        return recorder;
    }

    // A channel camera of a registered recorder.
    void RegisterCamera(int id, int recorder, int channel)
    {
        CDeviceBean record = MakeDevice(id, 49, kRecAddress, recorder, kRecPort);
        record.m_strDevCode = CDevice::MakeCamCode(recorder, std::to_string(channel));
        ASSERT_EQ(Manager().AddMemElement(record), 0);
        // A login thread still running at the end would hold the recorder while the registry goes.
        CDevManager::GetDevice(id)->GetKeepAliveThread().wait();
    }

    QString SimulationPath() const { return AppPath("recordersim.json"); }

    // The cloud stand-in over the simulation's "cloud" section, the client pointed at it.
    void StartCloud()
    {
        ASSERT_TRUE(m_oCloud.Start());
        ASSERT_TRUE(m_oCloud.LoadSimulation(SimulationPath()));
        ASSERT_EQ(CDdnsClient::GetInstance()->Initialize(m_oCloud.CloudHost()), 0);
        CDdnsClient::GetInstance()->Logout();
    }

    // The account "demo" logged in through the client, which also opens the SDK's cloud login.
    void LogInCloudAccount()
    {
        StartCloud();
        ASSERT_EQ(CDdnsClient::GetInstance()->Login("demo", "pw-cloud"), 0);
        ASSERT_NE(CDdnsClient::GetInstance()->m_hCloud.load(), nullptr);
    }

    static int Logins(const char* key) { return VSIM_GetDeviceLogins(key); }

    // The facade started afresh over the rows stored so far.
    void StartService() { ASSERT_EQ(m_oService.Start(), 0); }

    // The clean-up takes the start's devices out again, and with them their logins; workers of
    // the service (channel imports, reports) finish first.
    void StopService() { m_oService.Stop(); }

    static std::string Journal()
    {
        std::vector<char> text(static_cast<size_t>(VSIM_GetJournal(nullptr, 0)) + 1);
        VSIM_GetJournal(text.data(), static_cast<int>(text.size()));
        return std::string(text.data());
    }

    static void AddFault(const char* function, int error, int count = 1, int after = 0)
    {
        VSIM_Fault fault{};
        fault.pszFunction = function;
        fault.nError = error;
        fault.nCount = count;
        fault.nAfterCalls = after;
        ASSERT_EQ(VSIM_AddFault(&fault), 1);
    }

    CCloudStandIn m_oCloud;
    std::unique_ptr<CVodrelDevice> m_pRecorder;
    EventLog m_oEvents;
    RecorderTrapLog m_oTraps;
    ServiceRun m_oService;
};
