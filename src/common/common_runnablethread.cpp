#include "common/common_runnablethread.h"

#include "common/common_handover.h"

#include <QThreadPool>

namespace {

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
