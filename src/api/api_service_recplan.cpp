// Camera recording plans on recorders and storage devices, and the plan copies run as batch tasks
// on the global pool; the table of running copies both kinds of copy share.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "common/common_pooljob.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_recdevice.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "records/api_data_stream.h"

#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>

// Held around every use of the request queues, the worker table copyWorkers and the generation
// copyStart in this file.
std::mutex gCopyRecplanSecetion;

namespace {

// The right checked on each camera that a set or copy call changes; the reads pass without it.
constexpr int kRightRecplan = 900;
constexpr int kNotFound = 1;
// kNoParent and kNotSupported share the value 4, so a caller cannot tell them apart by the code
// alone.
constexpr int kNoParent = 4;
constexpr int kNotSupported = 4;
constexpr int kMissing = 8;
constexpr int kStoreSourceNotFound = 5046;
// Event type of all copy progress notices; the next three are the stages carried in the event's
// fourth field: started, one camera done, finished.
constexpr int kProgressEvent = 30;
constexpr int kCopyStarted = 2;
constexpr int kCopyCamera = 3;
constexpr int kCopyEnd = 6;
constexpr double kSecondsPerWeek = 604800.0;
constexpr double kKbitPerUnit = 8388608.0;  // kbit/s over a week to the unit of the capacity

// The pointer travels as an integer in an event field; listeners get an address, not a copy.
long long Address(const void* record)
{
    return static_cast<long long>(reinterpret_cast<intptr_t>(record));
}

int DeviceId(unsigned long long camera)
{
    // The device id is the camera id's low 32 bits: 0x500000007 gives 7.
    return static_cast<int>(static_cast<uint32_t>(camera & 0xFFFFFFFFULL));
}

// The recorders that keep no storage resource per camera.
bool WithoutStorage(int type)
{
    // On these two recorder types no storage resource is read or written, and both flags are
    // reported as 0.
    return type == 48 || type == 98;
}

// The plan number of the recorder's plan operations: the storage resource's first int.
unsigned int PlanNumber(const CStoreSrcBean& source)
{
    // A negative m_nStreamType converts to a large unsigned plan number.
    return static_cast<unsigned int>(source.m_nStreamType);
}

// The device as a recorder, held in holder; null (logged) when absent or of another kind.
CRecDevice* LookUpRecorder(int id, CRefAutoPtr<CDevice>& holder)
{
    holder = CDevManager::GetDevice(id);
    // The holder keeps the device alive while the returned pointer is in use; null covers both an
    // absent id and a device that is no recorder.
    CRecDevice* recorder = holder ? dynamic_cast<CRecDevice*>(holder.Get()) : nullptr;
    if (recorder == nullptr) {
        VYM_ERROR("device(id:%d) not found", id);
    }
    return recorder;
}

// The camera's device and its parent id: 0, or 8 (logged).
int LookUpCamera(int devId, CRefAutoPtr<CDevice>& holder, int& parentId)
{
    // No kind check: any device answers 0 here, and a parent id of -1 means it hangs under no
    // recorder.
    holder = CDevManager::GetDevice(devId);
    if (!holder) {
        VYM_ERROR("device(id:%d) not found", devId);
        return kMissing;
    }
    parentId = holder->GetParentId();
    return 0;
}

int GetLocalPlan(int devId, CLocalRecordPlanBean& plan)
{
    CRefAutoPtr<CDevice> camera;
    int parentId = -1;
    if (const int result = LookUpCamera(devId, camera, parentId)) {
        return result;
    }
    // Reset before the parent check, so a camera without a parent comes back as a default plan
    // with kNoParent.
    plan = CLocalRecordPlanBean();
    if (parentId == -1) {
        return kNoParent;
    }
    CRefAutoPtr<CDevice> parent;
    CRecDevice* recorder = LookUpRecorder(parentId, parent);
    if (recorder == nullptr) {
        return kMissing;
    }
    if (WithoutStorage(parent->GetDevType())) {
        plan.m_nStoreFlag = 0;
        plan.m_nHolidayFlag = 0;
    } else {
        plan.m_nStoreFlag = 1;
        plan.m_nHolidayFlag = 1;
        // For a camera the recorder keeps no resource for, the answer is 0 with both flags at 1
        // and the plan read nothing, still in its reset state.
        const int result = recorder->GetStoreRes(devId, plan.m_oStoreSrc);
        if (result == kStoreSourceNotFound) {
            return 0;  // the recorder keeps nothing for the camera: no plan to read
        }
        if (result != 0) {
            VYM_ERROR("GetStoreRes failed");
            return result;
        }
    }
    // Plan number 0 is used for the read, whatever the resource's first int.
    if (const int result = recorder->GetStorePlan(devId, 0, plan.m_oPlan)) {
        VYM_ERROR("GetStorePlan failed");
        return result;
    }
    if (const int result = recorder->GetStorePlanState(devId, 0, &plan.m_nPlanState)) {
        VYM_ERROR("GetStorePlanState failed");
        return result;
    }
    return 0;
}

// Stops at the first step the recorder refuses and returns it: a later step would act on a plan
// the recorder does not hold.
int SetLocalPlan(int devId, const CLocalRecordPlanBean& plan)
{
    CRefAutoPtr<CDevice> camera;
    int parentId = -1;
    if (const int result = LookUpCamera(devId, camera, parentId)) {
        return result;
    }
    if (parentId == -1) {
        return kNoParent;
    }
    CRefAutoPtr<CDevice> parent;
    CRecDevice* recorder = LookUpRecorder(parentId, parent);
    if (recorder == nullptr) {
        return kMissing;
    }
    // Plan state 0 deletes the camera's plan and then its resource; any other state writes
    // resource, plan and state in that order.
    if (plan.m_nPlanState != 0) {
        // The number comes from m_oStoreSrc even when m_nStoreFlag is 0 and no resource is
        // written.
        const unsigned int number = PlanNumber(plan.m_oStoreSrc);
        if (plan.m_nStoreFlag != 0) {
            if (const int result = recorder->SetStoreRes(devId, plan.m_oStoreSrc)) {
                VYM_ERROR("SetStoreRes failed");
                return result;
            }
        }
        if (const int result = recorder->SetStorePlan(devId, number, plan.m_oPlan)) {
            VYM_ERROR("SetStorePlan failed");
            return result;
        }
        if (const int result = recorder->SetStorePlanState(devId, number, plan.m_nPlanState)) {
            VYM_ERROR("SetStorePlanState failed");
            return result;
        }
        return 0;
    }
    // The plan goes before the resource it uses; both calls use number 0.
    if (const int result = recorder->DelStorePlan(devId, 0)) {
        VYM_ERROR("DelStorePlan failed");
        return result;
    }
    if (const int result = recorder->DelStoreRes(devId, 0)) {
        VYM_ERROR("DelStoreRes failed");
        return result;
    }
    return 0;
}

int GetServerPlan(int devId, CServerRecordPlanBean& plan)
{
    // -1 and an empty plan are what the caller gets when no storage device holds a resource for
    // the camera; the function itself always answers 0.
    plan.m_nStorageDevId = -1;
    plan.m_oPlan = CPlanBean();
    std::list<int> storages;
    CDevManager::GetStorageDeviceList(storages);
    for (const int id : storages) {
        CRefAutoPtr<CDevice> holder;
        CRecDevice* storage = LookUpRecorder(id, holder);
        // The first storage device in the manager's list that returns the camera's resource wins;
        // the rest are not asked.
        if (storage == nullptr || storage->GetStoreRes(devId, plan.m_oStoreSrc) != 0) {
            continue;
        }
        plan.m_nStorageDevId = id;
        // The plan read's result is ignored, so a failed read leaves the reset plan with a valid
        // storage id.
        storage->GetStorePlan(devId, PlanNumber(plan.m_oStoreSrc), plan.m_oPlan);
        break;
    }
    return 0;
}

int SetServerPlan(int devId, const CServerRecordPlanBean& plan)
{
    CServerRecordPlanBean current;
    // Its result is always 0; current.m_nStorageDevId is -1 when no storage device holds the
    // camera.
    GetServerPlan(devId, current);
    // The new storage device first: a missing one must not cost the camera its current plan.
    CRefAutoPtr<CDevice> targetHolder;
    CRecDevice* target = nullptr;
    if (plan.m_nStorageDevId != -1) {
        target = LookUpRecorder(plan.m_nStorageDevId, targetHolder);
        if (target == nullptr) {
            return kMissing;
        }
    }
    // Example: current on 3 and new on 5 deletes the resource on 3 before writing on 5; the same
    // id on both sides skips the delete, and the write replaces it in place.
    if (current.m_nStorageDevId != -1 && current.m_nStorageDevId != plan.m_nStorageDevId) {
        CRefAutoPtr<CDevice> holder;
        CRecDevice* old = LookUpRecorder(current.m_nStorageDevId, holder);
        if (old == nullptr) {
            return kMissing;
        }
        if (const int result = old->DelStoreRes(devId, PlanNumber(current.m_oStoreSrc))) {
            VYM_ERROR("DelStoreRes failed");
            return result;
        }
    }
    // A new storage id of -1 ends after the delete: the camera is left on no storage device.
    if (target == nullptr) {
        return 0;
    }
    const unsigned int number = PlanNumber(plan.m_oStoreSrc);
    if (const int result = target->SetStoreRes(devId, plan.m_oStoreSrc)) {
        VYM_ERROR("SetStoreRes failed");
        return result;
    }
    if (const int result = target->SetStorePlan(devId, number, plan.m_oPlan)) {
        VYM_ERROR("SetStorePlan failed");
        return result;
    }
    // The state is always set to 1 here, and its result is ignored.
    target->SetStorePlanState(devId, number, 1);
    return 0;
}

}  // namespace

int CServiceManager::CameraGetFromDevId(int devId, unsigned long long& camera) const
{
    std::list<CGroupBean> groups;
    // The first group member whose low 32 bits match wins; no match in any group answers
    // kNotFound.
    GroupQueryElement(groups, 1);
    for (const CGroupBean& group : groups) {
        for (const CCameraBean& member : group.m_oCameraList) {
            if (DeviceId(member.m_ullCameraId) == devId) {
                camera = member.m_ullCameraId;
                return 0;
            }
        }
    }
    return kNotFound;
}

int CServiceManager::CameraGetLocalRecordPlan(unsigned long long camera, CLocalRecordPlanBean& plan) const
{
    // The low 32 bits of the camera id select the device.
    return GetLocalPlan(DeviceId(camera), plan);
}

int CServiceManager::CameraSetLocalRecordPlan(unsigned long long camera, CLocalRecordPlanBean& plan) const
{
    // Checked on the full camera id before the work, which uses only its device part.
    if (const int refused = CFacadeRights::CheckCamera(kRightRecplan, camera, "CameraSetLocalRecordPlan")) {
        return refused;
    }
    return SetLocalPlan(DeviceId(camera), plan);
}

int CServiceManager::CameraGetDefaultLocalRecordPlan(unsigned long long camera, CLocalRecordPlanBean& plan) const
{
    const int devId = DeviceId(camera);
    CRefAutoPtr<CDevice> device;
    int parentId = -1;
    if (const int result = LookUpCamera(devId, device, parentId)) {
        return result;
    }
    if (parentId == -1) {
        return kNoParent;
    }
    // Reset before the recorder look-up, so a missing recorder returns kMissing with an empty
    // schedule.
    plan.m_oPlan = CPlanBean();
    CRefAutoPtr<CDevice> parent;
    CRecDevice* recorder = LookUpRecorder(parentId, parent);
    if (recorder == nullptr) {
        return kMissing;
    }
    plan.m_nPlanState = 1;
    if (WithoutStorage(parent->GetDevType())) {
        plan.m_nStoreFlag = 0;
        plan.m_nHolidayFlag = 0;
    } else {
        plan.m_nStoreFlag = 1;
        plan.m_nHolidayFlag = 1;
        plan.m_oStoreSrc.m_nStreamType = 0;
        plan.m_oStoreSrc.m_nFullPolicy = 1;
        // The camera device that is no CCamDevice answers 0 early, leaving the week unfilled and
        // the space unset.
        CCamDevice* cam = dynamic_cast<CCamDevice*>(device.Get());
        if (cam == nullptr) {
            VYM_ERROR("udex camera(id:%d) not found", devId);
            return 0;
        }
        CStreamBean stream;
        // When the stream read fails, m_nSpace keeps whatever value the caller passed in.
        if (cam->GetStreamInfo(0, stream) == 0) {
            // A week of the main stream.
            const auto volume =
                static_cast<uint32_t>(static_cast<uint32_t>(stream.m_nBitRate) * kSecondsPerWeek / kKbitPerUnit);
            // Example: 4096 kbit/s gives 4096 * 604800 / 8388608 = 295.3125, truncated to 295; the
            // space is the smaller of that and the free capacity, compared as unsigned, so a
            // negative free space counts as very large.
            CStoreCapBean capacity;
            recorder->GetStoreCapacity(capacity);
            plan.m_oStoreSrc.m_nSpace =
                static_cast<int>(std::min(static_cast<uint32_t>(capacity.m_nFreeSpace), volume));
        }
    }
    // Each day gets its first section from 00:00:00 to 23:59:59 and every other section from
    // 00:00:00 to 00:00:00.
    for (int day = 0; day < CPlanBean::WEEKDAY_COUNT; ++day) {
        CWeekPlanBean& week = plan.m_oPlan.m_oWeek[day];
        week.m_nWeekday = day;
        for (int section = 0; section < CWeekPlanBean::SECT_COUNT; ++section) {
            week.m_oSect[section].m_strBegin = "00:00:00";
            week.m_oSect[section].m_strEnd = section == 0 ? "23:59:59" : "00:00:00";
        }
    }
    return 0;
}

int CServiceManager::CameraCopyLocalRecordPlan(std::list<unsigned long long>& cameras, CLocalRecordPlanBean& plan) const
{
    // All cameras are checked before any is changed: one refusal stops the whole copy.
    if (const int refused = CFacadeRights::CheckCameras(kRightRecplan, cameras, "CameraCopyLocalRecordPlan")) {
        return refused;
    }
    for (const unsigned long long camera : cameras) {
        // A camera that fails is logged and skipped; the call still answers 0.
        if (SetLocalPlan(DeviceId(camera), plan) != 0) {
            VYM_ERROR("CameraSetLocalRecordPlan failed");
        }
    }
    return 0;
}

int CServiceManager::CameraGetServerRecordPlan(unsigned long long camera, CServerRecordPlanBean& plan) const
{
    // The storage device list is the device manager's own (the facade's DevGetStorageDeviceList
    // wraps the same call).
    return GetServerPlan(DeviceId(camera), plan);
}

int CServiceManager::CameraSetServerRecordPlan(unsigned long long camera, CServerRecordPlanBean& plan) const
{
    if (const int refused = CFacadeRights::CheckCamera(kRightRecplan, camera, "CameraSetServerRecordPlan")) {
        return refused;
    }
    return SetServerPlan(DeviceId(camera), plan);
}

int CServiceManager::CameraGetServerRecordChnNum(int /*devId*/, unsigned int* /*count*/)
{
    // Always 4, without touching count.
    return kNotSupported;
}

int CServiceManager::CameraGetDefaultServerRecordPlan(unsigned long long /*camera*/,
                                                      CServerRecordPlanBean& /*plan*/) const
{
    return kNotSupported;
}

int CServiceManager::CameraCopyServerRecordPlan(std::list<unsigned long long>& cameras,
                                                CServerRecordPlanBean& plan) const
{
    if (const int refused = CFacadeRights::CheckCameras(kRightRecplan, cameras, "CameraCopyServerRecordPlan")) {
        return refused;
    }
    for (const unsigned long long camera : cameras) {
        // A failure on one camera is logged and the loop moves on; the answer is 0 regardless.
        if (SetServerPlan(DeviceId(camera), plan) != 0) {
            VYM_ERROR("CameraSetServerRecordPlan failed");
        }
    }
    return 0;
}

int CServiceManager::CopyRecplan(std::list<unsigned long long>& cameras, CServerRecordPlanBean& serverPlan,
                                 CLocalRecordPlanBean& localPlan, int kind)
{
    if (const int refused = CFacadeRights::CheckCameras(kRightRecplan, cameras, "CopyRecplan")) {
        return refused;
    }
    unsigned int taskId = 0;
    // A batch task id is taken before anything is queued, so a failure here leaves no request
    // behind.
    if (GetBatchTaskId(taskId) != 0) {
        VYM_DEBUG("GetBatchTaskId failed in CServiceManager::CopyRecplan");
        return kMissing;
    }
    Private::RecplanRequest request;
    request.cameras = cameras;
    request.serverPlan = serverPlan;
    request.localPlan = localPlan;
    request.kind = kind;
    request.taskId = taskId;
    // The generation at queue time; EndCopy compares it later so a worker from before a reset
    // cannot remove a newer entry.
    request.start = d->CopyStart();
    const unsigned int start = request.start;
    // The started notice goes out before the request is queued, and carries the task id and the
    // address of the camera list in the request.
    d->serviceEvents.Notify(CEventBean(kProgressEvent, taskId, Address(&request.cameras), kCopyStarted, -1));
    {
        std::scoped_lock lock(gCopyRecplanSecetion);
        // Queued under the table lock; each worker takes the front request, so requests are served
        // in queue order.
        d->recplanRequests.push_back(std::move(request));
    }
    // The worker runs CopyRecplanEntry with this facade on the global pool.
    d->StartCopyWorker(taskId, start, CopyRecplanEntry, this);
    return 0;
}

void CServiceManager::CopySubRecplan()
{
    Private::RecplanRequest request;
    {
        std::scoped_lock lock(gCopyRecplanSecetion);
        // An empty queue, as after ResetCopyState, ends the worker without notices or EndCopy.
        if (d->recplanRequests.empty()) {
            return;
        }
        request = std::move(d->recplanRequests.front());
        d->recplanRequests.pop_front();
    }
    const int total = static_cast<int>(request.cameras.size());
    int succeeded = 0;
    for (const unsigned long long camera : request.cameras) {
        const int devId = DeviceId(camera);
        int result = 0;
        // kind 0 copies the local plan; any other kind copies the server plan.
        if (request.kind != 0) {
            CServerRecordPlanBean copy = request.serverPlan;
            // Read afresh for each camera: one without a storage device compares with nothing.
            CServerRecordPlanBean current;
            GetServerPlan(devId, current);
            // A copy never shrinks the space a camera has.
            if (static_cast<uint32_t>(copy.m_oStoreSrc.m_nSpace) <
                static_cast<uint32_t>(current.m_oStoreSrc.m_nSpace)) {
                copy.m_oStoreSrc.m_nSpace = current.m_oStoreSrc.m_nSpace;
            }
            result = SetServerPlan(devId, copy);
        } else {
            result = SetLocalPlan(devId, request.localPlan);
        }
        if (result == 0) {
            ++succeeded;
        }
        // Built per camera and passed by address; the notice for a camera goes out right after its
        // plan is written.
        CNewSubRecplanBean report;
        report.m_nTaskId = static_cast<int>(request.taskId);
        report.m_ullCameraId = camera;
        report.m_nResult = result;
        d->serviceEvents.Notify(CEventBean(kProgressEvent, request.taskId, Address(&report), kCopyCamera, -1));
    }
    // The end notice carries the success count and the failure count.
    d->serviceEvents.Notify(CEventBean(kProgressEvent, succeeded, total - succeeded, kCopyEnd, -1));
    d->EndCopy(this, request.taskId, request.start);
}

unsigned int CopyRecplanEntry(void* facade)
{
    if (facade == nullptr) {
        VYM_ERROR("invalid param");
        // Answers 2 for a null facade; the pool job ignores the value.
        return 2;
    }
    static_cast<CServiceManager*>(facade)->CopySubRecplan();
    return 0;
}

unsigned int CServiceManager::Private::CopyStart()
{
    // Read under the lock, since ResetCopyState changes copyStart under it.
    std::scoped_lock lock(gCopyRecplanSecetion);
    return copyStart;
}

void CServiceManager::Private::StartCopyWorker(unsigned int taskId, unsigned int start, unsigned int (*entry)(void*),
                                               void* facade)
{
    // The worker's end takes this lock too: it cannot leave the table before it is entered.
    std::scoped_lock lock(gCopyRecplanSecetion);
    // operator[] creates the entry for the task id, or overwrites one left under the same id.
    CopyWorker& worker = copyWorkers[static_cast<int>(taskId)];
    worker.start = start;
    worker.future = RunPoolJob(QThreadPool::globalInstance(), [entry, facade] { entry(facade); });
}

void CServiceManager::Private::EndCopy(CServiceManager* service, unsigned int taskId, unsigned int start)
{
    // The table's lock comes before the batch-task lock; the id is freed with the entry, so no
    // new copy can take it while the entry is still there.
    std::scoped_lock lock(gCopyRecplanSecetion);
    const auto entry = copyWorkers.find(static_cast<int>(taskId));
    // Only an entry with the same generation is erased and its id freed; after ResetCopyState a
    // worker's start no longer matches copyStart, so a worker started since then under the same id
    // keeps its entry.
    if (entry != copyWorkers.end() && entry->second.start == start) {
        copyWorkers.erase(entry);
        service->FreeBatchTaskId(taskId);
    }
    // Every end wakes WaitForCopyWorkers, erased or not, so it can check the table again.
    copyEnded.notify_all();
}

void CServiceManager::Private::WaitForCopyWorkers()
{
    std::unique_lock lock(gCopyRecplanSecetion);
    // Waits at most kCopyWaitMs for the table to empty; the predicate is checked at once, so an
    // empty table returns without waiting.
    copyEnded.wait_for(lock, std::chrono::milliseconds(kCopyWaitMs), [this] { return copyWorkers.empty(); });
    // Workers still listed are only reported, not stopped.
    if (!copyWorkers.empty()) {
        VYM_WARN("%d copy workers still running after %d ms at clean-up", static_cast<int>(copyWorkers.size()),
                 kCopyWaitMs);
    }
}

void CServiceManager::Private::ResetCopyState()
{
    std::scoped_lock lock(gCopyRecplanSecetion);
    recplanRequests.clear();
    alarmCfgRequests.clear();
    copyWorkers.clear();
    // Bumping the generation makes every worker started before the reset skip its erase and id
    // free in EndCopy.
    ++copyStart;
}
