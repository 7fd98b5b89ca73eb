/*
 * Tests the alarm record manager against a real database: times stored in UTC and read back in
 * local time, inserts made during reads and from many threads, page order, acknowledgement
 * batches, the retention purge, alarms with unreadable times, and conditions that try to read or
 * change other data. Each test starts with tbl_alarm and tbl_linkrecord empty. GivenAlarm seeds
 * rows through AddAlarmRcd, and the raw SQL helpers check what the manager wrote without going
 * through it. The tests call Query first to set a condition and take its count, then read that
 * result through GetItems or GetAllQueryResult.
 */
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_alarm.h"
#include "support/vym_service_env.h"
#include "util/api_util.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A fresh program folder with its database and settings; the alarm table starts empty.
class AlarmRecordsTest : public ServiceTest
{
protected:
    // The ASSERTs stop the test when a table cannot be cleared, so no test body runs on leftover
    // rows.
    void SetUp() override
    {
        ServiceTest::SetUp();
        ASSERT_EQ(Exec("DELETE FROM tbl_alarm"), 0);
        ASSERT_EQ(Exec("DELETE FROM tbl_linkrecord"), 0);
    }

    // Returns ExecuteUpdate's result, or -1 when the statement cannot be opened; the tests treat 0
    // as success.
    static int Exec(const std::string& sql)
    {
        IConnection* connection = CDbManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        return statement.get() != nullptr ? statement->ExecuteUpdate() : -1;
    }
    static std::string Text(const std::string& sql)
    {
        IConnection* connection = CDbManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        return rows && rows->Next() != 0 ? rows->GetString(0) : "<none>";
    }
    static int Int(const std::string& sql) { return std::stoi(Text(sql)); }

    // Given an alarm at a UTC time, with one link record when linked.
    static int GivenAlarm(const std::string& utc, const std::string& source = "cam", bool linked = false)
    {
        // Fills every field that the read-back comparison in the first test checks.
        CAlarmBean bean;
        bean.m_strSource = source;
        bean.m_nAlarmType = 0x10001;
        bean.m_nAlarmLevel = 1;
        bean.m_strTime = utc;
        bean.m_strDesc = "desc";
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void.
        EXPECT_EQ(CAlarmRcdManager::AddAlarmRcd(bean), 0);
        if (linked) {
            // Device 5 and a begin time equal to the alarm time give each linked alarm exactly one
            // link row, which the retention tests count.
            EXPECT_EQ(Exec("INSERT INTO tbl_linkrecord(fl_alarm_id, fl_dev_id, fl_linkrec_begintime) VALUES(" +
                           std::to_string(bean.m_nAlarmId) + ", 5, '" + utc + "')"),
                      0);
        }
        // This is the id that AddAlarmRcd wrote back into the bean.
        return bean.m_nAlarmId;
    }

    // Keeps the list's order so that pages can be compared with an expected order.
    static std::vector<int> Ids(const std::list<CAlarmBean>& rows)
    {
        std::vector<int> ids;
        for (const CAlarmBean& row : rows) {
            ids.push_back(row.m_nAlarmId);
        }
        return ids;
    }

    // A single manager per test, so the condition set by Query carries over to the later GetItems
    // and GetAllQueryResult calls.
    CAlarmRcdManager m_oManager;
};

// A reader whose time conversion first stores an alarm from another thread and waits (bounded)
// for that insert to finish.
class InsertWhileConvertingReader : public CAlarmRcdManager
{
public:
    // Both are mutable because ToLocalTimes is const. The valid() check makes the insert happen
    // only on the first conversion.
    mutable std::future<int> m_oInsert;
    mutable bool m_bInsertedMeanwhile = false;

protected:
    void ToLocalTimes(std::list<CAlarmBean>& rows) const override
    {
        if (!m_oInsert.valid()) {
            m_oInsert = std::async(std::launch::async, [] {
                CAlarmBean bean;
                bean.m_strSource = "meanwhile";
                bean.m_strTime = "2024-02-01 00:00:00";
                return CAlarmRcdManager::AddAlarmRcd(bean);
            });
            // This is true only if the insert finished while this read was still inside its
            // conversion, and the test requires that.
            m_bInsertedMeanwhile =
                m_oInsert.wait_for(std::chrono::milliseconds(ScaledBound(10000))) == std::future_status::ready;
        }
        // The base conversion runs after the insert, on the rows the read had already fetched.
        CAlarmRcdManager::ToLocalTimes(rows);
    }
};

}  // namespace

TEST_F(AlarmRecordsTest, AnAlarmIsStoredInUtcAndReadBackInLocalTime)
{
    CAlarmBean bean;
    bean.m_strSource = "door cam";
    bean.m_nAlarmType = 0x10002;
    bean.m_nAlarmLevel = 2;
    bean.m_strTime = "2016-05-01 02:00:00";
    bean.m_strDesc = "motion";
    ASSERT_EQ(CAlarmRcdManager::AddAlarmRcd(bean), 0);
    // The id is 1 because SetUp emptied the table.
    EXPECT_EQ(bean.m_nAlarmId, 1);
    // The stored text is the given time unchanged, that is, UTC.
    EXPECT_EQ(Text("SELECT fl_alarm_time FROM tbl_alarm"), "2016-05-01 02:00:00");

    unsigned count = 0;
    ASSERT_EQ(m_oManager.Query(nullptr, &count), 0);  // no condition: every record
    EXPECT_EQ(count, 1u);
    std::list<CAlarmBean> rows;
    ASSERT_EQ(m_oManager.GetItems(0, 10, rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    // The row read back equals the stored bean except for two fields: its time, shifted from 02:00
    // to 10:00, and m_nDevId, which comes back as -1.
    CAlarmBean expected = bean;
    expected.m_strTime = "2016-05-01 10:00:00";  // CST-8
    expected.m_nDevId = -1;
    EXPECT_TRUE(rows.front() == expected);

    // Marks the alarm as recorded. An id with no record (999) still returns 0.
    EXPECT_EQ(CAlarmRcdManager::AddAlarmLinkRec(bean.m_nAlarmId), 0);
    EXPECT_EQ(CAlarmRcdManager::AddAlarmLinkRec(999), 0);
    EXPECT_EQ(Int("SELECT fl_alarm_recorded FROM tbl_alarm WHERE fl_alarm_id=1"), 1);

    // A failed insert is reported and leaves the bean's id alone.
    ASSERT_EQ(Exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON tbl_alarm BEGIN SELECT RAISE(ABORT, 'no'); END"), 0);
    CAlarmBean refused = bean;
    refused.m_nAlarmId = 77;
    EXPECT_NE(CAlarmRcdManager::AddAlarmRcd(refused), 0);
    EXPECT_EQ(refused.m_nAlarmId, 77);
    ASSERT_EQ(Exec("DROP TRIGGER refuse"), 0);
    // One row remains, so the refused insert added nothing.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM tbl_alarm"), 1);
}

TEST_F(AlarmRecordsTest, AnAlarmIsStoredWhileALargeReadConvertsItsTimes)
{
    for (int n = 0; n < 3; ++n) {
        GivenAlarm("2024-01-01 0" + std::to_string(n) + ":00:00");
    }
    InsertWhileConvertingReader reader;
    std::list<CAlarmBean> rows;
    // QueryElement runs a whole SELECT, and its conversion step triggers the concurrent insert.
    ASSERT_EQ(reader.QueryElement("SELECT * FROM tbl_alarm ORDER BY fl_alarm_id", &rows), 0);
    ASSERT_TRUE(reader.m_oInsert.valid());
    EXPECT_EQ(reader.m_oInsert.get(), 0);
    EXPECT_TRUE(reader.m_bInsertedMeanwhile);
    // The read's rows are what was there before the insert, in local time (CST-8).
    ASSERT_EQ(rows.size(), 3u);
    // 00:00 UTC becomes 08:00 and 02:00 becomes 10:00. The inserted 'meanwhile' row is not among
    // these three rows.
    EXPECT_EQ(rows.front().m_strTime, "2024-01-01 08:00:00");
    EXPECT_EQ(rows.back().m_strTime, "2024-01-01 10:00:00");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM tbl_alarm WHERE fl_alarm_src='meanwhile'"), 1);
}

TEST_F(AlarmRecordsTest, ParallelInsertsEachGetTheirOwnRowId)
{
    // Six threads times 30 inserts gives 180 rows.
    constexpr int kThreads = 6;
    constexpr int kEach = 30;
    std::vector<std::vector<std::pair<int, std::string>>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &made] {
            for (int n = 0; n < kEach; ++n) {
                CAlarmBean bean;
                bean.m_strSource = "cam" + std::to_string(t) + "-" + std::to_string(n);
                bean.m_strTime = "2024-01-01 00:00:00";
                if (CAlarmRcdManager::AddAlarmRcd(bean) == 0) {
                    made[t].emplace_back(bean.m_nAlarmId, bean.m_strSource);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<int> ids;
    for (const auto& list : made) {
        // Every insert of every thread succeeded.
        ASSERT_EQ(list.size(), static_cast<std::size_t>(kEach));
        for (const auto& entry : list) {
            ids.insert(entry.first);
            // Each id returns its own source, so no thread received another thread's id.
            EXPECT_EQ(Text("SELECT fl_alarm_src FROM tbl_alarm WHERE fl_alarm_id=" + std::to_string(entry.first)),
                      entry.second);
        }
    }
    // All 180 ids are distinct.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST_F(AlarmRecordsTest, PagesAreNewestFirstAndStableOnEqualTimes)
{
    // 23 alarms on three seconds, inserted out of time order.
    std::vector<std::pair<std::string, int>> expected;
    for (int n = 0; n < 23; ++n) {
        // n % 3 spreads the alarms over days 1, 2 and 3 (8, 8 and 7 alarms). The even n give 12
        // "even" sources.
        const std::string time = "2024-03-0" + std::to_string(1 + n % 3) + " 10:00:00";
        expected.emplace_back(time, GivenAlarm(time, n % 2 == 0 ? "even" : "odd"));
    }
    // Sorting the (time, id) pairs in reverse gives the newest time first, and the higher id first
    // among equal times.
    std::sort(expected.rbegin(), expected.rend());
    std::vector<int> newestFirst;
    for (const auto& row : expected) {
        newestFirst.push_back(row.second);
    }

    unsigned count = 0;
    ASSERT_EQ(m_oManager.Query("", &count), 0);
    EXPECT_EQ(count, 23u);
    std::vector<int> paged;
    std::list<CAlarmBean> page;
    // Offsets 0 to 20 in steps of 5; the last page holds only the 3 rows from 20 to 22.
    for (int offset = 0; offset < 25; offset += 5) {
        ASSERT_EQ(m_oManager.GetItems(offset, 5, page), 0);
        const std::vector<int> ids = Ids(page);
        paged.insert(paged.end(), ids.begin(), ids.end());
    }
    EXPECT_EQ(paged, newestFirst);
    ASSERT_EQ(m_oManager.GetItems(9, 0, page), 0);  // limit 0: every record, offset ignored
    EXPECT_EQ(Ids(page), newestFirst);
    // An offset equal to the count gives an empty page.
    ASSERT_EQ(m_oManager.GetItems(23, 5, page), 0);
    EXPECT_TRUE(page.empty());

    ASSERT_EQ(m_oManager.Query("fl_alarm_src = 'even' ", &count), 0);
    EXPECT_EQ(count, 12u);
    // Offset 10 of the 12 'even' rows leaves 2 rows.
    ASSERT_EQ(m_oManager.GetItems(10, 5, page), 0);
    EXPECT_EQ(page.size(), 2u);
    std::list<CAlarmBean> all;
    EXPECT_EQ(m_oManager.GetAllQueryResult(all), 0);
    EXPECT_EQ(all.size(), 12u);

    ASSERT_EQ(m_oManager.Query("fl_alarm_id < 0", &count), 0);
    EXPECT_EQ(count, 0u);
    // On an empty result GetItems still returns 0, while GetAllQueryResult returns 8. A missing
    // count pointer or rows pointer gives 2.
    EXPECT_EQ(m_oManager.GetItems(0, 5, page), 0);
    EXPECT_EQ(m_oManager.GetAllQueryResult(all), 8);
    EXPECT_EQ(m_oManager.Query("", nullptr), 2);
    EXPECT_EQ(m_oManager.QueryElement("SELECT * FROM tbl_alarm", nullptr), 2);
}

TEST_F(AlarmRecordsTest, AcknowledgementGoesInBatchesWithOneLogRowEach)
{
    std::list<int> ids;
    for (int n = 0; n < 120; ++n) {
        ids.push_back(GivenAlarm("2024-01-01 00:00:00"));
    }
    // A baseline count, because tbl_log is not cleared in SetUp.
    const int logRows = Int("SELECT COUNT(*) FROM tbl_log WHERE fl_log_str=20");
    std::list<int> none;
    // An empty id list returns 0 and writes no log row.
    EXPECT_EQ(m_oManager.CheckAlarmRcd(none, "op", "r"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM tbl_log WHERE fl_log_str=20"), logRows);

    ids.push_back(5000);  // names no record
    // 120 alarms plus one unknown id make 121 ids, which yield three log rows, one per batch.
    ASSERT_EQ(m_oManager.CheckAlarmRcd(ids, "op", "it's fine"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM tbl_log WHERE fl_log_str=20 AND fl_log_module=3 AND fl_log_type=1"),
              logRows + 3);
    // The doubled quote is the SQL literal for the stored "it's fine", so the description is kept
    // verbatim.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM tbl_alarm WHERE fl_alarm_checked=1 AND fl_alarm_checkuser='op' AND "
                  "fl_alarm_checkdesc='it''s fine' AND fl_alarm_checktime IS NOT NULL"),
              120);
}

TEST_F(AlarmRecordsTest, RetentionFollowsAlarmKeepTimeAndTakesLinkRecordsAlong)
{
    const long long now = QDateTime::currentSecsSinceEpoch();
    // Each case sets AlarmKeepTime and lists which of these ages survive. -1 and 4 keep every age.
    const int ages[] = {5, 20, 45, 90};  // days
    const struct {
        int keep;
        std::vector<int> kept;  // ages that survive
    } cases[] = {
        {0, {5}}, {1, {5, 20}}, {2, {5, 20, 45}}, {3, {5, 20, 45, 90}}, {-1, {5, 20, 45, 90}}, {4, {5, 20, 45, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep);
        ASSERT_EQ(Exec("DELETE FROM tbl_alarm"), 0);
        ASSERT_EQ(Exec("DELETE FROM tbl_linkrecord"), 0);
        std::map<int, int> idOfAge;
        for (int age : ages) {
            idOfAge[age] =
                GivenAlarm(CCommonUtil::GetSystemTimeString(static_cast<int>(now - age * 86400LL)), "cam", true);
        }
        ASSERT_EQ(CSysConfig::GetInstance()->SetSysConfigItem("AlarmKeepTime", c.keep), 0);
        // Run(0, 0) performs the purge under the setting just stored.
        m_oManager.Run(0, 0);

        std::string keptIds;
        for (int age : c.kept) {
            // Builds a comma list of the surviving ids in ascending order, for example "1,2" for
            // keep 1.
            keptIds += (keptIds.empty() ? "" : ",") + std::to_string(idOfAge[age]);
        }
        EXPECT_EQ(Text("SELECT group_concat(fl_alarm_id) FROM (SELECT fl_alarm_id FROM tbl_alarm ORDER BY 1)"),
                  keptIds);
        // The same list for tbl_linkrecord shows that the link rows of purged alarms were removed
        // with them.
        EXPECT_EQ(Text("SELECT group_concat(fl_alarm_id) FROM (SELECT fl_alarm_id FROM tbl_linkrecord ORDER BY 1)"),
                  keptIds);
    }
}

// An alarm is never refused for its time: an empty or unreadable one is replaced by the UTC time of
// storing (in the caller's bean too) with a warning, whether it is stored alone or with others.
TEST_F(AlarmRecordsTest, AnAlarmWithoutAReadableTimeIsStoredAtTheTimeOfStoring)
{
    // Empty text, non-date text, an impossible date, a 'T' separator, and unpadded fields.
    const char* times[] = {"", "garbage", "2024-02-30 00:00:00", "2024-01-01T00:00:00", "2024-1-1 0:0:0"};
    int stamped = 0;
    for (const char* time : times) {
        // grouped uses AddAlarmRcd; alone uses InsertAlarmRcd, which returns the id through its
        // second argument.
        for (const bool grouped : {true, false}) {
            SCOPED_TRACE(std::string("'") + time + (grouped ? "' with others" : "' alone"));
            ASSERT_EQ(Exec("DELETE FROM tbl_alarm"), 0);
            CAlarmBean bean;
            bean.m_strSource = "cam";
            bean.m_strTime = time;
            // The window is widened by one second on each side because the stored time has only
            // whole seconds.
            const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
            if (grouped) {
                ASSERT_EQ(CAlarmRcdManager::AddAlarmRcd(bean), 0);
            } else {
                int id = 0;
                ASSERT_EQ(CAlarmRcdManager::InsertAlarmRcd(bean, id), 0);
                EXPECT_GT(id, 0);
            }
            const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
            ++stamped;
            const std::string stored = Text("SELECT fl_alarm_time FROM tbl_alarm");
            QDateTime read = QDateTime::fromString(QString::fromStdString(stored), "yyyy-MM-dd HH:mm:ss");
            // The stored text is UTC, so it is marked as such before being compared with the UTC
            // bounds.
            read.setTimeSpec(Qt::UTC);
            ASSERT_TRUE(read.isValid()) << stored;
            EXPECT_GE(read, before) << stored;
            EXPECT_LE(read, after) << stored;
            if (grouped) {
                EXPECT_EQ(bean.m_strTime, stored);
            }
        }
    }
    const QString log = AppPath("log/VYM00.log");
    // The log is polled until it holds one warning for each of the 10 stamped alarms.
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(log).count("came with an unreadable time") == stamped; }))
        << ReadFileBytes(log).count("came with an unreadable time");
}

// Older databases may hold alarms without a readable time: the retention purge leaves them, says
// how many it left, and the history lists them without a time.
TEST_F(AlarmRecordsTest, RetentionKeepsUndatedAlarmsAndTheHistoryListsThem)
{
    const long long now = QDateTime::currentSecsSinceEpoch();
    // A 90-day-old alarm, which keep 0 purges, as in the retention cases above.
    const int oldId = GivenAlarm(CCommonUtil::GetSystemTimeString(static_cast<int>(now - 90 * 86400LL)), "cam", true);
    std::set<int> kept = {GivenAlarm(CCommonUtil::GetSystemTimeString(static_cast<int>(now - 86400)), "cam", true)};
    // Written with raw SQL so that AddAlarmRcd cannot replace the times. The four values are empty
    // text, NULL, non-date text and an impossible date.
    for (const char* time : {"''", "NULL", "'garbage'", "'2020-02-30 00:00:00'"}) {
        ASSERT_EQ(Exec(std::string("INSERT INTO tbl_alarm(fl_alarm_src, fl_alarm_time) VALUES('old', ") + time + ")"),
                  0);
        // The latest id is the row just inserted.
        kept.insert(Int("SELECT MAX(fl_alarm_id) FROM tbl_alarm"));
    }
    ASSERT_EQ(CSysConfig::GetInstance()->SetSysConfigItem("AlarmKeepTime", 0), 0);
    m_oManager.Run(0, 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM tbl_alarm WHERE fl_alarm_id=" + std::to_string(oldId)), 0);
    // Only the link row of the one-day-old alarm remains.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM tbl_linkrecord"), 1);

    unsigned count = 0;
    ASSERT_EQ(m_oManager.Query(nullptr, &count), 0);
    // Five rows: the recent alarm plus the four undated ones.
    EXPECT_EQ(count, kept.size());
    std::list<CAlarmBean> rows;
    ASSERT_EQ(m_oManager.GetItems(0, 10, rows), 0);
    const std::vector<int> ids = Ids(rows);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), kept);
    for (const CAlarmBean& row : rows) {
        // The time comes back empty exactly for the undated 'old' rows.
        EXPECT_EQ(row.m_strTime.empty(), row.m_strSource == "old") << row.m_nAlarmId << " " << row.m_strTime;
    }
    const QString log = AppPath("log/VYM00.log");
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(log).contains("purge of tbl_alarm kept 4 rows without"); }));
}

TEST_F(AlarmRecordsTest, AHostileConditionReadsNothingElseAndChangesNothing)
{
    GivenAlarm("2024-01-01 00:00:00", "cam", true);
    GivenAlarm("2024-01-02 00:00:00", "cam", true);
    // An unclosed quote, a UNION over tbl_user, a subquery on its passwords, and two appended
    // statements.
    const char* conditions[] = {
        "fl_alarm_src = 'cam",
        "1=1 UNION SELECT fl_user_id, fl_user_name, fl_user_password, 0, '', 0, 0, '', '', '', 0 FROM tbl_user",
        "fl_alarm_src IN (SELECT fl_user_password FROM tbl_user)",
        "1=1; DELETE FROM tbl_alarm",
        "1=1; DROP TABLE tbl_linkrecord",
    };
    for (const char* condition : conditions) {
        SCOPED_TRACE(condition);
        // The count is preset to 77, so the test can show that a refused Query leaves it alone.
        unsigned count = 77;
        EXPECT_NE(m_oManager.Query(condition, &count), 0);
        EXPECT_EQ(count, 77u);
        // The page starts with one element, so the test can show that a failed read empties it.
        std::list<CAlarmBean> page(1);
        EXPECT_NE(m_oManager.GetItems(0, 10, page), 0);
        EXPECT_TRUE(page.empty());
        EXPECT_NE(m_oManager.GetAllQueryResult(page), 0);
        EXPECT_TRUE(page.empty());
    }
    std::list<CAlarmBean> rows;
    // QueryElement refuses a SELECT on another table and a DELETE.
    EXPECT_NE(m_oManager.QueryElement("SELECT fl_user_id AS fl_alarm_id FROM tbl_user", &rows), 0);
    EXPECT_NE(m_oManager.QueryElement("DELETE FROM tbl_alarm", &rows), 0);
    EXPECT_TRUE(rows.empty());
    // Both tables still hold their two rows.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM tbl_alarm"), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM tbl_linkrecord"), 2);

    // A condition ending in a line comment keeps the pages' order and size.
    unsigned count = 0;
    ASSERT_EQ(m_oManager.Query("fl_alarm_src = 'cam' --", &count), 0);
    EXPECT_EQ(count, 2u);
    for (int offset : {0, 1}) {
        ASSERT_EQ(m_oManager.GetItems(offset, 1, rows), 0);
        ASSERT_EQ(rows.size(), 1u);
        // Newest first: 2024-01-02 00:00 UTC reads as 08:00 local on the first page.
        EXPECT_EQ(rows.front().m_strTime, offset == 0 ? "2024-01-02 08:00:00" : "2024-01-01 08:00:00");
    }
}
