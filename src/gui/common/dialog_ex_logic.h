#pragma once

#include <QRect>
#include <Qt>

// Geometry of the frameless dialog, kept apart from the widget so it can be checked without one:
// which edge the mouse is on, where a resize drag puts the window, and the maximised state.
class DialogExLogic
{
public:
    enum Zone {
        ZoneNone = 0,
        ZoneTopLeft,
        ZoneBottomRight,
        ZoneBottomLeft,
        ZoneTopRight,
        ZoneLeft,
        ZoneRight,
        ZoneTop,
        ZoneBottom
    };

    static constexpr int kShadow = 10;    // margin the shadow is drawn in
    static constexpr int kHoverBand = 3;  // distance from the panel edge that still counts as on it
    static constexpr int kTitleHeight = 30;
    static constexpr int kTitleButtons = 70;  // right end of the title bar, left to its buttons

    // Zone under the global mouse position for a window with the global rectangle window.
    // A fixed-size or non-resizable dialog has no zone.
    Zone HitTest(const QRect& window, const QPoint& mouse, bool fixedSize) const;
    static Qt::CursorShape CursorFor(Zone zone);

    // Window rectangle after dragging the edges of zone to mouse, within the size limits. A left or top
    // edge that would take the size out of range stays where it was.
    static QRect ResizeTo(const QRect& window, Zone zone, const QPoint& mouse, const QSize& minimum,
                          const QSize& maximum);

    // Whether a title-bar x position lies in the drag area (outside the buttons).
    static bool InTitleDragArea(int x, int barWidth) { return x + kTitleButtons < barWidth; }
    static QRect TitleGeometry(const QSize& dialog, bool maximized);

    bool IsResizable() const { return m_resizable; }
    // Resizing only ever gets switched off.
    void SetResizable(bool resizable) { m_resizable = m_resizable && resizable; }
    bool IsMaximized() const { return m_maximized; }
    // Saves current and returns the geometry to take: the available area.
    QRect Maximize(const QRect& current, const QRect& available);
    // Returns the geometry saved by Maximize.
    QRect Restore();

private:
    bool m_maximized = false;
    QRect m_normal;
    bool m_resizable = true;
};
