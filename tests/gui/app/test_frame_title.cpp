// The main window's title bar: the system menu by the user's level and rights and the product's manual
// setting, the language menu and choice, the manual's address, the window drag and the delayed menu
// entries.

#include "api/api_service.h"
#include "gui/app/frame_title.h"
#include "gui/app/vy_manager_about_dlg.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_config.h"
#include "records/api_data_user.h"
#include "support/vym_gui_env.h"
#include "util/api_util.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The message expected in the popup after a new language has been stored.
const char kChanged[] =
    "You have changed the system language. The new language will take effect after your next login.";

// Reads the system menu from the mainBtn_3 button, writing each separator as "-"; the list is
// empty when the button or its menu is missing.
QStringList MenuTexts(const FrameTitle& title)
{
    QStringList texts;
    auto* button = title.findChild<QPushButton*>(QStringLiteral("mainBtn_3"));
    if (button == nullptr || button->menu() == nullptr) {
        return texts;
    }
    for (QAction* action : button->menu()->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// Searches only the top-level menu entries for an exact text; entries in the Language submenu are
// reached through LanguageActions.
QAction* MenuAction(const FrameTitle& title, const QString& text)
{
    auto* button = title.findChild<QPushButton*>(QStringLiteral("mainBtn_3"));
    for (QAction* action : button->menu()->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// The entries of the Language submenu, or an empty list when that entry or its submenu is absent.
QList<QAction*> LanguageActions(const FrameTitle& title)
{
    QAction* language = MenuAction(title, QStringLiteral("Language"));
    return language != nullptr && language->menu() != nullptr ? language->menu()->actions() : QList<QAction*>();
}

QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions) {
        texts << action->text();
    }
    return texts;
}

// The first checked entry, or null when none is checked.
QAction* Checked(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        if (action->isChecked()) {
            return action;
        }
    }
    return nullptr;
}

// Press, release and double-click report LeftButton as the button that caused the event, and a
// move reports NoButton. buttons is the set held down, and sendEvent delivers the event before
// returning.
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Every test starts with the product's manager name set to Yard, which shows up in "About Yard"
// and in the caption.
class FrameTitleTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The later SetProduct calls in the tests are assumed to add the usermanual key on top of
        // this name.
        SetProduct({{"manager", "Yard"}});
    }

    // Every user added here shares kPassword.
    int AddUser(const std::string& name, int level, const std::vector<int>& rights)
    {
        return GuiTest::AddUser(name, kPassword, level, rights);
    }

    // The system setting under key 901 holds the language code; SetLanguage returns the service's
    // result, and Language returns an empty string if the read leaves the code unset.
    int SetLanguage(std::string code) { return Service()->SetSysConfig(901, &code); }
    std::string Language() const
    {
        std::string code;
        Service()->GetSysConfig(901, &code);
        return code;
    }

    // The settings file as a folder: every save fails until it is taken away.
    void BlockSaving()
    {
        // The file must be removed first, because mkdir would fail over an existing file of the
        // same name.
        ASSERT_TRUE(QFile::remove(AppPath(QStringLiteral("Config.xml"))));
        ASSERT_TRUE(QDir().mkdir(AppPath(QStringLiteral("Config.xml"))));
    }

    static constexpr const char* kPassword = "Title-pass-1";
};

}  // namespace

TEST_F(FrameTitleTest, SystemMenuFollowsLevelRightsAndManualSetting)
{
    ASSERT_EQ(AddUser("operator", 2, {}), 0);
    ASSERT_EQ(AddUser("configurer", 2, {1100}), 0);
    ASSERT_EQ(AddUser("manager", 1, {}), 0);

    // The expected menu is built from fixed head, alarm and tail parts, plus the optional entries
    // each case allows.
    const QStringList head = {"Lock", "Switch User", "-", "Control Panel", "Live View", "Playback", "E-map", "-"};
    const QStringList alarms = {"Alarm Configuration", "User Management", "Operation Log", "Alarm Records"};
    const QStringList tail = {"About Yard", "Language", "-", "Exit"};
    const struct {
        const char* user;
        const char* manual;  // the product's usermanual value
        bool devices;        // Device Management listed
        bool settings;       // System Configuration listed
        bool manualEntry;
        bool manualButton;
    } cases[] = {
        {"admin", "1", true, true, true, true},        {"operator", "0", false, false, false, false},
        {"configurer", "2", false, true, false, true}, {"manager", "1", true, false, true, true},
        {"admin", "0", true, true, false, false},
    };
    // Each case sets usermanual before logging in and builds a new title bar, so the menu is built
    // from that user and setting. For example, configurer has right 1100 and usermanual "2":
    // System Configuration is listed, Device Management is not, there is no User Manual entry, and
    // the manual button shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " usermanual " + c.manual);
        SetProduct({{"usermanual", c.manual}});
        const std::string user = c.user;
        // Only admin logs in with the environment's own password.
        ASSERT_EQ(LoginAs(user, user == "admin" ? AdminPassword() : kPassword), 0);

        FrameTitle title;
        QStringList expected = head;
        if (c.devices) {
            expected << "Device Management";
        }
        expected << alarms;
        if (c.settings) {
            expected << "System Configuration";
        }
        expected << "-";
        if (c.manualEntry) {
            expected << "User Manual";
        }
        expected << tail;
        EXPECT_EQ(MenuTexts(title), expected);
        // The manual button is checked on its own, because a setting of "2" shows the button
        // without the menu entry.
        EXPECT_EQ(title.findChild<QPushButton*>(QStringLiteral("FrameManual"))->isHidden(), !c.manualButton);
        // Logs out so the next case's login starts from no session.
        Service()->SessionLogout();
    }
}

TEST_F(FrameTitleTest, MenuIsRebuiltForTheNextUser)
{
    ASSERT_EQ(AddUser("operator", 2, {}), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    FrameTitle title;
    // A QPointer becomes null when the menu it points to is deleted, which shows whether
    // RefreshMenu replaced it.
    QPointer<QMenu> before = title.findChild<QPushButton*>(QStringLiteral("mainBtn_3"))->menu();
    ASSERT_TRUE(MenuTexts(title).contains(QStringLiteral("Device Management")));

    ASSERT_EQ(LoginAs("operator", kPassword), 0);
    // RefreshMenu rebuilds the menu for whoever is logged in now; the title bar itself stays.
    title.RefreshMenu();
    EXPECT_FALSE(MenuTexts(title).contains(QStringLiteral("Device Management")));
    EXPECT_FALSE(MenuTexts(title).contains(QStringLiteral("System Configuration")));
    // The replaced menu is gone; the actions belong to the title bar and stay.
    EXPECT_TRUE(before.isNull());
    EXPECT_NE(MenuAction(title, QStringLiteral("Lock")), nullptr);
}

TEST_F(FrameTitleTest, ControlsAndMenuEntriesReachTheirSignals)
{
    ASSERT_EQ(LoginAdmin(), 0);
    FrameTitle title;
    QSignalSpy pages(&title, &FrameTitle::showLiveTab_signals);
    // Names in page order: triggering the entry at index n must emit showLiveTab_signals with n.
    const char* const names[] = {"Control Panel",   "Live View",         "Playback",
                                 "E-map",           "Device Management", "Alarm Configuration",
                                 "User Management", "Operation Log",     "Alarm Records"};
    for (int page = 0; page < 9; ++page) {
        SCOPED_TRACE(names[page]);
        QAction* action = MenuAction(title, QString::fromLatin1(names[page]));
        ASSERT_NE(action, nullptr);
        action->trigger();
        // The spy is never cleared, so after entry n it holds n + 1 emissions.
        ASSERT_EQ(pages.count(), page + 1);
        EXPECT_EQ(pages.last().at(0).toInt(), page);
    }

    // Each button is found by object name and paired with the argument-less signal it must emit
    // once.
    const struct {
        const char* button;
        void (FrameTitle::*signal)();
    } buttons[] = {
        {"FrameClose", &FrameTitle::exit_signal}, {"FrameMin", &FrameTitle::showMin},
        {"maxBtn", &FrameTitle::showMax},         {"FrameLock", &FrameTitle::lock_user},
        {"FrameUser", &FrameTitle::switch_user},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        QSignalSpy spy(&title, b.signal);
        QTest::mouseClick(title.findChild<QPushButton*>(QString::fromLatin1(b.button)), Qt::LeftButton);
        EXPECT_EQ(spy.count(), 1);
    }
    QSignalSpy exits(&title, &FrameTitle::exit_signal);
    MenuAction(title, QStringLiteral("Exit"))->trigger();
    EXPECT_EQ(exits.count(), 1);
    // Neither the buttons nor Exit added a page signal.
    EXPECT_EQ(pages.count(), 9);
}

TEST_F(FrameTitleTest, LockAndSwitchFromTheMenuComeAfterTheirTimer)
{
    ASSERT_EQ(LoginAdmin(), 0);
    FrameTitle title;
    const struct {
        const char* entry;
        const char* timer;
        void (FrameTitle::*signal)();
    } cases[] = {
        {"Lock", "lockTimer", &FrameTitle::lock_user},
        {"Switch User", "switchTimer", &FrameTitle::switch_user},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        QSignalSpy spy(&title, c.signal);
        // Each timer is found by its object name among the title bar's children.
        auto* timer = title.findChild<QTimer*>(QString::fromLatin1(c.timer));
        ASSERT_NE(timer, nullptr);
        MenuAction(title, QString::fromLatin1(c.entry))->trigger();
        // Triggering only starts the single-shot timer; the signal waits for its timeout.
        EXPECT_EQ(spy.count(), 0);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), FrameTitle::kMenuActionDelayMs);
        EXPECT_TRUE(timer->isSingleShot());
        // Chosen twice before the timer fires: one signal.
        MenuAction(title, QString::fromLatin1(c.entry))->trigger();
        // Emits timeout at once instead of waiting for the delay, then stops the timer so it
        // cannot fire again later in the test.
        ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
        timer->stop();
        EXPECT_EQ(spy.count(), 1);
    }
}

TEST_F(FrameTitleTest, LanguageMenuListsOnlyUsableTranslationsAndNeverChs)
{
    // Five languages are known to the service. German's file is removed and French's is emptied,
    // and Chs is never listed, which leaves English and Italian.
    SetLanguages({{"Chs", "Chinese"}, {"Eng", "English"}, {"Fre", "French"}, {"Ger", "German"}, {"Ita", "Italian"}});
    CCustomizedInfo info;
    ASSERT_EQ(Service()->GetSysConfig(900, &info), 0);
    ASSERT_EQ(info.m_oLanguageMap.size(), 5u);
    // Known to the service, then gone or emptied.
    ASSERT_TRUE(QFile::remove(AppPath(QStringLiteral("lang/lang_Ger.qm"))));
    QFile french(AppPath(QStringLiteral("lang/lang_Fre.qm")));
    ASSERT_TRUE(french.open(QIODevice::WriteOnly | QIODevice::Truncate));
    french.close();
    // Italian is stored as the language in use, so it carries the check mark.
    ASSERT_EQ(SetLanguage("Ita"), 0);

    FrameTitle title;
    const QList<QAction*> actions = LanguageActions(title);
    EXPECT_EQ(Texts(actions), (QStringList{"English", "Italian"}));
    ASSERT_NE(Checked(actions), nullptr);
    EXPECT_EQ(Checked(actions)->text().toStdString(), "Italian");
    for (QAction* action : actions) {
        EXPECT_TRUE(action->isCheckable());
    }
}

TEST_F(FrameTitleTest, ChoosingALanguageStoresItForTheNextStart)
{
    SetLanguages({{"Eng", "English"}, {"Ger", "German"}});
    ASSERT_EQ(SetLanguage("Eng"), 0);
    QWidget window;
    // Registers the window for popups so PopMessages records what the title bar says.
    RegisterPopInfo(&window);
    FrameTitle title;
    const QList<QAction*> actions = LanguageActions(title);
    ASSERT_EQ(actions.size(), 2);
    // The submenu lists English first and German second, in the order given to SetLanguages.
    QAction* english = actions.at(0);
    QAction* german = actions.at(1);

    // The language in use: nothing stored, nothing said.
    BlockSaving();
    english->trigger();
    // Choosing the language in use does no saving, so the blocked file raises no message.
    EXPECT_TRUE(PopMessages().isEmpty());
    EXPECT_EQ(Checked(actions), english);

    // A failed save says why; the stored language stays.
    german->trigger();
    ASSERT_EQ(PopMessages().size(), 1);
    EXPECT_EQ(PopMessages().at(0).kind, 0);
    // The failure text is compared with what a PopMsg built from the TxtErrCode entry 6 would
    // carry.
    EXPECT_EQ(PopMessages().at(0).text, PopMsg(0, TxtErrCode::GetInstance()->GetText(6), "", -1).text);
    EXPECT_EQ(Checked(actions), english);
    // Removing the folder lets saving work again.
    ASSERT_TRUE(QDir().rmdir(AppPath(QStringLiteral("Config.xml"))));

    // Stored and announced, each time it is chosen; the check mark stays on the language in use.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        german->trigger();
        EXPECT_EQ(Language(), "Ger");
        ASSERT_EQ(PopMessages().size(), 1 + time);
        EXPECT_EQ(PopMessages().last().kind, 1);
        EXPECT_EQ(PopMessages().last().text, PopMsg(1, QString::fromLatin1(kChanged), "", -1).text);
        EXPECT_EQ(PopMessages().last().id, -1);
        // The check mark and GetCurrentLang stay on English, because the new language applies only
        // after the next login.
        EXPECT_EQ(Checked(actions), english);
        EXPECT_EQ(title.GetCurrentLang(), "Eng");
    }
}

TEST_F(FrameTitleTest, ManualOpensAsLocalFileElseTheEnglishOne)
{
    SetProduct({{"usermanual", "1"}});
    // A program folder whose name a parsed URL would cut at '#' or '?' or decode at '%'.
    const QString folder = AppPath(QStringLiteral("Video #1?a=%41 folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A folder named User_Manual_.. is where the code "../x" would lead if it were used as given.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/User_Manual_..")));
    const auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0;
    };
    // Only the German manual exists; every other code is expected to fall back to the English
    // file's path even though that file is never created.
    ASSERT_TRUE(touch(folder + QStringLiteral("/User_Manual_Ger.pdf")));
    // Where a language code with a separator would lead without the sanitiser.
    ASSERT_TRUE(touch(folder + QStringLiteral("/User_Manual_../x.pdf")));

    const struct {
        const char* lang;
        const char* opened;  // file name inside the folder
    } cases[] = {
        {"Ger", "User_Manual_Ger.pdf"},
        {"Spa", "User_Manual_Eng.pdf"},
        {"../x", "User_Manual_Eng.pdf"},
        {"", "User_Manual_Eng.pdf"},
    };
    // The product is read once, from the fixture's folder.
    CCustomizedInfo info;
    ASSERT_EQ(Service()->GetSysConfig(900, &info), 0);
    ASSERT_EQ(info.m_nUserManual, 1);
    // Saves the program folder variable so it can be restored after each title bar is gone; only
    // the title bar is built while it points at the odd folder.
    const QByteArray appDir = qgetenv("VYM_APP_DIR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        ASSERT_EQ(SetLanguage(c.lang), 0);
        qputenv("VYM_APP_DIR", QFile::encodeName(folder));
        // Clears the recorded URLs so each case counts only its own two opens.
        UrlRecorder::Clear();
        {
            FrameTitle title;
            QTest::mouseClick(title.findChild<QPushButton*>(QStringLiteral("FrameManual")), Qt::LeftButton);
            QAction* entry = MenuAction(title, QStringLiteral("User Manual"));
            ASSERT_NE(entry, nullptr);
            entry->trigger();
        }
        qputenv("VYM_APP_DIR", appDir);
        const QList<QUrl> opened = UrlRecorder::Opened();
        // Two URLs per case, one from the button and one from the menu entry. Each must be a local
        // file path equal to the folder plus the name, so '#', '?' and '%' stay literal.
        ASSERT_EQ(opened.size(), 2);
        for (const QUrl& url : opened) {
            EXPECT_TRUE(url.isLocalFile());
            EXPECT_FALSE(url.hasFragment());
            EXPECT_FALSE(url.hasQuery());
            EXPECT_EQ(url.toLocalFile(), folder + QLatin1Char('/') + QLatin1String(c.opened));
        }
    }
}

TEST_F(FrameTitleTest, DragMovesTheWindowOutsideTheButtonZoneUnlessMaximised)
{
    // A press counts only if it is farther than kButtonZone from the right edge; a maximised
    // window is pressed but not moved, and a double-click there still asks to maximise.
    const struct {
        int fromRight;  // distance of the press from the right edge
        bool maximised;
        bool pressed;
        bool moves;
        bool maximises;  // a double-click there asks to maximise
    } cases[] = {
        {400, false, true, true, true},
        {FrameTitle::kButtonZone + 1, false, true, true, true},
        {FrameTitle::kButtonZone, false, false, false, false},
        {20, false, false, false, false},
        {400, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromRight) + (c.maximised ? " maximised" : ""));
        // Each case gets a fresh window at (100, 100), so positions start from the same place.
        QWidget window;
        FrameTitle* title = new FrameTitle(&window);
        window.resize(600, 34);
        title->setGeometry(0, 0, 600, 34);
        window.move(100, 100);
        window.show();
        title->SetMaxState(c.maximised);
        const QPoint start = window.pos();
        // The press point lies at x = 600 - fromRight; for example, 400 gives x = 200, and
        // kButtonZone + 1 is the nearest point that still counts.
        const QPoint at(600 - c.fromRight, 10);

        SendMouse(title, QEvent::MouseButtonPress, at, Qt::LeftButton);
        EXPECT_EQ(title->IsPressed(), c.pressed);
        SendMouse(title, QEvent::MouseMove, at + QPoint(30, 20), Qt::LeftButton);
        // A drag moves the window by the same (30, 20) as the pointer.
        EXPECT_EQ(window.pos(), c.moves ? start + QPoint(30, 20) : start);
        SendMouse(title, QEvent::MouseButtonRelease, at + QPoint(30, 20), Qt::NoButton);
        // Release clears the pressed state in every case.
        EXPECT_FALSE(title->IsPressed());
        // Moving without the button drags nothing.
        const QPoint after = window.pos();
        SendMouse(title, QEvent::MouseMove, at + QPoint(60, 40), Qt::NoButton);
        EXPECT_EQ(window.pos(), after);

        QSignalSpy maximise(title, &FrameTitle::showMax);
        SendMouse(title, QEvent::MouseButtonDblClick, QPoint(600 - c.fromRight, 10), Qt::LeftButton);
        EXPECT_EQ(maximise.count(), c.maximises ? 1 : 0);
    }
}

TEST_F(FrameTitleTest, MaximiseButtonShowsTheWindowState)
{
    FrameTitle title;
    auto* button = title.findChild<QPushButton*>(QStringLiteral("maxBtn"));
    EXPECT_FALSE(title.IsMaxState());
    title.SetMaxState(true);
    EXPECT_TRUE(title.IsMaxState());
    // When maximised the button's style uses the restore images; after returning, no restore image
    // is left.
    EXPECT_TRUE(button->styleSheet().contains(QStringLiteral(":/png/frame_restore_inactive.png")));
    EXPECT_TRUE(button->styleSheet().contains(QStringLiteral(":/png/frame_restore_active.png")));
    title.SetMaxState(false);
    EXPECT_FALSE(title.IsMaxState());
    EXPECT_TRUE(button->styleSheet().contains(QStringLiteral(":/png/frame_max_inactive.png")));
    EXPECT_FALSE(button->styleSheet().contains(QStringLiteral("restore")));
}

TEST_F(FrameTitleTest, CaptionAndStyleNames)
{
    // A name with markup checks that the caption shows it as text.
    SetProduct({{"manager", "<b>Yard</b>"}});
    FrameTitle title;
    auto* caption = title.findChild<QLabel*>(QStringLiteral("lblAppName"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text().toStdString(), "<b>Yard</b> Video Management Software");
    // Plain text keeps the tags visible instead of rendering them.
    EXPECT_EQ(caption->textFormat(), Qt::PlainText);
    for (const char* name : {"FrameTitle", "FrameLock", "FrameUser", "FrameManual", "FrameMin", "FrameClose"}) {
        EXPECT_NE(title.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(title.minimumHeight(), 34);
    EXPECT_EQ(title.maximumHeight(), 34);
}

TEST_F(FrameTitleTest, SettingsAndAboutRunModally)
{
    ASSERT_EQ(AddUser("operator", 2, {}), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    FrameTitle title;
    QString seen;
    // The callback sees the next modal dialog, records its class and rejects it, which ends the
    // modal run.
    AnswerNextModal([&](QWidget* dialog) {
        seen = QString::fromLatin1(dialog->metaObject()->className());
        qobject_cast<QDialog*>(dialog)->reject();
    });
    MenuAction(title, QStringLiteral("System Configuration"))->trigger();
    EXPECT_EQ(seen.toStdString(), "SysConfigDlg");

    AnswerNextModal([&](QWidget* dialog) {
        seen = QString::fromLatin1(dialog->metaObject()->className());
        // The About dialog is parented to the title bar.
        EXPECT_EQ(dialog->parentWidget(), &title);
        qobject_cast<QDialog*>(dialog)->reject();
    });
    MenuAction(title, QStringLiteral("About Yard"))->trigger();
    EXPECT_EQ(seen.toStdString(), "VyManagerAboutDlg");
    AnswerNextModal([&](QWidget* dialog) {
        seen = QString::fromLatin1(dialog->metaObject()->className());
        qobject_cast<QDialog*>(dialog)->reject();
    });
    title.broadcast_slots();
    EXPECT_EQ(seen.toStdString(), "BroadcastDlg");
    // Every dialog opened above is gone from the title bar's children after being rejected.
    EXPECT_TRUE(title.findChildren<QDialog*>().isEmpty());

    // Rights taken away after the menu was built: the settings stay shut.
    ASSERT_EQ(LoginAs("operator", kPassword), 0);
    AnswerNextModal([&](QWidget* dialog) {
        seen = QString::fromLatin1(dialog->metaObject()->className());
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
        bool said = false;
        for (QLabel* label : labels) {
            said = said || label->text() == QStringLiteral("You do not have permission for this operation.");
        }
        EXPECT_TRUE(said);
        qobject_cast<QDialog*>(dialog)->reject();
    });
    // Calling the slot directly while logged in as the operator shows a message box with the
    // permission text instead of SysConfigDlg.
    title.systemcfg_slots();
    EXPECT_EQ(seen.toStdString(), "MyMessagBox");
}
