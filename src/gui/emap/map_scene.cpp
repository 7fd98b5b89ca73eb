#include "gui/emap/map_scene.h"

MapScene::MapScene(QObject* parent) : QGraphicsScene(parent) {}

// The three stay empty: the scene event stays accepted and no item sees the drag.
void MapScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    Q_UNUSED(event);
}

void MapScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    Q_UNUSED(event);
}

void MapScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    Q_UNUSED(event);
}
