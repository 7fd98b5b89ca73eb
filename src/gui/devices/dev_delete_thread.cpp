/*
 * Copies the stored ids into the std::list that the service's bulk delete takes, and ignores its
 * outcome.
 */
#include "gui/devices/dev_delete_thread.h"

#include "api/api_service.h"

#include <list>

DevDeleteThread::DevDeleteThread(const QList<int>& ids) : m_oIds(ids) {}

DevDeleteThread::~DevDeleteThread() = default;

int DevDeleteThread::DoTask()
{
    std::list<int> ids(m_oIds.begin(), m_oIds.end());
    CServiceManager::GetInstance()->DevDelElements(ids);
    return 0;
}
