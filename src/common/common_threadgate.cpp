#include "common/common_threadgate.h"

#include <QDeadlineTimer>

void CThreadGate::Wait()
{
    QMutexLocker lock(&m_oMutex);
    ++m_nWaiting;
    m_oArrived.wakeAll();
    while (!m_bOpen) {
        m_oCondition.wait(&m_oMutex);
    }
    --m_nWaiting;
}

bool CThreadGate::WaitForWaiter(int timeoutMs)
{
    QMutexLocker lock(&m_oMutex);
    QDeadlineTimer deadline(timeoutMs);
    while (m_nWaiting == 0 && !m_bOpen) {
        if (!m_oArrived.wait(&m_oMutex, deadline)) {
            break;
        }
    }
    return m_nWaiting > 0 && !m_bOpen;
}

void CThreadGate::Open()
{
    QMutexLocker lock(&m_oMutex);
    m_bOpen = true;
    m_oCondition.wakeAll();
}

void CThreadGate::Reset()
{
    QMutexLocker lock(&m_oMutex);
    m_bOpen = false;
}
