#pragma once

#include "common/common_export.h"

class CCustomSplitInfo;

// The stream ids a pane can play: 0 main, 1 sub, 2 third. Exported for the program.
extern VYM_SVC_EXPORT const int STREAM_ID_SET[];
extern VYM_SVC_EXPORT const int STREAM_ID_COUNT;

// Reads the stored split whose id the record carries for the layout helpers of CCommonUtil: 0 with
// the record filled. The custom split manager hands its read in when the library loads; until
// then no split is found. Returns the reader it replaced.
typedef int (*CustomSplitReaderFn)(CCustomSplitInfo& info);
VYM_SVC_EXPORT CustomSplitReaderFn SetCustomSplitReader(CustomSplitReaderFn reader);
