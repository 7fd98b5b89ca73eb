/*
 * Keeps the e-map hotspots (rows of tbl_emap_hotspot) in one static cache keyed by hotspot id, and
 * keeps a per-manager list of alarm marks for each spot. Changes write the table first, then the
 * cache. Reads are served from the cache alone. The constructor loads the cache and then listens
 * to the group and e-map subjects; Update drops the cached spots of a deleted map. The cache lock
 * and the mark lock are never held together, and the cache lock may be held while the connection
 * is used, never the other way round.
 */
#include "mc/groups/mc_hotspotmanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/groups/mc_emapmanager.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/groups/mc_hotzonemanager.h"
#include "util/api_util.h"

#include <vector>

// Shared by every manager and kept when one is destroyed; Initialize of the next manager clears
// and reloads it.
std::map<int, CHotspotBean> CHotspotManager::sm_oHotspotMap;
// Recursive because AddElement and ModifyHotSpotName call other members that lock it again while
// it is held.
std::recursive_mutex CHotspotManager::sm_hCacheSection;

namespace {

constexpr int kChangeDeleted = 2;
constexpr int kNotFound = 8;
constexpr int kAlreadyPresent = 7;
constexpr int kInvalidParam = 2;
// All bits set: GetHotspotIds never matches this camera id, even when a cached spot has it.
constexpr unsigned long long kUnsetCamera = ~0ull;

const char* const kTable = "tbl_emap_hotspot";

// A null column becomes an empty string, never a null pointer inside std::string.
std::string Text(const char* value)
{
    return value != nullptr ? std::string(value) : std::string();
}

// The upper 32 bits; for camera id (3 << 32) | 17 this gives 3, and DeviceHalf gives 17.
unsigned GroupHalf(unsigned long long cameraId)
{
    return static_cast<unsigned>(cameraId >> 32);
}

unsigned DeviceHalf(unsigned long long cameraId)
{
    return static_cast<unsigned>(cameraId & 0xFFFFFFFFull);
}

// Binds $1..$8 in the column order of the insert and the update; the camera id as its two halves.
void BindSpot(IStatement* statement, const CHotspotBean& spot)
{
    statement->SetString(1, spot.m_strName);
    statement->SetLong(2, spot.m_nEmapId);
    // The halves go into separate columns, and ReadSpot joins them again with
    // CCommonUtil::MakeCameraId.
    statement->SetLong(3, static_cast<int>(GroupHalf(spot.m_ullCameraId)));
    statement->SetLong(4, static_cast<int>(DeviceHalf(spot.m_ullCameraId)));
    statement->SetLong(5, spot.m_nXPos);
    statement->SetLong(6, spot.m_nYPos);
    statement->SetLong(7, spot.m_nDisplayPicture);
    statement->SetLong(8, spot.m_nDisplayColor);
}

// Builds one bean from the current row by column name; the caller advances the record set.
CHotspotBean ReadSpot(IRecordSet* row)
{
    CHotspotBean spot;
    spot.m_nHotspotId = row->GetLong("fl_hotspot_id");
    spot.m_strName = Text(row->GetString("fl_hotspot_name"));
    spot.m_nEmapId = row->GetLong("fl_emap_id");
    spot.m_ullCameraId = CCommonUtil::MakeCameraId(row->GetLong("fl_group_id"), row->GetLong("fl_dev_id"));
    spot.m_nXPos = row->GetLong("fl_hotspot_xpos");
    spot.m_nYPos = row->GetLong("fl_hotspot_ypos");
    spot.m_nDisplayPicture = row->GetLong("fl_display_picture");
    spot.m_nDisplayColor = row->GetLong("fl_display_color");
    return spot;
}

}  // namespace

// The cache is loaded before attaching, so no group or e-map event reaches a half-loaded cache
// from this manager.
CHotspotManager::CHotspotManager()
{
    Initialize();
    CGroupManager::AttachObserver(this);
    CEmapManager::AttachObserver(this);
}

// Detaches in the reverse order of attaching.
CHotspotManager::~CHotspotManager()
{
    CEmapManager::DetachObserver(this);
    CGroupManager::DetachObserver(this);
    // The cache is left as it is: a manager built before this one ends has loaded it already.
}

// Returns 0 whatever the load gives: a failed read leaves the cache empty, because rows are cached
// only after a successful read.
int CHotspotManager::Initialize()
{
    {
        // Each manager starts from the tables of the database open now.
        std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
        sm_oHotspotMap.clear();
    }
    QueryElement(nullptr, nullptr);
    return 0;
}

// Stores a new spot and caches it under the id the database gave. The name is not checked here;
// CheckHotspotExist is the caller's step. On any failure the record's id is left unchanged and
// nothing is cached.
int CHotspotManager::AddElement(CHotspotBean& spot)
{
    VYM_DEBUG("call CHotspotManager::AddElement[hotspotname:%s]", spot.m_strName.c_str());
    // A unique_lock so that it can be released before the mark lock is taken below.
    std::unique_lock<std::recursive_mutex> lock(sm_hCacheSection);
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed in CHotspotManager::AddElement");
        return DB_ERR_NO_DATABASE;
    }
    int newId = -1;
    {
        CDbStatementPtr statement(
            connection,
            connection->OpenStatement("INSERT INTO tbl_emap_hotspot(fl_hotspot_name, fl_emap_id, fl_group_id, "
                                      "fl_dev_id, fl_hotspot_xpos, fl_hotspot_ypos, fl_display_picture, "
                                      "fl_display_color) VALUES($1, $2, $3, $4, $5, $6, $7, $8)"));
        if (statement.get() == nullptr) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CHotspotManager::AddElement", DB_ERR_STATEMENT);
            return DB_ERR_STATEMENT;
        }
        BindSpot(statement.get(), spot);
        const int result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CHotspotManager::AddElement", result);
            return result;
        }
        // Read while the statement still holds the connection: no other insert can come between.
        newId = statement->GetLastInsertRowId();
    }
    spot.m_nHotspotId = newId;
    // The result is ignored: when the id is cached already, the cached entry is kept as it is.
    AddMemHotspot(spot);
    lock.unlock();
    {
        // A removed spot's marks outlive it until cleared, and the database may give its id again:
        // a new spot starts without marks.
        std::lock_guard<std::recursive_mutex> marks(m_hCriticalSection);
        m_oHotspotAlarmTrapMap.erase(newId);
    }
    VYM_DEBUG("add hotspot(hotspotid:%d, hotspotname:%s) succeed", newId, spot.m_strName.c_str());
    return 0;
}

// Writes every column of the record to its row, then replaces the cached copy. A spot that is not
// cached stays uncached, because ModifyMemHotspot's 8 is ignored.
int CHotspotManager::ModifyElement(int id, CHotspotBean& spot)
{
    VYM_DEBUG("call CHotspotManager::ModifyElement[lHotspotId:%d]", id);
    if (id != spot.m_nHotspotId) {
        // The cache uses the record's id: another row would leave table and cache disagreeing.
        VYM_ERROR("invalid param, id(%d) is not the record's(%d)", id, spot.m_nHotspotId);
        return kInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed in CHotspotManager::ModifyElement");
        return DB_ERR_NO_DATABASE;
    }
    {
        CDbStatementPtr statement(
            connection,
            connection->OpenStatement("UPDATE tbl_emap_hotspot SET fl_hotspot_name=$1, fl_emap_id=$2, fl_group_id=$3, "
                                      "fl_dev_id=$4, fl_hotspot_xpos=$5, fl_hotspot_ypos=$6, fl_display_picture=$7, "
                                      "fl_display_color=$8 WHERE fl_hotspot_id=$9"));
        if (statement.get() == nullptr) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CHotspotManager::ModifyElement", DB_ERR_STATEMENT);
            return DB_ERR_STATEMENT;
        }
        BindSpot(statement.get(), spot);
        statement->SetLong(9, id);
        const int result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CHotspotManager::ModifyElement", result);
            return result;
        }
    }
    ModifyMemHotspot(spot);
    VYM_DEBUG("modify hotspot(hotspotid:%d, hotspotname:%s) succeed", spot.m_nHotspotId, spot.m_strName.c_str());
    return 0;
}

// The row goes first; only when its delete succeeds are the marks, the zone's mark and the cache
// entry removed.
int CHotspotManager::DelElement(int id)
{
    VYM_DEBUG("call CHotspotManager::DelElement[hotspotid:%d]", id);
    const int result = DeleteFromTable(kTable, "fl_hotspot_id", id);
    if (result != DB_OK) {
        VYM_ERROR("DeleteFromTable(hotspotid:%d) failed(retcode:%d) in CHotspotManager::DelElement", id, result);
        return result;
    }
    DelMemHotspot(id);
    VYM_DEBUG("del hotspot(hotspotid:%d) succeed", id);
    return 0;
}

int CHotspotManager::DelElements(const std::list<int>& ids)
{
    VYM_DEBUG("call CHotspotManager::DelElements[count:%d]", static_cast<int>(ids.size()));
    // An empty list returns 0 at once and never opens the database.
    if (ids.empty()) {
        return 0;
    }
    const int result = DeleteFromTable(kTable, "fl_hotspot_id", ids);
    if (result != DB_OK) {
        VYM_ERROR("DeleteFromTable failed(retcode:%d)", result);
        return result;
    }
    // After the transaction: the cache and mark locks are never taken under the connection's.
    for (const int id : ids) {
        DelMemHotspot(id);
    }
    VYM_DEBUG("del hotspots(count:%d) succeed", static_cast<int>(ids.size()));
    return 0;
}

// Reads the matching rows and caches them. Spots cached already keep their cached copy. result
// receives only the rows read, not the whole cache, and is left empty when the read fails.
int CHotspotManager::QueryElement(const char* where, std::list<CHotspotBean>* result)
{
    VYM_DEBUG("call CHotspotManager::QueryElement");
    if (result != nullptr) {
        result->clear();
    }
    // The rows are cached after the statement is closed: no cache lock under the connection's.
    std::list<CHotspotBean> rows;
    {
        const int read =
            ReadRows("tbl_emap_hotspot", where, [&](IRecordSet* records) { rows.push_back(ReadSpot(records)); });
        if (read != DB_OK) {
            return read;
        }
    }
    for (CHotspotBean& spot : rows) {
        AddMemHotspot(spot);
    }
    if (result != nullptr) {
        result->swap(rows);
    }
    return 0;
}

void CHotspotManager::Update(const CEventBean& event)
{
    // Only the e-map subject's removal event with p1 2 matters; group events and other changes are
    // ignored.
    if (event.m_nType != CEmapManager::kEventEmapRemoved || event.m_llParam1 != kChangeDeleted) {
        return;
    }
    // The rows went with the map's row through the schema's trigger.
    const int emapId = static_cast<int>(event.m_llObjectId);
    // Only the cache is pruned: the alarm marks of the removed spots stay until cleared.
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (auto it = sm_oHotspotMap.begin(); it != sm_oHotspotMap.end();) {
        if (it->second.m_nEmapId == emapId) {
            it = sm_oHotspotMap.erase(it);
        } else {
            ++it;
        }
    }
}

// A copy of the cached spot, or 8 with the record untouched.
int CHotspotManager::GetHotspot(int id, CHotspotBean& spot)
{
    VYM_DEBUG("call CHotspotManager::GetHotspot[lHotspotId:%d]", id);
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    const auto it = sm_oHotspotMap.find(id);
    if (it == sm_oHotspotMap.end()) {
        return kNotFound;
    }
    spot = it->second;
    return 0;
}

// Appends to the list without clearing it, in ascending hotspot id; always 0.
int CHotspotManager::GetHotspotList(std::list<CHotspotBean>& spots)
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (const auto& entry : sm_oHotspotMap) {
        spots.push_back(entry.second);
    }
    return 0;
}

// Case-sensitive substring match on the name; an empty text matches every spot.
int CHotspotManager::GetHotspotList(const std::string& text, std::list<int>& ids) const
{
    ids.clear();
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (const auto& entry : sm_oHotspotMap) {
        if (entry.second.m_strName.find(text) != std::string::npos) {
            ids.push_back(entry.first);
        }
    }
    return 0;
}

// Compares only the device half, so spots of the same device under any group all match.
int CHotspotManager::GetHotspot(int deviceId, std::list<CHotspotBean>& spots) const
{
    spots.clear();
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (const auto& entry : sm_oHotspotMap) {
        if (static_cast<int>(DeviceHalf(entry.second.m_ullCameraId)) == deviceId) {
            spots.push_back(entry.second);
        }
    }
    return 0;
}

int CHotspotManager::GetHotspotIds(unsigned long long cameraId, std::list<int>& ids) const
{
    ids.clear();
    VYM_DEBUG("call CHotspotManager::getHotspotId[ullCameraId:%llu]", cameraId);
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (const auto& entry : sm_oHotspotMap) {
        if (entry.second.m_ullCameraId == cameraId && cameraId != kUnsetCamera) {
            ids.push_back(entry.first);
        }
    }
    // 8 when no spot has the camera; the list was cleared either way.
    return ids.empty() ? kNotFound : 0;
}

// Cache only: the rows and the marks stay as they are; always 0.
int CHotspotManager::DeleteSpot(unsigned long long cameraId) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (auto it = sm_oHotspotMap.begin(); it != sm_oHotspotMap.end();) {
        if (it->second.m_ullCameraId == cameraId) {
            it = sm_oHotspotMap.erase(it);
        } else {
            ++it;
        }
    }
    return 0;
}

// Renames every cached spot of the camera through ModifyElement. ids gets every matched spot,
// renamed or not, and is not cleared first; always 0.
int CHotspotManager::ModifyHotSpotName(unsigned long long cameraId, const std::string& name, std::list<int>& ids)
{
    // Read and written under the cache's lock, which every change of a spot takes: a move or a
    // picture change comes before the read or after the last write, never in between.
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    // Copies, so that ModifyElement can change the map while this list is walked.
    std::list<CHotspotBean> spots;
    for (const auto& entry : sm_oHotspotMap) {
        if (entry.second.m_ullCameraId == cameraId) {
            spots.push_back(entry.second);
        }
    }
    // The cache takes the new name only when its row did.
    for (CHotspotBean& spot : spots) {
        spot.m_strName = name;
        if (ModifyElement(spot.m_nHotspotId, spot) != 0) {
            VYM_ERROR("rename hotspot(hotspotid:%d) failed", spot.m_nHotspotId);
        }
        ids.push_back(spot.m_nHotspotId);
    }
    return 0;
}

// Newest first; once the list exceeds kMaxAlarmMarks, the oldest marks at the back are cut off.
// Any id gets a list, cached or not.
int CHotspotManager::SetHotspotAlarmMess(int id, const CAlarmTrapBean& alarm)
{
    std::lock_guard<std::recursive_mutex> lock(m_hCriticalSection);
    std::list<CAlarmTrapBean>& marks = m_oHotspotAlarmTrapMap[id];
    marks.push_front(alarm);
    if (marks.size() > static_cast<std::size_t>(kMaxAlarmMarks)) {
        marks.resize(kMaxAlarmMarks);
    }
    return 0;
}

// marks is left untouched when the spot has none; always 0.
int CHotspotManager::GetHotspotAlarmMess(int id, std::list<CAlarmTrapBean>& marks)
{
    std::lock_guard<std::recursive_mutex> lock(m_hCriticalSection);
    const auto it = m_oHotspotAlarmTrapMap.find(id);
    if (it != m_oHotspotAlarmTrapMap.end()) {
        marks = it->second;
    }
    return 0;
}

int CHotspotManager::ClearHotspotAlarmMess(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_hCriticalSection);
    // 8 when the spot had no marks.
    return m_oHotspotAlarmTrapMap.erase(id) != 0 ? 0 : kNotFound;
}

// Clears the spot's marks and its mark in the hotzone of its map. zoneId is the zone's id when the
// zone is left without marks, and -1 when the zone still has some. 8 when the spot had no marks,
// with zoneId untouched. When the spot is not cached, or its map has no zone, it returns 0 without
// touching the zone.
int CHotspotManager::EmapClearHotspotAlarmMess(int id, int& zoneId)
{
    const int result = ClearHotspotAlarmMess(id);
    if (result != 0) {
        return result;
    }
    CHotspotBean spot;
    if (GetHotspot(id, spot) != 0) {
        return 0;
    }
    zoneId = -1;
    if (CHotzoneManager::GetHotzone(spot.m_nEmapId, zoneId) != 0) {
        return 0;
    }
    CHotzoneManager::ClearHotzonetAlarmMess(zoneId, id);
    std::list<CAlarmTrapBean> marks;
    CHotzoneManager::GetHotzoneAlarmMess(zoneId, marks);
    if (!marks.empty()) {
        zoneId = -1;
    }
    return 0;
}

int CHotspotManager::CheckHotspotExist(const CHotspotBean& spot) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    for (const auto& entry : sm_oHotspotMap) {
        // Only the group half is compared, so spots on different maps whose cameras are in the
        // same group share one name space; the spot's own id is passed over.
        if (entry.first != spot.m_nHotspotId && entry.second.m_strName == spot.m_strName &&
            GroupHalf(entry.second.m_ullCameraId) == GroupHalf(spot.m_ullCameraId)) {
            return NAME_IN_USE;
        }
    }
    return 0;
}

int CHotspotManager::AddMemHotspot(CHotspotBean& spot) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    // 7 when the id is cached already; the cached copy is then kept, not replaced.
    return sm_oHotspotMap.emplace(spot.m_nHotspotId, spot).second ? 0 : kAlreadyPresent;
}

int CHotspotManager::ModifyMemHotspot(const CHotspotBean& spot) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    const auto it = sm_oHotspotMap.find(spot.m_nHotspotId);
    // 8 when the id is not cached; nothing is inserted.
    if (it == sm_oHotspotMap.end()) {
        return kNotFound;
    }
    it->second = spot;
    return 0;
}

// Removes a spot's marks, its mark in its map's hotzone, and then its cache entry. A spot that is
// not cached returns 0 at once and keeps its marks.
int CHotspotManager::DelMemHotspot(int id)
{
    CHotspotBean spot;
    if (GetHotspot(id, spot) != 0) {
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_hCriticalSection);
        m_oHotspotAlarmTrapMap.erase(id);
    }
    // No lock of this manager is held while the zone manager runs: its mark lock comes first and
    // it reads this cache, where the spot still is.
    int zoneId = -1;
    CHotzoneManager::GetHotzone(spot.m_nEmapId, zoneId);
    CHotzoneManager::ClearHotzonetAlarmMess(zoneId, id);
    std::lock_guard<std::recursive_mutex> lock(sm_hCacheSection);
    sm_oHotspotMap.erase(id);
    return 0;
}
