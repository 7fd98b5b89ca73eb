#pragma once

#include "gui/common/task_thread.h"
#include "records/api_data_record.h"

#include <list>

// Moves or pauses synchronised playback panes to the timeline's clock.
class SyncTimeTaskThread : public TaskThread
{
    Q_OBJECT

public:
    explicit SyncTimeTaskThread(const std::list<CSyncTime>& entries);
    ~SyncTimeTaskThread() override;

protected:
    // 0 whatever the service answered: each moved pane reports itself as event 35.
    int DoTask() override;

private:
    std::list<CSyncTime> m_oEntries;
};
