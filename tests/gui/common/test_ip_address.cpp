/*
 * Tests an IP address widget built from four part line edits, and the static logic that parses,
 * joins and judges its parts. The fixture creates a VyIpAddress inside a plain window and collects
 * its four IpPartLineEdit children. Some tests call SetText and SetPartText directly. Others send
 * key clicks to whichever widget has focus, so they must call ShowActive first. Signal spies count
 * the textedited, textchanged and text_changed emissions, while the IpAddressLogic tests need no
 * widget at all.
 */
#include "gui/common/ip_address_logic.h"
#include "gui/common/ip_part_line_edit.h"
#include "gui/common/vy_ip_address.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <ostream>

#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Parts = IpAddressLogic::Parts;

// Builds the four-part list from Latin-1 literals so each table row fits on one line.
Parts P(const char* a, const char* b, const char* c, const char* d)
{
    return {QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(c), QString::fromLatin1(d)};
}

class IpAddressTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The window is the parent, so it deletes the widget; the tests take list index 0 as the
        // first part.
        m_pEdit = new VyIpAddress(&m_oWindow);
        m_oParts = m_pEdit->findChildren<IpPartLineEdit*>();
        // An ASSERT in SetUp stops the test when there are not exactly four parts, so later uses
        // of m_oParts[3] never run past the list.
        ASSERT_EQ(m_oParts.size(), 4);
    }

    void ShowActive()
    {
        // Key events only reach a widget in the active window, so the window is shown and
        // activated, and the test waits until it is.
        m_oWindow.show();
        QApplication::setActiveWindow(&m_oWindow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_oWindow));
    }

    // Keys go where the focus is, as the operator's would.
    static void Type(const QString& keys)
    {
        for (const QChar key : keys) {
            // Each key goes to the widget focused at that moment, so a focus move caused by one
            // key applies to the keys after it.
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        }
    }

    static void Backspace() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace); }

    // The index of the part holding the focus, -1 for none.
    int FocusedPart() const { return m_oParts.indexOf(qobject_cast<IpPartLineEdit*>(QApplication::focusWidget())); }

    // Declared first, so it is built before the other members and destroyed after them, and it
    // takes the child edit with it.
    QWidget m_oWindow;
    VyIpAddress* m_pEdit = nullptr;
    QList<IpPartLineEdit*> m_oParts;
};

TEST_F(IpAddressTest, SetTextTakesWholeAddressesAndReadsEveryPartAsDecimal)
{
    const struct {
        const char* address;
        int result;
        Parts shown;
        const char* text;
        unsigned int value;
    } cases[] = {
        {"10.0.0.1", IpAddressLogic::kOk, P("10", "0", "0", "1"), "10.0.0.1", 0x0A000001u},
        // Leading zeros are shown as given but never read as octal.
        {"010.001.000.255", IpAddressLogic::kOk, P("010", "001", "000", "255"), "10.1.0.255", 0x0A0100FFu},
        {"192.168.001.019", IpAddressLogic::kOk, P("192", "168", "001", "019"), "192.168.1.19", 0xC0A80113u},
        {"10.0.0", IpAddressLogic::kErrNotAddress, P("", "", "", ""), "0.0.0.0", 0u},
        {"256.1.1.1", IpAddressLogic::kErrNotAddress, P("", "", "", ""), "0.0.0.0", 0u},
        {"10.0.0.1.", IpAddressLogic::kErrNotAddress, P("", "", "", ""), "0.0.0.0", 0u},
        {"0010.0.0.1", IpAddressLogic::kErrNotAddress, P("", "", "", ""), "0.0.0.0", 0u},
        {"cam.local", IpAddressLogic::kErrNotAddress, P("", "", "", ""), "0.0.0.0", 0u},
        {"", IpAddressLogic::kErrNotAddress, P("", "", "", ""), "0.0.0.0", 0u},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_pEdit->SetText(QStringLiteral("1.2.3.4")), IpAddressLogic::kOk);  // something to replace
        // Created after the preset, so the spy only sees the SetText of this row, and setting text
        // in code must never emit textedited.
        QSignalSpy edited(m_pEdit, &VyIpAddress::textedited);
        EXPECT_EQ(m_pEdit->SetText(QString::fromLatin1(c.address)), c.result) << c.address;
        EXPECT_EQ(m_pEdit->GetParts(), c.shown) << c.address;
        EXPECT_EQ(m_pEdit->GetText(), QString::fromLatin1(c.text)) << c.address;
        EXPECT_EQ(m_pEdit->GetULongIp(), c.value) << c.address;
        EXPECT_EQ(edited.count(), 0) << c.address;
    }
    EXPECT_EQ(VyIpAddress::IpToString(0x0A0100FFu), "10.1.0.255");
}

TEST_F(IpAddressTest, ChangeSignalsCarryThePartsAsTheyStand)
{
    QSignalSpy changed(m_pEdit, &VyIpAddress::textchanged);
    QSignalSpy parts(m_pEdit, &VyIpAddress::text_changed);
    ASSERT_EQ(m_pEdit->SetText(QStringLiteral("192.0.1.5")), IpAddressLogic::kOk);
    // Starting from empty parts, each of the four parts changes, so the first signal holds only
    // part A, "192...".
    EXPECT_EQ(changed.count(), 4);  // one per changed part, the last with the whole address
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("192.0.1.5"));
    EXPECT_EQ(changed.first().at(0).toString(), QStringLiteral("192..."));

    ASSERT_EQ(m_pEdit->SetPartText(QString(), 1), IpAddressLogic::kOk);
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("192..1.5"));
    EXPECT_EQ(parts.last(), (QList<QVariant>{"192", "", "1", "5"}));
    EXPECT_EQ(m_pEdit->GetText(), QStringLiteral("192.0.1.5"));
    EXPECT_EQ(m_pEdit->GetULongIp(), 0xC0000105u);

    // Refused input changes nothing and signals nothing.
    const int before = changed.count();
    // Only indices 0 to 3 are accepted.
    EXPECT_EQ(m_pEdit->SetPartText(QStringLiteral("7"), 4), IpAddressLogic::kErrBadIndex);
    EXPECT_EQ(m_pEdit->SetPartText(QStringLiteral("7"), -1), IpAddressLogic::kErrBadIndex);
    // The refused cases are a value over 255, a non-digit, more than three digits, a sign and a
    // leading space.
    for (const char* bad : {"256", "1a", "0001", "-1", " 1"}) {
        EXPECT_EQ(m_pEdit->SetPartText(QString::fromLatin1(bad), 0), IpAddressLogic::kErrBadPart) << bad;
    }
    EXPECT_EQ(changed.count(), before);
    EXPECT_EQ(m_pEdit->GetParts(), P("192", "", "1", "5"));

    // Clear empties every part, so the last signal holds only the three dots.
    m_pEdit->Clear();
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("..."));
}

// Only the first and last parts decide the result. Loopback 127 and multicast 224 fail, as do a
// last part of 0 or 255 and a first part that is 0 or empty.
TEST(IpAddressLogicTest, HostAddresses)
{
    const struct {
        Parts parts;
        bool host;
    } cases[] = {
        {P("127", "0", "0", "1"), false},  {P("224", "0", "0", "1"), false},
        {P("10", "0", "0", "0"), false},   {P("10", "0", "0", "255"), false},
        {P("0", "1", "2", "3"), false},    {P("", "1", "2", "3"), false},
        {P("10", "1", "2", "3"), true},    {P("223", "255", "255", "254"), true},
        {P("10", "", "", "1"), true},       // the middle parts are not tested
        {P("010", "0", "0", "01"), true},   // read as 10 and 1
        {P("0127", "0", "0", "1"), false},  // a part cannot hold it: read as 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IpAddressLogic::IsValidHostIp(c.parts), c.host) << qPrintable(IpAddressLogic::JoinParts(c.parts));
    }
}

TEST(IpAddressLogicTest, Masks)
{
    const struct {
        Parts parts;
        bool mask;
    } cases[] = {
        {P("255", "255", "255", "0"), true},   {P("255", "255", "128", "0"), true},
        {P("0", "0", "0", "0"), true},         {P("", "", "", ""), true},
        {P("255", "255", "255", "255"), true}, {P("128", "0", "0", "0"), true},
        {P("255", "255", "255", "252"), true}, {P("255", "0", "255", "0"), false},
        {P("0", "255", "255", "255"), false},  {P("255", "255", "255", "1"), false},
        {P("254", "255", "0", "0"), false},    {P("255", "", "255", "0"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IpAddressLogic::IsValidMask(c.parts), c.mask) << qPrintable(IpAddressLogic::JoinParts(c.parts));
    }
}

TEST_F(IpAddressTest, HostAndMaskTestsReadTheWidgetsParts)
{
    ASSERT_EQ(m_pEdit->SetText(QStringLiteral("10.0.0.255")), IpAddressLogic::kOk);
    EXPECT_FALSE(m_pEdit->IsValidHostIp());
    ASSERT_EQ(m_pEdit->SetPartText(QStringLiteral("254"), 3), IpAddressLogic::kOk);
    EXPECT_TRUE(m_pEdit->IsValidHostIp());
    ASSERT_EQ(m_pEdit->SetText(QStringLiteral("255.255.255.0")), IpAddressLogic::kOk);
    EXPECT_TRUE(m_pEdit->IsValidMask());
    ASSERT_EQ(m_pEdit->SetPartText(QStringLiteral("1"), 3), IpAddressLogic::kOk);
    EXPECT_FALSE(m_pEdit->IsValidMask());
}

TEST_F(IpAddressTest, DotAndBackspaceMoveBetweenTheParts)
{
    // Gives part D a widget after it in the tab order, so a "." typed there has somewhere it could
    // wrongly move to.
    VyIpAddress next(&m_oWindow);  // another address after this one in the tab order
    ShowActive();
    QSignalSpy edited(m_pEdit, &VyIpAddress::textedited);
    m_oParts[0]->setFocus(Qt::TabFocusReason);
    Type(QStringLiteral("192.168.1.10"));
    EXPECT_EQ(FocusedPart(), 3);
    EXPECT_EQ(m_pEdit->GetParts(), P("192", "168", "1", "10"));
    ASSERT_FALSE(edited.isEmpty());
    EXPECT_EQ(edited.last().at(0).toString(), QStringLiteral("192.168.1.10"));

    Type(QStringLiteral("."));  // no further part of this address
    EXPECT_EQ(FocusedPart(), 3);
    EXPECT_EQ(m_oParts[3]->text(), QStringLiteral("10"));

    // "." on a filled part moves on and selects the next part, so typing replaces it.
    m_oParts[1]->setFocus(Qt::MouseFocusReason);
    // The "." leaves part 1 and selects part 2's "1", so the typed 7 replaces it instead of giving
    // "17".
    Type(QStringLiteral(".7"));
    EXPECT_EQ(m_pEdit->GetParts(), P("192", "168", "7", "10"));

    m_oParts[3]->setFocus(Qt::MouseFocusReason);
    // Puts the cursor at the end without selecting, so each Backspace removes one character.
    m_oParts[3]->end(false);
    const struct {
        int focused;  // after one more Backspace
        Parts parts;
    } steps[] = {
        {3, P("192", "168", "7", "1")}, {3, P("192", "168", "7", "")}, {2, P("192", "168", "7", "")},
        {2, P("192", "168", "", "")},   {1, P("192", "168", "", "")},  {1, P("192", "16", "", "")},
    };
    // On "10": Backspace gives "1", then "". On that empty part, Backspace only moves to part C,
    // leaving "7" unselected, and the next Backspace deletes the 7.
    for (const auto& s : steps) {
        Backspace();
        EXPECT_EQ(FocusedPart(), s.focused) << qPrintable(IpAddressLogic::JoinParts(s.parts));
        EXPECT_EQ(m_pEdit->GetParts(), s.parts);
        EXPECT_FALSE(m_oParts[s.focused]->hasSelectedText());
    }
    // Backspace stops at part A, even with an address before it in the tab order.
    QWidget::setTabOrder(next.findChildren<IpPartLineEdit*>().value(3), m_oParts[0]);
    m_oParts[0]->clear();
    m_oParts[0]->setFocus(Qt::MouseFocusReason);
    Backspace();
    EXPECT_EQ(FocusedPart(), 0);
}

// Each case starts from an empty part 1. A digit that would make the value exceed 255, or give a
// fourth digit, is dropped, as are non-digits: "256" keeps "25" and "300" keeps "30".
TEST_F(IpAddressTest, PartTakesOnlyNumbersUpTo255)
{
    ShowActive();
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"1234", "123"}, {"256", "25"}, {"9a9", "99"}, {"300", "30"}, {"255", "255"}, {"-1", "1"}, {" 7", "7"},
    };
    for (const auto& c : cases) {
        m_oParts[1]->clear();
        m_oParts[1]->setFocus(Qt::MouseFocusReason);
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(m_oParts[1]->text(), QString::fromLatin1(c.kept)) << c.typed;
    }
}

// Moving on only happens once the part's textEdited is connected to its text_edited slot. "192"
// moves on, and so does "26", since any third digit would pass 255. "25" stays, since 250 to 255
// can still follow, and "1", "19" and "0" also stay.
TEST_F(IpAddressTest, CompletePartMovesOnWhenItsUserAsksForIt)
{
    ShowActive();
    for (IpPartLineEdit* part : m_oParts) {
        QObject::connect(part, &QLineEdit::textEdited, part, &IpPartLineEdit::text_edited);
    }
    const struct {
        const char* typed;
        int focused;
    } cases[] = {
        {"1", 0}, {"19", 0}, {"25", 0}, {"192", 1}, {"26", 1}, {"0", 0},
    };
    for (const auto& c : cases) {
        m_oParts[0]->clear();
        m_oParts[0]->setFocus(Qt::MouseFocusReason);
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(FocusedPart(), c.focused) << c.typed;
    }
    // Without that connection a full part keeps the focus.
    VyIpAddress plain(&m_oWindow);
    plain.show();
    auto* first = plain.findChildren<IpPartLineEdit*>().value(0);
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::MouseFocusReason);
    Type(QStringLiteral("192"));
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(IpAddressTest, DisablingTakesThePartsAndKeepsTheDots)
{
    ShowActive();
    // Disabling the widget must reach every part; the parts' object name is also checked, and the
    // three dot labels must stay visible.
    m_pEdit->setEnabled(false);
    EXPECT_FALSE(m_pEdit->isEnabled());
    for (IpPartLineEdit* part : m_oParts) {
        EXPECT_FALSE(part->isEnabled());
        EXPECT_EQ(part->objectName(), QStringLiteral("CustomEdit"));
    }
    const QList<QLabel*> dots = m_pEdit->findChildren<QLabel*>();
    ASSERT_EQ(dots.size(), 3);
    for (QLabel* dot : dots) {
        EXPECT_TRUE(dot->isVisible());
        EXPECT_EQ(dot->text(), QStringLiteral("."));
    }
    m_pEdit->setEnabled(true);
    for (IpPartLineEdit* part : m_oParts) {
        EXPECT_TRUE(part->isEnabled());
    }
}

}  // namespace
