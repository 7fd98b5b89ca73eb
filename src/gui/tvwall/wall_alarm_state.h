#pragma once

#include "common/common_types.h"

// The alarm-triggered live video the TV wall page keeps and hands to its wall windows and screens:
// the camera whose alarm plays on the alarm channel (-1 when none) and whether it plays now.
struct WallAlarmState {
    static constexpr VY_ULONGLONG kNone = ~0ULL;

    VY_ULONGLONG m_ullAlarmCamera = kNone;
    bool m_bAlarmPlaying = false;
};
