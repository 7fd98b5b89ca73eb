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
#include "support/vym_program_run.h"
#include "util/api_util.h"

#include <QFileInfo>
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

// One run of the program on this page; 0, or the failure line's exit code.
int Shoot(ProgramRun& run, const QString& program, int page, const QString& picture)
{
    if (const int written = run.WriteOpenPage(page); written != 0) {
        return run.Fail("the open page cannot be written");
    }
    if (const int shot = run.StartAndShootLeft(program, kPictureBoundMs, picture,
                                               "the main window was not drawn still within the bound");
        shot != 0) {
        return shot;
    }
    std::cout << "screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}

// The check, once the command line is read and the run's folders are made.
int Check(ProgramRun& run, const QString& program, const QString& usersPicture)
{
    const QString logPicture = QFileInfo(usersPicture).absoluteDir().filePath(QStringLiteral("log.png"));
    const auto addUsers = [](CServiceManager* service) {
        int added = AddUser(service, "manager", "manager-pass", 1);
        if (added == 0) {
            added = AddUser(service, "guard", "guard-pass", 2);
        }
        if (added == 0) {
            added = AddUser(service, "O'Brien", "night-pass", 2);
        }
        return added;
    };
    if (const int ready =
            run.SetUp(program, QStringLiteral("users-sim.json"), kSimulation, [&] { return run.Prepare(addUsers); });
        ready != 0) {
        return ready;
    }
    if (const int users = Shoot(run, program, kUserPage, usersPicture); users != 0) {
        return users;
    }
    return Shoot(run, program, kLogPage, logPicture);
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramRun::RunCheck(argc, argv, "users screenshot check", "users_screenshot_check <program> <users.png>",
                                Check);
}
