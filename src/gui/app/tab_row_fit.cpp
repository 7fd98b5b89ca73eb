#include "gui/app/tab_row_fit.h"

#include <QtGlobal>

int TabRowFit::Fit(const QVector<int>& widths, int rowCount, int room)
{
    int count = qBound(0, rowCount, widths.size());
    int total = 0;
    for (int i = 0; i < count; ++i) {
        total += widths.at(i);
    }
    // The row's last leaves first; once nothing has to leave, the overflow list's first comes back
    // while it fits. A tab that just left never fits back, so the two never undo each other.
    while (count > 0 && total > room) {
        --count;
        total -= widths.at(count);
    }
    while (count < widths.size() && total + widths.at(count) <= room) {
        total += widths.at(count);
        ++count;
    }
    return count;
}
