#pragma once

#include "common/common_export.h"

#include <string>
#include <vector>

// Change stamps of tables, for caches of what the database holds. A stamp of a set of tables grows
// whenever a row of one of them may have changed through a connection of this process: every
// insert, update and delete (those a trigger makes too), every rollback, and every opening,
// closing or replacement of a connection. A cache keeps the stamp it read before it loaded and is
// stale once the stamp differs. Tables share counters by hash, so a stamp may also move for a
// change elsewhere, never stand still for one of its own.
class VYM_SVC_EXPORT CDbChangeStamp
{
public:
    static unsigned long long Of(const std::vector<std::string>& tables);
    // Called by the connections: a row of the table changed; anything may have changed.
    static void Touch(const char* table);
    static void TouchAll();
};
