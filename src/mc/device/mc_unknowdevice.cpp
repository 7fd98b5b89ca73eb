/*
 * Logs in a device of not-yet-known kind through the VODREL SDK wrapper and decides what happens
 * to that login. Login resolves the address, calls the wrapper, then takes one of three paths. A
 * failure stores the SDK code as the state and announces it as event 0. A device whose added type
 * is kept (80, 16, 64) hands the login to KeepLogin. Otherwise TypeOfKind maps the reported kind,
 * and a served kind is written to the record and announced as event 32 with the block pointer.
 * m_pLoginHandle holds the current block and is swapped atomically, so a replaced block is logged
 * out once; TakeLoginHandle, Logout and the destructor empty it.
 */
#include "mc/device/mc_unknowdevice.h"

#include "common/api_log.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "util/api_util.h"

#include <cstdio>
#include <cstring>

CUnknowDevice::CUnknowDevice() = default;

CUnknowDevice::~CUnknowDevice()
{
    // Set before the thread is stopped, so a Login still running sees IsDestroying() at its later
    // checks and gives its new login back instead of publishing it.
    m_bDestroying = 1;
    // The thread goes first: a login that completes during the teardown is then still given back.
    StopKeepAlive();
    Logout();
    m_oEventSubject.Clear();
}

int CUnknowDevice::TypeOfKind(int sdkKind)
{
    switch (sdkKind) {
        case VODREL_DEVKIND_IPC:
        case VODREL_DEVKIND_PTZ_IPC:
            return 0;
        case VODREL_DEVKIND_NVR:
            return 48;
        default:
            return -1;
    }
}

int CUnknowDevice::KeepsOwnType(int type)
{
    return (type == 80 || type == 16 || type == 64) ? 1 : 0;
}

int CUnknowDevice::Login()
{
    // A copy of the record: the fields read below stay as they were on entry, even if another
    // thread updates the record meanwhile.
    const CDeviceBean info = GetDevInfo();
    std::string address;
    CCommonUtil::NameToIp(info.m_strIp, address);
    // Checked again after the name lookup, so a device removed meanwhile starts no SDK login; 0 is
    // returned as though nothing failed.
    if (IsDestroying() != 0) {
        return 0;
    }
    // Decoders, storage devices and media servers are served as they were added, whatever kind
    // the device answers with.
    const bool keepType = KeepsOwnType(info.m_nDevType) != 0;

    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    void* block = nullptr;
    int kind = -1;
    const int result =
        sdk->VODREL_Login(info.m_strUser.c_str(), info.m_strPswd.c_str(), address.c_str(), info.m_nPort, &block, &kind);
    if (result != 0) {
        bool changed = false;
        // State and type change only when the code differs from the stored state, so a second
        // failure with the same code raises no further event 0.
        UpdateDevInfo([&](CDeviceBean& record) {
            if (record.m_nState != result && IsDestroying() == 0) {
                if (!keepType) {
                    // A device that does not keep its type forgets it here; the next successful
                    // login sets it again from the reported kind.
                    record.m_nDevType = -1;
                }
                record.m_nState = result;
                changed = true;
            }
        });
        if (changed) {
            m_oEventSubject.Notify(CEventBean(0, info.m_nDevId, result, -1, -1));
        }
        return result;
    }
    if (keepType) {
        return KeepLogin(block, address);
    }

    // The kind is mapped only on this path; a kept-type device never reaches it, so its kind is
    // ignored.
    const int type = TypeOfKind(kind);
    if (type == -1 || IsDestroying() != 0) {
        // Keeping a login the device cannot use would cost one SDK login per retry.
        if (type == -1) {
            VYM_WARN("device(id:%d) reported kind(%d), login given back", info.m_nDevId, kind);
            SetDevType(-1);
        }
        sdk->VODREL_Logout(block);
        // 1 tells the caller that the kind cannot be served; 0 means the device was being removed
        // and nothing failed.
        return type == -1 ? 1 : 0;
    }
    // The exchange is atomic against Logout and TakeLoginHandle on other threads, so whatever
    // block was held before is logged out here exactly once.
    void* previous = m_pLoginHandle.exchange(block);
    if (previous != nullptr) {
        sdk->VODREL_Logout(previous);
    }
    UpdateDevInfo([&](CDeviceBean& record) {
        record.m_nDevType = type;
        record.m_nState = DEV_STATE_ONLINE;
        record.m_strRealIp = address;
    });
    // The block pointer is carried as an integer in the event's third field, while it stays in
    // m_pLoginHandle until TakeLoginHandle hands it over.
    m_oEventSubject.Notify(
        CEventBean(32, info.m_nDevId, static_cast<long long>(reinterpret_cast<quintptr>(block)), -1, -1));
    return 0;
}

int CUnknowDevice::KeepLogin(void* block, const std::string& address)
{
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    // Removed between the SDK login and here: the new block is given back and nothing is
    // published.
    if (IsDestroying() != 0) {
        sdk->VODREL_Logout(block);
        return 0;
    }
    void* userHandle = nullptr;
    // The user handle is the first pointer-sized value in the block; it is copied out before the
    // block is published, so Check can compare against it without reading the block again.
    std::memcpy(&userHandle, block, sizeof(userHandle));
    m_pUserHandle.store(userHandle);
    void* previous = m_pLoginHandle.exchange(block);
    if (previous != nullptr) {
        sdk->VODREL_Logout(previous);
    }
    int id = -1;
    UpdateDevInfo([&](CDeviceBean& record) {
        record.m_nState = DEV_STATE_ONLINE;
        record.m_strRealIp = address;
        id = record.m_nDevId;
    });
    m_oEventSubject.Notify(CEventBean(0, id, DEV_STATE_ONLINE, -1, -1));
    return 0;
}

void CUnknowDevice::OnEventReport(unsigned int type, int channel)
{
    VYM_INFO("CUnknowDevice::OnEventReport report type:%d channel:%d", static_cast<int>(type), channel);
    // Only channel-0 reports concern the login as a whole; channel reports, and any report during
    // teardown, are ignored.
    if (channel != 0 || IsDestroying() != 0) {
        return;
    }
    if (type == kSdkOffline || type == kSdkConnectionLost) {
        ReLogin();
    }
}

int CUnknowDevice::Logout()
{
    // The handle is cleared before the block goes, so Check stops claiming reports for a login
    // that is about to be logged out.
    m_pUserHandle.store(nullptr);
    void* block = m_pLoginHandle.exchange(nullptr);
    if (block != nullptr) {
        CVodrelSdkUtil::GetInstance()->VODREL_Logout(block);
    }
    return 0;
}

int CUnknowDevice::Check(void* handleBlock)
{
    // Only a login the device keeps for itself is claimed; the handle is compared, never the
    // block, which a logout on another thread may free.
    void* const own = m_pUserHandle.load();
    // A device that keeps no login of its own, or one that has logged out, claims nothing.
    if (handleBlock == nullptr || own == nullptr) {
        return 0;
    }
    void* reported = nullptr;
    std::memcpy(&reported, handleBlock, sizeof(reported));
    return reported == own ? 1 : 0;
}

IPlayer* CUnknowDevice::GetPlayer()
{
    return nullptr;
}

QString CUnknowDevice::GetRemoteUrl(int /*kind*/)
{
    // 260 bytes including the terminator; snprintf cuts a longer address to fit instead of writing
    // past the buffer.
    char url[260] = {0};
    std::snprintf(url, sizeof(url), "http://%s", GetIp().c_str());
    return QString::fromUtf8(url);
}

void* CUnknowDevice::TakeLoginHandle()
{
    // The user handle is dropped too, so Check no longer claims reports for a login that now
    // belongs to the replacing device.
    m_pUserHandle.store(nullptr);
    return m_pLoginHandle.exchange(nullptr);
}
