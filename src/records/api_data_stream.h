#pragma once

#include "common/common_export.h"

#include <string>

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

// A rectangle drawn on a pane for an area zoom, with the pane's size: the camera scales it to the
// picture.
class VYM_SVC_EXPORT CZoomAreaBean
{
public:
    CZoomAreaBean();
    CZoomAreaBean(unsigned short centerX, unsigned short centerY, unsigned short width, unsigned short height,
                  unsigned short windowWidth, unsigned short windowHeight);

    unsigned short m_usCenterX;
    unsigned short m_usCenterY;
    unsigned short m_usWidth;
    unsigned short m_usHeight;
    unsigned short m_usWndWidth;
    unsigned short m_usWndHeight;
};

// A stream handed to a TV-wall decoder: its kind and the address the decoder opens.
class VYM_SVC_EXPORT CTvwallMediaStream
{
public:
    CTvwallMediaStream();
    CTvwallMediaStream(const CTvwallMediaStream& other);
    CTvwallMediaStream& operator=(const CTvwallMediaStream& other);
    ~CTvwallMediaStream();

    int m_nStreamKind;  // 1 a camera's live stream
    std::string m_strUrl;
};

// The picture adjustment handed to the player: contrast, brightness, hue, saturation, gamma and the
// adjust switch, in that order.
class VYM_SVC_EXPORT CVideoAdjustParam
{
public:
    CVideoAdjustParam();

    int m_nValue[6];
};
