#pragma once

#include "gui/common/task_thread.h"

// Clears a screen and plays a group's cameras over it in the given split mode.
class PlayGroupThread : public TaskThread
{
    Q_OBJECT

public:
    PlayGroupThread(int screen, int groupId, int layout);
    ~PlayGroupThread() override;

    int GetScreenId() const { return m_nScreenId; }
    int GetGroupId() const { return m_nGroupId; }
    int GetLayout() const { return m_nLayout; }

protected:
    // 0 whatever the service returned: the page refreshes its panes when the task ends.
    int DoTask() override;

private:
    int m_nScreenId;
    int m_nGroupId;
    int m_nLayout;
};
