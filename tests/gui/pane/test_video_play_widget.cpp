// The frame painting widget: conversion against the fixed-point BT.601 formula, frames it must
// skip, layout and digital zoom, the motion grid, and frames of a played stand-in camera.

#include "gui/pane/video_play_widget.h"

#include "api/api_service.h"
#include "mc/device/mc_device.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "support/vym_gui_env.h"
#include "support/vym_picture.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Expected 8-bit colour channels, as produced by Reference and compared against grabbed pixels by
// Near.
struct Rgb {
    int r;
    int g;
    int b;
};

// The fixed-point formula the picture must match: 16.16 coefficients, clipped to 0-255.
Rgb Reference(int y, int u, int v)
{
    // The luma term is shared by all three channels; 76309 is about 1.164 in 16.16, so y 16 gives
    // 0 and y 126 gives 110 * 76309 >> 16 = 128.
    const int luma = (y - 16) * 76309;
    // Drops the 16 fraction bits and clamps into 0-255, so over- and under-range sums saturate
    // rather than wrap.
    auto clip = [](int value) { return std::clamp(value >> 16, 0, 255); };
    // Red takes V only, green both, blue U only; for "clip red blue" (255, 255, 0) blue is (239 *
    // 76309 + 127 * 132201) >> 16 = 534, clamped to 255, while red is 73.
    return {clip(luma + (v - 128) * 104597), clip(luma - (u - 128) * 25675 - (v - 128) * 53279),
            clip(luma + (u - 128) * 132201)};
}

// Each channel may differ by up to the tolerance (default 2), so a converter that rounds a step or
// two differently still passes.
bool Near(QRgb pixel, const Rgb& want, int tolerance = 2)
{
    return std::abs(qRed(pixel) - want.r) <= tolerance && std::abs(qGreen(pixel) - want.g) <= tolerance &&
           std::abs(qBlue(pixel) - want.b) <= tolerance;
}

// Formats a pixel as "r,g,b" for failure messages only.
std::string Describe(QRgb pixel)
{
    return std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) + "," + std::to_string(qBlue(pixel));
}

// A packed I420 frame of one colour; planes as the service packs them (width / 2 chroma a row).
VideoData Flat(int width, int height, int y, int u, int v)
{
    // nValid marks the record as holding a frame; the planes are filled only for positive sizes.
    VideoData frame;
    frame.nValid = 1;
    frame.nWidth = width;
    frame.nHeight = height;
    // Zero or negative sizes leave all three planes empty, which the skip test relies on.
    if (width > 0 && height > 0) {
        frame.oY = QByteArray(width * height, static_cast<char>(y));
        // Chroma uses integer halves, so a 7 x 5 frame gets 3 * 2 = 6 bytes per chroma plane and a
        // 1 x 1 frame gets none.
        frame.oU = QByteArray((width / 2) * (height / 2), static_cast<char>(u));
        frame.oV = QByteArray((width / 2) * (height / 2), static_cast<char>(v));
    }
    return frame;
}

// Left half black, right half white.
VideoData Halves(int width, int height)
{
    // Starts as a flat black frame and then overwrites luma only, so chroma stays neutral.
    VideoData frame = Flat(width, height, 16, 128, 128);
    for (int row = 0; row < height; ++row) {
        // Overwrites columns width / 2 onward of each luma row; with width 64 that is columns 32
        // to 63.
        std::fill_n(frame.oY.data() + row * width + width / 2, width / 2, static_cast<char>(235));
    }
    return frame;
}

// Sends the event synchronously, so the widget has handled it before this returns; the global
// position is mapped from the widget point.
void Mouse(QWidget& widget, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget.mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A press, one move and a release. The move carries no button of its own but the held button in
// its mask, and the release clears the mask, as Qt reports real drags.
void Drag(QWidget& widget, QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(widget, QEvent::MouseButtonPress, from, button, button);
    Mouse(widget, QEvent::MouseMove, to, Qt::NoButton, button);
    Mouse(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// The delta goes into angleDelta's vertical component; the tests use 120 per notch, negative to
// zoom in and positive to zoom out.
void Wheel(QWidget& widget, QPointF pos, int delta)
{
    QWheelEvent event(pos, widget.mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

class VideoPlayWidgetTest : public GuiTest
{
protected:
    // A widget whose handle has no play control: the service leaves its record as set.
    std::unique_ptr<VideoPlayWidget> MakeWidget(QSize size, int mode = 0)
    {
        // Each call builds a fresh widget, so zoom, grid and frame state never carry across
        // callers.
        auto widget = std::make_unique<VideoPlayWidget>();
        widget->resize(size);
        // winId forces a native window, giving the widget the handle that Handle() and the play
        // services use.
        widget->winId();
        // Mode 0 stretches the picture over the widget; mode 1 keeps the frame's ratio, as the
        // layout test shows.
        EXPECT_EQ(widget->SetDisplayMode(mode), 0);
        EXPECT_EQ(widget->StartRender(), 0);
        return widget;
    }

    // Hands the frame over, lets the widget take it as a tick would, then paints it through a
    // grab.
    static QImage Take(VideoPlayWidget& widget, const VideoData& frame)
    {
        EXPECT_EQ(widget.SetVideoData(frame), 0);
        widget.updateVideo();
        return Grab(widget);
    }

    static QImage Grab(VideoPlayWidget& widget)
    {
        // grab() runs the widget's paint into a pixmap; converting to RGB32 makes pixel()
        // comparable with qRgb values.
        return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

}  // namespace

TEST_F(VideoPlayWidgetTest, FlatFramesMatchTheFixedPointFormula)
{
    const struct {
        const char* name;
        int y, u, v;
    } cases[] = {
        {"black", 16, 128, 128},      {"white", 235, 128, 128},       {"grey", 126, 128, 128},
        {"red", 81, 90, 240},         {"green", 145, 54, 34},         {"blue", 41, 240, 110},
        {"yellow", 210, 16, 146},     {"cyan", 170, 166, 16},         {"magenta", 106, 202, 222},
        {"below black", 0, 128, 128}, {"above white", 255, 128, 128}, {"all zero", 0, 0, 0},
        {"all full", 255, 255, 255},  {"clip red blue", 255, 255, 0}, {"clip green", 0, 0, 255},
    };
    auto widget = MakeWidget(QSize(64, 48));
    // One widget serves every case, so each new frame must fully replace the previous picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A 32 x 24 frame in a 64 x 48 stretched widget, so each frame pixel covers 2 x 2 widget
        // pixels.
        const QImage picture = Take(*widget, Flat(32, 24, c.y, c.u, c.v));
        const Rgb want = Reference(c.y, c.u, c.v);
        int wrong = 0;
        QRgb first = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Counts every mismatch but keeps only the first wrong pixel for the message.
                if (!Near(picture.pixel(x, y), want) && wrong++ == 0) {
                    first = picture.pixel(x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "first wrong pixel " << Describe(first) << ", want " << want.r << "," << want.g << ","
                            << want.b;
    }
}

TEST_F(VideoPlayWidgetTest, FramesThatCannotBeShownAreSkippedAndTheLastPictureStays)
{
    const Rgb red = Reference(81, 90, 240);
    const Rgb blue = Reference(41, 240, 110);
    // Luma one byte short of 16 * 8 = 128.
    VideoData shortY = Flat(16, 8, 41, 240, 110);
    shortY.oY.chop(1);
    // U one byte short of 8 * 4 = 32.
    VideoData shortU = Flat(16, 8, 41, 240, 110);
    shortU.oU.chop(1);
    VideoData shortV = Flat(16, 8, 41, 240, 110);
    shortV.oV = QByteArray();
    // Claims 100000 x 100000 while the planes keep their 16 x 8 sizes; the product 10^10 does not
    // fit in 32 bits.
    VideoData huge = Flat(16, 8, 41, 240, 110);
    huge.nWidth = 100000;
    huge.nHeight = 100000;
    VideoData negative = Flat(16, 8, 41, 240, 110);
    negative.nWidth = -16;
    const struct {
        const char* name;
        VideoData frame;
        bool shown;
        QSize size;  // the frame size afterwards
    } cases[] = {
        {"odd 7 x 5", Flat(7, 5, 41, 240, 110), true, QSize(7, 5)},
        {"odd 9 x 2", Flat(9, 2, 41, 240, 110), true, QSize(9, 2)},
        {"1 x 1", Flat(1, 1, 41, 240, 110), false, QSize(16, 8)},
        {"one column", Flat(1, 8, 41, 240, 110), false, QSize(16, 8)},
        {"one row", Flat(16, 1, 41, 240, 110), false, QSize(16, 8)},
        {"short luma", shortY, false, QSize(16, 8)},
        {"short U", shortU, false, QSize(16, 8)},
        {"no V", shortV, false, QSize(16, 8)},
        {"zero size", Flat(0, 0, 41, 240, 110), false, QSize(16, 8)},
        {"negative width", negative, false, QSize(16, 8)},
        {"sizes past 32 bits", huge, false, QSize(16, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh widget for each case, so the red frame below is always the last picture shown.
        auto widget = MakeWidget(QSize(160, 120));
        // A valid red frame first, so a skipped frame must leave red on screen and a shown one
        // turns it blue.
        ASSERT_TRUE(Near(Take(*widget, Flat(16, 8, 81, 90, 240)).pixel(4, 4), red));
        widget->SetCaption(QStringLiteral("Camera: offline"));
        const QImage picture = Take(*widget, c.frame);
        // A skipped frame leaves the frame size of the red 16 x 8 frame.
        EXPECT_EQ(widget->FrameSize(), c.size);
        // Neither a shown nor a skipped frame alters the caption text set before it.
        EXPECT_EQ(widget->GetCaption(), QStringLiteral("Camera: offline"));
        const QRgb corner = picture.pixel(4, 4);  // clear of the caption
        EXPECT_TRUE(Near(corner, c.shown ? blue : red)) << Describe(corner);
    }
}

TEST_F(VideoPlayWidgetTest, NothingIsLaidOutOrDrawnBeforeTheFirstFrame)
{
    // Keep-ratio mode, the one that needs a frame size to lay anything out.
    auto widget = MakeWidget(QSize(40, 30), 1);
    QSizeF displayed;
    QPointF offset;
    // Without a frame there is no size to lay out, so the layout reports failure.
    EXPECT_FALSE(widget->ComputeLayout(displayed, offset));
    widget->updateVideo();  // an empty record
    EXPECT_EQ(widget->FrameSize(), QSize(0, 0));
    EXPECT_TRUE(Grab(*widget).size() == QSize(40, 30));
    EXPECT_EQ(widget->ConversionTarget(), QSize(0, 0));
    // The grab above painted nothing from a frame, so nothing was converted or counted.
    EXPECT_EQ(widget->FramesPainted(), 0);
}

TEST_F(VideoPlayWidgetTest, AnUnpaintedWidgetTakesEachFrameButConvertsOnlyTheNewestWhenPainted)
{
    auto widget = MakeWidget(QSize(80, 60));
    widget->SetCaption(QStringLiteral("Gate"));
    for (const int y : {41, 81, 145}) {
        // Each frame replaces the one before without a paint in between.
        widget->SetVideoData(Flat(32, 24, y, 128, 128));
        widget->updateVideo();
    }
    EXPECT_EQ(widget->FrameSize(), QSize(32, 24));
    // Taking a frame hides the caption label even before anything is painted.
    EXPECT_TRUE(widget->findChild<QLabel*>()->isHidden());
    EXPECT_EQ(widget->ConversionTarget(), QSize(0, 0));
    EXPECT_EQ(widget->FramesPainted(), 0);
    // The first two frames were replaced before any paint; these are the two frames counted as
    // unshown.
    EXPECT_EQ(widget->FramesUnshown(), 2);

    // The first paint converts only the newest frame, luma 145, at the widget's size.
    EXPECT_TRUE(Near(Grab(*widget).pixel(40, 30), Reference(145, 128, 128)));
    EXPECT_EQ(widget->ConversionTarget(), QSize(80, 60));
    EXPECT_EQ(widget->FramesPainted(), 1);
    Grab(*widget);
    // A second paint of the same frame does not raise the painted count.
    EXPECT_EQ(widget->FramesPainted(), 1);  // a frame counts once
}

TEST_F(VideoPlayWidgetTest, KeepRatioLayoutFollowsTheWidgetsShape)
{
    const struct {
        const char* name;
        int mode;
        QSize widget;
        QSizeF displayed;
        QPointF offset;
    } cases[] = {
        {"landscape widget", 1, QSize(400, 300), QSizeF(533, 300), QPointF(-66.5, 0)},
        {"portrait widget", 1, QSize(300, 400), QSizeF(300, 168), QPointF(0, 116)},
        {"stretched", 0, QSize(400, 300), QSizeF(400, 300), QPointF(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto widget = MakeWidget(c.widget, c.mode);
        const QImage picture = Take(*widget, Flat(1920, 1080, 126, 128, 128));
        QSizeF displayed;
        QPointF offset;
        ASSERT_TRUE(widget->ComputeLayout(displayed, offset));
        EXPECT_EQ(displayed, c.displayed);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(widget->PictureOffset(), c.offset);
        // Only the part inside the widget is converted.
        EXPECT_EQ(widget->ConversionTarget(),
                  QRectF(c.offset, c.displayed).toAlignedRect().intersected(widget->rect()).size());
        const QRgb middle = picture.pixel(c.widget.width() / 2, c.widget.height() / 2);
        EXPECT_TRUE(Near(middle, Reference(126, 128, 128))) << Describe(middle);
    }
}

TEST_F(VideoPlayWidgetTest, ASelectionZoomsByTheSmallerRatioAndTheWheelKeepsThePointUnderTheCursor)
{
    auto widget = MakeWidget(QSize(400, 300));
    // A flat grey frame in a 400 x 300 widget, stretched (mode 0).
    Take(*widget, Flat(64, 48, 126, 128, 128));
    widget->SetDigitalZoom(1);

    // A click without dragging zooms nothing.
    Drag(*widget, QPointF(50, 50), QPointF(50, 50));
    // A press and release on one point form an empty selection, which leaves zoom at 1.
    EXPECT_EQ(widget->Zoom(), 1.0F);
    EXPECT_FALSE(widget->IsZoomed());

    Drag(*widget, QPointF(100, 100), QPointF(200, 150));
    // The 100 x 50 selection gives ratios 400 / 100 = 4 and 300 / 50 = 6; the smaller, 4, keeps
    // the whole selection visible.
    EXPECT_FLOAT_EQ(widget->Zoom(), 4.0F);
    EXPECT_TRUE(widget->IsZoomed());
    // The pan is the selection's top-left scaled by the zoom: 100 * 4 = 400 on both axes.
    EXPECT_EQ(widget->PanPos(), QPointF(400, 400));

    // The wheel: the picture point under the cursor stays there.
    const QPointF cursor(120, 90);
    // The picture point under the cursor in unzoomed widget units: (400 + 120, 400 + 90) / 4 =
    // (130, 122.5).
    const QPointF before = (widget->PanPos() + cursor) / widget->Zoom();
    Wheel(*widget, cursor, -120);
    // One notch in from zoom 4 gives 4.07.
    EXPECT_FLOAT_EQ(widget->Zoom(), 4.07F);
    const QPointF after = (widget->PanPos() + cursor) / widget->Zoom();
    EXPECT_NEAR(after.x(), before.x(), 0.01);
    EXPECT_NEAR(after.y(), before.y(), 0.01);

    // Limits: never past 20.0 in, never below 1.0 out.
    for (int i = 0; i < 400; ++i) {
        Wheel(*widget, cursor, -120);
    }
    EXPECT_FLOAT_EQ(widget->Zoom(), 20.0F);
    for (int i = 0; i < 400; ++i) {
        Wheel(*widget, cursor, 120);
    }
    EXPECT_FLOAT_EQ(widget->Zoom(), 1.0F);
    // At zoom 1 the pan is back at the origin.
    EXPECT_EQ(widget->PanPos(), QPointF(0, 0));

    // Leaving digital zoom resets zoom and pan.
    Wheel(*widget, cursor, -120);
    widget->SetDigitalZoom(0);
    EXPECT_EQ(widget->Zoom(), 1.0F);
    EXPECT_EQ(widget->PanPos(), QPointF(0, 0));
    EXPECT_FALSE(widget->IsZoomed());
}

TEST_F(VideoPlayWidgetTest, ASelectionInALetterboxBandLeavesThePanInsideThePicture)
{
    auto widget = MakeWidget(QSize(300, 400), 1);  // a 16:9 picture 300 x 168 at y 116
    Take(*widget, Flat(1920, 1080, 126, 128, 128));
    widget->SetDigitalZoom(1);
    // The selection starts in the band above the picture, which begins at y 116.
    Drag(*widget, QPointF(10, 20), QPointF(85, 120));
    ASSERT_TRUE(widget->IsZoomed());
    // The pan must not reach left of or above the picture.
    EXPECT_GE(widget->PanPos().x(), 0);
    EXPECT_GE(widget->PanPos().y(), 0);
}

TEST_F(VideoPlayWidgetTest, AtZoomTwentyOnlyTheVisiblePartIsConvertedAtTheWidgetsSize)
{
    auto widget = MakeWidget(QSize(1920, 1080));
    Take(*widget, Flat(720, 576, 126, 128, 128));
    widget->SetDigitalZoom(1);
    for (int i = 0; i < 400; ++i) {
        // 400 notches, more than enough to reach the zoom limit.
        Wheel(*widget, QPointF(960, 540), -120);
    }
    ASSERT_FLOAT_EQ(widget->Zoom(), 20.0F);
    const QImage picture = Grab(*widget);
    // The widget's area, rounded out to whole 2 x 2 frame blocks (a frame pixel is 53.3 x 37.5 here).
    const QSize target = widget->ConversionTarget();
    EXPECT_GE(target.width(), 1920);
    EXPECT_GE(target.height(), 1080);
    // The upper bound allows four frame pixels of widget size on each axis: 4 * 1920 * 20 / 720 =
    // 213 and 4 * 1080 * 20 / 576 = 150.
    EXPECT_LE(target.width(), 1920 + 4 * 1920 * 20 / 720);
    EXPECT_LE(target.height(), 1080 + 4 * 1080 * 20 / 576);
    // The bottom-right pixel is still painted, so the converted part reaches the widget's edge.
    EXPECT_TRUE(Near(picture.pixel(1919, 1079), Reference(126, 128, 128)));
}

TEST_F(VideoPlayWidgetTest, AtHighZoomEverySmallPanMovesThePictureByItsOwnAmount)
{
    // Columns alternately dark and light: at zoom 18.75 each frame column is about 117 px wide.
    auto widget = MakeWidget(QSize(400, 300));
    // Even frame columns stay black (16); odd columns are set to white (235) below.
    VideoData columns = Flat(64, 48, 16, 128, 128);
    for (int row = 0; row < 48; ++row) {
        for (int column = 1; column < 64; column += 2) {
            columns.oY[row * 64 + column] = static_cast<char>(235);
        }
    }
    Take(*widget, columns);
    widget->SetDigitalZoom(1);
    // The 21 x 16 selection gives ratios 19.05 and 18.75; the smaller is used.
    Drag(*widget, QPointF(100, 100), QPointF(121, 116));
    ASSERT_FLOAT_EQ(widget->Zoom(), 18.75F);

    // The shift of the middle row that best lays `after` over `before`.
    auto shiftOf = [](const QImage& before, const QImage& after) {
        // Tries shifts of -60 to 60 over x 80-319 of row 150, so x + shift stays within 20-379,
        // inside the 400-wide picture.
        int best = 0;
        qint64 bestCost = -1;
        for (int shift = -60; shift <= 60; ++shift) {
            qint64 cost = 0;
            for (int x = 80; x < 320; ++x) {
                cost += std::abs(qGreen(after.pixel(x, 150)) - qGreen(before.pixel(x + shift, 150)));
            }
            // Strict less-than keeps the first of equally good shifts.
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = shift;
            }
        }
        return best;
    };
    QImage before = Grab(*widget);
    for (const int pan : {3, 10, 25, 40}) {
        SCOPED_TRACE(pan);
        const qreal panBefore = widget->PanPos().x();
        // Dragging left by `pan` pixels moves the view right by the same amount.
        Drag(*widget, QPointF(200, 150), QPointF(200 - pan, 150));
        // The pan must grow by exactly the dragged distance, with no rounding to frame pixels.
        ASSERT_DOUBLE_EQ(widget->PanPos().x() - panBefore, pan);
        const QImage after = Grab(*widget);
        // The picture content must move by the pan, give or take a pixel, at every step, small
        // ones included.
        EXPECT_NEAR(shiftOf(before, after), pan, 1);
        before = after;
    }
    // And it lies where the exact mapping puts it: the middle of a frame column shows that column.
    const double columnWidth = 400.0 * 18.75 / 64.0;
    // The frame column under the widget's middle, x 200, found from the pan.
    const int column = static_cast<int>((widget->PanPos().x() + 200) / columnWidth);
    const int middle = static_cast<int>((column + 0.5) * columnWidth - widget->PanPos().x());
    const QRgb shown = before.pixel(middle, 150);
    // The wider tolerance allows for blending where a scaled column meets its neighbour.
    EXPECT_TRUE(Near(shown, Reference(column % 2 == 1 ? 235 : 16, 128, 128), 12)) << column << " " << Describe(shown);
}

TEST_F(VideoPlayWidgetTest, WithoutANewFrameAResizeAndAPanConvertTheHeldFrameAgain)
{
    auto widget = MakeWidget(QSize(200, 100));
    // Stretched over 200 x 100, the left half is black and the right half white.
    QImage picture = Take(*widget, Halves(64, 32));
    EXPECT_TRUE(Near(picture.pixel(10, 50), Reference(16, 128, 128)));
    EXPECT_TRUE(Near(picture.pixel(190, 50), Reference(235, 128, 128)));
    EXPECT_EQ(widget->FramesPainted(), 1);

    widget->resize(300, 150);
    picture = Grab(*widget);
    // A resize without a new frame converts the held frame again at the new size.
    EXPECT_EQ(widget->ConversionTarget(), QSize(300, 150));
    EXPECT_TRUE(Near(picture.pixel(290, 140), Reference(235, 128, 128)));

    // Zoomed into the left half, then panned all the way right: white only.
    widget->SetDigitalZoom(1);
    // The 150 x 75 selection gives ratios 300 / 150 = 2 and 150 / 75 = 2.
    Drag(*widget, QPointF(0, 0), QPointF(150, 75));
    ASSERT_FLOAT_EQ(widget->Zoom(), 2.0F);
    picture = Grab(*widget);
    // The widget's middle shows picture point 75 of 300, inside the black left half.
    EXPECT_TRUE(Near(picture.pixel(150, 75), Reference(16, 128, 128)));
    // A 305-pixel drag asks for more than the pan allows, 300 * 2 - 300 = 300.
    Drag(*widget, QPointF(295, 75), QPointF(-10, 75));
    EXPECT_EQ(widget->PanPos(), QPointF(300, 0));
    picture = Grab(*widget);
    EXPECT_TRUE(Near(picture.pixel(5, 75), Reference(235, 128, 128)));
    EXPECT_TRUE(Near(picture.pixel(295, 75), Reference(235, 128, 128)));
    // Resize and pans repainted the held frame; no new frame was counted.
    EXPECT_EQ(widget->FramesPainted(), 1);  // the same frame, painted again
}

TEST_F(VideoPlayWidgetTest, GridDragsSpreadThePressedCellsStateAndOnlyALeftPressToggles)
{
    // 220 x 180 in cells of 10 gives 22 columns and 18 rows, the strides used below.
    auto widget = MakeWidget(QSize(220, 180));  // cells of 10 x 10
    widget->SetMotionDetect(1);
    Grab(*widget);
    QSignalSpy macro(widget.get(), &VideoPlayWidget::setMotionDetectMacro);
    auto grid = [&widget] {
        // One short per cell in row-major order, kGridColumns per row.
        std::vector<short> cells(VideoPlayWidget::kGridRows * VideoPlayWidget::kGridColumns);
        EXPECT_EQ(widget->GetMotionGrid(cells.data()), 0);
        return cells;
    };
    // True only when the given rectangle is fully set and no cell outside it is set.
    auto marked = [&grid](int row0, int col0, int row1, int col1) {
        const std::vector<short> cells = grid();
        int count = 0;
        int inside = 0;
        for (int row = 0; row < VideoPlayWidget::kGridRows; ++row) {
            for (int col = 0; col < VideoPlayWidget::kGridColumns; ++col) {
                const short cell = cells[static_cast<size_t>(row * VideoPlayWidget::kGridColumns + col)];
                count += cell;
                inside += (row >= row0 && row <= row1 && col >= col0 && col <= col1) ? cell : 0;
            }
        }
        return count == inside && inside == (row1 - row0 + 1) * (col1 - col0 + 1);
    };

    // The press lands in unset cell (1, 1), so every cell the drag covers is set.
    Drag(*widget, QPointF(15, 15), QPointF(45, 35));  // cells (1, 1) to (3, 4)
    EXPECT_TRUE(marked(1, 1, 3, 4));
    // The press lands in set cell (3, 4), so the drag spreads the cleared state over rows 2-3,
    // columns 3-4.
    Drag(*widget, QPointF(45, 35), QPointF(35, 25));  // from a marked cell: clears (2, 3) to (3, 4)
    const std::vector<short> cells = grid();
    EXPECT_EQ(cells[2 * 22 + 3], 0);
    EXPECT_EQ(cells[3 * 22 + 4], 0);
    EXPECT_EQ(cells[1 * 22 + 1], 1);
    EXPECT_EQ(cells[3 * 22 + 2], 1);

    // A release outside the grid changes nothing but is still reported; other buttons toggle nothing.
    const std::vector<short> before = grid();
    // The press toggles cell (10, 10); the release at (500, 500) is outside the grid and changes
    // nothing more.
    Drag(*widget, QPointF(105, 105), QPointF(500, 500));
    // The same cells with the right button: no press toggle and no change from the drag.
    Drag(*widget, QPointF(105, 105), QPointF(125, 125), Qt::RightButton);
    EXPECT_EQ(grid()[10 * 22 + 10], 1);  // the outside drag's press toggled its cell only
    std::vector<short> expected = before;
    expected[10 * 22 + 10] = 1;
    EXPECT_EQ(grid(), expected);
    // Four drags so far, each reported once, the right-button drag included.
    EXPECT_EQ(macro.count(), 4);

    // Copying in and out; null pointers copy nothing.
    std::vector<short> all(VideoPlayWidget::kGridRows * VideoPlayWidget::kGridColumns, 1);
    EXPECT_EQ(widget->SetMotionGrid(all.data()), 0);
    EXPECT_TRUE(marked(0, 0, 17, 21));
    // A null pointer is refused with 2 and copies nothing.
    EXPECT_EQ(widget->SetMotionGrid(nullptr), 2);
    EXPECT_EQ(widget->GetMotionGrid(nullptr), 2);
}

TEST_F(VideoPlayWidgetTest, ThreeDRectangleReportsPressAndReleasePoints)
{
    auto widget = MakeWidget(QSize(200, 100));
    widget->Set3DZoom(1);
    QSignalSpy zoom3d(widget.get(), &VideoPlayWidget::do3DZoomSignal);
    // The press is left of the widget, the release right of it.
    Drag(*widget, QPointF(-20, 10), QPointF(250, 60));
    ASSERT_EQ(zoom3d.count(), 1);
    EXPECT_EQ(zoom3d.at(0).at(0).toPoint(), QPoint(0, 10));  // clamped into the widget by the move
    EXPECT_EQ(zoom3d.at(0).at(1).toPoint(), QPoint(250, 60));
}

TEST_F(VideoPlayWidgetTest, StoppingPaintsBlackInTheLastLayoutAndStartingAgainWaitsForAFrame)
{
    auto widget = MakeWidget(QSize(300, 400), 1);
    // A white 16:9 frame, letterboxed at 300 x 168 from y 116.
    Take(*widget, Flat(1920, 1080, 235, 128, 128));
    EXPECT_EQ(widget->StopRender(), 0);
    EXPECT_FALSE(widget->IsRendering());
    QImage picture = Grab(*widget);
    // Stopping keeps the held frame's size.
    EXPECT_EQ(widget->FrameSize(), QSize(1920, 1080));
    // The middle lies inside the picture area, yet stopping paints it black.
    EXPECT_EQ(picture.pixel(150, 200), qRgb(0, 0, 0));
    // A tick while stopped must not take a frame.
    widget->updateVideo();  // a tick while stopped takes nothing
    EXPECT_EQ(widget->StartRender(), 0);
    picture = Grab(*widget);
    // Restarting does not bring the held frame back; the picture stays black until a new frame
    // comes.
    EXPECT_EQ(picture.pixel(150, 200), qRgb(0, 0, 0));
}

TEST_F(VideoPlayWidgetTest, ThePictureCoversTheWidgetSoANewFrameRepaintsNoAncestor)
{
    // A white host: whatever the widget leaves unpainted would show white.
    QWidget host;
    // The host fills its background white, so any pixel the widget leaves unpainted shows white.
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Qt::white);
    host.setPalette(palette);
    host.resize(300, 400);
    auto* widget = new VideoPlayWidget(&host);
    widget->resize(300, 400);
    widget->SetDisplayMode(1);  // a 16:9 picture 300 x 168 at y 116
    widget->StartRender();
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const Rgb grey = Reference(126, 128, 128);
    for (const bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "letterboxed frame" : "before the first frame");
        if (frame) {
            widget->SetVideoData(Flat(1920, 1080, 126, 128, 128));
            widget->updateVideo();
        }
        const QImage picture = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Top band, bottom band, the row just above the picture (115) and the first row below it
        // (116 + 168 = 284).
        for (const QPoint band : {QPoint(150, 10), QPoint(150, 390), QPoint(0, 115), QPoint(299, 284)}) {
            EXPECT_EQ(picture.pixel(band), qRgb(0, 0, 0)) << band.x() << "," << band.y();
        }
        // The middle is grey only once a frame has been shown.
        EXPECT_EQ(Near(picture.pixel(150, 200), grey), frame);
    }

    // Only the widget paints a new frame: the panes' frames and backgrounds beneath it stay.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override
        {
            // Counts the host's paint events without consuming any.
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    host.installEventFilter(&counter);
    const qint64 painted = widget->FramesPainted();
    widget->SetVideoData(Flat(1920, 1080, 41, 240, 110));
    widget->updateVideo();
    // repaint() paints synchronously, so the counts below are final.
    widget->repaint();
    EXPECT_EQ(widget->FramesPainted(), painted + 1);
    // The widget covers its own area, so its new frame reaches no ancestor's paint.
    EXPECT_EQ(counter.paints, 0);
}

TEST_F(VideoPlayWidgetTest, FramesOfTheSameSizesReuseOneScalingContext)
{
    // Odd sizes too: swscale rewrites the flags of a context for an odd target width.
    for (const QSize size : {QSize(200, 100), QSize(201, 125), QSize(75, 33)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        auto widget = MakeWidget(size);
        for (const int y : {41, 81, 145}) {
            // The bottom-right pixel checks that the last column and row of the odd-sized picture
            // are converted.
            EXPECT_TRUE(Near(Take(*widget, Flat(704, 576, y, 128, 128)).pixel(size.width() - 1, size.height() - 1),
                             Reference(y, 128, 128)));
        }
        // Three frames of one size into one widget size share a single scaling context.
        EXPECT_EQ(widget->ScalingContextsMade(), 1);
        widget->resize(size + QSize(1, 1));
        Take(*widget, Flat(704, 576, 41, 128, 128));
        // A widget one pixel larger needs a second context.
        EXPECT_EQ(widget->ScalingContextsMade(), 2);
    }
}

TEST_F(VideoPlayWidgetTest, OneSharedTickFeedsEveryRenderingWidgetAndSleepsWhenNoneRenders)
{
    std::vector<std::unique_ptr<VideoPlayWidget>> widgets;
    for (int i = 0; i < 3; ++i) {
        widgets.push_back(MakeWidget(QSize(40, 30)));
        // Frame widths 16, 18 and 20 show which widget took its frame.
        widgets.back()->SetVideoData(Flat(16 + 2 * i, 8, 126, 128, 128));
    }
    widgets[1]->StopRender();
    widgets[1]->SetVideoData(Flat(18, 8, 126, 128, 128));
    // One timer shared by every widget, fetched through a static accessor.
    QTimer* tick = VideoPlayWidget::TickTimer();
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isActive());
    // Fires the tick directly instead of waiting for the interval.
    ASSERT_TRUE(QMetaObject::invokeMethod(tick, "timeout"));
    EXPECT_EQ(widgets[0]->FrameSize(), QSize(16, 8));
    EXPECT_EQ(widgets[1]->FrameSize(), QSize(0, 0));  // stopped: takes nothing
    EXPECT_EQ(widgets[2]->FrameSize(), QSize(20, 8));

    // Destroying widget 2 must remove it from the tick before anything fires again.
    widgets[2].reset();  // a destroyed widget leaves the tick
    widgets[0]->StopRender();
    // With widget 1 stopped, widget 2 destroyed and widget 0 stopped, none renders and the timer
    // stops.
    EXPECT_FALSE(tick->isActive());
    widgets[1]->StartRender();
    EXPECT_TRUE(tick->isActive());
    ASSERT_TRUE(QMetaObject::invokeMethod(tick, "timeout"));
    // The record set while widget 1 was stopped is taken on the first tick after it starts again.
    EXPECT_EQ(widgets[1]->FrameSize(), QSize(18, 8));
    widgets[1]->StopRender();
    EXPECT_FALSE(tick->isActive());
}

namespace {

// The mean of red minus green and blue minus green over the unclipped pixels: the hue of a
// picture whose chroma is flat, whatever its brightness.
QPointF ChromaOffsets(const QImage& picture)
{
    double redGreen = 0;
    double blueGreen = 0;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Skips pixels with red or blue of 5 or less and green of 250 or more, whose
            // differences clipping would distort.
            if (qRed(pixel) > 5 && qBlue(pixel) > 5 && qGreen(pixel) < 250) {
                redGreen += qRed(pixel) - qGreen(pixel);
                blueGreen += qBlue(pixel) - qGreen(pixel);
                ++count;
            }
        }
    }
    // 999 marks a picture with no usable pixel, far from any real offset.
    return count == 0 ? QPointF(999, 999) : QPointF(redGreen / count, blueGreen / count);
}

}  // namespace

// A pane whose queue filled up (a burst of frames while the program was busy): live play paints the
// newest frame within two fetches and then keeps up; a recording still shows every frame in order.
TEST_F(VideoPlayWidgetTest, ALivePaneThatFellBehindCatchesUpWhileARecordingShowsEveryFrame)
{
    // Lumas 18 apart, so with Near's tolerance of 2 a pixel matches at most one of them.
    const int lumas[CPlayCtrl::kMaxQueuedFrames] = {30, 48, 66, 84, 102, 120, 138, 156, 174, 192};
    struct Case {
        int playType;
        bool live;
    };
    // Live and sequence play catch up; remote records and files show every frame.
    for (const Case c : {Case{MURV_PLAY_LIVE, true}, Case{MURV_PLAY_SEQUENCE, true},
                         Case{MURV_PLAY_REMOTE_RECORD, false}, Case{MURV_PLAY_FILE, false}}) {
        SCOPED_TRACE(c.playType);
        auto widget = MakeWidget(QSize(40, 30));
        // The play control for this widget's handle; the handle exists because MakeWidget called
        // winId.
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(widget->Handle());
        ASSERT_NE(pane, nullptr);
        pane->SetPlayStatus(c.playType);
        for (const int y : lumas) {
            pane->EnqueueVideoData(Flat(32, 24, y, 128, 128));
        }
        // The luma each fetch paints (-1 for a picture of no queued frame).
        std::vector<int> shown;
        // Live play is given only two fetches to reach the newest frame; recordings get one fetch
        // per queued frame.
        const int fetches = c.live ? 2 : CPlayCtrl::kMaxQueuedFrames;
        for (int fetch = 0; fetch < fetches; ++fetch) {
            widget->updateVideo();
            const QRgb pixel = Grab(*widget).pixel(20, 15);
            const auto* y = std::find_if(std::begin(lumas), std::end(lumas),
                                         [pixel](int luma) { return Near(pixel, Reference(luma, 128, 128)); });
            // -1 when the pixel matches no queued luma.
            shown.push_back(y == std::end(lumas) ? -1 : *y);
        }
        if (c.live) {
            EXPECT_EQ(shown.back(), lumas[9]);
            EXPECT_EQ(pane->QueuedFrameCount(), 0);
            // At least all but two frames were dropped as stale to catch up.
            EXPECT_GE(pane->StaleFrameCount(), CPlayCtrl::kMaxQueuedFrames - 2);
            // Caught up: a frame that arrives alone is the next one shown.
            pane->EnqueueVideoData(Flat(32, 24, 210, 128, 128));
            widget->updateVideo();
            EXPECT_TRUE(Near(Grab(*widget).pixel(20, 15), Reference(210, 128, 128)));
        } else {
            // Every queued frame shown once, in the order queued.
            EXPECT_EQ(shown, std::vector<int>(std::begin(lumas), std::end(lumas)));
            EXPECT_EQ(pane->StaleFrameCount(), 0);
        }
        EXPECT_EQ(pane->LostFrameCount(), 0);
        // Resets the play status and detaches the control, so the next case starts with a fresh
        // one.
        pane->SetPlayStatus(MURV_PLAY_IDLE);
        CPlayManager::GetInstance()->DetachPlayCtrl(widget->Handle());
    }
}

class LiveFramesTest : public VideoPlayWidgetTest
{
protected:
    void SetUp() override
    {
        VideoPlayWidgetTest::SetUp();
        // A fatal failure in the base SetUp skips the login and the channel.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(LoginAdmin(), 0);
        int group = -1;
        // Fills m_ullCamera with the new channel's id; group is an out parameter unused
        // afterwards.
        AddRecorderChannel("127.0.30.1", "Gate", m_ullCamera, group);
    }

    // Plays the camera into the widget's handle and hands one tick the frames of 200 ms.
    void PlayOneTick(VideoPlayWidget& widget)
    {
        // The widget's native handle is the window the service plays into.
        void* handle = widget.Handle();
        ASSERT_EQ(Service()->AvRealPlay(m_ullCamera, handle, 0), 0);
        // Advances VSIM by 200 ms; 1 is its success value.
        ASSERT_EQ(VSIM_Advance(200), 1);
        // The stand-in is idle once it has handed the frames over; the service's decoding may still run.
        ASSERT_TRUE(WaitUntil([&widget] {
            widget.updateVideo();
            return !widget.FrameSize().isEmpty();
        }));
    }

    // Stops what plays on the widget's handle and checks the service no longer plays there.
    void StopAndExpectIdle(VideoPlayWidget& widget)
    {
        EXPECT_EQ(Service()->AvStopPlay(widget.Handle()), 0);
        CPlayStatusBean status;
        // A play status of 0 means nothing plays on the handle.
        Service()->AvPlayGetStatus(widget.Handle(), status);
        EXPECT_EQ(status.m_nPlayStatus, 0);
    }

    // Channel id filled by SetUp, used by PlayOneTick.
    unsigned long long m_ullCamera = 0;
};

TEST_F(LiveFramesTest, APlayedCamerasFramesShowItsColourAndStoppingBlanksThem)
{
    auto widget = MakeWidget(QSize(352, 288));
    widget->SetCaption(QStringLiteral("Gate: connecting"));
    auto* caption = widget->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    // Before any frame the caption label is visible.
    EXPECT_FALSE(caption->isHidden());
    PlayOneTick(*widget);
    EXPECT_EQ(widget->FrameSize(), QSize(176, 144));
    // The first frame hides the caption.
    EXPECT_TRUE(caption->isHidden());

    // The stand-in paints its recorder's first channel with U 103 and V 121.
    const Rgb grey = Reference(128, 128, 128);
    const Rgb tinted = Reference(128, 103, 121);
    const QPointF offsets = ChromaOffsets(Grab(*widget));
    // Comparing against neutral grey at the same luma isolates the chroma tint from brightness.
    EXPECT_NEAR(offsets.x(), (tinted.r - tinted.g) - (grey.r - grey.g), 3);
    EXPECT_NEAR(offsets.y(), (tinted.b - tinted.g) - (grey.b - grey.g), 3);

    StopAndExpectIdle(*widget);
    // Stopping the service alone is not expected to blank the widget; StopRender does.
    EXPECT_EQ(widget->StopRender(), 0);
    EXPECT_TRUE(OneColour(Grab(*widget)));
    EXPECT_EQ(Grab(*widget).pixel(100, 100), qRgb(0, 0, 0));
}

TEST_F(LiveFramesTest, AFrameAboveTheOldFixedBufferConverts)
{
    // Makes VSIM deliver 4096 x 3200 frames for this channel.
    ASSERT_EQ(VSIM_SetFrameShape("nvr", 1, 0, 4096, 3200, -1), 1);
    auto widget = MakeWidget(QSize(410, 320));
    PlayOneTick(*widget);
    EXPECT_EQ(widget->FrameSize(), QSize(4096, 3200));
    EXPECT_FALSE(OneColour(Grab(*widget)));
    // The large frame is converted to the widget's 410 x 320, not to its own size.
    EXPECT_EQ(widget->ConversionTarget(), QSize(410, 320));
    StopAndExpectIdle(*widget);
}
