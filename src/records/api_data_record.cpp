/*
 * Implements the recording-side value records: weekly and exception schedules built from time
 * sections, plan templates and record plans, and record-file addresses. It also covers search
 * requests and results, play and live status, download and batch tasks, and fixed byte blocks for
 * month status and macro blocks. Schedule checks compose bottom-up. A time section judges itself,
 * a day or exception plan checks its whole section array through SectionsEqual and SectionsValid,
 * and CPlanBean combines the week with its exception list. Records mark "none" with different
 * values: -1, 255, ~0 for unsigned ids, or 4294967295 for download-queue ids and handles. The two
 * byte-block records copy their arrays with memcpy and memmove.
 */
#include "records/api_data_record.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// Both boundaries of an unused section hold this text, and the default section starts with it.
const char* const kZeroTime = "00:00:00";

// A 32-bit -1 widened without sign, as the task ids and handles of the download queue come.
const long long kWidenedMinusOne = 4294967295LL;

// "00:00:00" and the empty text both mean midnight for the emptiness test.
bool IsZeroTimeText(const std::string& text)
{
    return text.empty() || text == kZeroTime;
}

// Compares element by element with T's operator==. N comes from the array type, so both arrays
// always have the same length.
template <typename T, std::size_t N>
bool SectionsEqual(const T (&a)[N], const T (&b)[N])
{
    return std::equal(a, a + N, b);
}

// True only when every element's IsValid holds; std::all_of stops at the first failure.
template <typename T, std::size_t N>
bool SectionsValid(const T (&sects)[N])
{
    return std::all_of(sects, sects + N, [](const T& sect) { return sect.IsValid(); });
}

}  // namespace

// CTimeSectBean

CTimeSectBean::CTimeSectBean() : m_strBegin(kZeroTime), m_strEnd(kZeroTime), m_nKind(-1) {}
CTimeSectBean::CTimeSectBean(const CTimeSectBean& other) = default;
CTimeSectBean& CTimeSectBean::operator=(const CTimeSectBean& other) = default;
CTimeSectBean::~CTimeSectBean() = default;

bool CTimeSectBean::operator==(const CTimeSectBean& other) const
{
    // All three fields count: '08:00:00' to '12:00:00' with kind 1 differs from the same times
    // with kind 2.
    return m_strBegin == other.m_strBegin && m_strEnd == other.m_strEnd && m_nKind == other.m_nKind;
}

bool CTimeSectBean::operator!=(const CTimeSectBean& other) const
{
    return !(*this == other);
}

bool CTimeSectBean::IsValid() const
{
    // Both boundaries at exactly '00:00:00' mark an unused section, valid whatever its kind, so
    // the default section with kind -1 passes. Only that exact text counts here: empty boundaries
    // with kind -1 fail, although IsEmpty takes empty text as midnight.
    if (m_strBegin == kZeroTime && m_strEnd == kZeroTime) {
        return true;
    }
    // A used section needs a positive kind: '08:00:00' to '09:00:00' with kind 0 fails.
    return m_nKind > 0;
}

// CWeekPlanBean

CWeekPlanBean::CWeekPlanBean() : m_nWeekday(0) {}
CWeekPlanBean::CWeekPlanBean(const CWeekPlanBean& other) = default;
CWeekPlanBean& CWeekPlanBean::operator=(const CWeekPlanBean& other) = default;
CWeekPlanBean::~CWeekPlanBean() = default;

bool CWeekPlanBean::operator==(const CWeekPlanBean& other) const
{
    // m_nWeekday is left out, so two days with the same sections compare equal; IsDailyPlan relies
    // on this.
    return SectionsEqual(m_oSect, other.m_oSect);
}

bool CWeekPlanBean::operator!=(const CWeekPlanBean& other) const
{
    return !(*this == other);
}

bool CWeekPlanBean::IsValid() const
{
    return SectionsValid(m_oSect);
}

// CExPlanBean

CExPlanBean::CExPlanBean() : m_nIndex(1) {}
CExPlanBean::CExPlanBean(const CExPlanBean& other) = default;
CExPlanBean& CExPlanBean::operator=(const CExPlanBean& other) = default;
CExPlanBean::~CExPlanBean() = default;

bool CExPlanBean::operator==(const CExPlanBean& other) const
{
    // Date and sections count but m_nIndex does not, so two entries differing only in index are
    // equal.
    return m_strDate == other.m_strDate && SectionsEqual(m_oSect, other.m_oSect);
}

bool CExPlanBean::operator!=(const CExPlanBean& other) const
{
    return !(*this == other);
}

bool CExPlanBean::IsValid() const
{
    return SectionsValid(m_oSect);
}

// CPlanBean

CPlanBean::CPlanBean()
{
    // Each day gets its own position, so after construction m_oWeek[d].m_nWeekday is d; copies
    // keep these numbers.
    for (int day = 0; day < WEEKDAY_COUNT; ++day) {
        m_oWeek[day].m_nWeekday = day;
    }
}

CPlanBean::CPlanBean(const CPlanBean& other) = default;
CPlanBean& CPlanBean::operator=(const CPlanBean& other) = default;
CPlanBean::~CPlanBean() = default;

bool CPlanBean::operator==(const CPlanBean& other) const
{
    // std::equal on lists of unequal length would read past the shorter one: the count comes first.
    return SectionsEqual(m_oWeek, other.m_oWeek) && m_oExPlanList.size() == other.m_oExPlanList.size() &&
           std::equal(m_oExPlanList.begin(), m_oExPlanList.end(), other.m_oExPlanList.begin());
}

bool CPlanBean::operator!=(const CPlanBean& other) const
{
    return !(*this == other);
}

bool CPlanBean::IsDailyPlan() const
{
    // Compares days 1 onward with day 0 through CWeekPlanBean equality, which ignores the weekday
    // number. Exception plans play no part, so identical days make a plan daily whatever its
    // exception list holds.
    return std::all_of(m_oWeek + 1, m_oWeek + WEEKDAY_COUNT,
                       [this](const CWeekPlanBean& day) { return day == m_oWeek[0]; });
}

bool CPlanBean::IsEmpty() const
{
    // Kinds are not looked at: sections whose boundaries are all empty or '00:00:00' count as
    // empty whatever kind they carry.
    for (const CWeekPlanBean& day : m_oWeek) {
        for (const CTimeSectBean& sect : day.m_oSect) {
            if (!IsZeroTimeText(sect.m_strBegin) || !IsZeroTimeText(sect.m_strEnd)) {
                return false;
            }
        }
    }
    // Even an all-midnight week is not empty while any exception plan exists.
    return m_oExPlanList.empty();
}

bool CPlanBean::IsValid() const
{
    // An empty exception list passes, so a default plan, whose sections are all unused, is valid.
    return SectionsValid(m_oWeek) &&
           std::all_of(m_oExPlanList.begin(), m_oExPlanList.end(), [](const CExPlanBean& ex) { return ex.IsValid(); });
}

// CPlanTemplateBean

CPlanTemplateBean::CPlanTemplateBean() : m_nTemplateId(-1) {}
CPlanTemplateBean::CPlanTemplateBean(const CPlanTemplateBean& other) = default;
CPlanTemplateBean& CPlanTemplateBean::operator=(const CPlanTemplateBean& other) = default;
CPlanTemplateBean::~CPlanTemplateBean() = default;

bool CPlanTemplateBean::operator==(const CPlanTemplateBean& other) const
{
    // Id, name and the whole plan, exception list included, must all match.
    return m_nTemplateId == other.m_nTemplateId && m_strName == other.m_strName && m_oPlan == other.m_oPlan;
}

bool CPlanTemplateBean::operator!=(const CPlanTemplateBean& other) const
{
    return !(*this == other);
}

// CLocalRecordPlanBean

CLocalRecordPlanBean::CLocalRecordPlanBean() : m_nPlanState(0), m_nStoreFlag(0), m_nHolidayFlag(0) {}
CLocalRecordPlanBean::CLocalRecordPlanBean(const CLocalRecordPlanBean& other) = default;
CLocalRecordPlanBean& CLocalRecordPlanBean::operator=(const CLocalRecordPlanBean& other) = default;
CLocalRecordPlanBean::~CLocalRecordPlanBean() = default;

// CServerRecordPlanBean

CServerRecordPlanBean::CServerRecordPlanBean() : m_nStorageDevId(-1) {}
CServerRecordPlanBean::CServerRecordPlanBean(const CServerRecordPlanBean& other) = default;
CServerRecordPlanBean& CServerRecordPlanBean::operator=(const CServerRecordPlanBean& other) = default;
CServerRecordPlanBean::~CServerRecordPlanBean() = default;

// CUrlInfoBean

CUrlInfoBean::CUrlInfoBean() : m_usPort(0)
{
    // Clear resets every field, port included, so a fresh record and a cleared one are in the same
    // state.
    Clear();
}

CUrlInfoBean::CUrlInfoBean(const CUrlInfoBean& other) = default;
CUrlInfoBean& CUrlInfoBean::operator=(const CUrlInfoBean& other) = default;
CUrlInfoBean::~CUrlInfoBean() = default;

bool CUrlInfoBean::operator==(const CUrlInfoBean& other) const
{
    // All four fields count here, while IsEmpty looks only at file name and device address.
    return m_strFileName == other.m_strFileName && m_strExtText == other.m_strExtText &&
           m_strDevIp == other.m_strDevIp && m_usPort == other.m_usPort;
}

bool CUrlInfoBean::operator!=(const CUrlInfoBean& other) const
{
    return !(*this == other);
}

void CUrlInfoBean::Clear()
{
    m_strFileName.clear();
    m_strExtText.clear();
    m_strDevIp.clear();
    m_usPort = 0;
}

bool CUrlInfoBean::IsEmpty() const
{
    // A record with only m_strExtText or a port set still counts as empty.
    return m_strFileName.empty() && m_strDevIp.empty();
}

// CRecordBean

CRecordBean::CRecordBean()
    : m_llCameraId(-1), m_nSource(-1), m_nBeginTime(-1), m_nEndTime(-1), m_nRecordType(255), m_nFlag(0)
{}

CRecordBean::CRecordBean(const CRecordBean& other) = default;
CRecordBean& CRecordBean::operator=(const CRecordBean& other) = default;
CRecordBean::~CRecordBean() = default;

bool CRecordBean::operator==(const CRecordBean& other) const
{
    // Source and flag are left out, so the same span, type, address and camera reported by two
    // sources compare equal.
    return m_nBeginTime == other.m_nBeginTime && m_nEndTime == other.m_nEndTime &&
           m_nRecordType == other.m_nRecordType && m_oUrl == other.m_oUrl && m_llCameraId == other.m_llCameraId;
}

bool CRecordBean::operator!=(const CRecordBean& other) const
{
    return !(*this == other);
}

int CRecordBean::GetSpan(const std::list<CRecordBean>& sections, int& begin, int& end)
{
    // With no sections this returns 8 and writes neither begin nor end, so the outputs are
    // meaningful only after a 0 result.
    if (sections.empty()) {
        return 8;
    }
    // Begin and end may come from different records: [100, 200], [50, 150] and [120, 300] give
    // begin 50 and end 300. Ties go to the first such record in list order.
    const auto earliest =
        std::min_element(sections.begin(), sections.end(),
                         [](const CRecordBean& a, const CRecordBean& b) { return a.m_nBeginTime < b.m_nBeginTime; });
    const auto latest =
        std::max_element(sections.begin(), sections.end(),
                         [](const CRecordBean& a, const CRecordBean& b) { return a.m_nEndTime < b.m_nEndTime; });
    begin = earliest->m_nBeginTime;
    end = latest->m_nEndTime;
    return 0;
}

// CSearchResultBean

CSearchResultBean::CSearchResultBean() : m_llValue(-1), m_nValue(-1) {}
CSearchResultBean::CSearchResultBean(const CSearchResultBean& other) = default;
CSearchResultBean& CSearchResultBean::operator=(const CSearchResultBean& other) = default;
CSearchResultBean::~CSearchResultBean() = default;

// CSearchResult

CSearchResult::CSearchResult() : m_nSearchMode(-1), m_nSource(-1) {}
CSearchResult::CSearchResult(const CSearchResult& other) = default;
CSearchResult& CSearchResult::operator=(const CSearchResult& other) = default;
CSearchResult::~CSearchResult() = default;

// CSearchRecResultBean

CSearchRecResultBean::CSearchRecResultBean()
    : m_nBeginTime(-1), m_nEndTime(-1), m_uRecordType(255), m_uResult(~0U), m_uSearchId(0)
{}

// Both constructors start the search id at 0.
CSearchRecResultBean::CSearchRecResultBean(int begin, int end, unsigned type, unsigned result)
    : m_nBeginTime(begin), m_nEndTime(end), m_uRecordType(type), m_uResult(result), m_uSearchId(0)
{}

CSearchRecResultBean::CSearchRecResultBean(const CSearchRecResultBean& other) = default;
CSearchRecResultBean& CSearchRecResultBean::operator=(const CSearchRecResultBean& other) = default;
CSearchRecResultBean::~CSearchRecResultBean() = default;

// CSearchThreadParam

CSearchThreadParam::CSearchThreadParam() : m_nSearchMode(-1), m_nBeginTime(-1), m_nEndTime(-1), m_nRecordType(-1) {}

// The camera list is taken by value and moved in, so a caller passing a temporary list avoids a
// second copy.
CSearchThreadParam::CSearchThreadParam(int mode, std::list<unsigned long long> cameras, int begin, int end, int type)
    : m_oCameraList(std::move(cameras)), m_nSearchMode(mode), m_nBeginTime(begin), m_nEndTime(end), m_nRecordType(type)
{}

CSearchThreadParam::CSearchThreadParam(const CSearchThreadParam& other) = default;
CSearchThreadParam& CSearchThreadParam::operator=(const CSearchThreadParam& other) = default;
CSearchThreadParam::~CSearchThreadParam() = default;

// CVideoRecordParam

CVideoRecordParam::CVideoRecordParam()
    : m_nValue(-1), m_llValue(-1), m_nSpanBegin(0), m_nSpanEnd(0), m_nStartTime(0), m_nRecordKind(-1)
{}

CVideoRecordParam::CVideoRecordParam(const CVideoRecordParam& other) = default;
CVideoRecordParam& CVideoRecordParam::operator=(const CVideoRecordParam& other) = default;
CVideoRecordParam::~CVideoRecordParam() = default;

// CSnapBean

CSnapBean::CSnapBean() : m_nDevId(-1), m_nGroupId(-1), m_nFileSize(0), m_nCreateTime(0) {}
CSnapBean::CSnapBean(const CSnapBean& other) = default;
CSnapBean& CSnapBean::operator=(const CSnapBean& other) = default;
CSnapBean::~CSnapBean() = default;

// CPlayStatusBean

CPlayStatusBean::CPlayStatusBean()
    : m_nPlayStatus(0),
      m_nPlayType(0),
      m_nSoundOn(0),
      m_nPlaying(0),
      m_nPause(0),
      m_nRecording(0),
      m_ullCameraId(~0ULL),
      m_nAutoStream(1),
      m_nStream(255)
{}

CPlayStatusBean::CPlayStatusBean(const CPlayStatusBean& other) = default;
CPlayStatusBean& CPlayStatusBean::operator=(const CPlayStatusBean& other) = default;
CPlayStatusBean::~CPlayStatusBean() = default;

// CLiveStatus

CLiveStatus::CLiveStatus() : m_nStatus(0), m_nGroupId(-1), m_nDevId(-1), m_nStream(255), m_nIvaState(1) {}

// CMultiPlayStatusBean

CMultiPlayStatusBean::CMultiPlayStatusBean() : m_hWnd(nullptr), m_ullCameraId(~0ULL), m_uStatus(~0U) {}

CMultiPlayStatusBean::CMultiPlayStatusBean(void* wnd, unsigned long long cameraId, unsigned status)
    : m_hWnd(wnd), m_ullCameraId(cameraId), m_uStatus(status)
{}

CMultiPlayStatusBean::CMultiPlayStatusBean(const CMultiPlayStatusBean& other) = default;
CMultiPlayStatusBean& CMultiPlayStatusBean::operator=(const CMultiPlayStatusBean& other) = default;
CMultiPlayStatusBean::~CMultiPlayStatusBean() = default;

// CRecordDownloadWaitTaskBean

CRecordDownloadWaitTaskBean::CRecordDownloadWaitTaskBean() : m_llTaskId(-1), m_nParentDevId(-1) {}

// The id is widened through unsigned long long, so an all-ones task id becomes 4294967295, equal
// to kWidenedMinusOne and never -1.
CRecordDownloadWaitTaskBean::CRecordDownloadWaitTaskBean(int parentDevId, unsigned taskId)
    : m_llTaskId(static_cast<long long>(static_cast<unsigned long long>(taskId))), m_nParentDevId(parentDevId)
{}

CRecordDownloadWaitTaskBean::CRecordDownloadWaitTaskBean(const CRecordDownloadWaitTaskBean& other) = default;
CRecordDownloadWaitTaskBean& CRecordDownloadWaitTaskBean::operator=(const CRecordDownloadWaitTaskBean& other) = default;
CRecordDownloadWaitTaskBean::~CRecordDownloadWaitTaskBean() = default;

// CDownloadInfo

CDownloadInfo::CDownloadInfo()
    : m_llHandle(-1),
      m_nDownloadCode(-1),
      m_nValue(-1),
      m_nDevId(-1),
      m_nParentDevId(-1),
      m_nBeginTime(-1),
      m_nEndTime(-1),
      m_nLastPos(-1),
      m_nRepeatCount(0)
{}

CDownloadInfo::CDownloadInfo(const CDownloadInfo& other) = default;
CDownloadInfo& CDownloadInfo::operator=(const CDownloadInfo& other) = default;
CDownloadInfo::~CDownloadInfo() = default;

// CBatchTaskInfoBean

CBatchTaskInfoBean::CBatchTaskInfoBean() : m_uTaskId(~0U), m_uProgress(0), m_nState(0), m_nTaskType(-1), m_nValue(0) {}

CBatchTaskInfoBean::CBatchTaskInfoBean(unsigned taskId, unsigned progress, int state, int taskType, int value)
    : m_uTaskId(taskId), m_uProgress(progress), m_nState(state), m_nTaskType(taskType), m_nValue(value)
{}

CBatchTaskInfoBean::CBatchTaskInfoBean(const CBatchTaskInfoBean& other) = default;
CBatchTaskInfoBean& CBatchTaskInfoBean::operator=(const CBatchTaskInfoBean& other) = default;
CBatchTaskInfoBean::~CBatchTaskInfoBean() = default;

// CNewDownloadTaskBean

CNewDownloadTaskBean::CNewDownloadTaskBean()
    : m_nTaskId(-1),
      m_llHandle(kWidenedMinusOne),
      m_ullCameraId(static_cast<unsigned long long>(kWidenedMinusOne)),
      m_nBeginTime(-1),
      m_nEndTime(-1),
      m_nFlag(0)
{}

// A default request has handle and camera id 4294967295, not -1 or ~0ULL, and copies keep those
// values.
CNewDownloadTaskBean::CNewDownloadTaskBean(const CNewDownloadTaskBean& other) = default;
CNewDownloadTaskBean& CNewDownloadTaskBean::operator=(const CNewDownloadTaskBean& other) = default;
CNewDownloadTaskBean::~CNewDownloadTaskBean() = default;

// CDownloadTaskBean

CDownloadTaskBean::CDownloadTaskBean() : m_llHandle(kWidenedMinusOne), m_nDevId(-1) {}

// The first five arguments build m_oTaskInfo through the CBatchTaskInfoBean constructor in the
// same order; the request is copied whole.
CDownloadTaskBean::CDownloadTaskBean(unsigned taskId, unsigned progress, int state, int taskType, int value,
                                     long long handle, int devId, const CNewDownloadTaskBean& request)
    : m_oTaskInfo(taskId, progress, state, taskType, value), m_llHandle(handle), m_nDevId(devId), m_oRequest(request)
{}

CDownloadTaskBean::CDownloadTaskBean(const CDownloadTaskBean& other) = default;
CDownloadTaskBean& CDownloadTaskBean::operator=(const CDownloadTaskBean& other) = default;
CDownloadTaskBean::~CDownloadTaskBean() = default;

// CTaskNotifyBean

CTaskNotifyBean::CTaskNotifyBean() : m_nTaskId(0), m_nDevId(-1), m_nStage(-1), m_nState(0) {}
CTaskNotifyBean::CTaskNotifyBean(const CTaskNotifyBean& other) = default;
CTaskNotifyBean& CTaskNotifyBean::operator=(const CTaskNotifyBean& other) = default;
CTaskNotifyBean::~CTaskNotifyBean() = default;

// CNewSubRecplanBean

CNewSubRecplanBean::CNewSubRecplanBean()
    : m_nTaskId(-1), m_ullCameraId(static_cast<unsigned long long>(kWidenedMinusOne)), m_nResult(-1)
{}

CNewSubRecplanBean::CNewSubRecplanBean(const CNewSubRecplanBean& other) = default;
CNewSubRecplanBean& CNewSubRecplanBean::operator=(const CNewSubRecplanBean& other) = default;
CNewSubRecplanBean::~CNewSubRecplanBean() = default;

// CNewCopySubAlarmCfgBean

CNewCopySubAlarmCfgBean::CNewCopySubAlarmCfgBean() : m_nTaskId(-1), m_nDevId(-1), m_nResult(-1) {}
CNewCopySubAlarmCfgBean::CNewCopySubAlarmCfgBean(const CNewCopySubAlarmCfgBean& other) = default;
CNewCopySubAlarmCfgBean& CNewCopySubAlarmCfgBean::operator=(const CNewCopySubAlarmCfgBean& other) = default;
CNewCopySubAlarmCfgBean::~CNewCopySubAlarmCfgBean() = default;

// CRecordMonthStatus: the block is copied whole, never as a text.

CRecordMonthStatus::CRecordMonthStatus()
{
    // Zeroes the whole block; sizeof takes its size from the array type, so these calls follow any
    // change of length.
    std::memset(m_byStatus, 0, sizeof(m_byStatus));
}

CRecordMonthStatus::CRecordMonthStatus(const CRecordMonthStatus& other)
{
    // A copy constructor's source is always another object, so memcpy's non-overlap rule holds.
    std::memcpy(m_byStatus, other.m_byStatus, sizeof(m_byStatus));
}

CRecordMonthStatus& CRecordMonthStatus::operator=(const CRecordMonthStatus& other)
{
    // memmove stays defined when other is *this, where memcpy would copy a block onto itself.
    std::memmove(m_byStatus, other.m_byStatus, sizeof(m_byStatus));
    return *this;
}

CRecordMonthStatus::~CRecordMonthStatus() = default;

// CMacroBlockInfoBean

CMacroBlockInfoBean::CMacroBlockInfoBean() : m_bySensitivity(0)
{
    std::memset(m_byBlocks, 0, sizeof(m_byBlocks));
}

// The sensitivity is taken in the initializer and the block by memcpy from the separate source
// object.
CMacroBlockInfoBean::CMacroBlockInfoBean(const CMacroBlockInfoBean& other) : m_bySensitivity(other.m_bySensitivity)
{
    std::memcpy(m_byBlocks, other.m_byBlocks, sizeof(m_byBlocks));
}

CMacroBlockInfoBean& CMacroBlockInfoBean::operator=(const CMacroBlockInfoBean& other)
{
    // memmove again keeps self-assignment defined; the sensitivity is copied after the block.
    std::memmove(m_byBlocks, other.m_byBlocks, sizeof(m_byBlocks));
    m_bySensitivity = other.m_bySensitivity;
    return *this;
}

CMacroBlockInfoBean::~CMacroBlockInfoBean() = default;

// A default download status has handle 0, not the -1 or 4294967295 that the task records use.
CDownloadStatusBean::CDownloadStatusBean() : m_llHandle(0), m_nStatus(0), m_uProgress(0) {}

CDownloadStatusBean::CDownloadStatusBean(long long handle, int status, unsigned progress)
    : m_llHandle(handle), m_nStatus(status), m_uProgress(progress)
{}
