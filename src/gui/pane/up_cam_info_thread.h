#pragma once

#include "gui/common/task_thread.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class VideoPlay;

// The stream-information worker of the hovered pane: every 200 ms one pass reads the pane's
// bit rate (and, once per entry, its picture size) and hands both texts to the pane by value in the
// queued setUpCamInfo. It holds no pointer to the pane: only the window handle and the shared
// resolution-wanted flag. The pane keeps it until its loop ends and then deletes it (freeThread).
class CUPCamInfoThread : public TaskThread
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 200;

    // Takes the pane's handle and flag and connects setUpCamInfo to the pane (queued).
    explicit CUPCamInfoThread(VideoPlay* pane);
    ~CUPCamInfoThread() override;

    // Ends the loop after the current pass; wakes a pass that waits for its next turn.
    void Stop();
    bool IsStopping() const { return m_bStop.load(); }

Q_SIGNALS:
    void setUpCamInfo(const QString& bitRate, const QString& resolution);

public Q_SLOTS:
    // Deletes the worker once its loop has ended (at once when it is not running).
    void freeThread();

protected:
    int DoTask() override;

private:
    void* const m_pHandle;
    const std::shared_ptr<std::atomic<bool>> m_pResolutionWanted;
    std::atomic<bool> m_bStop{false};
    QMutex m_oMutex;
    QWaitCondition m_oWake;
};
