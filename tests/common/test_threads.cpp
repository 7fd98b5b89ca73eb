/*
 * Checks the threading helpers. A CAsyncEvent attached to a CSubject copies events notified from
 * any thread and hands them to OnEvent on the main thread, in order, once the loop runs; after
 * CloseRelay it stops. A CRunnableThread started with StartTask runs on the global pool and is
 * deleted after run. CThreadBase runs ThreadProc with StartThread, which returns at once, or
 * StartThreadEx, which waits; StopThread waits for a running body, and an auto-delete body deletes
 * itself. CThreadGate lets a starter learn when another thread waits in it.
 */
#include "common/common_asyncevent.h"
#include "common/common_event.h"
#include "common/common_pooljob.h"
#include "common/common_runnablethread.h"
#include "common/common_thread.h"
#include "common/common_threadgate.h"
#include "support/vym_test_env.h"

#include <QSemaphore>
#include <QThread>
#include <QtConcurrent>

#include <atomic>
#include <vector>

namespace {

class RecordingRelay : public CAsyncEvent
{
public:
    void OnEvent(const CEventBean& bean) override
    {
        received.push_back(bean);
        // Records the calling thread so the test can check delivery on the main thread.
        threads.push_back(QThread::currentThread());
    }
    std::vector<CEventBean> received;
    std::vector<QThread*> threads;
};

std::atomic<int> g_runnableDeleted{0};

class FlagTask : public CRunnableThread
{
public:
    explicit FlagTask(QSemaphore& done) : m_done(done) {}
    ~FlagTask() override { ++g_runnableDeleted; }
    // Releasing the semaphore tells the test that run happened.
    void run() override { m_done.release(); }

private:
    QSemaphore& m_done;
};

class GatedBody : public CThreadBase
{
public:
    unsigned int ThreadProc() override
    {
        started.release();
        // The body signals that it started, then holds at the gate until the test releases it.
        gate.acquire();
        finished = true;
        return 5;
    }
    QSemaphore started;
    QSemaphore gate;
    std::atomic<bool> finished{false};
};

}  // namespace

TEST(AsyncEvent, RelaysCopiesToTheMainThreadInOrder)
{
    RecordingRelay relay;
    CSubject<CEventBean> subject;
    ASSERT_EQ(subject.Attach(&relay), 0);

    QtConcurrent::run([&] {
        CEventBean first(17, 5, 0, -1, -1);
        subject.Notify(first);
        first.m_nType = 99;  // the relay holds its own copy
        subject.Notify(CEventBean(19, -1, 2, 8, -1));
    }).waitForFinished();
    EXPECT_TRUE(relay.received.empty());  // Notify returned before OnEvent ran

    DrainEvents();
    ASSERT_EQ(relay.received.size(), 2u);
    EXPECT_EQ(relay.received[0].m_nType, 17);
    EXPECT_EQ(relay.received[0].m_llObjectId, 5);
    EXPECT_EQ(relay.received[0].m_llParam1, 0);
    EXPECT_EQ(relay.received[0].m_llParam2, -1);
    EXPECT_EQ(relay.received[1].m_nType, 19);
    EXPECT_EQ(relay.received[1].m_llParam2, 8);
    EXPECT_EQ(relay.threads[0], QCoreApplication::instance()->thread());

    // A service event that carries no bean is accepted by the relay but adds nothing to received.
    CCommonEvent empty(static_cast<QEvent::Type>(WUX_EVENT_SERVICE), 0, 0);
    EXPECT_TRUE(QCoreApplication::sendEvent(&relay, &empty));
    EXPECT_EQ(relay.received.size(), 2u);

    // A closed relay posts nothing more.
    relay.CloseRelay();
    subject.Notify(CEventBean(17, 6, 0, -1, -1));
    DrainEvents();
    EXPECT_EQ(relay.received.size(), 2u);
    subject.Detach(&relay);
}

TEST(Threads, RunnableIsDeletedByThePoolAfterRun)
{
    g_runnableDeleted = 0;
    QSemaphore done;
    (new FlagTask(done))->StartTask();
    ASSERT_TRUE(done.tryAcquire(1, ScaledBound(5000)));
    // Waiting for the pool makes sure the deletion after run has finished before counting.
    WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000));
    EXPECT_EQ(g_runnableDeleted.load(), 1);
}

TEST(Threads, ThreadBaseStartsWaitsAndStops)
{
    GatedBody body;
    body.StopThread();  // never started: a warning, nothing else

    body.StartThread();  // returns at once while the body waits
    ASSERT_TRUE(body.started.tryAcquire(1, ScaledBound(5000)));
    EXPECT_FALSE(body.finished);
    // The gate opens before StopThread, so the stop's wait can end.
    body.gate.release();
    body.StopThread();  // a running body is not interrupted: the stop waits for it
    EXPECT_TRUE(body.finished);

    body.finished = false;
    // The gate is released first because StartThreadEx blocks until the body returns.
    body.gate.release();
    EXPECT_EQ(body.StartThreadEx(), 0);  // returns only after the body
    EXPECT_TRUE(body.finished);

    // Both entry functions return 2 for a null body.
    EXPECT_EQ(ThreadEntry(nullptr), 2u);
    EXPECT_EQ(ThreadEntryEx(nullptr), 2u);
}

TEST(Threads, AutoDeleteBodyDeletesItself)
{
    // Static, so the local class's destructor can reach it without a capture.
    static std::atomic<int> deleted{0};
    class SelfDeleting : public CThreadBase
    {
    public:
        ~SelfDeleting() override { ++deleted; }
        unsigned int ThreadProc() override { return 0; }
    };
    auto* body = new SelfDeleting;
    body->SetAutoDelete(true);
    body->StartThread();
    // Waiting for the global pool lets the body finish and delete itself before counting.
    WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000));
    EXPECT_EQ(deleted.load(), 1);
}

// A starter learns that its thread is parked at the gate as soon as it is, and never from a gate that
// is open or that nobody reached within the bound.
TEST(Threads, AGateTellsWhenAThreadWaitsAtIt)
{
    CThreadGate nobody;
    // No thread reached the gate within 20 ms, so the answer is false.
    EXPECT_FALSE(nobody.WaitForWaiter(20));

    CThreadGate open;
    open.Open();
    // An open gate reports no waiter, even with a long bound.
    EXPECT_FALSE(open.WaitForWaiter(5000));

    CThreadGate gate;
    std::atomic<bool> passed{false};
    QFuture<void> waiter = QtConcurrent::run([&] {
        gate.Wait();
        passed = true;
    });
    EXPECT_TRUE(gate.WaitForWaiter(ScaledBound(5000)));
    // The waiter is parked, not through, until Open is called.
    EXPECT_FALSE(passed.load());
    gate.Open();
    waiter.waitForFinished();
    EXPECT_TRUE(passed.load());
    // Once the gate is open and its waiter has gone, no waiter is reported.
    EXPECT_FALSE(gate.WaitForWaiter(0));
}
