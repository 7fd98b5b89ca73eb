#pragma once

#include "common/common_export.h"

// Information about the computer the service runs on. The processor load is not measured on
// this platform: the query answers 0.
class VYM_SVC_EXPORT CSystemInfo
{
public:
    CSystemInfo();
    virtual ~CSystemInfo();

    // Resets the samples; 3, the system times are not available here.
    int Init();
    // The processor load in percent: always 0. Callable on any thread.
    int QueryCpuUtilization() const;

    CSystemInfo(const CSystemInfo&) = delete;
    CSystemInfo& operator=(const CSystemInfo&) = delete;

private:
    double m_dIdleTime = 0.0;
    double m_dKernelTime = 0.0;
    double m_dUserTime = 0.0;
};
