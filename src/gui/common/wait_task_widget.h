#pragma once

#include <QWidget>

#include <memory>

class TaskThread;
class WaitWidget;

// Runs one task thread at a time for a widget and hands its result back on the GUI thread through
// OnTaskComplete. A covered task darkens this widget with the waiting overlay, or, with coverAll,
// every visible top-level runner window (the main window and the auxiliary screens); a live task
// shows no overlay.
class WaitTaskWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WaitTaskWidget(QWidget* parent = nullptr, bool coverAll = false);
    // A task still running is let go: it deletes itself once finished, and no completion call comes.
    ~WaitTaskWidget() override;

    void ShowWaiting(bool show);
    // Take ownership of the thread in every case; a runner that is busy deletes it unrun.
    void StartTask(TaskThread* thread);
    void StartLiveTask(TaskThread* thread);

    bool IsBusy() const { return m_pTask != nullptr; }
    bool IsCoverAll() const { return m_bCoverAll; }
    // The overlay, made on first need (most runners never wait).
    WaitWidget* GetWaitWidget() const;
    // coverAll tasks running in the whole program.
    static int OpenCoverAllTasks();

protected:
    // The task's result and the task itself, deleted as soon as this returns.
    virtual void OnTaskComplete(int result, TaskThread* thread);

protected Q_SLOTS:
    void OnTaskFinished();
    void OnTaskLiveFinished();

private:
    enum class Kind { None, Covered, Live };

    bool Accept(TaskThread* thread);
    void Complete(Kind kind);
    void CoverBegin();
    void CoverEnd();
    // Visible top-level windows that are runners.
    static QList<WaitTaskWidget*> TopLevelRunners();

    std::unique_ptr<TaskThread> m_pTask;
    mutable WaitWidget* m_pWait = nullptr;
    const bool m_bCoverAll;
    Kind m_eKind = Kind::None;
    // Shown by a coverAll task of some runner, not by this runner's own task.
    bool m_bCoveredForAll = false;
};
