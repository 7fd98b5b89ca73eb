// The recorder kind: login directly and through the cloud, device information, the channel list,
// the shared login its cameras borrow, its web address and its online and offline alarms.

#include "test_device_recorder_env.h"

#include "common/common_pooljob.h"
#include "mc/cloud/mc_ddnsdevbean.h"
#include "mc/cloud/mc_ddnsproperty.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// Answers only the name nvr.test, filling out with the recorder's address and returning 0; any
// other name returns 1 and leaves out untouched.
int FakeResolver(const std::string& name, std::string& out)
{
    if (name == "nvr.test") {
        out = kRecAddress;
        return 0;
    }
    return 1;
}

// Restores the system's host lookup when it goes.
class ResolverScope
{
public:
    // Installs FakeResolver and keeps whatever SetHostResolver hands back, so the destructor can
    // restore it even when a failed assertion ends the test early.
    ResolverScope() : m_pPrevious(CCommonUtil::SetHostResolver(FakeResolver)) {}
    ~ResolverScope() { CCommonUtil::SetHostResolver(m_pPrevious); }

private:
    // The resolver in force before construction, put back as it was on destruction.
    CCommonUtil::HostResolverFn m_pPrevious;
};

}  // namespace

TEST_F(RecorderTest, LoginReadsDeviceInformationAndChannelsAndLogoutClosesIt)
{
    ResolverScope resolver;
    CDeviceBean record = RecorderRecord(7);
    record.m_strIp = "nvr.test";
    CVodrelDevice& recorder = Recorder(record);
    // Cleared so the check after login shows that the login itself raised the resync counter to
    // exactly 1.
    recorder.m_nChannelResync = 0;

    ASSERT_EQ(recorder.Login(), 0);
    const CDeviceBean info = recorder.GetDevInfo();
    EXPECT_EQ(info.m_nState, 0);
    EXPECT_EQ(info.m_strIp, "nvr.test");
    // The stored name stays as entered, while the real address is the one FakeResolver gave for
    // nvr.test.
    EXPECT_EQ(info.m_strRealIp, kRecAddress);
    EXPECT_EQ(info.m_strModel, "VR-3104");
    EXPECT_EQ(info.m_strDevConfig, "4CH");
    EXPECT_EQ(info.m_strSerialNo, "SN-NVR-61");
    EXPECT_EQ(info.m_strVersion, "V2.1");
    // The code joins the record id 7, a '#' and a value the login read from the device.
    EXPECT_EQ(info.m_strDevCode, "7#00:11:22:33:44:61");
    EXPECT_EQ(recorder.m_nChannelResync.load(), 1);
    EXPECT_EQ(recorder.GetLoginFailCount(), 0);
    // Events are logged as "id:value", so "7:0" is device 7 with value 0; the first login raised
    // exactly one event 25 and one event 0.
    EXPECT_EQ(m_oEvents.OfType(25), std::vector<std::string>{"7:0"});
    EXPECT_EQ(m_oEvents.OfType(0), std::vector<std::string>{"7:0"});
    // Logins counts the sessions currently open on the device named nvr.
    EXPECT_EQ(Logins("nvr"), 1);

    const std::shared_ptr<CLoginBlock> block = recorder.GetLoginBlock();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->IsLoggedIn(), 1);
    EXPECT_EQ(block->GetChannelCount(), 4);
    // The recorder's handle is the one its shared block holds, so anything that borrows the block
    // uses the same session.
    EXPECT_EQ(recorder.GetLoginHandle(), block->Get());
    void* own = block->GetUserHandle();
    // A pointer no login produced: Check must refuse it, just as it refuses null, and accept only
    // the block's own user handle.
    void* other = reinterpret_cast<void*>(static_cast<quintptr>(0x5150));
    EXPECT_EQ(recorder.Check(&own), 1);
    EXPECT_EQ(recorder.Check(&other), 0);
    EXPECT_EQ(recorder.Check(nullptr), 0);

    // A second login of a logged-in recorder opens nothing new.
    ASSERT_EQ(recorder.Login(), 0);
    // Still one open session, although the second login raised another "7:0" event, as the list
    // after logout shows.
    EXPECT_EQ(Logins("nvr"), 1);

    ASSERT_EQ(recorder.Logout(), 0);
    EXPECT_EQ(recorder.GetState(), 2005);
    // Logout adds a third event 0, carrying state 2005, after the two events from the two logins.
    EXPECT_EQ(m_oEvents.OfType(0), (std::vector<std::string>{"7:0", "7:0", "7:2005"}));
    EXPECT_EQ(Logins("nvr"), 0);
    // The block taken earlier is kept alive by its shared_ptr but now reports logged out, while
    // the recorder drops both its reference and its handle.
    EXPECT_EQ(block->IsLoggedIn(), 0);
    EXPECT_FALSE(recorder.GetLoginBlock());
    EXPECT_EQ(recorder.GetLoginHandle(), nullptr);
    // With no block left, even the handle that passed before is refused.
    EXPECT_EQ(recorder.Check(&own), 0);

    // Two logins and one logout: one online and one offline alarm, from the recorder.
    WaitForPool(QThreadPool::globalInstance());
    // Traps go out through the global pool, which is why the wait comes first; the second login
    // added no trap, so there are two in all.
    EXPECT_EQ(m_oTraps.Texts(), (std::vector<std::string>{"65540/2", "65541/1"}));
    for (const CAlarmTrapBean& trap : m_oTraps.Traps()) {
        EXPECT_EQ(trap.m_nDevId, 7);
        // Every trap carries the recorder's own id, and a source made of "dev" followed by that
        // id.
        EXPECT_EQ(trap.m_strSource, "dev7");
    }
}

TEST_F(RecorderTest, LogoutOfAConnectingRecorderRaisesNothing)
{
    CVodrelDevice& recorder = Recorder(RecorderRecord(7));
    ASSERT_EQ(recorder.Login(), 0);
    // The state is forced to 2004 between login and logout; Logout keeps it, raises no event 0 and
    // no second trap, yet still closes the session.
    recorder.SetState(2004);
    ASSERT_EQ(recorder.Logout(), 0);
    EXPECT_EQ(recorder.GetState(), 2004);
    EXPECT_EQ(m_oEvents.OfType(0), std::vector<std::string>{"7:0"});
    EXPECT_EQ(Logins("nvr"), 0);
    WaitForPool(QThreadPool::globalInstance());
    // Only the login's trap is left.
    EXPECT_EQ(m_oTraps.Texts(), std::vector<std::string>{"65540/2"});
}

TEST_F(RecorderTest, ChannelListTellsStatePtzStreamsAndCameraType)
{
    struct Expected {
        const char* code;
        const char* name;
        int ptz;
        int state;
        int streams;
    };
    // Codes are "id#channel"; channel 2 is the one with PTZ and a single stream, and channels 3
    // and 4 carry state 2020.
    const Expected channels[] = {{"7#1", "Camera 01", 0, 0, 3},
                                 {"7#2", "Camera 02", 1, 0, 1},
                                 {"7#3", "Camera 03", 0, 2020, 3},
                                 {"7#4", "Camera 04", 0, 2020, 3}};
    // Each recorder type sets the device type of its listed cameras: 48 gives 49 and 0 gives 112.
    const struct {
        int recorderType;
        int cameraType;
    } kinds[] = {{48, 49}, {0, 112}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.recorderType);
        CVodrelDevice& recorder = Recorder(RecorderRecord(7, kind.recorderType));
        ASSERT_EQ(recorder.Login(), 0);
        std::list<CDevCameraBean> cameras;
        ASSERT_EQ(recorder.QueryCameraList(cameras, 0), 0);
        ASSERT_EQ(cameras.size(), 4U);
        auto camera = cameras.begin();
        for (const Expected& expected : channels) {
            EXPECT_EQ(camera->m_strCamCode, expected.code);
            EXPECT_EQ(camera->m_strCamName, expected.name);
            EXPECT_EQ(camera->m_strIp, kRecAddress);
            EXPECT_EQ(camera->m_nPtz, expected.ptz) << expected.code;
            EXPECT_EQ(camera->m_nState, expected.state) << expected.code;
            EXPECT_EQ(camera->m_nStreamCount, expected.streams) << expected.code;
            EXPECT_EQ(camera->m_nDevType, kind.cameraType);
            // Listed channels carry no camera id; it stays -1.
            EXPECT_EQ(camera->m_llCameraId, -1);
            ++camera;
        }
        // Resetting m_pRecorder before the next pass lets Recorder() build a new recorder of the
        // next type.
        m_pRecorder.reset();
    }
}

TEST_F(RecorderTest, CachedChannelListAndAFailedReadThatKeepsIt)
{
    CVodrelDevice& recorder = Recorder(RecorderRecord(7));
    std::list<CDevCameraBean> cameras;
    // A value that a failing QueryChannelNum must leave untouched.
    int count = 77;
    // Logged out: no count and no list, and nothing cached.
    EXPECT_EQ(recorder.QueryChannelNum(count), 2);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(recorder.QueryCameraList(cameras, 0), 2);
    EXPECT_TRUE(cameras.empty());

    ASSERT_EQ(recorder.Login(), 0);
    EXPECT_EQ(recorder.QueryChannelNum(count), 0);
    EXPECT_EQ(count, 4);
    // The read count is taken after login, so an unchanged count after the query below shows the
    // list came from the cache the login filled.
    const long long reads = VSIM_GetCallCount("QueryVideoChlDetailList");
    ASSERT_EQ(recorder.QueryCameraList(cameras, 0), 0);
    EXPECT_EQ(cameras.size(), 4U);
    EXPECT_EQ(VSIM_GetCallCount("QueryVideoChlDetailList"), reads);

    // Changes channel 1 on the device, so a fresh read differs from the cache: the successful
    // refresh further down reports 2020 for it.
    VSIM_SetChannelStatus("nvr", 1, 0, 0);
    VSIM_Fault fault{};
    fault.pszFunction = "QueryVideoChlDetailList";
    fault.nError = 1;
    fault.nCount = 1;
    // The fault makes the next channel-list read fail once.
    ASSERT_EQ(VSIM_AddFault(&fault), 1);
    std::list<CDevCameraBean> refreshed;
    // A refresh (second argument 1) goes to the device, fails with 5000 and hands back an empty
    // list, as the extra read count shows.
    EXPECT_EQ(recorder.QueryCameraList(refreshed, 1), 5000);
    EXPECT_TRUE(refreshed.empty());
    EXPECT_EQ(VSIM_GetCallCount("QueryVideoChlDetailList"), reads + 1);
    // The failed refresh did not touch the cache, so channel 1 still has its old state 0.
    ASSERT_EQ(recorder.QueryCameraList(refreshed, 0), 0);
    ASSERT_EQ(refreshed.size(), 4U);
    EXPECT_EQ(refreshed.front().m_nState, 0);

    // A refresh asks the device again and replaces the cache.
    refreshed.clear();
    ASSERT_EQ(recorder.QueryCameraList(refreshed, 1), 0);
    EXPECT_EQ(refreshed.front().m_nState, 2020);
    cameras.clear();
    ASSERT_EQ(recorder.QueryCameraList(cameras, 0), 0);
    EXPECT_EQ(cameras.front().m_nState, 2020);

    // A refresh of the registry's view only asks for event 25.
    recorder.m_nChannelResync = 0;
    // RefreshCameraList raises the resync counter and a second event 25 for device 7.
    recorder.RefreshCameraList();
    EXPECT_EQ(recorder.m_nChannelResync.load(), 1);
    EXPECT_EQ(m_oEvents.OfType(25), (std::vector<std::string>{"7:0", "7:0"}));
}

TEST_F(RecorderTest, FailedLoginsSetTheStateOnceAndCount)
{
    const struct {
        const char* name;
        const char* address;
        const char* password;
        int result;
    } cases[] = {{"wrong password", kRecAddress, "nope", 5013}, {"nobody there", "127.0.0.99", kRecPassword, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh recorder, so the fail count starts at zero.
        m_pRecorder.reset();
        // A log attached only to this recorder, so the shared event list from earlier cases does
        // not mix in.
        EventLog log;
        CDeviceBean record = RecorderRecord(8, 48, c.address);
        record.m_strPswd = c.password;
        CVodrelDevice& recorder = Recorder(record);
        recorder.GetEventSubject().Attach(&log);
        EXPECT_EQ(recorder.Login(), c.result);
        // A second attempt fails the same way and brings the count to 2, yet the log below holds a
        // single event 0, because the state is set only once.
        EXPECT_EQ(recorder.Login(), c.result);
        EXPECT_EQ(recorder.GetState(), c.result);
        EXPECT_EQ(recorder.GetLoginFailCount(), 2);
        EXPECT_EQ(log.OfType(0), std::vector<std::string>{"8:" + std::to_string(c.result)});
        // A failed login asks for no channel resync and leaves no login block.
        EXPECT_TRUE(log.OfType(25).empty());
        EXPECT_FALSE(recorder.GetLoginBlock());
        // Detached before the local log goes out of scope, so the subject keeps no pointer to it.
        recorder.GetEventSubject().Detach(&log);
    }
}

TEST_F(RecorderTest, OnlineAndOfflineAlarmsAlternateAndInputsMap)
{
    CVodrelDevice& recorder = Recorder(RecorderRecord(9));
    const struct {
        int sdkType;
        int result;
    } reports[] = {{100, 0}, {100, 1}, {101, 0}, {100, 0}, {4, 0}, {1004, 0}, {7, 1}, {1001, 1}, {106, 1}};
    for (const auto& report : reports) {
        CAlarmTrapBean trap;
        // The id and source given here are replaced by the recorder's own, as the loop below
        // checks, while input name and time pass through unchanged.
        trap.m_nDevId = 55;
        trap.m_nAlarmType = report.sdkType;
        trap.m_strSource = "sdk";
        trap.m_strInputName = "Input 1";
        trap.m_strTime = "2024-03-05 00:00:00";
        // Repeating the last accepted report returns 1, and so do types 7, 1001 and 106; the five
        // reports that return 0 give the five traps below.
        EXPECT_EQ(recorder.OnAlarmReport(trap), report.result) << report.sdkType;
    }
    WaitForPool(QThreadPool::globalInstance());
    EXPECT_EQ(m_oTraps.Texts(), (std::vector<std::string>{"262147/1", "262148/4", "65540/2", "65540/2", "65541/1"}));
    for (const CAlarmTrapBean& trap : m_oTraps.Traps()) {
        EXPECT_EQ(trap.m_nDevId, 9);
        EXPECT_EQ(trap.m_strSource, "dev9");
        EXPECT_EQ(trap.m_strInputName, "Input 1");
        EXPECT_EQ(trap.m_strTime, "2024-03-05 00:00:00");
    }
}

TEST_F(RecorderTest, WebAddressOfADirectRecorder)
{
    // A 300-character host gives an empty address instead of a URL.
    const std::string longHost(300, 'h');
    const struct {
        std::string address;
        int port;
        const char* url;
    } cases[] = {{kRecAddress, 0, "http://127.0.0.61:80"},
                 {kRecAddress, 8000, "http://127.0.0.61:8000"},
                 {"nvr.example", 81, "http://nvr.example:81"},
                 {longHost, 80, ""}};
    for (const auto& c : cases) {
        CDeviceBean record = RecorderRecord(7);
        record.m_strIp = c.address;
        record.m_nPort = c.port;
        CVodrelDevice& recorder = Recorder(record);
        EXPECT_EQ(recorder.GetRemoteUrl(0).toStdString(), c.url);
    }
}

TEST_F(RecorderTest, CloudLookupFailureLeavesTheRecordAndCountsAFailure)
{
    // No account logged in: the service refuses the unauthenticated look-up.
    StartCloud();
    // A cloud record (mode 1, with the cloud name as its code) that holds its own user, password
    // and state, so the test can show the failed lookup changed none of them.
    CDeviceBean record = RecorderRecord(11, 98);
    record.m_nConnMode = 1;
    record.m_strDevCode = kCloudName;
    record.m_strUser = "keeper";
    record.m_strPswd = "kept";
    record.m_nState = 2004;
    CVodrelDevice& recorder = Recorder(record);

    // The refused lookup fails the login with 2035 and counts one failure, but raises no event and
    // never tries LoginByDynamic.
    EXPECT_EQ(recorder.Login(), 2035);
    EXPECT_EQ(recorder.GetLoginFailCount(), 1);
    const CDeviceBean after = recorder.GetDevInfo();
    EXPECT_EQ(after.m_strUser, "keeper");
    EXPECT_EQ(after.m_strPswd, "kept");
    EXPECT_EQ(after.m_nConnMode, 1);
    EXPECT_EQ(after.m_nState, 2004);
    EXPECT_TRUE(m_oEvents.Events().empty());
    EXPECT_EQ(VSIM_GetCallCount("LoginByDynamic"), 0);
    // With no lookup result there is no web address to build.
    EXPECT_TRUE(recorder.GetRemoteUrl(0).isEmpty());
}

TEST_F(RecorderTest, CloudRecorderLogsInThroughTheAccount)
{
    LogInCloudAccount();
    CDeviceBean record = RecorderRecord(12, 98);
    record.m_strIp = "cloud.host";
    record.m_nConnMode = 1;
    record.m_strDevCode = kCloudName;
    CVodrelDevice& recorder = Recorder(record);

    ASSERT_EQ(recorder.Login(), 0);
    const CDeviceBean info = recorder.GetDevInfo();
    EXPECT_EQ(info.m_nConnMode, 1);
    // User and password are taken from the account's lookup, replacing what the record held.
    EXPECT_EQ(info.m_strUser, "admin");
    EXPECT_EQ(info.m_strPswd, kCloudDevicePassword);
    // A cloud recorder keeps its cloud name as its code.
    EXPECT_EQ(info.m_strDevCode, kCloudName);
    // A cloud login leaves the real address empty.
    EXPECT_EQ(info.m_strRealIp, "");
    EXPECT_EQ(Logins("nvr"), 1);
    std::list<CDevCameraBean> cameras;
    ASSERT_EQ(recorder.QueryCameraList(cameras, 0), 0);
    ASSERT_EQ(cameras.size(), 4U);
    // Cameras listed by a cloud recorder get device type 99.
    EXPECT_EQ(cameras.front().m_nDevType, 99);

    // The password travels percent-encoded; the port set, which the list leaves at its defaults, as
    // Base64 of its JSON text.
    const std::string ports = R"({"http":"80","ip":"cloud.host","live":"0","rtsp":"554","sdk":"0"})"
                              "\n";
    const std::string expected = "http://cloud.host:80/?user=admin&Key=p%26w%2Bd%25&Key2=" +
                                 QByteArray::fromStdString(ports).toBase64().toStdString();
    EXPECT_EQ(recorder.GetRemoteUrl(0).toStdString(), expected);
    // Decoding the query round-trips both values: Key back to the plain password and Key2 back to
    // the same JSON text.
    QUrlQuery query(QUrl(recorder.GetRemoteUrl(0)).query(QUrl::FullyEncoded));
    EXPECT_EQ(query.queryItemValue("Key", QUrl::FullyDecoded).toStdString(), kCloudDevicePassword);
    EXPECT_EQ(QByteArray::fromBase64(query.queryItemValue("Key2", QUrl::FullyDecoded).toLatin1()).toStdString(), ports);
}

TEST_F(RecorderTest, CloudRecorderListedOfflineOrReachedBySecondTraversal)
{
    LogInCloudAccount();
    CDeviceBean offline = RecorderRecord(13, 98);
    offline.m_nConnMode = 1;
    offline.m_strDevCode = kCloudOfflineName;
    offline.m_nState = 2004;
    {
        CVodrelDevice& recorder = Recorder(offline);
        // A recorder the account lists as offline fails with 2005 and counts one failure, but
        // keeps its state 2004, raises no event and is never dialled.
        EXPECT_EQ(recorder.Login(), 2005);
        EXPECT_EQ(recorder.GetLoginFailCount(), 1);
        EXPECT_EQ(recorder.GetState(), 2004);
        EXPECT_TRUE(m_oEvents.Events().empty());
        EXPECT_EQ(VSIM_GetCallCount("LoginByDynamic"), 0);
    }

    VSIM_Fault fault{};
    fault.pszFunction = "LoginByDynamic";
    fault.nError = 1;
    fault.nCount = 1;
    // Only the first LoginByDynamic call fails.
    ASSERT_EQ(VSIM_AddFault(&fault), 1);
    CDeviceBean record = RecorderRecord(14, 98);
    record.m_nConnMode = 1;
    record.m_strDevCode = kCloudName;
    CVodrelDevice& recorder = Recorder(record);
    // The second call succeeds: the login ends in connection mode 2, with the first-try flag
    // cleared, no failure counted and two dynamic calls in all.
    ASSERT_EQ(recorder.Login(), 0);
    EXPECT_EQ(recorder.GetConnMode(), 2);
    EXPECT_EQ(recorder.m_nNatFirstTry.load(), 0);
    EXPECT_EQ(recorder.GetLoginFailCount(), 0);
    EXPECT_EQ(VSIM_GetCallCount("LoginByDynamic"), 2);
}

TEST_F(RecorderTest, CameraHoldingTheLoginAfterTheRecorderLoggedOut)
{
    CVodrelDevice& recorder = Recorder(RecorderRecord(7));
    ASSERT_EQ(recorder.Login(), 0);
    std::shared_ptr<CLoginBlock> held = recorder.GetLoginBlock();
    ASSERT_TRUE(held);
    ASSERT_EQ(recorder.Logout(), 0);

    // The camera's copy is closed but still readable; a call made with it fails in the SDK.
    EXPECT_EQ(held->IsLoggedIn(), 0);
    // The closed block still answers reads of what it stored, such as its four channels.
    EXPECT_EQ(held->GetChannelCount(), 4);
    tagVODRELDevBaseInfo info{};
    int returned = 0;
    // A device-info read through the closed block's handle returns non-zero.
    EXPECT_NE(CVodrelSdkUtil::GetInstance()->VODREL_GetDevConfig(held->Get(), 0, VODREL_CFG_DEVICE_INFO, &info,
                                                                 sizeof(info), &returned),
              0);
    // A fresh login is a new block; the old one is never logged out twice.
    ASSERT_EQ(recorder.Login(), 0);
    EXPECT_NE(recorder.GetLoginBlock(), held);
    // Logging out the old block again returns 0 without a second SDK call, so the total stays at
    // the one Logout from the recorder's logout.
    EXPECT_EQ(held->Logout(), 0);
    held.reset();
    EXPECT_EQ(VSIM_GetCallCount("Logout"), 1);
    EXPECT_EQ(Logins("nvr"), 1);

    // A block of nothing is logged out from the start.
    EXPECT_FALSE(CLoginBlock::Adopt(nullptr));
    CLoginBlock empty(nullptr);
    EXPECT_EQ(empty.IsLoggedIn(), 0);
    EXPECT_EQ(empty.Logout(), 0);
    EXPECT_EQ(empty.GetUserHandle(), nullptr);
}

TEST(RecorderCloudRecords, PropertySetWritesOneJsonObjectInKeyOrder)
{
    const struct {
        std::vector<std::pair<std::string, std::string>> fields;
        const char* json;
    } cases[] = {
        {{}, "null\n"},
        {{{"sdk", "8000"}, {"http", "80"}, {"ip", "127.0.0.1"}},
         R"({"http":"80","ip":"127.0.0.1","sdk":"8000"})"
         "\n"},
        {{{"k", "first"}, {"k", "second"}},
         R"({"k":"first"})"
         "\n"},
        {{{"q", "a\"b\\c\n\x01"}},
         R"({"q":"a\"b\\c\n\u0001"})"
         "\n"},
    };
    for (const auto& c : cases) {
        CDdnsProperty property;
        for (const auto& field : c.fields) {
            property.SetProperty(field.first, field.second);
        }
        EXPECT_EQ(property.ToJsonString(), c.json);
    }
    // A freshly built bean starts offline, with login mode 1 and ports 80 and 554.
    const CDdnsDevBean bean;
    EXPECT_EQ(bean.m_bOnline, 0);
    EXPECT_EQ(bean.m_lLoginMode, 1);
    EXPECT_EQ(bean.m_strDevUser, "qorvu");
    EXPECT_EQ(bean.m_oPort.m_usHttpPort, 80);
    EXPECT_EQ(bean.m_oPort.m_usRtspPort, 554);
}
