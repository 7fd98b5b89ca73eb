/*
 * Adds the given devices through the service on the worker thread, counting the successful adds
 * against the places left. Afterwards it lets the GUI thread post the first refusal once.
 */
#include "gui/devices/dev_add_thread.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"

DevAddThread::DevAddThread(const QList<CDeviceBean>& devices, int groupId, int remaining)
    : m_oDevices(devices), m_nGroupId(groupId), m_nRemaining(remaining)
{}

DevAddThread::~DevAddThread() = default;

bool DevAddThread::ReportFirstFailure()
{
    // Nothing is posted when every add succeeded, and a second call posts nothing.
    if (m_nFirstError == 0 || m_bReported)
        return false;
    m_bReported = true;
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(m_nFirstError), std::string(), -1));
    return true;
}

int DevAddThread::DoTask()
{
    CServiceManager* service = CServiceManager::GetInstance();
    // Stops once no place is left. Example: with remaining 2 and five devices, the loop ends after
    // the second successful add, whatever the refusals before it.
    for (int i = 0; i < m_oDevices.size() && m_nRemaining > 0; ++i) {
        CDeviceBean& device = m_oDevices[i];
        // The service gives the new device its id.
        device.m_nDevId = -1;
        const int result = service->DevAddElement(device, m_nGroupId);
        if (result == 0) {
            --m_nRemaining;
            ++m_nAdded;
        } else if (m_nFirstError == 0) {
            m_nFirstError = result;
        }
    }
    return 0;
}
