/*
 * Checks CTaskThread, the shared timer table that runs ITimerTask objects from the main thread's
 * loop. Schedule takes a task, a first delay, a period and a parameter, and returns a positive id.
 * The first run follows the delay, or one period when the delay pointer is null. A period of 0
 * runs once and then removes the entry. Cancel and Reset work inside Run and from other threads
 * without waiting for the main thread. Each test clears the table and drains events before and
 * after, so no timer carries over.
 */
#include "common/common_taskthread.h"
#include "support/vym_test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Counts its runs and remembers what it was called with; an optional action runs inside Run.
class CountingTask : public ITimerTask
{
public:
    void Run(int timerId, int param) override
    {
        // Only the first run is timed, because the tests check the initial delay.
        if (runs == 0) {
            firstRunMs = clock.elapsed();
        }
        ++runs;
        lastTimerId = timerId;
        lastParam = param;
        if (action) {
            action();
        }
    }
    std::atomic<int> runs{0};
    int lastTimerId = 0;
    int lastParam = 0;
    qint64 firstRunMs = -1;
    // The test starts the clock before Schedule, so firstRunMs is measured from scheduling.
    QElapsedTimer clock;
    std::function<void()> action;
};

class TaskThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_timers = CTaskThread::GetInstance();
        ASSERT_NE(m_timers, nullptr);
        // The table is shared by the process, so timers left by another test are removed first.
        m_timers->Clear();
        DrainEvents();
    }
    void TearDown() override
    {
        m_timers->Clear();
        DrainEvents();
    }
    CTaskThread* m_timers = nullptr;
};

}  // namespace

TEST_F(TaskThreadTest, FirstRunComesAfterTheDelayNotAfterAPeriod)
{
    CountingTask task;
    task.clock.start();
    // A period of 600000 ms keeps a second run from coming during the test, so only the delay is
    // measured.
    const int id = m_timers->Schedule(&task, 30, 600000, 7);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(WaitUntil([&] { return task.runs >= 1; }));
    EXPECT_GE(task.firstRunMs, 28);  // coarse timers may move a firing by 5%
    EXPECT_EQ(task.lastTimerId, id);
    EXPECT_EQ(task.lastParam, 7);
    EXPECT_EQ(m_timers->Count(), 1);  // still scheduled for its period
}

TEST_F(TaskThreadTest, PeriodicTimerKeepsRunningAndANullDelayWaitsOnePeriod)
{
    CountingTask periodic, undelayed;
    periodic.clock.start();
    undelayed.clock.start();
    m_timers->Schedule(&periodic, 0, 20, 0);
    // With a null delay pointer the first run waits one period, so 150 ms, checked against 140
    // below.
    m_timers->Schedule(&undelayed, static_cast<const long long*>(nullptr), 150, 0);
    ASSERT_TRUE(WaitUntil([&] { return periodic.runs >= 3 && undelayed.runs >= 1; }));
    EXPECT_GE(undelayed.firstRunMs, 140);
}

TEST_F(TaskThreadTest, PeriodZeroRunsOnceAndLeavesTheTable)
{
    CountingTask task;
    const int id = m_timers->Schedule(&task, 0, 0, 3);
    ASSERT_TRUE(WaitUntil([&] { return task.runs >= 1 && m_timers->Count() == 0; }));
    // A few more loop passes: no second run.
    CountingTask probe;
    // The probe's run proves the loop kept going after the one-shot ran.
    m_timers->Schedule(&probe, 10, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.runs >= 1; }));
    EXPECT_EQ(task.runs.load(), 1);
    m_timers->Cancel(id);  // logs "task not found" and changes nothing
    EXPECT_EQ(m_timers->Count(), 0);
}

TEST_F(TaskThreadTest, CancelAndResetFromInsideRun)
{
    CountingTask self, other, witness;
    int otherId = 0;
    const int selfId = m_timers->Schedule(&self, 0, 10, 0);
    otherId = m_timers->Schedule(&other, 0, 10, 0);
    self.action = [&] {
        m_timers->Cancel(selfId);
        // Resetting another timer from inside Run keeps that timer running under the same id.
        m_timers->Reset(otherId);
    };
    ASSERT_TRUE(WaitUntil([&] { return self.runs >= 1 && other.runs >= 3; }));
    EXPECT_EQ(self.runs.load(), 1);
    EXPECT_EQ(other.lastTimerId, otherId);  // the id stays valid after Reset
    // The 30 ms witness gives self time for a second run, should its cancel not have held.
    m_timers->Schedule(&witness, 30, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return witness.runs >= 1; }));
    EXPECT_EQ(self.runs.load(), 1);
}

TEST_F(TaskThreadTest, ScheduleAndCancelFromAWorkerThreadNeverBlock)
{
    CountingTask task, cancelled;
    int cancelledId = 0;
    // The worker is done before the main loop runs again: nothing may wait for the main thread.
    int id = 0;
    std::thread worker([&] {
        cancelledId = m_timers->Schedule(&cancelled, 0, 10, 0);
        m_timers->Cancel(cancelledId);  // cancelled before its Qt timer exists
        id = m_timers->Schedule(&task, 0, 10, 9);
    });
    worker.join();
    ASSERT_GT(id, 0);
    ASSERT_GT(cancelledId, 0);
    ASSERT_TRUE(WaitUntil([&] { return task.runs >= 2; }));
    EXPECT_EQ(task.lastTimerId, id);
    EXPECT_EQ(task.lastParam, 9);
    EXPECT_EQ(cancelled.runs.load(), 0);

    // Cancel from a worker returns at once, and DrainEvents lets the main loop act on it.
    std::thread([&] { m_timers->Cancel(id); }).join();
    DrainEvents();
    const int runsAfterCancel = task.runs;
    CountingTask witness;
    m_timers->Schedule(&witness, 40, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return witness.runs >= 1; }));
    EXPECT_EQ(task.runs.load(), runsAfterCancel);
    // The cancel removed the periodic entry, and the witness one-shot left on its own.
    EXPECT_EQ(m_timers->Count(), 0);
}

TEST_F(TaskThreadTest, NullTaskAndUnknownEvents)
{
    // A null task still gets an id, and its one-shot entry is still removed.
    const int id = m_timers->Schedule(nullptr, 0, 0, 0);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(WaitUntil([&] { return m_timers->Count() == 0; }));  // a one-shot is still cancelled
    // A negative period is refused with id 0.
    EXPECT_EQ(m_timers->Schedule(nullptr, 0, -1, 0), 0);
    QEvent other(QEvent::User);
    // An event type the table does not handle makes sendEvent return false.
    EXPECT_FALSE(QCoreApplication::sendEvent(m_timers, &other));
}
