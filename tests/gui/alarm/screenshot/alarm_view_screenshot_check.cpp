// The alarm video screenshot check: run under Xvfb, it prepares a program folder with the stand-in's
// recorder added through the facade into a group, whose simulation raises motion alarms on its channel,
// and a link of that alarm to live view of the camera stored through the facade; starts the
// real program on the same display, waits (bounded) until the alarm video window plays the linked
// camera and the screen is drawn and still, and saves the screen; it must show more than one colour.
//
//   alarm_view_screenshot_check <program> <picture.png>
//
// 0 when the screen shows more than one colour while the program runs; 1 otherwise.

#include "api/api_service.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "support/vym_picture.h"
#include "support/vym_program_run.h"

#include <QGuiApplication>
#include <QImage>

#include <iostream>
#include <list>

namespace {

constexpr int kPictureBoundMs = 60000;
constexpr int kRecorderType = 48;
constexpr int kMotion = 0x40001;
constexpr int kLiveViewSeconds = 60;

const char kSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.50.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "North", "streams": [{"w": 176, "h": 144, "fps": 5}],
                   "alarms": [{"type": 1, "every": 5, "after": 2}]}]}
  ]
})";

int PrepareLink(CServiceManager* service)
{
    CGroupBean group;
    group.m_strName = "North";
    if (const int added = service->GroupAddElement(group); added != 0) {
        return added;
    }
    CDeviceBean device;
    device.m_nDevType = kRecorderType;
    device.m_strName = "Hall recorder";
    device.m_strIp = "127.0.50.1";
    device.m_nPort = 8000;
    device.m_strUser = "admin";
    device.m_strPswd = "sim-pass";
    if (const int added = service->DevAddElement(device, group.m_nGroupId); added != 0) {
        return added;
    }
    // The alarm comes from the recorder's channel, which exists once the recorder logged in.
    std::list<CCameraBean> cameras;
    const bool imported = ProgramRun::WaitFor(
        [&] {
            cameras.clear();
            return service->GroupGetCameraList(group.m_nGroupId, cameras, 0) == 0 && !cameras.empty();
        },
        kPictureBoundMs);
    if (!imported) {
        return 1;
    }
    for (const CCameraBean& camera : cameras) {
        const int id = static_cast<int>(camera.m_ullCameraId & 0xffffffffULL);
        CAlarmLinkActCfg link;
        CAlarmLinkActBean* live = link.GetLinkAct(id, 1);
        if (live == nullptr) {
            return 1;
        }
        live->m_nLiveWnd = kLiveViewSeconds;
        if (const int set = service->AlarmSetLink(id, kMotion, "", link); set != 0) {
            return set;
        }
    }
    return 0;
}

QImage WholeScreen(const QImage& screen)
{
    return screen;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: alarm_view_screenshot_check <program> <picture.png>" << std::endl;
        return 1;
    }
    QGuiApplication app(argc, argv);
    ProgramRun run("alarm view screenshot check");
    if (!run.Valid()) {
        return 1;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString picture = QString::fromLocal8Bit(argv[2]);
    if (const int written = run.WriteSimulation(QStringLiteral("alarm-view-sim.json"), kSimulation); written != 0) {
        return written;
    }
    if (const int copied = run.CopyShipped(program); copied != 0) {
        return copied;
    }
    if (run.Prepare(PrepareLink) != 0) {
        return run.Fail("the program folder cannot be prepared");
    }
    if (const int started = run.StartLoggedIn(program); started != 0) {
        return started;
    }
    if (run.WaitForLogNumber(QStringLiteral("alarm view plays (\\d+) linked cameras"), kPictureBoundMs) < 1) {
        run.End();
        return run.Fail("the alarm video window played no linked camera");
    }
    QImage shot;
    const bool drawn = run.WaitForStillPicture(WholeScreen, kPictureBoundMs, shot);
    const bool stillRunning = run.Running();
    run.End();
    if (!stillRunning) {
        return run.Fail("the program ended before the window showed");
    }
    if (const int saved = run.SavePicture(shot, picture); saved != 0) {
        return saved;
    }
    if (!drawn || OneColour(shot)) {
        return run.Fail("the screen shows one colour");
    }
    std::cout << "alarm view screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}
