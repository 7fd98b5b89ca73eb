#pragma once

// What a device's own web server tells of it: its kind (0 camera, 48 recorder, 32 other) and ports.
class CDevNetBean
{
public:
    int m_nDevType = 0;
    unsigned short m_usSdkPort = 0;
    unsigned short m_usHttpPort = 0;
    unsigned short m_usRtspPort = 0;
    unsigned short m_usLivePort = 0;
    unsigned short m_usRecordPort = 0;
};
