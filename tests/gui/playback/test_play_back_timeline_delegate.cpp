// The record-bar painter: bars, colours, clipping, the download cut, the play line and the frame,
// sampled from cells painted into pictures.
#include "gui/playback/play_back_timeline_delegate.h"

#include "gui/playback/record_result_model.h"
#include "gui/playback/timeline_view.h"
#include "support/vym_gui_env.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <memory>

namespace {

// Seconds in one day; SetUp passes it as the span of the timeline, so the bars cover a window of
// this many seconds centred on kCentre.
constexpr int kDay = 86400;
constexpr long kCentre = 1781503200;  // any moment: the painter knows no time zone
// Left edge of the window, which maps to x 0 of a cell at left 0; kStart + kDay maps to x 1000,
// the cell's right edge.
constexpr long kStart = kCentre - kDay / 2;
constexpr int kWidth = 1000;
constexpr VY_ULONGLONG kCamera = (5ULL << 32) | 7;
constexpr int kBarY = 12;  // inside the bars, rows 4 to 21 of a 26-pixel cell

// Colours the tests expect at sampled pixels: kInner is the cell background in the bar rows, and
// kOutside is the picture's fill wherever the cell paints nothing.
const QColor kInner(0x22, 0x22, 0x22);
const QColor kGeneral(0x31, 0x58, 0x91);
const QColor kAlarm(0xCC, 0x33, 0x33);
const QColor kSmart(0xD2, 0x35, 0x86);
const QColor kMotion(0x00, 0xFF, 0x00);
const QColor kCutFill(0x0A, 0x7E, 0xA2);
const QColor kCutOutline(0xFF, 0x66, 0x00);
const QColor kPlayLine(0xFF, 0x99, 0x00);
const QColor kFrame(0xC0, 0xC0, 0xC0);
const QColor kOutside(Qt::white);

// Builds one record of kCamera with its times narrowed to int; the default type 2 paints kGeneral.
CRecordBean Segment(long begin, long end, int type = 2)
{
    CRecordBean record;
    record.m_llCameraId = static_cast<long long>(kCamera);
    record.m_nBeginTime = static_cast<int>(begin);
    record.m_nEndTime = static_cast<int>(end);
    record.m_nRecordType = type;
    return record;
}

// x of a time in a cell at left 0, as the bars map it.
int X(long t)
{
    // Truncates toward zero, as the tests expect of the bars: X(kCentre) = 43200 / 86400 * 1000 =
    // 500, and X(kCentre + 1) = 500.01, which truncates to 500.
    return static_cast<int>(static_cast<double>(t - kStart) / kDay * kWidth);
}

// Drives the delegate through a real view and model over the fixture's lists; tests change
// m_oRecords or the lists, and the next Paint reads the change.
class PainterTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }

    void SetUp() override
    {
        GuiTest::SetUp();
        // Sixteen rows, with row 0 on kCamera and the rest on ~0ULL; -1 leaves a row's play time
        // and download begin unset.
        for (int i = 0; i < 16; ++i) {
            m_lstCameras << (i == 0 ? kCamera : ~0ULL);
            m_lstPlayTimes << -1;
            m_lstDownloadBegins << -1;
        }
        // The view exists first because the model takes it as its first argument.
        m_pView = std::make_unique<TimelineView>(nullptr);
        m_pModel = std::make_unique<RecordResultModel>(m_pView.get(), &m_oRecords, &m_lstCameras, &m_lstPlayTimes,
                                                       &m_lstDownloadBegins);
        m_pView->setModel(m_pModel.get());
        Delegate()->SetTimeLine(kCentre, kDay);
    }

    void TearDown() override
    {
        m_pView.reset();
        m_pModel.reset();
        GuiTest::TearDown();
    }

    PlayBackTimelineDelegate* Delegate() const { return m_pView->GetDelegate(); }

    // One cell of column 1 at (left, 0), 26 pixels high, in a white picture with room on both sides.
    QImage Paint(int row = 0, int left = 0)
    {
        // Twenty spare pixels on the right show anything drawn past the cell's right edge, and a
        // left offset leaves room for anything drawn before it.
        QImage image(left + kWidth + 20, 26, QImage::Format_RGB32);
        image.fill(kOutside);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(left, 0, kWidth, 26);
        // Column 1 of the row holds the bars; the delegate is handed the model index of that cell.
        Delegate()->paint(&painter, option, m_pModel->index(row, 1));
        return image;
    }

    TimelineRecordMap m_oRecords;
    QList<VY_ULONGLONG> m_lstCameras;
    QList<int> m_lstPlayTimes;
    QList<int> m_lstDownloadBegins;
    std::unique_ptr<TimelineView> m_pView;
    std::unique_ptr<RecordResultModel> m_pModel;
};

TEST_F(PainterTest, BarsAreClippedAndAtLeastFivePixelsWide)
{
    const long mid = kCentre;
    // "one second": begin and end are both mid, so the bar ends at X(mid + 1) - 1 = 499 and its
    // five pixels are 495 to 499; 494 and 500 stay empty.
    const struct {
        const char* what;
        long begin;
        long end;
        int cellLeft;
        QList<int> barXs;    // sampled: bar colour
        QList<int> emptyXs;  // sampled: no bar
    } cases[] = {
        {"one second", mid, mid, 0, {X(mid + 1) - 5, X(mid + 1) - 1}, {X(mid + 1), X(mid + 1) - 6}},
        {"begins before the window", kStart - 3600, kStart + 3600, 0, {0, X(kStart + 3601) - 1}, {X(kStart + 3601)}},
        {"ends after the window",
         kStart + kDay - 3600,
         kStart + kDay + 3600,
         0,
         {X(kStart + kDay - 3600), 997},
         {X(kStart + kDay - 3600) - 1, 999}},
        {"ends left of the window", kStart - 7200, kStart - 3600, 0, {}, {0, 1, 5}},
        {"begins right of the window", kStart + kDay + 60, kStart + kDay + 3600, 0, {}, {995, 998, 999}},
        // Five pixels ending at the clamped end: they begin left of the cell.
        {"short at the window start", kStart - 100, kStart + 10, 100, {95, 99}, {100, 101}},
    };
    // Each case replaces the camera's records with its one segment and paints a fresh picture.
    for (const auto& c : cases) {
        m_oRecords[kCamera] = {Segment(c.begin, c.end)};
        const QImage picture = Paint(0, c.cellLeft);
        for (const int x : c.barXs) {
            EXPECT_EQ(picture.pixelColor(x, kBarY), kGeneral) << c.what << " x " << x;
        }
        for (const int x : c.emptyXs) {
            const QColor colour = picture.pixelColor(x, kBarY);
            // An empty sample may show either the cell background or the picture's white.
            EXPECT_TRUE(colour == kInner || colour == kOutside) << c.what << " x " << x;
        }
    }
}

TEST_F(PainterTest, ColoursFollowTheTypeBits)
{
    // The table fixes the precedence: 0x20 wins over every other bit (0x24 and 255 give motion),
    // 0x40 alone gives smart, 1, 4, 8 and 0x10 give alarm, and 2 or no bit gives general.
    const struct {
        int type;
        QColor colour;
    } cases[] = {{2, kGeneral},  {4, kAlarm},     {1, kAlarm},     {8, kAlarm},    {0x10, kAlarm},
                 {0x40, kSmart}, {0x20, kMotion}, {0x24, kMotion}, {255, kMotion}, {0, kGeneral}};
    for (const auto& c : cases) {
        // The static colour lookup and the pixel painted at the centre must agree for each type.
        EXPECT_EQ(QColor(PlayBackTimelineDelegate::RecordColor(c.type)), c.colour) << c.type;
        m_oRecords[kCamera] = {Segment(kCentre - 600, kCentre + 600, c.type)};
        EXPECT_EQ(Paint().pixelColor(X(kCentre), kBarY), c.colour) << c.type;
    }
}

TEST_F(PainterTest, LaterSegmentsPaintOverEarlierOnesAndUnsetTimesAreSkipped)
{
    // Traced in paint order: the first and last segments have a time of -1 and are skipped, so
    // ±7200 stays kInner. At -3000 only the type-4 hour covers. At -1500 the type-2 segment paints
    // over it. At -700 the later type-4 segment covers the type-2 one. At +2000 only the hour
    // remains, since the 0x40 segment is skipped.
    m_oRecords[kCamera] = {Segment(-1, kCentre), Segment(kCentre - 3600, kCentre + 3600, 4),
                           Segment(kCentre - 1800, kCentre - 600, 2), Segment(kCentre - 900, kCentre + 900, 4),
                           Segment(kCentre + 600, -1, 0x40)};
    const QImage picture = Paint();
    EXPECT_EQ(picture.pixelColor(X(kCentre - 3000), kBarY), kAlarm);
    EXPECT_EQ(picture.pixelColor(X(kCentre - 1500), kBarY), kGeneral);
    EXPECT_EQ(picture.pixelColor(X(kCentre - 700), kBarY), kAlarm);
    EXPECT_EQ(picture.pixelColor(X(kCentre + 2000), kBarY), kAlarm);
    EXPECT_EQ(picture.pixelColor(X(kCentre - 7200), kBarY), kInner);
    EXPECT_EQ(picture.pixelColor(X(kCentre + 7200), kBarY), kInner);
}

TEST_F(PainterTest, DownloadCutSpansPlayTimeAndBeginInEitherOrder)
{
    // The cut spans the download begin and the play time in either order; a play time of 0 or a
    // begin of -1 shows no cut.
    const struct {
        int begin;
        int played;
        bool shown;
    } cases[] = {
        {static_cast<int>(kCentre - 3600), static_cast<int>(kCentre), true},
        {static_cast<int>(kCentre), static_cast<int>(kCentre - 3600), true},
        {static_cast<int>(kCentre - 3600), 0, false},
        {-1, static_cast<int>(kCentre), false},
    };
    for (const auto& c : cases) {
        m_lstDownloadBegins[0] = c.begin;
        m_lstPlayTimes[0] = c.played;
        const QImage picture = Paint();
        // kCentre - 1800 lies halfway between the two ends of each shown cut; the fill is sampled
        // at kBarY and the outline at row 5.
        const int inside = X(kCentre - 1800);
        EXPECT_EQ(picture.pixelColor(inside, kBarY) == kCutFill, c.shown) << c.begin << " " << c.played;
        EXPECT_EQ(picture.pixelColor(inside, 5) == kCutOutline, c.shown) << c.begin << " " << c.played;
    }
}

TEST_F(PainterTest, PlayLineAtThePlayTimeOrInTheMiddleWhenSynchronised)
{
    // Six hours before the centre maps to x = 21600 / 86400 * 1000 = 250.
    m_lstPlayTimes[0] = static_cast<int>(kCentre - 21600);
    QImage picture = Paint();
    EXPECT_EQ(picture.pixelColor(X(kCentre - 21600), kBarY), kPlayLine);
    EXPECT_EQ(picture.pixelColor(X(kCentre - 21600), 1), kOutside) << "inside the bar area only";
    // x 499 is the middle sample; without sync nothing marks it.
    EXPECT_EQ(picture.pixelColor(499, kBarY), kInner);

    // Synchronised: the middle of every row with an entry, whole cell high, whatever its time.
    Delegate()->SetSyncMode(true);
    // In sync mode the line sits at x 499 for both a set time and -1, and x 250 goes back to
    // kInner.
    for (const int played : {static_cast<int>(kCentre - 21600), -1}) {
        m_lstPlayTimes[0] = played;
        picture = Paint();
        EXPECT_EQ(picture.pixelColor(499, 1), kPlayLine) << played;
        EXPECT_EQ(picture.pixelColor(499, kBarY), kPlayLine) << played;
        EXPECT_EQ(picture.pixelColor(X(kCentre - 21600), kBarY), kInner) << played;
    }
}

TEST_F(PainterTest, CurrentRowFrameAndSizeHint)
{
    const struct {
        int set;
        int current;
    } cases[] = {{16, 0}, {3, 3}, {-1, -1}, {15, 15}};
    for (const auto& c : cases) {
        Delegate()->SetCurrentRow(c.set);
        EXPECT_EQ(Delegate()->GetCurrentRow(), c.current) << c.set;
        for (const int row : {0, 3}) {
            EXPECT_EQ(Paint(row).pixelColor(0, kBarY) == kFrame, row == c.current) << c.set << " row " << row;
        }
    }
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, kWidth, 26);
    // The hint keeps the option's width; the expected height is 24 for row 0 and 26 for row 1.
    EXPECT_EQ(Delegate()->sizeHint(option, m_pModel->index(0, 1)), QSize(kWidth, 24));
    EXPECT_EQ(Delegate()->sizeHint(option, m_pModel->index(1, 1)), QSize(kWidth, 26));
}

TEST_F(PainterTest, WithoutASpanOnlyBackgroundSeparatorAndFrameArePainted)
{
    m_oRecords[kCamera] = {Segment(kCentre - 600, kCentre + 600, 4)};
    m_lstPlayTimes[0] = static_cast<int>(kCentre);
    Delegate()->SetCurrentRow(0);
    // A span of 0 suppresses the bar and the play line. The inner background, the separator colour
    // at row 3 and the frame at x 0 are still painted.
    Delegate()->SetTimeLine(kCentre, 0);
    const QImage picture = Paint();
    EXPECT_EQ(picture.pixelColor(500, kBarY), kInner);
    EXPECT_EQ(picture.pixelColor(500, 3), QColor(0x0F, 0x0F, 0x0F));
    EXPECT_EQ(picture.pixelColor(0, kBarY), kFrame);
}

TEST_F(PainterTest, NothingIsPaintedWithoutTheFormsData)
{
    // This delegate is built on its own, not taken from the view; with a timeline set and a valid
    // index it still leaves the picture white.
    PlayBackTimelineDelegate bare;
    bare.SetTimeLine(kCentre, kDay);
    QImage image(kWidth, 26, QImage::Format_RGB32);
    image.fill(kOutside);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, kWidth, 26);
    bare.paint(&painter, option, m_pModel->index(0, 1));
    // Painting is ended before the pixels are read.
    painter.end();
    EXPECT_EQ(image.pixelColor(500, kBarY), kOutside);
}

}  // namespace
