#include "common/common_pooljob.h"

#include "common/common_handover.h"

#include <QFutureInterface>
#include <QRunnable>
#include <QThreadPool>

#include <utility>

namespace {

// Every job's end is marked on this one address, so a waiter takes over all ended jobs at once.
char g_jobsEnded;

// The last step of a job's work.
void MarkPoolJobEnded()
{
    MarkHandedOver(&g_jobsEnded);
}

// After a wait for pool jobs: what the ended jobs wrote is the waiter's.
void MarkPoolJobsTakenOver()
{
    MarkTakenOver(&g_jobsEnded);
}

// A callable as a pool job with a future of its own.
class CMarkedCall : public QRunnable
{
public:
    explicit CMarkedCall(std::function<void()> call) : m_fnCall(std::move(call))
    {
        setAutoDelete(true);
        m_oPromise.reportStarted();
    }
    QFuture<void> Future() { return m_oPromise.future(); }
    void run() override
    {
        MarkTakenOver(this);
        if (!m_oPromise.isCanceled()) {
            m_fnCall();
        }
        // Marked before the future tells its waiters.
        MarkPoolJobEnded();
        m_oPromise.reportFinished();
    }

private:
    QFutureInterface<void> m_oPromise;
    std::function<void()> m_fnCall;
};

}  // namespace

QFuture<void> RunPoolJob(QThreadPool* pool, std::function<void()> job)
{
    auto* marked = new CMarkedCall(std::move(job));
    QFuture<void> future = marked->Future();
    MarkHandedOver(marked);
    pool->start(marked);
    return future;
}

void StartPoolJob(QThreadPool* pool, QRunnable* job)
{
    RunPoolJob(pool, [job] {
        job->run();
        if (job->autoDelete()) {
            delete job;
        }
    });
}

bool WaitForPool(QThreadPool* pool, int msecs)
{
    const bool done = pool->waitForDone(msecs);
    MarkPoolJobsTakenOver();
    return done;
}

void WaitForJob(QFuture<void>& job)
{
    job.waitForFinished();
    MarkPoolJobsTakenOver();
}
