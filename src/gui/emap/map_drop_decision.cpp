/*
 * Reads what a drag from the tree carries, from the dynamic properties of the QMimeData. Also
 * supplies the plain geometry rules for placing dropped hot spots. Every member is static and
 * keeps no state.
 */
#include "gui/emap/map_drop_decision.h"

#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_view_ex.h"

#include <QMimeData>
#include <QVariant>

namespace {

// The property as an int, when it holds a whole number.
bool IntProperty(const QMimeData* data, const char* name, int* out)
{
    const QVariant value = data->property(name);
    // A missing property reads as an invalid QVariant and is refused.
    if (!value.isValid()) {
        return false;
    }
    bool ok = false;
    *out = value.toInt(&ok);
    return ok;
}

}  // namespace

MapDropDecision::Payload MapDropDecision::Read(const QMimeData* data)
{
    Payload payload;
    if (data == nullptr) {
        return payload;
    }
    int type = 0;
    int nodeType = -1;
    // The drag type is checked before the node type; a row drag without "lNodeType" is refused.
    if (!IntProperty(data, "type", &type) || type != TreeViewEx::kTreeRowDragType ||
        !IntProperty(data, "lNodeType", &nodeType)) {
        return payload;
    }
    const QVariant id = data->property("id");
    if (nodeType == CTreeItemBean::kKindCamera) {
        // A camera id must be stored as an unsigned 64-bit value; an id held as an int is refused.
        if (id.userType() != QMetaType::ULongLong) {
            return payload;
        }
        const unsigned long long cameraId = id.toULongLong();
        // A camera id names a device in its low half; all bits set is "no camera".
        if (cameraId == ~0ULL || static_cast<unsigned int>(cameraId) == 0) {
            return payload;
        }
        payload.kind = kCamera;
        payload.cameraId = cameraId;
    } else if (nodeType == CTreeItemBean::kKindGroup) {
        if (id.userType() != QMetaType::Int || id.toInt() < 0) {
            return payload;
        }
        payload.kind = kGroup;
        payload.groupId = id.toInt();
    }
    return payload;
}

bool MapDropDecision::IsOnPicture(const QPointF& scenePoint, double width, double height)
{
    // Picture width 800 gives the open range -400 to 400 for x, so x = 400 lies outside.
    return -width / 2 < scenePoint.x() && scenePoint.x() < width / 2 && -height / 2 < scenePoint.y() &&
           scenePoint.y() < height / 2;
}

double MapDropDecision::StepFor(double x, double left, double right)
{
    // With left -400, right 400 and x 100, the room to the right (300) is less than the room to
    // the left (500), so the step is -50. Equal room also steps left.
    return (right - x) > (x - left) ? kStep : -kStep;
}

double MapDropDecision::ClampX(double x, double left, double right)
{
    // With right 400, x 450 becomes 300; with left -400, x -450 becomes -300.
    if (x > right) {
        return right - kSideMargin;
    }
    if (x < left) {
        return left + kSideMargin;
    }
    return x;
}
