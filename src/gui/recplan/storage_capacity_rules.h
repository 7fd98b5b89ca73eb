#pragma once

#include <QList>
#include <QString>

// The figures of the storage capacity dialog, without widgets: how many days an allocation holds at
// a bit rate, the clamps of its two space edits and the stream types offered for a stream count.
class StorageCapacityRules
{
public:
    // Days of video that gb gigabytes hold at rate kbit/s (a gigabyte counts 1024 x 1024 kilobytes);
    // false, days untouched, for a rate of 0 or less.
    static bool EstimateDays(long long gb, int rate, double& days);
    // The days with two decimals.
    static QString DaysText(double days);
    // The allocate edit: raised to 1, then lowered to the free space.
    static int ClampAllocated(int value, int freeSpace);
    // The add-more edit: at most the free space and never below 0.
    static int ClampAddMore(int value, int freeSpace);
    // The stream types a camera with this many streams offers: 1 main, 2 main and sub, 3 all three;
    // any other count main only.
    static QList<int> StreamTypes(int count);
};
