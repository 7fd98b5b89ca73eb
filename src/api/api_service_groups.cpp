#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_data_event.h"
#include "api/api_log.h"
#include "mc/mc_devmanager.h"
#include "mc/mc_groupmanager.h"

// ------------------------------------------------------------------ camera groups

void CServiceManager::Private::CreateGroupManager()
{
    // A second start-up loads the groups of the database opened now; the registry it followed
    // was replaced already, and with it that registry's observers.
    groupManager.reset();
    groupManager = std::make_shared<CGroupManager>();
    // Deleted and renamed devices leave or rename their members.
    if (devManager) {
        devManager->AttachEvent(groupManager.get());
    }
}

int CServiceManager::GroupAttachEvent(IObserver<CEventBean>* observer)
{
    return CGroupManager::AttachObserver(observer);
}

int CServiceManager::GroupDetachEvent(IObserver<CEventBean>* observer)
{
    return CGroupManager::DetachObserver(observer);
}
