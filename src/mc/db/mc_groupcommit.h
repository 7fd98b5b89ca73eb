#pragma once

#include "common/common_export.h"
#include "mc/db/mc_dblogdeferral.h"

#include <functional>
#include <vector>

// Rows of many threads committed together. A caller hands over a unit and waits; the first waiting
// caller becomes the committer and writes every unit queued by then in one transaction, each under
// a savepoint of its own, so a failing unit is undone alone while the others commit. The log rows
// of the units whose rows were committed follow in a transaction of their own, each row on its
// own: a log row never undoes its unit, and a unit that failed leaves no log row.
//
// The unit's write runs on the committer's thread while its caller waits, inside the transaction
// (the connection's lock held): it runs statements only, no transaction of its own, no operation
// log, no device call. A caller already inside a transaction has its unit written there at once.
class VYM_SVC_EXPORT CDbGroupCommit
{
public:
    struct Unit {
        std::function<int()> write;  // may be empty: log rows only
        std::vector<CDbLogRow> logs;
    };

    // 0 once the unit's rows are committed (its log rows written as far as they could be);
    // otherwise the write's own code or the transaction's (1000, 1001), with none of its rows and
    // none of its log rows stored.
    static int Run(Unit& unit);
};
