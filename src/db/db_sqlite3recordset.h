#pragma once

#include "common/common_export.h"
#include "db/db_interfaces.h"

#include <string>
#include <vector>

class CSqlite3WorkBudget;
struct sqlite3;
struct sqlite3_stmt;

// A forward-only reader over one prepared statement. A NULL column reads as 0, 0.0 or "".
class VYM_SVC_EXPORT CSqlite3RecordSet : public IRecordSet
{
public:
    // With a budget, every step stays within it (not owned).
    CSqlite3RecordSet(sqlite3* db, sqlite3_stmt* statement, CSqlite3WorkBudget* budget = nullptr);
    ~CSqlite3RecordSet() override;

    CSqlite3RecordSet(const CSqlite3RecordSet&) = delete;
    CSqlite3RecordSet& operator=(const CSqlite3RecordSet&) = delete;

    int Next() override;
    int IsFirst() override;
    int IsLast() override;
    int GetBoolean(int index) override;
    int GetBoolean(const std::string& name) override;
    int GetLong(int index) override;
    int GetLong(const std::string& name) override;
    double GetDouble(int index) override;
    double GetDouble(const std::string& name) override;
    unsigned long long GetBigint(int index) override;
    unsigned long long GetBigint(const std::string& name) override;
    const char* GetString(int index) override;
    const char* GetString(const std::string& name) override;
    int GetError() override;

    // Index of the first result column with exactly this name, -1 when none.
    int FindColumn(const std::string& name) const;

private:
    bool IsReadable(int index) const;
    // The result columns' names, read once: each SQLite call takes the connection's own mutex, and
    // a row read by names would otherwise ask for every name again.
    const std::vector<std::string>& Names() const;

    sqlite3* m_pDb;
    sqlite3_stmt* m_pStmt;
    CSqlite3WorkBudget* m_pBudget;
    int m_nRowIndex = -1;
    int m_nError = 0;
    mutable std::vector<std::string> m_oNames;
    mutable bool m_bNamesRead = false;
};
