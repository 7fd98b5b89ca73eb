#pragma once

#include <QString>

#include <cstdint>

// The limit of encoding devices and what an add may take of it, apart from the widgets: the add
// dialog (one device, or an address segment) and the page's devices found on the network ask it with
// the number of encoding devices the service lists right now.
class DevAddLimits
{
public:
    static constexpr int kMaxEncodeDevices = 256;

    static constexpr int kOk = 0;
    static constexpr int kLimitReached = 1;  // no place left
    static constexpr int kTooMany = 2;       // more devices than places left

    // One device.
    static int CheckSingle(int existing);
    // An address segment of count addresses: the count is tested first, so with exactly the limit
    // reached a segment is told that 0 more can be added.
    static int CheckSegment(int existing, std::uint64_t count);
    // Devices found on the network: the limit is tested first.
    static int CheckFound(int existing, std::uint64_t count);

    // Places left, never below 0.
    static int Free(int existing);

    // The message of a refusal, translated in the caller's context ("" for kOk).
    static QString Text(int result, int existing, const char* context);
};
