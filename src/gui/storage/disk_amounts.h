#pragma once

#include "records/api_data_device.h"

#include <QList>

#include <list>

// The amounts of the disk page, apart from the widgets: what a typed or dragged amount becomes, the
// widths of a disk's bar, the list Apply sends and the pending amounts kept across a reload. Every
// amount is whole gigabytes; a pending amount always lies between 0 and the disk's free space.
class DiskAmounts
{
public:
    // The parts of a disk's bar, in pixels from its left end.
    struct Bar {
        bool empty = true;  // a disk of total 0: nothing but the background
        int unavailable = 0;
        int allocated = 0;
        int pending = 0;
    };

    // What the editor shows after the operator typed `typed` for the disk: the amount raised to the
    // allocated space or lowered to allocated + free.
    static qint64 ClampTyped(const CDiskBean& disk, qint64 typed);
    // The pending amount for a typed amount: ClampTyped minus the allocated space.
    static int PendingOfTyped(const CDiskBean& disk, qint64 typed);

    // A drag to viewport x over a bar whose column starts at barLeft and is barWidth - 1 pixels wide
    // (the table's own measure). Returns false, leaving pending alone, for a disk of total 0, a bar
    // too narrow or a point left of where the allocated part ends; otherwise sets pending, 0 to free.
    static bool DragPending(const CDiskBean& disk, int x, int barLeft, int barWidth, int* pending);

    // The bar of a disk `width` pixels wide with `pending` GB pre-allocated.
    static Bar BarOf(const CDiskBean& disk, int pending, int width);

    // What Apply sends: every disk with its pending amount added to its allocated space.
    static std::list<CDiskBean> ApplyList(const QList<CDiskBean>& disks, const QList<int>& pending);

    // The pending amounts after a reload: each reloaded disk takes the amount kept for the disk of
    // the same name (the first such), lowered to its new free space; other disks 0.
    static QList<int> KeptPending(const QList<CDiskBean>& before, const QList<int>& pendingBefore,
                                  const QList<CDiskBean>& after);
};
