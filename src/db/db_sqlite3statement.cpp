/*
 * Wraps one prepared SQLite statement and holds the connection's recursive lock from construction
 * to destruction. Text from callers (readableTables given) is prepared under a temporary
 * authorizer that admits one SELECT over the listed tables and functions. The connection's
 * standing authorizer, which forces deletes row by row, is then put back, and each run goes
 * through a work budget. Kept statements arrive prepared from the connection, and destruction
 * resets them and hands them back instead of finalising. A query lends this statement to its
 * record set.
 */
#include "db/db_sqlite3statement.h"

#include "common/api_log.h"
#include "db/db_sqlite3connection.h"
#include "db/db_sqlite3recordset.h"
#include "db/db_sqlite3workbudget.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Functions a filter may use; everything else is refused while a caller's text is prepared.
const char* const kFilterFunctions[] = {
    "abs",      "avg",    "coalesce",  "count", "date", "datetime", "glob",   "ifnull",  "instr", "julianday",
    "length",   "like",   "lower",     "ltrim", "max",  "min",      "nullif", "replace", "round", "rtrim",
    "strftime", "substr", "substring", "sum",   "time", "total",    "trim",   "typeof",  "upper",
};

// Carries the table list to the callback through SQLite's user pointer. It lives on Prepare's
// stack, so it is valid only while that authorizer is installed.
struct AuthorizerContext {
    const std::vector<std::string>* tables;
};

int AuthorizeReadOnly(void* data, int action, const char* first, const char* second, const char* /*database*/,
                      const char* /*trigger*/)
{
    const auto* context = static_cast<const AuthorizerContext*>(data);
    switch (action) {
        case SQLITE_SELECT:
            return SQLITE_OK;
        case SQLITE_READ:
            // Table names match exactly: a list {"items"} admits items but not Items.
            if (first != nullptr &&
                std::find(context->tables->begin(), context->tables->end(), first) != context->tables->end()) {
                return SQLITE_OK;
            }
            return SQLITE_DENY;
        case SQLITE_FUNCTION:
            for (const char* name : kFilterFunctions) {
                // Function names match case-insensitively, so COUNT passes as count.
                if (second != nullptr && sqlite3_stricmp(second, name) == 0) {
                    return SQLITE_OK;
                }
            }
            return SQLITE_DENY;
        default:
            return SQLITE_DENY;
    }
}

// A null tail counts as empty.
bool OnlyBlanksOrSemicolons(const char* text)
{
    for (; text != nullptr && *text != '\0'; ++text) {
        if (!std::isspace(static_cast<unsigned char>(*text)) && *text != ';') {
            return false;
        }
    }
    return true;
}

}  // namespace

CSqlite3Statement::CSqlite3Statement(sqlite3* db, const std::string& sql, std::recursive_mutex* lock,
                                     const std::vector<std::string>* readableTables)
    : m_pDb(db), m_strSql(sql), m_pLock(lock)
{
    // Taken even when db is null, because the destructor unlocks whenever the lock is set.
    if (m_pLock != nullptr) {
        m_pLock->lock();
    }
    if (m_pDb == nullptr) {
        VYM_ERROR("invalid param");
        return;
    }
    Prepare(readableTables);
    // Only caller text is held to a budget.
    if (readableTables != nullptr) {
        m_pBudget = std::make_unique<CSqlite3WorkBudget>(m_pDb);
    }
}

CSqlite3Statement::CSqlite3Statement(sqlite3* db, sqlite3_stmt* kept, std::recursive_mutex* lock,
                                     CSqlite3Connection* owner)
    : m_pDb(db), m_pStmt(kept), m_pLock(lock), m_pOwner(owner)
{
    if (m_pLock != nullptr) {
        m_pLock->lock();
    }
}

void CSqlite3Statement::Prepare(const std::vector<std::string>* readableTables)
{
    // The authorizer is replaced before Prepare returns, so this stack address is never seen by a
    // later callback.
    AuthorizerContext context{readableTables};
    if (readableTables != nullptr) {
        sqlite3_set_authorizer(m_pDb, AuthorizeReadOnly, &context);
    }
    const char* tail = nullptr;
    // tail is set to the first byte after the first statement.
    const int result = sqlite3_prepare_v2(m_pDb, m_strSql.c_str(), -1, &m_pStmt, &tail);
    if (readableTables != nullptr) {
        // The standing authorizer is restored even when the prepare failed, before the result is
        // checked.
        sqlite3_set_authorizer(m_pDb, &CSqlite3Statement::AuthorizeRowDeletes, nullptr);
    }
    if (result != SQLITE_OK) {
        VYM_ERROR("sqlite3_prepare failed: %s", sqlite3_errmsg(m_pDb));
        sqlite3_finalize(m_pStmt);
        m_pStmt = nullptr;
        return;
    }
    // A null statement means the text was blank or only comments. A tail such as " DELETE FROM t"
    // after "SELECT 1;" is refused too.
    if (readableTables != nullptr && (!OnlyBlanksOrSemicolons(tail) || m_pStmt == nullptr)) {
        VYM_ERROR("sqlite3_prepare failed: %s", "a condition may hold one query only");
        sqlite3_finalize(m_pStmt);
        m_pStmt = nullptr;
    }
}

int CSqlite3Statement::AuthorizeRowDeletes(void* /*data*/, int action, const char* first, const char* /*second*/,
                                           const char* /*database*/, const char* /*trigger*/)
{
    // A DROP TABLE asks for its table's delete right after its own right, and SQLite's schema
    // tables' deletes belong to DROP statements: an ignored one would make the DROP do nothing.
    thread_local int previous = 0;
    // Remembers the previous action on this thread, so the test looks back exactly one callback.
    const bool dropping = previous == SQLITE_DROP_TABLE || previous == SQLITE_DROP_TEMP_TABLE;
    previous = action;
    // SQLITE_IGNORE on a table's delete turns off SQLite's whole-table truncation. So "DELETE FROM
    // items" removes rows one by one and the update hook counts each, while sqlite_* schema
    // deletes pass.
    if (action == SQLITE_DELETE && !dropping && first != nullptr && sqlite3_strnicmp(first, "sqlite_", 7) != 0) {
        return SQLITE_IGNORE;
    }
    return SQLITE_OK;
}

CSqlite3Statement::~CSqlite3Statement()
{
    // Reset and cleared so the next user starts from no row and no bindings. It is handed back
    // before the unlock, since ReleaseKept expects the lock held.
    if (m_pOwner != nullptr) {
        sqlite3_reset(m_pStmt);
        sqlite3_clear_bindings(m_pStmt);
        m_pOwner->ReleaseKept(m_pStmt);
    } else if (m_pStmt != nullptr) {
        sqlite3_finalize(m_pStmt);
    }
    if (m_pLock != nullptr) {
        m_pLock->unlock();
    }
}

int CSqlite3Statement::ExecuteUpdate()
{
    if (m_pStmt == nullptr) {
        VYM_ERROR("db statment not ready");
        return DB_ERR_STATEMENT;
    }
    if (m_pBudget != nullptr) {
        // Each run gets a fresh budget, so one run's work is not charged to the next.
        m_pBudget->Reset();
    }
    const int result = m_pBudget != nullptr ? m_pBudget->Step(m_pStmt) : sqlite3_step(m_pStmt);
    if (result == SQLITE_DONE) {
        // Reset after each run so the statement can run again; the bindings stay.
        sqlite3_reset(m_pStmt);
        return DB_OK;
    }
    VYM_ERROR("sqlite3_step failed : %s", sqlite3_errmsg(m_pDb));
    sqlite3_reset(m_pStmt);
    return DB_ERR_STATEMENT;
}

IRecordSet* CSqlite3Statement::ExecuteQuery()
{
    if (m_pStmt == nullptr) {
        VYM_ERROR("db statment not ready");
        return nullptr;
    }
    sqlite3_reset(m_pStmt);  // a query run again starts from its first row
    if (m_pBudget != nullptr) {
        m_pBudget->Reset();
    }
    // The record set borrows the statement and the budget, so it must be closed before this
    // statement.
    return new CSqlite3RecordSet(m_pDb, m_pStmt, m_pBudget.get());
}

void CSqlite3Statement::CloseRecordset(IRecordSet* recordSet)
{
    delete recordSet;
}

int CSqlite3Statement::SetBoolean(int index, int value)
{
    return SetLong(index, value);
}

int CSqlite3Statement::SetLong(int index, int value)
{
    // Indexes start at 1. Results are SQLite codes, and SQLITE_MISUSE when nothing was prepared.
    return m_pStmt != nullptr ? sqlite3_bind_int(m_pStmt, index, value) : SQLITE_MISUSE;
}

int CSqlite3Statement::SetDouble(int index, double value)
{
    return m_pStmt != nullptr ? sqlite3_bind_double(m_pStmt, index, value) : SQLITE_MISUSE;
}

int CSqlite3Statement::SetBigint(int index, unsigned long long value)
{
    // Values above the signed 64-bit maximum are stored as negative numbers.
    return m_pStmt != nullptr ? sqlite3_bind_int64(m_pStmt, index, static_cast<sqlite3_int64>(value)) : SQLITE_MISUSE;
}

int CSqlite3Statement::SetString(int index, const std::string& value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so value may go away after the call.
    return m_pStmt != nullptr ? sqlite3_bind_text(m_pStmt, index, value.c_str(), -1, SQLITE_TRANSIENT) : SQLITE_MISUSE;
}

int CSqlite3Statement::GetUpdateCount()
{
    // Counts the rows of the connection's most recent completed INSERT, UPDATE or DELETE, not of
    // this statement alone.
    return m_pDb != nullptr ? sqlite3_changes(m_pDb) : 0;
}

int CSqlite3Statement::GetLastInsertRowId()
{
    // Narrowed to int, so rowids beyond int's range do not come back intact.
    return m_pDb != nullptr ? static_cast<int>(sqlite3_last_insert_rowid(m_pDb)) : 0;
}
