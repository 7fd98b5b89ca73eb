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
