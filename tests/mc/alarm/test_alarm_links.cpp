// The link-action tables and the link records against a fresh database, with registered devices
// to name in the operation log.

#include "mc/alarm/mc_alarmlinkrecmanager.h"
#include "mc/alarm/mc_linklivemanager.h"
#include "mc/alarm/mc_linkmailmanager.h"
#include "mc/alarm/mc_linkpresetmanager.h"
#include "mc/alarm/mc_linkstoremanager.h"
#include "mc/alarm/mc_linkswitchmanager.h"
#include "mc/device/test_device_manager_env.h"
#include "records/api_data_alarm.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>

namespace {

constexpr int kSourceDev = 1;  // "dev1", the alarm source of link 7
constexpr int kLinkedDev = 2;  // "dev2", the device that acts
// Matches the header row SetUp inserts into tbl_alarmlink, whose device is kSourceDev, so log rows
// for action rows carrying this link id name dev1 as their device.
constexpr int kLinkId = 7;

// "code|device|parameter|result" of each operation-log row, oldest first.
std::string LogRows()
{
    std::string out;
    IConnection* connection = CDbDriverManager::GetConnection();
    // Only module-3 rows are read, in id order, so the string follows the order of the logged
    // calls; every row ends with ';', so a test with nothing logged gets "".
    CDbStatementPtr statement(connection, connection->OpenStatement("SELECT fl_log_str, fl_log_devname, "
                                                                    "fl_log_param, fl_log_result FROM tbl_log "
                                                                    "WHERE fl_log_module=3 ORDER BY fl_log_id"));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    // The null check on the record set makes a failed query yield an empty string rather than a
    // crash.
    while (rows && rows->Next() != 0) {
        out += std::string(rows->GetString(0)) + "|" + rows->GetString(1) + "|" + rows->GetString(2) + "|" +
               rows->GetString(3) + ";";
    }
    return out;
}

}  // namespace

// Before each test, two devices are registered and one link header row is written. The header
// gives the action tables a link whose source device can be named in the log.
class AlarmLinkTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        for (const int id : {kSourceDev, kLinkedDev}) {
            // Unknown kind at an address where nothing answers: registered, never logged in.
            ASSERT_EQ(InsertRow(MakeDevice(id, 5, kDevAbsentAddress)), 0);
        }
        Manager();
        // Link 7 from device 1 for alarm type 262145, which is the 0x40001 the mail test passes.
        // Its link type 15 is stored as given.
        ASSERT_EQ(Exec("INSERT INTO tbl_alarmlink(fl_link_id, fl_dev_id, fl_alarm_type, fl_link_type) "
                       "VALUES(7, 1, 262145, 15)"),
                  0);
    }

    // Makes every insert into the table fail as a database constraint would.
    static void FailInserts(const std::string& table)
    {
        // The trigger name is fixed, so a second call fails until the trigger is dropped, as the
        // loop in FailedInsertKeepsTheRecordAndLogsNothing does after each case. RAISE(ABORT)
        // makes the insert statement itself fail.
        ASSERT_EQ(Exec("CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON " + table +
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                  0);
    }
};

// Default beans hold -1 ids and STATE_UNCHANGED. Assigning a configuration replaces every list and
// the mail flag.
TEST_F(AlarmLinkTest, RecordsStartUnsetAndConfigurationsCopyWhole)
{
    const CLinkPresetBean preset;
    EXPECT_EQ(preset.m_nId, -1);
    EXPECT_EQ(preset.m_nLinkId, -1);
    EXPECT_EQ(preset.m_nLinkDevId, -1);
    EXPECT_EQ(preset.m_nState, CLinkActBean::STATE_UNCHANGED);
    EXPECT_EQ(preset.m_nPresetId, -1);
    const CLinkMailBean mail;
    EXPECT_EQ(mail.m_nDevId, -1);
    EXPECT_EQ(mail.m_nAlarmType, -1);
    EXPECT_EQ(mail.m_nId, -1);

    CAlarmLinkCfg cfg;
    EXPECT_EQ(cfg.m_nMail, 0);
    CLinkSwitchBean out;
    out.m_nSwitchId = 3;
    out.m_strSwitchName = "door";
    cfg.m_oSwitchList.push_back(out);
    cfg.m_oStoreList.resize(2);
    cfg.m_nMail = 1;
    // copy starts with one live entry. After the assignment its live list is empty, so lists are
    // replaced, not appended to.
    CAlarmLinkCfg copy;
    copy.m_oLiveList.resize(1);
    copy = cfg;
    // Self-assignment through a reference must leave the copied lists and flag intact.
    CAlarmLinkCfg& self = copy;
    copy = self;
    EXPECT_EQ(copy.m_nMail, 1);
    EXPECT_EQ(copy.m_oStoreList.size(), 2u);
    EXPECT_TRUE(copy.m_oLiveList.empty());
    ASSERT_EQ(copy.m_oSwitchList.size(), 1u);
    EXPECT_EQ(copy.m_oSwitchList.front().m_strSwitchName, "door");
}

TEST_F(AlarmLinkTest, PresetRowLifeNamesBothDevicesInTheLog)
{
    CLinkPresetManager manager;
    CLinkPresetBean preset;
    preset.m_nLinkId = kLinkId;
    preset.m_nLinkDevId = kLinkedDev;
    preset.m_nPresetId = 4;
    preset.m_strPresetName = "gate";
    // Row 40 belongs to link 99 and is written by plain SQL, so the next id handed out is 41. The
    // manager has never seen this row.
    ASSERT_EQ(Exec("INSERT INTO tbl_linkpreset(fl_linkpreset_id, fl_link_id) VALUES(40, 99)"), 0);
    ASSERT_EQ(manager.AddElement(preset), 0);
    // AddElement writes the new row id back into the bean.
    EXPECT_EQ(preset.m_nId, 41);

    preset.m_nPresetId = 5;
    preset.m_strPresetName = "yard";
    ASSERT_EQ(manager.ModifyElement(41, preset), 0);
    std::list<CLinkPresetBean> rows;
    // A full SELECT is accepted here. The link filter leaves out row 40.
    ASSERT_EQ(manager.QueryElement("SELECT * FROM tbl_linkpreset WHERE fl_link_id =7 ORDER BY fl_linkpreset_id", &rows),
              0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().m_nId, 41);
    EXPECT_EQ(rows.front().m_nLinkDevId, kLinkedDev);
    EXPECT_EQ(rows.front().m_nPresetId, 5);
    EXPECT_EQ(rows.front().m_strPresetName, "yard");

    // Row 40 was never added or read by this object: deleted without a log row.
    ASSERT_EQ(manager.DelElements({41, 40}), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_linkpreset"), 0);
    // Three rows for the add, modify and delete of row 41, in call order. Each row names dev1 from
    // the link header as the device and dev2 as the parameter, with result 0.
    EXPECT_EQ(LogRows(), "24|dev1|dev2|0;26|dev1|dev2|0;25|dev1|dev2|0;");
}

TEST_F(AlarmLinkTest, EachKindStoresItsValuesAndReadsThemBack)
{
    CLinkStoreManager stores;
    CLinkStoreBean store;
    store.m_nLinkId = kLinkId;
    store.m_nLinkDevId = kLinkedDev;
    ASSERT_EQ(stores.AddElement(store), 0);

    CLinkLiveManager lives;
    CLinkLiveBean live;
    live.m_nLinkId = kLinkId;
    live.m_nLinkDevId = kLinkedDev;
    live.m_nLiveWnd = 3;
    ASSERT_EQ(lives.AddElement(live), 0);
    live.m_nLiveWnd = 6;
    // The modify uses the id that AddElement wrote back into the bean.
    ASSERT_EQ(lives.ModifyElement(live.m_nId, live), 0);

    CLinkSwitchManager switches;
    CLinkSwitchBean output;
    output.m_nLinkId = kLinkId;
    output.m_nLinkDevId = 99;  // not registered: its name stays empty
    output.m_nSwitchId = 2;
    output.m_strSwitchName = "siren";
    ASSERT_EQ(switches.AddElement(output), 0);

    std::list<CLinkStoreBean> storeRows;
    ASSERT_EQ(
        stores.QueryElement("SELECT * FROM tbl_linkstore WHERE fl_link_id =7 ORDER BY fl_linkstore_id", &storeRows), 0);
    ASSERT_EQ(storeRows.size(), 1u);
    EXPECT_EQ(storeRows.front().m_nId, store.m_nId);
    std::list<CLinkLiveBean> liveRows;
    // The live manager also accepts a bare condition instead of a full SELECT.
    ASSERT_EQ(lives.QueryElement("fl_link_id=7", &liveRows), 0);
    ASSERT_EQ(liveRows.size(), 1u);
    EXPECT_EQ(liveRows.front().m_nLiveWnd, 6);
    std::list<CLinkSwitchBean> switchRows;
    ASSERT_EQ(switches.QueryElement("SELECT * FROM tbl_linkswitch ORDER BY fl_linkswitch_id", &switchRows), 0);
    ASSERT_EQ(switchRows.size(), 1u);
    EXPECT_EQ(switchRows.front().m_nSwitchId, 2);
    EXPECT_EQ(switchRows.front().m_strSwitchName, "siren");

    // Recording links are never changed in place.
    EXPECT_EQ(stores.ModifyElement(store.m_nId, store), 1);
    // The rows are the store add, the live add, the live modify and the switch add. The switch row
    // has an empty parameter because device 99 is not registered, and the refused store modify
    // adds nothing.
    EXPECT_EQ(LogRows(), "27|dev1|dev2|0;21|dev1|dev2|0;23|dev1|dev2|0;30|dev1||0;");
}

TEST_F(AlarmLinkTest, FailedInsertKeepsTheRecordAndLogsNothing)
{
    struct Case {
        const char* table;
        std::function<int(int&)> add;  // the result; the id the record holds afterwards
    };
    const Case cases[] = {
        {"tbl_linkstore",
         [](int& id) {
             CLinkStoreManager manager;
             CLinkStoreBean row;
             row.m_nLinkId = kLinkId;
             const int result = manager.AddElement(row);
             id = row.m_nId;
             return result;
         }},
        {"tbl_linklive",
         [](int& id) {
             CLinkLiveManager manager;
             CLinkLiveBean row;
             row.m_nLinkId = kLinkId;
             const int result = manager.AddElement(row);
             id = row.m_nId;
             return result;
         }},
        {"tbl_linkpreset",
         [](int& id) {
             CLinkPresetManager manager;
             CLinkPresetBean row;
             row.m_nLinkId = kLinkId;
             const int result = manager.AddElement(row);
             id = row.m_nId;
             return result;
         }},
        {"tbl_linkswitch",
         [](int& id) {
             CLinkSwitchManager manager;
             CLinkSwitchBean row;
             row.m_nLinkId = kLinkId;
             const int result = manager.AddElement(row);
             id = row.m_nId;
             return result;
         }},
        {"tbl_linkmail",
         [](int& id) {
             CLinkMailManager manager;
             CLinkMailBean row;
             row.m_nDevId = kSourceDev;
             const int result = manager.AddElement(row);
             id = row.m_nId;
             return result;
         }},
    };
    // A row of another table first, so that a new-id read from the wrong place would show.
    ASSERT_EQ(Exec("INSERT INTO tbl_linkrecord(fl_alarm_id) VALUES(1)"), 0);
    for (const Case& item : cases) {
        SCOPED_TRACE(item.table);
        FailInserts(item.table);
        int id = 0;
        // With the trigger in place every kind returns 1003 and leaves its bean's id at the
        // default -1.
        EXPECT_EQ(item.add(id), 1003);
        EXPECT_EQ(id, -1);
        EXPECT_EQ(QueryInt(std::string("SELECT COUNT(*) FROM ") + item.table), 0);
        // The trigger is dropped so the next case can create its own trigger under the same name.
        ASSERT_EQ(Exec("DROP TRIGGER temp.fail_insert"), 0);
    }
    // No failed action insert writes a log row. Link records differ: see
    // FailedLinkRecordIsLoggedWithItsCode.
    EXPECT_EQ(LogRows(), "");
}

TEST_F(AlarmLinkTest, MailFlagFollowsTheTable)
{
    CLinkMailManager manager;
    int flag = -1;
    // With no row in tbl_linkmail the flag reads 0, and the call still succeeds.
    ASSERT_EQ(manager.QuerySendMail(kSourceDev, 0x40001, flag), 0);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(manager.ModifySendMail(kSourceDev, 0x40001, 1), 0);
    ASSERT_EQ(manager.ModifySendMail(kSourceDev, 0x40001, 1), 0);
    // Setting the flag twice leaves one row, so a second call updates the row rather than
    // inserting another.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_linkmail WHERE fl_dev_id=1 AND fl_alarm_type=262145"), 1);

    // A second manager reads the value the first one stored, so the flag is taken from the table.
    CLinkMailManager reader;
    ASSERT_EQ(reader.QuerySendMail(kSourceDev, 0x40001, flag), 0);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(reader.ModifySendMail(kSourceDev, 0x40001, 0), 0);
    ASSERT_EQ(reader.QuerySendMail(kSourceDev, 0x40001, flag), 0);
    EXPECT_EQ(flag, 0);

    CLinkMailBean mail;
    EXPECT_EQ(manager.ModifyElement(1, mail), 1);
    // Three ModifySendMail calls give two log rows, each naming dev1 with an empty parameter. The
    // refused ModifyElement adds none.
    EXPECT_EQ(LogRows(), "33|dev1||0;34|dev1||0;");
}

TEST_F(AlarmLinkTest, StatementsReadOnlyTheirOwnTable)
{
    CLinkStoreManager stores;
    CLinkStoreBean store;
    store.m_nLinkId = kLinkId;
    store.m_nLinkDevId = kLinkedDev;
    ASSERT_EQ(stores.AddElement(store), 0);
    CAlarmLinkRecManager records;
    CLinkRecBean record;
    record.m_nAlarmId = 1;
    ASSERT_EQ(records.AddElement(record), 0);

    // Each entry reaches other tables, stacks a second statement, injects a condition or names
    // another table. Each must be refused with 1003 before anything runs.
    const char* const storeStatements[] = {
        "SELECT * FROM tbl_device",
        "SELECT * FROM tbl_linkstore UNION SELECT fl_dev_id, fl_dev_id, fl_dev_id FROM tbl_device",
        "SELECT * FROM tbl_linkstore; DELETE FROM tbl_linkstore",
        "fl_link_id=7; DELETE FROM tbl_linkstore",
        "fl_link_id='7' OR fl_dev_id IN (SELECT fl_dev_id FROM tbl_device)",
        "fl_link_id=' OR 1=1 --",
        "SELECT * FROM tbl_linkstore2",
    };
    for (const char* statement : storeStatements) {
        SCOPED_TRACE(statement);
        // The list starts with one element to show that a refused call empties it.
        std::list<CLinkStoreBean> rows(1);
        EXPECT_EQ(stores.QueryElement(statement, &rows), 1003);
        EXPECT_TRUE(rows.empty());
    }
    // The record manager takes a suffix that it appends to its own SELECT on tbl_linkrecord. These
    // suffixes reach other tables, stack a DROP or leave a quote open.
    const char* const recordConditions[] = {
        " WHERE fl_alarm_id IN (SELECT fl_dev_id FROM tbl_device)",
        " UNION SELECT * FROM tbl_linkstore",
        " WHERE 1; DROP TABLE tbl_linkrecord",
        " WHERE fl_alarm_id='",
    };
    for (const char* condition : recordConditions) {
        SCOPED_TRACE(condition);
        std::list<CLinkRecBean> rows(1);
        EXPECT_EQ(records.QueryElement(condition, &rows), 1003);
        EXPECT_TRUE(rows.empty());
    }
    std::list<CLinkStoreBean> storeRows;
    EXPECT_EQ(stores.QueryElement("SELECT * FROM tbl_linkstore", &storeRows), 0);
    EXPECT_EQ(storeRows.size(), 1u);
    // A null statement or a null list gives 2, not 1003.
    EXPECT_EQ(stores.QueryElement(nullptr, &storeRows), 2);
    EXPECT_EQ(stores.QueryElement("", nullptr), 2);
    // The counts are unchanged, so none of the stacked DELETE or DROP statements ran.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_linkrecord"), 1);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_device"), 2);
}

TEST_F(AlarmLinkTest, LinkRecordsOfAnAlarm)
{
    CAlarmLinkRecManager manager;
    // Columns are alarm id, device id, begin time and end time. Alarm 5 has two records.
    const int rows[][4] = {{5, 1, 1000, 1030}, {5, 2, 1000, 1030}, {6, 1, 2000, 2030}};
    int lastId = 0;
    for (const auto& row : rows) {
        CLinkRecBean record;
        record.m_nAlarmId = row[0];
        record.m_nDevId = row[1];
        record.m_nBeginTime = row[2];
        record.m_nEndTime = row[3];
        ASSERT_EQ(manager.AddElement(record), 0);
        // Each added record gets an id above the previous one.
        EXPECT_GT(record.m_nId, lastId);
        lastId = record.m_nId;
    }
    std::list<CLinkRecBean> found;
    // Alarm 5's two records come back in insertion order, device 1 then device 2.
    ASSERT_EQ(manager.QueryAlarmLinkRcd(5, found), 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.front().m_nDevId, 1);
    EXPECT_EQ(found.back().m_nDevId, 2);
    EXPECT_EQ(found.back().m_nBeginTime, 1000);
    EXPECT_EQ(found.back().m_nEndTime, 1030);
    // An unknown alarm succeeds with an empty list, and the earlier results are cleared.
    ASSERT_EQ(manager.QueryAlarmLinkRcd(77, found), 0);
    EXPECT_TRUE(found.empty());
    ASSERT_EQ(manager.QueryElement("", &found), 0);
    EXPECT_EQ(found.size(), 3u);
    // Device 1's records, newest id first. Alarm 6's record was added last, so it leads.
    ASSERT_EQ(manager.QueryElement(" WHERE fl_dev_id=1 ORDER BY fl_linkrec_id DESC", &found), 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.front().m_nAlarmId, 6);
    EXPECT_EQ(manager.QueryElement("", nullptr), 2);

    // Records are never changed.
    CLinkRecBean changed = found.front();
    changed.m_nEndTime = 9;
    EXPECT_EQ(manager.ModifyElement(changed.m_nId, changed), 1);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_linkrecord WHERE fl_linkrec_endtime=9"), 0);

    // An empty id list is a successful no-op.
    EXPECT_EQ(manager.DelElements({}), 0);
    // This deletes device 1's record of alarm 6 and of alarm 5, leaving only device 2's record of
    // alarm 5.
    EXPECT_EQ(manager.DelElements({found.front().m_nId, found.back().m_nId}), 0);
    ASSERT_EQ(manager.QueryAlarmLinkRcd(5, found), 0);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(manager.DelElement(found.front().m_nId), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_linkrecord"), 0);
    // Three adds, then three deletes. Device and parameter are empty because records carry no link
    // id to resolve names from.
    EXPECT_EQ(LogRows(), "17|||0;17|||0;17|||0;18|||0;18|||0;18|||0;");
}

TEST_F(AlarmLinkTest, FailedLinkRecordIsLoggedWithItsCode)
{
    FailInserts("tbl_linkrecord");
    CAlarmLinkRecManager manager;
    CLinkRecBean record;
    record.m_nId = 12;
    record.m_nAlarmId = 5;
    // Unlike the action tables, a failed record insert is logged with its result 1003, and the
    // caller's id 12 is left in the bean.
    EXPECT_EQ(manager.AddElement(record), 1003);
    EXPECT_EQ(record.m_nId, 12);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_linkrecord"), 0);
    EXPECT_EQ(LogRows(), "17|||1003;");
}

TEST_F(AlarmLinkTest, RowsOutsideTheCacheOrWithoutHeaderAreWrittenUnlogged)
{
    // Rows written by plain SQL, which the manager has never added or read.
    ASSERT_EQ(Exec("INSERT INTO tbl_linklive(fl_linklive_id, fl_link_id, fl_dev_id, fl_live_window) "
                   "VALUES(5, 7, 2, 1), (6, 7, 2, 1), (7, 7, 2, 1)"),
              0);
    CLinkLiveManager manager;
    CLinkLiveBean live;
    live.m_nLiveWnd = 9;
    // The bean carries no link id, yet the window is still written to row 7.
    ASSERT_EQ(manager.ModifyElement(7, live), 0);
    EXPECT_EQ(QueryInt("SELECT fl_live_window FROM tbl_linklive WHERE fl_linklive_id=7"), 9);

    // Deleting stops at the first failure; the rows before it stay deleted.
    ASSERT_EQ(Exec("CREATE TEMP TRIGGER keep_six BEFORE DELETE ON tbl_linklive WHEN OLD.fl_linklive_id=6 "
                   "BEGIN SELECT RAISE(ABORT, 'kept'); END"),
              0);
    EXPECT_EQ(manager.DelElements({5, 6, 7}), 1003);
    EXPECT_EQ(QueryText("SELECT group_concat(fl_linklive_id) FROM tbl_linklive"), "6,7");

    // A link id without a header row: stored, logged without names.
    CLinkLiveBean orphan;
    orphan.m_nLinkId = 55;
    orphan.m_nLinkDevId = kLinkedDev;
    ASSERT_EQ(manager.AddElement(orphan), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_linklive WHERE fl_link_id=55"), 1);
    // Only the orphan's add is logged, with empty names. The modify and deletes of the SQL-written
    // rows left no rows.
    EXPECT_EQ(LogRows(), "21|||0;");
}
