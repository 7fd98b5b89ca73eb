#pragma once

#include "common/common_export.h"

#include <QMutex>

#include <atomic>
#include <string>

class CDdnsDevBean;

// The client of the cloud account service, one per process. It keeps the SDK's login of the cloud
// account (m_hCloud), through which the devices of the account are looked up and logged in.
class VYM_SVC_EXPORT CDdnsClient
{
public:
    // The client, created on first use; safe from any thread.
    static CDdnsClient* GetInstance();

    // The cloud record of the device registered under name: 0 with bean filled. While no cloud
    // account is logged in 1; a failed lookup gives the SDK wrapper's code. On failure bean is
    // left as it was.
    int GetDeviceInfo(const std::string& name, CDdnsDevBean& bean);

    // The SDK login of the cloud account; null while the account is not logged in.
    std::atomic<void*> m_hCloud{nullptr};

    CDdnsClient(const CDdnsClient&) = delete;
    CDdnsClient& operator=(const CDdnsClient&) = delete;

protected:
    CDdnsClient();
    virtual ~CDdnsClient();

private:
    static std::atomic<CDdnsClient*> sm_pInstance;
    static QMutex sm_oInstanceMutex;
};
