/*
 * Defaults and comparisons of the settings records. Each constructor sets the integer fields, and
 * string fields start empty through their own constructors. Each == compares the fields a settings
 * page edits, and each != is the negation of its ==, so != is true exactly when a compared field
 * differs.
 */
#include "records/api_data_config.h"

// The analysis overlay is filled by the facade before use; it starts at 0 so that a copy of a
// fresh record never carries an indeterminate value.
CVideoParam::CVideoParam() : m_nFluency(1), m_nRenderMode(1), m_nVideoProto(1), m_nStartGpu(0), m_nStartIva(0) {}

bool CVideoParam::operator==(const CVideoParam& other) const
{
    // Only four of the five fields take part: two records that differ only in StartIVA, 0 against
    // 1, compare equal.
    return m_nFluency == other.m_nFluency && m_nRenderMode == other.m_nRenderMode &&
           m_nVideoProto == other.m_nVideoProto && m_nStartGpu == other.m_nStartGpu;
}

bool CVideoParam::operator!=(const CVideoParam& other) const
{
    return !(*this == other);
}

// Encode format 2 and sample rate 0 are the defaults.
CAudioParam::CAudioParam() : m_nEncodeFmt(2), m_nSampleRate(0) {}

bool CAudioParam::operator==(const CAudioParam& other) const
{
    return m_nEncodeFmt == other.m_nEncodeFmt && m_nSampleRate == other.m_nSampleRate;
}

bool CAudioParam::operator!=(const CAudioParam& other) const
{
    return !(*this == other);
}

// Snapshot format 1 is the default, with an empty path.
CSnapshotParam::CSnapshotParam() : m_nSnapFmt(1) {}
CSnapshotParam::CSnapshotParam(const CSnapshotParam& other) = default;
CSnapshotParam& CSnapshotParam::operator=(const CSnapshotParam& other) = default;
CSnapshotParam::~CSnapshotParam() = default;

bool CSnapshotParam::operator==(const CSnapshotParam& other) const
{
    // std::string compares bytes exactly, so a path that differs only in letter case or in a
    // trailing separator counts as a change.
    return m_nSnapFmt == other.m_nSnapFmt && m_strSnapPath == other.m_strSnapPath;
}

bool CSnapshotParam::operator!=(const CSnapshotParam& other) const
{
    return !(*this == other);
}

// Both formats default to 1, and both paths start empty.
CRecordParam::CRecordParam() : m_nRecordFmt(1), m_nDownloadFmt(1) {}
CRecordParam::CRecordParam(const CRecordParam& other) = default;
CRecordParam& CRecordParam::operator=(const CRecordParam& other) = default;
CRecordParam::~CRecordParam() = default;

bool CRecordParam::operator==(const CRecordParam& other) const
{
    return m_nRecordFmt == other.m_nRecordFmt && m_nDownloadFmt == other.m_nDownloadFmt &&
           m_strRecordPath == other.m_strRecordPath && m_strDownloadPath == other.m_strDownloadPath;
}

bool CRecordParam::operator!=(const CRecordParam& other) const
{
    return !(*this == other);
}

// All four integers start at 0, so auto login and the system login are off.
CStartupParam::CStartupParam() : m_nReserved(0), m_nAutoLogin(0), m_nRememberPassword(0), m_nAutoLoginSys(0) {}
CStartupParam::CStartupParam(const CStartupParam& other) = default;
CStartupParam& CStartupParam::operator=(const CStartupParam& other) = default;
CStartupParam::~CStartupParam() = default;

bool CStartupParam::operator==(const CStartupParam& other) const
{
    // Passwords are compared as the plain text they hold. Two records that differ only in
    // RememberPassword compare equal.
    return m_nAutoLogin == other.m_nAutoLogin && m_nAutoLoginSys == other.m_nAutoLoginSys &&
           m_strLoginUser == other.m_strLoginUser && m_strLoginPassword == other.m_strLoginPassword &&
           m_strSysUser == other.m_strSysUser && m_strSysPassword == other.m_strSysPassword;
}

bool CStartupParam::operator!=(const CStartupParam& other) const
{
    return !(*this == other);
}

// Port -1 means no port; the line defaults to 9600 baud with 8 data bits.
CCommParam::CCommParam() : m_nPort(-1), m_nBaudRate(9600), m_nDataBits(8), m_nProtocol(0) {}

bool CCommParam::operator==(const CCommParam& other) const
{
    // All four fields take part.
    return m_nPort == other.m_nPort && m_nBaudRate == other.m_nBaudRate && m_nDataBits == other.m_nDataBits &&
           m_nProtocol == other.m_nProtocol;
}

bool CCommParam::operator!=(const CCommParam& other) const
{
    return !(*this == other);
}

// Both keep times default to 10.
CLogParam::CLogParam() : m_nOpLogKeepTime(10), m_nAlarmKeepTime(10) {}

bool CLogParam::operator==(const CLogParam& other) const
{
    return m_nOpLogKeepTime == other.m_nOpLogKeepTime && m_nAlarmKeepTime == other.m_nAlarmKeepTime;
}

bool CLogParam::operator!=(const CLogParam& other) const
{
    return !(*this == other);
}

// Alarms start off, with a 5 s alarm duration and a 60 s linked recording.
CAlarmParam::CAlarmParam() : m_nOpenAlarm(0), m_nAlarmDuration(5), m_nAlarmRecordDur(60) {}
CAlarmParam::CAlarmParam(const CAlarmParam& other) = default;
CAlarmParam& CAlarmParam::operator=(const CAlarmParam& other) = default;
CAlarmParam::~CAlarmParam() = default;

bool CAlarmParam::operator==(const CAlarmParam& other) const
{
    // All nine fields take part, and the six sound file paths are compared byte for byte.
    return m_nOpenAlarm == other.m_nOpenAlarm && m_nAlarmDuration == other.m_nAlarmDuration &&
           m_nAlarmRecordDur == other.m_nAlarmRecordDur && m_strAlarmSoundFile == other.m_strAlarmSoundFile &&
           m_strAlarmInputFile == other.m_strAlarmInputFile && m_strDeviceOffLineFile == other.m_strDeviceOffLineFile &&
           m_strMaskDetectFile == other.m_strMaskDetectFile && m_strMotionDetectFile == other.m_strMotionDetectFile &&
           m_strOtherAlarmFile == other.m_strOtherAlarmFile;
}

bool CAlarmParam::operator!=(const CAlarmParam& other) const
{
    return !(*this == other);
}

// Automatic synchronisation starts off, with an interval of 480 minutes, which is 8 hours.
CServiceParam::CServiceParam() : m_nAutoSyncTime(0), m_nSyncTime(480), m_nReserved(0) {}
CServiceParam::CServiceParam(const CServiceParam& other) = default;
CServiceParam& CServiceParam::operator=(const CServiceParam& other) = default;
CServiceParam::~CServiceParam() = default;

bool CServiceParam::operator==(const CServiceParam& other) const
{
    // The third int is compared before the second; the outcome is the same either way.
    return m_nAutoSyncTime == other.m_nAutoSyncTime && m_nReserved == other.m_nReserved &&
           m_nSyncTime == other.m_nSyncTime && m_strReserved1 == other.m_strReserved1 &&
           m_strReserved2 == other.m_strReserved2 && m_strReserved3 == other.m_strReserved3 &&
           m_strReserved4 == other.m_strReserved4;
}

bool CServiceParam::operator!=(const CServiceParam& other) const
{
    return !(*this == other);
}

// The SMTP port defaults to 25, with SSL and authentication off and every string empty.
CEmailParam::CEmailParam() : m_nSmtpPort(25), m_nEnableSsl(0), m_nSmtpAuth(0) {}
CEmailParam::CEmailParam(const CEmailParam& other) = default;
CEmailParam& CEmailParam::operator=(const CEmailParam& other) = default;
CEmailParam::~CEmailParam() = default;

bool CEmailParam::operator==(const CEmailParam& other) const
{
    // All ten fields take part, the plain-text password included.
    return m_strSmtpServer == other.m_strSmtpServer && m_nSmtpPort == other.m_nSmtpPort &&
           m_nEnableSsl == other.m_nEnableSsl && m_nSmtpAuth == other.m_nSmtpAuth &&
           m_strSmtpUser == other.m_strSmtpUser && m_strSmtpPassword == other.m_strSmtpPassword &&
           m_strSender == other.m_strSender && m_strReceiver1 == other.m_strReceiver1 &&
           m_strReceiver2 == other.m_strReceiver2 && m_strReceiver3 == other.m_strReceiver3;
}

bool CEmailParam::operator!=(const CEmailParam& other) const
{
    return !(*this == other);
}

// Every member is defaulted, so subject and content start empty.
CEmailLetter::CEmailLetter() = default;
CEmailLetter::CEmailLetter(const CEmailLetter& other) = default;
CEmailLetter& CEmailLetter::operator=(const CEmailLetter& other) = default;
CEmailLetter::~CEmailLetter() = default;

// The keyboard and configuration switches are filled by the customisation reader; they start at
// 0 so that a copy of a fresh record never carries an indeterminate value.
CCustomizedInfo::CCustomizedInfo()
    : m_nExtraTools(0),
      m_nCustomized(0),
      m_nUserManual(0),
      m_nCloud(0),
      m_nKeyboard(0),
      m_nCfg(0),
      m_nCloudPort(-1),
      m_nShowApp(0)
{}
// A copy carries the language map and every string member by member. A cloud port of -1 stays
// unset in the copy.
CCustomizedInfo::CCustomizedInfo(const CCustomizedInfo& other) = default;
CCustomizedInfo& CCustomizedInfo::operator=(const CCustomizedInfo& other) = default;
CCustomizedInfo::~CCustomizedInfo() = default;
