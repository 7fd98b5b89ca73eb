/*
 * Computes a wall sub-window's twelve thin edge strips from its size, picks the resize cursor for
 * a hovered point, and turns the held cursor plus the press point into a drag kind. Update must
 * run with the current size before CursorAt or DragFor, since both read the stored rectangles. The
 * static Requested gives the size a drag asks for. The static Placed then puts the window once its
 * actual size is known, so a clamped top or left resize keeps the far edges fixed.
 */
#include "gui/tvwall/wall_edge_areas.h"

void WallEdgeAreas::Update(const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    // Each corner is an L of two 3-pixel strips, 15 long one way and 12 the other; the straight
    // edges fill the gap between corners, so with w = 200 the top strip runs from x 15 to 184.
    m_rects[kTopLeftH] = QRect(0, 0, 15, 3);
    m_rects[kTopLeftV] = QRect(0, 3, 3, 12);
    m_rects[kTop] = QRect(15, 0, w - 30, 3);
    m_rects[kTopRightV] = QRect(w - 3, 0, 3, 15);
    m_rects[kTopRightH] = QRect(w - 15, 0, 12, 3);
    m_rects[kLeft] = QRect(0, 15, 3, h - 30);
    m_rects[kRight] = QRect(w - 3, 15, 3, h - 30);
    m_rects[kBottomLeftV] = QRect(0, h - 15, 3, 12);
    m_rects[kBottomLeftH] = QRect(0, h - 3, 15, 3);
    m_rects[kBottom] = QRect(15, h - 3, w - 30, 3);
    m_rects[kBottomRightH] = QRect(w - 15, h - 3, 12, 3);
    m_rects[kBottomRightV] = QRect(w - 3, h - 15, 3, 15);
}

bool WallEdgeAreas::InTopLeft(const QPoint& p) const
{
    return m_rects[kTopLeftH].contains(p) || m_rects[kTopLeftV].contains(p);
}

bool WallEdgeAreas::InTopRight(const QPoint& p) const
{
    return m_rects[kTopRightV].contains(p) || m_rects[kTopRightH].contains(p);
}

bool WallEdgeAreas::InBottomLeft(const QPoint& p) const
{
    return m_rects[kBottomLeftV].contains(p) || m_rects[kBottomLeftH].contains(p);
}

bool WallEdgeAreas::InBottomRight(const QPoint& p) const
{
    return m_rects[kBottomRightH].contains(p) || m_rects[kBottomRightV].contains(p);
}

Qt::CursorShape WallEdgeAreas::CursorAt(const QPoint& p) const
{
    // Tested in a fixed order, so where strips overlap the first match wins; a point in no strip
    // gets the arrow.
    if (InTopLeft(p)) {
        return Qt::SizeFDiagCursor;
    }
    if (m_rects[kTop].contains(p)) {
        return Qt::SizeVerCursor;
    }
    if (m_rects[kLeft].contains(p)) {
        return Qt::SizeHorCursor;
    }
    if (InBottomLeft(p)) {
        return Qt::SizeBDiagCursor;
    }
    if (m_rects[kBottom].contains(p)) {
        return Qt::SizeVerCursor;
    }
    if (InBottomRight(p)) {
        return Qt::SizeFDiagCursor;
    }
    if (m_rects[kRight].contains(p)) {
        return Qt::SizeHorCursor;
    }
    if (InTopRight(p)) {
        return Qt::SizeBDiagCursor;
    }
    return Qt::ArrowCursor;
}

WallEdgeAreas::Drag WallEdgeAreas::DragFor(Qt::CursorShape cursor, const QPoint& press) const
{
    switch (cursor) {
        case Qt::ArrowCursor:
            // An arrow press in the top 30 pixels moves the window; (-1, -1) means no press and so
            // no drag.
            return (press != QPoint(-1, -1) && press.y() < kTitleHeight) ? kMove : kNone;
        case Qt::SizeVerCursor:
            // Top and bottom share one cursor, so the press point tells them apart; a press
            // outside the top strip counts as the bottom edge.
            return m_rects[kTop].contains(press) ? kTopEdge : kBottomEdge;
        case Qt::SizeHorCursor:
            return m_rects[kLeft].contains(press) ? kLeftEdge : kRightEdge;
        case Qt::SizeBDiagCursor:
            return InTopRight(press) ? kTopRight : kBottomLeft;
        case Qt::SizeFDiagCursor:
            return InTopLeft(press) ? kTopLeft : kBottomRight;
        default:
            return kNone;
    }
}

QSize WallEdgeAreas::Requested(Drag drag, const QRect& g, const QPoint& p)
{
    const int x = g.x();
    const int y = g.y();
    const int w = g.width();
    const int h = g.height();
    switch (drag) {
        case kTopEdge:
            // Top and left drags grow by the distance the mouse went up or left: with y = 100, h =
            // 50 and the mouse at y 80, kTopEdge asks for 70.
            return QSize(w, y + h - p.y());
        case kBottomEdge:
            return QSize(w, p.y() - y);
        case kLeftEdge:
            return QSize(x + w - p.x(), h);
        case kRightEdge:
            return QSize(p.x() - x, h);
        case kTopRight:
            return QSize(p.x() - x, y + h - p.y());
        case kBottomLeft:
            return QSize(x + w - p.x(), p.y() - y);
        case kTopLeft:
            return QSize(x + w - p.x(), y + h - p.y());
        case kBottomRight:
            return QSize(p.x() - x, p.y() - y);
        default:
            return g.size();
    }
}

QPoint WallEdgeAreas::Placed(Drag drag, const QRect& g, const QSize& actual, const QPoint& p, const QPoint& press)
{
    const int x = g.x();
    const int y = g.y();
    const int w = g.width();
    const int h = g.height();
    switch (drag) {
        case kMove:
            // p is in parent coordinates and press in window ones, so p - press keeps the grabbed
            // point under the mouse.
            return p - press;
        case kTopEdge:
        case kLeftEdge:
        case kTopLeft:
            // The bottom-right corner stays put whatever size was taken: with x = 10, w = 100 and
            // an actual width of 80 the window goes to x 30.
            return QPoint(x + w - actual.width(), y + h - actual.height());
        case kTopRight:
            return QPoint(x, y + h - actual.height());
        case kBottomLeft:
            return QPoint(x + w - actual.width(), y);
        default:
            return g.topLeft();
    }
}
