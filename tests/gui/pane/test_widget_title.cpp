/*
 * Checks the title bar placed inside a window: how it is built, that titles show as plain text,
 * the signals of its maximise and close buttons, and its double-click and drag handling. Send
 * builds a mouse event whose global position is mapped from the local point and delivers it
 * synchronously. This lets the tests press, move and release without a real cursor. The fixture
 * puts a 400 by 34 bar across the top of a 400 by 300 window at (200, 150) and waits until the
 * window is exposed, because mapToGlobal and window moves need it shown. Throughout, the rightmost
 * 70 px of the bar act as a button zone where double-clicks and drags do nothing.
 */
#include "gui/pane/widget_title.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The global position comes from widget->mapToGlobal, so it is only meaningful once the widget's
// window is shown. The event lives on the stack and is delivered before the function returns.
void Send(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A floating window 400 px wide with the title bar across its top.
class WidgetTitleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oWindow.setGeometry(200, 150, 400, 300);
        // The bar's parent is m_oWindow, which deletes it when the window is destroyed.
        m_pTitle = new WidgetTitle(&m_oWindow);
        m_pTitle->setGeometry(0, 0, 400, 34);
        m_oWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_oWindow));
    }

    WidgetTitle* m_pTitle = nullptr;
    QWidget m_oWindow;
};

TEST_F(WidgetTitleTest, BuildsAPlainChildBarWithStyledParts)
{
    EXPECT_FALSE(m_pTitle->isWindow());
    EXPECT_TRUE(m_pTitle->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(m_pTitle->height(), 34);
    EXPECT_NE(m_pTitle->findChild<QFrame*>(QStringLiteral("FrameTitle")), nullptr);
    EXPECT_NE(m_pTitle->findChild<QPushButton*>(QStringLiteral("FrameClose")), nullptr);
    auto* icon = m_pTitle->findChild<QPushButton*>(QStringLiteral("btnIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isEnabled());
    // The maximise button starts with MaximiseStyle. RestoreStyle is a different sheet that names
    // the inactive restore image.
    EXPECT_EQ(m_pTitle->GetMaxButton()->styleSheet(), WidgetTitle::MaximiseStyle());
    EXPECT_NE(WidgetTitle::RestoreStyle(), WidgetTitle::MaximiseStyle());
    EXPECT_TRUE(WidgetTitle::RestoreStyle().contains(QStringLiteral(":/png/frame_restore_inactive.png")));

    m_pTitle->SetTitle(QStringLiteral("Camera 1"));
    EXPECT_EQ(m_pTitle->GetTitle(), QStringLiteral("Camera 1"));
    m_pTitle->HideMaxButton();
    EXPECT_TRUE(m_pTitle->GetMaxButton()->isHidden());
}

TEST_F(WidgetTitleTest, TitlesShowTheirMarkupAsText)
{
    // A camera name is shown as typed, never as formatting.
    const QString name = QStringLiteral("<b>Gate</b> &amp; <i>Yard</i>");
    // SetTitle returns 0 for markup too. GetTitle gives back the exact string, and the label's
    // PlainText format keeps tags and entities from being rendered.
    EXPECT_EQ(m_pTitle->SetTitle(name), 0);
    EXPECT_EQ(m_pTitle->GetTitle(), name);
    auto* label = m_pTitle->findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(WidgetTitleTest, ButtonsAskToMaximiseAndToClose)
{
    // Each click must raise only its own button's signal, so the counts of both spies are checked
    // after each click.
    QSignalSpy maximise(m_pTitle, &WidgetTitle::maxWdtSig);
    QSignalSpy close(m_pTitle, &WidgetTitle::closeWdtSig);
    QTest::mouseClick(m_pTitle->GetMaxButton(), Qt::LeftButton);
    EXPECT_EQ(maximise.count(), 1);
    EXPECT_EQ(close.count(), 0);
    QTest::mouseClick(m_pTitle->findChild<QPushButton*>(QStringLiteral("FrameClose")), Qt::LeftButton);
    EXPECT_EQ(maximise.count(), 1);
    EXPECT_EQ(close.count(), 1);
}

TEST_F(WidgetTitleTest, DoubleClickMaximisesLeftOfTheButtonZone)
{
    QSignalSpy maximise(m_pTitle, &WidgetTitle::maxWdtSig);
    // 400 px wide: x + 70 < 400 holds up to x 329.
    for (const int x : {10, 329, 330, 399}) {
        maximise.clear();
        Send(m_pTitle, QEvent::MouseButtonDblClick, QPoint(x, 10), Qt::LeftButton, Qt::LeftButton);
        // At x 329, 329 + 70 = 399 < 400, so the double-click maximises. At x 330, the sum is 400,
        // so it does not.
        EXPECT_EQ(maximise.count(), x < 330 ? 1 : 0) << x;
    }
}

TEST_F(WidgetTitleTest, DragMovesTheParentOnlyWithTheLeftButtonOutsideTheButtonZone)
{
    // The "right press arms" cases show that a press with either button arms the drag, but only a
    // move with the left button held moves the window. A release before the move disarms it.
    const struct {
        const char* what;
        Qt::MouseButton pressed;
        int pressX;
        bool released;  // released before moving
        Qt::MouseButtons held;
        QPoint moved;  // how far the window went for a drag of (30, 20)
    } cases[] = {
        {"left press, left drag", Qt::LeftButton, 100, false, Qt::LeftButton, {30, 20}},
        {"press at the zone's edge", Qt::LeftButton, 329, false, Qt::LeftButton, {30, 20}},
        {"press in the button zone", Qt::LeftButton, 330, false, Qt::LeftButton, {0, 0}},
        {"right press arms, right drag", Qt::RightButton, 100, false, Qt::RightButton, {0, 0}},
        {"right press arms, left drag", Qt::RightButton, 100, false, Qt::LeftButton, {30, 20}},
        {"released before the move", Qt::LeftButton, 100, true, Qt::LeftButton, {0, 0}},
        {"move without a button", Qt::LeftButton, 100, false, Qt::NoButton, {0, 0}},
    };
    for (const auto& c : cases) {
        // Each case starts from the same window position, so "moved" is measured from a fixed
        // origin.
        m_oWindow.move(200, 150);
        const QPoint before = m_oWindow.pos();
        const QPoint press(c.pressX, 10);
        Send(m_pTitle, QEvent::MouseButtonPress, press, c.pressed, c.pressed);
        if (c.released) {
            Send(m_pTitle, QEvent::MouseButtonRelease, press, c.pressed, Qt::NoButton);
        }
        // Two steps: the anchor follows the cursor.
        Send(m_pTitle, QEvent::MouseMove, press + QPoint(10, 5), Qt::NoButton, c.held);
        // Subtracts how far the window has already moved, so the cursor's global point ends at the
        // start plus (30, 20). For example, after a first step of (10, 5), the local point is
        // press + (20, 15), and the total move is (30, 20).
        Send(m_pTitle, QEvent::MouseMove, press + QPoint(30, 20) - (m_oWindow.pos() - before), Qt::NoButton, c.held);
        EXPECT_EQ(m_oWindow.pos() - before, c.moved) << c.what;
        // Releases after each case so an armed drag cannot carry over into the next case.
        Send(m_pTitle, QEvent::MouseButtonRelease, press, c.pressed, Qt::NoButton);
    }
}

TEST_F(WidgetTitleTest, DragMovesAMaximisedWindowAndAnyDirectParent)
{
    // A maximised window still follows the drag: the cursor goes from (50, 10) to (65, 18), and
    // the window moves by (15, 8).
    m_oWindow.showMaximized();
    const QPoint before = m_oWindow.pos();
    Send(m_pTitle, QEvent::MouseButtonPress, QPoint(50, 10), Qt::LeftButton, Qt::LeftButton);
    Send(m_pTitle, QEvent::MouseMove, QPoint(65, 18), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_oWindow.pos() - before, QPoint(15, 8));
    Send(m_pTitle, QEvent::MouseButtonRelease, QPoint(65, 18), Qt::LeftButton, Qt::NoButton);

    // Inside a window, the bar moves its own parent, not the window.
    m_oWindow.showNormal();
    // The holder is a child widget, so the inner bar's parent is not a window. Dragging by (5, 2)
    // moves the holder from (20, 40) to (25, 42) and leaves the top-level window where it was.
    auto* holder = new QWidget(&m_oWindow);
    holder->setGeometry(20, 40, 360, 200);
    auto* inner = new WidgetTitle(holder);
    inner->setGeometry(0, 0, 360, 34);
    holder->show();
    const QPoint window = m_oWindow.pos();
    Send(inner, QEvent::MouseButtonPress, QPoint(50, 10), Qt::LeftButton, Qt::LeftButton);
    Send(inner, QEvent::MouseMove, QPoint(55, 12), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(holder->pos(), QPoint(25, 42));
    EXPECT_EQ(m_oWindow.pos(), window);
}

}  // namespace
