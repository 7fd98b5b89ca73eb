#include "gui/common/task_thread.h"

#include "common/common_handover.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>

TaskThread::TaskThread() : QThread(nullptr) {}

TaskThread::~TaskThread() = default;

bool TaskThread::Launch(Priority priority)
{
    start(priority);
    return isRunning() || isFinished();
}

bool TaskThread::Join(QDeadlineTimer deadline)
{
    if (!wait(deadline)) {
        return false;
    }
    MarkTakenOver(this);
    return true;
}

namespace {
// Tasks orphaned and not ended yet; touched on the GUI thread only.
int g_nOrphans = 0;
}  // namespace

void TaskThread::DeleteWhenFinished()
{
    // A running thread still has to post its end, or has it pending here: OnRunEnded comes in
    // both cases.
    if (m_bEnded || !isRunning()) {
        Join();
        delete this;
        return;
    }
    m_bOrphaned = true;
    ++g_nOrphans;
}

bool TaskThread::WaitForOrphans(QDeadlineTimer deadline)
{
    // Each end comes as a queued call to this thread and wakes the wait; the timer wakes it at the
    // deadline. A timer may fire a little before the deadline: it is started again for what is left.
    QTimer bound;
    bound.setSingleShot(true);
    while (g_nOrphans > 0 && !deadline.hasExpired()) {
        if (!deadline.isForever() && !bound.isActive()) {
            bound.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    return g_nOrphans == 0;
}

void TaskThread::WaitAndDelete(TaskThread* task, QObject* owner)
{
    if (task == nullptr) {
        return;
    }
    disconnect(task, nullptr, owner, nullptr);
    task->Join();
    delete task;
}

void TaskThread::run()
{
    m_nResult = DoTask();
    // The end travels as a queued call of our own, marked as a hand-over, rather than through
    // QThread::finished: a queued delivery of that signal reads this object on this thread after
    // any mark we could set, which the race checker would take for a race with the deletion.
    // Queued to the application object, so its receivers may delete this task in their slots;
    // a task deleted before it arrives is not called.
    MarkHandedOver(this);
    QMetaObject::invokeMethod(QCoreApplication::instance(), HandOver([task = QPointer<TaskThread>(this)] {
                                  if (task != nullptr) {
                                      task->OnRunEnded();
                                  }
                              }),
                              Qt::QueuedConnection);
}

void TaskThread::OnRunEnded()
{
    // The body has returned: this waits only for the thread's own last steps.
    Join();
    m_bEnded = true;
    if (m_bOrphaned) {
        --g_nOrphans;
        delete this;
        return;
    }
    Q_EMIT ended();
}
