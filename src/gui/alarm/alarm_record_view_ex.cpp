/*
 * Remembers where the preview icon was last drawn and turns mouse moves and presses over that icon
 * into a hover row, a pointing cursor and openPreviewSig. A left double click emits
 * hiddenAlarmList, and hiding the view emits hideViewSig before the base handling.
 */
#include "gui/alarm/alarm_record_view_ex.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

AlarmRecordViewEx::AlarmRecordViewEx(QWidget* parent) : TableViewEx(parent), m_oPreviewRects(kMaxRows)
{
    // Mouse tracking makes mouseMoveEvent run with no button held, so the cursor can change on
    // hover alone.
    setMouseTracking(true);
}

AlarmRecordViewEx::~AlarmRecordViewEx() = default;

void AlarmRecordViewEx::ResetPreviewRects()
{
    m_oPreviewRects.fill(QRect());
}

void AlarmRecordViewEx::SetPreviewRect(const QRect& cell, const QModelIndex& index)
{
    // Only one cell is remembered at a time: each call first clears all 300 slots, and a row at or
    // past 300 is then not recorded at all.
    ResetPreviewRects();
    if (index.isValid() && index.row() >= 0 && index.row() < kMaxRows) {
        m_oPreviewRects[index.row()] = cell;
    }
}

QRect AlarmRecordViewEx::GetPreviewRect(int row) const
{
    return row >= 0 && row < kMaxRows ? m_oPreviewRects.at(row) : QRect();
}

void AlarmRecordViewEx::mouseMoveEvent(QMouseEvent* event)
{
    // The plain view's handling: moving over empty space keeps the hovered row.
    QTableView::mouseMoveEvent(event);
    m_nHoverPreviewRow = -1;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        return;
    }
    if (index.column() != kPreviewColumn) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QRect cell = GetPreviewRect(index.row());
    const QPoint pos = event->pos();
    // The icon strip lies strictly inside the cell's left edge plus 16 pixels and strictly between
    // its top and bottom. With a left edge of 600, x from 601 to 615 counts.
    if (pos.x() > cell.left() && pos.x() < cell.left() + kIconWidth && pos.y() > cell.top() &&
        pos.y() < cell.bottom()) {
        m_nHoverPreviewRow = index.row();
        setCursor(Qt::PointingHandCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
    // Repaints the hovered cell so that its drawing follows the new hover state.
    viewport()->update(visualRect(index));
}

void AlarmRecordViewEx::mousePressEvent(QMouseEvent* event)
{
    TableViewEx::mousePressEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        if (selectionModel() != nullptr) {
            selectionModel()->clearCurrentIndex();
        }
        return;
    }
    if (index.column() == kPreviewColumn) {
        const QRect cell = GetPreviewRect(index.row());
        // A press tests only the horizontal strip, not the vertical bounds that the hover test
        // uses.
        if (event->pos().x() > cell.left() && event->pos().x() < cell.left() + kIconWidth) {
            Q_EMIT openPreviewSig(index.row());
        }
    }
}

void AlarmRecordViewEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        Q_EMIT hiddenAlarmList();
    }
    QTableView::mouseDoubleClickEvent(event);
}

void AlarmRecordViewEx::hideEvent(QHideEvent* event)
{
    Q_EMIT hideViewSig();
    TableViewEx::hideEvent(event);
}
