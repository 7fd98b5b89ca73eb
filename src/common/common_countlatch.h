#pragma once

#include "common/common_export.h"

#include <condition_variable>
#include <mutex>

// Counts pieces of work still to run; a waiter is released once the count is back at zero, or
// when its bound passes. Standard primitives, so that race checkers see them.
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
    std::mutex m_oMutex;
    std::condition_variable m_oCondition;
    int m_nCount = 0;
};
