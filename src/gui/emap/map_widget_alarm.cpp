// Alarm marks and hot-spot notices on the map view: the relay's copies of the service's notices,
// blinking items in view mode, clearing alarms and the hot spot's alarm dialog. Least form: the
// operations exist with their signatures and change nothing yet.
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_widget.h"

void MapWidget::OnEventReport(const CEmapAlarmBean& alarm)
{
    Q_UNUSED(alarm);
}

void MapWidget::OnEventReport(const CEmapSpotBean& spot)
{
    Q_UNUSED(spot);
}

void MapWidget::refreshAlarmMarks() {}

void MapWidget::clearSelectedAlarms() {}

void MapWidget::clearAlarmSlot(MapGraphicsItem* item, bool report)
{
    Q_UNUSED(item);
    Q_UNUSED(report);
}

void MapWidget::showAlarmDlg(int hotspotId)
{
    Q_UNUSED(hotspotId);
}
