// Start-up in-process: the entry function on this process's application object, with the real
// service started and cleaned up by it.

#include "api/api_service.h"
#include "common/common_log.h"
#include "gui/app/app_entry.h"
#include "gui/app/frame.h"
#include "gui/app/login_dlg.h"
#include "gui/app/single_application.h"
#include "gui/app/splash_screen.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_event.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The login dialog comes after the hidden main window has built every page with its panes.
const int kStartupBoundMs = 30000;

class NoEvents : public IObserver<CEventBean>
{
public:
    void Update(const CEventBean&) override {}
};

SingleApplication& App()
{
    return *static_cast<SingleApplication*>(QCoreApplication::instance());
}

QPushButton* Button(QWidget* dialog, const QString& caption)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == caption && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

void Click(QWidget* dialog, const char* caption)
{
    QPushButton* button = Button(dialog, QString::fromLatin1(caption));
    ASSERT_NE(button, nullptr) << caption;
    QTest::mouseClick(button, Qt::LeftButton);
}

template <typename T>
QList<T*> TopLevel()
{
    QList<T*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (T* typed = qobject_cast<T*>(widget)) {
            found.append(typed);
        }
    }
    return found;
}

// What a new copy of the program does: connect, send nothing, leave. True once the running copy
// has handled it.
bool AnotherCopyStarts()
{
    QSignalSpy handled(&App(), &SingleApplication::anotherCopyStarted);
    QLocalSocket socket;
    socket.connectToServer(App().GetServerName());
    if (!socket.waitForConnected(ScaledBound(1000))) {
        return false;
    }
    socket.disconnectFromServer();
    return WaitUntil([&] { return handled.count() == 1; });
}

class EntryTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }

    void SetUp() override
    {
        GuiTest::SetUp();
        ForgetSettings();
        // The log thread runs once per process; this start's lines go to this folder.
        const QString logFolder = AppPath(QStringLiteral("log/"));
        QDir().mkpath(logFolder);
        CLogThread::GetInstance()->SetLogParam(LOG_LEVEL_DEBUG, logFolder.toUtf8().constData());
    }

    void TearDown() override
    {
        // The entry function has cleaned the service up; its settings belong to this folder.
        ForgetSettings();
        GuiTest::TearDown();
    }

    static void ForgetSettings()
    {
        CSession::ClearCurrentUser();
        CSysConfig::ReleaseInstance();
        CCustomizedProduct::ReleaseInstance();
    }

    // Stored before the start, as the language menu of an earlier run leaves it.
    void SetLanguage(const std::string& code)
    {
        std::string stored = code;
        ASSERT_EQ(Service()->SetSysConfig(901, &stored), 0);
        ForgetSettings();
        std::string read;
        ASSERT_EQ(Service()->GetSysConfig(901, &read), 0);
        ASSERT_EQ(read, code);
        ForgetSettings();
    }

    static bool ServiceStarted() { return ServiceRun::Service()->GetBackupTimerId() != -1; }

    // After a return of the entry function: the service cleaned up, no frame left or registered.
    void ExpectEnded()
    {
        EXPECT_FALSE(ServiceStarted());
        NoEvents observer;
        EXPECT_EQ(Service()->DevAttachEvent(&observer), 8) << "the device registry outlived the run";
        EXPECT_TRUE(TopLevel<Frame>().isEmpty());
        EXPECT_EQ(App().GetMainWindow(), nullptr);
    }
};

TEST(EntryFont, ChineseFamilyOnlyForTheExactCode)
{
    const struct {
        const char* code;
        const char* family;
    } cases[] = {
        {"Chs", "微软雅黑"}, {"Eng", "Arial"}, {"chs", "Arial"}, {"Chs ", "Arial"}, {"", "Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QFont font = ApplicationFont(c.code);
        EXPECT_EQ(font.family().toStdString(), c.family);
        EXPECT_EQ(font.pointSize(), 12);
        EXPECT_EQ(font.weight(), QFont::Normal);
        EXPECT_FALSE(font.italic());
    }
}

TEST_F(EntryTest, CancelledLoginEndsWithZeroAfterCleanUp)
{
    QFile shippedStyle(AppPath(QStringLiteral("res/style.qss")));
    ASSERT_TRUE(shippedStyle.open(QIODevice::ReadOnly));
    const QString style = QString::fromUtf8(shippedStyle.readAll());
    // Where a code that is not kept to one name would lead.
    ASSERT_TRUE(QDir().mkpath(AppPath(QStringLiteral("lang/lang_.."))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VYM_TEST_QM), AppPath(QStringLiteral("lang/lang_../escape.qm"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VYM_TEST_QM), AppPath(QStringLiteral("lang/lang_Test.qm"))));

    const struct {
        const char* code;
        const char* loading;
    } cases[] = {
        {"Test", "Laden..."},
        {"../escape", "Loading..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SetLanguage(c.code);
        bool answered = false;
        AnswerNextModal(
            [&](QWidget* dialog) {
                answered = true;
                EXPECT_NE(qobject_cast<LoginDlg*>(dialog), nullptr);
                EXPECT_TRUE(ServiceStarted());
                EXPECT_TRUE(TopLevel<SplashScreen>().isEmpty()) << "the splash outlived the start";
                const QList<Frame*> frames = TopLevel<Frame>();
                EXPECT_EQ(frames.size(), 1);
                EXPECT_FALSE(frames.isEmpty() || frames.front()->isVisible()) << "the frame showed before the login";
                EXPECT_EQ(QApplication::font(), ApplicationFont(c.code));
                EXPECT_TRUE(qApp->styleSheet() == style) << "the shipped style sheet is not in force";
                EXPECT_EQ(QDir::current().canonicalPath().toStdString(),
                          QDir(m_oAppDir.path()).canonicalPath().toStdString());
                EXPECT_EQ(QCoreApplication::translate("SplashScreen", "Loading...").toStdString(), c.loading);

                // A copy started during the login brings nothing forward: the frame stays hidden.
                EXPECT_TRUE(AnotherCopyStarts());
                EXPECT_EQ(App().GetMainWindow(), nullptr);
                EXPECT_FALSE(frames.isEmpty() || frames.front()->isVisible());
                Click(dialog, "Cancel");
            },
            kStartupBoundMs);
        EXPECT_EQ(RunVyManager(App()), 0);
        EXPECT_TRUE(answered);
        ExpectEnded();
    }
    // Which face "Arial" gives depends on the machine's fonts: the log names it.
    const QString face = QFontInfo(ApplicationFont("Test")).family();
    const QByteArray told = QStringLiteral("font \"Arial\" resolved to \"%1\"").arg(face).toUtf8();
    const QByteArray log = ReadFileBytes(AppPath(QStringLiteral("log/VYM00.log")));
    const int at = log.indexOf(told);
    const int start = log.lastIndexOf('\n', at) + 1;
    EXPECT_EQ(log.count(told), 2) << log.constData();
    EXPECT_TRUE(at >= 0 && log.mid(start, at - start).contains("[INFO]")) << log.constData();
}

TEST_F(EntryTest, AfterTheLoginAnotherCopyRaisesTheFrameUntilItsExit)
{
    AnswerNextModal(
        [](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_UserName"))->setText(QStringLiteral("admin"));
            dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_Pwd"))
                ->setText(QString::fromStdString(AdminPassword()));
            Click(dialog, "Login");
        },
        kStartupBoundMs);

    // Runs in the program's event loop once the frame is registered.
    QPointer<Frame> frame;
    QTimer script;
    script.setInterval(10);
    QObject::connect(&script, &QTimer::timeout, [&] {
        if (App().GetMainWindow() == nullptr) {
            return;
        }
        script.stop();
        frame = qobject_cast<Frame*>(App().GetMainWindow());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(frame->IsMaximised());

        frame->hide();
        EXPECT_TRUE(AnotherCopyStarts());
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(frame->isMaximized());

        AnswerNextModal([](QWidget* box) { Click(box, "Yes"); });
        frame->OnExit();
    });
    script.start();

    EXPECT_EQ(RunVyManager(App()), 0);
    EXPECT_FALSE(script.isActive()) << "the frame was never registered";
    EXPECT_TRUE(frame.isNull());
    ExpectEnded();
}

}  // namespace
