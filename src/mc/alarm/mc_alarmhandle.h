#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "records/api_data_alarm.h"

#include <QRunnable>

#include <atomic>
#include <vector>

class CAlarmBean;
class CAlarmLinkCfg;
class CDbLogDeferral;
class CDevice;

// One device alarm on its way through the service, run once on Qt's global pool (which deletes
// it): the alarm is stored, its linked actions run (recordings, live views, presets, alarm
// outputs, mail), and the record and the report go to the alarm observers in local time.
// A stream-off report (0x80004) only ends its stream.
class VYM_SVC_EXPORT CAlarmHandleThread : public QRunnable
{
public:
    CAlarmHandleThread();
    ~CAlarmHandleThread() override;

    void run() override;
    // lpParam: the CAlarmTrapBean to handle, copied. 0, or 2 for null ("lpParam == NULL").
    virtual int InitThread(void* lpParam);
    // The handling of the report: 0, 8 for a stream-off report of no known camera, or the code
    // of the store or the link-configuration load that failed.
    int AlarmHandler();

    // Handler tasks made and not finished yet (a queued task counts).
    static int RunningCount();
    // Marks the service as cleaning up, then processes the calling thread's events until no
    // handler task is left or 10,000 ms passed: 0, or the number of tasks still there.
    static int WaitForAllThreadDone(int timeoutMs = kWaitForDoneMs);
    static constexpr int kWaitForDoneMs = 10000;

    // Observers of the recorded alarms and of the alarm reports: 0, 2 null, 7 already attached
    // (detach: 8 not attached).
    static int AttachObserver(IObserver<CAlarmBean>* observer);
    static int DetachObserver(IObserver<CAlarmBean>* observer);
    static int AttachAlarmTrapObserver(IObserver<CAlarmTrapBean>* observer);
    static int DetachAlarmTrapObserver(IObserver<CAlarmTrapBean>* observer);

    static CSubject<CAlarmBean> sm_oSubject;
    static CSubject<CAlarmTrapBean> sm_oAlarmTrapSubject;

    CAlarmHandleThread(const CAlarmHandleThread&) = delete;
    CAlarmHandleThread& operator=(const CAlarmHandleThread&) = delete;

    static std::atomic<int> sm_lThreadRefCount;
    static std::atomic<int> sm_bCleanup;

private:
    void RunStoreLinks(CAlarmBean& record, const CAlarmLinkCfg& config);
    // A missing live-view camera skips only the live-view event.
    void RunLiveLinks(const CAlarmBean& record, const CAlarmLinkCfg& config);
    void RunPresetLinks(const CAlarmLinkCfg& config);
    void RunSwitchLinks(const CAlarmLinkCfg& config);
    void RunMailLink(const CAlarmLinkCfg& config);
    void RunTvwallLink(const CAlarmBean& record, const CAlarmLinkCfg& config);
    int StopStream() const;
    // Commits the rows the links wrote so far (the recorded mark, link records, operation-log
    // rows) as one unit: all of them or none. 0 or the unit's code.
    int CommitRows();
    // Notifies a device event once the rows written before it are committed.
    void Announce(CDevice* device, int type, long long id, long long p1, long long p2 = -1);

    CAlarmTrapBean m_oTrap;
    // Released by InitThread, acquired by run: Qt's pool hands the task over under a lock that
    // race checkers cannot see.
    std::atomic<bool> m_bFilled{false};
    // The rows of the links run so far, until committed.
    CDbLogDeferral* m_pRows = nullptr;
    CAlarmBean* m_pRecord = nullptr;
    std::vector<CLinkRecBean> m_oSpans;
    bool m_bMarkRecorded = false;
};

// The alarm sound of one alarm, run once on Qt's global pool (which deletes it): it reads
// "AlarmDuration" and hands the alarm type to the main thread's CAlarmSound, then returns.
class VYM_SVC_EXPORT CAlarmRingThread : public QRunnable
{
public:
    CAlarmRingThread();
    ~CAlarmRingThread() override;

    void run() override;
    // lpParam: the CAlarmTrapBean to sound, copied. 0, or 2 for null ("lpParam == NULL").
    virtual int InitThread(void* lpParam);

    CAlarmRingThread(const CAlarmRingThread&) = delete;
    CAlarmRingThread& operator=(const CAlarmRingThread&) = delete;

private:
    CAlarmTrapBean m_oTrap;
    std::atomic<bool> m_bFilled{false};  // as in CAlarmHandleThread
};
