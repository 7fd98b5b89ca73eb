/*
 * Auto-delete runnable, with an empty run, that StartTask hands to Qt's global pool as a marked
 * job.
 */
#include "common/common_runnablethread.h"

#include "common/common_pooljob.h"

#include <QThreadPool>

CRunnableThread::CRunnableThread()
{
    setAutoDelete(true);
}

void CRunnableThread::run() {}

CRunnableThread::~CRunnableThread() = default;

void CRunnableThread::StartTask()
{
    StartPoolJob(QThreadPool::globalInstance(), this);
}
