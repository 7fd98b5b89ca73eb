#pragma once

#include "gui/common/tree_item_bean.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

// A row button: its id (0 stays free, it means "no button" in the view's reports) and its image.
struct TreeButton {
    int id = 0;
    QString image;

    bool operator==(const TreeButton& other) const { return id == other.id && image == other.image; }
};

// One row of a tree shown by TreeModel. A node owns its children and deletes its whole subtree when
// it goes; the model owns the invisible root. Apart from the root, nodes are made by TreeModel::AddNode
// from a template node the builder fills (usually one on the stack with a null parent).
class TreeNode
{
public:
    // The node does not add itself to the parent's children.
    explicit TreeNode(TreeNode* parent);
    ~TreeNode();

    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    void AppendChild(TreeNode* child);
    // Takes the first occurrence out of the children and deletes it.
    void RemoveChild(TreeNode* child);
    // Null when row is not a child position.
    TreeNode* Child(int row) const;
    int ChildCount() const { return m_oChildren.size(); }
    bool HasChildren() const { return !m_oChildren.isEmpty(); }
    // Position among the parent's children; 0 without a parent.
    int Row() const;
    TreeNode* GetParent() const { return m_pParent; }

    // The record's text, for any column.
    QVariant Data(int column) const;
    bool HasValue() const { return !m_oBean.m_oValue.isNull(); }
    CTreeItemBean& GetBean() { return m_oBean; }
    const CTreeItemBean& GetBean() const { return m_oBean; }
    void SetBean(const CTreeItemBean& bean) { m_oBean = bean; }

    void SetIcon(const QString& path) { m_strIcon = path; }
    const QString& GetIcon() const { return m_strIcon; }
    // Mirrors the view's expanded state; kept by the view.
    void SetExpanded(bool expanded) { m_bExpanded = expanded; }
    bool IsExpanded() const { return m_bExpanded; }
    // The cell of the row's last paint; the view maps mouse positions to buttons with it.
    void SetRect(const QRect& rect) { m_oRect = rect; }
    const QRect& GetRect() const { return m_oRect; }
    // Position of the button under the mouse, -1 for none.
    void SetHoveredButton(int position) { m_nHoveredButton = position; }
    int GetHoveredButton() const { return m_nHoveredButton; }

    // Filled by the builders directly. Buttons run from the row's right edge leftwards; the hover
    // image of button i is m_oHoverIcons[i]; the overlay icons are drawn over a camera row's icon.
    QList<TreeButton> m_oButtons;
    QStringList m_oHoverIcons;
    QStringList m_oOverlayIcons;

private:
    TreeNode* m_pParent;
    QList<TreeNode*> m_oChildren;
    CTreeItemBean m_oBean;
    bool m_bExpanded = false;
    QRect m_oRect;
    QString m_strIcon;
    int m_nHoveredButton = -1;
};
