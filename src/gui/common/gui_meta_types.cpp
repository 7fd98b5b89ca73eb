#include "gui/common/gui_meta_types.h"

#include "common/common_types.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relayed_event.h"
#include "records/api_data_record.h"

#include <QList>

void RegisterGuiMetaTypes()
{
    static const bool registered = [] {
        // The event relay's copies.
        qRegisterMetaType<RelayedEvent>("RelayedEvent");
        qRegisterMetaType<CVoiceStatusBean>("CVoiceStatusBean");
        qRegisterMetaType<CAlarmBean>("CAlarmBean");
        qRegisterMetaType<CEmapAlarmBean>("CEmapAlarmBean");
        qRegisterMetaType<CEmapSpotBean>("CEmapSpotBean");
        // Discovery results, also by the reference name the discovery signals use.
        qRegisterMetaType<CDiscoveryBean>("CDiscoveryBean");
        qRegisterMetaType<CDiscoveryBean>("CDiscoveryBean&");
        // Pop-up messages and the service's type names in signal signatures.
        qRegisterMetaType<PopMsg>("PopMsg");
        qRegisterMetaType<PopMsg>("PopMsg&");
        qRegisterMetaType<VY_INT>("VY_INT");
        qRegisterMetaType<VY_UINT>("VY_UINT");
        qRegisterMetaType<VY_ULONGLONG>("VY_ULONGLONG");
        qRegisterMetaType<VY_TIME_T>("VY_TIME_T");
        qRegisterMetaType<QList<VY_ULONGLONG>>("QList<VY_ULONGLONG>");
        // Device ids handed to the camera tree's time-sync worker.
        qRegisterMetaType<HandedOver<QList<int>>>("HandedOver<QList<int>>");
        // An auxiliary screen's window id, in its request to be destroyed.
        qRegisterMetaType<VY_POINTER>("VY_POINTER");
        // A download span the download dialog hands to the playback page.
        qRegisterMetaType<CRecordBean>("CRecordBean");
        // The playback timeline's time corrections.
        qRegisterMetaType<QList<CSyncTime>>("QList<CSyncTime>");
        // A video pane's record in refresh_record_bean.
        qRegisterMetaType<CRecordBean*>("CRecordBean*");
        // A recorder's disks, carried whole from the status window's background pass.
        qRegisterMetaType<CDiskListInfo>("CDiskListInfo");
        qRegisterMetaType<HandedOver<CDiskListInfo>>("HandedOver<CDiskListInfo>");
        // The event relay's copies, handed to the GUI thread.
        qRegisterMetaType<HandedOver<RelayedEvent>>("HandedOver<RelayedEvent>");
        qRegisterMetaType<HandedOver<CVoiceStatusBean>>("HandedOver<CVoiceStatusBean>");
        qRegisterMetaType<HandedOver<CAlarmBean>>("HandedOver<CAlarmBean>");
        qRegisterMetaType<HandedOver<CDiscoveryBean>>("HandedOver<CDiscoveryBean>");
        qRegisterMetaType<HandedOver<CEmapAlarmBean>>("HandedOver<CEmapAlarmBean>");
        qRegisterMetaType<HandedOver<CEmapSpotBean>>("HandedOver<CEmapSpotBean>");
        qRegisterMetaType<HandedOver<int>>("HandedOver<int>");
        return true;
    }();
    Q_UNUSED(registered);
}
