#pragma once

#include "gui/common/task_thread.h"

// Shows a group's cameras in turn in one pane of a screen, the stream chosen by the service.
class SeqDisplayGroupThread : public TaskThread
{
    Q_OBJECT

public:
    SeqDisplayGroupThread(int groupId, int screen, void* window);
    ~SeqDisplayGroupThread() override;

    int GetGroupId() const { return m_nGroupId; }
    int GetScreenId() const { return m_nScreenId; }
    void* GetWnd() const { return m_pWnd; }

protected:
    // 0 whatever the start returned: the pane shows the outcome when it refreshes.
    int DoTask() override;

private:
    int m_nGroupId;
    int m_nScreenId;
    void* m_pWnd;
};
