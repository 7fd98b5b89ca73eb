#pragma once

// The four interfaces through which every manager reaches the local database. Result codes:
// 0 success, 1000 no database, 1001 a command failed, 1002 commit or rollback in auto-commit mode,
// 1003 a statement not prepared or failed, 1004 the database is corrupted.

#include <string>
#include <vector>

class IConnection;
class IStatement;
class IRecordSet;

// Row changes a connection made to one table since it opened. The counts only grow while the
// epoch stays the same; a new epoch (the connection reopened, another connection wrote to the
// file) says that changes may have been missed.
struct DbTableChanges {
    unsigned long long epoch = 0;
    unsigned long long inserted = 0;
    unsigned long long updated = 0;
    unsigned long long deleted = 0;
};

enum tagWux_DbResult {
    DB_OK = 0,
    DB_ERR_NO_DATABASE = 1000,
    DB_ERR_COMMAND = 1001,
    DB_ERR_AUTOCOMMIT = 1002,
    DB_ERR_STATEMENT = 1003,
    DB_ERR_CORRUPTED = 1004,
};

class IDriverManager
{
public:
    virtual IConnection* GetConnection(const std::string& fileName, const std::string& user,
                                       const std::string& password) = 0;
    virtual IConnection* GetConnection(const std::string& fileName) = 0;
    virtual void CloseConnection(IConnection* connection) = 0;

protected:
    ~IDriverManager() = default;
};

class IConnection
{
public:
    virtual ~IConnection() = default;
    // Turning auto-commit off begins a transaction; the connection's lock is held by the calling
    // thread until auto-commit is turned on again.
    virtual void SetAutoCommit(int autoCommit) = 0;
    virtual int IsAutoCommit() = 0;
    virtual int Commit() = 0;
    virtual int Rollback() = 0;
    // The statement holds the connection's lock until CloseStatement: one thread's statements and
    // transactions never interleave with another's.
    virtual IStatement* OpenStatement(const std::string& sql) = 0;
    // The same for statements run again and again: prepared once per connection and kept until the
    // connection closes; closing the statement only resets it. A text already open on this thread
    // gets a statement of its own.
    virtual IStatement* OpenKeptStatement(const std::string& sql) = 0;
    virtual void CloseStatement(IStatement* statement) = 0;
    virtual int Backup() = 0;
    virtual int Recovery() = 0;
    virtual int GetStatus() = 0;
    // For texts that carry a caller's condition: prepared under an authorizer that allows one
    // SELECT reading only the given tables and the functions filters use.
    virtual IStatement* OpenQueryStatement(const std::string& sql, const std::vector<std::string>& readableTables) = 0;
    // Scoped transactions (CDbTransaction) nest: an inner one joins the outermost, which alone
    // begins and ends the transaction, and the calling thread holds the connection's lock until
    // the outermost ends. An inner one that ends without commit makes the whole roll back.
    virtual int BeginTransaction() = 0;
    // 0; 1001 when the commit failed or a part was rolled back (all is rolled back then); 1002
    // when none is open.
    virtual int EndTransaction(int commit) = 0;
    // The table's change counts as of now; 0, or 1000 without a database.
    virtual int GetTableChanges(const std::string& table, DbTableChanges& changes) = 0;
};

class IStatement
{
public:
    virtual ~IStatement() = default;
    virtual int ExecuteUpdate() = 0;
    virtual IRecordSet* ExecuteQuery() = 0;
    virtual void CloseRecordset(IRecordSet* recordSet) = 0;
    virtual int SetBoolean(int index, int value) = 0;
    virtual int SetLong(int index, int value) = 0;
    virtual int SetDouble(int index, double value) = 0;
    virtual int SetBigint(int index, unsigned long long value) = 0;
    virtual int SetString(int index, const std::string& value) = 0;
    virtual int GetUpdateCount() = 0;
    virtual int GetLastInsertRowId() = 0;
};

class IRecordSet
{
public:
    virtual ~IRecordSet() = default;
    // 1 on a row; 0 at the end or when a step failed (GetError then answers 1003).
    virtual int Next() = 0;
    virtual int IsFirst() = 0;
    virtual int IsLast() = 0;
    virtual int GetBoolean(int index) = 0;
    virtual int GetBoolean(const std::string& name) = 0;
    virtual int GetLong(int index) = 0;
    virtual int GetLong(const std::string& name) = 0;
    virtual double GetDouble(int index) = 0;
    virtual double GetDouble(const std::string& name) = 0;
    virtual unsigned long long GetBigint(int index) = 0;
    virtual unsigned long long GetBigint(const std::string& name) = 0;
    virtual const char* GetString(int index) = 0;
    virtual const char* GetString(const std::string& name) = 0;
    // 0 while every step succeeded, 1003 after a failed one.
    virtual int GetError() = 0;
};
