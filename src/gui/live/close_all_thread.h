#pragma once

#include "gui/common/task_thread.h"

// Stops all video of one screen. Started by the live page, the playback page and the alarm video
// page, each with its own screen.
class CloseAllThread : public TaskThread
{
    Q_OBJECT

public:
    explicit CloseAllThread(int screen);
    ~CloseAllThread() override;

    int GetScreenId() const { return m_nScreenId; }

protected:
    // 0 whatever the stop returned: the panes show the outcome when they refresh.
    int DoTask() override;

private:
    int m_nScreenId;
};
