#pragma once

#include "common/common_export.h"
#include "mc/cloud/mc_deviceport.h"
#include "mc/device/mc_logintype.h"

#include <string>

// One device of the cloud account, as the cloud service lists it.
class VYM_SVC_EXPORT CDdnsDevBean
{
public:
    CDdnsDevBean();
    CDdnsDevBean(const CDdnsDevBean& other);
    CDdnsDevBean& operator=(const CDdnsDevBean& other);
    ~CDdnsDevBean();

    std::string m_strRegCode;      // registration code (the serial number)
    std::string m_strName;         // registered name, unique in the service; the device code text
    std::string m_strDisplayName;  // display name
    std::string m_strIp;           // the device's address as the service saw it
    std::string m_strType;         // "model@configuration"
    int m_bShared;                 // 1 when another account shared the device with this one
    int m_bOnline;                 // 1 when the service lists the device online
    int m_lValidUntil;             // seconds since 1970 until which it may be used, -1 none
    std::string m_strOwner;        // the owner's account name
    std::string m_strDevUser;      // user name for logging in to the device
    std::string m_strDevPassword;  // password for logging in to the device
    CDevicePort m_oPort;
    int m_lLoginMode;  // tagWuxLoginType: the traversal login the device takes
};
