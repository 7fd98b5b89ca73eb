// The name dialog and the menu button: what the confirm button reads, the empty name refused with a
// message while the dialog stays open, the name's limits, and the menu under the button.

#include "gui/common/dev_batch_menu.h"
#include "gui/common/group_info.h"
#include "gui/common/vy_edit.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Matches on the caption, but only among buttons whose object name is btnPublic; a title bar
// button such as FrameClose is looked up by object name instead. Returning nullptr when no caption
// matches lets a test assert that a caption is gone.
QPushButton* Button(QWidget* dialog, const QString& caption)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>(QStringLiteral("btnPublic"))) {
        if (button->text() == caption) {
            return button;
        }
    }
    return nullptr;
}

// Returns nullptr when the dialog has no VyEdit with this object name, so callers assert before
// typing into it.
VyEdit* NameField(QWidget* dialog)
{
    return dialog->findChild<VyEdit*>(QStringLiteral("oGroupInfoAddEdit"));
}

class GroupInfoTest : public GuiTest
{
protected:
    // These dialogs need no running service, so the fixture is told not to start one.
    bool StartsService() const override { return false; }
};

}  // namespace

TEST_F(GroupInfoTest, ConfirmReadsAddUntilANameIsSetAndTheFieldTakesOneTo64Characters)
{
    GroupInfo dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Group Info"));
    // The title bar must not carry the context help button.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_NE(Button(&dialog, QStringLiteral("Add")), nullptr);
    EXPECT_NE(Button(&dialog, QStringLiteral("Cancel")), nullptr);
    VyEdit* field = NameField(&dialog);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->toolTip(), QStringLiteral("1 to 64 characters"));
    EXPECT_TRUE(dialog.GetName().isEmpty());

    // Setting a name swaps the confirm caption from Add to OK, so the Add lookup must now fail
    // while the OK lookup succeeds.
    dialog.SetName(QStringLiteral("Front"));
    EXPECT_EQ(Button(&dialog, QStringLiteral("Add")), nullptr);
    EXPECT_NE(Button(&dialog, QStringLiteral("OK")), nullptr);
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Front"));

    // Typed, not set: the 65th character is refused.
    field->clear();
    // Sixty-five keystrokes are sent, but the name read back is compared with 64 characters, which
    // shows the field keeps only the first 64.
    QTest::keyClicks(field, QString(65, QLatin1Char('n')));
    EXPECT_EQ(dialog.GetName(), QString(64, QLatin1Char('n')));
}

TEST_F(GroupInfoTest, AnEmptyNameIsRefusedWithAMessageAndTheDialogStaysOpen)
{
    // The frame is registered before the dialog is built, and the refused click is then expected
    // to leave exactly one entry in PopMessages.
    QWidget frame;
    RegisterPopInfo(&frame);
    GroupInfo dialog;
    // The callback runs while exec() is blocking. The first click with an empty field must leave
    // the dialog shown, and the second click, after a blank is typed, closes it so exec() returns
    // 1.
    AnswerNextModal([this](QWidget* shown) {
        QPushButton* add = Button(shown, QStringLiteral("Add"));
        ASSERT_NE(add, nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_TRUE(shown->isVisible());
        ASSERT_EQ(PopMessages().size(), 1);
        EXPECT_EQ(PopMessages()[0].kind, 0);
        EXPECT_EQ(PopMessages()[0].text, QStringLiteral("The name cannot be empty."));
        // A blank is a name, returned as it is.
        QTest::keyClicks(NameField(shown), QStringLiteral(" "));
        QTest::mouseClick(add, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_EQ(dialog.GetName(), QStringLiteral(" "));
}

TEST_F(GroupInfoTest, CancelAndTheTitleBarsCloseButtonReturnZero)
{
    // Both ways out are checked in turn: Cancel is found by its caption, and FrameClose falls
    // through to the lookup by object name.
    for (const char* button : {"Cancel", "FrameClose"}) {
        GroupInfo dialog;
        dialog.SetName(QStringLiteral("Kept"));
        // Neither a new title nor rejecting the dialog touches the name set before exec(), so
        // "Kept" is still read afterwards.
        dialog.setWindowTitle(QStringLiteral("Camera Info"));
        AnswerNextModal([button](QWidget* shown) {
            QPushButton* press = Button(shown, QLatin1String(button));
            if (press == nullptr) {
                press = shown->findChild<QPushButton*>(QLatin1String(button));
            }
            ASSERT_NE(press, nullptr) << button;
            QTest::mouseClick(press, Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), 0) << button;
        EXPECT_EQ(dialog.GetName(), QStringLiteral("Kept"));
    }
}

TEST_F(GroupInfoTest, MenuButtonOpensItsMenuUnderItsBottomLeftCorner)
{
    QWidget window;
    DevBatchMenu* button = new DevBatchMenu(&window);
    // The button sits at (30, 40) with a size of 80x24, so the expected menu position is the
    // global point of (0, 24), its bottom-left corner.
    button->setGeometry(30, 40, 80, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(button->GetMenu(), nullptr);
    // The menu is parented to the button, so it is destroyed with the button.
    EXPECT_EQ(button->GetMenu()->parent(), button);
    int chosen = 0;
    QAction* action = button->GetMenu()->addAction(QStringLiteral("Reboot"));
    QObject::connect(action, &QAction::triggered, [&chosen] { ++chosen; });

    QPoint shownAt;
    // The checks after mouseClick depend on the menu being open inside the click. The zero-delay
    // timer runs in that nested loop, records the position, triggers the action once and closes
    // the popup so that the click returns.
    QTimer::singleShot(0, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_EQ(popup, button->GetMenu());
        shownAt = popup->pos();
        action->trigger();
        popup->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shownAt, button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_EQ(chosen, 1);
}
