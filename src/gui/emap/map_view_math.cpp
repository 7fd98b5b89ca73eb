/*
 * Pure functions for the map view's zoom, fitting and navigator geometry. A slider value z scales
 * the view by 1.02^(z−400). ComputeFit counts how many 1.02 steps shrink a picture into the view.
 * NavigatorRect maps the visible part and the scroll bars onto the thumbnail. DragNavigatorRect
 * and ScrollForNavigator turn a dragged navigator rectangle back into scroll values.
 */
#include "gui/emap/map_view_math.h"

#include <cmath>

namespace MapViewMath {

double ScaleForZoom(double zoom)
{
    // Example: zoom 400 gives scale 1, and zoom 365 gives 1.02^−35, about 0.50.
    return std::pow(1.02, zoom - kZoomFull);
}

double FitRatio(const QSizeF& picture, const QSizeF& view)
{
    if (view.width() <= 0.0 || view.height() <= 0.0) {
        return 1.0;
    }
    const double w = picture.width() / view.width();
    const double h = picture.height() / view.height();
    // A 4000×1500 picture in an 800×600 view gives w = 5 and h = 2.5, so the result is 5 and the
    // width limits the fit.
    return h > w ? h : w;
}

int FitSteps(double ratio, int first)
{
    // Example: ratio 2 from first 0 stops at n = 36, because 1.02^35 is just under 2.
    int n = first;
    // Bounded: beyond the slider's range a further step changes nothing that is shown.
    while (std::pow(1.02, n) < ratio && n < 1000) {
        ++n;
    }
    return n;
}

Fit ComputeFit(const QSizeF& picture, const QSizeF& view, int first)
{
    const int n = FitSteps(FitRatio(picture, view), first);
    Fit fit;
    // Each step shrinks the picture by 1.02, so the fit zoom is 400 − n; n = 36 gives zoom 364,
    // and the picture is shown at about 0.49 of its size.
    fit.zoom = kZoomFull - n;
    const double factor = std::pow(1.02, n);
    fit.width = picture.width() / factor;
    fit.height = picture.height() / factor;
    return fit;
}

QSizeF ThumbnailSize(const QSizeF& picture)
{
    if (picture.width() <= 0.0 || picture.height() <= 0.0) {
        return QSizeF(0.0, 0.0);
    }
    // Relatively wider than the 280×210 area, the width fills 280: a 4000×1500 picture gives
    // 280×105, centred with 52.5 above and below.
    if (picture.width() / kNavWidth > picture.height() / kNavHeight) {
        return QSizeF(kNavWidth, kNavWidth * picture.height() / picture.width());
    }
    return QSizeF(kNavHeight * picture.width() / picture.height(), kNavHeight);
}

QRectF NavigatorRect(double zoom, const Fit& fit, const QSizeF& view, const QSizeF& thumb, const Bar& h, const Bar& v)
{
    const double x0 = (kNavWidth - thumb.width()) / 2.0;
    const double y0 = (kNavHeight - thumb.height()) / 2.0;
    // At or below the fit zoom the whole picture is visible, so the rectangle covers the whole
    // thumbnail.
    if (zoom <= fit.zoom || fit.width <= 0.0 || fit.height <= 0.0) {
        return QRectF(x0, y0, thumb.width(), thumb.height());
    }
    // a is the scale relative to the fit. The visible share of the fitted picture along each axis
    // is view / (a × fit size), and that share of the thumbnail gives the rectangle's size.
    const double a = std::pow(1.02, zoom - fit.zoom);
    const double rw = view.width() * thumb.width() / (a * fit.width);
    const double rh = view.height() * thumb.height() / (a * fit.height);
    double x = x0;
    double y = y0;
    // The scroll value's position within its range places the rectangle along the thumbnail length
    // it does not cover; an empty range leaves the rectangle at the thumbnail's leading edge.
    if (h.maximum != h.minimum) {
        x += (thumb.width() - rw) * (h.value - h.minimum) / static_cast<double>(h.maximum - h.minimum);
    }
    if (v.maximum != v.minimum) {
        y += (thumb.height() - rh) * (v.value - v.minimum) / static_cast<double>(v.maximum - v.minimum);
    }
    return QRectF(x, y, rw, rh);
}

QRectF DragNavigatorRect(const QRectF& rect, const QPointF& delta, const QSizeF& thumb)
{
    const double ox = (kNavWidth - thumb.width()) / 2.0;
    const double oy = (kNavHeight - thumb.height()) / 2.0;
    double x = rect.x() + delta.x();
    double y = rect.y() + delta.y();
    // A rectangle larger than the thumbnail is first set to the origin and then moved back by the
    // right or bottom test, so it ends up starting before the thumbnail.
    if (x < ox) {
        x = ox;
    }
    if (x + rect.width() > ox + thumb.width()) {
        x = ox + thumb.width() - rect.width();
    }
    if (y < oy) {
        y = oy;
    }
    if (y + rect.height() > oy + thumb.height()) {
        y = oy + thumb.height() - rect.height();
    }
    return QRectF(x, y, rect.width(), rect.height());
}

int ScrollForNavigator(double pos, double size, double navLength, double thumb, int minimum, int maximum)
{
    if (size == navLength) {
        return 0;
    }
    const double divisor = thumb - size;
    if (divisor == 0.0) {
        return minimum;
    }
    // Example: pos 20 with size 100 on a thumbnail of 200 over a bar range of 0..1000 gives 1000 ×
    // 20 / 100 = 200; the fraction is truncated toward zero.
    return static_cast<int>(static_cast<double>(maximum - minimum) * pos / divisor + minimum);
}

bool ClampItemDrag(const QPointF& itemPos, const QPointF& pointer, const QRectF& scene, const QSizeF& icon,
                   QPointF& clamped)
{
    const double px = std::trunc(itemPos.x());
    const double py = std::trunc(itemPos.y());
    const double cx = px + pointer.x();
    const double cy = py + pointer.y();
    const double l = scene.left();
    const double t = scene.top();
    const double r = scene.left() + scene.width();
    const double b = scene.top() + scene.height();
    const double w = icon.width();
    const double h = icon.height();
    // Corners are tested before edges, so a pointer beyond two sides pins both coordinates. Beyond
    // a single side, only that coordinate is pinned and the other follows the untruncated item
    // position plus pointer. The right and bottom values subtract the icon size so the icon stays
    // inside.
    if (cx > r && cy > b) {
        clamped = QPointF(r - w, b - h);
    } else if (cx > r && cy < t) {
        clamped = QPointF(r - w, t);
    } else if (cx < l && cy < t) {
        clamped = QPointF(l, t);
    } else if (cx < l && cy > b) {
        clamped = QPointF(l, b - h);
    } else if (cx > r) {
        clamped = QPointF(r - w, itemPos.y() + pointer.y());
    } else if (cy < t) {
        clamped = QPointF(itemPos.x() + pointer.x(), t);
    } else if (cx < l) {
        clamped = QPointF(l, itemPos.y() + pointer.y());
    } else if (cy > b) {
        clamped = QPointF(itemPos.x() + pointer.x(), b - h);
    } else {
        return false;
    }
    return true;
}

}  // namespace MapViewMath
