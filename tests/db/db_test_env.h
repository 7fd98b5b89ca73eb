#pragma once

#include "support/vym_test_env.h"

#include <map>
#include <string>
#include <vector>

struct sqlite3;

// A fresh program folder with its own database: the shared connection is opened through the
// program's own code path and closed after each test.
class DbTest : public AppDirTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString DbPath() const { return AppPath("zozo2.vi"); }
    // Runs one or more statements on the shared connection; 0 or the access layer's code.
    int Exec(const std::string& sql) const;
    // First column of the first row, or -1 when the query yields no row.
    long long QueryInt(const std::string& sql) const;
    std::string QueryText(const std::string& sql) const;
    // Every table with its columns (name, type, not null, default) and every trigger name.
    std::string SchemaSignature() const;
    // Every row of every table.
    std::string ContentSignature() const;
    // Writes "zozo2.vi" from an SQL dump of tests/db/fixtures, replacing "@KEY@" markers.
    void LoadFixture(const char* name, const std::map<std::string, std::string>& markers) const;
};

// Runs SQL on a private handle of a database file; false on any error.
bool ExecOnFile(const QString& path, const std::string& sql);
