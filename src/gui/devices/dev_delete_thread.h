#pragma once

#include "gui/common/task_thread.h"

#include <QList>

// Deletes the listed devices off the GUI thread. Its result is always 0: the page reports no outcome
// of a deletion and follows the service's device-list events.
class DevDeleteThread : public TaskThread
{
    Q_OBJECT

public:
    explicit DevDeleteThread(const QList<int>& ids);
    ~DevDeleteThread() override;

protected:
    int DoTask() override;

private:
    QList<int> m_oIds;
};
