#pragma once

#include "records/api_data_device.h"

// One row of the shared-devices table: the device as the service lists it and its share (name,
// cloud name, the owner that shares it and the share's end), built from the same record.
struct CloudShareDevItem {
    CDeviceBean device;
    CShareDevInfo share;

    static CloudShareDevItem FromDevice(const CDeviceBean& record)
    {
        CloudShareDevItem item;
        item.device = record;
        item.share.m_strDevName = record.m_strName;
        item.share.m_strDevCode = record.m_strDevCode;
        item.share.m_strOtherUser = record.m_strShareOwner;
        item.share.m_nValidTime = record.m_nShareEndTime;
        return item;
    }
};
