#pragma once

#include "common/common_types.h"

#include <QList>
#include <QString>

// Whether the selected screens of a wall may be spliced into one, and the block they make: a full,
// gap-free rectangle of unspliced screens bound to channels of one decoder.
class WallSplice
{
public:
    enum Result {
        kOk = 0,
        kTooFew,         // fewer than two screens
        kSpliced,        // a screen is spliced already
        kUnbound,        // a screen has no channel
        kOtherDecoder,   // a screen's channel is on another decoder
        kNotMatrix,      // the rows do not hold the same columns
        kNotContiguous,  // the rows or columns leave a gap
    };

    struct Cell {
        int row = 0;
        int column = 0;
        bool spliced = false;
        VY_ULONGLONG channel = ~0ULL;
    };

    struct Block {
        int row = 0;
        int column = 0;
        int columns = 0;
        int rows = 0;
    };

    // The screens in selection order; the first failing check in that order decides. The block is
    // written only for kOk.
    static int Check(const QList<Cell>& selected, Block* block);
    // The wall window's notice for a refusal; empty for kOk.
    static QString RefusalText(int result);
    // Whether a block the service reports (anchored at row, column, spanning columns x rows) lies
    // inside a wall window of wallRows x wallColumns screens.
    static bool FitsWall(int row, int column, int columns, int rows, int wallRows, int wallColumns);
};
