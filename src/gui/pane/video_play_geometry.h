#pragma once

#include "common/common_types.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QUrl>

#include <array>

class QMimeData;

// The video pane's pointer rules as pure functions: PTZ zones, what a drag carries and whether a
// pane takes it, the rectangles the drawing modes turn into zooms, and which modes exclude which.
// The pane only feeds them its sizes and points and makes the calls they name.
class VideoPlayGeometry
{
public:
    // PTZ zones, in the order they are tested.
    enum PtzZone { kNoZone = -1, kLeftUp = 0, kUp, kRightUp, kRight, kRightDown, kDown, kLeftDown, kLeft };
    static constexpr int kZoneCount = 8;
    static constexpr int kPtzStop = 0x0901;
    static constexpr int kZoneCursorSize = 32;

    // The zone a press at p turns the camera to, in a pane of this size (borders and centre: none).
    static int PressZone(const QPoint& p, const QSize& pane);
    // The zone whose cursor shows at p: the press zones less the status marks in the top right
    // corner and the control bar along the bottom.
    static int CursorZone(const QPoint& p, const QSize& pane, const QSize& status, int barHeight);
    // The camera command of a zone; the stop outside every zone.
    static int ZoneCommand(int zone);
    // The resource path of a zone's cursor image; empty outside every zone.
    static QString ZoneCursorImage(int zone);

    // What a drag carries, read from the payload's dynamic properties with their types checked.
    enum DragKind { kRefused = 0, kPaneDrag, kFileDrag, kCameraDrag, kGroupDrag };
    static constexpr int kPaneDragType = 1001;
    static constexpr int kTreeDragType = 1002;
    struct DragPayload {
        int kind = kRefused;
        int screen = -1;                // pane drag: the dragged pane's screen
        int index = -1;                 // pane drag: its index
        unsigned long long camera = 0;  // camera drag
        int group = -1;                 // group drag
        int count = 0;                  // group drag: cameras in the group
        QString file;                   // file drag: the local path
    };
    // Reads a payload; anything malformed is kRefused.
    static DragPayload ReadDrag(const QMimeData* data);
    // Whether a pane (live or not, of this screen) takes what the drag carries.
    static bool AcceptsDrag(const DragPayload& payload, bool live, int screen);
    // The local path when the list holds exactly one local file ending in ts or mp4 (any case);
    // empty otherwise.
    static QString PlayableFile(const QList<QUrl>& urls);
    static bool IsPlayableSuffix(const QString& path);

    // The frame widget's client rectangle as the service takes it: Qt's inclusive right and
    // bottom, the left and top one further in.
    static tagVyRect ClientRect(const QRect& contents);
    static bool SameRect(const tagVyRect& a, const tagVyRect& b);
    // A rectangle drawn upwards zooms out.
    static int ZoomOut(const QPoint& start, const QPoint& end) { return end.y() < start.y() ? 1 : 0; }
    // The area zoom's six values: centre, size of the drawn rectangle, then the pane's size, each
    // cut to 16 bits.
    static std::array<unsigned short, 6> AreaZoomValues(const QPoint& start, const QPoint& end, const QSize& pane);
    // The drawn rectangle ordered: left, top, right, bottom.
    static tagVyRect OrderedRect(const QPoint& start, const QPoint& end);

    // Digital zoom into the preview window: the part of the picture to show in percent of the pane,
    // fitted to the pane's ratio and shifted inside it; false when there is nothing to zoom to (no
    // height, or an empty pane): no call at all.
    static bool FitPreviewPercent(const QPoint& start, const QPoint& end, const QSize& pane, tagVyRect& percent);
    // The same in 1/10000 of the picture as the preview takes it; a click or a rectangle drawn
    // upwards is the whole picture.
    static constexpr int kWholeUnits = 10000;
    static bool PreviewRect(const QPoint& start, const QPoint& end, const QSize& pane, tagVyRect& units);

    // The part of a frame of `frame` size (even) laid out over `picture` (widget coordinates, enlarged
    // and panned) that covers `visible`: rounded out to 2 x 2 blocks so the chroma planes line up.
    // `target` is where exactly that part lies in the widget, so it may reach past `visible` by up to
    // two frame pixels a side and the caller draws it clipped. False when there is nothing to convert.
    static bool ZoomedSource(const QRect& visible, const QRectF& picture, const QSize& frame, QRect& source,
                             QRect& target);

    // Which modes ExitOtherModes turns off (smart PTZ, digital zoom, 3D positioning); unknown
    // values none.
    struct ModesOff {
        bool smartPtz = false;
        bool digitalZoom = false;
        bool positioning3D = false;
    };
    static ModesOff ExitModes(int which);

    // mouse_move_in_pane is held back for a second after the frame widget's resize (ms of a
    // monotonic clock; negative: never resized).
    static constexpr qint64 kMoveHoldMs = 1000;
    static bool MoveSignalDue(qint64 resizedMs, qint64 nowMs)
    {
        return resizedMs < 0 || resizedMs + kMoveHoldMs < nowMs;
    }
};
