/*
 * Both TV-wall operations ignore their arguments and return kNotSupported, leaving the window
 * record and every other state untouched.
 */
#include "mc/play/mc_tvwalllink.h"

#include "records/api_data_misc.h"

int CTvwallLink::TvwallGetTvwallWndByChlId(unsigned long long channelId, CTvwallWndBean& window)
{
    (void)channelId;
    (void)window;
    return kNotSupported;
}

int CTvwallLink::TvwallCleanSeqDisplayInfo(int windowId, int screenIndex)
{
    (void)windowId;
    (void)screenIndex;
    return kNotSupported;
}
