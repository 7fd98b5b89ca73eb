#include "common/common_ref.h"

CRefObject::CRefObject() : m_pMutex(std::make_unique<QRecursiveMutex>()) {}

CRefObject::~CRefObject() = default;

void CRefObject::AddRef()
{
    QMutexLocker lock(m_pMutex.get());
    ++m_nRefCount;
}

void CRefObject::ReleaseRef()
{
    QMutexLocker lock(m_pMutex.get());
    --m_nRefCount;
}

int CRefObject::GetRefCount() const
{
    QMutexLocker lock(m_pMutex.get());
    return m_nRefCount;
}
