#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_greater.h"
#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "common/common_pooljob.h"
#include "common/common_ref.h"
#include "mc/device/mc_devcamerabean.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/groups/mc_emapmanager.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/groups/mc_hotspotmanager.h"
#include "mc/groups/mc_hotzonemanager.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

#include <QThreadPool>

#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// ------------------------------------------------------------------ camera groups

void CServiceManager::Private::CreateGroupManager()
{
    // A second start-up loads the groups of the database opened now; the registry it followed
    // was replaced already, and with it that registry's observers. The start-up attaches the new
    // one to the registry after the facade.
    groupManager.reset();
    groupManager = std::make_shared<CGroupManager>();
}

void CServiceManager::Private::CreateEmapManagers()
{
    // A second start-up loads the tables of the database opened now; the old managers detach in
    // reverse order before the new ones attach.
    hotspotManager.reset();
    hotzoneManager.reset();
    emapManager.reset();
    emapManager = std::make_shared<CEmapManager>();
    hotzoneManager = std::make_shared<CHotzoneManager>();
    hotspotManager = std::make_shared<CHotspotManager>();
}

int CServiceManager::GroupAttachEvent(IObserver<CEventBean>* observer)
{
    return CGroupManager::AttachObserver(observer);
}

int CServiceManager::GroupDetachEvent(IObserver<CEventBean>* observer)
{
    return CGroupManager::DetachObserver(observer);
}

int CServiceManager::GroupQueryElement(std::list<CGroupBean>& groups, int order) const
{
    CGroupManager::GetGroupList(groups);
    if (order == 0) {
        return 0;
    }
    SortByName<CGroupBean, CGroupGreater>(groups, order);
    for (CGroupBean& group : groups) {
        SortByName<CCameraBean, CCameraGreater>(group.m_oCameraList, order);
    }
    return 0;
}

int CServiceManager::GroupGetCameraList(int groupId, std::list<CCameraBean>& cameras, int order) const
{
    CGroupManager::QueryGroupDeviceList(groupId, cameras);
    SortByName<CCameraBean, CCameraGreater>(cameras, order);
    return 0;
}

int CServiceManager::GroupGetCamera(unsigned long long cameraId, CCameraBean& camera) const
{
    return CGroupManager::GetCameraInfo(CCommonUtil::GroupIdOfCameraId(cameraId),
                                        CCommonUtil::DevIdOfCameraId(cameraId), camera);
}

namespace {

constexpr int kRightGroups = 600;

// The group manager's answer, or 8 before start-up. The manager is held for the call: a
// start-up on another thread may replace it meanwhile.
template <class Call>
int OnGroups(std::shared_ptr<CGroupManager> groups, Call call)
{
    if (!groups) {
        VYM_ERROR("group manager not started");
        return 8;
    }
    return call(*groups);
}

}  // namespace

int CServiceManager::GroupAddElement(CGroupBean& group)
{
    if (const int refused = CFacadeRights::CheckShared(kRightGroups, "GroupAddElement")) {
        return refused;
    }
    return OnGroups(d->groupManager, [&](CGroupManager& groups) { return groups.AddElement(group); });
}

int CServiceManager::GroupModifyElement(CGroupBean& group)
{
    // Open: every user may rename a group from the live page's camera tree.
    return OnGroups(d->groupManager,
                    [&](CGroupManager& groups) { return groups.ModifyElement(group.m_nGroupId, group); });
}

int CServiceManager::GroupDelElement(int id)
{
    if (const int refused = CFacadeRights::CheckShared(kRightGroups, "GroupDelElement")) {
        return refused;
    }
    return OnGroups(d->groupManager, [&](CGroupManager& groups) { return groups.DelElement(id); });
}

int CServiceManager::GroupDelElements(std::list<int>& ids)
{
    if (const int refused = CFacadeRights::CheckShared(kRightGroups, "GroupDelElements")) {
        return refused;
    }
    return OnGroups(d->groupManager, [&](CGroupManager& groups) { return groups.DelElements(ids); });
}

int CServiceManager::GroupGetElement(int id, CGroupBean& group) const
{
    return OnGroups(d->groupManager, [&](CGroupManager& groups) { return groups.GetGroup(id, group); });
}

int CServiceManager::GroupGetElementByDevId(int devId, CGroupBean& group) const
{
    return OnGroups(d->groupManager, [&](CGroupManager& groups) { return groups.GetGroupByDevId(devId, group); });
}

int CServiceManager::GroupDeleteCamera(std::list<unsigned long long>& cameraIds) const
{
    if (const int refused = CFacadeRights::CheckShared(kRightGroups, "GroupDeleteCamera")) {
        return refused;
    }
    OnGroups(d->groupManager, [&](CGroupManager& groups) {
        for (const unsigned long long cameraId : cameraIds) {
            const int groupId = CCommonUtil::GroupIdOfCameraId(cameraId);
            const int devId = CCommonUtil::DevIdOfCameraId(cameraId);
            const int result = groups.DeleteGroupDevice(groupId, {devId});
            if (result != 0) {
                VYM_ERROR("Delete camera(Devid:%d) from group(GroupId:%d) failed(retcode:%d)", devId, groupId, result);
            }
        }
        return 0;
    });
    return 0;
}

int CServiceManager::GroupSetCamera(unsigned long long cameraId, const CCameraBean& camera) const
{
    // The name belongs to the device, whichever group the key names; open like the group rename.
    CDeviceBean record;
    if (const int result = DevGetElement(CCommonUtil::DevIdOfCameraId(cameraId), record)) {
        VYM_ERROR("DevGetElement failed(err:%d)", result);
        return result;
    }
    record.m_strName = camera.m_strName;
    if (const int result = d->ModifyDevice(*this, record)) {
        VYM_ERROR("DevModifyElement failed(err:%d)", result);
        return result;
    }
    return 0;
}

int CServiceManager::GroupGetSmsDevice(int smsId, std::list<unsigned long long>& cameraIds) const
{
    return OnGroups(d->groupManager, [&](CGroupManager& groups) { return groups.GetSmsCameraList(smsId, cameraIds); });
}

int CServiceManager::GroupSetSmsDevice(int smsId, std::list<unsigned long long>& cameraIds) const
{
    OnGroups(d->groupManager, [&](CGroupManager& groups) { return groups.SetSmsCameraList(smsId, cameraIds); });
    return 4;
}

int CServiceManager::GroupFindDeviceGroup(int devId, int& groupId) const
{
    return CGroupManager::FindDeviceGroup(devId, groupId);
}

// ------------------------------------------------------------------ camera import

namespace {

bool IsFirstRecorderFamily(int type)
{
    return type == 0 || type == 97;
}

bool IsSecondRecorderFamily(int type)
{
    return type == 48 || type == 98;
}

bool IsReachable(int state)
{
    return state == DEV_STATE_ONLINE || state == DEV_STATE_SERVER_MODE;
}

// The import lock of one recorder. Every login and every channel refresh of a recorder starts an
// import of its own on the pool, and the program may import the same channels meanwhile: without
// an order, two of them could both find a channel missing and both add it (the duplicate check
// of the registry does not cover the cloud channel kinds), or both take the same pending entry.
// Recursive, because a recorder's import holds it across the camera import that takes it again.
std::shared_ptr<std::recursive_mutex> RecorderImportLock(int recorderId)
{
    static std::mutex registryMutex;
    static std::map<int, std::shared_ptr<std::recursive_mutex>> locks;
    std::lock_guard<std::mutex> guard(registryMutex);
    std::shared_ptr<std::recursive_mutex>& lock = locks[recorderId];
    if (!lock) {
        lock = std::make_shared<std::recursive_mutex>();
    }
    return lock;
}

// The member a found device stands for: a top-level device with sub-devices is shown through
// its first sub-device (the lowest id), any other device through itself.
int MemberIdOf(const CDevManager& devices, const CRefAutoPtr<CDevice>& device)
{
    const int id = device->GetDevId();
    if (device->GetParentId() == -1) {
        std::list<int> subDevices;
        devices.GetSubDevList(id, subDevices);
        if (!subDevices.empty()) {
            return subDevices.front();
        }
    }
    return id;
}

}  // namespace

void CServiceManager::SetPendingImport(int recorderId, int groupId)
{
    std::lock_guard<std::recursive_mutex> lock(d->pendingImportMutex);
    d->pendingImport[recorderId] = groupId;
}

void CServiceManager::ErasePendingImport(int recorderId)
{
    std::lock_guard<std::recursive_mutex> lock(d->pendingImportMutex);
    d->pendingImport.erase(recorderId);
}

int CServiceManager::GetPendingImport(int recorderId, int& groupId) const
{
    std::lock_guard<std::recursive_mutex> lock(d->pendingImportMutex);
    const auto entry = d->pendingImport.find(recorderId);
    if (entry == d->pendingImport.end()) {
        return 8;
    }
    groupId = entry->second;
    return 0;
}

int CServiceManager::GroupImportCamera(int groupId, std::list<CCameraInfo>& cameras)
{
    if (const int refused = CFacadeRights::CheckShared(kRightGroups, "GroupImportCamera")) {
        return refused;
    }
    return d->ImportCameras(groupId, cameras);
}

int CServiceManager::Private::ImportCameras(int groupId, std::list<CCameraInfo>& cameras)
{
    VYM_DEBUG("call CServiceManager::GroupImportCamera[groupid:%d count:%d]", groupId,
              static_cast<int>(cameras.size()));
    // Held for the whole call: a start-up on another thread may replace the managers meanwhile.
    const std::shared_ptr<CGroupManager> groups = groupManager;
    const std::shared_ptr<CDevManager> devices = devManager;
    if (!groups || !devices) {
        VYM_ERROR("group manager not started");
        return 8;
    }
    IManager<CDeviceBean>& deviceTable = *devices;

    // Every code names a device or a recorder's channel before anything is added, so that a bad
    // list leaves no channel devices behind.
    for (const CCameraInfo& camera : cameras) {
        if (CDevManager::GetDevice(camera.m_strCode.c_str())) {
            continue;
        }
        const int recorderId = CDevice::GetDevIdByCamCode(camera.m_strCode);
        if (!CDevManager::GetDevice(recorderId)) {
            VYM_ERROR("device(id:%d) not found", recorderId);
            return 8;
        }
    }

    std::list<CResourceBean> members;
    // The channels added here, with the name each was added under.
    std::list<CResourceBean> added;
    // Every recorder named in the list is asked for its channels once per call.
    std::map<int, std::list<CDevCameraBean>> channelCache;

    for (const CCameraInfo& camera : cameras) {
        const CRefAutoPtr<CDevice> found = CDevManager::GetDevice(camera.m_strCode.c_str());
        if (found) {
            members.emplace_back(MemberIdOf(*devices, found), camera.m_strName);
            continue;
        }

        // A recorder channel that is no device yet: "<recorder id>#<channel>".
        const int recorderId = CDevice::GetDevIdByCamCode(camera.m_strCode);
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(recorderId);
        if (!device) {
            // Deleted since the check: its channels have nowhere to go.
            VYM_ERROR("device(id:%d) not found", recorderId);
            continue;
        }
        const int type = device->GetDevType();
        if (!IsFirstRecorderFamily(type) && !IsSecondRecorderFamily(type)) {
            continue;
        }
        if (!IsReachable(device->GetState())) {
            continue;
        }

        // The look-up and the adds of this recorder's channels form one step, so that an import of
        // the same recorder on another thread cannot add the channel in between.
        const std::shared_ptr<std::recursive_mutex> importLock = RecorderImportLock(recorderId);
        std::lock_guard<std::recursive_mutex> serial(*importLock);
        const CRefAutoPtr<CDevice> addedMeanwhile = CDevManager::GetDevice(camera.m_strCode.c_str());
        if (addedMeanwhile) {
            members.emplace_back(MemberIdOf(*devices, addedMeanwhile), camera.m_strName);
            continue;
        }

        auto cached = channelCache.find(recorderId);
        if (cached == channelCache.end()) {
            auto* recorder = dynamic_cast<CVodrelDevice*>(device.Get());
            if (recorder == nullptr) {
                VYM_ERROR("ptr is null");
                continue;
            }
            std::list<CDevCameraBean> channels;
            const int result = recorder->QueryCameraList(channels, 0);
            if (result != 0) {
                VYM_ERROR("QueryCameraList failed(errorcode:%d)", result);
                continue;
            }
            cached = channelCache.emplace(recorderId, std::move(channels)).first;
        }

        for (const CDevCameraBean& channel : cached->second) {
            if (channel.m_strCamCode != camera.m_strCode) {
                continue;
            }
            CDeviceBean record;
            record.m_nDevType = type == 98 ? 99 : channel.m_nDevType;
            record.m_nParentId = recorderId;
            // The registry's add names a channel of the first family after its camera as it stands
            // then; the others carry the caller's name.
            record.m_strName = camera.m_strName;
            record.m_strDevCode = channel.m_strCamCode;
            record.m_strIp = channel.m_strIp;
            record.m_nState = DEV_STATE_CAMERA_OFFLINE;
            if (type == 98) {
                record.m_strRegCode = device->GetRegCode() + "#" + CDevice::GetCamCode(channel.m_strCamCode);
            }
            if (deviceTable.AddElement(record) == 0) {
                members.emplace_back(record.m_nDevId, record.m_strName);
                added.emplace_back(record.m_nDevId, record.m_strName);
            }
        }
    }
    const int result = groups->ImportGroupDevice(groupId, members);
    // A rename of the camera that reached a new channel before its member joined found no member
    // to rename: the member takes the channel's name now. A later rename finds the member.
    for (const CResourceBean& channel : added) {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(channel.m_nId);
        if (device && device->GetName() != channel.m_strName) {
            groups->UpdateCameraInfo(channel.m_nId);
        }
    }
    return result;
}

void CServiceManager::AsyncImportGroupCamera(int recorderId)
{
    VYM_DEBUG("call CServiceManager::AsyncImportGroupCamera[devid:%d]", recorderId);
    const std::shared_ptr<CGroupManager> groups = d->groupManager;
    if (!groups) {
        VYM_ERROR("group manager not started");
        return;
    }
    // Runs of one recorder follow each other: a run that overlaps the first import after the
    // recorder was added then sees the pending entry already taken, as a later run would.
    const std::shared_ptr<std::recursive_mutex> importLock = RecorderImportLock(recorderId);
    std::lock_guard<std::recursive_mutex> serial(*importLock);

    int target = -1;
    bool pending = false;
    {
        std::lock_guard<std::recursive_mutex> lock(d->pendingImportMutex);
        const auto entry = d->pendingImport.find(recorderId);
        if (entry != d->pendingImport.end()) {
            target = entry->second;
            pending = true;
        }
    }
    if (target == -1) {
        int bound = -1;
        CGroupManager::FindGroup(recorderId, bound);
        if (pending) {
            // Added again without a chosen group: the group it was bound to before is let go.
            if (bound != -1) {
                groups->UpdateGroupDevId(bound, -1);
            }
        } else {
            target = bound;
        }
    }

    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(recorderId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", recorderId);
        return;
    }
    const int type = device->GetDevType();
    if (!IsFirstRecorderFamily(type) && !IsSecondRecorderFamily(type)) {
        VYM_WARN("invalid device type(%d)", type);
        return;
    }
    // The first family is imported once, right after it was added.
    if (IsFirstRecorderFamily(type) && !pending) {
        return;
    }
    auto* recorder = dynamic_cast<CVodrelDevice*>(device.Get());
    if (recorder == nullptr) {
        VYM_ERROR("ptr is null");
        return;
    }
    // A failed query leaves the list empty: the pending entry is consumed all the same.
    std::list<CDevCameraBean> channels;
    recorder->QueryCameraList(channels, 0);
    const std::string prefix = type == 98 ? device->GetName() : device->GetIp();
    std::list<CCameraInfo> cameras;
    for (const CDevCameraBean& channel : channels) {
        CCameraInfo camera;
        camera.m_strCode = channel.m_strCamCode;
        camera.m_strName = CDevManager::MakeupDevCamName(0, prefix.c_str(), channel.m_strCamName.c_str());
        cameras.push_back(camera);
    }

    if (target == -1) {
        if (IsFirstRecorderFamily(type)) {
            // The group the database creates with its schema.
            target = 0;
        } else {
            CGroupBean group;
            group.m_strName = device->GetName();
            group.m_nDevId = recorderId;
            if (groups->AddElement(group) == 0) {
                target = group.m_nGroupId;
            } else {
                // A group of that name exists already (and is now bound to the recorder).
                CGroupBean named;
                if (groups->GetGroup(group.m_strName, named) == 0) {
                    target = named.m_nGroupId;
                }
            }
        }
    }

    // The service's own import: no session user is asked (it may run before any login).
    d->ImportCameras(target, cameras);
    ErasePendingImport(recorderId);
}

void CServiceManager::Private::StartChannelImport(const CEventBean& bean)
{
    {
        std::scoped_lock lock(importRunMutex);
        // After clean-up began nothing imports: the registry goes, and the next login imports.
        if (stopped) {
            return;
        }
        ++importsRunning;
    }
    RunPoolJob(QThreadPool::globalInstance(), [this, event = new CEventBean(bean)] {
        ImportGroupCameraEntry(event);
        std::scoped_lock lock(importRunMutex);
        --importsRunning;
        importRunEnded.notify_all();
    });
}

void CServiceManager::Private::WaitForChannelImports()
{
    std::unique_lock lock(importRunMutex);
    if (!importRunEnded.wait_for(lock, std::chrono::milliseconds(kImportWaitMs),
                                 [this] { return importsRunning == 0; })) {
        VYM_WARN("%d channel imports still running after %d ms at clean-up", importsRunning, kImportWaitMs);
    }
}

unsigned int ImportGroupCameraEntry(void* event)
{
    if (event == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // The copy belongs to this worker.
    const std::unique_ptr<CEventBean> bean(static_cast<CEventBean*>(event));
    CServiceManager::GetInstance()->AsyncImportGroupCamera(static_cast<int>(bean->m_llObjectId));
    return 0;
}
