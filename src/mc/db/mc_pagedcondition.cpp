#include "mc/db/mc_pagedcondition.h"

#include "common/api_log.h"
#include "db/db_scoped.h"
#include "mc/db/mc_dbmanager.h"

#include <algorithm>

namespace {

// A bound value of a statement: a text or an int.
struct Bound {
    std::string text;
    int number = 0;
    bool isText = false;
};

Bound Text(const std::string& text)
{
    Bound value;
    value.text = text;
    value.isText = true;
    return value;
}

Bound Number(int number)
{
    Bound value;
    value.number = number;
    return value;
}

std::string TextOf(IRecordSet* rows, int column)
{
    const char* text = rows->GetString(column);
    return text != nullptr ? text : "";
}

// Runs a query that may carry the caller's condition, under the read-only authorizer that lets it
// read the table alone, and hands each row to read. 1001 when the statement cannot run, 1003 when a
// row cannot be read.
int Run(IConnection* connection, const std::string& table, const std::string& sql, const std::vector<Bound>& values,
        const std::function<void(IRecordSet*)>& read)
{
    CDbStatementPtr statement(connection, connection->OpenQueryStatement(sql, {table}));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_COMMAND;
    }
    for (std::size_t n = 0; n < values.size(); ++n) {
        const int index = static_cast<int>(n) + 1;
        if (values[n].isText) {
            statement->SetString(index, values[n].text);
        } else {
            statement->SetLong(index, values[n].number);
        }
    }
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery failed");
        return DB_ERR_COMMAND;
    }
    while (rows->Next() != 0) {
        read(rows.get());
    }
    if (rows->GetError() != DB_OK) {
        VYM_ERROR("reading table(%s) failed", table.c_str());
        return rows->GetError();
    }
    return DB_OK;
}

// The first row's first column as a number (0 without a row or for NULL).
int RunCount(IConnection* connection, const std::string& table, const std::string& sql,
             const std::vector<Bound>& values, long long& count)
{
    count = 0;
    return Run(connection, table, sql, values, [&](IRecordSet* rows) { count = rows->GetBigint(0); });
}

// (time, id) pairs compare as SQLite compares the texts (bytes) and then the ids.
bool Older(const std::string& time, int id, const std::string& otherTime, int otherId)
{
    const int order = time.compare(otherTime);
    return order < 0 || (order == 0 && id < otherId);
}

}  // namespace

CPagedCondition::CPagedCondition(const char* table, const char* timeColumn, const char* idColumn)
    : m_strTable(table),
      m_strTime(timeColumn),
      m_strId(idColumn),
      m_strOrder(std::string(" ORDER BY ") + timeColumn + " DESC, " + idColumn + " DESC")
{}

std::string CPagedCondition::Where(const char* keyTerm) const
{
    std::string where;
    if (!m_strCondition.empty()) {
        // On lines of its own and in parentheses: a condition that ends in a line comment or an
        // OR cannot take the key, the order or the page limit with it.
        where = " WHERE (\n" + m_strCondition + "\n)";
    }
    if (keyTerm != nullptr) {
        where += where.empty() ? " WHERE " : " AND ";
        where += keyTerm;
    }
    return where;
}

std::string CPagedCondition::Order(bool newestFirst) const
{
    return newestFirst ? m_strOrder : " ORDER BY " + m_strTime + " ASC, " + m_strId + " ASC";
}

std::string CPagedCondition::SelectText(bool paged, int offset, unsigned count) const
{
    std::scoped_lock lock(m_oMutex);
    std::string sql = "SELECT * FROM " + m_strTable + " " + Where(nullptr) + m_strOrder;
    if (paged && count > 0) {
        sql += " LIMIT " + std::to_string(count) + " OFFSET " + std::to_string(offset);
    }
    return sql;
}

void CPagedCondition::Forget()
{
    m_bWalked = false;
    m_bStrides = false;
    m_bPlainOnly = false;
    m_nTotal = -1;
    m_nMaxId = 0;
    m_oMarks.clear();
}

void CPagedCondition::Remember(long long offset, const std::string& time, int id, bool sparse)
{
    auto at = std::lower_bound(m_oMarks.begin(), m_oMarks.end(), offset,
                               [](const Mark& mark, long long value) { return mark.offset < value; });
    if (at != m_oMarks.end() && at->offset == offset) {
        at->sparse = at->sparse || sparse;
        return;
    }
    if (!sparse && m_oMarks.size() >= kMaxMarks) {
        m_oMarks.erase(std::remove_if(m_oMarks.begin(), m_oMarks.end(), [](const Mark& mark) { return !mark.sparse; }),
                       m_oMarks.end());
        at = std::lower_bound(m_oMarks.begin(), m_oMarks.end(), offset,
                              [](const Mark& mark, long long value) { return mark.offset < value; });
    }
    m_oMarks.insert(at, Mark{offset, time, id, sparse});
}

int CPagedCondition::Walk(IConnection* connection)
{
    Forget();
    long long maxId = 0;
    int result = RunCount(connection, m_strTable, "SELECT MAX(" + m_strId + ") FROM " + m_strTable, {}, maxId);
    if (result != DB_OK) {
        return result;
    }
    m_nMaxId = static_cast<int>(maxId);

    struct Edge {
        std::string time;
        int id = 0;
        std::string type;
        bool found = false;
    };
    // The table's own ends, whatever the condition: two index look-ups.
    const auto readEdge = [&](bool newest, Edge& edge) {
        return Run(connection, m_strTable,
                   "SELECT " + m_strTime + ", " + m_strId + ", typeof(" + m_strTime + ") FROM " + m_strTable +
                       Order(newest) + " LIMIT 1",
                   {}, [&](IRecordSet* rows) {
                       edge.time = TextOf(rows, 0);
                       edge.id = rows->GetLong(1);
                       edge.type = TextOf(rows, 2);
                       edge.found = true;
                   });
    };
    Edge newest;
    Edge oldest;
    if ((result = readEdge(true, newest)) != DB_OK || (result = readEdge(false, oldest)) != DB_OK) {
        return result;
    }
    // NULLs and numbers sort before texts, blobs after them: with texts at both ends every row's
    // time is a text, and keys compare as the index orders them.
    if (!newest.found && m_strCondition.empty()) {
        m_nTotal = 0;
        m_bWalked = true;
        m_bStrides = true;
        return DB_OK;
    }
    const bool texts = newest.found && newest.type == "text" && oldest.type == "text";
    if (!texts || !m_strCondition.empty()) {
        // A caller's condition is counted in one statement under the work budget, as any count;
        // the keys of its strides are found by the far pages that need them.
        long long count = 0;
        result = RunCount(connection, m_strTable, "SELECT COUNT(*) FROM " + m_strTable + Where(nullptr), {}, count);
        if (result != DB_OK) {
            return result;
        }
        m_nTotal = count;
        m_bPlainOnly = !texts;
        m_bWalked = texts;
        return DB_OK;
    }

    // Chunks of kStride rows along the index, from the oldest row up. A chunk starts at all rows
    // from its first row's second on and skips the rows of that second before it: an open index
    // range and an offset, which SQLite steps through without comparing each row with a bound.
    const std::string before =
        "SELECT COUNT(*) FROM " + m_strTable + Where((m_strTime + " = $1 AND " + m_strId + " < $2").c_str());
    const std::string from = Where((m_strTime + " >= $1").c_str());
    const std::string next =
        "SELECT " + m_strTime + ", " + m_strId + " FROM " + m_strTable + from + Order(false) + " LIMIT 1 OFFSET ";
    std::vector<Mark> fromOldest{Mark{0, oldest.time, oldest.id, true}};
    long long at = 0;
    std::string time = oldest.time;
    int id = oldest.id;
    for (;;) {
        long long skipped = 0;
        if ((result = RunCount(connection, m_strTable, before, {Text(time), Number(id)}, skipped)) != DB_OK) {
            return result;
        }
        bool found = false;
        result =
            Run(connection, m_strTable, next + std::to_string(skipped + kStride), {Text(time)}, [&](IRecordSet* rows) {
                time = TextOf(rows, 0);
                id = rows->GetLong(1);
                found = true;
            });
        if (result != DB_OK) {
            return result;
        }
        if (!found) {
            long long rest = 0;
            result = RunCount(connection, m_strTable, "SELECT COUNT(*) FROM " + m_strTable + from, {Text(time)}, rest);
            if (result != DB_OK) {
                return result;
            }
            m_nTotal = at + rest - skipped;
            break;
        }
        at += kStride;
        fromOldest.push_back(Mark{at, time, id, true});
    }
    // Counted from the newest row now that the total is known.
    for (auto mark = fromOldest.rbegin(); mark != fromOldest.rend(); ++mark) {
        Remember(m_nTotal - 1 - mark->offset, mark->time, mark->id, true);
    }
    Remember(0, newest.time, newest.id, true);
    m_bWalked = true;
    m_bStrides = true;
    return DB_OK;
}

int CPagedCondition::WalkTo(IConnection* connection, long long target)
{
    // From the nearest remembered row at or before the target (or the first row) down, one chunk
    // of kStride rows at a time, remembering the row each chunk ends on.
    auto above = std::upper_bound(m_oMarks.begin(), m_oMarks.end(), target,
                                  [](long long value, const Mark& mark) { return value < mark.offset; });
    long long at = 0;
    std::string time;
    int id = 0;
    bool keyed = false;
    if (above != m_oMarks.begin()) {
        const Mark& start = *std::prev(above);
        at = start.offset;
        time = start.time;
        id = start.id;
        keyed = true;
    }
    const std::string before =
        "SELECT COUNT(*) FROM " + m_strTable + Where((m_strTime + " = $1 AND " + m_strId + " > $2").c_str());
    const std::string select = "SELECT " + m_strTime + ", " + m_strId + " FROM " + m_strTable;
    const std::string upTo = select + Where((m_strTime + " <= $1").c_str()) + m_strOrder + " LIMIT 1 OFFSET ";
    while (at + kStride <= target) {
        long long skipped = 0;
        int result = DB_OK;
        if (keyed && (result = RunCount(connection, m_strTable, before, {Text(time), Number(id)}, skipped)) != DB_OK) {
            return result;
        }
        bool found = false;
        const auto read = [&](IRecordSet* rows) {
            time = TextOf(rows, 0);
            id = rows->GetLong(1);
            found = true;
        };
        result =
            keyed ? Run(connection, m_strTable, upTo + std::to_string(skipped + kStride), {Text(time)}, read)
                  : Run(connection, m_strTable,
                        select + Where(nullptr) + m_strOrder + " LIMIT 1 OFFSET " + std::to_string(kStride), {}, read);
        if (result != DB_OK) {
            return result;
        }
        if (!found) {
            break;
        }
        at += kStride;
        keyed = true;
        Remember(at, time, id, true);
    }
    return DB_OK;
}

int CPagedCondition::CountAdded(IConnection* connection, long long added)
{
    if (added > kMaxAdded) {
        Forget();
        return DB_OK;
    }
    // New rows take ids above the largest one; one that did not (or a row added and rolled back)
    // leaves the counts unexplained.
    long long above = 0;
    long long maxId = 0;
    int result = Run(connection, m_strTable,
                     "SELECT COUNT(*), MAX(" + m_strId + ") FROM " + m_strTable + " WHERE " + m_strId + " > $1",
                     {Number(m_nMaxId)}, [&](IRecordSet* rows) {
                         above = rows->GetBigint(0);
                         maxId = rows->GetBigint(1);
                     });
    if (result != DB_OK) {
        return result;
    }
    if (above != added || above == 0) {
        Forget();
        return DB_OK;
    }
    struct Added {
        std::string time;
        int id;
        std::string type;
    };
    std::vector<Added> rows;
    result = Run(connection, m_strTable,
                 "SELECT " + m_strTime + ", " + m_strId + ", typeof(" + m_strTime + ") FROM " + m_strTable +
                     Where((m_strId + " > $1").c_str()),
                 {Number(m_nMaxId)}, [&](IRecordSet* row) {
                     rows.push_back(Added{TextOf(row, 0), row->GetLong(1), TextOf(row, 2)});
                 });
    if (result != DB_OK) {
        return result;
    }
    for (const Added& row : rows) {
        if (row.type != "text") {
            Forget();
            return DB_OK;
        }
        // Every remembered row older than the new one is now one further down.
        for (auto mark = m_oMarks.rbegin(); mark != m_oMarks.rend(); ++mark) {
            if (!Older(mark->time, mark->id, row.time, row.id)) {
                break;
            }
            ++mark->offset;
        }
        ++m_nTotal;
    }
    m_nMaxId = static_cast<int>(maxId);
    return DB_OK;
}

int CPagedCondition::Follow(IConnection* connection)
{
    DbTableChanges now;
    int result = connection->GetTableChanges(m_strTable, now);
    if (result != DB_OK) {
        Forget();
        return result;
    }
    if (m_bWalked || m_bPlainOnly) {
        // A deletion can take any row, and a changed row may leave or join the condition.
        if (now.epoch != m_oSeen.epoch || now.deleted != m_oSeen.deleted ||
            (now.updated != m_oSeen.updated && !m_strCondition.empty())) {
            Forget();
        } else if (now.inserted != m_oSeen.inserted) {
            if (m_bPlainOnly) {
                Forget();
            } else if ((result = CountAdded(connection, static_cast<long long>(now.inserted - m_oSeen.inserted))) !=
                       DB_OK) {
                Forget();
                return result;
            }
        }
    }
    m_oSeen = now;
    return DB_OK;
}

int CPagedCondition::Query(const char* condition, unsigned& count)
{
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    // One snapshot, and no writer of this process in between, from the changes seen to the walk.
    // It only reads: it ends with a commit whatever happened, so it never dooms an outer one.
    CDbTransaction transaction(connection);
    std::scoped_lock lock(m_oMutex);
    m_strCondition = condition != nullptr ? condition : "";
    Forget();
    int result = Follow(connection);
    if (result == DB_OK) {
        result = Walk(connection);
    }
    if (result != DB_OK) {
        Forget();
    } else {
        count = static_cast<unsigned>(m_nTotal);
    }
    transaction.Commit();
    return result;
}

int CPagedCondition::ReadPlain(IConnection* connection, int offset, unsigned count,
                               const std::function<void(IRecordSet*)>& read, long long* rows)
{
    std::string sql = "SELECT * FROM " + m_strTable + " " + Where(nullptr) + m_strOrder;
    if (count > 0) {
        sql += " LIMIT " + std::to_string(count) + " OFFSET " + std::to_string(offset);
    }
    return Run(connection, m_strTable, sql, {}, [&](IRecordSet* row) {
        read(row);
        if (rows != nullptr) {
            ++*rows;
        }
    });
}

int CPagedCondition::ReadPage(int offset, unsigned count, const std::function<void(IRecordSet*)>& read,
                              const std::function<void()>& restart, bool& reversed)
{
    reversed = false;
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed");
        return DB_ERR_NO_DATABASE;
    }
    CDbTransaction transaction(connection);
    std::scoped_lock lock(m_oMutex);
    const int result = ReadPageLocked(connection, offset, count, read, restart, reversed);
    transaction.Commit();
    // A page that cannot be read answers as any failed read of rows.
    return result == DB_ERR_COMMAND ? DB_ERR_STATEMENT : result;
}

int CPagedCondition::ReadPageLocked(IConnection* connection, int offset, unsigned count,
                                    const std::function<void(IRecordSet*)>& read, const std::function<void()>& restart,
                                    bool& reversed)
{
    int result = Follow(connection);
    if (result != DB_OK) {
        return result;
    }
    if (offset < 0 || count == 0) {
        return ReadPlain(connection, offset, count, read, nullptr);
    }
    if (!m_bWalked && !m_bPlainOnly && offset > kStride) {
        // Far from the first row with nothing remembered: walk once, as the query does.
        if ((result = Walk(connection)) != DB_OK) {
            Forget();
            return result;
        }
    }
    if (!m_bWalked) {
        return ReadPlain(connection, offset, count, read, nullptr);
    }
    if (offset >= m_nTotal) {
        return DB_OK;
    }
    const long long first = offset;
    const long long last = std::min<long long>(first + count - 1, m_nTotal - 1);
    const long long wanted = last - first + 1;
    if (!m_bStrides) {
        const long long nearest = std::min(first, m_nTotal - 1 - last);
        if (nearest > kStride) {
            if ((result = WalkTo(connection, first)) != DB_OK) {
                return result;
            }
        }
    }

    // The nearest start: the first row, the last row, or a remembered key on either side.
    long long skip = first;
    const Mark* from = nullptr;
    bool newestFirst = true;
    if (m_nTotal - 1 - last < skip) {
        skip = m_nTotal - 1 - last;
        newestFirst = false;
    }
    auto above = std::upper_bound(m_oMarks.begin(), m_oMarks.end(), first,
                                  [](long long value, const Mark& mark) { return value < mark.offset; });
    if (above != m_oMarks.begin() && first - std::prev(above)->offset < skip) {
        from = &*std::prev(above);
        skip = first - from->offset;
        newestFirst = true;
    }
    auto below = std::lower_bound(m_oMarks.begin(), m_oMarks.end(), last,
                                  [](const Mark& mark, long long value) { return mark.offset < value; });
    if (below != m_oMarks.end() && below->offset - last < skip) {
        from = &*below;
        skip = below->offset - last;
        newestFirst = false;
    }

    std::string sql = "SELECT * FROM " + m_strTable;
    std::vector<Bound> values;
    if (from != nullptr) {
        const std::string key = "(" + m_strTime + ", " + m_strId + ") " + (newestFirst ? "<=" : ">=") + " ($1, $2)";
        sql += Where(key.c_str());
        values = {Text(from->time), Number(from->id)};
    } else {
        sql += Where(nullptr);
    }
    sql += Order(newestFirst) + " LIMIT " + std::to_string(wanted) + " OFFSET " + std::to_string(skip);

    long long rows = 0;
    std::string firstTime;
    std::string lastTime;
    int firstId = 0;
    int lastId = 0;
    result = Run(connection, m_strTable, sql, values, [&](IRecordSet* row) {
        read(row);
        const char* time = row->GetString(m_strTime);
        (rows == 0 ? firstTime : lastTime) = time != nullptr ? time : "";
        (rows == 0 ? firstId : lastId) = row->GetLong(m_strId);
        ++rows;
    });
    if (result != DB_OK) {
        return result;
    }
    if (rows != wanted) {
        // What was remembered no longer matches the table: forget it and read by offset.
        VYM_WARN("paging of %s lost its place(%lld of %lld rows)", m_strTable.c_str(), rows, wanted);
        Forget();
        restart();
        return ReadPlain(connection, offset, count, read, nullptr);
    }
    if (rows == 1) {
        lastTime = firstTime;
        lastId = firstId;
    }
    reversed = !newestFirst;
    Remember(first, reversed ? lastTime : firstTime, reversed ? lastId : firstId, false);
    Remember(last, reversed ? firstTime : lastTime, reversed ? firstId : lastId, false);
    return DB_OK;
}
