#pragma once

#include "common/common_export.h"
#include "mc/db/mc_logcodes.h"

#include <string>
#include <vector>

// One operation-log row as CDbManager::DbLog takes it.
struct CDbLogRow {
    tagWux_DbLogType type = DBLOG_TYPE_CONFIG;
    tagWux_DbLogModule module = DBLOG_MODULE_ALARM;
    std::string user;
    int result = 0;
    MURV_LOGMSG_E message = static_cast<MURV_LOGMSG_E>(0);
    std::string deviceName;
    std::string parameter;
};

// Holds back the operation-log rows the constructing thread writes through CDbManager::DbLog while
// it lives, so that they can be committed later together with other rows (CDbGroupCommit). Rows
// still held when it goes are written then, one by one. A deferral made inside another collects
// while it lives; the outer one collects again after it.
class VYM_SVC_EXPORT CDbLogDeferral
{
public:
    CDbLogDeferral();
    ~CDbLogDeferral();

    CDbLogDeferral(const CDbLogDeferral&) = delete;
    CDbLogDeferral& operator=(const CDbLogDeferral&) = delete;

    // The rows held so far, in the order they were written; the deferral is empty afterwards.
    std::vector<CDbLogRow> Take();
    bool Empty() const { return m_oRows.empty(); }

    // True when a deferral of the calling thread took the row.
    static bool Capture(const CDbLogRow& row);
    // Lets the calling thread's rows go straight to the table until Resume with what Suspend gave.
    static CDbLogDeferral* Suspend();
    static void Resume(CDbLogDeferral* current);

private:
    std::vector<CDbLogRow> m_oRows;
    CDbLogDeferral* m_pOuter;
};
