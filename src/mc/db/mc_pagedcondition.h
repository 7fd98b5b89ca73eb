#pragma once

#include "common/common_export.h"
#include "db/db_interfaces.h"

#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <vector>

class IConnection;
class IRecordSet;

// The condition of a paged reader and what it knows of its rows, used from any thread. Pages run
// newest first; the row id breaks ties between rows of the same second, so pages neither repeat nor
// skip. A page is asked for by offset, but the reader remembers where pages began and ended (the
// sort key of their first and last rows) and the key of every kStride-th row: found by the
// query's walk, or, under a caller's condition (counted in one statement under the work budget),
// by the first far page that needs them. A page starts from the nearest remembered key, so no read
// steps over more than a stride of rows. Rows added since are counted into the remembered offsets;
// a deletion, another connection's write or, under a condition, a changed row drops what was
// remembered until the next walk.
class VYM_SVC_EXPORT CPagedCondition
{
public:
    // Rows between the keys a query remembers.
    static constexpr long long kStride = 20000;
    // Page keys remembered at most; beyond it only the query's keys are kept.
    static constexpr std::size_t kMaxMarks = 2048;
    // New rows counted into the remembered offsets at once; more make the next far page walk again.
    static constexpr long long kMaxAdded = 5000;

    CPagedCondition(const char* table, const char* timeColumn, const char* idColumn);

    // Makes the condition (null: none) the current one and counts its rows; without a condition
    // the count walks the rows and remembers the key of every kStride-th one. 0, 1000 without a
    // database, 1001 when the condition cannot run, 1003 when a row cannot be read.
    int Query(const char* condition, unsigned& count);
    // Hands the rows of one page to read: newest first, or oldest first when reversed is set on
    // return; count 0 reads every row. Rows handed over before restart is called are void. 0, 1000
    // without a database, or 1003 when the page cannot be read.
    int ReadPage(int offset, unsigned count, const std::function<void(IRecordSet*)>& read,
                 const std::function<void()>& restart, bool& reversed);
    // One page as a list of records, newest first, each filled from its row by readRow; the list is
    // empty on a failure. Same results as ReadPage.
    template <class Bean, class ReadRow>
    int ReadList(int offset, unsigned count, std::list<Bean>& result, ReadRow readRow)
    {
        result.clear();
        bool reversed = false;
        const int code = ReadPage(
            offset, count,
            [&](IRecordSet* row) {
                result.emplace_back();
                readRow(row, result.back());
            },
            [&] { result.clear(); }, reversed);
        if (code != DB_OK) {
            result.clear();
        } else if (reversed) {
            result.reverse();
        }
        return code;
    }
    // The query of the stored condition, from offset; count 0 (or paged false) reads every row.
    std::string SelectText(bool paged, int offset, unsigned count) const;

private:
    struct Mark {
        long long offset;
        std::string time;
        int id;
        bool sparse;  // from a walk, kept when page keys are trimmed
    };

    // Drops the marks and the total: nothing is known of the rows.
    void Forget();
    int Walk(IConnection* connection);
    // Remembers the keys of the strides between the nearest remembered row and the target.
    int WalkTo(IConnection* connection, long long target);
    // Brings the marks up to the table's changes; they are forgotten when they cannot be.
    int Follow(IConnection* connection);
    int CountAdded(IConnection* connection, long long added);
    void Remember(long long offset, const std::string& time, int id, bool sparse);
    int ReadPageLocked(IConnection* connection, int offset, unsigned count,
                       const std::function<void(IRecordSet*)>& read, const std::function<void()>& restart,
                       bool& reversed);
    int ReadPlain(IConnection* connection, int offset, unsigned count, const std::function<void(IRecordSet*)>& read,
                  long long* rows);

    std::string Where(const char* keyTerm) const;
    std::string Order(bool newestFirst) const;

    const std::string m_strTable;
    const std::string m_strTime;
    const std::string m_strId;
    const std::string m_strOrder;

    mutable std::mutex m_oMutex;  // guards everything below; taken under the connection's lock
    std::string m_strCondition;
    bool m_bWalked = false;     // the marks and the total are right, kept up since they were found
    bool m_bStrides = false;    // a mark every kStride rows from the first row to the last
    bool m_bPlainOnly = false;  // the table holds times that are not texts: offsets only
    long long m_nTotal = -1;
    int m_nMaxId = 0;
    DbTableChanges m_oSeen;
    std::vector<Mark> m_oMarks;  // ordered by offset, so by key, newest first
};
