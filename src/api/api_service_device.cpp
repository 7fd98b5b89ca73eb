#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_data_device.h"
#include "api/api_log.h"
#include "mc/device/mc_batchprocess.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_discovery.h"
#include "mc/groups/mc_groupmanager.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <cstring>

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
    devManager = std::make_shared<CDevManager>();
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
            QtConcurrent::run(QThreadPool::globalInstance(), PlayEventEntry, static_cast<void*>(new CEventBean(bean)));
        }
        return;
    }
    if (bean.m_nType == 25) {
        // A recorder's channel list: imported into groups on a worker; the program is not told.
        QtConcurrent::run(QThreadPool::globalInstance(), ImportGroupCameraEntry,
                          static_cast<void*>(new CEventBean(bean)));
        return;
    }
    if (bean.m_nType == 4) {
        d->OnDownloadEvent(bean);
        return;
    }
    if (bean.m_nType == 20) {
        d->OnGroupEventForEmaps(this, bean);
    }
    d->serviceEvents.Notify(bean);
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
// task record and parameters from here on.
template <class Job, class Param>
int StartBatchJob(CBatchJobs& jobs, int taskType, std::unique_ptr<Param> param)
{
    auto task = std::make_unique<tagWux_TaskParam>();
    std::memset(task.get(), 0, sizeof(tagWux_TaskParam));
    task->nTaskType = taskType;
    task->pTaskParam = param.release();
    jobs.Start(std::make_unique<Job>(task.release()));
    return 0;
}

}  // namespace

int CServiceManager::DevExportDiagnose(const std::list<int>& ids, const char* folder) const
{
    auto param = std::make_unique<CDevPathTaskParam>();
    param->m_oDevIdList = ids;
    param->m_strPath = folder != nullptr ? folder : "";
    return StartBatchJob<CBatchDiagnose>(*d->batchJobs, 0, std::move(param));
}

int CServiceManager::DevUpgradeSystem(const std::list<int>& ids, const char* file) const
{
    auto param = std::make_unique<CDevPathTaskParam>();
    param->m_oDevIdList = ids;
    param->m_strPath = file != nullptr ? file : "";
    return StartBatchJob<CBatchUpgrade>(*d->batchJobs, 1, std::move(param));
}

int CServiceManager::DevImportBrand(const std::list<int>& ids, const char* first, const char* second) const
{
    auto param = std::make_unique<CDevBrandTaskParam>();
    param->m_oDevIdList = ids;
    param->m_strFirst = first != nullptr ? first : "";
    param->m_strSecond = second != nullptr ? second : "";
    return StartBatchJob<CBatchBrandLoad>(*d->batchJobs, 2, std::move(param));
}

int CServiceManager::DevImportFont(const std::list<int>& ids, int font) const
{
    auto param = std::make_unique<CDevFontTaskParam>();
    param->m_oDevIdList = ids;
    param->m_nFont = font;
    return StartBatchJob<CBatchFontLoad>(*d->batchJobs, 3, std::move(param));
}

int CServiceManager::DevRebootSystem(const std::list<int>& ids) const
{
    return OnDevices(d->devManager, [&](CDevManager& devices) { return devices.RebootSystem(ids); });
}

int CServiceManager::DevSyncZoneTime(const std::list<int>& ids, int zone, int dst) const
{
    return OnDevices(d->devManager, [&](CDevManager& devices) { return devices.SyncZoneTime(ids, zone, dst); });
}

int CServiceManager::DevSyncNtpTime(const std::list<int>& ids, int enable, const char* server) const
{
    return OnDevices(d->devManager, [&](CDevManager& devices) { return devices.SyncNtpTime(ids, enable, server); });
}

int CServiceManager::DevSyncTime(int id) const
{
    return OnDevices(d->devManager, [&](CDevManager& devices) { return devices.SyncTime(id); });
}
