/*
 * Turns the service's alarm list into exactly kLines text lines for the alarm box.
 */
#include "gui/emap/map_alarm_lines.h"

#include "gui/alarm/alarm_texts.h"
#include "records/api_data_alarm.h"

QStringList MapAlarmLines::Build(const std::list<CAlarmTrapBean>& alarms)
{
    QStringList lines;
    for (const CAlarmTrapBean& alarm : alarms) {
        // Twelve alarms give the first ten lines; three alarms give three lines and then seven
        // empty ones.
        if (lines.size() == kLines) {
            break;
        }
        lines.append(Line(alarm));
    }
    while (lines.size() < kLines) {
        lines.append(QString());
    }
    return lines;
}

QString MapAlarmLines::Line(const CAlarmTrapBean& alarm)
{
    // The time and the type text are separated by two blanks.
    return QStringLiteral("%1  %2").arg(QString::fromStdString(alarm.m_strTime), AlarmTypeToText(alarm.m_nAlarmType));
}
