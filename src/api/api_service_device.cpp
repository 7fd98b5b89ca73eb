#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "common/common_pooljob.h"
#include "mc/cloud/mc_ddnsclient.h"
#include "mc/device/mc_batchprocess.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_devcamerabean.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_discovery.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "util/api_util.h"

#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// The registry's answer, or 8 before start-up. The registry is held for the call: a start-up on
// another thread may replace it meanwhile.
template <class Call>
int OnDevices(std::shared_ptr<CDevManager> devices, Call call)
{
    if (!devices) {
        VYM_ERROR("device manager not started");
        return 8;
    }
    return call(*devices);
}

constexpr int kRightDevices = 601;
constexpr int kRightDecoders = 602;
constexpr int kRightStorage = 603;
constexpr int kRightMediaServers = 604;
constexpr int kCloudDevice = 96;             // an entry of the cloud account
constexpr int kEventRecordPlayStarted = 36;  // a synchronised pane start: slot, result

// The right the device pages check for a kind of device.
int DeviceRight(int type)
{
    switch (type) {
        case 80:
            return kRightDecoders;
        case 16:
            return kRightStorage;
        case 64:
            return kRightMediaServers;
        default:
            return kRightDevices;
    }
}

// Kinds that can have channels, and the kind not yet known.
bool HasChannels(int type)
{
    return type == 0 || type == 32 || type == 48 || type == -1 || type == 96 || type == 97 || type == 98;
}

// Kinds registered with the cloud account.
bool IsCloudKind(int type)
{
    return type == 96 || type == 97 || type == 98;
}

// The type a device is stored with, which the rights and the group bookkeeping go by: a device
// of a kind the SDK does not know loses its type in memory at every failed login. Memory-only
// devices have no row; their object's type counts. -1 when no device has the id.
int StoredType(const std::shared_ptr<CDevManager>& devices, int id)
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
    if (!device) {
        return -1;
    }
    if (devices) {
        std::list<CDeviceBean> rows;
        const std::string where = "fl_dev_id=" + std::to_string(id);
        if (devices->QueryElement(where.c_str(), &rows) == 0 && !rows.empty()) {
            return rows.front().m_nDevType;
        }
    }
    return device->GetDevType();
}

// The camera object of a camera kind, null (logged) for anything else.
CRefAutoPtr<CDevice> CameraObject(int id, CCamDevice*& camera)
{
    camera = nullptr;
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", id);
        return device;
    }
    if (!CCommonUtil::IsCameraKind(device->GetDevType())) {
        return device;
    }
    camera = dynamic_cast<CCamDevice*>(device.Get());
    if (camera == nullptr) {
        VYM_ERROR("pCamDevice is null(id:%d)", id);
    }
    return device;
}

}  // namespace

// ------------------------------------------------------------------ device records

int CServiceManager::DevGetElement(int id, CDeviceBean& record) const
{
    return OnDevices(d->devManager, [&](CDevManager& /*devices*/) {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
        if (!device) {
            VYM_ERROR("device(id:%d) not found", id);
            return 8;
        }
        record = device->GetDevInfo();
        return 0;
    });
}

int CServiceManager::DevGetElement(std::string& serialNo, CDeviceBean& record) const
{
    return OnDevices(d->devManager, [&](CDevManager& /*devices*/) {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(serialNo);
        if (!device) {
            VYM_ERROR("device(rc:%s) not found", serialNo.c_str());
            return 8;
        }
        record = device->GetDevInfo();
        return 0;
    });
}

int CServiceManager::DevGetAllDevAndCameraMap(std::map<int, std::list<CCameraInfo>>& map)
{
    OnDevices(d->devManager, [&](CDevManager& devices) {
        devices.GetAllDevAndCameraMap(map);
        return 0;
    });
    return 0;
}

int CServiceManager::DevQueryElement(int type, std::list<int>& ids) const
{
    CDevManager::GetDevIdList(type, ids);
    return 0;
}

int CServiceManager::DevGetCamDeviceList(std::list<int>& ids) const
{
    CDevManager::GetCameraDeviceList(ids);
    return 0;
}

int CServiceManager::DevGetEncodeDeviceList(std::list<int>& ids) const
{
    CDevManager::GetEncodingDeviceList(ids);
    return 0;
}

int CServiceManager::DevGetStorageDeviceList(std::list<int>& ids) const
{
    CDevManager::GetStorageDeviceList(ids);
    return 0;
}

int CServiceManager::DevGetSMSDeviceList(std::list<int>& ids) const
{
    CDevManager::GetSmsDeviceList(ids);
    return 0;
}

int CServiceManager::DevGetDCDeviceList(std::list<int>& ids) const
{
    CDevManager::GetDcDeviceList(ids);
    return 0;
}

int CServiceManager::DevGetCloudDeviceList(std::list<CDeviceBean>& first, std::list<CDeviceBean>& second) const
{
    OnDevices(d->devManager, [&](CDevManager& devices) {
        devices.GetNimbraDeviceList(first, second);
        return 0;
    });
    return 0;
}

int CServiceManager::DevAddElement(CDeviceBean& record, int groupId)
{
    if (const int refused = CFacadeRights::CheckShared(DeviceRight(record.m_nDevType), "DevAddElement")) {
        return refused;
    }
    if (record.m_nDevType == kCloudDevice) {
        // Registered to the cloud account first; the entry is written with the local add. A
        // serial number known already renames that device and adds nothing.
        const int result = d->RegisterCloudDevice(*this, record, &groupId);
        if (result != 0) {
            VYM_ERROR("add device failed failed");
            return result;
        }
        return 0;
    }
    return d->AddDevice(record, groupId);
}

int CServiceManager::Private::AddDevice(CDeviceBean& record, int groupId)
{
    return OnDevices(devManager, [&](CDevManager& devices) {
        IManager<CDeviceBean>& table = devices;
        // Held across the add: the new recorder's first channel report, imported on a worker, may
        // otherwise look for the entry before it is there.
        std::lock_guard<std::recursive_mutex> lock(pendingImportMutex);
        const int result = table.AddElement(record);
        if (result != 0) {
            VYM_ERROR("add device failed failed");
            return result;
        }
        if (HasChannels(record.m_nDevType)) {
            pendingImport[record.m_nDevId] = groupId;
        }
        return 0;
    });
}

int CServiceManager::DevModifyElement(CDeviceBean& record) const
{
    // A change of kind needs the rights of both kinds.
    const int stored = StoredType(d->devManager, record.m_nDevId);
    for (const int right : {DeviceRight(record.m_nDevType), DeviceRight(stored)}) {
        if (const int refused = CFacadeRights::CheckShared(right, "DevModifyElement")) {
            return refused;
        }
    }
    return d->ModifyDevice(*this, record);
}

int CServiceManager::Private::ModifyDevice(const CServiceManager& service, CDeviceBean& record) const
{
    if (record.m_nDevType == kCloudDevice) {
        // A cloud device's name is the account's: renamed there first.
        if (const int renamed = service.NimbraRenameDevice(record.m_nDevId, record.m_strName.c_str(), 1)) {
            return renamed;
        }
        // Then here like any rename, so that its members and the program follow; only the name
        // is the caller's.
        return OnDevices(devManager, [&](CDevManager& devices) {
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(record.m_nDevId);
            if (!device) {
                VYM_ERROR("device(id:%d) not found", record.m_nDevId);
                return 8;
            }
            CDeviceBean stored = device->GetDevInfo();
            stored.m_strName = record.m_strName;
            IManager<CDeviceBean>& table = devices;
            return table.ModifyElement(stored.m_nDevId, stored);
        });
    }
    return OnDevices(devManager, [&](CDevManager& devices) {
        IManager<CDeviceBean>& table = devices;
        return table.ModifyElement(record.m_nDevId, record);
    });
}

int CServiceManager::DevDelElement(int id)
{
    if (const int refused = CFacadeRights::CheckShared(DeviceRight(StoredType(d->devManager, id)), "DevDelElement")) {
        return refused;
    }
    return d->DeleteDevice(*this, id);
}

int CServiceManager::Private::DeleteDevice(const CServiceManager& service, int id)
{
    const std::shared_ptr<CDevManager> devices = devManager;
    if (!devices) {
        VYM_ERROR("device manager not started");
        return 8;
    }
    int type = -1;
    {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
        if (!device) {
            VYM_ERROR("device(id:%d) not found", id);
            return 8;
        }
        type = StoredType(devices, id);
        if (IsCloudKind(type)) {
            // Leaves the cloud account first: a device that stays registered there must stay here.
            CDdnsClient* cloud = CDdnsClient::GetInstance();
            const int result = cloud != nullptr ? cloud->UnRegisterDevice(device->GetRegCode()) : 1;
            if (result != 0) {
                VYM_ERROR("UnRegisterDevice failed");
                return result;
            }
        }
    }
    IManager<CDeviceBean>& table = *devices;
    const int result = table.DelElement(id);
    if (result == 0) {
        std::lock_guard<std::recursive_mutex> lock(pendingImportMutex);
        pendingImport.erase(id);
    }
    service.GroupDelEmptyGroup(type, id);
    return result;
}

int CServiceManager::DevDelElements(std::list<int>& ids)
{
    // All or nothing for the rights: a refused device refuses the call before any delete.
    for (const int id : ids) {
        if (!CDevManager::GetDevice(id)) {
            continue;
        }
        if (const int refused =
                CFacadeRights::CheckShared(DeviceRight(StoredType(d->devManager, id)), "DevDelElements")) {
            return refused;
        }
    }
    return d->DeleteDevices(*this, ids);
}

int CServiceManager::Private::DeleteDevices(const CServiceManager& service, const std::list<int>& ids)
{
    int first = 0;
    for (const int id : ids) {
        const int result = DeleteDevice(service, id);
        // A device that is gone already counts as deleted.
        if (result != 0 && result != 8 && first == 0) {
            first = result;
        }
    }
    return first;
}

int CServiceManager::DevRefreshElements(int recorderId)
{
    if (const int refused = CFacadeRights::CheckShared(kRightDevices, "DevRefreshElements")) {
        return refused;
    }
    CDeviceBean record;
    if (const int result = DevGetElement(recorderId, record)) {
        return result;
    }
    const std::shared_ptr<CDevManager> devices = d->devManager;
    if (!devices) {
        return 8;
    }
    std::list<CDeviceBean> stored;
    devices->GetSubDevList(recorderId, stored);
    if (record.m_nDevType != 48 && record.m_nDevType != 98) {
        return 4;
    }
    std::list<CDevCameraBean> channels;
    {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(recorderId);
        auto* recorder = dynamic_cast<CVodrelDevice*>(device.Get());
        if (recorder == nullptr) {
            VYM_ERROR("ENVR device(%d) not found", recorderId);
            return 8;
        }
        recorder->RefreshCameraList();
        if (recorder->QueryCameraList(channels, 0) != 0) {
            return 0;
        }
    }
    // Each reported channel stands for one stored channel device at most.
    std::list<int> vanished;
    for (const CDeviceBean& channel : stored) {
        const auto match = std::find_if(channels.begin(), channels.end(), [&](const CDevCameraBean& reported) {
            return reported.m_strCamCode == channel.m_strDevCode;
        });
        if (match != channels.end()) {
            channels.erase(match);
        } else {
            vanished.push_back(channel.m_nDevId);
        }
    }
    d->DeleteDevices(*this, vanished);
    return 0;
}

int CServiceManager::OnGroupDevUpdateReport(int groupId, int devId)
{
    CPlayManager* plays = CPlayManager::GetInstance();
    for (int screen = 0; screen < CScreenWindows::kScreens; ++screen) {
        for (void* window : d->screens.GetRow(screen)) {
            CPlayCtrl* pane = window != nullptr ? plays->GetPlayCtrl(window) : nullptr;
            if (pane != nullptr && pane->GetCurrentGroupId() == groupId && pane->GetCurrentDevId() == devId) {
                AvStopPlay(window);
            }
        }
    }

    const unsigned long long key = CCommonUtil::MakeCameraId(groupId, devId);
    bool erased = false;
    CSearchResult remaining;
    {
        std::lock_guard<std::mutex> lock(d->searchResultMutex);
        erased = d->playbackSearchResult.m_oRecordMap.erase(key) != 0;
        if (erased) {
            remaining = d->playbackSearchResult;
        }
    }
    // Told outside the lock: an observer may search again.
    if (erased) {
        d->searchResultSubject.Notify(remaining);
    }

    const std::shared_ptr<CDevManager> devices = d->devManager;
    if (!devices) {
        return 0;
    }
    int parentId = -1;
    {
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
        if (!device || !CCommonUtil::IsCameraKind(device->GetDevType())) {
            return 0;
        }
        parentId = device->GetParentId();
    }
    int group = -1;
    CGroupManager::FindDeviceGroup(devId, group);
    // A recorder channel exists for its groups only; a camera without parent stays.
    if (group == -1 && parentId != -1) {
        IManager<CDeviceBean>& table = *devices;
        table.DelElement(devId);
    }
    return 0;
}

unsigned char CServiceManager::GetBitFlag(int position) const
{
    if (static_cast<unsigned int>(position) < 8U) {
        return static_cast<unsigned char>(1U << static_cast<unsigned int>(position));
    }
    VYM_WARN("error bit pos(%d)", position);
    return 0;
}

int CServiceManager::DevGetPtzCap(int id) const
{
    CCamDevice* camera = nullptr;
    const CRefAutoPtr<CDevice> device = CameraObject(id, camera);
    return camera != nullptr ? camera->GetPtzCap() : 0;
}

int CServiceManager::IsNewGuardDev(int id) const
{
    CCamDevice* camera = nullptr;
    const CRefAutoPtr<CDevice> device = CameraObject(id, camera);
    return camera != nullptr ? camera->GetNewGuard() : 0;
}

void CServiceManager::Update(const CDiscoveryBean& bean)
{
    VYM_DEBUG("call CServiceManager::Update[device ip:%s]", bean.m_strIp.c_str());
    CDeviceBean record;
    record.m_strName = CDevManager::MakeupDevCamName(1, bean.m_strModel.c_str(), bean.m_strIp.c_str());
    record.m_strIp = bean.m_strIp;
    record.m_strUser = CSysConfig::kDefaultDevUser;
    // The password is a setting, so that no device password is written into the program.
    if (CSysConfig* config = CSysConfig::GetInstance()) {
        config->GetSysConfigItem(CSysConfig::kDiscoveryPasswordKey, record.m_strPswd);
    }
    d->AddDevice(record, -1);
}

int CServiceManager::SearchResultAttachEvent(IObserver<CSearchResult>* observer)
{
    return d->searchResultSubject.Attach(observer);
}

int CServiceManager::SearchResultDetachEvent(IObserver<CSearchResult>* observer)
{
    return d->searchResultSubject.Detach(observer);
}

int CServiceManager::DevGetElements(std::list<int> ids, std::list<CDeviceBean>& records) const
{
    for (const int id : ids) {
        CDeviceBean record;
        if (DevGetElement(id, record) == 0) {
            records.push_back(record);
        }
    }
    return 0;
}

int CServiceManager::GroupDelEmptyGroup(int type, int devId) const
{
    // Only these kinds get a group of their own for their channels.
    if (type != 32 && type != 48 && type != 98) {
        return 1;
    }
    const std::shared_ptr<CGroupManager> groups = d->groupManager;
    if (!groups) {
        VYM_ERROR("group manager not started");
        return 8;
    }
    int groupId = -1;
    if (const int result = CGroupManager::FindGroup(devId, groupId)) {
        return result;
    }
    std::list<CCameraBean> cameras;
    if (const int result = CGroupManager::QueryGroupDeviceList(groupId, cameras)) {
        return result;
    }
    if (cameras.empty()) {
        return groups->DelElement(groupId);
    }
    // Cameras of other devices remain: the group stays as a plain group.
    groups->UpdateGroupDevId(groupId, -1);
    return 0;
}

int CServiceManager::GroupDelEmptyGroup(const std::list<CDeviceBean>& records) const
{
    for (const CDeviceBean& record : records) {
        GroupDelEmptyGroup(record.m_nDevType, record.m_nDevId);
    }
    return 0;
}

// ------------------------------------------------------------------ LAN discovery

int CServiceManager::DevOnvifAttachEvent(IObserver<CDiscoveryBean>* observer)
{
    if (!d->discovery) {
        VYM_ERROR("discovery manager not started");
        return 8;
    }
    return d->discovery->AttachObserver(observer);
}

int CServiceManager::DevOnvifDetachEvent(IObserver<CDiscoveryBean>* observer)
{
    if (!d->discovery) {
        VYM_ERROR("discovery manager not started");
        return 8;
    }
    return d->discovery->DetachObserver(observer);
}

int CServiceManager::DevOnvifDiscovery() const
{
    if (!d->discovery) {
        VYM_ERROR("discovery manager not started");
        return 8;
    }
    return d->discovery->SendProbe(0U);
}

int CServiceManager::DevOnvifDiscovery(unsigned int begin, unsigned int end) const
{
    if (!d->discovery) {
        VYM_ERROR("discovery manager not started");
        return 8;
    }
    return d->discovery->SendProbe(begin, end);
}

// ------------------------------------------------------------------ device registry and play manager

void CServiceManager::Private::CreateDevManager()
{
    // A second start-up replaces the registry of the first, so that it holds the devices of the
    // database opened now; the old one hands its devices to its collector first.
    devManager.reset();
    devManager = CDevManager::Create();
    // The relay's thread only waits; the events themselves are delivered on this thread.
    devManager->start(QThread::InheritPriority);
}

int CServiceManager::DevAttachEvent(IObserver<CEventBean>* observer)
{
    return OnDevices(d->devManager, [&](CDevManager& devices) { return devices.AttachEvent(observer); });
}

int CServiceManager::DevDetachEvent(IObserver<CEventBean>* observer)
{
    return OnDevices(d->devManager, [&](CDevManager& devices) { return devices.DetachEvent(observer); });
}

CPlayManager* CServiceManager::GetPlayManager() const
{
    return d->playManager;
}

// ------------------------------------------------------------------ service events

int CServiceManager::AttachServiceEvent(IObserver<CEventBean>* observer)
{
    return d->serviceEvents.Attach(observer);
}

int CServiceManager::DetachServiceEvent(IObserver<CEventBean>* observer)
{
    return d->serviceEvents.Detach(observer);
}

void CServiceManager::Update(const CEventBean& bean)
{
    if (bean.m_nType == 6) {
        // A player report: handled on a worker, which passes on an event of its own. After
        // clean-up nobody handles it any more.
        if (!d->stopped) {
            RunPoolJob(QThreadPool::globalInstance(), [event = new CEventBean(bean)] { PlayEventEntry(event); });
        }
        return;
    }
    if (bean.m_nType == 25) {
        // A recorder's channel list: imported into groups on a worker; the program is not told.
        d->StartChannelImport(bean);
        return;
    }
    if (bean.m_nType == 4) {
        d->OnDownloadEvent(bean);
        return;
    }
    if (bean.m_nType == 17 && bean.m_llParam1 == 2) {
        // A deleted camera's downloads can never finish: they end before the program hears of it.
        d->EndCameraDownloads(this, static_cast<int>(bean.m_llObjectId));
    }
    if (bean.m_nType == 20) {
        d->FollowGroupEvent(this, bean);
    }
    if (bean.m_nType == kEventRecordPlayStarted && bean.m_llParam1 != 0) {
        // A pane of a synchronised start that failed: its slot was set to the start's time.
        const long long slot = bean.m_llObjectId;
        if (slot >= 0 && slot < CScreenWindows::kPlaybackWindows) {
            d->RereadPlayTimes(this, d->screens.GetRow(CScreenWindows::kPlaybackScreen)[static_cast<size_t>(slot)]);
        }
    }
    d->serviceEvents.Notify(bean);
}

CServiceManager::Private::GroupFollower::~GroupFollower()
{
    CGroupManager::DetachObserver(this);
}

void CServiceManager::Private::GroupFollower::Update(const CEventBean& bean)
{
    if (bean.m_nType == 20 && service != nullptr) {
        service->d->FollowGroupEvent(service, bean);
    }
}

void CServiceManager::Private::FollowGroupEvent(CServiceManager* service, const CEventBean& bean)
{
    // Run once the group subject is released on this thread: deleting a channel device takes the
    // device subject's lock, which a device deletion holds while it tells the group manager, so
    // taking it under the group subject's lock could wait for that deletion for good.
    CGroupManager::RunAfterNotify([this, service, bean] {
        // Not after clean-up began: the groups it deletes then take no devices with them.
        if (stopped) {
            return;
        }
        if (bean.m_llParam1 == 2) {
            // A camera left a group: its panes, search results and channel device first, then its
            // spots on the e-maps.
            service->OnGroupDevUpdateReport(static_cast<int>(bean.m_llParam2), static_cast<int>(bean.m_llObjectId));
        }
        OnGroupEventForEmaps(service, bean);
    });
}

// ------------------------------------------------------------------ devices

int CServiceManager::DevCheckExist(CDeviceBean& record) const
{
    return CDevManager::CheckElementExist(record.m_strSerialNo.c_str(), record.m_strIp.c_str());
}

std::string CServiceManager::MakeupDevCamName(int mode, const char* first, const char* second) const
{
    return CDevManager::MakeupDevCamName(mode, first, second);
}

int CServiceManager::CameraQueryStorageResource(int cameraId, int& storageId, CStoreSrcBean& source) const
{
    return OnDevices(d->devManager,
                     [&](CDevManager& devices) { return devices.QueryStorageResource(cameraId, &storageId, source); });
}

namespace {

// Starts a maintenance job of the given kind over a copy of the caller's list; the job owns its
// task record and parameters from here on. The relay hears its progress notices.
template <class Job, class Param>
int StartBatchJob(CBatchJobs& jobs, IObserver<CTaskNotifyBean>* relay, int taskType, std::unique_ptr<Param> param,
                  bool firmwareUnusable = false)
{
    auto task = std::make_unique<tagWux_TaskParam>();
    std::memset(task.get(), 0, sizeof(tagWux_TaskParam));
    task->nTaskType = taskType;
    task->pTaskParam = param.release();
    auto job = std::make_unique<Job>(task.release());
    if constexpr (std::is_same_v<Job, CBatchUpgrade>) {
        if (firmwareUnusable) {
            job->SetFirmwareUnusable();
        }
    }
    job->GetProgressSubject().Attach(relay);
    jobs.Start(std::move(job));
    return 0;
}

}  // namespace

int CServiceManager::DevTaskAttachEvent(IObserver<CTaskNotifyBean>* observer)
{
    return d->jobProgress.observers.Attach(observer);
}

int CServiceManager::DevTaskDetachEvent(IObserver<CTaskNotifyBean>* observer)
{
    return d->jobProgress.observers.Detach(observer);
}

int CServiceManager::DevExportDiagnose(const std::list<int>& ids, const char* folder) const
{
    if (const int refused = CFacadeRights::CheckDevices(700, ids, "DevExportDiagnose")) {
        return refused;
    }
    auto param = std::make_unique<CDevPathTaskParam>();
    param->m_oDevIdList = ids;
    param->m_strPath = folder != nullptr ? folder : "";
    return StartBatchJob<CBatchDiagnose>(*d->batchJobs, &d->jobProgress, 0, std::move(param));
}

int CServiceManager::DevUpgradeSystem(const std::list<int>& ids, const char* file) const
{
    if (const int refused = CFacadeRights::CheckDevices(700, ids, "DevUpgradeSystem")) {
        return refused;
    }
    auto param = std::make_unique<CDevPathTaskParam>();
    param->m_oDevIdList = ids;
    param->m_strPath = file != nullptr ? file : "";
    // The start still answers at once; the job tells each device why it was left alone.
    const bool unusable = !CBatchUpgrade::IsUsableFirmware(param->m_strPath);
    if (unusable) {
        VYM_ERROR("firmware file(%s) is not a readable regular file", param->m_strPath.c_str());
    }
    return StartBatchJob<CBatchUpgrade>(*d->batchJobs, &d->jobProgress, 1, std::move(param), unusable);
}

int CServiceManager::DevImportBrand(const std::list<int>& ids, const char* first, const char* second) const
{
    if (const int refused = CFacadeRights::CheckDevices(700, ids, "DevImportBrand")) {
        return refused;
    }
    auto param = std::make_unique<CDevBrandTaskParam>();
    param->m_oDevIdList = ids;
    param->m_strFirst = first != nullptr ? first : "";
    param->m_strSecond = second != nullptr ? second : "";
    return StartBatchJob<CBatchBrandLoad>(*d->batchJobs, &d->jobProgress, 2, std::move(param));
}

int CServiceManager::DevImportFont(const std::list<int>& ids, int font) const
{
    if (const int refused = CFacadeRights::CheckDevices(700, ids, "DevImportFont")) {
        return refused;
    }
    auto param = std::make_unique<CDevFontTaskParam>();
    param->m_oDevIdList = ids;
    param->m_nFont = font;
    return StartBatchJob<CBatchFontLoad>(*d->batchJobs, &d->jobProgress, 3, std::move(param));
}

int CServiceManager::DevRebootSystem(const std::list<int>& ids) const
{
    // The device and cloud pages reach the restart through their 601-gated menus.
    if (const int refused = CFacadeRights::CheckShared(601, "DevRebootSystem")) {
        return refused;
    }
    return OnDevices(d->devManager, [&](CDevManager& devices) { return devices.RebootSystem(ids); });
}

int CServiceManager::DevSyncZoneTime(const std::list<int>& ids, int zone, int dst) const
{
    if (const int refused = CFacadeRights::CheckDevices(701, ids, "DevSyncZoneTime")) {
        return refused;
    }
    return OnDevices(d->devManager, [&](CDevManager& devices) { return devices.SyncZoneTime(ids, zone, dst); });
}

int CServiceManager::DevSyncNtpTime(const std::list<int>& ids, int enable, const char* server) const
{
    if (const int refused = CFacadeRights::CheckDevices(701, ids, "DevSyncNtpTime")) {
        return refused;
    }
    return OnDevices(d->devManager, [&](CDevManager& devices) { return devices.SyncNtpTime(ids, enable, server); });
}

int CServiceManager::DevSyncTime(int id) const
{
    if (const int refused = CFacadeRights::CheckDevice(701, id, "DevSyncTime")) {
        return refused;
    }
    return OnDevices(d->devManager, [&](CDevManager& devices) { return devices.SyncTime(id); });
}
