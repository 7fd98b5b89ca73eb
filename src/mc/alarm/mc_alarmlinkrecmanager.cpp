/*
 * Reads and writes tbl_linkrecord rows through the IManager interface. The public add and delete
 * methods write an operation-log row with their result, while InsertRecord is the bare insert for
 * callers that commit and log themselves. Both queries clear the caller's list and collect rows
 * into a local list. They swap it in only after the read has finished, so a failed read leaves the
 * caller's list empty.
 */
#include "mc/alarm/mc_alarmlinkrecmanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/alarm/mc_linktablemanager.h"
#include "mc/users/mc_session.h"

#include <string>

namespace {

constexpr int kUnsupported = 1;
constexpr int kInvalidParam = 2;
const char* const kTable = "tbl_linkrecord";
const char* const kIdColumn = "fl_linkrec_id";

// Copies one row's columns into a bean; both queries use it, so they fill records the same way.
CLinkRecBean ReadRecord(IRecordSet* row)
{
    CLinkRecBean record;
    record.m_nId = row->GetLong("fl_linkrec_id");
    record.m_nAlarmId = row->GetLong("fl_alarm_id");
    record.m_nDevId = row->GetLong("fl_dev_id");
    record.m_nBeginTime = row->GetLong("fl_linkrec_begintime");
    record.m_nEndTime = row->GetLong("fl_linkrec_endtime");
    return record;
}

// Writes the operation-log row under the current session's user with the call's result, so
// failures are logged as well as successes.
void LogResult(int result, MURV_LOGMSG_E code)
{
    CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_ALARM, CSession::GetCurrentUserName(), result, code,
                      std::string(), std::string());
}

}  // namespace

CAlarmLinkRecManager::CAlarmLinkRecManager() = default;
CAlarmLinkRecManager::~CAlarmLinkRecManager() = default;

int CAlarmLinkRecManager::AddElement(CLinkRecBean& element)
{
    const int result = InsertRecord(element);
    LogResult(result, LOGMSG_LINKREC_ADD);
    return result;
}

int CAlarmLinkRecManager::InsertRecord(CLinkRecBean& element)
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    int newId = -1;
    {
        // The inner scope releases the statement before the id is stored in the element, and any
        // early return leaves m_nId untouched.
        CDbStatementPtr statement(
            connection, connection->OpenKeptStatement("INSERT INTO tbl_linkrecord(fl_alarm_id, fl_dev_id, "
                                                      "fl_linkrec_begintime, fl_linkrec_endtime) VALUES($1, $2, $3, "
                                                      "$4)"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        statement->SetLong(1, element.m_nAlarmId);
        statement->SetLong(2, element.m_nDevId);
        statement->SetLong(3, element.m_nBeginTime);
        statement->SetLong(4, element.m_nEndTime);
        const int result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d)", result);
            return result;
        }
        // Read while the statement holds the connection: no other insert comes between.
        newId = statement->GetLastInsertRowId();
    }
    element.m_nId = newId;
    return 0;
}

int CAlarmLinkRecManager::DelElement(int id)
{
    const int result = DeleteFromTable(kTable, kIdColumn, id);
    LogResult(result, LOGMSG_LINKREC_DELETE);
    if (result != DB_OK) {
        VYM_ERROR("DeleteFromTable failed(retcode:%d)", result);
        return result;
    }
    return 0;
}

int CAlarmLinkRecManager::DelElements(const std::list<int>& ids)
{
    const int result = DeleteFromTable(kTable, kIdColumn, ids);
    LogResult(result, LOGMSG_LINKREC_DELETE);
    if (result != DB_OK) {
        VYM_ERROR("DeleteFromTable failed(retcode:%d)", result);
        return result;
    }
    return 0;
}

int CAlarmLinkRecManager::ModifyElement(int /*id*/, CLinkRecBean& /*element*/)
{
    return kUnsupported;
}

int CAlarmLinkRecManager::QueryElement(const char* condition, std::list<CLinkRecBean>* result)
{
    if (result == nullptr) {
        VYM_ERROR("QueryElement == NULL");
        return kInvalidParam;
    }
    result->clear();
    std::string where;
    // A null condition is passed as an empty one, which selects every row. A condition that
    // ConditionOf refuses ends the query with DB_ERR_STATEMENT before anything is read.
    if (!CLinkTableUtil::ConditionOf(condition != nullptr ? condition : "", kTable, where)) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    std::list<CLinkRecBean> rows;
    const int read = ReadRows(kTable, where.c_str(), [&](IRecordSet* row) { rows.push_back(ReadRecord(row)); });
    if (read != DB_OK) {
        VYM_ERROR("ExecuteQuery failed");
        // Only a missing database keeps its own code; any other read failure is reported as
        // DB_ERR_STATEMENT.
        return read == DB_ERR_NO_DATABASE ? read : DB_ERR_STATEMENT;
    }
    result->swap(rows);
    return 0;
}

int CAlarmLinkRecManager::QueryAlarmLinkRcd(int alarmId, std::list<CLinkRecBean>& result)
{
    result.clear();
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    std::list<CLinkRecBean> rows;
    {
        CDbStatementPtr statement(
            connection,
            connection->OpenStatement("SELECT * FROM tbl_linkrecord WHERE fl_alarm_id=$1 ORDER BY fl_linkrec_id"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        statement->SetLong(1, alarmId);
        // The record set is tied to the statement and closed with it at the end of the scope.
        CDbRecordSetPtr records(statement.get(), statement->ExecuteQuery());
        if (!records) {
            VYM_ERROR("ExecuteQuery failed");
            return DB_ERR_STATEMENT;
        }
        while (records->Next() != 0) {
            rows.push_back(ReadRecord(records.get()));
        }
        // Next returning 0 also ends the loop on an error, so the error is checked afterwards;
        // without this check a failed read would look like a shorter list.
        if (records->GetError() != DB_OK) {
            VYM_ERROR("ExecuteQuery failed");
            return DB_ERR_STATEMENT;
        }
    }
    // Swapped in only after the statement has closed.
    result.swap(rows);
    return 0;
}
