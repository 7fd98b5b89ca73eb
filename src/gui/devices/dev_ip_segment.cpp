/*
 * Turns an address range into device records for the add dialog.
 */
#include "gui/devices/dev_ip_segment.h"

#include "gui/common/vy_ip_address.h"

std::uint64_t DevIpSegment::Count(std::uint32_t start, std::uint32_t end)
{
    return start > end ? 0 : static_cast<std::uint64_t>(end) - start + 1;
}

QList<CDeviceBean> DevIpSegment::Build(const CDeviceBean& base, std::uint32_t start, std::uint32_t end, int limit)
{
    QList<CDeviceBean> devices;
    // 64-bit, so that an end of 255.255.255.255 still ends the loop.
    for (std::uint64_t address = start; address <= end && devices.size() < limit; ++address) {
        // Each record is a full copy of base, so user, password, port and id are the same in all
        // of them.
        CDeviceBean device = base;
        device.m_strIp = VyIpAddress::IpToString(static_cast<unsigned int>(address));
        device.m_strName = device.m_strIp;
        devices.append(device);
    }
    return devices;
}
