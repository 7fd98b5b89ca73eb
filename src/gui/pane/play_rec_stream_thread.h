#pragma once

#include "gui/common/task_thread.h"

#include <list>

class CRecordBean;

// Starts recordings of a camera from a time in a pane's window off the GUI thread.
class PlayRecStreamThread : public TaskThread
{
    Q_OBJECT

public:
    static constexpr int kErrNothingThere = 8;

    // Keeps its own copy of the records.
    PlayRecStreamThread(unsigned long long camera, void* handle, int time, const std::list<CRecordBean>& records);
    ~PlayRecStreamThread() override;

protected:
    // 8 (nothing to play at that time) also stops the window.
    int DoTask() override;

private:
    const unsigned long long m_ullCamera;
    void* const m_pHandle;
    const int m_nTime;
    std::list<CRecordBean> m_oRecords;
};
