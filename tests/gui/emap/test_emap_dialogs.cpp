// The map dialog, the hot spot's alarm box, the relation tree and the camera tree beside the map,
// offscreen, on the real service.
#include "emap_edit_env.h"

#include "api/api_service.h"
#include "gui/common/search_edit.h"
#include "gui/common/search_edit_box.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/emap/map_alarm_dlg.h"
#include "gui/emap/map_chosen.h"
#include "gui/emap/map_relation.h"
#include "gui/emap/map_tree_wdt.h"
#include "records/api_data_alarm.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "support/vym_picture.h"
#include "ui_map_chosen.h"
#include "util/api_util.h"

#include <QDrag>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

class MapDialogsTest : public EmapEditTest
{
protected:
    void TearDown() override
    {
        // Each installed chooser holds a raw pointer to a test's local Chooser, so it is cleared
        // before the base tear-down and a later MapChosen cannot call through a pointer to a
        // destroyed object.
        MapChosen::SetFileChooser(nullptr);
        EmapEditTest::TearDown();
    }
};

// The chooser answers with this path (empty: cancelled) and counts its calls.
struct Chooser {
    QString answer;
    int calls = 0;
};

// Installs a chooser that also checks the caption and filter the dialog passes in. The Chooser
// must stay alive until TearDown clears the chooser again.
void UseChooser(Chooser* chooser)
{
    MapChosen::SetFileChooser([chooser](QWidget*, const QString& caption, const QString&, const QString& filter) {
        ++chooser->calls;
        EXPECT_EQ(caption, QStringLiteral("Choose Map"));
        EXPECT_EQ(filter, QStringLiteral("map file(*.jpg *.png *.bmp)"));
        return chooser->answer;
    });
}

// Walks one MapChosen through add mode, modify mode and add mode again. The chooser is replaced,
// so no real file dialog opens, and chosen records each selectedMap emission as (name, path).
TEST_F(MapDialogsTest, MapDialogChecksAndHandsOn)
{
    MapChosen dialog;
    QSignalSpy chosen(&dialog, &MapChosen::selectedMap);
    Ui::MapChosen* ui = dialog.GetUi();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("E-map Info"));
    EXPECT_EQ(dialog.size(), QSize(388, 190));
    EXPECT_TRUE(ui->mapPathEdit->isReadOnly());
    EXPECT_EQ(ui->mapNameEdit->maxLength(), 32);

    // Both empty: only the name message.
    dialog.SetAddMode();
    EXPECT_EQ(ui->okBtn->text(), QStringLiteral("Add"));
    // With both fields empty, the name is checked first and only its message pops up, with the
    // pop-up kind expected to be 0.
    ui->okBtn->click();
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("Please enter a map name.")});
    EXPECT_EQ(PopKinds(), QList<int>{0});
    ClearPops();
    ui->mapNameEdit->setText(QStringLiteral("Hall"));
    // With a name present, the missing path gives the second message. Neither refused attempt
    // emits selectedMap.
    ui->okBtn->click();
    EXPECT_EQ(PopTexts(), QStringList{QStringLiteral("Please select a map.")});
    ClearPops();
    EXPECT_EQ(chosen.count(), 0);

    // Blanks are a name; a chosen picture fills the path.
    Chooser chooser{QStringLiteral("/pictures/plan.png")};
    UseChooser(&chooser);
    // Three blanks pass the name check, so the check is on emptiness, not on trimmed text. The
    // chooser's answer lands in the read-only path edit.
    ui->mapNameEdit->setText(QStringLiteral("   "));
    ui->pathBtn->click();
    EXPECT_EQ(ui->mapPathEdit->text(), QStringLiteral("/pictures/plan.png"));
    ui->okBtn->click();
    // The emission carries the name untrimmed and the chosen path, and no pop-up is raised.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("   "));
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("/pictures/plan.png"));
    EXPECT_TRUE(PopTexts().isEmpty());

    // Modify mode: a cancelled choice keeps the stored path, OK hands on the stored values.
    dialog.SetModifyMode(QStringLiteral("Ground floor"), QStringLiteral("/map/1.png"));
    EXPECT_EQ(ui->okBtn->text(), QStringLiteral("OK"));
    // An empty answer makes the next chooser call act as a cancel. Calls reaching 2 shows that the
    // path button still asked the chooser.
    chooser.answer.clear();
    ui->pathBtn->click();
    EXPECT_EQ(chooser.calls, 2);
    EXPECT_EQ(ui->mapPathEdit->text(), QStringLiteral("/map/1.png"));
    // Two clicks give two more emissions, both with the values SetModifyMode stored, so a second
    // OK emits again.
    ui->okBtn->click();
    ui->okBtn->click();
    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(chosen.at(2).at(0).toString(), QStringLiteral("Ground floor"));
    EXPECT_EQ(chosen.at(2).at(1).toString(), QStringLiteral("/map/1.png"));

    // Add mode after a modify; Cancel hides without a word.
    dialog.SetAddMode();
    // Switching back to add mode empties both fields left over from modify mode.
    EXPECT_TRUE(ui->mapNameEdit->text().isEmpty());
    EXPECT_TRUE(ui->mapPathEdit->text().isEmpty());
    dialog.show();
    ui->cancleBtn->click();
    EXPECT_FALSE(dialog.isVisible());
    // Cancel adds no emission, so the count stays at the 3 from before.
    EXPECT_EQ(chosen.count(), 3);
}

TEST_F(MapDialogsTest, AlarmBoxShowsMarkupLiterallyAndEmptiesForAnotherSpot)
{
    // The first spot is on the gate camera, where the trap below belongs. The test expects the
    // other spot, on the id made from m_nHall and 999999, to show no alarm lines.
    const int map = AddMap("Hall", 0);
    const int spot = AddSpot(map, m_ullGate);
    const int other = AddSpot(map, CCommonUtil::MakeCameraId(m_nHall, 999999));
    CAlarmTrapBean trap;
    trap.m_nDevId = CCommonUtil::DevIdOfCameraId(m_ullGate);
    trap.m_nAlarmType = 0x40001;
    trap.m_strTime = "<b>12:00</b> &amp;";
    // The trap reaches the service before the dialog exists, so the dialog's first refresh finds
    // it.
    Service()->Update(trap);

    MapAlarmDlg dialog;
    // The refresh timer runs only once a hot spot is set, and then at 500 ms.
    EXPECT_FALSE(dialog.GetTimer()->isActive());
    dialog.setHotspotId(spot);
    EXPECT_TRUE(dialog.GetTimer()->isActive());
    EXPECT_EQ(dialog.GetTimer()->interval(), 500);
    // Refreshing directly rather than waiting for the timer keeps the checks free of timing.
    dialog.setAlarmTxt();
    QTextEdit* box = dialog.GetTextEdit();
    EXPECT_TRUE(box->isReadOnly());
    const QStringList lines = box->toPlainText().split(QLatin1Char('\n'));
    // One trap still gives ten lines. Its time, two spaces and the type's name go on the first
    // line, and the rest are empty. The time's markup and entity stay literal text.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("<b>12:00</b> &amp;  Motion Detection"));
    EXPECT_EQ(box->document()->blockCount(), 10);
    // After filling the box, the cursor sits at the start, so the newest lines are the ones in
    // view.
    EXPECT_EQ(box->textCursor().position(), 0);
    // A second refresh replaces the lines rather than adding to them.
    dialog.setAlarmTxt();
    EXPECT_EQ(box->document()->blockCount(), 10);
    EXPECT_EQ(box->toPlainText().split(QLatin1Char('\n')), lines);

    // Another hot spot: empty at once, its (no) alarms at the next refresh.
    dialog.setHotspotId(other);
    EXPECT_TRUE(box->toPlainText().isEmpty());
    dialog.setAlarmTxt();
    // With no alarms the box still holds ten empty lines, that is nine newlines, in both cases
    // tested here.
    EXPECT_EQ(box->toPlainText(), QString(9, QLatin1Char('\n')));

    // Closing stops the refresh, hiding does not; restart only when stopped.
    dialog.show();
    dialog.hide();
    EXPECT_TRUE(dialog.GetTimer()->isActive());
    dialog.close();
    EXPECT_FALSE(dialog.GetTimer()->isActive());
    // restartTimer is exercised here only from a stopped timer.
    dialog.restartTimer();
    EXPECT_TRUE(dialog.GetTimer()->isActive());
}

// Flattens the relation model to one string per top-level row: the parent's text, then '>' and
// each child's text. For example, parent Yard with one child North gives "Yard>North".
// Grandchildren are not read.
QStringList RelationRows(MapRelation& relation)
{
    QStringList rows;
    TreeNode* root = relation.GetModel()->GetRoot();
    for (int i = 0; i < root->ChildCount(); ++i) {
        const TreeNode* parent = root->Child(i);
        QString row = parent->GetBean().m_strText;
        for (int j = 0; j < parent->ChildCount(); ++j) {
            row += QLatin1Char('>') + parent->Child(j)->GetBean().m_strText;
        }
        rows.append(row);
    }
    return rows;
}

// Site is a root map with child maps North and South, each reached by a zone from Site. Yard is a
// second root map with its own zone to North.
TEST_F(MapDialogsTest, RelationTreeListsChildMapsUnderTheirParents)
{
    {
        MapRelation empty;
        EXPECT_TRUE(RelationRows(empty).isEmpty());
    }
    const int site = AddMap("Site", 0);
    const int yard = AddMap("Yard", 0);
    const int north = AddMap("North", site);
    const int south = AddMap("South", site);
    AddZone(site, south, "to south");
    AddZone(site, north, "to north");
    // A later zone leading to the same child wins.
    AddZone(yard, north, "north from yard");
    MapRelation relation;
    // North is listed under Yard, the parent of its latest zone, leaving only South under Site,
    // and Yard's row comes first. Root rows carry the root icon, children the child icon, and the
    // first root row starts expanded.
    EXPECT_EQ(RelationRows(relation), (QStringList{QStringLiteral("Yard>North"), QStringLiteral("Site>South")}));
    EXPECT_EQ(relation.GetModel()->GetRoot()->Child(0)->GetIcon(), QStringLiteral(":/png/map_root.png"));
    EXPECT_EQ(relation.GetModel()->GetRoot()->Child(0)->Child(0)->GetIcon(), QStringLiteral(":/png/map_child.png"));
    EXPECT_TRUE(relation.GetTreeView()->isExpanded(relation.GetModel()->index(0, 0)));
    EXPECT_TRUE(PopTexts().isEmpty());

    // A zone whose parent map is gone: one message, and the fill stops there.
    CHotzoneBean stray;
    // The new zone from Yard to Site is read back and stored again with a parent map id, 424242,
    // that no map has.
    ASSERT_EQ(Service()->HotzoneGetElement(AddZone(yard, site, "to site"), stray), 0);
    stray.m_nParentEmapId = 424242;
    ASSERT_EQ(Service()->HotzoneModifyElement(stray, 1), 0);
    // Rebuilding the same relation over the stray zone returns 8 and pops exactly one message of
    // kind 0.
    EXPECT_EQ(relation.InitModel(), 8);
    EXPECT_EQ(PopTexts().size(), 1);
    EXPECT_EQ(PopKinds(), QList<int>{0});
}

class MapTreeTest : public EmapEditTest
{
protected:
    // Depth-first search below parent for the first row whose bean value equals value and has the
    // same type. Without the type check, group id 0 held as an int would also match an unsigned
    // long long camera id of 0, since QVariant compares across types.
    QModelIndex Index(MapTreeWdt& tree, const QVariant& value, const QModelIndex& parent = QModelIndex())
    {
        TreeModel* model = tree.GetModel();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            const QVariant own = model->GetNode(index)->GetBean().m_oValue;
            if (own == value && own.userType() == value.userType()) {
                return index;
            }
            const QModelIndex below = Index(tree, value, index);
            if (below.isValid()) {
                return below;
            }
        }
        return QModelIndex();
    }
    // Callers check the result against nullptr before using it.
    TreeNode* Node(MapTreeWdt& tree, const QVariant& value) { return tree.GetModel()->GetNode(Index(tree, value)); }
};

TEST_F(MapTreeTest, GroupsAndCamerasFromTheService)
{
    // The default group, id 0, is renamed in the service. The tree is still expected to show
    // "Default Group" for it and never the stored name.
    CGroupBean defaultGroup;
    ASSERT_EQ(Service()->GroupGetElement(0, defaultGroup), 0);
    defaultGroup.m_strName = "Aardvark";
    ASSERT_EQ(Service()->GroupModifyElement(defaultGroup), 0);

    MapTreeWdt tree;
    tree.show();
    TreeNode* root = tree.GetModel()->GetRoot();
    QStringList groups;
    for (int i = 0; i < root->ChildCount(); ++i) {
        groups.append(root->Child(i)->GetBean().m_strText);
    }
    EXPECT_TRUE(groups.contains(QStringLiteral("Default Group")));
    EXPECT_FALSE(groups.contains(QStringLiteral("Aardvark")));
    EXPECT_TRUE(groups.contains(QStringLiteral("Hall")));

    // The gate camera row: kind 1 (groups are kind 0), state 0 with the online icon, a single
    // location button with id 100, and its hover icon.
    const TreeNode* gate = Node(tree, QVariant(m_ullGate));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetBean().m_strText, QStringLiteral("Gate"));
    EXPECT_EQ(gate->GetBean().m_nKind, 1);
    EXPECT_EQ(gate->GetBean().m_nDeviceState, 0);
    EXPECT_EQ(gate->GetIcon(), QStringLiteral(":/png/camera_online.png"));
    ASSERT_EQ(gate->m_oButtons.size(), 1);
    EXPECT_EQ(gate->m_oButtons[0].id, 100);
    EXPECT_EQ(gate->m_oButtons[0].image, QStringLiteral(":/png/location.png"));
    EXPECT_EQ(gate->m_oHoverIcons, QStringList{QStringLiteral(":/png/location_hover.png")});
    const TreeNode* hall = Node(tree, QVariant(m_nHall));
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->GetIcon(), QStringLiteral(":/png/group.png"));
    EXPECT_EQ(hall->GetBean().m_nKind, 0);
    EXPECT_TRUE(hall->m_oButtons.isEmpty());
    // The view must allow drag and drop both ways, since dragging camera rows onto the map is
    // checked in another test.
    EXPECT_EQ(tree.GetTreeView()->objectName(), QStringLiteral("PanelFrame3"));
    EXPECT_EQ(tree.GetTreeView()->dragDropMode(), QAbstractItemView::DragDrop);
}

// Sets a current row, an expanded hall group, a collapsed default group, a search text and a
// scroll position. It then checks that one batch of events gives one rebuild that restores all of
// them.
TEST_F(MapTreeTest, EventsOfOnePassGiveOneRebuildThatKeepsTheView)
{
    MapTreeWdt tree;
    tree.resize(262, 120);
    tree.show();
    TreeViewEx* view = tree.GetTreeView();
    const QVariant gate(m_ullGate);
    view->setCurrentIndex(Index(tree, gate));
    view->expand(Index(tree, QVariant(m_nHall)));
    view->collapse(Index(tree, QVariant(0)));
    tree.GetSearchEdit()->GetEditBox()->setText(QStringLiteral("gat"));
    ASSERT_TRUE(view->isExpanded(Index(tree, QVariant(m_nHall))));
    const int scroll = view->verticalScrollBar()->value();

    // The set-up's devices still announce their coming online from the service's device thread,
    // whenever that runs, and each late announcement is a pass of its own: from here on only the
    // events below reach the tree, and what reached it before is rebuilt first.
    ASSERT_EQ(Service()->GroupDetachEvent(&tree), 0);
    ASSERT_EQ(Service()->DevDetachEvent(&tree), 0);
    // Posted events are delivered and pending rebuilds awaited, so before counts only rebuilds
    // caused before the detach.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(WaitUntil([&tree] { return !tree.IsRebuildPending(); }));
    const int before = tree.GetRebuildCount();
    // Ten events alternating types 0 and 20, then one of type 17, all from a non-GUI thread. The
    // GUI thread is blocked in join meanwhile, so none is handled before all have arrived, and
    // they form one pass.
    std::thread notifier([&tree] {
        for (int i = 0; i < 10; ++i) {
            tree.Update(CEventBean(i % 2 == 0 ? 0 : 20, 1, -1, -1, -1));
        }
        // Types the tree does not show change nothing.
        tree.Update(CEventBean(17, 1, -1, -1, -1));
    });
    notifier.join();
    // After the rebuild, another processEvents lets any second queued rebuild run, so the exact
    // count below would catch it.
    ASSERT_TRUE(WaitUntil([&tree, before] { return tree.GetRebuildCount() > before && !tree.IsRebuildPending(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(tree.GetRebuildCount(), before + 1);
    // The current row, expansion and scroll position come back after the rebuild.
    EXPECT_EQ(tree.GetModel()->GetCurrentValue(), gate);
    EXPECT_TRUE(view->isExpanded(Index(tree, QVariant(m_nHall))));
    EXPECT_EQ(view->verticalScrollBar()->value(), scroll);
    // The filter stays: rows without "gat" hidden, the hall group shown.
    const QModelIndex hall = Index(tree, QVariant(m_nHall));
    EXPECT_FALSE(view->isRowHidden(hall.row(), QModelIndex()));
    EXPECT_FALSE(view->isRowHidden(Index(tree, gate).row(), hall));
    const QModelIndex defaultGroup = Index(tree, QVariant(0));
    for (int row = 0; row < tree.GetModel()->rowCount(defaultGroup); ++row) {
        const QString text =
            tree.GetModel()->GetNode(tree.GetModel()->index(row, 0, defaultGroup))->GetBean().m_strText;
        // Each default-group row is hidden exactly when its text lacks "gat", ignoring case.
        EXPECT_EQ(view->isRowHidden(row, defaultGroup), !text.contains(QStringLiteral("gat"), Qt::CaseInsensitive))
            << text.toStdString();
    }

    tree.Update(CEventBean(17, 1, -1, -1, -1));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // A lone event of a type the tree does not show, followed by two event passes, leaves the
    // rebuild count unchanged.
    EXPECT_EQ(tree.GetRebuildCount(), before + 1);
}

TEST_F(MapTreeTest, LocateDoubleClickAndDragPayload)
{
    MapTreeWdt tree;
    tree.resize(262, 434);
    tree.show();
    // Mouse positions below come from painted geometry, so the window must really be exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy located(&tree, &MapTreeWdt::leafClick);
    QSignalSpy opened(&tree, &MapTreeWdt::leafDoubleClick);
    TreeViewEx* view = tree.GetTreeView();
    view->expandAll();
    const QModelIndex gate = Index(tree, QVariant(m_ullGate));
    ASSERT_TRUE(gate.isValid());
    view->scrollTo(gate);
    view->viewport()->repaint();
    TreeNode* node = tree.GetModel()->GetNode(gate);
    const QRect cell = node->GetRect();
    const QPoint onButton(cell.right() - 12, cell.center().y());
    // The viewport is repainted before the node's rect is read, and ButtonIdAt confirms that 12
    // pixels in from the rect's right edge lands on button 100.
    ASSERT_EQ(view->ButtonIdAt(gate, onButton.x()), 100);

    // The location button of a camera row.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, onButton);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, onButton);
    ASSERT_EQ(located.count(), 1);
    EXPECT_EQ(located.at(0).at(0).toULongLong(), m_ullGate);
    // Off the button, and on a group row: nothing.
    const QPoint offButton(cell.left() + 30, cell.center().y());
    // 30 pixels in from the left is off the button. That click and one on the hall group's centre
    // must leave located at 1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, offButton);
    const QModelIndex hall = Index(tree, QVariant(m_nHall));
    const QRect hallCell = view->visualRect(hall);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, hallCell.center());
    EXPECT_EQ(located.count(), 1);

    // A double click opens video only in preview mode, and only for a camera.
    view->setCurrentIndex(gate);
    // on_pushTreeItemTwice is called directly in place of a double click. Outside preview mode it
    // emits nothing.
    tree.on_pushTreeItemTwice(gate);
    EXPECT_EQ(opened.count(), 0);
    tree.SetPreviewMode(true);
    tree.on_pushTreeItemTwice(gate);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toULongLong(), m_ullGate);
    view->setCurrentIndex(hall);
    tree.on_pushTreeItemTwice(hall);
    EXPECT_EQ(opened.count(), 1);

    // Dragging the camera row carries a tree row of kind camera with its id.
    QVariant type;
    QVariant kind;
    QVariant id;
    // The callback sees each drag the view starts. It copies the mime data's properties and ends
    // the drag with IgnoreAction.
    InterceptDrags([&](QDrag* drag) {
        type = drag->mimeData()->property("type");
        kind = drag->mimeData()->property("lNodeType");
        id = drag->mimeData()->property("id");
        return Qt::IgnoreAction;
    });
    view->setCurrentIndex(gate);
    DragRow(view, offButton);
    EXPECT_EQ(type.toInt(), 1002);
    EXPECT_EQ(kind.toInt(), 1);
    // The id must stay an unsigned long long inside the variant, not just compare equal after
    // conversion.
    EXPECT_EQ(id.userType(), static_cast<int>(QMetaType::ULongLong));
    EXPECT_EQ(id.toULongLong(), m_ullGate);
}

TEST_F(MapTreeTest, ShippedLook)
{
    // Grabs the camera tree, relation tree, map info dialog and alarm box in the shipped look, and
    // each must show more than one colour.
    UseShippedLook();
    MapTreeWdt tree;
    tree.resize(262, 434);
    tree.GetTreeView()->expandAll();
    tree.show();
    tree.GetTreeView()->setCurrentIndex(tree.GetModel()->FindIndex(Node(tree, QVariant(m_ullGate))));
    EXPECT_FALSE(OneColour(GrabShipped(&tree, QStringLiteral("emap-camera-tree"))));
    const int site = AddMap("Site", 0);
    AddZone(site, AddMap("North wing", site), "North wing");
    MapRelation relation;
    relation.resize(196, 191);
    EXPECT_FALSE(OneColour(GrabShipped(&relation, QStringLiteral("emap-relation-tree"))));
    MapChosen dialog;
    dialog.SetModifyMode(QStringLiteral("Ground floor"), QStringLiteral("/pictures/ground-floor-plan.png"));
    dialog.show();
    QCoreApplication::processEvents();
    // Even with a long path in the edit, the path button keeps its size-hint width.
    EXPECT_EQ(dialog.GetUi()->pathBtn->width(), dialog.GetUi()->pathBtn->sizeHint().width());
    EXPECT_FALSE(OneColour(GrabShipped(&dialog, QStringLiteral("emap-map-info"))));
    MapAlarmDlg alarms;
    alarms.setHotspotId(AddSpot(site, m_ullGate));
    CAlarmTrapBean trap;
    trap.m_nDevId = CCommonUtil::DevIdOfCameraId(m_ullGate);
    trap.m_nAlarmType = 0x40003;
    trap.m_strTime = "2026-12-15 03:00:00";
    Service()->Update(trap);
    alarms.show();
    alarms.setAlarmTxt();
    EXPECT_FALSE(OneColour(GrabShipped(&alarms, QStringLiteral("emap-alarm-info"))));
}

}  // namespace
