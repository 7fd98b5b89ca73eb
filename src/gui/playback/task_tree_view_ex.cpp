/*
 * Extends the tree view so that each node's expanded flag follows the view's expand and collapse
 * signals. It also switches the cursor to a pointing hand over the right-hand action strip of rows
 * that have children. Model indexes are read as TaskTreeNode pointers through their internal
 * pointer. Presses pass to the base view after the strip check.
 */
#include "gui/playback/task_tree_view_ex.h"

#include "gui/playback/task_tree_node.h"

#include <QDebug>
#include <QMouseEvent>

namespace {

TaskTreeNode* NodeAt(const QModelIndex& index)
{
    // Invalid indexes, such as the root's, give null; valid ones carry their node as the internal
    // pointer.
    return index.isValid() ? static_cast<TaskTreeNode*>(index.internalPointer()) : nullptr;
}

}  // namespace

TaskTreeViewEx::TaskTreeViewEx(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setAlternatingRowColors(true);
    connect(this, &QTreeView::collapsed, this, &TaskTreeViewEx::on_collapsed);
    connect(this, &QTreeView::expanded, this, &TaskTreeViewEx::on_expanded);
}

TaskTreeViewEx::~TaskTreeViewEx() = default;

TaskTreeNode* TaskTreeViewEx::GetCurrentNode() const
{
    return NodeAt(currentIndex());
}

void TaskTreeViewEx::on_collapsed(const QModelIndex& index)
{
    if (TaskTreeNode* node = NodeAt(index)) {
        node->SetExpanded(false);
    }
}

void TaskTreeViewEx::on_expanded(const QModelIndex& index)
{
    if (TaskTreeNode* node = NodeAt(index)) {
        node->SetExpanded(true);
    }
}

bool TaskTreeViewEx::OverAction(const QModelIndex& index, int x) const
{
    const TaskTreeNode* node = NodeAt(index);
    // Only rows with children have the strip: x must lie in the last kActionWidth pixels of the
    // viewport, e.g. with a right edge at 499, x from 468 up.
    return node != nullptr && node->HasChildren() && x > viewport()->rect().right() - kActionWidth;
}

void TaskTreeViewEx::mousePressEvent(QMouseEvent* event)
{
    if (OverAction(indexAt(event->pos()), event->pos().x())) {
        qDebug() << "Click";
    }
    QTreeView::mousePressEvent(event);
}

void TaskTreeViewEx::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        // Outside any row the cursor is left as it was.
        setCursor(OverAction(index, event->pos().x()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QTreeView::mouseMoveEvent(event);
}
