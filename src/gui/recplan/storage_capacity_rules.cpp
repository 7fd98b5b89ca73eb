/*
 * Pure arithmetic for the storage capacity dialog, with no widgets and no state, so the functions
 * can be called in any order.
 */
#include "gui/recplan/storage_capacity_rules.h"

#include "gui/recplan/stream_type_text.h"

namespace {
constexpr double kKilobytesPerGb = 1024.0 * 1024.0;
constexpr double kBitsPerByte = 8.0;
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

bool StorageCapacityRules::EstimateDays(long long gb, int rate, double& days)
{
    if (rate <= 0)
        return false;
    // Kilobytes times 8 gives kilobits, divided by the kilobits sent in a day. For example, 1 GB
    // at 1024 kbit/s gives 8388608 / 88473600, about 0.095 days.
    days = double(gb) * kKilobytesPerGb * kBitsPerByte / (double(rate) * kSecondsPerDay);
    return true;
}

QString StorageCapacityRules::DaysText(double days)
{
    return QString::number(days, 'f', 2);
}

int StorageCapacityRules::ClampAllocated(int value, int freeSpace)
{
    // The free-space clamp comes last, so a free space below 1 pulls the result below 1 as well.
    // For example, value 5 with free space 0 gives 0.
    int v = value < 1 ? 1 : value;
    if (v > freeSpace)
        v = freeSpace;
    return v;
}

int StorageCapacityRules::ClampAddMore(int value, int freeSpace)
{
    int v = value > freeSpace ? freeSpace : value;
    // The lower bound comes last, so a negative free space gives 0.
    return v < 0 ? 0 : v;
}

QList<int> StorageCapacityRules::StreamTypes(int count)
{
    switch (count) {
        case 2:
            return {kStreamMain, kStreamSub};
        case 3:
            return {kStreamMain, kStreamSub, kStreamThird};
        default:
            return {kStreamMain};
    }
}
