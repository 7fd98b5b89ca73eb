/*
 * Maps a view layout code to the pane cells a wall screen builds, in pane index order, and tells
 * which codes hide the other panes while one pane is zoomed. Square layouts come from Grid. Any
 * code it does not list, 0 among them, gives one full pane.
 */
#include "gui/tvwall/wall_pane_layout.h"

namespace {

// Builds side×side single cells row by row, so Grid(2) gives (0,0), (0,1), (1,0), (1,1).
QList<WallPaneLayout::Cell> Grid(int side)
{
    QList<WallPaneLayout::Cell> cells;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            cells.append({r, c, 1, 1});
        }
    }
    return cells;
}

}  // namespace

QList<WallPaneLayout::Cell> WallPaneLayout::Cells(int layoutCode)
{
    switch (layoutCode) {
        case 1:
            return {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}};
        case 2:
            return Grid(2);
        case 6:
            // Pane 0 spans all three rows of column 0, and the six others fill columns 1 and 2.
            return {{0, 0, 3, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}, {1, 1, 1, 1}, {1, 2, 1, 1}, {2, 1, 1, 1}, {2, 2, 1, 1}};
        case 7: {
            QList<Cell> cells;
            for (int c = 0; c < 6; ++c) {
                cells.append({0, c, 1, 1});
            }
            // Row 1 holds two panes, each three columns wide, under the six of row 0, for eight
            // panes in all.
            cells.append({1, 0, 1, 3});
            cells.append({1, 3, 1, 3});
            return cells;
        }
        case 8:
            return Grid(3);
        case 12:
            return Grid(4);
        case 14:
            return Grid(5);
        case 16:
            return Grid(6);
        default:
            return Grid(1);
    }
}

bool WallPaneLayout::HidesOthersOnZoom(int layoutCode)
{
    switch (layoutCode) {
        case 0:
        case 1:
        case 2:
        case 6:
        case 8:
        case 12:
            return true;
        default:
            return false;
    }
}
