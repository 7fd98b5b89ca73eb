#include "common/common_countlatch.h"

#include <QDeadlineTimer>

void CCountLatch::CountUp()
{
    QMutexLocker lock(&m_oMutex);
    ++m_nCount;
}

void CCountLatch::CountDown()
{
    QMutexLocker lock(&m_oMutex);
    if (m_nCount > 0 && --m_nCount == 0) {
        m_oCondition.wakeAll();
    }
}

bool CCountLatch::Wait(int ms)
{
    QDeadlineTimer deadline(ms);
    QMutexLocker lock(&m_oMutex);
    while (m_nCount > 0) {
        if (!m_oCondition.wait(&m_oMutex, deadline)) {
            return m_nCount == 0;
        }
    }
    return true;
}

int CCountLatch::Count()
{
    QMutexLocker lock(&m_oMutex);
    return m_nCount;
}
