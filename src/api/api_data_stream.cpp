/*
 * Starts every stream field at zero; copying, assignment and destruction are the member-wise
 * defaults.
 */
#include "api/api_data_stream.h"

CStreamBean::CStreamBean() : m_nEncodeFormat(0), m_nStreamValue(0), m_nBitRate(0), m_nPixels(0) {}
CStreamBean::CStreamBean(const CStreamBean& other) = default;
CStreamBean& CStreamBean::operator=(const CStreamBean& other) = default;
CStreamBean::~CStreamBean() = default;
