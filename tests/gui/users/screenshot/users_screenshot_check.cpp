// The users and log screenshot check: run under Xvfb, it prepares a program folder with users of
// both lower levels added through the facade and an automatic login, then starts the real program
// twice on the same display, first with the user management page open and current, then with the
// operation log page; each time it waits (bounded) until the main window is drawn and still and saves
// the screen. Each page's area must show more than one colour.
//
//   users_screenshot_check <program> <users.png>     (the log page goes to log.png beside it)
//
// 0 when both page areas show more than one colour while the program runs; 1 otherwise.

#include "api/api_service.h"
#include "records/api_data_user.h"
#include "support/vym_picture.h"
#include "support/vym_program_run.h"
#include "util/api_util.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <iostream>
#include <string>

namespace {

constexpr int kUserPage = 6;
constexpr int kLogPage = 7;
constexpr int kPictureBoundMs = 60000;

const char kSimulation[] = R"({
  "devices": [
    {"key": "cam", "address": "127.0.51.2", "port": 8000, "kind": 1, "class": "IPC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "streams": [{"w": 176, "h": 144, "fps": 5}]}]}
  ]
})";

int AddUser(CServiceManager* service, const char* name, const char* password, int level)
{
    CUserBean user;
    user.m_strName = name;
    user.m_nLevel = level;
    user.m_oPermissionMap[100] = CUserPermissionParam(100);
    const int scrambled = CCommonUtil::Encrypt(password, user.m_strPassword);
    return scrambled != 0 ? scrambled : service->UserAddElement(user);
}

// The page's part of the screen: below the title and tab rows, above the status strip.
QImage PageArea(const QImage& screen)
{
    return screen.copy(screen.width() / 10, screen.height() / 5, screen.width() * 4 / 5, screen.height() * 3 / 5);
}

// The left of the screen, where the page's buttons and table start: black around the centred splash
// screen, drawn once the main window is up.
QImage LeftStrip(const QImage& screen)
{
    return screen.copy(10, screen.height() / 4, screen.width() / 5, screen.height() / 2);
}

// One run of the program on this page; 0, or the failure line's exit code.
int Shoot(ProgramRun& run, const QString& program, int page, const QString& picture)
{
    if (const int written = run.WriteOpenPage(page); written != 0) {
        return run.Fail("the open page cannot be written");
    }
    if (const int started = run.StartLoggedIn(program); started != 0) {
        return started;
    }
    QImage shot;
    const bool drawn = run.WaitForStillPicture(LeftStrip, kPictureBoundMs, shot);
    const bool stillRunning = run.Running();
    run.End();
    if (!stillRunning) {
        return run.Fail("the program ended before the page showed");
    }
    // Saved in any case, for a look at what went wrong.
    if (const int saved = run.SavePicture(shot, picture); saved != 0) {
        return saved;
    }
    if (!drawn) {
        return run.Fail("the main window was not drawn still within the bound");
    }
    if (OneColour(PageArea(shot))) {
        return run.Fail("the page area shows one colour");
    }
    std::cout << "screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: users_screenshot_check <program> <users.png>" << std::endl;
        return 1;
    }
    QGuiApplication app(argc, argv);
    ProgramRun run("users screenshot check");
    if (!run.Valid()) {
        return 1;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString usersPicture = QString::fromLocal8Bit(argv[2]);
    const QString logPicture = QFileInfo(usersPicture).absoluteDir().filePath(QStringLiteral("log.png"));
    if (const int written = run.WriteSimulation(QStringLiteral("users-sim.json"), kSimulation); written != 0) {
        return written;
    }
    if (const int copied = run.CopyShipped(program); copied != 0) {
        return copied;
    }
    const int prepared = run.Prepare([](CServiceManager* service) {
        int added = AddUser(service, "manager", "manager-pass", 1);
        if (added == 0) {
            added = AddUser(service, "guard", "guard-pass", 2);
        }
        if (added == 0) {
            added = AddUser(service, "O'Brien", "night-pass", 2);
        }
        return added;
    });
    if (prepared != 0) {
        return run.Fail("the program folder cannot be prepared");
    }
    if (const int users = Shoot(run, program, kUserPage, usersPicture); users != 0) {
        return users;
    }
    return Shoot(run, program, kLogPage, logPicture);
}
