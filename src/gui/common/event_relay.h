#pragma once

#include "common/common_handover.h"
#include "gui/common/relayed_event.h"

#include <QHash>
#include <QObject>

class CAlarmBean;
class CDiscoveryBean;
class CEmapAlarmBean;
class CEmapSpotBean;
class CVoiceStatusBean;
class RelayChannel;

// How service events reach the widgets. A subject calls its observers on the notifying thread under
// its lock, and a pointer in an event is valid only while it is delivered. An observer's Update
// hands the record to Post with its channel's id; Post copies it there and then (RelayedEvent for
// service events) and queues it to this object on the GUI thread, which passes it to the channel if
// that is still open. So no widget is touched off the GUI thread and no service address outlives its
// event; what is never delivered is freed with its queued call. The queued signals carry each copy
// wrapped as HandedOver, which Qt copies once more on the notifying thread: the wrapper tells the
// thread-sanitizer build that this copy is handed to the GUI thread.
class EventRelay : public QObject
{
    Q_OBJECT

public:
    enum Result {
        kOk = 0,
        kClosed = 1,   // channel id 0: the channel is closed
        kNoRelay = 2,  // no relay exists (before the first channel, or after the application ended)
    };

    // On the GUI thread: the one relay, created on the first call and deleted with the application
    // object. On another thread: the relay, or null before it exists.
    static EventRelay* GetInstance();
    // The relay if it exists; never creates one.
    static EventRelay* Existing();

    // Any thread, typically from IObserver::Update: copies now, delivers later on the GUI thread
    // to the channel of that id while it stays open; events keep their posting order.
    static int Post(quint64 channel, const CEventBean& event);
    static int Post(quint64 channel, const CVoiceStatusBean& status);
    static int Post(quint64 channel, const CAlarmBean& alarm);
    static int Post(quint64 channel, const CDiscoveryBean& device);
    static int Post(quint64 channel, const CEmapAlarmBean& alarm);
    static int Post(quint64 channel, const CEmapSpotBean& spot);
    static int Post(quint64 channel, int value);

    ~EventRelay() override;

    // GUI thread, for RelayChannel: a fresh id under which the channel receives, and its end.
    quint64 Register(RelayChannel* channel);
    void Forget(quint64 channel);

Q_SIGNALS:
    // Queued to this object's own slots: they carry each copy to the GUI thread.
    void relay_event(quint64 channel, const HandedOver<RelayedEvent>& event);
    void relay_voice_status(quint64 channel, const HandedOver<CVoiceStatusBean>& status);
    void relay_alarm(quint64 channel, const HandedOver<CAlarmBean>& alarm);
    void relay_discovery(quint64 channel, const HandedOver<CDiscoveryBean>& device);
    void relay_emap_alarm(quint64 channel, const HandedOver<CEmapAlarmBean>& alarm);
    void relay_emap_spot(quint64 channel, const HandedOver<CEmapSpotBean>& spot);
    void relay_value(quint64 channel, const HandedOver<int>& value);

private Q_SLOTS:
    void OnEvent(quint64 channel, const HandedOver<RelayedEvent>& event);
    void OnVoiceStatus(quint64 channel, const HandedOver<CVoiceStatusBean>& status);
    void OnAlarm(quint64 channel, const HandedOver<CAlarmBean>& alarm);
    void OnDiscovery(quint64 channel, const HandedOver<CDiscoveryBean>& device);
    void OnEmapAlarm(quint64 channel, const HandedOver<CEmapAlarmBean>& alarm);
    void OnEmapSpot(quint64 channel, const HandedOver<CEmapSpotBean>& spot);
    void OnValue(quint64 channel, const HandedOver<int>& value);

private:
    EventRelay();

    template <class T>
    static int Send(quint64 channel, void (EventRelay::*signal)(quint64, const HandedOver<T>&), const T& value);

    QHash<quint64, RelayChannel*> m_oChannels;
    quint64 m_nLastId = 0;
};
