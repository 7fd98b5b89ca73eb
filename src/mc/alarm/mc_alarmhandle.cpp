#include "mc/alarm/mc_alarmhandle.h"

#include "api/api_log.h"
#include "mc/alarm/mc_alarmsound.h"
#include "mc/users/mc_sysconfig.h"

CSubject<CAlarmBean> CAlarmHandleThread::sm_oSubject;
CSubject<CAlarmTrapBean> CAlarmHandleThread::sm_oAlarmTrapSubject;

CAlarmHandleThread::CAlarmHandleThread() = default;

CAlarmHandleThread::~CAlarmHandleThread() = default;

int CAlarmHandleThread::InitThread(void* lpParam)
{
    if (lpParam == nullptr) {
        VYM_ERROR("lpParam == NULL");
        return 2;
    }
    m_oTrap = *static_cast<const CAlarmTrapBean*>(lpParam);
    return 0;
}

void CAlarmHandleThread::run()
{
    VYM_DEBUG("alarm handle thread running");
    AlarmHandler();
    VYM_INFO("alarm handle thread quit normally");
}

int CAlarmHandleThread::AlarmHandler()
{
    sm_oAlarmTrapSubject.Notify(m_oTrap);
    return 0;
}

int CAlarmHandleThread::AttachObserver(IObserver<CAlarmBean>* observer)
{
    return sm_oSubject.Attach(observer);
}

int CAlarmHandleThread::DetachObserver(IObserver<CAlarmBean>* observer)
{
    return sm_oSubject.Detach(observer);
}

int CAlarmHandleThread::AttachAlarmTrapObserver(IObserver<CAlarmTrapBean>* observer)
{
    return sm_oAlarmTrapSubject.Attach(observer);
}

int CAlarmHandleThread::DetachAlarmTrapObserver(IObserver<CAlarmTrapBean>* observer)
{
    return sm_oAlarmTrapSubject.Detach(observer);
}

CAlarmRingThread::CAlarmRingThread() = default;

CAlarmRingThread::~CAlarmRingThread() = default;

int CAlarmRingThread::InitThread(void* lpParam)
{
    if (lpParam == nullptr) {
        VYM_ERROR("lpParam == NULL");
        return 2;
    }
    m_oTrap = *static_cast<const CAlarmTrapBean*>(lpParam);
    return 0;
}

void CAlarmRingThread::run()
{
    // The passes are paced on the main thread's event loop; this pool thread is free at once.
    CSysConfig* config = CSysConfig::GetInstance();
    const int duration = config != nullptr ? config->GetSysConfigItem("AlarmDuration") : 0;
    CAlarmSound::Post(m_oTrap.m_nAlarmType, duration);
}
