// Record downloads: one running download per recorder, the others waiting in order; the rate poll
// follows each transfer's position and ends it.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_service_rights.h"
#include "common/api_log.h"
#include "common/common_charset.h"
#include "common/common_pooljob.h"
#include "common/common_taskthread.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/play/mc_playtask.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "util/api_util.h"

#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Starts, queues, polls and ends record downloads. Under batchMutex, batchTasks owns each task
// record by batch id, and runningDownloads holds the transfer of each started task, at most one
// per recorder. downloadWaitList keeps the other tasks in arrival order under waitMutex, which is
// taken after batchMutex wherever both are held. RecordDownloadStartTask either queues a task
// behind its recorder's transfer or starts it and arms the rate timer. Polls and device reports
// become progress events, and every end goes through FinishTransfer: the task is removed, the
// recorder's next waiting download starts, and the timer stops once nothing runs or waits.
constexpr int kRightDownload = 202;
// Event code of every download notice: progress updates, final states and the start announcement.
constexpr int kProgressEvent = 30;
// The rate timer's first delay and its period alike.
constexpr int kRatePeriodMs = 2000;
constexpr int kKindFile = 1;  // device types 112 and 113
constexpr int kKindSpan = 4;  // device types 49 and 99
// Polls in a row with one position before a transfer counts as ended, and how close to its end it
// must then stand to count as finished.
constexpr int kStallPolls = 10;
constexpr int kEndSlackSeconds = 6;
// Handle a task carries before its transfer starts; lookups by handle only consider tasks in
// runningDownloads, which hold the device's real handle.
constexpr long long kNoHandle = 4294967295LL;
// Appended twice to the file name, once for the span's begin and once for its end.
constexpr const char* kTimeFormat = "%04d%02d%02d%02d%02d%02d";

// Passes a record's address as an event parameter; the receiver reads it back as a pointer, so the
// record must outlive the notice.
long long Address(const void* record)
{
    return static_cast<long long>(reinterpret_cast<intptr_t>(record));
}

// Null both for an empty reference and for a device that is not a recorder.
CVodrelDevice* AsRecorder(const CRefAutoPtr<CDevice>& device)
{
    return device ? dynamic_cast<CVodrelDevice*>(device.Get()) : nullptr;
}

// Stops a transfer of the given kind on its recorder: the device's code.
int StopTransfer(CVodrelDevice& recorder, int kind, long long handle)
{
    return kind == kKindFile ? recorder.StopDownload(handle) : recorder.StopMultiSectionDownload(handle);
}

// A running transfer's recorder, as the transfer recorded it: the camera may be gone already.
CRefAutoPtr<CDevice> RecorderOf(const CDownloadInfo& info)
{
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(info.m_nParentDevId);
    return AsRecorder(device) != nullptr ? device : CRefAutoPtr<CDevice>();
}

// Format 0 is written as MP4 and any other as TS; RecordDownloadStartTask admits only 0 and 1.
std::string Extension(int fmt)
{
    return fmt == 0 ? ".mp4" : ".ts";
}

}  // namespace

// Sends the task's current state and progress; the event carries the task record's address, which
// stays valid while batchTasks holds the entry.
void CServiceManager::Private::NotifyTask(const CDownloadTaskBean& task)
{
    serviceEvents.Notify(CEventBean(kProgressEvent, task.m_oTaskInfo.m_uTaskId, Address(&task), 1, -1));
}

// Stops the rate timer only when nothing runs and nothing waits; the exchange makes one caller
// alone cancel a given timer id, and the next start schedules a new one. runningDownloads is read
// without taking batchMutex, so callers must already hold it.
void CServiceManager::Private::CancelRateTimerIfIdle()
{
    if (!runningDownloads.empty()) {
        return;
    }
    {
        std::scoped_lock waitLock(waitMutex);
        if (!downloadWaitList.empty()) {
            return;
        }
    }
    const int timerId = downloadRateTimerId.exchange(-1);
    if (timerId != -1) {
        if (CTaskThread* timers = CTaskThread::GetInstance()) {
            timers->Cancel(timerId);
        }
    }
}

// Removes a task from every table, whether it ran, waited or was only accepted, then sends its
// final state and returns its id to the pool. An id missing from batchTasks is still taken off the
// running table and the wait list, but no event is sent and no id is freed.
void CServiceManager::Private::EndDownload(CServiceManager* service, unsigned id, int status, unsigned progress)
{
    const long long key = static_cast<long long>(id);
    runningDownloads.erase(key);
    {
        std::scoped_lock waitLock(waitMutex);
        downloadWaitList.remove_if(
            [key](const CRecordDownloadWaitTaskBean& waiting) { return waiting.m_llTaskId == key; });
    }
    const auto entry = batchTasks.find(key);
    if (entry == batchTasks.end()) {
        return;
    }
    // The table entry owns the record the last event points to: it goes only after the event.
    if (CDownloadTaskBean* task = entry->second.task.get()) {
        task->m_oTaskInfo.m_nState = status;
        task->m_oTaskInfo.m_uProgress = progress;
        NotifyTask(*task);
    }
    batchTasks.erase(key);
    service->FreeBatchTaskId(id);
}

void CServiceManager::Private::DrainWaitList(CServiceManager* service, int recorderId)
{
    unsigned int id = 0;
    // Takes this recorder's waiting tasks oldest first until one starts; a failed start ends that
    // task and the next is tried, so one bad task does not hold up the ones behind it.
    while (service->RecordDownloadGetWaitTask(recorderId, id) == 0) {
        if (service->RecordDownloadStartTask(id) == 0) {
            return;
        }
        // A waiting task whose start fails ends as failed and frees its id.
        EndDownload(service, id, 2, 100);
    }
}

// Stops the running transfer on its recorder, if there is one, and ends the task in every case.
// recorderId comes back as the transfer's recorder, or -1 for a task that was only waiting or is
// unknown; such a task returns 1. A missing recorder gives 8, otherwise the stop's own result is
// returned. A null caller suppresses the logs.
int CServiceManager::Private::StopAndEndDownload(CServiceManager* service, unsigned id, int status, unsigned progress,
                                                 int& recorderId, const char* caller)
{
    recorderId = -1;
    int result = 1;
    const auto running = runningDownloads.find(static_cast<long long>(id));
    if (running != runningDownloads.end()) {
        const CDownloadInfo info = running->second;
        recorderId = info.m_nParentDevId;
        // The low byte holds the kind that RecordDownloadStartTask stored beside the 0x100 bit.
        const int kind = info.m_nDownloadCode & 0xFF;
        if (kind == kKindFile || kind == kKindSpan) {
            // The transfer lives on the recorder, whether or not its camera is still there; without
            // the recorder nothing runs any more and the task ends all the same.
            const CRefAutoPtr<CDevice> recorderRef = RecorderOf(info);
            if (CVodrelDevice* recorder = AsRecorder(recorderRef)) {
                result = StopTransfer(*recorder, kind, info.m_llHandle);
            } else {
                if (caller != nullptr) {
                    VYM_ERROR("device(id:%d) not found in CServiceManager::%s", info.m_nParentDevId, caller);
                }
                result = 8;
            }
        } else if (caller != nullptr) {
            VYM_WARN("Enter into unusual branches in CServiceManager::%s", caller);
        }
    }
    EndDownload(service, id, status, progress);
    return result;
}

// The path by which a single task ends. The order matters: draining before the task left
// runningDownloads would find its recorder still busy and queue the waiting task again behind the
// ending one.
int CServiceManager::Private::FinishTransfer(CServiceManager* service, unsigned id, int status, unsigned progress,
                                             const char* caller)
{
    int recorderId = -1;
    const int result = StopAndEndDownload(service, id, status, progress, recorderId, caller);
    if (recorderId != -1) {
        DrainWaitList(service, recorderId);
    }
    CancelRateTimerIfIdle();
    return result;
}

// Ends every download of one camera with status 2, each keeping the progress it had. The ids are
// collected first because ending a task erases it from batchTasks, which would break a loop
// running over that table.
void CServiceManager::Private::EndCameraDownloads(CServiceManager* service, int devId)
{
    std::scoped_lock lock(batchMutex);
    std::vector<std::pair<unsigned, unsigned>> ended;  // id, progress
    for (const auto& entry : batchTasks) {
        const CDownloadTaskBean* task = entry.second.task.get();
        if (entry.second.taskType == 1 && task != nullptr && task->m_nDevId == devId) {
            ended.emplace_back(static_cast<unsigned>(entry.first), task->m_oTaskInfo.m_uProgress);
        }
    }
    // All of them end before a recorder serves the next: a waiting download of this camera must
    // not start on the way.
    std::vector<int> recorders;
    for (const auto& task : ended) {
        int recorderId = -1;
        StopAndEndDownload(service, task.first, 2, task.second, recorderId);
        if (recorderId != -1) {
            recorders.push_back(recorderId);
        }
    }
    // A recorder appears once per ended transfer that ran on it.
    for (const int recorderId : recorders) {
        DrainWaitList(service, recorderId);
    }
    CancelRateTimerIfIdle();
}

// Accepts a download of the camera's span from begin to end and returns 0 once the task runs or
// waits. The task gets a batch id, a file name in the configured folder and an entry in batchTasks
// before RecordDownloadStartTask is tried. It fails with 8 for an unknown device or when no id is
// free, with the rights code when the right is missing, or with the start's own code.
int CServiceManager::AvRecordStartDownload(unsigned long long camera, int begin, int end, int spanFlag)
{
    VYM_DEBUG("Enter into AvRecordStartDownload");
    const int devId = CCommonUtil::DevIdOfCameraId(camera);
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found in CServiceManager::AvRecordStartDownload", devId);
        return 8;
    }
    if (CFacadeRights::CheckCamera(kRightDownload, camera, "AvRecordStartDownload") != 0) {
        return CFacadeRights::kNoRight;
    }
    // Example: begin 2000 and end 1000 become 1000 and 2000, so both the name and the search run
    // forwards.
    if (begin > end) {
        std::swap(begin, end);
    }
    unsigned int id = 0;
    if (GetBatchTaskId(id) != 0) {
        VYM_DEBUG("GetBatchTaskId failed in CServiceManager::AvRecordStartDownload");
        return 8;
    }

    std::string folderUtf8;
    if (CSysConfig* config = CSysConfig::GetInstance()) {
        config->GetSysConfigItem("DownloadPath", folderUtf8);
    }
    // The folder is stored as UTF-8 and used as a local multibyte path.
    const std::string folder = CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS, folderUtf8.c_str());
    CCameraBean member;
    GroupGetCamera(camera, member);
    // The camera name is operator text: it never picks the folder.
    std::string name = CCommonUtil::SanitizeFileName(member.m_strName) + "-";
    CCommonUtil::AppendTimeString(begin, kTimeFormat, name);
    name += "-";
    CCommonUtil::AppendTimeString(end, kTimeFormat, name);
    name = CCharSet::CovertToMultiBytes(WUX_CHARSET_UTF8, WUX_CHARSET_MBCS, name.c_str());
    // The name has no extension yet; the start chooses the extension from the format and the
    // device type.
    name = CCommonUtil::GenSameFileName(folder, name);

    CNewDownloadTaskBean request;
    request.m_nTaskId = static_cast<int>(id);
    request.m_llHandle = kNoHandle;
    request.m_ullCameraId = camera;
    request.m_nBeginTime = begin;
    request.m_nEndTime = end;
    request.m_strFolder = folder;
    request.m_strFileName = name;
    request.m_nFlag = spanFlag;

    // batchMutex is held through the start and the announcement, so a poll or report cannot see
    // the entry half made; RecordDownloadStartTask takes the same lock again inside.
    std::scoped_lock lock(d->batchMutex);
    Private::BatchTask entry;
    entry.taskType = 1;
    entry.parentDevId = device->GetParentId();
    entry.task = std::make_unique<CDownloadTaskBean>(id, 0U, 0, 1, 0, kNoHandle, devId, request);
    d->batchTasks[static_cast<long long>(id)] = std::move(entry);
    const int result = RecordDownloadStartTask(id);
    if (result != 0) {
        // Nothing was announced: the task goes without an event and its id returns to the pool.
        d->batchTasks.erase(static_cast<long long>(id));
        FreeBatchTaskId(id);
        return result;
    }
    // A start may have moved the file to a free name.
    const auto accepted = d->batchTasks.find(static_cast<long long>(id));
    if (accepted != d->batchTasks.end() && accepted->second.task) {
        request.m_strFileName = accepted->second.task->m_oRequest.m_strFileName;
    }
    // The announcement points at the local request, so its address is good only while this call
    // runs; its file name is the one the start settled on.
    d->serviceEvents.Notify(CEventBean(kProgressEvent, id, Address(&request), 0, -1));
    VYM_DEBUG("Leave CServiceManager::AvRecordStartDownload");
    return 0;
}

// Starts one accepted task, or queues it when its recorder already runs a transfer; a queued task
// returns 0 and stays in batchTasks until DrainWaitList tries it again. The lock is taken again
// under callers that already hold it. A failure returns its cause and leaves the entry for the
// caller to end.
int CServiceManager::RecordDownloadStartTask(unsigned int id)
{
    std::scoped_lock lock(d->batchMutex);
    const auto entry = d->batchTasks.find(static_cast<long long>(id));
    if (entry == d->batchTasks.end() || !entry->second.task) {
        return 8;
    }
    CDownloadTaskBean& task = *entry->second.task;
    const int parentId = entry->second.parentDevId;
    // Example: recorder 7 runs task 3; task 5 for a camera on recorder 7 joins the wait list and
    // starts only when task 3 ends.
    if (RecordDownloadIsPDeviceExists(parentId) == 1) {
        RecordDownloadAddWaitItem(parentId, id);
        return 0;
    }
    CSysConfig* config = CSysConfig::GetInstance();
    // Without a configuration the format reads as 0.
    const int fmt = config != nullptr ? config->GetSysConfigItem("DownloadFmt") : 0;
    if (fmt != 0 && fmt != 1) {
        VYM_ERROR("download fmt error! %ld", static_cast<long>(fmt));
        return 4;
    }
    std::string extension = Extension(fmt);
    // Passed to the recorder as the container; file kinds always use 1 with a .ts name.
    unsigned int container = static_cast<unsigned int>(fmt);
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(task.m_nDevId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", task.m_nDevId);
        return 8;
    }
    const int type = device->GetDevType();
    CDownloadInfo info;
    info.m_llHandle = -1;
    info.m_nDevId = task.m_nDevId;
    info.m_nParentDevId = device->GetParentId();
    info.m_nLastPos = -1;
    info.m_nRepeatCount = 0;
    // Device types 49 and 99 download spans, and 112 and 113 download files; any other type cannot
    // be downloaded and gives 8.
    if (type == 49 || type == 99) {
        info.m_nDownloadCode = 0x100 | kKindSpan;
    } else if (type == 112 || type == 113) {
        info.m_nDownloadCode = 0x100 | kKindFile;
        container = 1;
        extension = ".ts";
    } else {
        return 8;
    }
    const CRefAutoPtr<CDevice> recorderRef = CDevManager::GetDevice(info.m_nParentDevId);
    CVodrelDevice* recorder = AsRecorder(recorderRef);
    if (recorder == nullptr) {
        VYM_ERROR("device(id:%d) not found in CServiceManager::AvRecordStartDownload", info.m_nParentDevId);
        return 8;
    }
    const CNewDownloadTaskBean& request = task.m_oRequest;
    int spanBegin = request.m_nBeginTime;
    int spanEnd = request.m_nEndTime;
    const int kind = info.m_nDownloadCode & 0xFF;
    // File downloads, and span downloads with flag 1, first search the recorder's recordings in
    // the asked span with the play record type; a failed search returns its code, and an empty
    // result returns 8.
    if (kind == kKindFile || request.m_nFlag == 1) {
        std::list<CRecordBean> records;
        const int searched =
            recorder->SearchRemoteRecord(CCommonUtil::GroupIdOfCameraId(request.m_ullCameraId), task.m_nDevId,
                                         request.m_nBeginTime, request.m_nEndTime, d->playRecordType, records);
        if (searched != 0) {
            VYM_ERROR(
                "the recordings to download could not be searched(retcode:%d) in "
                "CServiceManager::AvRecordStartDownload",
                searched);
            return searched;
        }
        if (records.empty()) {
            VYM_DEBUG("There are no video can be downloaded in CServiceManager::AvRecordStartDownload");
            return 8;
        }
        // A recording that starts last may lie inside a longer one.
        CRecordBean::GetSpan(records, spanBegin, spanEnd);
    }
    // The poll measures the span that is transferred, not the one asked for.
    info.m_nBeginTime = spanBegin;
    info.m_nEndTime = spanEnd;

    // Another download may have taken the name since this one was accepted.
    std::string fileName = request.m_strFileName;
    // JoinSafePath gives an empty path for a name it refuses; that case is caught after the clash
    // check.
    std::string path = CCommonUtil::JoinSafePath(request.m_strFolder, fileName + extension);
    // The name is checked with its extension; on a clash a new name is chosen, and the task keeps
    // that name for its events.
    if (!path.empty() && QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path)))) {
        fileName = CCommonUtil::GenSameFileName(request.m_strFolder, fileName);
        path = CCommonUtil::JoinSafePath(request.m_strFolder, fileName + extension);
    }
    if (path.empty()) {
        VYM_ERROR("download path refused in CServiceManager::AvRecordStartDownload");
        return 8;
    }
    long long handle = -1;
    // Both kinds start with StartMultiSectionDownload over the transferred span; on failure the
    // device's code is returned and nothing is recorded as running.
    const int result =
        recorder->StartMultiSectionDownload(task.m_nDevId, container, spanBegin, spanEnd, path.c_str(), &handle);
    if (result != 0) {
        return result;
    }
    if (kind == kKindSpan) {
        VYM_DEBUG("Download Begin:%d End:%d", request.m_nBeginTime, request.m_nEndTime);
    }
    info.m_llHandle = handle;
    // From here the recorder counts as busy for RecordDownloadIsPDeviceExists.
    d->runningDownloads[static_cast<long long>(id)] = info;
    // Only the first running transfer arms the timer; a timer id that is not positive leaves it at
    // -1, so the next start tries again.
    if (d->downloadRateTimerId == -1) {
        VYM_DEBUG("AutoGetDownloadRate :%d", kRatePeriodMs);
        if (CTaskThread* timers = CTaskThread::GetInstance()) {
            const int timerId = timers->Schedule(this, kRatePeriodMs, kRatePeriodMs, 0);
            d->downloadRateTimerId = timerId > 0 ? timerId : -1;
        }
    }
    // The handle goes on the task for OnDownloadReport's match; the file name on the task is the
    // one actually used.
    task.m_llHandle = handle;
    task.m_oRequest.m_llHandle = handle;
    task.m_oRequest.m_strFileName = fileName;
    return 0;
}

// Returns 1 when any running transfer uses this recorder, else 0; queued tasks do not count.
int CServiceManager::RecordDownloadIsPDeviceExists(int recorderId)
{
    std::scoped_lock lock(d->batchMutex);
    for (const auto& running : d->runningDownloads) {
        if (running.second.m_nParentDevId == recorderId) {
            return 1;
        }
    }
    return 0;
}

// Appends at the end, so one recorder's waiting tasks start in the order they arrived; always
// returns 0.
int CServiceManager::RecordDownloadAddWaitItem(int recorderId, unsigned int id)
{
    std::scoped_lock lock(d->waitMutex);
    d->downloadWaitList.emplace_back(recorderId, id);
    return 0;
}

// Removes and hands out this recorder's oldest waiting task with result 0, or returns 8 with id
// untouched when none waits.
int CServiceManager::RecordDownloadGetWaitTask(int recorderId, unsigned int& id)
{
    std::scoped_lock lock(d->waitMutex);
    for (auto it = d->downloadWaitList.begin(); it != d->downloadWaitList.end(); ++it) {
        if (it->m_nParentDevId == recorderId) {
            id = static_cast<unsigned int>(it->m_llTaskId);
            d->downloadWaitList.erase(it);
            return 0;
        }
    }
    return 8;
}

// Returns 1 for an empty wait list, else 0.
int CServiceManager::RecordDownloadWaitListIsEmpty()
{
    std::scoped_lock lock(d->waitMutex);
    return d->downloadWaitList.empty() ? 1 : 0;
}

// Ends a running or waiting task on request with status 1 and progress 100; an unknown id is
// already gone and returns 0. A task that was only waiting has no transfer to stop, so it returns
// 1 from StopAndEndDownload.
int CServiceManager::AvRecordStopDownload(unsigned int id)
{
    VYM_DEBUG("Enter into AvRecordStopDownload");
    std::scoped_lock lock(d->batchMutex);
    const long long key = static_cast<long long>(id);
    const auto entry = d->batchTasks.find(key);
    if (entry == d->batchTasks.end()) {
        return 0;
    }
    const int result = d->FinishTransfer(this, id, 1, 100, "AvRecordStopDownload");
    VYM_DEBUG("Leave from AvRecordStopDownload(retcode:%d)", result);
    return result;
}

// One poll of a running transfer: it reads the recorder's position, turns it into a percent of the
// transferred span, and then either sends a progress event or ends the task. It returns 8 when the
// id is not running or its devices are gone. It returns 0 otherwise, including for a stale handle,
// a task no longer in state 0, or a kind that is neither file nor span.
int CServiceManager::AvRecordQueryDownloadProgress(long long handle, unsigned int id, int* progress)
{
    std::scoped_lock lock(d->batchMutex);
    const long long key = static_cast<long long>(id);
    const auto running = d->runningDownloads.find(key);
    if (running == d->runningDownloads.end()) {
        return 8;
    }
    // A copy taken before this poll updates the stall counters, so the status is judged on the
    // counts as they stood.
    const CDownloadInfo before = running->second;
    // The task is the one of the batch id; a handle from before its transfer started polls nothing.
    const auto entry = d->batchTasks.find(key);
    CDownloadTaskBean* task = entry != d->batchTasks.end() ? entry->second.task.get() : nullptr;
    if (task == nullptr || task->m_oTaskInfo.m_nState != 0 || handle != before.m_llHandle) {
        return 0;
    }
    const int kind = before.m_nDownloadCode & 0xFF;
    if (kind != kKindFile && kind != kKindSpan) {
        return 0;
    }
    const CRefAutoPtr<CDevice> recorderRef = RecorderOf(before);
    CVodrelDevice* recorder = AsRecorder(recorderRef);
    const bool cameraGone = !CDevManager::GetDevice(before.m_nDevId);
    if (recorder == nullptr || cameraGone) {
        // A transfer whose camera or recorder went can never finish: it fails and frees its
        // recorder for the downloads waiting there. Deleting a camera ends its downloads at once
        // (EndCameraDownloads); this catches a camera or recorder that went any other way.
        VYM_ERROR("device(id:%d) not found", cameraGone ? before.m_nDevId : before.m_nParentDevId);
        d->FinishTransfer(this, id, 2, task->m_oTaskInfo.m_uProgress);
        return 8;
    }
    int position = 0;
    // A failed query counts as position 0, which measures as no progress and, when repeated, as a
    // stall.
    if (recorder->QueryDownloadTime(handle, &position) != 0) {
        position = 0;
    }

    int status = 0;
    const unsigned previous = task->m_oTaskInfo.m_uProgress;
    unsigned percent = previous;
    // Example: span 1000 to 1100 and position 1050 give 50 elapsed seconds, so 50 percent; a lower
    // reading never lowers the percent, since the larger of it and the previous value is kept.
    const long long span = static_cast<long long>(before.m_nEndTime) - before.m_nBeginTime;
    if (span < 1) {
        // Nothing to measure: the task fails and keeps the progress it had.
        status = 2;
    } else {
        const long long elapsed = std::max(0LL, static_cast<long long>(position) - before.m_nBeginTime);
        const long long measured = std::min(100LL, static_cast<long long>(elapsed * 100.0 / static_cast<double>(span)));
        percent = std::max(previous, static_cast<unsigned>(measured));
        // Reaching the span's end finishes the task at once, whatever the percent.
        if (position >= before.m_nEndTime) {
            percent = 100;
            status = 1;
        } else if (before.m_nRepeatCount >= kStallPolls) {
            if (static_cast<long long>(position) < static_cast<long long>(before.m_nEndTime) - kEndSlackSeconds) {
                status = 2;
            } else {
                percent = 100;
                status = 1;
            }
        } else if (percent == 100) {
            status = 1;
        }
    }
    // The stall counter follows the reading and is reset by any change of position.
    if (position == running->second.m_nLastPos) {
        ++running->second.m_nRepeatCount;
    } else {
        running->second.m_nLastPos = position;
        running->second.m_nRepeatCount = 0;
    }
    // With no span the caller's value is left untouched.
    if (progress != nullptr && span >= 1) {
        *progress = static_cast<int>(percent);
    }

    // A running task stores the new percent and announces it; an ended task gets its percent
    // through FinishTransfer's final event.
    if (status == 0) {
        task->m_oTaskInfo.m_uProgress = percent;
        d->NotifyTask(*task);
        return 0;
    }
    VYM_DEBUG("Download finished hdl:%d", static_cast<int>(handle));
    d->FinishTransfer(this, id, status, percent);
    return 0;
}

// Applies a device report to the running task whose handle matches on its low 32 bits. Status 1 or
// 2 ends the task through FinishTransfer with the progress capped at 100. Any other status is
// stored as the task's state and announced; a state other than 0 makes later polls of the task
// return without measuring. A report that matches no running task changes nothing, and devId is
// not read.
void CServiceManager::OnDownloadReport(int /*devId*/, long long handle, int status, unsigned int progress)
{
    std::scoped_lock lock(d->batchMutex);
    // Only a running transfer has a device handle; the low 32 bits name it.
    const long long low = handle & 0xFFFFFFFFLL;
    for (auto& entry : d->batchTasks) {
        CDownloadTaskBean* task = entry.second.task.get();
        const auto running = d->runningDownloads.find(entry.first);
        if (task == nullptr || entry.second.taskType != 1 || running == d->runningDownloads.end() ||
            (task->m_llHandle & 0xFFFFFFFFLL) != low) {
            continue;
        }
        const unsigned id = static_cast<unsigned>(entry.first);
        const unsigned percent = std::min(progress, 100U);
        if (status != 1 && status != 2) {
            task->m_oTaskInfo.m_nState = status;
            task->m_oTaskInfo.m_uProgress = percent;
            d->NotifyTask(*task);
            return;
        }
        d->FinishTransfer(this, id, status, percent);
        return;
    }
}

// Pool-thread entry for one device report: it takes ownership of the event and of the status
// record its first parameter points to, and frees both on return. An event without a record
// returns 2.
unsigned int DownloadEventEntry(void* event)
{
    VYM_DEBUG("Enter into DownloadEventEntry");
    const std::unique_ptr<CEventBean> bean(static_cast<CEventBean*>(event));
    if (!bean || bean->m_llParam1 == 0) {
        VYM_ERROR("invalid param");
        return 2;
    }
    const std::unique_ptr<CDownloadStatusBean> status(
        reinterpret_cast<CDownloadStatusBean*>(static_cast<intptr_t>(bean->m_llParam1)));
    CServiceManager::GetInstance()->OnDownloadReport(static_cast<int>(bean->m_llObjectId & 0xFFFFFFFFLL),
                                                     status->m_llHandle & 0xFFFFFFFFLL, status->m_nStatus,
                                                     status->m_uProgress);
    VYM_DEBUG("Leave DownloadEventEntry");
    return 0;
}

// Hands a device report to the global thread pool; the job owns the copied event and status
// record. With no record, the copy's parameter stays 0, which DownloadEventEntry refuses.
void CServiceManager::Private::OnDownloadEvent(const CEventBean& bean)
{
    // The sender frees its status record after delivery: the worker gets copies of its own.
    auto copy = std::make_unique<CEventBean>(bean);
    if (bean.m_llParam1 != 0) {
        const auto* status = reinterpret_cast<const CDownloadStatusBean*>(static_cast<intptr_t>(bean.m_llParam1));
        copy->m_llParam1 = Address(new CDownloadStatusBean(*status));
    }
    RunPoolJob(QThreadPool::globalInstance(), [event = copy.release()] { DownloadEventEntry(event); });
}

// Drops all search and download state at once: the search function and both search results, the
// rate timer, every running transfer on its recorder, and all tasks, ids and waiting entries. No
// event is sent for the tasks dropped here.
void CServiceManager::Private::ResetSearchAndDownloads()
{
    CMTSearchRecTaskThread::SetSearchFunction(nullptr);
    {
        std::lock_guard<std::mutex> lock(searchResultMutex);
        playbackSearchResult = CSearchResult();
        instantSearchResult = CSearchResult();
    }
    std::scoped_lock lock(batchMutex);
    const int timerId = downloadRateTimerId.exchange(-1);
    if (timerId != -1) {
        if (CTaskThread* timers = CTaskThread::GetInstance()) {
            timers->Cancel(timerId);
        }
    }
    // The recorders close their transfers with their logins; stop them first so that no file is
    // left open behind a clean-up.
    for (const auto& running : runningDownloads) {
        const CRefAutoPtr<CDevice> recorderRef = CDevManager::GetDevice(running.second.m_nParentDevId);
        if (CVodrelDevice* recorder = AsRecorder(recorderRef)) {
            StopTransfer(*recorder, running.second.m_nDownloadCode & 0xFF, running.second.m_llHandle);
        }
    }
    // A running entry whose recorder is no longer found is dropped without a stop call.
    runningDownloads.clear();
    batchTasks.clear();
    // Every batch id becomes free, whatever task held it.
    batchIdTaken.fill(false);
    std::scoped_lock waitLock(waitMutex);
    downloadWaitList.clear();
}
