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

int CCamDevice::GetKnownStreamCount() const
{
    QMutexLocker lock(m_pStreamMutex.get());
    return m_nMaxStreamCount;
}

int CCamDevice::RefreshMaxStreamCount()
{
    // A camera that finds no entry for its channel writes nothing: the known count stays.
    auto count = static_cast<unsigned int>(GetKnownStreamCount());
    const int result = GetMaxStreamCount(&count);
    if (result == 0) {
        QMutexLocker lock(m_pStreamMutex.get());
        m_nMaxStreamCount = static_cast<int>(count);
    }
    return result;
}
