#pragma once

#include "common/common_export.h"

#include <string>

// The right codes a user can be given, in the order the user pages list them.
extern VYM_SVC_EXPORT const int MURV_PERMISSION_CAPABILITY_SET[];
extern VYM_SVC_EXPORT const int MURV_PERMISSION_CAPABILITY_COUNT;

// The alarm type codes the alarm linkage can be configured for, in the order the page offers them.
extern VYM_SVC_EXPORT const int ALARM_CAPABILITY_SET[];
extern VYM_SVC_EXPORT const int ALARM_CAPABILITY_COUNT;

// One operation-log row (tbl_log) as the program shows it; the time is local.
class VYM_SVC_EXPORT CLogBean
{
public:
    CLogBean();
    CLogBean(const CLogBean& other);
    CLogBean& operator=(const CLogBean& other);
    ~CLogBean();

    int m_nLogId;
    int m_nLogType;    // tagWux_DbLogType
    int m_nLogModule;  // tagWux_DbLogModule
    int m_nResult;     // result code of the logged operation
    std::string m_strTime;
    std::string m_strUser;
    int m_nMsgCode;  // MURV_LOGMSG_E
    std::string m_strDevName;
    std::string m_strParam;
};
