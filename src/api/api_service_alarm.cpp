// The facade's alarm operations.

#include "api/api_service.h"

#include "api/api_log.h"

namespace {

constexpr int kNotSupported = 4;

}  // namespace

int CServiceManager::TvwallAlarmPlay(unsigned long long cameraId, int alarmId)
{
    VYM_DEBUG("call CServiceManager::TvwallAlarmPlay[camera:%llu alarm:%d]", cameraId, alarmId);
    return kNotSupported;
}
