#pragma once

#include "gui/common/task_thread.h"

#include <QList>

// Tells the service that a screen's layout changed, so that it re-selects the stream of each listed
// live pane for the new layout (the call waits for the switch to be handed out).
class AutoSwitchStreamThread : public TaskThread
{
    Q_OBJECT

public:
    AutoSwitchStreamThread(int screen, const QList<void*>& windows);
    ~AutoSwitchStreamThread() override;

    int GetScreenId() const { return m_nScreenId; }
    const QList<void*>& GetWnds() const { return m_oWnds; }

protected:
    // 0 whatever the service returned: the switch is best effort.
    int DoTask() override;

private:
    int m_nScreenId;
    QList<void*> m_oWnds;
};
