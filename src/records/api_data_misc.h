#pragma once

#include "common/common_export.h"

#include <string>

// A voice connection: the camera id of a talk or sound connection and its handle.
class VYM_SVC_EXPORT CVoiceInfo
{
public:
    CVoiceInfo();
    CVoiceInfo(unsigned long long id, void* handle);

    // Without a camera id only "no connection" matters, so the handles are not looked at.
    bool operator==(const CVoiceInfo& other) const;
    bool operator!=(const CVoiceInfo& other) const;
    bool IsValid() const;

    unsigned long long m_ullId;  // all ones when none
    void* m_pHandle;
};

// Voice status notice of the voice manager.
class VYM_SVC_EXPORT CVoiceStatusBean
{
public:
    CVoiceStatusBean();

    CVoiceInfo m_oTalkInfo;
    CVoiceInfo m_oSoundInfo;
    int m_nTalkEnded;       // 1 when a stream report of the device ended the talk
    int m_nBroadcastEnded;  // 1 when a stream report of the device ended a broadcast
};

// A camera's number on a network keyboard.
class VYM_SVC_EXPORT CNetKBCameraInfo
{
public:
    CNetKBCameraInfo();
    // The stream comes last here although it is the second field.
    CNetKBCameraInfo(int number, unsigned long long camera, int stream);

    bool operator==(const CNetKBCameraInfo& other) const;

    int m_nNumber;
    int m_nStream;
    unsigned long long m_ullCameraId;
};

// A decoder channel's number on a network keyboard.
class VYM_SVC_EXPORT CNetKBChannelInfo
{
public:
    CNetKBChannelInfo();
    CNetKBChannelInfo(int number, unsigned long long channel);

    bool operator==(const CNetKBChannelInfo& other) const;

    int m_nNumber;
    unsigned long long m_ullChannelId;
};

// A TV wall (tbl_tvwall).
class VYM_SVC_EXPORT CTvwallBean
{
public:
    CTvwallBean();
    CTvwallBean(const CTvwallBean& other);
    CTvwallBean& operator=(const CTvwallBean& other);
    ~CTvwallBean();

    int m_nWallId;
    std::string m_strName;
    int m_nRows;
    int m_nColumns;
    int m_nXPos;
    int m_nYPos;
    int m_nWidth;
    int m_nHeight;
};

// A window of a TV wall, as a row of tbl_tvwall_param describes it.
class VYM_SVC_EXPORT CTvwallWndBean
{
public:
    CTvwallWndBean();
    CTvwallWndBean(const CTvwallWndBean& other);
    CTvwallWndBean& operator=(const CTvwallWndBean& other);
    virtual ~CTvwallWndBean();

    int m_nParamId;
    int m_nWallId;
    int m_nWndId;
    long long m_llCameraKey;  // device id in the high, channel in the low 32 bits
    int m_nSpliceId;
    int m_nLayout;  // view layout code
    int m_nFormat;
};

// Play state of a TV-wall window.
class VYM_SVC_EXPORT CTvwallPlayStatus
{
public:
    CTvwallPlayStatus();

    int m_nPlayType;  // 0 nothing, 2 live, 4 recording, 6 and 7 sequence display
    int m_nPauseState;
    int m_nSeqValue;
    int m_nStreamType;  // 0 main, 1 sub, 2 third, 255 none chosen
    int m_nReserved;
};

// TV-wall sequence step notice.
class VYM_SVC_EXPORT CTvwallSeqDisplayEventBean
{
public:
    CTvwallSeqDisplayEventBean();

    int m_nWallId;
    int m_nScreenId;
    int m_nPaneIndex;
    int m_nCameraHigh;  // high 32 bits of the camera id
    int m_nCameraLow;   // low 32 bits of the camera id
    int m_nValue;
};

// A passenger-flow record.
class VYM_SVC_EXPORT CPassengerInfo
{
public:
    CPassengerInfo();
    CPassengerInfo(const CPassengerInfo& other);
    CPassengerInfo& operator=(const CPassengerInfo& other);
    ~CPassengerInfo();

    std::string m_strValue1;
    std::string m_strValue2;
    std::string m_strValue3;
};

// A traffic-statistics query. The camera puts its own channel in place of the first field.
class VYM_SVC_EXPORT CTrafficStatisticsCond
{
public:
    CTrafficStatisticsCond();

    int m_nChannel;
    int m_nParam1;
    int m_nParam2;
    int m_nBeginTime;
    int m_nEndTime;
};

// A traffic-statistics answer: two series of counters as the device reports them.
class VYM_SVC_EXPORT CTrafficStatisticsData
{
public:
    static constexpr int MAX_ENTRIES = 31;

    CTrafficStatisticsData();

    // Takes a device answer of 32-bit counters. The count is outside data: it is clamped to
    // 0..MAX_ENTRIES so that a reader never walks past the arrays; entries beyond it are zeroed.
    // A null series leaves its array zeroed.
    void SetSeries(int count, const int* first, const int* second);

    int m_nCount;
    long long m_llFirst[MAX_ENTRIES];
    long long m_llSecond[MAX_ENTRIES];
};

// A custom split layout (tbl_customsplit_param).
class VYM_SVC_EXPORT CCustomSplitInfo
{
public:
    CCustomSplitInfo();
    CCustomSplitInfo(const CCustomSplitInfo& other);
    CCustomSplitInfo& operator=(const CCustomSplitInfo& other);
    ~CCustomSplitInfo();

    int m_nId;
    std::string m_strName;
    int m_nRows;
    int m_nColumns;
    int m_nWndCount;
};

// One window of a custom split layout (tbl_customsplit_screen).
class VYM_SVC_EXPORT CCustomSplitBean
{
public:
    CCustomSplitBean();

    int m_nWndId;
    int m_nSplitId;
};

// A zeroed block of five ints.
class VYM_SVC_EXPORT CGlobalMemoryData
{
public:
    CGlobalMemoryData();

    int m_nValue1;
    int m_nValue2;
    int m_nValue3;
    int m_nValue4;
    int m_nValue5;
};
