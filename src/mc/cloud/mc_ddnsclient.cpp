#include "mc/cloud/mc_ddnsclient.h"

#include "api/api_log.h"
#include "common/common_singleton.h"
#include "mc/cloud/mc_ddnsdevbean.h"
#include "mc/device/mc_vodrelsdkutil.h"

#include <cstring>

std::atomic<CDdnsClient*> CDdnsClient::sm_pInstance{nullptr};
QMutex CDdnsClient::sm_oInstanceMutex;

namespace {

std::string FieldText(const char* field, std::size_t size)
{
    return std::string(field, ::strnlen(field, size));
}

}  // namespace

CDdnsClient::CDdnsClient() = default;
CDdnsClient::~CDdnsClient() = default;

CDdnsClient* CDdnsClient::GetInstance()
{
    return CreateOnce(sm_pInstance, sm_oInstanceMutex, [] { return new CDdnsClient(); });
}

int CDdnsClient::GetDeviceInfo(const std::string& name, CDdnsDevBean& bean)
{
    void* cloud = m_hCloud.load();
    if (cloud == nullptr) {
        VYM_WARN("cloud account not logged in, device(%s) not looked up", name.c_str());
        return 1;
    }
    tagVODRELCloudDevInfo info;
    std::memset(&info, 0, sizeof(info));
    // The wrapper takes a record whose first field is the cloud login.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_GetCloudDevInfoByName(&cloud, name.c_str(), &info);
    if (result != 0) {
        VYM_ERROR("cloud device(%s) lookup failed(errcode:%d)", name.c_str(), result);
        return result;
    }
    CDdnsDevBean found;
    found.m_strName = FieldText(info.szName, sizeof(info.szName));
    found.m_strRegCode = FieldText(info.szRegCode, sizeof(info.szRegCode));
    found.m_strDevPassword = FieldText(info.szPassword, sizeof(info.szPassword));
    found.m_bOnline = info.nOnline != 0 ? 1 : 0;
    found.m_oPort.m_usSdkPort = info.wSdkPort;
    found.m_oPort.m_usHttpPort = info.wHttpPort;
    found.m_oPort.m_usRtspPort = info.wRtspPort;
    found.m_oPort.m_usLivePort = info.wLivePort;
    found.m_lLoginMode = WUX_LOGIN_NAT1;
    bean = found;
    return 0;
}
