/*
 * Reads and writes the alarm link configuration of one device's alarm sources. A header row in
 * tbl_alarmlink gives a source a link id and a bit mask of the kinds of link rows (store, preset,
 * live, switch) kept under that id, and the mail manager keeps a mail flag beside it. SetAlarmType
 * must come first: it fixes the alarm type and input name, then fills m_oConfig from
 * CAlarmLinkCache or from Load, and it caches only a load that read every part. SetAlarmLinkCfg
 * writes the per-kind lists in one transaction. It creates or widens the header through GetLinkId
 * and narrows or deletes it through DelLinkAct.
 */
#include "mc/alarm/mc_alarmlinkmanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/alarm/mc_alarmlinkcache.h"

#include <climits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Code for no matching header or no ranked candidate; Load turns it into success with an empty
// configuration.
constexpr int kNotFound = 8;
constexpr int kAlarmInput = 0x40003;
constexpr int kAlarmInputCleared = 0x40004;

// The names devices give their alarm inputs, in the order an unnamed input alarm tries them.
const std::vector<std::string>& InputNameCandidates()
{
    // Built once in preference order: 17 plain numbers "0" to "16", then 17 names "AlarmInput_0"
    // to "AlarmInput_16", then 257 × 2 = 514 names "AlarmInput_D<k>_<m>", 548 in all. A lower
    // index means a preferred name.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int n = 0; n <= 16; ++n) {
            out.push_back(std::to_string(n));
        }
        for (int n = 0; n <= 16; ++n) {
            out.push_back("AlarmInput_" + std::to_string(n));
        }
        for (int k = 0; k <= 256; ++k) {
            for (int m = 1; m <= 2; ++m) {
                out.push_back("AlarmInput_D" + std::to_string(k) + "_" + std::to_string(m));
            }
        }
        return out;
    }();
    return names;
}

const std::unordered_map<std::string, int>& CandidateRanks()
{
    static const std::unordered_map<std::string, int> ranks = [] {
        std::unordered_map<std::string, int> out;
        const std::vector<std::string>& names = InputNameCandidates();
        for (size_t i = 0; i < names.size(); ++i) {
            out.emplace(names[i], static_cast<int>(i));
        }
        return out;
    }();
    return ranks;
}

}  // namespace

CAlarmLinkManager::CAlarmLinkManager(int devId) : m_nDevId(devId) {}

CAlarmLinkManager::~CAlarmLinkManager() = default;

// Queries one kind's rows only when the header's mask holds that kind's bit. Otherwise it returns
// 0 and leaves the list as SetAlarmType cleared it. A failing query is logged with the link id,
// and its code goes back to Load.
template <class Bean, class Manager>
int CAlarmLinkManager::LoadKind(int kind, int kindMask, int linkId, Manager& manager, std::list<Bean>& list,
                                const char* failure)
{
    if ((kindMask & kind) == 0) {
        return 0;
    }
    const int result = manager.QueryLink(linkId, list);
    if (result != 0) {
        VYM_ERROR(failure, static_cast<long>(linkId));
    }
    return result;
}

int CAlarmLinkManager::SetAlarmType(int alarmType, std::string inputName)
{
    VYM_DEBUG("call SetAlarmType[alarmtype:%d]", alarmType);
    m_nAlarmType = alarmType;
    m_strInputName = std::move(inputName);
    m_oConfig.m_oStoreList.clear();
    m_oConfig.m_oPresetList.clear();
    m_oConfig.m_oLiveList.clear();
    m_oConfig.m_oSwitchList.clear();
    m_oConfig.m_nMail = 0;

    // The cache key uses the name as asked, not the one Load may put in m_strInputName. An input
    // alarm asked with no name is stored under that empty name, while the entry carries the name
    // found, which UseCached then restores.
    const std::string asked = m_strInputName;
    CAlarmLinkCache::Entry cached;
    if (CAlarmLinkCache::Find(m_nDevId, alarmType, asked, cached)) {
        UseCached(cached);
        return 0;
    }
    // The stamp is read before the load, so a change to the link tables during the load gives
    // Store a stale stamp and the result is not cached.
    const unsigned long long stamp = CAlarmLinkCache::Stamp();
    bool complete = false;
    const int result = Load(complete);
    // Only a load that read the mail flag and every linked kind is cached; otherwise the next
    // alarm of this source reads the tables again.
    if (result == 0 && complete) {
        cached.inputName = m_strInputName;
        cached.config.m_oStoreList = m_oConfig.m_oStoreList;
        cached.config.m_oPresetList = m_oConfig.m_oPresetList;
        cached.config.m_oLiveList = m_oConfig.m_oLiveList;
        cached.config.m_oSwitchList = m_oConfig.m_oSwitchList;
        cached.config.m_nMail = m_oConfig.m_nMail;
        cached.mailRows = m_oMailManager.CacheCopy();
        CAlarmLinkCache::Store(m_nDevId, alarmType, asked, stamp, cached);
    }
    return result;
}

void CAlarmLinkManager::UseCached(const CAlarmLinkCache::Entry& cached)
{
    // The found name also comes back, so later writes of this object address the header that the
    // cached load resolved.
    m_strInputName = cached.inputName;
    m_oConfig.m_oStoreList = cached.config.m_oStoreList;
    m_oConfig.m_oPresetList = cached.config.m_oPresetList;
    m_oConfig.m_oLiveList = cached.config.m_oLiveList;
    m_oConfig.m_oSwitchList = cached.config.m_oSwitchList;
    m_oConfig.m_nMail = cached.config.m_nMail;
    // As a load would: the rows are known to this object for the log rows of later changes.
    for (const CLinkStoreBean& row : m_oConfig.m_oStoreList) {
        m_oStoreManager.AddMemElement(row);
    }
    for (const CLinkPresetBean& row : m_oConfig.m_oPresetList) {
        m_oPresetManager.AddMemElement(row);
    }
    for (const CLinkLiveBean& row : m_oConfig.m_oLiveList) {
        m_oLiveManager.AddMemElement(row);
    }
    for (const CLinkSwitchBean& row : m_oConfig.m_oSwitchList) {
        m_oSwitchManager.AddMemElement(row);
    }
    for (const auto& row : cached.mailRows) {
        m_oMailManager.AddMemElement(row.second);
    }
}

// Returns 0 also when the source has no header, with the lists left empty; complete then says
// whether the mail flag was read. Any other lookup failure is returned with complete false. The
// mail flag is read first and does not depend on the header.
int CAlarmLinkManager::Load(bool& complete)
{
    complete = false;
    int mail = 0;
    const bool mailRead = m_oMailManager.QuerySendMail(m_nDevId, m_nAlarmType, mail) == 0;
    if (mailRead) {
        m_oConfig.m_nMail = mail;
    }

    int kindMask = 0;
    int linkId = 0;
    // Starts nonzero, so the exact-name lookup below runs when the candidate search is skipped or
    // fails; an unnamed source then tries its empty name directly.
    int result = -1;
    if ((m_nAlarmType == kAlarmInput || m_nAlarmType == kAlarmInputCleared) && m_strInputName.empty()) {
        std::string found;
        result = QuerySwitchLinkId(m_nDevId, m_nAlarmType, kindMask, linkId, &found);
        if (result == 0) {
            // Later writes work on the header found, under its own name.
            m_strInputName = found;
        }
    }
    if (result != 0) {
        result = QueryLinkId(m_nDevId, m_nAlarmType, m_strInputName, kindMask, linkId);
    }
    if (result != 0) {
        // E.g. no header and mail read gives 0 with complete true, so the empty configuration is
        // cached. No header and mail unread gives 0 with complete false. A database error returns
        // its code and nothing is cached.
        complete = mailRead && result == kNotFound;
        return result == kNotFound ? 0 : result;
    }

    // Kinds load in the order store, preset, switch, live; the first failure stops the rest, and
    // their lists stay empty.
    result = LoadKind(KIND_STORE, kindMask, linkId, m_oStoreManager, m_oConfig.m_oStoreList,
                      "Query linkStore fail! linkId = %ld");
    if (result == 0) {
        result = LoadKind(KIND_PRESET, kindMask, linkId, m_oPresetManager, m_oConfig.m_oPresetList,
                          "Query linkPreset fail! linkId = %ld");
    }
    if (result == 0) {
        result = LoadKind(KIND_SWITCH, kindMask, linkId, m_oSwitchManager, m_oConfig.m_oSwitchList,
                          "Query linkSwitch fail! linkId = %ld");
    }
    if (result == 0) {
        result = LoadKind(KIND_LIVE, kindMask, linkId, m_oLiveManager, m_oConfig.m_oLiveList,
                          "Query linkLive fail! linkId = %ld");
    }
    complete = mailRead && result == 0;
    return result;
}

int CAlarmLinkManager::GetAlarmLinkCfg(CAlarmLinkCfg& cfg) const
{
    cfg = m_oConfig;
    return 0;
}

// Writes the store, switch, live and preset lists, then the mail flag, from cfg, stopping at the
// first failure. WriteList puts new link ids into cfg's added entries, which is why cfg goes back
// to the copy taken here on failure. Without a connection, nothing is written and
// DB_ERR_NO_DATABASE is returned.
int CAlarmLinkManager::SetAlarmLinkCfg(CAlarmLinkCfg& cfg)
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    const CAlarmLinkCfg given = cfg;
    // The caches go back with a rollback: a retry must still find the rows it deletes.
    auto storeCache = m_oStoreManager.CacheCopy();
    auto switchCache = m_oSwitchManager.CacheCopy();
    auto liveCache = m_oLiveManager.CacheCopy();
    auto presetCache = m_oPresetManager.CacheCopy();
    auto mailCache = m_oMailManager.CacheCopy();
    int result = 0;
    {
        // Holds the connection for the whole write: no other writer sees a half-written source,
        // and a header looked up here cannot be created by another thread in between.
        CDbTransaction transaction(connection);
        result = SetLinkStoreCfg(cfg.m_oStoreList);
        if (result == 0) {
            result = SetLinkSwitchCfg(cfg.m_oSwitchList);
        }
        if (result == 0) {
            result = SetLinkLiveCfg(cfg.m_oLiveList);
        }
        if (result == 0) {
            result = SetLinkPresetCfg(cfg.m_oPresetList);
        }
        if (result == 0) {
            result = m_oMailManager.ModifySendMail(m_nDevId, m_nAlarmType, cfg.m_nMail);
        }
        if (result == 0) {
            result = SetLinkTvwallCfg(cfg.m_oTvwallList);
        }
        if (result == 0) {
            // Committed only when every write succeeded; after any failure the commit is skipped
            // and the snapshots below put the managers' caches back.
            result = transaction.Commit();
        }
    }
    if (result != 0) {
        VYM_ERROR("SetAlarmLinkCfg failed(retcode:%d), nothing stored", result);
        cfg = given;
        m_oStoreManager.RestoreCache(std::move(storeCache));
        m_oSwitchManager.RestoreCache(std::move(switchCache));
        m_oLiveManager.RestoreCache(std::move(liveCache));
        m_oPresetManager.RestoreCache(std::move(presetCache));
        m_oMailManager.RestoreCache(std::move(mailCache));
    }
    return result;
}

// Applies each entry by its state (add, delete or modify through the kind's manager); other states
// are passed over. The first entry not being added supplies the header id. Failing that, the first
// add without an id fetches or creates the header through GetLinkId, and later adds reuse that id.
// remaining counts entries not deleted. The first failing step returns at once, with the entries
// before it already applied.
template <class Bean, class Manager>
int CAlarmLinkManager::WriteList(std::list<Bean>& list, Manager& manager, int kind)
{
    int linkId = -1;
    int remaining = 0;
    for (Bean& entry : list) {
        if (entry.m_nState != CLinkActBean::STATE_DELETE) {
            ++remaining;
        }
        if (entry.m_nState != CLinkActBean::STATE_ADD && linkId == -1) {
            linkId = entry.m_nLinkId;
        }
        int result = 0;
        switch (entry.m_nState) {
            case CLinkActBean::STATE_ADD:
                // An add that already carries an id keeps it; GetLinkId runs at most once per
                // list, because it sets linkId.
                if (entry.m_nLinkId == -1) {
                    if (linkId == -1) {
                        result = GetLinkId(m_nDevId, m_nAlarmType, kind, m_strInputName, linkId);
                        if (result != 0) {
                            return result;
                        }
                    }
                    entry.m_nLinkId = linkId;
                }
                result = manager.AddElement(entry);
                break;
            case CLinkActBean::STATE_DELETE:
                result = manager.DelElement(entry.m_nId);
                break;
            case CLinkActBean::STATE_MODIFY:
                result = manager.ModifyElement(entry.m_nId, entry);
                break;
            default:
                break;
        }
        if (result != 0) {
            return result;
        }
    }
    // E.g. a store list whose only entries are deletes of rows under link 12 ends with remaining 0
    // and linkId 12, so the store bit leaves header 12, or the header is deleted. An empty list
    // touches nothing.
    if (remaining == 0 && linkId != -1) {
        return DelLinkAct(linkId, static_cast<unsigned>(kind), m_strInputName);
    }
    return 0;
}

int CAlarmLinkManager::SetLinkStoreCfg(std::list<CLinkStoreBean>& list)
{
    return WriteList(list, m_oStoreManager, KIND_STORE);
}

int CAlarmLinkManager::SetLinkPresetCfg(std::list<CLinkPresetBean>& list)
{
    return WriteList(list, m_oPresetManager, KIND_PRESET);
}

int CAlarmLinkManager::SetLinkLiveCfg(std::list<CLinkLiveBean>& list)
{
    return WriteList(list, m_oLiveManager, KIND_LIVE);
}

int CAlarmLinkManager::SetLinkSwitchCfg(std::list<CLinkSwitchBean>& list)
{
    return WriteList(list, m_oSwitchManager, KIND_SWITCH);
}

int CAlarmLinkManager::SetLinkTvwallCfg(std::list<CLinkTvwallBean>& /*list*/)
{
    return 0;
}

// Exact lookup by device, alarm type and input name on a kept statement, reading only the first
// matching row. kindMask and linkId are written only on a match, and kNotFound is returned when no
// row matches.
int CAlarmLinkManager::QueryLinkId(int devId, int alarmType, std::string inputName, int& kindMask, int& linkId) const
{
    VYM_DEBUG("call QueryLinkId[devid:%d, alarmtype:%d]", devId, alarmType);
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr statement(connection,
                              connection->OpenKeptStatement("SELECT * FROM tbl_alarmlink WHERE fl_dev_id=$1 "
                                                            "AND fl_alarm_type=$2 AND fl_inputswitch_name=$3"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    statement->SetLong(1, devId);
    statement->SetLong(2, alarmType);
    statement->SetString(3, inputName);
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery failed");
        return DB_ERR_STATEMENT;
    }
    if (rows->Next() == 0) {
        return kNotFound;
    }
    kindMask = rows->GetLong("fl_link_type");
    linkId = rows->GetLong("fl_link_id");
    return 0;
}

// Scans all headers of the device and alarm type, skips names outside the candidate list, and
// keeps the lowest-ranked one. The outputs change only when some row qualifies; best stays INT_MAX
// otherwise.
int CAlarmLinkManager::QuerySwitchLinkId(int devId, int alarmType, int& kindMask, int& linkId,
                                         std::string* inputName) const
{
    VYM_DEBUG("call QuerySwitchLinkId[devid:%d, alarmtype:%d]", devId, alarmType);
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    // The device's headers of the alarm type; the first name in candidate order wins, the older
    // header among equal names.
    CDbStatementPtr statement(connection,
                              connection->OpenKeptStatement("SELECT fl_link_id, fl_link_type, fl_inputswitch_name "
                                                            "FROM tbl_alarmlink WHERE fl_dev_id=$1 AND "
                                                            "fl_alarm_type=$2 ORDER BY fl_link_id"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    statement->SetLong(1, devId);
    statement->SetLong(2, alarmType);
    CDbRecordSetPtr rows(statement.get(), statement->ExecuteQuery());
    if (!rows) {
        VYM_ERROR("ExecuteQuery failed");
        return DB_ERR_STATEMENT;
    }
    const std::unordered_map<std::string, int>& ranks = CandidateRanks();
    int best = INT_MAX;
    while (rows->Next() != 0) {
        const std::string name = rows->GetString("fl_inputswitch_name");
        const auto rank = ranks.find(name);
        // The strict comparison keeps the first row of a rank. E.g. rows named "AlarmInput_1"
        // (rank 18) then "2" (rank 2) select the second; a later row also named "2" is skipped.
        if (rank == ranks.end() || rank->second >= best) {
            continue;
        }
        best = rank->second;
        linkId = rows->GetLong("fl_link_id");
        kindMask = rows->GetLong("fl_link_type");
        if (inputName != nullptr) {
            *inputName = name;
        }
    }
    return best == INT_MAX ? kNotFound : 0;
}

// Finds the source's header and adds the kind's bit to its mask, or inserts a header holding only
// that bit and takes its id from the last insert. The look-up and the write share one transaction,
// committed only when both succeed. E.g. a header with mask 1 asked for kind 4 ends with mask 5.
int CAlarmLinkManager::GetLinkId(int devId, int alarmType, int kind, std::string inputName, int& linkId) const
{
    VYM_DEBUG("call GetLinkId[devid:%d, alarmtype:%d linktype:%d]", devId, alarmType, kind);
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    // The look-up and the insert under one lock, so that one source never gets two headers.
    CDbTransaction transaction(connection);
    int kindMask = 0;
    int result = QueryLinkId(devId, alarmType, inputName, kindMask, linkId);
    if (result == 0) {
        // The name written back is the one just looked up, so in effect only the mask changes.
        result = UpdateLinkAct(linkId, kindMask | kind, inputName);
    } else if (result == kNotFound) {
        CDbStatementPtr statement(
            connection, connection->OpenStatement("INSERT INTO tbl_alarmlink(fl_dev_id, fl_alarm_type, "
                                                  "fl_link_type, fl_inputswitch_name) VALUES($1, $2, $3, $4)"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        statement->SetLong(1, devId);
        statement->SetLong(2, alarmType);
        statement->SetLong(3, kind);
        statement->SetString(4, inputName);
        result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed");
            return result;
        }
        linkId = static_cast<int>(statement->GetLastInsertRowId());
    } else {
        VYM_ERROR("QueryLinkId failed");
        return result;
    }
    return result == 0 ? transaction.Commit() : result;
}

int CAlarmLinkManager::UpdateLinkAct(int linkId, int kindMask, std::string inputName) const
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr statement(connection, connection->OpenStatement("UPDATE tbl_alarmlink SET fl_link_type=$1, "
                                                                    "fl_inputswitch_name=$2 WHERE fl_link_id=$3"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement failed");
        return DB_ERR_STATEMENT;
    }
    statement->SetLong(1, kindMask);
    statement->SetString(2, inputName);
    statement->SetLong(3, linkId);
    const int result = statement->ExecuteUpdate();
    if (result != DB_OK) {
        VYM_ERROR("ExecuteUpdate failed");
    }
    return result;
}

// Reads the header's current mask through CLinkTableUtil. When kind equals that whole mask, the
// header row is deleted; otherwise only kind's bits are cleared from it. E.g. mask 5 with kind 4
// leaves mask 1, while mask 4 with kind 4 deletes the header.
int CAlarmLinkManager::DelLinkAct(int linkId, unsigned int kind, std::string inputName) const
{
    int sourceId = -1;
    int kindMask = 0;
    const int result = CLinkTableUtil::ReadHeader(linkId, sourceId, kindMask);
    if (result != 0) {
        return result;
    }
    if (static_cast<unsigned>(kindMask) == kind) {
        // The header's delete triggers take any rows still under the link id.
        return DeleteFromTable("tbl_alarmlink", "fl_link_id", linkId);
    }
    return UpdateLinkAct(linkId, static_cast<int>(static_cast<unsigned>(kindMask) & ~kind), inputName);
}
