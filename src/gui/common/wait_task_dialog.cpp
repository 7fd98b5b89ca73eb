#include "gui/common/wait_task_dialog.h"

#include "common/api_log.h"
#include "gui/common/task_thread.h"
#include "gui/common/wait_widget.h"

WaitTaskDialog::WaitTaskDialog(QWidget* parent) : DialogEx(parent)
{
    m_pWait = new WaitWidget;
    m_pWait->SetOwner(this);
}

WaitTaskDialog::~WaitTaskDialog()
{
    if (m_pTask != nullptr) {
        disconnect(m_pTask.get(), nullptr, this, nullptr);
        m_pTask.release()->DeleteWhenFinished();
    }
}

void WaitTaskDialog::StartTask(TaskThread* thread)
{
    if (thread == nullptr) {
        return;
    }
    std::unique_ptr<TaskThread> offered(thread);
    if (m_pTask != nullptr) {
        VYM_WARN("Task is running");
        return;
    }
    ShowOverlay(true);
    m_pTask = std::move(offered);
    connect(m_pTask.get(), &TaskThread::ended, this, &WaitTaskDialog::OnTaskFinished);
    if (!m_pTask->Launch(QThread::InheritPriority)) {
        VYM_WARN("Task is is exist but not running");
        // No end will come to take the overlay down.
        ShowOverlay(false);
        m_pTask.reset();
    }
}

void WaitTaskDialog::reject()
{
    // Escape, the title bar's close and a close request all come here: rejecting under the running
    // task would return from exec() before whoever waits there sees the completion.
    if (IsBusy()) {
        return;
    }
    DialogEx::reject();
}

void WaitTaskDialog::OnTaskComplete(int result, TaskThread* thread)
{
    Q_UNUSED(result);
    Q_UNUSED(thread);
}

void WaitTaskDialog::OnTaskFinished()
{
    ShowOverlay(false);
    if (m_pTask == nullptr) {
        return;
    }
    // Held until the call returns: a task offered from inside it is refused.
    TaskThread* task = m_pTask.get();
    OnTaskComplete(task->GetResult(), task);
    disconnect(task, &TaskThread::ended, this, nullptr);
    m_pTask.reset();
}

void WaitTaskDialog::ShowOverlay(bool show)
{
    // The dialog's overlay keeps its animation still.
    if (show) {
        m_pWait->setGeometry(0, 0, width(), height());
        m_pWait->show();
        m_pWait->raise();
    } else {
        m_pWait->hide();
    }
}
