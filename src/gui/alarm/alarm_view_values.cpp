#include "gui/alarm/alarm_view_values.h"

#include <QDateTime>
#include <QStringList>

namespace AlarmViewValues {

QString MakeAlarmKey(int deviceId, int alarmType)
{
    return QStringLiteral("%1#%2").arg(deviceId).arg(alarmType);
}

QString UtcTextToLocal(const QString& utc)
{
    // Date and time are read apart and joined as UTC: read as one local time, the digits of a UTC
    // time inside the local clock change would name no time at all.
    const QStringList parts = utc.split(QLatin1Char(' '));
    if (parts.size() != 2) {
        return QString();
    }
    const QDate date = QDate::fromString(parts[0], QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(parts[1], QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid()) {
        return QString();
    }
    return QDateTime(date, time, Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

unsigned long long CameraKey(int groupId, int deviceId)
{
    return (static_cast<unsigned long long>(static_cast<unsigned>(groupId)) << 32) |
           static_cast<unsigned long long>(static_cast<unsigned>(deviceId));
}

QList<int> PanesDueAt(const QList<LinkedPaneEntry>& panes, int tick)
{
    QList<int> due;
    for (int i = 0; i < panes.size(); ++i) {
        if (panes[i].duration == tick) {
            due << i;
        }
    }
    return due;
}

}  // namespace AlarmViewValues
