// The e-map screenshot check: run under Xvfb, it prepares a program folder with a map (a generated
// floor plan in its "map" folder), the stand-in recorder's three channels placed on it as hot spots
// and a hot zone leading to a child map, all stored through the facade, an automatic login and the
// e-map page open and current; the simulation raises motion alarms on the first channel soon after
// the login. It starts the real program on the same display, waits (bounded) until an alarm was
// handled and the window has settled (its picture comes again, the mark blinking) with that hot
// spot's alarm mark showing, and saves the screen; the page's area must show more than one colour.
//
//   emap_screenshot_check <program> <picture.png>
//
// 0 when the page area shows more than one colour and the alarm mark while the program runs; 1 otherwise.

#include "api/api_service.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "support/vym_picture.h"
#include "support/vym_program_run.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <iostream>
#include <list>

namespace {

constexpr int kEmapPage = 3;
constexpr int kPictureBoundMs = 60000;
constexpr int kChannels = 3;

const char kSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.50.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 5}],
                   "alarms": [{"type": 1, "every": 4, "after": 2}]},
                  {"number": 2, "name": "Lobby", "streams": [{"w": 176, "h": 144, "fps": 5}]},
                  {"number": 3, "name": "Stairs", "streams": [{"w": 176, "h": 144, "fps": 5}]}]}
  ]
})";

// The alarm mark's red, as the hot spot's alarm picture draws it.
bool IsAlarmRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

int AlarmPixels(const QImage& screen)
{
    const QImage area = ProgramRun::PageArea(screen).convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < area.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(area.constScanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            count += IsAlarmRed(line[x]) ? 1 : 0;
        }
    }
    return count;
}

// The recorder in a group of its own, and its channels once it reported them, by channel name.
int AddRecorder(CServiceManager* service, std::list<CCameraBean>& cameras)
{
    int groupId = -1;
    if (const int added =
            ProgramRun::AddRecorderInGroup(service, "Ground floor", "Hall recorder", "127.0.50.1", groupId);
        added != 0) {
        return added;
    }
    const bool imported = ProgramRun::WaitFor(
        [&] {
            cameras.clear();
            return service->GroupGetCameraList(groupId, cameras, 1) == 0 &&
                   cameras.size() == static_cast<size_t>(kChannels);
        },
        kPictureBoundMs);
    if (!imported) {
        return 1;
    }
    // Short names on the map, in channel order.
    const char* names[kChannels] = {"Gate", "Lobby", "Stairs"};
    int index = 0;
    for (CCameraBean& camera : cameras) {
        camera.m_strName = names[index++];
        if (const int renamed = service->GroupSetCamera(camera.m_ullCameraId, camera); renamed != 0) {
            return renamed;
        }
    }
    return 0;
}

// A floor plan of the size as a PNG in the program folder's map folder; its path, empty on failure.
std::string WritePlan(const QString& appDir, const QString& name, const QSize& size)
{
    const QString folder = appDir + QStringLiteral("/map");
    if (!QDir().mkpath(folder)) {
        return std::string();
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(236, 240, 244));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(60, 80, 110), 5));
    painter.drawRect(image.rect().adjusted(20, 20, -20, -20));
    painter.drawLine(size.width() / 2, 20, size.width() / 2, size.height() - 20);
    painter.drawLine(20, size.height() / 2, size.width() - 20, size.height() / 2);
    painter.end();
    const QString path = folder + QStringLiteral("/") + name;
    return image.save(path, "PNG") ? path.toStdString() : std::string();
}

int AddContent(CServiceManager* service, const QString& appDir)
{
    CEmapBean main;
    main.m_strName = "Ground floor";
    main.m_strPicSrc = WritePlan(appDir, QStringLiteral("ground.png"), QSize(1400, 900));
    main.m_dScale = 400.0;
    if (main.m_strPicSrc.empty()) {
        return 6;
    }
    if (const int result = service->EmapAddElement(main, 1); result != 0) {
        return result;
    }
    CEmapBean child;
    child.m_strName = "Office";
    child.m_nParentId = main.m_nEmapId;
    child.m_strPicSrc = WritePlan(appDir, QStringLiteral("office.png"), QSize(800, 600));
    child.m_dScale = 400.0;
    if (const int result = service->EmapAddElement(child, 1); result != 0) {
        return result;
    }
    CHotzoneBean zone;
    zone.m_strName = "Office";
    zone.m_nEmapId = child.m_nEmapId;
    zone.m_nParentEmapId = main.m_nEmapId;
    zone.m_nXPos = 200;
    zone.m_nYPos = -150;
    if (const int result = service->HotzoneAddElement(zone); result != 0) {
        return result;
    }
    std::list<CCameraBean> cameras;
    if (const int result = AddRecorder(service, cameras); result != 0) {
        return result;
    }
    int i = 0;
    for (const CCameraBean& camera : cameras) {
        CHotspotBean spot;
        spot.m_strName = camera.m_strName;
        spot.m_nEmapId = main.m_nEmapId;
        spot.m_ullCameraId = camera.m_ullCameraId;
        spot.m_nXPos = -300 + i * 180;
        spot.m_nYPos = 60 - i * 90;
        // Green, black, blue: no label in the alarm mark's red, each readable on the plan.
        const int colours[kChannels] = {0, 6, 4};
        spot.m_nDisplayColor = colours[i];
        spot.m_nDisplayPicture = 0;
        if (const int result = service->HotspotAddElement(spot); result != 0) {
            return result;
        }
        ++i;
    }
    return 0;
}

int Check(ProgramRun& run, const QString& program, const QString& picture)
{
    const auto prepare = [&] {
        const int result = run.Prepare([&](CServiceManager* service) { return AddContent(service, run.AppDir()); });
        return result == 0 ? run.WriteOpenPage(kEmapPage) : result;
    };
    if (const int ready = run.SetUp(program, QStringLiteral("emap-sim.json"), kSimulation, prepare); ready != 0) {
        return ready;
    }
    if (const int started = run.StartLoggedIn(program); started != 0) {
        return started;
    }
    if (const int handled = run.WaitForAlarmHandled(kPictureBoundMs); handled != 0) {
        return handled;
    }
    // The alarmed hot spot blinks: the screen settles into its two pictures, and the one kept shows
    // the mark.
    QImage shot;
    const ProgramRun::Seen seen = run.WaitForStillPicture(ProgramRun::LeftStrip, kPictureBoundMs, shot,
                                                          [](const QImage& grab) { return AlarmPixels(grab) > 100; });
    const bool stillRunning = run.Running();
    run.End();
    if (!stillRunning) {
        return run.Fail("the program ended before the page showed");
    }
    if (const int saved = run.SavePicture(shot, picture); saved != 0) {
        return saved;
    }
    if (seen != ProgramRun::Seen::Ready) {
        return run.Fail("the e-map page showed no alarm mark still within the bound", seen);
    }
    if (OneColour(ProgramRun::PageArea(shot))) {
        return run.Fail("the page area shows one colour");
    }
    std::cout << "e-map screenshot saved: " << picture.toStdString() << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramRun::RunCheck(argc, argv, "e-map screenshot check", "emap_screenshot_check <program> <picture.png>",
                                Check);
}
