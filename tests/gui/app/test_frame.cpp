// The main window: built hidden and maximised after the login, page requests routed by the user's
// rights to the window that holds the page, each user's pages and screens kept across exit, switch
// user and lock, and the exit rule (the right, then the question) on both ways out.

#include "api/api_service.h"
#include "gui/alarm/alarm_record_form.h"
#include "gui/alarm/alarm_view_widget.h"
#include "gui/alarm/frame_pop.h"
#include "gui/app/auxiliary_monitor_form.h"
#include "gui/app/custom_form.h"
#include "gui/app/frame.h"
#include "gui/app/frame_central.h"
#include "gui/app/frame_statue.h"
#include "gui/app/home_form.h"
#include "gui/common/gui_settings.h"
#include "gui/common/message_box.h"
#include "gui/common/message_box_logic.h"
#include "gui/common/page_form.h"
#include "gui/playback/play_back_form.h"
#include "gui/settings/sys_config_dlg.h"
#include "records/api_data_record.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QDesktopWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Text of the refusal notice. With FrameTranslator installed, the frame's notices carry the
// "[Frame] " prefix.
const char kNoRight[] = "You do not have permission for this operation.";
const char kOperator[] = "keeper";
const char kOperatorPassword[] = "Op-pass-1101";
// Passed to AnswerNextModal as the wait bound when a password check runs before the awaited box
// appears.
constexpr int kSlowLoginMs = 30000;

// Marks the texts looked up in the frame's context.
class FrameTranslator : public QTranslator
{
public:
    // Translates only texts looked up in the "Frame" context, by prefixing them. An empty result
    // makes Qt treat other contexts as untranslated, so they keep their source text.
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        return qstrcmp(context, "Frame") == 0 ? QStringLiteral("[Frame] ") + QString::fromUtf8(source) : QString();
    }
    // Reporting non-empty keeps Qt from skipping this translator.
    bool isEmpty() const override { return false; }
};

// Clicks the first visible button whose text equals the caption exactly. Hidden buttons with the
// same text are passed over. When no button matches, the test is marked failed but keeps running.
void Click(QWidget* box, const QString& caption)
{
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == caption && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

// The message text sits in a QLabel named "label" inside a child named "body". An empty string is
// returned if either one is missing.
QString BoxText(QWidget* box)
{
    auto* body = box->findChild<QWidget*>(QStringLiteral("body"));
    auto* label = body != nullptr ? body->findChild<QLabel*>(QStringLiteral("label")) : nullptr;
    return label != nullptr ? label->text() : QString();
}

// Types a name (unless the lock fixed it) and a password into the login dialog and logs in.
void LogIn(QWidget* dialog, const std::string& user, const std::string& password)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_UserName"));
    auto* secret = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_Pwd"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(secret, nullptr);
    // The name field is disabled when the lock fixes the user, so only the password is typed then.
    if (name->isEnabled()) {
        name->setText(QString::fromStdString(user));
    }
    secret->setText(QString::fromStdString(password));
    Click(dialog, QStringLiteral("Login"));
}

// Joins ids with commas in list order: {0,12,11} gives "0,12,11", and an empty list gives "".
std::string Ids(const QList<int>& ids)
{
    std::string text;
    for (const int id : ids) {
        text += (text.empty() ? "" : ",") + std::to_string(id);
    }
    return text;
}

class FrameTest : public GuiTest
{
protected:
    // The usable area of the screen that holds the frame, which maximising and message-box
    // placement are measured against.
    QRect Available(const Frame& frame) const { return QApplication::desktop()->availableGeometry(&frame); }

    // A frame after the login of user, as the entry point runs it, with notifications kept.
    std::unique_ptr<Frame> OpenFrame(const std::string& user, const std::string& password)
    {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(LoginAs(user, password), 0);
        auto frame = std::make_unique<Frame>();
        frame->InitAfterLogin();
        // Registers the frame so that its notices are recorded in PopMessages for the tests to
        // count.
        RegisterPopInfo(frame.get());
        return frame;
    }
    std::unique_ptr<Frame> OpenAdminFrame() { return OpenFrame("admin", AdminPassword()); }

    static std::string MainTabs(const Frame& frame) { return Ids(frame.GetBody()->GetTabIds()); }
    // Each auxiliary window's tabs, "|" between windows.
    static std::string AuxTabs(const Frame& frame)
    {
        std::string text;
        for (AuxiliaryMonitorForm* aux : frame.GetAuxScreens()) {
            // Two windows holding 10,11 and 3 give "10,11|3". No window gives "".
            text += (text.empty() ? "" : "|") + Ids(aux->GetTabIds());
        }
        return text;
    }
    static int NoRightMessages()
    {
        int count = 0;
        for (const PopMsg& msg : PopMessages()) {
            // Counts exact matches of the untranslated text. Notices translated through
            // FrameTranslator carry the prefix and are not counted here.
            count += msg.text == QLatin1String(kNoRight) ? 1 : 0;
        }
        return count;
    }
    QString Config(const QString& key) const
    {
        // Opened anew on each call so it reads what the frame has written to config.ini in the
        // meantime.
        QSettings settings(AppPath(QStringLiteral("config.ini")), QSettings::IniFormat);
        return settings.value(key).toString();
    }
    // Runs fn inside the program's loop and returns the loop's code: 0 when the frame exited, 7 when
    // it is still shown.
    static int RunInLoop(const Frame& frame, const std::function<void()>& fn)
    {
        // The zero-delay timer runs fn only after exec() below has started the loop, so an exit
        // path that ends the loop has a loop to end. If the frame is still visible after fn
        // returns, the loop is ended with 7.
        QTimer::singleShot(0, [&frame, fn] {
            fn();
            if (frame.isVisible()) {
                QCoreApplication::exit(7);
            }
        });
        // Backstop: if neither fn nor the check above ends the loop, for example because a modal
        // is left unanswered, exec() returns 99 after the scaled bound instead of blocking the
        // test.
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        bound.start(ScaledBound(20000));
        return QApplication::exec();
    }
    // Lets deferred deletions run.
    static void FlushDeletes()
    {
        // Objects given to deleteLater are only destroyed when their DeferredDelete events are
        // handled. This sends those events first, then handles what else is queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(FrameTest, BuiltHiddenThenMaximisedWithProductAndUser)
{
    // The product name is used for the title, followed by 12 spaces, as asserted below.
    SetProduct({{"manager", "Yard Station"}});
    ASSERT_EQ(LoginAdmin(), 0);
    Frame frame;
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(frame.objectName().toStdString(), "Frame");
    EXPECT_EQ(frame.windowTitle().toStdString(), "Yard Station            ");
    EXPECT_EQ(frame.windowFlags(), Qt::Window | Qt::CustomizeWindowHint);
    EXPECT_EQ(frame.minimumSize(), QSize(1024, 728));
    EXPECT_FALSE(frame.windowIcon().isNull());
    // Page id 9 has no page. The system configuration runs as a dialog instead (see
    // RoutesPageRequests).
    EXPECT_EQ(frame.GetPage(9), nullptr);
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}) {
        ASSERT_NE(frame.GetPage(id), nullptr) << id;
        EXPECT_EQ(frame.GetPage(id)->GetPageId(), id);
    }
    EXPECT_EQ(MainTabs(frame), "0");
    EXPECT_EQ(frame.GetAlarmView()->isVisible(), false);

    frame.InitAfterLogin();
    const QRect available = Available(frame);
    // The maximised geometry is the available area, grown to at least the 1024x728 minimum so that
    // a small screen still gives the minimum size.
    const QRect maximised(available.topLeft(), available.size().expandedTo(frame.minimumSize()));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.IsMaximised());
    EXPECT_EQ(frame.geometry(), maximised);
    EXPECT_TRUE(frame.GetStatus()->GetUserLabel()->text().contains(QStringLiteral("admin")));

    // Message boxes are placed by the frame's screen from now on.
    QPoint placed;
    QPoint expected;
    AnswerNextModal([&](QWidget* box) {
        placed = box->pos();
        // Computed from the same screen, cursor x and box size, so the box's own position can be
        // compared with it.
        expected = MessageBoxLogic::Place(available, QCursor::pos().x(), available.width(), box->size());
        Click(box, QStringLiteral("OK"));
    });
    MyMessagBox::ShowMessage(MessageBoxLogic::TypeNotice, QStringLiteral("placed"));
    EXPECT_EQ(placed, expected);

    // showMax toggles. The first call leaves the maximised state and moves the frame to (0,0); the
    // second maximises it again.
    frame.showMax();
    EXPECT_FALSE(frame.IsMaximised());
    EXPECT_EQ(frame.pos(), QPoint(0, 0));
    EXPECT_NE(frame.geometry(), maximised);
    frame.showMax();
    EXPECT_TRUE(frame.IsMaximised());
    EXPECT_EQ(frame.geometry(), maximised);
}

TEST_F(FrameTest, CustomisedProductBuildsTheModuleHomePage)
{
    // Builds a frame under each setting. "1" must give a CustomForm as page 0, and "0" a HomeForm.
    for (const char* customized : {"0", "1"}) {
        SCOPED_TRACE(customized);
        SetProduct({{"customized", customized}});
        ASSERT_EQ(LoginAdmin(), 0);
        Frame frame;
        const bool custom = qstrcmp(customized, "1") == 0;
        EXPECT_EQ(qobject_cast<CustomForm*>(frame.GetPage(0)) != nullptr, custom);
        EXPECT_EQ(qobject_cast<HomeForm*>(frame.GetPage(0)) != nullptr, !custom);
        // Either kind's buttons open pages.
        QButtonGroup* group = custom ? qobject_cast<CustomForm*>(frame.GetPage(0))->m_pBtnGroup
                                     : qobject_cast<HomeForm*>(frame.GetPage(0))->m_pBtnGroup;
        ASSERT_NE(group, nullptr);
        // Emitting the group's signal directly stands in for a click on button 2, which must open
        // page 2 in the main body.
        Q_EMIT group->idClicked(2);
        EXPECT_EQ(frame.GetBody()->GetCurrentPageId(), 2);
    }
}

TEST_F(FrameTest, PageRequestsFollowTheRights)
{
    // Right 1100 gives the operator page 9 but not page 4. The viewer has no rights yet can still
    // reach page 5. Admin passes both checks.
    ASSERT_EQ(AddOperator(kOperator, kOperatorPassword, {1100}), 0);
    ASSERT_EQ(AddOperator("viewer", kOperatorPassword, {}), 0);
    const struct {
        const char* user;
        int id;
        bool allowed;
    } rights[] = {
        {"admin", 9, true},   {"admin", 4, true},   {kOperator, 9, true}, {kOperator, 4, false},
        {"viewer", 9, false}, {"viewer", 4, false}, {"viewer", 5, true},
    };
    for (const auto& c : rights) {
        SCOPED_TRACE(std::string(c.user) + " " + std::to_string(c.id));
        ASSERT_EQ(LoginAs(c.user, std::string(c.user) == "admin" ? AdminPassword() : kOperatorPassword), 0);
        EXPECT_EQ(Frame::CheckPageRight(c.id), c.allowed ? Frame::kOk : Frame::kErrNoRight);
    }
    // Ids outside 0 to 12, checked at 13 and -1, are rejected as bad ids before any right is
    // checked.
    EXPECT_EQ(Frame::CheckPageRight(13), Frame::kErrBadPageId);
    EXPECT_EQ(Frame::CheckPageRight(-1), Frame::kErrBadPageId);
}

TEST_F(FrameTest, RoutesPageRequests)
{
    auto frame = OpenAdminFrame();
    // Each request for page 1 opens the next live page, then shows the last one again; a page opens
    // next to the home tab.
    const int live[] = {1, 10, 11, 12, 12};
    for (int i = 0; i < 5; ++i) {
        frame->showTab_slot(1);
        EXPECT_EQ(frame->GetBody()->GetCurrentPageId(), live[i]) << i;
    }
    EXPECT_EQ(MainTabs(*frame), "0,12,11,10,1");

    // The system configuration runs as a dialog and changes no tab.
    int shown = -1;
    // Records the dialog's page, or -2 if the modal is not a SysConfigDlg. The value stays -1 if
    // no modal shows at all.
    AnswerNextModal([&](QWidget* dialog) {
        auto* config = qobject_cast<SysConfigDlg*>(dialog);
        shown = config != nullptr ? config->GetPage() : -2;
        dialog->close();
    });
    frame->showTab_slot(9);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(MainTabs(*frame), "0,12,11,10,1");
    EXPECT_EQ(frame->GetBody()->GetCurrentPageId(), 12);
    EXPECT_EQ(NoRightMessages(), 0);

    // A page an auxiliary window holds is shown there, not opened twice.
    frame->GetBody()->CloseTabById(11);
    frame->OnDragTabOut(11);
    ASSERT_EQ(frame->GetAuxScreens().size(), 1);
    // Page 2 opens in the main body. Page 11 is already held by the auxiliary window, so it is
    // made current there and no second tab opens. The frame then reports 11 as its current page
    // while the main body stays on 2.
    frame->showTab_slot(2);
    frame->showTab_slot(11);
    EXPECT_EQ(MainTabs(*frame), "0,2,12,10,1");
    EXPECT_EQ(AuxTabs(*frame), "11");
    EXPECT_EQ(frame->GetAuxScreens().first()->GetCurrentPageId(), 11);
    EXPECT_EQ(frame->GetBody()->GetCurrentPageId(), 2);
    EXPECT_EQ(frame->GetCurrentPageId(), 11);
}

TEST_F(FrameTest, RefusedPagesOpenNothingAndSayWhy)
{
    ASSERT_EQ(AddOperator(kOperator, kOperatorPassword, {}), 0);
    FrameTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    auto frame = OpenFrame(kOperator, kOperatorPassword);
    // With no rights, both the configuration dialog (9) and device management (4) are refused.
    // ShowPage and showTab_slot each add one notice, hence before + 2, and no tab opens.
    for (const int id : {9, 4}) {
        SCOPED_TRACE(id);
        const int before = PopMessages().size();
        EXPECT_EQ(frame->ShowPage(id), Frame::kErrNoRight);
        frame->showTab_slot(id);
        EXPECT_EQ(MainTabs(*frame), "0");
        EXPECT_FALSE(frame->GetPage(4)->IsOpened());
        ASSERT_EQ(PopMessages().size(), before + 2);
        EXPECT_EQ(PopMessages().last().text.toStdString(), std::string("[Frame] ") + kNoRight);
    }
    // The refusal comes as a notice, not a modal box.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(FrameTest, ExitNeedsTheRightAndAYes)
{
    ASSERT_EQ(AddOperator(kOperator, kOperatorPassword, {1101}), 0);
    ASSERT_EQ(AddOperator("viewer", kOperatorPassword, {}), 0);
    FrameTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Keeps Qt from quitting by itself when the last window closes, so the loop's code comes only
    // from the frame's own exit path or from RunInLoop.
    QApplication::setQuitOnLastWindowClosed(false);

    const std::string question = "[Frame] Do you want to exit?";
    const struct {
        const char* user;
        bool byClose;        // the window's close, else the exit slot
        const char* answer;  // null: no question may come
        bool exits;
    } cases[] = {
        {"viewer", true, nullptr, false}, {"viewer", false, nullptr, false}, {"admin", true, "No", false},
        {"admin", false, "No", false},    {"admin", true, "Yes", true},      {kOperator, false, "Yes", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.byClose ? " close " : " exit ") + (c.answer ? c.answer : "-"));
        auto frame = OpenFrame(c.user, std::string(c.user) == "admin" ? AdminPassword() : kOperatorPassword);
        // A main tab (2) and an auxiliary window holding 3 let the checks below tell which exit
        // route closes the pages.
        frame->showTab_slot(2);
        frame->OnDragTabOut(3);
        const int messages = PopMessages().size();

        std::string asked;
        // A handler is registered only when the question is expected; without one, no modal is
        // answered.
        if (c.answer != nullptr) {
            AnswerNextModal([&](QWidget* box) {
                asked = BoxText(box).toStdString();
                Click(box, QString::fromLatin1(c.answer));
            });
        }
        bool accepted = false;
        const int result = RunInLoop(*frame, [&] {
            if (c.byClose) {
                // close() returns whether the close event was accepted, which must equal whether
                // the frame exits.
                accepted = frame->close();
            } else {
                frame->OnExit();
            }
        });

        EXPECT_EQ(result, c.exits ? 0 : 7);
        EXPECT_EQ(frame->isVisible(), !c.exits);
        if (c.answer != nullptr) {
            EXPECT_EQ(asked, question);
        } else {
            ASSERT_EQ(PopMessages().size(), messages + 1);
            EXPECT_EQ(PopMessages().last().text.toStdString(), std::string("[Frame] ") + kNoRight);
        }
        if (c.byClose) {
            EXPECT_EQ(accepted, c.exits);
        }
        // An exit hides every window; only the exit slot closes the pages, the close request keeps them.
        ASSERT_EQ(frame->GetAuxScreens().size(), c.exits && !c.byClose ? 0 : 1);
        if (!frame->GetAuxScreens().isEmpty()) {
            EXPECT_EQ(frame->GetAuxScreens().first()->isVisible(), !c.exits);
        }
        EXPECT_EQ(MainTabs(*frame), c.exits && !c.byClose ? "0" : "0,2");
        // Lets the deleted windows go before the next case builds a new frame.
        FlushDeletes();
    }
    QCoreApplication::removeTranslator(&translator);
    QApplication::setQuitOnLastWindowClosed(true);
}

TEST_F(FrameTest, CloseAllPagesClosesEveryAuxiliaryWindow)
{
    auto frame = OpenAdminFrame();
    frame->showTab_slot(2);
    frame->showTab_slot(3);
    for (const int id : {5, 6, 7}) {
        frame->OnDragTabOut(id);
    }
    ASSERT_EQ(frame->GetAuxScreens().size(), 3);
    // Guarded pointers turn null once their windows are destroyed, which is how the test sees the
    // deferred deletion.
    QList<QPointer<AuxiliaryMonitorForm>> windows;
    for (AuxiliaryMonitorForm* aux : frame->GetAuxScreens()) {
        windows << aux;
    }
    EXPECT_EQ(frame->CloseAllPages(), Frame::kOk);
    EXPECT_TRUE(frame->GetAuxScreens().isEmpty());
    EXPECT_EQ(MainTabs(*frame), "0");
    for (const int id : {2, 3, 5, 6, 7}) {
        EXPECT_FALSE(frame->GetPage(id)->IsOpened()) << id;
    }
    // Destroyed once their signal has returned.
    FlushDeletes();
    for (const auto& window : windows) {
        EXPECT_TRUE(window.isNull());
    }
}

TEST_F(FrameTest, PagesAndScreensRoundTripThroughExitAndLogin)
{
    QApplication::setQuitOnLastWindowClosed(false);
    {
        // Tabs open as 0,2, then 0,1,2. The second request for 2 only shows it. Page 10 is dragged
        // out and 11 opened beside it in that window.
        auto frame = OpenAdminFrame();
        // Each page opens next to the home tab.
        frame->showTab_slot(2);
        frame->showTab_slot(1);
        frame->showTab_slot(2);
        frame->OnDragTabOut(10);
        ASSERT_EQ(frame->GetAuxScreens().size(), 1);
        frame->GetAuxScreens().first()->OpenPage(11);
        // Screen 2's layout and view are set in the service so that the exit writes them to the
        // screen file.
        ASSERT_EQ(Service()->SetLastScreenState(2, 4, 7), 0);
        AnswerNextModal([](QWidget* box) { Click(box, QStringLiteral("Yes")); });
        ASSERT_EQ(RunInLoop(*frame, [&] { frame->OnExit(); }), 0);
    }
    FlushDeletes();
    // In the saved list, "_" separates the pages of one window and "%" separates windows: main
    // 0,1,2 and auxiliary 10,11. CurrentPage stores each window's current page in the same order.
    EXPECT_EQ(Config(QStringLiteral("admin/LastOpenPage")).toStdString(), "0_1_2%10_11");
    EXPECT_EQ(Config(QStringLiteral("admin/CurrentPage")).toStdString(), "2%11");
    const QString screens = AppPath(QStringLiteral("admin_screen.ini"));
    {
        QSettings file(screens, QSettings::IniFormat);
        // Only screens 0, 2, 3 and 4 are written, and the pane keys up to live63 are asserted, so
        // 64 panes per screen are expected.
        EXPECT_EQ(file.childGroups().join(QLatin1Char(',')).toStdString(), "screen0,screen2,screen3,screen4");
        EXPECT_EQ(file.value(QStringLiteral("screen2/layout")).toInt(), 4);
        EXPECT_EQ(file.value(QStringLiteral("screen2/viewid")).toInt(), 7);
        EXPECT_EQ(file.value(QStringLiteral("screen0/live63Stream")).toInt(), 255);
        EXPECT_EQ(file.value(QStringLiteral("screen0/live0Iva")).toString().toStdString(), "true");
    }
    // Owner-only, both.
    const auto others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Both files must carry no group or other read or write bit.
    EXPECT_EQ(QFile::permissions(AppPath(QStringLiteral("config.ini"))) & others, 0);
    EXPECT_EQ(QFile::permissions(screens) & others, 0);

    // The service is changed before the second login, so that reading 4 and 7 afterwards proves
    // they came from the screen file.
    ASSERT_EQ(Service()->SetLastScreenState(2, 2, -1), 0);
    auto again = OpenAdminFrame();
    EXPECT_EQ(MainTabs(*again), "0,1,2");
    EXPECT_EQ(again->GetBody()->GetCurrentPageId(), 2);
    EXPECT_EQ(AuxTabs(*again), "10,11");
    EXPECT_EQ(again->GetAuxScreens().first()->GetCurrentPageId(), 11);
    EXPECT_TRUE(again->GetAuxScreens().first()->isVisible());
    int layout = 0;
    int view = 0;
    ASSERT_EQ(Service()->GetLastScreenState(2, layout, view), 0);
    EXPECT_EQ(layout, 4);
    EXPECT_EQ(view, 7);
    QApplication::setQuitOnLastWindowClosed(true);
}

TEST_F(FrameTest, FirstLoginGetsTheHomePageAndDefaultScreens)
{
    // Values set in the service beforehand must be replaced: a user with no saved state gets only
    // the home tab, no auxiliary window, and layout 2 with view -1 on every screen.
    for (const int screen : {0, 2, 3, 4}) {
        ASSERT_EQ(Service()->SetLastScreenState(screen, 6, 3), 0);
    }
    auto frame = OpenAdminFrame();
    EXPECT_EQ(MainTabs(*frame), "0");
    EXPECT_EQ(frame->GetBody()->GetCurrentPageId(), 0);
    EXPECT_TRUE(frame->GetAuxScreens().isEmpty());
    for (const int screen : {0, 2, 3, 4}) {
        int layout = 0;
        int view = 0;
        ASSERT_EQ(Service()->GetLastScreenState(screen, layout, view), 0);
        EXPECT_EQ(layout, 2) << screen;
        EXPECT_EQ(view, -1) << screen;
    }
}

TEST_F(FrameTest, RestoreSkipsRefusedAndUnknownPages)
{
    ASSERT_EQ(AddOperator(kOperator, kOperatorPassword, {}), 0);
    {
        QSettings config(AppPath(QStringLiteral("config.ini")), QSettings::IniFormat);
        // Main window: 0, 4, 2, 9, 13. The operator lacks the rights for 4 and 9, and 13 is no
        // page. A window holding only 4, and a window "x_3" whose non-number entry is skipped. The
        // current pages are given per position, so the third entry, 3, belongs to the window that
        // survives.
        config.setValue(QStringLiteral("keeper/LastOpenPage"), QStringLiteral("0_4_2_9_13%4%x_3"));
        config.setValue(QStringLiteral("keeper/CurrentPage"), QStringLiteral("4%4%3"));
    }
    auto frame = OpenFrame(kOperator, kOperatorPassword);
    // Page 4 is the device management, refused to an operator, also as the current page.
    EXPECT_EQ(MainTabs(*frame), "0,2");
    EXPECT_FALSE(frame->GetPage(4)->IsOpened());
    EXPECT_EQ(AuxTabs(*frame), "3");
    EXPECT_EQ(frame->GetAuxScreens().first()->GetCurrentPageId(), 3);
}

TEST_F(FrameTest, SavedScreensRestoreLivePanesAndDropOldKeys)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const QString path = AppPath(QStringLiteral("admin_screen.ini"));
    {
        QSettings file(path, QSettings::IniFormat);
        // Screen 0's layout and view are expected to reach the service on restore.
        file.setValue(QStringLiteral("screen0/layout"), 4);
        file.setValue(QStringLiteral("screen0/viewid"), 5);
        // A pane that was playing live and one that was not, both naming a camera.
        file.setValue(QStringLiteral("screen0/live0PlayType"), 2);
        file.setValue(QStringLiteral("screen0/live0GroupId"), 1);
        file.setValue(QStringLiteral("screen0/live0DeviceId"), 1);
        file.setValue(QStringLiteral("screen0/live1PlayType"), 3);
        file.setValue(QStringLiteral("screen0/live1DeviceId"), 2);
        file.setValue(QStringLiteral("screen1/layout"), 9);
        // A key the frame does not write and an unused screen group, both expected to be gone
        // after the save.
        file.setValue(QStringLiteral("screen0/old"), 1);
    }
    Frame frame;
    EXPECT_EQ(frame.RestoreScreens(), 0);
    int layout = 0;
    int view = 0;
    ASSERT_EQ(Service()->GetLastScreenState(0, layout, view), 0);
    EXPECT_EQ(layout, 4);
    EXPECT_EQ(view, 5);

    EXPECT_EQ(frame.SaveScreens(), 0);
    QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.childGroups().join(QLatin1Char(',')).toStdString(), "screen0,screen2,screen3,screen4");
    EXPECT_FALSE(file.contains(QStringLiteral("screen0/old")));
    EXPECT_EQ(file.value(QStringLiteral("screen0/layout")).toInt(), 4);
    // 4 saved screens, each with layout and viewid plus 64 panes of 5 keys: 4 * 322 = 1288 keys in
    // all.
    EXPECT_EQ(file.allKeys().size(), 4 * (2 + 64 * 5));
}

TEST_F(FrameTest, UsersKeepSeparateStates)
{
    ASSERT_EQ(AddOperator(kOperator, kOperatorPassword, {}), 0);
    {
        auto frame = OpenAdminFrame();
        // Admin saves page 5 and layout 8 on screen 3. The operator below saves page 7 and layout
        // 4. Each user's state goes to its own group in config.ini and to its own screen file.
        frame->showTab_slot(5);
        ASSERT_EQ(Service()->SetLastScreenState(3, 8, -1), 0);
        EXPECT_EQ(frame->SaveUserState(), 0);
        frame->CloseAllPages();
    }
    {
        auto frame = OpenFrame(kOperator, kOperatorPassword);
        EXPECT_EQ(MainTabs(*frame), "0");
        frame->showTab_slot(7);
        ASSERT_EQ(Service()->SetLastScreenState(3, 4, -1), 0);
        EXPECT_EQ(frame->SaveUserState(), 0);
        frame->CloseAllPages();
    }
    EXPECT_EQ(Config(QStringLiteral("admin/LastOpenPage")).toStdString(), "0_5");
    EXPECT_EQ(Config(QStringLiteral("keeper/LastOpenPage")).toStdString(), "0_7");
    QSettings admin(AppPath(QStringLiteral("admin_screen.ini")), QSettings::IniFormat);
    QSettings keeper(AppPath(QStringLiteral("keeper_screen.ini")), QSettings::IniFormat);
    EXPECT_EQ(admin.value(QStringLiteral("screen3/layout")).toInt(), 8);
    EXPECT_EQ(keeper.value(QStringLiteral("screen3/layout")).toInt(), 4);

    // Logging in as admin again restores admin's own tabs, not the operator's.
    auto frame = OpenAdminFrame();
    EXPECT_EQ(MainTabs(*frame), "0,5");
}

TEST_F(FrameTest, SwitchUserSwapsTheStatesAndCancelChangesNothing)
{
    ASSERT_EQ(AddOperator(kOperator, kOperatorPassword, {}), 0);
    {
        QSettings config(AppPath(QStringLiteral("config.ini")), QSettings::IniFormat);
        // Saved state for the operator, to be loaded after the switch.
        config.setValue(QStringLiteral("keeper/LastOpenPage"), QStringLiteral("0_7"));
        config.setValue(QStringLiteral("keeper/CurrentPage"), QStringLiteral("7"));
    }
    auto frame = OpenAdminFrame();
    frame->showTab_slot(2);
    frame->OnDragTabOut(3);
    QPointer<AuxiliaryMonitorForm> aux = frame->GetAuxScreens().first();

    // Cancelled: the same tabs, window and user.
    bool switching = false;
    // The frame counts as switching while the login dialog is shown. The flag is cleared once the
    // dialog is cancelled.
    AnswerNextModal([&](QWidget* dialog) {
        switching = frame->IsSwitching();
        Click(dialog, QStringLiteral("Cancel"));
    });
    frame->OnSwitchUser();
    EXPECT_TRUE(switching);
    EXPECT_FALSE(frame->IsSwitching());
    EXPECT_EQ(MainTabs(*frame), "0,2");
    EXPECT_EQ(AuxTabs(*frame), "3");
    // Saved for the user who was leaving.
    EXPECT_EQ(Config(QStringLiteral("admin/LastOpenPage")).toStdString(), "0_2%3");

    // A successful login as the operator closes admin's auxiliary window through deferred
    // deletion, hence FlushDeletes before the check, and loads the operator's "0,7" with 7
    // current.
    AnswerNextModal([&](QWidget* dialog) { LogIn(dialog, kOperator, kOperatorPassword); });
    frame->OnSwitchUser();
    FlushDeletes();
    EXPECT_TRUE(aux.isNull());
    EXPECT_EQ(MainTabs(*frame), "0,7");
    EXPECT_EQ(frame->GetBody()->GetCurrentPageId(), 7);
    EXPECT_TRUE(frame->GetAuxScreens().isEmpty());
    EXPECT_TRUE(frame->GetStatus()->GetUserLabel()->text().contains(QLatin1String(kOperator)));
}

TEST_F(FrameTest, LockedFrameTakesNoInputAndOnlyTheUserUnlocks)
{
    ASSERT_EQ(AddOperator(kOperator, kOperatorPassword, {}), 0);
    auto frame = OpenAdminFrame();
    frame->showTab_slot(2);
    frame->OnDragTabOut(3);
    QPointer<AuxiliaryMonitorForm> aux = frame->GetAuxScreens().first();
    auto* home = qobject_cast<HomeForm*>(frame->GetPage(0));
    ASSERT_NE(home, nullptr);
    frame->GetBody()->showTab_slot(0);
    QSignalSpy homeClicks(home->m_pBtnGroup, &QButtonGroup::idClicked);
    QSignalSpy frameMoves(frame.get(), &Frame::frameMoveSignal);
    // The linked view is switched on so that the later alarm-view request has something to show
    // once the frame is unlocked.
    frame->GetFramePop()->showLinkView(true);

    bool refused = false;
    // Everything in the handler runs while the lock dialog is modal.
    AnswerNextModal([&](QWidget* dialog) {
        // Clicks and keys on the frame and the auxiliary window do nothing.
        QTest::mouseClick(home->m_pBtnGroup->button(5), Qt::LeftButton);
        QTest::keyClick(frame.get(), Qt::Key_F4, Qt::AltModifier);
        for (QPushButton* button : aux->findChildren<QPushButton*>()) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // An alarm view request waits for the lock to end.
        Q_EMIT frame->GetAlarmView()->showAlarmView();
        // The alarm view must stay hidden while the frame is locked.
        EXPECT_FALSE(frame->GetAlarmView()->isVisible());
        // Another user's password does not end the lock.
        // Bounds for a slow password check (sanitizer builds).
        AnswerNextModal(
            [&](QWidget* box) {
                refused = true;
                Click(box, QStringLiteral("OK"));
            },
            kSlowLoginMs);
        LogIn(dialog, kOperator, kOperatorPassword);
        // After the refusal the lock dialog is still open.
        EXPECT_TRUE(dialog->isVisible());
        // The next modal is answered with admin's own login, which ends the lock.
        AnswerNextModal([](QWidget* again) { LogIn(again, "admin", AdminPassword()); }, kSlowLoginMs);
    });
    frame->OnLockUser();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(frame->IsSwitching());
    // The home button clicked during the lock must not have emitted idClicked.
    EXPECT_EQ(homeClicks.count(), 0);
    EXPECT_EQ(MainTabs(*frame), "0,2");
    EXPECT_EQ(AuxTabs(*frame), "3");
    ASSERT_FALSE(aux.isNull());
    EXPECT_TRUE(aux->isVisible());
    EXPECT_TRUE(frame->isVisible());
    std::string user;
    // The session user is unchanged by the failed login as the operator.
    ASSERT_EQ(Service()->SessionGetCurrentUsername(user), 0);
    EXPECT_EQ(user, "admin");

    // Unlocked, the alarm view comes when asked.
    Q_EMIT frame->GetAlarmView()->showAlarmView();
    EXPECT_TRUE(frame->GetAlarmView()->isVisible());
}

TEST_F(FrameTest, PopUpAlarmViewAndRecordsFollowTheFrame)
{
    auto frame = OpenAdminFrame();
    frame->showTab_slot(2);

    // The pop-up sits on the status strip, 6 px in from both sides.
    FramePop* pop = frame->GetFramePop();
    const QRect strip = frame->GetStatus()->geometry();
    // The pop-up is as wide as the status strip less 6 px on each side, and its bottom edge
    // touches the strip's top, mapped to global coordinates.
    EXPECT_EQ(pop->width(), strip.width() - 12);
    EXPECT_EQ(pop->pos(), frame->mapToGlobal(QPoint(6, strip.top() - pop->height())));

    QSignalSpy minimised(frame.get(), &Frame::frameMinimizeSignal);
    frame->showMin();
    ASSERT_EQ(minimised.count(), 1);
    // The signal carries 2, the id of the page shown when minimising.
    EXPECT_EQ(minimised.first().first().toInt(), 2);
    frame->showMax();
    frame->showMax();
    ASSERT_TRUE(frame->isVisible());

    // The alarm view comes only while the linked view is on; switching it off hides the view.
    AlarmViewWidget* view = frame->GetAlarmView();
    const struct {
        bool linked;
        bool shown;
    } cases[] = {{false, false}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linked);
        pop->showLinkView(c.linked);
        EXPECT_EQ(view->IsLinkedViewEnabled(), c.linked);
        EXPECT_FALSE(view->isVisible());
        Q_EMIT view->showAlarmView();
        EXPECT_EQ(view->isVisible(), c.shown);
    }

    // Both ask for the latest alarms; the records ask for their playback.
    auto* records = static_cast<AlarmRecordForm*>(frame->GetPage(8));
    for (const bool fromPop : {true, false}) {
        // The records are reset to the history tab and page 3 is shown first, so that both the
        // page change and the tab change are seen.
        records->ResetTab(AlarmRecordForm::kHistoryTab);
        frame->showTab_slot(3);
        if (fromPop) {
            Q_EMIT pop->showAlarmRecordSig();
        } else {
            Q_EMIT view->showAlarmRecordSig();
        }
        EXPECT_EQ(frame->GetBody()->GetCurrentPageId(), 8) << fromPop;
        EXPECT_EQ(records->GetCurrentTab(), AlarmRecordForm::kLatestTab) << fromPop;
    }
    const QList<VY_ULONGLONG> cameras = {0x100000002ULL};
    // The camera list and the begin and end times must reach the playback page unchanged, and that
    // page becomes current.
    Q_EMIT records->record_link_play_back(cameras, 1000, 2000);
    EXPECT_EQ(frame->GetBody()->GetCurrentPageId(), 2);
    auto* playback = static_cast<PlayBackForm*>(frame->GetPage(2));
    EXPECT_EQ(playback->GetRequestedCameras(), cameras);
    EXPECT_EQ(playback->GetRequestedBegin(), 1000);
    EXPECT_EQ(playback->GetRequestedEnd(), 2000);
}
