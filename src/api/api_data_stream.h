#pragma once

#include "common/common_export.h"

// What a camera reports of one of its streams.
class VYM_SVC_EXPORT CStreamBean
{
public:
    CStreamBean();
    CStreamBean(const CStreamBean& other);
    CStreamBean& operator=(const CStreamBean& other);
    ~CStreamBean();

    int m_nEncodeFormat;  // 3 MJPEG, 6 H.264, 13 H.265, 7 any other format
    int m_nStreamValue;   // the device's own value of the stream's configuration
    int m_nBitRate;
    int m_nPixels;  // width times height
};
