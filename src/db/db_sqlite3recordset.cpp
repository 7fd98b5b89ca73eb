/*
 * Reads the rows of a statement it does not own, one step at a time, sending each step through the
 * work budget when one is given. A column is read by index or by name. A name is looked up in the
 * column names, which are read once and cached. An unknown name, a bad index or a missing
 * statement yields 0, 0.0 or "".
 */
#include "db/db_sqlite3recordset.h"

#include "common/api_log.h"
#include "db/db_sqlite3workbudget.h"

#include <sqlite3.h>

CSqlite3RecordSet::CSqlite3RecordSet(sqlite3* db, sqlite3_stmt* statement, CSqlite3WorkBudget* budget)
    : m_pDb(db), m_pStmt(statement), m_pBudget(budget)
{
    // Only the error is recorded. With no statement, Next returns 0 at once and every getter
    // yields its zero value.
    if (m_pDb == nullptr || m_pStmt == nullptr) {
        VYM_ERROR("invalid param");
        m_nError = DB_ERR_STATEMENT;
    }
}

// The statement stays with its owner.
CSqlite3RecordSet::~CSqlite3RecordSet() = default;

int CSqlite3RecordSet::Next()
{
    if (m_pStmt == nullptr) {
        return 0;
    }
    // Any result other than SQLITE_ROW or SQLITE_DONE ends the rows and is kept as
    // DB_ERR_STATEMENT for GetError.
    const int result = m_pBudget != nullptr ? m_pBudget->Step(m_pStmt) : sqlite3_step(m_pStmt);
    if (result == SQLITE_ROW) {
        ++m_nRowIndex;
        return 1;
    }
    if (result != SQLITE_DONE) {
        VYM_ERROR("sqlite3_step failed : %s", sqlite3_errmsg(m_pDb));
        m_nError = DB_ERR_STATEMENT;
    }
    return 0;
}

int CSqlite3RecordSet::IsFirst()
{
    // The index starts at -1, so this is 0 before any Next and 1 after the first row. It stays 1
    // when the second Next finds no row, because the index only grows on a row.
    return m_nRowIndex == 0 ? 1 : 0;
}

int CSqlite3RecordSet::IsLast()
{
    VYM_ERROR("function not yet implemented for SQLite3");
    return 0;
}

bool CSqlite3RecordSet::IsReadable(int index) const
{
    // With 3 result columns, indexes 0 to 2 pass; -1 (an unknown name) or 3 reads as zero.
    return m_pStmt != nullptr && index >= 0 && index < static_cast<int>(Names().size());
}

const std::vector<std::string>& CSqlite3RecordSet::Names() const
{
    if (!m_bNamesRead && m_pStmt != nullptr) {
        const int count = sqlite3_column_count(m_pStmt);
        m_oNames.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const char* column = sqlite3_column_name(m_pStmt, i);
            m_oNames.emplace_back(column != nullptr ? column : "");
        }
        m_bNamesRead = true;
    }
    return m_oNames;
}

int CSqlite3RecordSet::GetBoolean(int index)
{
    return GetLong(index);
}

int CSqlite3RecordSet::GetBoolean(const std::string& name)
{
    return GetBoolean(FindColumn(name));
}

int CSqlite3RecordSet::GetLong(int index)
{
    return IsReadable(index) ? sqlite3_column_int(m_pStmt, index) : 0;
}

int CSqlite3RecordSet::GetLong(const std::string& name)
{
    return GetLong(FindColumn(name));
}

double CSqlite3RecordSet::GetDouble(int index)
{
    return IsReadable(index) ? sqlite3_column_double(m_pStmt, index) : 0.0;
}

double CSqlite3RecordSet::GetDouble(const std::string& name)
{
    return GetDouble(FindColumn(name));
}

unsigned long long CSqlite3RecordSet::GetBigint(int index)
{
    // The signed 64-bit value is cast, so a stored -1 comes back as the largest unsigned value.
    return IsReadable(index) ? static_cast<unsigned long long>(sqlite3_column_int64(m_pStmt, index)) : 0ULL;
}

unsigned long long CSqlite3RecordSet::GetBigint(const std::string& name)
{
    return GetBigint(FindColumn(name));
}

const char* CSqlite3RecordSet::GetString(int index)
{
    const unsigned char* text = IsReadable(index) ? sqlite3_column_text(m_pStmt, index) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

const char* CSqlite3RecordSet::GetString(const std::string& name)
{
    return GetString(FindColumn(name));
}

int CSqlite3RecordSet::GetError()
{
    return m_nError;
}

int CSqlite3RecordSet::FindColumn(const std::string& name) const
{
    const std::vector<std::string>& names = Names();
    // Linear and case-sensitive; with duplicate names the earliest column wins.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
