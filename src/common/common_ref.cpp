#include "common/common_ref.h"

CRefObject::CRefObject() = default;

CRefObject::~CRefObject() = default;

void CRefObject::AddRef()
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    ++m_nRefCount;
}

void CRefObject::ReleaseRef()
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    --m_nRefCount;
}

int CRefObject::GetRefCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_oMutex);
    return m_nRefCount;
}
