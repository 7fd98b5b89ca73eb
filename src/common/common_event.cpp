#include "common/common_event.h"

CCommonEvent::CCommonEvent(QEvent::Type type, unsigned long long param1, long long param2)
    : QEvent(type), m_nType(static_cast<int>(type)), m_ullParam1(param1), m_llParam2(param2)
{}

CCommonEvent::~CCommonEvent()
{
    m_ullParam1 = 0;
    m_llParam2 = 0;
}
