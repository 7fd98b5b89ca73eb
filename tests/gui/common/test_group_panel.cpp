// The camera tree panel: its tree from the service, the coalesced refresh after events, the hidden
// panel, what a rebuild keeps, and a panel that goes while events are on their way.

#include "api/api_service.h"
#include "gui/common/group_panel_logic.h"
#include "gui/common/playing_registry.h"
#include "gui/common/search_edit.h"
#include "gui/common/search_edit_box.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "test_group_panel_env.h"

#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Lists the ids of a node's buttons as strings so they compare directly with a QStringList; a node
// without buttons gives an empty list.
QStringList Buttons(const TreeNode* node)
{
    QStringList ids;
    for (const TreeButton& button : node->m_oButtons) {
        ids.append(QString::number(button.id));
    }
    return ids;
}

// Update is called from a separate thread, and that thread is joined before returning. The tests
// then call DrainEvents before looking at the timer or the tree.
void PostEvents(GroupPanel& panel, int type, int count)
{
    // As a subject would: from its own thread.
    std::thread notifier([&panel, type, count] {
        for (int i = 0; i < count; ++i) {
            // Each event gets a distinct second value, bit 40 with i in the low bits; for example,
            // i = 3 gives 1099511627779.
            panel.Update(CEventBean(type, 1LL << 40 | i, 0x7fffffff00LL, -1, -1));
        }
    });
    notifier.join();
}

// An ASSERT failure here only returns from this helper. Stopping the timer first keeps it from
// firing again later, and emitting timeout directly runs the rebuild at once instead of after
// kRefreshDelayMs.
void FireRefreshTimer(GroupPanel& panel)
{
    QTimer* timer = panel.GetRefreshTimer();
    ASSERT_TRUE(timer->isActive());
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout");
}

// Used as a NodeFilter, where true keeps the device: only online devices pass, and the group id is
// ignored.
bool RejectOffline(int /*groupId*/, const CDeviceBean* device)
{
    return GroupPanelLogic::IsOnline(device->m_nState);
}

}  // namespace

TEST_F(GroupPanelTest, BuildsTheTreeFromTheService)
{
    // Whatever the service calls group 0, the panel shows the translated default name.
    CGroupBean defaultGroup;
    // Group 0 is renamed in the service, yet the expected list still shows "Default Group" for id
    // 0, so the panel does not take that name from the service.
    ASSERT_EQ(Service()->GroupGetElement(0, defaultGroup), 0);
    defaultGroup.m_strName = "Aardvark";
    ASSERT_EQ(Service()->GroupModifyElement(defaultGroup), 0);

    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    std::list<CGroupBean> groups;
    ASSERT_EQ(Service()->GroupQueryElement(groups, 1), 0);
    QStringList expected;
    for (const CGroupBean& group : groups) {
        expected.append(group.m_nGroupId == 0 ? QStringLiteral("Default Group")
                                              : QString::fromStdString(group.m_strName));
    }
    EXPECT_EQ(GroupTexts(*panel), expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("Default Group")));

    // A group node's value is the bare group id; it has kind 0 and -1 in both device fields.
    const TreeNode* front = Node(*panel, QVariant(m_nFront));
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->ChildCount(), 5);
    EXPECT_EQ(front->GetIcon(), QStringLiteral(":/png/group.png"));
    EXPECT_EQ(front->GetBean().m_nKind, 0);
    EXPECT_EQ(front->GetBean().m_nOwnerDevice, -1);
    EXPECT_EQ(front->GetBean().m_nDeviceState, -1);
    EXPECT_EQ(Buttons(front), QStringList{QStringLiteral("100")});
    EXPECT_EQ(front->m_oHoverIcons, QStringList{QStringLiteral(":/png/menu-2.png")});

    // The camera in two groups: two nodes, the group id in the high half.
    const TreeNode* lobbyFront = Node(*panel, QVariant(Camera(m_nFront, m_nLobby)));
    // The same device under the other group is its own node with its own value.
    const TreeNode* lobbyBack = Node(*panel, QVariant(Camera(m_nBack, m_nLobby)));
    ASSERT_NE(lobbyFront, nullptr);
    ASSERT_NE(lobbyBack, nullptr);
    EXPECT_EQ(lobbyFront->GetBean().m_strText.toStdString(), "Lobby");
    EXPECT_EQ(lobbyFront->GetIcon(), QStringLiteral(":/png/camera_online.png"));
    EXPECT_EQ(lobbyFront->GetBean().m_nKind, 1);
    // A device state of 0 goes with the online icon and no overlay icons.
    EXPECT_EQ(lobbyFront->GetBean().m_nDeviceState, 0);
    EXPECT_TRUE(lobbyFront->m_oOverlayIcons.isEmpty());
    EXPECT_EQ(Buttons(lobbyFront), QStringList{QStringLiteral("101")});

    const TreeNode* dark = Node(*panel, QVariant(Camera(m_nBack, m_oChannels[3])));
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->GetIcon(), QStringLiteral(":/png/camera_offline.png"));
    // This is the fourth channel, which is offline; in live mode, dragging offline cameras is off.
    EXPECT_FALSE(GroupPanelLogic::IsOnline(dark->GetBean().m_nDeviceState));
    EXPECT_FALSE(panel->GetTreeView()->IsOfflineDragEnabled());

    std::list<unsigned long long> all;
    panel->GetAllCameras(all);
    // GetAllCameras yields seven values for the fixture's cameras.
    EXPECT_EQ(all.size(), 7U);

    panel->SelectFirstItem();
    // SelectFirstItem makes current the first group in the service's order.
    EXPECT_EQ(panel->GetModel()->GetCurrentValue(), QVariant(groups.front().m_nGroupId));

    // Buttons by mode, and a filter that leaves the offline camera out but keeps its group.
    const struct {
        int mode;
        GroupPanel::NodeFilter filter;
        QStringList group;
        QStringList camera;
        bool darkShown;
    } modes[] = {
        {0, nullptr, {}, {}, true},
        {2, nullptr, {QStringLiteral("100")}, {QStringLiteral("101")}, true},
        {3, RejectOffline, {}, {QStringLiteral("102")}, false},
    };
    // Each row re-initialises the same panel. Mode 0 gives no buttons; mode 2 gives button 100 on
    // groups and 101 on cameras; mode 3 gives only 102 on cameras. In mode 3 the filter also drops
    // the offline node while its group node stays.
    for (const auto& c : modes) {
        ASSERT_EQ(panel->InitPanel(false, c.mode, c.filter), 0);
        EXPECT_EQ(panel->GetMode(), c.mode);
        EXPECT_EQ(Buttons(Node(*panel, QVariant(m_nBack))), c.group) << c.mode;
        EXPECT_EQ(Buttons(Node(*panel, QVariant(Camera(m_nBack, m_nLobby)))), c.camera) << c.mode;
        EXPECT_EQ(Node(*panel, QVariant(Camera(m_nBack, m_oChannels[3]))) != nullptr, c.darkShown) << c.mode;
    }
}

TEST_F(GroupPanelTest, TenEventsGiveOneRebuildWhenTheTimerFires)
{
    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    // With the timer held, DrainEvents leaves it active, and the rebuild happens only at
    // FireRefreshTimer.
    HoldTimer(panel->GetRefreshTimer());
    // Each rebuild empties the model, so this spy counts rebuilds.
    QSignalSpy cleared(panel->GetModel(), &QAbstractItemModel::rowsAboutToBeRemoved);
    // Events the panel does not follow start nothing.
    PostEvents(*panel, 22, 3);
    DrainEvents();
    EXPECT_FALSE(panel->GetRefreshTimer()->isActive());
    EXPECT_FALSE(panel->IsRefreshPending());

    // The service's own group event, then ten device events: one burst.
    CGroupBean front;
    ASSERT_EQ(Service()->GroupGetElement(m_nFront, front), 0);
    front.m_strName = "Porch";
    ASSERT_EQ(Service()->GroupModifyElement(front), 0);
    // The group rename and ten type 0 events leave the timer running once, with no rebuild yet,
    // and the tree still reads "Front".
    PostEvents(*panel, 0, 10);
    DrainEvents();
    QTimer* timer = panel->GetRefreshTimer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), GroupPanel::kRefreshDelayMs);
    EXPECT_TRUE(panel->IsRefreshPending());
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(Node(*panel, QVariant(m_nFront))->GetBean().m_strText.toStdString(), "Front");

    // One rebuild picks up the rename. Draining afterwards neither restarts the timer nor clears
    // the model a second time.
    FireRefreshTimer(*panel);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(panel->IsRefreshPending());
    EXPECT_EQ(Node(*panel, QVariant(m_nFront))->GetBean().m_strText.toStdString(), "Porch");
    DrainEvents();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(cleared.count(), 1);
}

TEST_F(GroupPanelTest, AHiddenPanelIgnoresEventsAndRebuildsWhenShown)
{
    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    // While the panel is hidden, type 19 events start no timer and the tree keeps the old name.
    // Showing it rebuilds at once, without the timer.
    panel->hide();
    CGroupBean front;
    ASSERT_EQ(Service()->GroupGetElement(m_nFront, front), 0);
    front.m_strName = "Porch";
    ASSERT_EQ(Service()->GroupModifyElement(front), 0);
    PostEvents(*panel, 19, 4);
    DrainEvents();
    EXPECT_FALSE(panel->GetRefreshTimer()->isActive());
    EXPECT_EQ(Node(*panel, QVariant(m_nFront))->GetBean().m_strText.toStdString(), "Front");

    panel->show();
    EXPECT_EQ(Node(*panel, QVariant(m_nFront))->GetBean().m_strText.toStdString(), "Porch");
    EXPECT_FALSE(panel->GetRefreshTimer()->isActive());
}

TEST_F(GroupPanelTest, ARebuildKeepsChecksFilterCurrentNodeExpansionAndScroll)
{
    auto panel = MakePanel(GroupPanelLogic::kModeDownload, true);
    // The small height makes the tree scroll, which the scroll bar maximum above 1 confirms before
    // the position is saved.
    panel->resize(300, 140);
    TreeModel* model = panel->GetModel();
    TreeViewEx* view = panel->GetTreeView();
    const QVariant gate(Camera(m_nFront, m_oChannels[0]));
    const QVariant yard(Camera(m_nFront, m_oChannels[1]));
    // A check, the current node, a collapsed group and the scroll position are set up here, and
    // each must be the same after RefreshTree(false).
    ASSERT_TRUE(model->setData(Index(*panel, gate), Qt::Checked, Qt::CheckStateRole));
    view->setCurrentIndex(Index(*panel, yard));
    view->collapse(Index(*panel, QVariant(m_nBack)));
    ASSERT_GT(view->verticalScrollBar()->maximum(), 1);
    view->verticalScrollBar()->setValue(2);
    const int scroll = view->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);

    ASSERT_EQ(panel->RefreshTree(false), 0);
    QList<unsigned long long> checked;
    panel->GetCheckedCameras(checked);
    EXPECT_EQ(checked, QList<unsigned long long>{gate.toULongLong()});
    EXPECT_EQ(model->GetCurrentValue(), yard);
    EXPECT_TRUE(view->isExpanded(Index(*panel, QVariant(m_nFront))));
    EXPECT_FALSE(view->isExpanded(Index(*panel, QVariant(m_nBack))));
    EXPECT_EQ(view->verticalScrollBar()->value(), scroll);

    // The filter stays applied: only the recorder's cameras of the group remain.
    panel->GetSearchEdit()->GetEditBox()->setText(QStringLiteral("127.0.30.1"));
    const auto lobbyHidden = [&] {
        return view->isRowHidden(Index(*panel, QVariant(Camera(m_nFront, m_nLobby))).row(),
                                 Index(*panel, QVariant(m_nFront)));
    };
    ASSERT_TRUE(lobbyHidden());
    ASSERT_EQ(panel->RefreshTree(false), 0);
    EXPECT_TRUE(lobbyHidden());
    EXPECT_FALSE(view->isRowHidden(Index(*panel, gate).row(), Index(*panel, QVariant(m_nFront))));
    checked.clear();
    panel->GetCheckedCameras(checked);
    EXPECT_EQ(checked, QList<unsigned long long>{gate.toULongLong()});

    // Reset: the hint back, nothing filtered or checked.
    ASSERT_EQ(panel->RefreshTree(true), 0);
    checked.clear();
    panel->GetCheckedCameras(checked);
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_FALSE(lobbyHidden());
    EXPECT_NE(panel->GetSearchEdit()->GetEditBox()->text(), QStringLiteral("127.0.30.1"));

    // Checked cameras set from outside survive their own rebuild.
    ASSERT_EQ(panel->SetCheckedCameras({yard.toULongLong()}), 0);
    checked.clear();
    panel->GetCheckedCameras(checked);
    EXPECT_EQ(checked, QList<unsigned long long>{yard.toULongLong()});

    // Back to the start: the hint, every node expanded, nothing checked.
    panel->GetSearchEdit()->GetEditBox()->setText(QStringLiteral("127.0.30.1"));
    view->collapse(Index(*panel, QVariant(m_nFront)));
    // ResetPanel undoes the filter and the checks and expands the collapsed front group again.
    panel->ResetPanel();
    checked.clear();
    panel->GetCheckedCameras(checked);
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_FALSE(lobbyHidden());
    EXPECT_TRUE(view->isExpanded(Index(*panel, QVariant(m_nFront))));
}

TEST_F(GroupPanelTest, APanelDestroyedWithEventsOnTheirWayLeavesNothingBehind)
{
    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    // A hundred events are queued, and the panel is destroyed before any of them are drained.
    // Draining afterwards must not reach the destroyed panel.
    PostEvents(*panel, 0, 50);
    PostEvents(*panel, 20, 50);
    panel.reset();
    DrainEvents();

    // The next panel follows its own events only.
    auto next = MakePanel(GroupPanelLogic::kModeLive);
    DrainEvents();
    EXPECT_FALSE(next->GetRefreshTimer()->isActive());
    PostEvents(*next, 20, 1);
    DrainEvents();
    EXPECT_TRUE(next->GetRefreshTimer()->isActive());
}

TEST_F(GroupPanelTest, PlayingMarksFollowTheLivePanesInTheLiveModeOnly)
{
    // The registry is emptied at the start and at the end so that entries from other tests do not
    // change the marks.
    g_PlayingWnds.clear();
    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    // Once registered here, the panel changes its marks as UpdatePlayingWnd and RemovePlayingWnd
    // run, without a rebuild.
    g_PlayingPanels.append(panel.get());
    const QVariant lobby(Camera(m_nFront, m_nLobby));
    const QVariant dark(Camera(m_nBack, m_oChannels[3]));
    const auto marked = [&panel](const QVariant& value) {
        return Node(*panel, value)->m_oOverlayIcons.contains(QStringLiteral(":/png/playing_sign.png"));
    };
    // The panes' addresses identify the panes. The lobby camera stays marked until both of its
    // panes are removed.
    int paneA = 0;
    int paneB = 0;
    int paneC = 0;
    // The same camera in two panes; an offline camera a pane still shows carries the mark too.
    ASSERT_EQ(UpdatePlayingWnd(lobby.toULongLong(), &paneA), 0);
    ASSERT_EQ(UpdatePlayingWnd(lobby.toULongLong(), &paneB), 0);
    ASSERT_EQ(UpdatePlayingWnd(dark.toULongLong(), &paneC), 0);
    EXPECT_TRUE(marked(lobby));
    EXPECT_TRUE(marked(dark));
    EXPECT_FALSE(marked(QVariant(Camera(m_nBack, m_nLobby))));  // the same device under another group
    EXPECT_TRUE(GroupPanel::IsCameraPlaying(lobby.toULongLong()));

    ASSERT_EQ(RemovePlayingWnd(lobby.toULongLong(), &paneA), 0);
    EXPECT_TRUE(marked(lobby));
    // A rebuild marks from the registry.
    ASSERT_EQ(panel->RefreshTree(false), 0);
    EXPECT_TRUE(marked(lobby));
    EXPECT_TRUE(marked(dark));
    ASSERT_EQ(RemovePlayingWnd(lobby.toULongLong(), &paneB), 0);
    EXPECT_FALSE(marked(lobby));
    EXPECT_FALSE(GroupPanel::IsCameraPlaying(lobby.toULongLong()));

    // Other modes show no playing marks.
    ASSERT_EQ(panel->InitPanel(false, GroupPanelLogic::kModeWall, nullptr), 0);
    EXPECT_FALSE(marked(dark));
    g_PlayingWnds.clear();
}
