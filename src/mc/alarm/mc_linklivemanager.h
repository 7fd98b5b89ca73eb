#pragma once

#include "mc/alarm/mc_linktablemanager.h"
#include "records/api_data_alarm.h"

#include <string>

// Live-view links (tbl_linklive): the linked device is shown in a window.
// Rows hang under a header row of tbl_alarmlink through their link id.
class VYM_SVC_EXPORT CLinkLiveManager : public CLinkTableManager<CLinkLiveBean>
{
public:
    CLinkLiveManager();
    ~CLinkLiveManager() override;

    // 0 with the new row id in the record, cached and logged; 1000, 1003 or the insert's code
    // with the record unchanged.
    int AddElement(CLinkLiveBean& element) override;
    // Writes the record's values into row id: 0 (also for an id without a row), 1000, 1003 or the
    // update's code.
    int ModifyElement(int id, CLinkLiveBean& element) override;

    // The names of the alarm-source device and of the linked device: 0, 8, 1000 or 1003.
    int GetDevNames(const CLinkLiveBean& element, std::string& sourceName, std::string& linkName) const;

protected:
    CLinkLiveBean Read(IRecordSet* row) const override;
    int RowId(const CLinkLiveBean& element) const override { return element.m_nId; }
    void SetRowId(CLinkLiveBean& element, int id) const override { element.m_nId = id; }
    void LogNames(const CLinkLiveBean& element, std::string& deviceName, std::string& parameter) const override;
};
