// The recorder's clock, NTP, disks, alarm outputs and inputs, storage answers and exception
// reports, and a recorder loaded by the started service.

#include "test_device_recorder_env.h"

#include "api/api_service.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_sysconfig.h"

#include <QDateTime>

#include <cstring>
#include <ctime>

namespace {

// Turns each resource into "id:name", in list order, so a whole list can be compared in one
// assertion.
std::vector<std::string> Names(const std::list<CResourceBean>& list)
{
    std::vector<std::string> out;
    for (const CResourceBean& item : list) {
        out.push_back(std::to_string(item.m_nId) + ":" + item.m_strName);
    }
    return out;
}

// Reads the fields as UTC, so a time already shifted by the zone offset can be compared with epoch
// seconds plus that same offset.
long long AsUtcSeconds(const tagVyTime& time)
{
    return QDateTime(QDate(time.wYear, time.wMonth, time.wDay), QTime(time.wHour, time.wMinute, time.wSecond), Qt::UTC)
        .toSecsSinceEpoch();
}

}  // namespace

TEST_F(RecorderTest, NtpServerIsWrittenOnlyAfterASuccessfulRead)
{
    // The server address in the form SetNtpServer takes; the journal and the read-back below show
    // it as 127.0.0.5.
    const unsigned int server = CCommonUtil::ToNetIp(CCommonUtil::ToULongIp("127.0.0.5"));
    const struct {
        const char* name;
        const char* user;
        const char* fault;  // function that fails once
        int enable;
        int result;
        long long writes;
    } cases[] = {{"disabled", "admin", nullptr, 0, 0, 0},
                 {"written", "admin", nullptr, 1, 0, 1},
                 {"read fails", "admin", "GetDevConfig", 1, 5000, 0},
                 {"write refused", "viewer", nullptr, 1, 5070, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDeviceBean record = RecorderRecord(7);
        record.m_strUser = c.user;
        CVodrelDevice& recorder = Recorder(record);
        ASSERT_EQ(recorder.Login(), 0);
        if (c.fault != nullptr) {
            AddFault(c.fault, 1);
        }
        const long long reads = VSIM_GetCallCount("GetDevConfig");
        const long long writes = VSIM_GetCallCount("SetDevConfig");
        EXPECT_EQ(recorder.SetNtpServer(c.enable, server), c.result);
        // Every enabled case reads the NTP setting once, and a disabled case reads nothing.
        EXPECT_EQ(VSIM_GetCallCount("GetDevConfig") - reads, c.enable == 1 ? 1 : 0);
        EXPECT_EQ(VSIM_GetCallCount("SetDevConfig") - writes, c.writes);
        m_pRecorder.reset();
        // Faults are cleared for each case so that a leftover one-shot fault cannot reach the next
        // case's calls.
        VSIM_ClearFaults();
    }
    // The write kept the device's on/off setting and set the server.
    EXPECT_NE(Journal().find("on=0 server=127.0.0.5"), std::string::npos);
    CVodrelDevice& recorder = Recorder(RecorderRecord(7));
    ASSERT_EQ(recorder.Login(), 0);
    tagVODRELNtpCfg ntp{};
    int returned = 0;
    // A fresh login reads the setting back straight from the device.
    ASSERT_EQ(CVodrelSdkUtil::GetInstance()->VODREL_GetDevConfig(recorder.GetLoginHandle(), 0, VODREL_CFG_GET_NTP, &ntp,
                                                                 sizeof(ntp), &returned),
              0);
    EXPECT_STREQ(ntp.szServer, "127.0.0.5");
    // The on/off value stayed 0, as the journal line shows, so NTP reads as closed.
    EXPECT_EQ(recorder.IsNTPOpen(), 0);
}

TEST_F(RecorderTest, DeviceTimeIsSetReadAndSynchronised)
{
    CVodrelDevice& recorder = Recorder(RecorderRecord(7));
    ASSERT_EQ(recorder.Login(), 0);
    int zone = -1;
    // The device starts at zone index 27.
    ASSERT_EQ(recorder.GetDevTimeZone(zone), 0);
    EXPECT_EQ(zone, 27);

    tagVyTime time{};
    time.wYear = 2024;
    time.wMonth = 3;
    time.wDay = 2;
    time.wHour = 10;
    time.wMinute = 20;
    time.wSecond = 30;
    ASSERT_EQ(recorder.SetSysTime(27, &time), 0);
    EXPECT_NE(Journal().find("zone=27 2024-03-02 10:20:30"), std::string::npos);
    int seconds = 0;
    ASSERT_EQ(recorder.GetNvrCurTime(seconds), 0);
    // The time just set comes back as epoch seconds with its fields read in the computer's local
    // time.
    EXPECT_EQ(seconds, QDateTime(QDate(2024, 3, 2), QTime(10, 20, 30), Qt::LocalTime).toSecsSinceEpoch());
    // A null time is refused with 2.
    EXPECT_EQ(recorder.SetSysTime(27, nullptr), 2);

    // The computer's time in the recorder's zone (index 27: UTC+8).
    tagVyTime local{};
    // The reading is bracketed by two clock samples shifted eight hours, so a correct result falls
    // between them whatever second it was taken in.
    const long long before = QDateTime::currentSecsSinceEpoch() + 8 * 3600;
    ASSERT_EQ(recorder.GetLocalTimeWithDst(&local), 0);
    const long long after = QDateTime::currentSecsSinceEpoch() + 8 * 3600;
    EXPECT_GE(AsUtcSeconds(local), before);
    EXPECT_LE(AsUtcSeconds(local), after);

    const long long sets = VSIM_GetCallCount("SetSystemTimeCfg");
    ASSERT_EQ(recorder.SyncTime(), 0);
    // SyncTime writes the clock exactly once.
    EXPECT_EQ(VSIM_GetCallCount("SetSystemTimeCfg"), sets + 1);
}

TEST_F(RecorderTest, FailedTimeReadsChangeNothing)
{
    CVodrelDevice& recorder = Recorder(RecorderRecord(7));
    ASSERT_EQ(recorder.Login(), 0);
    const long long sets = VSIM_GetCallCount("SetSystemTimeCfg");

    AddFault("GetSystemTimeCfg", 1);
    tagVyTime time{};
    time.wYear = 1999;
    // Each failed read returns 5000 and leaves its output exactly as the caller set it.
    EXPECT_EQ(recorder.GetLocalTimeWithDst(&time), 5000);
    EXPECT_EQ(time.wYear, 1999);
    AddFault("GetSystemTimeCfg", 1);
    int seconds = 42;
    EXPECT_EQ(recorder.GetNvrCurTime(seconds), 5000);
    EXPECT_EQ(seconds, 42);
    AddFault("GetSystemTimeCfg", 1);
    int zone = 42;
    EXPECT_EQ(recorder.GetDevTimeZone(zone), 5000);
    EXPECT_EQ(zone, 42);

    // The zone is read, the time is not: nothing is written back.
    for (const int after : {0, 1}) {
        VSIM_ClearFaults();
        // Both forms of the fault make SyncTime fail with 5000, and the count check below shows it
        // never wrote the clock.
        AddFault("GetSystemTimeCfg", 1, 1, after);
        EXPECT_EQ(recorder.SyncTime(), 5000) << after;
    }
    EXPECT_EQ(VSIM_GetCallCount("SetSystemTimeCfg"), sets);

    // Only an administrator sets the clock.
    m_pRecorder.reset();
    VSIM_ClearFaults();
    CDeviceBean viewer = RecorderRecord(7);
    viewer.m_strUser = "viewer";
    CVodrelDevice& limited = Recorder(viewer);
    ASSERT_EQ(limited.Login(), 0);
    time = tagVyTime{};
    time.wYear = 2024;
    time.wMonth = 1;
    time.wDay = 1;
    // A viewer's attempt to set the clock is refused with 5070.
    EXPECT_EQ(limited.SetSysTime(27, &time), 5070);
}

TEST(RecorderTimeZones, TablesAndHelpers)
{
    CVodrelDevice recorder;
    const struct {
        unsigned int index;
        int code;
        int result;
    } converse[] = {{0, -12, 0}, {8, -450, 0}, {14, 0, 0}, {23, 575, 0}, {27, 8, 0}, {33, 13, 0}, {34, 0, 2}};
    for (const auto& c : converse) {
        int code = 99;
        EXPECT_EQ(recorder.TranlateConverseZone(c.index, code), c.result) << c.index;
        EXPECT_EQ(code, c.code) << c.index;
    }
    // TranlateZone goes the other way, and an unknown code such as 7777 gives index 0.
    const std::pair<int, unsigned int> zones[] = {{-12, 0}, {-450, 8}, {575, 23}, {13, 33}, {7777, 0}};
    for (const auto& c : zones) {
        unsigned int index = 99;
        recorder.TranlateZone(c.first, index);
        EXPECT_EQ(index, c.second) << c.first;
    }
    tm parsed{};
    EXPECT_EQ(recorder.ParseTime("12:34:56", &parsed), 0);
    // The parsed hours, minutes and seconds are packed into one number so a single check covers
    // all three.
    EXPECT_EQ(parsed.tm_hour * 10000 + parsed.tm_min * 100 + parsed.tm_sec, 123456);
    EXPECT_EQ(recorder.ParseTime("12:34:56", nullptr), 2);
    int begin = 1;
    int end = 2;
    // A null DST entry returns 4.
    EXPECT_EQ(recorder.ConvertDstToLong(nullptr, begin, end), 4);
    EXPECT_EQ(begin + end, 3);
    EXPECT_EQ(LegFolderPath(nullptr, nullptr, 0), 0);
}

TEST_F(RecorderTest, DiskQueryGivesItsLoginBack)
{
    CVodrelDevice& recorder = Recorder(RecorderRecord(7));
    ASSERT_EQ(recorder.Login(), 0);
    // GetDiskInfo opens a login of its own, so Login_All grows by one while the open-session count
    // stays at 1, showing it was closed again.
    const long long logins = VSIM_GetCallCount("Login_All");
    CDiskListInfo disks;
    disks.m_nTotalSize = 0;
    disks.m_nFreeSize = 0;
    ASSERT_EQ(recorder.GetDiskInfo(disks), 0);
    EXPECT_EQ(VSIM_GetCallCount("Login_All"), logins + 1);
    EXPECT_EQ(Logins("nvr"), 1);
    EXPECT_EQ(disks.m_nStatus, 1);
    // The totals add up the two disks' sizes.
    EXPECT_EQ(disks.m_nTotalSize, 953869 + 1000);
    EXPECT_EQ(disks.m_nFreeSize, 400000 + 10);
    ASSERT_EQ(disks.m_oDiskList.size(), 2U);
    EXPECT_EQ(disks.m_oDiskList.back().m_nDiskNo, 2);
    EXPECT_EQ(disks.m_oDiskList.back().m_nStatus, 5);

    // A failed read still gives the short login back.
    AddFault("GetDevConfig", 1);
    CDiskListInfo failed;
    EXPECT_EQ(recorder.GetDiskInfo(failed), 1);
    EXPECT_EQ(Logins("nvr"), 1);
    EXPECT_TRUE(failed.m_oDiskList.empty());

    CDeviceBean bare = RecorderRecord(8, 48, kBareAddress);
    CDeviceBean wrong = bare;
    wrong.m_strPswd = "nope";
    const struct {
        const CDeviceBean* record;
        int result;
        int status;
    } cases[] = {{&bare, 0, 0}, {&wrong, 1, 7}};
    for (const auto& c : cases) {
        CVodrelDevice other;
        other.SetDevInfo(*c.record);
        CDiskListInfo empty;
        empty.m_nStatus = 7;
        empty.m_nTotalSize = 5;
        empty.m_nFreeSize = 3;
        EXPECT_EQ(other.GetDiskInfo(empty), c.result);
        EXPECT_EQ(empty.m_nStatus, c.status);
        EXPECT_EQ(empty.m_nTotalSize, 5);
        EXPECT_EQ(empty.m_nFreeSize, 3);
        EXPECT_TRUE(empty.m_oDiskList.empty());
        EXPECT_EQ(Logins("bare"), 0);
    }
}

TEST_F(RecorderTest, SwitchListsLeaveOutTheDeviceOwnAndSwitchOutputs)
{
    CVodrelDevice& recorder = Recorder(RecorderRecord(7));
    std::list<CResourceBean> outputs{CResourceBean(9, "kept")};
    // Before login the call returns 2 and keeps the caller's list unchanged.
    EXPECT_EQ(recorder.GetSwitchOutList(outputs), 2);
    EXPECT_EQ(Names(outputs), std::vector<std::string>{"9:kept"});

    ASSERT_EQ(recorder.Login(), 0);
    // After login the device's outputs replace the list's old contents.
    ASSERT_EQ(recorder.GetSwitchOutList(outputs), 0);
    EXPECT_EQ(Names(outputs), (std::vector<std::string>{"0:Siren", "1:Light"}));
    std::list<CResourceBean> inputs;
    ASSERT_EQ(recorder.GetSwitchInList(inputs), 0);
    EXPECT_EQ(Names(inputs), (std::vector<std::string>{"0:Input 1", "1:Input 2"}));

    EXPECT_EQ(recorder.SwitchOut(0, "Siren"), 0);
    EXPECT_NE(Journal().find("name=Siren state=0"), std::string::npos);
    // An output is picked by name, so an unknown name or one of 100 characters fails with 5000.
    EXPECT_EQ(recorder.SwitchOut(0, "Nothing"), 5000);
    EXPECT_EQ(recorder.SwitchOut(0, std::string(100, 'x')), 5000);
}

TEST_F(RecorderTest, StorageIsNotOfferedAndRebootNeedsTheLogin)
{
    CVodrelDevice& recorder = Recorder(RecorderRecord(7));
    CStoreCapBean capacity;
    CStoreSrcBean source;
    source.m_nSpace = 12;
    CPlanBean plan;
    int state = 5;
    const int results[] = {recorder.GetStoreCapacity(capacity), recorder.GetStoreRes(1, source),
                           recorder.SetStoreRes(1, source),     recorder.DelStoreRes(1, 0),
                           recorder.GetStorePlan(1, 0, plan),   recorder.SetStorePlan(1, 0, plan),
                           recorder.DelStorePlan(1, 0),         recorder.GetStorePlanState(1, 0, &state),
                           recorder.SetStorePlanState(1, 0, 1), recorder.UpgradeSystem("fw.bin")};
    // Most storage calls return 4, while GetStoreRes and SetStoreRes return 0; none of them
    // changes source or state.
    const int expected[] = {4, 0, 0, 4, 4, 4, 4, 4, 4, 4};
    for (std::size_t i = 0; i < sizeof(results) / sizeof(results[0]); ++i) {
        EXPECT_EQ(results[i], expected[i]) << i;
    }
    EXPECT_EQ(source.m_nSpace, 12);
    EXPECT_EQ(state, 5);

    // Reboot and a config read both return 2 until the recorder is logged in.
    EXPECT_EQ(recorder.RebootSystem(), 2);
    EXPECT_EQ(recorder.GetConfig(VODREL_CFG_DEVICE_INFO, nullptr), 2);
    ASSERT_EQ(recorder.Login(), 0);
    EXPECT_EQ(recorder.RebootSystem(), 0);
    EXPECT_EQ(VSIM_GetCallCount("Reboot"), 1);
}

TEST_F(RecorderTest, ExceptionReportsReachTheChannelCameraOrRestartTheLogin)
{
    CVodrelDevice* recorder = RegisteredRecorder(5);
    ASSERT_NE(recorder, nullptr);
    // Camera 6 sits on channel 1 of recorder 5.
    RegisterCamera(6, 5, 1);
    std::list<CDevCameraBean> cameras;
    ASSERT_EQ(recorder->QueryCameraList(cameras, 0), 0);
    ASSERT_EQ(cameras.front().m_nState, 0);

    // The report calls for the camera's new login, which reads the channel list from the device
    // again: the device says so too, and the login is waited for before the list is read.
    CKeepAliveThread& cameraLogin = CDevManager::GetDevice(6)->GetKeepAliveThread();
    ASSERT_EQ(VSIM_SetChannelStatus("nvr", 1, 0, 0), 1);
    int channel = 1;
    // Report 106 for channel 1 starts camera 6's new login, which is waited for so the list read
    // next is the refreshed one.
    recorder->OnEventReport(106, &channel);
    cameraLogin.wait();
    cameras.clear();
    ASSERT_EQ(recorder->QueryCameraList(cameras, 0), 0);
    EXPECT_EQ(cameras.front().m_strCamCode, "5#1");
    EXPECT_EQ(cameras.front().m_nState, 2020);

    // A channel without a camera, other report types and no data change nothing.
    channel = 2;
    recorder->OnEventReport(106, &channel);
    channel = 1;
    recorder->OnEventReport(5, &channel);
    recorder->OnEventReport(100, nullptr);
    cameras.clear();
    ASSERT_EQ(recorder->QueryCameraList(cameras, 0), 0);
    // Channel 2 has no camera, type 5 is another report type and a null payload changes nothing,
    // so channel 2 keeps state 0 and channel 1 keeps its 2020.
    EXPECT_EQ((++cameras.begin())->m_nState, 0);
    EXPECT_EQ(cameras.front().m_nState, 2020);

    // The recorder itself: online changes nothing, offline logs it in again.
    const long long logins = VSIM_GetCallCount("Login_All");
    channel = 0;
    // Channel 0 is the recorder itself; report 100 leaves the login count as it was.
    recorder->OnEventReport(100, &channel);
    EXPECT_EQ(VSIM_GetCallCount("Login_All"), logins);
    recorder->OnEventReport(101, &channel);
    // Report 101 logs the recorder in again in the background, so the test polls until the new
    // login and state 0 are both seen.
    EXPECT_TRUE(WaitUntil([&] { return VSIM_GetCallCount("Login_All") == logins + 1 && recorder->GetState() == 0; }));
    // The keep-alive thread is waited for so that it has finished before the open sessions are
    // counted.
    recorder->GetKeepAliveThread().wait();
    EXPECT_EQ(Logins("nvr"), 1);
}

// The started service loads the recorder from the database and logs it in through the stand-in.
class RecorderServiceTest : public RecorderTest
{
protected:
    // The service is stopped before the base teardown, and device 21 must be gone afterwards.
    void TearDown() override
    {
        // The clean-up takes the service's devices out again.
        StopService();
        EXPECT_FALSE(CDevManager::GetDevice(21));
        RecorderTest::TearDown();
    }
};

TEST_F(RecorderServiceTest, StartedServiceLogsTheStoredRecorderIn)
{
    // The row is stored before the service starts, so it is loaded at start-up; the recorder logs
    // in in the background, hence the wait for state 0.
    ASSERT_EQ(InsertRow(RecorderRecord(21)), 0);
    StartService();
    ASSERT_TRUE(WaitUntil([] {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(21);
        return device && device->GetState() == 0;
    }));
    auto* recorder = dynamic_cast<CVodrelDevice*>(CDevManager::GetDevice(21).Get());
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(Logins("nvr"), 1);
    EXPECT_EQ(recorder->GetDevInfo().m_strModel, "VR-3104");
    std::list<CDevCameraBean> cameras;
    ASSERT_EQ(recorder->QueryCameraList(cameras, 0), 0);
    EXPECT_EQ(cameras.size(), 4U);
}
