/*
 * Implements the DbTest helpers that run SQL on the program's shared connection from
 * CDbDriverManager and turn the schema and every table's rows into plain text, so two states of a
 * database can be compared as strings. SetUp and TearDown release the shared connection so no
 * connection carries over between tests. ExecOnFile works on its own sqlite3 handle instead, and
 * LoadFixture uses it to write the database file from a dump once the shared connection is
 * released.
 */
#include "db_test_env.h"

#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "db/db_sqlite3connection.h"
#include "mc/db/mc_manager.h"

#include <QFile>

#include <sqlite3.h>

void DbTest::SetUp()
{
    AppDirTest::SetUp();
    // Releasing after the base SetUp keeps a connection from an earlier test out of this test's
    // folder.
    CDbDriverManager::ReleaseConnection();
}

void DbTest::TearDown()
{
    // Mirrors SetUp: the connection goes first, then the base fixture.
    CDbDriverManager::ReleaseConnection();
    AppDirTest::TearDown();
}

int DbTest::Exec(const std::string& sql) const
{
    // The cast reaches ExecuteCommand, which is not on IConnection, so this relies on the shared
    // connection being the SQLite driver.
    return static_cast<CSqlite3Connection*>(CDbDriverManager::GetConnection())->ExecuteCommand(sql);
}

long long DbTest::QueryInt(const std::string& sql) const
{
    IConnection* connection = CDbDriverManager::GetConnection();
    CDbStatementPtr statement(connection, connection->OpenStatement(sql));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    // A null record set and an empty result both give -1, so a stored -1 looks the same as no row.
    if (!rows || rows->Next() == 0) {
        return -1;
    }
    return static_cast<long long>(rows->GetBigint(0));
}

std::string DbTest::QueryText(const std::string& sql) const
{
    IConnection* connection = CDbDriverManager::GetConnection();
    CDbStatementPtr statement(connection, connection->OpenStatement(sql));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows || rows->Next() == 0) {
        return "<none>";
    }
    return rows->GetString(0);
}

namespace {

// Lists sqlite_master entries of one type sorted by name, so the signatures built from it do not
// depend on creation order.
std::vector<std::string> Names(const std::string& type)
{
    std::vector<std::string> names;
    IConnection* connection = CDbDriverManager::GetConnection();
    CDbStatementPtr statement(connection, connection->OpenStatement("SELECT name FROM sqlite_master WHERE type='" +
                                                                    type + "' ORDER BY name"));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    while (rows && rows->Next() != 0) {
        names.emplace_back(rows->GetString(0));
    }
    return names;
}

// Reads every row as text, each of the first columns values followed by '|' and each row ended by
// a newline; two rows "a","b" and "c","d" give "a|b|\nc|d|\n".
std::string Rows(const std::string& sql, int columns)
{
    std::string out;
    IConnection* connection = CDbDriverManager::GetConnection();
    CDbStatementPtr statement(connection, connection->OpenStatement(sql));
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    while (rows && rows->Next() != 0) {
        for (int i = 0; i < columns; ++i) {
            out += rows->GetString(i);
            out += '|';
        }
        out += '\n';
    }
    return out;
}

}  // namespace

std::string DbTest::SchemaSignature() const
{
    std::string signature;
    for (const std::string& table : Names("table")) {
        // Per table, each column's name, type, not-null flag and default, ordered by column name,
        // so equal structures give equal text.
        signature +=
            table + ":\n" +
            Rows("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info('" + table + "') ORDER BY name", 4);
    }
    for (const std::string& trigger : Names("trigger")) {
        signature += "trigger " + trigger + "\n";
    }
    for (const std::string& index : Names("index")) {
        signature += "index " + index + "\n";
    }
    return signature;
}

std::string DbTest::ContentSignature() const
{
    std::string signature;
    for (const std::string& table : Names("table")) {
        // The column count is read first because Rows needs to know how many values to print per
        // row.
        const long long columns = QueryInt("SELECT COUNT(*) FROM pragma_table_info('" + table + "')");
        signature += table + ":\n" + Rows("SELECT * FROM " + table + " ORDER BY 1, 2, 3", static_cast<int>(columns));
    }
    return signature;
}

bool ExecOnFile(const QString& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // The && skips sqlite3_exec when the open fails; sqlite3_exec runs every statement in the text
    // in turn.
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed whatever happened, since sqlite3_open can hand back a handle even when it fails.
    sqlite3_close(db);
    return ok;
}

void DbTest::LoadFixture(const char* name, const std::map<std::string, std::string>& markers) const
{
    QByteArray dump = ReadFileBytes(QStringLiteral(VYM_DB_FIXTURES "/") + name);
    // A missing or empty fixture stops the test here instead of building an empty database.
    ASSERT_FALSE(dump.isEmpty()) << name;
    for (const auto& marker : markers) {
        // QByteArray::replace changes every occurrence of the marker, not only the first.
        dump.replace(QByteArray::fromStdString("@" + marker.first + "@"), QByteArray::fromStdString(marker.second));
    }
    // The shared connection is released before the file is removed, so the dump builds a new file
    // instead of landing on the open database.
    CDbDriverManager::ReleaseConnection();
    QFile::remove(DbPath());
    ASSERT_TRUE(ExecOnFile(DbPath(), dump.toStdString()));
}
