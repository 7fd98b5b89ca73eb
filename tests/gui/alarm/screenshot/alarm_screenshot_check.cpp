// The alarm records screenshot check: run under Xvfb, it prepares a program folder with the stand-in's
// camera and recorder added through the facade, whose simulation raises motion and alarm-input alarms
// soon after their login, an automatic login and the alarm records page open and current; starts the
// real program on the same display, waits (bounded) until alarms are listed and the window is drawn
// and still, and saves the screen; the page's area must show more than one colour.
//
//   alarm_screenshot_check <program> <picture.png>
//
// 0 when the page area shows more than one colour while the program runs; 1 otherwise.

#include "api/api_service.h"
#include "support/vym_program_run.h"

#include <QImage>

#include <iostream>

namespace {

constexpr int kAlarmPage = 8;
constexpr int kPictureBoundMs = 60000;

const char kSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.50.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "North", "streams": [{"w": 176, "h": 144, "fps": 5}],
                   "alarms": [{"type": 4, "every": 4, "after": 1, "switch": "Door"}]}]},
    {"key": "cam", "address": "127.0.50.2", "port": 8000, "kind": 1, "class": "IPC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "streams": [{"w": 176, "h": 144, "fps": 5}],
                   "alarms": [{"type": 1, "every": 3, "after": 1}]}]},
    {"key": "off", "address": "127.0.50.3", "port": 8000, "kind": 1, "online": false,
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
  ]
})";

// The latest table's first row, below its header: white until an alarm is listed there.
QImage FirstRow(const QImage& screen)
{
    return screen.copy(screen.width() / 60, screen.height() * 23 / 100, screen.width() / 2, screen.height() * 3 / 100);
}

// The check, once the command line is read and the run's folders are made.
int Check(ProgramRun& run, const QString& program, const QString& picture)
{
    if (const int ready = run.SetUp(program, QStringLiteral("alarm-sim.json"), kSimulation,
                                    [&] { return run.PrepareSamplesOnPage(kAlarmPage); });
        ready != 0) {
        return ready;
    }
    if (const int started = run.StartLoggedIn(program); started != 0) {
        return started;
    }

    // An alarm handled by the program: the latest list has something to show within its refresh.
    if (const int handled = run.WaitForAlarmHandled(kPictureBoundMs); handled != 0) {
        return handled;
    }

    // An alarm listed: the latest table's first row shows more than one colour, and the same picture
    // comes twice in a row.
    if (const int shot =
            run.ShootStill(FirstRow, kPictureBoundMs, picture, "no alarm was listed still within the bound");
        shot != 0) {
        return shot;
    }
    std::cout << "alarm screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramRun::RunCheck(argc, argv, "alarm screenshot check", "alarm_screenshot_check <program> <picture.png>",
                                Check);
}
