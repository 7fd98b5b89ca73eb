#pragma once

#include <QtGlobal>

#include <algorithm>

// A wait's bound in this build: sanitizer builds run several times slower, on machines that may be
// busy, and stretch it by VYM_TEST_BOUND_SCALE. Waits end on their condition, so a long bound costs
// nothing when the condition comes; only a wait that must time out keeps a plain bound.
inline int ScaledBound(int boundMs)
{
    static const int scale = std::max(1, qEnvironmentVariableIntValue("VYM_TEST_BOUND_SCALE"));
    return boundMs * scale;
}
