// The alarm configuration screenshot check: run under Xvfb, it prepares a program folder with the
// stand-in's camera, recorder and an off-line camera added through the facade, an automatic login and
// the alarm configuration page open and current; starts the real program on the same display, waits
// (bounded) until the main window is drawn and still, and saves the screen; the page's area must show
// more than one colour.
//
//   alarm_config_screenshot_check <program> <picture.png>
//
// 0 when the page area shows more than one colour while the program runs; 1 otherwise.

#include "api/api_service.h"
#include "support/vym_program_run.h"

#include <QImage>

#include <iostream>

namespace {

constexpr int kAlarmConfigPage = 5;
constexpr int kPictureBoundMs = 60000;

const char kSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.50.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}], "switch_out": ["Siren"],
     "channels": [{"number": 1, "name": "North", "streams": [{"w": 176, "h": 144, "fps": 5}]}]},
    {"key": "cam", "address": "127.0.50.2", "port": 8000, "kind": 2, "class": "IPC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "ptz": true, "presets": [{"id": 1, "name": "Gate"}],
                   "streams": [{"w": 176, "h": 144, "fps": 5}]}]},
    {"key": "off", "address": "127.0.50.3", "port": 8000, "kind": 1, "online": false,
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
  ]
})";

// The check, once the command line is read and the run's folders are made.
int Check(ProgramRun& run, const QString& program, const QString& picture)
{
    // The main window drawn: the left of the screen, where the camera tree lists the cameras, shows
    // more than one colour, and the same picture comes twice in a row.
    if (const int shot = run.ShootSamplesOnPage(program, QStringLiteral("linkage-sim.json"), kSimulation,
                                                kAlarmConfigPage, kPictureBoundMs, picture);
        shot != 0) {
        return shot;
    }
    std::cout << "alarm configuration screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramRun::RunCheck(argc, argv, "alarm configuration screenshot check",
                                "alarm_config_screenshot_check <program> <picture.png>", Check);
}
