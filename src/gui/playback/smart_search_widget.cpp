/*
 * Edits a 22 by 18 grid of marked cells painted over a snapshot scaled to the widget. A press
 * flips the cell under the pointer, and a left-button move draws a dotted rubber band. A release
 * fills every cell between the press and release cells with the press cell's value. Each paint
 * recomputes the cell size that the mouse handlers later use to turn points into cells.
 */
#include "gui/playback/smart_search_widget.h"

#include "gui/common/vy_palette.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CSmartSearchWidget::CSmartSearchWidget(QWidget* parent) : QWidget(parent) {}

CSmartSearchWidget::~CSmartSearchWidget() = default;

int CSmartSearchWidget::SetSnapshotFile(const QString& path)
{
    int result = kErrNoFile;
    if (!path.isEmpty()) {
        // The background fills only once a path is given.
        setAutoFillBackground(true);
        m_oLoaded.load(path);
        // The snapshot was taken for this widget only: it goes whether it could be read or not.
        QFile::remove(path);
        // 0 is returned whether the file loaded or not; only an empty path is an error.
        result = 0;
    }
    // Runs for an empty path too, rescaling the picture already loaded.
    Rescale();
    return result;
}

bool CSmartSearchWidget::IsAreaEmpty() const
{
    return std::none_of(std::begin(m_bArea), std::end(m_bArea), [](bool marked) { return marked; });
}

int CSmartSearchWidget::RowAt(const QPoint& point) const
{
    // Before the first paint the cell size is 1.0, so a row equals the y pixel. Truncation toward
    // zero maps y -5 with a 20-pixel cell (-0.25) to row 0.
    return static_cast<int>(point.y() / m_dCellHeight);
}

int CSmartSearchWidget::ColumnAt(const QPoint& point) const
{
    return static_cast<int>(point.x() / m_dCellWidth);
}

bool CSmartSearchWidget::InGrid(int row, int column)
{
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
}

void CSmartSearchWidget::mousePressEvent(QMouseEvent* event)
{
    m_oPressPos = event->pos();
    const int row = RowAt(m_oPressPos);
    const int column = ColumnAt(m_oPressPos);
    if (InGrid(row, column)) {
        // Example: row 2, column 3 is element 2 * 22 + 3 = 47.
        bool& cell = m_bArea[row * kColumns + column];
        cell = !cell;
    }
    repaint();
}

void CSmartSearchWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    // Only a move with the left button sets the flag, so a plain click never draws the rubber
    // band.
    m_bDragging = true;
    m_oCurrentPos = event->pos();
    repaint();
}

void CSmartSearchWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const int r0 = RowAt(m_oPressPos);
    const int c0 = ColumnAt(m_oPressPos);
    const int r1 = RowAt(event->pos());
    const int c1 = ColumnAt(event->pos());
    // A release outside the grid keeps only what the press did.
    if (InGrid(r0, c0) && InGrid(r1, c1)) {
        // The press already flipped this cell, so the rectangle takes the new value. A press on
        // unmarked (1,1) and a release at (3,4) mark rows 1 to 3, columns 1 to 4: 12 cells.
        const bool value = m_bArea[r0 * kColumns + c0];
        for (int r = std::min(r0, r1); r <= std::max(r0, r1); ++r) {
            for (int c = std::min(c0, c1); c <= std::max(c0, c1); ++c) {
                m_bArea[r * kColumns + c] = value;
            }
        }
    }
    // The positions and flag are cleared, so the next paint draws no rubber band.
    m_oPressPos = QPoint();
    m_oCurrentPos = QPoint();
    m_bDragging = false;
    repaint();
}

void CSmartSearchWidget::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_oDisplayed);

        // Example: a 440 by 360 widget gives 20 by 20 cells.
        m_dCellWidth = width() / static_cast<double>(kColumns);
        m_dCellHeight = height() / static_cast<double>(kRows);

        // The last lines sit one pixel in, so that they stay inside the widget.
        painter.setPen(QPen(VyPalette::kSmartSearch1, 1, Qt::SolidLine));
        for (int i = 0; i <= kRows; ++i) {
            // In a 360-high widget, the bottom line sits at y 359 instead of 360.
            const int y = static_cast<int>(i == kRows ? i * m_dCellHeight - 1 : i * m_dCellHeight);
            painter.drawLine(0, y, width(), y);
        }
        for (int j = 0; j <= kColumns; ++j) {
            const int x = static_cast<int>(j == kColumns ? j * m_dCellWidth - 1 : j * m_dCellWidth);
            painter.drawLine(x, 0, x, height());
        }

        // One pixel is added before truncating, so fills at fractional sizes overlap instead of
        // leaving gaps: a 20.5 cell is filled 21 wide.
        const int cellWidth = static_cast<int>(m_dCellWidth + 1);
        const int cellHeight = static_cast<int>(m_dCellHeight + 1);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                if (m_bArea[r * kColumns + c]) {
                    painter.fillRect(static_cast<int>(c * m_dCellWidth), static_cast<int>(r * m_dCellHeight), cellWidth,
                                     cellHeight, VyPalette::kSmartSearch2);
                }
            }
        }

        if (m_bDragging) {
            painter.setPen(QPen(VyPalette::kSmartSearch3, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            // The rubber band follows raw pointer pixels and is not snapped to cells.
            painter.drawRect(QRect(m_oPressPos, m_oCurrentPos));
        }
    }
    QWidget::paintEvent(event);
}

void CSmartSearchWidget::resizeEvent(QResizeEvent* /*event*/)
{
    Rescale();
}

void CSmartSearchWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void CSmartSearchWidget::Rescale()
{
    // The picture is stretched to the exact widget size, ignoring its aspect ratio; no picture
    // gives an empty pixmap.
    m_oDisplayed =
        m_oLoaded.isNull() ? QPixmap() : m_oLoaded.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
