#pragma once

#include "common/common_export.h"

#include <string>

// One video channel of a recorder, as the recorder reports it.
class VYM_SVC_EXPORT CDevCameraBean
{
public:
    // The most streams a channel camera serves.
    static constexpr int kMaxStreamCount = 3;

    CDevCameraBean();
    CDevCameraBean(const CDevCameraBean& other);
    CDevCameraBean& operator=(const CDevCameraBean& other);
    ~CDevCameraBean();

    long long m_llCameraId;    // not set by the channel list, -1
    std::string m_strCamCode;  // "<recorder id>#<channel>"
    std::string m_strCamName;  // "Camera 01", "Camera 02" ... by position in the list
    std::string m_strIp;       // the recorder's address text
    int m_nPtz;                // nonzero for a pan-tilt-zoom channel
    int m_nState;              // 0 online, 2020 camera offline, -1 unknown
    int m_nDevType;            // the channel camera's type code (49, 99, 112, 113), -1 for none
    int m_nReserved;           // -1
    int m_nStreamCount;        // streams the channel offers, 0 to kMaxStreamCount
};
