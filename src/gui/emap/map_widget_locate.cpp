// Locating a camera of the camera tree on the maps that show it: each further click on the same
// camera shows the next of those maps, selects the hot spot and scrolls it towards the middle.
#include "api/api_service.h"
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_locate_cycle.h"
#include "gui/emap/map_scene.h"
#include "gui/emap/map_widget.h"
#include "records/api_data_user.h"
#include "util/api_util.h"

#include <QScrollBar>
#include <QSet>

#include <list>

namespace {

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

// The scroll bar moved so that a point at `point` comes towards `centre` across a picture of `span`
// pixels; nothing when the picture fits.
void ScrollTowards(QScrollBar* bar, int point, int centre, int span)
{
    if (span <= 2 * centre) {
        return;
    }
    const double r = static_cast<double>(centre - point) / (span - 2 * centre);
    bar->setValue(static_cast<int>(bar->value() - (bar->maximum() - bar->minimum()) * r));
}

}  // namespace

void MapWidget::leafClickSlot(qulonglong cameraId)
{
    for (QGraphicsItem* item : m_pScene->selectedItems()) {
        item->setSelected(false);
    }
    m_lLocatedSpotId = -1;

    const int deviceId = CCommonUtil::DevIdOfCameraId(cameraId);
    std::list<CHotspotBean> spots;
    Service()->HotspotQueryElement(spots);
    QList<unsigned long long> cameras;
    QSet<unsigned long long> seen;
    for (const CHotspotBean& spot : spots) {
        if (CCommonUtil::DevIdOfCameraId(spot.m_ullCameraId) == deviceId && !seen.contains(spot.m_ullCameraId)) {
            seen.insert(spot.m_ullCameraId);
            cameras.append(spot.m_ullCameraId);
        }
    }
    if (cameras.isEmpty()) {
        postText(tr("The camera has not been added on any map."), 1);
        return;
    }

    QMap<int, CHotspotBean> byMap;
    for (const unsigned long long camera : cameras) {
        std::list<int> ids;
        Service()->HotspotGetHotspotIDs(camera, ids);
        for (const int id : ids) {
            CHotspotBean spot;
            if (const int read = Service()->HotspotGetElement(id, spot); read != 0) {
                postCode(read);
                return;
            }
            // A later hot spot on the same map takes the place of an earlier one.
            byMap.insert(spot.m_nEmapId, spot);
        }
    }
    CHotspotBean shown;
    if (!MapLocateCycle::Step(m_locatedSpots, m_locatedIndex, byMap, &shown)) {
        return;
    }
    m_lLocatedSpotId = shown.m_nHotspotId;
    if (shown.m_nEmapId != m_lCurMapId) {
        backParentMapSlot(shown.m_nEmapId);
        if (shown.m_nEmapId != m_lCurMapId) {
            return;
        }
    }
    for (MapGraphicsItem* item : m_spotItems) {
        if (item->getId() == m_lLocatedSpotId) {
            item->setSelected(true);
            break;
        }
    }

    const QPoint point = mapFromScene(QPointF(shown.m_nXPos, shown.m_nYPos));
    const QPoint centre(width() / 2, height() / 2);
    const QPoint topLeft = mapFromScene(sceneRect().topLeft());
    const QPoint bottomRight = mapFromScene(sceneRect().bottomRight());
    ScrollTowards(m_pHScrollBar, point.x(), centre.x(), bottomRight.x() - topLeft.x());
    ScrollTowards(m_pVScrollBar, point.y(), centre.y(), bottomRight.y() - topLeft.y());
}

void MapWidget::leafDoubleClickSlot(qulonglong cameraId)
{
    leafClickSlot(cameraId);
    if (m_lLocatedSpotId == -1) {
        return;
    }
    for (MapGraphicsItem* item : m_spotItems) {
        if (item->getId() == m_lLocatedSpotId) {
            item->preview(false);
            break;
        }
    }
}
