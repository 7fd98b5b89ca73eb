#pragma once

#include "common/common_export.h"
#include "mc/db/mc_dblogdeferral.h"

#include <functional>
#include <vector>

// Rows of many threads committed together. A caller hands over a unit and waits; the first waiting
// caller becomes the committer and writes every unit queued by then in one transaction, each under
// a savepoint of its own, so a failing unit is undone alone while the others commit. The log rows
// of the units kept follow in the same transaction; a failing row is undone alone, and should one
// end the transaction the units are written once more without log rows: a log row never undoes
// its unit, and a unit that failed leaves no log row.
//
// The unit's write runs on the committer's thread while its caller waits, inside the transaction
// (the connection's lock held), maybe twice: it runs statements only, no transaction of its own,
// no operation log, no device call, and writes its results afresh on each run. A caller already
// inside a transaction has its unit written there at once.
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

    // Groups written and units in them since the process started (for measurements).
    static void Counts(unsigned long long& groups, unsigned long long& units);
};
