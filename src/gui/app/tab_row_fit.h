#pragma once

#include <QVector>

// How a module tab bar's row fits its width: tabs leave the row's end for the front of the overflow
// list while the row is too wide, and the overflow list's first comes back while it fits.
class TabRowFit
{
public:
    // widths: the row's tabs in row order, then the overflow list's; rowCount: how many of them are
    // in the row now; room: the width the row may take. Returns how many are in the row afterwards:
    // the first of widths stay in the row, the rest are the overflow list in order.
    static int Fit(const QVector<int>& widths, int rowCount, int room);
};
