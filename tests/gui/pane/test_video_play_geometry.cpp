/*
 * Exercises VideoPlayGeometry's stateless helpers with tables of inputs and expected outputs, and
 * needs no shown widgets. The helpers cover press and cursor zones with their commands and cursor
 * images, reading and accepting drag payloads, a preview rectangle in ten-thousandths of the pane,
 * zoom rectangles and values, a zoomed source rectangle with where it is drawn, which other modes
 * to leave, and when a move signal may follow a resize.
 */
#include "gui/pane/video_play_geometry.h"

#include <QMimeData>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using G = VideoPlayGeometry;

// Points exactly on a quarter line, points in the centre, and points at x equal to the width or y
// equal to the height all give kNoZone, which maps to the same command as every other no-zone
// point.
TEST(VideoPlayGeometry, PressZonesAtBordersAndCentre)
{
    // 200 x 100: quarter lines at x 50 and 150, y 25 and 75.
    const QSize pane(200, 100);
    // Each row gives the point, the expected zone and the command value ZoneCommand must give for
    // that zone.
    const struct {
        QPoint p;
        int zone;
        int command;
    } cases[] = {
        {{10, 10}, G::kLeftUp, 0x0702},   {{100, 10}, G::kUp, 0x0402},        {{160, 10}, G::kRightUp, 0x0802},
        {{160, 50}, G::kRight, 0x0502},   {{199, 99}, G::kRightDown, 0x0804}, {{100, 90}, G::kDown, 0x0404},
        {{10, 90}, G::kLeftDown, 0x0704}, {{10, 50}, G::kLeft, 0x0504},       {{0, 0}, G::kLeftUp, 0x0702},
        {{100, 50}, G::kNoZone, 0x0901},  {{50, 10}, G::kNoZone, 0x0901},     {{150, 10}, G::kNoZone, 0x0901},
        {{10, 25}, G::kNoZone, 0x0901},   {{10, 75}, G::kNoZone, 0x0901},     {{160, 75}, G::kNoZone, 0x0901},
        {{200, 50}, G::kNoZone, 0x0901},  {{100, 100}, G::kNoZone, 0x0901},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x() << "," << c.p.y());
        EXPECT_EQ(G::PressZone(c.p, pane), c.zone);
        EXPECT_EQ(G::ZoneCommand(G::PressZone(c.p, pane)), c.command);
    }
}

// At x 352 and above (400 minus 48), y from 0 through 16 is no zone, so the mark's lower edge is
// itself excluded; rows with y 270 and above (300 minus 30) are no zone as well.
TEST(VideoPlayGeometry, CursorZonesLeaveTheStatusMarksAndTheBarOut)
{
    // 400 x 300 (quarters 100, 300, 75, 225), status marks 48 x 16, control bar 30 high.
    const QSize pane(400, 300);
    const QSize status(48, 16);
    const struct {
        QPoint p;
        int zone;
    } cases[] = {
        {{320, 10}, G::kRightUp},    {{360, 10}, G::kNoZone},  {{360, 40}, G::kRightUp}, {{360, 16}, G::kNoZone},
        {{350, 250}, G::kRightDown}, {{350, 280}, G::kNoZone}, {{200, 250}, G::kDown},   {{200, 280}, G::kNoZone},
        {{50, 250}, G::kLeftDown},   {{50, 280}, G::kNoZone},  {{50, 50}, G::kLeftUp},   {{200, 50}, G::kUp},
        {{350, 150}, G::kRight},     {{50, 150}, G::kLeft},    {{200, 150}, G::kNoZone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x() << "," << c.p.y());
        EXPECT_EQ(G::CursorZone(c.p, pane, status, 30), c.zone);
    }
    // Each zone has its own cursor image resource, and kNoZone has none.
    EXPECT_EQ(G::ZoneCursorImage(G::kRightDown), QStringLiteral(":/png/ptz_rightbottom.png"));
    EXPECT_EQ(G::ZoneCursorImage(G::kLeft), QStringLiteral(":/png/ptz_left.png"));
    EXPECT_TRUE(G::ZoneCursorImage(G::kNoZone).isEmpty());
}

using Props = std::vector<std::pair<const char*, QVariant>>;

// setProperty with undeclared names creates dynamic properties, as the drag sources use; strings
// containing "://" become URLs and all others local file URLs.
std::unique_ptr<QMimeData> Payload(const Props& props, const QStringList& files = {})
{
    auto data = std::make_unique<QMimeData>();
    for (const auto& prop : props) {
        data->setProperty(prop.first, prop.second);
    }
    if (!files.isEmpty()) {
        QList<QUrl> urls;
        for (const QString& file : files) {
            urls.append(file.contains(QLatin1String("://")) ? QUrl(file) : QUrl::fromLocalFile(file));
        }
        data->setUrls(urls);
    }
    return data;
}

// Property types are read strictly: a text screen, type or node kind, a 64-bit pane index, or a
// camera id that is not qulonglong (text or unsigned 32) gives kRefused. Acceptance also needs a
// live pane, and for pane drags the screen passed (2).
TEST(VideoPlayGeometry, DragPayloadsAreReadWithTheirTypes)
{
    const QVariant camera = QVariant::fromValue<qulonglong>(0x100000002ULL);
    const struct {
        const char* name;
        Props props;
        QStringList files;
        bool live;
        int kind;  // what is read
        // Payloads can be read and still refused, as with a pane from another screen or a file on
        // a playback pane.
        bool accepted;
    } cases[] = {
        {"pane of this screen", {{"type", 1001}, {"screenId", 2}, {"id", 3}}, {}, true, G::kPaneDrag, true},
        {"pane of another screen", {{"type", 1001}, {"screenId", 0}, {"id", 3}}, {}, true, G::kPaneDrag, false},
        {"pane on a playback pane", {{"type", 1001}, {"screenId", 2}, {"id", 3}}, {}, false, G::kPaneDrag, false},
        {"pane, screen as text", {{"type", 1001}, {"screenId", "2"}, {"id", 3}}, {}, true, G::kRefused, false},
        {"pane, index as 64 bits", {{"type", 1001}, {"screenId", 2}, {"id", camera}}, {}, true, G::kRefused, false},
        {"camera node",
         {{"type", 1002}, {"lNodeType", 0}, {"id", camera}, {"nCount", 0}},
         {},
         true,
         G::kCameraDrag,
         true},
        {"group node", {{"type", 1002}, {"lNodeType", 1}, {"id", 7}, {"nCount", 4}}, {}, true, G::kGroupDrag, true},
        {"group node without count", {{"type", 1002}, {"lNodeType", 1}, {"id", 7}}, {}, true, G::kRefused, false},
        {"node kind 2", {{"type", 1002}, {"lNodeType", 2}, {"id", camera}}, {}, true, G::kRefused, false},
        {"node kind as text", {{"type", 1002}, {"lNodeType", "0"}, {"id", camera}}, {}, true, G::kRefused, false},
        {"node id as text", {{"type", 1002}, {"lNodeType", 0}, {"id", "5"}}, {}, true, G::kRefused, false},
        {"node id unsigned 32", {{"type", 1002}, {"lNodeType", 0}, {"id", 5U}}, {}, true, G::kRefused, false},
        {"type as text", {{"type", "1002"}, {"lNodeType", 0}, {"id", camera}}, {}, true, G::kRefused, false},
        {"page tab", {{"type", 1003}, {"id", 4}}, {}, true, G::kRefused, false},
        {"nothing", {}, {}, true, G::kRefused, false},
        {"one ts file", {}, {"/data/clip.ts"}, true, G::kFileDrag, true},
        {"one TS file", {}, {"/data/clip.TS"}, true, G::kFileDrag, true},
        {"one Mp4 file", {}, {"/data/clip.Mp4"}, true, G::kFileDrag, true},
        {"one file on a playback pane", {}, {"/data/clip.mp4"}, false, G::kFileDrag, false},
        {"two files", {}, {"/data/a.ts", "/data/b.ts"}, true, G::kRefused, false},
        {"avi file", {}, {"/data/clip.avi"}, true, G::kRefused, false},
        {"no suffix", {}, {"/data/ts"}, true, G::kRefused, false},
        {"web address", {}, {"http://127.0.0.1/clip.ts"}, true, G::kRefused, false},
        {"file with a node's properties",
         {{"type", 1002}, {"lNodeType", 0}, {"id", camera}},
         {"/data/clip.avi"},
         true,
         G::kRefused,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = Payload(c.props, c.files);
        const G::DragPayload payload = G::ReadDrag(data.get());
        EXPECT_EQ(payload.kind, c.kind);
        EXPECT_EQ(G::AcceptsDrag(payload, c.live, 2), c.accepted);
    }
    // A null payload is read as refused instead of being dereferenced.
    EXPECT_EQ(G::ReadDrag(nullptr).kind, G::kRefused);

    // What a read payload carries.
    const auto pane = G::ReadDrag(Payload({{"type", 1001}, {"screenId", 4}, {"id", 9}}).get());
    EXPECT_EQ(pane.screen, 4);
    EXPECT_EQ(pane.index, 9);
    // The camera id survives as the full 64-bit value, high bits included.
    EXPECT_EQ(G::ReadDrag(Payload({{"type", 1002}, {"lNodeType", 0}, {"id", camera}}).get()).camera, 0x100000002ULL);
    const auto group = G::ReadDrag(Payload({{"type", 1002}, {"lNodeType", 1}, {"id", 7}, {"nCount", 4}}).get());
    EXPECT_EQ(group.group, 7);
    EXPECT_EQ(group.count, 4);
    EXPECT_EQ(G::ReadDrag(Payload({}, {"/data/Clip.MP4"}).get()).file, QStringLiteral("/data/Clip.MP4"));
}

// Results are in ten-thousandths of the pane and every expected value is a whole hundred; for
// example (100,75) to (200,150) in 400 x 300 gives 100/400 = 2500, 75/300 = 2500, 200/400 = 5000,
// 150/300 = 5000.
TEST(VideoPlayGeometry, PreviewRectIsFittedAndShiftedInTenThousandths)
{
    const QSize pane(400, 300);
    const struct {
        const char* name;
        QPoint s, e;
        QSize pane;
        bool sent;
        tagVyRect units;
    } cases[] = {
        {"a click", {100, 100}, {100, 100}, pane, true, {0, 0, 10000, 10000}},
        {"drawn upwards", {100, 200}, {200, 100}, pane, true, {0, 0, 10000, 10000}},
        {"zero height", {100, 100}, {200, 100}, pane, false, {}},
        {"empty pane", {100, 100}, {200, 150}, QSize(400, 0), false, {}},
        {"no width", {100, 100}, {200, 150}, QSize(0, 300), false, {}},
        {"the pane's ratio", {100, 75}, {200, 150}, pane, true, {2500, 2500, 5000, 5000}},
        {"flatter: taller both ways", {100, 100}, {300, 130}, pane, true, {2500, 1300, 7500, 6300}},
        {"narrower: wider both ways", {100, 100}, {130, 200}, pane, true, {1200, 3300, 4500, 6600}},
        {"over the top edge", {100, 5}, {300, 35}, pane, true, {2500, 0, 7500, 5000}},
        {"over the right edge", {380, 100}, {399, 200}, pane, true, {6600, 3300, 9900, 6600}},
        {"larger than the pane", {0, 0}, {399, 10}, pane, true, {0, 0, 9900, 9900}},
        {"too small for a percent", {100, 100}, {101, 101}, pane, true, {0, 0, 10000, 10000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded with -1 so a field the helper leaves unset cannot pass; fields are compared only
        // when a rectangle was sent.
        tagVyRect units{-1, -1, -1, -1};
        EXPECT_EQ(G::PreviewRect(c.s, c.e, c.pane, units), c.sent);
        if (c.sent) {
            EXPECT_EQ(units.left, c.units.left);
            EXPECT_EQ(units.top, c.units.top);
            EXPECT_EQ(units.right, c.units.right);
            EXPECT_EQ(units.bottom, c.units.bottom);
        }
    }
}

TEST(VideoPlayGeometry, ZoomRectanglesAndClientRect)
{
    // The client rectangle is inset by one pixel on each side: 200 x 100 gives 1,1 to 199,99.
    const tagVyRect client = G::ClientRect(QRect(0, 0, 200, 100));
    EXPECT_TRUE(G::SameRect(client, tagVyRect{1, 1, 199, 99}));
    EXPECT_FALSE(G::SameRect(client, tagVyRect{1, 1, 199, 100}));

    // ZoomOut is 1 when the end lies up-left of the start. The area values are midpoint x,
    // midpoint y, width, height and pane size, e.g. (10,20)-(30,60) gives 20, 40, 20, 40; a
    // negative midpoint of -20 wraps to 65516 in unsigned short.
    const struct {
        QPoint s, e;
        int zoomOut;
        std::array<unsigned short, 6> area;
    } cases[] = {
        {{10, 20}, {30, 60}, 0, {20, 40, 20, 40, 400, 300}},  {{30, 60}, {10, 20}, 1, {20, 40, 20, 40, 400, 300}},
        {{10, 20}, {30, 20}, 0, {20, 20, 20, 0, 400, 300}},   {{15, 15}, {15, 15}, 0, {15, 15, 0, 0, 400, 300}},
        {{-10, 0}, {-30, 1}, 0, {65516, 0, 20, 1, 400, 300}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(G::ZoomOut(c.s, c.e), c.zoomOut);
        EXPECT_EQ(G::AreaZoomValues(c.s, c.e, QSize(400, 300)), c.area);
    }
    // OrderedRect puts the smaller coordinates first whatever the drag direction.
    const tagVyRect ordered = G::OrderedRect({30, 60}, {10, 20});
    EXPECT_TRUE(G::SameRect(ordered, tagVyRect{10, 20, 30, 60}));
}

TEST(VideoPlayGeometry, ZoomedSourceIsRoundedOutToBlocksAndPlacedWhereItLies)
{
    // A 64 x 48 frame in a 400 x 300 widget; at zoom 18.75 a frame pixel is 117.19 px.
    const struct {
        const char* name;
        QRect visible;
        QRectF picture;
        QRect source;
        QRect target;
    } cases[] = {
        {"whole picture", QRect(0, 0, 400, 300), QRectF(0, 0, 400, 300), QRect(0, 0, 64, 48), QRect(0, 0, 400, 300)},
        {"zoomed on a block edge", QRect(0, 0, 400, 300), QRectF(-1875, -1875, 7500, 5625), QRect(16, 16, 4, 4),
         QRect(0, 0, 469, 469)},
        {"panned 3 px further", QRect(0, 0, 400, 300), QRectF(-1878, -1875, 7500, 5625), QRect(16, 16, 4, 4),
         QRect(-3, 0, 469, 469)},
        {"panned 60 px further", QRect(0, 0, 400, 300), QRectF(-1935, -1875, 7500, 5625), QRect(16, 16, 4, 4),
         QRect(-60, 0, 469, 469)},
        {"panned past the next block", QRect(0, 0, 400, 300), QRectF(-2110, -1875, 7500, 5625), QRect(18, 16, 4, 4),
         QRect(-1, 0, 469, 469)},
        {"letterboxed, cut at the widget", QRect(0, 0, 400, 300), QRectF(-66.5, 0, 533, 300), QRect(6, 0, 52, 48),
         QRect(-17, 0, 434, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRect source;
        QRect target;
        ASSERT_TRUE(VideoPlayGeometry::ZoomedSource(c.visible, c.picture, QSize(64, 48), source, target));
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(target, c.target);
        // Whatever the rounding, the target must cover all of the picture that is visible.
        EXPECT_TRUE(target.contains(c.visible & c.picture.toAlignedRect()));
    }
    QRect source;
    QRect target;
    // An empty visible rectangle or a zero frame size gives false instead of a rectangle.
    EXPECT_FALSE(VideoPlayGeometry::ZoomedSource(QRect(), QRectF(0, 0, 400, 300), QSize(64, 48), source, target));
    EXPECT_FALSE(
        VideoPlayGeometry::ZoomedSource(QRect(0, 0, 400, 300), QRectF(0, 0, 400, 300), QSize(0, 0), source, target));
}

// Index 0 leaves smart PTZ on, 1 leaves 3D positioning on, 2 leaves digital zoom on, 3 turns all
// three off, and 4 and -1 turn none off.
TEST(VideoPlayGeometry, ExitOtherModesTable)
{
    const struct {
        int which;
        bool smart, digital, threeD;
    } cases[] = {
        {0, false, true, true}, {1, true, true, false},   {2, true, false, true},
        {3, true, true, true},  {4, false, false, false}, {-1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        const G::ModesOff off = G::ExitModes(c.which);
        EXPECT_EQ(off.smartPtz, c.smart);
        EXPECT_EQ(off.digitalZoom, c.digital);
        EXPECT_EQ(off.positioning3D, c.threeD);
    }
}

// -1 stands for no resize and is always due; otherwise the move signal is due only once more than
// 1000 has passed, so 6000 after 5000 is still held and 6001 is due.
TEST(VideoPlayGeometry, MoveSignalHeldBackForASecondAfterAResize)
{
    EXPECT_TRUE(G::MoveSignalDue(-1, 0));
    EXPECT_FALSE(G::MoveSignalDue(5000, 5000));
    EXPECT_FALSE(G::MoveSignalDue(5000, 6000));
    EXPECT_TRUE(G::MoveSignalDue(5000, 6001));
}

}  // namespace
