/*
 * Gives the stream, zoom-area, TV-wall stream and picture-adjust records their starting values:
 * numbers start at 0 and strings empty, and copies go member by member.
 */
#include "records/api_data_stream.h"

CStreamBean::CStreamBean() : m_nEncodeFormat(0), m_nStreamValue(0), m_nBitRate(0), m_nPixels(0) {}
CStreamBean::CStreamBean(const CStreamBean& other) = default;
CStreamBean& CStreamBean::operator=(const CStreamBean& other) = default;
CStreamBean::~CStreamBean() = default;

CZoomAreaBean::CZoomAreaBean()
    : m_usCenterX(0), m_usCenterY(0), m_usWidth(0), m_usHeight(0), m_usWndWidth(0), m_usWndHeight(0)
{}

CZoomAreaBean::CZoomAreaBean(unsigned short centerX, unsigned short centerY, unsigned short width,
                             unsigned short height, unsigned short windowWidth, unsigned short windowHeight)
    : m_usCenterX(centerX),
      m_usCenterY(centerY),
      m_usWidth(width),
      m_usHeight(height),
      m_usWndWidth(windowWidth),
      m_usWndHeight(windowHeight)
{}

// Kind 0 is not the live-stream kind 1, so a fresh stream needs its kind set before it is handed
// on.
CTvwallMediaStream::CTvwallMediaStream() : m_nStreamKind(0) {}
CTvwallMediaStream::CTvwallMediaStream(const CTvwallMediaStream& other) = default;
CTvwallMediaStream& CTvwallMediaStream::operator=(const CTvwallMediaStream& other) = default;
CTvwallMediaStream::~CTvwallMediaStream() = default;

// The first five values, contrast to gamma, start at 128 and the adjust switch at 0.
CVideoAdjustParam::CVideoAdjustParam() : m_nValue{128, 128, 128, 128, 128, 0} {}
