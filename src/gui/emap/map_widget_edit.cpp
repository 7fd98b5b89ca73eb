// Map and hot-zone editing of the map view: adding, modifying and deleting maps and hot zones,
// deleting hot spots, and the map pictures in the program's "map" folder. Each operation on the
// shown map writes a pending stored view first, so that an edit never races the view's settle
// timer. A picture enters only through the picture loader and is copied under a free name; every
// later failure of the operation takes its copy away again, and pictures are deleted only inside the
// map folder.
#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/emap/map_chosen.h"
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_image_copy.h"
#include "gui/emap/map_parent_preview_wdt.h"
#include "gui/emap/map_picture_loader.h"
#include "gui/emap/map_scene.h"
#include "gui/emap/map_tree_walk.h"
#include "gui/emap/map_widget.h"
#include "records/api_data_user.h"

#include <QDateTime>
#include <QPointer>

namespace {

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

constexpr int kRightEmapEdit = 300;
constexpr int kNoPermission = 2026;
constexpr int kMaxAncestorsForZone = 5;
// What the map dialog is open for.
constexpr int kModeAddMap = 0;
constexpr int kModeModifyMap = 1;
constexpr int kModeAddZone = 2;
constexpr int kModeModifyZone = 3;

bool HasEditRight()
{
    return Service()->SessionQueryUserPermission(kRightEmapEdit, static_cast<unsigned long long>(-1)) == 1;
}

// The copy of a failed operation goes again.
void DropCopy(const QString& copy)
{
    MapImageCopy::Remove(copy, MapImageCopy::MapFolder());
}

}  // namespace

void MapWidget::addMapBtnClick()
{
    flushViewStore();
    if (!HasEditRight()) {
        postCode(kNoPermission);
        return;
    }
    m_lChosenMode = kModeAddMap;
    m_pMapChosen->SetAddMode();
    m_pMapChosen->show();
}

void MapWidget::onModMapClick()
{
    flushViewStore();
    if (!HasEditRight()) {
        postCode(kNoPermission);
        return;
    }
    m_lChosenMode = kModeModifyMap;
    CEmapBean map;
    if (const int read = Service()->EmapGetElement(m_lCurMapId, map); read != 0) {
        postCode(read);
        return;
    }
    m_pMapChosen->SetModifyMode(QString::fromStdString(map.m_strName), QString::fromStdString(map.m_strPicSrc));
    m_pMapChosen->show();
}

void MapWidget::onAddAreaClick()
{
    flushViewStore();
    if (m_lCurMapId == -1) {
        return;
    }
    if (m_parentMapIds.size() > kMaxAncestorsForZone) {
        postText(tr("Up to seven layers of maps are allowed."), 1);
        return;
    }
    m_lChosenMode = kModeAddZone;
    m_pMapChosen->SetAddMode();
    m_pMapChosen->show();
}

void MapWidget::onModAreaClick()
{
    flushViewStore();
    CHotzoneBean zone;
    bool found = false;
    for (MapGraphicsItem* item : m_zoneItems) {
        if (!item->isSelected()) {
            continue;
        }
        if (found) {
            postText(tr("Please select a hot zone."), 0);
            return;
        }
        found = true;
        m_lModHotzoneId = item->getId();
        if (const int read = Service()->HotzoneGetElement(m_lModHotzoneId, zone); read != 0) {
            postCode(read);
            return;
        }
    }
    if (!found) {
        postText(tr("Please select a hot zone."), 1);
        return;
    }
    CEmapBean child;
    if (const int read = Service()->EmapGetElement(zone.m_nEmapId, child); read != 0) {
        postCode(read);
        return;
    }
    m_lChosenMode = kModeModifyZone;
    m_pMapChosen->SetModifyMode(QString::fromStdString(zone.m_strName), QString::fromStdString(child.m_strPicSrc));
    m_pMapChosen->show();
}

QString MapWidget::copyMapImage(const QString& path)
{
    QSize size;
    QByteArray format;
    if (MapPictureLoader::Probe(path, size, format) != MapPictureLoader::kOk) {
        return QString();
    }
    QString copy;
    if (MapImageCopy::Copy(path, MapImageCopy::MapFolder(), QString::fromLatin1(format),
                           QDateTime::currentMSecsSinceEpoch(), &copy) != MapImageCopy::kOk) {
        return QString();
    }
    return copy;
}

void MapWidget::getMapInfoSlot(QString mapName, QString mapPath)
{
    flushViewStore();
    if (m_lChosenMode < kModeAddMap || m_lChosenMode > kModeModifyZone) {
        return;
    }
    // A picture the loader refuses, or one that cannot be copied, stores nothing; the dialog stays.
    const QString copy = copyMapImage(mapPath);
    if (copy.isEmpty()) {
        postCode(MapPictureLoader::kRefused);
        return;
    }
    const std::string name = mapName.toStdString();
    const std::string picture = copy.toStdString();

    if (m_lChosenMode == kModeAddMap) {
        CEmapBean map;
        map.m_strName = name;
        map.m_nParentId = 0;
        map.m_strPicSrc = picture;
        map.m_nXPos = 0;
        map.m_nYPos = 0;
        map.m_dScale = 400.0;
        if (const int added = Service()->EmapAddElement(map, 1); added != 0) {
            DropCopy(copy);
            postCode(added);
            return;
        }
        m_pMapChosen->close();
        if (showMap(map.m_nEmapId, true)) {
            loadMapItems();
            showMapControls(true);
            Q_EMIT mainMapAdded();
        }
        return;
    }

    if (m_lChosenMode == kModeModifyMap) {
        CEmapBean map;
        if (const int read = Service()->EmapGetElement(m_lCurMapId, map); read != 0) {
            DropCopy(copy);
            postCode(read);
            return;
        }
        const QString previous = QString::fromStdString(map.m_strPicSrc);
        map.m_strName = name;
        map.m_strPicSrc = picture;
        if (const int modified = Service()->EmapModifyElement(map, 0); modified != 0) {
            DropCopy(copy);
            postCode(modified);
            return;
        }
        m_pMapChosen->close();
        openMap(m_lCurMapId, false);
        if (previous != copy) {
            MapImageCopy::Remove(previous, MapImageCopy::MapFolder());
        }
        // The hot zones that lead to this map carry its name.
        std::list<CHotzoneBean> zones;
        if (const int listed = Service()->HotzoneQueryElement(zones); listed != 0) {
            postCode(listed);
            return;
        }
        for (CHotzoneBean& zone : zones) {
            if (zone.m_nEmapId != map.m_nEmapId) {
                continue;
            }
            zone.m_strName = name;
            if (const int renamed = Service()->HotzoneModifyElement(zone, 1); renamed != 0) {
                postCode(renamed);
                return;
            }
        }
        return;
    }

    if (m_lChosenMode == kModeAddZone) {
        CEmapBean child;
        child.m_strName = name;
        child.m_nParentId = m_lCurMapId;
        child.m_strPicSrc = picture;
        child.m_nXPos = 0;
        child.m_nYPos = 0;
        child.m_dScale = 400.0;
        if (const int added = Service()->EmapAddElement(child, 0); added != 0) {
            DropCopy(copy);
            postCode(added);
            return;
        }
        CHotzoneBean zone;
        zone.m_strName = name;
        zone.m_nEmapId = child.m_nEmapId;
        zone.m_nParentEmapId = m_lCurMapId;
        // The centre of the visible part of the map.
        const QPointF centre = mapToScene(QPoint(width() / 2, height() / 2));
        zone.m_nXPos = static_cast<int>(centre.x());
        zone.m_nYPos = static_cast<int>(centre.y());
        zone.m_nDisplayPicture = 0;
        zone.m_nDisplayColor = 0;
        if (const int added = Service()->HotzoneAddElement(zone); added != 0) {
            // No child map without the zone that leads to it.
            std::list<int> orphan{child.m_nEmapId};
            Service()->EmapDelElements(orphan, 1);
            DropCopy(copy);
            postCode(added);
            return;
        }
        m_pMapChosen->close();
        addHotzoneItem(zone);
        return;
    }

    // Modifying a hot zone and the child map it leads to.
    CHotzoneBean zone;
    if (const int read = Service()->HotzoneGetElement(m_lModHotzoneId, zone); read != 0) {
        DropCopy(copy);
        postCode(read);
        return;
    }
    zone.m_strName = name;
    if (const int modified = Service()->HotzoneModifyElement(zone, 0); modified != 0) {
        DropCopy(copy);
        postCode(modified);
        return;
    }
    CEmapBean child;
    if (const int read = Service()->EmapGetElement(zone.m_nEmapId, child); read != 0) {
        DropCopy(copy);
        postCode(read);
        return;
    }
    const QString previous = QString::fromStdString(child.m_strPicSrc);
    child.m_strName = name;
    child.m_strPicSrc = picture;
    if (const int modified = Service()->EmapModifyElement(child, 1); modified != 0) {
        DropCopy(copy);
        postCode(modified);
        return;
    }
    m_pMapChosen->close();
    if (previous != copy) {
        MapImageCopy::Remove(previous, MapImageCopy::MapFolder());
    }
    for (MapGraphicsItem* item : m_zoneItems) {
        if (item->getId() == m_lModHotzoneId) {
            item->setItemName(mapName);
            item->update();
            break;
        }
    }
}

void MapWidget::onDelMapClick()
{
    flushViewStore();
    if (m_lCurMapId == -1) {
        return;
    }
    if (MyMessagBox::ShowMessage(1, tr("Deleting the map will remove all items on it. Continue?")) != 1) {
        return;
    }
    const int parentId = m_curMap.m_nParentId;
    if (!deleteMapTree(m_lCurMapId, 0)) {
        return;
    }
    CEmapBean parent;
    if (parentId > 0 && Service()->EmapGetElement(parentId, parent) == 0 && openMap(parentId, false)) {
        return;
    }
    // The parent cannot be shown (a main map was deleted, or its picture is refused): the first map
    // that can be, else none. Left without a map while others exist, the operator could reach them
    // only by locating a camera placed on them, or after a restart: the page has no map list.
    std::list<CEmapBean> maps;
    Service()->EmapQueryElement(maps);
    for (const CEmapBean& map : maps) {
        if (MapPictureLoader::Accepts(QString::fromStdString(map.m_strPicSrc)) && openMap(map.m_nEmapId, false)) {
            showMapControls(true);
            Q_EMIT mainMapAdded();
            return;
        }
    }
    m_lChosenMode = -1;
    m_lCurMapId = -1;
    m_curMap = CEmapBean();
    m_mapPixmap = QPixmap();
    clearItems();
    m_parentMapIds.clear();
    for (MapParentPreviewWdt* tile : m_parentPreviewList) {
        tile->hide();
    }
    closeAlarmDlg();
    showMapControls(false);
    viewport()->update();
    Q_EMIT delMainMap();
}

bool MapWidget::deleteMapTree(int mapId, int quiet)
{
    // The shown map's ancestors stay as they are: the walk below needs the relations only.
    const QList<int> ancestors = m_parentMapIds;
    loadMapRelations();
    m_parentMapIds = ancestors;
    collectChildMaps(mapId);
    m_delMapIds.push_back(mapId);

    QStringList pictures;
    for (const int id : m_delMapIds) {
        CEmapBean map;
        if (const int read = Service()->EmapGetElement(id, map); read != 0) {
            postCode(read);
            return false;
        }
        pictures.append(QString::fromStdString(map.m_strPicSrc));
    }
    if (const int deleted = Service()->EmapDelElements(m_delMapIds, quiet); deleted != 0) {
        postCode(deleted);
        return false;
    }
    for (const QString& picture : pictures) {
        MapImageCopy::Remove(picture, MapImageCopy::MapFolder());
    }
    return true;
}

void MapWidget::collectChildMaps(int mapId)
{
    // Depth first; a damaged table with a cycle still ends.
    for (const int id : MapTreeWalk::Descendants(m_mapRelations, mapId)) {
        m_delMapIds.push_back(id);
    }
}

void MapWidget::onDelAreaClick()
{
    flushViewStore();
    QPointer<MapGraphicsItem> first;
    for (MapGraphicsItem* item : m_zoneItems) {
        if (item->isSelected()) {
            first = item;
            break;
        }
    }
    if (first.isNull()) {
        postText(tr("Please select a hot zone."), 0);
        return;
    }
    if (MyMessagBox::ShowMessage(1, tr("Do you want to delete it?")) != 1) {
        return;
    }
    if (first && m_zoneItems.contains(first.data())) {
        deleteHotzoneItem(first.data());
    }
}

void MapWidget::onDelSpotClick()
{
    flushViewStore();
    QPointer<MapGraphicsItem> first;
    for (MapGraphicsItem* item : m_spotItems) {
        if (item->isSelected()) {
            first = item;
            break;
        }
    }
    if (first.isNull()) {
        postText(tr("Please select a hot spot."), 0);
        return;
    }
    if (MyMessagBox::ShowMessage(1, tr("Do you want to delete it?")) != 1) {
        return;
    }
    // A removal notice during the question may have taken the item already.
    if (first && m_spotItems.contains(first.data())) {
        deleteHotspotItem(first.data());
    }
}

void MapWidget::deleteHotzoneItem(MapGraphicsItem* item)
{
    if (item == nullptr) {
        return;
    }
    CHotzoneBean zone;
    if (const int read = Service()->HotzoneGetElement(item->getId(), zone); read != 0) {
        postCode(read);
        return;
    }
    if (const int deleted = Service()->HotzoneDelElement(item->getId()); deleted != 0) {
        postCode(deleted);
        return;
    }
    // The record is gone: its item goes too, also when the maps below cannot be deleted (that
    // failure is posted by the walk).
    deleteMapTree(zone.m_nEmapId, 1);
    m_zoneItems.removeOne(item);
    m_pScene->removeItem(item);
    item->deleteLater();
}

void MapWidget::deleteHotspotItem(MapGraphicsItem* item)
{
    if (item == nullptr) {
        return;
    }
    if (const int deleted = Service()->HotspotDelElement(item->getId()); deleted != 0) {
        postCode(deleted);
        return;
    }
    m_spotItems.removeOne(item);
    m_pScene->removeItem(item);
    item->wdtClosedSlot(nullptr);
    item->deleteLater();
}
