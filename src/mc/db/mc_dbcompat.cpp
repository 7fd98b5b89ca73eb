/*
 * Brings the SQLite database to the code's schema version. CDbCompatible::DoCompatible reads the
 * stored version from tbl_version and compares it field by field with CDbSchema::DB_VERSION. For
 * an older database it builds a CDbM2M1B11 and calls its Do, which passes through each parent's Do
 * down to CDbCompatibleBase::Do (base schema and seed rows) and then runs each InnerDo on the way
 * back up, 2.1.0 first. The first failure stops the chain and is kept in m_nChainResult.
 * UpdateDbVersion, called after DoCompatible, writes the new version only when the code was newer
 * and the chain succeeded.
 */
#include "mc/db/mc_dbcompat.h"

#include "common/api_log.h"
#include "common/common_passwordhash.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_dbschema.h"
#include "util/api_util.h"

#include <cstdio>
#include <initializer_list>
#include <map>

namespace {

// Runs one statement without results: 0, or the statement's code.
int Run(IConnection* connection, const std::string& sql)
{
    // The statement is opened on the given connection and run with ExecuteUpdate, whose code is
    // returned unchanged; callers decide whether to keep it or map it to DB_ERR_COMMAND.
    CDbStatementPtr statement(connection, connection->OpenStatement(sql));
    return statement->ExecuteUpdate();
}

// 0 with found set, or the reader's code when the table's columns could not be read.
int HasColumn(IConnection* connection, const char* table, const char* column, bool& found)
{
    // Reset first, so on every error return the caller sees false rather than a value left from an
    // earlier call.
    found = false;
    CDbStatementPtr statement(connection, connection->OpenStatement(std::string("PRAGMA table_info(") + table + ")"));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        return DB_ERR_STATEMENT;
    }
    // The scan stops at the first match; when Next ends the loop, GetError tells a finished scan
    // (DB_OK with found still false) from a failed step.
    while (rows->Next() != 0) {
        if (std::string(rows->GetString("name")) == column) {
            found = true;
            return DB_OK;
        }
    }
    return rows->GetError();
}

// Adds a column that an older database lacks; a database that has it is left alone.
int AddColumn(const char* table, const char* column, const char* alter)
{
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    bool found = false;
    const int read = HasColumn(connection, table, column, found);
    // A read error goes back unchanged, and a column that exists gives DB_OK without the ALTER, so
    // rerunning a step adds nothing: a second run of the 2.1.4 step finds fl_dev_id in tbl_group
    // and returns at once.
    if (read != DB_OK || found) {
        return read;
    }
    // The ALTER runs on its own, outside any transaction opened here.
    const int result = Run(connection, alter);
    if (result != DB_OK) {
        VYM_ERROR("ExecuteUpdate failed(err:%d)", result);
    }
    return result;
}

// Runs the statements in one transaction, all or none: 0, 1000, or the first failing code.
int RunAll(std::initializer_list<const char*> statements)
{
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    // Any return before Commit leaves the transaction uncommitted, which is how a failing
    // statement also drops the ones run before it.
    CDbTransaction transaction(connection);
    for (const char* sql : statements) {
        const int result = Run(connection, sql);
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(err:%d)", result);
            return result;
        }
    }
    // Once every statement has succeeded, the call's result is the commit's code.
    return transaction.Commit();
}

// Logs which version's step failed and passes the code through unchanged, so the chain's caller
// sees the failing step's own code.
int Step(const char* version, int result)
{
    if (result != DB_OK) {
        VYM_ERROR("database upgrade step %s failed(err:%d)", version, result);
    }
    return result;
}

// Inserts a plan template and its week sections (weekdays first to last, the whole day each).
int AddTemplate(IConnection* connection, const std::string& name, int firstDay, int lastDay)
{
    int templateId = 0;
    {
        CDbStatementPtr insert(connection, connection->OpenStatement("INSERT INTO tbl_plantemplate(fl_template_name) "
                                                                     "VALUES($1)"));
        insert->SetString(1, name);
        if (insert->ExecuteUpdate() != DB_OK) {
            return DB_ERR_COMMAND;
        }
        // The new template's row id links the section rows to it.
        templateId = insert->GetLastInsertRowId();
    }
    // firstDay through lastDay inclusive: <allday> with 0 to 6 gets seven sections and <workday>
    // with 1 to 5 gets five. The empty templates pass 1 and 0, so the loop does not run and only
    // their template row is written.
    for (int day = firstDay; day <= lastDay; ++day) {
        CDbStatementPtr section(
            connection, connection->OpenStatement("INSERT INTO tbl_plantemplate_schedule(fl_template_id, "
                                                  "fl_schedule_weekday, fl_schedule_begintime, fl_schedule_endtime)  "
                                                  "VALUES($1, $2, $3, $4)"));
        section->SetLong(1, templateId);
        section->SetLong(2, day);
        section->SetString(3, "00:00:00");
        section->SetString(4, "23:59:59");
        if (section->ExecuteUpdate() != DB_OK) {
            return DB_ERR_COMMAND;
        }
    }
    return DB_OK;
}

}  // namespace

IDBCompatible::~IDBCompatible() = default;

int CDbCompatibleBase::Do()
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    // The base statements and all the seed rows share this transaction; any early return below
    // leaves it uncommitted, so a failed seed also drops this call's schema statements.
    CDbTransaction transaction(connection);
    for (const std::string& sql : CDbSchema::BaseStatements()) {
        if (Run(connection, sql) != DB_OK) {
            return DB_ERR_COMMAND;
        }
    }

    // Seed rows, each only where its key row is missing.
    auto missing = [this](const char* table, const std::string& condition, int& result) {
        // True only when the count succeeded and found no row. A failed count and an existing row
        // both give false, so the count's code is left in result and each seed checks result after
        // its if.
        unsigned count = 0;
        result = GetTableCount(table, count, condition.c_str());
        if (result != DB_OK) {
            VYM_ERROR("GetTableCount fail!");
        }
        return result == DB_OK && count == 0;
    };
    int result = DB_OK;
    // Layout of view ids 1 to 5 in order: view 3, for instance, takes kViewLayouts[2], which is 8.
    static const int kViewLayouts[5] = {0, 2, 8, 12, 14};
    // Each view id is counted on its own, so a database that lacks only view 4 gets just that row.
    for (int id = 1; id <= 5; ++id) {
        if (missing("tbl_view", "fl_view_id=" + std::to_string(id), result)) {
            CDbStatementPtr insert(connection,
                                   connection->OpenStatement("INSERT INTO tbl_view(fl_view_id, fl_view_name, "
                                                             "fl_view_type, fl_view_layout, fl_view_cameras)VALUES($1, "
                                                             "'', $2, $3, '')"));
            insert->SetLong(1, id);
            insert->SetLong(2, 0);
            insert->SetLong(3, kViewLayouts[id - 1]);
            if (insert->ExecuteUpdate() != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return DB_ERR_COMMAND;
            }
        }
        if (result != DB_OK) {
            return result;
        }
    }
    if (missing("tbl_user", "fl_user_name='admin'", result)) {
        CDbStatementPtr insert(connection, connection->OpenStatement("INSERT INTO tbl_user(fl_user_name, "
                                                                     "fl_user_password, fl_user_level) "
                                                                     "VALUES('admin', $1, 0)"));
        // The admin password goes in as CPasswordHash::Make of the initial password, not as the
        // initial password itself.
        insert->SetString(1, CPasswordHash::Make(CPasswordHash::InitialAdminPassword()));
        if (insert->ExecuteUpdate() != DB_OK) {
            return DB_ERR_COMMAND;
        }
    }
    if (result != DB_OK) {
        return result;
    }
    // Only <allday> is looked for. When it exists, none of the ten templates is added; when it is
    // missing, all ten are: <allday>, <workday> and eight with empty names and no sections.
    if (missing("tbl_plantemplate", "fl_template_name='<allday>'", result)) {
        if (AddTemplate(connection, "<allday>", 0, 6) != DB_OK || AddTemplate(connection, "<workday>", 1, 5) != DB_OK) {
            return DB_ERR_COMMAND;
        }
        for (int n = 0; n < 8; ++n) {
            if (AddTemplate(connection, "", 1, 0) != DB_OK) {
                return DB_ERR_COMMAND;
            }
        }
    }
    if (result != DB_OK) {
        return result;
    }
    if (missing("tbl_group", "fl_group_id=0", result) &&
        Run(connection, "INSERT INTO tbl_group(fl_group_id) VALUES(0)") != DB_OK) {
        return DB_ERR_COMMAND;
    }
    if (result != DB_OK) {
        return result;
    }
    // The version row is written once the whole chain has succeeded.
    result = transaction.Commit();
    if (result == DB_OK) {
        VYM_DEBUG("database created(version:%s)", CDbSchema::DB_VERSION);
    }
    return result;
}

// Nothing is undone: a database newer than the code keeps its form and content.
int CDbCompatibleBase::UnDo()
{
    return DB_OK;
}

int CDbM2M1B0::Do()
{
    VYM_DEBUG("call CDbM2M1B0::Do");
    // A base failure is logged as step base, and the 2.1.0 step is not tried.
    const int result = CDbCompatibleBase::Do();
    return result != DB_OK ? Step("base", result) : Step("2.1.0", InnerDo());
}

int CDbM2M1B0::UnDo()
{
    VYM_DEBUG("call CDbM2M1B0::UnDo");
    InnerUnDo();
    return CDbCompatibleBase::UnDo();
}

int CDbM2M1B0::InnerUnDo() const
{
    return DB_OK;
}

// Copies the panes of every TV-wall window into tbl_tvwallscreen (windows that have panes already
// are skipped).
int CDbM2M1B0::InnerDo() const
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    // The table creation, the pane copy and the trigger share this transaction; a failure anywhere
    // leaves all three uncommitted.
    CDbTransaction transaction(connection);
    if (Run(connection, CDbSchema::CREATE_TVWALLSCREEN) != DB_OK) {
        return DB_ERR_COMMAND;
    }

    struct Window {
        int wallId;
        int windowId;
        int layout;
    };
    // Keyed by wall id in the high 32 bits and window id in the low 32: wall 2, window 5 gives
    // 0x0000000200000005. Rows repeating a wall and window collapse into the last one read, and
    // the loop below visits windows in wall order, then window order.
    std::map<unsigned long long, Window> windows;
    {
        CDbStatementPtr select(connection, connection->OpenStatement("SELECT * FROM tbl_tvwall_param"));
        CDbRecordSetPtr rows(select.get(), select->ExecuteQuery());
        if (!rows) {
            VYM_ERROR("ExecuteQuery faild");
            return DB_ERR_COMMAND;
        }
        while (rows->Next() != 0) {
            const Window window{rows->GetLong("fl_tvwall_id"), rows->GetLong("fl_tvwparam_wid"),
                                rows->GetLong("fl_tvwparam_layout")};
            const unsigned long long key =
                (static_cast<unsigned long long>(static_cast<unsigned>(window.wallId)) << 32) |
                static_cast<unsigned>(window.windowId);
            windows[key] = window;
        }
        // Next returning 0 ends the loop both after the last row and on a failed step; GetError
        // tells them apart.
        if (rows->GetError() != DB_OK) {
            return rows->GetError();
        }
    }

    // A window with any pane row keeps exactly the rows it has, so a rerun inserts nothing for it.
    for (const auto& item : windows) {
        const Window& window = item.second;
        {
            CDbStatementPtr count(connection, connection->OpenStatement("SELECT COUNT(*) FROM tbl_tvwallscreen WHERE "
                                                                        "fl_tvwall_id=$1 AND fl_tvwall_wid=$2"));
            count->SetLong(1, window.wallId);
            count->SetLong(2, window.windowId);
            CDbRecordSetPtr rows(count.get(), count->ExecuteQuery());
            // COUNT(*) gives one row when the query works; no row means the query failed.
            if (!rows || rows->Next() == 0) {
                return DB_ERR_STATEMENT;
            }
            if (rows->GetLong(0) > 0) {
                continue;
            }
        }
        // Pane ids run from 0 to one less than the layout's window count; a count of 0 or less
        // adds no rows for the window.
        const int panes = CCommonUtil::GetWndCountByViewLayout(window.layout);
        for (int pane = 0; pane < panes; ++pane) {
            CDbStatementPtr insert(
                connection,
                connection->OpenStatement("INSERT INTO tbl_tvwallscreen(fl_tvwall_id, fl_tvwall_wid, "
                                          "fl_tvwall_screen_id, fl_group_id, fl_dev_id, fl_stream_type)  VALUES($1, "
                                          "$2, $3, $4, $5, $6)"));
            insert->SetLong(1, window.wallId);
            insert->SetLong(2, window.windowId);
            insert->SetLong(3, pane);
            insert->SetLong(4, -1);
            insert->SetLong(5, -1);
            insert->SetLong(6, 0);
            const int result = insert->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return result;
            }
        }
    }
    // The trigger is created after the copy, so the pane inserts above run before it exists.
    if (Run(connection, CDbSchema::CREATE_TRG_TVWALLWND) != DB_OK) {
        return DB_ERR_COMMAND;
    }
    const int result = transaction.Commit();
    if (result == DB_OK) {
        VYM_DEBUG("database upgrade to v2.1.0 succeed");
    }
    return result;
}

int CDbM2M1B1::Do()
{
    VYM_DEBUG("call CDbM2M1B1::Do");
    const int result = CDbM2M1B0::Do();
    // From here up, a parent's failure is returned without another log line, since Step already
    // logged it at the step that failed.
    return result != DB_OK ? result : Step("2.1.1", InnerDo());
}

int CDbM2M1B1::UnDo()
{
    return CDbM2M1B0::UnDo();
}

int CDbM2M1B1::InnerDo() const
{
    return AddColumn("tbl_tvwall_param", "fl_tvwall_splice_id",
                     "ALTER TABLE tbl_tvwall_param ADD COLUMN fl_tvwall_splice_id INTEGER NOT NULL DEFAULT(-1);");
}

int CDbM2M1B2::Do()
{
    VYM_DEBUG("call CDbM2M1B2::Do");
    const int result = CDbM2M1B1::Do();
    return result != DB_OK ? result : Step("2.1.2", InnerDo());
}

int CDbM2M1B2::UnDo()
{
    return CDbM2M1B1::UnDo();
}

int CDbM2M1B2::InnerDo() const
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    // Rows whose splice id is null get -1; a rerun finds no such rows and changes nothing.
    return Run(connection, "UPDATE tbl_tvwall_param SET fl_tvwall_splice_id=-1 WHERE fl_tvwall_splice_id is null");
}

int CDbM2M1B3::Do()
{
    const int result = CDbM2M1B2::Do();
    return result != DB_OK ? result : Step("2.1.3", InnerDo());
}

int CDbM2M1B3::UnDo()
{
    return CDbM2M1B2::UnDo();
}

int CDbM2M1B3::InnerDo() const
{
    const int result = RunAll(
        {CDbSchema::CREATE_LINKTVWALL, CDbSchema::CREATE_TRG_DEVICE_LINKTVWALL, CDbSchema::CREATE_TRG_ALARMLINK});
    if (result == DB_OK) {
        VYM_DEBUG("database upgrade to v2.1.3 succeed");
    }
    // Every RunAll failure except DB_ERR_NO_DATABASE, a failed commit included, comes back as
    // DB_ERR_COMMAND.
    return result == DB_OK || result == DB_ERR_NO_DATABASE ? result : DB_ERR_COMMAND;
}

int CDbM2M1B4::Do()
{
    const int result = CDbM2M1B3::Do();
    return result != DB_OK ? result : Step("2.1.4", InnerDo());
}

int CDbM2M1B4::UnDo()
{
    return CDbM2M1B3::UnDo();
}

int CDbM2M1B4::InnerDo() const
{
    return AddColumn("tbl_group", "fl_dev_id",
                     "ALTER TABLE tbl_group ADD COLUMN fl_dev_id INTEGER NOT NULL DEFAULT(-1);");
}

int CDbM2M1B5::Do()
{
    const int result = CDbM2M1B4::Do();
    return result != DB_OK ? result : Step("2.1.5", InnerDo());
}

int CDbM2M1B5::UnDo()
{
    return CDbM2M1B4::UnDo();
}

// The custom split layouts and their windows; seeded only into an empty table.
int CDbM2M1B5::InnerDo() const
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    CDbTransaction transaction(connection);
    if (Run(connection, CDbSchema::CREATE_CUSTOMSPLIT_PARAM) != DB_OK ||
        Run(connection, CDbSchema::CREATE_CUSTOMSPLIT_SCREEN) != DB_OK) {
        return DB_ERR_COMMAND;
    }
    bool seeded = false;
    {
        CDbStatementPtr select(connection, connection->OpenStatement("SELECT * from tbl_customsplit_param"));
        CDbRecordSetPtr rows(select.get(), select->ExecuteQuery());
        if (!rows) {
            VYM_ERROR("ExecuteQuery faild");
            return DB_ERR_COMMAND;
        }
        // Only the first row is read: a single row of any kind counts as seeded. Such a table is
        // left as it is, and only the two CREATE statements are committed.
        seeded = rows->Next() != 0;
        if (rows->GetError() != DB_OK) {
            return rows->GetError();
        }
    }
    if (seeded) {
        return transaction.Commit();
    }
    // Five layouts, n from 3 to 7, each named by n as text, with n rows by n columns and n*n
    // windows: n = 4 gives "4", 4 by 4 and 16.
    for (int n = 3; n <= 7; ++n) {
        int layoutId = 0;
        {
            CDbStatementPtr insert(connection, connection->OpenStatement(
                                                   "INSERT INTO tbl_customsplit_param(fl_customsplit_name, "
                                                   "fl_splitrow, fl_splitcol, fl_splitnum)  VALUES($1, $2, $3, $4)"));
            insert->SetString(1, std::to_string(n));
            insert->SetLong(2, n);
            insert->SetLong(3, n);
            insert->SetLong(4, n * n);
            const int result = insert->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return result;
            }
            layoutId = insert->GetLastInsertRowId();
        }
        // One cell statement per layout, bound again for each of its 64 rows. Every layout gets 64
        // cells with split id -1 whatever its n*n, so 320 cell rows in all.
        CDbStatementPtr cell(connection, connection->OpenStatement("INSERT INTO tbl_customsplit_screen("
                                                                   "fl_customsplit_id, fl_winid, fl_splitid)  "
                                                                   "VALUES($1, $2, $3)"));
        for (int window = 0; window < 64; ++window) {
            cell->SetLong(1, layoutId);
            cell->SetLong(2, window);
            cell->SetLong(3, -1);
            const int result = cell->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return result;
            }
        }
    }
    return transaction.Commit();
}

int CDbM2M1B6::Do()
{
    const int result = CDbM2M1B5::Do();
    return result != DB_OK ? result : Step("2.1.6", InnerDo());
}

int CDbM2M1B6::UnDo()
{
    return CDbM2M1B5::UnDo();
}

int CDbM2M1B6::InnerDo() const
{
    // Existing views read an empty stream text from the column default.
    return AddColumn("tbl_view", "fl_view_stream",
                     "ALTER TABLE tbl_view ADD COLUMN fl_view_stream VARCHAR(512) NOT NULL DEFAULT('');");
}

int CDbM2M1B7::Do()
{
    const int result = CDbM2M1B6::Do();
    return result != DB_OK ? result : Step("2.1.7", InnerDo());
}

int CDbM2M1B7::UnDo()
{
    return CDbM2M1B6::UnDo();
}

int CDbM2M1B7::InnerDo() const
{
    return AddColumn("tbl_view", "fl_view_regcode",
                     "ALTER TABLE tbl_view ADD COLUMN fl_view_regcode VARCHAR(2048) NOT NULL DEFAULT('');");
}

int CDbM2M1B8::Do()
{
    const int result = CDbM2M1B7::Do();
    return result != DB_OK ? result : Step("2.1.8", InnerDo());
}

int CDbM2M1B8::UnDo()
{
    return CDbM2M1B7::UnDo();
}

// The alarm description keeps its INTEGER declaration: SQLite has no way to change a column's.
int CDbM2M1B8::InnerDo() const
{
    return AddColumn("tbl_alarmlink", "fl_inputswitch_name",
                     "ALTER TABLE tbl_alarmlink ADD COLUMN fl_inputswitch_name VARCHAR(64) NOT NULL DEFAULT('');");
}

int CDbM2M1B9::Do()
{
    const int result = CDbM2M1B8::Do();
    return result != DB_OK ? result : Step("2.1.9", InnerDo());
}

int CDbM2M1B9::UnDo()
{
    return CDbM2M1B8::UnDo();
}

namespace {

// Bits of the database header's user version: the forms of stored data that a step has converted,
// recorded in the same transaction as the conversion itself.
constexpr int kFormDevicePasswordsScrambled = 0x1;

// Writes the version row (inserted when the table has none).
int WriteVersion(IConnection* connection, const char* version)
{
    // COUNT decides between insert and update: an empty table gets one row; otherwise the UPDATE,
    // which has no WHERE, sets every row to the version.
    unsigned long long rows = 0;
    {
        CDbStatementPtr count(connection, connection->OpenStatement("SELECT COUNT(*) FROM tbl_version"));
        CDbRecordSetPtr result(count.get(), count->ExecuteQuery());
        if (!result || result->Next() == 0) {
            return DB_ERR_COMMAND;
        }
        rows = result->GetBigint(0);
    }
    CDbStatementPtr statement(connection,
                              connection->OpenStatement(rows == 0 ? "INSERT INTO tbl_version(fl_db_version) VALUES($1)"
                                                                  : "UPDATE tbl_version SET fl_db_version=$1"));
    statement->SetString(1, version);
    return statement->ExecuteUpdate() == DB_OK ? DB_OK : DB_ERR_COMMAND;
}

}  // namespace

// Scrambles the device passwords that older versions kept in clear. The rows and the mark that
// records the change are written in one transaction, so a password is never scrambled twice.
int CDbM2M1B9::InnerDo() const
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    CDbTransaction transaction(connection);
    // user_version is read inside the transaction that will also set the bit, so the check and the
    // conversion belong to one commit.
    int forms = 0;
    {
        CDbStatementPtr pragma(connection, connection->OpenStatement("PRAGMA user_version"));
        CDbRecordSetPtr rows(pragma.get(), pragma->ExecuteQuery());
        if (!rows || rows->Next() == 0) {
            return DB_ERR_COMMAND;
        }
        forms = rows->GetLong(0);
    }
    // The bit is set: the passwords were converted earlier, and nothing is written.
    if ((forms & kFormDevicePasswordsScrambled) != 0) {
        return DB_OK;
    }
    // All passwords are read before any is updated, so the SELECT is closed before the UPDATEs
    // run; keyed by device id, a repeated id keeps the last row read.
    std::map<int, std::string> passwords;
    {
        CDbStatementPtr select(connection,
                               connection->OpenStatement("SELECT fl_dev_id, fl_dev_loginpswd FROM tbl_device"));
        CDbRecordSetPtr rows(select.get(), select->ExecuteQuery());
        if (!rows) {
            return DB_ERR_COMMAND;
        }
        while (rows->Next() != 0) {
            passwords[rows->GetLong(0)] = rows->GetString(1);
        }
        if (rows->GetError() != DB_OK) {
            return rows->GetError();
        }
    }
    for (const auto& entry : passwords) {
        std::string scrambled;
        // A nonzero code from EncryptForStorage is a failure; the row then gets Encrypt of an
        // empty string in place of its old value.
        if (CCommonUtil::EncryptForStorage(entry.second, scrambled) != 0) {
            // Such a password could never be used to log in; it is not kept in clear either.
            VYM_ERROR("device(id:%d) password cannot be kept: cleared", entry.first);
            CCommonUtil::Encrypt(std::string(), scrambled);
        }
        CDbStatementPtr update(
            connection, connection->OpenStatement("UPDATE tbl_device SET fl_dev_loginpswd=$1 WHERE fl_dev_id=$2"));
        update->SetString(1, scrambled);
        update->SetLong(2, entry.first);
        if (update->ExecuteUpdate() != DB_OK) {
            return DB_ERR_COMMAND;
        }
    }
    // The bit is or-ed into the value read, so other bits are kept: a user_version of 4 becomes 5.
    // Set before Commit, it lands with the rows or not at all.
    if (Run(connection, "PRAGMA user_version=" + std::to_string(forms | kFormDevicePasswordsScrambled)) != DB_OK) {
        return DB_ERR_COMMAND;
    }
    return transaction.Commit();
}

int CDbM2M1B10::Do()
{
    const int result = CDbM2M1B9::Do();
    return result != DB_OK ? result : Step("2.1.10", InnerDo());
}

int CDbM2M1B10::UnDo()
{
    return CDbM2M1B9::UnDo();
}

// Link records of alarms purged before this step are orphans already: they go now, so that no
// new alarm under a reused id inherits them.
int CDbM2M1B10::InnerDo() const
{
    // The two indexes and the trigger are created first, in the same transaction as the delete.
    return RunAll({CDbSchema::CREATE_IDX_LINKRECORD_ALARM, CDbSchema::CREATE_IDX_ALARM_TIME,
                   CDbSchema::CREATE_TRG_ALARM,
                   "DELETE FROM tbl_linkrecord WHERE fl_alarm_id NOT IN (SELECT fl_alarm_id FROM tbl_alarm)"});
}

int CDbM2M1B11::Do()
{
    const int result = CDbM2M1B10::Do();
    return result != DB_OK ? result : Step("2.1.11", InnerDo());
}

int CDbM2M1B11::UnDo()
{
    return CDbM2M1B10::UnDo();
}

int CDbM2M1B11::InnerDo() const
{
    return RunAll({CDbSchema::CREATE_IDX_LOG_TIME});
}

CDbCompatible::CDbCompatible() = default;

CDbCompatible::~CDbCompatible() = default;

// sscanf needs only the major number: a missing minor or build stays 0, and null or non-numeric
// text gives 0. Each field is masked to its width, so a major of 256 reads as 0. Example: "2.1.11"
// packs as 2 | 1<<8 | 11<<16 = 0x000B0102.
unsigned int CDbCompatible::PackVersion(const char* text)
{
    int major = 0;
    int minor = 0;
    int build = 0;
    if (text == nullptr || std::sscanf(text, "%d.%d.%d", &major, &minor, &build) < 1) {
        return 0;
    }
    return (static_cast<unsigned>(major) & 0xFFu) | ((static_cast<unsigned>(minor) & 0xFFu) << 8) |
           ((static_cast<unsigned>(build) & 0xFFFFu) << 16);
}

// ReadDbVersion's error code is dropped, so a failed read counts as version 0.
unsigned int CDbCompatible::GetDbVersion() const
{
    unsigned int version = 0;
    ReadDbVersion(version);
    return version;
}

int CDbCompatible::ReadDbVersion(unsigned int& version) const
{
    version = 0;
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr select(connection, connection->OpenStatement("SELECT * from tbl_version"));
    CDbRecordSetPtr rows(select.get(), select->ExecuteQuery());
    // A query that cannot run, as when tbl_version is absent, counts as version 0 with DB_OK, so
    // such a database gets the whole chain.
    if (!rows) {
        return DB_OK;  // no version table: the oldest form
    }
    // A table with no row also gives version 0; the code is DB_OK unless the step failed.
    if (rows->Next() == 0) {
        return rows->GetError();
    }
    version = PackVersion(rows->GetString("fl_db_version"));
    return DB_OK;
}

// Fields are compared from major to build, and the first difference is returned, so a major
// difference decides whatever the builds are. A code of 2.1.11 against a stored 2.1.9 gives 11 - 9
// = 2; a stored 0 gives the code's major.
int CDbCompatible::CompareVersion() const
{
    const unsigned int code = PackVersion(CDbSchema::DB_VERSION);
    const unsigned int stored = GetDbVersion();
    const int differences[3] = {
        static_cast<int>(code & 0xFFu) - static_cast<int>(stored & 0xFFu),
        static_cast<int>((code >> 8) & 0xFFu) - static_cast<int>((stored >> 8) & 0xFFu),
        static_cast<int>(code >> 16) - static_cast<int>(stored >> 16),
    };
    for (int difference : differences) {
        if (difference != 0) {
            return difference;
        }
    }
    return 0;
}

int CDbCompatible::DoCompatible()
{
    // A version that could not be read is no reason to run steps meant for older databases.
    unsigned int stored = 0;
    const int read = ReadDbVersion(stored);
    if (read != DB_OK) {
        VYM_ERROR("database version unreadable(err:%d): no upgrade", read);
        m_nDirection = 0;
        return read;
    }
    // m_nDirection keeps the outcome for UpdateDbVersion: positive runs the chain, negative runs
    // UnDo.
    m_nDirection = CompareVersion();
    if (m_nDirection == 0) {
        return DB_OK;
    }
    // The newest step each time: its Do runs every stage from the base up, so the chain is the
    // same whatever the stored version.
    m_pCompatible = std::make_unique<CDbM2M1B11>();
    if (m_nDirection > 0) {
        m_nChainResult = m_pCompatible->Do();
        return m_nChainResult;
    }
    // This path leaves m_nChainResult untouched and returns the base's DB_OK.
    return m_pCompatible->UnDo();
}

// Reads what DoCompatible left, so it must follow it; before any DoCompatible both members are 0
// and nothing is written.
int CDbCompatible::UpdateDbVersion() const
{
    if (m_nDirection < 0) {
        VYM_WARN("database version is newer than %s: left unchanged", CDbSchema::DB_VERSION);
        return DB_OK;
    }
    if (m_nDirection == 0) {
        return DB_OK;
    }
    // A failed step keeps the old version, and its code is returned again here.
    if (m_nChainResult != DB_OK) {
        VYM_ERROR("database upgrade failed(err:%d): version left unchanged", m_nChainResult);
        return m_nChainResult;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    return WriteVersion(connection, CDbSchema::DB_VERSION);
}
