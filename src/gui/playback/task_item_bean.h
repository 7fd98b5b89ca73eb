#pragma once

#include <QString>

// One target of a batch job (a camera of a schedule copy, a device of an alarm-configuration copy),
// as the task tree shows it. Whoever fills a record sets the numbers it reads later.
class CTaskItemBean
{
public:
    enum Kind { kUpgrade = 0, kRecplanCopy = 2, kAlarmCopy = 3 };
    enum Status { kSucceeded = 0, kWaiting = 1, kFailed = 2 };

    CTaskItemBean();

    int m_nKind = kRecplanCopy;
    int m_nTaskId = -1;
    int m_nProgress = 0;  // percent
    QString m_strUnused1;
    QString m_strUnused2;
    int m_nUnused = 0;
    QString m_strTitle;  // device type immediately followed by the address
    QString m_strDeviceType;
    QString m_strAddress;
    QString m_strCurrentVersion;  // upgrades only
    QString m_strNewVersion;      // upgrades only
    QString m_strStatusText;
    int m_nStatus = kWaiting;
    unsigned long long m_ullObjectId = 0;  // camera id (schedule copy) or device id (alarm copy)
};
