#include "api/api_service.h"
#include "api/api_service_private.h"

#include "common/api_log.h"
#include "mc/alarm/mc_alarmhandle.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_voicemanager.h"
#include "mc/play/mc_volumectrl.h"
#include "records/api_data_alarm.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"

// ------------------------------------------------------------------ the facade as an observer

void CServiceManager::AttachObserver()
{
    // The player and play-control subjects outlive a start: a second start finds the facade
    // attached already, which they refuse quietly.
    CDevice::RegPlayerEvent(this);
    CPlayCtrl::AttachObserver(this);
    // The facade passes the device events on to the program; the group manager, whose members
    // follow deleted and renamed devices, hears them after it.
    if (d->devManager) {
        d->devManager->AttachEvent(this);
        d->devManager->AttachEvent(d->groupManager.get());
    }
    // Cameras leaving groups are followed up (their panes, search results and channel devices).
    // The group subject outlives a start and refuses a second attach quietly.
    d->groupFollower.service = this;
    CGroupManager::AttachObserver(&d->groupFollower);
    // Alarms mark the e-maps' spots and zones.
    CAlarmHandleThread::AttachAlarmTrapObserver(this);
}

void CServiceManager::DetachObserver()
{
    CDevice::UnRegPlayerEvent(this);
    CPlayCtrl::DetachObserver(this);
    if (d->devManager) {
        d->devManager->DetachEvent(this);
        d->devManager->DetachEvent(d->groupManager.get());
    }
    CGroupManager::DetachObserver(&d->groupFollower);
    CAlarmHandleThread::DetachAlarmTrapObserver(this);
    d->serviceEvents.Clear();
}

void CServiceManager::Update(const int& /*value*/) {}

// ------------------------------------------------------------------ the program's observers

void CServiceManager::AvAttachVoiceTalkManager(IObserver<CVoiceStatusBean>* observer)
{
    CVoiceManager::AttachObserver(observer);
}

void CServiceManager::AvDetachVoiceTalkManager(IObserver<CVoiceStatusBean>* observer)
{
    CVoiceManager::DetachObserver(observer);
}

int CServiceManager::AvAttachVolumeManager(IObserver<CEventBean>* observer)
{
    CVolumeCtrl* volume = CVolumeCtrl::GetInstance();
    return volume != nullptr ? volume->Attach(observer) : 1;
}

int CServiceManager::AvDetachVolumeManager(IObserver<CEventBean>* observer)
{
    CVolumeCtrl* volume = CVolumeCtrl::GetInstance();
    return volume != nullptr ? volume->Detach(observer) : 1;
}

int CServiceManager::AlarmAttachEvent(IObserver<CAlarmBean>* observer)
{
    return CAlarmHandleThread::AttachObserver(observer);
}

int CServiceManager::AlarmDetachEvent(IObserver<CAlarmBean>* observer)
{
    return CAlarmHandleThread::DetachObserver(observer);
}

int CServiceManager::EmapAlarmAttachEvent(IObserver<CEmapAlarmBean>* observer)
{
    return d->emapAlarmSubject.Attach(observer);
}

int CServiceManager::EmapAlarmDetachEvent(IObserver<CEmapAlarmBean>* observer)
{
    return d->emapAlarmSubject.Detach(observer);
}

int CServiceManager::EmapSpotRenameAttachEvent(IObserver<CEmapSpotBean>* observer)
{
    return d->emapSpotSubject.Attach(observer);
}

int CServiceManager::EmapSpotRenameDetachEvent(IObserver<CEmapSpotBean>* observer)
{
    return d->emapSpotSubject.Detach(observer);
}

void CServiceManager::TvwallAttachEvent(IObserver<CEventBean>* /*observer*/) {}

void CServiceManager::TvwallDetachEvent(IObserver<CEventBean>* /*observer*/) {}

int CServiceManager::NetKBAttachDeviceUpdateEvent(IObserver<CEventBean>* /*observer*/)
{
    return 1;
}

int CServiceManager::NetKBDetachDeviceUpdateEvent(IObserver<CEventBean>* /*observer*/)
{
    return 1;
}
