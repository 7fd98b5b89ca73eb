#pragma once

#include "gui/devices/dev_add_thread.h"
#include "records/api_data_device.h"

#include <QList>

// Adds decoders found on the network one after the other, off the GUI thread, each as type 80 in no
// group, while free places remain; a refused add uses up no place and the next one is tried. Its
// result is always 0: the first refusal's code is kept for the page to report once
// (ReportFirstFailure).
class DevAddDcThread : public DevAddThread
{
    Q_OBJECT

public:
    DevAddDcThread(const QList<CDeviceBean>& devices, int freePlaces);
    ~DevAddDcThread() override;

    int GetFreePlaces() const { return GetRemaining(); }
};
