#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "mc/db/mc_dbmanager.h"
#include "mc/db/mc_imanager.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"

#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>

// The camera groups (tbl_group) and their members (tbl_devgroup), kept in one static cache of
// every group with its cameras so that the camera tree, group play and camera lookups never touch
// the database. A camera id is group id << 32 | device id. Changes go to the tables first, then to
// the cache, then to the observers of sm_oEventSubject: event 19 for the group list (p1 0 added,
// 1 renamed, 2 deleted; p2 the group id) and event 20 for members (object id the device id; p1 0
// imported, 1 changed, 2 removed; p2 the group id).
//
// Locks: the cache lock is taken before the connection's lock and the device registry's read lock;
// no cache lock is ever taken while the connection's lock is held, so callers must not call in
// while they hold a statement or a transaction open. Observers are called with no lock of the
// manager held and may call back into it.
class VYM_SVC_EXPORT CGroupManager : public IManager<CGroupBean>, public CDbManager, public IObserver<CEventBean>
{
public:
    static constexpr int NAME_IN_USE = 2033;
    // Device types whose members live in the cache only: their devices are memory-only with ids
    // of this run, and they are imported again at every cloud login.
    static constexpr int kCloudChannelType = 99;
    static constexpr int kCloudCameraType = 113;

    // Loads every group and member into a fresh cache.
    CGroupManager();
    // Leaves the cache, its lock and the subject to the next manager.
    ~CGroupManager() override;

    CGroupManager(const CGroupManager&) = delete;
    CGroupManager& operator=(const CGroupManager&) = delete;

    // Empties the cache and loads it again from the tables; QueryElement's result.
    int Initialize();

    // ---- groups

    // Stores a group (name, bound device id); its camera list is not taken over, members join
    // through ImportGroupDevice. 0 with the new id in the record; 2033 when the name is in use (a
    // record with a bound device then binds the group of that name to the device); 1000, 1003 or
    // the statement's code, the record's id unchanged.
    int AddElement(CGroupBean& group) override;
    // Deletes a group, its members (one event 20 each) and, through the schema, its rights and
    // e-maps; then event 19. 0 also for an id that does not exist; else the delete's code.
    int DelElement(int id) override;
    // Deletes every listed group in one transaction, then as DelElement for each id. 0, or the
    // delete's code with nothing deleted.
    int DelElements(const std::list<int>& ids) override;
    // Renames the group id (which must be the record's own id). The members and the bound device
    // stay as they are. 0; 2 for an id other than the record's; 2033; 1000, 1003 or the
    // statement's code.
    int ModifyElement(int id, CGroupBean& group) override;
    // Loads the groups matching the condition (a filter over tbl_group alone, run under the
    // read-only authorizer; null or empty: every group) and their members into the cache; groups
    // cached already are kept as they are. Fills result, when given, with every cached group.
    // 0, 1000, or 1001 when a query fails (result untouched).
    int QueryElement(const char* where, std::list<CGroupBean>* result) override;

    // 2033 when another group (other id) has the record's name, byte for byte; else 0.
    int CheckElementExist(const CGroupBean& group) const;

    // Copies of cached groups with their cameras, in ascending group id.
    static void GetGroupList(std::list<CGroupBean>& groups);
    // 0 with a copy, or 8.
    int GetGroup(int id, CGroupBean& group) const;
    // The first group of that name: 0 with a copy, or 8.
    int GetGroup(const std::string& name, CGroupBean& group) const;
    // The first group bound to the device (-1: the first bound to none): 0 with a copy, or 8.
    int GetGroupByDevId(int devId, CGroupBean& group) const;
    // The first group bound to the device: 0 with its id, or 8 with -1.
    static int FindGroup(int devId, int& groupId);
    // Binds a group to a device (-1 unbinds) in the table and the cache, without event. 0; 8 when
    // the group is not cached; 1000, 1003 or the statement's code.
    int UpdateGroupDevId(int groupId, int devId) const;

    // Cache steps of the changes above: insert (7 when the id is cached), rename with its
    // operation-log row (8 when not cached), removal with its log row and member events (0).
    int AddMemElement(const CGroupBean& group) const;
    int ModifyMemElement(int id, const CGroupBean& group) const;
    int DelMemElement(int id) const;

    // Observers of the group and member events: 0, 2 null, 7 already / 8 not attached.
    static int AttachObserver(IObserver<CEventBean>* observer);
    static int DetachObserver(IObserver<CEventBean>* observer);
    // Runs work on this thread once its outermost notify of the group events has returned, or at
    // once when it is notifying none: an observer's follow-up that takes other subjects' locks
    // then never holds the group subject's lock meanwhile.
    static void RunAfterNotify(std::function<void()> work);

    // ---- members and cameras

    // Makes the listed devices (id, alias) members of the group, in one transaction. Devices that
    // are members already or do not exist are passed over; members of types 99 and 113 join the
    // cache only. After the commit the new members are cached under their alias and announced
    // (event 20, p1 0) in list order; a failure leaves cache and table as they were and sends
    // nothing. 0; 8 group not cached; 1000; 1003; or the failing statement's code.
    int ImportGroupDevice(int groupId, std::list<CResourceBean>& devices) const;
    // Removes the devices from the group in one transaction, then from the cache (event 20, p1 2
    // for each member removed). 0 also for devices or a group that are not there; else the
    // delete's code with the cache unchanged.
    int DeleteGroupDevice(int groupId, const std::list<int>& devIds) const;
    // The group's members in cache order: 0, or 8 with the list untouched.
    static int QueryGroupDeviceList(int groupId, std::list<CCameraBean>& cameras);
    // The group's first member with the device id: 0 with a copy, or 8.
    static int GetCameraInfo(int groupId, int devId, CCameraBean& camera);
    // Replaces the member with the device id (the last when several have it) by the record; 2033
    // when another member has the record's name; 8 group not cached; else 0 and event 20 (p1 1).
    int SetCameraInfo(int groupId, int devId, const CCameraBean& camera) const;
    // flag 1 when the group has a member with the device id, else 0. Always 0.
    static int CameraInGroup(int groupId, int devId, int& flag);
    // The member's stream-media-server id; -1 also when the group or member is not there.
    static int QuerySmsDevice(int groupId, int devId);
    // The first group (ascending id) with the device as a member, or -1. Always 0.
    static int FindDeviceGroup(int devId, int& groupId);
    // Camera ids of every member served by the stream media server (-1: by none). 0.
    int GetSmsCameraList(int smsId, std::list<unsigned long long>& cameraIds) const;
    // Not supported: 4, nothing changes.
    int SetSmsCameraList(int smsId, std::list<unsigned long long>& cameraIds) const;
    // 7 when the given record's camera list holds the device, else 0. Reads only the record.
    int CheckDevIdExist(const CGroupBean& group, int devId) const;
    // Gives every member of the device its device's current name (event 20, p1 1 each). 0.
    int UpdateCameraInfo(int devId) const;

    // Device-list events (type 17) of the device manager: a deleted device leaves every group
    // (event 20, p1 2 per member), a modified one gets its members renamed.
    void Update(const CEventBean& event) override;

    // The camera id of a member.
    static unsigned long long MakeCameraId(int groupId, int devId);

protected:
    static std::map<int, CGroupBean> sm_oGroupMap;  // group id to group with its cameras
    // The cache lock: guards sm_oGroupMap. A standard mutex, so that race checkers see it.
    static std::recursive_mutex sm_hCriticalSection;
    static CSubject<CEventBean> sm_oEventSubject;  // events 19 and 20

private:
    static void Notify(const CEventBean& event);
};
