// Alarm marks and hot-spot notices on the map view: the relay's copies of the service's notices,
// blinking items in view mode, clearing alarms and the hot spot's alarm dialog. Marks are matched
// through sets of ids.
#include "api/api_service.h"
#include "gui/emap/map_alarm_dlg.h"
#include "gui/emap/map_graphics_item.h"
#include "gui/emap/map_widget.h"
#include "records/api_data_user.h"

#include <QCursor>
#include <QSet>

namespace {

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

void Mark(MapGraphicsItem* item, bool on)
{
    item->setAlarm(on);
    item->setAlarmPng(on);
    item->update();
}

}  // namespace

void MapWidget::OnEventReport(const CEmapAlarmBean& alarm)
{
    m_alarmSpotIds.clear();
    m_alarmZoneIds.clear();
    for (const int id : alarm.m_oHotspotList) {
        m_alarmSpotIds.append(id);
    }
    for (const int id : alarm.m_oHotzoneList) {
        m_alarmZoneIds.append(id);
    }
    refreshAlarmMarks();
}

void MapWidget::OnEventReport(const CEmapSpotBean& spot)
{
    if (spot.m_oHotspotList.empty()) {
        return;
    }
    const QSet<int> ids(spot.m_oHotspotList.begin(), spot.m_oHotspotList.end());
    const QList<MapGraphicsItem*> items = m_spotItems;
    for (MapGraphicsItem* item : items) {
        if (!ids.contains(item->getId())) {
            continue;
        }
        if (spot.m_nKind != 0) {
            CHotspotBean record;
            if (Service()->HotspotGetElement(item->getId(), record) == 0) {
                item->renameItem(QString::fromStdString(record.m_strName));
            }
        } else {
            // Out of the scene and the list at once; a question or menu still open on the item
            // finds it gone through its guard.
            takeSpotItem(item);
        }
    }
}

void MapWidget::refreshAlarmMarks()
{
    if (!m_isReviewMode) {
        return;
    }
    const QSet<int> spots(m_alarmSpotIds.begin(), m_alarmSpotIds.end());
    const QSet<int> zones(m_alarmZoneIds.begin(), m_alarmZoneIds.end());
    for (MapGraphicsItem* item : m_spotItems) {
        Mark(item, spots.contains(item->getId()));
    }
    for (MapGraphicsItem* item : m_zoneItems) {
        Mark(item, zones.contains(item->getId()));
    }
}

void MapWidget::clearSelectedAlarms()
{
    QList<QPointer<MapGraphicsItem>> selected;
    bool anyAlarmed = false;
    for (MapGraphicsItem* item : m_spotItems) {
        if (item->isSelected()) {
            selected.append(item);
            anyAlarmed = anyAlarmed || item->isAlarm();
        }
    }
    if (!anyAlarmed) {
        postText(tr("Please select the hot spot(s) where an alarm is being reported."), 1);
        return;
    }
    bool cleared = false;
    for (const QPointer<MapGraphicsItem>& item : selected) {
        // 8: nothing was pending for that hot spot.
        if (item && Service()->EmapClearHotspotAlarmMess(item->getId()) == 0) {
            cleared = true;
        }
    }
    closeAlarmDlg();
    if (cleared) {
        postText(tr("Alarm cleared successfully."), 1);
    }
}

void MapWidget::clearAlarmSlot(MapGraphicsItem* item, bool report)
{
    if (item == nullptr) {
        return;
    }
    if (report && !item->isAlarm()) {
        postText(tr("Please select the hot spot(s) where an alarm is being reported."), 1);
        return;
    }
    // The marks change when the service's notice arrives through the relay.
    const int result = Service()->EmapClearHotspotAlarmMess(item->getId());
    if (report && result == 0) {
        postText(tr("Alarm cleared successfully."), 1);
    }
    closeAlarmDlg();
}

void MapWidget::showAlarmDlg(int hotspotId)
{
    const QPoint cursor = QCursor::pos();
    m_pAlarmDlg->setHotspotId(hotspotId);
    m_pAlarmDlg->setGeometry(cursor.x() - 20, cursor.y() - 20, m_pAlarmDlg->width(), m_pAlarmDlg->height());
    m_pAlarmDlg->show();
    m_isAlarmDlgPending = true;
    m_isAlarmDlgShown = true;
}
