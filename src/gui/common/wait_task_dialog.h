#pragma once

#include "gui/common/dialog_ex.h"

#include <memory>

class TaskThread;
class WaitWidget;

// The task runner of a dialog: one task thread at a time under the dialog's waiting overlay, its
// result handed back on the GUI thread through OnTaskComplete. The dialog cannot be closed by a close
// request, Escape or its title bar's close while the task runs.
class WaitTaskDialog : public DialogEx
{
    Q_OBJECT

public:
    explicit WaitTaskDialog(QWidget* parent = nullptr);
    // A task still running is let go: it deletes itself once finished, and no completion call comes.
    ~WaitTaskDialog() override;

    // Takes ownership of the thread in every case; a dialog that is busy deletes it unrun.
    void StartTask(TaskThread* thread);

    bool IsBusy() const { return m_pTask != nullptr; }
    WaitWidget* GetWaitWidget() const { return m_pWait; }

public Q_SLOTS:
    // Does nothing while the task runs.
    void reject() override;

protected:
    // The task's result and the task itself, deleted as soon as this returns.
    virtual void OnTaskComplete(int result, TaskThread* thread);

protected Q_SLOTS:
    void OnTaskFinished();

private:
    void ShowOverlay(bool show);

    std::unique_ptr<TaskThread> m_pTask;
    WaitWidget* m_pWait = nullptr;
};
