/*
 * Counts outstanding work under one mutex and wakes every waiter when the count returns to zero.
 */
#include "common/common_countlatch.h"

#include <chrono>

void CCountLatch::CountUp()
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    ++m_nCount;
}

void CCountLatch::CountDown()
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    // The count never goes below zero; a CountDown at zero is ignored.
    if (m_nCount > 0 && --m_nCount == 0) {
        m_oCondition.notify_all();
    }
}

bool CCountLatch::Wait(int ms)
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    return m_oCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_nCount == 0; });
}

int CCountLatch::Count()
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    return m_nCount;
}
