/*
 * Makes the last column act as a button: a press there emits push_on_btn with the row, after the
 * base class has handled the press. Moving over that column shows a pointing-hand cursor.
 */
#include "gui/playback/rec_download_table_view.h"

#include <QMouseEvent>

RecDownloadTableView::RecDownloadTableView(QWidget* parent) : TableViewEx(parent)
{
    // Tracking delivers move events with no button held, so the cursor changes on hover.
    setMouseTracking(true);
}

RecDownloadTableView::~RecDownloadTableView() = default;

void RecDownloadTableView::mousePressEvent(QMouseEvent* event)
{
    // A press on the button also selects, so the checks follow it first.
    TableViewEx::mousePressEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && index.column() == kButtonColumn) {
        Q_EMIT push_on_btn(index.row());
    }
}

void RecDownloadTableView::mouseMoveEvent(QMouseEvent* event)
{
    TableViewEx::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->pos());
    setCursor(index.isValid() && index.column() == kButtonColumn ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
