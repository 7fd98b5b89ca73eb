// Hot-spot placement on the map view: drops from the camera tree, the duplicate rule by device,
// deleting an item after a question, the saved press selection, and the live-video windows of hot
// spots. Only camera and group rows of a tree are taken; the hot spots of the map are read once per
// drop into a set of device ids, and a drop places nothing when one of them cannot be read.
#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/emap/map_drop_decision.h"
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_scene.h"
#include "gui/emap/map_widget.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <list>

namespace {

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

}  // namespace

void MapWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // A desktop file or any other drag would read as group 0 and place its every camera.
    if (m_lCurMapId == -1 || MapDropDecision::Read(event->mimeData()).kind == MapDropDecision::kRefused) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void MapWidget::dropEvent(QDropEvent* event)
{
    const MapDropDecision::Payload payload = MapDropDecision::Read(event->mimeData());
    if (m_lCurMapId == -1 || payload.kind == MapDropDecision::kRefused) {
        event->ignore();
        return;
    }
    const QPointF at = event->posF();
    const QPointF p = mapToScene(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())));
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (!MapDropDecision::IsOnPicture(p, m_mapWidth, m_mapHeight)) {
        return;
    }
    if (payload.kind == MapDropDecision::kCamera) {
        addCameraHotspot(payload.cameraId, false, p.x(), p.y());
    } else {
        addGroupHotspots(payload.groupId, p.x(), p.y());
    }
}

int MapWidget::collectSpotDevices(QMap<int, MapGraphicsItem*>* devices)
{
    devices->clear();
    // Each item's own record: one that cannot be read might hold the dropped camera's device, and
    // placing it anyway could show that device twice.
    for (MapGraphicsItem* item : m_spotItems) {
        CHotspotBean spot;
        if (const int read = Service()->HotspotGetElement(item->getId(), spot); read != 0) {
            postCode(read);
            devices->clear();
            return read;
        }
        const int deviceId = CCommonUtil::DevIdOfCameraId(spot.m_ullCameraId);
        if (!devices->contains(deviceId)) {
            devices->insert(deviceId, item);
        }
    }
    return 0;
}

bool MapWidget::placeCamera(VY_ULONGLONG cameraId, bool quiet, double x, double y, QMap<int, MapGraphicsItem*>* devices)
{
    // The same device through any group is the same camera.
    const int deviceId = CCommonUtil::DevIdOfCameraId(cameraId);
    if (MapGraphicsItem* existing = devices->value(deviceId, nullptr)) {
        if (!quiet) {
            postText(tr("The camera already exists on the map."), 0);
        }
        existing->setSelected(true);
        return false;
    }
    const QRectF rect = pictureRect();
    x = MapDropDecision::ClampX(x, rect.left(), rect.left() + rect.width());

    CCameraBean camera;
    if (const int read = Service()->GroupGetCamera(cameraId, camera); read != 0) {
        postCode(read);
        return false;
    }
    CHotspotBean spot;
    spot.m_strName = camera.m_strName;
    spot.m_nEmapId = m_lCurMapId;
    spot.m_ullCameraId = cameraId;
    spot.m_nXPos = static_cast<int>(x);
    spot.m_nYPos = static_cast<int>(y);
    spot.m_nDisplayPicture = 0;
    spot.m_nDisplayColor = 0;
    if (const int added = Service()->HotspotAddElement(spot); added != 0) {
        postCode(added);
        return false;
    }
    addHotspotItem(spot);
    MapGraphicsItem* item = m_spotItems.last();
    item->setReviewMode(m_isReviewMode);
    devices->insert(deviceId, item);
    return true;
}

void MapWidget::addGroupHotspots(int groupId, double x, double y)
{
    const QRectF rect = pictureRect();
    const double step = MapDropDecision::StepFor(x, rect.left(), rect.left() + rect.width());
    std::list<CCameraBean> cameras;
    if (const int listed = Service()->GroupGetCameraList(groupId, cameras, 1); listed != 0) {
        postCode(listed);
        return;
    }
    QMap<int, MapGraphicsItem*> devices;
    if (collectSpotDevices(&devices) != 0) {
        return;
    }
    for (const CCameraBean& camera : cameras) {
        if (placeCamera(camera.m_ullCameraId, true, x, y, &devices)) {
            x += step;
        }
    }
}

bool MapWidget::addCameraHotspot(VY_ULONGLONG cameraId, bool quiet, double x, double y)
{
    QMap<int, MapGraphicsItem*> devices;
    if (collectSpotDevices(&devices) != 0) {
        return false;
    }
    return placeCamera(cameraId, quiet, x, y, &devices);
}

void MapWidget::onDelGrapItem(MapGraphicsItem* item)
{
    if (item == nullptr) {
        return;
    }
    // The question runs a loop of its own: a removal notice may take the item meanwhile.
    const QPointer<MapGraphicsItem> guarded(item);
    if (MyMessagBox::ShowMessage(1, tr("Do you want to delete it?")) != 1) {
        return;
    }
    if (guarded.isNull()) {
        return;
    }
    if (item->getType() == MapGraphicsItem::kHotspot) {
        if (m_spotItems.contains(item)) {
            deleteHotspotItem(item);
        }
    } else if (m_zoneItems.contains(item)) {
        deleteHotzoneItem(item);
    }
}

void MapWidget::takeSpotItem(MapGraphicsItem* item)
{
    m_spotItems.removeAll(item);
    if (item->scene() != nullptr) {
        item->scene()->removeItem(item);
    }
    item->wdtClosedSlot(nullptr);
    item->deleteLater();
}

void MapWidget::selectOrignalsSlot()
{
    for (const QPointer<MapGraphicsItem>& item : m_pressSelection) {
        if (item) {
            item->setSelected(true);
        }
    }
}

void MapWidget::openVideoSlot(WidgetForm* window, MapGraphicsItem* item)
{
    if (item == nullptr) {
        return;
    }
    // The item's screen point: the page puts the window a little beside it.
    const QPoint point = viewport()->mapToGlobal(mapFromScene(item->scenePos()));
    Q_EMIT openVideo(window, point);
}

void MapWidget::closeAllLiveWdtSlot()
{
    for (MapGraphicsItem* item : m_spotItems) {
        item->wdtClosedSlot(nullptr);
    }
}
