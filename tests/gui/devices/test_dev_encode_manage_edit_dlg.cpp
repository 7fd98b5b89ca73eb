// The edit dialog: the fields it shows and gives back, its checks, and the login it keeps.

#include "dialog_test_env.h"
#include "gui/common/vy_dev_addr.h"
#include "gui/common/vy_edit.h"
#include "gui/devices/dev_encode_info.h"
#include "gui/devices/dev_encode_manage_edit_dlg.h"
#include "gui/common/dev_login_store.h"
#include "records/api_data_device.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <string>

#include <gtest/gtest.h>

namespace {

// Tests the encoding-device edit dialog, which is built from a CDeviceBean. It covers the five
// fields it shows and writes back through GetDeviceInfo, its field checks and their pop-up kinds,
// the login it saves through DevLoginStore on OK only, its tab order, and the input limits it
// shares with the add dialog. Device() gives every test the same record, and ConfigPath() names
// the file where the login ends up.
class DevEncodeManageEditDlgTest : public DevDialogTest
{
protected:
    static CDeviceBean Device()
    {
        CDeviceBean device;
        device.m_nDevId = 12;
        device.m_strName = "Door";
        device.m_strIp = "cam.local";
        device.m_nPort = 8000;
        device.m_strUser = "admin";
        device.m_strPswd = "old-pass";
        // Type, state and model are set so the test can show that GetDeviceInfo leaves fields it
        // does not edit unchanged.
        device.m_nDevType = 48;
        device.m_nState = 2014;
        device.m_strModel = "M1";
        return device;
    }

    static VyEdit* Edit(DevEncodeManageEditDlg& dialog, const char* name) { return dialog.findChild<VyEdit*>(name); }

    QString ConfigPath() const { return AppPath(QStringLiteral("config.ini")); }
};

TEST_F(DevEncodeManageEditDlgTest, ShowsAndGivesBackTheFiveFields)
{
    DevEncodeManageEditDlg dialog(Device(), &m_oMain);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Device Info"));
    EXPECT_EQ(Edit(dialog, "devNameEdit")->text(), QStringLiteral("Door"));
    EXPECT_EQ(dialog.findChild<VyDevAddr*>("ipWidget")->text(), QStringLiteral("cam.local"));
    EXPECT_EQ(Edit(dialog, "portEdit")->text(), QStringLiteral("8000"));
    EXPECT_EQ(Edit(dialog, "userNameEdit")->text(), QStringLiteral("admin"));
    EXPECT_EQ(Edit(dialog, "passWordEdit")->text(), QStringLiteral("old-pass"));
    EXPECT_EQ(Edit(dialog, "passWordEdit")->echoMode(), QLineEdit::Password);
    // The name field takes at most 64 characters and the password at most 32.
    EXPECT_EQ(Edit(dialog, "devNameEdit")->maxLength(), 64);
    EXPECT_EQ(Edit(dialog, "passWordEdit")->maxLength(), 32);

    // A UTF-8 name with "ü" must come back as the same UTF-8 bytes in m_strName.
    Edit(dialog, "devNameEdit")->setText(QString::fromUtf8("T\xc3\xbcr"));
    dialog.findChild<VyDevAddr*>("ipWidget")->setText(QStringLiteral("10.5.0.1"));
    Edit(dialog, "portEdit")->setText(QStringLiteral("554"));
    Edit(dialog, "userNameEdit")->setText(QStringLiteral("op"));
    // An empty password is written back as an empty string, not skipped.
    Edit(dialog, "passWordEdit")->setText(QString());
    CDeviceBean record = Device();
    dialog.GetDeviceInfo(record);
    EXPECT_EQ(record.m_strName, "T\xc3\xbcr");
    EXPECT_EQ(record.m_strIp, "10.5.0.1");
    EXPECT_EQ(record.m_nPort, 554);
    EXPECT_EQ(record.m_strUser, "op");
    EXPECT_EQ(record.m_strPswd, "");
    // The rest stays as the caller had it.
    EXPECT_EQ(record.m_nDevId, 12);
    EXPECT_EQ(record.m_nDevType, 48);
    EXPECT_EQ(record.m_nState, 2014);
    EXPECT_EQ(record.m_strModel, "M1");
}

// Checks run in the order name, address, user, and only the first failure pops. The all-empty case
// therefore reports only the name. An empty address pops kind 0 here, while the name and user
// checks pop kind 1. A passing case closes with no pop-up.
TEST_F(DevEncodeManageEditDlgTest, ChecksInOrderWithTheirKinds)
{
    const struct {
        const char* name;
        const char* address;
        const char* user;
        const char* message;  // null: accepted
        int kind;
    } cases[] = {
        {"", "cam.local", "admin", "The device name cannot be empty.", 1},
        {"", "", "", "The device name cannot be empty.", 1},
        {"Door", "", "admin", "The IP/domain cannot be empty.", 0},
        {"Door", "cam.local", "", "Please enter the username.", 1},
        {"Door", "cam.local", "admin", nullptr, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.address + "/" + c.user);
        DevEncodeManageEditDlg dialog(Device(), &m_oMain);
        dialog.show();
        Edit(dialog, "devNameEdit")->setText(QString::fromLatin1(c.name));
        dialog.findChild<VyDevAddr*>("ipWidget")->setText(QString::fromLatin1(c.address));
        Edit(dialog, "userNameEdit")->setText(QString::fromLatin1(c.user));
        const int before = PopMessages().size();
        Click(&dialog, QStringLiteral("OK"));
        if (c.message == nullptr) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(PopMessages().size(), before);
        } else {
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(PopMessages().size(), before + 1);
            EXPECT_EQ(PopTexts().last(), QString::fromLatin1(c.message));
            EXPECT_EQ(LastKind(), c.kind);
        }
    }
}

// Saves a known login first and snapshots the raw config bytes. Cancel, and an OK refused by the
// name check, must both leave the file byte-for-byte the same. An accepted OK saves the dialog's
// user and password.
TEST_F(DevEncodeManageEditDlgTest, OkKeepsTheLoginAndCancelWritesNothing)
{
    ASSERT_EQ(DevLoginStore::Save(DevLoginStore::kEncoder, {QStringLiteral("before"), QStringLiteral("b-pass")}),
              DevLoginStore::kOk);
    const QByteArray stored = ReadFileBytes(ConfigPath());
    {
        DevEncodeManageEditDlg dialog(Device(), &m_oMain);
        dialog.show();
        Edit(dialog, "userNameEdit")->setText(QStringLiteral("typed"));
        Click(&dialog, QStringLiteral("Cancel"));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(ReadFileBytes(ConfigPath()), stored);

    {
        CDeviceBean nameless = Device();
        nameless.m_strName.clear();
        DevEncodeManageEditDlg dialog(nameless, &m_oMain);
        dialog.show();
        // A record with an empty name opens with an empty name field, so the first OK fails the
        // name check.
        EXPECT_TRUE(Edit(dialog, "devNameEdit")->text().isEmpty());
        Click(&dialog, QStringLiteral("OK"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(ReadFileBytes(ConfigPath()), stored);
        Edit(dialog, "devNameEdit")->setText(QStringLiteral("Named"));
        Edit(dialog, "passWordEdit")->clear();
        Click(&dialog, QStringLiteral("OK"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The login is what the add dialog offers next: an empty password is kept as such.
    DevLoginStore::Login login;
    ASSERT_EQ(DevLoginStore::Load(DevLoginStore::kEncoder, login), DevLoginStore::kOk);
    EXPECT_EQ(login.user, QStringLiteral("admin"));
    EXPECT_TRUE(login.password.isEmpty());

    {
        DevEncodeManageEditDlg dialog(Device(), &m_oMain);
        dialog.show();
        Click(&dialog, QStringLiteral("OK"));
    }
    // The untouched record's password "old-pass" is saved by OK. It is not present in plain text
    // in the file, yet it loads back intact.
    EXPECT_FALSE(ReadFileBytes(ConfigPath()).contains("old-pass"));
    ASSERT_EQ(DevLoginStore::Load(DevLoginStore::kEncoder, login), DevLoginStore::kOk);
    EXPECT_EQ(login.password, QStringLiteral("old-pass"));
    EXPECT_EQ(FileMode(ConfigPath()), 0600);
}

TEST_F(DevEncodeManageEditDlgTest, TabGoesFromTheAddressToThePort)
{
    DevEncodeManageEditDlg dialog(Device(), &m_oMain);
    dialog.show();
    // The window is activated and focus is polled for because keyboard focus only applies in the
    // active window, and the click below would otherwise go nowhere.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    VyDevAddr* address = dialog.findChild<VyDevAddr*>("ipWidget");
    address->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return address->hasFocus(); }, 2000));
    QTest::keyClick(address, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Edit(dialog, "portEdit"));
    // The address widget's focus policy must include StrongFocus, so it takes focus by both tab
    // and click.
    EXPECT_EQ(address->focusPolicy() & Qt::StrongFocus, Qt::StrongFocus);
}

// Runs the same key input against the port and user fields of both dialogs. "80a0" becomes "800"
// because the letter is dropped. Appending "123" gives "80012", because the port holds at most
// five characters. Typing 42 characters into the user field keeps only the first 32.
TEST_F(DevEncodeManageEditDlgTest, BothDeviceDialogsTakeADigitsPortAndAUserOfThirtyTwo)
{
    DevEncodeInfo add(&m_oMain);
    DevEncodeManageEditDlg edit(Device(), &m_oMain);
    const struct {
        QWidget* dialog;
        const char* port;
        const char* user;
    } dialogs[] = {{&add, "oPortEdit", "oUserEdit"}, {&edit, "portEdit", "userNameEdit"}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.port);
        VyEdit* port = d.dialog->findChild<VyEdit*>(d.port);
        port->clear();
        QTest::keyClicks(port, QStringLiteral("80a0"));
        EXPECT_EQ(port->text(), QStringLiteral("800"));
        QTest::keyClicks(port, QStringLiteral("123"));
        EXPECT_EQ(port->text(), QStringLiteral("80012"));
        VyEdit* user = d.dialog->findChild<VyEdit*>(d.user);
        user->clear();
        QTest::keyClicks(user, QString(42, QLatin1Char('u')));
        EXPECT_EQ(user->text(), QString(32, QLatin1Char('u')));
    }
}

// Renders the edit dialog with the shipped style and typed values, and checks only that the grab
// is not null.
TEST_F(DevEncodeManageEditDlgTest, LooksWithTheShippedStyle)
{
    UseShippedLook();
    DevEncodeManageEditDlg dialog(Device(), &m_oMain);
    dialog.show();
    TypeInto(Edit(dialog, "devNameEdit"), QStringLiteral("Gate_jpq"));
    TypeInto(dialog.findChild<VyDevAddr*>("ipWidget"), QStringLiteral("gate_jpq.local"));
    TypeInto(Edit(dialog, "userNameEdit"), QStringLiteral("gary_p"));
    EXPECT_FALSE(Grab(&dialog, QStringLiteral("dev_encode_manage_edit_dlg")).isNull());
}

}  // namespace
