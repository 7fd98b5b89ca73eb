#include "gui/common/task_thread.h"

TaskThread::TaskThread() : QThread(nullptr)
{
    // Queued to the GUI thread, where the owner lives: the owner's clean-up and this never interleave.
    connect(this, &QThread::finished, this, [this] {
        m_bEnded = true;
        if (m_bOrphaned) {
            // Deleted from the event loop: the thread may still be leaving run(), which ~QThread waits for.
            deleteLater();
        }
    });
}

TaskThread::~TaskThread() = default;

bool TaskThread::Launch(Priority priority)
{
    start(priority);
    return isRunning() || isFinished();
}

void TaskThread::DeleteWhenFinished()
{
    // finished() is emitted before isRunning() turns false: a running thread either still has to
    // emit it or has its queued notice pending here, so the lambda above comes in both cases.
    if (m_bEnded || !isRunning()) {
        delete this;
        return;
    }
    m_bOrphaned = true;
}

void TaskThread::WaitAndDelete(TaskThread* task, QObject* owner)
{
    if (task == nullptr) {
        return;
    }
    disconnect(task, nullptr, owner, nullptr);
    task->wait();
    delete task;
}

void TaskThread::run()
{
    m_nResult = DoTask();
}
