#pragma once

#include "common/common_export.h"

#include <string>
#include <vector>

// Change stamps of tables, for caches of what the database holds. A stamp of a set of tables grows
// whenever a row of one of them may have changed through a connection of this process: every
// insert, update and delete (those a trigger makes too), every rollback, and every opening,
// closing or replacement of a connection. A cache keeps the stamp it read before it loaded and is
// stale once the stamp differs. Changes are counted for the tables some stamp has named (up to 64;
// beyond that a stamp is never the same twice, so nothing is cached wrongly).
class VYM_SVC_EXPORT CDbChangeStamp
{
public:
    static unsigned long long Of(const std::vector<std::string>& tables);
    // Called by the connections: a row of the table changed; anything may have changed.
    static void Touch(const char* table);
    static void TouchAll();
};
