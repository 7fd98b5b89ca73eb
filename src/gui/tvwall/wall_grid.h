#pragma once

#include <QFrame>
#include <QLine>
#include <QList>
#include <QRect>

// The framed centre of a wall pane. Over a spliced screen it draws dotted lines where the monitors
// of the block meet. The style sheet addresses it by its class (".WallGrid").
class WallGrid : public QFrame
{
    Q_OBJECT

public:
    explicit WallGrid(QWidget* parent = nullptr);

    // Counts below 1 count as 1.
    void SetCounts(int columns, int rows);
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }

    // The lines over r: verticals first, then horizontals; none for 1 x 1.
    static QList<QLine> Lines(const QRect& r, int columns, int rows);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nColumns = 1;
    int m_nRows = 1;
};
