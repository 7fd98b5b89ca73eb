#pragma once

#include "gui/common/task_thread.h"

// Logs the cloud account out (CServiceManager::NimbraLogout) on its own thread; its result is always 0.
class DevCloudLogoutThread : public TaskThread
{
    Q_OBJECT

public:
    DevCloudLogoutThread();
    ~DevCloudLogoutThread() override;

protected:
    int DoTask() override;
};
