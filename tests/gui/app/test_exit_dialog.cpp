// The already-running notice.

#include "gui/app/exit_dialog.h"
#include "support/vym_gui_env.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Widgets only: no service is needed.
class ExitDialogTest : public GuiTest
{
protected:
    // Only widgets are built here, so no service is started.
    bool StartsService() const override { return false; }
};

}  // namespace

TEST_F(ExitDialogTest, EitherButtonAcceptsAndTheStyleNamesAreSet)
{
    // A fresh dialog is used for each button, so each button's accept is checked on its own.
    for (const char* button : {"btnPublic", "CloseBtn"}) {
        ExitDialog dialog;
        for (const char* name : {"PopDialogTitle", "PopDialogBody", "AlarmIcon"}) {
            EXPECT_NE(dialog.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
        }
        // The handler runs once the dialog is shown modally and clicks the named button. exec()
        // must return Accepted for either one.
        AnswerNextModal([button](QWidget* shown) {
            QTest::mouseClick(shown->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted) << button;
    }
}
