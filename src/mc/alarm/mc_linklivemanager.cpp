/*
 * Stores the live-view link rows of tbl_linklive through the shared CLinkTableManager base. The
 * constructor hands the base the table, its id column, the log word and the add, delete and modify
 * log codes. Each write method binds only its own columns and leaves the connection, the row cache
 * and the operation log to the base's Insert or Update. Read maps a result row back to a record,
 * and LogNames gives the base's WriteLog the device names.
 */
#include "mc/alarm/mc_linklivemanager.h"

CLinkLiveManager::CLinkLiveManager()
    : CLinkTableManager<CLinkLiveBean>({"tbl_linklive", "fl_linklive_id", "live-link", "CLinkLiveManager",
                                        LOGMSG_LINKLIVE_ADD, LOGMSG_LINKLIVE_DELETE, LOGMSG_LINKLIVE_MODIFY})
{}

CLinkLiveManager::~CLinkLiveManager() = default;

int CLinkLiveManager::AddElement(CLinkLiveBean& element)
{
    VYM_DEBUG("call CLinkLiveManager::AddElement[param:%d,%d,%d]", element.m_nLinkId, element.m_nLinkDevId,
              element.m_nLiveWnd);
    // The three values bind to $1 to $3 in column order. On success Insert has already set m_nId,
    // cached the record and written the add log row, so the debug line below prints the new id.
    const int result =
        Insert(element, "INSERT INTO tbl_linklive(fl_link_id, fl_dev_id, fl_live_window) VALUES($1, $2, $3)",
               [&](IStatement* statement) {
                   statement->SetLong(1, element.m_nLinkId);
                   statement->SetLong(2, element.m_nLinkDevId);
                   statement->SetLong(3, element.m_nLiveWnd);
               });
    if (result != 0) {
        return result;
    }
    VYM_DEBUG("add live-link(id:%d) succeed", element.m_nId);
    return 0;
}

int CLinkLiveManager::ModifyElement(int id, CLinkLiveBean& element)
{
    VYM_DEBUG("call CLinkLiveManager::ModifyElement[id:%d param:%d]", id, element.m_nLiveWnd);
    // Only the live window changes. The lambda returns 1, the count of parameters it bound, so
    // Update binds the row id as $2. A new column here must raise that count too, or the id lands
    // on the wrong placeholder.
    const int result = Update(id, element, "UPDATE tbl_linklive SET fl_live_window=$1 WHERE fl_linklive_id=$2",
                              [&](IStatement* statement) {
                                  statement->SetLong(1, element.m_nLiveWnd);
                                  return 1;
                              });
    if (result != 0) {
        return result;
    }
    VYM_DEBUG("modify live-link(id:%d) succeed", id);
    return 0;
}

int CLinkLiveManager::GetDevNames(const CLinkLiveBean& element, std::string& sourceName, std::string& linkName) const
{
    // The source device is found through the header row of m_nLinkId, not stored in the record.
    return ActDevNames(element.m_nLinkId, element.m_nLinkDevId, sourceName, linkName);
}

CLinkLiveBean CLinkLiveManager::Read(IRecordSet* row) const
{
    CLinkLiveBean element;
    // Column names must match the table's columns exactly.
    element.m_nId = row->GetLong("fl_linklive_id");
    element.m_nLinkId = row->GetLong("fl_link_id");
    element.m_nLinkDevId = row->GetLong("fl_dev_id");
    element.m_nLiveWnd = row->GetLong("fl_live_window");
    return element;
}

// The source device's name fills the log row's device field, and the linked device's name fills
// its parameter.
void CLinkLiveManager::LogNames(const CLinkLiveBean& element, std::string& deviceName, std::string& parameter) const
{
    // A device not found leaves its name empty in the log row.
    GetDevNames(element, deviceName, parameter);
}
