// The tree view and its delegate: where the row buttons sit, what presses, moves and double clicks
// report, which rows drag with which payload (through the drag seam), and where the row is painted.

#include "gui/common/tree_item_delegate.h"
#include "gui/common/tree_row_geometry.h"
#include "gui/common/vy_palette.h"
#include "tree_test_env.h"

#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

TEST(TreeRowGeometry, ButtonsCountFromTheCellsRightEdge)
{
    // The cell spans x 20..299. Its right() of 299 is where button slots are counted from.
    const QRect cell(20, 0, 280, 30);
    ASSERT_EQ(cell.right(), 299);
    // Slots are 24 px wide from the right edge: slot 0 is 276..299, slot 1 is 252..275 and slot 2
    // is 228..251. Hits left of the last slot, past the edge, or on a slot beyond the button count
    // give -1.
    const struct {
        int x;
        int buttons;
        int position;
    } cases[] = {
        {299, 3, 0}, {290, 3, 0},  {276, 3, 0},  {275, 3, 1},  {270, 3, 1},  {250, 3, 2},
        {228, 3, 2}, {227, 3, -1}, {220, 3, -1}, {300, 3, -1}, {290, 0, -1}, {270, 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TreeRowGeometry::ButtonAt(cell, c.x, c.buttons), c.position) << c.x << "/" << c.buttons;
    }
    // A row never painted has no buttons to hit.
    EXPECT_EQ(TreeRowGeometry::ButtonAt(QRect(), 0, 3), -1);

    // Painted button rects are 24 × 24 at y 3. Slot 0 starts at 275 and slot 2 at 227 = 275 − 2 ×
    // 24.
    EXPECT_EQ(TreeRowGeometry::ButtonRect(cell, 0), QRect(275, 3, 24, 24));
    EXPECT_EQ(TreeRowGeometry::ButtonRect(cell, 2), QRect(227, 3, 24, 24));
    // The text starts 44 px in with a check box (20 + 44 = 64) and 24 px in without one (20 + 24 =
    // 44). It ends before the buttons: 299 − 2 × 24 = 251 gives a width of 208.
    EXPECT_EQ(TreeRowGeometry::TextRect(cell, true, 0), QRect(64, 0, 236, 30));
    EXPECT_EQ(TreeRowGeometry::TextRect(cell, false, 2), QRect(44, 0, 208, 30));
    EXPECT_EQ(TreeRowGeometry::FoldPos(cell), QPoint(0, 3));
    EXPECT_EQ(TreeRowGeometry::CheckBoxPos(cell), QPoint(23, 8));
    EXPECT_EQ(TreeRowGeometry::IconPos(cell, true), QPoint(40, 3));
    // The background starts 40 px left of the cell (20 − 40 = −20) and still ends at 299.
    EXPECT_EQ(TreeRowGeometry::BackgroundRect(cell), QRect(-20, 0, 320, 30));
}

namespace {

// Lobby (3) with four cameras, the third offline; shown 300 px wide, so a top-level cell ends at 299.
class TreeViewTest : public TreeTest
{
protected:
    void SetUp() override
    {
        // Group rows carry three buttons, ids 100, 104 and 105 from the right edge. Camera rows
        // carry one, id 101, with a hover picture.
        m_oGroupButtons = {{100, QStringLiteral(":/png/menu.png")},
                           {104, QStringLiteral(":/png/file_down.png")},
                           {105, QStringLiteral(":/png/menu.png")}};
        m_oCameraButtons = {{101, QStringLiteral(":/png/menu.png")}};
        m_oCameraHoverIcons = QStringList{QStringLiteral(":/png/menu-2.png")};
        TreeTest::SetUp();
        lobby = Group(QStringLiteral("Lobby"), 3);
        // The device state of each camera in turn. The third one's state is the one the
        // offline-drag test refuses.
        const int states[] = {0, 2014, 5, 0};
        for (int i = 0; i < 4; ++i) {
            cameras.push_back(Camera(lobby, QStringLiteral("Camera %1").arg(i + 1), 30 + i, states[i]));
        }
        empty = Group(QStringLiteral("Empty"), 4);
        m_pModel->Refresh();

        // With no frame or scroll bars, the viewport is the full 300 px, which puts a top-level
        // cell's right edge at 299. expandAll gives the cameras visible rows.
        m_pView->setFrameShape(QFrame::NoFrame);
        m_pView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pView->setDragDropMode(QAbstractItemView::DragDrop);
        m_pView->resize(300, 400);
        m_pView->expandAll();
        m_pView->show();
        // The delegate keeps each row's cell as it paints.
        m_pView->grab();

        // Each started drag's mime properties and formats are stored in drags. The drop is
        // answered with IgnoreAction, so nothing changes in the tree.
        InterceptDrags([this](QDrag* drag) {
            const QMimeData* data = drag->mimeData();
            drags.push_back({data->property("type"), data->property("id"), data->property("nCount"),
                             data->property("lNodeType"), data->formats()});
            return Qt::IgnoreAction;
        });
    }

    // The centre of the row, left of x 227 where the last button slot ends, so a press here hits
    // text and not a button.
    QPoint TextPoint(const TreeNode* node) const { return m_pView->visualRect(IndexOf(node)).center(); }

    QWidget* Viewport() const { return m_pView->viewport(); }

    void Press(const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(Viewport(), button, Qt::NoModifier, at);
    }

    // A move with the left button held, as during a drag.
    void DragTo(const QPoint& at)
    {
        // The event has no triggering button but the left one held, as a move during a press
        // arrives.
        QMouseEvent move(QEvent::MouseMove, at, Viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &move);
    }

    void HoverAt(const QPoint& at)
    {
        // A move with no button held, which only updates hovering.
        QMouseEvent move(QEvent::MouseMove, at, Viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &move);
    }

    // Press on the node's text, move by (dx, dy) with the button held, release: how many drags began.
    int DragNode(const TreeNode* node, int dx = 12, int dy = 0)
    {
        // The default move of 12 px is past the 10 px drag threshold.
        const size_t before = drags.size();
        const QPoint at = TextPoint(node);
        Press(at);
        DragTo(at + QPoint(dx, dy));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(dx, dy));
        return static_cast<int>(drags.size() - before);
    }

    // The four properties read from each drag's mime data, plus its formats.
    struct Payload {
        QVariant type, id, count, kind;
        QStringList formats;
    };
    std::vector<Payload> drags;
    TreeNode* lobby = nullptr;
    TreeNode* empty = nullptr;
    std::vector<TreeNode*> cameras;
};

}  // namespace

TEST_F(TreeViewTest, PressesReportTheButtonUnderTheMouse)
{
    // The recorded rect confirms the layout the x positions below assume.
    ASSERT_EQ(lobby->GetRect().right(), 299);
    std::vector<long> ids;
    std::vector<QModelIndex> rows;
    QObject::connect(m_pView.get(), &TreeViewEx::onClickButton, [&](long id, QModelIndex& index) {
        ids.push_back(id);
        rows.push_back(index);
    });
    std::vector<long> released;
    std::vector<QModelIndex> releasedRows;
    QObject::connect(m_pView.get(), &TreeViewEx::onClickButtonUp, [&](long id, QModelIndex& index) {
        released.push_back(id);
        releasedRows.push_back(index);
    });

    const int y = TextPoint(lobby).y();
    const struct {
        int x;
        long id;
    } cases[] = {{290, 100}, {270, 104}, {250, 105}, {220, 0}};
    // x 290, 270 and 250 fall in slots 0, 1 and 2. x 220 is past every slot, and a press there
    // still reports, with id 0.
    for (const auto& c : cases) {
        ids.clear();
        Press(QPoint(c.x, y));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(c.x, y));
        ASSERT_EQ(ids.size(), 1U) << c.x;
        EXPECT_EQ(ids.front(), c.id) << c.x;
        EXPECT_EQ(rows.back(), IndexOf(lobby)) << c.x;
        EXPECT_EQ(released.back(), c.id) << c.x;
    }

    // Below the last row: nothing is reported, and the release repeats the last press on a row.
    Press(QPoint(290, y));
    // This press on button 100 is what the release below the rows must repeat.
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(290, y));
    ids.clear();
    released.clear();
    // At y 390 the press is below the six 30 px rows, which end at 180, so it hits no row.
    Press(QPoint(100, 390));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 390));
    EXPECT_TRUE(ids.empty());
    ASSERT_EQ(released.size(), 1U);
    EXPECT_EQ(released.front(), 100);
    EXPECT_EQ(releasedRows.back(), IndexOf(lobby));

    // A rebuild after the press leaves no dangling row for the release.
    Press(QPoint(290, y));
    // Refresh between press and release resets the model, so the remembered row cannot stay valid.
    m_pModel->Refresh();
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(290, y));
    EXPECT_FALSE(releasedRows.back().isValid());
}

TEST_F(TreeViewTest, MovingOverButtonsHoversThemAndReportsTheirIds)
{
    QSignalSpy over(m_pView.get(), SIGNAL(mouse_over_button(VY_INT)));
    ASSERT_TRUE(over.isValid());
    const int y = TextPoint(lobby).y();
    // x 270 is in slot 1, so button 104 is reported, slot 1 is marked hovered and the cursor turns
    // to a hand.
    HoverAt(QPoint(270, y));
    ASSERT_EQ(over.count(), 1);
    EXPECT_EQ(over.at(0).at(0).toInt(), 104);
    EXPECT_EQ(lobby->GetHoveredButton(), 1);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::PointingHandCursor);

    // Leaving the button emits nothing more but clears the hover and the cursor.
    HoverAt(QPoint(100, y));
    EXPECT_EQ(over.count(), 1);
    EXPECT_EQ(lobby->GetHoveredButton(), -1);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(TreeViewTest, DragsStartAtTenPixelsFromTheLeftPress)
{
    // The threshold is the Manhattan length, |dx| + |dy| ≥ 10. So (5, 4) = 9 stays put, while (6,
    // 4) and (−3, 7) = 10 drag.
    const struct {
        int dx, dy;
        int drags;
    } cases[] = {{9, 0, 0}, {5, 4, 0}, {0, -9, 0}, {10, 0, 1}, {6, 4, 1}, {-3, 7, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(DragNode(cameras[0], c.dx, c.dy), c.drags) << c.dx << "," << c.dy;
    }

    // A right press after the left one takes the row back: no drag.
    const QPoint at = TextPoint(cameras[0]);
    // A right press after the left one cancels the pending drag, so the later move starts nothing.
    Press(at);
    Press(at, Qt::RightButton);
    QTest::mouseRelease(Viewport(), Qt::RightButton, Qt::NoModifier, at);
    const size_t before = drags.size();
    DragTo(at + QPoint(20, 0));
    EXPECT_EQ(drags.size(), before);

    // One drag per press.
    Press(at);
    // A second move in the same press does not start a second drag.
    DragTo(at + QPoint(20, 0));
    DragTo(at + QPoint(40, 0));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 0));
    EXPECT_EQ(drags.size(), before + 1);

    // Without the flag, or without a drag mode, nothing drags.
    m_pView->SetRowDragEnabled(false);
    // Both the view's row-drag flag and a drag mode are needed. DragOnly is enough.
    EXPECT_EQ(DragNode(cameras[0]), 0);
    m_pView->SetRowDragEnabled(true);
    m_pView->setDragDropMode(QAbstractItemView::NoDragDrop);
    EXPECT_EQ(DragNode(cameras[0]), 0);
    m_pView->setDragDropMode(QAbstractItemView::DragOnly);
    EXPECT_EQ(DragNode(cameras[0]), 1);
}

TEST_F(TreeViewTest, DraggedRowsCarryTheirPayload)
{
    // A group's payload has no mime formats, only properties: type 1002, its number as an int, and
    // its child count.
    ASSERT_EQ(DragNode(lobby), 1);
    const Payload group = drags.back();
    EXPECT_TRUE(group.formats.isEmpty());
    EXPECT_EQ(group.type, QVariant(1002));
    EXPECT_EQ(group.id, QVariant(3));
    EXPECT_EQ(group.id.userType(), QMetaType::Int);
    EXPECT_EQ(group.count, QVariant(4));
    EXPECT_EQ(group.kind, QVariant(CTreeItemBean::kKindGroup));

    ASSERT_EQ(DragNode(cameras[1]), 1);
    const Payload camera = drags.back();
    // A camera's id is the unsigned long long from CameraId, and its count is 0.
    EXPECT_EQ(camera.id, QVariant(CameraId(3, 31)));
    EXPECT_EQ(camera.id.userType(), QMetaType::ULongLong);
    EXPECT_EQ(camera.count, QVariant(0));
    EXPECT_EQ(camera.kind, QVariant(CTreeItemBean::kKindCamera));

    // A drop back on the tree changes nothing.
    InterceptDrags([this](QDrag* drag) { return DropOn(Viewport(), drag, TextPoint(empty)); });
    // A real drop on Empty's row goes through, and the tree stays as it was: four cameras in
    // Lobby, none in Empty, two top-level rows.
    DragNode(cameras[0]);
    EXPECT_EQ(lobby->ChildCount(), 4);
    EXPECT_EQ(empty->ChildCount(), 0);
    EXPECT_EQ(m_pModel->rowCount(), 2);
}

TEST_F(TreeViewTest, OfflineCamerasAndIntRowsDragOnlyWhenAllowed)
{
    // The camera tree panel turns offline drags off.
    m_pView->SetOfflineDragEnabled(false);
    // With offline drags off, only the third camera is refused. The second camera's state of 2014
    // still drags.
    const struct {
        int camera;
        int drags;
    } offlineOff[] = {{0, 1}, {1, 1}, {2, 0}, {3, 1}};
    for (const auto& c : offlineOff) {
        EXPECT_EQ(DragNode(cameras[c.camera]), c.drags) << "state " << cameras[c.camera]->GetBean().m_nDeviceState;
    }
    m_pView->SetOfflineDragEnabled(true);
    EXPECT_EQ(DragNode(cameras[2]), 1);

    // The node-drag flag stops group rows only. Cameras still drag.
    m_pView->SetNodeDragEnabled(false);
    EXPECT_EQ(DragNode(lobby), 0);
    EXPECT_EQ(DragNode(cameras[0]), 1);
    m_pView->SetNodeDragEnabled(true);
    EXPECT_EQ(DragNode(lobby), 1);
}

TEST_F(TreeViewTest, DoubleClickReportsTheRowAndKeepsItsExpansion)
{
    QSignalSpy doubles(m_pView.get(), &TreeViewEx::mouse_double_click);
    const QModelIndex row = IndexOf(lobby);
    // The double click is tried on an expanded and on a collapsed row. Each must report the row
    // once and leave both the view's and the node's expansion as it was.
    for (bool expanded : {true, false}) {
        m_pView->setExpanded(row, expanded);
        ASSERT_EQ(lobby->IsExpanded(), expanded);
        doubles.clear();
        QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, TextPoint(lobby));
        ASSERT_EQ(doubles.count(), 1);
        EXPECT_EQ(doubles.at(0).at(0).value<QModelIndex>(), row);
        EXPECT_EQ(m_pView->isExpanded(row), expanded);
        EXPECT_EQ(lobby->IsExpanded(), expanded);
    }
    doubles.clear();
    // Below the rows nothing is reported.
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 390));
    EXPECT_EQ(doubles.count(), 0);
}

namespace {

// The first column at or right of from holding a dark pixel (text ink), -1 for none.
int FirstInk(const QImage& image, int from)
{
    // Columns are scanned left to right, each top to bottom. A gray under 100 counts as ink.
    for (int x = from; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                return x;
            }
        }
    }
    return -1;
}

// The fill is black, so any pixel the delegate leaves unpainted reads as ink too. The option rect
// starts at x 40, as an indented cell would.
QImage PaintRow(TreeItemDelegate* delegate, const QModelIndex& index, QStyle::State state)
{
    QImage image(300, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    QStyleOptionViewItem option;
    option.rect = QRect(40, 0, 260, 30);
    option.state = state;
    QPainter painter(&image);
    delegate->paint(&painter, option, index);
    return image;
}

}  // namespace

TEST_F(TreeViewTest, TextStartsRightOfTheCheckBoxOrTheIcon)
{
    TreeNode bare(nullptr);
    bare.GetBean().m_oValue = 9;
    bare.GetBean().m_strText = QStringLiteral("WWWW");
    // A bare node gets no icon, buttons or lists. It is added at top level and the model
    // refreshed, so it has a row to paint.
    const QModelIndex row = IndexOf(m_pModel->AddNode(&bare, nullptr));
    m_pModel->Refresh();

    const struct {
        bool checkable;
        int inkFrom;  // right of the check box
        int textLeft;
    } cases[] = {{true, 40 + 18, 40 + 44}, {false, 0, 40 + 24}};
    for (const auto& c : cases) {
        m_pModel->SetCheckable(c.checkable);
        const QImage image = PaintRow(m_pModel->GetDelegate(), row, QStyle::State_Enabled);
        const int ink = FirstInk(image, c.inkFrom);
        EXPECT_GE(ink, c.textLeft) << c.checkable;
        EXPECT_LT(ink, c.textLeft + 4) << c.checkable;
    }
    // Painting records the option rect on the node, and rows are 30 px high.
    EXPECT_EQ(m_pModel->GetNode(row)->GetRect(), QRect(40, 0, 260, 30));
    EXPECT_EQ(m_pModel->GetDelegate()->sizeHint(QStyleOptionViewItem(), row).height(), 30);
}

TEST_F(TreeViewTest, RowPaintsItsStateAndButtons)
{
    const QModelIndex row = IndexOf(cameras[0]);
    // (287, 14) lies inside the first button's painted square of 275..298 by 3..26.
    const QPoint button(287, 14);  // on the middle stroke of the first button's picture
    const QColor plain(0x6f, 0x7c, 0x8a);
    const QColor hover(0x1d, 0x5f, 0xa8);
    // Each row gives the view state, the hovered button, and the colours expected at (2, 2) left
    // of the cell and at the button point.
    const struct {
        const char* what;
        QStyle::State state;
        int hovered;
        QColor background;
        QColor atButton;
    } cases[] = {
        {"idle", QStyle::State_Enabled, -1, VyPalette::kTreeRow, VyPalette::kTreeRow},
        {"selected", QStyle::State_Selected, 0, VyPalette::kTreeSelected, plain},
        {"under the mouse", QStyle::State_MouseOver, -1, VyPalette::kTreeHover, plain},
        {"on the button", QStyle::State_MouseOver, 0, VyPalette::kTreeHover, hover},
    };
    // In the idle row the button point shows the row colour, so buttons are not drawn there. The
    // hover colour appears only with the mouse over the row and that button hovered.
    for (const auto& c : cases) {
        cameras[0]->SetHoveredButton(c.hovered);
        const QImage image = PaintRow(m_pModel->GetDelegate(), row, c.state);
        // Colours are compared by name, so only red, green and blue count.
        EXPECT_EQ(image.pixelColor(2, 2).name(), c.background.name()) << c.what;
        EXPECT_EQ(image.pixelColor(button).name(), c.atButton.name()) << c.what;
    }
}
