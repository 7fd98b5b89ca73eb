/*
 * VODREL device SDK: the functions, callbacks, records and codes the service uses.
 *
 * This is the interface of libVodRELSDK. On this platform the library is our own stand-in that
 * simulates devices in-process (see README.md beside this file); it opens no socket.
 *
 * Conventions every caller relies on:
 *  - int results: 1 is success; anything else is a failure.
 *  - open functions return a handle: non-null or non-zero is success, null or 0 a failure.
 *  - after a failure VODREL_GetLastError() gives the error code; it is kept per thread.
 *  - user and cloud handles are pointer-sized; stream, search, download, talk and file-play
 *    handles are 64-bit integers. Handles are never reused within a process.
 *  - callbacks arrive on the SDK's own threads, never while the SDK holds a lock of its own.
 *
 * The records keep fixed sizes and offsets on 64-bit (LP64) builds; the static assertions at the
 * end of this file check them.
 */
#ifndef VODREL_SDK_H
#define VODREL_SDK_H

#include <stddef.h>

/* The library is built with hidden visibility; only these names are exported. */
#define VODREL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------- error codes (GetLastError) */
#define VODREL_ERR_NONE 0
#define VODREL_ERR_NETWORK 1   /* device unreachable, offline, or the connection broke */
#define VODREL_ERR_PARAMETER 2 /* invalid argument, unknown channel or login handle */
#define VODREL_ERR_NO_MEMORY 7
#define VODREL_ERR_NOT_SUPPORTED 8 /* the device or channel lacks the function */
#define VODREL_ERR_NOT_INITIALIZED 13
#define VODREL_ERR_ALREADY_INITIALIZED 14
#define VODREL_ERR_TIMEOUT 19
#define VODREL_ERR_USERS_FULL 22
#define VODREL_ERR_THREAD 25
#define VODREL_ERR_BUFFER_TOO_SMALL 26 /* the needed length goes to the returned-length output */
#define VODREL_ERR_PASSWORD 34
#define VODREL_ERR_NOT_SUPPORTED_2 38
#define VODREL_ERR_NO_PRESET 41 /* preset list read of a channel without presets */
#define VODREL_ERR_WRONG_PASSWORD 101
#define VODREL_ERR_MAX_LOGINS 102
#define VODREL_ERR_NO_SUCH_USER 104
#define VODREL_ERR_NO_PERMISSION 105
#define VODREL_ERR_USER_LIMIT 106
#define VODREL_ERR_USER_EXISTS 107
#define VODREL_ERR_PASSWORD_CHANGED 108
#define VODREL_ERR_PRESET 300
#define VODREL_ERR_PRESET_QUERY 301
#define VODREL_ERR_PTZ 307
#define VODREL_ERR_CRUISE_IN_USE 310
#define VODREL_ERR_SERIAL_MODE 311
#define VODREL_ERR_CRUISE_NOT_EXIST 312
#define VODREL_ERR_CRUISE_FULL 313
#define VODREL_ERR_STREAM_FULL 500
#define VODREL_ERR_STREAM_TERMINATED 501
#define VODREL_ERR_STREAM_NOT_EXIST 502 /* unknown, stopped or wrong-kind handle */
#define VODREL_ERR_FILE_STATUS 503      /* a file or folder cannot be read or written */
#define VODREL_ERR_FILE_NOT_EXIST 504
#define VODREL_ERR_NO_MEMORY_2 1003
#define VODREL_ERR_FIND_END 1100 /* no further search entry */
#define VODREL_ERR_LIVE_ESTABLISHED 2000
#define VODREL_ERR_STREAM_NOT_READY 2001
#define VODREL_ERR_LIVE_OCCUPIED 2002

/* ---------------------------------------------------------------- device kinds (DeviceInfo +0) */
#define VODREL_DEVKIND_IPC 1     /* single-channel camera */
#define VODREL_DEVKIND_PTZ_IPC 2 /* single-channel PTZ camera */
#define VODREL_DEVKIND_NVR 101   /* recorder */

/* ---------------------------------------------------------------- channel status */
#define VODREL_CHANNEL_OFFLINE 0
#define VODREL_CHANNEL_ONLINE 1
#define VODREL_CHANNEL_LOST 2

/* ---------------------------------------------------------------- exception types */
#define VODREL_EXCEPTION_ONLINE 100
#define VODREL_EXCEPTION_OFFLINE 101
#define VODREL_EXCEPTION_CAMERA_OFFLINE 106
#define VODREL_EXCEPTION_CONNECTION_LOST 32768

/* ---------------------------------------------------------------- alarm types */
#define VODREL_ALARM_MOTION 1
#define VODREL_ALARM_TAMPER 3
#define VODREL_ALARM_SWITCH_IN 4
#define VODREL_ALARM_AUDIO 7
#define VODREL_ALARM_ONLINE 100
#define VODREL_ALARM_OFFLINE 101
#define VODREL_ALARM_CAMERA_OFFLINE 106
#define VODREL_ALARM_STREAM_OFF_FIRST 200 /* 200 to 205: a stream broke; loginHandle is the stream */
#define VODREL_ALARM_STREAM_OFF_LAST 205
#define VODREL_ALARM_MOTION_CLEAR 1001
#define VODREL_ALARM_TAMPER_CLEAR 1003
#define VODREL_ALARM_SWITCH_IN_CLEAR 1004
#define VODREL_ALARM_AUDIO_CLEAR 1007

/* ---------------------------------------------------------------- configuration commands */
#define VODREL_CFG_DEVICE_INFO 100     /* read, tagVODRELDevBaseInfo */
#define VODREL_CFG_GET_NTP 110         /* read, tagVODRELNtpCfg */
#define VODREL_CFG_SET_NTP 111         /* write, tagVODRELNtpCfg */
#define VODREL_CFG_STREAM 120          /* read, tagVODRELStreamCfg (stream index in at +0) */
#define VODREL_CFG_PTZ_PRESETS 130     /* read, VODREL_PTZ_ALLPRESETS_S */
#define VODREL_CFG_SWITCH_OUT_LIST 150 /* read, tagVODRELSwitchOutList */
#define VODREL_CFG_SWITCH_OUT 152      /* write, tagVODRELSwitchOutCmd */
#define VODREL_CFG_SWITCH_IN_LIST 153  /* read, tagVODRELSwitchInList */
#define VODREL_CFG_GET_NETWORK 170     /* read, tagVODRELNetworkCfg */
#define VODREL_CFG_SET_NETWORK 171     /* write, tagVODRELNetworkCfg */
#define VODREL_CFG_GET_MOTION 200      /* read, tagVODRELMotionCfg */
#define VODREL_CFG_SET_MOTION 201      /* write, tagVODRELMotionCfg */
#define VODREL_CFG_DISK_LIST 210       /* read, tagVODRELDiskList */

/* ---------------------------------------------------------------- streams and players */
#define VODREL_STREAM_AUTO 255 /* GetStreamUrl: the first stream */
#define VODREL_PROTOCOL_UDP 0
#define VODREL_PROTOCOL_TCP 1
#define VODREL_PROTOCOL_AUTO 2
#define VODREL_ENCODE_MJPEG 0
#define VODREL_ENCODE_H264 1
#define VODREL_ENCODE_H265 2
#define VODREL_MEDIA_MP4 0
#define VODREL_MEDIA_TS 1
#define VODREL_PICTURE_BMP 0
#define VODREL_PICTURE_JPEG 1
#define VODREL_PIXEL_I420 0

/* PlayBackControl codes. Device playback and downloads count in epoch seconds, media files in
   seconds from their start. */
#define VODREL_PLAYCTRL_PAUSE 1
#define VODREL_PLAYCTRL_RESUME 2
#define VODREL_PLAYCTRL_GET_TIME 3 /* value: long long out */
#define VODREL_PLAYCTRL_SET_TIME 4 /* value: long long in */
#define VODREL_PLAYCTRL_SPEED 6    /* value: int in, speed code 0 to 21 */
#define VODREL_SPEED_NORMAL 9      /* codes 0..21: -16,-8,-4,-2,-1,-1/2,-1/4,1/4,1/2,1,2,4,8,16,2,4,8,16,-2,-4,-8,-16 */
#define VODREL_SPEED_MAX 21

/* ---------------------------------------------------------------- PTZ */
#define VODREL_PTZ_FOCUS_MINUS 0x0202
#define VODREL_PTZ_FOCUS_PLUS 0x0204
#define VODREL_PTZ_ZOOM_IN 0x0302
#define VODREL_PTZ_ZOOM_OUT 0x0304
#define VODREL_PTZ_TILT_UP 0x0402
#define VODREL_PTZ_TILT_DOWN 0x0404
#define VODREL_PTZ_PAN_RIGHT 0x0502
#define VODREL_PTZ_PAN_LEFT 0x0504
#define VODREL_PTZ_UP_LEFT 0x0702
#define VODREL_PTZ_DOWN_LEFT 0x0704
#define VODREL_PTZ_UP_RIGHT 0x0802
#define VODREL_PTZ_DOWN_RIGHT 0x0804
#define VODREL_PTZ_STOP 0x0901
#define VODREL_PTZ_FOCUS_STOP 0x0907
#define VODREL_PTZ_WIPER_ON 0x0A01
#define VODREL_PTZ_WIPER_OFF 0x0A02
#define VODREL_PTZ_LIGHT_ON 0x0B01
#define VODREL_PTZ_LIGHT_OFF 0x0B02
#define VODREL_PTZ_HEATER_ON 0x0C01
#define VODREL_PTZ_HEATER_OFF 0x0C02
#define VODREL_PTZ_SNOW_ON 0x0E01
#define VODREL_PTZ_SNOW_OFF 0x0E02
#define VODREL_PTZ_SPEED_MIN 1
#define VODREL_PTZ_SPEED_MAX 9

#define VODREL_PRESET_SET 0
#define VODREL_PRESET_DELETE 1
#define VODREL_PRESET_GOTO 2
#define VODREL_PRESET_ID_MIN 1
#define VODREL_PRESET_ID_MAX 255

#define VODREL_CRUISE_ADD 0
#define VODREL_CRUISE_MODIFY 1
#define VODREL_CRUISE_DELETE 2
#define VODREL_CRUISE_RUN 3
#define VODREL_CRUISE_STOP 4

#define VODREL_TRACK_RUN 4097
#define VODREL_TRACK_STOP 4098
#define VODREL_TRACK_RECORD_START 4099
#define VODREL_TRACK_RECORD_STOP 4100
#define VODREL_TRACK_CREATE 4101

/* ---------------------------------------------------------------- week plans */
#define VODREL_WEEKPLAN_KIND_MAX 15

/* ---------------------------------------------------------------- limits of the records */
#define VODREL_NAME_LEN 64
#define VODREL_URL_LEN 260
#define VODREL_CAPABILITY_LEN 1024
#define VODREL_MAX_PRESETS 256
#define VODREL_PRESET_NAME_LEN 32
#define VODREL_MAX_CRUISES 16
#define VODREL_MAX_CRUISE_POINTS 32
#define VODREL_CRUISE_NAME_LEN 32
#define VODREL_MAX_SWITCHES 64
#define VODREL_MAX_DISKS 64
#define VODREL_MAX_EVENT_TYPES 128
#define VODREL_TRAFFIC_ENTRIES 31
#define VODREL_FILE_NAME_LEN 192
#define VODREL_PLAYBACK_NAME_LEN 264
#define VODREL_DAYS 7
#define VODREL_DAY_SECTIONS 4

/* ================================================================ records */

/* Filled by a login: 60 bytes. */
typedef struct tagVODRELDeviceInfo {
    int nDevKind;      /* +0: VODREL_DEVKIND_* */
    int nReserved;     /* +4 */
    int nChannelCount; /* +8 */
    int nAlarmInCount;
    int nAlarmOutCount;
    int nDiskCount;
    char szReserved[36];
} tagVODRELDeviceInfo;

/* Receive time-outs: 136 bytes. */
typedef struct tagVODRELRevTimeOut {
    int nRecvTimeOut; /* seconds */
    int nPlayTimeOut; /* seconds */
    char szReserved[128];
} tagVODRELRevTimeOut;

/* Device information, configuration 100: 768 bytes. */
typedef struct tagVODRELDevBaseInfo {
    char szModel[64];   /* "model@configuration" */
    char szSerial[64];  /* +64 */
    char szVersion[64]; /* +128 */
    char szMac[64];     /* +192 */
    char szReserved[512];
} tagVODRELDevBaseInfo;

/* One video channel: 84 bytes. */
typedef struct tagVODRELVideoChlDetailInfo {
    int nChannel;     /* +0: 1-based */
    int nPtz;         /* +4: non-zero for a PTZ channel */
    int nStatus;      /* +8: VODREL_CHANNEL_* */
    int nStreamCount; /* +12: 1 to 3 */
    int nReserved;
    char szName[64]; /* +20 */
} tagVODRELVideoChlDetailInfo;

/* Live request: 288 bytes. */
typedef struct tagVODRELPriviewInfo {
    int nChannel;     /* +0 */
    int nStreamIndex; /* +4: 0 to 2 */
    int nProtocol;    /* +8: VODREL_PROTOCOL_* */
    int nReserved;
    void* hWnd; /* +16 */
    char szReserved[264];
} tagVODRELPriviewInfo;

/* One decoded I420 picture, valid only during the decode callback. */
typedef struct tagVODRELPictureData {
    unsigned char* pData[3]; /* Y, U, V planes */
    int nLineSize[3];        /* bytes per row of each plane */
    int nWidth;
    int nHeight;
    int nPixelFormat;  /* VODREL_PIXEL_I420 */
    long long llPtsMs; /* media time: epoch ms for devices, ms from the start for files */
    unsigned int nFrameNo;
    int nReserved;
} tagVODRELPictureData;

/* Digital zoom: 16 bytes, in 1/10000 of the picture. */
typedef struct tagVODRELRect {
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
} tagVODRELRect;

/* Area zoom: 16 bytes, in 1/10000 of the picture; end before begin zooms out. */
typedef struct tagVODRELPtzOperateAreaInfo {
    int nBeginX;
    int nBeginY;
    int nEndX;
    int nEndY;
} tagVODRELPtzOperateAreaInfo;

/* Preset list, configuration 130: 9220 bytes. */
typedef struct tagVODRELPresetEntry {
    int nId;
    char szName[VODREL_PRESET_NAME_LEN];
} tagVODRELPresetEntry;

typedef struct VODREL_PTZ_ALLPRESETS_S {
    int nCount;
    tagVODRELPresetEntry stPresets[VODREL_MAX_PRESETS]; /* entry i at 4 + 36 i */
} VODREL_PTZ_ALLPRESETS_S;

/* One cruise point: 16 bytes. */
typedef struct tagVODRELCruisePoint {
    int nPreset;
    int nDwell; /* seconds */
    int nSpeed;
    int nReserved;
} tagVODRELCruisePoint;

/* One cruise: 552 bytes. */
typedef struct tagVODRELCruiseInfo {
    int nId;                                                 /* +0 */
    char szName[VODREL_CRUISE_NAME_LEN];                     /* +4 */
    int nPointCount;                                         /* +36 */
    tagVODRELCruisePoint stPoints[VODREL_MAX_CRUISE_POINTS]; /* +40 */
} tagVODRELCruiseInfo;

/* Every cruise of a channel: 8836 bytes. */
typedef struct tagVODRELCruiseList {
    int nCount;
    tagVODRELCruiseInfo stCruises[VODREL_MAX_CRUISES]; /* cruise i at 4 + 552 i */
} tagVODRELCruiseList;

/* The recorded track: 68 bytes. */
typedef struct tagVODRELPtzTrackinfo {
    int nCount;      /* 0 or 1 */
    char szName[64]; /* +4 */
} tagVODRELPtzTrackinfo;

/* Stream configuration, configuration 120: 68 bytes. */
typedef struct tagVODRELStreamCfg {
    int nStreamIndex; /* +0, in */
    int nReserved;
    int nWidth;     /* +8 */
    int nHeight;    /* +12 */
    int nFrameRate; /* +16 */
    int nBitRate;   /* +20, kbit/s */
    int nEncodeFmt; /* +24, VODREL_ENCODE_* */
    char szReserved[40];
} tagVODRELStreamCfg;

/* NTP, configurations 110 and 111: 140 bytes. */
typedef struct tagVODRELNtpCfg {
    int nEnable; /* +0: 1 when the device takes its time from NTP */
    int nInterval;
    char szServer[132]; /* +8 */
} tagVODRELNtpCfg;

/* Alarm outputs, configuration 150: 4868 bytes. */
typedef struct tagVODRELSwitchOutEntry {
    char szName[64];
    int nState;
    int nReserved[2];
} tagVODRELSwitchOutEntry;

typedef struct tagVODRELSwitchOutList {
    int nCount;
    tagVODRELSwitchOutEntry stEntries[VODREL_MAX_SWITCHES]; /* 76 bytes each from +4 */
} tagVODRELSwitchOutList;

/* Alarm inputs, configuration 153: 4100 bytes. */
typedef struct tagVODRELSwitchInEntry {
    char szName[64];
} tagVODRELSwitchInEntry;

typedef struct tagVODRELSwitchInList {
    int nCount;
    tagVODRELSwitchInEntry stEntries[VODREL_MAX_SWITCHES]; /* 64 bytes each from +4 */
} tagVODRELSwitchInList;

/* Alarm output command, configuration 152: 68 bytes. */
typedef struct tagVODRELSwitchOutCmd {
    char szName[64];
    int nState; /* +64 */
} tagVODRELSwitchOutCmd;

/* Disks, configuration 210: 3332 bytes. Sizes in MiB. */
typedef struct tagVODRELDiskEntry {
    int nId;     /* +0 of the entry */
    int nTotal;  /* +4 */
    int nFree;   /* +8 */
    int nStatus; /* +12: 0 none, 1 unformatted, 2 formatting, 3 running, 4 sleeping, 5 abnormal */
    char szReserved[36];
} tagVODRELDiskEntry;

typedef struct tagVODRELDiskList {
    int nCount;
    tagVODRELDiskEntry stDisks[VODREL_MAX_DISKS]; /* 52 bytes each from +4 */
} tagVODRELDiskList;

/* Network configuration, configurations 170 and 171: 584 bytes. */
typedef struct tagVODRELNetworkCfg {
    int nDhcp;
    int nReserved;
    char szIpv4[32];    /* +8 */
    char szGateway[32]; /* +40 */
    char szMask[32];    /* +72 */
    char szMac[32];     /* +104 */
    char szDns1[32];
    char szDns2[32];
    char szReserved[384];
} tagVODRELNetworkCfg;

/* Motion detection, configurations 200 and 201: 868 bytes kept as the client wrote them. */
typedef struct tagVODRELMotionCfg {
    int nEnable;
    int nSensitivity;
    unsigned char byArea[860];
} tagVODRELMotionCfg;

/* Event search condition: 704 bytes. */
typedef struct tagVODRELEventFindCond {
    int nFlag;                          /* +0 */
    int nTypeCount;                     /* +4: 0 means every type */
    int nTypes[VODREL_MAX_EVENT_TYPES]; /* +8: event types 1 to 11 */
    int nChannel;                       /* +520 */
    int nReserved;
    long long llBegin; /* +528, epoch seconds */
    long long llEnd;   /* +536 */
    char szReserved[160];
} tagVODRELEventFindCond;

/* Event search result: 728 bytes. */
typedef struct tagVODRELEventFindData {
    int nTypeCount;                     /* +0 */
    int nTypes[VODREL_MAX_EVENT_TYPES]; /* +4 */
    int nReserved;
    long long llBegin;                     /* +520 */
    long long llEnd;                       /* +528 */
    char szFileName[VODREL_FILE_NAME_LEN]; /* +536 */
} tagVODRELEventFindData;

/* Smart (motion area) search condition: 584 bytes. */
typedef struct tagVODRELSmartFindCond {
    int nSensitivity; /* +0 */
    int nReserved1;
    int nChannel; /* +8 */
    int nReserved2;
    long long llBegin; /* +16 */
    long long llEnd;   /* +24 */
    char szReserved[32];
    unsigned char byGrid[396]; /* +64: all zero finds nothing */
    char szReserved2[124];
} tagVODRELSmartFindCond;

/* Plain search condition and result. */
typedef struct tagVODRELFindCond {
    int nChannel;
    int nType; /* event type, 0 = every type */
    long long llBegin;
    long long llEnd;
} tagVODRELFindCond;

typedef struct tagVODRELFindData {
    char szFileName[VODREL_FILE_NAME_LEN];
    long long llBegin;
    long long llEnd;
    int nType;
    int nReserved;
} tagVODRELFindData;

/* Playback and download by name: 560 bytes. */
typedef struct tagVODRELPlayBackInfo {
    char szName[VODREL_PLAYBACK_NAME_LEN]; /* +0: at most 259 characters */
    long long llBegin;                     /* +264: 0 takes the recording's own times */
    long long llEnd;                       /* +272 */
    int nProtocol;                         /* +280 */
    int nReserved;
    void* hWnd; /* +288 */
    char szReserved[264];
} tagVODRELPlayBackInfo;

/* Playback and download by time: 304 bytes. */
typedef struct tagVODRELPlayBackCondition {
    int nChannel; /* +0 */
    int nReserved1;
    long long llBegin; /* +8 */
    long long llEnd;   /* +16 */
    int nStreamType;   /* +24 */
    int nReserved2[4];
    int nConnectType; /* +44: 3 direct, 0 cloud */
    char szReserved[256];
} tagVODRELPlayBackCondition;

/* Device time: 288 bytes; the device's local wall time in its zone. */
typedef struct tagVODRELSystemTimeInfo {
    int nTimeZone; /* +0: zone index 0 to 33 */
    int nYear;     /* +4 */
    int nMonth;
    int nDay;
    int nHour;
    int nMinute;
    int nSecond; /* +24 */
    int nDstEnable;
    char szReserved[256];
} tagVODRELSystemTimeInfo;

/* Traffic statistics: condition 32 bytes, result 252 bytes (one entry per hour). */
typedef struct tagVODRELTrafficStatisticsCond {
    int nChannel;    /* +0 */
    int nStreamType; /* +4 */
    int nUnit;       /* +8 */
    int nReserved;
    long long llBegin; /* +16 */
    long long llEnd;   /* +24 */
} tagVODRELTrafficStatisticsCond;

typedef struct tagVODRELTrafficStatisticsData {
    int nCount;                              /* +0 */
    int nMainKBytes[VODREL_TRAFFIC_ENTRIES]; /* +4 */
    int nSubKBytes[VODREL_TRAFFIC_ENTRIES];  /* +128 */
} tagVODRELTrafficStatisticsData;

/* Week plan kind, passed by value. */
typedef enum tagVODRELWeekPlanEvent {
    VODREL_WEEKPLAN_RECORD = 0,
    VODREL_WEEKPLAN_DEFEND = 1,
    VODREL_WEEKPLAN_MOTION = 2,
    VODREL_WEEKPLAN_SWITCH_IN = 3
} tagVODRELWeekPlanEvent;

/* Week plan: 3644 bytes. Times "HH:MM:SS"; an unused section is "24:00:00" to "24:00:00". */
typedef struct tagVODRELPlanSection {
    char szBegin[64];
    char szEnd[64];
} tagVODRELPlanSection;

typedef struct tagVODRELPlanDay {
    int nEnable;
    int nReserved;
    tagVODRELPlanSection stSections[VODREL_DAY_SECTIONS];
} tagVODRELPlanDay;

typedef struct tagVODRELPlanWeek {
    int nReserved;
    tagVODRELPlanDay stDays[VODREL_DAYS]; /* 520 bytes each from +4 */
} tagVODRELPlanWeek;

/* Cloud device login: 132 bytes. */
typedef struct tagVodRELCloudDevLogin {
    char szName[64];
    char szPassword[64];
    int nType; /* +128 */
} tagVodRELCloudDevLogin;

/* One device of a cloud account. */
typedef struct tagVODRELCloudDevInfo {
    char szName[64];
    char szRegCode[64];
    char szPassword[64];
    int nOnline;
    int nDevKind;
    unsigned short wSdkPort;
    unsigned short wHttpPort;
    unsigned short wRtspPort;
    unsigned short wLivePort;
} tagVODRELCloudDevInfo;

/* One discovery answer. */
typedef struct tagVodRELDiscoveryDevInfo {
    char szIp[64];      /* +0 */
    char szModel[64];   /* +64: "model@configuration" */
    char szSerial[64];  /* +128 */
    char szMac[64];     /* +192 */
    char szMask[64];    /* +256 */
    char szVersion[64]; /* +320 */
    char szClass[4];    /* +384: "IPC", "NVR", "DC" */
    int nPort;          /* +388 */
    int nHttpPort;
    char szReserved[116];
} tagVodRELDiscoveryDevInfo;

/* One alarm, passed by value: 64 bytes. */
typedef struct tagVODRELAlarmInfo {
    int nType; /* +0 */
    int nReserved1;
    unsigned int nTime; /* +8: UTC epoch seconds */
    int nReserved2;
    int nChannel;
    int nReserved3;
    const char* pszSwitchName; /* +24: valid only during the callback */
    char szReserved[32];
} tagVODRELAlarmInfo;

/* ================================================================ callbacks */
typedef void (*VODREL_ExceptionCallBack)(void* loginHandle, int type, void* exceptionHandle, void* userData);
typedef void (*VODREL_AlarmCallBack)(void* loginHandle, int channel, tagVODRELAlarmInfo info, void* buffer,
                                     int bufferLength, void* userData);
typedef void (*VODREL_DiscoveryCallBack)(tagVodRELDiscoveryDevInfo* device, void* userData);
typedef void (*VODREL_DecodeVideoCallBack)(void* playHandle, const tagVODRELPictureData* picture, void* userData);
typedef void (*VODREL_DisplayCallBack)(void* playHandle, void* frame, void* userData);
/* Raw stream data: handle, bytes, length, data type (1 video), user data. */
typedef void (*VODREL_RealDataCallBack)(void* handle, unsigned char* buffer, int length, int dataType, void* userData);
typedef void (*VODREL_VoiceDataCallBack)(long long talkHandle, unsigned char* buffer, int length, void* userData);

/* ================================================================ start-up, errors, logins, channels */
VODREL_API int VODREL_SetLogPath(const char* folder);
VODREL_API int VODREL_Init(void);
VODREL_API int VODREL_Cleanup(void);
VODREL_API int VODREL_GetLastError(void);
VODREL_API int VODREL_SetExceptionCallBack(VODREL_ExceptionCallBack callback, void* userData);
VODREL_API int VODREL_SetRevTimeOut(const tagVODRELRevTimeOut* timeOut);
VODREL_API void* VODREL_Login_All(const char* address, unsigned short port, const char* user, const char* password,
                                  tagVODRELDeviceInfo* info);
VODREL_API void* VODREL_LoginByDynamic(void* cloudHandle, const tagVodRELCloudDevLogin* request,
                                       tagVODRELDeviceInfo* info);
VODREL_API int VODREL_SetAlarmCallBack(void* userHandle, VODREL_AlarmCallBack callback, void* userData, int reserved);
VODREL_API int VODREL_SetConnectTime(int waitSeconds, int tryTimes);
VODREL_API int VODREL_Logout(void* userHandle);
VODREL_API int VODREL_QueryVideoChlDetailList(void* userHandle, int* count, tagVODRELVideoChlDetailInfo* channels);
VODREL_API int VODREL_Reboot(void* userHandle);

/* ================================================================ live streams and statistics */
VODREL_API int VODREL_GetStreamUrl(void* userHandle, int channel, int streamId, char* url /* VODREL_URL_LEN */);
VODREL_API long long VODREL_RealPlayByUrl(void* userHandle, const char* url, const tagVODRELPriviewInfo* request,
                                          VODREL_RealDataCallBack callback, void* userData);
VODREL_API long long VODREL_RealPlay(void* userHandle, const tagVODRELPriviewInfo* request,
                                     VODREL_RealDataCallBack callback, void* userData);
VODREL_API int VODREL_SetPictureFluency(long long streamHandle, int fluency);
VODREL_API int VODREL_StopRealPlay(long long streamHandle);
VODREL_API int VODREL_MakeKeyFrame(void* userHandle, int channel, int streamIndex);
VODREL_API int VODREL_GetLostPacketRate(long long streamHandle, unsigned int* received, unsigned int* lost);
VODREL_API int VODREL_GetBitRate(long long streamHandle, int* bitsPerSecond);
VODREL_API int VODREL_GetFrameRate(long long streamHandle, int* framesPerSecond);
VODREL_API int VODREL_ResetLostPacketRate(long long streamHandle);
VODREL_API int VODREL_GetVideoEncodeFmt(long long streamHandle, int* format);
VODREL_API int VODREL_GetResolution(long long streamHandle, int* width, int* height);

/* ================================================================ saving, snapshots, display, sound, talk */
VODREL_API int VODREL_SaveRealData(long long streamHandle, const char* pathWithoutExtension, int mediaFormat);
VODREL_API int VODREL_StopSaveRealData(long long streamHandle);
VODREL_API int VODREL_CapturePicture(long long playHandle, const char* path, unsigned int pictureFormat);
VODREL_API int VODREL_SetDigitalZoom(long long streamHandle, void* window, const tagVODRELRect* rect);
VODREL_API int VODREL_SetRenderScale(long long streamHandle, int scale);
VODREL_API int VODREL_SetPlayDisplayCB(long long playHandle, VODREL_DisplayCallBack callback, void* userData);
VODREL_API int VODREL_SetPlayDecodeVideoCB(long long playHandle, VODREL_DecodeVideoCallBack callback, int pixelFormat,
                                           void* userData);
VODREL_API int VODREL_SetIVAEnable(long long streamHandle, int enable);
VODREL_API int VODREL_OpenSound(long long playHandle);
VODREL_API int VODREL_CloseSound(long long playHandle);
VODREL_API int VODREL_SoundVolumeControl(long long playHandle, unsigned int volume);
VODREL_API long long VODREL_StartVoiceCom(void* userHandle, int channel, VODREL_VoiceDataCallBack callback,
                                          void* userData);
VODREL_API int VODREL_StopVoiceCom(long long talkHandle);
VODREL_API int VODREL_OpenMic(long long talkHandle);
VODREL_API int VODREL_CloseMic(long long talkHandle);
VODREL_API int VODREL_MicVolumeControl(long long talkHandle, int volume);

/* ================================================================ PTZ */
VODREL_API int VODREL_PTZPreset_Other(void* userHandle, int channel, int command, const char* name, int presetId);
VODREL_API int VODREL_PTZControl_Other(void* userHandle, int channel, int command, int speed);
VODREL_API int VODREL_PTZGetCruise(void* userHandle, int channel, tagVODRELCruiseList* cruises);
VODREL_API int VODREL_PTZCruise_Other(void* userHandle, int channel, int command, const tagVODRELCruiseInfo* cruise);
VODREL_API int VODREL_PTZGetTrackCruise(void* userHandle, int channel, tagVODRELPtzTrackinfo* track);
VODREL_API int VODREL_PTZTrackCruise(void* userHandle, int channel, int command, const char* trackName);
VODREL_API int VODREL_PTZSelZoomIn_Other(void* userHandle, int channel, const tagVODRELPtzOperateAreaInfo* area);

/* ================================================================ search, playback, downloads, media files */
VODREL_API long long VODREL_FindFileByEvent(void* userHandle, const tagVODRELEventFindCond* condition);
VODREL_API long long VODREL_FindFileBySmart(void* userHandle, const tagVODRELSmartFindCond* condition);
VODREL_API int VODREL_FindNextFileByEventOrSmart(long long findHandle, tagVODRELEventFindData* data);
VODREL_API int VODREL_FindClose(long long findHandle);
VODREL_API long long VODREL_FindFile(void* userHandle, const tagVODRELFindCond* condition);
VODREL_API int VODREL_FindNextFile(long long findHandle, tagVODRELFindData* data);
VODREL_API long long VODREL_PlayBackByName(void* userHandle, const tagVODRELPlayBackInfo* info);
VODREL_API long long VODREL_PlayBackByTime(void* userHandle, const tagVODRELPlayBackCondition* condition);
VODREL_API int VODREL_StopPlayBack(long long streamHandle);
VODREL_API int VODREL_PlayBackControl(long long handle, int code, void* value);
VODREL_API long long VODREL_GetFileByTime(void* userHandle, const tagVODRELPlayBackCondition* condition,
                                          const char* path, int fileKind);
VODREL_API long long VODREL_GetFileByName(void* userHandle, const tagVODRELPlayBackInfo* info, const char* path,
                                          int fileKind);
VODREL_API int VODREL_StopGetFile(long long downloadHandle);
VODREL_API long long VODREL_OpenMediaFile(const char* path);
VODREL_API int VODREL_StartPlayMediaFile(long long fileHandle, void* window);
VODREL_API int VODREL_StopPlayMediaFile(long long fileHandle);
VODREL_API int VODREL_GetMediaFileTime(long long fileHandle, int* seconds);
VODREL_API int VODREL_EnabledGPUDecode(int enable);

/* ================================================================ configuration, time, statistics, week plans */
VODREL_API int VODREL_GetDevConfig(void* userHandle, int channel, int command, void* buffer, int size, int* returned);
VODREL_API int VODREL_SetDevConfig(void* userHandle, int channel, int command, const void* buffer, int size);
VODREL_API int VODREL_GetDeviceCapability(void* userHandle, int kind, char* buffer, int size, int* returned);
VODREL_API int VODREL_GetSystemTimeCfg(void* userHandle, tagVODRELSystemTimeInfo* time);
VODREL_API int VODREL_SetSystemTimeCfg(void* userHandle, const tagVODRELSystemTimeInfo* time);
VODREL_API int VODREL_GetTrafficStatistic(void* userHandle, const tagVODRELTrafficStatisticsCond* condition,
                                          tagVODRELTrafficStatisticsData* data);
VODREL_API int VODREL_GetChnWeekPlan(void* userHandle, int channel, tagVODRELWeekPlanEvent kind,
                                     tagVODRELPlanWeek* plan);
VODREL_API int VODREL_SetChnWeekPlan(void* userHandle, int channel, tagVODRELWeekPlanEvent kind,
                                     const tagVODRELPlanWeek* plan);
VODREL_API int VODREL_GetChnWeekPlanStatus(void* userHandle, int channel, tagVODRELWeekPlanEvent kind, int* status);
VODREL_API int VODREL_SetChnWeekPlanStatus(void* userHandle, int channel, tagVODRELWeekPlanEvent kind, int status);

/* ================================================================ discovery and cloud */
VODREL_API int VODREL_SetDiscoveryCallBack(VODREL_DiscoveryCallBack callback, void* userData);
/* "0.0.0.0" to "0.0.0.0" probes the whole network; answers arrive later through the callback. */
VODREL_API int VODREL_Discovery(const char* beginAddress, const char* endAddress);
VODREL_API void* VODREL_LoginCloud(const char* server, const char* user, const char* passwordMd5Hex);
VODREL_API long long VODREL_FindCloudDevList(void* cloudHandle);
VODREL_API int VODREL_FindNextCloudDevInfo(long long findHandle, tagVODRELCloudDevInfo* info);
VODREL_API int VODREL_FindCloseCloudDevList(long long findHandle);
VODREL_API int VODREL_GetCloudDevInfoByRegCode(void* cloudHandle, const char* regCode, tagVODRELCloudDevInfo* info);
VODREL_API int VODREL_GetCloudDevInfoByName(void* cloudHandle, const char* name, tagVODRELCloudDevInfo* info);

#ifdef __cplusplus
}
#endif

/* ================================================================ layout checks (LP64) */
#if defined(__cplusplus)
#define VODREL_STATIC_ASSERT(cond, text) static_assert(cond, text)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define VODREL_STATIC_ASSERT(cond, text) _Static_assert(cond, text)
#endif

#ifdef VODREL_STATIC_ASSERT
#define VODREL_LP64 (sizeof(void*) == 8 && sizeof(long long) == 8 && sizeof(int) == 4)
#define VODREL_CHECK_SIZE(T, n) VODREL_STATIC_ASSERT(!VODREL_LP64 || sizeof(T) == (n), #T " size")
#define VODREL_CHECK_AT(T, f, n) VODREL_STATIC_ASSERT(!VODREL_LP64 || offsetof(T, f) == (n), #T "." #f " offset")

VODREL_CHECK_SIZE(tagVODRELDeviceInfo, 60);
VODREL_CHECK_AT(tagVODRELDeviceInfo, nChannelCount, 8);
VODREL_CHECK_SIZE(tagVODRELRevTimeOut, 136);
VODREL_CHECK_SIZE(tagVODRELDevBaseInfo, 768);
VODREL_CHECK_AT(tagVODRELDevBaseInfo, szSerial, 64);
VODREL_CHECK_AT(tagVODRELDevBaseInfo, szVersion, 128);
VODREL_CHECK_AT(tagVODRELDevBaseInfo, szMac, 192);
VODREL_CHECK_SIZE(tagVODRELVideoChlDetailInfo, 84);
VODREL_CHECK_AT(tagVODRELVideoChlDetailInfo, nPtz, 4);
VODREL_CHECK_AT(tagVODRELVideoChlDetailInfo, nStatus, 8);
VODREL_CHECK_AT(tagVODRELVideoChlDetailInfo, nStreamCount, 12);
VODREL_CHECK_AT(tagVODRELVideoChlDetailInfo, szName, 20);
VODREL_CHECK_SIZE(tagVODRELPriviewInfo, 288);
VODREL_CHECK_AT(tagVODRELPriviewInfo, nStreamIndex, 4);
VODREL_CHECK_AT(tagVODRELPriviewInfo, nProtocol, 8);
VODREL_CHECK_AT(tagVODRELPriviewInfo, hWnd, 16);
VODREL_CHECK_SIZE(tagVODRELRect, 16);
VODREL_CHECK_SIZE(tagVODRELPtzOperateAreaInfo, 16);
VODREL_CHECK_SIZE(VODREL_PTZ_ALLPRESETS_S, 9220);
VODREL_CHECK_AT(VODREL_PTZ_ALLPRESETS_S, stPresets, 4);
VODREL_CHECK_SIZE(tagVODRELPresetEntry, 36);
VODREL_CHECK_SIZE(tagVODRELCruisePoint, 16);
VODREL_CHECK_SIZE(tagVODRELCruiseInfo, 552);
VODREL_CHECK_AT(tagVODRELCruiseInfo, szName, 4);
VODREL_CHECK_AT(tagVODRELCruiseInfo, nPointCount, 36);
VODREL_CHECK_AT(tagVODRELCruiseInfo, stPoints, 40);
VODREL_CHECK_SIZE(tagVODRELCruiseList, 8836);
VODREL_CHECK_AT(tagVODRELCruiseList, stCruises, 4);
VODREL_CHECK_SIZE(tagVODRELPtzTrackinfo, 68);
VODREL_CHECK_AT(tagVODRELPtzTrackinfo, szName, 4);
VODREL_CHECK_SIZE(tagVODRELStreamCfg, 68);
VODREL_CHECK_AT(tagVODRELStreamCfg, nWidth, 8);
VODREL_CHECK_AT(tagVODRELStreamCfg, nHeight, 12);
VODREL_CHECK_AT(tagVODRELStreamCfg, nFrameRate, 16);
VODREL_CHECK_AT(tagVODRELStreamCfg, nBitRate, 20);
VODREL_CHECK_AT(tagVODRELStreamCfg, nEncodeFmt, 24);
VODREL_CHECK_SIZE(tagVODRELNtpCfg, 140);
VODREL_CHECK_AT(tagVODRELNtpCfg, szServer, 8);
VODREL_CHECK_SIZE(tagVODRELSwitchOutEntry, 76);
VODREL_CHECK_SIZE(tagVODRELSwitchOutList, 4868);
VODREL_CHECK_SIZE(tagVODRELSwitchInList, 4100);
VODREL_CHECK_SIZE(tagVODRELSwitchOutCmd, 68);
VODREL_CHECK_AT(tagVODRELSwitchOutCmd, nState, 64);
VODREL_CHECK_SIZE(tagVODRELDiskEntry, 52);
VODREL_CHECK_SIZE(tagVODRELDiskList, 3332);
VODREL_CHECK_AT(tagVODRELDiskList, stDisks, 4);
VODREL_CHECK_SIZE(tagVODRELNetworkCfg, 584);
VODREL_CHECK_AT(tagVODRELNetworkCfg, szIpv4, 8);
VODREL_CHECK_AT(tagVODRELNetworkCfg, szGateway, 40);
VODREL_CHECK_AT(tagVODRELNetworkCfg, szMask, 72);
VODREL_CHECK_SIZE(tagVODRELMotionCfg, 868);
VODREL_CHECK_SIZE(tagVODRELEventFindCond, 704);
VODREL_CHECK_AT(tagVODRELEventFindCond, nTypeCount, 4);
VODREL_CHECK_AT(tagVODRELEventFindCond, nTypes, 8);
VODREL_CHECK_AT(tagVODRELEventFindCond, nChannel, 520);
VODREL_CHECK_AT(tagVODRELEventFindCond, llBegin, 528);
VODREL_CHECK_AT(tagVODRELEventFindCond, llEnd, 536);
VODREL_CHECK_SIZE(tagVODRELEventFindData, 728);
VODREL_CHECK_AT(tagVODRELEventFindData, nTypes, 4);
VODREL_CHECK_AT(tagVODRELEventFindData, llBegin, 520);
VODREL_CHECK_AT(tagVODRELEventFindData, llEnd, 528);
VODREL_CHECK_AT(tagVODRELEventFindData, szFileName, 536);
VODREL_CHECK_SIZE(tagVODRELSmartFindCond, 584);
VODREL_CHECK_AT(tagVODRELSmartFindCond, nChannel, 8);
VODREL_CHECK_AT(tagVODRELSmartFindCond, llBegin, 16);
VODREL_CHECK_AT(tagVODRELSmartFindCond, llEnd, 24);
VODREL_CHECK_AT(tagVODRELSmartFindCond, byGrid, 64);
VODREL_CHECK_SIZE(tagVODRELPlayBackInfo, 560);
VODREL_CHECK_AT(tagVODRELPlayBackInfo, llBegin, 264);
VODREL_CHECK_AT(tagVODRELPlayBackInfo, llEnd, 272);
VODREL_CHECK_AT(tagVODRELPlayBackInfo, nProtocol, 280);
VODREL_CHECK_AT(tagVODRELPlayBackInfo, hWnd, 288);
VODREL_CHECK_SIZE(tagVODRELPlayBackCondition, 304);
VODREL_CHECK_AT(tagVODRELPlayBackCondition, llBegin, 8);
VODREL_CHECK_AT(tagVODRELPlayBackCondition, llEnd, 16);
VODREL_CHECK_AT(tagVODRELPlayBackCondition, nStreamType, 24);
VODREL_CHECK_AT(tagVODRELPlayBackCondition, nConnectType, 44);
VODREL_CHECK_SIZE(tagVODRELSystemTimeInfo, 288);
VODREL_CHECK_AT(tagVODRELSystemTimeInfo, nYear, 4);
VODREL_CHECK_AT(tagVODRELSystemTimeInfo, nSecond, 24);
VODREL_CHECK_SIZE(tagVODRELTrafficStatisticsCond, 32);
VODREL_CHECK_AT(tagVODRELTrafficStatisticsCond, llBegin, 16);
VODREL_CHECK_AT(tagVODRELTrafficStatisticsCond, llEnd, 24);
VODREL_CHECK_SIZE(tagVODRELTrafficStatisticsData, 252);
VODREL_CHECK_AT(tagVODRELTrafficStatisticsData, nSubKBytes, 128);
VODREL_CHECK_SIZE(tagVODRELWeekPlanEvent, 4);
VODREL_CHECK_SIZE(tagVODRELPlanDay, 520);
VODREL_CHECK_SIZE(tagVODRELPlanWeek, 3644);
VODREL_CHECK_AT(tagVODRELPlanWeek, stDays, 4);
VODREL_CHECK_SIZE(tagVodRELCloudDevLogin, 132);
VODREL_CHECK_AT(tagVodRELCloudDevLogin, nType, 128);
VODREL_CHECK_AT(tagVodRELDiscoveryDevInfo, szVersion, 320);
VODREL_CHECK_AT(tagVodRELDiscoveryDevInfo, szClass, 384);
VODREL_CHECK_AT(tagVodRELDiscoveryDevInfo, nPort, 388);
VODREL_STATIC_ASSERT(sizeof(tagVodRELDiscoveryDevInfo) >= 392, "tagVodRELDiscoveryDevInfo size");
VODREL_CHECK_SIZE(tagVODRELAlarmInfo, 64);
VODREL_CHECK_AT(tagVODRELAlarmInfo, nTime, 8);
VODREL_CHECK_AT(tagVODRELAlarmInfo, pszSwitchName, 24);

#undef VODREL_CHECK_SIZE
#undef VODREL_CHECK_AT
#undef VODREL_LP64
#undef VODREL_STATIC_ASSERT
#endif

#endif /* VODREL_SDK_H */
