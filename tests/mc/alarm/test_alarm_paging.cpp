#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_pagedcondition.h"
#include "records/api_data_alarm.h"
#include "support/vym_service_env.h"

#include <QDateTime>

#include <sqlite3.h>

#include <list>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 65000;                  // more than three strides of remembered keys
constexpr long long kFillStart = 1704067200;  // 2024-01-01 00:00:00 UTC
constexpr int kSeconds = 15000;               // three rows a second on average, in scattered id order

std::string Utc(long long seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

// What happens before a step's page is compared.
enum class Change {
    None,
    AddNewest,    // rows newer than every row
    AddMiddle,    // rows among the others
    AddOldest,    // rows older than every row
    AddMany,      // more new rows than are counted in one go
    Delete,       // rows of the middle and of both ends deleted
    Acknowledge,  // rows changed (the acknowledgement columns)
    OtherWriter,  // a row added and one deleted through another connection
    Requery,      // the same condition queried again
};

struct Step {
    Change change;
    long long offset;  // from the first row, or from the row after the last when fromEnd
    bool fromEnd;
    unsigned count;
};

// The alarm records filled with scattered times (many rows share a second; ids do not follow time),
// read by the manager's pages and by the plain OFFSET query on the same data.
class AlarmPagingTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        Fill();
    }

    static void Fill()
    {
        ASSERT_EQ(Exec("DELETE FROM tbl_alarm"), 0);
        IConnection* connection = CDbManager::GetConnection();
        CDbTransaction transaction(connection);
        CDbStatementPtr insert(connection,
                               connection->OpenStatement("INSERT INTO tbl_alarm(fl_alarm_src, "
                                                         "fl_alarm_type, fl_alarm_level, fl_alarm_time, "
                                                         "fl_alarm_desc, fl_alarm_checked, "
                                                         "fl_alarm_recorded) VALUES($1, 1, 1, $2, '', 0, 0)"));
        ASSERT_NE(insert.get(), nullptr);
        for (int i = 0; i < kRows; ++i) {
            insert->SetString(1, Source(i));
            insert->SetString(2, Utc(kFillStart + (i * 7919LL) % kSeconds));
            ASSERT_EQ(insert->ExecuteUpdate(), 0);
        }
        ASSERT_EQ(transaction.Commit(), 0);
    }

    static std::string Source(int n)
    {
        static const char* const sources[] = {"a", "b", "c"};
        return sources[(n / 2) % 3];
    }

    static int Exec(const std::string& sql)
    {
        IConnection* connection = CDbManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        return statement.get() != nullptr ? statement->ExecuteUpdate() : -1;
    }

    static std::vector<int> Ints(const std::string& sql)
    {
        std::vector<int> values;
        IConnection* connection = CDbManager::GetConnection();
        CDbStatementPtr statement(connection, connection->OpenStatement(sql));
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        while (rows && rows->Next() != 0) {
            values.push_back(rows->GetLong(0));
        }
        return values;
    }

    static std::string Where(const std::string& condition)
    {
        return condition.empty() ? std::string() : " WHERE (\n" + condition + "\n)";
    }

    // The plain OFFSET query the pages must match.
    static std::vector<int> OffsetPage(const std::string& condition, long long offset, unsigned count)
    {
        return Ints("SELECT fl_alarm_id FROM tbl_alarm" + Where(condition) +
                    " ORDER BY fl_alarm_time DESC, fl_alarm_id DESC LIMIT " + std::to_string(count) + " OFFSET " +
                    std::to_string(offset));
    }

    static int Count(const std::string& condition)
    {
        return Ints("SELECT COUNT(*) FROM tbl_alarm" + Where(condition)).at(0);
    }

    static void AddAlarms(int rows, long long firstSecond, int step)
    {
        for (int n = 0; n < rows; ++n) {
            CAlarmBean bean;
            bean.m_strSource = Source(n);
            bean.m_nAlarmType = 1;
            bean.m_nAlarmLevel = 1;
            bean.m_strTime = Utc(firstSecond + n * step);
            ASSERT_EQ(CAlarmRcdManager::AddAlarmRcd(bean), 0);
        }
    }

    void Apply(Change change, const std::string& condition)
    {
        switch (change) {
            case Change::None:
                break;
            case Change::AddNewest:
                AddAlarms(5, kFillStart + 2 * kSeconds, 1);
                break;
            case Change::AddMiddle:
                // Two on a second that already holds rows, others between.
                AddAlarms(4, kFillStart + kSeconds / 2, 0);
                AddAlarms(3, kFillStart + kSeconds / 3, 17);
                break;
            case Change::AddOldest:
                AddAlarms(3, kFillStart - 500, 1);
                break;
            case Change::AddMany:
                AddAlarms(static_cast<int>(CPagedCondition::kMaxAdded) + 3, kFillStart + 3 * kSeconds, 1);
                break;
            case Change::Delete:
                ASSERT_EQ(Exec("DELETE FROM tbl_alarm WHERE fl_alarm_id IN (3, 4, 777, 20001, 20002, 30303) OR "
                               "fl_alarm_time = (SELECT MAX(fl_alarm_time) FROM tbl_alarm) OR fl_alarm_time = "
                               "(SELECT MIN(fl_alarm_time) FROM tbl_alarm)"),
                          0);
                break;
            case Change::Acknowledge: {
                std::list<int> ids = {10, 11, 12, 5000, 25000, 40000};
                ASSERT_EQ(m_oManager.CheckAlarmRcd(ids, "op", "seen"), 0);
                break;
            }
            case Change::OtherWriter: {
                sqlite3* other = nullptr;
                ASSERT_EQ(
                    sqlite3_open_v2(AppPath("zozo2.vi").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
                    SQLITE_OK);
                const std::string sql = "INSERT INTO tbl_alarm(fl_alarm_src, fl_alarm_time) VALUES('b', '" +
                                        Utc(kFillStart + 4 * kSeconds) +
                                        "'); DELETE FROM tbl_alarm WHERE fl_alarm_id = 15000;";
                EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
                sqlite3_close(other);
                break;
            }
            case Change::Requery: {
                unsigned count = 0;
                ASSERT_EQ(m_oManager.Query(condition.c_str(), &count), 0);
                EXPECT_EQ(count, static_cast<unsigned>(Count(condition)));
                break;
            }
        }
    }

    std::vector<int> Page(long long offset, unsigned count)
    {
        std::list<CAlarmBean> rows;
        EXPECT_EQ(m_oManager.GetItems(static_cast<int>(offset), count, rows), 0);
        std::vector<int> ids;
        for (const CAlarmBean& row : rows) {
            ids.push_back(row.m_nAlarmId);
        }
        return ids;
    }

    CAlarmRcdManager m_oManager;
};

const Step kSteps[] = {
    {Change::None, 0, false, 50},      // first
    {Change::None, 50, false, 50},     // next
    {Change::None, 0, false, 50},      // previous
    {Change::None, 50, true, 50},      // last
    {Change::None, 100, true, 50},     // the one before the last
    {Change::None, 19998, false, 5},   // across a remembered key
    {Change::None, 23456, false, 50},  // far
    {Change::None, 10001, false, 50},  // halfway between remembered keys
    {Change::None, 23406, false, 50},  // the one before a far one
    {Change::None, 21000, false, 50},  // more than a stride from either end under every condition
    {Change::None, 41017, false, 7},     {Change::None, 3, true, 50},       // cut by the end
    {Change::None, 0, true, 50},                                            // past the end
    {Change::AddNewest, 0, false, 50},   {Change::None, 23456, false, 50},  // the far one again, moved by the new rows
    {Change::None, 50, true, 50},        {Change::AddMiddle, 19998, false, 5},
    {Change::None, 23456, false, 50},    {Change::None, 50, true, 50},
    {Change::AddOldest, 50, true, 50},   {Change::None, 1, true, 1},  // the oldest row alone
    {Change::Delete, 23456, false, 50},  {Change::None, 50, true, 50},
    {Change::None, 50, false, 50},       {Change::Acknowledge, 23456, false, 50},
    {Change::None, 50, true, 50},        {Change::OtherWriter, 0, false, 50},
    {Change::None, 23456, false, 50},    {Change::None, 50, true, 50},
    {Change::AddMany, 23456, false, 50}, {Change::None, 50, true, 50},
    {Change::Requery, 31000, false, 1},  {Change::None, 21000, false, 50},
    {Change::None, 50, true, 50},        {Change::None, 0, false, 0},  // every row
};

}  // namespace

TEST_F(AlarmPagingTest, PagesAreTheRowsOfTheOffsetQueryAcrossChanges)
{
    const char* const conditions[] = {"", "fl_alarm_src = 'b'", "fl_alarm_src <> 'a' --"};
    bool first = true;
    for (const char* condition : conditions) {
        SCOPED_TRACE(condition);
        if (!first) {
            Fill();  // the same rows again
            ASSERT_FALSE(HasFatalFailure());
        }
        first = false;
        unsigned count = 0;
        ASSERT_EQ(m_oManager.Query(condition, &count), 0);
        EXPECT_EQ(count, static_cast<unsigned>(Count(condition)));
        int index = 0;
        for (const Step& step : kSteps) {
            SCOPED_TRACE("step " + std::to_string(index++));
            Apply(step.change, condition);
            if (HasFatalFailure()) {
                return;
            }
            const long long offset = step.fromEnd ? Count(condition) - step.offset : step.offset;
            const std::vector<int> expected =
                step.count == 0 ? OffsetPage(condition, 0, 0x7fffffff) : OffsetPage(condition, offset, step.count);
            EXPECT_EQ(Page(offset, step.count), expected);
        }
    }
}

TEST_F(AlarmPagingTest, AnEmptyResultAndAFailedConditionKeepTheirAnswers)
{
    unsigned count = 9;
    ASSERT_EQ(m_oManager.Query("fl_alarm_src = 'none'", &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(Page(0, 50).empty());
    EXPECT_TRUE(Page(30000, 50).empty());
    AddAlarms(2, kFillStart, 1);  // rows that do not match
    EXPECT_TRUE(Page(0, 50).empty());

    // A condition that cannot run fails its count and every page, near or far.
    count = 9;
    EXPECT_NE(m_oManager.Query("fl_alarm_src = (SELECT fl_user_name FROM tbl_user)", &count), 0);
    EXPECT_EQ(count, 9u);
    std::list<CAlarmBean> rows(1);
    EXPECT_NE(m_oManager.GetItems(0, 50, rows), 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_NE(m_oManager.GetItems(30000, 50, rows), 0);
    EXPECT_TRUE(rows.empty());
}
