#pragma once

#include "common/common_export.h"
#include "db/db_interfaces.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CSqlite3Connection;
class CSqlite3WorkBudget;
struct sqlite3;
struct sqlite3_stmt;

// A prepared statement with numbered parameters $1, $2, ... It holds its connection's lock from
// construction to destruction.
class VYM_SVC_EXPORT CSqlite3Statement : public IStatement
{
public:
    // With readableTables, the text is prepared under an authorizer that allows one SELECT reading
    // only those tables, and each run is held to a work budget.
    CSqlite3Statement(sqlite3* db, const std::string& sql, std::recursive_mutex* lock,
                      const std::vector<std::string>* readableTables = nullptr);
    // A kept statement of the connection: closing it resets it and hands it back.
    CSqlite3Statement(sqlite3* db, sqlite3_stmt* kept, std::recursive_mutex* lock, CSqlite3Connection* owner);
    ~CSqlite3Statement() override;

    CSqlite3Statement(const CSqlite3Statement&) = delete;
    CSqlite3Statement& operator=(const CSqlite3Statement&) = delete;

    int ExecuteUpdate() override;
    IRecordSet* ExecuteQuery() override;
    void CloseRecordset(IRecordSet* recordSet) override;
    int SetBoolean(int index, int value) override;
    int SetLong(int index, int value) override;
    int SetDouble(int index, double value) override;
    int SetBigint(int index, unsigned long long value) override;
    int SetString(int index, const std::string& value) override;
    int GetUpdateCount() override;
    int GetLastInsertRowId() override;

    bool IsPrepared() const { return m_pStmt != nullptr; }

    // The connection's standing authorizer: everything is allowed, but a DELETE always goes row by
    // row (never SQLite's truncation of a whole table), so the connection's change counts see
    // every deleted row.
    static int AuthorizeRowDeletes(void* data, int action, const char* first, const char* second, const char* database,
                                   const char* trigger);

private:
    void Prepare(const std::vector<std::string>* readableTables);

    sqlite3* m_pDb;
    sqlite3_stmt* m_pStmt = nullptr;
    std::string m_strSql;
    std::recursive_mutex* m_pLock;
    std::unique_ptr<CSqlite3WorkBudget> m_pBudget;
    CSqlite3Connection* m_pOwner = nullptr;
};
