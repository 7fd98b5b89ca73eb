/*
 * Init zeroes the idle, kernel and user time samples, logs an error and returns 3; the load query
 * answers 0.
 */
#include "mc/mc_sysinfo.h"

#include "api/api_log.h"

CSystemInfo::CSystemInfo()
{
    Init();
}

CSystemInfo::~CSystemInfo() = default;

int CSystemInfo::Init()
{
    m_dIdleTime = 0.0;
    m_dKernelTime = 0.0;
    m_dUserTime = 0.0;
    VYM_ERROR("GetSystemTimes failed");
    return 3;
}

int CSystemInfo::QueryCpuUtilization() const
{
    return 0;
}
