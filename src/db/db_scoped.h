#pragma once

// Scoped ownership of statements, record sets and transactions: whatever path a function takes,
// the record set is closed before its statement, the statement (and with it the connection's
// lock) is released, and an unfinished transaction is rolled back.

#include "db/db_interfaces.h"

class CDbStatementPtr
{
public:
    CDbStatementPtr(IConnection* connection, IStatement* statement) : m_pConn(connection), m_pStmt(statement) {}
    ~CDbStatementPtr()
    {
        if (m_pConn != nullptr && m_pStmt != nullptr) {
            m_pConn->CloseStatement(m_pStmt);
        }
    }
    CDbStatementPtr(const CDbStatementPtr&) = delete;
    CDbStatementPtr& operator=(const CDbStatementPtr&) = delete;

    IStatement* operator->() const { return m_pStmt; }
    IStatement* get() const { return m_pStmt; }

private:
    IConnection* m_pConn;
    IStatement* m_pStmt;
};

class CDbRecordSetPtr
{
public:
    CDbRecordSetPtr(IStatement* statement, IRecordSet* recordSet) : m_pStmt(statement), m_pRs(recordSet) {}
    ~CDbRecordSetPtr()
    {
        if (m_pStmt != nullptr && m_pRs != nullptr) {
            m_pStmt->CloseRecordset(m_pRs);
        }
    }
    CDbRecordSetPtr(const CDbRecordSetPtr&) = delete;
    CDbRecordSetPtr& operator=(const CDbRecordSetPtr&) = delete;

    IRecordSet* operator->() const { return m_pRs; }
    IRecordSet* get() const { return m_pRs; }
    explicit operator bool() const { return m_pRs != nullptr; }

private:
    IStatement* m_pStmt;
    IRecordSet* m_pRs;
};

// A transaction for one scope; it is rolled back unless Commit succeeded. Inside another one on
// the same thread it joins the outer one: only the outermost commits, and a part that is not
// committed makes the whole roll back.
class CDbTransaction
{
public:
    explicit CDbTransaction(IConnection* connection) : m_pConn(connection)
    {
        if (m_pConn != nullptr) {
            m_pConn->BeginTransaction();
        }
    }
    ~CDbTransaction()
    {
        if (m_pConn != nullptr && !m_bFinished) {
            m_pConn->EndTransaction(0);
        }
    }
    CDbTransaction(const CDbTransaction&) = delete;
    CDbTransaction& operator=(const CDbTransaction&) = delete;

    // 0, or 1001 when the commit failed or a part was rolled back (the whole is then rolled back),
    // 1002 when this one has ended already.
    int Commit()
    {
        if (m_pConn == nullptr) {
            return DB_ERR_NO_DATABASE;
        }
        if (m_bFinished) {
            return DB_ERR_AUTOCOMMIT;
        }
        m_bFinished = true;
        return m_pConn->EndTransaction(1);
    }

private:
    IConnection* m_pConn;
    bool m_bFinished = false;
};
