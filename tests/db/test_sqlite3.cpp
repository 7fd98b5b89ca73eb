/*
 * Exercises the SQLite connection wrapper against a real file, test.db, in the test's app folder.
 * Each test gets a fresh connection with a four-column table t, runs statements through
 * CDbStatementPtr and CDbRecordSetPtr, and checks several areas: results and status codes,
 * transaction nesting, per-table change counters and change stamps, kept statements, and the
 * connection's mutex. Rows of t are read two ways: through the wrapper itself (Count) and through
 * a separate read-only sqlite3 handle (CommittedCount), so a test can tell rows of an open
 * transaction from committed ones. Several tests use worker threads, with QSemaphore waits bounded
 * by ScaledBound, to show that the connection lock is held across a transaction or a long query
 * and is released afterward.
 */
#include "db/db_changestamp.h"
#include "db/db_scoped.h"
#include "db/db_sqlite3connection.h"
#include "db/db_sqlite3drivermanager.h"
#include "db_test_env.h"

#include <QSemaphore>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Fixture that gives every test an open connection to test.db holding an empty table t(a INTEGER,
// b TEXT, c REAL, d BIGINT); the ASSERTs in SetUp stop the test if opening or creating fails.
class Sqlite3Test : public AppDirTest
{
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        m_conn = std::make_unique<CSqlite3Connection>(AppPath("test.db").toStdString());
        ASSERT_TRUE(m_conn->IsOpen());
        // The four column types match the four typed setters and getters,
        // SetLong/SetString/SetDouble/SetBigint; ExecuteCommand returns 0 on success in every
        // check of this file.
        ASSERT_EQ(m_conn->ExecuteCommand("CREATE TABLE t(a INTEGER, b TEXT, c REAL, d BIGINT)"), 0);
    }
    // Counts rows of t that match a WHERE clause through this same connection, so rows of its own
    // open transaction are included; returns -1 when the query fails or yields no row. With the
    // default "1" it counts every row; Count("a=2") runs SELECT COUNT(*) FROM t WHERE a=2.
    long long Count(const std::string& where = "1") const
    {
        CDbStatementPtr statement(m_conn.get(), m_conn->OpenStatement("SELECT COUNT(*) FROM t WHERE " + where));
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        // A zero from Next means no row; the short-circuit keeps GetLong off a null or empty
        // record set.
        return rows && rows->Next() != 0 ? rows->GetLong(0) : -1;
    }
    // Rows of t as another process would see them: only what is committed.
    long long CommittedCount() const
    {
        sqlite3* reader = nullptr;
        long long count = -1;
        sqlite3_stmt* statement = nullptr;
        // Each step runs only if the one before it succeeded, so any failure, whether open,
        // prepare or step, leaves count at -1.
        if (sqlite3_open_v2(m_conn->GetFileName().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(reader, "SELECT COUNT(*) FROM t", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int64(statement, 0);
        }
        // sqlite3_finalize and sqlite3_close both accept a null pointer, so this cleanup runs on
        // every path, including a failed open.
        sqlite3_finalize(statement);
        sqlite3_close(reader);
        return count;
    }
    // Whether a thread other than this one could take the connection's lock now. (A pool task
    // waited for with result() may run on the waiting thread, so this one has a thread of its own.)
    bool FreeForAnotherThread()
    {
        bool free = false;
        std::thread other([&] {
            free = m_conn->GetMutex()->try_lock();
            // The lock is released at once when taken, so the probe leaves the mutex as it found
            // it.
            if (free) {
                m_conn->GetMutex()->unlock();
            }
        });
        other.join();
        return free;
    }
    // Owned by the fixture; tests close and reopen it in place through CloseConnection and
    // OpenConnection.
    std::unique_ptr<CSqlite3Connection> m_conn;
};

}  // namespace

TEST_F(Sqlite3Test, StatementsAreReusableAndReadNullsAndNames)
{
    {
        // One prepared insert is executed twice with new bindings, showing that a statement can be
        // reused after ExecuteUpdate.
        CDbStatementPtr insert(m_conn.get(), m_conn->OpenStatement("INSERT INTO t(a, b, c, d) VALUES($1, $2, $3, $4)"));
        for (int i = 1; i <= 2; ++i) {
            auto text = std::make_unique<std::string>("row " + std::to_string(i));
            EXPECT_EQ(insert->SetLong(1, i), 0);
            EXPECT_EQ(insert->SetString(2, *text), 0);
            text.reset();  // SQLite keeps its own copy of the bound text
            EXPECT_EQ(insert->SetDouble(3, 0.5 * i), 0);
            EXPECT_EQ(insert->SetBigint(4, 0x123456789ULL * i), 0);
            EXPECT_EQ(insert->ExecuteUpdate(), 0);
            // Row ids start at 1 in the fresh table, so the i-th insert gets rowid i.
            EXPECT_EQ(insert->GetLastInsertRowId(), i);
        }
        // The update count covers only the last execution: 1, not 2.
        EXPECT_EQ(insert->GetUpdateCount(), 1);
    }
    // Only a is named and set to NULL; b, c and d default to NULL, so the third row is NULL in
    // every column.
    ASSERT_EQ(m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(NULL)"), 0);

    CDbStatementPtr select(m_conn.get(), m_conn->OpenStatement("SELECT a, b, c, d FROM t ORDER BY rowid"));
    CDbRecordSetPtr rows(select.get(), select->ExecuteQuery());
    ASSERT_TRUE(rows);
    // Before the first Next no row is current, so IsFirst is 0; it becomes 1 on row 1 and falls
    // back to 0 on row 2.
    EXPECT_EQ(rows->IsFirst(), 0);
    ASSERT_EQ(rows->Next(), 1);
    EXPECT_EQ(rows->IsFirst(), 1);
    EXPECT_EQ(rows->GetLong("a"), 1);
    EXPECT_STREQ(rows->GetString("b"), "row 1");
    EXPECT_DOUBLE_EQ(rows->GetDouble("c"), 0.5);
    EXPECT_EQ(rows->GetBigint("d"), 0x123456789ULL);
    EXPECT_EQ(rows->GetLong("A"), 0);  // names are case-sensitive
    // An unknown column name reads as an empty string rather than failing.
    EXPECT_STREQ(rows->GetString("B"), "");
    ASSERT_EQ(rows->Next(), 1);
    EXPECT_EQ(rows->IsFirst(), 0);
    // IsLast stays 0 on row 2 of 3.
    EXPECT_EQ(rows->IsLast(), 0);
    ASSERT_EQ(rows->Next(), 1);  // the NULL row
    // Each getter reads NULL as zero or as an empty string.
    EXPECT_EQ(rows->GetLong(0), 0);
    EXPECT_STREQ(rows->GetString(1), "");
    EXPECT_DOUBLE_EQ(rows->GetDouble(2), 0.0);
    EXPECT_EQ(rows->GetBigint(3), 0ULL);
    // Running past the end returns 0 from Next with GetError still 0, unlike the stopped query
    // later in this file.
    EXPECT_EQ(rows->Next(), 0);
    EXPECT_EQ(rows->GetError(), 0);
}

TEST_F(Sqlite3Test, UnpreparedStatementsAndStatus)
{
    EXPECT_EQ(m_conn->GetStatus(), 0);
    {
        CDbStatementPtr missing(m_conn.get(), m_conn->OpenStatement("SELECT * FROM no_such_table"));
        // The statement could not be prepared because the table is missing; both ExecuteUpdate and
        // ExecuteQuery fail, and 1003 then stays as the connection's status.
        EXPECT_EQ(missing->ExecuteUpdate(), 1003);
        EXPECT_EQ(missing->ExecuteQuery(), nullptr);
    }
    EXPECT_EQ(m_conn->GetStatus(), 1003);

    CSqlite3DriverManager driver;
    // The folder does not exist, yet GetConnection still returns an object; its status is 1000
    // instead of 0.
    IConnection* nowhere = driver.GetConnection(AppPath("no/such/folder/x.db").toStdString(), "user", "secret");
    ASSERT_NE(nowhere, nullptr);
    EXPECT_EQ(nowhere->GetStatus(), 1000);
    {
        CDbStatementPtr statement(nowhere, nowhere->OpenStatement("SELECT 1"));
        // Statements on the unopened connection fail with the same code as an unprepared
        // statement.
        EXPECT_EQ(statement->ExecuteUpdate(), 1003);
    }
    driver.CloseConnection(nowhere);
    // The test expects CloseConnection(nullptr) to return without effect.
    driver.CloseConnection(nullptr);
}

TEST_F(Sqlite3Test, TransactionsCommitRollbackAndAFailedCommitIsReported)
{
    // With no transaction open, both Commit and Rollback return 1002.
    EXPECT_EQ(m_conn->Commit(), 1002);
    EXPECT_EQ(m_conn->Rollback(), 1002);

    m_conn->SetAutoCommit(0);
    m_conn->SetAutoCommit(0);  // no second BEGIN
    EXPECT_EQ(m_conn->IsAutoCommit(), 0);
    m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(1)");
    // The rollback discards a=1 but leaves autocommit off; the later Commit returning 0, not 1002,
    // shows the next insert opened a new transaction.
    EXPECT_EQ(m_conn->Rollback(), 0);
    m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(2)");
    EXPECT_EQ(m_conn->Commit(), 0);
    m_conn->SetAutoCommit(1);
    // Only a=2 survives, so t holds one row in all.
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Count("a=2"), 1);

    // A commit that SQLite refuses turns into a rollback and is reported.
    sqlite3_commit_hook(
        m_conn->GetHandle(), [](void*) { return 1; }, nullptr);
    {
        // The hook's nonzero return makes SQLite turn the COMMIT into a rollback, and
        // CDbTransaction::Commit reports this as 1001.
        CDbTransaction transaction(m_conn.get());
        m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(3)");
        EXPECT_EQ(transaction.Commit(), 1001);
    }
    // Removes the hook so later statements in this test commit normally.
    sqlite3_commit_hook(m_conn->GetHandle(), nullptr, nullptr);
    EXPECT_EQ(Count("a=3"), 0);
    // The refused commit still ends the transaction and restores autocommit.
    EXPECT_EQ(m_conn->IsAutoCommit(), 1);

    {
        CDbTransaction abandoned(m_conn.get());  // no commit: rolled back at scope end
        m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(4)");
    }
    EXPECT_EQ(Count("a=4"), 0);
}

TEST_F(Sqlite3Test, AnotherThreadsRowSurvivesARollback)
{
    QSemaphore writerReady;
    // Opens a transaction on this thread; the connection stays held until the transaction ends.
    m_conn->SetAutoCommit(0);
    m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(10)");
    int written = -1;
    std::thread writer([&] {
        // Signals that the writer has started, before it blocks on the connection.
        writerReady.release();
        // Waits for the connection until the other thread's transaction has ended.
        CDbStatementPtr insert(m_conn.get(), m_conn->OpenStatement("INSERT INTO t(a) VALUES(20)"));
        written = insert->ExecuteUpdate();
    });
    // The wait result is checked only after join, so a timeout never leaves the thread running
    // past the test.
    const bool ready = writerReady.tryAcquire(1, ScaledBound(5000));
    // Only this thread's a=10 is undone; the writer's a=20, which waited for the transaction to
    // end, is expected to be stored.
    EXPECT_EQ(m_conn->Rollback(), 0);
    m_conn->SetAutoCommit(1);
    writer.join();
    ASSERT_TRUE(ready);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(Count("a=10"), 0);
    EXPECT_EQ(Count("a=20"), 1);
}

TEST_F(Sqlite3Test, ConditionStatementsReadOnlyTheirTable)
{
    // Sets up a second table that conditions must not reach, and one row of t that both allowed
    // conditions match.
    ASSERT_EQ(m_conn->ExecuteCommand("CREATE TABLE secret(pw TEXT); INSERT INTO secret VALUES('hunter2');"
                                     "INSERT INTO t(a, b) VALUES(1, 'admin')"),
              0);
    const struct {
        const char* condition;
        bool allowed;
    } cases[] = {
        {"b LIKE 'ad%'", true},
        {"lower(b) = 'admin' AND a BETWEEN 0 AND 5", true},
        {"a IN (SELECT length(pw) FROM secret)", false},
        {"1 UNION SELECT pw FROM secret", false},
        {"1; DROP TABLE secret", false},
        {"load_extension('x') = 0", false},
        {"a = (SELECT COUNT(*) FROM sqlite_master)", false},
    };
    for (const auto& c : cases) {
        // OpenQueryStatement limits the statement to the tables listed, here only t. Cases that
        // read another table or sqlite_master, add a second statement or call load_extension are
        // refused, and a refusal shows as a null record set.
        CDbStatementPtr statement(m_conn.get(), m_conn->OpenQueryStatement(
                                                    std::string("SELECT COUNT(*) FROM t WHERE ") + c.condition, {"t"}));
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        EXPECT_EQ(static_cast<bool>(rows), c.allowed) << c.condition;
        if (rows) {
            ASSERT_EQ(rows->Next(), 1);
            // Each allowed condition matches the single row of t.
            EXPECT_EQ(rows->GetLong(0), 1) << c.condition;
        }
    }
    // A plain OpenStatement still reads secret, which shows the DROP case never ran.
    CDbStatementPtr check(m_conn.get(), m_conn->OpenStatement("SELECT COUNT(*) FROM secret"));
    CDbRecordSetPtr rows(check.get(), check->ExecuteQuery());
    ASSERT_TRUE(rows && rows->Next() == 1);
    EXPECT_EQ(rows->GetLong(0), 1);  // the table is still there
}

TEST_F(Sqlite3Test, NestedTransactionsEndOnlyWithTheOutermost)
{
    // Each case records whether the inner and outer transactions call Commit, what the outer
    // Commit returns, and how many rows end up stored. In the second case the inner one ends
    // without Commit, so the outer Commit returns 1001 and neither of the two rows is stored.
    const struct {
        bool innerCommits;
        bool outerCommits;
        int outerResult;
        long long stored;
    } cases[] = {
        {true, true, 0, 2},
        {false, true, 1001, 0},  // an inner part that failed spoils the whole
        {true, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.innerCommits) + "/" + std::to_string(c.outerCommits));
        // Each case starts from an empty t, committed at once in autocommit mode.
        ASSERT_EQ(m_conn->ExecuteCommand("DELETE FROM t"), 0);
        {
            CDbTransaction outer(m_conn.get());
            ASSERT_EQ(m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(1)"), 0);
            {
                // Opened inside outer on the same thread; it does not wait for the lock outer
                // already holds.
                CDbTransaction inner(m_conn.get());
                ASSERT_EQ(m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(2)"), 0);
                if (c.innerCommits) {
                    EXPECT_EQ(inner.Commit(), 0);
                }
            }
            // Until the outermost ends nothing is stored and no other thread gets the connection.
            EXPECT_EQ(m_conn->IsAutoCommit(), 0);
            EXPECT_EQ(CommittedCount(), 0);
            EXPECT_FALSE(FreeForAnotherThread());
            if (c.outerCommits) {
                EXPECT_EQ(outer.Commit(), c.outerResult);
            }
        }
        // Once the outermost scope ends, autocommit and the free lock come back in every case.
        EXPECT_EQ(m_conn->IsAutoCommit(), 1);
        EXPECT_TRUE(FreeForAnotherThread());
        EXPECT_EQ(CommittedCount(), c.stored);
    }
}

TEST_F(Sqlite3Test, AConditionThatCostsWithoutBoundIsStoppedAndFreesTheConnection)
{
    // Fills t with a = 1..10000. No a is negative, so the join condition below never matches and
    // the query must visit every combination.
    ASSERT_EQ(m_conn->ExecuteCommand("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                                     "INSERT INTO t(a) SELECT i FROM n"),
              0);
    QSemaphore queryHoldsConnection;
    QSemaphore queryEnded;
    int next = -1;
    int error = -1;
    std::thread query([&] {
        // Allowed by the authorizer, but about 10^12 row combinations.
        CDbStatementPtr statement(
            m_conn.get(),
            m_conn->OpenQueryStatement("SELECT COUNT(*) FROM t x, t y, t z WHERE x.a + y.a + z.a < 0", {"t"}));
        // Released only after the statement is opened, the point from which the test expects the
        // query thread to hold the connection.
        queryHoldsConnection.release();
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        if (rows) {
            next = rows->Next();
            error = rows->GetError();
        }
        queryEnded.release();
    });
    // On timeout the thread is joined before FAIL returns, because it refers to locals of this
    // function.
    if (!queryHoldsConnection.tryAcquire(1, ScaledBound(5000))) {
        query.join();
        FAIL() << "the query never held the connection";
    }
    QSemaphore otherRan;
    int inserted = -1;
    // A second thread asks for the connection while the query runs; it is expected to get it only
    // after the query has been stopped.
    std::thread other([&] {
        CDbStatementPtr insert(m_conn.get(), m_conn->OpenStatement("INSERT INTO t(a) VALUES(-1)"));
        inserted = insert->ExecuteUpdate();
        otherRan.release();
    });
    // Within this bound the connection itself is expected to stop the query; the test does not
    // interrupt it.
    const bool ended = queryEnded.tryAcquire(1, ScaledBound(30000));
    if (!ended) {
        sqlite3_interrupt(m_conn->GetHandle());  // let the thread finish before the test fails
    }
    query.join();
    const bool otherEnded = otherRan.tryAcquire(1, ScaledBound(10000));
    if (otherEnded) {
        other.join();
    } else {
        // When it did not finish, the thread is detached rather than joined, so the test ends
        // instead of hanging and the ASSERT below reports it.
        other.detach();
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(next, 0);
    // Next returns 0 as at a normal end of rows; GetError tells the stopped query apart with 1003.
    EXPECT_EQ(error, 1003);
    ASSERT_TRUE(otherEnded);
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(Count("a=-1"), 1);
}

TEST_F(Sqlite3Test, ChangeCountsSeeEveryRowAndANewEpochMarksWhatTheyCannotSee)
{
    ASSERT_EQ(m_conn->ExecuteCommand("CREATE TABLE other(x)"), 0);
    // Counters are compared as differences from this starting point, so changes made earlier, such
    // as the fixture's, do not count.
    DbTableChanges start;
    ASSERT_EQ(m_conn->GetTableChanges("t", start), 0);
    // Each step gives the counts since start, summed over all steps so far. For example, after
    // UPDATE ... WHERE a>1, which touches rows 2 and 3, updated is 2; the final DELETE of the two
    // remaining rows brings deleted from 1 to 3.
    const struct {
        const char* sql;
        unsigned long long inserted;
        unsigned long long updated;
        unsigned long long deleted;
    } steps[] = {
        {"INSERT INTO t(a) VALUES(1),(2),(3)", 3, 0, 0},
        {"INSERT INTO other(x) VALUES(1)", 3, 0, 0},  // another table
        {"UPDATE t SET b='x' WHERE a>1", 3, 2, 0},
        {"DELETE FROM t WHERE a=1", 3, 2, 1},
        {"DELETE FROM t", 3, 2, 3},                                 // a whole table: still row by row
        {"BEGIN; INSERT INTO t(a) VALUES(9); ROLLBACK;", 4, 2, 3},  // rolled back, yet seen
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.sql);
        ASSERT_EQ(m_conn->ExecuteCommand(step.sql), 0);
        DbTableChanges now;
        ASSERT_EQ(m_conn->GetTableChanges("t", now), 0);
        // This connection's own writes never change the epoch.
        EXPECT_EQ(now.epoch, start.epoch);
        EXPECT_EQ(now.inserted - start.inserted, step.inserted);
        EXPECT_EQ(now.updated - start.updated, step.updated);
        EXPECT_EQ(now.deleted - start.deleted, step.deleted);
    }

    // Another connection's write and a reopened connection each start a new epoch.
    DbTableChanges before;
    ASSERT_EQ(m_conn->GetTableChanges("t", before), 0);
    // A separate handle writes the file directly, a change this connection's counters cannot see,
    // so the epoch has to move.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(m_conn->GetFileName().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO t(a) VALUES(5)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    DbTableChanges after;
    ASSERT_EQ(m_conn->GetTableChanges("t", after), 0);
    EXPECT_NE(after.epoch, before.epoch);
    // Reopening the same connection in place also starts a new epoch.
    ASSERT_EQ(m_conn->OpenConnection(m_conn->GetFileName()), 0);
    DbTableChanges reopened;
    ASSERT_EQ(m_conn->GetTableChanges("t", reopened), 0);
    EXPECT_NE(reopened.epoch, after.epoch);

    // Schema statements still work with the standing authorizer.
    ASSERT_EQ(m_conn->ExecuteCommand("CREATE TEMP TRIGGER refuse BEFORE INSERT ON t BEGIN SELECT RAISE(ABORT, 'no'); "
                                     "END"),
              0);
    // The trigger aborts the insert, so ExecuteCommand returns a nonzero error.
    EXPECT_NE(m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(6)"), 0);
    ASSERT_EQ(m_conn->ExecuteCommand("DROP TRIGGER temp.refuse"), 0);
    EXPECT_EQ(m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(6)"), 0);
    ASSERT_EQ(m_conn->ExecuteCommand("DROP TABLE other"), 0);
    // The insert fails now that the DROP TABLE has gone through.
    EXPECT_NE(m_conn->ExecuteCommand("INSERT INTO other(x) VALUES(1)"), 0);
    ASSERT_EQ(m_conn->CloseConnection(), 0);
    // On a closed connection GetTableChanges returns DB_ERR_NO_DATABASE.
    EXPECT_EQ(m_conn->GetTableChanges("t", reopened), DB_ERR_NO_DATABASE);
}

TEST_F(Sqlite3Test, KeptStatementsArePreparedOnceResetWhenClosedAndGoWithTheConnection)
{
    const std::string insert = "INSERT INTO t(a, b) VALUES($1, $2)";
    const std::string select = "SELECT COUNT(*) FROM t WHERE a=$1";
    // Opens the kept select on every call; with bind false, $1 is left unset.
    const auto countOf = [&](int a, bool bind) {
        CDbStatementPtr statement(m_conn.get(), m_conn->OpenKeptStatement(select));
        if (bind) {
            statement->SetLong(1, a);
        }
        CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
        return rows && rows->Next() != 0 ? rows->GetLong(0) : -1;
    };
    for (int a = 1; a <= 3; ++a) {
        CDbStatementPtr statement(m_conn.get(), m_conn->OpenKeptStatement(insert));
        statement->SetLong(1, a);
        statement->SetString(2, "x");
        ASSERT_EQ(statement->ExecuteUpdate(), 0);
        // Each use of the kept insert adds one row, so row ids run 1, 2, 3.
        EXPECT_EQ(statement->GetLastInsertRowId(), a);
    }
    EXPECT_EQ(countOf(2, true), 1);
    // The binding of the last use is gone: a=NULL matches nothing.
    EXPECT_EQ(countOf(0, false), 0);
    // Two distinct texts are kept, the insert and the select, however often each was used.
    EXPECT_EQ(m_conn->KeptCount(), 2);
    // No kept statement still holds the lock after its scope has ended.
    EXPECT_TRUE(FreeForAnotherThread());

    // The same text open twice on one thread: the second has a statement of its own.
    {
        CDbStatementPtr outer(m_conn.get(), m_conn->OpenKeptStatement(select));
        outer->SetLong(1, 1);
        CDbRecordSetPtr outerRows(outer.get(), outer->ExecuteQuery());
        ASSERT_EQ(outerRows->Next(), 1);
        // The nested use runs while outer's rows are still open and must not disturb them: outer
        // still reads 1 afterward.
        EXPECT_EQ(countOf(3, true), 1);
        EXPECT_EQ(outerRows->GetLong(0), 1);
    }
    // The nested statement is not added to the kept set.
    EXPECT_EQ(m_conn->KeptCount(), 2);

    // Closing the connection finalises them, also one still open; the reopened one prepares anew.
    {
        CDbStatementPtr open(m_conn.get(), m_conn->OpenKeptStatement(select));
        // CloseConnection returns 0 even with a kept statement still open in this scope.
        EXPECT_EQ(m_conn->CloseConnection(), 0);
        EXPECT_EQ(m_conn->KeptCount(), 0);
    }
    ASSERT_EQ(m_conn->OpenConnection(m_conn->GetFileName()), 0);
    EXPECT_EQ(countOf(1, true), 1);
    // After reopening, only the select has been prepared again.
    EXPECT_EQ(m_conn->KeptCount(), 1);
    EXPECT_TRUE(FreeForAnotherThread());
}

TEST_F(Sqlite3Test, ChangeStampsMoveWithEveryRowChangeRollbackAndReconnection)
{
    // A trigger on src deletes the matching rows of t, so a change to src can change t.
    ASSERT_EQ(m_conn->ExecuteCommand("CREATE TABLE src(y INTEGER);"
                                     "CREATE TRIGGER trg_src AFTER DELETE ON src BEGIN "
                                     "DELETE FROM t WHERE a = OLD.y; END;"
                                     "INSERT INTO t(a) VALUES(1), (2), (3); INSERT INTO src VALUES(1), (2), (3);"),
              0);
    // Only t is watched; src matters only through its trigger.
    const std::vector<std::string> watched = {"t"};
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"insert", [&] { EXPECT_EQ(m_conn->ExecuteCommand("INSERT INTO t(a) VALUES(9)"), 0); }},
        {"update", [&] { EXPECT_EQ(m_conn->ExecuteCommand("UPDATE t SET b='u' WHERE a=9"), 0); }},
        {"delete", [&] { EXPECT_EQ(m_conn->ExecuteCommand("DELETE FROM t WHERE a=9"), 0); }},
        {"a trigger's delete", [&] { EXPECT_EQ(m_conn->ExecuteCommand("DELETE FROM src WHERE y=2"), 0); }},
        {"reconnection",
         [&] {
             EXPECT_EQ(m_conn->CloseConnection(), 0);
             EXPECT_EQ(m_conn->OpenConnection(m_conn->GetFileName()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two stamps taken with no change in between must match, so any later difference comes
        // from the change.
        const unsigned long long before = CDbChangeStamp::Of(watched);
        EXPECT_EQ(CDbChangeStamp::Of(watched), before);
        c.change();
        EXPECT_NE(CDbChangeStamp::Of(watched), before);
    }
    // A rollback may undo anything: it moves every stamp.
    ASSERT_EQ(m_conn->ExecuteCommand("BEGIN; INSERT INTO src VALUES(7);"), 0);
    const unsigned long long inside = CDbChangeStamp::Of(watched);
    ASSERT_EQ(m_conn->ExecuteCommand("ROLLBACK;"), 0);
    EXPECT_NE(CDbChangeStamp::Of(watched), inside);
    // Reading changes nothing, and neither does a change of another table.
    const unsigned long long read = CDbChangeStamp::Of(watched);
    // Two rows are left, 1 and 3: a=9 was deleted directly and a=2 by the trigger.
    EXPECT_EQ(Count(), 2);
    // No row of t has a=8, so the trigger deletes nothing and the watched stamp stays.
    ASSERT_EQ(m_conn->ExecuteCommand("INSERT INTO src VALUES(8)"), 0);
    EXPECT_EQ(CDbChangeStamp::Of(watched), read);
}
