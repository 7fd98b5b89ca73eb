#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The arithmetic of the map view and its navigator, free of widgets.
namespace MapViewMath {

// Slider range and the value that shows a picture pixel for pixel.
constexpr int kZoomMin = 300;
constexpr int kZoomMax = 450;
constexpr int kZoomFull = 400;
// The navigator's area, in which the thumbnail is centred.
constexpr double kNavWidth = 280.0;
constexpr double kNavHeight = 210.0;

// 1.02 to the power (zoom - 400): the view's scale for a slider value.
double ScaleForZoom(double zoom);

// The larger of picture / view along the two axes (the height's when strictly larger).
double FitRatio(const QSizeF& picture, const QSizeF& view);
// The smallest n >= first with 1.02^n >= ratio, counting up from first.
int FitSteps(double ratio, int first);

// The view's fit values for a picture: the slider value at which it fits and the picture's size there.
struct Fit {
    int zoom = kZoomFull;
    double width = 0.0;
    double height = 0.0;
};
Fit ComputeFit(const QSizeF& picture, const QSizeF& view, int first = 0);

// The thumbnail's size inside the navigator area, aspect ratio kept; 0 x 0 for an empty picture.
QSizeF ThumbnailSize(const QSizeF& picture);

// The scroll bar's part in the navigator rectangle.
struct Bar {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};
// The rectangle of the visible part in navigator coordinates: zoom the current slider value, fit the
// view's fit values, view the view's size, thumb the thumbnail's size.
QRectF NavigatorRect(double zoom, const Fit& fit, const QSizeF& view, const QSizeF& thumb, const Bar& h, const Bar& v);

// The rectangle moved by delta and kept over the thumbnail (left and top edges first, then right and
// bottom), in navigator coordinates.
QRectF DragNavigatorRect(const QRectF& rect, const QPointF& delta, const QSizeF& thumb);

// The scroll value for a navigator rectangle at offset pos (from the thumbnail's origin) of length
// size over a thumbnail of length thumb: 0 when size is the whole navigator length, the bar's minimum
// when the divisor is 0.
int ScrollForNavigator(double pos, double size, double navLength, double thumb, int minimum, int maximum);

// Where an item dragged to `pointer` (in item coordinates) goes when the pointer left the scene
// rectangle: returns false when the pointer is inside and the default move applies. itemPos is the
// item's position, icon its icon size.
bool ClampItemDrag(const QPointF& itemPos, const QPointF& pointer, const QRectF& scene, const QSizeF& icon,
                   QPointF& clamped);

}  // namespace MapViewMath
