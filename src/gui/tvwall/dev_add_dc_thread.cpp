#include "gui/tvwall/dev_add_dc_thread.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"

namespace {
constexpr int kDecoderType = 80;
constexpr int kNoGroup = -1;
}  // namespace

DevAddDcThread::DevAddDcThread(const QList<CDeviceBean>& devices, int freePlaces)
    : m_oDevices(devices), m_nFreePlaces(freePlaces)
{}

DevAddDcThread::~DevAddDcThread() = default;

bool DevAddDcThread::ReportFirstFailure()
{
    if (m_nFirstError == 0 || m_bReported) {
        return false;
    }
    m_bReported = true;
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(m_nFirstError), std::string(), -1));
    return true;
}

int DevAddDcThread::DoTask()
{
    CServiceManager* service = CServiceManager::GetInstance();
    for (int i = 0; i < m_oDevices.size() && m_nFreePlaces > 0; ++i) {
        CDeviceBean& device = m_oDevices[i];
        device.m_nDevType = kDecoderType;
        // The service gives the new device its id.
        device.m_nDevId = -1;
        const int result = service->DevAddElement(device, kNoGroup);
        if (result == 0) {
            --m_nFreePlaces;
            ++m_nAdded;
        } else if (m_nFirstError == 0) {
            m_nFirstError = result;
        }
    }
    return 0;
}
