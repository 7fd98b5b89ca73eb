#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

// The smart-search area editor over the selected playback pane: a still picture of the pane under
// a grid of 22 columns by 18 rows. A click inverts a cell; a drag gives the whole rectangle of cells
// between press and release the press cell's new value. The marks stay for the widget's life.
class CSmartSearchWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRows = 18;
    static constexpr int kColumns = 22;
    static constexpr int kCells = kRows * kColumns;

    explicit CSmartSearchWidget(QWidget* parent = nullptr);
    ~CSmartSearchWidget() override;

    // Loads the background from a snapshot file and deletes the file, read or not; an empty path
    // keeps the picture. 0, or kErrNoFile when the path was empty.
    int SetSnapshotFile(const QString& path);
    // The kCells cells, row by row (cell (r, c) is element r * kColumns + c); true is marked. Valid
    // for the widget's life.
    bool* GetAreaData() { return m_bArea; }
    const bool* GetAreaData() const { return m_bArea; }
    bool IsAreaEmpty() const;
    bool HasPicture() const { return !m_oLoaded.isNull(); }

    static constexpr int kErrNoFile = 2;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Row and column of a point by the cell size of the last paint, truncated toward zero.
    int RowAt(const QPoint& point) const;
    int ColumnAt(const QPoint& point) const;
    static bool InGrid(int row, int column);
    void Rescale();

    QPixmap m_oDisplayed;
    QPixmap m_oLoaded;
    bool m_bArea[kCells] = {};
    double m_dCellWidth = 1.0;
    double m_dCellHeight = 1.0;
    bool m_bDragging = false;
    QPoint m_oPressPos;
    QPoint m_oCurrentPos;
};
