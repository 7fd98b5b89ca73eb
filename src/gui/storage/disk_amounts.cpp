/*
 * Pure calculations for the disk page, on CDiskBean's total, allocated and free amounts in whole
 * gigabytes; a negative free amount counts as 0. ClampTyped and DragPending turn typing or a drag
 * into a pending amount between 0 and free. BarOf turns amounts into pixel widths through Share.
 * ApplyList and KeptPending map between the widget's parallel lists of disks and pending amounts.
 */
#include "gui/storage/disk_amounts.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

int FreeOf(const CDiskBean& disk)
{
    // A negative free amount counts as none.
    return std::max(0, disk.m_nFree);
}

// trunc(width * part / total) in double, kept inside 0 to width.
int Share(int width, qint64 part, int total)
{
    // A non-positive width, part or total gives an empty part.
    if (total <= 0 || width <= 0 || part <= 0) {
        return 0;
    }
    // Width 200, part 30 and total 100 give 60. A part larger than total is capped at the whole
    // width.
    const double share = std::trunc(static_cast<double>(width) * static_cast<double>(part) / total);
    return static_cast<int>(std::min<double>(share, width));
}

}  // namespace

qint64 DiskAmounts::ClampTyped(const CDiskBean& disk, qint64 typed)
{
    // With allocated 100 and free 50, the result lies between 100 and 150.
    const qint64 low = disk.m_nAllocated;
    const qint64 high = low + FreeOf(disk);
    if (typed < low) {
        return low;
    }
    if (typed > high) {
        return high;
    }
    return typed;
}

int DiskAmounts::PendingOfTyped(const CDiskBean& disk, qint64 typed)
{
    // Always between 0 and the disk's free space.
    return static_cast<int>(ClampTyped(disk, typed) - disk.m_nAllocated);
}

bool DiskAmounts::DragPending(const CDiskBean& disk, int x, int barLeft, int barWidth, int* pending)
{
    const int total = disk.m_nTotal;
    if (total <= 0 || barWidth <= 0 || pending == nullptr) {
        return false;
    }
    // Pixels taken by the unavailable and allocated parts. Width 200, total 100 and free 40 give
    // 120.
    const int start = static_cast<int>(std::trunc(static_cast<double>(barWidth) * (total - disk.m_nFree) / total));
    // A point at or before that end sets nothing.
    if (x <= barLeft + start) {
        return false;
    }
    // Continuing the example, x at barLeft + 170 gives (170 - 120) / 200 * 100, so 25.
    const double amount = std::trunc(static_cast<double>(x - barLeft - start) / barWidth * total);
    // The truncations can carry the end past the free space; never more than free.
    *pending = static_cast<int>(qBound(0.0, amount, static_cast<double>(FreeOf(disk))));
    return true;
}

DiskAmounts::Bar DiskAmounts::BarOf(const CDiskBean& disk, int pending, int width)
{
    Bar bar;
    if (disk.m_nTotal <= 0) {
        return bar;
    }
    bar.empty = false;
    // Computed in 64 bits; a negative result gets width 0 from Share.
    const qint64 unavailable = static_cast<qint64>(disk.m_nTotal) - disk.m_nAllocated - disk.m_nFree;
    bar.unavailable = Share(width, unavailable, disk.m_nTotal);
    bar.allocated = Share(width, disk.m_nAllocated, disk.m_nTotal);
    bar.pending = Share(width, pending, disk.m_nTotal);
    return bar;
}

std::list<CDiskBean> DiskAmounts::ApplyList(const QList<CDiskBean>& disks, const QList<int>& pending)
{
    std::list<CDiskBean> list;
    for (int i = 0; i < disks.size(); ++i) {
        CDiskBean disk = disks.at(i);
        // Disks beyond the end of the pending list are sent unchanged.
        if (i < pending.size()) {
            disk.m_nAllocated += pending.at(i);
        }
        list.push_back(disk);
    }
    return list;
}

QList<int> DiskAmounts::KeptPending(const QList<CDiskBean>& before, const QList<int>& pendingBefore,
                                    const QList<CDiskBean>& after)
{
    QList<int> kept;
    kept.reserve(after.size());
    for (const CDiskBean& disk : after) {
        int amount = 0;
        // The first earlier disk with the same name supplies the amount, bounded to the new free
        // space: pending 30 with free now 20 keeps 20, and a negative amount becomes 0.
        for (int i = 0; i < before.size() && i < pendingBefore.size(); ++i) {
            if (before.at(i).m_strName == disk.m_strName) {
                amount = qBound(0, pendingBefore.at(i), FreeOf(disk));
                break;
            }
        }
        kept.append(amount);
    }
    return kept;
}
