#pragma once

#include "mc/alarm/mc_linktablemanager.h"
#include "records/api_data_alarm.h"

#include <string>

// Alarm-output links (tbl_linkswitch): an output of the linked device is switched.
// Rows hang under a header row of tbl_alarmlink through their link id.
class VYM_SVC_EXPORT CLinkSwitchManager : public CLinkTableManager<CLinkSwitchBean>
{
public:
    CLinkSwitchManager();
    ~CLinkSwitchManager() override;

    // 0 with the new row id in the record, cached and logged; 1000, 1003 or the insert's code
    // with the record unchanged.
    int AddElement(CLinkSwitchBean& element) override;
    // Writes the record's values into row id: 0 (also for an id without a row), 1000, 1003 or the
    // update's code.
    int ModifyElement(int id, CLinkSwitchBean& element) override;

    // The names of the alarm-source device and of the linked device: 0, 8, 1000 or 1003.
    int GetDevNames(const CLinkSwitchBean& element, std::string& sourceName, std::string& linkName) const;

protected:
    CLinkSwitchBean Read(IRecordSet* row) const override;
    int RowId(const CLinkSwitchBean& element) const override { return element.m_nId; }
    void SetRowId(CLinkSwitchBean& element, int id) const override { element.m_nId = id; }
    void LogNames(const CLinkSwitchBean& element, std::string& deviceName, std::string& parameter) const override;
};
