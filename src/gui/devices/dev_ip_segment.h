#pragma once

#include "records/api_data_device.h"

#include <QList>

#include <cstdint>

// The devices of an address segment of the add dialog: one record per address from start to end
// (host order, both included, whatever the last part), named after its address.
class DevIpSegment
{
public:
    // Addresses from start to end, both included; 0 when start lies after end.
    static std::uint64_t Count(std::uint32_t start, std::uint32_t end);
    // Copies of base with address and name set, at most limit of them (none for limit 0 or less).
    static QList<CDeviceBean> Build(const CDeviceBean& base, std::uint32_t start, std::uint32_t end, int limit);
};
