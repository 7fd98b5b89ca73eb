#include "gui/discovery/dev_cloud_refresh_thread.h"

#include "api/api_service.h"

DevCloudRefreshThread::DevCloudRefreshThread() = default;

DevCloudRefreshThread::~DevCloudRefreshThread() = default;

int DevCloudRefreshThread::DoTask()
{
    return CServiceManager::GetInstance()->NimbraRefresh();
}
