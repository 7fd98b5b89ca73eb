/*
 * Decides whether a list of selected cells forms one block that can be spliced, maps each refusal
 * code to its notice, and checks blocks reported by the service against the wall's bounds. Check
 * builds two maps: the sorted columns of each row and the sorted rows of each column. Both maps
 * must hold the same list under every key, and that list must have no gaps.
 */
#include "gui/tvwall/wall_splice.h"

#include <QCoreApplication>
#include <QMap>

namespace {

constexpr int kMaxCells = 10;

// Keeps each key's values in ascending order.
void InsertCell(QMap<int, QList<int>>& map, int key, int value)
{
    QList<int>& values = map[key];
    int at = 0;
    // Scanning past equal values places a duplicate after its twin, so a cell selected twice stays
    // in the list and later fails the gap check as kNotContiguous.
    while (at < values.size() && values.at(at) <= value) {
        ++at;
    }
    values.insert(at, value);
}

// Every key holds the same values as the first; count is their number.
bool IsFullMatrix(const QMap<int, QList<int>>& map, int* count)
{
    if (map.isEmpty()) {
        return false;
    }
    // Example: cells (0,0), (0,1) and (1,0) give row 0 the list [0,1] and row 1 the list [0]; the
    // lists differ, so Check returns kNotMatrix.
    const QList<int>& first = map.first();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value() != first) {
            return false;
        }
    }
    *count = first.size();
    return true;
}

// Called only on the first key's list. IsFullMatrix has already made every key hold that same
// list, so one gap check covers all rows or all columns.
bool IsConsecutive(const QList<int>& values)
{
    for (int i = 1; i < values.size(); ++i) {
        if (values.at(i) != values.at(i - 1) + 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

int WallSplice::Check(const QList<Cell>& selected, Block* block)
{
    if (selected.size() < 2) {
        return kTooFew;
    }
    QMap<int, QList<int>> columnsOfRow;
    QMap<int, QList<int>> rowsOfColumn;
    VY_ULONGLONG reference = ~0ULL;
    int minRow = kMaxCells;
    int minColumn = kMaxCells;
    for (const Cell& cell : selected) {
        if (cell.spliced) {
            return kSpliced;
        }
        if (cell.channel == ~0ULL) {
            return kUnbound;
        }
        if (reference == ~0ULL) {
            reference = cell.channel;
        } else if ((cell.channel >> 32) != (reference >> 32)) {
            return kOtherDecoder;
        }
        // Example: cells (0,1), (0,2), (1,1) and (1,2) end with minRow 0 and minColumn 1, and make
        // a block of 2 columns by 2 rows.
        minRow = qMin(minRow, cell.row);
        minColumn = qMin(minColumn, cell.column);
        InsertCell(columnsOfRow, cell.row, cell.column);
        InsertCell(rowsOfColumn, cell.column, cell.row);
    }
    int columns = 0;
    int rows = 0;
    if (!IsFullMatrix(columnsOfRow, &columns) || !IsFullMatrix(rowsOfColumn, &rows)) {
        return kNotMatrix;
    }
    // A block is a rectangle of neighbours: (0, 0) with (0, 2) would leave (0, 2) out and take (0, 1).
    if (!IsConsecutive(columnsOfRow.first()) || !IsConsecutive(rowsOfColumn.first())) {
        return kNotContiguous;
    }
    if (block != nullptr) {
        block->row = minRow;
        block->column = minColumn;
        block->columns = columns;
        block->rows = rows;
    }
    return kOk;
}

QString WallSplice::RefusalText(int result)
{
    switch (result) {
        case kTooFew:
            return QCoreApplication::translate("WallWnd", "Please select a screen which is not spliced.");
        case kSpliced:
            return QCoreApplication::translate("WallWnd", "Please select screen which is not spliced.");
        case kUnbound:
        case kOtherDecoder:
            return QCoreApplication::translate("WallWnd", "Please select screens bound to channels of same DC.");
        case kNotMatrix:
        case kNotContiguous:
            return QCoreApplication::translate("WallWnd", "Please select matrix of screen to splice.");
        default:
            return QString();
    }
}

// Example: a block at row 8 with 3 rows on a 10-row wall has only 2 rows of room left, so it does
// not fit.
bool WallSplice::FitsWall(int row, int column, int columns, int rows, int wallRows, int wallColumns)
{
    // Compared as room left, so that spans near the int limit cannot wrap round.
    return row >= 0 && column >= 0 && row < wallRows && column < wallColumns && rows >= 1 && columns >= 1 &&
           rows <= wallRows - row && columns <= wallColumns - column;
}
