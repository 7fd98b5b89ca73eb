/*
 * A gate that stays open from Open until Reset. Wait registers as a waiter, wakes WaitForWaiter
 * and blocks until the flag is set; because Open sets the flag under the mutex, a later Wait
 * passes straight through.
 */
#include "common/common_threadgate.h"

#include <chrono>

void CThreadGate::Wait()
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    ++m_nWaiting;
    m_oArrived.notify_all();
    m_oCondition.wait(lock, [this] { return m_bOpen; });
    --m_nWaiting;
}

bool CThreadGate::WaitForWaiter(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_oMutex);
    m_oArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_nWaiting > 0 || m_bOpen; });
    return m_nWaiting > 0 && !m_bOpen;
}

void CThreadGate::Open()
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    m_bOpen = true;
    m_oCondition.notify_all();
}

void CThreadGate::Reset()
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    m_bOpen = false;
}
