#include "common/common_runnablethread.h"

#include <QThreadPool>

CRunnableThread::CRunnableThread()
{
    setAutoDelete(true);
}

void CRunnableThread::run() {}

CRunnableThread::~CRunnableThread() = default;

void CRunnableThread::StartTask()
{
    QThreadPool::globalInstance()->start(this, 0);
}
