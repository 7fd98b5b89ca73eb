/*
 * Holds the task tree's parent and child links: a node keeps its children in order, deletes its
 * whole subtree when it is destroyed, and frees a child when removing it.
 */
#include "gui/playback/task_tree_node.h"

TaskTreeNode::TaskTreeNode(TaskTreeNode* parent, int rowKind) : m_pParent(parent), m_nRowKind(rowKind) {}

TaskTreeNode::~TaskTreeNode()
{
    qDeleteAll(m_oChildren);
}

void TaskTreeNode::AppendChild(TaskTreeNode* child)
{
    m_oChildren.append(child);
}

void TaskTreeNode::PrependChild(TaskTreeNode* child)
{
    m_oChildren.prepend(child);
}

bool TaskTreeNode::RemoveChild(TaskTreeNode* child)
{
    if (!m_oChildren.removeOne(child)) {
        return false;
    }
    delete child;
    return true;
}

TaskTreeNode* TaskTreeNode::Child(int row) const
{
    return row >= 0 && row < m_oChildren.size() ? m_oChildren.at(row) : nullptr;
}

int TaskTreeNode::Row() const
{
    // A linear search of the parent's list, so the cost grows with the number of siblings.
    return m_pParent != nullptr ? m_pParent->m_oChildren.indexOf(const_cast<TaskTreeNode*>(this)) : 0;
}
