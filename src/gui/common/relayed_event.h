#pragma once

#include "records/api_data_event.h"

#include <QList>
#include <QMetaType>

#include <array>
#include <list>
#include <memory>
#include <string>

class CAlarmTrapBean;
class CDownloadTaskBean;
class CLinkLiveViewBean;
class CMultiPlayStatusBean;
class CNewCopySubAlarmCfgBean;
class CNewDownloadTaskBean;
class CNewSubRecplanBean;
class CPtzCmdParam;
class CRecordBean;
class CSearchRecResultBean;
class CTvwallSeqDisplayEventBean;

// A service event as the GUI keeps it: the five fields, and for the types the pages read a copy of
// what the event pointed at, taken while the event was being delivered. A field that carried an
// address reads 0 here; the payload getters give the copy, or null when the event had none.
// Copies share one read-only payload, so the value is cheap to pass through queued signals.
class RelayedEvent
{
public:
    // Types whose event points at records.
    static constexpr int kPlayTimes = 5;          // object id: 16 ints
    static constexpr int kAlarmLiveView = 9;      // object id: CAlarmTrapBean, p1: QList<CLinkLiveViewBean>
    static constexpr int kAlarmMail = 10;         // p1: CAlarmTrapBean
    static constexpr int kPtzCommand = 16;        // p1: CPtzCmdParam
    static constexpr int kMultiPlayStatus = 23;   // p1: CMultiPlayStatusBean
    static constexpr int kTaskProgress = 30;      // p1 by the kind in p2 (TaskKind)
    static constexpr int kTvwallSeqDisplay = 31;  // p1: CTvwallSeqDisplayEventBean
    static constexpr int kRecordFinished = 33;    // p1: the file's path text
    static constexpr int kRemoteRecords = 37;     // p1: std::list<CRecordBean>, p3: CSearchRecResultBean

    // p2 of a task progress event.
    enum TaskKind {
        kNewDownload = 0,        // CNewDownloadTaskBean
        kDownload = 1,           // CDownloadTaskBean
        kRecplanCopyStart = 2,   // the camera ids
        kRecplanCopyCamera = 3,  // CNewSubRecplanBean
        kAlarmCopyStart = 4,     // the device ids
        kAlarmCopyDevice = 5,    // CNewCopySubAlarmCfgBean
        kRecplanCopyEnd = 6,     // object id succeeded, p1 failed
        kAlarmCopyEnd = 7,       // object id succeeded, p1 failed
    };

    static constexpr int kPlayTimeCount = 16;

    RelayedEvent();
    ~RelayedEvent();
    RelayedEvent(const RelayedEvent& other);
    RelayedEvent& operator=(const RelayedEvent& other);

    // Reads the records the event points at: only while the event is being delivered.
    static RelayedEvent CopyOf(const CEventBean& event);

    const CEventBean& GetEvent() const { return m_oEvent; }
    int GetType() const { return m_oEvent.m_nType; }
    long long GetObjectId() const { return m_oEvent.m_llObjectId; }
    long long GetParam1() const { return m_oEvent.m_llParam1; }
    long long GetParam2() const { return m_oEvent.m_llParam2; }
    long long GetParam3() const { return m_oEvent.m_llParam3; }

    const std::array<int, kPlayTimeCount>* GetPlayTimes() const;
    const CAlarmTrapBean* GetAlarmTrap() const;  // types 9 and 10
    const QList<CLinkLiveViewBean>* GetLinkLiveViews() const;
    const CPtzCmdParam* GetPtzCmd() const;
    const CMultiPlayStatusBean* GetMultiPlayStatus() const;
    const CNewDownloadTaskBean* GetNewDownloadTask() const;
    const CDownloadTaskBean* GetDownloadTask() const;
    const std::list<unsigned long long>* GetCameraIds() const;
    const CNewSubRecplanBean* GetSubRecplan() const;
    const std::list<int>* GetDeviceIds() const;
    const CNewCopySubAlarmCfgBean* GetCopySubAlarmCfg() const;
    const CTvwallSeqDisplayEventBean* GetTvwallSeqDisplay() const;
    const std::string* GetRecordFile() const;
    const std::list<CRecordBean>* GetRecords() const;
    const CSearchRecResultBean* GetSearchResult() const;

private:
    struct Payload;

    CEventBean m_oEvent;
    std::shared_ptr<const Payload> m_pPayload;
};

Q_DECLARE_METATYPE(RelayedEvent)
