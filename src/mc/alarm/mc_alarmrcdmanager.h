#pragma once

#include "common/common_export.h"
#include "common/common_taskthread.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_imanager.h"
#include "mc/db/mc_pagedcondition.h"
#include "records/api_data_alarm.h"

#include <list>
#include <string>

// Keeper of the alarm records (tbl_alarm): the handler's inserts, acknowledgements, paged queries
// for the alarm record page, newest first, and the retention task driven by "AlarmKeepTime".
// Condition texts come from callers and run under the database's read-only authorizer.
class VYM_SVC_EXPORT CAlarmRcdManager : public INavigation<CAlarmBean>, public CDbManager, public ITimerTask
{
public:
    CAlarmRcdManager();
    ~CAlarmRcdManager() override;

    // Inserts the bean's source, type, level, UTC time and description, unacknowledged and not
    // recorded, committed with the other alarms arriving at the same time; on success the bean's id
    // is the new row's. Otherwise a result code, id unchanged and nothing stored. A time that is not
    // exactly "yyyy-MM-dd HH:mm:ss" (empty, unreadable) is replaced by the UTC time of storing, in
    // the bean too, with a warning.
    static int AddAlarmRcd(CAlarmBean& bean);
    // Marks the record as having a linked recording (0 also when no record has that id).
    static int AddAlarmLinkRec(int id);
    // The statements of the two above alone, for a caller that commits them with other rows
    // (CDbGroupCommit): 0 with the new id, or the insert's or update's code.
    static int InsertAlarmRcd(const CAlarmBean& bean, int& newId);
    static int MarkRecorded(int id);
    // Acknowledges the listed records in batches of 50, one operation-log row per batch; stops at
    // the first failed batch and returns its code.
    int CheckAlarmRcd(std::list<int>& ids, const char* user, const char* remark) const;

    // Makes the condition (over the columns of tbl_alarm; null or empty: every row) the current
    // query and counts its rows: 0, 2 for a null count, or the count's code (count unchanged).
    int Query(const char* condition, unsigned* count) override;
    // Rows of the current query, newest first (equal times by id, newest first), from offset;
    // count 0 reads all rows and ignores the offset.
    int GetItems(int offset, unsigned count, std::list<CAlarmBean>& result) override;
    // All rows of the current query, newest first; 8 when there are none.
    int GetAllQueryResult(std::list<CAlarmBean>& result) const;
    // Runs a complete SELECT that may read tbl_alarm alone and converts its rows (times to local).
    int QueryElement(const char* sql, std::list<CAlarmBean>* result) const;

    // Retention: deletes the records older than "AlarmKeepTime" allows (0 ten days, 1 thirty
    // days, 2 sixty days, 3 for ever); their link records go with them. Arguments are ignored.
    void Run(int timerId, int param) override;

    CAlarmRcdManager(const CAlarmRcdManager&) = delete;
    CAlarmRcdManager& operator=(const CAlarmRcdManager&) = delete;

protected:
    // Turns the rows' UTC times (time and acknowledgement time) to local time.
    virtual void ToLocalTimes(std::list<CAlarmBean>& rows) const;

private:
    CPagedCondition m_oCondition{"tbl_alarm", "fl_alarm_time", "fl_alarm_id"};
};
