/*
 * Stateless helpers for the channel page's capacity text, its used percentage and the free space
 * left after an allocation is given back.
 */
#include "gui/storage/chn_capacity.h"

#include <limits>

QString ChnCapacity::Line(std::uint32_t total, std::uint32_t free)
{
    return QStringLiteral("%1G/%2G").arg(total).arg(free);
}

int ChnCapacity::UsedShare(std::uint32_t total, std::uint32_t free)
{
    if (total == 0 || free > total) {
        return 0;
    }
    // The product is taken in 64 bits so (total - free) * 100 cannot wrap; 500 total and 120 free
    // give 380 * 100 / 500 = 76.
    return static_cast<int>(static_cast<std::uint64_t>(total - free) * 100U / total);
}

std::uint32_t ChnCapacity::Returned(std::uint32_t free, int allocated)
{
    if (allocated <= 0) {
        return free;
    }
    const std::uint64_t sum = static_cast<std::uint64_t>(free) + static_cast<std::uint64_t>(allocated);
    return sum > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                           : static_cast<std::uint32_t>(sum);
}
