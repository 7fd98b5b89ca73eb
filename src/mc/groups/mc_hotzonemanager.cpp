/*
 * Keeps the hot zones of tbl_emap_hotzone in a static map keyed by zone id, and alarm marks per
 * zone id in a second static map. Writes go to the table first and reach the cache only when the
 * statement succeeds; reads answer from the cache alone. A zone's mark entry is dropped when the
 * zone is deleted, when its id comes back on insert, or when a map it sits on or links to is
 * removed. The cache lock and the mark lock are taken one after the other, never nested, so
 * DropMarks always runs after the cache scope has closed.
 */
#include "mc/groups/mc_hotzonemanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/groups/mc_emapmanager.h"
#include "mc/groups/mc_hotspotmanager.h"

#include <vector>

// Shared by every manager instance, so a second manager's Initialize clears and reloads the same
// map.
std::map<int, CHotzoneBean> CHotzoneManager::sm_oHotzoneMap;
std::recursive_mutex CHotzoneManager::sm_hCacheSection;
// Per zone id, marks newest first, at most kMaxAlarmMarks; SetHotzoneAlarmMess creates an entry
// for any id it is given, cached or not.
std::map<int, std::list<CAlarmTrapBean>> CHotzoneManager::sm_oHotzoneAlarmTrapMap;
std::recursive_mutex CHotzoneManager::m_hCriticalSection;

namespace {

// Value of the event's first parameter that marks a removal; Update ignores every other value.
constexpr int kChangeDeleted = 2;
constexpr int kNotFound = 8;
constexpr int kAlreadyPresent = 7;
constexpr int kInvalidParam = 2;

// Table name handed to DeleteFromTable; the insert, update and query spell the name out in their
// own text.
const char* const kTable = "tbl_emap_hotzone";

// Turns a null column value into an empty string, so ReadZone never builds a std::string from
// null.
std::string Text(const char* value)
{
    return value != nullptr ? std::string(value) : std::string();
}

// Binds $1..$7 in the column order of the insert and the update.
void BindZone(IStatement* statement, const CHotzoneBean& zone)
{
    // The update binds the zone id as $8 after these seven, so a change of column order here must
    // be made in both statement texts.
    statement->SetString(1, zone.m_strName);
    statement->SetLong(2, zone.m_nEmapId);
    statement->SetLong(3, zone.m_nParentEmapId);
    statement->SetLong(4, zone.m_nXPos);
    statement->SetLong(5, zone.m_nYPos);
    statement->SetLong(6, zone.m_nDisplayPicture);
    statement->SetLong(7, zone.m_nDisplayColor);
}

// Reads every column by name, so the column order of the query does not matter; a null name
// becomes empty through Text.
CHotzoneBean ReadZone(IRecordSet* row)
{
    CHotzoneBean zone;
    zone.m_nHotzoneId = row->GetLong("fl_hotzone_id");
    zone.m_strName = Text(row->GetString("fl_hotzone_name"));
    zone.m_nEmapId = row->GetLong("fl_emap_id");
    zone.m_nParentEmapId = row->GetLong("fl_emap_pid");
    zone.m_nXPos = row->GetLong("fl_hotzone_xpos");
    zone.m_nYPos = row->GetLong("fl_hotzone_ypos");
    zone.m_nDisplayPicture = row->GetLong("fl_display_picture");
    zone.m_nDisplayColor = row->GetLong("fl_display_color");
    return zone;
}

}  // namespace

// The cache is filled before the manager is attached, so Update only ever runs against a loaded
// cache.
CHotzoneManager::CHotzoneManager()
{
    Initialize();
    CEmapManager::AttachObserver(this);
}

CHotzoneManager::~CHotzoneManager()
{
    CEmapManager::DetachObserver(this);
    // Cache and marks are left as they are: a manager built before this one ends has loaded them
    // already.
}

// Clears in two separate lock scopes so the cache lock and the mark lock are never held together;
// the load's code is ignored, so a failed read leaves an empty cache and still returns 0.
int CHotzoneManager::Initialize()
{
    {
        // Each manager starts from the tables of the database open now.
        std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
        sm_oHotzoneMap.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_hCriticalSection);
        sm_oHotzoneAlarmTrapMap.clear();
    }
    QueryElement(nullptr, nullptr);
    return 0;
}

// Scans every cached zone, so names are unique across all maps; the record's own id is skipped, so
// zone 4 saved again under its current name is compared with every entry but 4 and gets 0.
int CHotzoneManager::CheckHotzoneExist(const CHotzoneBean& zone) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (const auto& entry : sm_oHotzoneMap) {
        if (entry.first != zone.m_nHotzoneId && entry.second.m_strName == zone.m_strName) {
            return NAME_IN_USE;
        }
    }
    return 0;
}

int CHotzoneManager::AddElement(CHotzoneBean& zone)
{
    VYM_DEBUG("call CHotzoneManager::AddElement[hotzonename:%s]", zone.m_strName.c_str());
    // Held from the name check to the cache insert, so two adds cannot both pass the check.
    std::unique_lock<std::recursive_mutex> lock(sm_hCacheSection);
    // CheckHotzoneExist and AddMemHotzone lock the same recursive mutex again; being recursive, it
    // lets this thread re-enter.
    if (CheckHotzoneExist(zone) != 0) {
        VYM_ERROR("hotzone exist(hotzone name:%s)", zone.m_strName.c_str());
        return NAME_IN_USE;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed in CHotzoneManager::AddElement");
        return DB_ERR_NO_DATABASE;
    }
    int newId = -1;
    {
        CDbStatementPtr statement(
            connection,
            connection->OpenStatement("INSERT INTO tbl_emap_hotzone(fl_hotzone_name, fl_emap_id, fl_emap_pid, "
                                      "fl_hotzone_xpos, fl_hotzone_ypos, fl_display_picture, fl_display_color) "
                                      "VALUES($1, $2, $3, $4, $5, $6, $7)"));
        if (statement.get() == nullptr) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CHotzoneManager::AddElement", DB_ERR_STATEMENT);
            return DB_ERR_STATEMENT;
        }
        BindZone(statement.get(), zone);
        const int result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CHotzoneManager::AddElement", result);
            return result;
        }
        // Read while the statement still holds the connection: no other insert can come between.
        newId = statement->GetLastInsertRowId();
    }
    // The caller's record receives the id only after the insert succeeded; every earlier return
    // leaves it unchanged.
    zone.m_nHotzoneId = newId;
    AddMemHotzone(zone);
    // Released before DropMarks, which takes the mark lock; holding both would break the lock
    // order.
    lock.unlock();
    // The database may give the id of a zone removed with its map again: no marks carry over.
    DropMarks({newId});
    VYM_DEBUG("add hotzone(hotzoneid:%d, hotzonename:%s) succeed", newId, zone.m_strName.c_str());
    return 0;
}

int CHotzoneManager::ModifyElement(int id, CHotzoneBean& zone)
{
    VYM_DEBUG("call CHotzoneManager::ModifyElement[lHotzoneId:%d]", id);
    if (id != zone.m_nHotzoneId) {
        // The name rule and the cache use the record's id: another row would be checked wrongly.
        VYM_ERROR("invalid param, id(%d) is not the record's(%d)", id, zone.m_nHotzoneId);
        return kInvalidParam;
    }
    // Held from the name check through the cache write, as in AddElement, so two renames to the
    // same name cannot both pass.
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    if (CheckHotzoneExist(zone) != 0) {
        VYM_ERROR("hotzone exist(hotzone name:%s)", zone.m_strName.c_str());
        return NAME_IN_USE;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed in CHotzoneManager::ModifyElement");
        return DB_ERR_NO_DATABASE;
    }
    {
        CDbStatementPtr statement(
            connection, connection->OpenStatement(
                            "UPDATE tbl_emap_hotzone SET fl_hotzone_name=$1, fl_emap_id=$2, fl_emap_pid=$3, "
                            "fl_hotzone_xpos=$4, fl_hotzone_ypos=$5, fl_display_picture=$6, fl_display_color=$7 "
                            "WHERE fl_hotzone_id=$8"));
        if (statement.get() == nullptr) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CHotzoneManager::ModifyElement", DB_ERR_STATEMENT);
            return DB_ERR_STATEMENT;
        }
        BindZone(statement.get(), zone);
        // The WHERE id is bound on its own as $8, after the seven column values from BindZone.
        statement->SetLong(8, id);
        const int result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CHotzoneManager::ModifyElement", result);
            return result;
        }
    }
    // The cached copy is replaced whole by the caller's record, whose id equals id here.
    ModifyMemHotzone(zone);
    VYM_DEBUG("modify hotzone(hotzone:%d, hotzonename:%s) succeed", zone.m_nHotzoneId, zone.m_strName.c_str());
    return 0;
}

int CHotzoneManager::DelElement(int id)
{
    VYM_DEBUG("call CHotzoneManager::DelElement[hotzoneid:%d]", id);
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
        // With the cache lock held, no reader sees a zone whose row is already gone; erasing an id
        // that is not cached does nothing.
        const int result = DeleteFromTable(kTable, "fl_hotzone_id", id);
        if (result != DB_OK) {
            VYM_ERROR("DeleteFromTable(hotzoneid:%d) failed(retcode:%d) in CHotzoneManager::DelElement", id, result);
            return result;
        }
        sm_oHotzoneMap.erase(id);
    }
    // The marks' lock is never taken under the cache lock.
    DropMarks({id});
    VYM_DEBUG("del hotzone(hotzoneid:%d) succeed", id);
    return 0;
}

int CHotzoneManager::DelElements(const std::list<int>& ids)
{
    VYM_DEBUG("call CHotzoneManager::DelElements[count:%d]", static_cast<int>(ids.size()));
    // An empty list returns before any lock or statement.
    if (ids.empty()) {
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
        // One call for the whole list; on failure no cache entry or mark is touched.
        const int result = DeleteFromTable(kTable, "fl_hotzone_id", ids);
        if (result != DB_OK) {
            VYM_ERROR("DeleteFromTable failed(retcode:%d)", result);
            return result;
        }
        for (const int id : ids) {
            sm_oHotzoneMap.erase(id);
        }
    }
    DropMarks(ids);
    VYM_DEBUG("del hotzones(count:%d) succeed", static_cast<int>(ids.size()));
    return 0;
}

int CHotzoneManager::QueryElement(const char* where, std::list<CHotzoneBean>* result)
{
    VYM_DEBUG("call CHotzoneManager::QueryElement");
    // Emptied before the read, so after a failed read the caller gets an empty list, not stale
    // rows.
    if (result != nullptr) {
        result->clear();
    }
    // The rows are cached after the statement is closed: no cache lock under the connection's.
    std::list<CHotzoneBean> rows;
    {
        // Rows are gathered into a local list, so a failed read puts nothing in the cache.
        const int read =
            ReadRows("tbl_emap_hotzone", where, [&](IRecordSet* records) { rows.push_back(ReadZone(records)); });
        if (read != DB_OK) {
            return read;
        }
    }
    // AddMemHotzone keeps an entry already cached, so a reload never overwrites a zone's cached
    // copy; the caller's list still gets each row as read.
    for (CHotzoneBean& zone : rows) {
        AddMemHotzone(zone);
    }
    if (result != nullptr) {
        result->swap(rows);
    }
    return 0;
}

void CHotzoneManager::Update(const CEventBean& event)
{
    // Only kEventEmapRemoved with first parameter 2 counts; every other event returns at once.
    if (event.m_nType != CEmapManager::kEventEmapRemoved || event.m_llParam1 != kChangeDeleted) {
        return;
    }
    // The rows went with the map's row through the schema's trigger.
    const int emapId = static_cast<int>(event.m_llObjectId);
    std::list<int> removed;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
        // A zone leaves when it sits on the removed map (parent id) or stands for it (map id);
        // erase returns the next iterator, so the scan goes on from the entry after it.
        for (auto it = sm_oHotzoneMap.begin(); it != sm_oHotzoneMap.end();) {
            if (it->second.m_nEmapId == emapId || it->second.m_nParentEmapId == emapId) {
                removed.push_back(it->first);
                it = sm_oHotzoneMap.erase(it);
            } else {
                ++it;
            }
        }
    }
    // A zone that is gone keeps no marks.
    DropMarks(removed);
}

int CHotzoneManager::GetHotzone(int id, CHotzoneBean& zone)
{
    VYM_DEBUG("call CHotzoneManager::GetHotzone[lHotzoneId:%d]", id);
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    const auto it = sm_oHotzoneMap.find(id);
    if (it == sm_oHotzoneMap.end()) {
        return kNotFound;
    }
    zone = it->second;
    return 0;
}

// Appends without clearing: entries already in the list stay ahead of the copies.
int CHotzoneManager::GetHotzoneList(std::list<CHotzoneBean>& zones)
{
    VYM_DEBUG("call CHotzoneManager::GetHotzoneList");
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (const auto& entry : sm_oHotzoneMap) {
        zones.push_back(entry.second);
    }
    return 0;
}

// find with an empty text returns 0, so an empty text lists every zone; the match is
// case-sensitive.
int CHotzoneManager::GetHotzoneList(const std::string& text, std::list<int>& ids) const
{
    ids.clear();
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (const auto& entry : sm_oHotzoneMap) {
        if (entry.second.m_strName.find(text) != std::string::npos) {
            ids.push_back(entry.first);
        }
    }
    return 0;
}

// The map iterates by ascending id, so when several zones link to emapId the smallest id wins.
int CHotzoneManager::GetHotzone(int emapId, int& zoneId)
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (const auto& entry : sm_oHotzoneMap) {
        if (entry.second.m_nEmapId == emapId) {
            zoneId = entry.first;
            return 0;
        }
    }
    return kNotFound;
}

// Copy-assigns the whole list; returns 0 whether or not the zone has an entry.
int CHotzoneManager::GetHotzoneAlarmMess(int zoneId, std::list<CAlarmTrapBean>& marks)
{
    std::lock_guard<std::recursive_mutex> lock(m_hCriticalSection);
    const auto it = sm_oHotzoneAlarmTrapMap.find(zoneId);
    if (it != sm_oHotzoneAlarmTrapMap.end()) {
        marks = it->second;
    }
    return 0;
}

int CHotzoneManager::SetHotzoneAlarmMess(int zoneId, const CAlarmTrapBean& alarm) const
{
    std::lock_guard<std::recursive_mutex> lock(m_hCriticalSection);
    // operator[] creates an empty list for an id without marks, cached or not.
    std::list<CAlarmTrapBean>& marks = sm_oHotzoneAlarmTrapMap[zoneId];
    marks.push_front(alarm);
    // Example: ten marks plus a new alarm make eleven; resize keeps the first ten and drops the
    // oldest, which sits at the back.
    if (marks.size() > static_cast<std::size_t>(kMaxAlarmMarks)) {
        marks.resize(kMaxAlarmMarks);
    }
    return 0;
}

int CHotzoneManager::ClearHotzonetAlarmMess(int zoneId, int hotspotId)
{
    // Lock order: the zone marks first, then the hot-spot cache (inside GetHotspot).
    std::lock_guard<std::recursive_mutex> lock(m_hCriticalSection);
    // A zone without an entry, or a hot spot that is not cached, returns 0 and changes nothing.
    const auto it = sm_oHotzoneAlarmTrapMap.find(zoneId);
    if (it == sm_oHotzoneAlarmTrapMap.end()) {
        return 0;
    }
    CHotspotBean spot;
    if (CHotspotManager::GetHotspot(hotspotId, spot) != 0) {
        return 0;
    }
    // The low 32 bits of the camera id are the device id: camera (3 << 32) | 5 gives 5, and every
    // mark with device id 5 is removed.
    const int devId = static_cast<int>(static_cast<unsigned>(spot.m_ullCameraId & 0xFFFFFFFFull));
    // The entry stays in the map even when this leaves its list empty.
    it->second.remove_if([devId](const CAlarmTrapBean& mark) { return mark.m_nDevId == devId; });
    return 0;
}

int CHotzoneManager::AddMemHotzone(CHotzoneBean& zone) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    // emplace does not overwrite, so a zone already cached keeps its copy and the call returns 7.
    return sm_oHotzoneMap.emplace(zone.m_nHotzoneId, zone).second ? 0 : kAlreadyPresent;
}

int CHotzoneManager::DelMemHotzone(int id) const
{
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
        sm_oHotzoneMap.erase(id);
    }
    // The cache entry goes first, then its marks, each under its own lock.
    DropMarks({id});
    return 0;
}

// An id that is not cached gives 8 with the cache unchanged; otherwise the whole entry is
// replaced.
int CHotzoneManager::ModifyMemHotzone(const CHotzoneBean& zone) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    const auto it = sm_oHotzoneMap.find(zone.m_nHotzoneId);
    if (it == sm_oHotzoneMap.end()) {
        return kNotFound;
    }
    it->second = zone;
    return 0;
}

// Ids without marks are passed over by erase; an empty list does nothing.
void CHotzoneManager::DropMarks(const std::list<int>& ids)
{
    std::lock_guard<std::recursive_mutex> lock(m_hCriticalSection);
    for (const int id : ids) {
        sm_oHotzoneAlarmTrapMap.erase(id);
    }
}
