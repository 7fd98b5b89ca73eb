/*
 * Turns left and right presses on the device status table into fold requests and clearing of the
 * current row, then lets the base view select as usual. Moves and selection changes pass straight
 * through.
 */
#include "gui/devices/dev_status_table_view.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

DevStatusTableView::DevStatusTableView(QWidget* parent) : TableViewEx(parent) {}

DevStatusTableView::~DevStatusTableView() = default;

void DevStatusTableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->pos());
        // A press below the last row clears the current index and returns, so the base view makes
        // no selection from it.
        if (!index.isValid()) {
            if (selectionModel() != nullptr) {
                selectionModel()->clearCurrentIndex();
            }
            return;
        }
        viewport()->update();
        if (index.column() == 0 && event->pos().x() < kFoldAreaWidth) {
            Q_EMIT expand_row(index.row());
        }
    }
    TableViewEx::mousePressEvent(event);
}

void DevStatusTableView::mouseMoveEvent(QMouseEvent* event)
{
    TableViewEx::mouseMoveEvent(event);
}

void DevStatusTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
}
