#pragma once

#include "gui/common/node_tree_model.h"

// Check boxes in column 0 of a NodeTreeModel: a check is carried down to the visible descendants and
// back up to the ancestors, and a row with visible children shows checked when all of them do. The
// model keeps each row's own check and says which rows its view hides and what state a row shows;
// hidden rows keep their state and do not count for their parent. Each changed row is announced once
// and each ancestor is brought in line once, after its children: re-checking a parent per child would
// read every sibling again for each. A model instantiates it explicitly where its node type is complete
// and declares that instantiation extern in its header.
template <class Node>
class CheckTreeModel : public NodeTreeModel<Node>
{
public:
    using NodeTreeModel<Node>::NodeTreeModel;

    // Whether every child whose row the view shows is checked; true without children, false for an
    // index without a node.
    bool AllVisibleChildrenChecked(const QModelIndex& index) const;

protected:
    // Whether the view hides the row; every child state the propagation reads asks this first.
    virtual bool IsRowHidden(int row, const QModelIndex& parent) const = 0;
    // The state the row shows; false for an index without a node.
    virtual bool IsShownChecked(const QModelIndex& index) const = 0;
    // Sets the row's own check; whether that changed it. Announces nothing.
    virtual bool SetOwnCheck(Node* node, bool checked) = 0;

    // Sets the row and its visible descendants that show another state, then brings the ancestors in
    // line; whether any row changed. Nothing for an index without a node.
    bool CheckSubtree(const QModelIndex& index, bool checked);
    // Brings the row's own check in line with its visible children, announcing a change; whether it
    // changed.
    bool UpdateRowCheck(const QModelIndex& index);
    // Brings the ancestors in line, nearest first, while they change.
    void UpdateParentChecks(const QModelIndex& index);
    void AnnounceRow(const QModelIndex& index) { Q_EMIT this->dataChanged(index, index); }

private:
    // shownBefore: the state the row showed.
    bool SetSubtreeChecked(const QModelIndex& index, Node* node, bool checked, bool shownBefore);
};

template <class Node>
bool CheckTreeModel<Node>::AllVisibleChildrenChecked(const QModelIndex& index) const
{
    const Node* node = this->NodeAt(index);
    if (node == nullptr) {
        return false;
    }
    for (int row = 0; row < node->ChildCount(); ++row) {
        if (!IsRowHidden(row, index) && !IsShownChecked(this->index(row, 0, index))) {
            return false;
        }
    }
    return true;
}

template <class Node>
bool CheckTreeModel<Node>::CheckSubtree(const QModelIndex& index, bool checked)
{
    Node* node = this->NodeAt(index);
    if (node == nullptr || !SetSubtreeChecked(index, node, checked, IsShownChecked(index))) {
        return false;
    }
    UpdateParentChecks(index);
    return true;
}

template <class Node>
bool CheckTreeModel<Node>::SetSubtreeChecked(const QModelIndex& index, Node* node, bool checked, bool shownBefore)
{
    const bool ownChanged = SetOwnCheck(node, checked);
    if (ownChanged) {
        AnnounceRow(index);
    }
    bool childChanged = false;
    for (int row = 0; row < node->ChildCount(); ++row) {
        if (IsRowHidden(row, index)) {
            continue;
        }
        const QModelIndex child = this->index(row, 0, index);
        const bool shown = IsShownChecked(child);
        if (shown != checked) {
            childChanged = SetSubtreeChecked(child, node->Child(row), checked, shown) || childChanged;
        }
    }
    // A row whose own check stayed but whose children moved shows another state: announce it too.
    if (!ownChanged && childChanged && shownBefore != checked) {
        AnnounceRow(index);
    }
    return ownChanged || childChanged;
}

template <class Node>
bool CheckTreeModel<Node>::UpdateRowCheck(const QModelIndex& index)
{
    Node* node = this->NodeAt(index);
    if (node == nullptr || !SetOwnCheck(node, AllVisibleChildrenChecked(index))) {
        return false;
    }
    AnnounceRow(index);
    return true;
}

template <class Node>
void CheckTreeModel<Node>::UpdateParentChecks(const QModelIndex& index)
{
    QModelIndex parentIndex = index.parent();
    while (parentIndex.isValid() && UpdateRowCheck(parentIndex)) {
        parentIndex = parentIndex.parent();
    }
}
