#pragma once

#include "common/common_export.h"
#include "common/common_handover.h"

#include <QEvent>

class QObject;

// Event types the runtime's thread objects post to themselves.
enum tagWux_EventType {
    WUX_EVENT_SERVICE = 1110,     // a relayed service event (heap CEventBean in param 2)
    WUX_EVENT_RECORD = 2000,      // a log record, or an object handed to the collector (param 2)
    WUX_EVENT_UPDATETASK = 3000,  // the timer table has changed
};

// The event carries two numbers; whoever handles it owns what they point to. It travels through
// PostCommonEvent, and a handler marks it taken over (MarkTakenOver) before it reads anything of it,
// its type included.
class VYM_SVC_EXPORT CCommonEvent : public QEvent
{
public:
    CCommonEvent(QEvent::Type type, unsigned long long param1, long long param2);
    ~CCommonEvent() override;

    CCommonEvent(const CCommonEvent&) = delete;
    CCommonEvent& operator=(const CCommonEvent&) = delete;

    int m_nType;
    unsigned long long m_ullParam1;
    long long m_llParam2;
};

#include <memory>

// A CCommonEvent whose second parameter is the address of a payload the event owns: the payload
// is freed with the event, also when the event is never delivered.
template <class T>
class CPayloadEvent : public CCommonEvent
{
public:
    CPayloadEvent(QEvent::Type type, std::unique_ptr<T> payload)
        : CCommonEvent(type, 0, static_cast<long long>(reinterpret_cast<quintptr>(payload.get()))),
          m_pPayload(std::move(payload))
    {}
    // Also where it is never delivered: the payload goes on whichever thread frees the event.
    ~CPayloadEvent() override { MarkTakenOver(this); }

private:
    std::unique_ptr<T> m_pPayload;
};

// The payload address an event carries in its second parameter (null when there is none).
template <class T>
T* EventPayload(const QEvent* event)
{
    return reinterpret_cast<T*>(static_cast<quintptr>(static_cast<const CCommonEvent*>(event)->m_llParam2));
}

// Posts the event to the receiver's thread, marked handed over: what the poster wrote before, the
// event and its payload included, is ordered before the receiver's handling and the event's end.
VYM_SVC_EXPORT void PostCommonEvent(QObject* receiver, CCommonEvent* event);
