#include "gui/app/app_entry.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "common/common_processclock.h"
#include "gui/app/first_paint_notice.h"
#include "gui/app/frame.h"
#include "gui/app/login_dlg.h"
#include "gui/app/single_application.h"
#include "gui/app/splash_screen.h"
#include "gui/common/gui_meta_types.h"
#include "gui/common/task_thread.h"
#include "util/api_util.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QTranslator>

#include <memory>
#include <string>

namespace {

constexpr int kLanguageConfig = 901;
// How long clean-up waits for the tasks of closed windows (each one service call).
constexpr int kOrphanWaitMs = 10000;

void LoadTranslation(QTranslator& translator, const std::string& code)
{
    // The code is one name inside "lang/", whatever the settings hold. The name is given apart from
    // the folder: the translator's fall-back names then stay inside it too.
    const std::string folder = CCommonUtil::GetModulePath() + "lang/";
    const std::string file = CCommonUtil::JoinSafePath(folder, "lang_" + code + ".qm");
    if (!file.empty()) {
        translator.load(QFileInfo(QString::fromStdString(file)).fileName(), QString::fromStdString(folder));
    }
}

void LoadStyleSheet(QApplication& app)
{
    QFile style(QString::fromStdString(CCommonUtil::GetModulePath()) + QStringLiteral("res/style.qss"));
    if (style.open(QIODevice::ReadOnly)) {
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
    }
}

// Log records are written by the main thread's loop: deliver those of the clean-up before leaving.
// A pane's task still running when its window went ends first, so that none is in the service
// while it goes.
void CleanUp(CServiceManager* service)
{
    if (!TaskThread::WaitForOrphans(QDeadlineTimer(kOrphanWaitMs))) {
        VYM_WARN("tasks of closed windows still running at clean-up");
    }
    service->CleanupService();
    QCoreApplication::sendPostedEvents(nullptr, 0);
}

}  // namespace

QFont ApplicationFont(const std::string& languageCode)
{
    return QFont(languageCode == "Chs" ? QStringLiteral("微软雅黑") : QStringLiteral("Arial"), 12);
}

int RunVyManager(SingleApplication& app)
{
    if (app.isRunning()) {
        return 0;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    service->TakeImportCfgEffect();

    std::string code;
    service->GetSysConfig(kLanguageConfig, &code);
    QTranslator translator;
    QDir::setCurrent(QString::fromStdString(CCommonUtil::GetModulePath()));
    LoadTranslation(translator, code);
    QApplication::installTranslator(&translator);
    LoadStyleSheet(app);
    const QFont font = ApplicationFont(code);
    QApplication::setFont(font);
    // The face a family name gives depends on the fonts the machine has; texts are laid out for it.
    VYM_INFO("font \"%s\" resolved to \"%s\"", qUtf8Printable(font.family()), qUtf8Printable(QFontInfo(font).family()));

    auto splash = std::make_unique<SplashScreen>(nullptr);
    splash->show();
    QCoreApplication::processEvents();

    RegisterGuiMetaTypes();

    const int started = service->StartupService();
    if (started != 0) {
        VYM_FATAL("service starup failed");
        CleanUp(service);
        return started;
    }

    auto frame = std::make_unique<Frame>(nullptr);
    frame->setVisible(false);
    // Every widget made asks to be polished: the hidden frame's thousands would be polished before the
    // login window could be drawn. Each is polished anyway when it is first shown or measured.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    splash.reset();

    if (!TryAutoLogin()) {
        LoginDlg login(false, nullptr);
        FirstPaintNotice::Watch(&login, [] {
            VYM_INFO("login window shown %lld ms after the process started",
                     static_cast<long long>(MsSinceProcessStart()));
        });
        if (login.exec() != 1) {
            frame.reset();
            CleanUp(service);
            return 0;
        }
    }

    QElapsedTimer sinceLogin;
    sinceLogin.start();
    FirstPaintNotice::Watch(frame.get(), [sinceLogin] {
        VYM_INFO("main frame shown %lld ms after the login", static_cast<long long>(sinceLogin.elapsed()));
    });
    frame->InitAfterLogin();
    // Only a logged-in frame may be brought forward by a later copy.
    app.SetMainWindow(frame.get());
    frame->setVisible(true);

    QApplication::exec();

    frame.reset();
    CleanUp(service);
    return 0;
}
