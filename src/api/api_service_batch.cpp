// Batch tasks: the id pool, stopping a task and the download-rate poll.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "common/api_log.h"

#include <mutex>
#include <utility>
#include <vector>

int CServiceManager::GetBatchTaskId(unsigned int& id)
{
    std::scoped_lock lock(d->batchMutex);
    for (int i = 0; i < Private::kBatchIds; ++i) {
        if (!d->batchIdTaken[static_cast<size_t>(i)]) {
            d->batchIdTaken[static_cast<size_t>(i)] = true;
            id = static_cast<unsigned int>(i);
            VYM_DEBUG("GetBatchTaskId OK(BatchTask ID:%d) in CServiceManager::GetBatchTaskId", i);
            return 0;
        }
    }
    return 8;
}

int CServiceManager::FreeBatchTaskId(unsigned int id)
{
    if (id >= static_cast<unsigned int>(Private::kBatchIds)) {
        return 0;
    }
    std::scoped_lock lock(d->batchMutex);
    d->batchIdTaken[id] = false;
    VYM_DEBUG("FreeBatchTaskId OK(BatchTask ID:%u) in CServiceManager::FreeBatchTaskId", id);
    return 0;
}

int CServiceManager::BatchTaskStop(int id)
{
    std::scoped_lock lock(d->batchMutex);
    const unsigned int taskId = static_cast<unsigned int>(id);
    const auto entry = d->batchTasks.find(static_cast<long long>(taskId));
    if (entry == d->batchTasks.end() || entry->second.taskType != 1) {
        return 0;
    }
    return AvRecordStopDownload(taskId);
}

int CServiceManager::BatchTaskGetRate()
{
    std::scoped_lock lock(d->batchMutex);
    if (d->batchTasks.empty()) {
        return 0;
    }
    // A poll may end its task and start waiting ones: the round polls the transfers that ran when
    // it began, by batch id with their own handles; one it starts waits for the next round.
    std::vector<std::pair<unsigned int, long long>> polled;
    for (const auto& running : d->runningDownloads) {
        const auto entry = d->batchTasks.find(running.first);
        if (entry != d->batchTasks.end() && entry->second.taskType == 1) {
            polled.emplace_back(static_cast<unsigned int>(running.first), running.second.m_llHandle);
        }
    }
    for (const auto& task : polled) {
        int progress = -1;
        AvRecordQueryDownloadProgress(task.second, task.first, &progress);
    }
    return 0;
}

int CServiceManager::BatchTaskGetStatus(int /*id*/, void* /*status*/) const
{
    return 0;
}

void CServiceManager::Private::PollDownloads(CServiceManager* service, int timerId)
{
    if (timerId != -1 && timerId == downloadRateTimerId) {
        service->BatchTaskGetRate();
    }
}
