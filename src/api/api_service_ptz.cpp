// The facade's PTZ family: the patrol state kept for each camera.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_data_device.h"
#include "api/api_data_user.h"
#include "api/api_log.h"
#include "api/api_service_rights.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_devmanager.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/users/mc_session.h"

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

// Right 101 on one of the device's camera keys (a device in no group has only the key without
// group). Never asked as "any camera".
int CheckPatrolRight(int devId)
{
    const unsigned long long low = static_cast<unsigned long long>(static_cast<unsigned int>(devId));
    std::list<unsigned long long> keys;
    std::list<CGroupBean> groups;
    CGroupManager::GetGroupList(groups);
    for (const CGroupBean& group : groups) {
        for (const CCameraBean& camera : group.m_oCameraList) {
            if ((camera.m_ullCameraId & 0xFFFFFFFFULL) == low) {
                keys.push_back(camera.m_ullCameraId);
            }
        }
    }
    if (keys.empty()) {
        keys.push_back((0xFFFFFFFFULL << 32) | low);
    }
    for (const unsigned long long key : keys) {
        if (key != CSession::ANY_RESOURCE && CSession::QueryUserPermission(kRightPtz, key) == 1) {
            return 0;
        }
    }
    VYM_WARN("PtzGotoCruise: no right %d on device %d", kRightPtz, devId);
    return CFacadeRights::kNoRight;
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
    if (const int refused = CheckPatrolRight(devId)) {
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
