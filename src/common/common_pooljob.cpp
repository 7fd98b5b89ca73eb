#include "common/common_pooljob.h"

#include <QRunnable>
#include <QThreadPool>

namespace {

// Every job's end is marked on this one address, so a waiter takes over all ended jobs at once.
char g_jobsEnded;

// What the pool runs for a started runnable: its run, its deletion, the end's mark.
class CMarkedJob : public QRunnable
{
public:
    explicit CMarkedJob(QRunnable* job) : m_pJob(job) { setAutoDelete(true); }
    void run() override
    {
        MarkTakenOver(this);
        m_pJob->run();
        if (m_pJob->autoDelete()) {
            delete m_pJob;
        }
        MarkPoolJobEnded();
    }

private:
    QRunnable* m_pJob;
};

}  // namespace

void MarkPoolJobEnded()
{
    MarkHandedOver(&g_jobsEnded);
}

void MarkPoolJobsTakenOver()
{
    MarkTakenOver(&g_jobsEnded);
}

void StartPoolJob(QThreadPool* pool, QRunnable* job, int priority)
{
    auto* marked = new CMarkedJob(job);
    MarkHandedOver(marked);
    pool->start(marked, priority);
}

bool WaitForPool(QThreadPool* pool, int msecs)
{
    const bool done = pool->waitForDone(msecs);
    MarkPoolJobsTakenOver();
    return done;
}
