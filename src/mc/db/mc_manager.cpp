/*
 * Owns the process-wide SQLite connection, created by the first caller under a mutex and kept in
 * an atomic pointer. DatabaseValid is the start-up path: it checks the file, restores it from
 * backup or replaces it with a new one, then upgrades the schema and checks again. Backup and
 * recovery act only on a connection already open and never open one.
 */
#include "mc/db/mc_manager.h"

#include "common/api_log.h"
#include "common/common_singleton.h"
#include "db/db_scoped.h"
#include "db/db_sqlite3connection.h"
#include "mc/db/mc_dbcompat.h"
#include "mc/db/mc_dbschema.h"
#include "util/api_util.h"

std::atomic<CSqlite3Connection*> CDbDriverManager::sm_pDbConn{nullptr};
std::mutex CDbDriverManager::sm_oCreateMutex;

std::string CDbDriverManager::DatabasePath()
{
    return CCommonUtil::GetModulePath() + "zozo2.vi";
}

CSqlite3Connection* CDbDriverManager::Connection()
{
    return CreateOnce(sm_pDbConn, sm_oCreateMutex, [] { return new CSqlite3Connection(DatabasePath()); });
}

IConnection* CDbDriverManager::GetConnection()
{
    return Connection();
}

std::recursive_mutex* CDbDriverManager::GetMutex()
{
    return Connection()->GetMutex();
}

void CDbDriverManager::ReleaseConnection()
{
    std::scoped_lock lock(sm_oCreateMutex);
    // The pointer is swapped to null under the creation mutex before deletion, so the next
    // Connection call opens the database afresh.
    delete sm_pDbConn.exchange(nullptr);
}

int CDbDriverManager::DatabaseValid()
{
    CSqlite3Connection* connection = Connection();
    if (!connection->IsOpen()) {
        return DB_ERR_NO_DATABASE;
    }
    if (connection->QuickCheck() != DB_OK) {
        VYM_ERROR("database %s is damaged", connection->GetFileName().c_str());
        if (connection->Recovery() != DB_OK) {
            // No usable backup: keep the damaged file for inspection and start with a new one.
            std::string kept;
            if (connection->ReplaceWithNew(kept) != DB_OK) {
                return DB_ERR_NO_DATABASE;
            }
            VYM_ERROR("a new database was created; the damaged one is kept as %s", kept.c_str());
        }
    }

    {
        CDbCompatible compatible;
        compatible.DoCompatible();
        compatible.UpdateDbVersion();
    }
    // The trigger is created on every start; a failure is only logged and does not fail the check.
    if (connection->ExecuteCommand(CDbSchema::CREATE_TRG_ALARMLINK_ACTIONS) != DB_OK) {
        VYM_ERROR("create trigger trg_alarmlink_actions failed");
    }

    if (!connection->IsOpen()) {
        return DB_ERR_NO_DATABASE;
    }
    // The result is the quick check after the upgrades, so a file still damaged reports that
    // check's error rather than 0.
    return connection->QuickCheck();
}

void CDbDriverManager::BackupDatabase()
{
    // Loaded, not created: with no connection open yet there is nothing to back up.
    CSqlite3Connection* connection = sm_pDbConn.load(std::memory_order_acquire);
    if (connection != nullptr) {
        connection->Backup();
    }
}

int CDbDriverManager::CopyDatabaseTo(const std::string& target)
{
    return Connection()->CopyTo(target);
}

void CDbDriverManager::RecoveryDatabase()
{
    CSqlite3Connection* connection = sm_pDbConn.load(std::memory_order_acquire);
    if (connection != nullptr) {
        connection->Recovery();
    }
}
