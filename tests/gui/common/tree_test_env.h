/*
 * Gives each test a fresh TreeViewEx and TreeModel without starting the service. Group and Camera
 * fill a temporary TreeNode and pass it to AddNode, and the test uses the node pointer AddNode
 * returns. IndexOf maps a node back to its index for the hidden-row and check-state queries. The
 * node's button and hover-icon lists are taken from the fixture's fields at the moment of each
 * call, so tests set those fields before adding nodes.
 */
#pragma once

// A tree as the panels build it, without the service: groups with int ids and cameras with their
// unsigned 64-bit ids, in a TreeViewEx shown offscreen with a TreeModel.

#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QString>

#include <memory>

// The group id fills the high 32 bits and the device id the low 32. For example, group 2 and
// device 7 give (2 << 32) | 7 = 8589934599. A negative device id is cast to unsigned int first, so
// it stays within the low 32 bits.
inline unsigned long long CameraId(int groupId, int deviceId)
{
    return (static_cast<unsigned long long>(groupId) << 32) | static_cast<unsigned int>(deviceId);
}

class TreeTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }

    void SetUp() override
    {
        GuiTest::SetUp();
        m_pView = std::make_unique<TreeViewEx>();
        m_pModel = std::make_unique<TreeModel>(m_pView.get(), false);
        m_pView->setModel(m_pModel.get());
    }

    // The model must stay alive until the view is gone, so the order of these resets matters.
    void TearDown() override
    {
        // The view first: it lets go of the model before the model goes.
        m_pView.reset();
        m_pModel.reset();
        GuiTest::TearDown();
    }

    TreeNode* Group(const QString& name, int id, TreeNode* parent = nullptr)
    {
        // A temporary template on the stack. Callers use only the pointer that AddNode returns.
        TreeNode node(nullptr);
        node.GetBean().m_oValue = id;
        node.GetBean().m_strText = name;
        node.GetBean().m_nKind = CTreeItemBean::kKindGroup;
        node.SetIcon(QStringLiteral(":/png/group.png"));
        node.m_oButtons = m_oGroupButtons;
        return m_pModel->AddNode(&node, parent);
    }

    TreeNode* Camera(TreeNode* group, const QString& name, int deviceId, int state = 0)
    {
        TreeNode node(nullptr);
        // The camera's id is built from the group's value read as an int, so the group must come
        // from Group.
        node.GetBean().m_oValue = CameraId(group->GetBean().m_oValue.toInt(), deviceId);
        node.GetBean().m_strText = name;
        node.GetBean().m_nDeviceState = state;
        node.GetBean().m_nKind = CTreeItemBean::kKindCamera;
        // The online or offline icon is chosen by IsOnlineState for the given state.
        node.SetIcon(CTreeItemBean::IsOnlineState(state) ? QStringLiteral(":/png/camera_online.png")
                                                         : QStringLiteral(":/png/camera_offline.png"));
        node.m_oButtons = m_oCameraButtons;
        node.m_oHoverIcons = m_oCameraHoverIcons;
        return m_pModel->AddNode(&node, group);
    }

    QModelIndex IndexOf(const TreeNode* node) const { return m_pModel->FindIndex(node); }

    bool Hidden(const TreeNode* node) const
    {
        const QModelIndex index = IndexOf(node);
        // The view asks about the row within its parent, so both come from the node's index.
        return m_pView->isRowHidden(index.row(), index.parent());
    }

    Qt::CheckState CheckOf(const TreeNode* node) const
    {
        // The check-state role's integer is cast back to Qt::CheckState.
        return static_cast<Qt::CheckState>(m_pModel->data(IndexOf(node), Qt::CheckStateRole).toInt());
    }

    QList<TreeButton> m_oGroupButtons;
    QList<TreeButton> m_oCameraButtons;
    QStringList m_oCameraHoverIcons;
    std::unique_ptr<TreeViewEx> m_pView;
    std::unique_ptr<TreeModel> m_pModel;
};
