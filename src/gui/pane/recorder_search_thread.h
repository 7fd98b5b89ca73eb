#pragma once

#include "gui/common/task_thread.h"
#include "records/api_data_record.h"

#include <list>
#include <vector>

// One synchronous recording search of the service, run off the GUI thread: a recorder that answers
// slowly holds this thread, never the window. Keeps what it searched for and the result; its owner
// reads them once the thread has finished and decides whether they are still wanted. Holds no
// pointer to a widget.
class RecorderSearchThread : public TaskThread
{
    Q_OBJECT

public:
    // The recordings of the cameras in [begin, end], filed by the service under `mode`.
    RecorderSearchThread(int mode, std::list<unsigned long long> cameras, int source, int begin, int end);
    // The same with a motion area (one flag per cell) and its sensitivity: the smart search.
    RecorderSearchThread(int mode, std::list<unsigned long long> cameras, int begin, int end, std::vector<bool> area,
                         int sensitivity);
    ~RecorderSearchThread() override;

    const std::list<unsigned long long>& GetCameras() const { return m_oCameras; }
    int GetBegin() const { return m_nBegin; }
    int GetEnd() const { return m_nEnd; }
    // What the search found, read once the thread has finished (GetResult is the call's code).
    const CSearchResult& GetFound() const { return m_oResult; }
    // The camera's own code in the result: 0 searched, else why not; `absent` when it got no entry.
    int CodeOf(unsigned long long camera, int absent) const;

protected:
    int DoTask() override;

private:
    const int m_nMode;
    const std::list<unsigned long long> m_oCameras;
    const int m_nSource;
    const int m_nBegin;
    const int m_nEnd;
    const bool m_bSmart;
    std::vector<bool> m_oArea;
    const int m_nSensitivity;
    CSearchResult m_oResult;
};
