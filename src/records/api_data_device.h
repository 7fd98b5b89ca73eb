#pragma once

#include "common/common_export.h"

#include <list>
#include <string>

// One device: a row of tbl_device plus what the device layer learns at login.
// Only id, name, address, login user, password and state tell two devices apart.
class VYM_SVC_EXPORT CDeviceBean
{
public:
    CDeviceBean();
    CDeviceBean(const CDeviceBean& other);
    CDeviceBean& operator=(const CDeviceBean& other);
    ~CDeviceBean();

    bool operator==(const CDeviceBean& other) const;
    bool operator!=(const CDeviceBean& other) const;

    int m_nDevId;              // fl_dev_id
    int m_nParentId;           // fl_dev_pid: the recorder of a channel, -1 for a top-level device
    std::string m_strName;     // fl_dev_name
    std::string m_strIp;       // fl_dev_ip: address or host name as configured
    int m_nPort;               // fl_dev_port
    std::string m_strUser;     // fl_dev_loginuser
    std::string m_strPswd;     // fl_dev_loginpswd, as the table holds it
    int m_nDevType;            // fl_dev_type
    int m_nState;              // login state as a result code
    int m_nConnMode;           // cloud device: 1 or 2 after a login through one of the NAT modes
    long long m_llRunValue;    // run-time value of the device layer
    int m_nShareFlag;          // cloud device: integer of its cloud list entry
    std::string m_strDevCode;  // fl_dev_code
    std::string m_strSerialNo;
    std::string m_strRegCode;    // cloud device: text of its cloud list entry
    std::string m_strModel;      // model text before the first "@"
    std::string m_strDevConfig;  // model text between the first and the second "@"
    std::string m_strVersion;
    std::string m_strRealIp;      // address resolved at the current login; shown instead of m_strIp when set
    std::string m_strShareOwner;  // cloud device: second text of its cloud list entry
    int m_nShareEndTime;          // cloud device: second integer of its cloud list entry
};

// A camera of a group.
class VYM_SVC_EXPORT CCameraBean
{
public:
    CCameraBean();
    CCameraBean(const CCameraBean& other);
    CCameraBean& operator=(const CCameraBean& other);
    ~CCameraBean();

    unsigned long long m_ullCameraId;  // group id << 32 | device id
    std::string m_strName;             // fl_dev_name of the device
    int m_nSmsId;                      // fl_sms_id of tbl_devgroup
};

// One camera of a recorder, as the group import takes it.
class VYM_SVC_EXPORT CCameraInfo
{
public:
    CCameraInfo();
    CCameraInfo(const CCameraInfo& other);
    CCameraInfo& operator=(const CCameraInfo& other);
    ~CCameraInfo();

    std::string m_strCode;  // fl_dev_code of the channel device
    std::string m_strName;
    int m_nOnline;  // 1 when the channel's state is 0 or 2014
};

// A device found by LAN discovery.
class VYM_SVC_EXPORT CDiscoveryBean
{
public:
    CDiscoveryBean();
    CDiscoveryBean(const CDiscoveryBean& other);
    CDiscoveryBean& operator=(const CDiscoveryBean& other);
    ~CDiscoveryBean();

    bool operator==(const CDiscoveryBean& other) const;
    bool operator!=(const CDiscoveryBean& other) const;

    // Splits the reported model text: the model is the part before the first "@" (all of it when
    // there is none), the configuration the part up to the next "@"; the rest is dropped.
    void SetModelText(const std::string& text);

    std::string m_strIp;
    std::string m_strModel;
    std::string m_strDevConfig;
    std::string m_strSerialNo;
    std::string m_strVersion;
    std::string m_strMac;
    std::string m_strSpare;    // never filled
    std::string m_strDevKind;  // the reported type code as one character
    int m_nPort;
};

// An (id, name) pair: a PTZ preset, a patrol route, an alarm input or output of a device.
class VYM_SVC_EXPORT CResourceBean
{
public:
    CResourceBean();
    CResourceBean(int id, const std::string& name);
    CResourceBean(const CResourceBean& other);
    CResourceBean& operator=(const CResourceBean& other);
    ~CResourceBean();

    int m_nId;
    std::string m_strName;
};

// Storage source of a camera's recording plan.
class VYM_SVC_EXPORT CStoreSrcBean
{
public:
    CStoreSrcBean();
    CStoreSrcBean(const CStoreSrcBean& other);
    CStoreSrcBean& operator=(const CStoreSrcBean& other);
    ~CStoreSrcBean();

    // Compares the space, the full-disk policy, then the stream type.
    bool operator==(const CStoreSrcBean& other) const;
    bool operator!=(const CStoreSrcBean& other) const;

    int m_nStreamType;  // -1 not chosen, 0 main, 1 sub, 2 third
    int m_nSpace;       // allocated space in GB
    int m_nFullPolicy;  // 1 overwrite the oldest recordings, 0 stop recording
};

// Storage capacity of a device.
class VYM_SVC_EXPORT CStoreCapBean
{
public:
    CStoreCapBean();
    CStoreCapBean(const CStoreCapBean& other);
    CStoreCapBean& operator=(const CStoreCapBean& other);
    ~CStoreCapBean();

    int m_nTotalSpace;
    int m_nFreeSpace;
    int m_nFreeChannels;
};

// A disk of a storage device.
class VYM_SVC_EXPORT CDiskBean
{
public:
    CDiskBean();
    CDiskBean(const CDiskBean& other);
    CDiskBean& operator=(const CDiskBean& other);
    ~CDiskBean();

    bool operator==(const CDiskBean& other) const;
    bool operator!=(const CDiskBean& other) const;

    std::string m_strName;
    int m_nTotal;      // GB
    int m_nFree;       // GB that can still be allocated
    int m_nAllocated;  // GB already allocated
};

// One disk of a disk-status answer, in the device's order.
class VYM_SVC_EXPORT CDiskInfoBean
{
public:
    CDiskInfoBean();
    CDiskInfoBean(const CDiskInfoBean& other);
    CDiskInfoBean& operator=(const CDiskInfoBean& other);
    ~CDiskInfoBean();

    int m_nDiskNo;
    int m_nTotalSize;
    int m_nFreeSize;
    int m_nStatus;  // 0 no disk, 3 running; any other value is abnormal
};

// Disk status of a device.
class VYM_SVC_EXPORT CDiskListInfo
{
public:
    CDiskListInfo();
    CDiskListInfo(const CDiskListInfo& other);
    CDiskListInfo& operator=(const CDiskListInfo& other);
    ~CDiskListInfo();

    int m_nStatus;     // -1 unknown, 0 no disk, 1 a disk is abnormal, 2 all disks normal
    int m_nTotalSize;  // sum over the disks
    int m_nFreeSize;   // sum over the disks
    std::list<CDiskInfoBean> m_oDiskList;
};

// Video stream statistics of a pane.
class VYM_SVC_EXPORT CStreamStatBean
{
public:
    CStreamStatBean();
    CStreamStatBean(const CStreamStatBean& other);
    CStreamStatBean& operator=(const CStreamStatBean& other);
    ~CStreamStatBean();

    int m_nFrameRate;
    int m_nBitRate;
    int m_nLostPacketRate;  // in 1/10000
    int m_nLostFrameRate;
};

// A device of the cloud account's share list.
class VYM_SVC_EXPORT CShareDevInfo
{
public:
    CShareDevInfo();
    CShareDevInfo(const CShareDevInfo& other);
    CShareDevInfo& operator=(const CShareDevInfo& other);
    ~CShareDevInfo();

    std::string m_strDevName;
    std::string m_strDevCode;  // the device's name in the owner's cloud account
    std::string m_strOtherUser;
    std::string m_strDevUser;  // granted device user
    int m_nValidTime;          // seconds since 1970
    std::string m_strDesc;
};

// Software limits: channels of directly reached devices and of cloud devices.
class VYM_SVC_EXPORT CSoftwareParam
{
public:
    CSoftwareParam();
    CSoftwareParam(const CSoftwareParam& other);
    CSoftwareParam& operator=(const CSoftwareParam& other);
    ~CSoftwareParam();

    int m_nMaxDirectChannels;
    int m_nMaxCloudChannels;
};

// A device found by LAN discovery, as the discovery page names it to the address change.
class CDeviceMarker
{
public:
    std::string m_strSerialNo;
    std::string m_strExtra;  // a further identifying text of the found device, passed on only
    std::string m_strIp;     // the address the device answered from
    int m_nPort = 0;
};

// A new network address for a found device.
class CDeviceAddrBean
{
public:
    std::string m_strIp;
    std::string m_strMask;
    std::string m_strGateway;
};

// One channel's storage allocation on a storage device; whoever makes one fills every field.
class CVyRChnBean
{
public:
    std::string m_strIp;  // the channel's address
    int m_nStreamType;    // 0 main, 1 sub, 2 third, 255 automatic
    int m_nFullPolicy;    // 0 stop recording when the disk is full, other values overwrite
    int m_nAllocated;     // GB
};
