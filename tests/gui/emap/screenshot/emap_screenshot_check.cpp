// The e-map screenshot check: run under Xvfb, it prepares a program folder with a map (a generated
// floor plan in its "map" folder), three hot spots and a hot zone leading to a child map, all stored
// through the facade, an automatic login and the e-map page open and current; starts the real program
// on the same display, waits (bounded) until the main window is drawn and still, and saves the screen;
// the page's area must show more than one colour.
//
//   emap_screenshot_check <program> <picture.png>
//
// 0 when the page area shows more than one colour while the program runs; 1 otherwise.

#include "api/api_service.h"
#include "records/api_data_user.h"
#include "support/vym_program_run.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <iostream>

namespace {

constexpr int kEmapPage = 3;
constexpr int kPictureBoundMs = 60000;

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
    const char* names[] = {"Gate", "Lobby", "Stairs"};
    for (int i = 0; i < 3; ++i) {
        CHotspotBean spot;
        spot.m_strName = names[i];
        spot.m_nEmapId = main.m_nEmapId;
        spot.m_ullCameraId = (1ULL << 32) | static_cast<unsigned long long>(i + 1);
        spot.m_nXPos = -300 + i * 180;
        spot.m_nYPos = 60 - i * 90;
        spot.m_nDisplayColor = i;
        spot.m_nDisplayPicture = 0;
        if (const int result = service->HotspotAddElement(spot); result != 0) {
            return result;
        }
    }
    return 0;
}

int Check(ProgramRun& run, const QString& program, const QString& picture)
{
    const auto prepare = [&] {
        const int result = run.Prepare([&](CServiceManager* service) { return AddContent(service, run.AppDir()); });
        return result == 0 ? run.WriteOpenPage(kEmapPage) : result;
    };
    if (const int ready = run.SetUp(program, QString(), QByteArray(), prepare); ready != 0) {
        return ready;
    }
    if (const int started = run.StartLoggedIn(program); started != 0) {
        return started;
    }
    if (const int shot = run.ShootStill(ProgramRun::LeftStrip, kPictureBoundMs, picture,
                                        "the e-map page was not drawn still within the bound");
        shot != 0) {
        return shot;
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
