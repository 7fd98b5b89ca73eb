#pragma once

#include <QAbstractItemModel>

// The index plumbing of a tree model over parent-owned nodes: each index carries its node, the
// root stays out of sight. Node gives Child(row), ChildCount(), Row() and GetParent(); the model
// gives its root. A model instantiates it explicitly where its node type is complete and declares
// that instantiation extern in its header.
template <class Node>
class NodeTreeModel : public QAbstractItemModel
{
public:
    using QAbstractItemModel::QAbstractItemModel;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Only announces the rows; the models add their nodes themselves.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // False, removing nothing, for a range that is not wholly among the parent's children.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

protected:
    virtual Node* RootNode() const = 0;

    // The node of one of this model's indexes; null otherwise.
    Node* NodeAt(const QModelIndex& index) const;
};

template <class Node>
QModelIndex NodeTreeModel<Node>::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent)) {
        return QModelIndex();
    }
    const Node* node = parent.isValid() ? NodeAt(parent) : RootNode();
    Node* child = node != nullptr ? node->Child(row) : nullptr;
    return child != nullptr ? createIndex(row, column, child) : QModelIndex();
}

template <class Node>
QModelIndex NodeTreeModel<Node>::parent(const QModelIndex& index) const
{
    const Node* node = NodeAt(index);
    if (node == nullptr) {
        return QModelIndex();
    }
    Node* up = node->GetParent();
    if (up == nullptr || up == RootNode()) {
        return QModelIndex();
    }
    return createIndex(up->Row(), 0, up);
}

template <class Node>
int NodeTreeModel<Node>::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0) {
        return 0;
    }
    const Node* node = parent.isValid() ? NodeAt(parent) : RootNode();
    return node != nullptr ? node->ChildCount() : 0;
}

template <class Node>
bool NodeTreeModel<Node>::insertRows(int row, int count, const QModelIndex& parent)
{
    if (row < 0 || count <= 0 || (parent.isValid() && NodeAt(parent) == nullptr) || row > rowCount(parent)) {
        return false;
    }
    beginInsertRows(parent, row, row + count - 1);
    endInsertRows();
    return true;
}

template <class Node>
bool NodeTreeModel<Node>::removeRows(int row, int count, const QModelIndex& parent)
{
    Node* node = parent.isValid() ? NodeAt(parent) : RootNode();
    // rowCount: a parent beyond column 0 has no rows.
    if (node == nullptr || row < 0 || count <= 0 || row > rowCount(parent) - count) {
        return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        node->RemoveChild(node->Child(row));
    }
    endRemoveRows();
    return true;
}

template <class Node>
Node* NodeTreeModel<Node>::NodeAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this) {
        return nullptr;
    }
    return static_cast<Node*>(index.internalPointer());
}
