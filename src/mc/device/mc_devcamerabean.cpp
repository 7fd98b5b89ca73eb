/*
 * Builds a channel record with -1 in the id, state, type and reserved fields, and 0 for PTZ and
 * stream count.
 */
#include "mc/device/mc_devcamerabean.h"

CDevCameraBean::CDevCameraBean()
    : m_llCameraId(-1), m_nPtz(0), m_nState(-1), m_nDevType(-1), m_nReserved(-1), m_nStreamCount(0)
{}

CDevCameraBean::CDevCameraBean(const CDevCameraBean& other) = default;
CDevCameraBean& CDevCameraBean::operator=(const CDevCameraBean& other) = default;
CDevCameraBean::~CDevCameraBean() = default;
