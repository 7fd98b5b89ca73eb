/*
 * Wraps one SQLite handle behind IConnection. Opening creates an owner-only file, installs a hook
 * that counts row changes per table for GetTableChanges and moves CDbChangeStamp, and starts a
 * fresh epoch; closing drops kept statements, moves every stamp and starts another epoch. Every
 * method serialises on m_oMutex, which one thread re-enters through nested calls; SetAutoCommit(0)
 * and BeginTransaction leave it held until the call that ends the transaction. Backup and Recovery
 * copy pages with SQLite's backup API into a side file and rename only a copy that passed
 * quick_check; CopyTo writes straight to its target.
 */
#include "db/db_sqlite3connection.h"

#include "common/api_log.h"
#include "common/common_charset.h"
#include "db/db_changestamp.h"
#include "db/db_sqlite3statement.h"
#include "util/api_util.h"

#include <QFile>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <string_view>

namespace {

// Epochs of change counts are unique across connections, so a reader that kept one from a closed
// connection never mistakes the next one's counts for a continuation.
std::atomic<unsigned long long> gEpochs{0};

constexpr int kBusyTimeoutMs = 3000;
const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

std::string NativeName(const std::string& fileName)
{
    const std::string converted = CCharSet::CovertToMultiBytes(WUX_CHARSET_MBCS, WUX_CHARSET_UTF8, fileName.c_str());
    return converted.empty() ? fileName : converted;
}

// Database files are ours alone: an absent file is created owner-only before SQLite opens it.
void CreateOwnerOnly(const std::string& fileName)
{
    QFile file(QString::fromStdString(fileName));
    if (!file.exists() && file.open(QIODevice::WriteOnly)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.close();
    }
}

sqlite3* OpenHandle(const std::string& fileName, int flags)
{
    sqlite3* db = nullptr;
    // A failed open can still hand back a handle that holds the error message, so the message is
    // read from it before it is closed; a null handle means SQLite could not allocate one.
    if (sqlite3_open_v2(NativeName(fileName).c_str(), &db, flags, nullptr) != SQLITE_OK) {
        VYM_ERROR("sqlite3_open failed: %s", db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// True when the database answers "ok" to a quick check.
bool PassesQuickCheck(sqlite3* db)
{
    // quick_check answers a single row 'ok' when it finds nothing wrong, and rows describing
    // problems otherwise. Only the first row is read, so a failed prepare or step, or any other
    // text, counts as damaged.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    bool healthy = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        healthy = text != nullptr && std::string(reinterpret_cast<const char*>(text)) == "ok";
    }
    sqlite3_finalize(statement);
    return healthy;
}

// Recovery rejects a backup without tables, which would pass quick_check yet leave no data; a
// failed query counts as no tables.
bool HasTables(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='table'", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        found = sqlite3_column_int(statement, 0) > 0;
    }
    sqlite3_finalize(statement);
    return found;
}

// Copies every page of source into a new owner-only file and checks the copy.
bool CopyDatabase(sqlite3* source, const std::string& target)
{
    QFile::remove(QString::fromStdString(target));
    CreateOwnerOnly(target);
    sqlite3* destination = OpenHandle(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (destination == nullptr) {
        return false;
    }
    bool copied = false;
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    if (backup != nullptr) {
        // A step of -1 copies all pages in one call, and SQLITE_DONE means the whole source was
        // copied. Finish is still called to free the backup object and reports any error of its
        // own.
        const int step = sqlite3_backup_step(backup, -1);
        const int finish = sqlite3_backup_finish(backup);
        copied = step == SQLITE_DONE && finish == SQLITE_OK && PassesQuickCheck(destination);
        if (!copied) {
            VYM_ERROR("database copy to %s failed(step:%d, finish:%d)", target.c_str(), step, finish);
        }
    } else {
        VYM_ERROR("sqlite3_backup_init failed: %s", sqlite3_errmsg(destination));
    }
    sqlite3_close(destination);
    if (!copied) {
        QFile::remove(QString::fromStdString(target));
    }
    return copied;
}

// A rollback may undo any row change: every change stamp moves.
void OnRollback(void* /*data*/)
{
    CDbChangeStamp::TouchAll();
}

bool ReplaceFile(const std::string& from, const std::string& to)
{
    return std::rename(NativeName(from).c_str(), NativeName(to).c_str()) == 0;
}

}  // namespace

CSqlite3Connection::CSqlite3Connection(const std::string& fileName)
{
    // A failed open leaves m_pDb null, so most methods answer 1000. The file name is stored only
    // on success, so Recovery and ReplaceWithNew answer 1000 too.
    OpenConnection(fileName);
}

CSqlite3Connection::~CSqlite3Connection()
{
    CloseConnection();
}

int CSqlite3Connection::OpenConnection(const std::string& fileName)
{
    std::scoped_lock lock(m_oMutex);
    CloseConnection();
    CreateOwnerOnly(fileName);
    m_pDb = OpenHandle(fileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
    if (m_pDb == nullptr) {
        return DB_ERR_NO_DATABASE;
    }
    m_strFileName = fileName;
    m_nAutoCommit = 1;
    // Reopening starts a new epoch with empty counts, so a reader never takes the new handle's
    // counts as a continuation of the old one's.
    NewEpoch();
    // SQLite keeps one row-change hook per connection: the member serves both the per-table counts
    // and the change stamps.
    sqlite3_update_hook(m_pDb, &CSqlite3Connection::OnRowChange, this);
    sqlite3_rollback_hook(m_pDb, OnRollback, nullptr);
    sqlite3_set_authorizer(m_pDb, &CSqlite3Statement::AuthorizeRowDeletes, nullptr);
    CDbChangeStamp::TouchAll();
    // A failure here is only logged by ExecuteCommand; the open still reports success.
    ExecuteCommand("PRAGMA synchronous = OFF");
    return DB_OK;
}

int CSqlite3Connection::CloseConnection()
{
    std::scoped_lock lock(m_oMutex);
    if (m_pDb == nullptr) {
        return 0;
    }
    // Unhooked before the close, so writes by a statement that keeps the handle alive past
    // sqlite3_close_v2 no longer reach OnRowChange with this object.
    sqlite3_update_hook(m_pDb, nullptr, nullptr);
    // Kept statements that no caller holds are finalised now; those still in use become orphans,
    // which are finalised once they are handed back through ReleaseKept.
    DropKept();
    CDbChangeStamp::TouchAll();
    // A statement still open keeps the handle until it is finalised.
    const int result = sqlite3_close_v2(m_pDb);
    m_pDb = nullptr;
    NewEpoch();
    return result;
}

void CSqlite3Connection::NewEpoch()
{
    // The shared counter gives this connection an epoch that no other connection has had. A data
    // version of -1 makes the next GetTableChanges take the current version as its baseline
    // without starting yet another epoch.
    m_nEpoch = ++gEpochs;
    m_oRowCounts.clear();
    m_nDataVersion = -1;
}

void CSqlite3Connection::OnRowChange(void* self, int operation, const char* /*database*/, const char* table,
                                     long long /*rowId*/)
{
    auto* connection = static_cast<CSqlite3Connection*>(self);
    if (table == nullptr) {
        return;
    }
    // Every row change, a trigger's too, moves its table's change stamp (the standing authorizer makes
    // a whole-table DELETE report its rows).
    CDbChangeStamp::Touch(table);
    // Runs for every row written: the name is copied only for a table's first change of the epoch.
    auto found = connection->m_oRowCounts.find(std::string_view(table));
    if (found == connection->m_oRowCounts.end()) {
        found = connection->m_oRowCounts.emplace(table, RowCounts()).first;
    }
    RowCounts& counts = found->second;
    switch (operation) {
        case SQLITE_INSERT:
            ++counts.inserted;
            break;
        case SQLITE_UPDATE:
            ++counts.updated;
            break;
        case SQLITE_DELETE:
            ++counts.deleted;
            break;
        default:
            break;
    }
}

int CSqlite3Connection::GetTableChanges(const std::string& table, DbTableChanges& changes)
{
    std::scoped_lock lock(m_oMutex);
    if (m_pDb == nullptr) {
        return DB_ERR_NO_DATABASE;
    }
    // Commits of other connections are not seen by the hook: any of them starts a new epoch.
    long long version = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_pDb, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        version = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    // Example: the first call after opening reads version 5 and keeps it as a baseline with the
    // epoch unchanged. After another connection commits, the next call reads 6, starts a new epoch
    // and clears all counts, so the reader sees a new epoch with zeros. A failed read gives -1 and
    // starts a new epoch on every such call.
    if (version < 0 || (m_nDataVersion >= 0 && version != m_nDataVersion)) {
        NewEpoch();
    }
    m_nDataVersion = version;
    const auto found = m_oRowCounts.find(table);
    const RowCounts counts = found != m_oRowCounts.end() ? found->second : RowCounts();
    changes.epoch = m_nEpoch;
    changes.inserted = counts.inserted;
    changes.updated = counts.updated;
    changes.deleted = counts.deleted;
    return DB_OK;
}

void CSqlite3Connection::DropKept()
{
    for (auto& entry : m_oKept) {
        if (entry.second.inUse) {
            m_oOrphans.push_back(entry.second.statement);
        } else {
            sqlite3_finalize(entry.second.statement);
        }
    }
    m_oKept.clear();
}

void CSqlite3Connection::ReleaseKept(sqlite3_stmt* statement)
{
    // A statement handed back: an orphan from a closed handle is finalised now, and one still in
    // the table only becomes free for the next OpenKeptStatement. An unknown pointer is ignored.
    std::scoped_lock lock(m_oMutex);
    for (auto it = m_oOrphans.begin(); it != m_oOrphans.end(); ++it) {
        if (*it == statement) {
            sqlite3_finalize(statement);
            m_oOrphans.erase(it);
            return;
        }
    }
    for (auto& entry : m_oKept) {
        if (entry.second.statement == statement) {
            entry.second.inUse = false;
            return;
        }
    }
}

int CSqlite3Connection::KeptCount()
{
    std::scoped_lock lock(m_oMutex);
    return static_cast<int>(m_oKept.size());
}

int CSqlite3Connection::ExecuteCommand(const std::string& sql)
{
    std::scoped_lock lock(m_oMutex);
    if (m_pDb == nullptr) {
        return DB_ERR_NO_DATABASE;
    }
    char* message = nullptr;
    if (sqlite3_exec(m_pDb, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        VYM_ERROR("sqlite3_exec failed: %s", message != nullptr ? message : sqlite3_errmsg(m_pDb));
        sqlite3_free(message);
        return DB_ERR_COMMAND;
    }
    return DB_OK;
}

void CSqlite3Connection::SetAutoCommit(int autoCommit)
{
    // Entering waits for any other thread's transaction to end.
    m_oMutex.lock();
    const int wanted = autoCommit != 0 ? 1 : 0;
    // Asking for the current mode again changes nothing and keeps no lock, so two SetAutoCommit(0)
    // calls leave the lock held only once.
    if (wanted == m_nAutoCommit) {
        m_oMutex.unlock();
        return;
    }
    if (m_nTxDepth > 0) {
        // Only the outermost scoped transaction may end it; ending it here would also free the lock.
        VYM_ERROR("auto-commit cannot change inside a scoped transaction");
        m_oMutex.unlock();
        return;
    }
    m_nAutoCommit = wanted;
    if (wanted == 0) {
        // A failed BEGIN is only logged: the mode is still off and the lock stays held all the
        // same.
        ExecuteCommand("BEGIN DEFERRED;");
        return;  // the lock stays with this thread for the whole transaction
    }
    if (m_pDb != nullptr && sqlite3_get_autocommit(m_pDb) == 0) {
        ExecuteCommand("COMMIT;");
    }
    // Two unlocks: one for this call's own lock and one for the lock that SetAutoCommit(0) kept.
    // Example: the thread has held the lock once since SetAutoCommit(0); this call's lock makes
    // two, and both unlocks bring it back to zero.
    m_oMutex.unlock();
    m_oMutex.unlock();
}

int CSqlite3Connection::IsAutoCommit()
{
    return m_nAutoCommit;
}

int CSqlite3Connection::Commit()
{
    std::scoped_lock lock(m_oMutex);
    if (m_nAutoCommit != 0) {
        return DB_ERR_AUTOCOMMIT;
    }
    const int result = ExecuteCommand("COMMIT;");
    // The connection stays in manual mode: once COMMIT has ended the transaction, a new BEGIN
    // DEFERRED follows so later statements again run inside one. Its result is not reported.
    if (m_pDb != nullptr && sqlite3_get_autocommit(m_pDb) != 0) {
        ExecuteCommand("BEGIN DEFERRED;");
    }
    return result == DB_OK ? DB_OK : DB_ERR_COMMAND;
}

int CSqlite3Connection::Rollback()
{
    std::scoped_lock lock(m_oMutex);
    if (m_nAutoCommit != 0) {
        return DB_ERR_AUTOCOMMIT;
    }
    int result = DB_OK;
    if (m_pDb != nullptr && sqlite3_get_autocommit(m_pDb) == 0) {
        result = ExecuteCommand("ROLLBACK;");
    }
    if (m_pDb != nullptr && sqlite3_get_autocommit(m_pDb) != 0) {
        ExecuteCommand("BEGIN DEFERRED;");
    }
    return result == DB_OK ? DB_OK : DB_ERR_COMMAND;
}

int CSqlite3Connection::BeginTransaction()
{
    m_oMutex.lock();  // kept until the matching EndTransaction
    if (++m_nTxDepth > 1) {
        return DB_OK;
    }
    m_bTxRollbackOnly = false;
    // Inside SetAutoCommit(0) the scope joins that open transaction and begins nothing; otherwise
    // it switches to manual mode itself, and EndTransaction switches back.
    m_bTxJoined = m_nAutoCommit == 0;
    if (m_bTxJoined) {
        return DB_OK;
    }
    m_nAutoCommit = 0;
    const int begun = ExecuteCommand("BEGIN DEFERRED;");
    // A failed BEGIN marks the whole transaction rollback-only, so the matching EndTransaction(1)
    // answers 1001. The lock stays held either way, and only EndTransaction gives it back.
    if (begun != DB_OK) {
        m_bTxRollbackOnly = true;
    }
    return begun;
}

int CSqlite3Connection::EndTransaction(int commit)
{
    std::scoped_lock lock(m_oMutex);
    if (m_nTxDepth == 0) {
        // With no open scope it returns before the final unlock, so it never releases a lock it
        // did not take.
        return DB_ERR_AUTOCOMMIT;
    }
    int result = DB_OK;
    // Example: at depth 2 the inner scope ends with commit 0 and marks rollback-only. The outer
    // EndTransaction(1) then answers 1001, runs no COMMIT, and the ROLLBACK below undoes the whole
    // transaction.
    if (commit == 0) {
        m_bTxRollbackOnly = true;
    } else if (m_bTxRollbackOnly) {
        result = DB_ERR_COMMAND;
    }
    if (--m_nTxDepth == 0) {
        if (m_bTxJoined) {
            // The transaction belongs to SetAutoCommit(0) and stays open; Rollback begins anew.
            if (m_bTxRollbackOnly) {
                Rollback();
            }
        } else {
            if (!m_bTxRollbackOnly && ExecuteCommand("COMMIT;") != DB_OK) {
                result = DB_ERR_COMMAND;
            }
            // This also runs after a failed COMMIT, so SQLite never keeps a transaction open once
            // the mode is back to auto-commit.
            if (m_pDb != nullptr && sqlite3_get_autocommit(m_pDb) == 0) {
                ExecuteCommand("ROLLBACK;");
            }
            m_nAutoCommit = 1;
        }
        m_bTxRollbackOnly = false;
        m_bTxJoined = false;
    }
    m_oMutex.unlock();  // the lock taken by BeginTransaction
    return result;
}

IStatement* CSqlite3Connection::NewStatement(const std::string& sql, const std::vector<std::string>* readableTables)
{
    return new CSqlite3Statement(m_pDb, sql, &m_oMutex, readableTables);
}

IStatement* CSqlite3Connection::OpenStatement(const std::string& sql)
{
    return NewStatement(sql, nullptr);
}

IStatement* CSqlite3Connection::OpenKeptStatement(const std::string& sql)
{
    std::scoped_lock lock(m_oMutex);
    if (m_pDb == nullptr) {
        return NewStatement(sql, nullptr);
    }
    // Kept statements are keyed by the exact SQL text, so texts that differ only in spacing are
    // prepared separately.
    auto it = m_oKept.find(sql);
    if (it == m_oKept.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(m_pDb, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK ||
            statement == nullptr) {
            sqlite3_finalize(statement);
            // An ordinary statement reports the failure as any other does.
            return NewStatement(sql, nullptr);
        }
        it = m_oKept.emplace(sql, KeptStatement{statement, false}).first;
    } else if (it->second.inUse) {
        return NewStatement(sql, nullptr);
    }
    it->second.inUse = true;
    return new CSqlite3Statement(m_pDb, it->second.statement, &m_oMutex, this);
}

IStatement* CSqlite3Connection::OpenQueryStatement(const std::string& sql,
                                                   const std::vector<std::string>& readableTables)
{
    return NewStatement(sql, &readableTables);
}

void CSqlite3Connection::CloseStatement(IStatement* statement)
{
    delete statement;
}

int CSqlite3Connection::Backup()
{
    std::scoped_lock lock(m_oMutex);
    if (m_pDb == nullptr) {
        return DB_ERR_NO_DATABASE;
    }
    const std::string backupName = m_strFileName + ".backup";
    const std::string temporary = backupName + ".tmp";
    if (!CopyDatabase(m_pDb, temporary)) {
        return DB_ERR_COMMAND;
    }
    // Only a verified copy replaces the last good backup.
    if (!ReplaceFile(temporary, backupName)) {
        VYM_ERROR("rename %s failed", temporary.c_str());
        QFile::remove(QString::fromStdString(temporary));
        return DB_ERR_COMMAND;
    }
    return DB_OK;
}

int CSqlite3Connection::CopyTo(const std::string& target)
{
    std::scoped_lock lock(m_oMutex);
    if (m_pDb == nullptr) {
        return DB_ERR_NO_DATABASE;
    }
    return CopyDatabase(m_pDb, target) ? DB_OK : DB_ERR_COMMAND;
}

std::string CSqlite3Connection::SetAside()
{
    std::string stamp;  // local yyyyMMdd-HHmmss
    CCommonUtil::AppendTimeString("%04d%02d%02d-%02d%02d%02d", stamp);
    std::string kept = m_strFileName + ".damaged-" + stamp;
    for (int n = 1; QFile::exists(QString::fromStdString(kept)); ++n) {
        kept = m_strFileName + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    ReplaceFile(m_strFileName, kept);
    for (const char* suffix : kCompanionSuffixes) {
        if (QFile::exists(QString::fromStdString(m_strFileName + suffix))) {
            ReplaceFile(m_strFileName + suffix, kept + suffix);
        }
    }
    return kept;
}

int CSqlite3Connection::Recovery()
{
    std::scoped_lock lock(m_oMutex);
    if (m_strFileName.empty()) {
        return DB_ERR_NO_DATABASE;
    }
    const std::string backupName = m_strFileName + ".backup";
    sqlite3* backup = nullptr;
    if (QFile::exists(QString::fromStdString(backupName))) {
        backup = OpenHandle(backupName, SQLITE_OPEN_READONLY);
    }
    // The backup must open read-only, pass quick_check and hold a table. Otherwise the live file
    // stays as it is, and the failure is logged only once until a recovery succeeds.
    if (backup == nullptr || !PassesQuickCheck(backup) || !HasTables(backup)) {
        sqlite3_close(backup);
        if (!m_bRecoveryFailureLogged) {
            VYM_ERROR("no usable backup of %s: the database is kept as it is", m_strFileName.c_str());
            m_bRecoveryFailureLogged = true;
        }
        return DB_ERR_NO_DATABASE;
    }

    // Build the restored file beside the live one, then swap it in and keep the damaged one.
    const std::string restoring = m_strFileName + ".restoring";
    const bool copied = CopyDatabase(backup, restoring);
    sqlite3_close(backup);
    if (!copied) {
        return DB_ERR_COMMAND;
    }
    CloseConnection();
    const std::string kept = SetAside();
    if (!ReplaceFile(restoring, m_strFileName)) {
        VYM_ERROR("rename %s failed", restoring.c_str());
        // The damaged file is moved back to its own name and reopened, so the connection ends
        // where it began.
        ReplaceFile(kept, m_strFileName);
        OpenConnection(m_strFileName);
        return DB_ERR_COMMAND;
    }
    VYM_WARN("database restored from %s, damaged copy kept as %s", backupName.c_str(), kept.c_str());
    m_bRecoveryFailureLogged = false;
    return OpenConnection(m_strFileName);
}

int CSqlite3Connection::ReplaceWithNew(std::string& keptName)
{
    // Sets the live file aside with no backup involved and opens the name anew, which creates a
    // fresh owner-only database once the old file has moved. keptName receives the name it was
    // moved to.
    std::scoped_lock lock(m_oMutex);
    if (m_strFileName.empty()) {
        return DB_ERR_NO_DATABASE;
    }
    CloseConnection();
    keptName = SetAside();
    return OpenConnection(m_strFileName);
}

int CSqlite3Connection::QuickCheck()
{
    std::scoped_lock lock(m_oMutex);
    if (m_pDb == nullptr) {
        return DB_ERR_NO_DATABASE;
    }
    return PassesQuickCheck(m_pDb) ? DB_OK : DB_ERR_CORRUPTED;
}

int CSqlite3Connection::GetStatus()
{
    std::scoped_lock lock(m_oMutex);
    if (m_pDb == nullptr) {
        return DB_ERR_NO_DATABASE;
    }
    // These codes are the last ones recorded on the shared handle, whichever thread's call set
    // them, and either one being OK means 0. A corruption-type code is confirmed by QuickCheck,
    // which re-enters the lock already held.
    const int code = sqlite3_errcode(m_pDb);
    const int extended = sqlite3_extended_errcode(m_pDb);
    if (code == SQLITE_OK || extended == SQLITE_OK) {
        return DB_OK;
    }
    if (code == SQLITE_CORRUPT || code == SQLITE_INTERNAL || code == SQLITE_NOTADB) {
        // Another thread's last error is no proof: only a failed check is.
        return QuickCheck() == DB_OK ? DB_ERR_STATEMENT : DB_ERR_CORRUPTED;
    }
    return DB_ERR_STATEMENT;
}
