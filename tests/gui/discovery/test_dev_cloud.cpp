// The cloud account page and its login dialog against the service and the cloud stand-in: automatic
// login, the dialog's checks and what it stores, switching accounts, device events, "Exit", and the
// dialog held open while a login runs.

#include "api/api_service.h"
#include "cloud_test_env.h"
#include "gui/common/vy_edit.h"
#include "gui/discovery/cloud_dev_status.h"
#include "gui/discovery/cloud_login_store.h"
#include "gui/discovery/dev_cloud.h"
#include "gui/discovery/dev_cloud_login.h"
#include "gui/discovery/dev_cloud_mine.h"
#include "gui/discovery/dev_cloud_share.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "support/vym_picture.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

namespace {

// Each test builds its own page or dialog, drives it with real clicks or direct slot calls, waits
// with WaitUntil until IsBusy is false or the dialog hides, then calls Settle or DrainEvents
// before reading state through the page's accessors. Messages the widgets raise are read back
// through Texts() and compared whole, prefix number and colon included. Remember writes a stored
// login before a page is made, since the page reads it on construction. Modal dialogs opened by a
// click are answered by a handler queued with AnswerNextModal before that click.
class DevCloudTest : public CloudGuiTest
{
protected:
    // The page is sized and shown so layouts run, and isVisibleTo and mouse clicks act on real
    // geometry; the caller owns it and resets it to destroy the page before the next case.
    std::unique_ptr<DevCloud> MakePage()
    {
        auto page = std::make_unique<DevCloud>();
        page->resize(1100, 560);
        page->show();
        return page;
    }
    // True only when the logged-out panel is visible relative to the page and the logged-in panel
    // is not; both children are dereferenced unchecked, so both object names must exist in the
    // page.
    static bool LoginShown(const DevCloud& page)
    {
        return page.findChild<QWidget*>(QStringLiteral("oUnregPanel"))->isVisibleTo(&page) &&
               !page.findChild<QWidget*>(QStringLiteral("oRegPanel"))->isVisibleTo(&page);
    }
    // Fills the open login dialog and presses "Login".
    static void LogInThrough(QWidget* dialog, const QString& user, const QString& password, bool autoLogin)
    {
        dialog->findChild<VyEdit*>(QStringLiteral("oNameEdit"))->setText(user);
        dialog->findChild<VyEdit*>(QStringLiteral("oPasswordEdit"))->setText(password);
        dialog->findChild<QCheckBox*>(QStringLiteral("cbRemember"))->setChecked(autoLogin);
        // The click starts the login and can return while it is still running, so callers wait on
        // IsBusy or on the dialog hiding before they check anything.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnPublic")), Qt::LeftButton);
    }
    // Matches the exact button text and returns the first match in findChildren order, or nullptr
    // when no label matches.
    static QPushButton* Button(QWidget* parent, const char* text)
    {
        for (QPushButton* button : parent->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String(text)) {
                return button;
            }
        }
        return nullptr;
    }
    static bool Idle(const DevCloud& page) { return !page.IsBusy(); }
    // Own and shared names the page shows.
    static QStringList Shown(const DevCloud& page)
    {
        QStringList names;
        for (const CDeviceBean& device : page.GetMine()->GetDevices()) {
            names << QString::fromStdString(device.m_strName);
        }
        // The "|" entry splits own from shared names, so a result of just {"|"} means both tabs
        // are empty.
        names << "|";
        for (const CloudShareDevItem& row : page.GetShare()->GetRows()) {
            names << QString::fromStdString(row.device.m_strName);
        }
        return names;
    }
};

}  // namespace

TEST_F(DevCloudTest, LogsInByItselfOnlyWithRememberPassword)
{
    // A remembered password with auto login set must start a login at once; without it the page
    // must stay logged out and never try.
    const struct {
        bool remember;
        bool loggedIn;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remember);
        Remember(kCloudUser, kCloudPassword, c.remember);
        auto page = MakePage();
        // Read straight after MakePage with no wait: the automatic login has already begun by the
        // time the page is shown.
        EXPECT_EQ(page->IsBusy(), c.remember);
        ASSERT_TRUE(WaitUntil([&] { return Idle(*page); }, 10000));
        Settle();
        EXPECT_EQ(page->IsLoggedIn(), c.loggedIn);
        EXPECT_EQ(LoginShown(*page), !c.loggedIn);
        EXPECT_EQ(page->GetAccountText(), c.loggedIn ? QString(kCloudUser) : QString());
        if (c.loggedIn) {
            // Two own devices and three shared ones, in this order, as the account on m_oCloud
            // holds them.
            EXPECT_EQ(Shown(*page), (QStringList{"Porch", "Shed", "|", "Barn", "Mill", "Silo"}));
        }
        EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
        // Another user of the program takes over: the cloud login stays as it is.
        ASSERT_EQ(LoginAdmin(), 0);
        // ResetForUser runs after the program's user changes; the cloud account and its shown name
        // must survive it.
        page->ResetForUser();
        Settle();
        EXPECT_EQ(page->IsLoggedIn(), c.loggedIn);
        EXPECT_EQ(page->GetAccountText(), c.loggedIn ? QString(kCloudUser) : QString());
        page.reset();
        // The page is destroyed first, then the service logs out, so the next case starts with no
        // cloud session.
        Service()->NimbraLogout();
        Settle();
    }
}

TEST_F(DevCloudTest, AFailedAutomaticLoginIsSilent)
{
    // The wrong remembered password makes the automatic login fail, and the test requires no
    // message at all for that failure.
    Remember(kCloudUser, QStringLiteral("wrong"), true);
    auto page = MakePage();
    ASSERT_TRUE(WaitUntil([&] { return Idle(*page); }, 10000));
    Settle();
    EXPECT_FALSE(page->IsLoggedIn());
    EXPECT_TRUE(LoginShown(*page));
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
}

TEST_F(DevCloudTest, TheDialogChecksItsFieldsInOrderAndAFailedLoginStoresNothing)
{
    // Nothing is remembered for auto login, and config.ini is read as bytes so every failed case
    // below can be checked byte for byte against it.
    Remember(QStringLiteral("keep"), QStringLiteral("kept-pw"), false);
    const QByteArray before = ReadFileBytes(AppPath("config.ini"));
    const struct {
        QString user;
        QString password;
        QString message;
    } cases[] = {
        {"", "", "0:Please enter the username."},     {"", "pw", "0:Please enter the username."},
        {"demo", "", "0:Please enter the password."}, {"demo", "wrong", "0:" + ErrText(5013)},
        {"nobody", "pw", "0:" + ErrText(5012)},
    };
    DevCloudLogin dialog;
    dialog.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user.toStdString() + "/" + c.password.toStdString());
        // Cleared per case so Texts holds only this attempt's message, and exactly one message is
        // expected.
        ClearMessages();
        LogInThrough(&dialog, c.user, c.password, true);
        // The auto-login box is ticked on every attempt, yet config.ini must not change, because a
        // failed login stores nothing.
        ASSERT_TRUE(WaitUntil([&] { return !dialog.IsBusy(); }, 10000));
        DrainEvents();
        EXPECT_EQ(Texts(), QStringList{c.message});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(ReadFileBytes(AppPath("config.ini")), before);
    }
}

TEST_F(DevCloudTest, ASuccessfulLoginStoresTheUserAndOnlyWithAutoLoginThePasswordScrambled)
{
    for (const bool autoLogin : {true, false}) {
        SCOPED_TRACE(autoLogin);
        DevCloudLogin dialog;
        dialog.show();
        LogInThrough(&dialog, kCloudUser, kCloudPassword, autoLogin);
        // A successful login closes the dialog as Accepted, so the wait is on visibility rather
        // than IsBusy.
        ASSERT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }, 10000));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const QByteArray file = ReadFileBytes(AppPath("config.ini"));
        // The file never holds the password as typed, while Load gives it back, so it is stored in
        // scrambled form.
        EXPECT_FALSE(file.contains(kCloudPassword)) << file.constData();
        CloudLoginStore::Login stored;
        ASSERT_EQ(CloudLoginStore::Load(stored), CloudLoginStore::kOk);
        EXPECT_EQ(stored.user, QString(kCloudUser));
        EXPECT_EQ(stored.remember, autoLogin);
        // Without auto login the user name is kept but the password is stored empty.
        EXPECT_EQ(stored.password, autoLogin ? QString(kCloudPassword) : QString());
        // The next dialog offers what was stored.
        DevCloudLogin next;
        EXPECT_EQ(next.findChild<VyEdit*>(QStringLiteral("oNameEdit"))->text(), QString(kCloudUser));
        EXPECT_EQ(next.findChild<VyEdit*>(QStringLiteral("oPasswordEdit"))->text(),
                  autoLogin ? QString(kCloudPassword) : QString());
    }
    // The program's log must not hold the password either.
    EXPECT_FALSE(ReadFileBytes(AppPath("log/VYM00.log")).contains(kCloudPassword));
}

TEST_F(DevCloudTest, ALoginThatCannotBeStoredIsSaidAndTheDialogStillCloses)
{
    // "config.ini" is a folder: the login succeeds, nothing can be stored.
    ASSERT_TRUE(QDir().mkpath(AppPath("config.ini")));
    DevCloudLogin dialog;
    dialog.show();
    ClearMessages();
    LogInThrough(&dialog, kCloudUser, kCloudPassword, true);
    ASSERT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }, 10000));
    DrainEvents();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The login itself counts as successful and the dialog closes, but the failed save is reported
    // as this one message.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:Logged in, but the login could not be saved.")});
}

TEST_F(DevCloudTest, AWrongPasswordInSwitchAccountThenCancelShowsTheLoggedOutPanel)
{
    Remember(kCloudUser, kCloudPassword, true);
    auto page = MakePage();
    ASSERT_TRUE(WaitUntil([&] { return Idle(*page) && page->IsLoggedIn(); }, 10000));
    Settle();
    ASSERT_EQ(page->GetAccountText(), QString(kCloudUser));

    // Cancelled without an attempt: nothing changes.
    AnswerNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    QTest::mouseClick(Button(page.get(), "Switch Account"), Qt::LeftButton);
    EXPECT_TRUE(page->IsLoggedIn());
    EXPECT_EQ(page->GetAccountText(), QString(kCloudUser));

    AnswerNextModal([](QWidget* dialog) {
        auto* login = static_cast<DevCloudLogin*>(dialog);
        LogInThrough(login, kCloudUser, QStringLiteral("wrong"), false);
        // An ASSERT inside the lambda only leaves the lambda, so a timeout here would still reach
        // reject.
        ASSERT_TRUE(WaitUntil([&] { return !login->IsBusy(); }, 10000));
        login->reject();
    });
    // The failed switch attempt ends the previous session, so after Cancel the page is logged out
    // and both tabs are empty.
    QTest::mouseClick(Button(page.get(), "Switch Account"), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(page->IsLoggedIn());
    EXPECT_TRUE(LoginShown(*page));
    EXPECT_EQ(page->GetAccountText(), QString());
    EXPECT_EQ(Shown(*page), QStringList{"|"});
}

TEST_F(DevCloudTest, DeviceEventsZeroTwoAndSeventeenReloadBothTabsOthersNot)
{
    auto page = MakePage();
    const struct {
        int type;
        int reloads;
    } cases[] = {{0, 1}, {2, 1}, {17, 1}, {1, 0}, {19, 0}, {25, 0}, {32, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Settling before the counter is read keeps a reload from the previous case from being
        // counted in this one.
        Settle();
        const int before = page->GetEventReloads();
        page->Update(CEventBean(c.type, 1, -1, -1, -1));
        Settle();
        EXPECT_EQ(page->GetEventReloads() - before, c.reloads);
    }
    // A burst gives one reload.
    Settle();
    const int before = page->GetEventReloads();
    // Ten events posted before any settling are merged into a single reload.
    for (int i = 0; i < 10; ++i) {
        page->Update(CEventBean(17, i, -1, -1, -1));
    }
    Settle();
    EXPECT_EQ(page->GetEventReloads() - before, 1);
    // Logged out, the page still follows the service's list.
    ASSERT_EQ(LogInCloud(), 0);
    EXPECT_TRUE(
        WaitUntil([&] { return Shown(*page) == QStringList{"Porch", "Shed", "|", "Barn", "Mill", "Silo"}; }, 5000))
        << Shown(*page).join(',').toStdString();
    EXPECT_FALSE(page->IsLoggedIn());
}

TEST_F(DevCloudTest, ExitEmptiesTheTabsAndShowsLogin)
{
    Remember(kCloudUser, kCloudPassword, true);
    auto page = MakePage();
    ASSERT_TRUE(WaitUntil([&] { return Idle(*page) && page->IsLoggedIn(); }, 10000));
    Settle();
    // Two own devices are loaded before Exit is pressed.
    ASSERT_EQ(page->GetMine()->GetDevices().size(), 2);
    QTest::mouseClick(Button(page.get(), "Exit"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Idle(*page); }, 10000));
    Settle();
    EXPECT_FALSE(page->IsLoggedIn());
    EXPECT_TRUE(LoginShown(*page));
    EXPECT_EQ(Shown(*page), QStringList{"|"});
    // Set to a non-empty value first, so the empty result proves NimbraGetLoginUser wrote it and
    // the service's session really ended.
    std::string user = "x";
    Service()->NimbraGetLoginUser(user);
    EXPECT_EQ(user, "");
}

TEST_F(DevCloudTest, RefreshAndRegisterAndTheDivider)
{
    Remember(kCloudUser, kCloudPassword, true);
    auto page = MakePage();
    ASSERT_TRUE(WaitUntil([&] { return Idle(*page) && page->IsLoggedIn(); }, 10000));
    Settle();
    // Another device joins the account on the cloud; "Refresh" brings it.
    QJsonArray devices = m_oCloud.Command({{"op", "state"}}).value("devices").toArray();
    for (int i = 0; i < devices.size(); ++i) {
        QJsonObject device = devices[i].toObject();
        // Only the device with the free register code is moved to the test account and renamed,
        // and the whole array is written back through the "set" command.
        if (device.value("reg_code").toString() == kFreeRegCode) {
            device["account"] = kCloudUser;
            device["display_name"] = "Yard";
            devices[i] = device;
        }
    }
    ASSERT_TRUE(m_oCloud.Command({{"op", "set"}, {"devices", devices}}).value("ok").toBool());
    QTest::mouseClick(Button(page.get(), "Refresh"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Idle(*page); }, 10000));
    Settle();
    // Three now: the two loaded at login plus the one added on m_oCloud, which only appears after
    // Refresh.
    EXPECT_EQ(page->GetMine()->GetDevices().size(), 3);

    // The divider folds and unfolds the shared table, also from the shared tab's title.
    QTableView* shared = page->GetShare()->findChild<QTableView*>(QStringLiteral("PanelFrameless"));
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(page->GetShare()->IsListVisible());
    // This is the divider's slot, called directly; it hides the shared table, and the title signal
    // shows it again.
    page->on_pushButton_clicked();
    EXPECT_FALSE(page->GetShare()->IsListVisible());
    Q_EMIT page->GetShare()->click_title();
    EXPECT_TRUE(page->GetShare()->IsListVisible());

    // The logged-in page is destroyed and the service logged out, so the new page shows the
    // logged-out panel with its Register button.
    page.reset();
    Service()->NimbraLogout();
    auto out = MakePage();
    QTest::mouseClick(Button(out.get(), "Register"), Qt::LeftButton);
    // Exactly one URL is opened; it ends in the register page and points at the local host.
    ASSERT_EQ(UrlRecorder::Opened().size(), 1);
    EXPECT_TRUE(UrlRecorder::Opened().first().toString().endsWith(QStringLiteral("/Register.aspx")));
    EXPECT_EQ(UrlRecorder::Opened().first().host(), QStringLiteral("127.0.0.1"));
}

TEST_F(DevCloudTest, EscapeDuringAHeldLoginIsIgnored)
{
    // The cloud answers the login's first request only after a while.
    ASSERT_TRUE(m_oCloud.Script("POST", "/v2/s", 200, R"({"result": 0, "data": {"u": "demo"}})", 1, 1500));
    auto page = MakePage();
    bool held = false;
    AnswerNextModal([&](QWidget* dialog) {
        auto* login = static_cast<DevCloudLogin*>(dialog);
        LogInThrough(login, kCloudUser, kCloudPassword, false);
        // Read right after the click: the delayed reply keeps the login running.
        held = login->IsBusy();
        // Escape, reject and close are all refused while the login runs, so the dialog is still
        // visible after all three.
        QTest::keyClick(login, Qt::Key_Escape);
        login->reject();
        login->close();
        EXPECT_TRUE(login->isVisible());
    });
    // The click runs the dialog's exec, so mouseClick only returns once the queued handler and the
    // held login are done.
    QTest::mouseClick(Button(page.get(), "Login"), Qt::LeftButton);
    EXPECT_TRUE(held);
    // exec() came back only once the login had ended, and as accepted.
    EXPECT_TRUE(page->IsLoggedIn());
    EXPECT_EQ(page->GetAccountText(), QString(kCloudUser));
}

TEST_F(DevCloudTest, TheLoggedInPageWithTheShippedLook)
{
    UseShippedLook();
    ASSERT_EQ(LoginAdmin(), 0);
    Remember(kCloudUser, kCloudPassword, true);
    auto page = MakePage();
    ASSERT_TRUE(WaitUntil([&] { return Idle(*page) && page->IsLoggedIn(); }, 10000));
    // The stand-in's camera logs in as the clock moves on; the page follows its state event.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // ByRegCode yields m_nDevId -1 when no such device is listed, which keeps the wait
            // going.
            const CDeviceBean porch = ByRegCode(kOnlineRegCode);
            if (porch.m_nDevId == -1 || !DeviceOnline(porch.m_nDevId)) {
                return false;
            }
            // Settling inside the check lets the page handle the state event before its own row
            // for that device is read.
            Settle();
            for (const CDeviceBean& shown : page->GetMine()->GetDevices()) {
                if (shown.m_strRegCode == kOnlineRegCode) {
                    return CloudDevStatus::IsOnline(shown.m_nState);
                }
            }
            return false;
        },
        20000));
    ASSERT_EQ(Shown(*page), (QStringList{"Porch", "Shed", "|", "Barn", "Mill", "Silo"}));
    const QImage picture = Grab(page.get(), QStringLiteral("cloud-page"));
    // OneColour false means the grab holds more than one colour, so something was drawn.
    EXPECT_FALSE(OneColour(picture));

    // No auto login is stored this time, so the second, smaller page makes no login attempt of its
    // own.
    Remember(kCloudUser, QString(), false);
    auto out = std::make_unique<DevCloud>();
    out->resize(600, 200);
    out->show();
    EXPECT_FALSE(OneColour(Grab(out.get(), QStringLiteral("cloud-page-logged-out"))));
    DevCloudLogin dialog;
    dialog.show();
    EXPECT_FALSE(OneColour(Grab(&dialog, QStringLiteral("cloud-login"))));
}

TEST_F(DevCloudTest, APageGoneDuringItsAutomaticLoginLeavesTheLoginToEndAlone)
{
    // As above, the login's first request is answered only after a delay, keeping the page busy.
    ASSERT_TRUE(m_oCloud.Script("POST", "/v2/s", 200, R"({"result": 0, "data": {"u": "demo"}})", 1, 500));
    Remember(kCloudUser, kCloudPassword, true);
    auto page = MakePage();
    ASSERT_TRUE(page->IsBusy());
    // The page is destroyed mid-login; the service must still finish the login and load both lists
    // without it.
    page.reset();
    std::string user;
    ASSERT_TRUE(WaitUntil(
        [&] {
            Service()->NimbraGetLoginUser(user);
            std::list<CDeviceBean> own;
            std::list<CDeviceBean> shared;
            Service()->DevGetCloudDeviceList(own, shared);
            // Two own and three shared devices mean the lists loaded after the page was gone.
            return user == kCloudUser && own.size() == 2 && shared.size() == 3;
        },
        10000));
    Settle();
    // A new page hears the service as it is now.
    Remember(kCloudUser, QString(), false);
    auto next = MakePage();
    // Type 17 is one of the events that reloads, so the new page fetches the lists the service now
    // has.
    next->Update(CEventBean(17, 0, -1, -1, -1));
    Settle();
    EXPECT_EQ(Shown(*next), (QStringList{"Porch", "Shed", "|", "Barn", "Mill", "Silo"}));
}
