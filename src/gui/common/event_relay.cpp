/*
 * Carries observer notifications from service threads to widgets on the GUI thread. Post copies
 * the record at once, and Send emits a queued signal on the single relay while holding a shared
 * lock. The matching slot runs on the GUI thread, looks the channel id up in m_oChannels and
 * re-emits on that RelayChannel. Register and Forget keep the id table, and the destructor clears
 * the global pointer under the exclusive lock, so no Send can use a relay that is being deleted.
 */
#include "gui/common/event_relay.h"

#include "gui/common/gui_meta_types.h"
#include "gui/common/relay_channel.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_misc.h"
#include "records/api_data_user.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace {

// Read without the lock by GetInstance and Existing; Send reads it again under the shared lock
// before emitting.
std::atomic<EventRelay*> s_instance{nullptr};
// Ids are never reused in a process, so a stale id can only find nothing.
std::atomic<quint64> s_lastId{0};

// Held for reading while a service thread queues a copy, for writing while the relay goes away.
std::shared_mutex& InstanceLock()
{
    static std::shared_mutex lock;
    return lock;
}

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // False before an application object exists or off its thread, so GetInstance never creates
    // the relay there.
    return app != nullptr && QThread::currentThread() == app->thread();
}

void DeleteInstance()
{
    delete s_instance.load();
}

}  // namespace

EventRelay* EventRelay::GetInstance()
{
    EventRelay* relay = s_instance.load();
    // Only the GUI thread creates the relay, so the object lives on that thread and its queued
    // slots run there; other threads get null until then.
    if (relay != nullptr || !OnGuiThread()) {
        return relay;
    }
    relay = new EventRelay;
    {
        // Storing under the exclusive lock pairs with the clearing in the destructor, so Send sees
        // either no relay or a complete one.
        std::unique_lock<std::shared_mutex> lock(InstanceLock());
        s_instance.store(relay);
    }
    // Runs when the application object is destroyed; the destructor then clears s_instance, so
    // later Posts get kNoRelay.
    qAddPostRoutine(DeleteInstance);
    return relay;
}

EventRelay* EventRelay::Existing()
{
    return s_instance.load();
}

EventRelay::EventRelay()
{
    // Queued signals copy their arguments by type id.
    RegisterGuiMetaTypes();
    connect(this, &EventRelay::relay_event, this, &EventRelay::OnEvent, Qt::QueuedConnection);
    connect(this, &EventRelay::relay_voice_status, this, &EventRelay::OnVoiceStatus, Qt::QueuedConnection);
    connect(this, &EventRelay::relay_alarm, this, &EventRelay::OnAlarm, Qt::QueuedConnection);
    connect(this, &EventRelay::relay_discovery, this, &EventRelay::OnDiscovery, Qt::QueuedConnection);
    connect(this, &EventRelay::relay_emap_alarm, this, &EventRelay::OnEmapAlarm, Qt::QueuedConnection);
    connect(this, &EventRelay::relay_emap_spot, this, &EventRelay::OnEmapSpot, Qt::QueuedConnection);
    connect(this, &EventRelay::relay_value, this, &EventRelay::OnValue, Qt::QueuedConnection);
}

EventRelay::~EventRelay()
{
    // Copies still queued to this object are freed with their calls.
    std::unique_lock<std::shared_mutex> lock(InstanceLock());
    EventRelay* self = this;
    // The pointer is cleared only if it still names this object, which leaves any newer relay
    // alone.
    s_instance.compare_exchange_strong(self, nullptr);
}

template <class T>
int EventRelay::Send(quint64 channel, void (EventRelay::*signal)(quint64, const HandedOver<T>&), const T& value)
{
    // Register pre-increments a counter that starts at 0, so 0 is never an id and serves to mark a
    // closed channel.
    if (channel == 0) {
        return kClosed;
    }
    // The shared lock lets many threads emit at once, while the destructor cannot run until the
    // emit has queued its copy.
    std::shared_lock<std::shared_mutex> lock(InstanceLock());
    EventRelay* relay = s_instance.load();
    if (relay == nullptr) {
        return kNoRelay;
    }
    // With the queued connections made in the constructor, the emit only copies the HandedOver
    // argument into the event queue; no slot runs on this thread.
    Q_EMIT(relay->*signal)(channel, HandedOver<T>(value));
    return kOk;
}

int EventRelay::Post(quint64 channel, const CEventBean& event)
{
    if (channel == 0) {
        return kClosed;
    }
    // What is queued is the RelayedEvent copy, never the bean itself.
    return Send(channel, &EventRelay::relay_event, RelayedEvent::CopyOf(event));
}

int EventRelay::Post(quint64 channel, const CVoiceStatusBean& status)
{
    return Send(channel, &EventRelay::relay_voice_status, status);
}

int EventRelay::Post(quint64 channel, const CAlarmBean& alarm)
{
    return Send(channel, &EventRelay::relay_alarm, alarm);
}

int EventRelay::Post(quint64 channel, const CDiscoveryBean& device)
{
    return Send(channel, &EventRelay::relay_discovery, device);
}

int EventRelay::Post(quint64 channel, const CEmapAlarmBean& alarm)
{
    return Send(channel, &EventRelay::relay_emap_alarm, alarm);
}

int EventRelay::Post(quint64 channel, const CEmapSpotBean& spot)
{
    return Send(channel, &EventRelay::relay_emap_spot, spot);
}

int EventRelay::Post(quint64 channel, int value)
{
    return Send(channel, &EventRelay::relay_value, value);
}

quint64 EventRelay::Register(RelayChannel* channel)
{
    // Pre-increment makes the first id 1, so no channel ever gets the closed id 0.
    const quint64 id = ++s_lastId;
    m_oChannels.insert(id, channel);
    return id;
}

void EventRelay::Forget(quint64 channel)
{
    // Events already queued for this id then find nothing in the slots below and are dropped.
    m_oChannels.remove(channel);
}

void EventRelay::OnEvent(quint64 channel, const HandedOver<RelayedEvent>& event)
{
    // value() gives null for an unknown or forgotten id, so a late event for a closed channel ends
    // here.
    if (RelayChannel* target = m_oChannels.value(channel)) {
        Q_EMIT target->report_event(event.Get());
    }
}

void EventRelay::OnVoiceStatus(quint64 channel, const HandedOver<CVoiceStatusBean>& status)
{
    if (RelayChannel* target = m_oChannels.value(channel)) {
        Q_EMIT target->voice_status(status.Get());
    }
}

void EventRelay::OnAlarm(quint64 channel, const HandedOver<CAlarmBean>& alarm)
{
    if (RelayChannel* target = m_oChannels.value(channel)) {
        Q_EMIT target->alarm_report(alarm.Get());
    }
}

void EventRelay::OnDiscovery(quint64 channel, const HandedOver<CDiscoveryBean>& device)
{
    if (RelayChannel* target = m_oChannels.value(channel)) {
        Q_EMIT target->discovery_report(device.Get());
    }
}

void EventRelay::OnEmapAlarm(quint64 channel, const HandedOver<CEmapAlarmBean>& alarm)
{
    if (RelayChannel* target = m_oChannels.value(channel)) {
        Q_EMIT target->emap_alarm(alarm.Get());
    }
}

void EventRelay::OnEmapSpot(quint64 channel, const HandedOver<CEmapSpotBean>& spot)
{
    if (RelayChannel* target = m_oChannels.value(channel)) {
        Q_EMIT target->emap_spot(spot.Get());
    }
}

void EventRelay::OnValue(quint64 channel, const HandedOver<int>& value)
{
    if (RelayChannel* target = m_oChannels.value(channel)) {
        Q_EMIT target->value_report(value.Get());
    }
}
