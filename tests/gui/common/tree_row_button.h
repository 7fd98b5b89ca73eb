#pragma once

// Presses a button of a tree row with the mouse, as the panels draw them: buttons right-aligned from
// the row's right edge, 24 pixels apart. Button id 0 presses the row off its buttons. A menu that
// opens is handed to onMenu with its entries ("-" for a separator, " [off]" after a disabled entry)
// and closed; without onMenu no menu may open.

#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "support/vym_gui_env.h"

#include <QMenu>
#include <QModelIndex>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

inline void PressRowButton(TreeViewEx* view, const QModelIndex& index, TreeNode* node, int buttonId,
                           const std::function<void(QMenu*, const QStringList&)>& onMenu)
{
    ASSERT_TRUE(index.isValid());
    ASSERT_NE(node, nullptr);
    view->scrollTo(index);
    view->viewport()->repaint();
    int position = -1;
    for (int i = 0; i < node->m_oButtons.size(); ++i) {
        if (node->m_oButtons[i].id == buttonId) {
            position = i;
        }
    }
    const QRect cell = node->GetRect();
    const QPoint at(position < 0 ? cell.left() + 30 : cell.right() - 12 - 24 * position, cell.center().y());
    ASSERT_EQ(view->ButtonIdAt(index, at.x()), position < 0 ? 0 : buttonId);

    MenuWatch watch([&onMenu](QMenu* menu, const QStringList& entries) {
        menu->close();
        if (onMenu) {
            onMenu(menu, entries);
        }
    });
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(watch.Seen(), static_cast<bool>(onMenu));
}
