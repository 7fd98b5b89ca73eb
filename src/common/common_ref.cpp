/*
 * Counts references under one mutex; a release that takes the count to zero wakes every thread
 * blocked in WaitUntilUnheld.
 */
#include "common/common_ref.h"

CRefObject::CRefObject() = default;

CRefObject::~CRefObject() = default;

void CRefObject::AddRef()
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    ++m_nRefCount;
}

void CRefObject::ReleaseRef()
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    if (--m_nRefCount == 0) {
        m_oUnheld.notify_all();
    }
}

int CRefObject::GetRefCount() const
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    return m_nRefCount;
}

bool CRefObject::WaitUntilUnheld(std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    // The predicate is tested before any wait, so an object already at zero returns true at once.
    return m_oUnheld.wait_until(lock, deadline, [this] { return m_nRefCount <= 0; });
}
