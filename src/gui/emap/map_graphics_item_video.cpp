// Live video of a hot spot's camera in a floating window of its own. Least form: the slots exist
// with their signatures and open nothing yet.
#include "gui/emap/map_graphics_item.h"

void MapGraphicsItem::preview(bool checked)
{
    Q_UNUSED(checked);
}

void MapGraphicsItem::wdtClosedSlot(WidgetForm* window)
{
    Q_UNUSED(window);
}

void MapGraphicsItem::showVideoSlot() {}

void MapGraphicsItem::hideVideoSlot() {}

void MapGraphicsItem::closePlayView() {}
