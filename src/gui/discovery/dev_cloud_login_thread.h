#pragma once

#include "gui/common/task_thread.h"

#include <QString>

// Logs in to the cloud account (CServiceManager::NimbraLogin) on its own thread, with copies of the
// username and password taken when it was made.
class DevCloudLoginThread : public TaskThread
{
    Q_OBJECT

public:
    DevCloudLoginThread(const QString& user, const QString& password);
    ~DevCloudLoginThread() override;

protected:
    int DoTask() override;

private:
    const QString m_strUser;
    const QString m_strPassword;
};
