#pragma once

#include "common/common_export.h"
#include "common/common_threadgate.h"

#include <QEvent>
#include <QThread>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

// A periodic job of the service; Run is called on the main thread.
class VYM_SVC_EXPORT ITimerTask
{
public:
    virtual void Run(int timerId, int param) = 0;
    virtual ~ITimerTask();
};

// One scheduled timer.
class VYM_SVC_EXPORT CTimerBean
{
public:
    CTimerBean() = default;

    int m_nTimerId = 0;
    int m_nPeriod = 0;  // milliseconds; 0 runs once
    ITimerTask* m_pTask = nullptr;
    int m_nParam = 0;
};

// The process-wide timer table. Its Qt timers belong to the thread that created the object (the
// main thread), where every task runs; Schedule, Cancel and Reset may be called from any thread
// and never wait for that thread: the id is given out at once and the Qt timer is started or
// killed there as soon as its event loop gets to it.
class VYM_SVC_EXPORT CTaskThread : public QThread
{
public:
    static CTaskThread* GetInstance();

    // First Run after `delay` ms (negative: after one period), then every `period` ms; period 0
    // runs once. Returns the timer id, 0 when the timer cannot be made.
    int Schedule(ITimerTask* task, int delay, int period, int param);
    // A null delay waits one period before the first Run.
    int Schedule(ITimerTask* task, const long long* delay, int period, int param);
    void Cancel(int timerId);
    // Restarts the period count; the id stays valid.
    void Reset(int timerId);
    void Clear();
    virtual void StopThread();

    int PostThreadEvent(QEvent::Type type, unsigned long long param1, long long param2);
    int SendNotifyMessage();

    // Number of timers in the table.
    int Count() const;
    // A copy of a scheduled timer and the delay before its first Run (-1: one period, or the
    // first Run is over): 0, or 8 for an id not in the table.
    int GetTimer(int timerId, CTimerBean& bean, long long& firstDelay) const;

protected:
    bool event(QEvent* event) override;
    void run() override;

private:
    CTaskThread();
    ~CTaskThread() override;

    struct Entry {
        CTimerBean bean;
        long long firstDelay = -1;  // waiting for the first Run when >= 0
        int qtTimerId = 0;          // 0: the Qt timer is not started yet
        bool restart = false;       // Reset asked for a fresh Qt timer
        bool running = false;       // its Run is on the stack
    };

    bool OnOwnerThread() const;
    void Changed();      // apply now on the owner thread, else post the update notification
    void ApplyTimers();  // owner thread: start, restart and kill Qt timers to match the table
    void Dispatch(int qtTimerId);
    int StartQtTimer(Entry& entry, int interval);

    mutable std::mutex m_oTableMutex;
    std::map<int, Entry> m_oTimers;
    std::map<int, int> m_oQtTimers;      // Qt timer id -> timer id
    std::vector<int> m_oQtTimersToKill;  // Qt timers of cancelled entries
    int m_nLastTimerId = 0;
    CThreadGate m_oGate;

    static std::atomic<CTaskThread*> sm_pInstance;
    static std::mutex sm_oInstanceMutex;
};
