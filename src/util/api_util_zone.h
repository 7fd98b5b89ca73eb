#pragma once

#include "common/common_export.h"

#include <ctime>

// Local wall-clock fields of moments without reading the zone for each one. The C library's
// local-time calls that look the zone up again (tzset, mktime) read its file for every call when TZ
// is unset; here the zone is read again only when TZ changes, or when a minute has passed since it
// was last read (a changed system zone shows within a minute). Callable from any thread.
class VYM_SVC_EXPORT CLocalZone
{
public:
    // The local fields of a moment in seconds since 1970 UTC, by the zone's own rules (daylight
    // saving included); false when the C library cannot convert it.
    static bool ToLocal(std::time_t utc, std::tm& out);
};
