#pragma once

#include "common/common_export.h"
#include "records/api_data_device.h"

#include <list>
#include <map>
#include <string>

// One time section of a schedule. An all-zero section ("00:00:00" to "00:00:00") is unused;
// any other section needs a kind above 0.
class VYM_SVC_EXPORT CTimeSectBean
{
public:
    CTimeSectBean();
    CTimeSectBean(const CTimeSectBean& other);
    CTimeSectBean& operator=(const CTimeSectBean& other);
    ~CTimeSectBean();

    bool operator==(const CTimeSectBean& other) const;
    bool operator!=(const CTimeSectBean& other) const;

    // An empty text is not "00:00:00": such a section needs a positive kind too.
    bool IsValid() const;

    std::string m_strBegin;  // "HH:mm:ss"
    std::string m_strEnd;    // "HH:mm:ss"
    int m_nKind;             // kind of recording, or the patrol route of a patrol plan
};

// One weekday of a schedule.
class VYM_SVC_EXPORT CWeekPlanBean
{
public:
    enum { SECT_COUNT = 4 };

    CWeekPlanBean();
    CWeekPlanBean(const CWeekPlanBean& other);
    CWeekPlanBean& operator=(const CWeekPlanBean& other);
    ~CWeekPlanBean();

    // The sections only: the weekday number takes no part.
    bool operator==(const CWeekPlanBean& other) const;
    bool operator!=(const CWeekPlanBean& other) const;

    bool IsValid() const;

    int m_nWeekday;  // 0 (Sunday) to 6
    CTimeSectBean m_oSect[SECT_COUNT];
};

// One extra day (holiday) of a schedule.
class VYM_SVC_EXPORT CExPlanBean
{
public:
    enum { SECT_COUNT = 4 };

    CExPlanBean();
    CExPlanBean(const CExPlanBean& other);
    CExPlanBean& operator=(const CExPlanBean& other);
    ~CExPlanBean();

    // The date and the sections: the number takes no part.
    bool operator==(const CExPlanBean& other) const;
    bool operator!=(const CExPlanBean& other) const;

    bool IsValid() const;

    int m_nIndex;           // holidays are numbered 1, 2, ... in list order
    std::string m_strDate;  // fl_feast_date
    CTimeSectBean m_oSect[SECT_COUNT];
};

// A week schedule: four sections per weekday plus extra days.
class VYM_SVC_EXPORT CPlanBean
{
public:
    enum { WEEKDAY_COUNT = 7 };

    CPlanBean();
    CPlanBean(const CPlanBean& other);
    CPlanBean& operator=(const CPlanBean& other);
    ~CPlanBean();

    // The weekdays, the number of extra days, then the extra days in list order; the text takes no part.
    bool operator==(const CPlanBean& other) const;
    bool operator!=(const CPlanBean& other) const;

    // Weekdays 1 to 6 all have the sections of weekday 0.
    bool IsDailyPlan() const;
    // No weekday section begins or ends anywhere but "00:00:00" (or an empty text), and no extra day.
    bool IsEmpty() const;
    bool IsValid() const;

    std::string m_strText;
    CWeekPlanBean m_oWeek[WEEKDAY_COUNT];  // index = weekday
    std::list<CExPlanBean> m_oExPlanList;
};

// A recording-plan template: a row of tbl_plantemplate with its schedule.
class VYM_SVC_EXPORT CPlanTemplateBean
{
public:
    CPlanTemplateBean();
    CPlanTemplateBean(const CPlanTemplateBean& other);
    CPlanTemplateBean& operator=(const CPlanTemplateBean& other);
    ~CPlanTemplateBean();

    bool operator==(const CPlanTemplateBean& other) const;
    bool operator!=(const CPlanTemplateBean& other) const;

    int m_nTemplateId;      // fl_template_id
    std::string m_strName;  // fl_template_name
    CPlanBean m_oPlan;
};

// The local recording plan of a camera.
class VYM_SVC_EXPORT CLocalRecordPlanBean
{
public:
    CLocalRecordPlanBean();
    CLocalRecordPlanBean(const CLocalRecordPlanBean& other);
    CLocalRecordPlanBean& operator=(const CLocalRecordPlanBean& other);
    ~CLocalRecordPlanBean();

    int m_nPlanState;    // 0 off, 1 on
    int m_nStoreFlag;    // the recorder takes a storage resource for the camera
    int m_nHolidayFlag;  // the recorder takes extra days
    CStoreSrcBean m_oStoreSrc;
    CPlanBean m_oPlan;
};

// The recording plan of a camera kept on a storage device.
class VYM_SVC_EXPORT CServerRecordPlanBean
{
public:
    CServerRecordPlanBean();
    CServerRecordPlanBean(const CServerRecordPlanBean& other);
    CServerRecordPlanBean& operator=(const CServerRecordPlanBean& other);
    ~CServerRecordPlanBean();

    int m_nStorageDevId;  // -1 when none
    CStoreSrcBean m_oStoreSrc;
    CPlanBean m_oPlan;
};

// Playback address of a recording segment.
class VYM_SVC_EXPORT CUrlInfoBean
{
public:
    CUrlInfoBean();
    CUrlInfoBean(const CUrlInfoBean& other);
    CUrlInfoBean& operator=(const CUrlInfoBean& other);
    ~CUrlInfoBean();

    bool operator==(const CUrlInfoBean& other) const;
    bool operator!=(const CUrlInfoBean& other) const;

    void Clear();
    // No file name and no device address; the second text and the port do not count.
    bool IsEmpty() const;

    std::string m_strFileName;
    std::string m_strExtText;  // not filled by the device searches
    std::string m_strDevIp;
    unsigned short m_usPort;
};

// One recording segment.
class VYM_SVC_EXPORT CRecordBean
{
public:
    CRecordBean();
    CRecordBean(const CRecordBean& other);
    CRecordBean& operator=(const CRecordBean& other);
    ~CRecordBean();

    // Times, type, address and camera; the source and the flag take no part.
    bool operator==(const CRecordBean& other) const;
    bool operator!=(const CRecordBean& other) const;

    // The period the sections cover together: the earliest begin and the latest end. Recorders
    // list sections by begin, with shorter ones (motion, alarm) inside or over longer ones, so
    // neither end of the list bounds it. 8 for an empty list, which leaves both times alone.
    static int GetSpan(const std::list<CRecordBean>& sections, int& begin, int& end);

    long long m_llCameraId;  // group id << 32 | device id
    int m_nSource;           // device searches store 260, the local index 0
    CUrlInfoBean m_oUrl;
    int m_nBeginTime;   // seconds since 1970
    int m_nEndTime;     // seconds since 1970
    int m_nRecordType;  // 255 all types
    int m_nFlag;
};

class VYM_SVC_EXPORT CSearchResultBean
{
public:
    CSearchResultBean();
    CSearchResultBean(const CSearchResultBean& other);
    CSearchResultBean& operator=(const CSearchResultBean& other);
    ~CSearchResultBean();

    long long m_llValue;
    int m_nValue;
    CRecordBean m_oRecord;
};

// Result of a recording search of several cameras.
class VYM_SVC_EXPORT CSearchResult
{
public:
    CSearchResult();
    CSearchResult(const CSearchResult& other);
    CSearchResult& operator=(const CSearchResult& other);
    ~CSearchResult();

    int m_nSearchMode;
    int m_nSource;
    std::map<unsigned long long, std::list<CRecordBean>> m_oRecordMap;  // camera id -> segments
    std::map<unsigned long long, int> m_oResultMap;                     // camera id -> result code
};

// Request and result of a remote search (payload of service event 37).
class VYM_SVC_EXPORT CSearchRecResultBean
{
public:
    CSearchRecResultBean();
    CSearchRecResultBean(int begin, int end, unsigned type, unsigned result);
    CSearchRecResultBean(const CSearchRecResultBean& other);
    CSearchRecResultBean& operator=(const CSearchRecResultBean& other);
    ~CSearchRecResultBean();

    int m_nBeginTime;
    int m_nEndTime;
    unsigned m_uRecordType;  // 255 all types
    unsigned m_uResult;      // 0 when the search succeeded
    unsigned m_uSearchId;    // the id the caller gave the search, 0 when none
};

// Parameters of a search worker.
class VYM_SVC_EXPORT CSearchThreadParam
{
public:
    CSearchThreadParam();
    // The first int goes to the first of the four ints, the other three to the rest in order.
    CSearchThreadParam(int mode, std::list<unsigned long long> cameras, int begin, int end, int type);
    CSearchThreadParam(const CSearchThreadParam& other);
    CSearchThreadParam& operator=(const CSearchThreadParam& other);
    ~CSearchThreadParam();

    std::list<unsigned long long> m_oCameraList;
    int m_nSearchMode;
    int m_nBeginTime;
    int m_nEndTime;
    int m_nRecordType;
};

// What a pane plays when it plays recordings of a camera.
class VYM_SVC_EXPORT CVideoRecordParam
{
public:
    CVideoRecordParam();
    CVideoRecordParam(const CVideoRecordParam& other);
    CVideoRecordParam& operator=(const CVideoRecordParam& other);
    ~CVideoRecordParam();

    int m_nValue;
    long long m_llValue;
    int m_nSpanBegin;
    int m_nSpanEnd;
    int m_nStartTime;   // seconds since 1970
    int m_nRecordKind;  // source code of the segments
    std::list<CRecordBean> m_oRecordList;
};

// A snapshot file found by the local finder.
class VYM_SVC_EXPORT CSnapBean
{
public:
    CSnapBean();
    CSnapBean(const CSnapBean& other);
    CSnapBean& operator=(const CSnapBean& other);
    ~CSnapBean();

    int m_nDevId;
    int m_nGroupId;
    std::string m_strName;  // camera name
    std::string m_strFilePath;
    int m_nFileSize;    // bytes, 0 when the file cannot be opened
    int m_nCreateTime;  // seconds since 1970, 0 when the file cannot be opened
};

// The state of a pane, answered by the play-status query.
class VYM_SVC_EXPORT CPlayStatusBean
{
public:
    CPlayStatusBean();
    CPlayStatusBean(const CPlayStatusBean& other);
    CPlayStatusBean& operator=(const CPlayStatusBean& other);
    ~CPlayStatusBean();

    int m_nPlayStatus;  // tagMurvPlayType: 0 none, 6 sequence display
    int m_nPlayType;
    int m_nSoundOn;
    int m_nPlaying;
    int m_nPause;  // paused or stepping
    int m_nRecording;
    unsigned long long m_ullCameraId;
    int m_nAutoStream;
    int m_nStream;  // 0 main, 1 sub, 2 third, 255 chosen by the service
};

// The state of one pane of a screen as the service reports and restores it (64 per screen).
class VYM_SVC_EXPORT CLiveStatus
{
public:
    CLiveStatus();

    int m_nStatus;  // tagMurvPlayType; only 2 (live) is restored
    int m_nGroupId;
    int m_nDevId;
    int m_nStream;  // 255: chosen by the service from the screen's layout
    int m_nIvaState;
};

// One pane of a synchronised playback: mode 0 pauses it, any other mode moves it to the time.
class VYM_SVC_EXPORT CSyncTime
{
public:
    long long m_llValue = 0;  // the program's own bookkeeping
    int m_nPaneIndex = 0;
    int m_nTime = 0;
    int m_nMode = 0;
    void* m_hWnd = nullptr;
};

// Payload of service event 23: the outcome of one window of a multi-window play.
class VYM_SVC_EXPORT CMultiPlayStatusBean
{
public:
    CMultiPlayStatusBean();
    CMultiPlayStatusBean(void* wnd, unsigned long long cameraId, unsigned status);
    CMultiPlayStatusBean(const CMultiPlayStatusBean& other);
    CMultiPlayStatusBean& operator=(const CMultiPlayStatusBean& other);
    ~CMultiPlayStatusBean();

    void* m_hWnd;
    unsigned long long m_ullCameraId;
    unsigned m_uStatus;  // a result code
};

// A download waiting in the facade's queue for its recorder.
class VYM_SVC_EXPORT CRecordDownloadWaitTaskBean
{
public:
    CRecordDownloadWaitTaskBean();
    // The task id is widened without sign.
    CRecordDownloadWaitTaskBean(int parentDevId, unsigned taskId);
    CRecordDownloadWaitTaskBean(const CRecordDownloadWaitTaskBean& other);
    CRecordDownloadWaitTaskBean& operator=(const CRecordDownloadWaitTaskBean& other);
    ~CRecordDownloadWaitTaskBean();

    long long m_llTaskId;
    int m_nParentDevId;
};

// One running transfer.
class VYM_SVC_EXPORT CDownloadInfo
{
public:
    CDownloadInfo();
    CDownloadInfo(const CDownloadInfo& other);
    CDownloadInfo& operator=(const CDownloadInfo& other);
    ~CDownloadInfo();

    long long m_llHandle;
    int m_nDownloadCode;
    int m_nValue;
    int m_nDevId;
    int m_nParentDevId;
    int m_nBeginTime;
    int m_nEndTime;
    int m_nLastPos;
    int m_nRepeatCount;
};

// The state of a batch task.
class VYM_SVC_EXPORT CBatchTaskInfoBean
{
public:
    CBatchTaskInfoBean();
    CBatchTaskInfoBean(unsigned taskId, unsigned progress, int state, int taskType, int value);
    CBatchTaskInfoBean(const CBatchTaskInfoBean& other);
    CBatchTaskInfoBean& operator=(const CBatchTaskInfoBean& other);
    ~CBatchTaskInfoBean();

    unsigned m_uTaskId;
    unsigned m_uProgress;  // percent
    int m_nState;          // 0 waiting or running, 1 finished, 2 failed
    int m_nTaskType;       // 1 a recording download
    int m_nValue;
};

// A download request.
class VYM_SVC_EXPORT CNewDownloadTaskBean
{
public:
    CNewDownloadTaskBean();
    CNewDownloadTaskBean(const CNewDownloadTaskBean& other);
    CNewDownloadTaskBean& operator=(const CNewDownloadTaskBean& other);
    ~CNewDownloadTaskBean();

    int m_nTaskId;
    long long m_llHandle;
    unsigned long long m_ullCameraId;
    int m_nBeginTime;
    int m_nEndTime;
    std::string m_strFolder;
    std::string m_strFileName;  // unique within the folder
    int m_nFlag;
};

// A queued download.
class VYM_SVC_EXPORT CDownloadTaskBean
{
public:
    CDownloadTaskBean();
    CDownloadTaskBean(unsigned taskId, unsigned progress, int state, int taskType, int value, long long handle,
                      int devId, const CNewDownloadTaskBean& request);
    CDownloadTaskBean(const CDownloadTaskBean& other);
    CDownloadTaskBean& operator=(const CDownloadTaskBean& other);
    ~CDownloadTaskBean();

    CBatchTaskInfoBean m_oTaskInfo;
    long long m_llHandle;
    int m_nDevId;
    CNewDownloadTaskBean m_oRequest;
};

// Batch-task progress notice.
class VYM_SVC_EXPORT CTaskNotifyBean
{
public:
    CTaskNotifyBean();
    CTaskNotifyBean(const CTaskNotifyBean& other);
    CTaskNotifyBean& operator=(const CTaskNotifyBean& other);
    ~CTaskNotifyBean();

    int m_nTaskId;
    int m_nDevId;
    std::string m_strDevName;
    int m_nStage;
    int m_nState;
};

// Payload of task progress kind 3: one camera of a plan copy.
class VYM_SVC_EXPORT CNewSubRecplanBean
{
public:
    CNewSubRecplanBean();
    CNewSubRecplanBean(const CNewSubRecplanBean& other);
    CNewSubRecplanBean& operator=(const CNewSubRecplanBean& other);
    ~CNewSubRecplanBean();

    int m_nTaskId;
    unsigned long long m_ullCameraId;
    int m_nResult;
};

// Payload of task progress kind 5: one device of an alarm-configuration copy.
class VYM_SVC_EXPORT CNewCopySubAlarmCfgBean
{
public:
    CNewCopySubAlarmCfgBean();
    CNewCopySubAlarmCfgBean(const CNewCopySubAlarmCfgBean& other);
    CNewCopySubAlarmCfgBean& operator=(const CNewCopySubAlarmCfgBean& other);
    ~CNewCopySubAlarmCfgBean();

    int m_nTaskId;
    int m_nDevId;
    int m_nResult;
};

// Which days of a month hold recordings, as the device SDK's month-status block.
class VYM_SVC_EXPORT CRecordMonthStatus
{
public:
    enum { STATUS_SIZE = 256 };

    CRecordMonthStatus();
    CRecordMonthStatus(const CRecordMonthStatus& other);
    CRecordMonthStatus& operator=(const CRecordMonthStatus& other);
    ~CRecordMonthStatus();

    unsigned char m_byStatus[STATUS_SIZE];
};

// The area of a smart search: 18 rows of 22 cells, row by row, 1 = selected, then the sensitivity.
class VYM_SVC_EXPORT CMacroBlockInfoBean
{
public:
    enum { ROW_COUNT = 18, COLUMN_COUNT = 22, BLOCK_COUNT = ROW_COUNT * COLUMN_COUNT };

    CMacroBlockInfoBean();
    CMacroBlockInfoBean(const CMacroBlockInfoBean& other);
    CMacroBlockInfoBean& operator=(const CMacroBlockInfoBean& other);
    ~CMacroBlockInfoBean();

    unsigned char m_byBlocks[BLOCK_COUNT];
    unsigned char m_bySensitivity;
};

// A device's report on a running download (service event 4, p1).
class VYM_SVC_EXPORT CDownloadStatusBean
{
public:
    CDownloadStatusBean();
    CDownloadStatusBean(long long handle, int status, unsigned progress);

    long long m_llHandle;  // only the low 32 bits identify the download
    int m_nStatus;         // 0 running, 1 finished, 2 failed
    unsigned m_uProgress;  // percent
};
