#include "common/common_threadgate.h"

void CThreadGate::Wait()
{
    QMutexLocker lock(&m_oMutex);
    while (!m_bOpen) {
        m_oCondition.wait(&m_oMutex);
    }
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
