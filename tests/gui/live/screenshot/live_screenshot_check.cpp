// The live screenshot check: run under Xvfb, it prepares a program folder with a stand-in recorder of
// four channels in one group, an automatic login, the live page open and its screen restored as four
// live panes in 2 x 2; starts the real program on the same display, waits (bounded) until the page's
// area keeps changing, that is frames flow, however long a loaded machine takes to get there, and then
// grabs the screen twice, a second apart. The pictures move, so the page's area must differ.
//
//   live_screenshot_check <program> <picture.png>
//
// VYM_SHOT_PLAY_DELAY_MS, when set, holds every live start of the stand-in that many milliseconds
// (at most 60000): late first frames on demand, as a slow machine gives them.
//
// 0 when both grabs show more than one colour and differ in the page area; 1 otherwise.

#include "api/api_service.h"
#include "gui/common/gui_settings.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "support/vym_picture.h"
#include "support/vym_program_run.h"
#include "util/api_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <iostream>
#include <list>
#include <memory>

namespace {

constexpr int kCamerasBoundMs = 60000;
constexpr int kFlowBoundMs = 180000;
constexpr int kFlowPollMs = 500;
constexpr int kFlowChanges = 3;
constexpr int kPictureBoundMs = 30000;
constexpr int kApartMs = 1000;
constexpr int kLivePage = 1;
constexpr int kTwoByTwo = 2;
constexpr int kLive = 2;
constexpr int kAutoStream = 255;

const char kSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.40.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "North", "streams": [{"w": 352, "h": 288, "fps": 25}]},
                  {"number": 2, "name": "East", "streams": [{"w": 352, "h": 288, "fps": 25}]},
                  {"number": 3, "name": "South", "streams": [{"w": 352, "h": 288, "fps": 25}]},
                  {"number": 4, "name": "West", "streams": [{"w": 352, "h": 288, "fps": 25}]}]}
  ]
})";

// The simulation, with the live starts held when VYM_SHOT_PLAY_DELAY_MS asks for it.
QByteArray Simulation()
{
    bool number = false;
    const int delayMs = qEnvironmentVariableIntValue("VYM_SHOT_PLAY_DELAY_MS", &number);
    if (!number || delayMs <= 0) {
        return QByteArray(kSimulation);
    }
    QJsonObject root = QJsonDocument::fromJson(QByteArray(kSimulation)).object();
    QJsonArray faults;
    for (const char* function : {"RealPlay", "RealPlayByUrl"}) {
        faults.append(QJsonObject{{"function", function}, {"device", "nvr"}, {"delay_ms", delayMs}});
    }
    root.insert(QStringLiteral("faults"), faults);
    return QJsonDocument(root).toJson();
}

// The recorder in a group of its own; its four cameras' device ids go to `devices`.
int AddRecorder(CServiceManager* service, int& groupId, std::list<int>& devices)
{
    if (const int result = ProgramRun::AddRecorderInGroup(service, "Site", "Recorder", "127.0.40.1", groupId);
        result != 0) {
        return result;
    }
    std::list<CCameraBean> cameras;
    ProgramRun::WaitFor([&] { return service->GroupGetCameraList(groupId, cameras, 0) == 0 && cameras.size() >= 4; },
                        kCamerasBoundMs);
    for (const CCameraBean& camera : cameras) {
        devices.push_back(CCommonUtil::DevIdOfCameraId(camera.m_ullCameraId));
    }
    return devices.size() == 4 ? 0 : 1;
}

// Screen 0 restored as four live panes in 2 x 2.
int WriteScreen(int groupId, const std::list<int>& devices)
{
    std::unique_ptr<QSettings> settings;
    if (const int result = GuiSettings::OpenScreenFile(QStringLiteral("admin"), settings); result != 0) {
        return result;
    }
    settings->beginGroup(QStringLiteral("screen0"));
    settings->setValue(QStringLiteral("layout"), kTwoByTwo);
    int pane = 0;
    for (const int device : devices) {
        settings->setValue(QStringLiteral("live%1PlayType").arg(pane), kLive);
        settings->setValue(QStringLiteral("live%1GroupId").arg(pane), groupId);
        settings->setValue(QStringLiteral("live%1DeviceId").arg(pane), device);
        settings->setValue(QStringLiteral("live%1Stream").arg(pane), kAutoStream);
        ++pane;
    }
    settings->endGroup();
    return GuiSettings::Close(settings);
}

int Prepare(const ProgramRun& run)
{
    int groupId = -1;
    std::list<int> devices;
    int result = run.Prepare([&](CServiceManager* service) { return AddRecorder(service, groupId, devices); });
    if (result == 0) {
        result = run.WriteOpenPage(kLivePage);
    }
    return result == 0 ? WriteScreen(groupId, devices) : result;
}

// The panes' part of the screen: right of the side panels, above the control bar and status strip.
QImage PageArea(const QImage& screen)
{
    return screen.copy(screen.width() * 2 / 5, screen.height() / 5, screen.width() / 2, screen.height() * 3 / 5);
}

// The check, once the command line is read and the run's folders are made.
int Check(ProgramRun& run, const QString& program, const QString& picture)
{
    if (const int ready =
            run.SetUp(program, QStringLiteral("live-sim.json"), Simulation(), [&] { return Prepare(run); });
        ready != 0) {
        return ready;
    }
    if (const int started = run.StartLoggedIn(program); started != 0) {
        return started;
    }

    // Frames flow once the page area, drawn, has changed between several polls in a row: a window
    // coming up changes it once, and a starved program may take minutes to get its first frames. The
    // check below gets its full time only from then.
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage last;
    int changes = 0;
    const bool flowing = ProgramRun::WaitFor(
        [&] {
            if (!run.Running() || screen == nullptr) {
                return true;
            }
            const QImage now = PageArea(screen->grabWindow(0).toImage());
            changes = !OneColour(now) && !last.isNull() && now != last ? changes + 1 : 0;
            last = now;
            if (changes < kFlowChanges) {
                ProgramRun::RunFor(kFlowPollMs);
            }
            return changes >= kFlowChanges;
        },
        kFlowBoundMs);
    if (!flowing && run.Running()) {
        run.End();
        return run.Fail("no frames flowed in the page area within the bound");
    }

    // Drawn: more than one colour in the page area in both grabs, a second apart, and they differ,
    // twice in a row, so that a window coming up or going is not taken for moving video.
    QImage shot;
    const ProgramRun::Seen seen = run.WaitForPlayingPicture(PageArea, kPictureBoundMs, kApartMs, shot);
    const bool stillRunning = run.Running();
    run.End();
    if (!stillRunning) {
        return run.Fail("the program ended before the video showed");
    }
    if (const int saved = run.SavePicture(shot, picture); saved != 0) {
        return saved;
    }
    if (seen != ProgramRun::Seen::Ready) {
        return run.Fail("the page area did not change between two pictures a second apart", seen);
    }
    std::cout << "live screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramRun::RunCheck(argc, argv, "live screenshot check", "live_screenshot_check <program> <picture.png>",
                                Check);
}
