// The screenshot check: run under Xvfb, it prepares a program folder for an automatic login through
// the service facade, starts the real program on the same display, waits for the login, and saves a
// picture of the screen once the main window is drawn.
//
//   screenshot_check <program> <picture.png>
//
// 0 when the picture shows more than one colour; 1 when the program ends early, the login or the
// picture does not come within the bound, or the folder cannot be prepared.

#include "api/api_data_config.h"
#include "api/api_service.h"
#include "api/api_util.h"
#include "mc/db/mc_manager.h"
#include "support/vym_picture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <iostream>

namespace {

constexpr int kLoginBoundMs = 60000;
constexpr int kPictureBoundMs = 30000;
constexpr int kPollMs = 100;

// Runs the event loop until the condition holds or the bound passes.
bool WaitFor(const std::function<bool()>& condition, int boundMs)
{
    QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(kPollMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

QByteArray ReadLog(const QString& folder)
{
    QFile file(folder + QStringLiteral("/log/VYM00.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The administrator created with this run's password, and the start-up record of an automatic login.
int Prepare(const std::string& password)
{
    CServiceManager* service = CServiceManager::GetInstance();
    int result = service->StartupService();
    if (result == 0) {
        CStartupParam startup;
        result = service->GetSysConfig(100, &startup);
        startup.m_nAutoLogin = 1;
        startup.m_nRememberPassword = 1;
        startup.m_strLoginUser = "admin";
        if (result == 0) {
            result = CCommonUtil::Encrypt(password, startup.m_strLoginPassword);
        }
        if (result == 0) {
            result = service->SetSysConfig(100, &startup);
        }
    }
    service->CleanupService();
    CDbDriverManager::ReleaseConnection();
    return result;
}

int Fail(const char* why, const QString& folder)
{
    std::cerr << "screenshot check: " << why << "\n--- log ---\n" << ReadLog(folder).constData() << std::endl;
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: screenshot_check <program> <picture.png>" << std::endl;
        return 1;
    }
    // Everything the run writes lies in folders of its own.
    QTemporaryDir appDir;
    QTemporaryDir tempDir;
    if (!appDir.isValid() || !tempDir.isValid()) {
        return 1;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString picture = QString::fromLocal8Bit(argv[2]);
    const QString password = QStringLiteral("Shot") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    qputenv("VYM_APP_DIR", appDir.path().toUtf8());
    qputenv("VYM_ADMIN_PASSWORD", password.toUtf8());

    QGuiApplication app(argc, argv);
    const QString shipped = QFileInfo(program).path();
    for (const char* folder : {"res", "lang"}) {
        if (!CopyTree(shipped + QLatin1Char('/') + QLatin1String(folder),
                      appDir.path() + QLatin1Char('/') + QLatin1String(folder))) {
            return Fail("the shipped folders cannot be copied", appDir.path());
        }
    }
    if (Prepare(password.toStdString()) != 0) {
        return Fail("the program folder cannot be prepared", appDir.path());
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tempDir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(program, QStringList());
    if (!run.waitForStarted(10000)) {
        return Fail("the program does not start", appDir.path());
    }
    const auto running = [&run] { return run.state() != QProcess::NotRunning; };
    const auto ended = [&run] {
        if (run.state() != QProcess::NotRunning) {
            run.kill();
            run.waitForFinished(10000);
        }
    };

    const QByteArray loggedIn = "user(admin) login success";
    if (!WaitFor([&] { return !running() || ReadLog(appDir.path()).contains(loggedIn); }, kLoginBoundMs) ||
        !running()) {
        if (!running()) {
            std::cerr << "program exit code " << run.exitCode() << ": " << run.errorString().toStdString() << std::endl;
        }
        ended();
        return Fail("the program ended or did not log in within the bound", appDir.path());
    }

    // A drawn window: more than one colour, and the same picture twice in a row.
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage previous;
    QImage shot;
    const bool drawn = WaitFor(
        [&] {
            if (!running() || screen == nullptr) {
                return true;
            }
            previous = shot;
            shot = screen->grabWindow(0).toImage();
            return !OneColour(shot) && shot == previous;
        },
        kPictureBoundMs);
    const bool stillRunning = running();
    ended();
    if (!stillRunning) {
        return Fail("the program ended before its window was drawn", appDir.path());
    }
    if (!drawn) {
        return Fail("the screen stayed one colour", appDir.path());
    }
    QDir().mkpath(QFileInfo(picture).path());
    if (!shot.save(picture)) {
        return Fail("the picture cannot be saved", appDir.path());
    }
    std::cout << "screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}
