/*
 * Carries a type and two integer parameters in a Qt event and posts it to a receiver.
 */
#include "common/common_event.h"

#include <QCoreApplication>

CCommonEvent::CCommonEvent(QEvent::Type type, unsigned long long param1, long long param2)
    : QEvent(type), m_nType(static_cast<int>(type)), m_ullParam1(param1), m_llParam2(param2)
{}

CCommonEvent::~CCommonEvent()
{
    MarkTakenOver(this);
    m_ullParam1 = 0;
    m_llParam2 = 0;
}

void PostCommonEvent(QObject* receiver, CCommonEvent* event)
{
    // The event is marked before posting, because once it is posted the receiver's thread may
    // deliver and delete it.
    MarkHandedOver(event);
    QCoreApplication::postEvent(receiver, event, Qt::NormalEventPriority);
}
