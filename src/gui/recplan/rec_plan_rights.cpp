/*
 * Maps device type codes to the camera kinds the recording plan pages use, and asks the service
 * manager whether the logged-in user holds the schedule right for one camera.
 */
#include "gui/recplan/rec_plan_rights.h"

#include "api/api_service.h"
#include "records/api_data_device.h"

bool RecPlanRights::IsSingleCamera(int devType)
{
    return devType == 0 || devType == 112;
}

bool RecPlanRights::IsCloudCamera(int devType)
{
    return devType == 97 || devType == 113;
}

bool RecPlanRights::OpensServerView(int devType)
{
    return IsSingleCamera(devType) || IsCloudCamera(devType);
}

unsigned long long RecPlanRights::CameraId(int groupId, int devId)
{
    // The group id fills the high 32 bits and the device id the low 32, each cast to unsigned
    // first so a negative id cannot spread into the other half; group 3, device 5 gives
    // 0x0000000300000005.
    return (static_cast<unsigned long long>(static_cast<unsigned int>(groupId)) << 32) |
           static_cast<unsigned int>(devId);
}

bool RecPlanRights::MayPlan(int groupId, const CDeviceBean& device)
{
    return CServiceManager::GetInstance()->SessionQueryUserPermission(kRecordingScheduleRight,
                                                                      CameraId(groupId, device.m_nDevId)) != 0;
}
