#pragma once

#include "common/common_export.h"

#include <atomic>
#include <mutex>

// Information about the computer the service runs on: the processor load, measured between two
// queries from the machine's cumulative processor times.
class VYM_SVC_EXPORT CSystemInfo
{
public:
    CSystemInfo();
    virtual ~CSystemInfo();

    // Takes the first sample: 0, or 3 when the platform reports no processor times.
    int Init();
    // The processor load in percent (0 to 100) since the previous query; 0 where it is not
    // measured. Callable on any thread.
    int QueryCpuUtilization() const;
    // Makes every query answer percent (clamped to 0..100) instead of measuring; a negative value
    // measures again. Lets tests drive what callers do with the load, whatever the machine's.
    static void SetFixedLoad(int percent);

    CSystemInfo(const CSystemInfo&) = delete;
    CSystemInfo& operator=(const CSystemInfo&) = delete;

private:
    mutable std::mutex m_oMutex;
    mutable double m_dIdleTime = 0.0;
    mutable double m_dKernelTime = 0.0;
    mutable double m_dUserTime = 0.0;
    mutable int m_nLastLoad = 0;

    static std::atomic<int> sm_nFixedLoad;
};
