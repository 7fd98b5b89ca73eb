#pragma once

#include "common/common_export.h"
#include "mc/db/mc_logcodes.h"

#include <functional>
#include <list>
#include <string>
#include <vector>

class IConnection;
class IRecordSet;
struct CDbLogRow;
class IStatement;

// Base of the table managers: the shared connection, counts, deletes and the operation-log writer.
// Table and column names must belong to the schema; values are always bound.
class VYM_SVC_EXPORT CDbManager
{
public:
    virtual ~CDbManager();

    static IConnection* GetConnection();
    // 0 with the largest row id of the table in id (0 for an empty table), or a result code.
    static int GetTableMaxRowId(const char* table, int& id);
    // Appends one operation-log row; best effort, callers go on whatever it returns. While the
    // thread holds a CDbLogDeferral the row waits there (0).
    static int DbLog(tagWux_DbLogType type, tagWux_DbLogModule module, const std::string& user, int result,
                     MURV_LOGMSG_E message, const std::string& deviceName, const std::string& parameter);
    // Writes the row now: 0, 1000 or the insert's code.
    static int WriteLogRow(const CDbLogRow& row);

    // Rows of the table matching the condition (a filter on that table alone; null: every row).
    int GetTableCount(const char* table, unsigned& count, const char* condition) const;
    // 1 when a row's column equals the value, 0 when none does, else a result code.
    int CheckDataExist(const char* table, const char* column, int value) const;
    int DeleteFromTable(const char* table, const char* keyColumn, int id) const;
    // The listed rows, in batches inside one transaction: all of them go, or none does.
    int DeleteFromTable(const char* table, const char* keyColumn, const std::list<int>& ids) const;
    // Hands each row of "SELECT columns FROM table" to read while the statement holds the
    // connection. A caller's condition (null or empty: every row) runs under the read-only
    // authorizer and may read that table alone. 0, 1000 without a database, 1001 when the statement
    // cannot run or a row cannot be read.
    int ReadRows(const char* table, const char* where, const std::function<void(IRecordSet*)>& read,
                 const char* columns = "*") const;
    // Runs a whole query text that may carry a caller's condition, under the read-only authorizer
    // reading that table alone, and hands each row to read. 0, 1000 without a database, 1003 when
    // the statement cannot run or a row cannot be read.
    int ReadQuery(const char* sql, const char* table, const std::function<void(IRecordSet*)>& read) const;
    // Deletes the rows whose time text (UTC, "yyyy-MM-dd HH:mm:ss") is before t (seconds; 0 now).
    // Rows whose time cannot be read (empty, NULL, another shape, no such date) stay; their count
    // is logged. Table and column must be names of the schema.
    int DeleteBeforeTime(const char* table, const char* timeColumn, int t) const;

protected:
    // Logs and refuses a table or column name that is not part of the schema.
    static bool CheckNames(const char* table, const char* column = nullptr);
};
