#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// The resize handles along a wall sub-window's edges, the cursor each shows, and where a drag with a
// held button puts the window: a resize from the top or left keeps the opposite edges in place, also
// when the minimum size stops it.
class WallEdgeAreas
{
public:
    enum Area {
        kTopLeftH = 0,
        kTopLeftV,
        kTop,
        kTopRightV,
        kTopRightH,
        kLeft,
        kRight,
        kBottomLeftV,
        kBottomLeftH,
        kBottom,
        kBottomRightH,
        kBottomRightV,
        kAreaCount
    };

    // What a drag does.
    enum Drag {
        kNone = 0,
        kMove,
        kTopEdge,
        kBottomEdge,
        kLeftEdge,
        kRightEdge,
        kTopRight,
        kBottomLeft,
        kTopLeft,
        kBottomRight
    };

    static constexpr int kTitleHeight = 30;

    void Update(const QSize& size);
    QRect Rect(int area) const { return m_rects[area]; }

    bool InTopLeft(const QPoint& p) const;
    bool InTopRight(const QPoint& p) const;
    bool InBottomLeft(const QPoint& p) const;
    bool InBottomRight(const QPoint& p) const;

    // The cursor over a point of the window while no button is held.
    Qt::CursorShape CursorAt(const QPoint& p) const;
    // The drag that the held cursor and the press point (window coordinates; (-1, -1) none) make.
    Drag DragFor(Qt::CursorShape cursor, const QPoint& press) const;

    // The size a drag asks for; geometry is the window's in its parent, p the mouse there.
    static QSize Requested(Drag drag, const QRect& geometry, const QPoint& p);
    // Where the window goes once it took `actual`; press is the press point (for kMove).
    static QPoint Placed(Drag drag, const QRect& geometry, const QSize& actual, const QPoint& p, const QPoint& press);
    static bool Resizes(Drag drag) { return drag != kNone && drag != kMove; }

private:
    QRect m_rects[kAreaCount];
};
