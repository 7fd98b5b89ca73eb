/*
 * DoTask calls NimbraLogout and reports 0 whatever that call did.
 */
#include "gui/discovery/dev_cloud_logout_thread.h"

#include "api/api_service.h"

DevCloudLogoutThread::DevCloudLogoutThread() = default;

DevCloudLogoutThread::~DevCloudLogoutThread() = default;

int DevCloudLogoutThread::DoTask()
{
    CServiceManager::GetInstance()->NimbraLogout();
    return 0;
}
