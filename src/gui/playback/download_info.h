#pragma once

#include "records/api_data_record.h"

#include <string>

// One recording download as the task window lists it: the request the service announced, its last
// progress report (default until the first one) and the camera's name (empty when the lookup failed).
class DownloadInfo
{
public:
    DownloadInfo();
    explicit DownloadInfo(const CNewDownloadTaskBean& request);

    int GetTaskId() const { return request.m_nTaskId; }
    int GetState() const { return task.m_oTaskInfo.m_nState; }
    // Finished (1) and failed (2) both count as done.
    bool IsFinished() const { return GetState() != 0; }
    bool IsFailed() const { return GetState() == 2; }

    CNewDownloadTaskBean request;
    CDownloadTaskBean task;
    std::string cameraName;  // UTF-8
    // The window's own serial of the row, never reused: task ids come back with new downloads while
    // a finished row that carried the id may still be listed.
    unsigned long long rowKey = 0;
};
