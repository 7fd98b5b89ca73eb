#pragma once

#include "common/common_export.h"

#include <QMutex>
#include <QWaitCondition>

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

private:
    QMutex m_oMutex;
    QWaitCondition m_oCondition;
    bool m_bOpen = false;
};
