/*
 * Holds the shared table operations the database classes inherit. Each opens the driver's
 * connection and checks table and column names against CDbSchema before joining them into SQL.
 * Each returns DB_OK or a code from the checks, the driver or the record set. DbLog hands each log
 * row to a deferral of the calling thread when there is one; otherwise WriteLogRow inserts it at
 * once. Multi-row deletes and the time purge each run in one transaction, so a failure keeps every
 * row.
 */
#include "mc/db/mc_dbmanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_dblogdeferral.h"
#include "mc/db/mc_dbschema.h"
#include "mc/db/mc_manager.h"
#include "util/api_util.h"

namespace {

// Ids per DELETE ... IN() statement: 120 ids, for example, give three statements of 50, 50 and 20.
constexpr std::size_t kDeleteBatch = 50;

}  // namespace

CDbManager::~CDbManager() = default;

IConnection* CDbManager::GetConnection()
{
    return CDbDriverManager::GetConnection();
}

// Table and column names go into SQL text unquoted, so each must be a name CDbSchema knows; a null
// column is not checked, which serves the calls that pass only a table.
bool CDbManager::CheckNames(const char* table, const char* column)
{
    if (table == nullptr || !CDbSchema::IsKnownTable(table)) {
        VYM_ERROR("invalid table name(%s)", table != nullptr ? table : "null");
        return false;
    }
    if (column != nullptr && !CDbSchema::IsKnownColumn(column)) {
        VYM_ERROR("invalid column name(%s)", column);
        return false;
    }
    return true;
}

int CDbManager::GetTableMaxRowId(const char* table, int& id)
{
    if (!CheckNames(table)) {
        return DB_ERR_COMMAND;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr statement(connection, connection->OpenStatement(std::string("SELECT MAX(ROWID) FROM ") + table));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery failed");
        return DB_ERR_COMMAND;
    }
    if (rows->Next() == 0) {
        // No row with no error still fails, as DB_ERR_STATEMENT.
        return rows->GetError() != DB_OK ? rows->GetError() : DB_ERR_STATEMENT;
    }
    id = rows->GetLong(0);
    return DB_OK;
}

int CDbManager::DbLog(tagWux_DbLogType type, tagWux_DbLogModule module, const std::string& user, int result,
                      MURV_LOGMSG_E message, const std::string& deviceName, const std::string& parameter)
{
    CDbLogRow row;
    row.type = type;
    row.module = module;
    row.user = user;
    row.result = result;
    row.message = message;
    row.deviceName = deviceName;
    row.parameter = parameter;
    // DB_OK here means only that a deferral of this thread holds the row; no insert happens in
    // this call.
    if (CDbLogDeferral::Capture(row)) {
        return DB_OK;
    }
    return WriteLogRow(row);
}

int CDbManager::WriteLogRow(const CDbLogRow& row)
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    // The time is set by SQLite when the insert runs, so a deferred row gets the time of its
    // write, not of its DbLog call.
    CDbStatementPtr statement(
        connection,
        connection->OpenKeptStatement("INSERT INTO tbl_log(fl_log_type, fl_log_module, fl_log_time, fl_log_user, "
                                      "fl_log_result, fl_log_str, fl_log_devname, fl_log_param)   VALUES($1, $2, "
                                      "DATETIME('NOW'), $3, $4, $5, $6, $7)"));
    statement->SetLong(1, row.type);
    statement->SetLong(2, row.module);
    statement->SetString(3, row.user);
    statement->SetLong(4, row.result);
    statement->SetLong(5, row.message);
    statement->SetString(6, row.deviceName);
    statement->SetString(7, row.parameter);
    const int written = statement->ExecuteUpdate();
    if (written != DB_OK) {
        VYM_ERROR("ExecuteUpdate failed");
    }
    return written;
}

int CDbManager::GetTableCount(const char* table, unsigned& count, const char* condition) const
{
    if (!CheckNames(table)) {
        return DB_ERR_COMMAND;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    // The condition is joined into the SQL as it stands, with no check; only the table name is
    // checked.
    std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
    if (condition != nullptr) {
        sql += " WHERE ";
        sql += condition;
    }
    CDbStatementPtr statement(connection, connection->OpenQueryStatement(sql, {table}));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery failed");
        return DB_ERR_COMMAND;
    }
    if (rows->Next() == 0) {
        // Without a row, the code is the reader's, or 8 when the reader reports none.
        return rows->GetError() != DB_OK ? rows->GetError() : 8;
    }
    count = static_cast<unsigned>(rows->GetLong(0));
    return DB_OK;
}

int CDbManager::CheckDataExist(const char* table, const char* column, int value) const
{
    if (!CheckNames(table, column)) {
        return DB_ERR_COMMAND;
    }
    const std::string condition = std::string(column) + " = " + std::to_string(value);
    unsigned count = 0;
    const int result = GetTableCount(table, count, condition.c_str());
    if (result != DB_OK) {
        return result;
    }
    // 1 when a row matches and 0 when none does; a failure comes back as its code in the same
    // return value.
    return count > 0 ? 1 : 0;
}

int CDbManager::DeleteFromTable(const char* table, const char* keyColumn, int id) const
{
    if (!CheckNames(table, keyColumn)) {
        return DB_ERR_COMMAND;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr statement(
        connection, connection->OpenStatement(std::string("DELETE FROM ") + table + " WHERE " + keyColumn + "=$1"));
    // A statement that failed to open is reported before any parameter is bound.
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    statement->SetLong(1, id);
    const int result = statement->ExecuteUpdate();
    if (result != DB_OK) {
        VYM_ERROR("ExecuteUpdate failed");
    }
    return result;
}

int CDbManager::DeleteFromTable(const char* table, const char* keyColumn, const std::list<int>& ids) const
{
    if (ids.empty()) {
        VYM_WARN("DeleteFormTable id's count is 0");
        return DB_OK;
    }
    // A single id goes to the single-row delete, which binds it as a parameter and opens no
    // transaction.
    if (ids.size() == 1) {
        return DeleteFromTable(table, keyColumn, ids.front());
    }
    if (!CheckNames(table, keyColumn)) {
        return DB_ERR_COMMAND;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    // Every batch in one transaction: all the rows go, or none does.
    CDbTransaction transaction(connection);
    auto it = ids.begin();
    while (it != ids.end()) {
        std::string joined;
        // Ids are joined as decimal text, such as 3,7,9; a repeated id only repeats in the list.
        for (std::size_t n = 0; n < kDeleteBatch && it != ids.end(); ++n, ++it) {
            if (!joined.empty()) {
                joined += ',';
            }
            joined += std::to_string(*it);
        }
        CDbStatementPtr statement(connection, connection->OpenStatement(std::string("DELETE FROM ") + table +
                                                                        " WHERE " + keyColumn + " IN(" + joined + ")"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        const int result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed");
            return result;
        }
    }
    return transaction.Commit();
}

int CDbManager::ReadRows(const char* table, const char* where, const std::function<void(IRecordSet*)>& read,
                         const char* columns) const
{
    if (!CheckNames(table)) {
        return DB_ERR_COMMAND;
    }
    std::string sql = std::string("SELECT ") + columns + " FROM " + table;
    // A null or empty where reads the whole table; where and columns go into the SQL unchecked.
    if (where != nullptr && where[0] != '\0') {
        sql += " WHERE ";
        sql += where;
    }
    const int result = ReadQuery(sql.c_str(), table, read);
    // Codes other than DB_OK and DB_ERR_NO_DATABASE come back as DB_ERR_COMMAND, so ReadRows
    // callers do not see the record set's own code.
    return result == DB_OK || result == DB_ERR_NO_DATABASE ? result : DB_ERR_COMMAND;
}

int CDbManager::ReadQuery(const char* sql, const char* table, const std::function<void(IRecordSet*)>& read) const
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr statement(connection, connection->OpenQueryStatement(sql, {table}));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    CDbRecordSetPtr records(statement.get(), statement->ExecuteQuery());
    if (!records) {
        VYM_ERROR("ExecuteQuery failed");
        return DB_ERR_STATEMENT;
    }
    while (records->Next() != 0) {
        // read runs once per row, with the record set on that row, in the order the query gives.
        read(records.get());
    }
    // A step that failed ends the loop like the last row: a cut page is no answer.
    if (records->GetError() != DB_OK) {
        VYM_ERROR("reading table(%s) failed", table);
        return records->GetError();
    }
    return DB_OK;
}

int CDbManager::DeleteBeforeTime(const char* table, const char* timeColumn, int t) const
{
    if (!CheckNames(table, timeColumn)) {
        return DB_ERR_COMMAND;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    // A row is dated when SQLite, made to compute the moment ("+0 seconds"), writes its text back
    // unchanged: exactly "yyyy-MM-dd HH:mm:ss" with a date and time that exist (without the
    // modifier 02-30 or 24:00 would come back as they are). An empty or unreadable time sorts
    // before every date, so only dated rows are compared with the cut-off; the others stay and are
    // counted.
    const std::string column = timeColumn;
    const std::string dated = "datetime(" + column + ", '+0 seconds') = " + column;
    CDbTransaction transaction(connection);
    // Undated rows are counted in the same transaction as the delete, so the warning counts what
    // this purge left.
    long long undated = 0;
    {
        CDbStatementPtr count(connection, connection->OpenStatement(std::string("SELECT COUNT(*) FROM ") + table +
                                                                    " WHERE (" + dated + ") IS NOT 1"));
        if (count.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        CDbRecordSetPtr rows(count.get(), count->ExecuteQuery());
        // No row from COUNT means the query failed; the reader's code is returned when it has one,
        // else DB_ERR_COMMAND.
        if (!rows || rows->Next() == 0) {
            VYM_ERROR("counting undated rows of %s failed", table);
            return rows && rows->GetError() != DB_OK ? rows->GetError() : DB_ERR_COMMAND;
        }
        undated = static_cast<long long>(rows->GetBigint(0));
    }
    // Strictly before: a row whose time equals the cut-off text stays.
    CDbStatementPtr statement(connection, connection->OpenStatement(std::string("DELETE FROM ") + table + " WHERE " +
                                                                    column + "<$1 AND " + dated));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    // Rows hold UTC texts: compare with the UTC text of the moment.
    statement->SetString(1, CCommonUtil::GetSystemTimeString(t));
    // Only dated rows older than the cut-off are deleted; a failure returns before Commit, so
    // nothing is removed, and the undated warning comes only after a successful commit.
    int result = statement->ExecuteUpdate();
    if (result != DB_OK) {
        VYM_ERROR("ExecuteUpdate failed");
        return result;
    }
    result = transaction.Commit();
    if (result != DB_OK) {
        VYM_ERROR("purging %s failed(err:%d)", table, result);
        return result;
    }
    if (undated > 0) {
        VYM_WARN("purge of %s kept %lld rows without a readable time in %s", table, undated, timeColumn);
    }
    return DB_OK;
}
