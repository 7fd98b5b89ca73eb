/*
 * Stores the recording links of tbl_linkstore through the CLinkTableManager base. Rows are only
 * added or deleted: ModifyElement returns kUnsupported, and the modify log code is kNoLog.
 */
#include "mc/alarm/mc_linkstoremanager.h"

CLinkStoreManager::CLinkStoreManager()
    : CLinkTableManager<CLinkStoreBean>({"tbl_linkstore", "fl_linkstore_id", "store-link", "CLinkStoreManager",
                                         LOGMSG_LINKSTORE_ADD, LOGMSG_LINKSTORE_DELETE, kNoLog})
{}

CLinkStoreManager::~CLinkStoreManager() = default;

int CLinkStoreManager::AddElement(CLinkStoreBean& element)
{
    VYM_DEBUG("call CLinkStoreManager::AddElement[param:%d,%d]", element.m_nLinkId, element.m_nLinkDevId);
    // Only the link id and the linked device are bound. The base sets the new id, caches the
    // record and logs the add.
    const int result =
        Insert(element, "INSERT INTO tbl_linkstore(fl_link_id, fl_dev_id) VALUES($1, $2)", [&](IStatement* statement) {
            statement->SetLong(1, element.m_nLinkId);
            statement->SetLong(2, element.m_nLinkDevId);
        });
    if (result != 0) {
        return result;
    }
    VYM_DEBUG("add store-link(id:%d) succeed", element.m_nId);
    return 0;
}

int CLinkStoreManager::ModifyElement(int /*id*/, CLinkStoreBean& /*element*/)
{
    return kUnsupported;
}

int CLinkStoreManager::GetDevNames(const CLinkStoreBean& element, std::string& sourceName, std::string& linkName) const
{
    // The source device comes from the link's header row in tbl_alarmlink.
    return ActDevNames(element.m_nLinkId, element.m_nLinkDevId, sourceName, linkName);
}

CLinkStoreBean CLinkStoreManager::Read(IRecordSet* row) const
{
    CLinkStoreBean element;
    element.m_nId = row->GetLong("fl_linkstore_id");
    element.m_nLinkId = row->GetLong("fl_link_id");
    element.m_nLinkDevId = row->GetLong("fl_dev_id");
    return element;
}

void CLinkStoreManager::LogNames(const CLinkStoreBean& element, std::string& deviceName, std::string& parameter) const
{
    // A device not found leaves its name empty in the log row.
    GetDevNames(element, deviceName, parameter);
}
