#pragma once

#include <QString>

#include <cstdint>

// The channel page's capacity, apart from the widgets: the "total/free" line and the used share that
// its bar shows, both from whole gigabytes as the storage device reports them.
class ChnCapacity
{
public:
    // "<total>G/<free>G", such as "500G/120G".
    static QString Line(std::uint32_t total, std::uint32_t free);
    // The used share in percent, (total - free) * 100 / total rounded down; 0 for a total of 0 and
    // for a free space above the total (a share below nothing means nothing is known to be used).
    static int UsedShare(std::uint32_t total, std::uint32_t free);
    // The free space once a channel's allocation is given back, kept inside 32 bits.
    static std::uint32_t Returned(std::uint32_t free, int allocated);
};
