#pragma once

#include "common/common_export.h"

#include <QByteArray>

// One decoded I420 picture without row padding. The planes are implicitly shared byte arrays, so
// copies hand the same buffers on.
struct VYM_SVC_EXPORT VideoData {
    int nValid = 0;  // 1 when the record holds a frame
    int nWidth = 0;
    int nHeight = 0;
    QByteArray oY;  // height rows of width bytes
    QByteArray oU;  // height / 2 rows of width / 2 bytes
    QByteArray oV;  // height / 2 rows of width / 2 bytes
};
