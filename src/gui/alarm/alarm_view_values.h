#pragma once

#include "records/api_data_alarm.h"

#include <QList>
#include <QString>

// One row of the alarm video window's source table: alarms of one device and type, merged.
struct AlarmSrcDevRow {
    QString key;           // MakeAlarmKey of the device id and the alarm type
    CAlarmTrapBean alarm;  // the first alarm merged in (time local), the source the device's name
    int count = 0;

    bool operator==(const AlarmSrcDevRow& other) const
    {
        return key == other.key && alarm == other.alarm && count == other.count;
    }
};

// One linked camera of the list last played, in pane order.
struct LinkedPaneEntry {
    int duration = -1;  // live-view seconds
    int deviceId = -1;
    int groupId = -1;
};

namespace AlarmViewValues {

// "<device id>#<alarm type>".
QString MakeAlarmKey(int deviceId, int alarmType);
// "yyyy-MM-dd hh:mm:ss" read as UTC, given in local time; "" for a text that does not read.
QString UtcTextToLocal(const QString& utc);
// The camera key of a linked camera: group id in the high 32 bits, device id in the low ones.
unsigned long long CameraKey(int groupId, int deviceId);
// The panes whose live-view time ends at this tick, in pane order.
QList<int> PanesDueAt(const QList<LinkedPaneEntry>& panes, int tick);

}  // namespace AlarmViewValues
