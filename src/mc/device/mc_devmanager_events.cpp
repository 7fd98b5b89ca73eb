// The device events: taken over to the manager's thread, acted on where they concern the
// registry, and re-published on the manager's subject.

#include "mc/device/mc_devmanager.h"

#include "common/api_log.h"
#include "common/common_event.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_ipcdevice.h"
#include "mc/device/mc_unknowdevice.h"
#include "mc/device/mc_vodreldevice.h"
#include "records/api_data_alarm.h"

#include <QCoreApplication>
#include <QList>

namespace {

// A device event on its way to the manager's thread, with copies of what its pointers named on
// the notifying thread. The copies go with the posted event, delivered or not.
struct tagRelayedEvent {
    // The bean as posted. For types 9 and 10 its pointer fields are rewritten to point at the
    // copies below, so observers on the manager's thread never read the notifier's objects.
    CEventBean oBean;
    // Owned copy of the live-view list that a type-9 event pointed to in m_llParam1; null for
    // every other type.
    std::unique_ptr<QList<CLinkLiveViewBean>> pViews;
    // Owned copy of the alarm trap record: taken from m_llObjectId for type 9 and from m_llParam1
    // for type 10.
    std::unique_ptr<CAlarmTrapBean> pTrap;
};

// Turns a 64-bit event field back into the pointer it carries. Going through quintptr keeps the
// conversion the same on 32-bit and 64-bit builds.
template <class T>
T* PointerOf(long long value)
{
    return reinterpret_cast<T*>(static_cast<quintptr>(value));
}

// The inverse of PointerOf: stores a pointer in a 64-bit event field.
long long ValueOf(const void* pointer)
{
    return static_cast<long long>(reinterpret_cast<quintptr>(pointer));
}

}  // namespace

// Runs on the notifying thread. The bean is copied at once, and what its pointer fields name is
// copied too, because those objects are only known to exist during this call.
void CDevManager::PostEvent(const CEventBean& bean)
{
    // From the PostCommonEvent call on, the posted event owns this, so the copies live exactly as
    // long as the queued event.
    auto relayed = std::make_unique<tagRelayedEvent>();
    relayed->oBean = bean;
    if (bean.m_nType == 9) {
        const auto* views = PointerOf<const QList<CLinkLiveViewBean>>(bean.m_llParam1);
        const auto* trap = PointerOf<const CAlarmTrapBean>(bean.m_llObjectId);
        // Type 9 needs both pointers. An event missing either is dropped here and never reaches
        // the subject.
        if (views == nullptr || trap == nullptr) {
            VYM_ERROR("invalid param");
            return;
        }
        relayed->pViews = std::make_unique<QList<CLinkLiveViewBean>>(*views);
        relayed->pTrap = std::make_unique<CAlarmTrapBean>(*trap);
        // Points the relayed bean's fields at the owned copies, so observers see these addresses
        // and not the notifier's.
        relayed->oBean.m_llParam1 = ValueOf(relayed->pViews.get());
        relayed->oBean.m_llObjectId = ValueOf(relayed->pTrap.get());
    } else if (bean.m_nType == 10) {
        const auto* trap = PointerOf<const CAlarmTrapBean>(bean.m_llParam1);
        if (trap == nullptr) {
            VYM_ERROR("invalid param");
            return;
        }
        relayed->pTrap = std::make_unique<CAlarmTrapBean>(*trap);
        relayed->oBean.m_llParam1 = ValueOf(relayed->pTrap.get());
    }
    // Queues the payload for the manager's thread, where event() below takes it out and dispatches
    // it.
    PostCommonEvent(
        this, new CPayloadEvent<tagRelayedEvent>(static_cast<QEvent::Type>(WUX_EVENT_SERVICE), std::move(relayed)));
}

// Runs on the manager's thread. Only WUX_EVENT_SERVICE events carry a relayed bean; every other
// event goes to the base class.
bool CDevManager::event(QEvent* event)
{
    MarkTakenOver(event);
    if (event->type() != static_cast<QEvent::Type>(WUX_EVENT_SERVICE)) {
        return CAsyncEvent::event(event);
    }
    // A payload that comes back null is ignored. Returning true still marks the event as handled,
    // so it is not passed on.
    const tagRelayedEvent* relayed = EventPayload<tagRelayedEvent>(event);
    if (relayed != nullptr) {
        OnEvent(relayed->oBean);
    }
    return true;
}

// Types 25 and 32 are acted on here and are not re-published by this switch. OnDevLogined
// re-publishes a type-25 event itself, and only when it resyncs the channels.
void CDevManager::OnEvent(const CEventBean& bean)
{
    VYM_DEBUG("call CDevManager::Update[type:%d src:%d]", bean.m_nType, static_cast<int>(bean.m_llObjectId));
    switch (bean.m_nType) {
        case 0:
            m_oEventSubject.Notify(bean);
            // Online and server-mode reports stay with the recorder. Any other state is pushed
            // down to its channel cameras, after the observers have seen the recorder's own
            // change.
            if (bean.m_llParam1 != DEV_STATE_ONLINE && bean.m_llParam1 != DEV_STATE_SERVER_MODE) {
                ForwardStateToChannels(bean);
            }
            break;
        case 25:
            OnDevLogined(bean);
            break;
        case 32:
            ReplaceDevice(bean);
            break;
        default:
            // Types 9 and 10: the copies of their records live until the posted event goes.
            m_oEventSubject.Notify(bean);
            break;
    }
}

// Passes a recorder's state event on to each of its channel cameras. The recorder's reference is
// released before the channels are walked.
void CDevManager::ForwardStateToChannels(const CEventBean& bean)
{
    const int id = static_cast<int>(bean.m_llObjectId);
    {
        const CRefAutoPtr<CDevice> device = GetDevice(id);
        // Only recorders have channels that follow their state. Any other device, or an id that is
        // no longer registered, stops here.
        if (dynamic_cast<CVodrelDevice*>(device.Get()) == nullptr) {
            return;
        }
    }
    std::list<CRefAutoPtr<CDevice>> channels;
    // The list holds counted references, so each camera stays alive while it is handled, even if
    // it is taken out of the registry meanwhile.
    GetSubDevList(id, channels);
    for (const CRefAutoPtr<CDevice>& channel : channels) {
        auto* camera = dynamic_cast<CCamDevice*>(channel.Get());
        if (camera == nullptr) {
            VYM_ERROR("pDevice is null");
            continue;
        }
        // OnEventReport takes a non-const pointer, so the cast drops const. The bean is passed on
        // unchanged, under event type 0.
        camera->OnEventReport(0, const_cast<CEventBean*>(&bean));
    }
}

// Swaps a device that has learned its kind for an object of that kind. The replacement keeps the
// old record and id, and the old object is retired through TakeOutDevice.
void CDevManager::ReplaceDevice(const CEventBean& bean)
{
    const int id = static_cast<int>(bean.m_llObjectId);
    const CRefAutoPtr<CDevice> old = GetDevice(id);
    if (!old) {
        VYM_ERROR("device(id:%d) not found", id);
        return;
    }
    CDeviceBean record = old->GetDevInfo();
    const int type = record.m_nDevType;
    // Recorder codes get a CVodrelDevice and camera codes get a CVodrelCamera; for example, type
    // 48 becomes a recorder and type 112 a camera.
    const bool recorder = type == 0 || type == 48 || type == 97 || type == 98;
    const bool camera = type == 49 || type == 99 || type == 112 || type == 113;
    // For any other learned type, the old object stays in place and nothing is stored.
    if (!recorder && !camera) {
        VYM_ERROR("invalid device type(%d)", type);
        return;
    }
    // The login the event announced may have been given back since it was posted: take it from
    // the device that holds it, so that it is handed over exactly once.
    void* login = PointerOf<void>(bean.m_llParam1);
    if (auto* unknown = dynamic_cast<CUnknowDevice*>(old.Get())) {
        login = unknown->TakeLoginHandle();
    }
    // When a login handle is at hand, it goes to the new object; otherwise the object starts
    // without one.
    CDevice* replacement =
        recorder ? static_cast<CDevice*>(login != nullptr ? new CVodrelDevice(login) : new CVodrelDevice())
                 : static_cast<CDevice*>(login != nullptr ? new CVodrelCamera(login) : new CVodrelCamera());
    // Attached before registration, so the replacement's first events already reach the manager.
    replacement->GetEventSubject().Attach(static_cast<IObserver<CEventBean>*>(this));
    // The replacement shows as connecting until its own login reports.
    record.m_nState = DEV_STATE_CONNECTING;
    replacement->SetDevInfo(record);
    // Swaps the entry under the write lock and retires the old object. From here on, the registry
    // holds the replacement's initial reference.
    if (TakeOutDevice(id, replacement) != 0) {
        // The device was removed meanwhile: its replacement goes the same way.
        VYM_ERROR("device(id:%d) not found", id);
        // Detaches and retires the replacement the same way TakeOutDevice retires a device, so the
        // collector deletes it.
        replacement->GetEventSubject().Clear();
        replacement->PreDestroy();
        m_oGc.Put(replacement);
        return;
    }
    // The first login runs on the device's own thread; the main thread does not wait for it.
    replacement->AutoLogin(replacement, 0);
    // Stores the learned type, so the next StartDevices creates the right kind at once. A failure
    // is logged inside and not looked at here.
    UpdateDevType(id, type);
}

// Counts the device's channels against the software limits once per device object. Then, when the
// device has flagged a refresh, it re-logs the channel cameras.
int CDevManager::OnDevLogined(const CEventBean& bean)
{
    CSoftwareParam limits;
    GetSoftwareParam(limits);
    const int direct = limits.m_nMaxDirectChannels;
    const int cloud = limits.m_nMaxCloudChannels;
    const int id = static_cast<int>(bean.m_llObjectId);
    const CRefAutoPtr<CDevice> device = GetDevice(id);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", id);
        return 8;
    }
    const int type = device->GetDevType();
    // m_nChannelCounted keeps a re-login from adding the same channels twice. DelElement subtracts
    // m_nCountedChannels only when this flag is set.
    if (device->m_nChannelCounted == 0) {
        const auto countChannels = [&](int limit, int channels) {
            // The device is refused when the counter already exceeds the limit minus the new
            // channels. For example, with a limit of 64 and 60 counted, a 5-channel recorder tests
            // 60 > 59 and is marked DEV_STATE_NO_CHANNELS. It stays uncounted, so a later login
            // tries again.
            if (IsMaxDevChannel(limit - channels, type) != 0) {
                device->SetState(DEV_STATE_NO_CHANNELS);
                return;
            }
            const int result = ChangeDevChannelNum(channels, type);
            if (result != 0) {
                VYM_ERROR("ChangeDevChannelNum failed(errcode:%d)", result);
            }
            device->m_nCountedChannels = channels;
            device->m_nChannelCounted = 1;
        };
        // Single cameras (0, 97) take one channel, and recorders (48, 98) take as many as they
        // report. Other types are not counted.
        if (type == 0 || type == 97) {
            countChannels(type == 0 ? direct : cloud, 1);
        } else if (type == 48 || type == 98) {
            auto* recorder = dynamic_cast<CVodrelDevice*>(device.Get());
            if (recorder == nullptr) {
                VYM_ERROR("null pointer");
                return 1;
            }
            int channels = 0;
            // The query's result is not looked at. If the query sets nothing, channels stays 0 and
            // the recorder is counted with no channels.
            recorder->QueryChannelNum(channels);
            countChannels(type == 48 ? direct : cloud, channels);
        }
    }
    // Taken once per login or channel refresh of the recorder.
    if (device->m_nChannelResync.exchange(0) == 1) {
        const bool directClass = type == 0 || type == 32 || type == 48 || type == -1;
        const bool cloudClass = type == 96 || type == 97 || type == 98;
        // Re-publishes event 25 and re-logs the channels only while the class counter is within
        // its limit. A refused device's channels are left alone.
        if ((directClass || cloudClass) && IsMaxDevChannel(directClass ? direct : cloud, type) == 0) {
            m_oEventSubject.Notify(bean);
            UpdateChannel(bean);
        }
    }
    return 0;
}

// Asks each channel camera of the recorder to log in again. RequestReLogin does not wait, so this
// returns at once.
void CDevManager::UpdateChannel(const CEventBean& bean)
{
    std::list<CRefAutoPtr<CDevice>> channels;
    GetSubDevList(static_cast<int>(bean.m_llObjectId), channels);
    for (const CRefAutoPtr<CDevice>& channel : channels) {
        auto* camera = dynamic_cast<CCamDevice*>(channel.Get());
        if (camera == nullptr) {
            VYM_ERROR("pDevice is null");
            continue;
        }
        camera->RequestReLogin();
    }
}

// Writes the new type code into the device's row. A failed update returns the database's own code
// unchanged.
int CDevManager::UpdateDevType(int id, int type) const
{
    IConnection* connection = GetConnection();
    if (connection == nullptr) {
        VYM_ERROR("GetConnection faild");
        return DB_ERR_NO_DATABASE;
    }
    CDbStatementPtr statement(connection,
                              connection->OpenStatement("UPDATE tbl_device SET fl_dev_type=$1 WHERE fl_dev_id=$2"));
    if (statement.get() == nullptr) {
        VYM_ERROR("OpenStatement faild");
        return DB_ERR_NO_DATABASE;
    }
    statement->SetLong(1, type);
    statement->SetLong(2, id);
    const int result = statement->ExecuteUpdate();
    if (result != DB_OK) {
        VYM_ERROR("ExecuteUpdate failed");
        return result;
    }
    return DB_OK;
}

// Walks the whole registry under the read lock. Parent -1 means top level and lists nothing,
// rather than every top-level device.
void CDevManager::GetSubDevList(int parentId, std::list<CRefAutoPtr<CDevice>>& devices) const
{
    devices.clear();
    if (parentId == -1) {
        VYM_ERROR("lPid is invalid, GetSubDevList fail");
        return;
    }
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        if (entry.second->GetParentId() == parentId) {
            // The counted reference is taken while the read lock still keeps the entry registered.
            devices.emplace_back(entry.second);
        }
    }
}

void CDevManager::GetSubDevList(int parentId, std::list<CDeviceBean>& records) const
{
    records.clear();
    if (parentId == -1) {
        VYM_ERROR("GetSubDevList fail");
        return;
    }
    std::shared_lock<std::shared_mutex> lock(sm_oRwLock);
    for (const auto& entry : sm_oDevMap) {
        if (entry.second->GetParentId() == parentId) {
            // Copies each record, so the list stays valid after the lock is released.
            records.push_back(entry.second->GetDevInfo());
        }
    }
}
