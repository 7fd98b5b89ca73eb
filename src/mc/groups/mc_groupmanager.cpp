/*
 * Keeps a process-wide cache of device groups and their member cameras in step with the tbl_group
 * and tbl_devgroup tables, and tells observers of each change. Initialize, which each constructor
 * runs, empties the cache and fills it again from the tables. Most changing methods write the
 * table first and the cache after, both under one hold of the shared recursive lock. Events are
 * gathered while that lock is held and sent through Notify only after it is released; when a group
 * goes, its member events come before its own. As an observer of device events, Update renames or
 * drops the members of a device that changed or went.
 */
#include "mc/groups/mc_groupmanager.h"

#include "common/api_log.h"
#include "common/common_ref.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/db/mc_logcodes.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/users/mc_session.h"
#include "util/api_util.h"

#include <utility>
#include <vector>

// Cache of all groups keyed by group id, shared by every CGroupManager instance; a std::map, so
// walks over it go in ascending id order.
std::map<int, CGroupBean> CGroupManager::sm_oGroupMap;
// Recursive because methods that hold it call others that take it again, e.g. AddElement holding
// it calls CheckElementExist, GetGroup, UpdateGroupDevId and AddMemElement.
std::recursive_mutex CGroupManager::sm_hCriticalSection;
// The one subject all managers notify through; AttachObserver and DetachObserver act on it.
CSubject<CEventBean> CGroupManager::sm_oEventSubject;

namespace {

// Event type values as the constructors below and Update use them: the first is compared against
// incoming events, the other two are sent.
constexpr int kEventDeviceList = 17;
constexpr int kEventGroupList = 19;
constexpr int kEventGroupMember = 20;
// Change codes, carried as the event's third constructor argument and read back as m_llParam1 in
// Update.
constexpr int kChangeAdded = 0;
constexpr int kChangeModified = 1;
constexpr int kChangeDeleted = 2;
// Result codes returned beside DB_OK-style codes and NAME_IN_USE; 0 means success throughout.
constexpr int kNotFound = 8;
constexpr int kAlreadyPresent = 7;
constexpr int kInvalidParam = 2;
constexpr int kNotSupported = 4;

// Members of one group ($1), joined with their device rows; QueryElement reads the columns by
// 0-based position in this SELECT list: 1 is the device id, 2 the device name, 5 the sms id.
const char* const kMemberQuery =
    "SELECT fl_group_id, a.fl_dev_id, fl_dev_name, fl_stream_id, fl_stream_protocol, fl_sms_id FROM tbl_device a, "
    "tbl_devgroup b WHERE fl_group_id=$1 AND a.fl_dev_id = b.fl_dev_id";

// Takes the low 32 bits of the camera id as the device id, e.g. 0x0000000300000007 gives 7; all
// member lookups by device id compare through this.
int DevIdOf(const CCameraBean& camera)
{
    return static_cast<int>(static_cast<unsigned>(camera.m_ullCameraId & 0xFFFFFFFFull));
}

// Member event: object is the device, the group id goes last-but-one, so observers see which group
// gained or lost it.
CEventBean MemberEvent(int devId, int change, int groupId)
{
    return CEventBean(kEventGroupMember, devId, change, groupId, -1);
}

// Group event with no object device (-1); the group id rides in the same slot as in MemberEvent.
CEventBean GroupEvent(int change, int groupId)
{
    return CEventBean(kEventGroupList, -1, change, groupId, -1);
}

// Operation-log row in the config/device category, credited to the session's current user; the
// group name is the log's text argument.
void WriteOperationLog(MURV_LOGMSG_E message, const std::string& groupName)
{
    CDbManager::DbLog(DBLOG_TYPE_CONFIG, DBLOG_MODULE_DEVICE, CSession::GetCurrentUserName(), 0, message, groupName,
                      std::string());
}

// One device an import makes a member; stored is false for the cache-only types.
struct PlannedMember {
    // Device id to store, the alias to store with it, and whether a tbl_devgroup row is written.
    int devId;
    std::string alias;
    bool stored;
};

// Writes the members of an import in one transaction; nothing stays written on failure.
int StoreMembers(IConnection* connection, int groupId, const std::vector<PlannedMember>& members)
{
    // When every planned member is cache-only, no transaction is opened at all and DB_OK is
    // returned, also for an empty list.
    bool anyStored = false;
    for (const PlannedMember& member : members) {
        anyStored = anyStored || member.stored;
    }
    if (!anyStored) {
        return DB_OK;
    }
    // Leaving this scope without Commit, as each early return below does, leaves the transaction
    // uncommitted, which is what the rule above rests on.
    CDbTransaction transaction(connection);
    {
        // One prepared insert reused for every member; its scope ends before Commit, so the
        // statement is closed first.
        CDbStatementPtr statement(
            connection, connection->OpenStatement(
                            "INSERT INTO tbl_devgroup(fl_group_id, fl_dev_id, fl_dev_alias) VALUES($1, $2, $3)"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        for (const PlannedMember& member : members) {
            // Cache-only members are skipped here but still go into the cache by the caller.
            if (!member.stored) {
                continue;
            }
            statement->SetLong(1, groupId);
            statement->SetLong(2, member.devId);
            statement->SetString(3, member.alias);
            const int result = statement->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return result;
            }
        }
    }
    const int result = transaction.Commit();
    if (result != DB_OK) {
        VYM_ERROR("Commit failed");
    }
    return result;
}

// Deletes the member rows of the devices in one transaction: all of them or none.
int DeleteMemberRows(int groupId, const std::list<int>& devIds)
{
    // Opens its own connection and transaction, unlike StoreMembers which takes the caller's.
    IConnection* connection = CDbManager::GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    CDbTransaction transaction(connection);
    {
        CDbStatementPtr statement(
            connection, connection->OpenStatement("DELETE FROM tbl_devgroup WHERE fl_group_id=$1 AND fl_dev_id=$2"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        // Each id is deleted with its own execution; an id with no row is not an error as long as
        // ExecuteUpdate returns DB_OK.
        for (const int devId : devIds) {
            statement->SetLong(1, groupId);
            statement->SetLong(2, devId);
            const int result = statement->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return result;
            }
        }
    }
    // The commit's result is the function's result, so a failed commit is reported like a failed
    // delete.
    return transaction.Commit();
}

// Takes a cached group out of the cache with its operation-log row, noting one event per member.
// The caller holds the cache lock.
void RemoveCachedGroup(std::map<int, CGroupBean>& groups, int id, std::vector<CEventBean>& events)
{
    const auto it = groups.find(id);
    if (it == groups.end()) {
        return;
    }
    // The log row is written before the erase, while the name is still at hand; an id not in the
    // cache writes no log and no events.
    WriteOperationLog(LOGMSG_GROUP_DELETE, it->second.m_strName);
    // One deleted-member event per cached camera, e.g. a group with cameras of devices 4 and 9
    // adds two events before the caller adds the group's own.
    for (const CCameraBean& camera : it->second.m_oCameraList) {
        events.push_back(MemberEvent(DevIdOf(camera), kChangeDeleted, id));
    }
    groups.erase(it);
}

}  // namespace

CGroupManager::CGroupManager()
{
    // Clears and reloads the cache shared with every other instance, so building a second manager
    // drops and rereads what the first one cached.
    Initialize();
}

CGroupManager::~CGroupManager() = default;

unsigned long long CGroupManager::MakeCameraId(int groupId, int devId)
{
    // Camera ids of members are built here and taken apart by DevIdOf, so both must agree on where
    // the device id sits.
    return CCommonUtil::MakeCameraId(groupId, devId);
}

namespace {

// This thread's depth inside the group subject's notify and the work waiting for its end.
thread_local int t_notifyDepth = 0;
// Thread-local, so work queued on one thread runs only on that thread, at the end of that thread's
// outermost Notify.
thread_local std::vector<std::function<void()>> t_afterNotify;

void RunWaitingWork()
{
    // Work may notify again and leave more work behind: taken in batches until none is left.
    while (!t_afterNotify.empty()) {
        // Swapping out the queue first lets work queue more work into a fresh vector without
        // invalidating the loop; the while picks that up as the next batch.
        std::vector<std::function<void()>> batch;
        batch.swap(t_afterNotify);
        for (const std::function<void()>& work : batch) {
            work();
        }
    }
}

}  // namespace

void CGroupManager::Notify(const CEventBean& event)
{
    // The depth drops on scope exit also when an observer throws, so a failed notify does not
    // leave later work queued forever.
    struct Depth {
        Depth() { ++t_notifyDepth; }
        ~Depth() { --t_notifyDepth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    };
    {
        const Depth depth;
        // Observers run here at depth 1 or more; any RunAfterNotify they make is queued, not run.
        sm_oEventSubject.Notify(event);
    }
    // Only the outermost call drains the queue: a Notify an observer makes from inside another
    // returns at depth 1 and leaves the work for the outer one.
    if (t_notifyDepth == 0) {
        RunWaitingWork();
    }
}

void CGroupManager::RunAfterNotify(std::function<void()> work)
{
    // An empty function is dropped rather than queued, so RunWaitingWork never calls an empty
    // target.
    if (!work) {
        return;
    }
    // Outside any notify the work runs at once, on the caller's thread, before this returns.
    if (t_notifyDepth == 0) {
        work();
        return;
    }
    t_afterNotify.push_back(std::move(work));
}

int CGroupManager::AttachObserver(IObserver<CEventBean>* observer)
{
    return sm_oEventSubject.Attach(observer);
}

int CGroupManager::DetachObserver(IObserver<CEventBean>* observer)
{
    return sm_oEventSubject.Detach(observer);
}

int CGroupManager::Initialize()
{
    {
        // Each manager starts from the tables of the database open now.
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // The lock is released before the reload; QueryElement takes it again itself once the rows
        // are read.
        sm_oGroupMap.clear();
    }
    // No filter and no result list: this only fills the cache.
    return QueryElement(nullptr, nullptr);
}

// ------------------------------------------------------------------ groups

int CGroupManager::QueryElement(const char* where, std::list<CGroupBean>* result)
{
    VYM_DEBUG("call CGroupManager::QueryElement");
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    // The rows are read first and cached after the statement is closed: the cache lock is never
    // taken while the connection's lock is held.
    std::list<CGroupBean> rows;
    {
        // ReadRows runs the lambda per row; only the group row fields are set here, the member
        // list stays empty until the loop below.
        const int read = ReadRows("tbl_group", where, [&](IRecordSet* records) {
            CGroupBean group;
            group.m_nGroupId = records->GetLong("fl_group_id");
            group.m_nDevId = records->GetLong("fl_dev_id");
            group.m_strName = records->GetString("fl_group_name");
            rows.push_back(group);
        });
        if (read != DB_OK) {
            return read;
        }
    }
    std::list<int> added;
    for (const CGroupBean& group : rows) {
        // AddMemElement returns 0 only for an id not cached yet, so the ids in added are exactly
        // the groups this call put in the cache.
        if (AddMemElement(group) == 0) {
            added.push_back(group.m_nGroupId);
        }
    }

    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // Members are read for the groups this call cached only: a group cached before keeps its
        // list instead of getting every member a second time.
        for (const int id : added) {
            const auto it = sm_oGroupMap.find(id);
            if (it == sm_oGroupMap.end()) {
                continue;
            }
            // The statement is opened again for each group; an error returns at once, leaving
            // groups handled earlier with their members and later ones with none.
            CDbStatementPtr statement(connection, connection->OpenStatement(kMemberQuery));
            if (statement.get() == nullptr) {
                VYM_ERROR("ExecuteQuery faild");
                return DB_ERR_COMMAND;
            }
            statement->SetLong(1, id);
            CDbRecordSetPtr records(statement.get(), statement->ExecuteQuery());
            if (!records) {
                VYM_ERROR("ExecuteQuery faild");
                return DB_ERR_COMMAND;
            }
            while (records->Next() != 0) {
                CCameraBean camera;
                // The camera name comes from the device table's fl_dev_name, not from the alias
                // stored in tbl_devgroup.
                camera.m_ullCameraId = MakeCameraId(id, records->GetLong(1));
                camera.m_strName = records->GetString(2);
                camera.m_nSmsId = records->GetLong(5);
                it->second.m_oCameraList.push_back(camera);
            }
            // Checked after the loop, so a read that stops early on an error is told apart from
            // reaching the last row.
            if (records->GetError() != DB_OK) {
                VYM_ERROR("ExecuteQuery faild");
                return DB_ERR_COMMAND;
            }
        }
    }
    if (result != nullptr) {
        // The list returned is the whole cache, groups cached before this call included, not just
        // the rows the filter matched.
        GetGroupList(*result);
    }
    return DB_OK;
}

int CGroupManager::CheckElementExist(const CGroupBean& group) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oGroupMap) {
        // The record's own id is skipped, so saving a group under the name it already has passes,
        // while another group's name fails.
        if (entry.first != group.m_nGroupId && entry.second.m_strName == group.m_strName) {
            VYM_ERROR("groupname(%s) exist", group.m_strName.c_str());
            return NAME_IN_USE;
        }
    }
    return 0;
}

int CGroupManager::AddElement(CGroupBean& group)
{
    VYM_DEBUG("call CGroupManager::AddElement[groupname:%s]", group.m_strName.c_str());
    int newId = -1;
    {
        // The name rule and the insert under one hold of the cache lock: two callers never both
        // get the same name.
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // Returns NAME_IN_USE in both branches; with a device id given, the existing group of that
        // name is first bound to the device, e.g. adding name A with dev id 12 when A exists as
        // group 3 sets group 3's dev id to 12 and still fails.
        if (CheckElementExist(group) != 0) {
            VYM_ERROR("CheckElementExist failed");
            // A recorder's channels join an existing group of the recorder's name.
            CGroupBean found;
            if (group.m_nDevId != -1 && GetGroup(group.m_strName, found) == 0) {
                UpdateGroupDevId(found.m_nGroupId, group.m_nDevId);
            }
            return NAME_IN_USE;
        }
        // Taken only after the name check passes, so a clashing name never touches the database.
        IConnection* connection = GetConnection();
        if (connection == nullptr) {
            VYM_ERROR("GetConnection faild");
            return DB_ERR_NO_DATABASE;
        }
        {
            CDbStatementPtr statement(
                connection,
                connection->OpenStatement("INSERT INTO tbl_group(fl_group_name, fl_dev_id) VALUES($1, $2)"));
            if (statement.get() == nullptr) {
                VYM_ERROR("OpenStatement failed");
                return DB_ERR_STATEMENT;
            }
            statement->SetString(1, group.m_strName);
            // The dev id is stored as given, -1 included, and FindGroup and GetGroupByDevId later
            // search by it.
            statement->SetLong(2, group.m_nDevId);
            const int result = statement->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return result;
            }
            // The open statement holds the connection's lock: no other insert comes in between.
            newId = statement->GetLastInsertRowId();
        }
        // The caller's bean gets the new id, so the caller can use it after this returns.
        group.m_nGroupId = newId;
        WriteOperationLog(LOGMSG_GROUP_ADD, group.m_strName);
        // Members join through ImportGroupDevice only, so cache and table hold the same members.
        CGroupBean cached(group);
        cached.m_oCameraList.clear();
        AddMemElement(cached);
    }
    // Sent after the lock is released, so observers run without the cache lock held.
    Notify(GroupEvent(kChangeAdded, newId));
    VYM_DEBUG("add group(id:%d name:%s) succeed", newId, group.m_strName.c_str());
    return 0;
}

int CGroupManager::ModifyElement(int id, CGroupBean& group)
{
    VYM_DEBUG("call CGroupManager::ModifyElement[id:%d name:%s]", id, group.m_strName.c_str());
    // e.g. ModifyElement(5, group with id 6) is rejected with kInvalidParam before any lock or
    // database work.
    if (id != group.m_nGroupId) {
        // The name rule skips the record's own id; another id would be checked against itself.
        VYM_ERROR("invalid param, id(%d) is not the record's(%d)", id, group.m_nGroupId);
        return kInvalidParam;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        if (CheckElementExist(group) != 0) {
            VYM_ERROR("CheckElementValid failed");
            return NAME_IN_USE;
        }
        IConnection* connection = GetConnection();
        if (connection == nullptr) {
            VYM_ERROR("GetConnection faild");
            return DB_ERR_NO_DATABASE;
        }
        {
            CDbStatementPtr statement(
                connection, connection->OpenStatement("UPDATE tbl_group SET fl_group_name=$1 WHERE fl_group_id=$2"));
            if (statement.get() == nullptr) {
                VYM_ERROR("OpenStatement failed");
                return DB_ERR_STATEMENT;
            }
            statement->SetString(1, group.m_strName);
            statement->SetLong(2, group.m_nGroupId);
            const int result = statement->ExecuteUpdate();
            if (result != DB_OK) {
                VYM_ERROR("ExecuteUpdate failed");
                return result;
            }
        }
        // Only the cached name changes; its return is not checked, so a group missing from the
        // cache still gives 0 after the table update.
        ModifyMemElement(id, group);
    }
    Notify(GroupEvent(kChangeModified, id));
    VYM_DEBUG("modify group(id:%d name:%s) succeed", id, group.m_strName.c_str());
    return 0;
}

int CGroupManager::DelElement(int id)
{
    VYM_DEBUG("call CGroupManager::DelElement[lId:%d]", id);
    std::vector<CEventBean> events;
    {
        // Held across the delete, so that no import can add members between the row's delete
        // and the cache's.
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // Deleting the group row is all the database work here; its members, as the comment below
        // says, go through the schema, not through this code.
        const int result = DeleteFromTable("tbl_group", "fl_group_id", id);
        if (result != DB_OK) {
            VYM_ERROR("DeleteFromTable failed");
            return result;
        }
        // The schema's trigger deleted the member rows, rights and e-maps with the group row.
        RemoveCachedGroup(sm_oGroupMap, id, events);
    }
    // The group's own event goes after all its member events.
    events.push_back(GroupEvent(kChangeDeleted, id));
    for (const CEventBean& event : events) {
        Notify(event);
    }
    VYM_DEBUG("del group(id:%d) succeed", id);
    return 0;
}

int CGroupManager::DelElements(const std::list<int>& ids)
{
    VYM_DEBUG("call CGroupManager::DelElements[count:%d]", static_cast<int>(ids.size()));
    std::vector<CEventBean> events;
    // An empty list does no database work and sends no events but still returns 0.
    if (!ids.empty()) {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        const int result = DeleteFromTable("tbl_group", "fl_group_id", ids);
        if (result != DB_OK) {
            VYM_ERROR("DeleteFromTable failed");
            return result;
        }
        for (const int id : ids) {
            RemoveCachedGroup(sm_oGroupMap, id, events);
            // A group event is sent for every id in the list, also for ids that were not in the
            // cache.
            events.push_back(GroupEvent(kChangeDeleted, id));
        }
    }
    for (const CEventBean& event : events) {
        Notify(event);
    }
    VYM_DEBUG("del groups(count:%d) succeed", static_cast<int>(ids.size()));
    return 0;
}

void CGroupManager::GetGroupList(std::list<CGroupBean>& groups)
{
    // The list is cleared before the lock is taken; it holds copies, so later cache changes do not
    // reach it.
    groups.clear();
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oGroupMap) {
        groups.push_back(entry.second);
    }
}

int CGroupManager::GetGroup(int id, CGroupBean& group) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const auto it = sm_oGroupMap.find(id);
    if (it == sm_oGroupMap.end()) {
        return kNotFound;
    }
    // Copies the whole bean, camera list included.
    group = it->second;
    return 0;
}

int CGroupManager::GetGroup(const std::string& name, CGroupBean& group) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // Scans in id order and returns the first name match; the name rule of CheckElementExist keeps
    // names distinct among groups added through this class.
    for (const auto& entry : sm_oGroupMap) {
        if (entry.second.m_strName == name) {
            group = entry.second;
            return 0;
        }
    }
    return kNotFound;
}

int CGroupManager::GetGroupByDevId(int devId, CGroupBean& group) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oGroupMap) {
        // Matches the group's own bound device id (the recorder), not its members; FindDeviceGroup
        // searches members instead.
        if (entry.second.m_nDevId == devId) {
            group = entry.second;
            return 0;
        }
    }
    return kNotFound;
}

int CGroupManager::FindGroup(int devId, int& groupId)
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oGroupMap) {
        if (entry.second.m_nDevId == devId) {
            groupId = entry.first;
            return 0;
        }
    }
    // On no match the output is set to -1 as well as returning kNotFound.
    groupId = -1;
    return kNotFound;
}

int CGroupManager::UpdateGroupDevId(int groupId, int devId) const
{
    // Table and cache change under one hold of the cache lock, so two bindings of one group
    // cannot leave them disagreeing.
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // The cache lock is held while the connection is taken, the same order QueryElement uses:
    // cache lock first, connection lock second.
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection fail");
        return DB_ERR_NO_DATABASE;
    }
    {
        CDbStatementPtr statement(connection,
                                  connection->OpenStatement("UPDATE tbl_group SET fl_dev_id=$1 WHERE fl_group_id=$2"));
        if (statement.get() == nullptr) {
            VYM_ERROR("OpenStatement failed");
            return DB_ERR_STATEMENT;
        }
        statement->SetLong(1, devId);
        statement->SetLong(2, groupId);
        const int result = statement->ExecuteUpdate();
        if (result != DB_OK) {
            VYM_ERROR("ExecuteUpdate fail");
            return result;
        }
    }
    // The table row is already updated when the group is found missing from the cache; kNotFound
    // then reports the cache only.
    const auto it = sm_oGroupMap.find(groupId);
    if (it == sm_oGroupMap.end()) {
        VYM_ERROR("update groupDevId fail");
        return kNotFound;
    }
    it->second.m_nDevId = devId;
    return 0;
}

int CGroupManager::AddMemElement(const CGroupBean& group) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    // An existing entry is never replaced: the first bean cached for an id stays until the id is
    // removed.
    if (sm_oGroupMap.count(group.m_nGroupId) != 0) {
        return kAlreadyPresent;
    }
    sm_oGroupMap.emplace(group.m_nGroupId, group);
    return 0;
}

int CGroupManager::ModifyMemElement(int id, const CGroupBean& group) const
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const auto it = sm_oGroupMap.find(id);
    if (it == sm_oGroupMap.end()) {
        return kNotFound;
    }
    // Only the name: members change through the member operations, which keep the table in step.
    it->second.m_strName = group.m_strName;
    // The log row uses the new name.
    WriteOperationLog(LOGMSG_GROUP_MODIFY, group.m_strName);
    return 0;
}

int CGroupManager::DelMemElement(int id) const
{
    std::vector<CEventBean> events;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        const auto it = sm_oGroupMap.find(id);
        // A group without members skips the database and goes straight to the cache removal.
        if (it != sm_oGroupMap.end() && !it->second.m_oCameraList.empty()) {
            std::list<int> devIds;
            for (const CCameraBean& camera : it->second.m_oCameraList) {
                devIds.push_back(DevIdOf(camera));
            }
            // A failed row delete is only logged; the cached group is still removed and 0 is still
            // returned, and the tbl_group row itself is not touched here.
            if (DeleteMemberRows(id, devIds) != DB_OK) {
                VYM_ERROR("DeleteFromTable failed");
            }
        }
        RemoveCachedGroup(sm_oGroupMap, id, events);
    }
    for (const CEventBean& event : events) {
        Notify(event);
    }
    return 0;
}

// ------------------------------------------------------------------ members and cameras

int CGroupManager::CheckDevIdExist(const CGroupBean& group, int devId) const
{
    // Checks only the bean passed in; ImportGroupDevice passes a copy that grows while it plans,
    // so a device listed twice in one import is planned once.
    for (const CCameraBean& camera : group.m_oCameraList) {
        if (DevIdOf(camera) == devId) {
            return kAlreadyPresent;
        }
    }
    return 0;
}

int CGroupManager::ImportGroupDevice(int groupId, std::list<CResourceBean>& devices) const
{
    VYM_DEBUG("call CGroupManager::ImportGroupDevice[groupid:%d devcount:%d]", groupId,
              static_cast<int>(devices.size()));
    std::vector<CEventBean> events;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        const auto it = sm_oGroupMap.find(groupId);
        if (it == sm_oGroupMap.end()) {
            return kNotFound;
        }
        IConnection* connection = GetConnection();
        if (connection == nullptr) {
            VYM_ERROR("GetConnection faild");
            return DB_ERR_NO_DATABASE;
        }
        // The members are chosen before the transaction: the device lookups take the registry's
        // lock, which is never taken while the connection's lock is held. The cache changes only
        // after the commit, so a failed import leaves it as it was.
        CGroupBean joined(it->second);
        // The plan is built from the copy; the real cached list is untouched until StoreMembers
        // succeeds.
        std::vector<PlannedMember> planned;
        for (const CResourceBean& resource : devices) {
            // Already a member, or planned earlier in this import: skipped without an error.
            if (CheckDevIdExist(joined, resource.m_nId) != 0) {
                continue;
            }
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(resource.m_nId);
            // Unknown devices are skipped and logged; the import goes on with the rest.
            if (!device) {
                VYM_ERROR("device(id:%d) not found", resource.m_nId);
                continue;
            }
            // Devices of these types have ids of this run only: their members are not stored.
            const int type = device->GetDevType();
            // Every other type gets a tbl_devgroup row; these two types are cached and announced
            // like the others but leave no row.
            const bool stored = type != kCloudChannelType && type != kCloudCameraType;
            CCameraBean camera;
            camera.m_ullCameraId = MakeCameraId(groupId, resource.m_nId);
            camera.m_strName = resource.m_strName;
            // Imported members have no sms id (-1), so QuerySmsDevice returns -1 for them.
            camera.m_nSmsId = -1;
            joined.m_oCameraList.push_back(camera);
            planned.push_back(PlannedMember{resource.m_nId, resource.m_strName, stored});
        }
        // On failure nothing is cached and no event is sent, matching the all-or-nothing store.
        const int result = StoreMembers(connection, groupId, planned);
        if (result != DB_OK) {
            return result;
        }
        // The cache gets the members in the order planned, stored or not, each with an
        // added-member event.
        for (const PlannedMember& member : planned) {
            CCameraBean camera;
            camera.m_ullCameraId = MakeCameraId(groupId, member.devId);
            camera.m_strName = member.alias;
            camera.m_nSmsId = -1;
            it->second.m_oCameraList.push_back(camera);
            events.push_back(MemberEvent(member.devId, kChangeAdded, groupId));
        }
    }
    for (const CEventBean& event : events) {
        Notify(event);
    }
    VYM_DEBUG("import group device(groupid:%d devcount:%d) succeed", groupId, static_cast<int>(devices.size()));
    // Returns 0 also when every device was skipped and nothing changed.
    return 0;
}

int CGroupManager::DeleteGroupDevice(int groupId, const std::list<int>& devIds) const
{
    VYM_DEBUG("call CGroupManager::DeleteGroupDevice[groupid:%d devcount:%d]", groupId,
              static_cast<int>(devIds.size()));
    std::vector<CEventBean> events;
    {
        // Rows and cache under one hold of the cache lock: an import cannot come in between.
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        if (!devIds.empty()) {
            // Rows are deleted for every id given, also ids the cache does not list as members.
            const int result = DeleteMemberRows(groupId, devIds);
            if (result != DB_OK) {
                VYM_ERROR("DeleteFromTable failed");
                return result;
            }
        }
        const auto it = sm_oGroupMap.find(groupId);
        if (it != sm_oGroupMap.end()) {
            // Each id removes at most one cached camera (the loop breaks on the first match), and
            // only removed cameras get an event.
            std::list<CCameraBean>& cameras = it->second.m_oCameraList;
            for (const int devId : devIds) {
                for (auto camera = cameras.begin(); camera != cameras.end(); ++camera) {
                    if (DevIdOf(*camera) == devId) {
                        cameras.erase(camera);
                        events.push_back(MemberEvent(devId, kChangeDeleted, groupId));
                        break;
                    }
                }
            }
        }
    }
    for (const CEventBean& event : events) {
        Notify(event);
    }
    VYM_DEBUG("delete group device(groupid:%d devcount:%d) succeed", groupId, static_cast<int>(devIds.size()));
    return 0;
}

int CGroupManager::QueryGroupDeviceList(int groupId, std::list<CCameraBean>& cameras)
{
    // Hands back a copy, so the caller can walk it without the lock.
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    const auto it = sm_oGroupMap.find(groupId);
    if (it == sm_oGroupMap.end()) {
        return kNotFound;
    }
    cameras = it->second.m_oCameraList;
    return 0;
}

int CGroupManager::GetCameraInfo(int groupId, int devId, CCameraBean& camera)
{
    std::list<CCameraBean> cameras;
    // Works on a copy taken under the lock; the returned camera may be out of date once this
    // returns.
    if (QueryGroupDeviceList(groupId, cameras) != 0) {
        return kNotFound;
    }
    for (const CCameraBean& member : cameras) {
        if (DevIdOf(member) == devId) {
            camera = member;
            return 0;
        }
    }
    return kNotFound;
}

int CGroupManager::SetCameraInfo(int groupId, int devId, const CCameraBean& camera) const
{
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        const auto it = sm_oGroupMap.find(groupId);
        if (it == sm_oGroupMap.end()) {
            return kNotFound;
        }
        CCameraBean* match = nullptr;
        // The whole list is scanned, so another member already using the new name rejects the
        // change even when it comes before the match.
        for (CCameraBean& member : it->second.m_oCameraList) {
            if (DevIdOf(member) == devId) {
                match = &member;
            } else if (member.m_strName == camera.m_strName) {
                return NAME_IN_USE;
            }
        }
        // The member is replaced whole in the cache only; no table row changes, and no match
        // leaves the cache as it was.
        if (match != nullptr) {
            *match = camera;
        }
    }
    // The modified event is sent even when no member had this device id.
    Notify(MemberEvent(devId, kChangeModified, groupId));
    return 0;
}

int CGroupManager::CameraInGroup(int groupId, int devId, int& flag)
{
    CCameraBean camera;
    // The result is in flag (1 member, 0 not); the return value is 0 in every case.
    flag = GetCameraInfo(groupId, devId, camera) == 0 ? 1 : 0;
    return 0;
}

int CGroupManager::QuerySmsDevice(int groupId, int devId)
{
    CCameraBean camera;
    if (GetCameraInfo(groupId, devId, camera) != 0) {
        return -1;
    }
    // -1 both for a device that is not a member and for a member imported without an sms id.
    return camera.m_nSmsId;
}

int CGroupManager::FindDeviceGroup(int devId, int& groupId)
{
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oGroupMap) {
        for (const CCameraBean& camera : entry.second.m_oCameraList) {
            if (DevIdOf(camera) == devId) {
                // First match in group id order; a device in several groups reports the lowest id.
                groupId = entry.first;
                return 0;
            }
        }
    }
    // Unlike FindGroup, no match still returns 0; callers must check for groupId -1.
    groupId = -1;
    return 0;
}

int CGroupManager::GetSmsCameraList(int smsId, std::list<unsigned long long>& cameraIds) const
{
    cameraIds.clear();
    std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
    for (const auto& entry : sm_oGroupMap) {
        for (const CCameraBean& camera : entry.second.m_oCameraList) {
            // Collects camera ids across all groups; asking for -1 returns every member imported
            // by ImportGroupDevice, since those have sms id -1.
            if (camera.m_nSmsId == smsId) {
                cameraIds.push_back(camera.m_ullCameraId);
            }
        }
    }
    return 0;
}

int CGroupManager::SetSmsCameraList(int /*smsId*/, std::list<unsigned long long>& /*cameraIds*/) const
{
    // Always kNotSupported, whatever is passed.
    return kNotSupported;
}

int CGroupManager::UpdateCameraInfo(int devId) const
{
    std::vector<CEventBean> events;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        // The registry's read lock is taken after the cache lock, never the other way round.
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
        if (device) {
            const std::string name = device->GetName();
            for (auto& entry : sm_oGroupMap) {
                for (CCameraBean& camera : entry.second.m_oCameraList) {
                    if (DevIdOf(camera) == devId) {
                        // The device's name replaces the member's name in every group, alias
                        // included; tables are not written.
                        camera.m_strName = name;
                        events.push_back(MemberEvent(devId, kChangeModified, entry.first));
                    }
                }
            }
        }
    }
    for (const CEventBean& event : events) {
        Notify(event);
    }
    return 0;
}

void CGroupManager::Update(const CEventBean& event)
{
    // Only device-list events are handled; everything else, and added devices below, is ignored.
    if (event.m_nType != kEventDeviceList) {
        return;
    }
    // The object id is narrowed to int, matching the 32-bit device ids that DevIdOf yields.
    const int devId = static_cast<int>(event.m_llObjectId);
    if (event.m_llParam1 == kChangeModified) {
        // A renamed device renames its members through UpdateCameraInfo, which notifies on its
        // own.
        UpdateCameraInfo(devId);
        return;
    }
    if (event.m_llParam1 != kChangeDeleted) {
        return;
    }
    // The member rows went with the device's row through the schema's trigger.
    std::vector<CEventBean> events;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_hCriticalSection);
        for (auto& entry : sm_oGroupMap) {
            std::list<CCameraBean>& cameras = entry.second.m_oCameraList;
            // Erasing returns the next position, so every camera of the device is removed from
            // each group it is in, not just the first.
            for (auto camera = cameras.begin(); camera != cameras.end();) {
                if (DevIdOf(*camera) == devId) {
                    events.push_back(MemberEvent(devId, kChangeDeleted, entry.first));
                    camera = cameras.erase(camera);
                } else {
                    ++camera;
                }
            }
        }
    }
    // Sent once the cache lock is released, one deleted-member event per group that held the
    // device.
    for (const CEventBean& notice : events) {
        Notify(notice);
    }
}
