#pragma once

#include "api/api_data_alarm.h"
#include "common/common_export.h"
#include "common/common_observer.h"

#include <QRunnable>

// One device alarm on its way through the service, run once on Qt's global pool (which deletes
// it): the report is handed to the alarm-report observers.
class VYM_SVC_EXPORT CAlarmHandleThread : public QRunnable
{
public:
    CAlarmHandleThread();
    ~CAlarmHandleThread() override;

    void run() override;
    // lpParam: the CAlarmTrapBean to handle, copied. 0, or 2 for null ("lpParam == NULL").
    virtual int InitThread(void* lpParam);
    // The handling of the report; 0.
    int AlarmHandler();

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

private:
    CAlarmTrapBean m_oTrap;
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
};
