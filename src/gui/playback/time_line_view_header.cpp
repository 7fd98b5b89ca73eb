/*
 * Draws a horizontal time ruler in section 1 of a header: a window of m_lShowTime seconds centred
 * on m_dCenterTime, split into m_lDivisions ticks, with a centre badge and a tip at the hover
 * point. Zoom levels take a paired span and tick count from two tables. SetCenterTime holds the
 * centre within m_nDayStart..m_nDayEnd, while button steps and drags move only when the whole
 * window stays inside that range. Changes repaint and emit timeLineChanged with centre and span.
 * Hover positions are kept relative to the ruler's left edge.
 */
#include "gui/playback/time_line_view_header.h"

#include "util/api_util.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

const QColor kBackground(0x33, 0x33, 0x33);
const QColor kTicks(0x66, 0x66, 0x66);
const QColor kCentreLine(0xFF, 0x99, 0x00);
const QColor kCentreText(0x00, 0x00, 0x00);
const QColor kTipText(0x00, 0xCC, 0xFF);
constexpr int kButtonSize = 16;
constexpr int kEndColumn = 20;

// Span in seconds for each zoom level, from 300 up to 86400; the last level is the whole day.
const qint64 kSpans[TimeLineViewHeader::kLevels] = {300,   600,   1200,  3600,  7200, 14400,
                                                    28800, 43200, 57600, 72000, 86400};
// Ticks for the span at the same level, e.g. level 3 splits 3600 seconds into 6 divisions of 600.
const qint64 kDivisions[TimeLineViewHeader::kLevels] = {5, 10, 10, 6, 4, 8, 8, 12, 8, 10, 12};

QString LocalText4(double t)
{
    return QString::fromStdString(CCommonUtil::GetLocalTimeString4(static_cast<int>(t)));
}

// The picture under a time: the usual rectangle, widened about its centre when the font needs more room.
QRect Plate(const QFontMetrics& metrics, const QString& text, const QRect& usual)
{
    constexpr int kPadding = 8;
    // The usual plates are 100 pixels wide, so text 100 pixels wide gives grow 16 and a plate of
    // 116, widened 8 on each side; an odd grow such as 15 goes 7 left and 8 right.
    const int grow = metrics.horizontalAdvance(text) + 2 * kPadding - usual.width();
    return grow > 0 ? usual.adjusted(-grow / 2, 0, grow - grow / 2, 0) : usual;
}

}  // namespace

TimeLineViewHeader::TimeLineViewHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    for (int level = 0; level < kLevels; ++level) {
        m_lstDivisions.append(kDivisions[level]);
        m_lstShowTimes.append(kSpans[level]);
    }
    setFixedHeight(kHeight);
    const QDate today = QDate::currentDate();
    // Starts centred on today's noon at the whole-day level.
    m_dCenterTime = static_cast<double>(QDateTime(today, QTime(12, 0)).toSecsSinceEpoch());
    m_lShowTime = m_lstShowTimes.at(kLevels - 1);
    m_lDivisions = m_lstDivisions.at(kLevels - 1);
    // A whole day of seconds also when the clocks change that day.
    m_nDayStart = static_cast<int>(QDateTime(today, QTime(0, 0)).toSecsSinceEpoch());
    m_nDayEnd = m_nDayStart + kDaySeconds;

    m_btnLeft.setParent(this);
    m_btnRight.setParent(this);
    m_btnLeft.setCursor(Qt::PointingHandCursor);
    m_btnRight.setCursor(Qt::PointingHandCursor);
    m_btnLeft.setObjectName(QStringLiteral("TimelineLeft"));
    m_btnRight.setObjectName(QStringLiteral("TimelineRight"));
    m_pixPoint.load(QStringLiteral(":/png/timepoint.png"));
    m_pixTip.load(QStringLiteral(":/png/timetip.png"));
    connect(&m_btnLeft, &QPushButton::clicked, this, &TimeLineViewHeader::onClickLeft);
    connect(&m_btnRight, &QPushButton::clicked, this, &TimeLineViewHeader::onClickRight);
    // Keeps the buttons beside the ruler when its section is resized.
    connect(this, &QHeaderView::sectionResized, this, &TimeLineViewHeader::onResized);
}

TimeLineViewHeader::~TimeLineViewHeader() = default;

long TimeLineViewHeader::SpanOfLevel(int level)
{
    // -1 for a level outside the table.
    return level >= 0 && level < kLevels ? static_cast<long>(kSpans[level]) : -1;
}

int TimeLineViewHeader::LevelForSpan(long span)
{
    // Picks the smallest level whose span covers the request: 1000 gives level 2 (1200), and
    // anything over 86400 gives the last level.
    for (int level = 0; level < kLevels; ++level) {
        if (kSpans[level] >= span) {
            return level;
        }
    }
    return kLevels - 1;
}

int TimeLineViewHeader::GetZoomLevel() const
{
    // m_lShowTime is only ever taken from this list, so its position is the current level.
    return m_lstShowTimes.indexOf(m_lShowTime);
}

long TimeLineViewHeader::RulerOffset()
{
    // Seconds added so ticks fall on local clock marks: 3600 when GetDST returns 1, plus the time
    // zone in hours, e.g. zone 8 without DST gives 28800.
    return (CCommonUtil::GetDST() == 1 ? 3600L : 0L) + static_cast<long>(CCommonUtil::GetTimeZone()) * 3600L;
}

int TimeLineViewHeader::RulerWidth() const
{
    // Section 1 is the ruler; without it the width is 0.
    return count() > 1 ? sectionSize(1) : 0;
}

bool TimeLineViewHeader::HasHover() const
{
    // The bounds are strict, so a hover at x 0 counts as none.
    return m_dHoverX > 0 && m_dHoverX < RulerWidth();
}

int TimeLineViewHeader::SetZoomLevel(int level)
{
    if (level < 0 || level >= kLevels) {
        return kErrParam;
    }
    // Zooms about the pointer. With a its offset from the ruler's centre in pixels, the centre
    // moves by a/width*(old-new) seconds: for example, width 1000, hover 750 (a = 250), zoom from
    // 3600 to 1200 moves the centre 600 seconds later.
    if (HasHover()) {
        const double width = RulerWidth();
        const double a = m_dHoverX - width / 2.0;
        const double old = static_cast<double>(m_lShowTime);
        m_lShowTime = m_lstShowTimes.at(level);
        m_lDivisions = m_lstDivisions.at(m_lstShowTimes.indexOf(m_lShowTime));
        const double b = a * old / static_cast<double>(m_lShowTime);
        // The time under the pointer stays under it; the whole day centres on the range.
        const long centre = m_lShowTime == kDaySeconds
                                ? static_cast<long>(m_nDayStart) + kDaySeconds / 2
                                : static_cast<long>(static_cast<int>((b - a) / width * m_lShowTime + m_dCenterTime));
        // SetCenterTime may clamp the centre, which then moves the time away from the pointer.
        return SetCenterTime(centre);
    }
    // Without a hover the centre stays as it is.
    m_lShowTime = m_lstShowTimes.at(level);
    m_lDivisions = m_lstDivisions.at(level);
    Changed();
    return kOk;
}

int TimeLineViewHeader::SetDayRange(int start, int end)
{
    // The range is taken as given and nothing repaints; the centre is not clamped again until the
    // next SetCenterTime.
    m_nDayStart = start;
    m_nDayEnd = end;
    return kOk;
}

int TimeLineViewHeader::SetCenterTime(long time)
{
    double centre = static_cast<double>(time);
    // Only the centre is clamped, so half the window may lie outside the range.
    if (centre < static_cast<double>(m_nDayStart)) {
        centre = m_nDayStart;
    } else if (centre > static_cast<double>(m_nDayEnd)) {
        centre = m_nDayEnd;
    }
    m_dCenterTime = centre;
    Changed();
    return kOk;
}

int TimeLineViewHeader::GetCenterTime() const
{
    return static_cast<int>(m_dCenterTime);
}

int TimeLineViewHeader::GetStartTime() const
{
    // Half the span in whole seconds, e.g. 300 gives 150.
    return static_cast<int>(m_dCenterTime - static_cast<double>(m_lShowTime / 2));
}

int TimeLineViewHeader::SetHoverPos(int x)
{
    // Subtracts section 0's width so that 0 is the ruler's left edge.
    m_dHoverX = x - (count() > 0 ? sectionSize(0) : 0);
    return kOk;
}

int TimeLineViewHeader::GetHoverTime() const
{
    const int width = RulerWidth();
    // Without a ruler the start time is returned.
    if (width <= 0) {
        return GetStartTime();
    }
    // At the ruler's middle the result is the centre: width 1000, hover 500, span 3600 gives
    // centre - 1800 + 1800.
    return static_cast<int>(m_dHoverX / width * static_cast<double>(m_lShowTime) +
                            (m_dCenterTime - static_cast<double>(m_lShowTime / 2)));
}

bool TimeLineViewHeader::IsWindowInDay(double center) const
{
    const double half = static_cast<double>(m_lShowTime / 2);
    // True only when the whole window, not just its centre, lies within the day range.
    return static_cast<double>(m_nDayStart) <= center - half && center + half <= static_cast<double>(m_nDayEnd);
}

void TimeLineViewHeader::Changed()
{
    viewport()->update();
    Q_EMIT timeLineChanged(static_cast<long>(m_dCenterTime), static_cast<long>(m_lShowTime));
}

void TimeLineViewHeader::Step(double delta)
{
    // A step that would push the window past the range is refused, not shortened.
    if (RulerWidth() <= 0 || !IsWindowInDay(m_dCenterTime + delta)) {
        return;
    }
    m_dCenterTime += delta;
    Changed();
}

void TimeLineViewHeader::onClickLeft()
{
    // One division per click, e.g. 3600 / 6 = 600 seconds.
    Step(-static_cast<double>(m_lShowTime / m_lDivisions));
}

void TimeLineViewHeader::onClickRight()
{
    Step(static_cast<double>(m_lShowTime / m_lDivisions));
}

void TimeLineViewHeader::onResized(int nIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize);
    if (nIndex != 1) {
        return;
    }
    const QRect r = rect();
    const int y = r.top() + (r.height() - kButtonSize) / 2;
    // Puts the left button just left of the ruler and the right one in the kEndColumn strip, which
    // is taken to end the header.
    m_btnLeft.setGeometry(r.right() - kEndColumn - newSize - kButtonSize, y, kButtonSize, kButtonSize);
    m_btnRight.setGeometry(r.right() - kEndColumn, y, kButtonSize, kButtonSize);
}

void TimeLineViewHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Every other section only gets the background.
    if (logicalIndex != 1) {
        painter->fillRect(rect, kBackground);
        return;
    }
    painter->save();
    painter->setPen(kTicks);
    painter->fillRect(rect, kBackground);
    const int x = rect.x();
    const int width = rect.width();
    const int top = rect.top();
    // The scale and badge work on whole seconds.
    const double c = std::trunc(m_dCenterTime);
    const qint64 half = m_lShowTime / 2;
    // Without width there is no scale: only the badge.
    if (width > 0) {
        const double offset = static_cast<double>(RulerOffset());
        const double pxPerDiv = static_cast<double>(width / m_lDivisions);
        const double secPerDiv = static_cast<double>(m_lShowTime / m_lDivisions);
        const double shift = c / secPerDiv * pxPerDiv;
        // Tick indices run in offset-shifted time, so ticks fall on local multiples of a division;
        // e.g. 600-second divisions mark local :00, :10 and so on.
        const qint64 first = static_cast<qint64>((c - half + offset) / secPerDiv);
        const qint64 last = static_cast<qint64>((c + half + offset) / secPerDiv + 1.0);
        for (qint64 i = first; i <= last; ++i) {
            // That is (i*secPerDiv - offset - c) / secPerDiv * pxPerDiv pixels from the ruler's
            // middle.
            const int tickX = static_cast<int>(static_cast<double>(i) * pxPerDiv - offset / secPerDiv * pxPerDiv -
                                               shift + x + width / 2);
            // first and last reach a division past each edge; those ticks are dropped here.
            if (tickX > rect.right() || tickX < rect.left()) {
                continue;
            }
            painter->drawLine(tickX, top + 30, tickX, top + 16);
            // Converts the tick back from local-shifted time to the absolute seconds the formatter
            // takes.
            const int labelTime = static_cast<int>(static_cast<double>(i) * secPerDiv - offset);
            painter->drawText(QRect(tickX + 1, top + 16, 60, 14), Qt::AlignLeft | Qt::AlignVCenter,
                              QString::fromStdString(CCommonUtil::GetLocalTimeString2(labelTime)));
        }
        painter->drawLine(rect.left(), top + 30, rect.right(), top + 30);
        painter->setPen(kCentreLine);
        const int middle = (rect.left() + rect.right()) / 2;
        painter->drawLine(middle, top, middle, rect.bottom());
    }
    const QString centreText = LocalText4(c);
    const QRect badge = Plate(painter->fontMetrics(), centreText,
                              QRect(QPoint(x + width / 2 - 51, top), QPoint(x + width / 2 - 51 + 99, top + 18)));
    painter->drawPixmap(badge, m_pixPoint);
    painter->setPen(kCentreText);
    painter->drawText(badge, Qt::AlignCenter, centreText);
    // The tip shows only while the hover lies inside the ruler.
    if (width > 0 && m_dHoverX > 0 && m_dHoverX < RulerWidth()) {
        painter->setPen(kTipText);
        // The same time GetHoverTime gives, cut to whole seconds.
        const double time = std::trunc(m_dHoverX / RulerWidth() * static_cast<double>(m_lShowTime) +
                                       (m_dCenterTime - static_cast<double>(half)));
        const QString tipText = LocalText4(time);
        const QRect tip = Plate(painter->fontMetrics(), tipText,
                                QRect(QPoint(static_cast<int>(x + m_dHoverX - 50.0), top + 5),
                                      QPoint(static_cast<int>(x + m_dHoverX - 50.0) + 99, top + 24)));
        painter->drawPixmap(tip, m_pixTip);
        painter->drawText(tip, Qt::AlignCenter, tipText);
    }
    painter->restore();
}

void TimeLineViewHeader::mousePressEvent(QMouseEvent* e)
{
    QHeaderView::mousePressEvent(e);
    // Drag deltas are measured from here.
    m_ptPress = e->pos();
}

void TimeLineViewHeader::mouseMoveEvent(QMouseEvent* e)
{
    QHeaderView::mouseMoveEvent(e);
    if (e->buttons() & Qt::LeftButton) {
        setCursor(Qt::ClosedHandCursor);
        const int width = RulerWidth();
        if (width <= 0) {
            return;
        }
        // Dragging right moves the window to earlier times.
        const double delta = static_cast<double>(e->pos().x() - m_ptPress.x()) / width * m_lShowTime;
        // A refused move keeps m_ptPress, so the next move measures from the same point.
        if (!IsWindowInDay(m_dCenterTime - delta)) {
            return;
        }
        m_dCenterTime -= delta;
        // Moving the reference point makes each delta count only the pointer's latest travel.
        m_ptPress = e->pos();
        Q_EMIT timeLineChanged(static_cast<long>(m_dCenterTime), static_cast<long>(m_lShowTime));
    } else {
        setCursor(Qt::OpenHandCursor);
    }
    // The hover follows the pointer whether or not a drag is in progress.
    SetHoverPos(e->pos().x());
    viewport()->update();
}

void TimeLineViewHeader::mouseReleaseEvent(QMouseEvent* e)
{
    QHeaderView::mouseReleaseEvent(e);
    setCursor(Qt::OpenHandCursor);
}
