#pragma once

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_imanager.h"
#include "mc/users/mc_session.h"

#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>

// Look-ups of the link tables that need the device registry.
class VYM_SVC_EXPORT CLinkTableUtil
{
public:
    // The header row of a link id: 0 with its source device and kind mask (-1 and 0 without a
    // row), 1000 or 1003.
    static int ReadHeader(int linkId, int& devId, int& kindMask);
    // The alarm-source device of a link id: 0 with its id (-1 without a header row), 1000 or 1003.
    static int SourceDevice(int linkId, int& devId);
    // 0 with the registered device's name, or 8 (logged) with the name unchanged.
    static int DeviceName(int devId, std::string& name);
    // Turns a caller's text into the filter CDbManager::ReadRows takes: a "SELECT * FROM <table>"
    // prefix and a leading WHERE go; a tail without WHERE (an ORDER BY alone) filters nothing.
    // False for a statement of another form or table.
    static bool ConditionOf(const char* text, const char* table, std::string& where);
};

// What the link-action managers share: deletes by row id, queries of their own table, and a row
// cache of the rows this object added or read, so that a later delete or change can still name the
// devices in the operation log. One object serves one configuration load or store.
//
// Locks: the cache lock is never held while the registry or the connection is used; the names and
// the log row are taken from a copy.
template <class T>
class CLinkTableManager : public IManager<T>, public CDbManager
{
public:
    static constexpr int kUnsupported = 1;
    static constexpr int kInvalidParam = 2;
    static constexpr int kAlreadyPresent = 7;
    static constexpr int kNotFound = 8;
    static constexpr int kNoLog = -1;

    // The table, its row id column, the word the log lines use ("store-link") and the class name.
    // Codes of the operation-log rows written on add, delete and modify (kNoLog: none).
    struct Table {
        const char* table;
        const char* idColumn;
        const char* kind;
        const char* className;
        int addCode;
        int delCode;
        int modifyCode;
    };

    explicit CLinkTableManager(const Table& table) : m_stTable(table) {}
    ~CLinkTableManager() override = default;

    CLinkTableManager(const CLinkTableManager&) = delete;
    CLinkTableManager& operator=(const CLinkTableManager&) = delete;

    // 0 also for an id without a row; 1000 or the delete's code otherwise.
    int DelElement(int id) override
    {
        VYM_DEBUG("call %s::DelElement[id:%d]", m_stTable.className, id);
        const int result = DeleteFromTable(m_stTable.table, m_stTable.idColumn, id);
        if (result != DB_OK) {
            VYM_ERROR("DeleteFromTable failed(retcode:%d)", result);
            return result;
        }
        DelMemElement(id);
        VYM_DEBUG("del %s(id:%d) succeed", m_stTable.kind, id);
        return 0;
    }

    // Each id in list order; stops at the first failure and returns its code.
    int DelElements(const std::list<int>& ids) override
    {
        VYM_DEBUG("call %s::DelElements[count:%d]", m_stTable.className, static_cast<int>(ids.size()));
        for (const int id : ids) {
            const int result = DelElement(id);
            if (result != 0) {
                return result;
            }
        }
        VYM_DEBUG("del %ss(count:%d) succeed", m_stTable.kind, static_cast<int>(ids.size()));
        return 0;
    }

    // Reads the rows of this manager's table that a statement selects. The statement is either a
    // complete "SELECT * FROM <own table> ..." or a bare condition on that table; it runs under the
    // read-only authorizer, so it can read no other table and change nothing. The list is emptied
    // first and stays empty on failure: 2 for a null argument, 1000, or 1003.
    int QueryElement(const char* statement, std::list<T>* result) override
    {
        VYM_DEBUG("call %s::QueryElement", m_stTable.className);
        if (statement == nullptr) {
            VYM_ERROR("QueryElement pszCondition == NULL");
            return kInvalidParam;
        }
        if (result == nullptr) {
            VYM_ERROR("QueryElement pstResult == NULL");
            return kInvalidParam;
        }
        result->clear();
        std::string where;
        if (!CLinkTableUtil::ConditionOf(statement, m_stTable.table, where)) {
            VYM_ERROR("OpenStatement failed: not a query of %s", m_stTable.table);
            return DB_ERR_STATEMENT;
        }
        std::list<T> rows;
        const int read = ReadRows(m_stTable.table, where.c_str(), [&](IRecordSet* row) { rows.push_back(Read(row)); });
        if (read != DB_OK) {
            VYM_ERROR("ExecuteQuery failed");
            return read == DB_ERR_NO_DATABASE ? read : DB_ERR_STATEMENT;
        }
        if (CachesQueries()) {
            for (const T& row : rows) {
                AddMemElement(row);
            }
        }
        result->swap(rows);
        VYM_DEBUG("query %s succeed, count:%d", m_stTable.kind, static_cast<int>(result->size()));
        return 0;
    }

    // The rows of one link id in row order, cached like QueryElement's: 0, 1000 or 1003, the list
    // emptied first and left empty on failure.
    int QueryLink(int linkId, std::list<T>& result)
    {
        result.clear();
        IConnection* connection = GetConnection();
        if (connection == nullptr) {
            VYM_ERROR("GetConnection faild");
            return DB_ERR_NO_DATABASE;
        }
        const std::string sql =
            std::string("SELECT * FROM ") + m_stTable.table + " WHERE fl_link_id=$1 ORDER BY " + m_stTable.idColumn;
        std::list<T> rows;
        {
            CDbStatementPtr statement(connection, connection->OpenKeptStatement(sql));
            if (statement.get() == nullptr) {
                VYM_ERROR("OpenStatement failed");
                return DB_ERR_STATEMENT;
            }
            statement->SetLong(1, linkId);
            CDbRecordSetPtr records(statement.get(), statement->ExecuteQuery());
            if (!records) {
                VYM_ERROR("ExecuteQuery failed");
                return DB_ERR_STATEMENT;
            }
            while (records->Next() != 0) {
                rows.push_back(Read(records.get()));
            }
        }
        if (CachesQueries()) {
            for (const T& row : rows) {
                AddMemElement(row);
            }
        }
        result.swap(rows);
        return 0;
    }

    // 0, or 7 with the cached copy unchanged.
    int AddMemElement(const T& element)
    {
        std::lock_guard<std::recursive_mutex> lock(m_hCacheSection);
        return m_oCache.emplace(RowId(element), element).second ? 0 : kAlreadyPresent;
    }

    // Forgets the row; one that was cached gets its delete row in the operation log. Always 0.
    int DelMemElement(int id)
    {
        T removed;
        {
            std::lock_guard<std::recursive_mutex> lock(m_hCacheSection);
            auto it = m_oCache.find(id);
            if (it == m_oCache.end()) {
                return 0;
            }
            removed = it->second;
            m_oCache.erase(it);
        }
        WriteLog(m_stTable.delCode, removed);
        return 0;
    }

    // Replaces the cached copy and writes the modify row: 0, or 8 when the id is not cached.
    int ModifyMemElement(int id, const T& element)
    {
        {
            std::lock_guard<std::recursive_mutex> lock(m_hCacheSection);
            auto it = m_oCache.find(id);
            if (it == m_oCache.end()) {
                return kNotFound;
            }
            it->second = element;
        }
        WriteLog(m_stTable.modifyCode, element);
        return 0;
    }

    // The cached rows, and putting such a copy back: a writer whose transaction rolls back restores
    // the cache with it, so that the rows back in the table are still named and logged.
    std::map<int, T> CacheCopy()
    {
        std::lock_guard<std::recursive_mutex> lock(m_hCacheSection);
        return m_oCache;
    }
    void RestoreCache(std::map<int, T> copy)
    {
        std::lock_guard<std::recursive_mutex> lock(m_hCacheSection);
        m_oCache.swap(copy);
    }

protected:
    virtual T Read(IRecordSet* row) const = 0;
    virtual int RowId(const T& element) const = 0;
    virtual void SetRowId(T& element, int id) const = 0;
    // The device name and the parameter of the element's operation-log rows.
    virtual void LogNames(const T& element, std::string& deviceName, std::string& parameter) const = 0;
    virtual bool CachesQueries() const { return true; }

    // Runs the insert; on success the element takes the new row id, is cached and logged. 1000,
    // 1003 or the insert's code with the element unchanged.
    int Insert(T& element, const char* sql, const std::function<void(IStatement*)>& bind)
    {
        IConnection* connection = GetConnection();
        if (connection == nullptr) {
            VYM_ERROR("GetConnection faild");
            return DB_ERR_NO_DATABASE;
        }
        int newId = -1;
        {
            CDbStatementPtr statement(connection, connection->OpenStatement(sql));
            if (statement.get() == nullptr) {
                VYM_ERROR("OpenStatement failed");
                return DB_ERR_STATEMENT;
            }
            bind(statement.get());
            const int result = statement->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed(retcode:%d)", result);
                return result;
            }
            // Read while the statement holds the connection: no other insert comes between.
            newId = statement->GetLastInsertRowId();
        }
        SetRowId(element, newId);
        AddMemElement(element);
        WriteLog(m_stTable.addCode, element);
        return 0;
    }

    // Runs an update whose last parameter is the row id; then the cached copy follows.
    int Update(int id, const T& element, const char* sql, const std::function<int(IStatement*)>& bind)
    {
        IConnection* connection = GetConnection();
        if (connection == nullptr) {
            VYM_ERROR("GetConnection faild");
            return DB_ERR_NO_DATABASE;
        }
        {
            CDbStatementPtr statement(connection, connection->OpenStatement(sql));
            if (statement.get() == nullptr) {
                VYM_ERROR("OpenStatement failed");
                return DB_ERR_STATEMENT;
            }
            const int last = bind(statement.get());
            statement->SetLong(last + 1, id);
            const int result = statement->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed(retcode:%d)", result);
                return result;
            }
        }
        ModifyMemElement(id, element);
        return 0;
    }

    // The names of an action's alarm-source device (through the link id's header row) and of
    // its linked device: 0, 8 when one is not found (the other may be set), 1000 or 1003.
    static int ActDevNames(int linkId, int linkDevId, std::string& sourceName, std::string& linkName)
    {
        int sourceId = -1;
        const int result = CLinkTableUtil::SourceDevice(linkId, sourceId);
        if (result != 0) {
            return result;
        }
        if (CLinkTableUtil::DeviceName(sourceId, sourceName) != 0) {
            return kNotFound;
        }
        return CLinkTableUtil::DeviceName(linkDevId, linkName) != 0 ? kNotFound : 0;
    }

    // Writes the operation-log row of the element, result 0; a failed write changes nothing.
    void WriteLog(int code, const T& element) const
    {
        if (code == kNoLog) {
            return;
        }
        std::string deviceName;
        std::string parameter;
        LogNames(element, deviceName, parameter);
        DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_ALARM, CSession::GetCurrentUserName(), 0,
              static_cast<MURV_LOGMSG_E>(code), deviceName, parameter);
    }

    Table m_stTable;

private:
    std::map<int, T> m_oCache;
    std::recursive_mutex m_hCacheSection;  // guards m_oCache
};
