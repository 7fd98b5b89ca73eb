/*
 * Holds the parent/child links of tree rows. A node owns the children it lists, deletes them with
 * itself, and answers row positions and display text from that list.
 */
#include "gui/common/tree_node.h"

TreeNode::TreeNode(TreeNode* parent) : m_pParent(parent) {}

TreeNode::~TreeNode()
{
    qDeleteAll(m_oChildren);
}

void TreeNode::AppendChild(TreeNode* child)
{
    // Null children are never stored, so Child and the destructor never meet a null entry.
    if (child != nullptr) {
        m_oChildren.append(child);
    }
}

void TreeNode::RemoveChild(TreeNode* child)
{
    const int row = m_oChildren.indexOf(child);
    if (row >= 0) {
        // The child leaves the list before it is deleted, so the list never holds a dangling
        // pointer. A child that is not listed is neither removed nor deleted.
        m_oChildren.removeAt(row);
        delete child;
    }
}

TreeNode* TreeNode::Child(int row) const
{
    return row >= 0 && row < m_oChildren.size() ? m_oChildren.at(row) : nullptr;
}

int TreeNode::Row() const
{
    if (m_pParent == nullptr) {
        return 0;
    }
    // A node whose parent does not list it (a template) has no row of its own.
    return qMax(0, m_pParent->m_oChildren.indexOf(const_cast<TreeNode*>(this)));
}

QVariant TreeNode::Data(int column) const
{
    Q_UNUSED(column);
    return m_oBean.m_strText;
}
