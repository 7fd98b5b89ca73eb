#pragma once

#include "common/common_export.h"
#include "mc/alarm/mc_alarmlinkcache.h"
#include "mc/alarm/mc_linklivemanager.h"
#include "mc/alarm/mc_linkmailmanager.h"
#include "mc/alarm/mc_linkpresetmanager.h"
#include "mc/alarm/mc_linkstoremanager.h"
#include "mc/alarm/mc_linkswitchmanager.h"
#include "mc/db/mc_dbmanager.h"
#include "records/api_data_alarm.h"

#include <list>
#include <string>

// The linkage configuration of one alarm source (device, alarm type, input name): a header row in
// tbl_alarmlink with the source's link id and the mask of the action kinds it has (1 recording,
// 2 preset, 4 live view, 8 alarm output), the action rows under that link id, and the mail flag
// of the device and alarm type. One object serves one request on one thread.
//
// Writes run in one transaction: the connection's lock is taken first, then, for the log rows'
// device names, the registry's read lock.
class VYM_SVC_EXPORT CAlarmLinkManager : public CDbManager
{
public:
    enum { KIND_STORE = 1, KIND_PRESET = 2, KIND_LIVE = 4, KIND_SWITCH = 8 };

    explicit CAlarmLinkManager(int devId);
    virtual ~CAlarmLinkManager();

    CAlarmLinkManager(const CAlarmLinkManager&) = delete;
    CAlarmLinkManager& operator=(const CAlarmLinkManager&) = delete;

    // Selects the source and loads its configuration: 0 (also for a source never configured:
    // empty lists), or the failing read's code. An alarm input without a name is looked for under
    // the device's usual input names first; a header found so keeps its name in later writes.
    // A complete load is kept in CAlarmLinkCache until a link table changes.
    int SetAlarmType(int alarmType, std::string inputName);
    // Copies the loaded configuration out. 0.
    int GetAlarmLinkCfg(CAlarmLinkCfg& cfg) const;
    // Carries out the entries' change states and writes the mail flag, all or nothing: 0 with the
    // added entries' link ids filled in, or the first failure's code with nothing written and the
    // configuration as it was given.
    int SetAlarmLinkCfg(CAlarmLinkCfg& cfg);

    // The writers of one kind's list; 0 or the first failure's code.
    int SetLinkStoreCfg(std::list<CLinkStoreBean>& list);
    int SetLinkPresetCfg(std::list<CLinkPresetBean>& list);
    int SetLinkLiveCfg(std::list<CLinkLiveBean>& list);
    int SetLinkSwitchCfg(std::list<CLinkSwitchBean>& list);
    // TV-wall links are not stored. 0.
    int SetLinkTvwallCfg(std::list<CLinkTvwallBean>& list);

    // The header of a source: 0 with its mask and link id, 8 without one (out-parameters kept),
    // 1000 or 1003.
    int QueryLinkId(int devId, int alarmType, std::string inputName, int& kindMask, int& linkId) const;
    // The first header of the device and alarm type under the usual alarm-input names ("0".."16",
    // "AlarmInput_0".."AlarmInput_16", "AlarmInput_D0_1".."AlarmInput_D256_2", in that order):
    // 0 with its mask, link id and (when asked) name, 8 when none has one, 1000 or 1003.
    int QuerySwitchLinkId(int devId, int alarmType, int& kindMask, int& linkId, std::string* inputName = nullptr) const;
    // The link id of a source gaining a kind: the header's, with the kind added to its mask, or a
    // new header with that kind alone. 0, 1000, 1003 or the write's code.
    int GetLinkId(int devId, int alarmType, int kind, std::string inputName, int& linkId) const;
    // Rewrites a header's mask and input name: 0 (also without such a header), 1000 or 1003.
    int UpdateLinkAct(int linkId, int kindMask, std::string inputName) const;
    // Takes a kind from a header, deleting the header with its last kind: 0, 1000 or 1003.
    int DelLinkAct(int linkId, unsigned int kind, std::string inputName) const;

private:
    // Reads the selected source's configuration; complete when every read succeeded.
    int Load(bool& complete);
    void UseCached(const CAlarmLinkCache::Entry& cached);
    template <class Bean, class Manager>
    int WriteList(std::list<Bean>& list, Manager& manager, int kind);
    template <class Bean, class Manager>
    int LoadKind(int kind, int kindMask, int linkId, Manager& manager, std::list<Bean>& list, const char* failure);

    int m_nDevId;
    int m_nAlarmType = -1;
    std::string m_strInputName;
    CAlarmLinkCfg m_oConfig;
    CLinkStoreManager m_oStoreManager;
    CLinkLiveManager m_oLiveManager;
    CLinkPresetManager m_oPresetManager;
    CLinkSwitchManager m_oSwitchManager;
    CLinkMailManager m_oMailManager;
};
