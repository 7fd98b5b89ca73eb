#pragma once

#include "common/common_export.h"

#include <QMutex>
#include <QWaitCondition>

// Counts pieces of work still to run; a waiter is released once the count is back at zero, or
// when its bound passes.
class VYM_SVC_EXPORT CCountLatch
{
public:
    CCountLatch() = default;
    CCountLatch(const CCountLatch&) = delete;
    CCountLatch& operator=(const CCountLatch&) = delete;

    void CountUp();
    void CountDown();
    // True when the count reached zero within ms milliseconds.
    bool Wait(int ms);
    int Count();

private:
    QMutex m_oMutex;
    QWaitCondition m_oCondition;
    int m_nCount = 0;
};
