#pragma once

#include <QList>

// How a wall screen lays out its panes for a view layout code: the panes in index order with their
// cell and spans. Codes the screen does not know show one pane.
class WallPaneLayout
{
public:
    struct Cell {
        int row = 0;
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
    };

    static QList<Cell> Cells(int layoutCode);
    // Codes under which zooming a pane hides the others.
    static bool HidesOthersOnZoom(int layoutCode);
};
