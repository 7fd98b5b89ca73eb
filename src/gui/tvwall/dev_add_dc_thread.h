#pragma once

#include "gui/common/task_thread.h"
#include "records/api_data_device.h"

#include <QList>

// Adds decoders found on the network one after the other, off the GUI thread, each as type 80 in no
// group, while free places remain; a refused add uses up no place and the next one is tried. Its
// result is always 0: the first refusal's code is kept for the page to report once.
class DevAddDcThread : public TaskThread
{
    Q_OBJECT

public:
    DevAddDcThread(const QList<CDeviceBean>& devices, int freePlaces);
    ~DevAddDcThread() override;

    int GetFreePlaces() const { return m_nFreePlaces; }
    int GetAdded() const { return m_nAdded; }
    // The code of the first refused add, 0 when none was refused.
    int GetFirstError() const { return m_nFirstError; }
    // GUI thread, after the task finished: posts the first refusal's text (kind 0), once per task;
    // whether it posted.
    bool ReportFirstFailure();

protected:
    int DoTask() override;

private:
    QList<CDeviceBean> m_oDevices;
    int m_nFreePlaces;
    int m_nAdded = 0;
    int m_nFirstError = 0;
    bool m_bReported = false;
};
