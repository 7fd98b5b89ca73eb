/*
 * Measures the processor load as the busy share of the processor time that passed since the
 * previous sample. Init takes a first sample from ReadSystemTimes, and each query takes a new one,
 * compares the two and, under the mutex, makes the new one the baseline. A static fixed load,
 * shared by every instance, replaces measuring while it is set.
 */
#include "mc/users/mc_sysinfo.h"

#include "common/api_log.h"
#include "mc/users/mc_systimes.h"

#include <algorithm>
#include <cmath>

std::atomic<int> CSystemInfo::sm_nFixedLoad{-1};

CSystemInfo::CSystemInfo()
{
    Init();
}

CSystemInfo::~CSystemInfo() = default;

int CSystemInfo::Init()
{
    std::scoped_lock lock(m_oMutex);
    m_dIdleTime = 0.0;
    m_dKernelTime = 0.0;
    m_dUserTime = 0.0;
    m_nLastLoad = 0;
    if (!ReadSystemTimes(m_dIdleTime, m_dKernelTime, m_dUserTime)) {
        VYM_ERROR("GetSystemTimes failed");
        return 3;
    }
    return 0;
}

void CSystemInfo::SetFixedLoad(int percent)
{
    sm_nFixedLoad.store(percent < 0 ? -1 : std::min(percent, 100));
}

int CSystemInfo::QueryCpuUtilization() const
{
    const int fixed = sm_nFixedLoad.load();
    if (fixed >= 0) {
        return fixed;
    }
    double idle = 0.0;
    double kernel = 0.0;
    double user = 0.0;
    if (!ReadSystemTimes(idle, kernel, user)) {
        return 0;
    }
    std::scoped_lock lock(m_oMutex);
    const double idleSpent = idle - m_dIdleTime;
    const double total = idleSpent + (kernel - m_dKernelTime) + (user - m_dUserTime);
    if (total > 0.0) {
        // For example, 2 s idle, 1 s kernel and 1 s user since the previous sample give a total of
        // 4 and a load of 100*2/4 = 50.
        const double load = 100.0 * (total - idleSpent) / total;
        m_nLastLoad = static_cast<int>(std::lround(load < 0.0 ? 0.0 : (load > 100.0 ? 100.0 : load)));
        m_dIdleTime = idle;
        m_dKernelTime = kernel;
        m_dUserTime = user;
    }
    // Queried again within one clock tick: the previous reading stands.
    return m_nLastLoad;
}
