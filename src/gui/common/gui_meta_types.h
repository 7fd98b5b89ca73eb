#pragma once

#include "common/common_handover.h"
#include "gui/common/relayed_event.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"

#include <QMetaType>

// Service records that travel whole in the GUI's queued signals.
Q_DECLARE_METATYPE(CAlarmBean)
Q_DECLARE_METATYPE(CDiscoveryBean)
Q_DECLARE_METATYPE(CEmapAlarmBean)
Q_DECLARE_METATYPE(CEmapSpotBean)
Q_DECLARE_METATYPE(CVoiceStatusBean)
Q_DECLARE_METATYPE(CRecordBean)
// The playback timeline's time corrections.
Q_DECLARE_METATYPE(CSyncTime)
// A recorder's disks, from the status window's background pass.
Q_DECLARE_METATYPE(CDiskListInfo)
// The event relay's copies as its queued signals hand them to the GUI thread.
Q_DECLARE_METATYPE(HandedOver<RelayedEvent>)
Q_DECLARE_METATYPE(HandedOver<CVoiceStatusBean>)
Q_DECLARE_METATYPE(HandedOver<CAlarmBean>)
Q_DECLARE_METATYPE(HandedOver<CDiscoveryBean>)
Q_DECLARE_METATYPE(HandedOver<CEmapAlarmBean>)
Q_DECLARE_METATYPE(HandedOver<CEmapSpotBean>)
Q_DECLARE_METATYPE(HandedOver<int>)
Q_DECLARE_METATYPE(HandedOver<CDiskListInfo>)
// Device ids for the camera tree's time-sync worker.
Q_DECLARE_METATYPE(HandedOver<QList<int>>)

// Registers every type that travels in a queued signal of the GUI, under each name the signal
// signatures spell it with ("CDiscoveryBean&", "VY_INT", ...). Safe to call more than once; the
// program's entry and the GUI tests call it before the first window.
void RegisterGuiMetaTypes();
