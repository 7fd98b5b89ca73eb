#include "gui/alarm/alarm_view_values.h"

#include <QDateTime>
#include <QTimeZone>

namespace AlarmViewValues {

QString MakeAlarmKey(int deviceId, int alarmType)
{
    return QStringLiteral("%1#%2").arg(deviceId).arg(alarmType);
}

QString UtcTextToLocal(const QString& utc)
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    QDateTime time = QDateTime::fromString(utc, format);
    if (!time.isValid()) {
        return QString();
    }
    time.setTimeSpec(Qt::UTC);
    return time.toLocalTime().toString(format);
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
