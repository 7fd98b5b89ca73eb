#pragma once

#include "gui/playback/file_item_bean.h"

#include <QList>
#include <QString>
#include <QVariant>

// One row of the recording list: a camera row (item kind 1) or a recording row (kind 0) under it.
// A node owns its children and deletes its whole subtree when it goes; the model owns the invisible
// root. Apart from the root, nodes are made by FileTreeModel::AddNode from a pattern node.
class FileTreeNode
{
public:
    // The node does not add itself to the parent's children.
    explicit FileTreeNode(FileTreeNode* parent);
    ~FileTreeNode();

    FileTreeNode(const FileTreeNode&) = delete;
    FileTreeNode& operator=(const FileTreeNode&) = delete;

    void AppendChild(FileTreeNode* child);
    void PrependChild(FileTreeNode* child);
    // Takes the first occurrence out of the children and deletes it; a node that is not a child is
    // left alone, since whoever holds it still owns it.
    void RemoveChild(FileTreeNode* child);
    // Null when row is not a child position.
    FileTreeNode* Child(int row) const;
    int ChildCount() const { return m_oChildren.size(); }
    bool HasChildren() const { return !m_oChildren.isEmpty(); }
    FileTreeNode* GetParent() const { return m_pParent; }
    // Position among the parent's children; 0 for the root.
    int Row() const;

    CFileItemBean& GetItem() { return m_oItem; }
    const CFileItemBean& GetItem() const { return m_oItem; }
    void SetItem(const CFileItemBean& item) { m_oItem = item; }
    bool IsCamera() const { return m_oItem.m_nType != 0; }

    // Mirrors the view's expanded state; kept by the view.
    void SetExpanded(bool expanded) { m_bExpanded = expanded; }
    bool IsExpanded() const { return m_bExpanded; }
    void SetChecked(bool checked) { m_bChecked = checked; }
    bool IsChecked() const { return m_bChecked; }
    // 0 while the mouse was last over the row's download cell, -1 otherwise.
    void SetDownloadHover(int hover) { m_nDownloadHover = hover; }
    int GetDownloadHover() const { return m_nDownloadHover; }

    // The row's text in a column: the camera's name, or a recording's start, duration and type.
    QVariant GetColumnData(int column) const;

    // "hh:mm:ss" of end - begin; hours may take more than two digits, a negative span gives zero.
    static QString DurationText(int begin, int end);
    // "Alarm" for any alarm bit (0x01, 0x04, 0x08, 0x10), else "VCA" for 0x40, else "General".
    static QString RecordTypeText(int type);

private:
    FileTreeNode* m_pParent;
    QList<FileTreeNode*> m_oChildren;
    CFileItemBean m_oItem;
    bool m_bExpanded = false;
    bool m_bChecked = false;
    int m_nDownloadHover = -1;
};
