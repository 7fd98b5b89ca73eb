#pragma once

#include "common/common_export.h"
#include "common/common_taskthread.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_imanager.h"
#include "mc/db/mc_pagedcondition.h"
#include "records/api_data_tables.h"

#include <list>
#include <string>

// Reader and keeper of the operation log (tbl_log): paged queries for the operation-log page,
// newest first, and the retention task that deletes rows older than "OpLogKeepTime" allows.
// Condition texts come from callers and run under the database's read-only authorizer.
class VYM_SVC_EXPORT CLogManager : public INavigation<CLogBean>, public CDbManager, public ITimerTask
{
public:
    CLogManager();
    ~CLogManager() override;

    // Makes the condition (over the columns of tbl_log, may be empty) the current query and
    // counts its rows: 0, 2 for a null argument, or the count's result code (count unchanged).
    int Query(const char* condition, unsigned* count) override;
    // Rows of the current query, newest first (equal times by row id), from offset; count 0
    // reads all rows and ignores the offset.
    int GetItems(int offset, unsigned count, std::list<CLogBean>& result) override;
    // All rows of the current query, newest first; 8 when there are none.
    int GetAllQueryResult(std::list<CLogBean>& result) const;
    // Runs a complete SELECT on tbl_log and converts its rows (times to local time).
    int QueryElement(const char* sql, std::list<CLogBean>* result) const;

    // Retention: deletes the rows older than the keeping time of "OpLogKeepTime" (0 ten days,
    // 1 thirty days, 2 sixty days, 3 for ever). Both arguments are ignored.
    void Run(int timerId, int param) override;

    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

protected:
    // Turns the rows' UTC times to local time.
    virtual void ToLocalTimes(std::list<CLogBean>& rows) const;

private:
    CPagedCondition m_oCondition{"tbl_log", "fl_log_time", "fl_log_id"};
};
