/*
 * Exercises CDbManager's helpers for row ids, counts, existence checks, deletes by id and purges
 * by time, plus the operation log, on a fresh database per test. Each test needs DatabaseValid to
 * return 0 first, so the schema and seed rows exist. Table, column and condition texts passed by
 * callers are checked too: anything reaching beyond a plain filter of the named table must be
 * refused, leaving output values and other tables untouched.
 */
#include "db_test_env.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_manager.h"
#include "util/api_util.h"

#include <iterator>
#include <numeric>

namespace {

class DbManagerTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // An ASSERT here stops the test, so later checks never run against missing tables.
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
    }
    CDbManager m_manager;
};

}  // namespace

TEST_F(DbManagerTest, RowIdsAndCounts)
{
    // Seeded with -5 so the empty table shows it writes 0 instead of leaving the value.
    int id = -5;
    EXPECT_EQ(CDbManager::GetTableMaxRowId("tbl_alarm", id), 0);
    EXPECT_EQ(id, 0);
    ASSERT_EQ(Exec("INSERT INTO tbl_alarm(fl_alarm_src) VALUES('cam')"), 0);
    EXPECT_EQ(CDbManager::GetTableMaxRowId("tbl_alarm", id), 0);
    EXPECT_EQ(id, 1);
    EXPECT_NE(CDbManager::GetTableMaxRowId("tbl_nothing", id), 0);
    EXPECT_EQ(id, 1);  // a failure never becomes an id

    // Seeded with 99 so a zero result proves the count was written.
    unsigned count = 99;
    EXPECT_EQ(m_manager.GetTableCount("tbl_log", count, nullptr), 0);
    EXPECT_EQ(count, 0u);
    // Of the five seed views, with layouts 0, 2, 8, 12 and 14, exactly one has layout 8.
    EXPECT_EQ(m_manager.GetTableCount("tbl_view", count, "fl_view_layout=8"), 0);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(m_manager.GetTableCount("tbl_view", count, "fl_view_layout=99"), 0);
    EXPECT_EQ(count, 0u);
    // A count of 1 shows the clause after 2000 spaces was applied: "fl_view_id >= 0" alone would
    // match all five seed views.
    const std::string longCondition = "fl_view_id >= 0" + std::string(2000, ' ') + "AND fl_view_layout=0";
    EXPECT_EQ(m_manager.GetTableCount("tbl_view", count, longCondition.c_str()), 0);  // never cut
    EXPECT_EQ(count, 1u);
    // Seed view 3 exists, so 1; no view 300, so 0.
    EXPECT_EQ(m_manager.CheckDataExist("tbl_view", "fl_view_id", 3), 1);
    EXPECT_EQ(m_manager.CheckDataExist("tbl_view", "fl_view_id", 300), 0);

    // Conditions come from callers: they may filter their table and nothing else.
    for (const char* hostile : {"fl_view_id IN (SELECT fl_user_id FROM tbl_user)",
                                "1 UNION SELECT fl_user_password FROM tbl_user", "1; DELETE FROM tbl_user", ""}) {
        // Reset to 77 before each call so a refusal can be seen to leave count alone; the empty
        // condition is refused too, unlike a null one, which counts the whole table.
        count = 77;
        EXPECT_NE(m_manager.GetTableCount("tbl_view", count, hostile), 0) << hostile;
        EXPECT_EQ(count, 77u);
    }
    EXPECT_NE(m_manager.GetTableCount("tbl_view; DROP TABLE tbl_user", count, nullptr), 0);
    // The admin seed row is the only user row and must survive every refused call.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_user"), 1);
}

TEST_F(DbManagerTest, DeletesByIdsInBatchesAndByUtcTime)
{
    // 130 rows; ids 1 to 120 go in one call, leaving 10, then id 121 goes alone, an empty list and
    // an unknown id 9999 both succeed without deleting, leaving 9.
    for (int i = 0; i < 130; ++i) {
        ASSERT_EQ(Exec("INSERT INTO tbl_alarm(fl_alarm_src, fl_alarm_time) VALUES('cam', '2020-01-01 00:00:00')"), 0);
    }
    std::list<int> ids(120);
    std::iota(ids.begin(), ids.end(), 1);
    EXPECT_EQ(m_manager.DeleteFromTable("tbl_alarm", "fl_alarm_id", ids), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_alarm"), 10);
    EXPECT_EQ(m_manager.DeleteFromTable("tbl_alarm", "fl_alarm_id", std::list<int>{121}), 0);
    EXPECT_EQ(m_manager.DeleteFromTable("tbl_alarm", "fl_alarm_id", std::list<int>{}), 0);
    EXPECT_EQ(m_manager.DeleteFromTable("tbl_alarm", "fl_alarm_id", 9999), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_alarm"), 9);
    // A column name carrying its own condition is refused and the count stays 9.
    EXPECT_NE(m_manager.DeleteFromTable("tbl_alarm", "fl_alarm_id = 1 OR 1", 1), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_alarm"), 9);

    // Rows hold UTC texts; the cut-off is compared in UTC whatever the local zone.
    const int cutoff = 1600000000;
    // The times one second either side of the cut-off are formatted by the program itself; the
    // purge must leave only row 'b'.
    const std::string before = CCommonUtil::GetSystemTimeString(cutoff - 1);
    const std::string after = CCommonUtil::GetSystemTimeString(cutoff + 1);
    ASSERT_EQ(Exec("DELETE FROM tbl_alarm"), 0);
    ASSERT_EQ(Exec("INSERT INTO tbl_alarm(fl_alarm_src, fl_alarm_time) VALUES('a', '" + before + "')"), 0);
    ASSERT_EQ(Exec("INSERT INTO tbl_alarm(fl_alarm_src, fl_alarm_time) VALUES('b', '" + after + "')"), 0);
    EXPECT_EQ(m_manager.DeleteBeforeTime("tbl_alarm", "fl_alarm_time", cutoff), 0);
    EXPECT_EQ(QueryText("SELECT group_concat(fl_alarm_src) FROM tbl_alarm"), "b");
}

// A purge deletes only the rows it can date before the cut-off: an empty or unreadable time sorts
// before every date and would be lost for good. Alarms and the operation log alike.
TEST_F(DbManagerTest, APurgeDeletesOnlyReadableTimesBeforeTheCutoff)
{
    // Each row says whether the purge should delete it: only well-formed times strictly before the
    // cut-off go, so the cut-off itself, impossible dates, hour 24, a 'T' separator, unpadded
    // fields, a leading space and fractional seconds all stay.
    const int cutoff = 1600000000;  // 2020-09-13 12:26:40 UTC
    const struct {
        const char* time;  // null: NULL
        bool goes;
    } rows[] = {
        {"2020-09-13 12:26:39", true},
        {"2019-01-01 00:00:00", true},
        {"2020-09-13 12:26:40", false},
        {"2024-01-01 00:00:00", false},
        {"", false},
        {nullptr, false},
        {"garbage", false},
        {"2020-02-30 00:00:00", false},
        {"2020-01-01 24:00:00", false},
        {"2020-01-01T00:00:00", false},
        {"2020-1-1 0:0:0", false},
        {" 2020-01-01 00:00:00", false},
        {"2020-01-01 00:00:00.000", false},
    };
    const struct {
        const char* table;
        const char* timeColumn;
        const char* markColumn;
    } tables[] = {{"tbl_alarm", "fl_alarm_time", "fl_alarm_src"}, {"tbl_log", "fl_log_time", "fl_log_user"}};
    for (const auto& table : tables) {
        SCOPED_TRACE(table.table);
        ASSERT_EQ(Exec(std::string("DELETE FROM ") + table.table), 0);
        std::string kept;
        for (std::size_t n = 0; n < std::size(rows); ++n) {
            // A null entry is inserted as SQL NULL, unquoted.
            const std::string time = rows[n].time != nullptr ? "'" + std::string(rows[n].time) + "'" : "NULL";
            // The mark column holds the row's index so survivors can be listed by index.
            ASSERT_EQ(Exec(std::string("INSERT INTO ") + table.table + "(" + table.markColumn + ", " +
                           table.timeColumn + ") VALUES('" + std::to_string(n) + "', " + time + ")"),
                      0);
            if (!rows[n].goes) {
                // Builds the expected survivors as comma-separated indexes, here
                // "2,3,4,5,6,7,8,9,10,11,12".
                kept += (kept.empty() ? "" : ",") + std::to_string(n);
            }
        }
        EXPECT_EQ(m_manager.DeleteBeforeTime(table.table, table.timeColumn, cutoff), 0);
        // Ordering by ROWID matches the insertion order used to build kept.
        EXPECT_EQ(QueryText(std::string("SELECT group_concat(") + table.markColumn + ") FROM (SELECT " +
                            table.markColumn + " FROM " + table.table + " ORDER BY ROWID)"),
                  kept);
    }
    // After the loop tbl_log holds the 11 kept rows of 13, and neither a column with its own
    // condition nor a table name with a second statement may change that.
    EXPECT_NE(m_manager.DeleteBeforeTime("tbl_alarm", "fl_alarm_time < '9' OR 1", cutoff), 0);
    EXPECT_NE(m_manager.DeleteBeforeTime("tbl_alarm; DELETE FROM tbl_log", "fl_alarm_time", cutoff), 0);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log"), 11);
}

TEST_F(DbManagerTest, OperationLogRows)
{
    EXPECT_EQ(CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_USER, "admin", 0, LOGMSG_USER_ADD, "", ""), 0);
    // The query pins the values the constants are stored as, and that an empty device name and
    // parameter are kept as empty text while the group name stays NULL.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_type=1 AND fl_log_module=4 AND fl_log_str=9 AND "
                       "fl_log_user='admin' AND fl_log_devname='' AND fl_log_param='' AND fl_group_name IS NULL"),
              1);
    const std::string stamp = QueryText("SELECT fl_log_time FROM tbl_log");
    // 19 characters is the length of "yyyy-MM-dd HH:mm:ss".
    EXPECT_EQ(stamp.size(), 19u);  // "yyyy-MM-dd HH:mm:ss", UTC
}
