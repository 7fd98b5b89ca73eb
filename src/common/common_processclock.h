#pragma once

#include "common/common_export.h"

// Milliseconds since this process was started by the system (before its libraries were loaded), for
// the start-up timings in the log. Where the system does not say, from the first call in the process.
VYM_SVC_EXPORT qint64 MsSinceProcessStart();
