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
#include "records/api_data_device.h"
#include "support/vym_picture.h"
#include "support/vym_program_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <iostream>

namespace {

constexpr int kAlarmPage = 8;
constexpr int kPictureBoundMs = 60000;
constexpr int kCameraType = 0;
constexpr int kRecorderType = 48;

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

int AddDevice(CServiceManager* service, const char* name, const char* address, int type)
{
    CDeviceBean device;
    device.m_nDevType = type;
    device.m_strName = name;
    device.m_strIp = address;
    device.m_nPort = 8000;
    device.m_strUser = "admin";
    device.m_strPswd = "sim-pass";
    return service->DevAddElement(device, -1);
}

int Prepare(const ProgramRun& run)
{
    const int result = run.Prepare([](CServiceManager* service) {
        int added = AddDevice(service, "Gate camera", "127.0.50.2", kCameraType);
        if (added == 0) {
            added = AddDevice(service, "Hall recorder", "127.0.50.1", kRecorderType);
        }
        if (added == 0) {
            added = AddDevice(service, "Store room", "127.0.50.3", kCameraType);
        }
        return added;
    });
    return result == 0 ? run.WriteOpenPage(kAlarmPage) : result;
}

// The page's part of the screen: below the title and tab rows, above the status strip.
QImage PageArea(const QImage& screen)
{
    return screen.copy(screen.width() / 10, screen.height() / 5, screen.width() * 4 / 5, screen.height() * 3 / 5);
}

// The latest table's first row, below its header: white until an alarm is listed there.
QImage FirstRow(const QImage& screen)
{
    return screen.copy(screen.width() / 60, screen.height() * 23 / 100, screen.width() / 2, screen.height() * 3 / 100);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: alarm_screenshot_check <program> <picture.png>" << std::endl;
        return 1;
    }
    QGuiApplication app(argc, argv);
    ProgramRun run("alarm screenshot check");
    if (!run.Valid()) {
        return 1;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString picture = QString::fromLocal8Bit(argv[2]);
    if (const int written = run.WriteSimulation(QStringLiteral("alarm-sim.json"), kSimulation); written != 0) {
        return written;
    }
    if (const int copied = run.CopyShipped(program); copied != 0) {
        return copied;
    }
    if (Prepare(run) != 0) {
        return run.Fail("the program folder cannot be prepared");
    }
    if (const int started = run.StartLoggedIn(program); started != 0) {
        return started;
    }

    // An alarm handled by the program: the latest list has something to show within its refresh.
    if (run.WaitForLogNumber(
            QStringLiteral("\\[(\\d+):\\d+\\] \\[INFO\\] \\[[^\\]]*\\] alarm handle thread quit normally"),
            kPictureBoundMs) < 0) {
        run.End();
        return run.Fail("no alarm was handled");
    }

    // An alarm listed: the latest table's first row shows more than one colour, and the same picture
    // comes twice in a row.
    QImage shot;
    const bool drawn = run.WaitForStillPicture(FirstRow, kPictureBoundMs, shot);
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
        return run.Fail("no alarm was listed still within the bound");
    }
    if (OneColour(PageArea(shot))) {
        return run.Fail("the page area shows one colour");
    }
    std::cout << "alarm screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}
