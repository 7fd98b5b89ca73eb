#pragma once

#include "mc/alarm/mc_linktablemanager.h"
#include "records/api_data_alarm.h"

#include <string>

// Recording links (tbl_linkstore): the linked device records when the source's alarm comes.
// Rows hang under a header row of tbl_alarmlink through their link id.
class VYM_SVC_EXPORT CLinkStoreManager : public CLinkTableManager<CLinkStoreBean>
{
public:
    CLinkStoreManager();
    ~CLinkStoreManager() override;

    // 0 with the new row id in the record, cached and logged; 1000, 1003 or the insert's code
    // with the record unchanged.
    int AddElement(CLinkStoreBean& element) override;
    // Not supported: 1, nothing written.
    int ModifyElement(int id, CLinkStoreBean& element) override;

    // The names of the alarm-source device and of the linked device: 0, 8, 1000 or 1003.
    int GetDevNames(const CLinkStoreBean& element, std::string& sourceName, std::string& linkName) const;

protected:
    CLinkStoreBean Read(IRecordSet* row) const override;
    int RowId(const CLinkStoreBean& element) const override { return element.m_nId; }
    void SetRowId(CLinkStoreBean& element, int id) const override { element.m_nId = id; }
    void LogNames(const CLinkStoreBean& element, std::string& deviceName, std::string& parameter) const override;
};
