#pragma once

// The port set of a device reached through the cloud.
class CDevicePort
{
public:
    unsigned short m_usSdkPort = 0;
    unsigned short m_usHttpPort = 80;
    unsigned short m_usRtspPort = 554;
    unsigned short m_usLivePort = 0;
    unsigned short m_usReplayPort = 0;
};
