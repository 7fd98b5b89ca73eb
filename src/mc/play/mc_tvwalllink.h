#pragma once

#include "common/common_export.h"

class CTvwallWndBean;

// The TV-wall operations the play controls use. This release drives no TV wall, so every operation
// answers 4 (not supported) and changes nothing.
class VYM_SVC_EXPORT CTvwallLink
{
public:
    static constexpr int kNotSupported = 4;

    // The TV-wall window showing the given decoder channel ((decoder id << 32) | channel).
    static int TvwallGetTvwallWndByChlId(unsigned long long channelId, CTvwallWndBean& window);
    // Forgets the sequence display of one decoder screen of a TV-wall window.
    static int TvwallCleanSeqDisplayInfo(int windowId, int screenIndex);
};
