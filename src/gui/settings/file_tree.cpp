/*
 * The override never calls the base handler, so the view's own double-click actions do not run,
 * and a double click on empty space does nothing at all.
 */
#include "gui/settings/file_tree.h"

#include <QMouseEvent>

FileTree::FileTree(QWidget* parent) : QTreeView(parent) {}

void FileTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        Q_EMIT mouse_double_click(index);
    }
}
