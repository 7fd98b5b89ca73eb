#pragma once

#include "mc/alarm/mc_linktablemanager.h"
#include "records/api_data_alarm.h"

#include <string>

// Preset links (tbl_linkpreset): the linked camera goes to a PTZ preset.
// Rows hang under a header row of tbl_alarmlink through their link id.
class VYM_SVC_EXPORT CLinkPresetManager : public CLinkTableManager<CLinkPresetBean>
{
public:
    CLinkPresetManager();
    ~CLinkPresetManager() override;

    // 0 with the new row id in the record, cached and logged; 1000, 1003 or the insert's code
    // with the record unchanged.
    int AddElement(CLinkPresetBean& element) override;
    // Writes the record's values into row id: 0 (also for an id without a row), 1000, 1003 or the
    // update's code.
    int ModifyElement(int id, CLinkPresetBean& element) override;

    // The names of the alarm-source device and of the linked device: 0, 8, 1000 or 1003.
    int GetDevNames(const CLinkPresetBean& element, std::string& sourceName, std::string& linkName) const;

protected:
    CLinkPresetBean Read(IRecordSet* row) const override;
    int RowId(const CLinkPresetBean& element) const override { return element.m_nId; }
    void SetRowId(CLinkPresetBean& element, int id) const override { element.m_nId = id; }
    void LogNames(const CLinkPresetBean& element, std::string& deviceName, std::string& parameter) const override;
};
