// The map view's arithmetic, by tables: the fit, the navigator rectangle and its drag clamp, the
// scroll values of a navigator drag, the item drag clamp.
#include "gui/emap/map_view_math.h"

#include <gtest/gtest.h>

using namespace MapViewMath;

TEST(EmapViewMath, FitZoomCountsStepsOfTwoPercentUntilThePictureFits)
{
    struct Case {
        double ratio;
        int first;
        int zoom;
    };
    const Case cases[] = {
        {0.5, 0, 400},
        {1.0, 0, 400},
        {1.5, 0, 379},
        {2.0, 0, 364},
        {3.0, 0, 344},
        // The reset button counts from 1: a picture that fits at full size gives 399.
        {1.0, 1, 399},
        {0.25, 1, 399},
        {2.0, 1, 364},
    };
    for (const Case& c : cases) {
        const Fit fit = ComputeFit(QSizeF(800.0 * c.ratio, 600.0), QSizeF(800.0, 600.0), c.first);
        EXPECT_EQ(fit.zoom, c.zoom) << c.ratio << " from " << c.first;
        // The picture's size at the fit zoom.
        EXPECT_NEAR(fit.width, 800.0 * c.ratio * ScaleForZoom(fit.zoom), 1e-6);
        EXPECT_NEAR(fit.height, 600.0 * ScaleForZoom(fit.zoom), 1e-6);
    }
    // The height's ratio wins when it is the larger one.
    EXPECT_EQ(ComputeFit(QSizeF(800, 1800), QSizeF(800, 600), 0).zoom, 344);
    // Eight times the view: below the slider's range, so the slider stops at 300.
    EXPECT_LT(ComputeFit(QSizeF(6400, 4800), QSizeF(800, 600), 0).zoom, kZoomMin);
}

TEST(EmapViewMath, ThumbnailKeepsTheAspectRatioInsideTheNavigator)
{
    struct Case {
        QSizeF picture;
        QSizeF thumb;
    };
    const Case cases[] = {
        {QSizeF(800, 600), QSizeF(280, 210)},
        {QSizeF(1600, 400), QSizeF(280, 70)},
        {QSizeF(300, 600), QSizeF(105, 210)},
        {QSizeF(0, 0), QSizeF(0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThumbnailSize(c.picture), c.thumb) << c.picture.width();
    }
}

TEST(EmapViewMath, NavigatorRectangleFollowsZoomAndScrollPosition)
{
    Fit fit;
    fit.zoom = 364;
    fit.width = 1600.0 / ScaleForZoom(436);
    fit.height = 1200.0 / ScaleForZoom(436);
    const QSizeF thumb(280, 210);
    const QSizeF view(800, 600);
    struct Case {
        double zoom;
        Bar h;
        Bar v;
        QRectF rect;
    };
    const double a = ScaleForZoom(400 - 364 + 400);  // at 400 the picture is twice the fit
    const double rw = 800 * 280 / (a * fit.width);
    const double rh = 600 * 210 / (a * fit.height);
    const Case cases[] = {
        // At or below the fit the whole thumbnail.
        {364, {0, 800, 400}, {0, 600, 300}, QRectF(0, 0, 280, 210)},
        {300, {0, 0, 0}, {0, 0, 0}, QRectF(0, 0, 280, 210)},
        // Above it a smaller rectangle placed by the bars.
        {400, {0, 800, 0}, {0, 600, 0}, QRectF(0, 0, rw, rh)},
        {400, {0, 800, 800}, {0, 600, 600}, QRectF(280 - rw, 210 - rh, rw, rh)},
        // A bar without range leaves its axis at the origin.
        {400, {5, 5, 5}, {0, 600, 300}, QRectF(0, (210 - rh) / 2, rw, rh)},
    };
    for (const Case& c : cases) {
        const QRectF rect = NavigatorRect(c.zoom, fit, view, thumb, c.h, c.v);
        EXPECT_NEAR(rect.x(), c.rect.x(), 1e-6) << c.zoom;
        EXPECT_NEAR(rect.y(), c.rect.y(), 1e-6) << c.zoom;
        EXPECT_NEAR(rect.width(), c.rect.width(), 1e-6) << c.zoom;
        EXPECT_NEAR(rect.height(), c.rect.height(), 1e-6) << c.zoom;
    }
    // A narrow thumbnail is centred in the 280 x 210 area.
    EXPECT_EQ(NavigatorRect(300, fit, view, QSizeF(105, 210), {}, {}), QRectF(87.5, 0, 105, 210));
}

TEST(EmapViewMath, NavigatorDragKeepsTheRectangleOverTheThumbnail)
{
    // Thumbnail 280 x 140, origin (0, 35).
    const QSizeF thumb(280, 140);
    struct Case {
        QRectF rect;
        QPointF delta;
        QPointF at;
    };
    const Case cases[] = {
        {QRectF(10, 45, 100, 50), QPointF(5, 5), QPointF(15, 50)},
        {QRectF(10, 45, 100, 50), QPointF(-50, 0), QPointF(0, 45)},
        {QRectF(10, 45, 100, 50), QPointF(500, 0), QPointF(180, 45)},
        {QRectF(10, 45, 100, 50), QPointF(0, -100), QPointF(10, 35)},
        {QRectF(10, 45, 100, 50), QPointF(0, 100), QPointF(10, 125)},
        // Wider than the thumbnail: the right edge wins, the left edge lies left of the origin.
        {QRectF(0, 35, 300, 140), QPointF(10, 0), QPointF(-20, 35)},
    };
    for (const Case& c : cases) {
        const QRectF moved = DragNavigatorRect(c.rect, c.delta, thumb);
        EXPECT_EQ(moved.topLeft(), c.at) << c.delta.x() << "," << c.delta.y();
        EXPECT_EQ(moved.size(), c.rect.size());
    }
}

TEST(EmapViewMath, NavigatorDragGivesScrollValues)
{
    struct Case {
        double pos, size, nav, thumb;
        int minimum, maximum;
        int value;
    };
    const Case cases[] = {
        {0, 100, 280, 280, 0, 900, 0},      {90, 100, 280, 280, 0, 900, 450},
        {180, 100, 280, 280, 0, 900, 900},  {50, 280, 280, 280, -40, 900, 0},  // as wide as the area: 0
        {0, 105, 280, 105, -40, 40, -40},    // as wide as a narrower thumbnail: the minimum
        {30, 60, 210, 150, -100, 100, -33},  // truncated towards zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollForNavigator(c.pos, c.size, c.nav, c.thumb, c.minimum, c.maximum), c.value) << c.pos;
    }
}

TEST(EmapViewMath, ItemDragIsKeptInsideThePicture)
{
    const QRectF scene(-400, -300, 800, 600);
    const QSizeF icon(32, 32);
    struct Case {
        QPointF pos;
        QPointF pointer;
        bool clamped;
        QPointF at;
    };
    const Case cases[] = {
        {QPointF(0, 0), QPointF(10, 10), false, QPointF()},
        {QPointF(380, 290), QPointF(30, 30), true, QPointF(368, 268)},     // beyond right and bottom
        {QPointF(380, -290), QPointF(30, -20), true, QPointF(368, -300)},  // right and top
        {QPointF(-390, -290), QPointF(-20, -20), true, QPointF(-400, -300)},
        {QPointF(-390, 290), QPointF(-20, 20), true, QPointF(-400, 268)},
        {QPointF(380, 10), QPointF(30, 5), true, QPointF(368, 15)},     // right: top at the pointer
        {QPointF(10, -295), QPointF(4, -10), true, QPointF(14, -300)},  // top
        {QPointF(-395, 10), QPointF(-10, 6), true, QPointF(-400, 16)},  // left
        {QPointF(10, 295), QPointF(4, 10), true, QPointF(14, 268)},     // bottom
        {QPointF(399.5, 0), QPointF(0.8, 0), false, QPointF()},         // position truncated first
    };
    for (const Case& c : cases) {
        QPointF at;
        EXPECT_EQ(ClampItemDrag(c.pos, c.pointer, scene, icon, at), c.clamped) << c.pos.x() << "," << c.pos.y();
        if (c.clamped) {
            EXPECT_EQ(at, c.at) << c.pos.x() << "," << c.pos.y();
        }
    }
}
