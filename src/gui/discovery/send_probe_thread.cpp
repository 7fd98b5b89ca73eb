#include "gui/discovery/send_probe_thread.h"

#include "api/api_service.h"
#include "util/api_util.h"

SendProbeThread::SendProbeThread(bool automatic, bool range, const QString& start, const QString& end)
    : m_bAutomatic(automatic), m_bRange(range), m_strStart(start), m_strEnd(end)
{}

SendProbeThread::~SendProbeThread() = default;

int SendProbeThread::DoTask()
{
    CServiceManager* service = CServiceManager::GetInstance();
    // The answers are what counts; a probe the service could not send shows as no answer.
    if (m_bAutomatic) {
        service->DevOnvifDiscovery();
    }
    if (m_bRange) {
        service->DevOnvifDiscovery(CCommonUtil::ToULongIp(m_strStart.toStdString()),
                                   CCommonUtil::ToULongIp(m_strEnd.toStdString()));
    }
    return 0;
}
