// Locating a camera of the camera tree on the maps that show it. Least form: the operations exist
// with their signatures and change nothing yet.
#include "gui/emap/map_widget.h"

void MapWidget::leafClickSlot(qulonglong cameraId)
{
    Q_UNUSED(cameraId);
}

void MapWidget::leafDoubleClickSlot(qulonglong cameraId)
{
    Q_UNUSED(cameraId);
}
