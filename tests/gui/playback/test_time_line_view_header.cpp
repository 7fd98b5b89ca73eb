// The time ruler. CTest runs this file's tests once per time zone (CST-8, IST-5:30 and a zone in
// daylight saving all year); expectations follow the offset the ruler reads, never the run date.
#include "gui/playback/time_line_view_header.h"

#include "paint_log.h"
#include "support/vym_gui_env.h"
#include "util/api_util.h"

#include <QDateTime>
#include <QImage>
#include <QMouseEvent>
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <cmath>
#include <memory>

namespace {

const QColor kTickColour(0x66, 0x66, 0x66);
const QColor kBackground(0x33, 0x33, 0x33);
const QColor kCentreColour(0xFF, 0x99, 0x00);
const QColor kTipColour(0x00, 0xCC, 0xFF);
// Section 0 is this wide, so a pixel p inside the ruler (section 1) sits at viewport x =
// kLeftColumn + p; Drag, SetHoverPos and the tests' x values all add it.
constexpr int kLeftColumn = 100;
const QDate kDay(2026, 6, 15);

// Makes the protected paintSection public so the tests can paint section 1 alone into a PaintLog
// or QImage of their own.
class RulerProbe : public TimeLineViewHeader
{
public:
    using TimeLineViewHeader::paintSection;
};

// Seconds since the epoch of a wall-clock time on day in the process's local zone (QDateTime
// defaults to local time), so the value differs in each zone CTest runs.
int LocalTime(const QDate& day, int hour, int minute = 0)
{
    return static_cast<int>(QDateTime(day, QTime(hour, minute)).toSecsSinceEpoch());
}

class RulerTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }

    // Order matters: the model gives the header its three sections before they are sized, and the
    // width is set before the centre. The day range is the local midnight of kDay plus one day.
    // Noon is its middle, which a whole-day window can only sit on.
    void SetUp() override
    {
        GuiTest::SetUp();
        m_oModel.setColumnCount(3);
        m_oModel.setRowCount(1);
        m_pRuler = std::make_unique<RulerProbe>();
        m_pRuler->setModel(&m_oModel);
        m_pRuler->SetDayRange(LocalTime(kDay, 0), LocalTime(kDay, 0) + TimeLineViewHeader::kDaySeconds);
        SetWidth(1200);
        m_pRuler->SetCenterTime(LocalTime(kDay, 12));
    }

    void TearDown() override
    {
        // The ruler is released while the environment from GuiTest::SetUp still exists.
        m_pRuler.reset();
        GuiTest::TearDown();
    }

    void SetWidth(int width)
    {
        // The widget is exactly as wide as the three sections together: kLeftColumn, the ruler and
        // a 20-pixel tail.
        m_pRuler->resize(kLeftColumn + width + 20, TimeLineViewHeader::kHeight);
        m_pRuler->resizeSection(0, kLeftColumn);
        m_pRuler->resizeSection(1, width);
        m_pRuler->resizeSection(2, 20);
    }

    // Section 1 painted at x = 0.
    std::unique_ptr<PaintLog> PaintRuler(int width)
    {
        // The device is one pixel wider than the section, so even width 0 gives a non-empty
        // device.
        auto log = std::make_unique<PaintLog>(QSize(width + 1, TimeLineViewHeader::kHeight));
        QPainter painter(log.get());
        m_pRuler->paintSection(&painter, QRect(0, 0, width, TimeLineViewHeader::kHeight), 1);
        return log;
    }

    QImage RulerPicture(int width)
    {
        // qMax keeps a one-pixel image at width 0, where a zero-width QImage would be null. The
        // white fill differs from every colour the tests look for.
        QImage image(qMax(width, 1), TimeLineViewHeader::kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        m_pRuler->paintSection(&painter, QRect(0, 0, width, TimeLineViewHeader::kHeight), 1);
        return image;
    }

    // Vertical lines in the tick colour are ticks, each checked to run from y 30 up to y 16. Their
    // x values come back in paint order; tick-coloured lines that are not vertical are ignored.
    static QList<int> TickXs(const PaintLog& log)
    {
        QList<int> xs;
        for (const PaintLog::Line& l : log.lines) {
            if (l.colour == kTickColour && l.line.x1() == l.line.x2()) {
                EXPECT_EQ(l.line.y1(), 30);
                EXPECT_EQ(l.line.y2(), 16);
                xs << static_cast<int>(l.line.x1());
            }
        }
        return xs;
    }

    // Seconds the local clock runs ahead of the ruler's offset, within one division: 0 where the
    // standard offset is whole hours, 1800 in a +5:30 zone.
    static long LabelShift(long secPerDiv)
    {
        // The offset at noon of kDay, so the daylight saving state of that day is the one
        // compared.
        const long local = QDateTime(kDay, QTime(12, 0)).offsetFromUtc();
        // The double modulo keeps the result in [0, secPerDiv) when the difference is negative:
        // with -5400 and 7200, -5400 % 7200 is -5400, plus 7200 is 1800, and 1800 % 7200 stays
        // 1800.
        return ((local - TimeLineViewHeader::RulerOffset()) % secPerDiv + secPerDiv) % secPerDiv;
    }

    void Drag(int fromX, const QList<int>& toXs)
    {
        // Events go straight to the viewport and are handled synchronously. toXs must not be
        // empty, because the release uses its last x.
        QWidget* target = m_pRuler->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(fromX, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        for (const int x : toXs) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(toXs.last(), 20), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    // Declared before m_pRuler, so it is destroyed after the ruler that holds a pointer to it.
    QStandardItemModel m_oModel;
    std::unique_ptr<RulerProbe> m_pRuler;
};

TEST_F(RulerTest, TicksAndLabelsFollowTheLocalClock)
{
    // Each row belongs to zones with one LabelShift; rows for other zones are skipped. In the
    // first row, 1200 px over 12 divisions of 7200 s puts one tick every 100 px, from midnight at
    // x 0. With a 1800 s shift the labels read 00:30 and the first tick moves 1800/7200 of 100 px,
    // to 25.
    const struct {
        int level;
        int width;
        long shift;     // LabelShift of the zone
        double firstX;  // first tick
        double step;    // pixels between ticks
        int count;
        const char* firstLabel;
        int labelStep;  // seconds
    } cases[] = {
        {10, 1200, 0, 0, 100, 12, "00:00", 7200},     {10, 1000, 0, 2, 83, 13, "00:00", 7200},
        {10, 1200, 1800, 25, 100, 12, "00:30", 7200}, {10, 1000, 1800, 22.75, 83, 12, "00:30", 7200},
        {0, 1000, 0, 100, 200, 5, "11:58", 60},
    };
    int checked = 0;
    for (const auto& c : cases) {
        // Level 10 splits its span into 12 divisions, level 0 into 5. In the level-0 row the
        // labels step 60 s and the ticks 200 px at width 1000, so 12:00 in the middle (x 500) puts
        // 11:58 at x 100.
        const long secPerDiv = TimeLineViewHeader::SpanOfLevel(c.level) / (c.level == 10 ? 12 : 5);
        if (LabelShift(secPerDiv) != c.shift) {
            continue;
        }
        ++checked;
        SetWidth(c.width);
        m_pRuler->SetZoomLevel(c.level);
        const std::unique_ptr<PaintLog> log = PaintRuler(c.width);
        const QList<int> xs = TickXs(*log);
        const QList<PaintLog::Text> labels = log->TextsIn(kTickColour);
        ASSERT_EQ(xs.size(), c.count) << c.width << " level " << c.level;
        ASSERT_EQ(labels.size(), c.count);
        const QTime first = QTime::fromString(QString::fromLatin1(c.firstLabel), QStringLiteral("HH:mm"));
        for (int k = 0; k < c.count; ++k) {
            // Fractional positions are truncated: 22.75 + 83 gives x 105.
            EXPECT_EQ(xs.at(k), static_cast<int>(c.firstX + k * c.step)) << c.width << " tick " << k;
            EXPECT_EQ(labels.at(k).text, first.addSecs(k * c.labelStep).toString(QStringLiteral("HH:mm")))
                << c.width << " tick " << k;
            // Each label starts about one pixel right of its tick.
            EXPECT_NEAR(labels.at(k).at.x(), xs.at(k) + 1, 1.0);
        }
        // The badge shows the centre; the centre line stands at the middle of the section.
        const QList<PaintLog::Text> badge = log->TextsIn(Qt::black);
        ASSERT_EQ(badge.size(), 1);
        EXPECT_EQ(badge.at(0).text, QStringLiteral("06/15 12:00:00"));
        const QImage picture = RulerPicture(c.width);
        // (width - 1) / 2 is the middle pixel, 599 at width 1200. Row 40 lies below the ticks,
        // which end at y 30, so only the centre line colours it. Row 36 under the first tick shows
        // plain background.
        EXPECT_EQ(picture.pixelColor((c.width - 1) / 2, 40), kCentreColour);
        EXPECT_EQ(picture.pixelColor(xs.first(), 20), kTickColour);
        EXPECT_EQ(picture.pixelColor(xs.first(), 36), kBackground);
    }
    EXPECT_GE(checked, 2);
}

TEST_F(RulerTest, HalfHourZonesLabelHalfHoursAtHourDivisions)
{
    const long local = QDateTime(kDay, QTime(12, 0)).offsetFromUtc();
    // At this level the divisions fall on whole hours of the ruler's offset, so in a +5:30 zone
    // every label reads :30.
    m_pRuler->SetZoomLevel(6);  // whole hours
    const std::unique_ptr<PaintLog> log = PaintRuler(1200);
    const QList<PaintLog::Text> labels = log->TextsIn(kTickColour);
    ASSERT_FALSE(labels.isEmpty());
    // Any offset that is not a whole number of hours, such as 19800 or -19800, leaves a non-zero
    // remainder and expects ":30".
    const QString minutes = local % 3600 == 0 ? QStringLiteral(":00") : QStringLiteral(":30");
    for (const PaintLog::Text& label : labels) {
        EXPECT_TRUE(label.text.endsWith(minutes)) << label.text.toStdString();
    }
}

TEST_F(RulerTest, LevelForSpan)
{
    const struct {
        long span;
        int level;
    } cases[] = {{0, 0}, {3600, 3}, {3601, 4}, {86400, 10}, {200000, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(TimeLineViewHeader::LevelForSpan(c.span), c.level) << c.span;
    }
}

TEST_F(RulerTest, ButtonsStepOneDivisionInsideTheRange)
{
    QSignalSpy spy(m_pRuler.get(), &TimeLineViewHeader::timeLineChanged);
    auto* left = m_pRuler->findChild<QPushButton*>(QStringLiteral("TimelineLeft"));
    auto* right = m_pRuler->findChild<QPushButton*>(QStringLiteral("TimelineRight"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The whole day covers the range: neither button moves it.
    left->click();
    right->click();
    EXPECT_EQ(spy.count(), 0);

    // A span of 3600 s; each click moves the centre 600 s. The signal carries the new centre and
    // then the span.
    m_pRuler->SetZoomLevel(3);
    spy.clear();
    const int noon = LocalTime(kDay, 12);
    right->click();
    left->click();
    left->click();
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toLongLong(), noon + 600);
    EXPECT_EQ(spy.at(1).at(0).toLongLong(), noon);
    EXPECT_EQ(spy.at(2).at(0).toLongLong(), noon - 600);
    EXPECT_EQ(spy.at(2).at(1).toLongLong(), 3600);

    // Before the range the window starts too early for a step to the right.
    m_pRuler->SetCenterTime(m_pRuler->GetDayStart() - 5000);
    EXPECT_EQ(m_pRuler->GetCenterTime(), m_pRuler->GetDayStart());
    spy.clear();
    right->click();
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(RulerTest, DragsStopAtTheRangeEndAndResumeFromTheLastAcceptedStep)
{
    QSignalSpy spy(m_pRuler.get(), &TimeLineViewHeader::timeLineChanged);
    // A whole-day window has no room to move, so a drag emits nothing.
    Drag(kLeftColumn + 500, {kLeftColumn + 450});
    EXPECT_EQ(spy.count(), 0) << "the whole day cannot move";

    SetWidth(1000);
    m_pRuler->SetZoomLevel(9);  // 20 hours: 72 s per pixel, two hours of room each side
    spy.clear();
    const int noon = LocalTime(kDay, 12);
    // Left by 50 px is an hour later each step; the third would pass the range end, the last move
    // counts from the second step's position.
    Drag(kLeftColumn + 500, {kLeftColumn + 450, kLeftColumn + 400, kLeftColumn + 350, kLeftColumn + 450});
    ASSERT_EQ(spy.count(), 3);
    // One second of slack for the seconds-per-pixel rounding.
    EXPECT_NEAR(spy.at(0).at(0).toLongLong(), noon + 3600, 1);
    EXPECT_NEAR(spy.at(1).at(0).toLongLong(), noon + 7200, 1);
    EXPECT_NEAR(spy.at(2).at(0).toLongLong(), noon + 3600, 1);
    EXPECT_NEAR(m_pRuler->GetCenterTime(), noon + 3600, 1);
}

TEST_F(RulerTest, ZoomKeepsTheTimeUnderThePointer)
{
    QSignalSpy spy(m_pRuler.get(), &TimeLineViewHeader::timeLineChanged);
    m_pRuler->SetHoverPos(kLeftColumn + 300);
    const int before = m_pRuler->GetHoverTime();
    // Each zoom in emits one signal with the new span and keeps the time under the pointer within
    // two seconds.
    for (const int level : {5, 3, 0}) {
        spy.clear();
        EXPECT_EQ(m_pRuler->SetZoomLevel(level), TimeLineViewHeader::kOk);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(1).toLongLong(), TimeLineViewHeader::SpanOfLevel(level));
        EXPECT_NEAR(m_pRuler->GetHoverTime(), before, 2) << level;
    }
    // The whole day centres on the range whatever the pointer.
    m_pRuler->SetZoomLevel(10);
    EXPECT_EQ(m_pRuler->GetCenterTime(), m_pRuler->GetDayStart() + 43200);
    // A level outside the table changes nothing.
    spy.clear();
    EXPECT_EQ(m_pRuler->SetZoomLevel(11), TimeLineViewHeader::kErrParam);
    EXPECT_EQ(m_pRuler->SetZoomLevel(-1), TimeLineViewHeader::kErrParam);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(m_pRuler->GetZoomLevel(), 10);
}

TEST_F(RulerTest, CentreIsClampedToTheRangeAndAlwaysAnnounced)
{
    QSignalSpy spy(m_pRuler.get(), &TimeLineViewHeader::timeLineChanged);
    // Times outside the range are clamped to its ends. The start stays half a day before the
    // centre, because the zoom is still the whole day. The repeated row shows that setting the
    // same centre again still emits a signal.
    const struct {
        long time;
        int centre;
    } cases[] = {
        {m_pRuler->GetDayStart() - 1, m_pRuler->GetDayStart()},
        {m_pRuler->GetDayEnd() + 100, m_pRuler->GetDayEnd()},
        {LocalTime(kDay, 9), LocalTime(kDay, 9)},
        {LocalTime(kDay, 9), LocalTime(kDay, 9)},
    };
    for (const auto& c : cases) {
        spy.clear();
        m_pRuler->SetCenterTime(c.time);
        EXPECT_EQ(m_pRuler->GetCenterTime(), c.centre);
        EXPECT_EQ(m_pRuler->GetStartTime(), c.centre - 43200);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toLongLong(), c.centre);
    }
}

TEST_F(RulerTest, PointerTipShowsTheTimeUnderThePointer)
{
    // 600 px is the middle of the 1200-pixel ruler, so the pointer time equals the centre, noon.
    m_pRuler->SetHoverPos(kLeftColumn + 600);
    EXPECT_EQ(m_pRuler->GetHoverTime(), LocalTime(kDay, 12));
    std::unique_ptr<PaintLog> log = PaintRuler(1200);
    ASSERT_EQ(log->TextsIn(kTipColour).size(), 1);
    EXPECT_EQ(log->TextsIn(kTipColour).at(0).text, QStringLiteral("06/15 12:00:00"));
    // A negative position removes the pointer, and the tip is no longer painted.
    m_pRuler->SetHoverPos(-1);
    log = PaintRuler(1200);
    EXPECT_TRUE(log->TextsIn(kTipColour).isEmpty());
}

// With width 0 only the badge is painted, the pointer maps to the window start, and buttons, drags
// and zoom leave the centre alone.
TEST_F(RulerTest, WithoutWidthOnlyTheBadgeIsPaintedAndNothingMoves)
{
    SetWidth(0);
    m_pRuler->SetZoomLevel(3);
    QSignalSpy spy(m_pRuler.get(), &TimeLineViewHeader::timeLineChanged);
    const std::unique_ptr<PaintLog> log = PaintRuler(0);
    EXPECT_TRUE(TickXs(*log).isEmpty());
    EXPECT_EQ(log->TextsIn(Qt::black).size(), 1);
    EXPECT_TRUE(log->TextsIn(kTipColour).isEmpty());
    // Painting onto the one-pixel picture must simply complete.
    RulerPicture(0);

    m_pRuler->SetHoverPos(kLeftColumn + 10);
    EXPECT_EQ(m_pRuler->GetHoverTime(), m_pRuler->GetStartTime());
    m_pRuler->findChild<QPushButton*>(QStringLiteral("TimelineRight"))->click();
    Drag(kLeftColumn + 5, {kLeftColumn + 1});
    EXPECT_EQ(spy.count(), 0);
    const int centre = m_pRuler->GetCenterTime();
    m_pRuler->SetZoomLevel(2);
    EXPECT_EQ(m_pRuler->GetCenterTime(), centre) << "no anchor without width";
}

TEST_F(RulerTest, ShippedFontKeepsTheBadgeAndTipTextsWholeOnTheirPictures)
{
    UseShippedLook();
    m_pRuler->SetHoverPos(kLeftColumn + 300);
    const std::unique_ptr<PaintLog> log = PaintRuler(1200);
    const QFontMetrics metrics(QApplication::font());
    for (const QColor& colour : {QColor(Qt::black), kTipColour}) {
        const QList<PaintLog::Text> texts = log->TextsIn(colour);
        ASSERT_EQ(texts.size(), 1) << colour.name().toStdString();
        const PaintLog::Text& text = texts.front();
        // Across: the whole text on one picture (a centred text wider than its picture is cut at both ends).
        const double left = text.at.x();
        const double right = left + metrics.horizontalAdvance(text.text);
        bool onPicture = false;
        for (const QRectF& picture : log->pictures) {
            onPicture = onPicture || (picture.left() <= left && right <= picture.right() + 1 &&
                                      picture.top() <= text.at.y() && text.at.y() <= picture.bottom() + 1);
        }
        EXPECT_TRUE(onPicture) << text.text.toStdString() << " at " << text.at.x();
    }
    // Shown first so the grabbed picture is of a visible widget.
    m_pRuler->show();
    GrabShipped(m_pRuler.get(), QStringLiteral("playback-ruler"));
}

}  // namespace
