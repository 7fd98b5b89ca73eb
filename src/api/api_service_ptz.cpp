// The facade's PTZ family: the patrol state kept for each camera.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_data_device.h"
#include "api/api_log.h"
#include "api/api_service_rights.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_devmanager.h"

#include <list>

namespace {

constexpr int kRightPtz = 101;
constexpr int kPatrolStart = 1;

bool IsCameraKind(int type)
{
    return type == 33 || type == 49 || type == 99 || type == 112 || type == 113;
}

// The shared lookup of the PTZ family: 0 with the camera held; 8 no device, otherKind for a
// device of another kind, 1 when the device object is no camera.
int LookUpCamera(int devId, int otherKind, CRefAutoPtr<CDevice>& device, CCamDevice*& camera)
{
    device = CDevManager::GetDevice(devId);
    if (!device) {
        VYM_ERROR("device(id:%d) not found", devId);
        return 8;
    }
    if (!IsCameraKind(device->GetDevInfo().m_nDevType)) {
        return otherKind;
    }
    camera = dynamic_cast<CCamDevice*>(device.Get());
    if (camera == nullptr) {
        VYM_ERROR("pCamDevice is null(id:%d)", devId);
        return 1;
    }
    return 0;
}

}  // namespace

int CServiceManager::PtzGetCruiseStatus(int devId, CIpcCruiseStatus& status) const
{
    CRefAutoPtr<CDevice> device;
    CCamDevice* camera = nullptr;
    if (const int result = LookUpCamera(devId, 1, device, camera)) {
        return result;
    }
    status = camera->GetCruiseStatus();
    return 0;
}

int CServiceManager::PtzGotoCruise(int devId, int cruise, int command) const
{
    CRefAutoPtr<CDevice> device;
    CCamDevice* camera = nullptr;
    if (const int result = LookUpCamera(devId, 4, device, camera)) {
        return result;
    }
    if (const int refused = CFacadeRights::CheckDeviceCamera(kRightPtz, devId, "PtzGotoCruise")) {
        return refused;
    }
    return d->GotoCruise(devId, cruise, command);
}

int CServiceManager::Private::GotoCruise(int devId, int cruise, int command) const
{
    CRefAutoPtr<CDevice> device;
    CCamDevice* camera = nullptr;
    if (const int result = LookUpCamera(devId, 4, device, camera)) {
        return result;
    }
    const int result = camera->GotoPtzCruise(cruise, command);
    if (result != 0) {
        return result;
    }
    // Recorded only once the camera took the command.
    camera->SetCruiseRunning(command == kPatrolStart ? 1 : 0, cruise);
    return 0;
}
