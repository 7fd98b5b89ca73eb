#include "mc/device/mc_camdevice.h"

CCamDevice::CCamDevice() : m_pStreamMutex(std::make_unique<QRecursiveMutex>()) {}

CCamDevice::~CCamDevice() = default;

int CCamDevice::SwitchStream(void* /*window*/, int* stream)
{
    if (stream != nullptr) {
        *stream = 0;
    }
    return 0;
}

int CCamDevice::GetPtzSpeed() const
{
    return m_nPtzSpeed.load();
}

void CCamDevice::SetPtzSpeed(int speed)
{
    m_nPtzSpeed = speed;
}

CIpcCruiseStatus CCamDevice::GetCruiseStatus() const
{
    std::lock_guard<std::mutex> lock(m_oCruiseStatusMutex);
    return m_oCruiseStatus;
}

void CCamDevice::SetCruiseRunning(int running, int cruiseId)
{
    std::lock_guard<std::mutex> lock(m_oCruiseStatusMutex);
    m_oCruiseStatus.m_nRunning = running != 0 ? 1 : 0;
    if (running != 0) {
        m_oCruiseStatus.m_nCruiseId = cruiseId;
    }
}
