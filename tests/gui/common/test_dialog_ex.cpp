/*
 * Checks the frameless dialog in two layers. DialogExLogic is tested as plain geometry: which
 * resize zone a mouse point hits around the visible panel inside the 10 px shadow margin, the
 * cursor for each zone, how dragging a zone edge becomes a new rectangle within the size limits,
 * and the saved geometry behind maximise and restore. DialogEx is then shown and driven by sent
 * mouse events on itself, its title bar and its close button, checking margins, cursors, geometry
 * and the painted shadow. A last fixture swaps the translucency probe so the dialog is built for a
 * desktop without transparency.
 */
#include "gui/common/dialog_ex.h"
#include "gui/common/dialog_ex_logic.h"
#include "gui/common/dialog_title.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Zone = DialogExLogic::Zone;

namespace {
// Window at (100, 100), 400 x 300: the visible panel spans (110, 110) to (489, 389).
const QRect kWindow(100, 100, 400, 300);

// A mouse point in the same coordinates as kWindow, the zone HitTest must report for it, and the
// cursor CursorFor gives that zone.
struct HitCase {
    const char* what;
    QPoint mouse;
    Zone zone;
    Qt::CursorShape cursor;
};

// Each panel edge's band reaches 3 px to both sides: the left edge is x = 110, so 107 to 113 hit
// ZoneLeft while 106 and 114 hit nothing; the right edge is 489 and the bottom 389. Only the
// distance to the edge decides, so (110, 20), above the window, still hits the left edge.
const HitCase kHits[] = {
    {"left, 3 px inside", {113, 250}, DialogExLogic::ZoneLeft, Qt::SizeHorCursor},
    {"left, 3 px outside", {107, 250}, DialogExLogic::ZoneLeft, Qt::SizeHorCursor},
    {"left, 4 px inside", {114, 250}, DialogExLogic::ZoneNone, Qt::ArrowCursor},
    {"left, 4 px outside", {106, 250}, DialogExLogic::ZoneNone, Qt::ArrowCursor},
    {"left edge at any height", {110, 20}, DialogExLogic::ZoneLeft, Qt::SizeHorCursor},
    {"right, 3 px inside", {486, 250}, DialogExLogic::ZoneRight, Qt::SizeHorCursor},
    {"right, 4 px inside", {485, 250}, DialogExLogic::ZoneNone, Qt::ArrowCursor},
    {"top", {300, 113}, DialogExLogic::ZoneTop, Qt::SizeVerCursor},
    {"bottom, 3 px outside", {300, 392}, DialogExLogic::ZoneBottom, Qt::SizeVerCursor},
    {"bottom, 4 px outside", {300, 393}, DialogExLogic::ZoneNone, Qt::ArrowCursor},
    {"top-left corner", {112, 108}, DialogExLogic::ZoneTopLeft, Qt::SizeFDiagCursor},
    {"bottom-right corner", {489, 389}, DialogExLogic::ZoneBottomRight, Qt::SizeFDiagCursor},
    {"bottom-left corner", {110, 387}, DialogExLogic::ZoneBottomLeft, Qt::SizeBDiagCursor},
    {"top-right corner", {491, 110}, DialogExLogic::ZoneTopRight, Qt::SizeBDiagCursor},
    {"inside", {300, 250}, DialogExLogic::ZoneNone, Qt::ArrowCursor},
};

// A panel 7 px high: every point near its left edge is near both the top and the bottom, and the
// top-left corner is tested first.
const QRect kFlat(0, 0, 200, 27);

// Sends a move to a point local to the widget; passing Qt::LeftButton as the held buttons turns it
// into a drag after a press.
void SendMove(QWidget* widget, const QPoint& local, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The held-button state includes the left button for a press or double-click and is empty for a
// release, as a real mouse reports it.
void SendButton(QWidget* widget, QEvent::Type type, const QPoint& local)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent press(type, local, widget->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}
}  // namespace

TEST(DialogExLogicTest, HitTestTable)
{
    const DialogExLogic logic;
    for (const HitCase& c : kHits) {
        // The third argument of HitTest is the fixed-size flag; here the window may be resized.
        const Zone zone = logic.HitTest(kWindow, c.mouse, false);
        EXPECT_EQ(zone, c.zone) << c.what;
        EXPECT_EQ(DialogExLogic::CursorFor(zone), c.cursor) << c.what;
    }
    // On kFlat, y = 13 is 3 px from both the top (10) and the bottom (16): the left edge resolves
    // to top-left, while the right edge resolves to bottom-right rather than top-right.
    EXPECT_EQ(logic.HitTest(kFlat, QPoint(10, 13), false), DialogExLogic::ZoneTopLeft);
    EXPECT_EQ(logic.HitTest(kFlat, QPoint(189, 13), false), DialogExLogic::ZoneBottomRight);
}

TEST(DialogExLogicTest, FixedSizeOrNotResizableHasNoZone)
{
    DialogExLogic logic;
    // With the fixed-size flag set, even the panel's exact top-left corner gives no zone.
    EXPECT_EQ(logic.HitTest(kWindow, QPoint(110, 110), true), DialogExLogic::ZoneNone);
    logic.SetResizable(false);
    logic.SetResizable(true);  // switched off for good
    EXPECT_FALSE(logic.IsResizable());
    // A point that the table shows as ZoneLeft finds nothing once resizing is off.
    EXPECT_EQ(logic.HitTest(kWindow, QPoint(110, 250), false), DialogExLogic::ZoneNone);
}

// The mouse becomes the dragged panel edge, and the window edge lies 10 px beyond it. Dragging the
// left edge to x = 60 puts the window's left at 50, and with the right side kept at 499 the width
// is 499 - 50 + 1 = 450. Left and top drags that leave the size range are refused whole: the top
// at -400 would give 810 px, above 600. Right and bottom drags are clamped instead: the right edge
// at 150 would give 61 px and is held at 200.
TEST(DialogExLogicTest, ResizeMovesTheZoneEdgesWithinTheLimits)
{
    const QSize minimum(200, 150);
    const QSize maximum(800, 600);
    struct Case {
        const char* what;
        Zone zone;
        QPoint mouse;
        QRect expected;
    };
    const Case cases[] = {
        {"left edge inside the range", DialogExLogic::ZoneLeft, {60, 250}, QRect(50, 100, 450, 300)},
        // 489 - 390 + 1 = 100 px wide, below the minimum: nothing moves.
        {"left edge past the minimum", DialogExLogic::ZoneLeft, {400, 250}, kWindow},
        // Exactly the minimum width counts as out of range.
        {"left edge at the minimum", DialogExLogic::ZoneLeft, {310, 250}, kWindow},
        {"right edge past the minimum is held", DialogExLogic::ZoneRight, {150, 250}, QRect(100, 100, 200, 300)},
        {"right edge past the maximum is held", DialogExLogic::ZoneRight, {1500, 250}, QRect(100, 100, 800, 300)},
        {"bottom edge", DialogExLogic::ZoneBottom, {300, 440}, QRect(100, 100, 400, 351)},
        {"top-left corner", DialogExLogic::ZoneTopLeft, {80, 90}, QRect(70, 80, 430, 320)},
        {"top edge past the maximum", DialogExLogic::ZoneTop, {300, -400}, kWindow},
        {"no zone", DialogExLogic::ZoneNone, {0, 0}, kWindow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogExLogic::ResizeTo(kWindow, c.zone, c.mouse, minimum, maximum), c.expected) << c.what;
    }
}

// Maximize saves the rectangle it is given and returns the available area; Restore hands back the
// saved rectangle and clears the maximised state.
TEST(DialogExLogicTest, MaximizeAndRestoreExactly)
{
    DialogExLogic logic;
    const QRect available(0, 0, 1280, 1000);
    EXPECT_EQ(logic.Maximize(kWindow, available), available);
    EXPECT_TRUE(logic.IsMaximized());
    // A second maximise keeps the geometry saved by the first.
    logic.Maximize(available, available);
    EXPECT_EQ(logic.Restore(), kWindow);
    EXPECT_FALSE(logic.IsMaximized());
}

// The title's drag area is x below width - 70, so for a 400 px title 329 is in and 330 already
// belongs to the buttons. The title is 30 px high, inset by the 10 px margin when normal and
// spanning the whole width from (0, 0) when maximised.
TEST(DialogExLogicTest, TitleZoneLeavesTheButtonsOut)
{
    EXPECT_TRUE(DialogExLogic::InTitleDragArea(329, 400));
    EXPECT_FALSE(DialogExLogic::InTitleDragArea(330, 400));
    EXPECT_EQ(DialogExLogic::TitleGeometry(QSize(400, 300), false), QRect(10, 10, 380, 30));
    EXPECT_EQ(DialogExLogic::TitleGeometry(QSize(400, 300), true), QRect(0, 0, 400, 30));
}

// Each test gets a fresh dialog titled and placed at kWindow, with the 200 x 150 minimum that the
// resize checks rely on; it is shown only when a test calls Show.
class DialogExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.setWindowTitle(QStringLiteral("Camera settings"));
        dialog.setMinimumSize(200, 150);
        dialog.setGeometry(kWindow);
    }

    // A failing ASSERT_TRUE here returns from Show alone, so the calling test carries on after the
    // failure is recorded.
    void Show()
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    DialogTitle* Title() const { return dialog.GetTitle(); }

    DialogEx dialog;
};

TEST_F(DialogExTest, BuildsAFramelessToolWindowWithItsTitleBar)
{
    EXPECT_EQ(dialog.windowFlags(), Qt::Tool | Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    // The 10 px contents margins are the shadow band, and the title bar is laid out inside them.
    EXPECT_EQ(dialog.contentsMargins(), QMargins(10, 10, 10, 10));
    EXPECT_NE(Title()->findChild<QWidget*>(QStringLiteral("FrameTitleInDialog")), nullptr);
    EXPECT_NE(Title()->findChild<QPushButton*>(QStringLiteral("FrameClose")), nullptr);
    Show();
    // Once shown, the title matches TitleGeometry for 400 x 300 when not maximised.
    EXPECT_EQ(Title()->geometry(), QRect(10, 10, 380, 30));
}

// The title bar copies the window title when the dialog is shown; a later setWindowTitle reaches
// it only after a hide and a new show.
TEST_F(DialogExTest, TitleTextIsTakenAtShow)
{
    Show();
    EXPECT_EQ(Title()->GetTitle(), QStringLiteral("Camera settings"));
    dialog.setWindowTitle(QStringLiteral("Other"));
    EXPECT_EQ(Title()->GetTitle(), QStringLiteral("Camera settings"));
    dialog.hide();
    Show();
    EXPECT_EQ(Title()->GetTitle(), QStringLiteral("Other"));
}

// The maximise button fills the screen's available area, drops the margins and with them the
// shadow band, and stretches the title across the full width.
TEST_F(DialogExTest, MaximiseAndRestoreThroughTheTitle)
{
    Show();
    const QRect before = dialog.geometry();
    QTest::mouseClick(Title()->GetMaxButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.IsMaximized());
    EXPECT_TRUE(Title()->IsMaximized());
    EXPECT_EQ(dialog.geometry(), dialog.screen()->availableGeometry());
    EXPECT_EQ(dialog.contentsMargins(), QMargins());
    EXPECT_EQ(Title()->geometry(), QRect(0, 0, dialog.width(), 30));

    // A maximised dialog neither resizes nor shows resize cursors.
    SendMove(&dialog, QPoint(10, 100));
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);

    // A double-click left of the buttons restores.
    QTest::mouseDClick(Title(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_FALSE(dialog.IsMaximized());
    // Restoring brings back exactly the geometry from before, together with the margins.
    EXPECT_EQ(dialog.geometry(), before);
    EXPECT_EQ(dialog.contentsMargins(), QMargins(10, 10, 10, 10));
}

TEST_F(DialogExTest, DoubleClickOnTheButtonAreaDoesNotMaximise)
{
    Show();
    QSignalSpy spy(Title(), &DialogTitle::maxWdtSig);
    // width - 70 is the first pixel of the button area, like 330 for a 400 px title in the logic
    // test, so no maxWdtSig is sent.
    QTest::mouseDClick(Title(), Qt::LeftButton, Qt::NoModifier, QPoint(Title()->width() - 70, 10));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(dialog.IsMaximized());
}

// A fixed size turns resizing off: the maximise button is hidden, the left panel edge at x = 10
// shows no resize cursor, and a double-click in the title's drag area leaves the size alone.
TEST_F(DialogExTest, FixedSizeDialogHasNoMaximiseAndNoResizeCursor)
{
    dialog.setFixedSize(400, 300);
    Show();
    EXPECT_FALSE(dialog.IsResizable());
    EXPECT_FALSE(Title()->GetMaxButton()->isVisible());
    SendMove(&dialog, QPoint(10, 150));
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseDClick(Title(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_FALSE(dialog.IsMaximized());
    EXPECT_EQ(dialog.size(), QSize(400, 300));
}

TEST_F(DialogExTest, DragOfTheLeftEdgeStopsAtTheMinimum)
{
    Show();
    const QRect before = dialog.geometry();
    // (12, 150) is 2 px inside the panel's left edge at x = 10, so it hits ZoneLeft.
    SendMove(&dialog, QPoint(12, 150));
    EXPECT_EQ(dialog.GetResizeZone(), DialogExLogic::ZoneLeft);
    EXPECT_EQ(dialog.cursor().shape(), Qt::SizeHorCursor);

    SendButton(&dialog, QEvent::MouseButtonPress, QPoint(12, 150));
    // The panel edge goes to local x = -40 and the window edge 10 px further out, 50 px left of
    // where it was, while the right side stays put.
    SendMove(&dialog, QPoint(-40, 150), Qt::LeftButton);
    EXPECT_EQ(dialog.geometry(), QRect(before.x() - 50, before.y(), before.width() + 50, before.height()));

    // Far to the right the width would fall below the minimum: the dialog stays as it is.
    const QRect wide = dialog.geometry();
    SendMove(&dialog, QPoint(400, 150), Qt::LeftButton);
    EXPECT_EQ(dialog.geometry(), wide);
    SendButton(&dialog, QEvent::MouseButtonRelease, QPoint(400, 150));

    // A Leave with no drag in progress resets the cursor to an arrow.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&dialog, &leave);
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DialogExTest, TitleDragMovesTheDialog)
{
    Show();
    const QPoint start = dialog.pos();
    SendButton(Title(), QEvent::MouseButtonPress, QPoint(40, 10));
    // The dialog moves by the mouse's offset from the press: (40, 10) to (70, 30) is (30, 20). The
    // press lies in the drag area, left of the buttons.
    SendMove(Title(), QPoint(70, 30), Qt::LeftButton);
    SendButton(Title(), QEvent::MouseButtonRelease, QPoint(70, 30));
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));
}

// A press in the button area starts no drag, so the following move leaves the position unchanged.
TEST_F(DialogExTest, PressOnTheButtonAreaStartsNoDrag)
{
    Show();
    const QPoint start = dialog.pos();
    const QPoint buttons(Title()->width() - 70, 10);
    SendButton(Title(), QEvent::MouseButtonPress, buttons);
    SendMove(Title(), buttons + QPoint(-60, 20), Qt::LeftButton);
    SendButton(Title(), QEvent::MouseButtonRelease, buttons + QPoint(-60, 20));
    EXPECT_EQ(dialog.pos(), start);
}

TEST_F(DialogExTest, ShadowIsPaintedOnlyOutsideTheMaximisedState)
{
    Show();
    // (5, 150) lies in the 10 px shadow band outside the panel. It is partly transparent normally,
    // fully opaque when maximised with no margins, and the same alpha again after restoring; each
    // OnMaxWindow call toggles between the two states.
    const auto shadowAlpha = [this] { return qAlpha(dialog.grab().toImage().pixel(5, 150)); };
    const int normal = shadowAlpha();
    EXPECT_GT(normal, 0);
    EXPECT_LT(normal, 255);
    dialog.OnMaxWindow();
    EXPECT_EQ(shadowAlpha(), 255);
    dialog.OnMaxWindow();
    EXPECT_EQ(shadowAlpha(), normal);
}

// The close button rejects: one rejected signal, result Rejected, dialog hidden.
TEST_F(DialogExTest, CloseButtonRejects)
{
    Show();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(Title()->findChild<QPushButton*>(QStringLiteral("FrameClose")), Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

namespace {

// A desktop that cannot show through transparent pixels, for the lifetime of the fixture.
class DialogExOpaqueDesktopTest : public GuiTest
{
protected:
    // The probe is replaced before any dialog of the test is built, and TearDown sets an empty
    // probe so the static replacement does not carry over into later tests.
    void SetUp() override
    {
        GuiTest::SetUp();
        DialogEx::SetTranslucencyProbe([] { return false; });
    }
    void TearDown() override
    {
        DialogEx::SetTranslucencyProbe({});
        GuiTest::TearDown();
    }
};

}  // namespace

// Without translucency the dialog has no translucent background and no margins, so the title
// starts at (0, 0) and the resize band sits at the window's own edge. Pressing at x = 1 and moving
// to -50 shifts the left edge by exactly 50, whereas with margins the edge ends 10 px beyond the
// mouse.
TEST_F(DialogExOpaqueDesktopTest, WithoutTranslucencyTheDialogIsDrawnWithoutAShadowBand)
{
    UseShippedLook();
    DialogEx dialog;
    dialog.setWindowTitle(QStringLiteral("Camera settings"));
    dialog.setMinimumSize(200, 150);
    dialog.setGeometry(kWindow);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = GrabShipped(&dialog, QStringLiteral("dialog-ex-opaque-desktop"));
    EXPECT_FALSE(dialog.HasShadow());
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(dialog.contentsMargins(), QMargins());
    EXPECT_EQ(dialog.GetTitle()->geometry(), QRect(0, 0, 400, 30));
    // Every pixel is opaque: nothing for the desktop to draw black.
    for (const QPoint& at : {QPoint(2, 150), QPoint(200, 297), QPoint(397, 150), QPoint(1, 1)}) {
        // The four points lie near the left, bottom and right edges and the top-left corner, where
        // the shadow band would be with margins.
        EXPECT_EQ(qAlpha(picture.pixel(at)), 255) << at.x() << "," << at.y();
    }

    // The resize band sits at the window's own edge now, and that edge follows the mouse.
    SendMove(&dialog, QPoint(1, 150));
    EXPECT_EQ(dialog.GetResizeZone(), DialogExLogic::ZoneLeft);
    const QRect before = dialog.geometry();
    SendButton(&dialog, QEvent::MouseButtonPress, QPoint(1, 150));
    SendMove(&dialog, QPoint(-50, 150), Qt::LeftButton);
    SendButton(&dialog, QEvent::MouseButtonRelease, QPoint(-50, 150));
    EXPECT_EQ(dialog.geometry(), QRect(before.x() - 50, before.y(), before.width() + 50, before.height()));

    // Maximising and restoring keep the dialog without margins.
    dialog.OnMaxWindow();
    dialog.OnMaxWindow();
    EXPECT_EQ(dialog.contentsMargins(), QMargins());
}
