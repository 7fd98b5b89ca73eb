/*
 * A left double click on a row emits editCurrentGroup with that row's index before the base view
 * handles it; other buttons go straight to the base view.
 */
#include "gui/devices/dev_manage_group_view_ex.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

DevManageGroupViewEx::DevManageGroupViewEx(QWidget* parent) : TableViewEx(parent)
{
    setShowGrid(false);
}

DevManageGroupViewEx::~DevManageGroupViewEx() = default;

void DevManageGroupViewEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->pos());
        // On empty space the current index is cleared without changing the selection, and the base
        // view never sees the click.
        if (!index.isValid()) {
            if (selectionModel() != nullptr) {
                selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            }
            return;
        }
        Q_EMIT editCurrentGroup(index);
    }
    TableViewEx::mouseDoubleClickEvent(event);
}
