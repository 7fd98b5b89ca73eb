/*
 * Arranges a fixed array of pane widgets in a QGridLayout according to a split mode. SetSplit
 * clears every pane from the grid, then places panes either by walking a built-in table or by
 * reading a custom layout's id from config.ini and its cells from the service. Any mode it cannot
 * arrange falls back to one pane. It records the mode, the panes shown and, in m_nModePaneCount,
 * the pane count the mode itself gave. MaximizePane and SwapPanes rearrange the grid without
 * changing the mode, and Refresh reapplies the mode to undo them.
 */
#include "gui/live/split_grid.h"

#include "api/api_service.h"
#include "common/common_appdir.h"

#include <QGridLayout>
#include <QSettings>
#include <QWidget>

#include <list>
#include <vector>

namespace {

// A pane covering more than one cell of a built-in layout.
struct Block {
    // The top-left cell of the block, followed by the number of rows and columns it covers.
    int row;
    int column;
    int rowSpan;
    int columnSpan;
};

// A built-in layout: an N x N grid of the large blocks below, every other cell a pane of its own.
// Panes are numbered in row-major order of their top-left cells.
struct BuiltIn {
    int size;
    std::vector<Block> blocks;
};

// Indexed by mode 0 to 17; size 0 marks a mode without an arrangement (1 and 6).
const std::vector<BuiltIn>& BuiltIns()
{
    // Pane counts that result from the walk in SetSplit: mode 3 gives 4, 4 gives 5, 5 gives 6, 7
    // gives 8, 9 and 10 give 10, 11 gives 13, 13 gives 17 and 15 gives 32. An entry with no blocks
    // gives its size squared.
    static const std::vector<BuiltIn> table = {
        {1, {}},                                                        // 0
        {0, {}},                                                        // 1
        {2, {}},                                                        // 2
        {3, {{0, 0, 3, 1}, {0, 1, 2, 2}}},                              // 3
        {3, {{0, 0, 3, 1}, {0, 1, 3, 1}}},                              // 4
        {3, {{0, 0, 2, 2}}},                                            // 5
        {0, {}},                                                        // 6
        {4, {{0, 0, 3, 3}}},                                            // 7
        {3, {}},                                                        // 8
        {5, {{0, 0, 4, 4}}},                                            // 9
        {4, {{0, 0, 2, 2}, {0, 2, 2, 2}}},                              // 10
        {4, {{1, 1, 2, 2}}},                                            // 11
        {4, {}},                                                        // 12
        {5, {{1, 1, 3, 3}}},                                            // 13
        {5, {}},                                                        // 14
        {7, {{0, 0, 2, 2}, {0, 2, 2, 2}, {2, 0, 2, 2}, {2, 2, 3, 3}}},  // 15
        {6, {}},                                                        // 16
        {8, {}},                                                        // 17
    };
    return table;
}

QString SlotKey(int slot)
{
    // Slots are 0-based while keys are 1-based, so slot 0 reads CustomSplitId1.
    return QStringLiteral("CustomSplitId%1").arg(slot + 1);
}

}  // namespace

SplitGrid::SplitGrid(QWidget** panes, QGridLayout* layout) : m_pPanes(panes), m_pLayout(layout)
{
    // The grid starts in mode 2, a 2 x 2 arrangement.
    SetSplit(2, false);
}

int SplitGrid::SetSplit(int mode, bool force)
{
    if (m_pLayout == nullptr || m_pPanes == nullptr) {
        return kErrNoGrid;
    }
    // Rebuilding is skipped only for the current built-in mode when force is off; custom modes are
    // always rebuilt.
    if (mode == m_nSplitMode && !force && mode < kFirstCustomMode) {
        return kOk;
    }
    // Every pane leaves the grid and is hidden first, and only the panes placed are shown again at
    // the end.
    ClearPanes();
    m_nSplitMode = mode;

    int result = kOk;
    int rows = 1;
    int columns = 1;
    const std::vector<BuiltIn>& builtIns = BuiltIns();
    if (mode >= 0 && mode < static_cast<int>(builtIns.size()) && builtIns[static_cast<size_t>(mode)].size > 0) {
        const BuiltIn& layout = builtIns[static_cast<size_t>(mode)];
        const int n = layout.size;
        // Cells are indexed as row * kMaxSide + column, the same scheme m_oCells uses.
        std::array<bool, kPaneCount> covered{};
        int pane = 0;
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                if (covered[static_cast<size_t>(row * kMaxSide + column)]) {
                    continue;
                }
                // A block whose top-left corner is this cell replaces the single cell. If two
                // blocks start here, the later one wins.
                Block place{row, column, 1, 1};
                for (const Block& block : layout.blocks) {
                    if (block.row == row && block.column == column) {
                        place = block;
                    }
                }
                for (int r = row; r < row + place.rowSpan; ++r) {
                    for (int c = column; c < column + place.columnSpan; ++c) {
                        covered[static_cast<size_t>(r * kMaxSide + c)] = true;
                    }
                }
                // Example, mode 3: cell (0,0) takes the 3 x 1 block as pane 0, and (0,1) takes the
                // 2 x 2 block as pane 1. Rows 0 and 1 are then fully covered, so cells (2,1) and
                // (2,2) become panes 2 and 3.
                AddPane(pane++, row, column, place.rowSpan, place.columnSpan);
            }
        }
        m_nPaneCount = pane;
        rows = n;
        columns = n;
    } else if (mode >= kFirstCustomMode && mode <= kLastCustomMode) {
        // Modes from kFirstCustomMode upward map to config slots 0 onward.
        result = LoadCustomSplit(mode - kFirstCustomMode, rows, columns);
        if (result != kOk) {
            // LoadCustomSplit sets rows and columns only on success, so here they are reset to 1 x
            // 1 along with the single pane.
            SetOnePane(rows, columns);
        }
    } else {
        SetOnePane(rows, columns);
        // This branch is also reached by modes 1 and 6, whose table entries have size 0, and by
        // any mode outside both the table and the custom range.
        result = kOnePane;
    }

    // Rows and columns beyond the arrangement get stretch 0, so the used ones share the space.
    SetStretch(rows, columns);
    // Kept separate from m_nPaneCount, which MaximizePane later sets to 1.
    m_nModePaneCount = m_nPaneCount;
    for (int i = 0; i < m_nPaneCount; ++i) {
        // Null entries in the pane array are skipped here and in every other pass over it.
        if (QWidget* pane = m_pPanes[i]) {
            pane->show();
        }
    }
    return result;
}

int SplitGrid::Refresh()
{
    return SetSplit(m_nSplitMode, true);
}

int SplitGrid::MaximizePane(int index)
{
    if (m_pLayout == nullptr || m_pPanes == nullptr) {
        return kErrNoGrid;
    }
    if (index < 0 || index >= kPaneCount || m_pPanes[index] == nullptr) {
        return kErrBadPane;
    }
    // All of them: a pane maximised before may stand outside 0 to paneCount - 1.
    ClearPanes();
    // The pane takes the whole 1 x 1 grid. m_nSplitMode is left unchanged so that Refresh can
    // restore the arrangement.
    AddPane(index, 0, 0, 1, 1);
    m_nPaneCount = 1;
    SetStretch(1, 1);
    m_pPanes[index]->show();
    return kOk;
}

int SplitGrid::SwapPanes(QWidget* first, QWidget* second)
{
    if (m_pLayout == nullptr || m_pPanes == nullptr) {
        return kErrNoGrid;
    }
    if (first == nullptr || second == nullptr) {
        return kErrBadPane;
    }
    const int firstItem = m_pLayout->indexOf(first);
    const int secondItem = m_pLayout->indexOf(second);
    if (firstItem < 0 || secondItem < 0) {
        // A pane outside the layout means the grid is out of step with the mode, so the grid is
        // rebuilt and the swap is dropped.
        Refresh();
        return kRelaidOut;
    }
    // A widget swapped with itself would otherwise enter the layout twice.
    if (first == second) {
        return kOk;
    }
    int firstPos[4] = {};
    int secondPos[4] = {};
    // getItemPosition fills row, column, rowSpan and columnSpan, in that order.
    m_pLayout->getItemPosition(firstItem, &firstPos[0], &firstPos[1], &firstPos[2], &firstPos[3]);
    m_pLayout->getItemPosition(secondItem, &secondPos[0], &secondPos[1], &secondPos[2], &secondPos[3]);
    // Both widgets leave before either is re-added, so each cell holds only one widget at any
    // time.
    m_pLayout->removeWidget(first);
    m_pLayout->removeWidget(second);
    m_pLayout->addWidget(second, firstPos[0], firstPos[1], firstPos[2], firstPos[3]);
    m_pLayout->addWidget(first, secondPos[0], secondPos[1], secondPos[2], secondPos[3]);
    return kOk;
}

int SplitGrid::SetSplitByCount(int count)
{
    // Example: 7 cameras give mode 8, a 3 x 3 grid, and 30 give mode 15 with 32 panes. A count of
    // 0 or less returns -1 and leaves the grid unchanged.
    const int mode = CountToSplitMode(count);
    if (mode != -1) {
        SetSplit(mode, false);
    }
    return mode;
}

int SplitGrid::CountToSplitMode(int count)
{
    if (count <= 0) {
        return -1;
    }
    if (count == 1) {
        return 0;
    }
    if (count <= 4) {
        return 2;
    }
    if (count <= 9) {
        return 8;
    }
    if (count <= 16) {
        return 12;
    }
    if (count <= 25) {
        return 14;
    }
    if (count <= 32) {
        return 15;
    }
    if (count <= 36) {
        return 16;
    }
    // Any count over 36, however large, gets mode 17, the 8 x 8 grid.
    return 17;
}

int SplitGrid::LoadCustomSplit(int slot, int& rows, int& columns)
{
    // Read afresh each time: the custom split editor may have stored another layout meanwhile.
    int id = 0;
    {
        // Scoped so the QSettings object is gone before the service is called.
        QSettings settings(CAppDir::Path() + QStringLiteral("/config.ini"), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("CustomSplit"));
        bool ok = false;
        id = settings.value(SlotKey(slot)).toInt(&ok);
        // A missing or non-numeric value counts as no layout.
        if (!ok) {
            id = 0;
        }
        settings.endGroup();
    }
    if (id == 0) {
        return kOnePane;
    }
    CCustomSplitInfo info;
    info.m_nId = id;
    std::list<CCustomSplitBean> cells;
    if (CServiceManager::GetInstance()->CustomSplitGetInfo(info, cells) != 0) {
        return kOnePane;
    }
    // Every cell of the full matrix must come back, since m_oCells is filled in order from this
    // list.
    if (cells.size() != static_cast<size_t>(kPaneCount)) {
        return kOnePane;
    }
    // The database is outside data: a size outside the 8 x 8 cell matrix would walk past it.
    if (info.m_nRows < 1 || info.m_nRows > kMaxSide || info.m_nColumns < 1 || info.m_nColumns > kMaxSide) {
        return kOnePane;
    }
    size_t k = 0;
    for (const CCustomSplitBean& cell : cells) {
        // The list order becomes the cell index order, which SplitIdAt reads as row * kMaxSide +
        // column.
        m_oCells[k++].m_nSplitId = cell.m_nSplitId;
    }
    // The stored window count is not trusted: the panes shown are those the walk placed.
    m_nPaneCount = PlaceCustomCells(info.m_nRows, info.m_nColumns);
    rows = info.m_nRows;
    columns = info.m_nColumns;
    return kOk;
}

void SplitGrid::SetOnePane(int& rows, int& columns)
{
    AddPane(0, 0, 0, 1, 1);
    m_nPaneCount = 1;
    rows = 1;
    columns = 1;
}

int SplitGrid::PlaceCustomCells(int rows, int columns)
{
    // m_nPlaceIndex holds the last pane index used, starting at -1 before the first placement.
    m_nPlaceIndex = -1;
    for (int row = 0; row < rows; ++row) {
        int column = 0;
        while (column < columns) {
            const int id = SplitIdAt(row, column);
            int rowSpan = 1;
            int columnSpan = 1;
            bool place = true;
            // Id -1 marks a cell that is a pane of its own.
            if (id != -1) {
                if (row != 0 && SplitIdAt(row - 1, column) == id) {
                    // A lower row of a block placed from an earlier row.
                    place = false;
                } else {
                    // A block's width is taken from its top row only, and its height from its left
                    // column only.
                    while (column + columnSpan < columns && SplitIdAt(row, column + columnSpan) == id) {
                        ++columnSpan;
                    }
                    while (row + rowSpan < rows && SplitIdAt(row + rowSpan, column) == id) {
                        ++rowSpan;
                    }
                }
            }
            // Example, ids [[5,5,-1],[5,5,7]] on a 2 x 3 grid: (0,0) places pane 0 spanning 2 x 2,
            // and (0,2) places pane 1. Cells (1,0) and (1,1) match the row above and are skipped
            // one at a time. Cell (1,2) places pane 2, so 3 panes result.
            if (place) {
                // Clamped so the index never goes past the last pane of the array.
                m_nPlaceIndex = qMin(m_nPlaceIndex + 1, kPaneCount - 1);
                AddPane(m_nPlaceIndex, row, column, rowSpan, columnSpan);
            } else {
                // A skipped cell advances the walk by one column.
                columnSpan = 1;
            }
            column += columnSpan;
        }
    }
    const int placed = m_nPlaceIndex + 1;
    m_nPlaceIndex = -1;
    return placed;
}

void SplitGrid::ClearPanes()
{
    // Covers the whole array rather than just m_nPaneCount, so a maximised pane outside that range
    // is removed too.
    for (int i = 0; i < kPaneCount; ++i) {
        if (QWidget* pane = m_pPanes[i]) {
            m_pLayout->removeWidget(pane);
            pane->hide();
        }
    }
}

void SplitGrid::AddPane(int index, int row, int column, int rowSpan, int columnSpan)
{
    if (QWidget* pane = m_pPanes[index]) {
        m_pLayout->addWidget(pane, row, column, rowSpan, columnSpan);
    }
}

void SplitGrid::SetStretch(int rows, int columns)
{
    // Resets stretch on all kMaxSide rows and columns, so a smaller layout that follows a larger
    // one leaves no stretched empty tracks.
    for (int k = 0; k < kMaxSide; ++k) {
        m_pLayout->setRowStretch(k, k < rows ? 1 : 0);
        m_pLayout->setColumnStretch(k, k < columns ? 1 : 0);
    }
}

int SplitGrid::SplitIdAt(int row, int column) const
{
    // There is no bounds check, so callers keep row and column within the sizes LoadCustomSplit
    // has checked.
    return m_oCells[static_cast<size_t>(row * kMaxSide + column)].m_nSplitId;
}
