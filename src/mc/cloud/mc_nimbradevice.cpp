/*
 * Logs a cloud device in using the account's cloud record and the vodrel SDK. Login() fetches the
 * record, picks a traversal mode and falls back from NAT1 to NAT2. On failure it counts the
 * attempt and publishes a changed state. Login(type) copies the device credentials from the
 * record, runs the SDK login, and keeps the handle or gives it back. VodrelLoginCloudDev stores
 * the new handle in m_pLoginHandle and logs out any handle it replaces.
 */
#include "mc/cloud/mc_nimbradevice.h"

#include "common/api_log.h"
#include "mc/cloud/mc_ddnsclient.h"
#include "mc/cloud/mc_ddnsdevbean.h"
#include "mc/device/mc_vodrelsdkutil.h"

#include <cstring>

namespace {

// The account's record of the device; the fetch's code (logged) when it cannot be had.
int FetchCloudRecord(const std::string& devCode, CDdnsDevBean& cloud)
{
    const int fetched = CDdnsClient::GetInstance()->GetDeviceInfo(devCode, cloud);
    if (fetched != 0) {
        VYM_ERROR("GetDeviceInfo(devcode:%s) failed", devCode.c_str());
    }
    return fetched;
}

}  // namespace

CNimbraDevice::CNimbraDevice() = default;

CNimbraDevice::~CNimbraDevice()
{
    // The flag is set before keep-alive stops, so a login that finishes during destruction sees
    // IsDestroying.
    m_bDestroying = 1;
    // No login may run on a half-destroyed object.
    StopKeepAlive();
}

// Only camera kinds map to 97 and recorder kinds to 98. Every other kind gives -1, which makes
// Login(type) give the login back.
int CNimbraDevice::TypeOfCloudKind(int sdkKind)
{
    switch (sdkKind) {
        case VODREL_DEVKIND_IPC:
        case VODREL_DEVKIND_PTZ_IPC:
            return 97;
        case VODREL_DEVKIND_NVR:
            return 98;
        default:
            return -1;
    }
}

int CNimbraDevice::Login()
{
    const CDeviceBean info = GetDevInfo();
    CDdnsDevBean cloud;
    const int fetched = FetchCloudRecord(info.m_strDevCode, cloud);
    if (fetched != 0) {
        return fetched;
    }
    // The record's connection mode follows the cloud record before any attempt is made.
    UpdateDevInfo([&](CDeviceBean& record) { record.m_nConnMode = cloud.m_lLoginMode; });

    int result = 0;
    // A device the service lists as offline is not tried at all, and the result is
    // DEV_STATE_OFFLINE.
    if (cloud.m_bOnline == 0) {
        result = DEV_STATE_OFFLINE;
    } else if (cloud.m_lLoginMode == WUX_LOGIN_NAT2) {
        result = Login(WUX_LOGIN_NAT2);
    } else if (cloud.m_lLoginMode == WUX_LOGIN_NAT1) {
        // If NAT1 fails, NAT2 is tried. When that succeeds, the record's mode is switched to NAT2.
        result = Login(WUX_LOGIN_NAT1);
        if (result != 0) {
            result = Login(WUX_LOGIN_NAT2);
            if (result == 0) {
                UpdateDevInfo([](CDeviceBean& record) { record.m_nConnMode = WUX_LOGIN_NAT2; });
                VYM_DEBUG("NAT1 login succeed by NAT2(devcode:%s)", info.m_strDevCode.c_str());
            }
        }
    } else {
        VYM_ERROR("cloud device(devcode:%s) of unknown login mode(%d)", info.m_strDevCode.c_str(), cloud.m_lLoginMode);
        result = 1;
    }

    if (result == 0) {
        m_nLoginFailCount = 0;
        return 0;
    }
    // The state and the type 96 are written only when the state differs and the object is not
    // being destroyed. The event goes out only on such a change, so the same failure repeated
    // notifies once.
    ++m_nLoginFailCount;
    bool changed = false;
    UpdateDevInfo([&](CDeviceBean& record) {
        if (record.m_nState != result && IsDestroying() == 0) {
            record.m_nDevType = 96;
            record.m_nState = result;
            changed = true;
        }
    });
    if (changed) {
        m_oEventSubject.Notify(CEventBean(0, info.m_nDevId, result, -1, -1));
    }
    return result;
}

int CNimbraDevice::Login(tagWuxLoginType type)
{
    const CDeviceBean info = GetDevInfo();
    CDdnsDevBean cloud;
    const int fetched = FetchCloudRecord(info.m_strDevCode, cloud);
    if (fetched != 0) {
        // The record keeps the credentials it had: defaults must never replace them.
        return fetched;
    }
    // The device credentials from the cloud record replace the stored ones before the SDK login.
    UpdateDevInfo([&](CDeviceBean& record) {
        record.m_strUser = cloud.m_strDevUser;
        record.m_strPswd = cloud.m_strDevPassword;
        record.m_nConnMode = cloud.m_lLoginMode;
    });
    // type only affects the logged SDK port: NAT1 logs the record's port, any other type logs 0.
    VYM_DEBUG("sdkport:%d", type == WUX_LOGIN_NAT1 ? static_cast<int>(cloud.m_oPort.m_usSdkPort) : 0);

    tagVODRELDeviceInfo device;
    // The SDK fills device, which is zeroed first so that unset fields read as 0.
    std::memset(&device, 0, sizeof(device));
    const int result = VodrelLoginCloudDev(info.m_strDevCode.c_str(), cloud.m_strDevPassword.c_str(), &device);
    if (result != 0) {
        return result;
    }
    const int typeCode = TypeOfCloudKind(device.nDevKind);
    if (typeCode == -1 || IsDestroying() != 0) {
        // A login the service cannot use, or one that came too late, is given back at once.
        void* block = m_pLoginHandle.exchange(nullptr);
        if (block != nullptr) {
            CVodrelSdkUtil::GetInstance()->VODREL_Logout(block);
        }
        if (typeCode == -1) {
            VYM_WARN("cloud device(devcode:%s) reported kind(%d), login given back", info.m_strDevCode.c_str(),
                     device.nDevKind);
            SetDevType(96);
            return 1;
        }
        // A login that arrives during destruction with a usable kind is given back and still
        // reports 0.
        return 0;
    }
    // The handle just stored is published to listeners as an integer in event 32.
    void* block = m_pLoginHandle.load();
    UpdateDevInfo([&](CDeviceBean& record) {
        record.m_nDevType = typeCode;
        record.m_nState = DEV_STATE_ONLINE;
    });
    m_oEventSubject.Notify(
        CEventBean(32, info.m_nDevId, static_cast<long long>(reinterpret_cast<quintptr>(block)), -1, -1));
    return 0;
}

int CNimbraDevice::VodrelLoginCloudDev(const char* name, const char* password, tagVODRELDeviceInfo* info)
{
    void* block = nullptr;
    const int result = LoginCloudDevice(name, password, block, info);
    if (result != 0) {
        return result;
    }
    // The new handle is stored first, and only then is any previous handle logged out, so
    // m_pLoginHandle holds at most the latest login.
    void* previous = m_pLoginHandle.exchange(block);
    if (previous != nullptr) {
        CVodrelSdkUtil::GetInstance()->VODREL_Logout(previous);
    }
    return 0;
}

int CNimbraDevice::VodrelLoginCloudDev(const char* name, const char* password)
{
    // Same login without a device-info output.
    return VodrelLoginCloudDev(name, password, nullptr);
}
