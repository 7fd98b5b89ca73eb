// The network-address dialog: its check as a table without widgets, then the dialog's fields, messages
// and answers.

#include "../devices/dialog_test_env.h"
#include "gui/common/ip_address_logic.h"
#include "gui/common/vy_edit.h"
#include "gui/common/vy_ip_address.h"
#include "gui/discovery/dev_modify_ip_address_check.h"
#include "gui/discovery/dev_modify_ip_address_dlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>

#include <gtest/gtest.h>

namespace {

using Check = DevModifyIpAddressCheck;

// "192.168.1." keeps its empty last part, as a half-typed field holds it.
IpAddressLogic::Parts PartsOf(const char* dotted)
{
    // Splits on dots and fills at most four parts, so "192.168.1." gives "192", "168", "1" and an
    // empty last part, and "..." gives four empty parts; any part past the end of a shorter string
    // keeps its default value, and anything after a fourth dot is ignored.
    IpAddressLogic::Parts parts;
    const QStringList split = QString::fromLatin1(dotted).split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < split.size(); ++i)
        parts[static_cast<size_t>(i)] = split[i];
    return parts;
}

// One row of the shared table: three dotted strings, a username and the result the check must
// give. The same rows drive both the widget-free check and the dialog's OK button, so the two
// cannot disagree.
struct AddressCase {
    const char* ip;
    const char* mask;
    const char* gateway;
    const char* user;
    Check::Result result;
};

// One table for the three addresses and the user; the first broken rule wins.
const AddressCase kCases[] = {
    {"192.168.1.20", "255.255.255.0", "192.168.1.1", "admin", Check::kOk},
    {"127.0.0.5", "255.255.255.0", "192.168.1.1", "admin", Check::kBadHostIp},
    {"192.168.1.0", "255.255.255.0", "192.168.1.1", "admin", Check::kBadHostIp},
    {"192.168.1.255", "255.255.255.0", "192.168.1.1", "admin", Check::kBadHostIp},
    {"0.1.2.3", "255.255.255.0", "192.168.1.1", "admin", Check::kBadHostIp},
    {"224.0.0.1", "255.255.255.0", "192.168.1.1", "admin", Check::kBadHostIp},
    {"192.168.1.", "255.255.255.0", "192.168.1.1", "admin", Check::kBadHostIp},  // empty part reads 0
    {"...", "...", "...", "", Check::kBadHostIp},
    {"192.168.1.20", "255.255.254.0", "192.168.1.1", "admin", Check::kOk},
    {"192.168.1.20", "255.255.255.1", "192.168.1.1", "admin", Check::kBadMask},
    {"192.168.1.20", "255.0.255.0", "192.168.1.1", "admin", Check::kBadMask},
    {"192.168.1.20", "0.0.0.0", "192.168.1.1", "admin", Check::kOk},
    {"192.168.1.20", "...", "192.168.1.1", "admin", Check::kOk},  // an empty mask reads 0.0.0.0
    {"192.168.1.20", "255.255.255.255", "192.168.1.1", "admin", Check::kOk},
    {"192.168.1.20", ".255.255.0", "192.168.1.1", "admin", Check::kBadMask},
    {"192.168.1.20", "255.255.255.0", "0.0.0.0", "admin", Check::kBadGateway},
    {"192.168.1.20", "255.255.255.0", "10.0.0.1", "admin", Check::kOk},  // outside the subnet passes
    {"192.168.1.20", "255.255.255.0", "192.168.1.", "admin", Check::kBadGateway},
    {"192.168.1.20", "255.255.255.1", "0.0.0.0", "", Check::kBadMask},
    {"192.168.1.20", "255.255.255.0", "192.168.1.1", "", Check::kNoUser},
};

// Each row goes straight into Check::Check with no dialog. A row with several broken fields, such
// as the bad mask with the zero gateway and empty user, shows which rule is tested first: host IP,
// then mask, then gateway, then user.
TEST(DevModifyIpAddressCheckTest, AddressesAndUserInOrder)
{
    for (const AddressCase& c : kCases) {
        // Labels any failure with the row's four values, because the loop runs every row inside
        // one test.
        SCOPED_TRACE(std::string(c.ip) + " / " + c.mask + " / " + c.gateway + " / " + c.user);
        Check::Input input;
        input.ip = PartsOf(c.ip);
        input.mask = PartsOf(c.mask);
        input.gateway = PartsOf(c.gateway);
        input.user = QString::fromLatin1(c.user);
        EXPECT_EQ(Check::Check(input), c.result);
    }
}

// kOk maps to an empty string, so an accepted form has no text to show; every refusal has its own
// sentence, and the dialog test below compares the shown message with these.
TEST(DevModifyIpAddressCheckTest, EachRefusalHasItsMessage)
{
    EXPECT_TRUE(Check::Text(Check::kOk).isEmpty());
    EXPECT_EQ(Check::Text(Check::kBadHostIp), QStringLiteral("Please enter a valid host IP."));
    EXPECT_EQ(Check::Text(Check::kBadMask), QStringLiteral("Please enter a valid subnet mask address."));
    EXPECT_EQ(Check::Text(Check::kBadGateway), QStringLiteral("The default gateway should be a valid host IP."));
    EXPECT_EQ(Check::Text(Check::kNoUser), QStringLiteral("The username cannot be empty."));
}

// Both helpers look children up by object name, so renaming a widget in the dialog makes them
// return null.
class DevModifyIpAddressDlgTest : public DevDialogTest
{
protected:
    static VyIpAddress* Address(DevModifyIpAddressDlg& dialog, const char* name)
    {
        return dialog.findChild<VyIpAddress*>(name);
    }
    static VyEdit* Edit(DevModifyIpAddressDlg& dialog, const char* name) { return dialog.findChild<VyEdit*>(name); }

    // Each part as written, empty ones too.
    static void Type(VyIpAddress* field, const char* dotted)
    {
        // Goes through SetPartText part by part instead of a whole-address setter, so empty parts
        // stay empty as a half-typed field holds them. ASSERT_EQ in this void helper only leaves
        // the helper; the calling test keeps running.
        const IpAddressLogic::Parts parts = PartsOf(dotted);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(field->SetPartText(parts[static_cast<size_t>(i)], i), IpAddressLogic::kOk) << dotted;
    }
};

TEST_F(DevModifyIpAddressDlgTest, FormAndFieldsAsTheDiscoveryPageUsesThem)
{
    DevModifyIpAddressDlg dialog(&m_oMain);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Network Address"));
    // No "?" help button in the title bar.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(Edit(dialog, "UserNameEdit")->text().isEmpty());
    EXPECT_TRUE(Edit(dialog, "passwordEdit")->text().isEmpty());
    EXPECT_EQ(Edit(dialog, "UserNameEdit")->maxLength(), 32);
    EXPECT_EQ(Edit(dialog, "passwordEdit")->maxLength(), 32);
    EXPECT_EQ(Edit(dialog, "passwordEdit")->echoMode(), QLineEdit::Password);
    // The dialog itself takes no keyboard focus; focus lands on its fields.
    EXPECT_EQ(dialog.focusPolicy(), Qt::NoFocus);

    // A well-formed address set through SetAddress reads back unchanged from each getter.
    dialog.SetAddress(QStringLiteral("192.168.1.20"), QStringLiteral("255.255.255.0"), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(dialog.GetIpAddress(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(dialog.GetSubnetMask(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(dialog.GetGateway(), QStringLiteral("192.168.1.1"));

    // Not a dotted address: the field is emptied and reads as zeros.
    dialog.SetAddress(QStringLiteral("cam.local"), QStringLiteral("255.255.255.0"), QStringLiteral("1.2.3"));
    EXPECT_EQ(dialog.GetIpAddress(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(dialog.GetGateway(), QStringLiteral("0.0.0.0"));
    // "10.1.." types the parts "10", "1", "" and ""; the getter reads the two empty parts as 0,
    // giving 10.1.0.0.
    Type(Address(dialog, "ipwidget"), "10.1..");
    EXPECT_EQ(dialog.GetIpAddress(), QStringLiteral("10.1.0.0"));

    Edit(dialog, "UserNameEdit")->setText(QStringLiteral("admin"));
    Edit(dialog, "passwordEdit")->setText(QStringLiteral("s3cret"));
    EXPECT_EQ(dialog.GetUserName(), QStringLiteral("admin"));
    EXPECT_EQ(dialog.GetPassword(), QStringLiteral("s3cret"));
}

TEST_F(DevModifyIpAddressDlgTest, TabAndClickReachEachAddressField)
{
    DevModifyIpAddressDlg dialog(&m_oMain);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Keyboard focus and Backtab only work once the dialog is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Backwards from the username: the gateway's last part, then on through the mask to the address.
    Edit(dialog, "UserNameEdit")->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return Edit(dialog, "UserNameEdit")->hasFocus(); }, 2000));
    QStringList visited;
    // Each address field has four parts, so twelve Backtab presses from the username step through
    // all three fields.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // The focus widget is a part's line edit inside a VyIpAddress, so walk up the parents to
        // the enclosing field and record its name.
        QWidget* field = QApplication::focusWidget()->parentWidget();
        while (field != nullptr && qobject_cast<VyIpAddress*>(field) == nullptr)
            field = field->parentWidget();
        ASSERT_NE(field, nullptr) << i;
        // Only a change of field is recorded, so the four parts of one field give one entry.
        if (visited.isEmpty() || visited.last() != field->objectName())
            visited << field->objectName();
    }
    // Field names as the dialog spells them, "gatewaWidget" included.
    EXPECT_EQ(visited, (QStringList{"gatewaWidget", "maskWidget", "ipwidget"}));

    // A click on a field puts the cursor into it.
    QWidget* part = Address(dialog, "maskWidget")->findChildren<QLineEdit*>().value(0);
    ASSERT_NE(part, nullptr);
    // A real mouse click, not setFocus, so the click handling of the part is what gets tested.
    QTest::mouseClick(part, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), part);
}

TEST_F(DevModifyIpAddressDlgTest, OkRefusesWithKindZeroAndStaysOpenUntilEverythingPasses)
{
    // Every row of the shared table, now typed into a fresh dialog each time so no row inherits
    // fields or results from the one before.
    for (const AddressCase& c : kCases) {
        SCOPED_TRACE(std::string(c.ip) + " / " + c.mask + " / " + c.gateway + " / " + c.user);
        DevModifyIpAddressDlg dialog(&m_oMain);
        dialog.show();
        Type(Address(dialog, "ipwidget"), c.ip);
        Type(Address(dialog, "maskWidget"), c.mask);
        Type(Address(dialog, "gatewaWidget"), c.gateway);
        Edit(dialog, "UserNameEdit")->setText(QString::fromLatin1(c.user));
        Edit(dialog, "passwordEdit")->setText(QStringLiteral("pw-in-field"));
        // Taking the count first means only a message raised by this click is counted.
        const int before = PopMessages().size();
        Click(&dialog, QStringLiteral("OK"));
        if (c.result == Check::kOk) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(PopMessages().size(), before);
        } else {
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(PopMessages().size(), before + 1);
            EXPECT_EQ(PopTexts().last(), Check::Text(c.result));
            // Every refusal is shown with kind 0, whichever rule failed.
            EXPECT_EQ(LastKind(), 0);
            // The fields stay as typed.
            EXPECT_EQ(Address(dialog, "ipwidget")->GetParts(), PartsOf(c.ip));
            EXPECT_EQ(dialog.GetPassword(), QStringLiteral("pw-in-field"));
        }
    }
    // No message text shown during the whole run may contain the password.
    for (const QString& text : PopTexts())
        EXPECT_FALSE(text.contains(QStringLiteral("pw-in-field")));
}

// exec answers 1 when OK passes and 0 for Cancel or for closing the window.
TEST_F(DevModifyIpAddressDlgTest, ExecAnswersOneForOkAndZeroForCancelOrClose)
{
    const struct {
        const char* button;  // null: the title bar's close
        int result;
    } cases[] = {{"OK", 1}, {"Cancel", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button == nullptr ? "close" : c.button);
        DevModifyIpAddressDlg dialog(&m_oMain);
        // A valid address, mask, gateway and user, so the OK case passes the check and closes the
        // dialog.
        dialog.SetAddress(QStringLiteral("10.0.0.8"), QStringLiteral("255.0.0.0"), QStringLiteral("10.0.0.1"));
        Edit(dialog, "UserNameEdit")->setText(QStringLiteral("admin"));
        // Registered before exec, because exec runs its own loop and does not return until the
        // dialog closes; the callback gets the shown dialog and answers it.
        AnswerNextModal([&](QWidget* shown) {
            if (c.button != nullptr)
                Click(shown, QString::fromLatin1(c.button));
            else
                shown->close();
        });
        EXPECT_EQ(dialog.exec(), c.result);
    }
}

// Renders the filled dialog with the shipped style and only checks that a picture was taken.
TEST_F(DevModifyIpAddressDlgTest, LooksWithTheShippedStyle)
{
    UseShippedLook();
    DevModifyIpAddressDlg dialog(&m_oMain);
    dialog.SetAddress(QStringLiteral("192.168.1.20"), QStringLiteral("255.255.255.0"), QStringLiteral("192.168.1.1"));
    dialog.show();
    TypeInto(Edit(dialog, "UserNameEdit"), QStringLiteral("gary_p"));
    TypeInto(Edit(dialog, "passwordEdit"), QStringLiteral("pass"));
    EXPECT_FALSE(Grab(&dialog, QStringLiteral("dev_modify_ip_address_dlg")).isNull());
}

}  // namespace
