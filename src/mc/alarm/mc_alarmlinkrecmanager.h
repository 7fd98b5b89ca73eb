#pragma once

#include "common/common_export.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_imanager.h"
#include "records/api_data_alarm.h"

#include <list>

// The link records (tbl_linkrecord): the recordings an alarm set off. The alarm handler adds them,
// the alarm record page reads them; they go with their device and with their alarm.
class VYM_SVC_EXPORT CAlarmLinkRecManager : public IManager<CLinkRecBean>, public CDbManager
{
public:
    CAlarmLinkRecManager();
    ~CAlarmLinkRecManager() override;

    // 0 with the new row id in the record; 1000, 1003 or the insert's code with the record
    // unchanged. An operation-log row (code 17) carries the result either way.
    int AddElement(CLinkRecBean& element) override;
    // The insert of AddElement alone, for a caller that commits and logs it with other rows: 0 with
    // the new row id in the record, or 1000, 1003 or the insert's code.
    static int InsertRecord(CLinkRecBean& element);
    // 0 also for an id without a row; one operation-log row (code 18) with the result.
    int DelElement(int id) override;
    // The listed rows in one transaction, all or none; one operation-log row for the list.
    int DelElements(const std::list<int>& ids) override;
    // Records are never changed: 1.
    int ModifyElement(int id, CLinkRecBean& element) override;
    // The rows matching a condition on tbl_linkrecord (" WHERE ...", or empty or null for all),
    // run under the read-only authorizer. The list is emptied first and stays empty on failure:
    // 2 for a null list, 1000 or 1003.
    int QueryElement(const char* condition, std::list<CLinkRecBean>* result) override;
    // The link records of one alarm, oldest first; 0 and an empty list for none; 1000 or 1003.
    int QueryAlarmLinkRcd(int alarmId, std::list<CLinkRecBean>& result);
};
