#pragma once

#include "gui/common/task_thread.h"

// Clears a screen and plays a saved view on it: mode 0 once, mode 1 as a view sequence (of the
// default view with that id, or of every custom view for id -1).
class PlayViewThread : public TaskThread
{
    Q_OBJECT

public:
    PlayViewThread(int screen, int viewId, int mode);
    ~PlayViewThread() override;

    int GetViewId() const { return m_nViewId; }
    int GetScreenId() const { return m_nScreenId; }
    int GetPlayMode() const { return m_nPlayMode; }

protected:
    // 0 whatever the service returned: the page refreshes its panes when the task ends.
    int DoTask() override;

private:
    int m_nViewId;
    int m_nScreenId;
    int m_nPlayMode;
};
