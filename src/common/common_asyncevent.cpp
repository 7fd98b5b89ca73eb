/*
 * Relays observed CEventBean values from any notifying thread to the thread this object belongs
 * to. Update copies each bean into a posted event under the relay lock unless CloseRelay has run,
 * and event() hands the copy to OnEvent. run only waits on the gate until StopThread opens it.
 */
#include "common/common_asyncevent.h"

#include "common/common_event.h"
#include "common/common_handover.h"

#include <QCoreApplication>

#include <memory>

CAsyncEvent::CAsyncEvent() = default;

// The thread has ended.
CAsyncEvent::~CAsyncEvent()
{
    MarkTakenOver(this);
}

void CAsyncEvent::Update(const CEventBean& bean)
{
    std::lock_guard<std::mutex> lock(m_oRelayMutex);
    if (!m_bRelayClosed) {
        // Posting while holding the lock means CloseRelay cannot return while a post is in
        // progress.
        PostEvent(bean);
    }
}

void CAsyncEvent::CloseRelay()
{
    std::lock_guard<std::mutex> lock(m_oRelayMutex);
    m_bRelayClosed = true;
}

void CAsyncEvent::PostEvent(const CEventBean& bean)
{
    PostCommonEvent(this, new CPayloadEvent<CEventBean>(static_cast<QEvent::Type>(WUX_EVENT_SERVICE),
                                                        std::make_unique<CEventBean>(bean)));
}

void CAsyncEvent::OnEvent(const CEventBean& /*bean*/) {}

int CAsyncEvent::PostThreadEvent(QEvent::Type type, unsigned long long param1, long long param2)
{
    PostCommonEvent(this, new CCommonEvent(type, param1, param2));
    return 1;
}

void CAsyncEvent::StopThread()
{
    m_oGate.Open();
}

void CAsyncEvent::run()
{
    m_oGate.Wait();
    MarkHandedOver(this);
}

bool CAsyncEvent::event(QEvent* event)
{
    MarkTakenOver(event);
    // Other types, including the CCommonEvent posted by PostThreadEvent, are reported as
    // unhandled.
    if (event->type() != static_cast<QEvent::Type>(WUX_EVENT_SERVICE)) {
        return false;
    }
    // The copy belongs to the event and goes with it.
    const CEventBean* copy = EventPayload<CEventBean>(event);
    if (copy != nullptr) {
        OnEvent(*copy);
    }
    return true;
}
