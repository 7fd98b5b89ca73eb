// The mail page and the settings dialog's page stack: the page's rules as a value type, then the page
// against the real service and an SMTP peer on loopback.
#include "api/api_service.h"
#include "gui/common/pop_msg.h"
#include "gui/settings/sys_config_dlg.h"
#include "gui/settings/sys_config_mail.h"
#include "gui/settings/sys_config_mail_logic.h"
#include "linkage_test_env.h"
#include "support/vym_smtp_peer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// These are the texts the settings save posts. The tests compare pop-ups against them.
const QString kSaved = QStringLiteral("System configurations saved successfully.");
const QString kSaveFailed = QStringLiteral("Failed to save system configurations.");

QLineEdit* Box(QWidget& page, const char* name)
{
    // Returns null when the page has no line edit with that object name.
    return page.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QCheckBox* Check(QWidget& page, const char* name)
{
    return page.findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Types into a box as an operator does, ending the edit.
void Type(QWidget& page, const char* name, const QString& text)
{
    QLineEdit* box = Box(page, name);
    // The ASSERT ends only this helper on a missing box, not the calling test.
    ASSERT_NE(box, nullptr) << name;
    box->setText(text);
    // setText alone does not emit editingFinished. Emitting it runs the page's end-of-edit
    // handling, such as the port clamping checked below.
    Q_EMIT box->editingFinished();
}

MailBoxes Filled()
{
    // This is the least a test mail needs to pass CheckInput: a server, a port and the first
    // recipient, with authentication off.
    MailBoxes boxes;
    boxes.server = QStringLiteral("localhost");
    boxes.port = QStringLiteral("25");
    boxes.receiver1 = QStringLiteral("ops@localhost");
    return boxes;
}

}  // namespace

// ---- The value type ----

TEST(SysConfigMailLogic, RecordAndBoxesRoundTripAndThePasswordNeverShows)
{
    CEmailParam stored;
    stored.m_strSmtpServer = "smtp.local";
    stored.m_nSmtpPort = 465;
    stored.m_nEnableSsl = 1;
    stored.m_nSmtpAuth = 1;
    stored.m_strSmtpUser = "mailer";
    stored.m_strSmtpPassword = "held-by-the-service";
    stored.m_strSender = "Säle <vm@localhost>";
    stored.m_strReceiver3 = "c@localhost";
    // The port becomes text, the flags become booleans, and the password is never copied into the
    // boxes.
    const MailBoxes boxes = SysConfigMailLogic::BoxesOf(stored);
    EXPECT_EQ(boxes.port, QStringLiteral("465"));
    EXPECT_TRUE(boxes.ssl);
    EXPECT_TRUE(boxes.auth);
    EXPECT_TRUE(boxes.password.isEmpty());
    EXPECT_EQ(boxes.sender, QStringLiteral("Säle <vm@localhost>"));

    // Changed compares the boxes against the record as read, so boxes made from it unchanged
    // report no change.
    CEmailParam read = stored;
    read.m_strSmtpPassword.clear();  // as GetSysConfig hands it out
    EXPECT_FALSE(SysConfigMailLogic::Changed(read, SysConfigMailLogic::BoxesOf(read)));

    const struct {
        const char* what;
        void (*edit)(MailBoxes&);
        bool changed;
        int port;
    } cases[] = {
        {"nothing", [](MailBoxes&) {}, false, 465},
        {"password typed", [](MailBoxes& b) { b.password = QStringLiteral("x"); }, true, 465},
        {"third recipient", [](MailBoxes& b) { b.receiver3 = QStringLiteral("d@localhost"); }, true, 465},
        {"port emptied", [](MailBoxes& b) { b.port.clear(); }, true, 0},
        {"port not a number", [](MailBoxes& b) { b.port = QStringLiteral("2x5"); }, true, 0},
        {"ssl off", [](MailBoxes& b) { b.ssl = false; }, true, 465},
    };
    for (const auto& c : cases) {
        MailBoxes edited = SysConfigMailLogic::BoxesOf(read);
        c.edit(edited);
        EXPECT_EQ(SysConfigMailLogic::Changed(read, edited), c.changed) << c.what;
        EXPECT_EQ(SysConfigMailLogic::RecordOf(read, edited).m_nSmtpPort, c.port) << c.what;
    }
}

TEST(SysConfigMailLogic, CheckInputStopsAtTheFirstMissingBoxInItsOrder)
{
    const struct {
        const char* what;
        void (*edit)(MailBoxes&);
        const char* message;
    } cases[] = {
        {"all filled", [](MailBoxes&) {}, ""},
        {"no server and no recipient",
         [](MailBoxes& b) {
             b.server.clear();
             b.receiver1.clear();
         },
         "Please enter the SMTP server address."},
        {"auth without user or password", [](MailBoxes& b) { b.auth = true; }, "Please enter the username."},
        {"auth without password",
         [](MailBoxes& b) {
             b.auth = true;
             b.user = QStringLiteral("u");
         },
         "Please enter the password."},
        {"auth off ignores both",
         [](MailBoxes& b) {
             b.user.clear();
             b.password.clear();
         },
         ""},
        {"no recipient", [](MailBoxes& b) { b.receiver1.clear(); }, "Please enter the recipient's address."},
        {"a blank is a character", [](MailBoxes& b) { b.receiver1 = QStringLiteral(" "); }, ""},
        {"only the third",
         [](MailBoxes& b) {
             b.receiver1.clear();
             b.receiver3 = QStringLiteral("c@x");
         },
         ""},
    };
    for (const auto& c : cases) {
        MailBoxes boxes = Filled();
        c.edit(boxes);
        EXPECT_EQ(SysConfigMailLogic::CheckInput(boxes), QString::fromUtf8(c.message)) << c.what;
    }
}

TEST(SysConfigMailLogic, ATestMailGoesToOneRecipientPerFilledBox)
{
    MailBoxes boxes = Filled();
    boxes.receiver1 = QStringLiteral("a@localhost");
    boxes.receiver2.clear();
    boxes.receiver3 = QStringLiteral("a@localhost");
    boxes.auth = true;
    boxes.user = QStringLiteral("mailer");
    boxes.password = QStringLiteral("typed");
    // Recipients keep box order, skip empty boxes and keep duplicates, so the same address is sent
    // to twice.
    EXPECT_EQ(SysConfigMailLogic::TestRecipients(boxes), QStringList({"a@localhost", "a@localhost"}));
    // The test record carries only the given address, in receiver1. It takes the typed password
    // and the port parsed from "25".
    const CEmailParam record = SysConfigMailLogic::TestRecord(boxes, QStringLiteral("b@localhost"));
    EXPECT_EQ(record.m_strReceiver1, "b@localhost");
    EXPECT_TRUE(record.m_strReceiver2.empty());
    EXPECT_TRUE(record.m_strReceiver3.empty());
    EXPECT_EQ(record.m_strSmtpPassword, "typed");
    EXPECT_EQ(record.m_nSmtpAuth, 1);
    EXPECT_EQ(record.m_nSmtpPort, 25);
}

// ---- The page on the real service ----

class SysConfigMailTest : public LinkageTest
{
protected:
    // Stores the mail settings through the service, as another session would have.
    void Store(const CEmailParam& mail) { ASSERT_EQ(Service()->SetSysConfig(202, const_cast<CEmailParam*>(&mail)), 0); }
    // Reads with the same selector 202 that Store writes. A failing call is recorded as a test
    // failure, but the record is still returned.
    CEmailParam Read() const
    {
        CEmailParam mail;
        EXPECT_EQ(Service()->GetSysConfig(202, &mail), 0);
        return mail;
    }
    // Sends an alarm-style mail with the stored settings, password and all.
    int SendStored() const
    {
        CEmailLetter letter;
        letter.m_strSubject = "stored";
        letter.m_strContent = "stored";
        // Returns the service's result code. The tests below expect 0 after a good login and 2041
        // after a refused one.
        return Service()->SendMail(letter);
    }
};

TEST_F(SysConfigMailTest, AFreshConfigurationShowsItsDefaultsAndOkWithoutChangeWritesNothing)
{
    // A snapshot of the configuration file, used to prove at the end that nothing was written.
    const QByteArray before = ConfigFileState();
    ASSERT_FALSE(before.isEmpty());
    SysConfigDlg dialog(SysConfigDlg::kMailPage, &m_oMain);
    SysConfigMail& page = *dialog.GetMailPage();
    // kMailPage opens the dialog on page 9, and the stack shows the mail page.
    EXPECT_EQ(dialog.GetPage(), 9);
    EXPECT_EQ(dialog.findChild<QStackedWidget*>()->currentWidget(), &page);
    EXPECT_EQ(Box(page, "Port")->text(), QStringLiteral("25"));
    EXPECT_FALSE(Check(page, "EnableSSL")->isChecked());
    EXPECT_FALSE(Check(page, "UseAuth")->isChecked());
    EXPECT_FALSE(Box(page, "Username")->isEnabled());
    EXPECT_FALSE(Box(page, "Password")->isEnabled());
    for (const char* name : {"SMTPSvr", "Username", "Password", "Sender", "Receiver1", "Receiver2", "Receiver3"}) {
        EXPECT_TRUE(Box(page, name)->text().isEmpty()) << name;
    }
    // The password box masks its text.
    EXPECT_EQ(Box(page, "Password")->echoMode(), QLineEdit::Password);

    // Authentication switches the two boxes on and off, keeping their texts.
    QTest::mouseClick(Check(page, "UseAuth"), Qt::LeftButton);
    EXPECT_TRUE(Box(page, "Username")->isEnabled());
    EXPECT_TRUE(Box(page, "Password")->isEnabled());
    Type(page, "Username", QStringLiteral("kept"));
    QTest::mouseClick(Check(page, "UseAuth"), Qt::LeftButton);
    EXPECT_FALSE(Box(page, "Username")->isEnabled());
    EXPECT_EQ(Box(page, "Username")->text(), QStringLiteral("kept"));
    // Emptying the username again leaves the configuration unchanged for the OK below.
    Type(page, "Username", QString());
    // The port box keeps a number inside 0 to 65535 once an edit ends.
    const struct {
        const char* typed;
        const char* kept;
    } ports[] = {{"70000", "65535"}, {"2x", "0"}, {"25", "25"}};
    for (const auto& p : ports) {
        Type(page, "Port", QString::fromLatin1(p.typed));
        EXPECT_EQ(Box(page, "Port")->text(), QString::fromLatin1(p.kept)) << p.typed;
    }

    // The dialog must be shown so that its closing on OK can be seen through isVisible.
    dialog.show();
    // Without a change, OK still posts the saved text and closes, but the file stays byte for byte
    // the same.
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(PopTexts(), QStringList(kSaved));
    EXPECT_EQ(LastKind(), 1);
    EXPECT_EQ(ConfigFileState(), before) << "Config.xml was written";
}

TEST_F(SysConfigMailTest, TheDialogOpensOnTheGivenPageAndItsTreeSwitchesPages)
{
    const struct {
        int page;
        int shown;
    } cases[] = {{9, 9}, {0, 0}, {10, 10}, {11, 0}, {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SysConfigDlg(c.page, &m_oMain).GetPage(), c.shown) << c.page;
    }
    SysConfigDlg dialog(0, &m_oMain);
    auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("oTreeWidget"));
    ASSERT_NE(tree, nullptr);
    // "Email" sits below a top-level item, hence the recursive search. Clicking it shows page 9,
    // and clicking top-level item 1 shows page 4.
    const QList<QTreeWidgetItem*> email = tree->findItems(QStringLiteral("Email"), Qt::MatchRecursive);
    ASSERT_EQ(email.size(), 1);
    Q_EMIT tree->itemClicked(email.first(), 0);
    EXPECT_EQ(dialog.GetPage(), 9);
    Q_EMIT tree->itemClicked(tree->topLevelItem(1), 0);
    EXPECT_EQ(dialog.GetPage(), 4);
}

TEST_F(SysConfigMailTest, AStoredPasswordStaysOutOfTheBoxAndSurvivesAChangeOfTheServer)
{
    SmtpPeer peer;
    // With "--auth" the peer demands a login, so a send succeeds only with the right account.
    const QString error = peer.Start(QStringLiteral("plain"), {QStringLiteral("--auth")});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    CEmailParam mail;
    mail.m_strSmtpServer = "127.0.0.1";
    mail.m_nSmtpPort = peer.Port();
    mail.m_nSmtpAuth = 1;
    mail.m_strSmtpUser = SmtpPeer::kUser;
    mail.m_strSmtpPassword = SmtpPeer::kPassword;
    mail.m_strSender = "vm@localhost";
    mail.m_strReceiver1 = "ops@localhost";
    Store(mail);

    SysConfigDlg dialog(SysConfigDlg::kMailPage, &m_oMain);
    SysConfigMail& page = *dialog.GetMailPage();
    // The stored password never reaches the box, although the box is enabled because
    // authentication is on.
    EXPECT_TRUE(Box(page, "Password")->text().isEmpty());
    EXPECT_TRUE(Box(page, "Password")->isEnabled());
    EXPECT_EQ(Box(page, "Username")->text(), QString::fromLatin1(SmtpPeer::kUser));
    Type(page, "SMTPSvr", QStringLiteral("localhost"));
    dialog.show();
    // Apply saves but keeps the dialog open, unlike OK.
    Click(&dialog, QStringLiteral("Apply"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(PopTexts(), QStringList(kSaved));
    EXPECT_EQ(Read().m_strSmtpServer, "localhost");

    // The alarm mail still logs in with the stored password.
    EXPECT_EQ(SendStored(), 0);
    // Exactly one login took place and it succeeded. The save with an empty password box therefore
    // kept the stored password.
    const QList<QJsonObject> auths = peer.Events(QStringLiteral("auth"));
    ASSERT_EQ(auths.size(), 1);
    EXPECT_TRUE(auths.first().value(QStringLiteral("ok")).toBool());
}

TEST_F(SysConfigMailTest, ATypedPasswordIsStoredAndAlarmMailsLogInWithIt)
{
    SmtpPeer peer;
    const QString error = peer.Start(QStringLiteral("plain"), {QStringLiteral("--auth")});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    SysConfigDlg dialog(SysConfigDlg::kMailPage, &m_oMain);
    SysConfigMail& page = *dialog.GetMailPage();
    Type(page, "SMTPSvr", QStringLiteral("localhost"));
    Type(page, "Port", QString::number(peer.Port()));
    QTest::mouseClick(Check(page, "UseAuth"), Qt::LeftButton);
    Type(page, "Username", QString::fromLatin1(SmtpPeer::kUser));
    Type(page, "Password", QString::fromLatin1(SmtpPeer::kPassword));
    Type(page, "Sender", QStringLiteral("VyManager <vm@localhost>"));
    Type(page, "Receiver2", QStringLiteral("ops@localhost"));
    dialog.show();
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Reading back hands out an empty password, yet the login below succeeds, so the typed
    // password was stored.
    const CEmailParam stored = Read();
    EXPECT_EQ(stored.m_nSmtpPort, peer.Port());
    EXPECT_EQ(stored.m_nSmtpAuth, 1);
    EXPECT_TRUE(stored.m_strSmtpPassword.empty()) << "handed out";
    EXPECT_EQ(stored.m_strReceiver2, "ops@localhost");
    EXPECT_EQ(SendStored(), 0);
    const QList<QJsonObject> auths = peer.Events(QStringLiteral("auth"));
    ASSERT_EQ(auths.size(), 1);
    EXPECT_TRUE(auths.first().value(QStringLiteral("ok")).toBool());
    // Nothing of the password reached the log.
    QFile log(AppPath(QStringLiteral("log/VYM00.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains(SmtpPeer::kPassword));
}

TEST_F(SysConfigMailTest, TestMailsGoOnePerFilledRecipientAndStoreNothing)
{
    SmtpPeer peer;
    const QString error = peer.Start(QStringLiteral("plain"));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QByteArray before = ConfigFileState();
    // The page is used on its own, without the dialog, and its buttons work alone.
    SysConfigMail page;
    // The checks come first, in their order.
    Click(&page, QStringLiteral("Send Test Email"));
    Type(page, "SMTPSvr", QStringLiteral("localhost"));
    QTest::mouseClick(Check(page, "UseAuth"), Qt::LeftButton);
    Click(&page, QStringLiteral("Send Test Email"));
    Type(page, "Username", QStringLiteral("u"));
    Click(&page, QStringLiteral("Send Test Email"));
    QTest::mouseClick(Check(page, "UseAuth"), Qt::LeftButton);
    Click(&page, QStringLiteral("Send Test Email"));
    EXPECT_EQ(PopTexts(), QStringList({"Please enter the SMTP server address.", "Please enter the username.",
                                       "Please enter the password.", "Please enter the recipient's address."}));
    EXPECT_EQ(LastKind(), 0);
    // None of the refused attempts reached the server.
    EXPECT_TRUE(peer.Events(QStringLiteral("connect")).isEmpty());

    Type(page, "Port", QString::number(peer.Port()));
    Type(page, "Sender", QStringLiteral("vm@localhost"));
    Type(page, "Receiver1", QStringLiteral("same@localhost"));
    Type(page, "Receiver3", QStringLiteral("same@localhost"));
    Click(&page, QStringLiteral("Send Test Email"));
    // PopTexts accumulates, so the four earlier input messages are skipped. The duplicate
    // recipient gets two mails.
    const QStringList texts = PopTexts().mid(4);
    EXPECT_EQ(texts, QStringList({"Successfully sent mail to [same@localhost].",
                                  "Successfully sent mail to [same@localhost]."}));
    EXPECT_EQ(LastKind(), 1);
    const QList<QJsonObject> messages = peer.Events(QStringLiteral("message"));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(peer.MessageData(0).contains("Subject: Test Mail"));
    EXPECT_TRUE(peer.MessageData(1).contains("This is a test mail."));
    // Sending a test mail leaves the stored configuration untouched.
    EXPECT_EQ(ConfigFileState(), before) << "a test mail stored the settings";
}

TEST_F(SysConfigMailTest, ARefusedLoginPostsTheAuthorisationText)
{
    SmtpPeer peer;
    const QString error = peer.Start(QStringLiteral("plain"), {QStringLiteral("--auth")});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    SysConfigMail page;
    Type(page, "SMTPSvr", QStringLiteral("localhost"));
    Type(page, "Port", QString::number(peer.Port()));
    QTest::mouseClick(Check(page, "UseAuth"), Qt::LeftButton);
    Type(page, "Username", QString::fromLatin1(SmtpPeer::kUser));
    Type(page, "Password", QStringLiteral("wrong"));
    Type(page, "Receiver2", QStringLiteral("ops@localhost"));
    Click(&page, QStringLiteral("Send Test Email"));
    // The pop-up elides a long text as it stores it.
    const PopMsg expected(0, QStringLiteral("Failed to send mail to [ops@localhost].(%1)").arg(ErrText(2041)),
                          std::string(), -1);
    EXPECT_EQ(PopTexts(), QStringList(expected.text));
    EXPECT_EQ(LastKind(), 0);
    // After the refused login, no message reached the peer.
    EXPECT_TRUE(peer.Events(QStringLiteral("message")).isEmpty());
}

TEST_F(SysConfigMailTest, DefaultAsksAndRestoresTheFactoryValuesAtOnce)
{
    SmtpPeer peer;
    const QString error = peer.Start(QStringLiteral("plain"), {QStringLiteral("--auth")});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    CEmailParam mail;
    mail.m_strSmtpServer = "localhost";
    mail.m_nSmtpPort = peer.Port();
    mail.m_nSmtpAuth = 1;
    mail.m_strSmtpUser = SmtpPeer::kUser;
    mail.m_strSmtpPassword = SmtpPeer::kPassword;
    mail.m_strReceiver1 = "ops@localhost";
    Store(mail);
    SysConfigMail page;

    // No: nothing changes, the edits stay.
    Type(page, "Receiver2", QStringLiteral("edit@localhost"));
    // The answer is registered before the click, because the question box is modal and would
    // otherwise wait.
    AnswerNextModal([](QWidget* box) { Click(box, QStringLiteral("No")); });
    Click(&page, QStringLiteral("Default"));
    EXPECT_EQ(Box(page, "Receiver2")->text(), QStringLiteral("edit@localhost"));
    EXPECT_EQ(Read().m_strSmtpServer, "localhost");
    // Answering No posts nothing.
    EXPECT_TRUE(PopTexts().isEmpty());

    // Yes: the factory values are written, the boxes reloaded, the stored password gone.
    Type(page, "Password", QStringLiteral("typed"));
    AnswerNextModal([](QWidget* box) { Click(box, QStringLiteral("Yes")); });
    Click(&page, QStringLiteral("Default"));
    EXPECT_EQ(PopTexts(), QStringList(kSaved));
    EXPECT_EQ(LastKind(), 1);
    // The factory values equal a default-constructed record, both in the service and in the page's
    // copy.
    EXPECT_EQ(Read(), CEmailParam());
    EXPECT_EQ(page.GetStored(), CEmailParam());
    EXPECT_EQ(Box(page, "Port")->text(), QStringLiteral("25"));
    EXPECT_TRUE(Box(page, "Password")->text().isEmpty());
    EXPECT_TRUE(Box(page, "Receiver2")->text().isEmpty());
    EXPECT_FALSE(Box(page, "Username")->isEnabled());
    // The stored password went with the reset: a login with the old account now fails.
    mail.m_strSmtpPassword.clear();
    Store(mail);
    // With the password gone from the store, the peer refuses the old account and the send returns
    // 2041.
    EXPECT_EQ(SendStored(), 2041);

    // On factory values already: reported as saved, nothing to write.
    ASSERT_EQ(Service()->ResetSysConfig(202), 0);
    const QByteArray before = ConfigFileState();
    AnswerNextModal([](QWidget* box) { Click(box, QStringLiteral("Yes")); });
    Click(&page, QStringLiteral("Default"));
    EXPECT_EQ(PopTexts().last(), kSaved);
    EXPECT_EQ(ConfigFileState(), before);
}

TEST_F(SysConfigMailTest, AFailedSaveKeepsTheDialogOpenAndTriesAgain)
{
    // A second account is logged in, and saving under it fails.
    ASSERT_EQ(AddUser("watcher", "watch-pass-1", 2, {100}), 0);
    ASSERT_EQ(LoginAs("watcher", "watch-pass-1"), 0);
    SysConfigDlg dialog(SysConfigDlg::kMailPage, &m_oMain);
    SysConfigMail& page = *dialog.GetMailPage();
    Type(page, "SMTPSvr", QStringLiteral("localhost"));
    dialog.show();
    // A failed save posts its text and keeps the dialog open. The page's stored copy is not
    // updated.
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(PopTexts(), QStringList(kSaveFailed));
    EXPECT_EQ(LastKind(), 1);
    EXPECT_TRUE(page.GetStored().m_strSmtpServer.empty());

    ASSERT_EQ(LoginAdmin(), 0);
    // After logging back in as admin, the same dialog saves the same edit and closes.
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(PopTexts().last(), kSaved);
    EXPECT_EQ(Read().m_strSmtpServer, "localhost");
}
