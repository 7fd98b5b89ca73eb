/*
 * Paints the playback timeline view: column 1 gets a camera's record bars, a download span, a play
 * line and a frame around the current row, and any other column gets its display text centred. The
 * record map, camera list, play times and download begins are read through pointers that SetData
 * takes and never owns, with one entry per row. SetTimeLine sets the window's centre and span, in
 * which times map linearly to x. Nothing is painted until SetData has given both the camera list
 * and the record map.
 */
#include "gui/playback/play_back_timeline_delegate.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

constexpr QRgb kInnerBackground = 0xFF222222;
constexpr QRgb kSeparator = 0xFF0F0F0F;
constexpr QRgb kBarMotion = 0xFF00FF00;
constexpr QRgb kBarSmart = 0xFFD23586;
constexpr QRgb kBarAlarm = 0xFFCC3333;
constexpr QRgb kBarGeneral = 0xFF315891;
constexpr QRgb kDownloadFill = 0xFF0A7EA2;
constexpr QRgb kDownloadOutline = 0xFFFF6600;
constexpr QRgb kPlayLine = 0xFFFF9900;
constexpr QRgb kCurrentFrame = 0xFFC0C0C0;
constexpr QRgb kText = 0xFFF0F0F0;

}  // namespace

PlayBackTimelineDelegate::PlayBackTimelineDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

PlayBackTimelineDelegate::~PlayBackTimelineDelegate() = default;

int PlayBackTimelineDelegate::SetData(const TimelineRecordMap* recordMap, const QList<VY_ULONGLONG>* cameras,
                                      const QList<int>* playTimes, const QList<int>* downloadBegins)
{
    m_pRecordMap = recordMap;
    m_pCameraList = cameras;
    m_pPlayTimes = playTimes;
    m_pDownloadBegins = downloadBegins;
    return 0;
}

int PlayBackTimelineDelegate::SetTimeLine(long centre, long span)
{
    m_lCenterTime = centre;
    m_lShowTime = span;
    return 0;
}

int PlayBackTimelineDelegate::SetSyncMode(bool on)
{
    m_bSync = on;
    return 0;
}

int PlayBackTimelineDelegate::SetRecordType(int type)
{
    m_nRecordType = type;
    return 0;
}

int PlayBackTimelineDelegate::SetCurrentRow(int row)
{
    // A row at or past kRows falls back to row 0, so the current-row frame moves to the first row.
    m_nCurRow = row < kRows ? row : 0;
    return 0;
}

QRgb PlayBackTimelineDelegate::RecordColor(int type)
{
    // The checks run in order, so the first matching bit decides: 0x21 gives the motion colour and
    // 0x41 the smart colour, and a type with none of the listed bits gets the general colour.
    if (type & 0x20) {
        return kBarMotion;
    }
    if (type & 0x40) {
        return kBarSmart;
    }
    if (type & (0x04 | 0x01 | 0x08 | 0x10)) {
        return kBarAlarm;
    }
    return kBarGeneral;
}

void PlayBackTimelineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    if (m_pCameraList == nullptr || m_pRecordMap == nullptr) {
        return;
    }
    if (index.column() == 1) {
        PaintRecordCell(painter, option, index);
        return;
    }
    painter->save();
    painter->setPen(QColor(kText));
    // Camera names come from devices: plain text only.
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

int PlayBackTimelineDelegate::TimeToX(qint64 t, const QRect& inner) const
{
    // The window starts at centre minus half the span. With centre 1000, span 200, width 400 and
    // left 10, t = 950 maps to 50/200*400+10 = 110. Callers reach this only while the span is
    // positive, so it never divides by zero.
    const qint64 start = m_lCenterTime - m_lShowTime / 2;
    return static_cast<int>(static_cast<double>(t - start) / static_cast<double>(m_lShowTime) * inner.width() +
                            inner.left());
}

void PlayBackTimelineDelegate::PaintBars(QPainter* painter, const QRect& inner, VY_ULONGLONG camera) const
{
    const auto found = m_pRecordMap->find(camera);
    if (found == m_pRecordMap->end()) {
        return;
    }
    // Consecutive bars of one colour that touch or overlap are filled as one: the union covers the
    // same pixels, and bars of other colours still paint over them in list order.
    int runLeft = 0;
    int runRight = 0;  // exclusive
    QRgb runColour = 0;
    bool hasRun = false;
    for (const CRecordBean& record : found->second) {
        // A record whose begin or end is -1 has no place on the scale and draws nothing.
        if (record.m_nBeginTime == -1 || record.m_nEndTime == -1) {
            continue;
        }
        int x1 = TimeToX(record.m_nBeginTime, inner);
        // The end second is included: a record from 100 to 100 still covers one second of width.
        int x2 = TimeToX(static_cast<qint64>(record.m_nEndTime) + 1, inner);
        // Bars lying wholly outside the window are skipped, and the rest are clipped to its edges.
        if (x1 > inner.right() || x2 < inner.left()) {
            continue;
        }
        x1 = qMax(x1, inner.left());
        x2 = qMin(x2, inner.right());
        int left = x1;
        int right = x2;
        // A bar this narrow is widened leftward to kMinBarWidth pixels, ending at its right edge,
        // so a short record stays visible.
        if (x2 - x1 <= kMinBarWidth) {
            left = x2 - kMinBarWidth;
            right = x2;
        }
        const QRgb colour = RecordColor(record.m_nRecordType);
        // Touching counts as overlapping: a run from 10 to 20 followed by a same-coloured bar from
        // 20 to 25 becomes one run from 10 to 25.
        if (hasRun && colour == runColour && left <= runRight && right >= runLeft) {
            runLeft = qMin(runLeft, left);
            runRight = qMax(runRight, right);
            continue;
        }
        // A new colour or a gap ends the run, which is filled before the new run starts.
        if (hasRun) {
            painter->fillRect(QRect(runLeft, inner.top(), runRight - runLeft, inner.height()), QColor(runColour));
        }
        runLeft = left;
        runRight = right;
        runColour = colour;
        hasRun = true;
    }
    // The last run is never flushed inside the loop, so it is filled here.
    if (hasRun) {
        painter->fillRect(QRect(runLeft, inner.top(), runRight - runLeft, inner.height()), QColor(runColour));
    }
}

void PlayBackTimelineDelegate::PaintRecordCell(QPainter* painter, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    if (!index.isValid()) {
        return;
    }
    const QRect cell = option.rect;
    const QRect inner = cell.adjusted(0, kBarInset, 0, -kBarInset);
    const int row = index.row();
    painter->save();
    painter->fillRect(inner, QColor(kInnerBackground));
    painter->setPen(QColor(kSeparator));
    painter->drawLine(inner.left(), inner.top() - 1, inner.right(), inner.top() - 1);
    painter->drawLine(inner.left(), inner.top(), inner.right(), inner.top());
    // Rows past the camera list keep only the background and separator.
    if (m_pCameraList == nullptr || row >= m_pCameraList->size()) {
        painter->restore();
        return;
    }
    // Without a window there is no scale: no bars, cut or play line.
    if (m_lShowTime > 0) {
        PaintBars(painter, inner, m_pCameraList->at(row));

        // The span is drawn only when both times are positive, from whichever is earlier: a begin
        // of 500 and a play time of 300 give 300..500.
        if (m_pDownloadBegins != nullptr && m_pPlayTimes != nullptr && row < m_pDownloadBegins->size() &&
            row < m_pPlayTimes->size() && m_pDownloadBegins->at(row) > 0 && m_pPlayTimes->at(row) > 0) {
            const int begin = m_pDownloadBegins->at(row);
            const int played = m_pPlayTimes->at(row);
            int x1 = TimeToX(qMin(begin, played), inner);
            int x2 = TimeToX(qMax(begin, played), inner);
            if (x1 <= inner.right() && x2 >= inner.left()) {
                x1 = qMax(x1, inner.left());
                x2 = qMin(x2, inner.right());
                const QRect cut = inner.adjusted(0, 1, 0, -1);
                const QRect span(x1, cut.top(), x2 - x1, cut.height());
                painter->fillRect(span, QColor(kDownloadFill));
                painter->setPen(QColor(kDownloadOutline));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(span);
            }
        }

        if (m_pPlayTimes != nullptr && row < m_pPlayTimes->size()) {
            // In sync mode the line stays at the cell's middle across its full height whatever the
            // row's time; otherwise it follows the row's play time, where -1 means no line.
            if (m_bSync) {
                painter->setPen(QPen(QColor(kPlayLine), 1));
                const int x = (inner.right() + inner.left()) / 2;
                painter->drawLine(x, cell.bottom(), x, cell.top());
            } else if (m_pPlayTimes->at(row) != -1) {
                painter->setPen(QPen(QColor(kPlayLine), 2));
                const int x = TimeToX(m_pPlayTimes->at(row), inner);
                if (inner.left() <= x && x <= inner.right()) {
                    painter->drawLine(x, inner.bottom(), x, inner.top());
                }
            }
        }
    }
    // The frame is drawn even without a time window.
    if (row == m_nCurRow) {
        painter->setPen(QPen(QColor(kCurrentFrame), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(inner);
    }
    painter->restore();
}

QSize PlayBackTimelineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The first row is 24 pixels tall, and the other rows keep the height they are offered.
    return QSize(option.rect.width(), index.row() == 0 ? 24 : option.rect.height());
}
