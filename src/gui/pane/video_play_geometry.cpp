/*
 * Turns pane sizes, pointer points and drag payloads into the pane's decisions without touching
 * any widget or service. ZoneAt tests the eight zones in enum order against the pane's quarter
 * lines. It takes the top-right test and the bottom limit from its caller, so PressZone and
 * CursorZone differ only there. Drags go through ReadDrag, then AcceptsDrag. PreviewRect builds on
 * FitPreviewPercent, and ZoomedSource maps a visible widget area back onto frame pixels.
 */
#include "gui/pane/video_play_geometry.h"

#include <QFileInfo>
#include <QMetaType>
#include <QMimeData>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Indexed by zone value, so the order must follow PtzZone from kLeftUp to kLeft.
constexpr int kZoneCommands[VideoPlayGeometry::kZoneCount] = {0x0702, 0x0402, 0x0802, 0x0502,
                                                              0x0804, 0x0404, 0x0704, 0x0504};
// Same indexing as kZoneCommands; these are Qt resource paths the pane loads as pixmaps.
const char* const kZoneImages[VideoPlayGeometry::kZoneCount] = {
    ":/png/ptz_leftup.png",      ":/png/ptz_up.png",     ":/png/ptz_rightup.png",    ":/png/ptz_right.png",
    ":/png/ptz_rightbottom.png", ":/png/ptz_bottom.png", ":/png/ptz_leftbottom.png", ":/png/ptz_left.png"};

// The pane's quarter lines; every comparison with them is strict, so a point on one is in no zone.
struct Quarters {
    // Example for 640 x 480: x1 = 160, x3 = 480, y1 = 120, y3 = 360; integer division drops
    // remainders, so 641 wide gives the same values.
    int x1, x3, y1, y3;
    explicit Quarters(const QSize& pane)
        : x1(pane.width() / 4), x3((3 * pane.width()) / 4), y1(pane.height() / 4), y3((3 * pane.height()) / 4)
    {}
};

bool Between(int low, int value, int high)
{
    return low < value && value < high;
}

// The zone of p; bottom is the lower bound of the three bottom zones, topRight tells whether p
// lies in the top-right zone (it has its own cut-out).
template <class TopRight>
int ZoneAt(const QPoint& p, const QSize& pane, int bottom, TopRight&& topRight)
{
    const Quarters q(pane);
    const int x = p.x();
    const int y = p.y();
    const int w = pane.width();
    // The top row has no lower bound on y and the left column none on x, so negative coordinates
    // still land in a zone; the right limit is w and the lower one is bottom.
    if (x < q.x1 && y < q.y1) {
        return VideoPlayGeometry::kLeftUp;
    }
    if (Between(q.x1, x, q.x3) && y < q.y1) {
        return VideoPlayGeometry::kUp;
    }
    // PressZone takes the plain corner here, CursorZone the corner less the status marks.
    if (topRight(q)) {
        return VideoPlayGeometry::kRightUp;
    }
    if (Between(q.x3, x, w) && Between(q.y1, y, q.y3)) {
        return VideoPlayGeometry::kRight;
    }
    if (Between(q.x3, x, w) && Between(q.y3, y, bottom)) {
        return VideoPlayGeometry::kRightDown;
    }
    if (Between(q.x1, x, q.x3) && Between(q.y3, y, bottom)) {
        return VideoPlayGeometry::kDown;
    }
    if (x < q.x1 && Between(q.y3, y, bottom)) {
        return VideoPlayGeometry::kLeftDown;
    }
    if (x < q.x1 && Between(q.y1, y, q.y3)) {
        return VideoPlayGeometry::kLeft;
    }
    // Reached on any quarter line, in the centre square, and at or past w or bottom.
    return VideoPlayGeometry::kNoZone;
}

bool IsInt(const QVariant& value)
{
    // Strict type check: a property stored as unsigned, long long or a string does not count, even
    // if it would convert.
    return value.userType() == QMetaType::Int;
}

}  // namespace

int VideoPlayGeometry::PressZone(const QPoint& p, const QSize& pane)
{
    // Example in 640 x 480: (500, 50) passes 480 < 500 < 640 and 50 < 120 and gives kRightUp;
    // (480, 50) lies on x3 and gives kNoZone.
    return ZoneAt(p, pane, pane.height(),
                  [&p, &pane](const Quarters& q) { return Between(q.x3, p.x(), pane.width()) && p.y() < q.y1; });
}

int VideoPlayGeometry::CursorZone(const QPoint& p, const QSize& pane, const QSize& status, int barHeight)
{
    // Two strips around a status block of size status. Example in 640 x 480 with status 100 x 30:
    // (500, 20) is left of it (500 < 540); (600, 60) is below it (30 < 60 < 120). (600, 20) is in
    // neither and gives kNoZone.
    return ZoneAt(p, pane, pane.height() - barHeight, [&](const Quarters& q) {
        return (Between(q.x3, p.x(), pane.width() - status.width()) && p.y() < q.y1) ||
               (Between(status.height(), p.y(), q.y1) && Between(q.x3, p.x(), pane.width()));
    });
}

int VideoPlayGeometry::ZoneCommand(int zone)
{
    // Any value outside 0..kZoneCount-1, kNoZone included, gives kPtzStop, so the result can be
    // sent unchecked.
    return zone >= 0 && zone < kZoneCount ? kZoneCommands[zone] : kPtzStop;
}

QString VideoPlayGeometry::ZoneCursorImage(int zone)
{
    return zone >= 0 && zone < kZoneCount ? QString::fromLatin1(kZoneImages[zone]) : QString();
}

VideoPlayGeometry::DragPayload VideoPlayGeometry::ReadDrag(const QMimeData* data)
{
    DragPayload payload;
    if (data == nullptr) {
        return payload;
    }
    const QVariant type = data->property("type");
    const QVariant id = data->property("id");
    // A pane-type payload is decided here: a non-int screen or id refuses it and it never reaches
    // the file or tree checks.
    if (IsInt(type) && type.toInt() == kPaneDragType) {
        const QVariant screen = data->property("screenId");
        if (IsInt(screen) && IsInt(id)) {
            payload.kind = kPaneDrag;
            payload.screen = screen.toInt();
            payload.index = id.toInt();
        }
        return payload;
    }
    // Tested before the tree type, so any URI list wins over a non-pane type; a list with no
    // playable file is refused.
    if (data->hasFormat(QStringLiteral("text/uri-list"))) {
        payload.file = PlayableFile(data->urls());
        if (!payload.file.isEmpty()) {
            payload.kind = kFileDrag;
        }
        return payload;
    }
    if (!IsInt(type) || type.toInt() != kTreeDragType) {
        return payload;
    }
    const QVariant nodeType = data->property("lNodeType");
    if (!IsInt(nodeType) || (nodeType.toInt() != 0 && nodeType.toInt() != 1)) {
        return payload;
    }
    // The id's stored type picks the kind. A 64-bit unsigned id is a camera. An int id with an int
    // nCount is a group, and an int id without one is refused.
    if (id.userType() == QMetaType::ULongLong) {
        payload.kind = kCameraDrag;
        payload.camera = id.toULongLong();
    } else if (IsInt(id)) {
        const QVariant count = data->property("nCount");
        if (IsInt(count)) {
            payload.kind = kGroupDrag;
            payload.group = id.toInt();
            payload.count = count.toInt();
        }
    }
    return payload;
}

bool VideoPlayGeometry::AcceptsDrag(const DragPayload& payload, bool live, int screen)
{
    // A non-live pane refuses every kind; pane drags are taken only from the same screen.
    if (!live || payload.kind == kRefused) {
        return false;
    }
    return payload.kind != kPaneDrag || payload.screen == screen;
}

bool VideoPlayGeometry::IsPlayableSuffix(const QString& path)
{
    // suffix() is the text after the last dot: a.tar.mp4 passes, a name without a dot fails.
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("ts"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("mp4"), Qt::CaseInsensitive) == 0;
}

QString VideoPlayGeometry::PlayableFile(const QList<QUrl>& urls)
{
    // Two or more URLs, or one non-file URL, give an empty result even if one would play.
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return QString();
    }
    const QString path = urls.front().toLocalFile();
    return !path.isEmpty() && IsPlayableSuffix(path) ? path : QString();
}

tagVyRect VideoPlayGeometry::ClientRect(const QRect& contents)
{
    // Example: contents at (0, 0) sized 100 x 80 gives 1, 1, 99, 79, since QRect::right() is left
    // + width - 1.
    return tagVyRect{contents.left() + 1, contents.top() + 1, contents.right(), contents.bottom()};
}

bool VideoPlayGeometry::SameRect(const tagVyRect& a, const tagVyRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::array<unsigned short, 6> VideoPlayGeometry::AreaZoomValues(const QPoint& start, const QPoint& end,
                                                                const QSize& pane)
{
    // Centre is the integer mean of the corners, size the absolute difference; each value keeps
    // its low 16 bits. Example: (100, 50) to (300, 150) in 640 x 480 gives 200, 100, 200, 100,
    // 640, 480.
    return {static_cast<unsigned short>((start.x() + end.x()) / 2),
            static_cast<unsigned short>((start.y() + end.y()) / 2),
            static_cast<unsigned short>(std::abs(start.x() - end.x())),
            static_cast<unsigned short>(std::abs(start.y() - end.y())),
            static_cast<unsigned short>(pane.width()),
            static_cast<unsigned short>(pane.height())};
}

tagVyRect VideoPlayGeometry::OrderedRect(const QPoint& start, const QPoint& end)
{
    return tagVyRect{std::min(start.x(), end.x()), std::min(start.y(), end.y()), std::max(start.x(), end.x()),
                     std::max(start.y(), end.y())};
}

bool VideoPlayGeometry::PreviewRect(const QPoint& start, const QPoint& end, const QSize& pane, tagVyRect& units)
{
    // Clicks and upward rectangles skip the fit; a flat downward one (same y) reaches it and
    // returns false.
    if (start == end || ZoomOut(start, end) != 0) {
        units = tagVyRect{0, 0, kWholeUnits, kWholeUnits};
        return true;
    }
    tagVyRect percent{};
    if (!FitPreviewPercent(start, end, pane, percent)) {
        return false;
    }
    // Percent times 100 gives 1/10000 units: the example in FitPreviewPercent, 25, 29, 50, 54,
    // becomes 2500, 2900, 5000, 5400.
    units = tagVyRect{percent.left * 100, percent.top * 100, percent.right * 100, percent.bottom * 100};
    return true;
}

bool VideoPlayGeometry::FitPreviewPercent(const QPoint& start, const QPoint& end, const QSize& pane, tagVyRect& percent)
{
    const qint64 w = pane.width();
    const qint64 h = pane.height();
    tagVyRect r = OrderedRect(start, end);
    const double dw = r.right - r.left;
    const double dh = r.bottom - r.top;
    // Percent of an empty pane has no meaning either.
    if (dh == 0 || h <= 0 || w <= 0) {
        return false;
    }

    // Widen the flatter side until the rectangle has the pane's ratio.
    if (dw / dh >= static_cast<double>(w) / static_cast<double>(h)) {
        const double d = (static_cast<double>(h) * dw / static_cast<double>(w) - dh) / 2.0;
        r.top = static_cast<int>(std::trunc(r.top - d));
        r.bottom = static_cast<int>(std::trunc(r.bottom + d));
    } else {
        const double d = (static_cast<double>(w) * dh / static_cast<double>(h) - dw) / 2.0;
        r.left = static_cast<int>(std::trunc(r.left - d));
        r.right = static_cast<int>(std::trunc(r.right + d));
    }

    // Shift it back inside with its size kept.
    const auto shift = [](int& low, int& high, qint64 extent) {
        // A rectangle larger than the pane ends with a negative low after both shifts; the percent
        // clamp below brings it to 0.
        if (low < 0) {
            high -= low;
            low = 0;
        }
        if (high > extent - 1) {
            low -= static_cast<int>(high - (extent - 1));
            high = static_cast<int>(extent - 1);
        }
    };
    shift(r.left, r.right, w);
    shift(r.top, r.bottom, h);

    // 64-bit integer division truncates: the example gives 100 * 100 / 400 = 25, 100 * 87 / 300 =
    // 29, 50, 100 * 162 / 300 = 54.
    percent = tagVyRect{static_cast<int>(100 * static_cast<qint64>(r.left) / w),
                        static_cast<int>(100 * static_cast<qint64>(r.top) / h),
                        static_cast<int>(100 * static_cast<qint64>(r.right) / w),
                        static_cast<int>(100 * static_cast<qint64>(r.bottom) / h)};
    percent.left = std::max(percent.left, 0);
    percent.top = std::max(percent.top, 0);
    percent.right = std::min(percent.right, 100);
    percent.bottom = std::min(percent.bottom, 100);
    // A side that rounds to zero percent falls back to the whole picture.
    if (percent.left == percent.right || percent.top == percent.bottom) {
        percent = tagVyRect{0, 0, 100, 100};
    }
    return true;
}

VideoPlayGeometry::ModesOff VideoPlayGeometry::ExitModes(int which)
{
    // 0 leaves smart PTZ on, 1 leaves 3D positioning on, 2 leaves digital zoom on, 3 turns all
    // three off.
    switch (which) {
        case 0:
            return ModesOff{false, true, true};
        case 1:
            return ModesOff{true, true, false};
        case 2:
            return ModesOff{true, false, true};
        case 3:
            return ModesOff{true, true, true};
        default:
            return ModesOff{};
    }
}

bool VideoPlayGeometry::ZoomedSource(const QRect& visible, const QRectF& picture, const QSize& frame, QRect& source,
                                     QRect& target)
{
    if (visible.isEmpty() || picture.width() <= 0 || picture.height() <= 0 || frame.width() < 2 || frame.height() < 2) {
        return false;
    }
    const double sx = frame.width() / picture.width();
    const double sy = frame.height() / picture.height();
    // Rounded outwards: the whole visible area stays covered. The margin keeps an edge that falls
    // on a block boundary from taking one more block through rounding noise.
    constexpr double kNoise = 1e-6;
    auto evenDown = [](double v) { return 2 * static_cast<int>(std::floor((v + kNoise) / 2.0)); };
    auto evenUp = [](double v) { return 2 * static_cast<int>(std::ceil((v - kNoise) / 2.0)); };
    // Start rounds down to even and stays at most frame - 2; end rounds up and stays at least
    // start + 2, so the source holds one 2 x 2 block or more. Example on x: frame 1920 over a
    // picture 1280 wide at 0 (sx = 1.5), visible 101 to 301: 151.5 gives x0 = 150, 451.5 gives x1
    // = 452.
    const int x0 = std::clamp(evenDown((visible.left() - picture.left()) * sx), 0, frame.width() - 2);
    const int y0 = std::clamp(evenDown((visible.top() - picture.top()) * sy), 0, frame.height() - 2);
    const int x1 = std::clamp(evenUp((visible.left() + visible.width() - picture.left()) * sx), x0 + 2, frame.width());
    const int y1 = std::clamp(evenUp((visible.top() + visible.height() - picture.top()) * sy), y0 + 2, frame.height());
    source = QRect(x0, y0, x1 - x0, y1 - y0);
    // Where that part lies, to the nearest widget pixel.
    const int left = qRound(picture.left() + x0 / sx);
    const int top = qRound(picture.top() + y0 / sy);
    const int right = std::max(qRound(picture.left() + x1 / sx), left + 1);
    const int bottom = std::max(qRound(picture.top() + y1 / sy), top + 1);
    target = QRect(left, top, right - left, bottom - top);
    return true;
}
