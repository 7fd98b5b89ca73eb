/*
 * Turns one alarm record into the display text of a table column and, for the level column of a
 * severe record, into the alarm text colour.
 */
#include "gui/alarm/alarm_row_text.h"

#include "gui/alarm/alarm_texts.h"
#include "gui/common/vy_palette.h"
#include "records/api_data_alarm.h"

namespace AlarmRowText {

QVariant Display(const CAlarmBean& alarm, int column, const char* context)
{
    switch (column) {
        case 0:
            // The check column has no text.
            return QString();
        case 1:
            return QString::fromStdString(alarm.m_strTime);
        case 2:
            return QString::fromStdString(alarm.m_strSource);
        case 3:
            return AlarmTypeToText(alarm.m_nAlarmType);
        case 4:
            return AlarmLevelToText(alarm.m_nAlarmLevel);
        case 5:
            // A description of "-1" gives an invalid value, so the cell stays empty; an empty
            // description gives an empty string.
            if (!AlarmHasDescription(alarm.m_strDesc)) {
                return QVariant();
            }
            return AlarmDescriptionText(context, alarm.m_strDesc);
        default:
            return QVariant();
    }
}

QVariant LevelColour(const CAlarmBean& alarm, int column, int levelColumn)
{
    if (column == levelColumn && AlarmLevelIsSevere(alarm.m_nAlarmLevel)) {
        return VyPalette::kAlarmText;
    }
    return QVariant();
}

}  // namespace AlarmRowText
