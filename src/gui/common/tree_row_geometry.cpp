/*
 * Computes where each part of a tree row sits from the cell rectangle alone, so painting and
 * hit-testing agree. Buttons are counted in kButtonWidth steps leftwards from the cell's right
 * edge. The check box, icon and text are offset from its left edge, and images are centred
 * vertically.
 */
#include "gui/common/tree_row_geometry.h"

namespace {
constexpr int kFoldOffset = 20;
constexpr int kCheckBoxLeft = 3;
constexpr int kCheckedIconShift = 20;
constexpr int kTextLeftChecked = 44;
constexpr int kTextLeftPlain = 24;

// Top edge that centres height in the cell. Integer division drops the odd pixel: cell top 0,
// height 30, image 24 gives 3.
int CentredTop(const QRect& cell, int height)
{
    return cell.top() + (cell.height() - height) / 2;
}
}  // namespace

int TreeRowGeometry::ButtonAt(const QRect& cell, int x, int buttonCount)
{
    if (cell.isNull() || x > cell.right()) {
        return -1;
    }
    // Distance from the right edge in whole button widths. With right 300 and two buttons: x 290
    // gives 0, x 270 gives 1, and x 250 gives 2, which is then -1. A large enough count also
    // accepts x left of the cell.
    const int position = (cell.right() - x) / kButtonWidth;
    return position < buttonCount ? position : -1;
}

QRect TreeRowGeometry::ButtonRect(const QRect& cell, int position)
{
    return QRect(cell.right() - (position + 1) * kButtonWidth, CentredTop(cell, kImageSize), kButtonWidth, kImageSize);
}

QPoint TreeRowGeometry::FoldPos(const QRect& cell)
{
    // The fold image sits kFoldOffset to the left of the cell, in the branch area that
    // drawBranches leaves empty.
    return QPoint(cell.left() - kFoldOffset, CentredTop(cell, kImageSize));
}

QPoint TreeRowGeometry::CheckBoxPos(const QRect& cell)
{
    return QPoint(cell.left() + kCheckBoxLeft, CentredTop(cell, kCheckBoxSize));
}

QPoint TreeRowGeometry::IconPos(const QRect& cell, bool checkable)
{
    return QPoint(cell.left() + (checkable ? kCheckedIconShift : 0), CentredTop(cell, kImageSize));
}

QRect TreeRowGeometry::TextRect(const QRect& cell, bool checkable, int buttonsShown)
{
    QRect text = cell;
    // The 44 against 24 inset matches the icon moving right by kCheckedIconShift (20) when a check
    // box takes the left.
    text.setLeft(cell.left() + (checkable ? kTextLeftChecked : kTextLeftPlain));
    text.setRight(cell.right() - buttonsShown * kButtonWidth);
    return text;
}

QRect TreeRowGeometry::BackgroundRect(const QRect& cell)
{
    return cell.adjusted(-kBackgroundOverhang, 0, 0, 0);
}

// Check box, 100 wide text and 2 buttons give 44 + 100 + 48 = 192.
int TreeRowGeometry::CellWidthFor(int textWidth, bool checkable, int buttonCount)
{
    return (checkable ? kTextLeftChecked : kTextLeftPlain) + textWidth + buttonCount * kButtonWidth;
}
