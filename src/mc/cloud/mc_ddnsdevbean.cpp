/*
 * Gives a cloud device record its starting state: not shared, offline, no validity limit (-1), the
 * configured default device user and NAT1 login.
 */
#include "mc/cloud/mc_ddnsdevbean.h"

#include "mc/users/mc_sysconfig.h"

CDdnsDevBean::CDdnsDevBean()
    : m_bShared(0),
      m_bOnline(0),
      m_lValidUntil(-1),
      m_strDevUser(CSysConfig::kDefaultDevUser),
      m_lLoginMode(WUX_LOGIN_NAT1)
{}

CDdnsDevBean::CDdnsDevBean(const CDdnsDevBean& other) = default;
CDdnsDevBean& CDdnsDevBean::operator=(const CDdnsDevBean& other) = default;
CDdnsDevBean::~CDdnsDevBean() = default;
