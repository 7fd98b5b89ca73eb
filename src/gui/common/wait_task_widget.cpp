/*
 * Runs one task at a time per runner widget and hands back its result. Accept takes ownership of
 * the offered thread; StartTask or StartLiveTask records the kind and connects the thread's ended
 * signal to a slot for that kind; Complete checks the kind, calls OnTaskComplete and then frees
 * the task. A covered task shows the overlay through CoverBegin and takes it down through
 * CoverEnd. A coverAll runner instead adds itself to a file-wide count and covers every shown
 * top-level runner, and those stay covered until the count is back at zero. The destructor lets a
 * running task go to delete itself, closing its cover first.
 */
#include "gui/common/wait_task_widget.h"

#include "common/api_log.h"
#include "gui/common/task_thread.h"
#include "gui/common/wait_widget.h"

#include <QApplication>

namespace {
// Every runner lives on the GUI thread, so a plain count will do.
int g_nOpenCoverAll = 0;
}  // namespace

WaitTaskWidget::WaitTaskWidget(QWidget* parent, bool coverAll) : QWidget(parent), m_bCoverAll(coverAll) {}

WaitWidget* WaitTaskWidget::GetWaitWidget() const
{
    // Made on first call; the pointer is mutable so this const getter can create it.
    if (m_pWait == nullptr) {
        m_pWait = new WaitWidget;
        // A child of this runner from here on: it goes with it.
        m_pWait->SetOwner(const_cast<WaitTaskWidget*>(this));
    }
    return m_pWait;
}

WaitTaskWidget::~WaitTaskWidget()
{
    if (m_pTask != nullptr) {
        disconnect(m_pTask.get(), nullptr, this, nullptr);
        // Only a covered coverAll task added itself to the count. Without this step the count
        // would never reach zero again, and every other window would keep its overlay.
        if (m_eKind == Kind::Covered && m_bCoverAll) {
            CoverEnd();
        }
        m_eKind = Kind::None;
        m_pTask.release()->DeleteWhenFinished();
    }
}

int WaitTaskWidget::OpenCoverAllTasks()
{
    return g_nOpenCoverAll;
}

void WaitTaskWidget::ShowWaiting(bool show)
{
    if (show) {
        WaitWidget* wait = GetWaitWidget();
        wait->SetRunning(true);
        wait->setGeometry(0, 0, width(), height());
        wait->show();
        wait->raise();
    } else if (m_pWait != nullptr) {
        m_pWait->SetRunning(false);
        m_pWait->hide();
    }
}

void WaitTaskWidget::StartTask(TaskThread* thread)
{
    if (!Accept(thread)) {
        return;
    }
    // The kind is set before the cover and the connection, so Complete's kind check matches when
    // ended arrives.
    m_eKind = Kind::Covered;
    CoverBegin();
    connect(m_pTask.get(), &TaskThread::ended, this, &WaitTaskWidget::OnTaskFinished);
    // A failed launch emits no ended, so the cover and the task are undone here.
    if (!m_pTask->Launch(QThread::InheritPriority)) {
        VYM_WARN("Task is is exist but not running");
        // No end will come to take the overlay down.
        CoverEnd();
        m_pTask.reset();
        m_eKind = Kind::None;
    }
}

void WaitTaskWidget::StartLiveTask(TaskThread* thread)
{
    if (!Accept(thread)) {
        return;
    }
    m_eKind = Kind::Live;
    connect(m_pTask.get(), &TaskThread::ended, this, &WaitTaskWidget::OnTaskLiveFinished);
    // A live task shows no overlay, so a failed launch has only the task and the kind to clear.
    if (!m_pTask->Launch(QThread::TimeCriticalPriority)) {
        VYM_WARN("Task is is exist but not running");
        m_pTask.reset();
        m_eKind = Kind::None;
    }
}

void WaitTaskWidget::OnTaskComplete(int result, TaskThread* thread)
{
    Q_UNUSED(result);
    Q_UNUSED(thread);
}

void WaitTaskWidget::OnTaskFinished()
{
    Complete(Kind::Covered);
}

void WaitTaskWidget::OnTaskLiveFinished()
{
    Complete(Kind::Live);
}

bool WaitTaskWidget::Accept(TaskThread* thread)
{
    if (thread == nullptr) {
        return false;
    }
    std::unique_ptr<TaskThread> offered(thread);
    if (m_pTask != nullptr) {
        VYM_WARN("Task is running");
        return false;
    }
    m_pTask = std::move(offered);
    return true;
}

void WaitTaskWidget::Complete(Kind kind)
{
    // Drops an ended signal that comes after the task is gone, or whose kind does not match the
    // task this runner now holds.
    if (m_pTask == nullptr || m_eKind != kind) {
        return;
    }
    if (kind == Kind::Covered) {
        CoverEnd();
    }
    // Held until the call returns: a task offered from inside it is refused.
    TaskThread* task = m_pTask.get();
    OnTaskComplete(task->GetResult(), task);
    // Disconnected before the reset, so nothing more from the thread being freed reaches this
    // runner.
    disconnect(task, &TaskThread::ended, this, nullptr);
    m_pTask.reset();
    m_eKind = Kind::None;
}

void WaitTaskWidget::CoverBegin()
{
    if (!m_bCoverAll) {
        ShowWaiting(true);
        return;
    }
    // Counted before covering, so a plain runner's CoverEnd sees a positive count and keeps the
    // cover that was put on it for all.
    ++g_nOpenCoverAll;
    for (WaitTaskWidget* runner : TopLevelRunners()) {
        // Hidden windows are skipped and are not marked as covered.
        if (!runner->isHidden()) {
            runner->m_bCoveredForAll = true;
            runner->ShowWaiting(true);
        }
    }
}

void WaitTaskWidget::CoverEnd()
{
    if (!m_bCoverAll) {
        // A top-level runner also covered for another runner's coverAll task stays covered.
        if (!(m_bCoveredForAll && g_nOpenCoverAll > 0)) {
            ShowWaiting(false);
        }
        return;
    }
    // The guard stops the count from going below zero on an extra end.
    if (g_nOpenCoverAll > 0) {
        --g_nOpenCoverAll;
    }
    // Another coverAll task still runs somewhere, so every cover stays.
    if (g_nOpenCoverAll > 0) {
        return;
    }
    // Hidden windows too: one hidden while covered must not come back with a stale overlay.
    for (WaitTaskWidget* runner : TopLevelRunners()) {
        if (!runner->m_bCoveredForAll) {
            continue;
        }
        runner->m_bCoveredForAll = false;
        // A plain runner whose own covered task still runs keeps its overlay. Its own CoverEnd
        // hides it later, because its flag is already cleared here.
        const bool ownCover = runner->m_pTask != nullptr && runner->m_eKind == Kind::Covered && !runner->m_bCoverAll;
        if (!ownCover) {
            runner->ShowWaiting(false);
        }
    }
}

QList<WaitTaskWidget*> WaitTaskWidget::TopLevelRunners()
{
    QList<WaitTaskWidget*> runners;
    // Every top-level runner is collected, shown or hidden. CoverBegin tests visibility itself,
    // and CoverEnd needs the hidden ones too.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isWindow()) {
            continue;
        }
        if (auto* runner = qobject_cast<WaitTaskWidget*>(widget)) {
            runners.append(runner);
        }
    }
    return runners;
}
