/*
 * Unchecks every row of a checkable tree by a depth-first walk, and sets a tree so that its names
 * are never cut short.
 */
#include "gui/keyboard/keyboard_tree.h"

#include "gui/common/tree_model.h"

#include <QHeaderView>
#include <QTreeView>

namespace {

void UncheckBelow(TreeModel* model, const QModelIndex& parent)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // Only rows that are not already unchecked get setData, so rows left as they were report
        // no change.
        if (model->data(index, Qt::CheckStateRole).toInt() != Qt::Unchecked) {
            model->setData(index, Qt::Unchecked, Qt::CheckStateRole);
        }
        // Children are visited whatever their parent's state.
        UncheckBelow(model, index);
    }
}

}  // namespace

void KeyboardTree::UncheckAll(TreeModel* model)
{
    if (model != nullptr) {
        UncheckBelow(model, QModelIndex());
    }
}

void KeyboardTree::ShowWholeNames(QTreeView* tree)
{
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
