#pragma once

#include <QDeadlineTimer>
#include <QThread>

// One background service call: a short-lived thread that runs its task body once and keeps the
// body's result. Created without parent on the GUI thread and handed at once to a runner
// (WaitTaskWidget, WaitTaskDialog), which starts it and deletes it once it has ended.
class TaskThread : public QThread
{
    Q_OBJECT

public:
    TaskThread();
    // Neither stops nor waits: the owner deletes a task before it starts, once it has ended or
    // after Join.
    ~TaskThread() override;

    // The task body's result; read by the runner once the task has ended.
    int GetResult() const { return m_nResult; }

    // Starts the thread; false when it did not start (neither running nor already finished).
    bool Launch(Priority priority);
    // Waits for the thread to finish, however long unless a deadline is given, and takes over what
    // its body left: the way for an owner to wait instead of QThread::wait. False when the deadline
    // passed first (nothing is taken over then).
    bool Join(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

    // For an owner that goes away while the task may still run (GUI thread only): the task is
    // deleted at once when its thread is not running, else once it has ended.
    void DeleteWhenFinished();
    // Delivers the ends of the tasks whose owner went while they ran, until none is left or the
    // deadline passed (GUI thread only): after it no such task is still in the service. False when
    // some were left.
    static bool WaitForOrphans(QDeadlineTimer deadline);
    // For an owner that goes and must not outlive its task's work (GUI thread only): the task's
    // signals to the owner are cut, then the task is waited for, however long, and deleted. A null
    // task does nothing.
    static void WaitAndDelete(TaskThread* task, QObject* owner);

Q_SIGNALS:
    // On the GUI thread, once the body has run and the thread has finished: what the body wrote is
    // the receiver's to read, and the task may be deleted there and then.
    void ended();

protected:
    // Runs the task body once; no event loop.
    void run() override;
    // The task body, on the task's own thread: an int result code (0 success).
    virtual int DoTask() = 0;

private:
    // On the GUI thread, queued by the end of run().
    void OnRunEnded();

    int m_nResult = 0;
    // Both touched on the GUI thread only.
    bool m_bEnded = false;
    bool m_bOrphaned = false;
};
