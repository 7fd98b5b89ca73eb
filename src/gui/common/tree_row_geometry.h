#pragma once

#include <QPoint>
#include <QRect>

// Where the parts of a tree row sit in its cell, shared by the delegate that paints them and the view
// that maps mouse positions to row buttons. Pure functions of the cell rectangle.
class TreeRowGeometry
{
public:
    static constexpr int kRowHeight = 30;
    static constexpr int kButtonWidth = 24;
    static constexpr int kImageSize = 24;
    static constexpr int kCheckBoxSize = 14;
    // The row background reaches this far left of the cell, under the branch area.
    static constexpr int kBackgroundOverhang = 40;

    // Position of the button under x (0 the right-most, the first of the node's list), or -1 when x
    // lies on no button: left of the last one, right of the cell, or the row was never painted
    // (a null cell).
    static int ButtonAt(const QRect& cell, int x, int buttonCount);
    // The rectangle of the button at position (0 right-most).
    static QRect ButtonRect(const QRect& cell, int position);
    // Where the fold image, the check box and the row icon (with its overlays) are drawn.
    static QPoint FoldPos(const QRect& cell);
    static QPoint CheckBoxPos(const QRect& cell);
    static QPoint IconPos(const QRect& cell, bool checkable);
    // The text's rectangle: right of the icon, and clear of the buttons while they show.
    static QRect TextRect(const QRect& cell, bool checkable, int buttonsShown);
    static QRect BackgroundRect(const QRect& cell);
    // The cell width that shows a text of textWidth whole, the row's buttons beside it.
    static int CellWidthFor(int textWidth, bool checkable, int buttonCount);
};
