// The restore-password dialog: a serial code taken as typed, up to 128 characters, and exec()'s answer.

#include "dialog_test_env.h"
#include "gui/common/vy_edit.h"
#include "gui/devices/restore_dev_password_dlg.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixture adds only a lookup for the code field; m_oMain, PopMessages, AnswerNextModal, Click,
// UseShippedLook and Grab all come from DevDialogTest.
class RestoreDevPasswordDlgTest : public DevDialogTest
{
protected:
    // Finds the field by its object name and yields null if no child has that name; the form test
    // asserts it is non-null, while the exec test uses it straight away inside the modal callback.
    static VyEdit* Code(RestoreDevPasswordDlg& dialog) { return dialog.findChild<VyEdit*>("serialCodeEdit"); }
};

TEST_F(RestoreDevPasswordDlgTest, ExecAnswersAndTheCodeComesBackAsTyped)
{
    const struct {
        const char* name;
        QString typed;
        const char* button;  // null: the title bar's close
        int result;
    } cases[] = {
        {"empty code, OK", QString(), "OK", 1},
        {"a code, OK", QStringLiteral(" ab-12 #/"), "OK", 1},
        {"Cancel", QStringLiteral("XYZ"), "Cancel", 0},
        {"closed", QStringLiteral("XYZ"), nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreDevPasswordDlg dialog(&m_oMain);
        // The message count is taken afresh for each case, so messages left over from an earlier
        // iteration never count against this one.
        const int before = PopMessages().size();
        // exec() blocks, so the typing and the button press have to happen in this callback, which
        // runs once the dialog is shown modally.
        AnswerNextModal([&](QWidget* shown) {
            QTest::keyClicks(Code(dialog), c.typed);
            if (c.button != nullptr)
                Click(shown, QString::fromLatin1(c.button));
            else
                shown->close();
        });
        EXPECT_EQ(dialog.exec(), c.result);
        // The code is returned exactly as typed whatever the answer was, with no trimming: the
        // leading space of " ab-12 #/" survives, and so does the text after Cancel or a close.
        EXPECT_EQ(dialog.GetSerialCode(), c.typed);
        EXPECT_EQ(PopMessages().size(), before) << "nothing is checked or reported";
    }
}

TEST_F(RestoreDevPasswordDlgTest, FormTakesOneHundredTwentyEightCharactersOfAnyKind)
{
    RestoreDevPasswordDlg dialog(&m_oMain);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Serial Code"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    VyEdit* code = Code(dialog);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->maxLength(), 128);
    EXPECT_EQ(code->toolTip(), QStringLiteral("0 to 128 characters"));
    EXPECT_EQ(code->echoMode(), QLineEdit::Normal);
    dialog.show();
    // Typing 129 characters into a field limited to 128 drops the last one, so the trailing '%' is
    // lost and 127 x's plus '#' remain.
    QTest::keyClicks(code, QString(127, QLatin1Char('x')) + QStringLiteral("#%"));
    EXPECT_EQ(dialog.GetSerialCode(), QString(127, QLatin1Char('x')) + QStringLiteral("#"));
    EXPECT_FALSE(dialog.windowTitle().contains(QLatin1Char('x')));
}

TEST_F(RestoreDevPasswordDlgTest, LooksWithTheShippedStyle)
{
    UseShippedLook();
    RestoreDevPasswordDlg dialog(&m_oMain);
    Code(dialog)->setText(QStringLiteral("SN-0042-7781"));
    dialog.show();
    EXPECT_FALSE(Grab(&dialog, QStringLiteral("restore_dev_password_dlg")).isNull());
}

}  // namespace
