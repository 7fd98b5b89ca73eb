#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the group list's row buttons (Delete, then Edit to its right) stand, apart from the widgets.
// The buttons belong to one group: they sit on that group's row, 4 pixels below its top, 40 and 20
// pixels in from the table's right edge, and show only while the row is wholly inside the table's
// viewport and each button strictly inside the table. A group no longer listed, or a row scrolled
// partly or wholly out of sight, hides them. All rectangles are in the page's coordinates.
class GroupRowButtons
{
public:
    static constexpr int kTopOffset = 4;
    static constexpr int kDeleteFromRight = 40;
    static constexpr int kEditFromRight = 20;

    struct Placement {
        QPoint deletePos;
        QPoint editPos;
        bool deleteShown = false;
        bool editShown = false;
    };

    // row: the group's row top in the page's coordinates and its height; an invalid (null) rect when
    // the group has no row. table: the table widget; viewport: the part of it that shows rows.
    static Placement Place(const QRect& row, const QRect& table, const QRect& viewport, const QSize& deleteSize,
                           const QSize& editSize);
};
