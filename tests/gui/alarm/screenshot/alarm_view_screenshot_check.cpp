// The alarm video screenshot check: run under Xvfb, it prepares a program folder with the stand-in's
// recorder added through the facade into a group, whose simulation raises motion alarms on its channel,
// and a link of that alarm to live view of the camera stored through the facade; starts the
// real program on the same display, waits (bounded) until the alarm video window plays the linked
// camera and the screen, drawn, changes between grabs a second apart (the video plays), and saves
// the screen.
//
//   alarm_view_screenshot_check <program> <picture.png>
//
// 0 when the screen shows more than one colour and moves while the program runs; 1 otherwise, with
// what was seen.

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
constexpr int kMotion = 0x40001;
constexpr int kLiveViewSeconds = 60;
constexpr int kApartMs = 1000;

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
    int groupId = -1;
    if (const int added = ProgramRun::AddRecorderInGroup(service, "North", "Hall recorder", "127.0.50.1", groupId);
        added != 0) {
        return added;
    }
    // The alarm comes from the recorder's channel, which exists once the recorder logged in.
    std::list<CCameraBean> cameras;
    const bool imported = ProgramRun::WaitFor(
        [&] {
            cameras.clear();
            return service->GroupGetCameraList(groupId, cameras, 0) == 0 && !cameras.empty();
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

// The check, once the command line is read and the run's folders are made.
int Check(ProgramRun& run, const QString& program, const QString& picture)
{
    if (const int ready = run.SetUp(program, QStringLiteral("alarm-view-sim.json"), kSimulation,
                                    [&] { return run.Prepare(PrepareLink); });
        ready != 0) {
        return ready;
    }
    if (const int started = run.StartLoggedIn(program); started != 0) {
        return started;
    }
    if (run.WaitForLogNumber(QStringLiteral("alarm view plays (\\d+) linked cameras"), kPictureBoundMs) < 1) {
        run.End();
        return run.Fail("the alarm video window played no linked camera");
    }
    // The window plays live video: drawn and playing is two grabs apart that differ, twice running.
    QImage shot;
    const ProgramRun::Seen seen = run.WaitForPlayingPicture(WholeScreen, kPictureBoundMs, kApartMs, shot);
    const bool stillRunning = run.Running();
    run.End();
    if (!stillRunning) {
        return run.Fail("the program ended before the window showed");
    }
    if (const int saved = run.SavePicture(shot, picture); saved != 0) {
        return saved;
    }
    if (seen != ProgramRun::Seen::Ready) {
        return run.Fail("the alarm video window was not drawn playing", seen);
    }
    std::cout << "alarm view screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramRun::RunCheck(argc, argv, "alarm view screenshot check",
                                "alarm_view_screenshot_check <program> <picture.png>", Check);
}
