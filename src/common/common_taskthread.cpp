/*
 * Keeps a process-wide table of timed tasks. Schedule, Cancel, Reset and Clear edit the table
 * under m_oTableMutex from any thread, then Changed either applies the table at once on the owner
 * thread or posts WUX_EVENT_UPDATETASK so ApplyTimers runs there. Qt timers are started and killed
 * only on that thread, so kills requested elsewhere wait in m_oQtTimersToKill. Each timer event
 * maps back through m_oQtTimers to its entry, and Dispatch runs the task outside the lock. The
 * thread's own run only waits on a gate until StopThread or a Close event opens it.
 */
#include "common/common_taskthread.h"

#include "common/api_log.h"
#include "common/common_event.h"
#include "common/common_handover.h"
#include "common/common_singleton.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <new>

ITimerTask::~ITimerTask() = default;

std::atomic<CTaskThread*> CTaskThread::sm_pInstance{nullptr};
std::mutex CTaskThread::sm_oInstanceMutex;

CTaskThread::CTaskThread() = default;

// The thread has ended.
CTaskThread::~CTaskThread()
{
    MarkTakenOver(this);
}

CTaskThread* CTaskThread::GetInstance()
{
    // A null from the failed allocation is not stored, so the next call tries again.
    return CreateOnce(sm_pInstance, sm_oInstanceMutex, [] {
        auto* instance = new (std::nothrow) CTaskThread();
        if (instance == nullptr) {
            VYM_ERROR("new CTaskThread failed");
            return instance;
        }
        // Its events are handled by the main thread's loop, whoever asks first.
        QCoreApplication* app = QCoreApplication::instance();
        // Moved to the main thread, so its timer and update events are handled there; without an
        // application object it stays where it was created.
        if (app != nullptr && app->thread() != QThread::currentThread()) {
            instance->moveToThread(app->thread());
        }
        return instance;
    });
}

int CTaskThread::Schedule(ITimerTask* task, int delay, int period, int param)
{
    const long long delayMs = delay;
    return Schedule(task, &delayMs, period, param);
}

int CTaskThread::Schedule(ITimerTask* task, const long long* delay, int period, int param)
{
    // A period of 0 makes a one-shot timer that Dispatch cancels after its run; 0 is never a valid
    // id, so returning it reports failure.
    if (period < 0) {
        VYM_ERROR("invalid timer period(%d)", period);
        return 0;
    }
    int timerId = 0;
    {
        std::scoped_lock lock(m_oTableMutex);
        do {
            // Ids run from 1 to INT_MAX and wrap back to 1, skipping ids still in use.
            m_nLastTimerId = m_nLastTimerId == INT_MAX ? 1 : m_nLastTimerId + 1;
        } while (m_oTimers.count(m_nLastTimerId) != 0);
        timerId = m_nLastTimerId;
        Entry& entry = m_oTimers[timerId];
        entry.bean.m_nTimerId = timerId;
        entry.bean.m_nPeriod = period;
        entry.bean.m_pTask = task;
        entry.bean.m_nParam = param;
        // A null or negative delay becomes -1, meaning the first run comes after one period; a
        // longer delay is capped at INT_MAX. Example: delay 5000 and period 60000 run at 5 s and
        // then every 60 s.
        entry.firstDelay = (delay != nullptr && *delay >= 0) ? qMin<long long>(*delay, INT_MAX) : -1;
    }
    // Called after the lock is released, because on the owner thread it runs ApplyTimers, which
    // takes the same lock.
    Changed();
    return timerId;
}

void CTaskThread::Cancel(int timerId)
{
    {
        std::unique_lock lock(m_oTableMutex);
        auto it = m_oTimers.find(timerId);
        if (it == m_oTimers.end()) {
            lock.unlock();
            VYM_WARN("task not found");
            return;
        }
        // A zero Qt id means no Qt timer was ever started; otherwise the kill is queued for the
        // owner thread.
        if (it->second.qtTimerId != 0) {
            m_oQtTimersToKill.push_back(it->second.qtTimerId);
        }
        m_oTimers.erase(it);
    }
    Changed();
}

void CTaskThread::Reset(int timerId)
{
    {
        std::unique_lock lock(m_oTableMutex);
        auto it = m_oTimers.find(timerId);
        if (it == m_oTimers.end()) {
            lock.unlock();
            VYM_WARN("not found");
            return;
        }
        // The remaining delay is dropped, and ApplyTimers kills and restarts the Qt timer, so a
        // full period starts counting again.
        it->second.firstDelay = -1;
        it->second.restart = true;
    }
    Changed();
}

void CTaskThread::Clear()
{
    {
        std::scoped_lock lock(m_oTableMutex);
        if (m_oTimers.empty()) {
            return;
        }
        for (const auto& item : m_oTimers) {
            if (item.second.qtTimerId != 0) {
                m_oQtTimersToKill.push_back(item.second.qtTimerId);
            }
        }
        m_oTimers.clear();
    }
    Changed();
}

int CTaskThread::Count() const
{
    std::scoped_lock lock(m_oTableMutex);
    return static_cast<int>(m_oTimers.size());
}

int CTaskThread::GetTimer(int timerId, CTimerBean& bean, long long& firstDelay) const
{
    std::scoped_lock lock(m_oTableMutex);
    const auto it = m_oTimers.find(timerId);
    if (it == m_oTimers.end()) {
        return 8;
    }
    bean = it->second.bean;
    firstDelay = it->second.firstDelay;
    return 0;
}

// Opening the gate lets run return; wait blocks until the thread has ended, then the gate is reset
// and every timer dropped.
void CTaskThread::StopThread()
{
    m_oGate.Open();
    wait();
    m_oGate.Reset();
    Clear();
}

void CTaskThread::run()
{
    // Blocks until StopThread or a Close event opens the gate; timers are not served by this
    // thread.
    m_oGate.Wait();
    VYM_DEBUG("task thread quit normally");
    MarkHandedOver(this);
}

int CTaskThread::PostThreadEvent(QEvent::Type type, unsigned long long param1, long long param2)
{
    PostCommonEvent(this, new CCommonEvent(type, param1, param2));
    return 1;
}

int CTaskThread::SendNotifyMessage()
{
    PostThreadEvent(static_cast<QEvent::Type>(WUX_EVENT_UPDATETASK), 0, 0);
    VYM_DEBUG("PostThreadMessage(WUX_WM_UPDATETASK) SUCCESS");
    return 0;
}

bool CTaskThread::OnOwnerThread() const
{
    return QThread::currentThread() == thread();
}

void CTaskThread::Changed()
{
    if (OnOwnerThread()) {
        ApplyTimers();
    } else {
        SendNotifyMessage();
    }
}

int CTaskThread::StartQtTimer(Entry& entry, int interval)
{
    const int qtTimerId = startTimer(interval, Qt::CoarseTimer);
    entry.qtTimerId = qtTimerId;
    // A failed start leaves qtTimerId at 0, so the next ApplyTimers tries again.
    if (qtTimerId != 0) {
        m_oQtTimers[qtTimerId] = entry.bean.m_nTimerId;
    }
    return qtTimerId;
}

void CTaskThread::ApplyTimers()
{
    std::scoped_lock lock(m_oTableMutex);
    // Queued kills come first, so a timer cancelled from another thread stops before any new one
    // starts.
    for (int qtTimerId : m_oQtTimersToKill) {
        killTimer(qtTimerId);
        m_oQtTimers.erase(qtTimerId);
    }
    m_oQtTimersToKill.clear();
    for (auto& item : m_oTimers) {
        Entry& entry = item.second;
        if (entry.restart && entry.qtTimerId != 0) {
            killTimer(entry.qtTimerId);
            m_oQtTimers.erase(entry.qtTimerId);
            entry.qtTimerId = 0;
        }
        entry.restart = false;
        if (entry.qtTimerId == 0) {
            // A pending first delay is used as the interval once; otherwise the period.
            const long long interval = entry.firstDelay >= 0 ? entry.firstDelay : entry.bean.m_nPeriod;
            if (StartQtTimer(entry, static_cast<int>(interval)) == 0) {
                VYM_ERROR("start timer(id:%d) failed", item.first);
            }
        }
    }
}

void CTaskThread::Dispatch(int qtTimerId)
{
    CTimerBean bean;
    {
        std::scoped_lock lock(m_oTableMutex);
        auto qt = m_oQtTimers.find(qtTimerId);
        auto it = qt != m_oQtTimers.end() ? m_oTimers.find(qt->second) : m_oTimers.end();
        // An event is stale when its Qt id maps to no entry, or to an entry now driven by another
        // Qt timer.
        if (it == m_oTimers.end() || it->second.qtTimerId != qtTimerId) {
            // Cancelled from another thread; its Qt timer has not been killed yet.
            auto pending = std::find(m_oQtTimersToKill.begin(), m_oQtTimersToKill.end(), qtTimerId);
            if (pending != m_oQtTimersToKill.end()) {
                killTimer(qtTimerId);
                m_oQtTimersToKill.erase(pending);
                m_oQtTimers.erase(qtTimerId);
            }
            return;
        }
        // A tick that arrives while this timer's Run is still on the stack, through a nested event
        // loop, is skipped.
        if (it->second.running) {
            return;
        }
        it->second.running = true;
        bean = it->second.bean;
    }

    // Run is called without the lock, so the task may schedule, cancel or reset timers, itself
    // included.
    if (bean.m_pTask != nullptr) {
        bean.m_pTask->Run(bean.m_nTimerId, bean.m_nParam);
    }

    std::unique_lock lock(m_oTableMutex);
    auto it = m_oTimers.find(bean.m_nTimerId);
    if (it == m_oTimers.end()) {
        return;  // the task cancelled itself
    }
    Entry& entry = it->second;
    entry.running = false;
    if (entry.bean.m_nPeriod == 0) {
        lock.unlock();
        // Cancel takes the lock itself, hence the unlock first.
        Cancel(bean.m_nTimerId);
        return;
    }
    // The switch happens only when the timer that fired is still the entry's and no Reset is
    // pending; a delay equal to the period keeps the running Qt timer.
    if (entry.firstDelay >= 0 && entry.qtTimerId == qtTimerId && !entry.restart) {
        // The delay has passed: from now on the timer fires once per period.
        const bool samePeriod = entry.firstDelay == entry.bean.m_nPeriod;
        entry.firstDelay = -1;
        if (!samePeriod) {
            killTimer(qtTimerId);
            m_oQtTimers.erase(qtTimerId);
            if (StartQtTimer(entry, entry.bean.m_nPeriod) == 0) {
                VYM_ERROR("start timer(id:%d) failed", bean.m_nTimerId);
            }
        }
    }
}

bool CTaskThread::event(QEvent* event)
{
    MarkTakenOver(event);
    switch (static_cast<int>(event->type())) {
        // A Close event opens the gate just as StopThread does, so run returns.
        case QEvent::Close:
            m_oGate.Open();
            return true;
        case QEvent::Timer:
            Dispatch(static_cast<QTimerEvent*>(event)->timerId());
            return true;
        case WUX_EVENT_UPDATETASK:
            VYM_DEBUG("recv update task message");
            ApplyTimers();
            return true;
        default:
            return false;
    }
}
