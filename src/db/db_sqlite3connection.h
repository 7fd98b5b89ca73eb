#pragma once

#include "common/common_export.h"
#include "db/db_interfaces.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection. A connection-wide recursive lock is held by a thread from OpenStatement to
// CloseStatement and for a whole transaction, so one thread's rollback never takes another
// thread's rows with it. Backup and restore hold it too.
class VYM_SVC_EXPORT CSqlite3Connection : public IConnection
{
public:
    explicit CSqlite3Connection(const std::string& fileName);
    ~CSqlite3Connection() override;

    CSqlite3Connection(const CSqlite3Connection&) = delete;
    CSqlite3Connection& operator=(const CSqlite3Connection&) = delete;

    int OpenConnection(const std::string& fileName);
    int CloseConnection();
    int ExecuteCommand(const std::string& sql);

    void SetAutoCommit(int autoCommit) override;
    int IsAutoCommit() override;
    int Commit() override;
    int Rollback() override;
    IStatement* OpenStatement(const std::string& sql) override;
    IStatement* OpenKeptStatement(const std::string& sql) override;
    IStatement* OpenQueryStatement(const std::string& sql, const std::vector<std::string>& readableTables) override;
    void CloseStatement(IStatement* statement) override;
    int BeginTransaction() override;
    int EndTransaction(int commit) override;
    int GetTableChanges(const std::string& table, DbTableChanges& changes) override;
    // Copies the database to "<file>.backup" through a checked temporary copy; 0, or 1000/1001.
    int Backup() override;
    // Copies the open database into a new owner-only file (replacing one there) and checks the
    // copy; writers wait on the connection's lock meanwhile. 0, or 1000/1001 with no file left.
    int CopyTo(const std::string& target);
    // Replaces a damaged database by a good backup; the damaged files are kept aside. 0, or 1000
    // when no usable backup exists (the live file is then left in place).
    int Recovery() override;
    // 0 last call succeeded, 1000 no handle, 1003 last call failed, 1004 corruption confirmed.
    int GetStatus() override;

    // Moves the damaged database aside and opens a new, empty file in its place; 0 or 1000.
    int ReplaceWithNew(std::string& keptName);
    // 0 when "PRAGMA quick_check" answers ok, 1004 when it does not, 1000 without a handle.
    int QuickCheck();
    bool IsOpen() const { return m_pDb != nullptr; }
    const std::string& GetFileName() const { return m_strFileName; }
    std::recursive_mutex* GetMutex() { return &m_oMutex; }
    // The raw handle, for diagnostics and tests; callers hold GetMutex() while they use it.
    sqlite3* GetHandle() const { return m_pDb; }
    // Kept statements prepared on the open handle (for tests).
    int KeptCount();
    // A kept statement's closing hands its handle back (under the lock, which its statement holds).
    void ReleaseKept(sqlite3_stmt* statement);

private:
    struct RowCounts {
        unsigned long long inserted = 0;
        unsigned long long updated = 0;
        unsigned long long deleted = 0;
    };
    // SQLite's update hook: runs inside a step, so under the connection's lock.
    static void OnRowChange(void* self, int operation, const char* database, const char* table, long long rowId);
    // A new epoch for the counts; they start again from zero.
    void NewEpoch();

    IStatement* NewStatement(const std::string& sql, const std::vector<std::string>* readableTables);
    std::string SetAside();
    // Finalises the kept statements; one still open is finalised when it closes.
    void DropKept();

    struct KeptStatement {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    sqlite3* m_pDb = nullptr;
    int m_nAutoCommit = 1;
    // Scoped transactions: nesting depth, whether a part asked for rollback, and whether the
    // outermost joined a transaction opened by SetAutoCommit(0), which then stays open.
    int m_nTxDepth = 0;
    bool m_bTxRollbackOnly = false;
    bool m_bTxJoined = false;
    std::string m_strFileName;
    std::recursive_mutex m_oMutex;
    bool m_bRecoveryFailureLogged = false;
    // Change counts per table of the current epoch, and the file's data version as last seen
    // (other connections' commits change it).
    std::map<std::string, RowCounts, std::less<>> m_oRowCounts;  // looked up without a copy of the name
    unsigned long long m_nEpoch = 0;
    long long m_nDataVersion = -1;
    // Guarded by m_oMutex.
    std::unordered_map<std::string, KeptStatement> m_oKept;
    std::vector<sqlite3_stmt*> m_oOrphans;  // kept statements open while their connection closed
};
