#pragma once

#include "gui/common/task_thread.h"

#include <list>

// The alarm video page's task that replaces what its screen shows: it stops every window of the
// screen, then plays the listed cameras in the screen's windows in the given layout. Its result is
// always 0: the page refreshes its panes either way.
class AlarmViewPlayThread : public TaskThread
{
    Q_OBJECT

public:
    AlarmViewPlayThread(int screen, const std::list<unsigned long long>& cameras, int layout);
    ~AlarmViewPlayThread() override;

protected:
    int DoTask() override;

private:
    int m_nScreen;
    std::list<unsigned long long> m_oCameras;
    int m_nLayout;
};
