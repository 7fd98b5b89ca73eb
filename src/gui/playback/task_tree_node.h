#pragma once

#include "gui/playback/task_item_bean.h"

#include <QList>

// A row of the batch task tree: under the invisible root a job (only its task id set in the record),
// under a job one target each. A node owns its children; constructing one with a parent does not
// add it there, the adder does.
class TaskTreeNode
{
public:
    explicit TaskTreeNode(TaskTreeNode* parent = nullptr, int rowKind = CTaskItemBean::kRecplanCopy);
    ~TaskTreeNode();
    TaskTreeNode(const TaskTreeNode&) = delete;
    TaskTreeNode& operator=(const TaskTreeNode&) = delete;

    void AppendChild(TaskTreeNode* child);
    void PrependChild(TaskTreeNode* child);
    // Takes the child out and deletes it with its subtree; false when it is not a child.
    bool RemoveChild(TaskTreeNode* child);
    // Null out of range.
    TaskTreeNode* Child(int row) const;
    int ChildCount() const { return m_oChildren.size(); }
    bool HasChildren() const { return !m_oChildren.isEmpty(); }
    // Position among the parent's children; 0 for the root.
    int Row() const;
    TaskTreeNode* Parent() const { return m_pParent; }
    const QList<TaskTreeNode*>& Children() const { return m_oChildren; }
    // Reorders the children (sorting); the node keeps owning them.
    void SetChildren(const QList<TaskTreeNode*>& children) { m_oChildren = children; }

    void SetExpanded(bool expanded) { m_bExpanded = expanded; }
    bool IsExpanded() const { return m_bExpanded; }
    int GetRowKind() const { return m_nRowKind; }
    void SetRowKind(int rowKind) { m_nRowKind = rowKind; }

    CTaskItemBean record;

private:
    TaskTreeNode* m_pParent;
    QList<TaskTreeNode*> m_oChildren;
    bool m_bExpanded = false;
    int m_nRowKind;
};
