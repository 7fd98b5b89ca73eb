/*
 * Builds service events; by default type and object id are -1 and all three parameters 0.
 */
#include "records/api_data_event.h"

CEventBean::CEventBean() : m_nType(-1), m_llParam1(0), m_llParam2(0), m_llParam3(0), m_llObjectId(-1) {}

CEventBean::CEventBean(int type, long long objectId, long long p1, long long p2, long long p3)
    : m_nType(type), m_llParam1(p1), m_llParam2(p2), m_llParam3(p3), m_llObjectId(objectId)
{}
