#pragma once

#include "common/common_export.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_irecorder.h"

// The recorder kinds' common part: the storage interface first, the device second.
class VYM_SVC_EXPORT CRecDevice : public IRecorder, public CDevice
{
public:
    CRecDevice();
    ~CRecDevice() override;

    virtual int RebootSystem() = 0;
};
