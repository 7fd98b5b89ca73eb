// Hot-spot placement on the map view: drops from the camera tree, the duplicate rule by device,
// deleting an item after a question, the saved press selection, and the live-video windows of hot
// spots. Least form: the operations exist with their signatures and change nothing yet (drops are
// refused).
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_widget.h"

#include <QDragEnterEvent>
#include <QDropEvent>

void MapWidget::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void MapWidget::dropEvent(QDropEvent* event)
{
    event->ignore();
}

void MapWidget::addGroupHotspots(int groupId, double x, double y)
{
    Q_UNUSED(groupId);
    Q_UNUSED(x);
    Q_UNUSED(y);
}

bool MapWidget::addCameraHotspot(VY_ULONGLONG cameraId, bool quiet, double x, double y)
{
    Q_UNUSED(cameraId);
    Q_UNUSED(quiet);
    Q_UNUSED(x);
    Q_UNUSED(y);
    return false;
}

void MapWidget::onDelGrapItem(MapGraphicsItem* item)
{
    Q_UNUSED(item);
}

void MapWidget::selectOrignalsSlot() {}

void MapWidget::openVideoSlot(WidgetForm* window, MapGraphicsItem* item)
{
    Q_UNUSED(window);
    Q_UNUSED(item);
}

void MapWidget::closeAllLiveWdtSlot() {}
