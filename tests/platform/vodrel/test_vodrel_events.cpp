// Alarms, exceptions, LAN discovery and the cloud account.
#include "vodrel_fixture.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

using EventTest = VodrelTest;

// Exercises the event paths of the VODREL API against the simulator: device alarms fanned out to
// each login of the device, alarms scheduled on the simulated clock, exceptions, LAN discovery and
// the cloud account with its device list. Each test registers a callback whose user pointer is a
// log object (AlarmLog, ExceptionLog or DiscoveryLog below), drives the simulator with VSIM_
// calls, and then waits with WaitCount or VSIM_WaitIdle before it reads the log. Reads that may
// overlap a late delivery take the log's mutex. VSIM_Advance moves simulated time, and that is
// what releases delayed discovery answers and scheduled alarms. Md5 builds the hex password digest
// that the cloud login takes.
struct DiscoveryLog {
    std::mutex m;
    std::condition_variable cv;
    std::vector<tagVodRELDiscoveryDevInfo> answers;
    // Copies *device by value, so each answer stays valid after the callback returns no matter
    // what later happens to the struct behind the pointer.
    static void Callback(tagVodRELDiscoveryDevInfo* device, void* user)
    {
        // user is whatever was passed to VODREL_SetDiscoveryCallBack; the test passes the address
        // of its own DiscoveryLog.
        auto* log = static_cast<DiscoveryLog*>(user);
        {
            std::lock_guard<std::mutex> lock(log->m);
            log->answers.push_back(*device);
            // Under the lock: a waiter that wakes may end its log at once.
            log->cv.notify_all();
        }
    }
};

// QByteArray::toHex yields 32 lower-case hex characters for an MD5 digest. The account test
// upper-cases a copy to check that case does not matter.
std::string Md5(const char* text)
{
    return QCryptographicHash::hash(QByteArray(text), QCryptographicHash::Md5).toHex().toStdString();
}

}  // namespace

// Two logins go to device "nvr" (admin and viewer) and one goes to the device at 127.0.20.2. The
// alarm raised on "nvr" must reach exactly the first two, and each delivery must carry its own
// login handle and user pointer.
TEST_F(EventTest, AlarmsReachEveryLoginOfTheDeviceWithTheirUserData)
{
    void* first = Login();
    void* second = Login("127.0.20.1", 8000, "viewer", "pw2");
    void* cam = Login("127.0.20.2", 80);
    AlarmLog a;
    AlarmLog b;
    AlarmLog c;
    ASSERT_EQ(1, VODREL_SetAlarmCallBack(first, AlarmLog::Callback, &a, 0));
    ASSERT_EQ(1, VODREL_SetAlarmCallBack(second, AlarmLog::Callback, &b, 0));
    ASSERT_EQ(1, VODREL_SetAlarmCallBack(cam, AlarmLog::Callback, &c, 0));
    ASSERT_EQ(1, VSIM_RaiseAlarm("nvr", 3, VODREL_ALARM_SWITCH_IN, "AlarmIn_D3_1"));
    ASSERT_TRUE(a.WaitCount(1));
    ASSERT_TRUE(b.WaitCount(1));
    // Waiting for idle after the two expected arrivals means a stray delivery to c would already
    // have landed before c is checked for being empty.
    ASSERT_EQ(1, VSIM_WaitIdle(ScaledBound(5000)));
    EXPECT_TRUE(c.alarms.empty());
    EXPECT_EQ(first, a.alarms[0].login);
    EXPECT_EQ(second, b.alarms[0].login);
    EXPECT_EQ(&b, b.alarms[0].user);
    EXPECT_EQ(3, a.alarms[0].channel);
    EXPECT_EQ(VODREL_ALARM_SWITCH_IN, a.alarms[0].type);
    EXPECT_EQ("AlarmIn_D3_1", a.alarms[0].switchName);
    // The alarm is stamped with the simulated clock, kNow, not with wall time.
    EXPECT_EQ(static_cast<unsigned int>(kNow), a.alarms[0].time);
    // The counter counts deliveries, one per login, so a single raised alarm on a device with two
    // listening logins gives 2.
    EXPECT_EQ(2, Stats().nAlarmsSent);

    // An offline device raises nothing; an unknown device cannot be asked to.
    ASSERT_EQ(1, VSIM_SetDeviceOnline("nvr", 0));
    // For a known device that is offline, the raise call still answers 1. The alarm is simply not
    // delivered, so a keeps its single record.
    ASSERT_EQ(1, VSIM_RaiseAlarm("nvr", 1, VODREL_ALARM_MOTION, ""));
    ASSERT_EQ(1, VSIM_WaitIdle(ScaledBound(5000)));
    EXPECT_EQ(1u, a.alarms.size());
    EXPECT_EQ(0, VSIM_RaiseAlarm("none", 1, VODREL_ALARM_MOTION, ""));
}

// AlarmRecord keeps both a copy of the switch name taken during the callback (switchName) and the
// raw pointer it was given (switchPointer). In strict mode the simulator spoils the buffer behind
// that pointer after the callback returns.
TEST_F(EventTest, StrictModeSpoilsTheSwitchNameOnceTheCallbackReturned)
{
    void* login = Login();
    AlarmLog alarms;
    ASSERT_EQ(1, VODREL_SetAlarmCallBack(login, AlarmLog::Callback, &alarms, 0));
    ASSERT_EQ(1, VSIM_RaiseAlarm("nvr", 1, VODREL_ALARM_SWITCH_IN_CLEAR, "AlarmIn_D1_1"));
    ASSERT_TRUE(alarms.WaitCount(1));
    ASSERT_EQ(1, VSIM_WaitIdle(ScaledBound(5000)));
    EXPECT_STREQ("AlarmIn_D1_1", alarms.alarms[0].switchPointer);  // lenient: it survives a while

    ASSERT_EQ(1, VSIM_SetStrict(1));
    ASSERT_EQ(1, VSIM_RaiseAlarm("nvr", 1, VODREL_ALARM_SWITCH_IN_CLEAR, "AlarmIn_D1_1"));
    ASSERT_TRUE(alarms.WaitCount(2));
    ASSERT_EQ(1, VSIM_WaitIdle(ScaledBound(5000)));
    EXPECT_EQ("AlarmIn_D1_1", alarms.alarms[1].switchName);  // valid during the call
    // The spoiled content is not fixed, so the check asks only that it no longer reads as the
    // original name.
    EXPECT_STRNE("AlarmIn_D1_1", alarms.alarms[1].switchPointer);
}

// Each status change made with the last argument 1 raises one alarm. OFFLINE maps to
// ALARM_OFFLINE, LOST to ALARM_CAMERA_OFFLINE and ONLINE to ALARM_ONLINE. The same change must
// also show in the channel list.
TEST_F(EventTest, ChannelStatusChangesAreReportedAndListed)
{
    void* login = Login();
    AlarmLog alarms;
    ASSERT_EQ(1, VODREL_SetAlarmCallBack(login, AlarmLog::Callback, &alarms, 0));
    struct Case {
        int status;
        int alarm;
    };
    const Case cases[] = {{VODREL_CHANNEL_OFFLINE, VODREL_ALARM_OFFLINE},
                          {VODREL_CHANNEL_LOST, VODREL_ALARM_CAMERA_OFFLINE},
                          {VODREL_CHANNEL_ONLINE, VODREL_ALARM_ONLINE}};
    size_t n = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(1, VSIM_SetChannelStatus("nvr", 1, c.status, 1));
        // n counts alarms across all cases, so the waits are for 1, 2 and then 3 records.
        ASSERT_TRUE(alarms.WaitCount(++n));
        std::lock_guard<std::mutex> lock(alarms.m);
        EXPECT_EQ(c.alarm, alarms.alarms.back().type);
        EXPECT_EQ(1, alarms.alarms.back().channel);
        tagVODRELVideoChlDetailInfo channels[4];
        int count = 4;
        ASSERT_EQ(1, VODREL_QueryVideoChlDetailList(login, &count, channels));
        // channels[0] describes channel 1, the channel whose status was just changed.
        EXPECT_EQ(c.status, channels[0].nStatus);
    }
    // Channel 2 exists and accepts the change with last argument 0. The device has four channels,
    // so channel 9 is refused with 0.
    ASSERT_EQ(1, VSIM_SetChannelStatus("nvr", 2, VODREL_CHANNEL_ONLINE, 0));
    EXPECT_EQ(0, VSIM_SetChannelStatus("nvr", 9, VODREL_CHANNEL_ONLINE, 0));
}

TEST_F(EventTest, ScheduledAlarmsFollowTheClock)
{
    // Device "a" has one channel with two scheduled alarms: type 1 first after 10 s and then every
    // 60 s, and type 7 once after 30 s.
    const char* sim = R"({"devices": [{"key": "a", "address": "127.0.40.1", "kind": 1,
        "users": [{"name": "u", "password": "p"}],
        "channels": [{"streams": [{"w": 32, "h": 16}],
                      "alarms": [{"type": 1, "every": 60, "after": 10}, {"type": 7, "after": 30}]}]}]})";
    char error[128] = {};
    ASSERT_EQ(1, VSIM_LoadConfigText(sim, error, sizeof(error))) << error;
    void* login = Login("127.0.40.1", 80, "u", "p");
    AlarmLog alarms;
    ASSERT_EQ(1, VODREL_SetAlarmCallBack(login, AlarmLog::Callback, &alarms, 0));
    // 9999 ms stops one millisecond short of the first alarm at 10 s.
    ASSERT_EQ(1, VSIM_Advance(9999));
    EXPECT_TRUE(alarms.alarms.empty());
    // This brings the clock to 209.999 s. Type 1 fires at 10, 70, 130 and 190 s, with type 7 at 30
    // s in between. The next type 1, at 250 s, is out of reach, giving the order 1,7,1,1,1.
    ASSERT_EQ(1, VSIM_Advance(200000));  // 10 s, 30 s, 70 s, 130 s, 190 s
    std::lock_guard<std::mutex> lock(alarms.m);
    std::vector<int> types;
    for (const AlarmRecord& r : alarms.alarms) {
        types.push_back(r.type);
    }
    EXPECT_EQ((std::vector<int>{1, 7, 1, 1, 1}), types);
}

// An exception raised on a device key goes to each login of that device. An exception raised with
// a null key and a handle goes only to that handle.
TEST_F(EventTest, ExceptionsGoToEveryLoginOrToTheGivenHandle)
{
    ExceptionLog exceptions;
    ASSERT_EQ(1, VODREL_SetExceptionCallBack(ExceptionLog::Callback, &exceptions));
    void* first = Login();
    void* second = Login();
    ASSERT_EQ(1, VSIM_RaiseException("nvr", 0, VODREL_EXCEPTION_OFFLINE));
    ASSERT_TRUE(exceptions.WaitCount(2));
    std::vector<void*> logins{exceptions.items[0].login, exceptions.items[1].login};
    // Delivery order between the two logins is not fixed, so both sides are sorted before they are
    // compared.
    std::sort(logins.begin(), logins.end());
    std::vector<void*> expected{first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, logins);

    const long long live = OpenLive(first);
    ASSERT_EQ(1, VSIM_RaiseException(nullptr, live, 1263));
    ASSERT_TRUE(exceptions.WaitCount(3));
    // For a handle-targeted exception, the callback's login field carries the live handle itself,
    // cast to a pointer.
    EXPECT_EQ(reinterpret_cast<void*>(static_cast<intptr_t>(live)), exceptions.items[2].login);
    EXPECT_EQ(1263, exceptions.items[2].type);
    // Three deliveries: one per nvr login for the device exception, plus one for the live handle.
    EXPECT_EQ(3, Stats().nExceptionsSent);
}

TEST_F(EventTest, DiscoveryAnswersTheDevicesOfTheRangeOverTime)
{
    DiscoveryLog log;
    ASSERT_EQ(1, VODREL_SetDiscoveryCallBack(DiscoveryLog::Callback, &log));
    struct Case {
        const char* begin;
        const char* end;
        std::vector<std::string> addresses;  // online, discoverable devices in the range
    };
    const Case cases[] = {
        {"0.0.0.0", "0.0.0.0", {"127.0.20.1", "127.0.20.2", "127.0.20.3", "127.0.20.5"}},
        {"127.0.20.2", "127.0.20.3", {"127.0.20.2", "127.0.20.3"}},
        {"127.0.20.4", "127.0.20.4", {}},
        {"10.0.0.1", "10.0.0.255", {}},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> lock(log.m);
            // The log is cleared per case under its lock, so each comparison sees only the answers
            // of its own request.
            log.answers.clear();
        }
        ASSERT_EQ(1, VODREL_Discovery(c.begin, c.end)) << c.begin;
        ASSERT_EQ(1, VSIM_WaitIdle(ScaledBound(5000)));
        {
            std::lock_guard<std::mutex> lock(log.m);
            EXPECT_TRUE(log.answers.empty()) << "answers come later";
        }
        // Answers are held back on the simulated clock, so nothing arrives until time moves. One
        // second releases them all.
        ASSERT_EQ(1, VSIM_Advance(1000));
        std::lock_guard<std::mutex> lock(log.m);
        std::vector<std::string> got;
        for (const tagVodRELDiscoveryDevInfo& d : log.answers) {
            got.push_back(d.szIp);
        }
        EXPECT_EQ(c.addresses, got) << c.begin << ".." << c.end;
    }
    // The answer carries the device's texts and its port at +388.
    ASSERT_EQ(1, VODREL_Discovery("127.0.20.1", "127.0.20.1"));
    ASSERT_EQ(1, VSIM_Advance(1000));
    {
        std::lock_guard<std::mutex> lock(log.m);
        ASSERT_EQ(1u, log.answers.size());
        const tagVodRELDiscoveryDevInfo& nvr = log.answers[0];
        EXPECT_STREQ("VR-3104@4CH", nvr.szModel);
        EXPECT_STREQ("SN-NVR-1", nvr.szSerial);
        EXPECT_STREQ("NVR", nvr.szClass);
        int port = 0;
        // memcpy copies sizeof(int) bytes from that raw offset without forming a possibly
        // misaligned int pointer into the struct.
        std::memcpy(&port, reinterpret_cast<const char*>(&nvr) + 388, sizeof(port));
        EXPECT_EQ(8000, port);
    }
    // Malformed begin addresses fail with PARAMETER: three parts, an octet above 255, or plain
    // text.
    for (const char* bad : {"127.0.20", "127.0.20.300", "text"}) {
        EXPECT_EQ(0, VODREL_Discovery(bad, "127.0.20.9")) << bad;
        EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
    }
    // A begin address above the end address is refused as well.
    EXPECT_EQ(0, VODREL_Discovery("127.0.20.9", "127.0.20.1"));
}

// Cloud login takes a hex MD5 digest of the password. Errors separate an unknown user from a wrong
// password, and only the successful handle is kept for the device cases.
TEST_F(EventTest, CloudAccountsLogInAndReachTheirDevices)
{
    struct AccountCase {
        const char* user;
        std::string digest;
        int error;
    };
    const AccountCase accounts[] = {
        {"nobody", Md5("secret"), VODREL_ERR_NO_SUCH_USER},
        {"acct", Md5("wrong"), VODREL_ERR_WRONG_PASSWORD},
        {"acct", Md5("secret"), 0},
    };
    void* cloud = nullptr;
    for (const AccountCase& a : accounts) {
        void* h = VODREL_LoginCloud("127.0.0.1", a.user, a.digest.c_str());
        if (a.error == 0) {
            ASSERT_NE(nullptr, h);
            cloud = h;
        } else {
            EXPECT_EQ(nullptr, h) << a.user;
            EXPECT_EQ(a.error, VODREL_GetLastError()) << a.user;
        }
    }
    // Upper-case digests are accepted; an unreachable cloud answers 1.
    std::string upper = Md5("secret");
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // This accepted upper-case login opens a second cloud login, which is why two cloud logins are
    // open later on.
    EXPECT_NE(nullptr, VODREL_LoginCloud("127.0.0.1", "acct", upper.c_str()));
    // The fault matches LoginCloud on any device ("*") and fires once, so only the next cloud
    // login fails with NETWORK.
    VSIM_Fault unreachable{"LoginCloud", "*", 0, VODREL_ERR_NETWORK, 1, 0, 0};
    ASSERT_EQ(1, VSIM_AddFault(&unreachable));
    EXPECT_EQ(nullptr, VODREL_LoginCloud("127.0.0.1", "acct", Md5("secret").c_str()));
    EXPECT_EQ(VODREL_ERR_NETWORK, VODREL_GetLastError());

    struct DeviceCase {
        void* cloud;
        const char* name;
        const char* password;
        int error;
        int kind;
    };
    // A null cloud handle is a PARAMETER error. CLOUD-NONE is not on the account and CLOUD-DOWN is
    // offline, and both give NETWORK. A device kind outside the known ones (42) is passed through
    // unchanged.
    const DeviceCase devices[] = {
        {nullptr, "CLOUD-NVR", "cpw", VODREL_ERR_PARAMETER, 0},
        {cloud, "CLOUD-NONE", "cpw", VODREL_ERR_NETWORK, 0},
        {cloud, "CLOUD-DOWN", "cpw", VODREL_ERR_NETWORK, 0},
        {cloud, "CLOUD-NVR", "bad", VODREL_ERR_WRONG_PASSWORD, 0},
        {cloud, "CLOUD-NVR", "cpw", 0, VODREL_DEVKIND_NVR},
        {cloud, "CLOUD-ODD", "cpw", 0, 42},
    };
    for (const DeviceCase& d : devices) {
        // Value-initialising the request zeroes every field that the two strcpy calls do not
        // write.
        tagVodRELCloudDevLogin request{};
        std::strcpy(request.szName, d.name);
        std::strcpy(request.szPassword, d.password);
        request.nType = 25;
        tagVODRELDeviceInfo info{};
        void* login = VODREL_LoginByDynamic(d.cloud, &request, &info);
        if (d.error == 0) {
            ASSERT_NE(nullptr, login) << d.name << " error " << VODREL_GetLastError();
            EXPECT_EQ(d.kind, info.nDevKind) << d.name;
        } else {
            EXPECT_EQ(nullptr, login) << d.name;
            EXPECT_EQ(d.error, VODREL_GetLastError()) << d.name;
        }
    }
    // The dynamic login to CLOUD-NVR counts as a login on device "nvr".
    EXPECT_EQ(1, VSIM_GetDeviceLogins("nvr"));
    EXPECT_EQ(2, Stats().nCloudLoginsOpen);

    const long long list = VODREL_FindCloudDevList(cloud);
    ASSERT_NE(0, list);
    tagVODRELCloudDevInfo info;
    std::vector<std::string> names;
    // The list is read until the call stops returning 1. The end is marked by FIND_END, not by a
    // real error.
    while (VODREL_FindNextCloudDevInfo(list, &info) == 1) {
        names.push_back(info.szName);
        if (names.back() == "CLOUD-NVR") {
            EXPECT_EQ(1, info.nOnline);
            EXPECT_EQ(VODREL_DEVKIND_NVR, info.nDevKind);
            EXPECT_EQ(8000, info.wSdkPort);
        }
        if (names.back() == "CLOUD-DOWN") {
            EXPECT_EQ(0, info.nOnline);
        }
    }
    EXPECT_EQ(VODREL_ERR_FIND_END, VODREL_GetLastError());
    EXPECT_EQ((std::vector<std::string>{"CLOUD-NVR", "CLOUD-DOWN", "CLOUD-ODD"}), names);
    EXPECT_EQ(1, VODREL_FindCloseCloudDevList(list));
    // A second close of the same list handle is refused.
    EXPECT_EQ(0, VODREL_FindCloseCloudDevList(list));

    ASSERT_EQ(1, VODREL_GetCloudDevInfoByRegCode(cloud, "RC-1", &info));
    EXPECT_STREQ("CLOUD-NVR", info.szName);
    ASSERT_EQ(1, VODREL_GetCloudDevInfoByName(cloud, "CLOUD-ODD", &info));
    EXPECT_EQ(42, info.nDevKind);
    EXPECT_EQ(0, VODREL_GetCloudDevInfoByName(cloud, "CLOUD-NONE", &info));
    // A value that is not a cloud login handle is refused with PARAMETER.
    EXPECT_EQ(0, VODREL_GetCloudDevInfoByName(reinterpret_cast<void*>(1), "CLOUD-NVR", &info));
    EXPECT_EQ(VODREL_ERR_PARAMETER, VODREL_GetLastError());
}

TEST_F(EventTest, TraceFileFollowsTheLogFolder)
{
    // "trace": true makes the simulator write vodrelsim.log into the folder given by
    // VODREL_SetLogPath.
    const char* sim = R"({"trace": true, "devices": [{"key": "t", "address": "127.0.41.1",
        "users": [{"name": "u", "password": "p"}]}]})";
    char error[128] = {};
    ASSERT_EQ(1, VSIM_LoadConfigText(sim, error, sizeof(error))) << error;
    const std::string folder = Path("log");
    ASSERT_EQ(1, VODREL_SetLogPath(folder.c_str()));
    ASSERT_NE(nullptr, Login("127.0.41.1", 80, "u", "p"));
    // The login is left open on purpose, so Cleanup reports one leaked login. The file is read
    // only after Cleanup, so that Cleanup's own line is in it.
    ASSERT_EQ(1, VODREL_Cleanup());
    QFile trace(QString::fromStdString(folder + "/vodrelsim.log"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray text = trace.readAll();
    EXPECT_TRUE(text.contains("Login_All address=127.0.41.1 port=80 user=u dev=t ->")) << text.constData();
    EXPECT_TRUE(text.contains("Cleanup leaked=1 -> 1")) << text.constData();
}
