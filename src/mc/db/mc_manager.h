#pragma once

#include "common/common_export.h"

#include <atomic>
#include <mutex>
#include <string>

class IConnection;
class CSqlite3Connection;

// Owner of the one shared connection to "zozo2.vi" in the program folder, and of its start-up
// check, backup and restore.
class VYM_SVC_EXPORT CDbDriverManager
{
public:
    // The shared connection, opened by the first call (thread-safe). Never null.
    static IConnection* GetConnection();
    // The connection-wide lock: held by every statement and transaction; a writer that reads a
    // new row id holds it from the INSERT to the read.
    static std::recursive_mutex* GetMutex();
    // Closes the shared connection; the next GetConnection opens the database again.
    static void ReleaseConnection();

    // The start-up check: restores or replaces a damaged file, creates or upgrades the schema.
    // 0 when the database is open and sound, 1000 without a database, 1004 still damaged.
    static int DatabaseValid();
    static void BackupDatabase();
    static void RecoveryDatabase();
    // A checked copy of the live database in a new owner-only file: 0, 1000 or 1001.
    static int CopyDatabaseTo(const std::string& target);

    static std::string DatabasePath();

private:
    static CSqlite3Connection* Connection();

    static std::atomic<CSqlite3Connection*> sm_pDbConn;
    static std::mutex sm_oCreateMutex;
};
