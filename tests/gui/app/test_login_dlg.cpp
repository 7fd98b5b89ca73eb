// The login dialog and the automatic login on the real service: what is shown, what is stored in
// "Config.xml", and a lock that only the session user's login ends.

#include "api/api_service.h"
#include "common/common_properties.h"
#include "gui/app/login_dlg.h"
#include "records/api_data_config.h"
#include "support/vym_gui_env.h"
#include "support/vym_picture.h"
#include "util/api_util.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The one refusal text every refused case here expects: a wrong password, an empty or unknown user
// name, and a lock login that is not by the session user all read the same to the user.
const char kWrongText[] = "Incorrect username or password.";
// A second account whose login Remember stores in advance, so a test can see whether the next
// login replaces the stored name and password.
const char kOperator[] = "oper";
const char kOperatorPassword[] = "Oper-Pass-41";

// findChild returns null when no child has the name, and the tests dereference these results
// unchecked, so the object names here must match the dialog's form.
QLineEdit* UserEdit(QWidget* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_UserName"));
}

QLineEdit* PasswordEdit(QWidget* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_Pwd"));
}

QCheckBox* SaveBox(QWidget* dialog)
{
    return dialog->findChild<QCheckBox*>(QStringLiteral("checkBox"));
}

QPushButton* CloseButton(QWidget* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("CloseBtn1"));
}

// Login and Cancel share their style name: told apart by caption.
QPushButton* Button(QWidget* dialog, const char* caption)
{
    // findChildren searches all descendants with the shared object name, and the caption must
    // match exactly, so a changed caption makes this return null.
    for (QPushButton* button : dialog->findChildren<QPushButton*>(QStringLiteral("btnPublic"))) {
        if (button->text() == QLatin1String(caption)) {
            return button;
        }
    }
    return nullptr;
}

// Reads the message through the box's "body" child to its "label"; if either is missing the result
// is an empty string, which then fails the comparison with kWrongText.
std::string MessageText(QWidget* box)
{
    QWidget* body = box->findChild<QWidget*>(QStringLiteral("body"));
    QLabel* label = body ? body->findChild<QLabel*>(QStringLiteral("label")) : nullptr;
    return label ? label->text().toStdString() : std::string();
}

// The box's buttons are told apart by caption too; a type-2 box shows OK alone.
void ClickOk(QWidget* box)
{
    // Hidden buttons are still children of the box, so only a visible "OK" counts; returning after
    // one click answers the box once.
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == QLatin1String("OK")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    // Closing the box after the failure ends its modal loop, so the test goes on instead of
    // waiting on an unanswered box.
    ADD_FAILURE() << "no OK button";
    box->close();
}

}  // namespace

class LoginDlgTest : public GuiTest
{
protected:
    std::string SessionUser() const
    {
        std::string name;
        // EXPECT rather than ASSERT because gtest's ASSERT only works in functions returning void;
        // with nobody logged in the name comes back empty, which the tests compare with "".
        EXPECT_EQ(Service()->SessionGetCurrentUsername(name), 0);
        return name;
    }

    // Keeps a login as the dialog does, through the facade.
    void Remember(int autoReg, int remember, const std::string& user, const std::string& password)
    {
        CStartupParam record;
        // Reading record 100 first keeps its other fields; only the four login fields change, and
        // the password goes in encrypted the same way the tests later decrypt it.
        ASSERT_EQ(Service()->GetSysConfig(100, &record), 0);
        record.m_nAutoLogin = autoReg;
        record.m_nRememberPassword = remember;
        record.m_strLoginUser = user;
        ASSERT_EQ(CCommonUtil::Encrypt(password, record.m_strLoginPassword), 0);
        ASSERT_EQ(Service()->SetSysConfig(100, &record), 0);
    }

    // A key of "Config.xml" as the file holds it; the file leaves out an empty one.
    std::string Stored(const char* key) const
    {
        CProperties file;
        // value starts empty and the result of GetProperty is not checked, so a key missing from
        // the file reads as "".
        EXPECT_EQ(file.Load(AppPath(QStringLiteral("Config.xml")).toUtf8().constData()), 1);
        std::string value;
        file.GetProperty(key, value);
        return value;
    }

    // Clicks Login with a refusal expected: returns the message shown.
    std::string LoginRefused(LoginDlg* dialog)
    {
        // Shared: an answer left unused (no box came) may still run after this returns.
        auto shown = std::make_shared<std::string>();
        // The answer reads the box text before pressing OK; if no box opens, shown stays empty and
        // the caller's comparison with kWrongText fails.
        AnswerNextModal([shown](QWidget* box) {
            *shown = MessageText(box);
            ClickOk(box);
        });
        QTest::mouseClick(Button(dialog, "Login"), Qt::LeftButton);
        return *shown;
    }
};

TEST_F(LoginDlgTest, AutomaticLoginNeedsAutoRegAndRememberPasswordThenTheDialogOffersTheRest)
{
    // Five cases: the four combinations of the two flags with a valid password, plus both flags
    // set with a stale one. Only {1, 1, not stale} logs in.
    const struct {
        int autoReg;
        int remember;
        bool stale;  // the stored password no longer matches
        bool logsIn;
    } cases[] = {
        {0, 0, false, false}, {0, 1, false, false}, {1, 0, false, false}, {1, 1, false, true}, {1, 1, true, false},
    };
    for (const auto& c : cases) {
        const std::string label =
            std::to_string(c.autoReg) + " x " + std::to_string(c.remember) + (c.stale ? " stale" : "");
        // Each case starts logged out, so a login left over from an earlier case cannot pass the
        // SessionUser check.
        ASSERT_EQ(Service()->SessionLogout(), 0);
        const std::string password = c.stale ? std::string("no-longer-valid") : AdminPassword();
        Remember(c.autoReg, c.remember, "admin", password);

        EXPECT_EQ(TryAutoLogin(), c.logsIn) << label;
        EXPECT_EQ(SessionUser(), c.logsIn ? "admin" : "") << label;

        // What the dialog shows after a failed automatic login.
        LoginDlg dialog(false);
        // The form is filled from the record whatever the automatic login did: for {1, 1, stale}
        // the name is "admin", the password edit holds "no-longer-valid" and the box is checked.
        EXPECT_EQ(UserEdit(&dialog)->text(), QStringLiteral("admin")) << label;
        EXPECT_EQ(PasswordEdit(&dialog)->text().toStdString(), c.remember == 1 ? password : "") << label;
        EXPECT_EQ(SaveBox(&dialog)->isChecked(), c.remember == 1) << label;
    }
}

TEST_F(LoginDlgTest, RefusedLoginKeepsTheDialogAndStoresNothing)
{
    // AutoReg stays 0 here, and the file bytes are taken after this write, so each case below must
    // leave "Config.xml" byte for byte as it was.
    Remember(0, 1, "admin", AdminPassword());
    const QByteArray config = ReadFileBytes(AppPath(QStringLiteral("Config.xml")));
    const struct {
        const char* user;
        std::string password;
    } cases[] = {
        {"admin", "Wr0ng-Secret-71"},
        {"", AdminPassword()},  // sent unchanged, refused by the service
        {"nobody", AdminPassword()},
    };
    for (const auto& c : cases) {
        LoginDlg dialog(false);
        // finished is emitted on accept and on reject alike, so a count of 0 means the dialog did
        // not end in either way.
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        UserEdit(&dialog)->setText(QString::fromUtf8(c.user));
        PasswordEdit(&dialog)->setText(QString::fromStdString(c.password));

        EXPECT_EQ(LoginRefused(&dialog), kWrongText) << c.user;
        EXPECT_TRUE(dialog.isVisible()) << c.user;
        EXPECT_EQ(finished.count(), 0) << c.user;
        EXPECT_EQ(UserEdit(&dialog)->text(), QString::fromUtf8(c.user));
        // A refusal keeps both typed texts, so the user can correct them without typing again.
        EXPECT_EQ(PasswordEdit(&dialog)->text().toStdString(), c.password);
        EXPECT_EQ(SessionUser(), "") << c.user;
        EXPECT_EQ(ReadFileBytes(AppPath(QStringLiteral("Config.xml"))), config) << c.user;
    }

    // The service logs the attempts, nobody logs the password.
    const QString log = AppPath(QStringLiteral("log/VYM00.log"));
    // WaitUntil polls, so a log line written some time after the click is still seen; only the
    // last case's user name is looked for.
    EXPECT_TRUE(WaitUntil([&log] { return ReadFileBytes(log).contains("user(nobody) login failed"); }));
    EXPECT_FALSE(ReadFileBytes(log).contains("Wr0ng-Secret-71"));
}

TEST_F(LoginDlgTest, PasswordIsStoredOnlyWhenSavePasswordIsChecked)
{
    std::string scrambled;
    // The expected stored text comes from the same Encrypt call, so the comparison relies on
    // Encrypt giving the same output for the same password.
    ASSERT_EQ(CCommonUtil::Encrypt(AdminPassword(), scrambled), 0);
    for (const bool checked : {false, true}) {
        ASSERT_EQ(Service()->SessionLogout(), 0);
        // A password kept by an earlier login must not outlive an unchecked one.
        Remember(1, 1, kOperator, kOperatorPassword);
        {
            // The inner block destroys the dialog before the stored file is read and the next
            // dialog is built.
            LoginDlg dialog(false);
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            dialog.show();
            UserEdit(&dialog)->setText(QStringLiteral("admin"));
            PasswordEdit(&dialog)->setText(QString::fromStdString(AdminPassword()));
            SaveBox(&dialog)->setChecked(checked);
            QTest::mouseClick(Button(&dialog, "Login"), Qt::LeftButton);
            // ASSERT, because after a refused login the checks of the stored record would only
            // repeat the failure.
            ASSERT_EQ(accepted.count(), 1) << checked;
            EXPECT_FALSE(dialog.isVisible());
        }
        EXPECT_EQ(SessionUser(), "admin");
        EXPECT_EQ(Stored("LoginUsername"), "admin") << checked;
        EXPECT_EQ(Stored("RememberPassword"), checked ? "1" : "0");
        EXPECT_EQ(Stored("LoginPassword"), checked ? scrambled : "");
        // AutoReg was 1 from Remember and a login through the dialog leaves it as it was.
        EXPECT_EQ(Stored("AutoReg"), "1");
        if (!checked) {
            // Searching the whole file catches the password under any key, both in plain text and
            // encrypted.
            const QByteArray file = ReadFileBytes(AppPath(QStringLiteral("Config.xml")));
            EXPECT_FALSE(file.contains(scrambled.c_str()));
            EXPECT_FALSE(file.contains(AdminPassword().c_str()));
        }

        // The next start offers the name, and the password only when it was kept.
        LoginDlg next(false);
        EXPECT_EQ(UserEdit(&next)->text(), QStringLiteral("admin"));
        EXPECT_EQ(PasswordEdit(&next)->text().toStdString(), checked ? AdminPassword() : "");
        EXPECT_EQ(SaveBox(&next)->isChecked(), checked);
    }
}

TEST_F(LoginDlgTest, ExecEndsWithOneAfterALoginAndZeroAfterCancelOrClose)
{
    const struct {
        const char* action;
        int result;
        const char* user;
    } cases[] = {{"cancel", 0, ""}, {"close", 0, ""}, {"login", 1, "admin"}};
    for (const auto& c : cases) {
        ASSERT_EQ(Service()->SessionLogout(), 0);
        LoginDlg dialog(false);
        const std::string action = c.action;
        // action is copied into the answer by value, so the answer does not depend on the loop
        // variable c when it runs.
        AnswerNextModal([action](QWidget* shown) {
            if (action == "cancel") {
                QTest::mouseClick(Button(shown, "Cancel"), Qt::LeftButton);
            } else if (action == "close") {
                QTest::mouseClick(CloseButton(shown), Qt::LeftButton);
            } else {
                UserEdit(shown)->setText(QStringLiteral("admin"));
                PasswordEdit(shown)->setText(QString::fromStdString(AdminPassword()));
                // Return in the password edit is the login path in this case, in place of a click
                // on Login.
                QTest::keyClick(PasswordEdit(shown), Qt::Key_Return);
            }
        });
        // Bounds the run when the answer cannot end it.
        QTimer::singleShot(ScaledBound(10000), &dialog, [&dialog] { dialog.done(-1); });
        EXPECT_EQ(dialog.exec(), c.result) << c.action;
        EXPECT_EQ(SessionUser(), c.user) << c.action;
    }
}

TEST_F(LoginDlgTest, EscapeAndWindowCloseAreIgnoredInEveryMode)
{
    // A session user has to exist, or SetLockMode in the third case cannot succeed.
    ASSERT_EQ(LoginAdmin(), 0);
    const struct {
        bool relogin;
        bool lock;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        LoginDlg dialog(c.relogin);
        if (c.lock) {
            ASSERT_EQ(dialog.SetLockMode(), 0);
        }
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        // Escape is sent both to the focused edit and to the dialog itself; close() returns false
        // when the close is refused, and DrainEvents runs queued events before visibility is
        // checked.
        QTest::keyClick(PasswordEdit(&dialog), Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.close());
        DrainEvents();
        EXPECT_TRUE(dialog.isVisible()) << c.relogin << c.lock;
        EXPECT_EQ(finished.count(), 0) << c.relogin << c.lock;
    }
}

TEST_F(LoginDlgTest, LockEndsOnlyByTheSessionUsersLogin)
{
    // admin becomes the session user while the record names kOperator as the last login, so the
    // lock form shows whether it takes its name from the session or from the record.
    ASSERT_EQ(AddOperator(kOperator, kOperatorPassword, {}), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    for (const int remember : {0, 1}) {
        Remember(1, remember, kOperator, kOperatorPassword);
        QWidget frame;
        frame.show();
        LoginDlg dialog(true, &frame);
        ASSERT_EQ(dialog.SetLockMode(), 0);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.show();

        // In lock mode the ways out and the save box are hidden; the name edit is disabled and
        // holds the session user's name, and the password edit is empty even when the record keeps
        // a password.
        EXPECT_FALSE(Button(&dialog, "Cancel")->isVisible());
        EXPECT_FALSE(CloseButton(&dialog)->isVisible());
        EXPECT_FALSE(SaveBox(&dialog)->isVisible());
        EXPECT_EQ(UserEdit(&dialog)->text(), QStringLiteral("admin"));
        EXPECT_FALSE(UserEdit(&dialog)->isEnabled());
        EXPECT_EQ(PasswordEdit(&dialog)->text(), QString());
        EXPECT_EQ(dialog.focusWidget(), PasswordEdit(&dialog));

        // Another user's password, also with that user's name put into the disabled edit.
        for (const char* user : {"admin", kOperator}) {
            UserEdit(&dialog)->setText(QString::fromLatin1(user));
            PasswordEdit(&dialog)->setText(QString::fromLatin1(kOperatorPassword));
            EXPECT_EQ(LoginRefused(&dialog), kWrongText) << user;
            EXPECT_TRUE(dialog.isVisible()) << user;
            EXPECT_EQ(SessionUser(), "admin") << user;
        }
        // Refused logins write nothing, so the record still names the operator.
        EXPECT_EQ(Stored("LoginUsername"), kOperator);

        // The hidden box decides nothing: "RememberPassword" stays as it was.
        SaveBox(&dialog)->setChecked(remember == 0);
        PasswordEdit(&dialog)->setText(QString::fromStdString(AdminPassword()));
        QTest::mouseClick(Button(&dialog, "Login"), Qt::LeftButton);
        ASSERT_EQ(accepted.count(), 1) << remember;
        EXPECT_EQ(SessionUser(), "admin");
        EXPECT_EQ(Stored("LoginUsername"), "admin");
        EXPECT_EQ(Stored("RememberPassword"), std::to_string(remember));
        std::string kept;
        // With remember 0 the stored password is empty, so this also requires Decrypt of an empty
        // text to succeed with an empty result.
        ASSERT_EQ(CCommonUtil::Decrypt(Stored("LoginPassword"), kept), 0);
        EXPECT_EQ(kept, remember == 1 ? AdminPassword() : "") << remember;
    }
}

TEST_F(LoginDlgTest, LockWithoutASessionUserStaysLocked)
{
    // There is no session user here, so SetLockMode fails; the form still shows as locked, with an
    // empty disabled name edit.
    LoginDlg dialog(true);
    EXPECT_NE(dialog.SetLockMode(), 0);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    EXPECT_FALSE(Button(&dialog, "Cancel")->isVisible());
    EXPECT_FALSE(CloseButton(&dialog)->isVisible());
    EXPECT_FALSE(SaveBox(&dialog)->isVisible());
    EXPECT_FALSE(UserEdit(&dialog)->isEnabled());
    EXPECT_EQ(UserEdit(&dialog)->text(), QString());

    // Typing a valid admin login into the disabled edit does not end the lock: the login is
    // refused and nobody is logged in.
    UserEdit(&dialog)->setText(QStringLiteral("admin"));
    PasswordEdit(&dialog)->setText(QString::fromStdString(AdminPassword()));
    EXPECT_EQ(LoginRefused(&dialog), kWrongText);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(SessionUser(), "");
}

TEST_F(LoginDlgTest, FormAfterSetUp)
{
    const struct {
        bool relogin;
        const char* copyright;
        Qt::WindowFlags flags;
    } cases[] = {
        {false, "", Qt::FramelessWindowHint},
        {true, "<b>Copyright</b> (C) 2026 Test & Works",
         Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint},
    };
    for (const auto& c : cases) {
        SetProduct({{"copyright", c.copyright}});
        LoginDlg dialog(c.relogin);
        dialog.show();
        DrainEvents();
        EXPECT_EQ(dialog.size(), QSize(530, 350));
        EXPECT_EQ(dialog.windowTitle(), QString());
        EXPECT_FALSE(dialog.windowIcon().isNull());
        // Flags outside the type mask and the expected hints are masked away. For the start form
        // the type bits must be exactly Window with FramelessWindowHint; for relogin they must be
        // Tool with FramelessWindowHint and BypassWindowManagerHint.
        EXPECT_EQ(dialog.windowFlags() & (Qt::WindowType_Mask | c.flags), c.flags | Qt::Window) << c.relogin;
        // Exactly two buttons share the style name, so the caption lookup in Button cannot pick a
        // third.
        EXPECT_EQ(dialog.findChildren<QPushButton*>(QStringLiteral("btnPublic")).size(), 2);
        ASSERT_NE(Button(&dialog, "Login"), nullptr);
        ASSERT_NE(Button(&dialog, "Cancel"), nullptr);
        ASSERT_NE(CloseButton(&dialog), nullptr);
        // The close button sits at the top right corner: 510 plus its width of 20 is the dialog
        // width of 530.
        EXPECT_EQ(CloseButton(&dialog)->geometry(), QRect(510, 0, 20, 22));
        EXPECT_TRUE(Button(&dialog, "Cancel")->isVisible());
        EXPECT_TRUE(CloseButton(&dialog)->isVisible());
        EXPECT_EQ(dialog.focusWidget(), UserEdit(&dialog));
        QStringList tabOrder;
        // Walks the focus chain from the name edit and records only widgets that take Tab focus,
        // naming the two shared-name buttons by caption, until six are collected.
        for (QWidget* w = UserEdit(&dialog); tabOrder.size() < 6; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus) {
                tabOrder << (w->objectName() == QLatin1String("btnPublic") ? static_cast<QPushButton*>(w)->text()
                                                                           : w->objectName());
            }
        }
        EXPECT_EQ(tabOrder.join(QLatin1Char(' ')),
                  QStringLiteral("lineEdit_UserName lineEdit_Pwd checkBox Login Cancel CloseBtn1"));
        EXPECT_EQ(PasswordEdit(&dialog)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(UserEdit(&dialog)->maxLength(), 32);

        auto* copyright = dialog.findChild<QLabel*>(QStringLiteral("lblCopyright"));
        ASSERT_NE(copyright, nullptr);
        EXPECT_EQ(copyright->isVisible(), c.copyright[0] != '\0') << c.copyright;
        EXPECT_EQ(copyright->text(), QString::fromUtf8(c.copyright));
    }
}

TEST_F(LoginDlgTest, LooksWithTheShippedStyleAtTheStartAndWhenLocked)
{
    const char name[] = "gary_jpq";
    // An operator account, so the locked form can show a non-admin session user's name.
    ASSERT_EQ(AddOperator(name, kOperatorPassword, {}), 0);
    SetProduct({{"copyright", "Copyright (C) 2026 Quay Systems"}});
    UseShippedLook();
    LoginDlg start(false);
    start.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&start));
    TypeInto(UserEdit(&start), QString::fromLatin1(name));
    TypeInto(PasswordEdit(&start), QString::fromLatin1(kOperatorPassword));
    // OneColour on the grab fails when the capture is a single flat colour, that is, when nothing
    // of the form was drawn.
    EXPECT_FALSE(OneColour(GrabShipped(&start, QStringLiteral("login"))));

    // Locked: the session user's name in the disabled edit.
    ASSERT_EQ(LoginAs(name, kOperatorPassword), 0);
    QWidget frame;
    LoginDlg locked(true, &frame);
    ASSERT_EQ(locked.SetLockMode(), 0);
    locked.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&locked));
    EXPECT_EQ(UserEdit(&locked)->text(), QString::fromLatin1(name));
    EXPECT_FALSE(OneColour(GrabShipped(&locked, QStringLiteral("login-locked"))));
}
