// The facade's cloud account family: what the service does for the cloud devices itself.

#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_log.h"
#include "mc/device/mc_devmanager.h"
#include "mc/groups/mc_groupmanager.h"

#include <list>
#include <set>

int CServiceManager::ForceDelCloudGroup()
{
    const std::shared_ptr<CDevManager> devices = d->devManager;
    const std::shared_ptr<CGroupManager> groups = d->groupManager;
    if (!devices || !groups) {
        return 0;
    }
    std::list<int> ids;
    devices->GetNimbraDeviceList(ids);
    for (const int id : ids) {
        // A device may have several bound groups; a group whose delete fails is not tried again.
        std::set<int> tried;
        int groupId = -1;
        while (CGroupManager::FindGroup(id, groupId) == 0 && tried.insert(groupId).second) {
            // The schema's triggers take the members' hot spots, e-maps and per-camera rights.
            const int result = groups->DelElement(groupId);
            if (result != 0) {
                VYM_WARN("cloud device(id:%d) group(%d) not deleted(err:%d)", id, groupId, result);
                break;
            }
        }
    }
    return 0;
}
