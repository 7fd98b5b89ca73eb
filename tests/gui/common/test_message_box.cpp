// The message box: buttons by type, answers, placement, and a second box while one is open.

#include "gui/common/dialog_title.h"
#include "gui/common/message_box.h"
#include "gui/common/message_box_logic.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include "support/vym_gui_env.h"

#include <gtest/gtest.h>

namespace {

// Hidden buttons are skipped, so a caption whose button is hidden counts as not found.
QPushButton* Button(QWidget* box, const char* caption)
{
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String(caption) && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

void Click(QWidget* box, const char* caption)
{
    QPushButton* button = Button(box, caption);
    // An ASSERT in a void helper ends only Click; the failure is recorded and nothing is clicked.
    ASSERT_NE(button, nullptr) << caption;
    QTest::mouseClick(button, Qt::LeftButton);
}

QString Text(QWidget* box)
{
    // Reaches the message label through the children named "body" and then "label"; both must
    // exist, or this dereferences null.
    return box->findChild<QWidget*>(QStringLiteral("body"))->findChild<QLabel*>(QStringLiteral("label"))->text();
}

QList<QPushButton*> Buttons(MyMessagBox& box)
{
    // The first button found is checked as the OK or Yes button, the second as Cancel or No.
    return box.findChildren<QPushButton*>(QStringLiteral("btnPublic"));
}

// Widgets only: no service is needed.
class MessageBoxTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }
};

}  // namespace

// Worked example, first row: ((1920-400)/2, (1040-192)/2) = (760, 424). A cursor at 2500 moves x
// over one screen width to 2680. The last row halves with truncation: (1001-400)/2 = 300, and y =
// 30+(700-192)/2 = 284.
TEST(MessageBoxLogic, PlacesTheBoxOnTheMainScreenOrTheOneRightOfIt)
{
    const QSize box(400, 192);
    struct Case {
        QRect area;
        int cursorX;
        int width;
        QPoint expected;
    } cases[] = {
        {QRect(0, 0, 1920, 1040), 100, 1920, QPoint(760, 424)},
        {QRect(0, 0, 1920, 1040), 1920, 1920, QPoint(760, 424)},      // at the width: still the main screen
        {QRect(0, 0, 1920, 1040), 2500, 1920, QPoint(2680, 424)},     // right of it: the next screen
        {QRect(1920, 0, 1280, 1024), 4000, 1280, QPoint(2360, 416)},  // main screen not at x = 0
        {QRect(0, 30, 1001, 700), 0, 1001, QPoint(300, 284)},         // truncating halves, top offset
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxLogic::Place(c.area, c.cursorX, c.width, box), c.expected) << c.cursorX;
    }
}

TEST_F(MessageBoxTest, ButtonsFollowTheTypeOfEachMessage)
{
    struct Case {
        int type;
        const char* ok;
        const char* cancel;
        bool cancelVisible;
    } cases[] = {
        {2, "OK", "Cancel", false}, {1, "Yes", "No", true}, {3, "OK", "Cancel", true}, {2, "OK", "Cancel", false}};
    // One box is reused across all types, so each SetMessage must reset the buttons the one before
    // it set.
    MyMessagBox box;
    box.show();
    for (const Case& c : cases) {
        box.SetMessage(c.type, QStringLiteral("text %1").arg(c.type));
        const QList<QPushButton*> buttons = Buttons(box);
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(buttons[0]->text(), QLatin1String(c.ok)) << c.type;
        EXPECT_EQ(buttons[1]->text(), QLatin1String(c.cancel)) << c.type;
        EXPECT_EQ(buttons[1]->isVisible(), c.cancelVisible) << c.type;
        EXPECT_EQ(Text(&box), QStringLiteral("text %1").arg(c.type));
    }
    EXPECT_NE(box.findChild<QPushButton*>(QStringLiteral("AlarmIcon")), nullptr);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Info"));
    EXPECT_FALSE(box.IsResizable());
}

TEST_F(MessageBoxTest, ShowMessageAnswersOneForOkOrYesAndZeroOtherwise)
{
    struct Case {
        int type;
        const char* press;  // a caption, or nullptr for the title bar's close button
        int expected;
    } cases[] = {{1, "Yes", 1}, {1, "No", 0}, {2, "OK", 1}, {2, nullptr, 0}, {3, "Cancel", 0}};
    for (const Case& c : cases) {
        AnswerNextModal([c](QWidget* box) {
            if (c.press != nullptr) {
                Click(box, c.press);
            } else {
                QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("FrameClose")), Qt::LeftButton);
            }
        });
        // Closing from the title bar answers 0, the same as No or Cancel.
        EXPECT_EQ(MyMessagBox::ShowMessage(c.type, QStringLiteral("Question?")), c.expected)
            << c.type << " " << (c.press ? c.press : "close");
    }
}

TEST_F(MessageBoxTest, ASecondBoxWhileOneIsOpenGetsItsOwnDialogAndAnswer)
{
    int second = -1;
    QString firstText;
    QString secondText;
    AnswerNextModal([&](QWidget* first) {
        firstText = Text(first);
        // The second caller comes from the first box's event loop, as a timer or event would.
        AnswerNextModal([&](QWidget* other) {
            secondText = Text(other);
            Click(other, "OK");
        });
        // Runs inside the first box's modal loop; the second box gets its own answer, 1 for OK,
        // and leaves the first box's text unchanged.
        second = MyMessagBox::ShowMessage(2, QStringLiteral("Second"));
        EXPECT_EQ(Text(first), QStringLiteral("First?"));
        Click(first, "No");
    });
    // The first box is answered with No, so it returns 0 after the nested box has closed.
    EXPECT_EQ(MyMessagBox::ShowMessage(1, QStringLiteral("First?")), 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(firstText, QStringLiteral("First?"));
    EXPECT_EQ(secondText, QStringLiteral("Second"));
}

TEST_F(MessageBoxTest, IsCentredOnTheRegisteredWindowsScreenOnly)
{
    MyMessagBox box;
    box.move(123, 45);
    // No main window is registered yet, so SetMessage leaves the box where it was moved.
    box.SetMessage(2, QStringLiteral("Unplaced"));
    EXPECT_EQ(box.pos(), QPoint(123, 45));

    QWidget mainWindow;
    const QRect area = mainWindow.screen()->availableGeometry();
    // Putting the cursor inside the main window's screen area makes Place pick that screen, not
    // the one to its right.
    QCursor::setPos(area.left() + 1, area.top() + 1);
    MyMessagBox::SetMainWindow(&mainWindow, area.width());
    box.SetMessage(2, QStringLiteral("Placed"));
    EXPECT_EQ(box.pos(), MessageBoxLogic::Place(area, area.left() + 1, area.width(), box.size()));
    EXPECT_EQ(box.pos().x(), area.left() + (area.width() - box.width()) / 2);
    // Clears the global registration so later tests see boxes that are not placed.
    MyMessagBox::SetMainWindow(nullptr, 0);

    // Two calls give the same instance.
    EXPECT_EQ(MyMessagBox::GetInstance(), MyMessagBox::GetInstance());
}
