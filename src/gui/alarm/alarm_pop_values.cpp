/*
 * Builds the values behind alarm pop-ups and mails. It picks which listed alarm to evict by its
 * time text, and assembles an HTML-escaped mail body and letter from an alarm trap and a device
 * name.
 */
#include "gui/alarm/alarm_pop_values.h"

#include "gui/alarm/alarm_texts.h"
#include "records/api_data_alarm.h"
#include "records/api_data_config.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
}  // namespace

int OldestAlarmIndex(const QStringList& times)
{
    int victim = -1;
    QDateTime oldest;
    for (int i = 0; i < times.size(); ++i) {
        const QDateTime time = QDateTime::fromString(times[i], kTimeFormat);
        if (!time.isValid()) {
            // Unreadable: the earliest; the first such one goes.
            return i;
        }
        // Strict less-than keeps the earliest index among equal times: for three equal times,
        // index 0 is chosen. An empty list returns -1.
        if (victim < 0 || time < oldest) {
            oldest = time;
            victim = i;
        }
    }
    return victim;
}

QString AlarmMailText::Body(const CAlarmTrapBean& trap, const std::string& deviceName)
{
    // Record texts and translated labels are HTML-escaped because the lines are joined with <br>
    // markup.
    const QString time = QString::fromUtf8(trap.m_strTime.c_str()).toHtmlEscaped();
    const QString source = QString::fromUtf8(deviceName.c_str()).toHtmlEscaped();
    return QCoreApplication::translate("PopAlarmList", "Alarm Time: %1").arg(time) + QStringLiteral("<br>") +
           QCoreApplication::translate("PopAlarmList", "Alarm Source: %1").arg(source) + QStringLiteral("<br>") +
           QCoreApplication::translate("PopAlarmList", "Alarm Type: %1")
               .arg(AlarmTypeToText(trap.m_nAlarmType).toHtmlEscaped()) +
           QStringLiteral("<br>") +
           QCoreApplication::translate("PopAlarmList", "Alarm Level: %1")
               .arg(AlarmLevelToText(trap.m_nAlarmLevel).toHtmlEscaped());
}

CEmailLetter AlarmMailText::Letter(const CAlarmTrapBean& trap, const std::string& deviceName)
{
    CEmailLetter letter;
    letter.m_strSubject = kSubject;
    // Only the subject and content are set; the body is stored as UTF-8 bytes.
    letter.m_strContent = Body(trap, deviceName).toUtf8().toStdString();
    return letter;
}
