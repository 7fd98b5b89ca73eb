#pragma once

#include "common/common_export.h"

// The service event: the protocol between the managers, the facade and the program's pages.
// Parameters that a type code does not use are -1. A pointer carried in an event is valid only
// while Notify runs.
class VYM_SVC_EXPORT CEventBean
{
public:
    CEventBean();
    // The object id comes second although it is the last field.
    CEventBean(int type, long long objectId, long long p1, long long p2, long long p3);

    int m_nType;
    long long m_llParam1;
    long long m_llParam2;
    long long m_llParam3;
    long long m_llObjectId;
};
