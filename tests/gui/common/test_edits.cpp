/*
 * Checks the limited edit boxes. VyEdit in number mode filters keys and pastes and brings the
 * value into range when editing ends; its text modes set tooltip, length and echo. Also covered
 * are VyDevAddr's defaults, select-all on focus, EditLimits::CapText, which trims an over-long
 * text around the cursor, and VyMulitLineEdit, which holds its text within a length range. The
 * helpers drive the boxes as an operator would, by keys, the system clipboard and Return.
 */
#include "gui/common/edit_limits.h"
#include "gui/common/vy_dev_addr.h"
#include "gui/common/vy_edit.h"
#include "gui/common/vy_mulit_line_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {
// Finishes editing as Return does.
QString Finish(VyEdit* edit, const QString& typed)
{
    edit->setText(typed);
    QTest::keyClick(edit, Qt::Key_Return);
    return edit->text();
}

// Types into the emptied box key by key, as the operator does; what it took.
QString Typed(VyEdit* edit, const QString& keys)
{
    edit->clear();
    QTest::keyClicks(edit, keys);
    return edit->text();
}

// Pastes the text where the cursor stands; what the box holds afterwards.
QString Pasted(VyEdit* edit, const QString& text)
{
    // The clipboard is shared by the whole process, so each paste sets it first.
    QApplication::clipboard()->setText(text);
    edit->paste();
    return edit->text();
}

// Cycles through the alphabet from first, so Letters(30) is a to z followed by abcd; texts of
// different lengths share their beginning, which the capping tests compare against.
QString Letters(int count, char first = 'a')
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text.append(QChar(first + i % 26));
    }
    return text;
}
}  // namespace

TEST(VyEditTest, NumberRangeClampsWhenEditingFinishes)
{
    VyEdit edit;
    QLabel hint;
    // SetNumberRange takes the maximum before the minimum, and the hint label shows the range in
    // brackets.
    ASSERT_EQ(edit.SetNumberRange(65535, 1, &hint), EditLimits::kOk);
    EXPECT_EQ(hint.text(), QStringLiteral("[1-65535]"));
    EXPECT_EQ(edit.toolTip(), QStringLiteral("1 to 65535"));
    EXPECT_EQ(edit.GetType(), VyEdit::TypeNumber);

    // The length limit is the digit count of the maximum, 5 for 65535.
    EXPECT_EQ(edit.maxLength(), 5);

    // Only digits are taken, at most as many as the maximum has; the range is kept when editing ends.
    const struct {
        const char* keys;
        const char* taken;
        const char* result;
    } cases[] = {
        {"0", "0", "1"},          {"70000", "70000", "65535"}, {"", "", "1"},
        {"abc", "", "1"},         {"12a", "12", "12"},         {"80a0", "800", "800"},
        {"8080", "8080", "8080"}, {"65535", "65535", "65535"}, {"999999999999", "99999", "65535"},
    };
    // Letters are dropped wherever they come, so 80a0 holds 800, and twelve nines stop at five
    // digits. Return then lifts 0 and the empty text to the minimum 1 and lowers 70000 and 99999
    // to 65535.
    for (const auto& c : cases) {
        EXPECT_EQ(Typed(&edit, QString::fromLatin1(c.keys)), QString::fromLatin1(c.taken)) << c.keys;
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.result)) << c.keys;
    }
    // A paste with anything but digits is refused whole.
    edit.setText(QStringLiteral("80"));
    EXPECT_EQ(Pasted(&edit, QStringLiteral("a0")), QStringLiteral("80"));
    // The accepted paste goes in at the cursor, after the 80 that the refused paste left.
    EXPECT_EQ(Pasted(&edit, QStringLiteral("81")), QStringLiteral("8081"));
    // A text set by the program is still brought into the range.
    EXPECT_EQ(Finish(&edit, QStringLiteral("99999999999999999999999")), QStringLiteral("65535"));

    // The range can be set again without a hint label, and the new maximum applies at once.
    ASSERT_EQ(edit.SetNumberRange(16, 1), EditLimits::kOk);
    EXPECT_EQ(Finish(&edit, QStringLiteral("17")), QStringLiteral("16"));
}

TEST(VyEditTest, BadRangeIsRefusedAndKeepsTheOldOne)
{
    VyEdit edit;
    QLabel hint;
    ASSERT_EQ(edit.SetNumberRange(65535, 1, &hint), EditLimits::kOk);
    // A maximum below the minimum returns kErrBadRange and keeps maximum, hint and type as they
    // were. SetType also takes the maximum before the minimum, so 4 and 8 are refused the same
    // way.
    EXPECT_EQ(edit.SetNumberRange(1, 5, &hint), EditLimits::kErrBadRange);
    EXPECT_EQ(edit.GetMaxValue(), 65535u);
    EXPECT_EQ(hint.text(), QStringLiteral("[1-65535]"));
    EXPECT_EQ(edit.SetType(VyEdit::TypeText, 4, 8), EditLimits::kErrBadRange);
    EXPECT_EQ(edit.GetType(), VyEdit::TypeNumber);
}

// maxLength is 32 only for the text and password types; the name and product-code types and the
// unknown type 9 keep the line edit's default. Only the password type gets password echo and the
// hidden-text input hint.
TEST(VyEditTest, InputTypesSetTipLengthAndEcho)
{
    const struct {
        int type;
        const char* tip;
        int maxLength;  // 32767: the line edit's own, left alone
    } cases[] = {
        {VyEdit::TypeText, "1 to 32 characters", 32},
        {VyEdit::TypeName, "1 to 32 characters, excluding /\\:*?'\"<>|%&", 32767},
        {VyEdit::TypePassword, "", 32},
        {VyEdit::TypeProductCode, "Please refer to the product page for the code.", 32767},
        {9, "", 32767},
    };
    for (const auto& c : cases) {
        VyEdit edit;
        ASSERT_EQ(edit.SetType(c.type, 32, 1), EditLimits::kOk);
        EXPECT_EQ(edit.toolTip(), QString::fromLatin1(c.tip)) << c.type;
        EXPECT_EQ(edit.maxLength(), c.maxLength) << c.type;
        const bool password = c.type == VyEdit::TypePassword;
        EXPECT_EQ(edit.echoMode(), password ? QLineEdit::Password : QLineEdit::Normal) << c.type;
        EXPECT_EQ(bool(edit.inputMethodHints() & Qt::ImhHiddenText), password) << c.type;
    }
    // Outside the numeric mode the text is left as typed.
    VyEdit text;
    EXPECT_EQ(Finish(&text, QStringLiteral("abc")), QStringLiteral("abc"));
}

// The product-code box keeps only letters and digits as they are typed and stops at its maximum of
// 30 even though its maxLength stays the default. A paste holding any other character is refused
// whole and leaves the box empty.
TEST(VyEditTest, RegisterCodeTakesLettersAndDigitsOnlyOtherTextTypesTakeAnything)
{
    VyEdit code;
    ASSERT_EQ(code.SetType(VyEdit::TypeProductCode, 30, 1), EditLimits::kOk);
    EXPECT_EQ(Typed(&code, QStringLiteral("AB-c 12_x.9")), QStringLiteral("ABc12x9"));
    EXPECT_EQ(Typed(&code, Letters(31)), Letters(30));
    code.clear();
    EXPECT_EQ(Pasted(&code, QStringLiteral("AB12#")), QString());
    EXPECT_EQ(Pasted(&code, QStringLiteral("AB12")), QStringLiteral("AB12"));

    // The mail page's boxes take addresses and names with them.
    VyEdit mail;
    // TypeIdentifier accepts a minimum of 0 and keeps spaces, angle brackets and @ as typed.
    ASSERT_EQ(mail.SetType(VyEdit::TypeIdentifier, 64, 0), EditLimits::kOk);
    EXPECT_EQ(Typed(&mail, QStringLiteral("Desk <desk@site.example>")), QStringLiteral("Desk <desk@site.example>"));
    // A number box given a text type takes any text again.
    VyEdit changed;
    ASSERT_EQ(changed.SetNumberRange(99, 1), EditLimits::kOk);
    // Switching to a text type drops the digit filter of the earlier number range.
    ASSERT_EQ(changed.SetType(VyEdit::TypeText, 8, 1), EditLimits::kOk);
    EXPECT_EQ(Typed(&changed, QStringLiteral("a-1 b")), QStringLiteral("a-1 b"));
}

TEST(VyEditTest, DeviceAddressHoldsOneTo128Characters)
{
    VyDevAddr address;
    EXPECT_EQ(address.GetType(), VyEdit::TypeText);
    EXPECT_EQ(address.maxLength(), 128);
    EXPECT_EQ(address.toolTip(), QStringLiteral("1 to 128 characters"));
}

// Gaining focus selects the whole text, whatever the cursor position was before.
TEST(VyEditTest, FocusSelectsTheWholeText)
{
    VyEdit edit;
    edit.setText(QStringLiteral("192.168.0.10"));
    edit.setCursorPosition(3);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focus);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("192.168.0.10"));
}

// CapText cuts the surplus from just before the cursor when enough text lies there: XYZW pasted to
// end at 9 in a 14-character text with maximum 12 loses Z and W, and the cursor moves to 7. When
// less than the surplus precedes the cursor, as at 0 or 5 with 40 letters and maximum 30, the end
// is cut and the cursor stays. A maximum of 0 gives an empty text.
TEST(EditLimitsTest, CapTextTable)
{
    const struct {
        const char* what;
        QString text;
        int cursor;
        int maximum;
        QString capped;
        int cappedCursor;
    } cases[] = {
        {"typed at the end of a full text", Letters(31), 31, 30, Letters(30), 30},
        {"paste in the middle", QStringLiteral("abcdeXYZWfghij"), 9, 12, QStringLiteral("abcdeXYfghij"), 7},
        {"cursor at 0 before the surplus", Letters(40), 0, 30, Letters(30), 0},
        {"cursor inside the surplus", Letters(40), 5, 30, Letters(30), 5},
        {"no maximum", QStringLiteral("a"), 1, 0, QString(), 0},
    };
    for (const auto& c : cases) {
        QString capped;
        int cursor = -1;
        ASSERT_TRUE(EditLimits::CapText(c.text, c.cursor, c.maximum, &capped, &cursor)) << c.what;
        EXPECT_EQ(capped, c.capped) << c.what;
        EXPECT_EQ(cursor, c.cappedCursor) << c.what;
    }
    QString untouched;
    int cursor = -1;
    // A text already exactly at the maximum is left alone, and CapText returns false.
    EXPECT_FALSE(EditLimits::CapText(Letters(30), 30, 30, &untouched, &cursor));
}

// SetLengthRange takes maximum 30 and minimum 2 for every test in this fixture.
class MultiLineTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(edit.SetLengthRange(30, 2), EditLimits::kOk); }

    int Cursor() const { return edit.textCursor().position(); }

    VyMulitLineEdit edit;
};

TEST_F(MultiLineTest, PasteKeepsWhatFits)
{
    EXPECT_EQ(edit.toolTip(), QStringLiteral("2 to 30 characters"));
    edit.insertPlainText(Letters(40));
    EXPECT_EQ(edit.GetText(), Letters(30));
    EXPECT_EQ(Cursor(), 30);
}

// With the box full, typed keys change neither the text nor the cursor at 10.
TEST_F(MultiLineTest, TypingIntoAFullEditChangesNothing)
{
    edit.insertPlainText(Letters(30));
    QTextCursor middle = edit.textCursor();
    middle.setPosition(10);
    edit.setTextCursor(middle);
    QTest::keyClicks(&edit, QStringLiteral("XYZ"));
    EXPECT_EQ(edit.GetText(), Letters(30));
    EXPECT_EQ(Cursor(), 10);
}

// Text set by the program keeps its first 30 characters and leaves the cursor at the start.
TEST_F(MultiLineTest, ProgramSetTextKeepsItsBeginning)
{
    edit.setPlainText(Letters(40, 'A'));
    EXPECT_EQ(edit.GetText(), Letters(30, 'A'));
    EXPECT_EQ(Cursor(), 0);
}

// Without a range the maximum is 0, so typed keys are not held, just as CapText empties any text
// for a maximum of 0. A maximum below the minimum and a negative maximum are both refused, leaving
// the maximum at 0 and no tooltip.
TEST(MultiLineRangeTest, WithoutARangeNothingIsHeldAndBadRangesAreRefused)
{
    VyMulitLineEdit edit;
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    EXPECT_EQ(edit.GetText(), QString());
    EXPECT_EQ(edit.SetLengthRange(5, 10), EditLimits::kErrBadRange);
    EXPECT_EQ(edit.SetLengthRange(-1, 0), EditLimits::kErrBadRange);
    EXPECT_EQ(edit.GetMaxLength(), 0);
    EXPECT_TRUE(edit.toolTip().isEmpty());
}
