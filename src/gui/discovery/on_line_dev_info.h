#pragma once

#include "records/api_data_device.h"

// One row of the discovery panel: a device as it answered the probe, whether the operator checked
// it, and whether the service already holds a device at its address.
class OnLineDevInfo
{
public:
    OnLineDevInfo() = default;
    // Unchecked, not added.
    explicit OnLineDevInfo(const CDiscoveryBean& device) : m_oDevice(device) {}

    CDiscoveryBean m_oDevice;
    bool m_bChecked = false;
    bool m_bAdded = false;
};
