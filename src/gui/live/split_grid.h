#pragma once

#include "records/api_data_misc.h"

#include <array>

class QGridLayout;
class QWidget;

// Arranges a page's 64 panes in the page's grid layout by split mode: built-in modes 0 to 17, the
// stored custom layouts 18 to 22, pane 0 alone for anything else. It places, hides and shows the
// panes only; it owns neither the panes nor the layout.
class SplitGrid
{
public:
    static constexpr int kOk = 0;
    // The mode has no arrangement of its own, or its custom layout could not be loaded: pane 0
    // alone is shown.
    static constexpr int kOnePane = 1;
    // SwapPanes: a widget was not in the layout, so the current mode was laid out again.
    static constexpr int kRelaidOut = 2;
    static constexpr int kErrNoGrid = -1;   // no pane array or no layout; nothing changed
    static constexpr int kErrBadPane = -2;  // pane index outside 0 to 63, or a null widget

    static constexpr int kPaneCount = 64;
    static constexpr int kMaxSide = 8;
    static constexpr int kFirstCustomMode = 18;
    static constexpr int kLastCustomMode = 22;

    // panes: the owner's array of 64 pane widgets, read at every operation (the owner may reorder
    // it). Starts in the 2 x 2 mode.
    SplitGrid(QWidget** panes, QGridLayout* layout);
    SplitGrid(const SplitGrid&) = delete;
    SplitGrid& operator=(const SplitGrid&) = delete;

    // Lays the panes out in mode. The current built-in mode without force is left as it is (a
    // maximised pane stays); custom modes are loaded again at every call.
    int SetSplit(int mode, bool force);
    // Lays the current mode out again; also restores a maximised pane.
    int Refresh();
    // Shows one pane alone in the whole grid; the mode stays.
    int MaximizePane(int index);
    // Exchanges the cells (and spans) of two widgets of the layout.
    int SwapPanes(QWidget* first, QWidget* second);
    // Applies the mode for that many panes and returns it; -1 (nothing changed) for 0 or fewer.
    int SetSplitByCount(int count);
    static int CountToSplitMode(int count);

    int GetSplitMode() const { return m_nSplitMode; }
    int GetPaneCount() const { return m_nPaneCount; }
    // The panes the mode lays out, a maximised pane or not: Refresh shows panes 0 to this minus 1.
    int GetModePaneCount() const { return m_nModePaneCount; }

private:
    // Loads custom layout slot 0 to 4 into the grid; kOk, or kOnePane when it cannot be loaded.
    int LoadCustomSplit(int slot, int& rows, int& columns);
    void SetOnePane(int& rows, int& columns);
    // Walks the cells row by row and places each pane and block; the number of panes placed.
    int PlaceCustomCells(int rows, int columns);
    // Takes every pane out of the layout and hides it.
    void ClearPanes();
    void AddPane(int index, int row, int column, int rowSpan, int columnSpan);
    void SetStretch(int rows, int columns);
    int SplitIdAt(int row, int column) const;

    int m_nSplitMode = 15;
    QWidget** m_pPanes;
    QGridLayout* m_pLayout;
    int m_nPaneCount = 0;
    int m_nModePaneCount = 0;
    std::array<CCustomSplitBean, kPaneCount> m_oCells;
    int m_nPlaceIndex = -1;
};
