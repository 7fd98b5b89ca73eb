// The tree's row record and node: equality over every field, child access, ownership of subtrees, and
// the copies a model makes of a template.

#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"

#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

TEST(TreeItemBean, RecordsDifferingInAnyOneFieldAreUnequal)
{
    // A default record equals another default one and holds the int -1 as its value.
    const CTreeItemBean plain;
    EXPECT_EQ(plain, CTreeItemBean());
    EXPECT_EQ(plain.m_oValue, QVariant(-1));
    EXPECT_EQ(plain.m_oValue.userType(), QMetaType::Int);

    const struct {
        const char* field;
        std::function<void(CTreeItemBean&)> change;
    } cases[] = {
        {"value", [](CTreeItemBean& b) { b.m_oValue = 7; }},
        {"text", [](CTreeItemBean& b) { b.m_strText = QStringLiteral("Gate"); }},
        {"owner device", [](CTreeItemBean& b) { b.m_nOwnerDevice = 3; }},
        {"device state", [](CTreeItemBean& b) { b.m_nDeviceState = 0; }},
        {"spare number", [](CTreeItemBean& b) { b.m_nSpare = 1; }},
        {"caption list", [](CTreeItemBean& b) { b.m_oCaptions << QStringLiteral("Main Stream(H.264)"); }},
        {"kind", [](CTreeItemBean& b) { b.m_nKind = CTreeItemBean::kKindCamera; }},
    };
    // Each row changes one field from its default. Inequality is checked both ways, since != and
    // == are separate operators.
    for (const auto& c : cases) {
        CTreeItemBean changed;
        c.change(changed);
        EXPECT_NE(changed, plain) << c.field;
        EXPECT_FALSE(changed == plain) << c.field;

        // Copy and assignment carry the field.
        const CTreeItemBean copy(changed);
        // Copy construction and assignment must each carry the changed field, or the copy would
        // compare equal to plain.
        EXPECT_EQ(copy, changed) << c.field;
        CTreeItemBean assigned;
        assigned = changed;
        EXPECT_EQ(assigned, changed) << c.field;
    }
}

TEST(TreeNode, ChildOutsideTheChildrenIsNullAndRowsCountFromZero)
{
    // A node with no parent is row 0 and has no children, so Child(0) is null.
    TreeNode root(nullptr);
    EXPECT_EQ(root.Row(), 0);
    EXPECT_EQ(root.Child(0), nullptr);
    EXPECT_FALSE(root.HasChildren());
    for (int i = 0; i < 3; ++i) {
        root.AppendChild(new TreeNode(&root));
    }
    ASSERT_EQ(root.ChildCount(), 3);
    EXPECT_TRUE(root.HasChildren());
    // One before the first child and one past the last both give null rather than going out of
    // range.
    EXPECT_EQ(root.Child(-1), nullptr);
    EXPECT_EQ(root.Child(root.ChildCount()), nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(root.Child(i), nullptr);
        EXPECT_EQ(root.Child(i)->Row(), i);
        EXPECT_EQ(root.Child(i)->GetParent(), &root);
    }
    // A template node (a parent that does not list it) and a fresh node.
    const TreeNode loose(&root);
    // loose names root as parent but is not in root's children, so Row gives 0. The view-side
    // state is at its defaults: no hovered button (-1), a null rect and not expanded.
    EXPECT_EQ(loose.Row(), 0);
    EXPECT_EQ(loose.GetBean(), CTreeItemBean());
    EXPECT_EQ(loose.GetHoveredButton(), -1);
    EXPECT_TRUE(loose.GetRect().isNull());
    EXPECT_FALSE(loose.IsExpanded());
}

// Run under AddressSanitizer (build-asan): a node deleted twice or left over fails there.
TEST(TreeNode, SubtreeIsDeletedExactlyOnce)
{
    // The root is built as three children, each with two grandchildren, each with one
    // great-grandchild. Sixteen nodes in all hang off a root owned by unique_ptr.
    auto root = std::make_unique<TreeNode>(nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* child = new TreeNode(root.get());
        root->AppendChild(child);
        for (int j = 0; j < 2; ++j) {
            auto* grandchild = new TreeNode(child);
            child->AppendChild(grandchild);
            grandchild->AppendChild(new TreeNode(grandchild));
        }
    }
    TreeNode* middle = root->Child(1);
    // RemoveChild deletes the middle child with its subtree. middle dangles after this line and
    // must not be used.
    root->RemoveChild(middle);
    ASSERT_EQ(root->ChildCount(), 2);
    // The former third child renumbers to row 1.
    EXPECT_EQ(root->Child(1)->Row(), 1);

    // A node that is not a child is neither taken out nor deleted.
    TreeNode stranger(nullptr);
    // stranger lives on the stack, so deleting it here would show under the sanitizer.
    root->RemoveChild(&stranger);
    root->RemoveChild(nullptr);
    EXPECT_EQ(root->ChildCount(), 2);

    // Resetting the root deletes the two remaining subtrees. The sanitizer reports any node freed
    // twice or left behind.
    root.reset();
}

TEST(TreeNode, ModelCopiesTheTemplateWithItsOwnLists)
{
    QTreeView view;
    TreeModel model(&view, false);
    // The template has no parent and is never put in the model. AddNode builds its own node from
    // it.
    TreeNode templateNode(nullptr);
    templateNode.GetBean().m_oValue = 4;
    templateNode.GetBean().m_strText = QStringLiteral("Front");
    templateNode.SetIcon(QStringLiteral(":/png/group.png"));
    templateNode.m_oButtons << TreeButton{100, QStringLiteral(":/png/menu.png")};
    templateNode.m_oHoverIcons << QStringLiteral(":/png/menu-2.png");
    templateNode.m_oOverlayIcons << QStringLiteral(":/png/cloud_sign.png");
    // What the view and the delegate keep is not copied.
    templateNode.SetExpanded(true);
    // Expansion, rect and hovered button are set here only to show that the copy starts with
    // defaults.
    templateNode.SetRect(QRect(0, 0, 10, 10));
    templateNode.SetHoveredButton(0);

    // A null parent places the new node under the model's root.
    TreeNode* node = model.AddNode(&templateNode, nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetParent(), model.GetRoot());
    EXPECT_EQ(node->GetBean(), templateNode.GetBean());
    EXPECT_EQ(node->GetIcon(), templateNode.GetIcon());
    EXPECT_EQ(node->m_oButtons, templateNode.m_oButtons);
    EXPECT_EQ(node->m_oHoverIcons, templateNode.m_oHoverIcons);
    EXPECT_EQ(node->m_oOverlayIcons, templateNode.m_oOverlayIcons);
    EXPECT_FALSE(node->IsExpanded());
    EXPECT_TRUE(node->GetRect().isNull());
    EXPECT_EQ(node->GetHoveredButton(), -1);

    // The copy's lists are edited, and the template's are checked untouched, so the lists are not
    // shared.
    node->m_oOverlayIcons << TreeModel::kPlayingMark;
    node->m_oButtons.clear();
    node->m_oHoverIcons.clear();
    EXPECT_EQ(templateNode.m_oOverlayIcons, QStringList() << QStringLiteral(":/png/cloud_sign.png"));
    EXPECT_EQ(templateNode.m_oButtons.size(), 1);
    EXPECT_EQ(templateNode.m_oHoverIcons.size(), 1);

    // A second copy nests under the first, and a null template adds nothing and returns null.
    TreeNode* child = model.AddNode(&templateNode, node);
    EXPECT_EQ(child->GetParent(), node);
    EXPECT_EQ(node->Child(0), child);
    EXPECT_EQ(model.AddNode(nullptr, node), nullptr);
    EXPECT_EQ(node->ChildCount(), 1);
}
