/*
 * Thread task that passes the stored pane time entries to the service in one call.
 */
#include "gui/playback/sync_time_task_thread.h"

#include "api/api_service.h"

SyncTimeTaskThread::SyncTimeTaskThread(const std::list<CSyncTime>& entries) : m_oEntries(entries) {}

SyncTimeTaskThread::~SyncTimeTaskThread() = default;

int SyncTimeTaskThread::DoTask()
{
    CServiceManager::GetInstance()->AvSyncTime(m_oEntries);
    return 0;
}
