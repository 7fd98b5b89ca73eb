// Map items on the view over the real service: dragging (Shift, view mode, the right), storing the
// position, menus acting after they closed, a hot zone's double click.
#include "emap_view_env.h"

#include "api/api_service.h"
#include "gui/common/txt_err_code.h"
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_widget.h"
#include "records/api_data_user.h"
#include "support/vym_tool_tip.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts with an 800x600 hall map holding the spot "Gate" at (10, 20) and a zone at
// (-200, -100) leading to a 2400x1800 child map. These are shown in an 800x600 view with items
// loaded, the view state flushed and no pop-ups left over.
class EmapItemTest : public EmapViewTest
{
protected:
    void SetUp() override
    {
        EmapViewTest::SetUp();
        // After a fatal failure in the base set-up, the ids stay -1 and m_pView stays empty.
        if (HasFatalFailure()) {
            return;
        }
        m_nMap = AddMap("hall", 0, QSize(800, 600));
        m_nChild = AddMap("room", m_nMap, QSize(2400, 1800));
        m_nSpot = AddSpot(m_nMap, "Gate", 10, 20);
        m_nZone = AddZone(m_nMap, m_nChild, "room", -200, -100);
        m_pView = MakeView(QSize(800, 600));
        ASSERT_TRUE(m_pView->showMap(m_nMap, false));
        m_pView->restoreMapView();
        m_pView->loadMapItems();
        ASSERT_EQ(m_pView->spotItems().size(), 1);
        ASSERT_EQ(m_pView->zoneItems().size(), 1);
        // Flushing and processing events first, then clearing pop-ups, keeps messages raised while
        // loading out of every test's counts.
        m_pView->flushViewStore();
        QApplication::processEvents();
        ClearPops();
    }
    void TearDown() override
    {
        m_pView.reset();
        EmapViewTest::TearDown();
    }

    MapGraphicsItem* Spot() const { return m_pView->spotItems().first(); }
    MapGraphicsItem* Zone() const { return m_pView->zoneItems().first(); }
    // A point 16,16 past the item's position lies inside its 110x70 bounds on the icon, mapped
    // here to viewport coordinates.
    QPoint OnView(MapGraphicsItem* item, QPointF offset = QPointF(16, 16)) const
    {
        return m_pView->mapFromScene(item->pos() + offset);
    }
    // Press on the item's icon, move by delta in view pixels (one event per step), release.
    void Drag(MapGraphicsItem* item, const QPoint& delta, int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* port = m_pView->viewport();
        const QPoint start = OnView(item);
        Mouse(port, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, modifiers);
        for (int i = 1; i <= steps; ++i) {
            // Moves go to start + delta * i / steps, so the last lands on start + delta. For
            // example, (60, 30) in 3 steps gives +20,+10, then +40,+20, then +60,+30.
            Mouse(port, QEvent::MouseMove, start + delta * i / steps, Qt::NoButton, Qt::LeftButton, modifiers);
        }
        Mouse(port, QEvent::MouseButtonRelease, start + delta, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    CHotspotBean StoredSpot() const
    {
        CHotspotBean spot;
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(Service()->HotspotGetElement(m_nSpot, spot), 0);
        return spot;
    }

    int m_nMap = -1;
    int m_nChild = -1;
    int m_nSpot = -1;
    int m_nZone = -1;
    std::unique_ptr<MapWidget> m_pView;
};

QString NoPermission()
{
    // The text the tests expect when a drag is refused, looked up through TxtErrCode.
    return TxtErrCode::GetInstance()->GetText(2026);
}

}  // namespace

TEST_F(EmapItemTest, ItemsCarryTheirRecordsAndShowNamesAsPlainText)
{
    EXPECT_EQ(Spot()->getId(), m_nSpot);
    EXPECT_EQ(Spot()->getType(), MapGraphicsItem::kHotspot);
    EXPECT_EQ(Spot()->pos(), QPointF(10, 20));
    EXPECT_EQ(Zone()->getType(), MapGraphicsItem::kHotzone);
    EXPECT_EQ(Zone()->pos(), QPointF(-200, -100));
    EXPECT_EQ(Spot()->boundingRect(), QRectF(0, 0, 110, 70));
    // Names show as typed, whether they look like markup, entities or neither.
    for (const char* name : {"R&D gate", "<b>Gate</b> & co", "a &lt; b", "Gate  2"}) {
        const QString typed = QString::fromLatin1(name);
        Spot()->setItemName(typed);
        EXPECT_EQ(ShownToolTip(Spot()->toolTip()), typed) << name;
        Zone()->renameItem(typed);
        EXPECT_EQ(ShownToolTip(Zone()->toolTip()), typed) << name;
    }
    // A colour number without an entry draws black.
    EXPECT_FALSE(MapGraphicsItem::ColorOf(-1).isValid());
    EXPECT_EQ(MapGraphicsItem::ColorOf(4), QColor(Qt::blue));
    EXPECT_EQ(MapGraphicsItem::ColorOf(5), QColor(Qt::gray));
    EXPECT_FALSE(MapGraphicsItem::IconOf(1, false).isNull());
    // Hot spot icons are 32x32, the width used in the right-edge check below.
    EXPECT_EQ(MapGraphicsItem::IconOf(1, false).size(), QSize(32, 32));
}

TEST_F(EmapItemTest, DragMovesAndStoresWithoutALogRowShiftHoldsItViewModeIgnoresIt)
{
    m_pView->setReviewMode(false);
    const int rows = LogRows();
    Drag(Spot(), QPoint(60, 30), 3);
    // A 60x30 drag moves the spot from (10, 20) to (70, 50), so view pixels and scene units match
    // one to one at this view's zoom. The new position is stored without adding a log row.
    EXPECT_EQ(Spot()->pos(), QPointF(70, 50));
    EXPECT_EQ(StoredSpot().m_nXPos, 70);
    EXPECT_EQ(StoredSpot().m_nYPos, 50);
    EXPECT_EQ(LogRows(), rows);

    // Shift held: nothing moves.
    Drag(Spot(), QPoint(40, 40), 2, Qt::ShiftModifier);
    EXPECT_EQ(Spot()->pos(), QPointF(70, 50));

    // Beyond the right edge: flush with it.
    Drag(Spot(), QPoint(1000, 0), 4);
    // The expected 400 - 32 puts the 32-pixel icon's right edge at 400, half of the 800-pixel map
    // width.
    EXPECT_EQ(Spot()->pos().x(), 400 - 32);

    // View mode: no move, no message.
    m_pView->setReviewMode(true);
    const QPointF before = Spot()->pos();
    Drag(Spot(), QPoint(-50, -50), 3);
    EXPECT_EQ(Spot()->pos(), before);
    EXPECT_TRUE(PopTexts().isEmpty());
}

TEST_F(EmapItemTest, WithoutTheRightADragPostsOneMessage)
{
    // An operator with only the rights list {100} logs in. Each refused drag leaves the spot in
    // place and pops one message, not one per move.
    ASSERT_EQ(AddOperator("viewer", "viewer-pass-1", {100}), 0);
    ASSERT_EQ(LoginAs("viewer", "viewer-pass-1"), 0);
    m_pView->setReviewMode(false);
    ClearPops();
    const QPointF before = Spot()->pos();
    Drag(Spot(), QPoint(50, 50), 5);
    EXPECT_EQ(Spot()->pos(), before);
    EXPECT_EQ(PopTexts(), QStringList{NoPermission()});
    ClearPops();
    Drag(Spot(), QPoint(-20, 10), 4);
    EXPECT_EQ(PopTexts(), QStringList{NoPermission()});
}

TEST_F(EmapItemTest, MenuActionsActAfterTheMenuClosed)
{
    m_pView->setReviewMode(false);
    QSignalSpy deleted(Spot(), &MapGraphicsItem::deleteItemSelf);
    QStringList seen;
    bool chosenWhileOpen = false;
    MenuWatch watch([&](QMenu* menu, const QStringList& entries) {
        seen = entries;
        QMenu* colors = menu->actions().first()->menu();
        ASSERT_NE(colors, nullptr);
        for (QAction* action : colors->actions()) {
            if (action->text() == QStringLiteral("Red")) {
                action->trigger();
            }
        }
        // Red is triggered inside the open menu, yet the colour must not change until the menu has
        // closed.
        chosenWhileOpen = Spot()->getColor() == 2;
        menu->close();
    });
    QWidget* port = m_pView->viewport();
    Mouse(port, QEvent::MouseButtonPress, OnView(Spot()), Qt::RightButton, Qt::RightButton);
    Mouse(port, QEvent::MouseButtonRelease, OnView(Spot()), Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(watch.Seen()) << "the menu opens after the press returned";
    QTRY_VERIFY_WITH_TIMEOUT(watch.Seen(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(Spot()->getColor(), 2, 5000);
    EXPECT_FALSE(chosenWhileOpen);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Color"), QStringLiteral("Delete")}));
    EXPECT_TRUE(Spot()->isSelected());
    CHotspotBean spot = StoredSpot();
    // Red is colour number 2, and it is stored with the hot spot.
    EXPECT_EQ(spot.m_nDisplayColor, 2);
    EXPECT_EQ(deleted.count(), 0);
}

TEST_F(EmapItemTest, AnItemDeletedWhileItsMenuWaitsLeavesNothingBehind)
{
    m_pView->setReviewMode(false);
    QWidget* port = m_pView->viewport();
    Mouse(port, QEvent::MouseButtonPress, OnView(Spot()), Qt::RightButton, Qt::RightButton);
    // The map is shown again before the queued menu runs: the item is gone, no menu opens.
    ASSERT_TRUE(m_pView->showMap(m_nMap, false));
    m_pView->loadMapItems();
    bool opened = false;
    MenuWatch watch([&](QMenu* menu, const QStringList&) {
        opened = true;
        menu->close();
    });
    // Two passes give the queued menu call, and anything it posts, the chance to run.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(EmapItemTest, AZonesDoubleClickOpensItsChildFitted)
{
    CEmapBean child;
    ASSERT_EQ(Service()->EmapGetElement(m_nChild, child), 0);
    // The child's stored scale and x position change first. A zone's double click in view mode
    // must still open the child at the fit zoom, ignoring the stored 440, and store that zoom back
    // on flush.
    child.m_dScale = 440;
    child.m_nXPos = 500;
    ASSERT_EQ(Service()->EmapModifyElement(child, 1), 0);
    m_pView->setReviewMode(true);
    QWidget* port = m_pView->viewport();
    Mouse(port, QEvent::MouseButtonDblClick, OnView(Zone()), Qt::LeftButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_pView->currentMapId(), m_nChild, 5000);
    EXPECT_EQ(m_pView->slider()->value(), m_pView->fitZoom());
    EXPECT_EQ(m_pView->fitZoom(), MapViewMath::ComputeFit(QSizeF(2400, 1800), QSizeF(800, 600), 1).zoom);
    EXPECT_TRUE(m_pView->isReviewMode());
    m_pView->flushViewStore();
    ASSERT_EQ(Service()->EmapGetElement(m_nChild, child), 0);
    EXPECT_EQ(child.m_dScale, m_pView->fitZoom());
}

TEST_F(EmapItemTest, BlinkingFollowsTheModeAndKeepsItsPhase)
{
    MapGraphicsItem* spot = Spot();
    spot->setAlarm(true);
    spot->setAlarmPng(true);
    // shirkItem clears the alarm picture flag, and a repeated setAlarm(true) while blinking must
    // leave that phase alone.
    spot->shirkItem();
    EXPECT_FALSE(spot->isAlarmPng());
    spot->setAlarm(true);  // already blinking: the phase stays
    EXPECT_FALSE(spot->isAlarmPng());
    spot->setAlarm(false);
    EXPECT_FALSE(spot->isAlarm());
    // Ctrl+A selects spots and zones; Ctrl+Shift+A nothing.
    QTest::keyClick(m_pView.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(Spot()->isSelected());
    QTest::keyClick(m_pView.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Spot()->isSelected());
    EXPECT_TRUE(Zone()->isSelected());
}
