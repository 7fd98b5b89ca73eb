// The device management screenshot check: run under Xvfb, it prepares a program folder with the
// stand-in's camera, recorder and an off-line camera added through the facade (a fourth camera is only
// found by the discovery panel), an automatic login and the device management page open and current;
// starts the real program on the same display, waits (bounded) until the main window is drawn and
// still, and saves the screen; the page's area must show more than one colour.
//
//   devices_screenshot_check <program> <picture.png>
//
// 0 when the page area shows more than one colour while the program runs; 1 otherwise.

#include "api/api_service.h"
#include "support/vym_program_run.h"

#include <QImage>

#include <iostream>

namespace {

constexpr int kDevicePage = 4;
constexpr int kPictureBoundMs = 60000;

const char kSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.50.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "North", "streams": [{"w": 176, "h": 144, "fps": 5}]}]},
    {"key": "cam", "address": "127.0.50.2", "port": 8000, "kind": 1, "class": "IPC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "streams": [{"w": 176, "h": 144, "fps": 5}]}]},
    {"key": "off", "address": "127.0.50.3", "port": 8000, "kind": 1, "online": false,
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "lobby", "address": "127.0.50.4", "port": 8000, "kind": 1, "class": "IPC", "model": "VC-330@IPC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
  ]
})";

// The check, once the command line is read and the run's folders are made.
int Check(ProgramRun& run, const QString& program, const QString& picture)
{
    // The main window drawn: the left of the screen shows more than one colour, and the same picture
    // comes twice in a row.
    if (const int shot = run.ShootSamplesOnPage(program, QStringLiteral("devices-sim.json"), kSimulation, kDevicePage,
                                                kPictureBoundMs, picture);
        shot != 0) {
        return shot;
    }
    std::cout << "devices screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramRun::RunCheck(argc, argv, "devices screenshot check",
                                "devices_screenshot_check <program> <picture.png>", Check);
}
