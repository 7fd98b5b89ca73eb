#pragma once

#include "common/common_export.h"

#include <map>
#include <string>

// Settings records, one per configuration id. The facade moves them field by field to and from
// the keys of "Config.xml"; the key of each field is named beside it.

// Configuration 0: video.
class VYM_SVC_EXPORT CVideoParam
{
public:
    CVideoParam();

    // The analysis overlay takes no part: the settings page switches it through its own call.
    bool operator==(const CVideoParam& other) const;
    bool operator!=(const CVideoParam& other) const;

    int m_nFluency;     // Fluency
    int m_nRenderMode;  // RenderMode
    int m_nVideoProto;  // VideoProto
    int m_nStartGpu;    // StartGPU
    int m_nStartIva;    // StartIVA
};

// Configuration 1: audio.
class VYM_SVC_EXPORT CAudioParam
{
public:
    CAudioParam();

    bool operator==(const CAudioParam& other) const;
    bool operator!=(const CAudioParam& other) const;

    int m_nEncodeFmt;   // AudioEncodeFmt
    int m_nSampleRate;  // AudioSampleRate
};

// Configuration 2: snapshots.
class VYM_SVC_EXPORT CSnapshotParam
{
public:
    CSnapshotParam();
    CSnapshotParam(const CSnapshotParam& other);
    CSnapshotParam& operator=(const CSnapshotParam& other);
    ~CSnapshotParam();

    bool operator==(const CSnapshotParam& other) const;
    bool operator!=(const CSnapshotParam& other) const;

    int m_nSnapFmt;             // SnatchFmt
    std::string m_strSnapPath;  // SnatchPath
};

// Configuration 3: local recording and download.
class VYM_SVC_EXPORT CRecordParam
{
public:
    CRecordParam();
    CRecordParam(const CRecordParam& other);
    CRecordParam& operator=(const CRecordParam& other);
    ~CRecordParam();

    bool operator==(const CRecordParam& other) const;
    bool operator!=(const CRecordParam& other) const;

    int m_nRecordFmt;               // RecordFmt
    int m_nDownloadFmt;             // DownloadFmt
    std::string m_strRecordPath;    // RecordPath
    std::string m_strDownloadPath;  // DownloadPath
};

// Configuration 100: start-up and the remembered credentials.
class VYM_SVC_EXPORT CStartupParam
{
public:
    CStartupParam();
    CStartupParam(const CStartupParam& other);
    CStartupParam& operator=(const CStartupParam& other);
    ~CStartupParam();

    // The unkept first field and the remember-password flag take no part: the login dialog, not
    // the settings page, keeps that flag.
    bool operator==(const CStartupParam& other) const;
    bool operator!=(const CStartupParam& other) const;

    int m_nReserved;                 // not kept
    int m_nAutoLogin;                // AutoReg
    int m_nRememberPassword;         // RememberPassword
    std::string m_strLoginUser;      // LoginUsername
    std::string m_strLoginPassword;  // LoginPassword
    int m_nAutoLoginSys;             // AutoLoginSys
    std::string m_strSysUser;        // SysUserName
    std::string m_strSysPassword;    // SysPassWord, plain text in the record
};

// Serial port of a control keyboard (configuration 101, which the service does not keep).
class VYM_SVC_EXPORT CCommParam
{
public:
    CCommParam();

    bool operator==(const CCommParam& other) const;
    bool operator!=(const CCommParam& other) const;

    int m_nPort;  // -1 none
    int m_nBaudRate;
    int m_nDataBits;
    int m_nProtocol;
};

// Configuration 102: how long operation-log and alarm rows are kept.
class VYM_SVC_EXPORT CLogParam
{
public:
    CLogParam();

    bool operator==(const CLogParam& other) const;
    bool operator!=(const CLogParam& other) const;

    int m_nOpLogKeepTime;  // OpLogKeepTime
    int m_nAlarmKeepTime;  // AlarmKeepTime
};

// Configuration 200: alarm handling and alarm sounds.
class VYM_SVC_EXPORT CAlarmParam
{
public:
    CAlarmParam();
    CAlarmParam(const CAlarmParam& other);
    CAlarmParam& operator=(const CAlarmParam& other);
    ~CAlarmParam();

    bool operator==(const CAlarmParam& other) const;
    bool operator!=(const CAlarmParam& other) const;

    int m_nOpenAlarm;                    // OpenAlarm
    int m_nAlarmDuration;                // AlarmDuration, s
    int m_nAlarmRecordDur;               // AlarmRecordDur, s
    std::string m_strAlarmSoundFile;     // AlarmSoundFile
    std::string m_strAlarmInputFile;     // AlarmInputFile
    std::string m_strDeviceOffLineFile;  // DeviceOffLineFile
    std::string m_strMaskDetectFile;     // MaskDetectFile
    std::string m_strMotionDetectFile;   // MotionDetectFile
    std::string m_strOtherAlarmFile;     // OtherAlarmFile
};

// Configuration 201: time synchronisation of the devices.
class VYM_SVC_EXPORT CServiceParam
{
public:
    CServiceParam();
    CServiceParam(const CServiceParam& other);
    CServiceParam& operator=(const CServiceParam& other);
    ~CServiceParam();

    bool operator==(const CServiceParam& other) const;
    bool operator!=(const CServiceParam& other) const;

    int m_nAutoSyncTime;  // AutoSyncTime
    int m_nSyncTime;      // SyncTime, minutes
    int m_nReserved;      // not kept
    std::string m_strReserved1;
    std::string m_strReserved2;
    std::string m_strReserved3;
    std::string m_strReserved4;
};

// Configuration 202: outgoing mail.
class VYM_SVC_EXPORT CEmailParam
{
public:
    CEmailParam();
    CEmailParam(const CEmailParam& other);
    CEmailParam& operator=(const CEmailParam& other);
    ~CEmailParam();

    bool operator==(const CEmailParam& other) const;
    bool operator!=(const CEmailParam& other) const;

    std::string m_strSmtpServer;    // SMTPServer
    int m_nSmtpPort;                // SMTPPort
    int m_nEnableSsl;               // EnableSSL
    int m_nSmtpAuth;                // SMTPAuth
    std::string m_strSmtpUser;      // SMTPUser
    std::string m_strSmtpPassword;  // SMTPPsw, plain text in the record
    std::string m_strSender;        // MailSender
    std::string m_strReceiver1;     // MailReceiver1
    std::string m_strReceiver2;     // MailReceiver2
    std::string m_strReceiver3;     // MailReceiver3
};

// One mail to send with the mail settings: subject and HTML content, both UTF-8.
class VYM_SVC_EXPORT CEmailLetter
{
public:
    CEmailLetter();
    CEmailLetter(const CEmailLetter& other);
    CEmailLetter& operator=(const CEmailLetter& other);
    ~CEmailLetter();

    std::string m_strSubject;
    std::string m_strContent;
};

// Configuration 900, read only: the product customisation of "product.xml" and "language.xml".
class VYM_SVC_EXPORT CCustomizedInfo
{
public:
    CCustomizedInfo();
    CCustomizedInfo(const CCustomizedInfo& other);
    CCustomizedInfo& operator=(const CCustomizedInfo& other);
    ~CCustomizedInfo();

    std::string m_strStation;                           // station
    std::string m_strManager;                           // manager
    std::string m_strManufacture;                       // manufacture
    std::string m_strHomepage;                          // homepage
    std::string m_strCopyright;                         // copyright
    int m_nExtraTools;                                  // extra-tools
    std::string m_strLogoPath;                          // the "res/" folder followed by "logo.png"
    int m_nCustomized;                                  // customized
    std::map<std::string, std::string> m_oLanguageMap;  // languages with a translation file
    int m_nUserManual;                                  // usermanual
    int m_nCloud;                                       // cloud
    std::string m_strDefLang;                           // deflang
    std::string m_strRecorder;                          // recorder
    std::string m_strCloudWeb;                          // cloudweb
    std::string m_strVersion;                           // version
    int m_nKeyboard;                                    // keyboard
    int m_nCfg;                                         // cfg
    int m_nCloudPort;                                   // cloudport, -1 not set
    int m_nShowApp;                                     // showAPP
};
