#pragma once

#include "gui/common/task_thread.h"

// Reads the cloud account's device list again (CServiceManager::NimbraRefresh) on its own thread.
class DevCloudRefreshThread : public TaskThread
{
    Q_OBJECT

public:
    DevCloudRefreshThread();
    ~DevCloudRefreshThread() override;

protected:
    int DoTask() override;
};
