/*
 * Constructs and compares the value records of voice connections, network-keyboard numbering, TV
 * walls and windows, passenger and traffic statistics, and custom split layouts. An id of all ones
 * (kNoId) marks a missing voice, keyboard camera or keyboard channel id. Beyond constructors, the
 * file holds equality for voice and keyboard records and the validity test of a voice connection.
 * It also holds SetSeries, which copies a device's counter series into fixed arrays.
 */
#include "records/api_data_misc.h"

#include <algorithm>

namespace {
constexpr unsigned long long kNoId = ~0ULL;
}

CVoiceInfo::CVoiceInfo() : m_ullId(kNoId), m_pHandle(nullptr) {}
CVoiceInfo::CVoiceInfo(unsigned long long id, void* handle) : m_ullId(id), m_pHandle(handle) {}

bool CVoiceInfo::operator==(const CVoiceInfo& other) const
{
    // With no own id, handles are ignored: (kNoId, h) equals (kNoId, nullptr). With an own id both
    // id and handle must match, so a kNoId other fails on the id.
    if (m_ullId == kNoId) {
        return other.m_ullId == kNoId;
    }
    return m_ullId == other.m_ullId && m_pHandle == other.m_pHandle;
}

bool CVoiceInfo::operator!=(const CVoiceInfo& other) const
{
    return !(*this == other);
}

bool CVoiceInfo::IsValid() const
{
    // Either part is enough: (kNoId, h) is valid though it equals a default record, and (5,
    // nullptr) is valid too.
    return m_ullId != kNoId || m_pHandle != nullptr;
}

CVoiceStatusBean::CVoiceStatusBean() : m_nTalkEnded(0), m_nBroadcastEnded(0) {}

CNetKBCameraInfo::CNetKBCameraInfo() : m_nNumber(-1), m_nStream(255), m_ullCameraId(kNoId) {}
CNetKBCameraInfo::CNetKBCameraInfo(int number, unsigned long long camera, int stream)
    : m_nNumber(number), m_nStream(stream), m_ullCameraId(camera)
{}

bool CNetKBCameraInfo::operator==(const CNetKBCameraInfo& other) const
{
    // All three fields count, so the same camera on the same number with another stream is a
    // different entry.
    return m_nNumber == other.m_nNumber && m_ullCameraId == other.m_ullCameraId && m_nStream == other.m_nStream;
}

CNetKBChannelInfo::CNetKBChannelInfo() : m_nNumber(-1), m_ullChannelId(kNoId) {}
CNetKBChannelInfo::CNetKBChannelInfo(int number, unsigned long long channel)
    : m_nNumber(number), m_ullChannelId(channel)
{}

bool CNetKBChannelInfo::operator==(const CNetKBChannelInfo& other) const
{
    return m_nNumber == other.m_nNumber && m_ullChannelId == other.m_ullChannelId;
}

CTvwallBean::CTvwallBean() : m_nWallId(-1), m_nRows(0), m_nColumns(0), m_nXPos(0), m_nYPos(0), m_nWidth(0), m_nHeight(0)
{}
CTvwallBean::CTvwallBean(const CTvwallBean& other) = default;
CTvwallBean& CTvwallBean::operator=(const CTvwallBean& other) = default;
CTvwallBean::~CTvwallBean() = default;

CTvwallWndBean::CTvwallWndBean()
    : m_nParamId(-1), m_nWallId(-1), m_nWndId(-1), m_llCameraKey(-1), m_nSpliceId(-1), m_nLayout(0), m_nFormat(15)
{}
CTvwallWndBean::CTvwallWndBean(const CTvwallWndBean& other) = default;
CTvwallWndBean& CTvwallWndBean::operator=(const CTvwallWndBean& other) = default;
CTvwallWndBean::~CTvwallWndBean() = default;

CTvwallPlayStatus::CTvwallPlayStatus()
    : m_nPlayType(0), m_nPauseState(0), m_nSeqValue(0), m_nStreamType(255), m_nReserved(-1)
{}

CTvwallSeqDisplayEventBean::CTvwallSeqDisplayEventBean()
    : m_nWallId(-1), m_nScreenId(-1), m_nPaneIndex(-1), m_nCameraHigh(-1), m_nCameraLow(-1), m_nValue(-1)
{}

CPassengerInfo::CPassengerInfo() = default;
CPassengerInfo::CPassengerInfo(const CPassengerInfo& other) = default;
CPassengerInfo& CPassengerInfo::operator=(const CPassengerInfo& other) = default;
CPassengerInfo::~CPassengerInfo() = default;

CTrafficStatisticsCond::CTrafficStatisticsCond()
    : m_nChannel(0), m_nParam1(0), m_nParam2(0), m_nBeginTime(0), m_nEndTime(0)
{}

CTrafficStatisticsData::CTrafficStatisticsData() : m_nCount(0), m_llFirst{}, m_llSecond{} {}

void CTrafficStatisticsData::SetSeries(int count, const int* first, const int* second)
{
    // Example: a count of 40 becomes 31 and a count of -3 becomes 0, so the loop below reads at
    // most MAX_ENTRIES values per series.
    m_nCount = std::clamp(count, 0, MAX_ENTRIES);
    // Both arrays are zeroed first, so no entry past the new count keeps a value from an earlier
    // call.
    std::fill(std::begin(m_llFirst), std::end(m_llFirst), 0LL);
    std::fill(std::begin(m_llSecond), std::end(m_llSecond), 0LL);
    // A non-null series must hold at least m_nCount ints; each widens from int to long long
    // without change.
    for (int i = 0; i < m_nCount; ++i) {
        if (first != nullptr) {
            m_llFirst[i] = first[i];
        }
        if (second != nullptr) {
            m_llSecond[i] = second[i];
        }
    }
}

// The default grid is 8 by 8 with 64 windows, rows times columns.
CCustomSplitInfo::CCustomSplitInfo() : m_nId(1), m_nRows(8), m_nColumns(8), m_nWndCount(64) {}
CCustomSplitInfo::CCustomSplitInfo(const CCustomSplitInfo& other) = default;
CCustomSplitInfo& CCustomSplitInfo::operator=(const CCustomSplitInfo& other) = default;
CCustomSplitInfo::~CCustomSplitInfo() = default;

CCustomSplitBean::CCustomSplitBean() : m_nWndId(0), m_nSplitId(-1) {}

CGlobalMemoryData::CGlobalMemoryData() : m_nValue1(0), m_nValue2(0), m_nValue3(0), m_nValue4(0), m_nValue5(0) {}
