/*
 * Holds DialogEx's geometry rules without a widget. HitTest finds the panel edge or corner under
 * the mouse, CursorFor maps that zone to a cursor, and ResizeTo moves the dragged edges to the
 * mouse within the size limits. Every rectangle passed in is the whole window, with the visible
 * panel kShadow px inside it. Maximize and Restore share m_normal: Maximize saves the geometry
 * only on the first call while not maximised, and Restore hands it back.
 */
#include "gui/common/dialog_ex_logic.h"

#include <QSize>

#include <cstdlib>

namespace {
bool Near(int a, int b)
{
    // With kHoverBand 3 and an edge at x 110, x 107 and 113 count as on it; 106 does not.
    return std::abs(a - b) <= DialogExLogic::kHoverBand;
}
}  // namespace

DialogExLogic::Zone DialogExLogic::HitTest(const QRect& window, const QPoint& mouse, bool fixedSize) const
{
    if (fixedSize || !m_resizable) {
        return ZoneNone;
    }
    const QPoint tl = window.topLeft() + QPoint(kShadow, kShadow);
    // QRect's bottomRight is inclusive, so br is the last panel pixel, not one past it.
    const QPoint br = window.bottomRight() - QPoint(kShadow, kShadow);
    const int x = mouse.x();
    const int y = mouse.y();
    // Corners first, then the edges, each edge regardless of the other coordinate.
    if (Near(x, tl.x()) && Near(y, tl.y())) {
        return ZoneTopLeft;
    }
    if (Near(x, br.x()) && Near(y, br.y())) {
        return ZoneBottomRight;
    }
    if (Near(x, tl.x()) && Near(y, br.y())) {
        return ZoneBottomLeft;
    }
    if (Near(x, br.x()) && Near(y, tl.y())) {
        return ZoneTopRight;
    }
    // Example: window (0,0)-(299,199) has panel corners (10,10) and (289,189); mouse (12,100)
    // gives ZoneLeft, mouse (12,11) already gave ZoneTopLeft.
    if (Near(x, tl.x())) {
        return ZoneLeft;
    }
    if (Near(x, br.x())) {
        return ZoneRight;
    }
    if (Near(y, tl.y())) {
        return ZoneTop;
    }
    if (Near(y, br.y())) {
        return ZoneBottom;
    }
    return ZoneNone;
}

Qt::CursorShape DialogExLogic::CursorFor(Zone zone)
{
    switch (zone) {
        case ZoneTopLeft:
        case ZoneBottomRight:
            return Qt::SizeFDiagCursor;
        case ZoneBottomLeft:
        case ZoneTopRight:
            return Qt::SizeBDiagCursor;
        case ZoneLeft:
        case ZoneRight:
            return Qt::SizeHorCursor;
        case ZoneTop:
        case ZoneBottom:
            return Qt::SizeVerCursor;
        case ZoneNone:
            break;
    }
    // ZoneNone gets the plain arrow.
    return Qt::ArrowCursor;
}

QRect DialogExLogic::ResizeTo(const QRect& window, Zone zone, const QPoint& mouse, const QSize& minimum,
                              const QSize& maximum)
{
    if (zone == ZoneNone) {
        return window;
    }
    QPoint tl = window.topLeft();
    QPoint br = window.bottomRight();
    const bool left = zone == ZoneLeft || zone == ZoneTopLeft || zone == ZoneBottomLeft;
    const bool right = zone == ZoneRight || zone == ZoneTopRight || zone == ZoneBottomRight;
    const bool top = zone == ZoneTop || zone == ZoneTopLeft || zone == ZoneTopRight;
    const bool bottom = zone == ZoneBottom || zone == ZoneBottomLeft || zone == ZoneBottomRight;
    // The visible panel edge, 10 px inside the window, follows the mouse.
    if (left) {
        // Example: a left drag to mouse x 50 puts the window's left at 40, so the panel edge sits
        // under the mouse.
        tl.setX(mouse.x() - kShadow);
    }
    if (right) {
        br.setX(mouse.x() + kShadow);
    }
    if (top) {
        tl.setY(mouse.y() - kShadow);
    }
    if (bottom) {
        br.setY(mouse.y() + kShadow);
    }
    // Plus one because both corners are inclusive.
    const int width = br.x() - tl.x() + 1;
    const int height = br.y() - tl.y() + 1;
    // Example: minimum width 200, window 100..399, left drag to mouse x 250: tl.x 240 gives width
    // 160, which is 200 or less, so tl.x goes back to 100.
    if (width >= maximum.width() || width <= minimum.width()) {
        tl.setX(window.left());
    }
    if (height >= maximum.height() || height <= minimum.height()) {
        tl.setY(window.top());
    }
    // The window's own size limits hold a right or bottom edge at the limit.
    const QSize size = QSize(br.x() - tl.x() + 1, br.y() - tl.y() + 1).expandedTo(minimum).boundedTo(maximum);
    // Built from the size, not br, so the clamped size decides where the right and bottom edges
    // end up.
    return QRect(tl, size);
}

QRect DialogExLogic::TitleGeometry(const QSize& dialog, bool maximized)
{
    if (maximized) {
        // Maximised or without shadow, the bar starts at the window's corner and spans its full
        // width.
        return QRect(0, 0, dialog.width(), kTitleHeight);
    }
    return QRect(kShadow, kShadow, dialog.width() - 2 * kShadow, kTitleHeight);
}

QRect DialogExLogic::Maximize(const QRect& current, const QRect& available)
{
    // The guard keeps a second Maximize from overwriting the saved normal geometry with the
    // maximised one.
    if (!m_maximized) {
        m_normal = current;
        m_maximized = true;
    }
    return available;
}

QRect DialogExLogic::Restore()
{
    // Restore without an earlier Maximize returns a default, empty QRect.
    m_maximized = false;
    return m_normal;
}
