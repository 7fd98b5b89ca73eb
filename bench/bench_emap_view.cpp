// The e-map view over a large map: an 8000 x 6000 picture with 500 hot spots and 20 hot zones on a
// fixed grid over the whole picture, 100 spots blinking in alarm (they show the stand-in recorder's first
// channel, and its alarms mark them through the service), the page in preview mode, 1280 x 800,
// offscreen, on the real service in a temporary program folder. At slider 400 and 300 it times frames
// that move both scroll bars by 20 (reversing at their ends) and repaint the viewport synchronously,
// with no event loop between frames: median of 300 after 20 warm-up frames, then the same without
// items. Prints one line per zoom. Run by hand: bench_emap_view.

#include "api/api_service.h"
#include "gui/emap/map_form.h"
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_scene.h"
#include "gui/emap/map_widget.h"
#include "records/api_data_user.h"
#include "support/vym_gui_env.h"
#include "support/vym_test_env.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;
constexpr int kSpotColumns = 25;
constexpr int kSpotRows = 20;
constexpr int kZoneColumns = 5;
constexpr int kZoneRows = 4;
constexpr int kAlarms = 100;
constexpr int kWarmUp = 20;
constexpr int kFrames = 300;
constexpr int kStep = 20;
const int kZooms[] = {400, 300};

class EmapViewBench : public GuiTest
{
protected:
    // A floor plan: rooms, walls and a few labels, as a JPEG in the map folder.
    QString WritePlan(const QString& name, int width, int height)
    {
        QDir().mkpath(AppPath(QStringLiteral("map")));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(236, 240, 244));
        QPainter painter(&image);
        painter.setPen(QPen(QColor(60, 80, 110), 6));
        const int room = std::max(40, width / 16);
        for (int x = 0; x < width; x += room) {
            painter.drawLine(x, 0, x, height);
        }
        for (int y = 0; y < height; y += room) {
            painter.drawLine(0, y, width, y);
        }
        painter.setPen(QPen(QColor(200, 120, 40), 3));
        painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
        painter.end();
        const QString path = AppPath(QStringLiteral("map/") + name);
        EXPECT_TRUE(image.save(path, "JPEG", 85));
        return path;
    }
};

struct Bar {
    QScrollBar* bar;
    int direction = 1;
    void Step()
    {
        if (bar->maximum() == bar->minimum()) {
            return;  // no range: it stays
        }
        int next = bar->value() + direction * kStep;
        if (next > bar->maximum() || next < bar->minimum()) {
            direction = -direction;
            next = bar->value() + direction * kStep;
        }
        bar->setValue(next);
    }
};

// Median microseconds of the timed frames at the slider value.
double TimeFrames(MapWidget* view, int zoom)
{
    view->slider()->setValue(zoom);
    Bar h{view->hScrollBar()};
    Bar v{view->vScrollBar()};
    std::vector<double> times;
    times.reserve(kFrames);
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
        QElapsedTimer clock;
        clock.start();
        h.Step();
        v.Step();
        view->viewport()->repaint();
        const double us = clock.nsecsElapsed() / 1000.0;
        if (i >= kWarmUp) {
            times.push_back(us);
        }
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

int ItemsInView(MapWidget* view)
{
    return view->items(view->viewport()->rect()).size();
}

}  // namespace

TEST_F(EmapViewBench, LargeMap)
{
    ASSERT_EQ(LoginAdmin(), 0);
    unsigned long long gate = 0;
    int hall = -1;
    ASSERT_NO_FATAL_FAILURE(AddRecorderChannel("127.0.30.1", "Gate", gate, hall));
    const int alarmEvery = kSpotColumns * kSpotRows / kAlarms;
    CEmapBean map;
    map.m_strName = "Plant";
    map.m_strPicSrc = WritePlan(QStringLiteral("plant.jpg"), kWidth, kHeight).toStdString();
    map.m_dScale = 400.0;
    ASSERT_EQ(Service()->EmapAddElement(map, 1), 0);
    for (int row = 0; row < kSpotRows; ++row) {
        for (int column = 0; column < kSpotColumns; ++column) {
            CHotspotBean spot;
            spot.m_strName = "Camera " + std::to_string(row * kSpotColumns + column + 1);
            spot.m_nEmapId = map.m_nEmapId;
            const int index = row * kSpotColumns + column;
            spot.m_ullCameraId =
                index % alarmEvery == 0 ? gate : (1ULL << 32) | static_cast<unsigned long long>(100000 + index);
            spot.m_nXPos = -kWidth / 2 + (column * kWidth) / kSpotColumns + 40;
            spot.m_nYPos = -kHeight / 2 + (row * kHeight) / kSpotRows + 40;
            spot.m_nDisplayColor = (row + column) % 7;
            spot.m_nDisplayPicture = 0;
            ASSERT_EQ(Service()->HotspotAddElement(spot), 0);
        }
    }
    const QString small = WritePlan(QStringLiteral("room.jpg"), 320, 240);
    for (int i = 0; i < kZoneColumns * kZoneRows; ++i) {
        CEmapBean child;
        child.m_strName = "Room " + std::to_string(i + 1);
        child.m_nParentId = map.m_nEmapId;
        child.m_strPicSrc = small.toStdString();
        child.m_dScale = 400.0;
        ASSERT_EQ(Service()->EmapAddElement(child, 1), 0);
        CHotzoneBean zone;
        zone.m_strName = child.m_strName;
        zone.m_nEmapId = child.m_nEmapId;
        zone.m_nParentEmapId = map.m_nEmapId;
        zone.m_nXPos = -kWidth / 2 + ((i % kZoneColumns) * kWidth) / kZoneColumns + 200;
        zone.m_nYPos = -kHeight / 2 + ((i / kZoneColumns) * kHeight) / kZoneRows + 300;
        ASSERT_EQ(Service()->HotzoneAddElement(zone), 0);
    }

    MapForm page;
    page.resize(1280, 800);
    page.show();
    QApplication::processEvents();
    MapWidget* view = page.GetMapWidget();
    ASSERT_EQ(view->currentMapId(), map.m_nEmapId);
    ASSERT_TRUE(page.IsReviewMode());
    ASSERT_EQ(view->spotItems().size(), kSpotColumns * kSpotRows);
    ASSERT_EQ(view->zoneItems().size(), kZoneColumns * kZoneRows);
    // The recorder's channel raises alarms until the view blinks on every spot of that camera.
    const auto alarmed = [view] {
        int count = 0;
        for (MapGraphicsItem* item : view->spotItems()) {
            count += item->isAlarm() ? 1 : 0;
        }
        return count;
    };
    QElapsedTimer sinceRaise;
    sinceRaise.start();
    VSIM_RaiseAlarm("nvr", 1, 1, "");
    ASSERT_TRUE(WaitUntil(
        [&] {
            VSIM_Advance(10);
            if (alarmed() < kAlarms && sinceRaise.elapsed() > 500) {
                VSIM_RaiseAlarm("nvr", 1, 1, "");
                sinceRaise.restart();
            }
            return alarmed() == kAlarms;
        },
        30000));

    double frame[2] = {};
    int items[2] = {};
    for (int i = 0; i < 2; ++i) {
        frame[i] = TimeFrames(view, kZooms[i]);
        items[i] = ItemsInView(view);
    }
    // The same map, picture, view, zooms and path without items: shown again, items not loaded.
    ASSERT_TRUE(view->showMap(map.m_nEmapId, false));
    ASSERT_TRUE(view->spotItems().isEmpty());
    ASSERT_TRUE(view->mapScene()->items().isEmpty());
    double bare[2] = {};
    for (int i = 0; i < 2; ++i) {
        bare[i] = TimeFrames(view, kZooms[i]);
    }
    for (int i = 0; i < 2; ++i) {
        std::printf("emap %dx%d spots %d alarms %d zoom %d: items %d frame %.0f us bare %.0f us ratio %.2f\n", kWidth,
                    kHeight, kSpotColumns * kSpotRows, kAlarms, kZooms[i], items[i], frame[i], bare[i],
                    frame[i] / bare[i]);
    }
    std::fflush(stdout);
}
