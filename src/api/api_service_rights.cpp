#include "api/api_service_rights.h"

#include "common/api_log.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/users/mc_session.h"
#include "records/api_data_user.h"

namespace {

// The session's right numbers; MayReadMailSettings accepts either of them.
constexpr int kRightAlarmConfig = 800;
constexpr int kRightSystemConfig = 1100;

}  // namespace

int CFacadeRights::CheckCamera(int right, unsigned long long cameraKey, const char* operation)
{
    // Only a reply of exactly 1 grants the right. A key equal to ANY_RESOURCE is refused outright,
    // so the "any resource" form never passes as a single camera.
    if (cameraKey != CSession::ANY_RESOURCE && CSession::QueryUserPermission(right, cameraKey) == 1) {
        return 0;
    }
    VYM_WARN("%s: no right %d on camera 0x%llx", operation, right, cameraKey);
    return kNoRight;
}

int CFacadeRights::CheckCameras(int right, const std::list<unsigned long long>& cameraKeys, const char* operation)
{
    for (const unsigned long long key : cameraKeys) {
        // The first refused camera ends the loop, so later cameras are neither asked nor logged.
        if (CheckCamera(right, key, operation) != 0) {
            return kNoRight;
        }
    }
    return 0;
}

int CFacadeRights::CheckShared(int right, const char* operation)
{
    if (CSession::QueryUserPermission(right, CSession::ANY_RESOURCE) == 1) {
        return 0;
    }
    VYM_WARN("%s: no right %d", operation, right);
    return kNoRight;
}

bool CFacadeRights::MayReadMailSettings()
{
    return CSession::QueryUserPermission(kRightSystemConfig, CSession::ANY_RESOURCE) == 1 ||
           CSession::QueryUserPermission(kRightAlarmConfig, CSession::ANY_RESOURCE) == 1;
}

int CFacadeRights::CheckMailSettings(const char* operation)
{
    if (MayReadMailSettings()) {
        return 0;
    }
    // The warning names only the alarm right, although holding the system right would also have
    // passed.
    VYM_WARN("%s: no right %d", operation, kRightAlarmConfig);
    return kNoRight;
}

namespace {

unsigned long long DeviceResource(int devId)
{
    // Converting through unsigned int keeps the upper 32 bits zero. devId -1 gives
    // 0x00000000FFFFFFFF rather than all ones, which matches a camera key with group 0.
    return static_cast<unsigned long long>(static_cast<unsigned int>(devId));
}

}  // namespace

int CFacadeRights::CheckDevice(int right, int devId, const char* operation)
{
    if (CSession::QueryUserPermission(right, DeviceResource(devId)) == 1) {
        return 0;
    }
    VYM_WARN("%s: no right %d on device %d", operation, right, devId);
    return kNoRight;
}

int CFacadeRights::CheckDevices(int right, const std::list<int>& devIds, const char* operation)
{
    for (const int id : devIds) {
        if (CheckDevice(right, id, operation) != 0) {
            return kNoRight;
        }
    }
    return 0;
}

int CFacadeRights::CheckDeviceCamera(int right, int devId, const char* operation)
{
    // Exclusion lists name camera keys, never the bare device id, so the memberships answer for a
    // device in a group; the device id alone (group 0) only for a device in none.
    const unsigned long long low = DeviceResource(devId);
    bool member = false;
    std::list<CGroupBean> groups;
    CGroupManager::GetGroupList(groups);
    for (const CGroupBean& group : groups) {
        for (const CCameraBean& camera : group.m_oCameraList) {
            // A camera key belongs to the device when its low 32 bits equal the device key. For
            // example, 0x0000000300000005 is device 5 in group 3.
            if ((camera.m_ullCameraId & 0xFFFFFFFFULL) != low || camera.m_ullCameraId == CSession::ANY_RESOURCE) {
                continue;
            }
            member = true;
            if (CSession::QueryUserPermission(right, camera.m_ullCameraId) == 1) {
                return 0;
            }
        }
    }
    // The bare device key is asked only when no group listed the device. A device whose
    // memberships all refused therefore fails here.
    if (!member && CSession::QueryUserPermission(right, low) == 1) {
        return 0;
    }
    VYM_WARN("%s: no right %d on a camera of device %d", operation, right, devId);
    return kNoRight;
}
