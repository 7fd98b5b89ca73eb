/*
 * Builds and compares the value records of users, views, groups, maps with their zones and spots,
 * PTZ tracks and cruises, PTZ commands and image parameters. Where copying, assignment and
 * destruction are defined here, they are defaulted, so a copy takes every member as it stands.
 * Each equality operator compares field by field, and each != is the negation of its ==, so a
 * field added to a comparison needs changing only in ==. CImageParaBean keeps its defaults in one
 * method that serves both construction and reset.
 */
#include "records/api_data_user.h"

#include "records/api_data_device.h"

namespace {
// All 64 bits set, the largest unsigned long long; a fresh hotspot carries it as its camera id, so
// it never matches camera id 0.
constexpr unsigned long long kNoCamera = ~0ULL;
}

CUserPermissionParam::CUserPermissionParam() : m_nRight(0) {}
CUserPermissionParam::CUserPermissionParam(int right) : m_nRight(right) {}
CUserPermissionParam::CUserPermissionParam(const CUserPermissionParam& other) = default;
CUserPermissionParam& CUserPermissionParam::operator=(const CUserPermissionParam& other) = default;
CUserPermissionParam::~CUserPermissionParam() = default;

CUserBean::CUserBean() : m_nUserId(-1), m_nLevel(-1) {}
CUserBean::CUserBean(const CUserBean& other) = default;
CUserBean& CUserBean::operator=(const CUserBean& other) = default;
CUserBean::~CUserBean() = default;

CViewBean::CViewBean() : m_nViewId(-1), m_nViewType(0), m_nLayout(0) {}
// The layout arrives unsigned and is cast to int, so a value above INT_MAX does not keep its sign;
// since C++20, 4294967295 becomes -1.
CViewBean::CViewBean(int id, int type, unsigned layout)
    : m_nViewId(id), m_nViewType(type), m_nLayout(static_cast<int>(layout))
{}
CViewBean::CViewBean(const CViewBean& other) = default;
CViewBean& CViewBean::operator=(const CViewBean& other) = default;
CViewBean::~CViewBean() = default;

CGroupBean::CGroupBean() : m_nGroupId(-1), m_nDevId(-1) {}
CGroupBean::CGroupBean(const CGroupBean& other) = default;
CGroupBean& CGroupBean::operator=(const CGroupBean& other) = default;
CGroupBean::~CGroupBean() = default;

CEmapBean::CEmapBean()
    : m_nEmapId(0),
      m_nGroupId(0),
      m_nParentId(0),
      m_nXPos(0),
      m_nYPos(0),
      m_dScale(0.0),
      m_nDisplayPicture(0),
      m_nDisplayColor(0)
{}
CEmapBean::CEmapBean(const CEmapBean& other) = default;
CEmapBean& CEmapBean::operator=(const CEmapBean& other) = default;
CEmapBean::~CEmapBean() = default;

// Two maps that differ only in scale compare equal, so a change check built on == does not report
// a scale change.
bool CEmapBean::operator==(const CEmapBean& other) const
{
    // The scale is a view setting of the map page, not part of the map's identity.
    return m_nEmapId == other.m_nEmapId && m_strName == other.m_strName && m_nGroupId == other.m_nGroupId &&
           m_nParentId == other.m_nParentId && m_strPicSrc == other.m_strPicSrc && m_nXPos == other.m_nXPos &&
           m_nYPos == other.m_nYPos && m_nDisplayPicture == other.m_nDisplayPicture &&
           m_nDisplayColor == other.m_nDisplayColor;
}

bool CEmapBean::operator!=(const CEmapBean& other) const
{
    return !(*this == other);
}

CHotzoneBean::CHotzoneBean()
    : m_nHotzoneId(0),
      m_nEmapId(0),
      m_nParentEmapId(0),
      m_nXPos(0),
      m_nYPos(0),
      m_nDisplayPicture(0),
      m_nDisplayColor(0)
{}
CHotzoneBean::CHotzoneBean(const CHotzoneBean& other) = default;
CHotzoneBean& CHotzoneBean::operator=(const CHotzoneBean& other) = default;
CHotzoneBean::~CHotzoneBean() = default;

// Zones with the same id and name still compare unequal if either map id differs.
bool CHotzoneBean::operator==(const CHotzoneBean& other) const
{
    return m_nHotzoneId == other.m_nHotzoneId && m_strName == other.m_strName && m_nEmapId == other.m_nEmapId &&
           m_nParentEmapId == other.m_nParentEmapId && m_nXPos == other.m_nXPos && m_nYPos == other.m_nYPos &&
           m_nDisplayPicture == other.m_nDisplayPicture && m_nDisplayColor == other.m_nDisplayColor;
}

bool CHotzoneBean::operator!=(const CHotzoneBean& other) const
{
    return !(*this == other);
}

// Every field starts at -1 and the camera at kNoCamera, unlike the map and zone records that start
// at 0, so a fresh hotspot never equals one whose fields were set to 0.
CHotspotBean::CHotspotBean()
    : m_nHotspotId(-1),
      m_nEmapId(-1),
      m_ullCameraId(kNoCamera),
      m_nXPos(-1),
      m_nYPos(-1),
      m_nDisplayPicture(-1),
      m_nDisplayColor(-1)
{}
CHotspotBean::CHotspotBean(const CHotspotBean& other) = default;
CHotspotBean& CHotspotBean::operator=(const CHotspotBean& other) = default;
CHotspotBean::~CHotspotBean() = default;

bool CHotspotBean::operator==(const CHotspotBean& other) const
{
    // The camera id takes part, so pointing a hotspot at another camera makes it compare unequal
    // even when nothing else changed.
    return m_nHotspotId == other.m_nHotspotId && m_strName == other.m_strName && m_nEmapId == other.m_nEmapId &&
           m_ullCameraId == other.m_ullCameraId && m_nXPos == other.m_nXPos && m_nYPos == other.m_nYPos &&
           m_nDisplayPicture == other.m_nDisplayPicture && m_nDisplayColor == other.m_nDisplayColor;
}

bool CHotspotBean::operator!=(const CHotspotBean& other) const
{
    return !(*this == other);
}

CEmapAlarmBean::CEmapAlarmBean() = default;
CEmapAlarmBean::CEmapAlarmBean(const CEmapAlarmBean& other) = default;
CEmapAlarmBean& CEmapAlarmBean::operator=(const CEmapAlarmBean& other) = default;
CEmapAlarmBean::~CEmapAlarmBean() = default;

CEmapSpotBean::CEmapSpotBean() : m_nKind(-1) {}
CEmapSpotBean::CEmapSpotBean(const CEmapSpotBean& other) = default;
CEmapSpotBean& CEmapSpotBean::operator=(const CEmapSpotBean& other) = default;
CEmapSpotBean::~CEmapSpotBean() = default;

CTrackBean::CTrackBean() : m_nAction(-1), m_nPause(-1), m_nDuration(-1), m_nSpeed(-1) {}
CTrackBean::CTrackBean(int action, int pause, int duration, int speed)
    : m_nAction(action), m_nPause(pause), m_nDuration(duration), m_nSpeed(speed)
{}

CCruiseBean::CCruiseBean() : m_nCruiseId(-1) {}
CCruiseBean::CCruiseBean(const CCruiseBean& other) = default;
CCruiseBean& CCruiseBean::operator=(const CCruiseBean& other) = default;
CCruiseBean::~CCruiseBean() = default;

CIpcCruiseStatus::CIpcCruiseStatus() : m_nTrackRecording(0), m_nRunning(0), m_nRecordTrackId(-1), m_nCruiseId(-1) {}
CIpcCruiseStatus::CIpcCruiseStatus(const CIpcCruiseStatus& other) = default;
CIpcCruiseStatus& CIpcCruiseStatus::operator=(const CIpcCruiseStatus& other) = default;
CIpcCruiseStatus::~CIpcCruiseStatus() = default;

CPtzCmdParam::CPtzCmdParam() : m_nCommand(-1), m_nParam1(0), m_nParam2(0), m_nParam3(0) {}
// The third parameter stays 0, as in the default constructor; a command that uses it must set
// m_nParam3 after construction.
CPtzCmdParam::CPtzCmdParam(int command, int param1, int param2)
    : m_nCommand(command), m_nParam1(param1), m_nParam2(param2), m_nParam3(0)
{}

// Delegates to RestoreDefaultValue, so a new object and a reset one hold the same values, and a
// default is changed in that method only.
CImageParaBean::CImageParaBean()
{
    RestoreDefaultValue();
}

// Overwrites each of the fifteen fields it lists, so calling it on a used object discards every
// earlier setting of them.
void CImageParaBean::RestoreDefaultValue()
{
    m_nAdjustImage = 0;
    m_nBrightness = 100;
    m_nContrast = 100;
    m_nGamma = 10;
    m_nHue = 0;
    m_nSaturation = 100;
    m_nDynamicContrast = 0;
    m_nDynamicIntensity = 4;
    m_nStaticClear = 0;
    m_nStaticClearLevel = 16;
    m_nSharpness = 0;
    m_nSharpnessLevel = 5;
    m_nAntiShake = 0;
    m_nAntiShakeRefFrame = 3;
    m_nAntiShakeFilter = 12;
}
