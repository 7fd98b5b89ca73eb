#pragma once

#include <QPointF>

class QMimeData;

// What a drop on the map means, decided without widgets: which tree row the payload carries, whether
// the point lies on the picture, which way a group's cameras step and where a hot spot beyond the
// picture's side is put.
class MapDropDecision
{
public:
    enum Kind {
        kRefused = 0,  // not a camera or group row of a tree: nothing happens
        kCamera = 1,
        kGroup = 2,
    };

    // Distance between the hot spots of one group drop, and from a side for a clamped one.
    static constexpr double kStep = 50.0;
    static constexpr double kSideMargin = 100.0;

    struct Payload {
        Kind kind = kRefused;
        unsigned long long cameraId = 0;
        int groupId = -1;
    };

    // A tree row drag ("type" 1002) of a camera ("lNodeType" 1, "id" an unsigned 64-bit camera id
    // with a device part) or of a group ("lNodeType" 0, "id" an int group id, 0 or more). Anything
    // else, a file from the desktop among them, is refused.
    static Payload Read(const QMimeData* data);

    // Strictly inside the picture centred on the scene origin: a point on its border is not.
    static bool IsOnPicture(const QPointF& scenePoint, double width, double height);
    // +kStep to the right when more room lies right of x than left of it, else -kStep; decided once
    // per group drop.
    static double StepFor(double x, double left, double right);
    // x beyond the right side goes kSideMargin inside it, beyond the left side likewise; y is
    // never moved.
    static double ClampX(double x, double left, double right);
};
