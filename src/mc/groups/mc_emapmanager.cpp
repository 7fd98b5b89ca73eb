/*
 * Keeps a process-wide cache of the e-map rows of tbl_emap, keyed by map id and shared by every
 * CEmapManager through static members. Adds, modifies and deletes go to the table first; the cache
 * changes only once the statement has succeeded. Reads are answered from the cache alone.
 * Removals, whether from a delete or from a group-deletion event from the group manager, are
 * collected under the cache lock and announced as event 21 only after the lock is released.
 * Constructing a manager clears the shared cache and reloads it from the open database before
 * group events are followed.
 */
#include "mc/groups/mc_emapmanager.h"

#include "common/api_log.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/groups/mc_groupmanager.h"

#include <vector>

// Static, so every manager instance reads and writes the same map; std::map keeps it ordered by
// id.
std::map<int, CEmapBean> CEmapManager::sm_oEmapMap;
std::recursive_mutex CEmapManager::sm_hCriticalSection;
CSubject<CEventBean> CEmapManager::sm_oEventSubject;

namespace {

// Event type and change kind that Update filters on. kChangeDeleted is also sent as p1 of event
// 21.
constexpr int kEventGroupList = 19;
constexpr int kChangeDeleted = 2;
constexpr int kNotFound = 8;
constexpr int kAlreadyPresent = 7;
constexpr int kInvalidParam = 2;

const char* const kTable = "tbl_emap";

// Turns a null column into an empty string, so name comparisons and logging never see a null
// pointer.
std::string Text(const char* value)
{
    return value != nullptr ? std::string(value) : std::string();
}

// Binds $1..$9 in the column order of the insert and the update.
void BindEmap(IStatement* statement, const CEmapBean& emap)
{
    statement->SetString(1, emap.m_strName);
    statement->SetLong(2, emap.m_nGroupId);
    statement->SetLong(3, emap.m_nParentId);
    statement->SetString(4, emap.m_strPicSrc);
    statement->SetLong(5, emap.m_nXPos);
    statement->SetLong(6, emap.m_nYPos);
    statement->SetDouble(7, emap.m_dScale);
    statement->SetLong(8, emap.m_nDisplayPicture);
    statement->SetLong(9, emap.m_nDisplayColor);
}

// Column names must match tbl_emap's schema. The string columns pass through Text, so NULL values
// come back empty.
CEmapBean ReadEmap(IRecordSet* row)
{
    CEmapBean emap;
    emap.m_nEmapId = row->GetLong("fl_emap_id");
    emap.m_strName = Text(row->GetString("fl_emap_name"));
    emap.m_nGroupId = row->GetLong("fl_group_id");
    emap.m_nParentId = row->GetLong("fl_emap_pid");
    emap.m_strPicSrc = Text(row->GetString("fl_emap_src"));
    emap.m_nXPos = row->GetLong("fl_emap_xpos");
    emap.m_nYPos = row->GetLong("fl_emap_ypos");
    emap.m_dScale = row->GetDouble("fl_emap_scale");
    emap.m_nDisplayPicture = row->GetLong("fl_display_picture");
    emap.m_nDisplayColor = row->GetLong("fl_display_color");
    return emap;
}

}  // namespace

CEmapManager::CEmapManager()
{
    // Initialize clears the shared cache, so a second manager drops and reloads whatever the first
    // had cached.
    Initialize();
    CGroupManager::AttachObserver(this);
}

CEmapManager::~CEmapManager()
{
    CGroupManager::DetachObserver(this);
}

int CEmapManager::AttachObserver(IObserver<CEventBean>* observer)
{
    return sm_oEventSubject.Attach(observer);
}

int CEmapManager::DetachObserver(IObserver<CEventBean>* observer)
{
    return sm_oEventSubject.Detach(observer);
}

void CEmapManager::NotifyRemoved(const std::list<int>& ids)
{
    for (const int id : ids) {
        // The last two fields are -1 because a removal carries only the map id and the change
        // kind.
        sm_oEventSubject.Notify(CEventBean(kEventEmapRemoved, id, kChangeDeleted, -1, -1));
    }
}

int CEmapManager::Initialize()
{
    {
        // Each manager starts from the tables of the database open now.
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        sm_oEmapMap.clear();
    }
    // A null condition reads every row. A null list means the rows only fill the cache.
    QueryElement(nullptr, nullptr);
    return 0;
}

int CEmapManager::CheckEmapExist(const CEmapBean& emap) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oEmapMap) {
        // The record's own id is skipped, so a modify that keeps its name passes. Example: with
        // cache {1:"A", 2:"B"}, record id 1 named "A" gives 0, while id 1 named "B" gives 2028.
        if (entry.first != emap.m_nEmapId && entry.second.m_strName == emap.m_strName) {
            return NAME_IN_USE;
        }
    }
    return 0;
}

int CEmapManager::AddElement(CEmapBean& emap)
{
    VYM_DEBUG("call CEmapManager::AddElement[emapname:%s]", emap.m_strName.c_str());
    // Held from the name check to the cache insert, so two adds cannot both pass the check.
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // The mutex is recursive, so CheckEmapExist and AddMemEmap can lock it again on this thread.
    if (CheckEmapExist(emap) != 0) {
        VYM_ERROR("emap exist(emap name:%s)", emap.m_strName.c_str());
        return NAME_IN_USE;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed in CEmapManager::AddElement");
        return DB_ERR_NO_DATABASE;
    }
    int newId = -1;
    {
        CDbStatementPtr statement(
            connection, connection->OpenStatement(
                            "INSERT INTO tbl_emap(fl_emap_name, fl_group_id, fl_emap_pid, fl_emap_src, fl_emap_xpos, "
                            "fl_emap_ypos, fl_emap_scale, fl_display_picture, fl_display_color) VALUES($1, $2, $3, "
                            "$4, $5, $6, $7, $8, $9)"));
        if (statement.get() == nullptr) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CEmapManager::AddElement", DB_ERR_STATEMENT);
            return DB_ERR_STATEMENT;
        }
        BindEmap(statement.get(), emap);
        const int result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CEmapManager::AddElement", result);
            return result;
        }
        // Read while the statement still holds the connection: no other insert can come between.
        newId = statement->GetLastInsertRowId();
    }
    emap.m_nEmapId = newId;
    AddMemEmap(emap);
    VYM_DEBUG("add emap(emapid:%d, emapname:%s) succeed", newId, emap.m_strName.c_str());
    return 0;
}

int CEmapManager::ModifyElement(int id, CEmapBean& emap)
{
    VYM_DEBUG("call CEmapManager::ModifyElement[lEmapId:%d]", id);
    if (id != emap.m_nEmapId) {
        // The name rule and the cache use the record's id: another row would be checked wrongly.
        VYM_ERROR("invalid param, id(%d) is not the record's(%d)", id, emap.m_nEmapId);
        return kInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    if (CheckEmapExist(emap) != 0) {
        VYM_ERROR("emap exist(emap name:%s)", emap.m_strName.c_str());
        return NAME_IN_USE;
    }
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection failed in CEmapManager::ModifyElement");
        return DB_ERR_NO_DATABASE;
    }
    {
        CDbStatementPtr statement(
            connection,
            connection->OpenStatement("UPDATE tbl_emap SET fl_emap_name=$1, fl_group_id=$2, fl_emap_pid=$3, "
                                      "fl_emap_src=$4, fl_emap_xpos=$5, fl_emap_ypos=$6, fl_emap_scale=$7, "
                                      "fl_display_picture=$8, fl_display_color=$9 WHERE fl_emap_id=$10"));
        if (statement.get() == nullptr) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CEmapManager::ModifyElement", DB_ERR_STATEMENT);
            return DB_ERR_STATEMENT;
        }
        BindEmap(statement.get(), emap);
        // The nine shared fields take $1..$9, so the WHERE id is bound last as $10.
        statement->SetLong(10, id);
        const int result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate failed(retcode:%d) in CEmapManager::ModifyElement", result);
            return result;
        }
    }
    // The result is not checked. When the id is not cached, the cache gets no entry for it.
    ModifyMemEmap(emap);
    VYM_DEBUG("modify emap(emapid:%d, emapname:%s) succeed", emap.m_nEmapId, emap.m_strName.c_str());
    return 0;
}

int CEmapManager::DelElement(int id)
{
    VYM_DEBUG("call CEmapManager::DelElement[emapid:%d]", id);
    std::list<int> removed;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // The table row goes first. On failure the function returns before touching the cache, so
        // the cache still matches the table.
        const int result = DeleteFromTable(kTable, "fl_emap_id", id);
        if (result != DB_OK) {
            VYM_ERROR("DeleteFromTable(emapid:%d) failed(retcode:%d) in CEmapManager::DelElement", id, result);
            return result;
        }
        // Only ids that were actually cached are announced, so deleting an uncached id sends no
        // event.
        if (sm_oEmapMap.erase(id) != 0) {
            removed.push_back(id);
        }
    }
    NotifyRemoved(removed);
    VYM_DEBUG("del emap(emapid:%d) succeed", id);
    return 0;
}

int CEmapManager::DelElements(const std::list<int>& ids)
{
    VYM_DEBUG("call CEmapManager::DelElements[count:%d]", static_cast<int>(ids.size()));
    std::list<int> removed;
    // An empty list touches neither the table nor the lock and returns 0 with no events.
    if (!ids.empty()) {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        const int result = DeleteFromTable(kTable, "fl_emap_id", ids);
        if (result != DB_OK) {
            VYM_ERROR("DeleteFromTable failed(retcode:%d)", result);
            return result;
        }
        // A repeated id is erased once; its second erase returns 0. Example: ids {3,3,5} with 3
        // and 5 cached sends one event for 3 and one for 5.
        for (const int id : ids) {
            if (sm_oEmapMap.erase(id) != 0) {
                removed.push_back(id);
            }
        }
    }
    NotifyRemoved(removed);
    VYM_DEBUG("del emaps(count:%d) succeed", static_cast<int>(ids.size()));
    return 0;
}

int CEmapManager::QueryElement(const char* where, std::list<CEmapBean>* result)
{
    VYM_DEBUG("call CEmapManager::QueryElement");
    // The list is cleared before the read, so a caller sees it empty when the read fails.
    if (result != nullptr) {
        result->clear();
    }
    // The rows are read first and cached after the statement is closed: the cache lock is never
    // taken while the connection's lock is held.
    std::list<CEmapBean> rows;
    {
        // The callback runs once per matching row, in the order ReadRows delivers them.
        const int read = ReadRows("tbl_emap", where, [&](IRecordSet* records) { rows.push_back(ReadEmap(records)); });
        if (read != DB_OK) {
            return read;
        }
    }
    for (CEmapBean& emap : rows) {
        AddMemEmap(emap);
    }
    if (result != nullptr) {
        // Swap hands the rows over without copying them. Whatever the caller's list held is
        // already gone through the clear above.
        result->swap(rows);
    }
    return 0;
}

void CEmapManager::Update(const CEventBean& event)
{
    // Example: type 19, p1 2, p2 5 removes every cached map of group 5. Any other type or change
    // kind is ignored.
    if (event.m_nType != kEventGroupList || event.m_llParam1 != kChangeDeleted) {
        return;
    }
    // The rows went with the group's row through the schema's trigger.
    const int groupId = static_cast<int>(event.m_llParam2);
    std::list<int> removed;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // erase returns the next iterator, so the walk goes on safely after a removal.
        for (auto it = sm_oEmapMap.begin(); it != sm_oEmapMap.end();) {
            if (it->second.m_nGroupId == groupId) {
                removed.push_back(it->first);
                it = sm_oEmapMap.erase(it);
            } else {
                ++it;
            }
        }
    }
    NotifyRemoved(removed);
}

int CEmapManager::GetEmap(int id, CEmapBean& emap)
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const auto it = sm_oEmapMap.find(id);
    if (it == sm_oEmapMap.end()) {
        VYM_DEBUG("call CEmapManager::GetEmap[lEmapId:%d], Emap not found", id);
        // emap is left untouched on a miss.
        return kNotFound;
    }
    emap = it->second;
    return 0;
}

int CEmapManager::GetEmapList(std::list<CEmapBean>& emaps)
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oEmapMap) {
        // Appends to whatever the list already holds; the list is not cleared first.
        emaps.push_back(entry.second);
    }
    return 0;
}

int CEmapManager::AddMemEmap(CEmapBean& emap) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // emplace never replaces an entry, so returning 7 means the cached copy is unchanged.
    return sm_oEmapMap.emplace(emap.m_nEmapId, emap).second ? 0 : kAlreadyPresent;
}

int CEmapManager::DelMemEmap(int id) const
{
    std::list<int> removed;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // Changes only the cache; the table row is not touched.
        if (sm_oEmapMap.erase(id) != 0) {
            removed.push_back(id);
        }
    }
    NotifyRemoved(removed);
    return 0;
}

int CEmapManager::ModifyMemEmap(const CEmapBean& emap) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const auto it = sm_oEmapMap.find(emap.m_nEmapId);
    if (it == sm_oEmapMap.end()) {
        return kNotFound;
    }
    // The whole record is replaced; its id is the key found above, so the key stays consistent.
    it->second = emap;
    return 0;
}
