#include "gui/devices/group_row_buttons.h"

namespace {

// Strictly inside the table's top and bottom edges.
bool InsideTable(const QRect& button, const QRect& table)
{
    return button.top() > table.top() && button.bottom() < table.bottom();
}

}  // namespace

GroupRowButtons::Placement GroupRowButtons::Place(const QRect& row, const QRect& table, const QRect& viewport,
                                                  const QSize& deleteSize, const QSize& editSize)
{
    Placement placement;
    if (!row.isValid()) {
        return placement;
    }
    const int y = row.top() + kTopOffset;
    placement.deletePos = QPoint(table.left() + table.width() - kDeleteFromRight, y);
    placement.editPos = QPoint(table.left() + table.width() - kEditFromRight, y);
    // A row the viewport cuts shows no buttons: one could stand beside the row of another group.
    const bool rowWhole = row.top() >= viewport.top() && row.bottom() <= viewport.bottom();
    placement.deleteShown = rowWhole && InsideTable(QRect(placement.deletePos, deleteSize), table);
    placement.editShown = rowWhole && InsideTable(QRect(placement.editPos, editSize), table);
    return placement;
}
