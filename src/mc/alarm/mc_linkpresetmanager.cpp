/*
 * Stores the preset links of tbl_linkpreset through the CLinkTableManager base. Each record
 * carries a preset id and name for the linked camera. Add and modify bind their own columns into
 * the base's Insert and Update, which keep the cache and the operation log. Read turns a row back
 * into a record, and LogNames supplies the source and linked device names for the log rows.
 */
#include "mc/alarm/mc_linkpresetmanager.h"

CLinkPresetManager::CLinkPresetManager()
    : CLinkTableManager<CLinkPresetBean>({"tbl_linkpreset", "fl_linkpreset_id", "preset-link", "CLinkPresetManager",
                                          LOGMSG_LINKPRESET_ADD, LOGMSG_LINKPRESET_DELETE, LOGMSG_LINKPRESET_MODIFY})
{}

CLinkPresetManager::~CLinkPresetManager() = default;

int CLinkPresetManager::AddElement(CLinkPresetBean& element)
{
    VYM_DEBUG("call CLinkPresetManager::AddElement[param:%d,%d,%d,%s]", element.m_nLinkId, element.m_nLinkDevId,
              element.m_nPresetId, element.m_strPresetName.c_str());
    // Four parameters, bound in column order: three integers, then the preset name as a string.
    const int result =
        Insert(element,
               "INSERT INTO tbl_linkpreset(fl_link_id, fl_dev_id, fl_preset_id, fl_preset_name) VALUES($1, $2, $3, $4)",
               [&](IStatement* statement) {
                   statement->SetLong(1, element.m_nLinkId);
                   statement->SetLong(2, element.m_nLinkDevId);
                   statement->SetLong(3, element.m_nPresetId);
                   statement->SetString(4, element.m_strPresetName);
               });
    if (result != 0) {
        return result;
    }
    VYM_DEBUG("add preset-link(id:%d) succeed", element.m_nId);
    return 0;
}

int CLinkPresetManager::ModifyElement(int id, CLinkPresetBean& element)
{
    VYM_DEBUG("call CLinkPresetManager::ModifyElement[id:%d param:%d,%s]", id, element.m_nPresetId,
              element.m_strPresetName.c_str());
    // The lambda returns 2, so Update binds the row id as $3. The id and the link columns never
    // change here, only the preset.
    const int result =
        Update(id, element, "UPDATE tbl_linkpreset SET fl_preset_id=$1, fl_preset_name=$2 WHERE fl_linkpreset_id=$3",
               [&](IStatement* statement) {
                   statement->SetLong(1, element.m_nPresetId);
                   statement->SetString(2, element.m_strPresetName);
                   return 2;
               });
    if (result != 0) {
        return result;
    }
    VYM_DEBUG("modify preset-link(id:%d) succeed", id);
    return 0;
}

int CLinkPresetManager::GetDevNames(const CLinkPresetBean& element, std::string& sourceName,
                                    std::string& linkName) const
{
    // Returns kNotFound as soon as either device is missing.
    return ActDevNames(element.m_nLinkId, element.m_nLinkDevId, sourceName, linkName);
}

CLinkPresetBean CLinkPresetManager::Read(IRecordSet* row) const
{
    CLinkPresetBean element;
    element.m_nId = row->GetLong("fl_linkpreset_id");
    element.m_nLinkId = row->GetLong("fl_link_id");
    element.m_nLinkDevId = row->GetLong("fl_dev_id");
    element.m_nPresetId = row->GetLong("fl_preset_id");
    // The name comes from the row as stored, not from the camera.
    element.m_strPresetName = row->GetString("fl_preset_name");
    return element;
}

// The source name goes into the device field and the linked device's name into the parameter.
void CLinkPresetManager::LogNames(const CLinkPresetBean& element, std::string& deviceName, std::string& parameter) const
{
    // A device not found leaves its name empty in the log row.
    GetDevNames(element, deviceName, parameter);
}
