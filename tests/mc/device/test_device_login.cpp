// Device objects and their login-retry thread against the SDK stand-in.

#include "test_device_manager_env.h"

#include "common/common_pooljob.h"
#include "mc/alarm/mc_alarmhandle.h"
#include "mc/device/mc_keepalivethread.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/users/mc_sysconfig.h"

#include <cstdint>

namespace {

// Builds a device of unknown kind from the record and, when a log is given, attaches it before any
// login so that every event is captured.
std::unique_ptr<CUnknowDevice> NewDevice(const CDeviceBean& record, EventLog* log)
{
    auto device = std::make_unique<CUnknowDevice>();
    device->SetDevInfo(record);
    if (log != nullptr) {
        device->GetEventSubject().Attach(log);
    }
    return device;
}

// Renders an address as decimal text, the form the login handle takes after "id:" in type 32
// events.
std::string Pointer(const void* pointer)
{
    return std::to_string(static_cast<long long>(reinterpret_cast<quintptr>(pointer)));
}

// Traps are delivered from the global thread pool's workers, so both the append and the read are
// locked.
class TrapLog : public IObserver<CAlarmTrapBean>
{
public:
    void Update(const CAlarmTrapBean& trap) override
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oDevices.push_back(trap.m_nDevId);
    }
    std::vector<int> Devices() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oDevices;
    }

private:
    mutable std::mutex m_oMutex;
    std::vector<int> m_oDevices;
};

}  // namespace

TEST_F(DeviceTest, UnknownDeviceLearnsItsKindAndGivesItsLoginBack)
{
    const struct {
        const char* key;
        const char* address;
        int port;
        int type;
    } cases[] = {{"ipc1", kDevIpcAddress, 80, 0}, {"ptz1", kDevPtzAddress, 80, 0}, {"nvr1", kDevNvrAddress, 8000, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EventLog log;
        auto device = NewDevice(MakeDevice(5, -1, c.address, -1, c.port), &log);
        ASSERT_EQ(device->Login(), 0);
        ASSERT_NE(device->GetLoginHandle(), nullptr);
        const CDeviceBean record = device->GetDevInfo();
        EXPECT_EQ(record.m_nDevType, c.type);
        EXPECT_EQ(record.m_nState, 0);
        EXPECT_EQ(record.m_strRealIp, c.address);
        // A single type 32 event carries the device id and the login handle, handing the login on
        // to be taken over.
        EXPECT_EQ(log.OfType(32), std::vector<std::string>{"5:" + Pointer(device->GetLoginHandle())});
        EXPECT_EQ(VSIM_GetDeviceLogins(c.key), 1);

        EXPECT_EQ(device->Logout(), 0);
        EXPECT_EQ(device->GetLoginHandle(), nullptr);
        EXPECT_EQ(VSIM_GetDeviceLogins(c.key), 0);
    }
}

TEST_F(DeviceTest, UnservedKindNeverKeepsALogin)
{
    EventLog log;
    // Kind 5 at the odd address: each attempt reaches the SDK yet returns 1, and no login stays
    // open.
    auto device = NewDevice(MakeDevice(6, 5, kDevOddAddress), &log);
    const long long before = LoginCalls();
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(device->Login(), 1);
        EXPECT_EQ(device->GetLoginHandle(), nullptr);
        EXPECT_EQ(VSIM_GetDeviceLogins("odd1"), 0);
    }
    EXPECT_EQ(LoginCalls(), before + 3);
    // After the failed attempts the type is reset to -1 and the state is 2004, and no event is
    // sent.
    EXPECT_EQ(device->GetDevType(), -1);
    EXPECT_EQ(device->GetState(), 2004);
    EXPECT_TRUE(log.Events().empty());
}

TEST_F(DeviceTest, FailedLoginReportsEachNewStateOnceThenLogsIn)
{
    EventLog log;
    auto device = NewDevice(MakeDevice(8, 5, kDevIpcAddress), &log);
    ASSERT_EQ(VSIM_SetDeviceOnline("ipc1", 0), 1);
    EXPECT_EQ(device->Login(), 5000);
    EXPECT_EQ(device->Login(), 5000);
    EXPECT_EQ(device->GetDevType(), -1);
    EXPECT_EQ(device->GetState(), 5000);
    // Both attempts fail with 5000, but the state is reported only once because it did not change.
    EXPECT_EQ(log.OfType(0), std::vector<std::string>{"8:5000"});

    ASSERT_EQ(VSIM_SetDeviceOnline("ipc1", 1), 1);
    ASSERT_EQ(device->Login(), 0);
    EXPECT_EQ(log.OfType(32).size(), 1U);
    // The two events are the 5000 report and the type 32 handover; the return to state 0 is not
    // reported as a type 0 event.
    EXPECT_EQ(log.Events().size(), 2U);
    EXPECT_EQ(device->GetState(), 0);
    EXPECT_EQ(device->GetDevType(), 0);

    // Going away logs the device out; it neither logs in again nor reports.
    device->PreDestroy();
    EXPECT_EQ(device->IsDestroying(), 1);
    EXPECT_EQ(VSIM_GetDeviceLogins("ipc1"), 0);
    const long long calls = LoginCalls();
    // Once destroying, Login returns 0 without calling the SDK.
    EXPECT_EQ(device->Login(), 0);
    EXPECT_EQ(LoginCalls(), calls);
    EXPECT_EQ(device->GetLoginHandle(), nullptr);
    EXPECT_EQ(log.Events().size(), 2U);
}

TEST_F(DeviceTest, RemoteUrlKeepsTheAddressAsStored)
{
    auto named = NewDevice(MakeDevice(9, -1, "localhost"), nullptr);
    EXPECT_EQ(named->GetRemoteUrl(3), QString("http://localhost"));
    auto longName = NewDevice(MakeDevice(10, -1, std::string(300, 'a')), nullptr);
    EXPECT_EQ(longName->GetRemoteUrl(0), QString("http://") + QString(252, 'a'));
    EXPECT_EQ(named->GetPlayer(), nullptr);
    EXPECT_EQ(named->Check(named.get()), 0);
}

TEST(DeviceCodes, CameraCodesAndNames)
{
    // A camera code joins the device id and channel with '#'; a camera name pads the channel to
    // two digits, so 3 gives "03" while 123 stays as it is.
    EXPECT_EQ(CDevice::MakeCamCode(12, "3"), "12#3");
    EXPECT_EQ(CDevice::MakeCamName("Gate", 3), "Gate 03");
    EXPECT_EQ(CDevice::MakeCamName("Gate", 123), "Gate 123");
    const struct {
        const char* code;
        const char* channel;
        int device;
    } cases[] = {{"12#3", "3", 12}, {"17", "17", 17}, {"cam#2", "2", 0}, {"4#5#6", "5#6", 4}, {"", "", 0}};
    for (const auto& c : cases) {
        EXPECT_STREQ(CDevice::GetCamCode(c.code), c.channel) << c.code;
        EXPECT_EQ(CDevice::GetDevIdByCamCode(c.code), c.device) << c.code;
    }
}

TEST(KeepAlivePeriods, PauseFollowsConnectModeAndFailures)
{
    const struct {
        quintptr thread;
        int spread;
    } spreads[] = {{0, 2000}, {5, 7000}, {6, 1000}, {13, 1000}, {1000, 1000 * ((1001 % 7) + 1)}};
    for (const auto& s : spreads) {
        EXPECT_EQ(CKeepAliveThread::RetrySpreadMs(s.thread), s.spread) << s.thread;
    }
    const struct {
        quintptr thread;
        int connMode;
        int failures;
        int period;
    } periods[] = {
        {0, 0, 0, 32000},  {0, 0, 50, 32000},   // reached at its address: the count does not matter
        {5, 1, 0, 17000},  {5, 2, 10, 17000},   // a cloud login, up to 10 failures
        {6, 1, 11, 61000}, {6, 2, 400, 61000},  // a cloud login after more than 10
    };
    for (const auto& p : periods) {
        EXPECT_EQ(CKeepAliveThread::RetryPeriodMs(p.thread, p.connMode, p.failures), p.period)
            << p.thread << " " << p.connMode << " " << p.failures;
    }
    EXPECT_EQ(CKeepAliveThread::kFirstPeriodMs, 3000);
}

TEST_F(DeviceTest, LoginThreadRetriesAnOfflineDeviceUntilToldToStop)
{
    EventLog log;
    auto device = NewDevice(MakeDevice(7, -1, kDevAbsentAddress), &log);
    CKeepAliveThread& thread = device->GetKeepAliveThread();
    // WaitForLogin returns 1 at once when the thread is not running.
    EXPECT_EQ(thread.WaitForLogin(), 1);  // not running: at once

    device->AutoLogin(device.get(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !log.OfType(0).empty(); }));
    const long long calls = LoginCalls();
    // A relogin request ends the pause: the next attempt follows at once.
    thread.ReLogin();
    ASSERT_TRUE(WaitUntil([&] { return LoginCalls() > calls; }));
    EXPECT_EQ(thread.IsKeepAliveRunning(), 1);

    // The thread has finished by the time StopThread returns, and WaitForLogin still gives 1
    // afterwards.
    thread.StopThread();
    EXPECT_TRUE(thread.isFinished());
    EXPECT_EQ(thread.IsKeepAliveRunning(), 0);
    EXPECT_EQ(thread.WaitForLogin(), 1);
    // The same failure is reported once, however often it is retried.
    EXPECT_EQ(log.OfType(0), std::vector<std::string>{"7:5000"});
    EXPECT_EQ(device->GetState(), 5000);

    // A restarted thread forgets the stop and tries again.
    const long long stopped = LoginCalls();
    // The device's ReLogin restarts the stopped thread, which logs in again.
    device->ReLogin();
    ASSERT_TRUE(WaitUntil([&] { return LoginCalls() > stopped; }));
    EXPECT_EQ(thread.IsKeepAliveRunning(), 1);
}

TEST_F(DeviceTest, LoginThreadEndsAfterTheFirstSuccessfulLogin)
{
    EventLog log;
    auto device = NewDevice(MakeDevice(11, -1, kDevIpcAddress), &log);
    const long long calls = LoginCalls();
    // With 1 as the second argument, the state is already 0 and the handle is set when AutoLogin
    // returns.
    device->AutoLogin(device.get(), 1);
    EXPECT_EQ(device->GetState(), 0);
    EXPECT_NE(device->GetLoginHandle(), nullptr);
    // The thread ends by itself after the first success, having made exactly one SDK login call.
    device->GetKeepAliveThread().wait();
    EXPECT_EQ(device->GetKeepAliveThread().IsKeepAliveRunning(), 0);
    EXPECT_EQ(LoginCalls(), calls + 1);
    EXPECT_EQ(log.OfType(32).size(), 1U);

    // A restart logs the old login out before it logs in again: one login stays open.
    device->ReLogin();
    EXPECT_EQ(device->GetKeepAliveThread().WaitForLogin(), 0);
    EXPECT_EQ(VSIM_GetDeviceLogins("ipc1"), 1);
}

TEST_F(DeviceTest, ChannelLoginWaitsForItsRecorder)
{
    constexpr int kNoParent = 999999;
    // A recorder that cannot log in (its own parent is unknown) and one that does.
    CDeviceBean offline = MakeDevice(1, -1, kDevAbsentAddress, kNoParent);
    ASSERT_EQ(Manager().AddMemElement(offline), 0);
    CDeviceBean online = MakeDevice(2, -1, kDevNvrAddress, -1, 8000);
    ASSERT_EQ(Manager().AddMemElement(online), 0);
    // The recorder's first login names its kind; the registry then puts a recorder in its place,
    // whose own login run logs out and in again. The channels below need that run over.
    ASSERT_TRUE(WaitUntil([] {
        const CRefAutoPtr<CDevice> recorder = CDevManager::GetDevice(2);
        return dynamic_cast<CVodrelDevice*>(recorder.Get()) != nullptr &&
               recorder->GetKeepAliveThread().IsKeepAliveRunning() == 0 && recorder->GetLoginHandle() != nullptr;
    }));
    // Recorder 1's thread ends without logging in, because its parent is unknown.
    CDevManager::GetDevice(1)->GetKeepAliveThread().wait();

    const struct {
        int parent;
        bool logsIn;
    } cases[] = {{kNoParent, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parent);
        EventLog log;
        auto channel = NewDevice(MakeDevice(30, -1, kDevIpcAddress, c.parent), &log);
        channel->AutoLogin(channel.get(), 0);
        channel->GetKeepAliveThread().wait();
        EXPECT_EQ(channel->GetKeepAliveThread().IsKeepAliveRunning(), 0);
        EXPECT_EQ(VSIM_GetDeviceLogins("ipc1"), c.logsIn ? 1 : 0);
        EXPECT_EQ(log.OfType(32).size(), c.logsIn ? 1U : 0U);
    }
}

TEST_F(DeviceTest, AlarmEntryStartsTheAlarmTaskForKnownDevicesOnly)
{
    TrapLog traps;
    ASSERT_EQ(CAlarmHandleThread::AttachAlarmTrapObserver(&traps), 0);
    CAlarmTrapBean none;
    none.m_nDevId = -1;
    // An alarm with device id -1 returns 0 without starting a task, so no trap is recorded for it.
    EXPECT_EQ(CDevice::HandleAlarm(none), 0);
    CAlarmTrapBean trap;
    trap.m_nDevId = 12;
    trap.m_nAlarmType = 0x40001;
    EXPECT_EQ(CDevice::HandleAlarm(trap), 0);
    // The alarm task for device 12 runs on the global pool, so the pool is drained before the
    // traps are read.
    WaitForPool(QThreadPool::globalInstance());
    EXPECT_EQ(traps.Devices(), std::vector<int>{12});
    EXPECT_EQ(CAlarmHandleThread::DetachAlarmTrapObserver(&traps), 0);
    CSysConfig::ReleaseInstance();
}
