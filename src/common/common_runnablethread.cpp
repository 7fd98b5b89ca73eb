#include "common/common_runnablethread.h"

#include <QThreadPool>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace {

// Qt's pool orders a job's hand-over before its run with a queue lock of its own, which a thread
// checker does not see in a Qt built without it: these two tell it that same order.
void MarkHandedOver(void* job)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(job);
#else
    static_cast<void>(job);
#endif
}

void MarkTakenOver(void* job)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(job);
#else
    static_cast<void>(job);
#endif
}

// What the pool runs for a started job: the job's run, then its deletion.
class CHandOver : public QRunnable
{
public:
    explicit CHandOver(CRunnableThread* job) : m_pJob(job) {}
    void run() override
    {
        MarkTakenOver(this);
        m_pJob->run();
        delete m_pJob;
    }

private:
    CRunnableThread* m_pJob;
};

}  // namespace

CRunnableThread::CRunnableThread()
{
    setAutoDelete(true);
}

void CRunnableThread::run() {}

CRunnableThread::~CRunnableThread() = default;

void CRunnableThread::StartTask()
{
    auto* handOver = new CHandOver(this);
    MarkHandedOver(handOver);
    QThreadPool::globalInstance()->start(handOver, 0);
}
