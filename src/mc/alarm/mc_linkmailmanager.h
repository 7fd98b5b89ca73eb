#pragma once

#include "mc/alarm/mc_linktablemanager.h"
#include "records/api_data_alarm.h"

#include <string>

// Mail links (tbl_linkmail): a row for a device and alarm type is that pair's mail flag.
class VYM_SVC_EXPORT CLinkMailManager : public CLinkTableManager<CLinkMailBean>
{
public:
    CLinkMailManager();
    ~CLinkMailManager() override;

    // 0 with the new row id in the record, cached and logged; 1000, 1003 or the insert's code
    // with the record unchanged.
    int AddElement(CLinkMailBean& element) override;
    // Not supported: 1, nothing written.
    int ModifyElement(int id, CLinkMailBean& element) override;

    // 0 with the name of the record's device, or 8.
    int GetDevNames(const CLinkMailBean& element, std::string& deviceName) const;

    // flag becomes 1 when the pair has a mail row (which is then cached), 0 when not; 0, 1000 or
    // 1003 with the flag unchanged.
    int QuerySendMail(int devId, int alarmType, int& flag);
    // Adds or deletes the pair's row so that the table agrees with the flag (non-zero: on). 0 or
    // the failing step's code.
    int ModifySendMail(int devId, int alarmType, int flag);

protected:
    CLinkMailBean Read(IRecordSet* row) const override;
    int RowId(const CLinkMailBean& element) const override { return element.m_nId; }
    void SetRowId(CLinkMailBean& element, int id) const override { element.m_nId = id; }
    void LogNames(const CLinkMailBean& element, std::string& deviceName, std::string& parameter) const override;
    // Rows read by QueryElement stay out of the cache.
    bool CachesQueries() const override { return false; }

private:
    // The pair's first row: 0 with found set and the row, 1000 or 1003.
    int FindRow(int devId, int alarmType, bool& found, CLinkMailBean& row) const;
};
