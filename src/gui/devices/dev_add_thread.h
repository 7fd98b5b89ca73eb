#pragma once

#include "gui/common/task_thread.h"
#include "records/api_data_device.h"

#include <QList>

// Adds a list of encoding devices one after the other, off the GUI thread: an address segment of the
// add dialog, or devices found on the network. Each record goes to the service with id -1 and the
// chosen group (-1: none). A refused add is skipped and uses up no place; the task goes on with the
// next device while places remain. Its result is always 0: the first refusal's code is kept for the
// caller to report once (ReportFirstFailure), and the page follows the service's list events.
class DevAddThread : public TaskThread
{
    Q_OBJECT

public:
    DevAddThread(const QList<CDeviceBean>& devices, int groupId, int remaining);
    ~DevAddThread() override;

    // After the task finished: places left, devices added, and the code of the first refused add
    // (0 when none was refused).
    int GetRemaining() const { return m_nRemaining; }
    int GetAdded() const { return m_nAdded; }
    int GetFirstError() const { return m_nFirstError; }
    // GUI thread, after the task finished: posts the text of the first refusal (kind 0), once per
    // task, and returns whether it posted.
    bool ReportFirstFailure();

protected:
    int DoTask() override;

private:
    QList<CDeviceBean> m_oDevices;
    const int m_nGroupId;
    int m_nRemaining;
    int m_nAdded = 0;
    int m_nFirstError = 0;
    bool m_bReported = false;
};
