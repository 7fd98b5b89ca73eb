#pragma once

#include "common/common_types.h"
#include "gui/tvwall/wall_alarm_state.h"

#include <QString>
#include <QStringList>

// A wall screen's name and alarm marks, worked out from what the screen and the service report.
class WallScreenMarks
{
public:
    static constexpr VY_ULONGLONG kNone = ~0ULL;

    // "row-column" of an unbound screen.
    static QString UnboundName(int row, int column);
    // "device:index+1", then "+" and each merged screen's name.
    static QString BoundName(const QString& deviceName, VY_ULONGLONG channel, const QStringList& mergedNames);

    enum Toggle {
        kRefusedUnbound = 0,  // no channel on the screen
        kCleared,             // the screen held the alarm channel: clear it at the service now; -1 proposed
        kProposed,            // the screen's channel proposed
    };
    // Proposes the new alarm channel into *alarmChannel (unchanged on refusal).
    static int ToggleAlarmChannel(VY_ULONGLONG screenChannel, VY_ULONGLONG* alarmChannel);

    struct Marks {
        bool alarmChannel = false;
        bool alarming = false;
        VY_ULONGLONG alarmCamera = kNone;
    };
    // The marks after the service named its alarm channel (kNone: none); `before` holds the old ones.
    static Marks Refresh(VY_ULONGLONG serviceAlarmChannel, VY_ULONGLONG screenChannel, const WallAlarmState& state,
                         const Marks& before);
};
