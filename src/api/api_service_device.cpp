#include "api/api_service.h"
#include "api/api_service_private.h"

#include "api/api_data_device.h"
#include "api/api_log.h"
#include "mc/mc_devmanager.h"
#include "mc/mc_discovery.h"

// ------------------------------------------------------------------ LAN discovery

int CServiceManager::DevOnvifAttachEvent(IObserver<CDiscoveryBean>* observer)
{
    if (!d->discovery) {
        VYM_ERROR("discovery manager not started");
        return 8;
    }
    return d->discovery->AttachObserver(observer);
}

int CServiceManager::DevOnvifDetachEvent(IObserver<CDiscoveryBean>* observer)
{
    if (!d->discovery) {
        VYM_ERROR("discovery manager not started");
        return 8;
    }
    return d->discovery->DetachObserver(observer);
}

int CServiceManager::DevOnvifDiscovery() const
{
    if (!d->discovery) {
        VYM_ERROR("discovery manager not started");
        return 8;
    }
    return d->discovery->SendProbe(0U);
}

int CServiceManager::DevOnvifDiscovery(unsigned int begin, unsigned int end) const
{
    if (!d->discovery) {
        VYM_ERROR("discovery manager not started");
        return 8;
    }
    return d->discovery->SendProbe(begin, end);
}

// ------------------------------------------------------------------ device registry and play manager

void CServiceManager::Private::CreateDevManager()
{
    // A second start-up replaces the registry of the first, so that it holds the devices of the
    // database opened now; the old one hands its devices to its collector first.
    devManager.reset();
    devManager = std::make_shared<CDevManager>();
    // The relay's thread only waits; the events themselves are delivered on this thread.
    devManager->start(QThread::InheritPriority);
}

int CServiceManager::DevAttachEvent(IObserver<CEventBean>* observer)
{
    if (!d->devManager) {
        VYM_ERROR("device manager not started");
        return 8;
    }
    return d->devManager->AttachEvent(observer);
}

int CServiceManager::DevDetachEvent(IObserver<CEventBean>* observer)
{
    if (!d->devManager) {
        VYM_ERROR("device manager not started");
        return 8;
    }
    return d->devManager->DetachEvent(observer);
}

CPlayManager* CServiceManager::GetPlayManager() const
{
    return d->playManager;
}
