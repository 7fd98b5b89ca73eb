#pragma once

#include "common/common_export.h"

#include <QByteArray>

#include <chrono>

// One decoded I420 picture without row padding. The planes are implicitly shared byte arrays, so
// copies hand the same buffers on.
struct VYM_SVC_EXPORT VideoData {
    int nValid = 0;  // 1 when the record holds a frame
    int nWidth = 0;
    int nHeight = 0;
    QByteArray oY;  // height rows of width bytes
    QByteArray oU;  // height / 2 rows of width / 2 bytes
    QByteArray oV;  // height / 2 rows of width / 2 bytes
    // When the frame entered its pane's queue, in microseconds of the monotonic clock
    // (QueueClockUs); 0 for a frame that never passed a queue.
    qint64 llQueuedUs = 0;
};

// The monotonic clock the frame queues stamp their frames with, in microseconds.
inline qint64 QueueClockUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
