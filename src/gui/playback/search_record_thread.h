#pragma once

#include "common/common_types.h"
#include "gui/common/task_thread.h"

#include <list>

// Starts the service's device search of some cameras; it returns at once, the results come as
// service events 37, each carrying the search id given here.
class SearchRecordThread : public TaskThread
{
    Q_OBJECT

public:
    SearchRecordThread(std::list<VY_ULONGLONG> cameras, int start, int end, unsigned type, unsigned searchId = 0);
    ~SearchRecordThread() override;

    const std::list<VY_ULONGLONG>& GetCameras() const { return m_oCameras; }
    unsigned GetSearchId() const { return m_uSearchId; }

protected:
    int DoTask() override;

private:
    std::list<VY_ULONGLONG> m_oCameras;
    int m_nStart;
    int m_nEnd;
    unsigned m_uType;
    unsigned m_uSearchId;
};
