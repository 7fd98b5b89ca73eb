#pragma once

#include "common/common_export.h"

#include <condition_variable>
#include <mutex>

// What the runtime's waiting threads wait on: Open() releases the waiter whether it is already
// waiting or only about to wait, so a stop request can never be lost.
class VYM_SVC_EXPORT CThreadGate
{
public:
    CThreadGate() = default;
    CThreadGate(const CThreadGate&) = delete;
    CThreadGate& operator=(const CThreadGate&) = delete;

    void Wait();
    void Open();
    void Reset();
    // Waits at most timeoutMs until a thread waits at the closed gate: true once one does (it then
    // stays until Open), false when the time runs out or the gate is open.
    bool WaitForWaiter(int timeoutMs);

private:
    std::mutex m_oMutex;
    std::condition_variable m_oCondition;
    std::condition_variable m_oArrived;
    int m_nWaiting = 0;
    bool m_bOpen = false;
};
