#pragma once

#include "common/common_types.h"
#include "records/api_data_misc.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <list>

class QPainter;

// The grid on which the operator shapes one stored custom split layout: a square of n x n cells
// (1 to 8) over a fixed 8 x 8 array, where a rectangle of cells joined into one window carries the
// window's number (0 to 63) and every other cell is a window of its own (-1). Every change keeps
// each number on exactly one rectangle of the array. Loads and stores through the service; OK
// also writes the "CustomSplit" keys of "config.ini" through which the live view finds the layouts.
class CAnySplitWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;  // a load that brought no usable layout; nothing open to store
    // OK: the layout was stored but the "config.ini" keys could not be written.
    static constexpr int kErrSettings = 2;
    static constexpr int kSide = 8;
    static constexpr int kCells = kSide * kSide;
    static constexpr int kSingle = -1;  // the split id of a cell that is a window of its own
    static constexpr int kSlotCount = 5;

    explicit CAnySplitWidget(QWidget* parent = nullptr);
    ~CAnySplitWidget() override;

    const CCustomSplitInfo& GetInfo() const { return m_oInfo; }
    // Split id and selection mark of the cell in row r, column c of the array (0 to 7).
    const CCustomSplitBean& GetCell(int row, int column) const;
    // Whether a layout has loaded since construction: only then is there something to store.
    bool HasLayout() const { return m_bLoaded; }
    bool HasSelection() const { return m_bSelection; }
    // first row, first column, last row, last column.
    QRect GetSelection() const;
    // Windows of the open layout inside rows x columns: single cells plus joined rectangles.
    int CountWindows() const;

Q_SIGNALS:
    void ChangeSplitNumSigs(VY_INT id, VY_INT windowCount);
    void sendNameRowCol(VY_INT previousId, QString previousName, QString name, VY_INT rows);

public Q_SLOTS:
    // Loads the layout whose id the record holds; a failure keeps the open layout and posts the
    // result's text. The load's result, kFailed for a layout that cannot be shown.
    int OnGetConfigSlots();
    void OnChangeNameSlots(const QString& name);
    void OnChangeRowsColSlots(int n);
    void OnMergeSlots();
    void OnCancelMergeSlots();
    // Stores the open layout: the service's result, kFailed with no layout loaded.
    int OnSaveConfigSlots();
    // Stores the open layout and writes the "config.ini" keys: kOk, the store's or the listing's
    // result (nothing written), or kErrSettings.
    int OnSureConfigSlots();
    // Stores the open layout and opens another. A failed store or load keeps the open layout.
    int OnSetSplitInfoSlots(VY_INT id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CCustomSplitBean& Cell(int row, int column) { return m_oCells[static_cast<size_t>(row * kSide + column)]; }
    // Join (true) or Cancel (false) on the recorded selection.
    void ApplySelection(bool join);
    // Every cell of the array that carries the number becomes a window of its own.
    void Dissolve(int number);
    // The lowest number no cell of the array carries; -1 when all are taken.
    int FreeNumber() const;
    void ClearMarks();
    int CellIndex(double position, double cellSize) const;
    // Cells of the joined window inside the grid, in cell units.
    QRect WindowCells(int number) const;
    void DrawWindowBorders(QPainter& painter) const;
    void DrawBorderLine(QPainter& painter, double x1, double y1, double x2, double y2) const;
    int WriteSlotKeys(const std::list<CCustomSplitInfo>& layouts) const;
    static void PostFailure(int result);

    CCustomSplitInfo m_oInfo;
    std::array<CCustomSplitBean, kCells> m_oCells;
    double m_dCellWidth = 1.0;
    double m_dCellHeight = 1.0;
    int m_nDrag = 0;
    QPoint m_oPress;
    QPoint m_oCurrent;
    int m_nFirstRow = 0;
    int m_nFirstColumn = 0;
    int m_nLastRow = 0;
    int m_nLastColumn = 0;
    // A release outside the grid records no rectangle; Join and Cancel then change nothing.
    bool m_bSelection = true;
    bool m_bLoaded = false;
};
