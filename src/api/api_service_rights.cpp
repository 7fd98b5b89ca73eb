#include "api/api_service_rights.h"

#include "api/api_log.h"
#include "mc/users/mc_session.h"

int CFacadeRights::CheckCamera(int right, unsigned long long cameraKey, const char* operation)
{
    if (cameraKey != CSession::ANY_RESOURCE && CSession::QueryUserPermission(right, cameraKey) == 1) {
        return 0;
    }
    VYM_WARN("%s: no right %d on camera 0x%llx", operation, right, cameraKey);
    return kNoRight;
}

int CFacadeRights::CheckCameras(int right, const std::list<unsigned long long>& cameraKeys, const char* operation)
{
    for (const unsigned long long key : cameraKeys) {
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
