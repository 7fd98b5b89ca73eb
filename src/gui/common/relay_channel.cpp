/*
 * Wraps a registration with EventRelay. The id it receives is held atomically, so Post may read it
 * from any thread while Open and Close change it on the GUI thread. Each Post overload forwards
 * its record under the current id, which is 0 while closed.
 */
#include "gui/common/relay_channel.h"

#include "gui/common/event_relay.h"

#include <QThread>

RelayChannel::RelayChannel(QObject* parent) : QObject(parent)
{
    Open();
}

RelayChannel::~RelayChannel()
{
    Close();
}

int RelayChannel::Open()
{
    if (IsOpen()) {
        return EventRelay::kOk;
    }
    EventRelay* relay = EventRelay::GetInstance();
    // Registers only on the relay's own thread. A missing relay or another thread leaves the
    // channel closed and returns kNoRelay.
    if (relay == nullptr || relay->thread() != QThread::currentThread()) {
        return EventRelay::kNoRelay;
    }
    m_nId.store(relay->Register(this));
    return EventRelay::kOk;
}

int RelayChannel::Close()
{
    // The exchange makes a second Close, even a concurrent one, find 0 and return kClosed, so
    // Forget runs once per id.
    const quint64 id = m_nId.exchange(0);
    if (id == 0) {
        return EventRelay::kClosed;
    }
    if (EventRelay* relay = EventRelay::Existing()) {
        relay->Forget(id);
    }
    return EventRelay::kOk;
}

int RelayChannel::Post(const CEventBean& event) const
{
    return EventRelay::Post(GetId(), event);
}

int RelayChannel::Post(const CVoiceStatusBean& status) const
{
    return EventRelay::Post(GetId(), status);
}

int RelayChannel::Post(const CAlarmBean& alarm) const
{
    return EventRelay::Post(GetId(), alarm);
}

int RelayChannel::Post(const CDiscoveryBean& device) const
{
    return EventRelay::Post(GetId(), device);
}

int RelayChannel::Post(const CEmapAlarmBean& alarm) const
{
    return EventRelay::Post(GetId(), alarm);
}

int RelayChannel::Post(const CEmapSpotBean& spot) const
{
    return EventRelay::Post(GetId(), spot);
}

int RelayChannel::Post(int value) const
{
    return EventRelay::Post(GetId(), value);
}
