/*
 * Draws dotted seam lines over the frame for a columns x rows monitor block. SetCounts stores the
 * clamped counts and schedules a repaint. paintEvent paints the frame first, then the lines that
 * the static Lines computes for the widget's rect.
 */
#include "gui/tvwall/wall_grid.h"

#include <QPainter>
#include <QPen>

WallGrid::WallGrid(QWidget* parent) : QFrame(parent) {}

void WallGrid::SetCounts(int columns, int rows)
{
    m_nColumns = qMax(1, columns);
    m_nRows = qMax(1, rows);
    update();
}

QList<QLine> WallGrid::Lines(const QRect& r, int columns, int rows)
{
    columns = qMax(1, columns);
    rows = qMax(1, rows);
    QList<QLine> lines;
    if (columns <= 1 && rows <= 1) {
        return lines;
    }
    for (int i = 1; i < columns; ++i) {
        // Integer division drops the remainder, so the steps stay equal. For example, width 100
        // with 3 columns gives a step of 33, so the lines fall at x 33 and 66.
        const int x = (r.width() / columns) * i;
        lines.append(QLine(x, r.top(), x, r.bottom()));
    }
    for (int j = 1; j < rows; ++j) {
        const int y = (r.height() / rows) * j;
        lines.append(QLine(r.left(), y, r.right(), y));
    }
    return lines;
}

void WallGrid::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QList<QLine> lines = Lines(rect(), m_nColumns, m_nRows);
    if (lines.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
    painter.drawLines(lines.toVector());
}
