// The handling of device alarms against the stand-in: storage, the linked actions, the events and
// the notifications, in a time zone eight hours east of UTC.

#include "common/common_pooljob.h"
#include "db/db_sqlite3connection.h"
#include "mc/alarm/mc_alarmhandle.h"
#include "mc/alarm/mc_alarmlinkcache.h"
#include "mc/alarm/mc_alarmlinkmanager.h"
#include "mc/alarm/mc_alarmlinkrecmanager.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "mc/db/mc_logcodes.h"
#include "mc/device/mc_devreport.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_alarm.h"
#include "records/api_data_event.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRecorder = kCamNvrId;  // "nvr", logged in
constexpr int kPtzCam = 10;           // channel 2, PTZ with presets 5, 2, 9: "cam2"
constexpr int kYardCam = 11;          // channel 1: "cam1"
// No shown code registers or stores this id. It drives the paths where a linked or alarmed device
// cannot be found.
constexpr int kUnknownDev = 77;
// SetUp makes kPtzCam, and only kPtzCam, a member of this group. Live-view targets on kPtzCam are
// expected to carry it as group id, while kYardCam's carry -1.
constexpr int kGroup = 4;
constexpr int kMotion = 0x40001;
constexpr long long kNowMs = 1709596800000LL;  // 2024-03-05 00:00:00 UTC

// A device event with copies of the records its pointers named while it was notified.
struct SeenEvent {
    int device = -1;
    // The event as received. For types 9 and 10 its object id or first parameter holds an address,
    // not a value.
    CEventBean bean;
    CAlarmTrapBean trap;
    // Filled only for type 9. It holds the live-view targets in the order the event listed them.
    std::vector<CLinkLiveViewBean> views;
};

// Each instance watches one device, but all of them append to one static list under one mutex,
// because notifications can come from pool threads. The recorded device id tells a test whose
// subject fired.
class DeviceEvents : public IObserver<CEventBean>
{
public:
    explicit DeviceEvents(int device) : m_nDevice(device) {}
    void Update(const CEventBean& bean) override
    {
        SeenEvent seen;
        seen.device = m_nDevice;
        seen.bean = bean;
        // Type 9 carries the trap's address in the object id and a QList of live-view targets in
        // the first parameter, while type 10 carries the trap in the first parameter. Both are
        // dereferenced here because they are only read while Update runs.
        if (bean.m_nType == 9) {
            seen.trap = *reinterpret_cast<const CAlarmTrapBean*>(static_cast<quintptr>(bean.m_llObjectId));
            const auto* views =
                reinterpret_cast<const QList<CLinkLiveViewBean>*>(static_cast<quintptr>(bean.m_llParam1));
            seen.views.assign(views->begin(), views->end());
        } else if (bean.m_nType == 10) {
            seen.trap = *reinterpret_cast<const CAlarmTrapBean*>(static_cast<quintptr>(bean.m_llParam1));
        }
        // The lock covers only the push; the copies above are made before it is taken.
        std::lock_guard<std::mutex> lock(s_oMutex);
        s_oSeen.push_back(seen);
    }
    // Returns a filtered copy taken under the lock, so a test can inspect it while handler threads
    // may still append.
    static std::vector<SeenEvent> OfType(int type)
    {
        std::lock_guard<std::mutex> lock(s_oMutex);
        std::vector<SeenEvent> out;
        for (const SeenEvent& seen : s_oSeen) {
            if (seen.bean.m_nType == type) {
                out.push_back(seen);
            }
        }
        return out;
    }
    // Because the list is static, this clears what all three observers heard.
    static void Clear()
    {
        std::lock_guard<std::mutex> lock(s_oMutex);
        s_oSeen.clear();
    }

private:
    int m_nDevice;
    static std::mutex s_oMutex;
    static std::vector<SeenEvent> s_oSeen;
};

// These statics outlive each test. That is why SetUp clears them after attaching the observers.
std::mutex DeviceEvents::s_oMutex;
std::vector<SeenEvent> DeviceEvents::s_oSeen;

using AlarmRecords = NotifyLog<CAlarmBean>;

// "code|device|result" of the handler's operation-log rows, oldest first.
std::string ActionRows()
{
    std::string out;
    IConnection* connection = CDbDriverManager::GetConnection();
    // Keeps only module-3 rows with the five link-action codes and joins each as
    // "code|device|result;". A test can snapshot the string and compare only the suffix added
    // later, as the first test does with substr.
    CDbStatementPtr statement(connection, connection->OpenStatement("SELECT fl_log_str, fl_log_devname, fl_log_result "
                                                                    "FROM tbl_log WHERE fl_log_module=3 AND "
                                                                    "fl_log_str IN (12, 14, 15, 16, 117) "
                                                                    "ORDER BY fl_log_id"));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    // The recordset is checked before Next; an empty table yields "".
    while (rows && rows->Next() != 0) {
        out += std::string(rows->GetString(0)) + "|" + rows->GetString(1) + "|" + rows->GetString(2) + ";";
    }
    return out;
}

// A minimal trap with level 1 and the UTC time string of kNowMs. Source defaults to empty, which
// is what the unnamed-input cases rely on.
CAlarmTrapBean Trap(int devId, int type, const std::string& source = "")
{
    CAlarmTrapBean trap;
    trap.m_nDevId = devId;
    trap.m_nAlarmType = type;
    trap.m_nAlarmLevel = 1;
    trap.m_strSource = source;
    trap.m_strTime = "2024-03-05 00:00:00";
    return trap;
}

// Every link starts in STATE_ADD so the next save inserts it. devId is the device the action works
// on, not the alarm source.
template <class Bean>
Bean NewLink(int devId)
{
    Bean link;
    link.m_nLinkDevId = devId;
    link.m_nState = CLinkActBean::STATE_ADD;
    return link;
}

CLinkLiveBean LiveLink(int devId, int window)
{
    CLinkLiveBean link = NewLink<CLinkLiveBean>(devId);
    // The window number is carried unchanged into the live-view event, e.g. 3 and 5 in the first
    // test.
    link.m_nLiveWnd = window;
    return link;
}

}  // namespace

class AlarmHandleTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The clock is set before the logins below, so every timestamp the handler writes derives
        // from kNowMs.
        ASSERT_EQ(VSIM_SetNow(kNowMs), 1);
        // Releasing the singleton makes the two items set next land on a fresh instance rather
        // than one left by an earlier test.
        CSysConfig::ReleaseInstance();
        CSysConfig::GetInstance()->SetSysConfigItem("OpenAlarm", 0);
        CSysConfig::GetInstance()->SetSysConfigItem("AlarmRecordDur", 30);
        // Channel 2 is the PTZ camera and channel 1 the yard camera; the journal and log names
        // "cam2"/"cam1" follow from this.
        LoggedInCamera(2, kPtzCam);
        LoggedInCamera(1, kYardCam);
        // The group store knows stored devices only.
        ASSERT_EQ(DeviceTest::InsertRow(MakeDevice(kPtzCam, 49, kCamNvrAddress, kRecorder)), 0);
        InsertGroup(kGroup, "Hall");
        InsertMember(kGroup, kPtzCam, "ptz");
        // The cache is cleared and queried again with success asserted, before any alarm looks up
        // kPtzCam's group.
        TestGroupManager::ClearCache();
        std::list<CGroupBean> groups;
        ASSERT_EQ(TestGroupManager().QueryElement(nullptr, &groups), 0);
        // Waiting first lets the logins' own reports finish. Otherwise a late login alarm could be
        // stored after the DELETE below.
        ASSERT_TRUE(Settle());
        // The logins' own alarms are not this test's.
        ASSERT_EQ(DeviceTest::Exec("DELETE FROM tbl_alarm"), 0);
        for (DeviceEvents* events : {&m_oRecorderEvents, &m_oPtzEvents, &m_oYardEvents}) {
            // The device id is chosen by comparing the pointer with the three members.
            const int id = events == &m_oRecorderEvents ? kRecorder : events == &m_oPtzEvents ? kPtzCam : kYardCam;
            CDevManager::GetDevice(id)->GetEventSubject().Attach(events);
        }
        // Cleared only after attaching, so nothing from logins or earlier tests stays in the
        // shared list.
        DeviceEvents::Clear();
        CAlarmHandleThread::AttachObserver(&m_oRecords);
        CAlarmHandleThread::AttachAlarmTrapObserver(&m_oTraps);
        VSIM_ClearJournal();
    }

    void TearDown() override
    {
        // Settling before detaching keeps pool tasks from notifying observers that are destroyed
        // with the fixture.
        EXPECT_TRUE(Settle());
        CAlarmHandleThread::DetachObserver(&m_oRecords);
        CAlarmHandleThread::DetachAlarmTrapObserver(&m_oTraps);
        for (DeviceEvents* events : {&m_oRecorderEvents, &m_oPtzEvents, &m_oYardEvents}) {
            const int id = events == &m_oRecorderEvents ? kRecorder : events == &m_oPtzEvents ? kPtzCam : kYardCam;
            CDevManager::GetDevice(id)->GetEventSubject().Detach(events);
        }
        TestGroupManager::ClearCache();
        CSysConfig::ReleaseInstance();
        CameraTest::TearDown();
    }

    // Every stand-in report delivered and every alarm task finished.
    static bool Settle()
    {
        return VSIM_WaitIdle(ScaledBound(5000)) == 1 &&
               WaitUntil([] { return CDevReportDispatcher::Instance().IsIdle() == 1; }) &&
               WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000));
    }

    // Stores a configuration of new links for the source.
    static void Configure(int devId, int type, const std::string& input, CAlarmLinkCfg cfg)
    {
        // SetAlarmType picks the source (device, type, input name) before the configuration is
        // written; the entries must be STATE_ADD to be inserted.
        CAlarmLinkManager links(devId);
        ASSERT_EQ(links.SetAlarmType(type, input), 0);
        ASSERT_EQ(links.SetAlarmLinkCfg(cfg), 0);
    }

    static void Handle(const CAlarmTrapBean& trap)
    {
        // HandleAlarm returns before the work is done, so Settle must run before anything reads
        // the database or the observers.
        CDevice::HandleAlarm(trap);
        ASSERT_TRUE(Settle());
    }

    DeviceEvents m_oRecorderEvents{kRecorder};
    DeviceEvents m_oPtzEvents{kPtzCam};
    DeviceEvents m_oYardEvents{kYardCam};
    AlarmRecords m_oRecords;
    TrapLog m_oTraps;
};

TEST_F(AlarmHandleTest, StandInAlarmIsStoredInUtcRunsItsLinksAndIsHeardOnceInLocalTime)
{
    // One link of each kind: storage and a preset on the PTZ camera, live views on both cameras,
    // output 0 of the recorder, and mail.
    CAlarmLinkCfg cfg;
    cfg.m_oStoreList.push_back(NewLink<CLinkStoreBean>(kPtzCam));
    cfg.m_oLiveList = {LiveLink(kPtzCam, 3), LiveLink(kYardCam, 5)};
    CLinkPresetBean preset = NewLink<CLinkPresetBean>(kPtzCam);
    preset.m_nPresetId = 5;
    cfg.m_oPresetList.push_back(preset);
    CLinkSwitchBean siren = NewLink<CLinkSwitchBean>(kRecorder);
    siren.m_nSwitchId = 0;
    siren.m_strSwitchName = "D1_Siren";
    cfg.m_oSwitchList.push_back(siren);
    cfg.m_nMail = 1;
    Configure(kYardCam, kMotion, "", cfg);
    // Snapshot, so only rows written for this alarm are compared at the end.
    const std::string rowsBefore = ActionRows();

    // The alarm is raised on the recorder's channel 1, which is kYardCam, so the configuration
    // just stored for kYardCam applies.
    ASSERT_EQ(VSIM_RaiseAlarm("nvr", 1, VODREL_ALARM_MOTION, ""), 1);
    ASSERT_TRUE(Settle());

    // Stored in UTC, heard once per subject in local time.
    EXPECT_EQ(DeviceTest::QueryText("SELECT fl_alarm_time FROM tbl_alarm"), "2024-03-05 00:00:00");
    const std::vector<CAlarmBean> records = m_oRecords.Items();
    ASSERT_EQ(records.size(), 1u);
    // The notified record is eight hours ahead of the stored UTC string, matching the zone eight
    // hours east.
    EXPECT_EQ(records[0].m_strTime, "2024-03-05 08:00:00");
    EXPECT_EQ(records[0].m_nAlarmType, kMotion);
    EXPECT_EQ(records[0].m_strSource, "cam1");
    // The notified id is the id the row received in the table.
    EXPECT_EQ(records[0].m_nAlarmId, DeviceTest::QueryInt("SELECT fl_alarm_id FROM tbl_alarm"));
    // Take empties the trap log, so a later Take sees only new traps.
    const std::vector<CAlarmTrapBean> traps = m_oTraps.Take();
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0].m_strTime, "2024-03-05 08:00:00");
    std::list<CAlarmBean> read;
    CAlarmRcdManager store;
    unsigned count = 0;
    // Reading back through the record manager gives local time too, not only the notification
    // path.
    ASSERT_EQ(store.Query(nullptr, &count), 0);
    ASSERT_EQ(store.GetItems(0, 10, read), 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().m_strTime, "2024-03-05 08:00:00");

    // Live view: one event on the last entry's camera, in UTC, with every target in order.
    const std::vector<SeenEvent> live = DeviceEvents::OfType(9);
    // One event for both targets, on the device of the last live entry.
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].device, kYardCam);
    EXPECT_EQ(live[0].trap.m_strTime, "2024-03-05 00:00:00");
    EXPECT_EQ(live[0].trap.m_strSource, "cam1");
    ASSERT_EQ(live[0].views.size(), 2u);
    // The PTZ camera is a member of kGroup, so its target carries that id; the yard camera, in no
    // group, gets -1.
    EXPECT_EQ(live[0].views[0].m_nGroupId, kGroup);
    EXPECT_EQ(live[0].views[0].m_nDevId, kPtzCam);
    EXPECT_EQ(live[0].views[0].m_nLiveWnd, 3);
    EXPECT_EQ(live[0].views[1].m_nGroupId, -1);
    EXPECT_EQ(live[0].views[1].m_nDevId, kYardCam);
    EXPECT_EQ(live[0].views[1].m_nLiveWnd, 5);

    // The preset is called and the recorder's output switched.
    const std::string journal = Journal();
    // The preset call goes through the recorder on channel 2 with the configured id 5 and the
    // camera's name.
    EXPECT_NE(journal.find("dev=nvr ch=2 cmd=2 id=5 name=cam2 -> 1"), std::string::npos) << journal;
    // The output command names the switch as configured, D1_Siren.
    EXPECT_NE(journal.find("dev=nvr cmd=152 size=68 name=D1_Siren state=0 -> 1"), std::string::npos) << journal;

    // Recording is not supported by cameras: event 13 with 4, a row with 4, no link record.
    const std::vector<SeenEvent> store13 = DeviceEvents::OfType(13);
    ASSERT_EQ(store13.size(), 1u);
    EXPECT_EQ(store13[0].device, kPtzCam);
    // The 4 here is the same value the storage row in the operation log records as its result.
    EXPECT_EQ(store13[0].bean.m_llParam1, 4);
    EXPECT_EQ(DeviceTest::QueryInt("SELECT COUNT(*) FROM tbl_linkrecord"), 0);
    // No link record is written, so the alarm row stays unmarked.
    EXPECT_EQ(DeviceTest::QueryInt("SELECT fl_alarm_recorded FROM tbl_alarm"), 0);

    // Mail: event 10 on the alarmed camera, with the report in local time.
    const std::vector<SeenEvent> mail = DeviceEvents::OfType(10);
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].device, kYardCam);
    // The object id of the mail event names the alarmed camera.
    EXPECT_EQ(mail[0].bean.m_llObjectId, kYardCam);
    EXPECT_EQ(mail[0].trap.m_strTime, "2024-03-05 08:00:00");

    // The rows come in the order storage, preset, output, mail, each with the acting device's name
    // and result. The output row names the recorder "dev1".
    EXPECT_EQ(ActionRows().substr(rowsBefore.size()), std::to_string(LOGMSG_LINK_RUN_STORAGE) + "|cam2|4;" +
                                                          std::to_string(LOGMSG_LINK_RUN_PRESET) + "|cam2|0;" +
                                                          std::to_string(LOGMSG_LINK_RUN_OUTPUT) + "|dev1|0;" +
                                                          std::to_string(LOGMSG_LINK_RUN_MAIL) + "|cam1|0;");
    EXPECT_TRUE(DeviceEvents::OfType(14).empty());
    EXPECT_TRUE(DeviceEvents::OfType(15).empty());
}

TEST_F(AlarmHandleTest, MissingLiveViewCameraSkipsOnlyItsEvent)
{
    CAlarmLinkCfg cfg;
    // The last live entry is an unknown device.
    cfg.m_oLiveList = {LiveLink(kPtzCam, 1), LiveLink(kUnknownDev, 2)};
    CLinkPresetBean preset = NewLink<CLinkPresetBean>(kPtzCam);
    preset.m_nPresetId = 9;
    cfg.m_oPresetList.push_back(preset);
    cfg.m_nMail = 1;
    Configure(kYardCam, kMotion, "", cfg);

    // Handle already settles, so the checks below see the finished alarm.
    Handle(Trap(kYardCam, kMotion));
    // The single live-view event goes to the last entry's device, which cannot be found, so no
    // event is sent at all. The preset, record, trap and mail below still happen.
    EXPECT_TRUE(DeviceEvents::OfType(9).empty());
    EXPECT_NE(Journal().find("dev=nvr ch=2 cmd=2 id=9 name=cam2 -> 1"), std::string::npos) << Journal();
    EXPECT_EQ(m_oRecords.Items().size(), 1u);
    EXPECT_EQ(m_oTraps.Take().size(), 1u);
    EXPECT_EQ(DeviceEvents::OfType(10).size(), 1u);
}

TEST_F(AlarmHandleTest, MailGoesOutForAnyExistingDeviceAndNoneForAnUnknownOne)
{
    // The same alarm type is used for a logged-in device and for an id no device has.
    const int offline = 0x10005;
    CAlarmLinkCfg cfg;
    cfg.m_nMail = 1;
    // Only mail is configured, so the operation log should show the mail row alone.
    Configure(kRecorder, offline, "", cfg);
    Configure(kUnknownDev, offline, "", cfg);

    Handle(Trap(kRecorder, offline));
    const std::vector<SeenEvent> mail = DeviceEvents::OfType(10);
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].device, kRecorder);
    // The mail row names the recorder "dev1" with result 0.
    EXPECT_EQ(ActionRows(), std::to_string(LOGMSG_LINK_RUN_MAIL) + "|dev1|0;");

    // An unknown device: stored with an empty source and heard, but no mail.
    Handle(Trap(kUnknownDev, offline));
    // Still one mail event and an unchanged log, yet the record below is stored and heard.
    EXPECT_EQ(DeviceEvents::OfType(10).size(), 1u);
    EXPECT_EQ(ActionRows(), std::to_string(LOGMSG_LINK_RUN_MAIL) + "|dev1|0;");
    const std::vector<CAlarmBean> records = m_oRecords.Items();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_strSource, "dev1");
    EXPECT_EQ(records[1].m_strSource, "");
}

TEST_F(AlarmHandleTest, StreamOffReportEndsTheStreamAndIsNeitherStoredNorHeard)
{
    // A report of this type ends a stream instead of raising an alarm.
    CAlarmTrapBean off = Trap(kPtzCam, 0x80004);
    off.m_llStreamHandle = 4242;
    Handle(off);
    // Stream events are formatted "handle:code"; the handle is the one set on the trap.
    EXPECT_EQ(m_oStreamEvents.OfType(6), std::vector<std::string>{"4242:2005"});
    EXPECT_EQ(DeviceTest::QueryInt("SELECT COUNT(*) FROM tbl_alarm"), 0);
    EXPECT_TRUE(m_oRecords.Items().empty());
    EXPECT_TRUE(m_oTraps.Take().empty());

    // No such camera: 8 and nothing else.
    CAlarmTrapBean lost = Trap(kUnknownDev, 0x80004);
    // The handler runs directly, off the pool, so the return value of AlarmHandler can be checked.
    CAlarmHandleThread handler;
    ASSERT_EQ(handler.InitThread(&lost), 0);
    EXPECT_EQ(handler.AlarmHandler(), 8);
    // The count stays 1, so the lookup failure ends no stream.
    EXPECT_EQ(m_oStreamEvents.OfType(6).size(), 1u);
}

TEST_F(AlarmHandleTest, CleanUpWaitEndsWhenTheTasksAreDone)
{
    // With no task running, the wait returns 0 at once.
    EXPECT_EQ(CAlarmHandleThread::RunningCount(), 0);
    EXPECT_EQ(CAlarmHandleThread::WaitForAllThreadDone(), 0);
    for (int n = 0; n < 20; ++n) {
        // Alarms alternate between the two cameras, ten each.
        CDevice::HandleAlarm(Trap(n % 2 == 0 ? kPtzCam : kYardCam, kMotion));
    }
    // The wait returns only after all twenty tasks are done; the cleanup flag is then set.
    EXPECT_EQ(CAlarmHandleThread::WaitForAllThreadDone(), 0);
    EXPECT_EQ(CAlarmHandleThread::sm_bCleanup.load(), 1);
    // Each of the twenty alarms is heard once.
    EXPECT_EQ(m_oRecords.Items().size(), 20u);
}

TEST_F(AlarmHandleTest, AlarmsOfSeveralDevicesWhileAConfigurationIsSaved)
{
    constexpr int kAlarms = 60;
    std::atomic<bool> done{false};
    std::atomic<int> saved{0};
    // The editor runs for as long as alarms are handled, so loads and saves of the PTZ camera's
    // motion source overlap alarms that read it.
    std::thread editor([&] {
        // Adds and removes a preset link of the PTZ camera's motion source over and over.
        while (!done.load()) {
            CAlarmLinkManager links(kPtzCam);
            CAlarmLinkCfg cfg;
            if (links.SetAlarmType(kMotion, "") != 0 || links.GetAlarmLinkCfg(cfg) != 0) {
                // Any load failure ends the editor early. Then saved may stay 0 and the EXPECT_GT
                // below fails.
                return;
            }
            // Adding when empty and deleting everything otherwise creates and removes the source's
            // header again and again.
            if (cfg.m_oPresetList.empty()) {
                CLinkPresetBean preset = NewLink<CLinkPresetBean>(kPtzCam);
                preset.m_nPresetId = 2;
                cfg.m_oPresetList.push_back(preset);
            } else {
                for (CLinkPresetBean& preset : cfg.m_oPresetList) {
                    preset.m_nState = CLinkActBean::STATE_DELETE;
                }
            }
            if (links.SetAlarmLinkCfg(cfg) == 0) {
                ++saved;
            }
        }
    });
    for (int n = 0; n < kAlarms; ++n) {
        // Sixty alarms cycle over three devices, twenty each.
        const int devices[] = {kPtzCam, kYardCam, kRecorder};
        CDevice::HandleAlarm(Trap(devices[n % 3], kMotion));
    }
    // The editor is stopped only after the pool drains, so edits run for the whole burst.
    EXPECT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(10000)));
    done = true;
    editor.join();
    EXPECT_GT(saved.load(), 0);
    // Every alarm yields exactly one heard record and one row with its own id.
    EXPECT_EQ(m_oRecords.Items().size(), static_cast<size_t>(kAlarms));
    EXPECT_EQ(DeviceTest::QueryInt("SELECT COUNT(DISTINCT fl_alarm_id) FROM tbl_alarm"), kAlarms);
    // Never two headers for the source.
    EXPECT_LE(DeviceTest::QueryInt("SELECT COUNT(*) FROM tbl_alarmlink WHERE fl_dev_id=10"), 1);
}

namespace {

// "code(parameter)" of each operation-log row written since the row id, oldest first.
std::string LogRowsAfter(long long lastId)
{
    std::string out;
    IConnection* connection = CDbDriverManager::GetConnection();
    // Rows are read by id above the given one, oldest first.
    CDbStatementPtr statement(connection, connection->OpenStatement("SELECT fl_log_str, fl_log_param FROM tbl_log "
                                                                    "WHERE fl_log_id>$1 ORDER BY fl_log_id"));
    statement->SetLong(1, static_cast<int>(lastId));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    while (rows && rows->Next() != 0) {
        const std::string parameter = rows->GetString(1);
        // Produces e.g. "X(5) 14": the code, then its parameter in brackets when it has one, with
        // rows joined by spaces.
        out += (out.empty() ? "" : " ") + std::string(rows->GetString(0)) +
               (parameter.empty() ? "" : "(" + parameter + ")");
    }
    return out;
}

long long LastLogId()
{
    IConnection* connection = CDbDriverManager::GetConnection();
    // IFNULL gives 0 for an empty log, so LogRowsAfter(0) then lists every row.
    CDbStatementPtr statement(connection, connection->OpenStatement("SELECT IFNULL(MAX(fl_log_id), 0) FROM tbl_log"));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    return rows && rows->Next() != 0 ? rows->GetLong(0) : 0;
}

// Changes the loaded configuration of a source and stores it.
void Edit(int devId, int type, const std::string& input, const std::function<void(CAlarmLinkCfg&)>& change)
{
    // Load, change, save: loaded entries come back unchanged, so the save writes only what change
    // touched.
    CAlarmLinkManager links(devId);
    ASSERT_EQ(links.SetAlarmType(type, input), 0);
    CAlarmLinkCfg cfg;
    ASSERT_EQ(links.GetAlarmLinkCfg(cfg), 0);
    change(cfg);
    ASSERT_EQ(links.SetAlarmLinkCfg(cfg), 0);
}

CLinkPresetBean PresetLink(int devId, int preset)
{
    CLinkPresetBean link = NewLink<CLinkPresetBean>(devId);
    link.m_nPresetId = preset;
    // The name is "p" plus the id, e.g. "p5" for preset 5.
    link.m_strPresetName = "p" + std::to_string(preset);
    return link;
}

// A channel camera whose alarm recordings start.
class StoringCamera : public CVodrelCamera
{
public:
    // Returns 0 whatever the duration, so a storage link on this camera starts its recording.
    int AlarmStore(int /*duration*/) override { return 0; }
};

}  // namespace

TEST_F(AlarmHandleTest, CachedLinkConfigurationFollowsEveryChangeOfItsTables)
{
    // Used with the recorder as an alarm-input source; the traps for it have an empty source.
    constexpr int kInput = 0x40003;
    const std::string call = std::to_string(LOGMSG_PRESET_CALL);
    const auto motion = [] { return Trap(kYardCam, kMotion); };
    const auto unnamedInput = [] { return Trap(kRecorder, kInput); };
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::function<CAlarmTrapBean()> alarm;
        std::string rows;  // what the alarm after the change writes
    };
    // Each step changes the configuration, then one alarm's log rows are compared. The expected
    // string drops a code when its link goes and brings it back when the link returns, so a stale
    // cached configuration shows up as extra or missing rows.
    const Step steps[] = {
        {"a preset link added",
         [] {
             // The first step also creates the yard camera's motion header.
             Edit(kYardCam, kMotion, "",
                  [](CAlarmLinkCfg& cfg) { cfg.m_oPresetList.push_back(PresetLink(kPtzCam, 5)); });
         },
         motion, call + "(5) 14"},
        {"nothing changed", [] {}, motion, call + "(5) 14"},
        {"the preset changed",
         [] {
             Edit(kYardCam, kMotion, "", [](CAlarmLinkCfg& cfg) {
                 cfg.m_oPresetList.front().m_nPresetId = 9;
                 // The entry must be marked modified to be rewritten.
                 cfg.m_oPresetList.front().m_nState = CLinkActBean::STATE_MODIFY;
             });
         },
         motion, call + "(9) 14"},
        {"an alarm output added",
         [] {
             Edit(kYardCam, kMotion, "", [](CAlarmLinkCfg& cfg) {
                 CLinkSwitchBean siren = NewLink<CLinkSwitchBean>(kRecorder);
                 siren.m_nSwitchId = 0;
                 siren.m_strSwitchName = "D1_Siren";
                 cfg.m_oSwitchList.push_back(siren);
             });
         },
         motion, call + "(9) 14 15"},
        {"mail switched on", [] { Edit(kYardCam, kMotion, "", [](CAlarmLinkCfg& cfg) { cfg.m_nMail = 1; }); }, motion,
         call + "(9) 14 15 16"},
        {"the preset link deleted",
         [] {
             Edit(kYardCam, kMotion, "", [](CAlarmLinkCfg& cfg) {
                 cfg.m_oPresetList.front().m_nState = CLinkActBean::STATE_DELETE;
                 cfg.m_nMail = 1;
             });
         },
         motion, "15 16"},
        {"a preset link again",
         [] {
             Edit(kYardCam, kMotion, "", [](CAlarmLinkCfg& cfg) {
                 cfg.m_oPresetList.push_back(PresetLink(kPtzCam, 2));
                 cfg.m_nMail = 1;
             });
         },
         motion, call + "(2) 14 15 16"},
        // The camera stays registered: only a stale configuration would still move it.
        {"the linked camera's device row deleted",
         [] { ASSERT_EQ(DeviceTest::Exec("DELETE FROM tbl_device WHERE fl_dev_id=" + std::to_string(kPtzCam)), 0); },
         motion, "15 16"},
        {"mail switched off", [] { Edit(kYardCam, kMotion, "", [](CAlarmLinkCfg& cfg) { cfg.m_nMail = 0; }); }, motion,
         "15"},
        {"an unnamed input's header under a usual name",
         [] {
             // The recorder's unnamed input finds its header stored under this name.
             Edit(kRecorder, kInput, "AlarmInput_2",
                  [](CAlarmLinkCfg& cfg) { cfg.m_oPresetList.push_back(PresetLink(kPtzCam, 2)); });
         },
         unnamedInput, call + "(2) 14"},
        {"a header under a name tried earlier",
         [] {
             // The expected call(5) shows that the header under "1" is chosen over the
             // "AlarmInput_2" header saved in the step before.
             Edit(kRecorder, kInput, "1",
                  [](CAlarmLinkCfg& cfg) { cfg.m_oPresetList.push_back(PresetLink(kPtzCam, 5)); });
         },
         unnamedInput, call + "(5) 14"},
        {"the database restored from its backup without a later preset link",
         [] {
             // The backup is taken before preset 9 is added. The Handle below then runs with
             // preset 9 in place, before the restore removes it.
             CDbDriverManager::BackupDatabase();
             Edit(kYardCam, kMotion, "",
                  [](CAlarmLinkCfg& cfg) { cfg.m_oPresetList.push_back(PresetLink(kPtzCam, 9)); });
             Handle(Trap(kYardCam, kMotion));
             // After the restore the step's alarm must not call preset 9, so the restore must not
             // leave that configuration in use.
             CDbDriverManager::RecoveryDatabase();
         },
         motion, "15"},
    };
    // Steps build on each other in order; each step's rows assume all earlier changes.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        const long long last = LastLogId();
        Handle(step.alarm());
        EXPECT_EQ(LogRowsAfter(last), step.rows);
        // The cache is non-empty after each alarm, so the expected rows were produced with the
        // cache in use.
        EXPECT_GT(CAlarmLinkCache::Size(), 0u);
    }

    // Alarms of sources seen before prepare no statement anew.
    Handle(unnamedInput());
    auto* connection = static_cast<CSqlite3Connection*>(CDbDriverManager::GetConnection());
    const int kept = connection->KeptCount();
    Handle(motion());
    Handle(unnamedInput());
    // Two more alarms of the same sources leave the count of kept statements unchanged.
    EXPECT_EQ(connection->KeptCount(), kept);
}

TEST_F(AlarmHandleTest, AFailedAlarmTransactionLeavesNoPartOfItsRows)
{
    // A third camera under the recorder whose storage link succeeds. Unlike the first test, this
    // writes a link record.
    constexpr int kStoringCam = 12;
    auto* storing = new StoringCamera();
    CDeviceBean bean = MakeDevice(kStoringCam, 49, kCamNvrAddress, kRecorder);
    // The code is built from the recorder and "9" through MakeCamCode.
    bean.m_strDevCode = CDevice::MakeCamCode(kRecorder, "9");
    bean.m_strName = "store9";
    storing->SetDevInfo(bean);
    Register(storing);
    CAlarmLinkCfg cfg;
    cfg.m_oStoreList.push_back(NewLink<CLinkStoreBean>(kStoringCam));
    cfg.m_oPresetList.push_back(PresetLink(kPtzCam, 5));
    Configure(kYardCam, kMotion, "", cfg);
    const std::string call = std::to_string(LOGMSG_PRESET_CALL);

    struct Case {
        const char* refused;  // the table whose inserts fail
        int stored;           // alarm records left
        int recorded;         // of them marked as recorded
        int linkRecords;
        std::string rows;  // operation-log rows left
        size_t heard;      // records notified
    };
    // The first case, with nothing refused, gives the full set of rows; the other two refuse
    // inserts into one table each.
    const Case cases[] = {
        {"", 1, 1, 1, "12 17 " + call + "(5) 14", 1},
        // The record's own transaction: nothing of the alarm, and no link ran.
        {"tbl_alarm", 0, 0, 0, "", 0},
        // The links' transaction: the record stays as first stored, without any of the link rows.
        {"tbl_linkrecord", 1, 0, 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        // Each case starts from empty alarm and link-record tables.
        ASSERT_EQ(DeviceTest::Exec("DELETE FROM tbl_alarm"), 0);
        ASSERT_EQ(DeviceTest::Exec("DELETE FROM tbl_linkrecord"), 0);
        // Drops records heard in the previous case.
        m_oRecords.TakeItems();
        if (*c.refused != '\0') {
            // The temporary trigger aborts every insert into the named table for the length of one
            // alarm.
            ASSERT_EQ(DeviceTest::Exec(std::string("CREATE TEMP TRIGGER refuse BEFORE INSERT ON ") + c.refused +
                                       " BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                      0);
        }
        const long long last = LastLogId();
        Handle(Trap(kYardCam, kMotion));
        if (*c.refused != '\0') {
            // Dropped right after the alarm, so the next case's DELETEs and inserts are not
            // refused.
            ASSERT_EQ(DeviceTest::Exec("DROP TRIGGER temp.refuse"), 0);
        }
        EXPECT_EQ(DeviceTest::QueryInt("SELECT COUNT(*) FROM tbl_alarm"), c.stored);
        EXPECT_EQ(DeviceTest::QueryInt("SELECT COUNT(*) FROM tbl_alarm WHERE fl_alarm_recorded=1"), c.recorded);
        EXPECT_EQ(DeviceTest::QueryInt("SELECT COUNT(*) FROM tbl_linkrecord"), c.linkRecords);
        EXPECT_EQ(LogRowsAfter(last), c.rows);
        const std::vector<CAlarmBean> heard = m_oRecords.TakeItems();
        ASSERT_EQ(heard.size(), c.heard);
        if (!heard.empty()) {
            // The heard record's recorded flag matches the stored row: 1 with storage, 0 when the
            // link transaction failed.
            EXPECT_EQ(heard[0].m_nRecorded, c.recorded);
        }
    }
}
