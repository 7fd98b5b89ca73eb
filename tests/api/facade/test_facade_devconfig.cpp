// Device settings, address changes of found devices, maintenance jobs and recorder storage through
// the facade: kinds, classes, stubs, the web page, the firmware check and the rights.

#include "api/api_service_rights.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "support/vym_notify_log.h"
#include "test_facade_env.h"
#include "util/api_util.h"

#include <QDesktopServices>
#include <QFile>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Devices beyond the fixture's recorder and cameras.
constexpr int kStorage = 20;      // kind 16: a device object that is no recorder
constexpr int kKind0Rec = 21;     // a recorder of kind 0, never online
constexpr int kCam112 = 22;       // a camera of kind 112 that never logged in
constexpr int kBadHost = 23;      // web address "http://bad host"
constexpr int kCredentials = 24;  // web address with a user and password in it
constexpr int kPlainWeb = 25;     // web address "http://127.0.0.84"
constexpr int kBadPort = 26;      // web address with port 70000
// Never stored by any test here, so every call given it takes the unknown-device answer, 8 in the
// tables below.
constexpr int kUnknown = 99;

// No lookup leaves the machine: only the dotted addresses the devices were given are known.
int NoResolver(const std::string& /*name*/, std::string& /*out*/)
{
    // Answers 1 for any name and leaves the out string untouched, so a host name such as "bad
    // host" or "localhost" never turns into an address through this hook.
    return 1;
}

// Records every address the desktop is asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // QDesktopServices::setUrlHandler calls the handler by the method name "Open", so this must
    // stay a slot with this name and a single QUrl argument.
    void Open(const QUrl& url) { m_oUrls.push_back(url.toString()); }

public:
    // Filled by Open and cleared by the test before each case, so its size shows how many
    // addresses one call opened.
    std::vector<QString> m_oUrls;
};

// Installs NoResolver before the base set-up and puts the previous resolver back only after the
// base tear-down, so the facade's whole life in each test runs without name lookups.
class FacadeDevConfigTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        // SetHostResolver hands back the resolver it replaces; it is kept so TearDown can restore
        // it.
        m_pfnResolver = CCommonUtil::SetHostResolver(&NoResolver);
        FacadeTest::SetUp();
    }

    void TearDown() override
    {
        // Runs before the resolver is restored: the reverse of SetUp's order, so the facade still
        // sees NoResolver while it is torn down.
        FacadeTest::TearDown();
        CCommonUtil::SetHostResolver(m_pfnResolver);
    }

    // The facade started again with the extra devices stored.
    void AddDevicesAndRestart()
    {
        // The rows are written while the service is stopped, and the group cache is cleared, so
        // the next start reads the new devices instead of earlier tables.
        StopService();
        CDeviceBean camera112 = MakeDevice(kCam112, 112, kRecAddress, 999, kRecPort);
        // The camera's code is built from the same channel number, 999, that is passed to
        // MakeDevice on the line above.
        camera112.m_strDevCode = CDevice::MakeCamCode(999, "1");
        // One row for each constant above; the kind-48 row has port 70000, which is outside the 0
        // to 65535 range of a TCP port.
        for (const CDeviceBean& row :
             {MakeDevice(kStorage, 16, "127.0.0.81"), RecorderRecord(kKind0Rec, 0, "127.0.0.82"), camera112,
              MakeDevice(kBadHost, 7, "bad host"), MakeDevice(kCredentials, 7, "admin:pw@127.0.0.83"),
              MakeDevice(kPlainWeb, 7, "127.0.0.84"), MakeDevice(kBadPort, 48, "127.0.0.85", -1, 70000)}) {
            ASSERT_EQ(InsertRow(row), 0);
        }
        TestGroupManager::ClearCache();
        StartService();
        // Waits until the devices have settled, so the kind and stream checks in the tests see the
        // state after each login attempt.
        ASSERT_TRUE(Settled());
        // The administrator passes every rights check, so the tables below test only kinds,
        // classes and arguments.
        LogInAdministrator();
    }

    // Null until SetUp stores the resolver it replaced.
    CCommonUtil::HostResolverFn m_pfnResolver = nullptr;
};

}  // namespace

TEST_F(FacadeDevConfigTest, SettingsAnswerByKindAndClassAndTheStubsTouchNothing)
{
    AddDevicesAndRestart();
    // The storage device keeps its kind 16 through its failed login.
    const CRefAutoPtr<CDevice> storageObject = CDevManager::GetDevice(kStorage);
    ASSERT_TRUE(storageObject);
    // The kind is read only once the state has moved off 2004, so the check happens after the
    // login attempt and not before it.
    ASSERT_TRUE(WaitUntil([&storageObject] { return storageObject->GetState() != 2004; }));
    ASSERT_EQ(storageObject->GetDevType(), 16);
    // Baseline for the write counter, compared after the table so a refused call that still
    // reached a device would show up.
    const long long writesBefore = VSIM_GetCallCount("SetDevConfig");
    CDiskListInfo disks;
    std::list<CResourceBean> outputs;
    std::list<CResourceBean> inputs;
    std::list<tagWux_AlarmInputParam> alarmInputs;
    tagWux_AlarmInputParam alarmInput{};
    tagWUx_AlarmMotionCfg motion{};
    tagWUx_MotionActivityInfo activity{};
    CStoreCapBean capacity;
    CPlanBean plan;
    CStoreSrcBean storage;
    // Both start at -5 so an out-parameter a refused call left untouched can be told apart from
    // one it wrote.
    int count = -5;
    int value = -5;
    CServiceManager* s = Service();
    // Across these rows, 4 answers a kind the call does not serve, 8 an id that is not stored, 2 a
    // null or negative argument, and 1 a failure on the device object.
    const struct {
        const char* name;
        std::function<int()> call;
        int result;
    } cases[] = {
        {"disks of a kind-48 recorder", [&] { return s->DevGetDiskStatus(kFacadeRec, disks); }, 0},
        {"disks of a camera", [&] { return s->DevGetDiskStatus(kFacadeCam1, disks); }, 4},
        {"disks of a kind-0 recorder", [&] { return s->DevGetDiskStatus(kKind0Rec, disks); }, 4},
        {"disks of an unknown id", [&] { return s->DevGetDiskStatus(kUnknown, disks); }, 8},
        {"stream count of a recorder", [&] { return s->DevGetMaxStreamNum(kFacadeRec, &count); }, 4},
        {"stream count into null", [&] { return s->DevGetMaxStreamNum(kFacadeCam1, nullptr); }, 2},
        {"bit rate of a recorder", [&] { return s->DevGetStreamBitRate(kFacadeRec, 0, &value); }, 4},
        {"bit rate of an unknown id", [&] { return s->DevGetStreamBitRate(kUnknown, 0, &value); }, 8},
        {"bit rate of a negative stream", [&] { return s->DevGetStreamBitRate(kFacadeCam1, -1, &value); }, 2},
        {"switch outputs of a kind-0 recorder", [&] { return s->DevGetSwitchOutList(kKind0Rec, outputs); }, 4},
        {"switch outputs of a kind-48 recorder", [&] { return s->DevGetSwitchOutList(kFacadeRec, outputs); }, 0},
        {"switch inputs of a kind-48 recorder", [&] { return s->DevGetSwitchInList(kFacadeRec, inputs); }, 0},
        {"switch inputs of a storage device", [&] { return s->DevGetSwitchInList(kStorage, inputs); }, 4},
        {"alarm inputs of a camera", [&] { return s->DevGetAlarmInputConfig(kFacadeCam1, alarmInputs); }, 4},
        {"alarm inputs of a recorder", [&] { return s->DevGetAlarmInputConfig(kFacadeRec, alarmInputs); }, 4},
        {"alarm input set on a camera", [&] { return s->DevSetAlarmInputConfig(kFacadeCam1, alarmInput); }, 4},
        // The four that answered success for another kind now answer like their sisters.
        {"alarm input set on a recorder", [&] { return s->DevSetAlarmInputConfig(kFacadeRec, alarmInput); }, 4},
        {"motion activity of a recorder", [&] { return s->DevGetMotionActivity(kFacadeRec, 1, activity); }, 4},
        {"motion set on a recorder", [&] { return s->DevSetMotionConfig(kFacadeRec, motion); }, 4},
        {"all-day defence on a recorder", [&] { return s->DevSetAllDayDefend(kFacadeRec); }, 4},
        {"motion activity of a camera", [&] { return s->DevGetMotionActivity(kFacadeCam1, 1, activity); }, 4},
        {"motion of an unknown id", [&] { return s->DevGetMotionConfig(kUnknown, motion); }, 8},
        {"capacity of a storage device without recorder object",
         [&] { return s->DevGetStoreCapacity(kStorage, capacity); }, 1},
        {"capacity of a kind-48 recorder", [&] { return s->DevGetStoreCapacity(kFacadeRec, capacity); }, 4},
        {"capacity of a camera", [&] { return s->DevGetStoreCapacity(kFacadeCam1, capacity); }, 4},
        {"plan with a camera for recorder", [&] { return s->RecordGetPlan(kFacadeCam1, kFacadeCam1, 1, plan); }, 8},
        {"plan of a storage device", [&] { return s->RecordGetPlan(kFacadeCam1, kStorage, 1, plan); }, 8},
        {"plan read by the recorder", [&] { return s->RecordGetPlan(kFacadeCam1, kFacadeRec, 1, plan); }, 4},
        {"plan written by the recorder", [&] { return s->RecordSetPlan(kFacadeCam1, kFacadeRec, 1, plan); }, 4},
        {"storage read by the recorder", [&] { return s->RecordGetStorage(kFacadeCam1, kFacadeRec, storage); }, 0},
        {"storage written by the recorder", [&] { return s->RecordSetStorage(kFacadeCam1, kFacadeRec, storage); }, 0},
        {"storage cleared by the recorder", [&] { return s->RecordClearStorage(kFacadeCam1, kFacadeRec, 7); }, 4},
        {"storage cleared on an unknown recorder", [&] { return s->RecordClearStorage(kFacadeCam1, kUnknown, 7); }, 8},
    };
    // The rows run in order and share their out-parameters, so a later refused row must leave what
    // an earlier successful row wrote.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
    }
    // Refused kinds reach no device: no configuration was written.
    EXPECT_EQ(VSIM_GetCallCount("SetDevConfig"), writesBefore);
    // Two disks were written by the kind-48 row, which comes first; the refused disk rows after it
    // did not clear the list.
    EXPECT_EQ(disks.m_oDiskList.size(), 2U);
    // The switch lists were filled by the kind-48 rows, which answered 0.
    EXPECT_FALSE(outputs.empty());
    EXPECT_FALSE(inputs.empty());
    // A stream the camera lacks: the device's failure, the format left as it was.
    EXPECT_NE(s->DevGetStreamFormat(kFacadeCam1, 7, &value), 0);
    // Also still -5 after the refused bit-rate rows earlier in the table.
    EXPECT_EQ(value, -5);  // no failed or refused query wrote its out-parameter

    // A camera kind whose object is no camera object.
    storageObject->SetDevType(33);
    EXPECT_EQ(s->DevGetMaxStreamNum(kStorage, &count), 1);
    EXPECT_EQ(s->DevGetSwitchOutList(kStorage, outputs), 1);
    EXPECT_EQ(s->DevSetAllDayDefend(kStorage), 1);

    // Streams: the count known since the login; a never logged-in camera knows none.
    EXPECT_EQ(s->DevGetMaxStreamNum(kFacadeCam1, &count), 0);
    // Three streams were learned at the camera's login.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(s->DevGetMaxStreamNum(kCam112, &count), 0);
    // The call still answers 0, and count drops from 3 to 0, which shows the out-parameter was
    // written and not left as it was.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(s->DevGetStreamBitRate(kFacadeCam1, 0, &value), 0);
    EXPECT_GT(value, 0);
    // Reset to -5 so the format check below shows a fresh write and not the bit rate left over
    // from the line above.
    value = -5;
    EXPECT_EQ(s->DevGetStreamFormat(kFacadeCam1, 0, &value), 0);
    EXPECT_GE(value, 0);

    // Traffic statistics: kinds 49 and 99 only; the record stays as it was for the others.
    CTrafficStatisticsData traffic;
    // Sentinel value: the refused calls below must leave it at 77.
    traffic.m_nCount = 77;
    EXPECT_EQ(s->GetTrafficStatistic(kCam112, CTrafficStatisticsCond(), traffic), 4);
    EXPECT_EQ(s->GetTrafficStatistic(kFacadeRec, CTrafficStatisticsCond(), traffic), 4);
    EXPECT_EQ(s->GetTrafficStatistic(kUnknown, CTrafficStatisticsCond(), traffic), 8);
    EXPECT_EQ(traffic.m_nCount, 77);

    // Unsupported settings: 4, out-parameters as they were.
    std::list<CVyRChnBean> channels{CVyRChnBean{"127.0.0.9", 0, 1, 5}};
    std::list<CDiskBean> diskConfig(1);
    diskConfig.front().m_strName = "disk";
    std::string server = "kept";
    // Each starts at -7, and server starts at "kept", so any write by a stub shows in the checks
    // after the loop.
    int a = -7;
    int b = -7;
    int c = -7;
    // Every entry is expected to answer 4 without touching its arguments, whether they are ids,
    // camera keys or lists.
    const std::vector<std::function<int()>> stubs = {
        [&] { return s->DevStartService(kFacadeRec); },
        [&] { return s->DevStopService(kFacadeRec); },
        [&] { return s->DevGetServiceStatus(kFacadeRec, &a); },
        [&] { return s->DevGetChnConfig(kFacadeRec, channels); },
        [&] { return s->DevSetChnConfig(kFacadeRec, channels); },
        [&] { return s->DevGetDiskConfig(kFacadeRec, diskConfig); },
        [&] { return s->DevFormatDisk(kFacadeRec, diskConfig); },
        [&] { return s->DevDelDisk(kFacadeRec, diskConfig); },
        [&] { return s->DevGetNetConfig(kFacadeRec, &a, &b, &c); },
        [&] { return s->DevSetNetConfig(kFacadeRec, 1, 2, 3); },
        [&] { return s->DevGetNtpServer(kFacadeRec, &a, server); },
        [&] { return s->DevSetNtpServer(kFacadeRec, 1, "127.0.0.1"); },
        [&] { return s->DevSetPassword(kFacadeRec, "old", "new"); },
        [&] { return s->DevIsAdminLogin(kFacadeRec, a); },
        [&] { return s->DevGetChannelNum(kFacadeRec, &a); },
        [&] { return s->DevGetScreenNum(kFacadeRec, &b); },
        [&] { return s->DevGetChannelStatus(CamKey(kFacadeCam1), c); },
        [&] { return s->DevGetVideoOutFormat(CamKey(kFacadeCam1), &a); },
        [&] { return s->DevSetVideoOutFormat(CamKey(kFacadeCam1), 2); },
    };
    for (std::size_t i = 0; i < stubs.size(); ++i) {
        // The lambdas have no names, so the trace gives the list index of the stub that failed.
        SCOPED_TRACE("stub " + std::to_string(i));
        EXPECT_EQ(stubs[i](), 4);
    }
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, -7);
    EXPECT_EQ(c, -7);
    EXPECT_EQ(server, "kept");
    ASSERT_EQ(channels.size(), 1U);
    // The fourth field given at construction, 5, shows that DevGetChnConfig did not rewrite the
    // list.
    EXPECT_EQ(channels.front().m_nAllocated, 5);
    ASSERT_EQ(diskConfig.size(), 1U);
    EXPECT_EQ(diskConfig.front().m_strName, "disk");
    CDeviceMarker marker;
    // A default marker with no address gets the same 4 as the stubs above.
    EXPECT_EQ(s->DevOnvifResumePasswd(marker, "anything"), 4);
}

TEST_F(FacadeDevConfigTest, OnlyWellFormedWebAddressesReachTheDesktop)
{
    AddDevicesAndRestart();
    UrlCatcher catcher;
    // Both schemes go to the catcher, so no browser is started and each opened address is
    // recorded.
    QDesktopServices::setUrlHandler("http", &catcher, "Open");
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    const struct {
        int id;
        const char* opened;  // null: not opened
    } cases[] = {
        {kFacadeRec, "http://127.0.0.61:8000"},
        {kPlainWeb, "http://127.0.0.84"},
        {kBadHost, nullptr},
        {kCredentials, nullptr},
        {kBadPort, nullptr},
    };
    // Every stored device answers 0 here, whether its address was opened or dropped, so only the
    // catcher tells the two outcomes apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        catcher.m_oUrls.clear();
        // The recorder's address comes back with its port 8000, and the plain host comes back with
        // no port.
        EXPECT_EQ(Service()->DevGotoRemoteConfig(c.id, 0), 0);
        if (c.opened != nullptr) {
            ASSERT_EQ(catcher.m_oUrls.size(), 1U);
            EXPECT_EQ(catcher.m_oUrls.front(), QString(c.opened));
        } else {
            EXPECT_TRUE(catcher.m_oUrls.empty());
        }
    }
    catcher.m_oUrls.clear();
    // An unknown id answers 8 and opens nothing.
    EXPECT_EQ(Service()->DevGotoRemoteConfig(kUnknown, 0), 8);
    EXPECT_TRUE(catcher.m_oUrls.empty());
    // The catcher is a local object, so its handlers are removed before it goes out of scope and
    // later tests do not reach a dead object.
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
}

TEST_F(FacadeTest, MissingFirmwareStartsAtOnceAndEachDeviceHearsWhy)
{
    NotifyLog<CTaskNotifyBean> notices;
    ASSERT_EQ(Service()->DevTaskAttachEvent(&notices), 0);
    // Attaching the same observer a second time answers 7.
    EXPECT_EQ(Service()->DevTaskAttachEvent(&notices), 7);
    const QString folder = AppPath("firmware-folder");
    // The second path exists but is a folder and not a file; both paths go through the same
    // missing-firmware route.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {AppPath("missing.bin"), folder}) {
        SCOPED_TRACE(path.toStdString());
        // Empties the log, so the second path is checked only against its own two notices.
        notices.TakeItems();
        // The call answers 0 at once; each device's failure arrives afterwards as a notice.
        EXPECT_EQ(Service()->DevUpgradeSystem({kFacadeCam1, kFacadeCam2}, path.toUtf8().constData()), 0);
        ASSERT_TRUE(WaitUntil([&notices] { return notices.Items().size() == 2; }));
        const std::vector<CTaskNotifyBean> heard = notices.Items();
        for (std::size_t i = 0; i < heard.size(); ++i) {
            // Notices arrive in the order of the id list.
            EXPECT_EQ(heard[i].m_nDevId, i == 0 ? kFacadeCam1 : kFacadeCam2);
            // Both devices get the same stage and state for either path.
            EXPECT_EQ(heard[i].m_nStage, 18);
            EXPECT_EQ(heard[i].m_nState, 3);
        }
    }
    EXPECT_EQ(Service()->DevTaskDetachEvent(&notices), 0);
    // Waits for deliveries in progress before the second detach, which answers 8 because the
    // observer is no longer attached.
    notices.Settle();
    EXPECT_EQ(Service()->DevTaskDetachEvent(&notices), 8);
}

TEST_F(FacadeTest, MaintenanceAndSettingsAreRefusedWithoutTheirRights)
{
    NotifyLog<CTaskNotifyBean> notices;
    ASSERT_EQ(Service()->DevTaskAttachEvent(&notices), 0);
    // Per-device rights name the bare device id, so a camera key granted in place of it does not
    // count, as the brand-load case shows.
    const unsigned long long held = kFacadeCam1;  // per-device rights name the device id
    tagWux_AlarmInputParam alarmInput{};
    tagWUx_AlarmMotionCfg motion{};
    CPlanBean plan;
    CStoreSrcBean storage;
    CServiceManager* s = Service();
    constexpr int kNoRight = CFacadeRights::kNoRight;
    // Camera alarm inputs and recorder-side store plans are not managed on this platform.
    constexpr int kUnsupported = 4;
    // Every key of camera 1, used in the level-1 cases, where the list names exclusions.
    const std::vector<unsigned long long> cam1 = KeysOf(kFacadeCam1);
    const struct {
        const char* name;
        std::map<int, std::vector<unsigned long long>> rights;
        std::function<int()> call;
        int result;
        // Level 2 is the default, under which the list names what the user is granted.
        int level = 2;  // 1: the rights list names exclusions
    } cases[] = {
        {"diagnosis on one refused device of two",
         {{700, {held}}},
         [&] {
             // One device without the right is enough for the whole call to be refused.
             return s->DevExportDiagnose({kFacadeCam1, kFacadeCam2}, "diag");
         },
         kNoRight},
        {"font load with 700 on every device",
         {{700, {kFacadeCam3, kUnknown}}},
         [&] {
             // The right on both ids is enough to start the job, even though one id is offline and
             // the other is unknown.
             return s->DevImportFont({kFacadeCam3, kUnknown}, 1);
         },
         0},
        {"brand load, 700 held as a camera key only",
         {{700, {CamKey(kFacadeCam1)}}},
         [&] { return s->DevImportBrand({kFacadeCam1}, "a", "b"); },
         kNoRight},
        {"upgrade without 700", {{701, {held}}}, [&] { return s->DevUpgradeSystem({kFacadeCam1}, "x.bin"); }, kNoRight},
        {"time sync with 701", {{701, {held}}}, [&] { return s->DevSyncTime(kFacadeCam1); }, 0},
        {"time sync with 700 only", {{700, {held}}}, [&] { return s->DevSyncTime(kFacadeCam1); }, kNoRight},
        {"time server on one refused device of two",
         {{701, {held}}},
         [&] {
             // Same rule as diagnosis: camera 2 lacks 701, so the call is refused.
             return s->DevSyncNtpTime({kFacadeCam1, kFacadeCam2}, 1, "127.0.0.1");
         },
         kNoRight},
        {"zone time without 701", {}, [&] { return s->DevSyncZoneTime({kFacadeCam1}, 0, 0); }, kNoRight},
        {"reboot without 601", {{700, {held}}}, [&] { return s->DevRebootSystem({kFacadeRec}); }, kNoRight},
        {"web page without 700", {{701, {held}}}, [&] { return s->DevGotoRemoteConfig(kFacadeCam1, 0); }, kNoRight},
        {"alarm input without 700",
         {{701, {held}}},
         [&] { return s->DevSetAlarmInputConfig(kFacadeCam1, alarmInput); },
         kNoRight},
        {"alarm input with 700",
         {{700, {held}}},
         [&] { return s->DevSetAlarmInputConfig(kFacadeCam1, alarmInput); },
         kUnsupported},
        {"motion without 700", {}, [&] { return s->DevSetMotionConfig(kFacadeCam1, motion); }, kNoRight},
        {"all-day defence without 700", {}, [&] { return s->DevSetAllDayDefend(kFacadeCam1); }, kNoRight},
        {"plan with 900 on a key of the camera",
         {{900, {CamKey(kFacadeCam1)}}},
         [&] { return s->RecordSetPlan(kFacadeCam1, kFacadeRec, 1, plan); },
         kUnsupported},
        {"plan with 900 on another camera",
         {{900, {CamKey(kFacadeCam2)}}},
         [&] { return s->RecordSetPlan(kFacadeCam1, kFacadeRec, 1, plan); },
         kNoRight},
        {"plan, level 1 excluded from another camera",
         {{900, {CamKey(kFacadeCam2)}}},
         [&] { return s->RecordSetPlan(kFacadeCam1, kFacadeRec, 1, plan); },
         kUnsupported,
         1},
        {"plan, level 1 excluded from every key of the camera",
         {{900, cam1}},
         [&] { return s->RecordSetPlan(kFacadeCam1, kFacadeRec, 1, plan); },
         kNoRight,
         1},
        {"storage, level 1 excluded from every key of the camera",
         {{900, cam1}},
         [&] { return s->RecordSetStorage(kFacadeCam1, kFacadeRec, storage); },
         kNoRight,
         1},
        {"storage clear, level 1 excluded from every key of the camera",
         {{900, cam1}},
         [&] { return s->RecordClearStorage(kFacadeCam1, kFacadeRec, 1); },
         kNoRight,
         1},
        {"alarm input, level 1 excluded from another device",
         {{700, {kFacadeCam2}}},
         [&] { return s->DevSetAlarmInputConfig(kFacadeCam1, alarmInput); },
         kUnsupported,
         1},
        {"alarm input, level 1 excluded from the device",
         {{700, {held}}},
         [&] { return s->DevSetAlarmInputConfig(kFacadeCam1, alarmInput); },
         kNoRight,
         1},
        {"storage without 900", {}, [&] { return s->RecordSetStorage(kFacadeCam1, kFacadeRec, storage); }, kNoRight},
        {"storage clear without 900", {}, [&] { return s->RecordClearStorage(kFacadeCam1, kFacadeRec, 1); }, kNoRight},
        {"reads stay open", {}, [&] { return s->RecordGetStorage(kFacadeCam1, kFacadeRec, storage); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case logs in again with only its own level and rights, so no right carries over
        // from an earlier case.
        LogInAtLevel(c.level, c.rights);
        EXPECT_EQ(c.call(), c.result);
    }
    // Only the allowed font load started a job: its offline and unknown devices were reported,
    // in list order, and no refused job reported anything.
    ASSERT_TRUE(WaitUntil([&notices] { return notices.Items().size() == 2; }));
    const std::vector<CTaskNotifyBean> heard = notices.Items();
    EXPECT_EQ(heard[0].m_nDevId, kFacadeCam3);
    EXPECT_EQ(heard[1].m_nDevId, kUnknown);
    EXPECT_EQ(Service()->DevTaskDetachEvent(&notices), 0);
    notices.Settle();
}

namespace {

constexpr const char* kFoundAddress = "127.0.0.71";
constexpr const char* kFoundPassword = "pw-found";

// The facade over a device the discovery found: no device stored, the device answering at its
// address and at "localhost".
class FacadeAddressTest : public RecorderTest
{
protected:
    void SetUp() override
    {
        RecorderTest::SetUp();
        // Stops here if the base set-up failed, so no configuration is loaded and no service is
        // started on a broken base.
        if (HasFatalFailure()) {
            return;
        }
        const std::string json = std::string(R"({"devices": [{"key": "found", "address": ")") + kFoundAddress +
                                 R"(", "aliases": ["localhost"], "port": 8000, "kind": 1, "gateway": "127.0.0.1",
             "mask": "255.0.0.0", "users": [{"name": "admin", "password": ")" +
                                 kFoundPassword + R"(", "admin": true}]}]})";
        char error[256] = {};
        // On failure the loader's message, written into error, is printed with the assertion.
        ASSERT_EQ(VSIM_LoadConfigText(json.c_str(), error, sizeof(error)), 1) << error;
        // Switches the simulated device layer to a manual clock before the service starts.
        ASSERT_EQ(VSIM_SetManualClock(1), 1);
        StartService();
        CUserBean administrator;
        administrator.m_nUserId = 1;
        administrator.m_strName = "admin";
        // Level 0 is the administrator's level, which passes the discovery-right check.
        administrator.m_nLevel = 0;
        CSession::SetCurrentUser(administrator);
    }

    void TearDown() override
    {
        // Tear-down runs in the reverse order of SetUp: user cleared, service stopped, then the
        // base.
        CSession::ClearCurrentUser();
        StopService();
        RecorderTest::TearDown();
    }

    static CServiceManager* Service() { return CServiceManager::GetInstance(); }

    static std::string DeviceAddress()
    {
        char address[64] = {};
        // Reads the address the simulated device "found" holds now, which a successful change
        // rewrites.
        VSIM_GetDeviceAddress("found", address, sizeof(address));
        return address;
    }
};

}  // namespace

TEST_F(FacadeAddressTest, TheAddressChangesOnlyOnTheDeviceFoundThereAndNoSessionStays)
{
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    // The facade's code for SDK error 101; it is the expected answer in the wrong-password case.
    const int wrongPassword = sdk->ConvertErrCode(101, 0);
    // 40 characters, longer than the device's gateway field keeps, so the read-back below shows
    // the cut.
    const std::string longGateway(40, '7');
    const struct {
        const char* name;
        const char* foundAt;
        const char* password;
        const char* newAddress;
        const char* fault;  // SDK function made to fail once
        int result;
        // Counted only as the change made them, from the baselines taken just before each case.
        int logins;  // SDK logins the change made
        int reads;
        int writes;
    } cases[] = {
        {"wrong password reads nothing", kFoundAddress, "wrong", "127.0.0.72", nullptr, wrongPassword, 1, 0, 0},
        {"a new address that is none", kFoundAddress, kFoundPassword, "127.0.0.300", nullptr, 2, 0, 0, 0},
        {"found at another address", "localhost", kFoundPassword, "127.0.0.72", nullptr, 1, 1, 1, 0},
        {"configuration unreadable", kFoundAddress, kFoundPassword, "127.0.0.72", "GetDevConfig", 1, 1, 1, 0},
        {"configuration not written", kFoundAddress, kFoundPassword, "127.0.0.72", "SetDevConfig", 1, 1, 1, 1},
        {"changed", kFoundAddress, kFoundPassword, "127.0.0.72", nullptr, 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault != nullptr) {
            // Fails the named SDK call once, which decides where the unreadable and unwritten
            // cases stop.
            AddFault(c.fault, 1);
        }
        const long long logins = VSIM_GetCallCount("Login_All");
        const long long reads = VSIM_GetCallCount("GetDevConfig");
        const long long writes = VSIM_GetCallCount("SetDevConfig");
        CDeviceMarker found;
        found.m_strIp = c.foundAt;
        found.m_nPort = 8000;
        CDeviceAddrBean address;
        address.m_strIp = c.newAddress;
        address.m_strMask = "255.255.0.0";
        address.m_strGateway = longGateway;
        // The invalid address answers 2 with no login; a device reached by another name
        // ("localhost") is read but never written.
        EXPECT_EQ(Service()->DevOnvifModifyIpAddr(found, "admin", c.password, address), c.result);
        EXPECT_EQ(VSIM_GetCallCount("Login_All") - logins, c.logins);
        EXPECT_EQ(VSIM_GetCallCount("GetDevConfig") - reads, c.reads);
        EXPECT_EQ(VSIM_GetCallCount("SetDevConfig") - writes, c.writes);
        // No case leaves a session open with the device, the failing ones included.
        EXPECT_EQ(Logins("found"), 0);
        EXPECT_EQ(DeviceAddress(), c.result == 0 ? "127.0.0.72" : kFoundAddress);
        // Cleared after each case so a fault that was never consumed cannot reach the next case.
        VSIM_ClearFaults();
    }

    // The record the device keeps now: the new texts, the gateway cut to 31 characters.
    tagVODRELDeviceInfo info{};
    // A raw login at the new address with the device's password, to read back what the device now
    // keeps.
    void* session = sdk->RawLoginAll("127.0.0.72", 8000, "admin", kFoundPassword, &info);
    ASSERT_NE(session, nullptr);
    tagVODRELNetworkCfg config{};
    int returned = 0;
    EXPECT_EQ(sdk->RawGetDevConfig(session, 1, 170, &config, static_cast<int>(sizeof(config)), &returned), 1);
    // Logged out before the checks, so the session ends whatever they find.
    sdk->RawLogout(session);
    EXPECT_STREQ(config.szIpv4, "127.0.0.72");
    EXPECT_STREQ(config.szMask, "255.255.0.0");
    // Only the first 31 of the 40 characters were kept.
    EXPECT_EQ(std::string(config.szGateway), longGateway.substr(0, 31));
}

TEST_F(FacadeAddressTest, AnAddressChangeNeedsTheDiscoveryRight)
{
    CUserBean operatorUser;
    operatorUser.m_nUserId = 40;
    operatorUser.m_strName = "operator";
    operatorUser.m_nLevel = 2;
    CSession::SetCurrentUser(operatorUser);
    const long long logins = VSIM_GetCallCount("Login_All");
    CDeviceMarker found;
    found.m_strIp = kFoundAddress;
    found.m_nPort = 8000;
    CDeviceAddrBean address;
    address.m_strIp = "127.0.0.72";
    // The right is checked before any login.
    EXPECT_EQ(Service()->DevOnvifModifyIpAddr(found, "admin", kFoundPassword, address), 2026);
    EXPECT_EQ(VSIM_GetCallCount("Login_All"), logins);
    // The right is also checked before the arguments: even a null user name answers 2026.
    EXPECT_EQ(Service()->DevOnvifModifyIpAddr(found, nullptr, kFoundPassword, address), 2026);
    CUserPermissionParam discovery(601);
    discovery.m_oResourceList.push_back(CSession::ANY_RESOURCE);
    // Grants 601 on any resource; it takes effect only once the user is set again on the next
    // line.
    operatorUser.m_oPermissionMap[601] = discovery;
    CSession::SetCurrentUser(operatorUser);
    // With the right held, the null user name is now refused as a bad argument, 2, and still
    // without a login.
    EXPECT_EQ(Service()->DevOnvifModifyIpAddr(found, nullptr, kFoundPassword, address), 2);
    EXPECT_EQ(VSIM_GetCallCount("Login_All"), logins);
}

#include "test_facade_devconfig.moc"
