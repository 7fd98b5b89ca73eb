/*
 * Constructors, copies and comparisons of the alarm records. Defaults of -1 mark ids, types,
 * levels and windows as unset, and 0 turns flags off. Each == compares fields one by one, and each
 * != is the negation of its ==. CAlarmLinkActCfg keeps its link entries in a map keyed by linked
 * device id, and GetLinkAct hands out pointers into that map, adding an entry when asked.
 */
#include "records/api_data_alarm.h"

// CAlarmTrapBean

// The stream handle is compared and copied, so it starts at "no stream".
CLinkLiveViewBean::CLinkLiveViewBean() : m_nGroupId(-1), m_nDevId(-1), m_nLiveWnd(-1) {}
CLinkLiveViewBean::CLinkLiveViewBean(const CLinkLiveViewBean& other) = default;
CLinkLiveViewBean& CLinkLiveViewBean::operator=(const CLinkLiveViewBean& other) = default;
CLinkLiveViewBean::~CLinkLiveViewBean() = default;

bool CLinkLiveViewBean::operator==(const CLinkLiveViewBean& other) const
{
    // All three fields take part, so the same camera shown in another window counts as a different
    // view.
    return m_nGroupId == other.m_nGroupId && m_nDevId == other.m_nDevId && m_nLiveWnd == other.m_nLiveWnd;
}

CAlarmTrapBean::CAlarmTrapBean() : m_llStreamHandle(0), m_nDevId(-1), m_nAlarmType(-1), m_nAlarmLevel(-1) {}
CAlarmTrapBean::CAlarmTrapBean(const CAlarmTrapBean& other) = default;
CAlarmTrapBean& CAlarmTrapBean::operator=(const CAlarmTrapBean& other) = default;
CAlarmTrapBean::~CAlarmTrapBean() = default;

bool CAlarmTrapBean::operator==(const CAlarmTrapBean& other) const
{
    // The stream handle takes part, so one alarm reported for two streams gives two unequal
    // records.
    return m_llStreamHandle == other.m_llStreamHandle && m_nDevId == other.m_nDevId &&
           m_strSource == other.m_strSource && m_nAlarmType == other.m_nAlarmType &&
           m_nAlarmLevel == other.m_nAlarmLevel && m_strTime == other.m_strTime &&
           m_strInputName == other.m_strInputName;
}

// CAlarmBean

CAlarmBean::CAlarmBean()
    : m_nAlarmId(-1), m_nAlarmType(-1), m_nAlarmLevel(-1), m_nChecked(0), m_nRecorded(0), m_nDevId(-1)
{}

CAlarmBean::CAlarmBean(const CAlarmBean& other) = default;
CAlarmBean& CAlarmBean::operator=(const CAlarmBean& other) = default;
CAlarmBean::~CAlarmBean() = default;

bool CAlarmBean::operator==(const CAlarmBean& other) const
{
    // The device id takes part even though the table has no column for it: two reads of the same
    // row with different device ids compare unequal.
    return m_nAlarmId == other.m_nAlarmId && m_strSource == other.m_strSource && m_nAlarmType == other.m_nAlarmType &&
           m_nAlarmLevel == other.m_nAlarmLevel && m_strTime == other.m_strTime && m_strDesc == other.m_strDesc &&
           m_nChecked == other.m_nChecked && m_strCheckUser == other.m_strCheckUser &&
           m_strCheckTime == other.m_strCheckTime && m_strCheckDesc == other.m_strCheckDesc &&
           m_nRecorded == other.m_nRecorded && m_nDevId == other.m_nDevId;
}

// CAlarmLinkActBean

CAlarmLinkActBean::CAlarmLinkActBean()
    : m_nLinkDevId(-1), m_nRecord(0), m_nTvwall(0), m_nPresetId(-1), m_nLiveWnd(-1), m_nAlarmOutId(-1)
{}

CAlarmLinkActBean::CAlarmLinkActBean(const CAlarmLinkActBean& other) = default;
CAlarmLinkActBean& CAlarmLinkActBean::operator=(const CAlarmLinkActBean& other) = default;
CAlarmLinkActBean::~CAlarmLinkActBean() = default;

bool CAlarmLinkActBean::operator==(const CAlarmLinkActBean& other) const
{
    // All eight fields take part, the names included, so renaming only a preset makes two entries
    // differ.
    return m_nLinkDevId == other.m_nLinkDevId && m_nRecord == other.m_nRecord && m_nTvwall == other.m_nTvwall &&
           m_nPresetId == other.m_nPresetId && m_nLiveWnd == other.m_nLiveWnd && m_nAlarmOutId == other.m_nAlarmOutId &&
           m_strPresetName == other.m_strPresetName && m_strAlarmOutName == other.m_strAlarmOutName;
}

bool CAlarmLinkActBean::operator!=(const CAlarmLinkActBean& other) const
{
    return !(*this == other);
}

// CAlarmLinkActCfg

CAlarmLinkActCfg::CAlarmLinkActCfg() : m_nMail(0) {}
CAlarmLinkActCfg::CAlarmLinkActCfg(const CAlarmLinkActCfg& other) = default;
CAlarmLinkActCfg& CAlarmLinkActCfg::operator=(const CAlarmLinkActCfg& other) = default;
CAlarmLinkActCfg::~CAlarmLinkActCfg() = default;

bool CAlarmLinkActCfg::operator==(const CAlarmLinkActCfg& other) const
{
    // std::map iterates in key order, so equal maps compare equal whatever the insertion order.
    return m_nMail == other.m_nMail && m_oLinkActMap == other.m_oLinkActMap;
}

bool CAlarmLinkActCfg::operator!=(const CAlarmLinkActCfg& other) const
{
    return !(*this == other);
}

// An existing entry is returned whatever create holds. A missing one is added only when create is
// exactly 1: create 2 with an unknown id returns null.
CAlarmLinkActBean* CAlarmLinkActCfg::GetLinkAct(int id, int create)
{
    auto it = m_oLinkActMap.find(id);
    if (it != m_oLinkActMap.end()) {
        return &it->second;
    }
    if (create != 1) {
        return nullptr;
    }
    // A new entry starts from the defaults, with its device id set to the key so that the key and
    // the field agree.
    CAlarmLinkActBean act;
    act.m_nLinkDevId = id;
    // emplace returns the iterator to the stored node. Later inserts never move std::map nodes, so
    // the returned pointer stays valid.
    return &m_oLinkActMap.emplace(id, act).first->second;
}

// Dropping the entries invalidates every pointer that GetLinkAct has handed out.
void CAlarmLinkActCfg::Clear()
{
    m_nMail = 0;
    m_oLinkActMap.clear();
}

// CLinkActBean and its kinds

CLinkActBean::CLinkActBean() : m_nId(-1), m_nLinkId(-1), m_nLinkDevId(-1), m_nState(STATE_UNCHANGED) {}
CLinkActBean::CLinkActBean(const CLinkActBean& other) = default;
CLinkActBean& CLinkActBean::operator=(const CLinkActBean& other) = default;
CLinkActBean::~CLinkActBean() = default;

// The base constructor runs first, so each kind of action also starts with ids of -1 and
// STATE_UNCHANGED.
CLinkLiveBean::CLinkLiveBean() : m_nLiveWnd(-1) {}
CLinkPresetBean::CLinkPresetBean() : m_nPresetId(-1) {}
CLinkSwitchBean::CLinkSwitchBean() : m_nSwitchId(-1) {}

// This record does not derive from CLinkActBean, so it sets its own -1 defaults and has no change
// state.
CLinkMailBean::CLinkMailBean() : m_nDevId(-1), m_nAlarmType(-1), m_nId(-1) {}

// CAlarmLinkCfg

CAlarmLinkCfg::CAlarmLinkCfg() : m_nMail(0) {}
// A copy carries all five action lists and the mail flag.
CAlarmLinkCfg::CAlarmLinkCfg(const CAlarmLinkCfg& other) = default;
// Member-wise: a self-assignment copies each list onto itself, which std::list leaves unchanged.
CAlarmLinkCfg& CAlarmLinkCfg::operator=(const CAlarmLinkCfg& other) = default;
CAlarmLinkCfg::~CAlarmLinkCfg() = default;
