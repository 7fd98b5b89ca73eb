/*
 * Stores the alarm-output links of tbl_linkswitch through the CLinkTableManager base. Each record
 * names an output of the linked device by id and name. Add and modify bind their own columns into
 * the base's Insert and Update, which handle the connection, the cache and the operation log. Read
 * maps a row to a record, and LogNames gives the log rows the source and linked device names.
 */
#include "mc/alarm/mc_linkswitchmanager.h"

CLinkSwitchManager::CLinkSwitchManager()
    : CLinkTableManager<CLinkSwitchBean>({"tbl_linkswitch", "fl_linkswitch_id", "switch-link", "CLinkSwitchManager",
                                          LOGMSG_LINKSWITCH_ADD, LOGMSG_LINKSWITCH_DELETE, LOGMSG_LINKSWITCH_MODIFY})
{}

CLinkSwitchManager::~CLinkSwitchManager() = default;

int CLinkSwitchManager::AddElement(CLinkSwitchBean& element)
{
    VYM_DEBUG("call CLinkSwitchManager::AddElement[param:%d,%d,%d,%s]", element.m_nLinkId, element.m_nLinkDevId,
              element.m_nSwitchId, element.m_strSwitchName.c_str());
    // Four parameters in column order: the output name is bound as a string at $4.
    const int result =
        Insert(element,
               "INSERT INTO tbl_linkswitch(fl_link_id, fl_dev_id, fl_switch_id, fl_switch_name) VALUES($1, $2, $3, $4)",
               [&](IStatement* statement) {
                   statement->SetLong(1, element.m_nLinkId);
                   statement->SetLong(2, element.m_nLinkDevId);
                   statement->SetLong(3, element.m_nSwitchId);
                   statement->SetString(4, element.m_strSwitchName);
               });
    if (result != 0) {
        return result;
    }
    VYM_DEBUG("add switch-link(id:%d) succeed", element.m_nId);
    return 0;
}

int CLinkSwitchManager::ModifyElement(int id, CLinkSwitchBean& element)
{
    VYM_DEBUG("call CLinkSwitchManager::ModifyElement[id:%d param:%d,%s]", id, element.m_nSwitchId,
              element.m_strSwitchName.c_str());
    // Returning 2 makes Update bind the row id as $3. A change to the bound columns must keep this
    // count in step.
    const int result =
        Update(id, element, "UPDATE tbl_linkswitch SET fl_switch_id=$1, fl_switch_name=$2 WHERE fl_linkswitch_id=$3",
               [&](IStatement* statement) {
                   statement->SetLong(1, element.m_nSwitchId);
                   statement->SetString(2, element.m_strSwitchName);
                   return 2;
               });
    if (result != 0) {
        return result;
    }
    VYM_DEBUG("modify switch-link(id:%d) succeed", id);
    return 0;
}

int CLinkSwitchManager::GetDevNames(const CLinkSwitchBean& element, std::string& sourceName,
                                    std::string& linkName) const
{
    // Returns kNotFound once either the source or the linked device is missing.
    return ActDevNames(element.m_nLinkId, element.m_nLinkDevId, sourceName, linkName);
}

CLinkSwitchBean CLinkSwitchManager::Read(IRecordSet* row) const
{
    CLinkSwitchBean element;
    element.m_nId = row->GetLong("fl_linkswitch_id");
    element.m_nLinkId = row->GetLong("fl_link_id");
    element.m_nLinkDevId = row->GetLong("fl_dev_id");
    element.m_nSwitchId = row->GetLong("fl_switch_id");
    element.m_strSwitchName = row->GetString("fl_switch_name");
    // Column names must match the table's columns exactly.
    return element;
}

void CLinkSwitchManager::LogNames(const CLinkSwitchBean& element, std::string& deviceName, std::string& parameter) const
{
    // A device not found leaves its name empty in the log row.
    GetDevNames(element, deviceName, parameter);
}
