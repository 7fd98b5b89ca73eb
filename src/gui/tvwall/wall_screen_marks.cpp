/*
 * Works out a wall screen's display name and alarm marks from the channel numbers and state passed
 * in. Nothing is stored here, so the screen passes its previous marks back as `before` on each
 * refresh.
 */
#include "gui/tvwall/wall_screen_marks.h"

QString WallScreenMarks::UnboundName(int row, int column)
{
    return QStringLiteral("%1-%2").arg(row).arg(column);
}

QString WallScreenMarks::BoundName(const QString& deviceName, VY_ULONGLONG channel, const QStringList& mergedNames)
{
    // Only the low 32 bits give the output index, which is shown one-based: a low word of 3 reads
    // "dev:4", and merged names follow as in "dev:4+A+B".
    const unsigned index = static_cast<unsigned>(channel & 0xFFFFFFFFULL);
    QString name = deviceName + QStringLiteral(":%1").arg(static_cast<qulonglong>(index) + 1);
    for (const QString& merged : mergedNames) {
        name += QLatin1Char('+') + merged;
    }
    return name;
}

int WallScreenMarks::ToggleAlarmChannel(VY_ULONGLONG screenChannel, VY_ULONGLONG* alarmChannel)
{
    if (screenChannel == kNone) {
        return kRefusedUnbound;
    }
    if (*alarmChannel == screenChannel) {
        *alarmChannel = kNone;
        return kCleared;
    }
    *alarmChannel = screenChannel;
    return kProposed;
}

WallScreenMarks::Marks WallScreenMarks::Refresh(VY_ULONGLONG serviceAlarmChannel, VY_ULONGLONG screenChannel,
                                                const WallAlarmState& state, const Marks& before)
{
    Marks marks = before;
    if (serviceAlarmChannel == kNone) {
        marks.alarmChannel = false;
        marks.alarmCamera = kNone;
        return marks;
    }
    // A screen is the alarm channel only when the service's channel equals its own, and it is
    // alarming only if the state also reports playback.
    marks.alarmChannel = serviceAlarmChannel == screenChannel;
    marks.alarming = marks.alarmChannel && state.m_bAlarmPlaying;
    marks.alarmCamera = marks.alarming ? state.m_ullAlarmCamera : kNone;
    return marks;
}
