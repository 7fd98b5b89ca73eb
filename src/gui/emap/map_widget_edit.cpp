// Map and hot-zone editing of the map view: adding, modifying and deleting maps and hot zones,
// deleting hot spots, and the map pictures in the program's "map" folder. Least form: the
// operations exist with their signatures and change nothing yet; each one on the shown map writes
// a pending stored view first, so that an edit never races the view's settle timer.
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_widget.h"

void MapWidget::addMapBtnClick()
{
    flushViewStore();
}

void MapWidget::onModMapClick()
{
    flushViewStore();
}

void MapWidget::onDelMapClick()
{
    flushViewStore();
}

void MapWidget::onAddAreaClick()
{
    flushViewStore();
}

void MapWidget::onModAreaClick()
{
    flushViewStore();
}

void MapWidget::onDelAreaClick()
{
    flushViewStore();
}

void MapWidget::onDelSpotClick()
{
    flushViewStore();
}

void MapWidget::getMapInfoSlot(QString mapName, QString mapPath)
{
    Q_UNUSED(mapName);
    Q_UNUSED(mapPath);
    flushViewStore();
}

bool MapWidget::deleteMapTree(int mapId, int quiet)
{
    Q_UNUSED(mapId);
    Q_UNUSED(quiet);
    return false;
}

void MapWidget::collectChildMaps(int mapId)
{
    Q_UNUSED(mapId);
}

void MapWidget::deleteHotzoneItem(MapGraphicsItem* item)
{
    Q_UNUSED(item);
}

void MapWidget::deleteHotspotItem(MapGraphicsItem* item)
{
    Q_UNUSED(item);
}

QString MapWidget::copyMapImage(const QString& path)
{
    Q_UNUSED(path);
    return QString();
}
