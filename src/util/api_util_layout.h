#pragma once

#include "common/common_export.h"

// The stream ids a pane can play: 0 main, 1 sub, 2 third. Exported for the program.
extern VYM_SVC_EXPORT const int STREAM_ID_SET[];
extern VYM_SVC_EXPORT const int STREAM_ID_COUNT;
