// Rows of many threads committed in shared transactions, and operation-log rows held back until
// their unit is stored.

#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "db_test_env.h"
#include "mc/db/mc_dblogdeferral.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_groupcommit.h"
#include "mc/db/mc_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Any non-zero code a unit's write returns refuses the unit; this one is distinct so the tests can
// see Run hand it back unchanged.
constexpr int kRefused = 1234;

// Binds the two values as positions 1 and 2 and returns ExecuteUpdate's result; a non-zero result
// ends the unit's write early.
int InsertPart(int unit, int part)
{
    IConnection* connection = CDbManager::GetConnection();
    CDbStatementPtr statement(connection, connection->OpenKeptStatement("INSERT INTO g(unit, part) VALUES($1, $2)"));
    statement->SetLong(1, unit);
    statement->SetLong(2, part);
    return statement->ExecuteUpdate();
}

// The parameter is the key the tests count log rows by.
CDbLogRow LogRow(const std::string& parameter)
{
    CDbLogRow row;
    row.type = DBLOG_TYPE_CONFIG;
    row.module = DBLOG_MODULE_ALARM;
    row.user = "admin";
    row.message = LOGMSG_LINK_RUN_PRESET;
    row.parameter = parameter;
    return row;
}

// Two rows of g, then a refusal when asked; one log row naming the unit.
CDbGroupCommit::Unit TwoRows(int id, bool refuse)
{
    CDbGroupCommit::Unit unit;
    // Captures by value, so the write stays valid after TwoRows returns; a refusal comes only
    // after both inserts succeed, so a refused unit has already written two rows that must vanish.
    unit.write = [id, refuse] {
        for (int part = 0; part < 2; ++part) {
            const int result = InsertPart(id, part);
            if (result != 0) {
                return result;
            }
        }
        return refuse ? kRefused : 0;
    };
    unit.logs = {LogRow(std::to_string(id))};
    return unit;
}

}  // namespace

class GroupCommitTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_EQ(CDbDriverManager::DatabaseValid(), 0);
        // Each test gets its own table g on the fresh database.
        ASSERT_EQ(Exec("CREATE TABLE g(unit INTEGER, part INTEGER)"), 0);
    }

    long long RowsOf(int id) const { return QueryInt("SELECT COUNT(*) FROM g WHERE unit=" + std::to_string(id)); }
    long long LogsOf(const std::string& parameter) const
    {
        return QueryInt("SELECT COUNT(*) FROM tbl_log WHERE fl_log_param='" + parameter + "'");
    }
};

TEST_F(GroupCommitTest, UnitsOfManyThreadsAreStoredWholeAndARefusedOneLeavesNothing)
{
    constexpr int kThreads = 8;
    constexpr int kUnits = 40;
    std::vector<int> results(kThreads * kUnits, -1);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // 8 threads of 40 units give ids 0 to 319, each written once, as t * 40 + i.
        threads.emplace_back([&, t] {
            ++ready;
            // Every thread waits until all have started, so units from different threads reach Run
            // at about the same time.
            while (ready.load() < kThreads) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kUnits; ++i) {
                const int id = t * kUnits + i;
                // Ids with id % 7 == 3 refuse: 3, 10, 17 up to 318, 46 units in all.
                CDbGroupCommit::Unit unit = TwoRows(id, id % 7 == 3);
                // Each thread writes only its own slots of results, so no lock is needed.
                results[static_cast<size_t>(id)] = CDbGroupCommit::Run(unit);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int id = 0; id < kThreads * kUnits; ++id) {
        SCOPED_TRACE(id);
        const bool refused = id % 7 == 3;
        // A refused unit returns its code and leaves neither of its rows nor its log row; any
        // other gives 0, two rows and one log row.
        EXPECT_EQ(results[static_cast<size_t>(id)], refused ? kRefused : 0);
        EXPECT_EQ(RowsOf(id), refused ? 0 : 2);
        EXPECT_EQ(LogsOf(std::to_string(id)), refused ? 0 : 1);
    }
}

TEST_F(GroupCommitTest, ALogRowThatFailsChangesNothingOfItsUnit)
{
    // RAISE(ABORT) backs out only the insert that fired it, so the transaction around it carries
    // on.
    ASSERT_EQ(Exec("CREATE TEMP TRIGGER refuse_log BEFORE INSERT ON tbl_log WHEN NEW.fl_log_param='bad' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    CDbGroupCommit::Unit unit = TwoRows(1, false);
    unit.logs = {LogRow("before"), LogRow("bad"), LogRow("after")};
    // The failing log row is dropped alone: the unit's rows and the other two log rows stay, in
    // their order.
    EXPECT_EQ(CDbGroupCommit::Run(unit), 0);
    EXPECT_EQ(RowsOf(1), 2);
    EXPECT_EQ(LogsOf("before"), 1);
    EXPECT_EQ(LogsOf("bad"), 0);
    EXPECT_EQ(LogsOf("after"), 1);
    EXPECT_LT(QueryInt("SELECT fl_log_id FROM tbl_log WHERE fl_log_param='before'"),
              QueryInt("SELECT fl_log_id FROM tbl_log WHERE fl_log_param='after'"));

    // A log row that ends the whole transaction: the unit is stored all the same, once.
    ASSERT_EQ(Exec("CREATE TEMP TRIGGER end_all BEFORE INSERT ON tbl_log WHEN NEW.fl_log_param='fatal' "
                   "BEGIN SELECT RAISE(ROLLBACK, 'gone'); END"),
              0);
    CDbGroupCommit::Unit fatal = TwoRows(2, false);
    fatal.logs = {LogRow("fatal")};
    // RAISE(ROLLBACK) ends the whole transaction; two rows, not four, shows the unit is stored
    // exactly once afterwards.
    EXPECT_EQ(CDbGroupCommit::Run(fatal), 0);
    EXPECT_EQ(RowsOf(2), 2);
    EXPECT_EQ(LogsOf("fatal"), 0);

    // A unit of log rows alone.
    CDbGroupCommit::Unit logsOnly;
    // A unit with no write, only log rows.
    logsOnly.logs = {LogRow("alone")};
    EXPECT_EQ(CDbGroupCommit::Run(logsOnly), 0);
    EXPECT_EQ(LogsOf("alone"), 1);
}

TEST_F(GroupCommitTest, AUnitOfACallerInsideATransactionIsWrittenThere)
{
    IConnection* connection = CDbManager::GetConnection();
    // The first pass never commits, so leaving the scope must leave nothing of id 1; the second
    // commits id 2.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        const int id = commit ? 2 : 1;
        {
            CDbTransaction transaction(connection);
            CDbGroupCommit::Unit unit = TwoRows(id, false);
            ASSERT_EQ(CDbGroupCommit::Run(unit), 0);
            // Run writes inside the caller's transaction, so the rows are visible before any
            // commit.
            EXPECT_EQ(RowsOf(id), 2);
            if (commit) {
                ASSERT_EQ(transaction.Commit(), 0);
            }
        }
        EXPECT_EQ(RowsOf(id), commit ? 2 : 0);
        EXPECT_EQ(LogsOf(std::to_string(id)), commit ? 1 : 0);
    }
}

TEST_F(GroupCommitTest, DeferredLogRowsWaitInOrderAndAreWrittenWhenNotTaken)
{
    // Each call logs one row whose parameter is the given text.
    const auto log = [](const char* parameter) {
        return CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_ALARM, "admin", 0, LOGMSG_LINK_RUN_PRESET, "",
                                 parameter);
    };
    {
        // While a deferral is alive on this thread, DbLog rows are held instead of written.
        CDbLogDeferral outer;
        EXPECT_EQ(log("one"), 0);
        {
            CDbLogDeferral inner;
            EXPECT_EQ(log("two"), 0);
            EXPECT_EQ(log("three"), 0);
            // Take hands back the inner deferral's rows in logging order and empties it; "four" is
            // logged after that and stays held.
            const std::vector<CDbLogRow> taken = inner.Take();
            ASSERT_EQ(taken.size(), 2u);
            EXPECT_EQ(taken[0].parameter, "two");
            EXPECT_EQ(taken[1].parameter, "three");
            EXPECT_TRUE(inner.Empty());
            EXPECT_EQ(log("four"), 0);
        }
        // The inner one's untaken row went to the outer one; nothing is in the table yet.
        EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM tbl_log"), 0);
        // Another thread's rows are not held.
        std::thread other([&] { EXPECT_EQ(log("other"), 0); });
        // Joined before counting so the other thread's row has been written.
        other.join();
        EXPECT_EQ(LogsOf("other"), 1);
    }
    // Leaving the outer deferral writes its held rows, "one" then "four"; "two" and "three" were
    // taken and are never written.
    EXPECT_EQ(LogsOf("one"), 1);
    EXPECT_EQ(LogsOf("two"), 0);
    EXPECT_EQ(LogsOf("four"), 1);
    EXPECT_LT(QueryInt("SELECT fl_log_id FROM tbl_log WHERE fl_log_param='one'"),
              QueryInt("SELECT fl_log_id FROM tbl_log WHERE fl_log_param='four'"));
}
