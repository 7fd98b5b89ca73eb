/*
 * Constructs, copies and compares the device-side value records: devices, cameras, discovered
 * devices, resources, storage sources, disks and disk status, stream statistics, share entries and
 * software limits. Copies and assignments of every record here are member-wise defaults, so each
 * field, strings and lists included, travels with a copy. Where a type has equality, it is written
 * out field by field and its inequality is the plain negation. A changed rule therefore touches
 * only operator==. Discovery records take model and configuration from one reported text split at
 * '@' characters.
 */
#include "records/api_data_device.h"

// CDeviceBean

CDeviceBean::CDeviceBean()
    : m_nDevId(-1),
      m_nParentId(-1),
      m_nPort(80),
      m_nDevType(-1),
      m_nState(2004),
      m_nConnMode(0),
      m_llRunValue(0),
      m_nShareFlag(0),
      m_nShareEndTime(0)  // copied with the record, so never left undefined
{}

// The defaulted copy carries every field, the stored password and login-time values such as
// m_strRealIp included.
CDeviceBean::CDeviceBean(const CDeviceBean& other) = default;
CDeviceBean& CDeviceBean::operator=(const CDeviceBean& other) = default;
CDeviceBean::~CDeviceBean() = default;

bool CDeviceBean::operator==(const CDeviceBean& other) const
{
    // Port, type, parent, model and the cloud-entry fields play no part. A bean whose port moved
    // from 80 to 8080 still equals its earlier copy when these six fields match.
    return m_nDevId == other.m_nDevId && m_strName == other.m_strName && m_strIp == other.m_strIp &&
           m_strUser == other.m_strUser && m_strPswd == other.m_strPswd && m_nState == other.m_nState;
}

bool CDeviceBean::operator!=(const CDeviceBean& other) const
{
    return !(*this == other);
}

// CCameraBean

CCameraBean::CCameraBean() : m_ullCameraId(~0ULL), m_nSmsId(-1) {}
CCameraBean::CCameraBean(const CCameraBean& other) = default;
CCameraBean& CCameraBean::operator=(const CCameraBean& other) = default;
CCameraBean::~CCameraBean() = default;

// CCameraInfo

CCameraInfo::CCameraInfo() : m_nOnline(0) {}
CCameraInfo::CCameraInfo(const CCameraInfo& other) = default;
CCameraInfo& CCameraInfo::operator=(const CCameraInfo& other) = default;
CCameraInfo::~CCameraInfo() = default;

// CDiscoveryBean

CDiscoveryBean::CDiscoveryBean() : m_nPort(0) {}  // the port is compared, so it starts defined
CDiscoveryBean::CDiscoveryBean(const CDiscoveryBean& other) = default;
CDiscoveryBean& CDiscoveryBean::operator=(const CDiscoveryBean& other) = default;
CDiscoveryBean::~CDiscoveryBean() = default;

// All nine fields take part, so two answers that differ only in MAC address, or only in the
// configuration part of the model text, compare unequal.
bool CDiscoveryBean::operator==(const CDiscoveryBean& other) const
{
    return m_strIp == other.m_strIp && m_nPort == other.m_nPort && m_strDevKind == other.m_strDevKind &&
           m_strModel == other.m_strModel && m_strDevConfig == other.m_strDevConfig &&
           m_strSerialNo == other.m_strSerialNo && m_strVersion == other.m_strVersion && m_strMac == other.m_strMac &&
           m_strSpare == other.m_strSpare;
}

bool CDiscoveryBean::operator!=(const CDiscoveryBean& other) const
{
    return !(*this == other);
}

// Traced: 'M1@cfg@x' gives first 2, second 6, model 'M1' and configuration 'cfg' (length 6 - 2 - 1
// = 3). 'M1@cfg' reaches 'cfg' through the npos branch, 'M1' gives an empty configuration, and
// '@cfg' gives an empty model.
void CDiscoveryBean::SetModelText(const std::string& text)
{
    const std::string::size_type first = text.find('@');
    if (first == std::string::npos) {
        m_strModel = text;
        // The configuration is cleared rather than kept, so a bean reused for a later answer holds
        // nothing from the earlier one.
        m_strDevConfig.clear();
        return;
    }
    m_strModel = text.substr(0, first);
    // The search starts one past the first '@'; starting at first would find that same character
    // again.
    const std::string::size_type second = text.find('@', first + 1);
    // 'M1@@x' yields an empty configuration, since second is first + 1 and the length is 0.
    m_strDevConfig = second == std::string::npos ? text.substr(first + 1) : text.substr(first + 1, second - first - 1);
}

// CResourceBean

CResourceBean::CResourceBean() : m_nId(-1) {}
// Builds a preset, route or alarm-port entry in one step; the default form leaves the id at -1.
CResourceBean::CResourceBean(int id, const std::string& name) : m_nId(id), m_strName(name) {}
CResourceBean::CResourceBean(const CResourceBean& other) = default;
CResourceBean& CResourceBean::operator=(const CResourceBean& other) = default;
CResourceBean::~CResourceBean() = default;

// CStoreSrcBean

CStoreSrcBean::CStoreSrcBean() : m_nStreamType(-1), m_nSpace(0), m_nFullPolicy(1) {}
CStoreSrcBean::CStoreSrcBean(const CStoreSrcBean& other) = default;
CStoreSrcBean& CStoreSrcBean::operator=(const CStoreSrcBean& other) = default;
CStoreSrcBean::~CStoreSrcBean() = default;

bool CStoreSrcBean::operator==(const CStoreSrcBean& other) const
{
    // All three fields take part: a plan that keeps 100 GB and its policy but moves from stream 0
    // to 1 compares unequal.
    return m_nSpace == other.m_nSpace && m_nFullPolicy == other.m_nFullPolicy && m_nStreamType == other.m_nStreamType;
}

bool CStoreSrcBean::operator!=(const CStoreSrcBean& other) const
{
    return !(*this == other);
}

// CStoreCapBean

CStoreCapBean::CStoreCapBean() : m_nTotalSpace(0), m_nFreeSpace(0), m_nFreeChannels(0) {}
CStoreCapBean::CStoreCapBean(const CStoreCapBean& other) = default;
CStoreCapBean& CStoreCapBean::operator=(const CStoreCapBean& other) = default;
CStoreCapBean::~CStoreCapBean() = default;

// CDiskBean

CDiskBean::CDiskBean() : m_nTotal(0), m_nFree(0), m_nAllocated(0) {}
CDiskBean::CDiskBean(const CDiskBean& other) = default;
CDiskBean& CDiskBean::operator=(const CDiskBean& other) = default;
CDiskBean::~CDiskBean() = default;

bool CDiskBean::operator==(const CDiskBean& other) const
{
    // All four fields take part, so a disk whose free space drops by 1 GB differs from its earlier
    // record despite the same name.
    return m_strName == other.m_strName && m_nTotal == other.m_nTotal && m_nFree == other.m_nFree &&
           m_nAllocated == other.m_nAllocated;
}

bool CDiskBean::operator!=(const CDiskBean& other) const
{
    return !(*this == other);
}

// CDiskInfoBean

CDiskInfoBean::CDiskInfoBean() : m_nDiskNo(-1), m_nTotalSize(0), m_nFreeSize(0), m_nStatus(0) {}
CDiskInfoBean::CDiskInfoBean(const CDiskInfoBean& other) = default;
CDiskInfoBean& CDiskInfoBean::operator=(const CDiskInfoBean& other) = default;
CDiskInfoBean::~CDiskInfoBean() = default;

// CDiskListInfo

CDiskListInfo::CDiskListInfo() : m_nStatus(-1), m_nTotalSize(0), m_nFreeSize(0) {}
CDiskListInfo::CDiskListInfo(const CDiskListInfo& other) = default;
CDiskListInfo& CDiskListInfo::operator=(const CDiskListInfo& other) = default;
CDiskListInfo::~CDiskListInfo() = default;

// CStreamStatBean

CStreamStatBean::CStreamStatBean() : m_nFrameRate(0), m_nBitRate(0), m_nLostPacketRate(0), m_nLostFrameRate(0) {}
CStreamStatBean::CStreamStatBean(const CStreamStatBean& other) = default;
CStreamStatBean& CStreamStatBean::operator=(const CStreamStatBean& other) = default;
CStreamStatBean::~CStreamStatBean() = default;

// CShareDevInfo

CShareDevInfo::CShareDevInfo() : m_nValidTime(0) {}
CShareDevInfo::CShareDevInfo(const CShareDevInfo& other) = default;
CShareDevInfo& CShareDevInfo::operator=(const CShareDevInfo& other) = default;
CShareDevInfo::~CShareDevInfo() = default;

// CSoftwareParam

// The limits are constants of this software, whatever the installation.
CSoftwareParam::CSoftwareParam() : m_nMaxDirectChannels(256), m_nMaxCloudChannels(128) {}
CSoftwareParam::CSoftwareParam(const CSoftwareParam& other) = default;
CSoftwareParam& CSoftwareParam::operator=(const CSoftwareParam& other) = default;
CSoftwareParam::~CSoftwareParam() = default;
