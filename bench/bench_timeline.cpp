// Painting the playback timeline: 64 rows under the ruler, 1920 pixels wide, offscreen, at three zoom
// levels, with a day of 10,000 record segments and with none (the floor). Prints per level the median
// and worst frame time with segments, the floor's median and their ratio. Exits 1 when the whole day
// takes more than three times the floor.

#include "gui/playback/record_result_model.h"
#include "gui/playback/time_line_view_header.h"
#include "gui/playback/timeline_view.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Ten thousand segments over 64 rows gives 156 per row, with 16 left over, and kDay is the number
// of seconds in one day.
constexpr int kRows = 64;
constexpr int kSegments = 10000;
constexpr int kFrames = 200;
constexpr int kWidth = 1920;
constexpr int kDay = 86400;

struct Level {
    const char* name;
    int level;
};
// Each entry pairs the printed label with the value passed to SetZoomLevel. main applies the pass
// or fail goal only to the entry whose level is 10.
const Level kLevels[] = {{"whole day", 10}, {"2 hours", 4}, {"5 minutes", 0}};

struct Figures {
    double median = 0;
    double worst = 0;
};

// Mixed types over the day, spread round-robin over the rows; every seventh segment overlaps its
// neighbour, a few are unset.
void FillRecords(TimelineRecordMap& records, const QList<VY_ULONGLONG>& cameras, int dayStart)
{
    static const int kTypes[] = {2, 4, 2, 0x40, 2, 0x20, 1, 2, 0x24, 8};
    // A fixed seed, so every run paints exactly the same day.
    QRandomGenerator random(37);
    const int perRow = kSegments / kRows;
    for (int row = 0; row < kRows; ++row) {
        std::list<CRecordBean>& list = records[cameras.at(row)];
        // This spreads the remainder: 10000 % 64 = 16, so rows 0 to 15 hold 157 segments and rows
        // 16 to 63 hold 156.
        const int count = perRow + (row < kSegments % kRows ? 1 : 0);
        // Each segment owns one slot of the day. 86400 / 157 = 550 seconds and 86400 / 156 = 553
        // seconds.
        const int slot = kDay / count;
        for (int i = 0; i < count; ++i) {
            CRecordBean record;
            record.m_llCameraId = static_cast<long long>(cameras.at(row));
            // The start moves forward by up to a quarter slot. For a 550 s slot, segment i begins
            // i * 550 plus 0 to 136 seconds after the day start.
            record.m_nBeginTime = dayStart + i * slot + static_cast<int>(random.bounded(slot / 4));
            // The length is half a slot plus up to another half, 275 to 549 s for a 550 s slot. A
            // late start can therefore already run past the next slot's start.
            record.m_nEndTime = record.m_nBeginTime + slot / 2 + static_cast<int>(random.bounded(slot / 2));
            if (i % 7 == 3) {
                record.m_nEndTime += slot;  // runs into the next one
            }
            if (i % 97 == 5) {
                // Every 97th segment, from index 5 on, gets -1 as its end time.
                record.m_nEndTime = -1;
            }
            // bounded(10) picks one of the ten table entries, so values that appear more often in
            // the table come up more often.
            record.m_nRecordType = kTypes[random.bounded(10)];
            list.push_back(record);
        }
    }
}

// Renders the already laid-out view kFrames times into the same image, timing each frame in
// milliseconds.
Figures Measure(TimelineView& view, QImage& image)
{
    std::vector<double> times;
    times.reserve(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        QElapsedTimer timer;
        timer.start();
        view.render(&image);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    // After sorting, index size / 2 is the 101st of the 200 times, the upper of the two middle
    // values, and back() is the slowest frame.
    std::sort(times.begin(), times.end());
    return Figures{times[times.size() / 2], times.back()};
}

}  // namespace

int main(int argc, char** argv)
{
    // The variable is set only when it is unset, so a platform chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // "--save <folder>" keeps one frame with segments per level, to look at.
    const QStringList args = QApplication::arguments();
    // Index 0 is the program itself. The flag must therefore be past it and followed by a folder
    // argument.
    const int saveAt = args.indexOf(QStringLiteral("--save"));
    // %1 is later filled with the zoom level, giving for example timeline_10.png.
    const QString save =
        saveAt > 0 && saveAt + 1 < args.size() ? args.at(saveAt + 1) + QStringLiteral("/timeline_%1.png") : QString();

    const QDate day(2026, 6, 15);
    // Segments and the ruler use seconds since the epoch, counted from local midnight of the fixed
    // day.
    const int dayStart = static_cast<int>(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch());
    TimelineRecordMap records;
    TimelineRecordMap none;
    QList<VY_ULONGLONG> cameras;
    QList<int> playTimes;
    QList<int> downloadBegins;
    for (int row = 0; row < kRows; ++row) {
        // Camera ids set bit 32 and count up from 100 in the low 32 bits, one id per row.
        cameras << ((1ULL << 32) | static_cast<VY_ULONGLONG>(100 + row));
        // Play times are staggered one minute per row, starting 40000 seconds into the day.
        playTimes << dayStart + 40000 + row * 60;
        downloadBegins << -1;
    }
    FillRecords(records, cameras, dayStart);

    TimelineView view(nullptr);
    // The image height is the ruler plus every row, so each render covers all 64 rows.
    const int height = TimeLineViewHeader::kHeight + kRows * TimelineView::kRowHeight;
    QImage image(kWidth, height, QImage::Format_ARGB32_Premultiplied);
    std::printf("timeline paint, %d x %d, %d rows, %d segments, %d frames per level (ms per frame)\n", kWidth, height,
                kRows, kSegments, kFrames);
    std::printf("%-10s %12s %12s %12s %8s\n", "level", "median", "worst", "floor median", "ratio");
    bool met = true;
    for (const Level& level : kLevels) {
        Figures with;
        Figures floor;
        // Both passes share one view and one set of settings, so the segment data is the only
        // difference between the two timings.
        for (TimelineRecordMap* map : {&records, &none}) {
            // The model lives for one pass only. setModel(nullptr) at the end of the pass detaches
            // it before it goes out of scope.
            RecordResultModel model(&view, map, &cameras, &playTimes, &downloadBegins);
            view.setModel(&model);
            // Columns 0 and 2 are fixed at 100 and 20 pixels and column 1 stretches, so the middle
            // column takes the rest of the 1920-pixel width.
            view.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
            view.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
            view.horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
            view.horizontalHeader()->resizeSection(0, 100);
            view.horizontalHeader()->resizeSection(2, 20);
            view.resize(kWidth, height);
            TimeLineViewHeader* ruler = view.GetHeader();
            // The ruler is set after the model and the resize. Its range matches the one
            // FillRecords filled, centred at noon.
            ruler->SetDayRange(dayStart, dayStart + kDay);
            ruler->SetCenterTime(dayStart + kDay / 2);
            ruler->SetZoomLevel(level.level);
            view.render(&image);  // lays the view out before timing
            (map == &records ? with : floor) = Measure(view, image);
            if (map == &records && !save.isEmpty()) {
                image.save(save.arg(level.level));
            }
            view.setModel(nullptr);
        }
        // For example, 2.4 ms with segments against a 1.0 ms floor gives a ratio of 2.40, inside
        // the goal.
        const double ratio = with.median / floor.median;
        // Only the whole-day level decides the exit code. The other levels just print their ratio.
        if (level.level == 10) {
            met = ratio <= 3.0;
        }
        std::printf("%-10s %12.3f %12.3f %12.3f %8.2f\n", level.name, with.median, with.worst, floor.median, ratio);
    }
    std::printf("goal (whole day median at most 3x the floor): %s\n", met ? "met" : "missed");
    return met ? 0 : 1;
}
