/*
 * Runs a recorder on the VODREL SDK: direct or cloud login, a shared login block that its channel
 * cameras borrow, device information, the cached channel list, time sync and the web address.
 * Login first makes sure a block exists, either directly or through a cloud lookup that tries NAT1
 * and falls back to NAT2. It then binds notifications, may sync time, marks the device online,
 * reads its information and channels, and announces events 25 and 0. Every new login goes through
 * InstallLoginBlock, and Logout takes the block under m_oLoginMutex, unbinds it and closes it.
 * m_oBlockMutex guards only the block pointer and m_oChannelMutex only the cached list; neither is
 * held during SDK calls.
 */
#include "mc/device/mc_vodreldevice.h"

#include "common/api_log.h"
#include "common/common_properties.h"
#include "mc/cloud/mc_ddnsclient.h"
#include "mc/cloud/mc_ddnsdevbean.h"
#include "mc/cloud/mc_ddnsproperty.h"
#include "mc/device/mc_loginblock.h"
#include "mc/device/mc_player.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/users/mc_sysconfig.h"
#include "util/api_util.h"

#include <QByteArray>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// More channels than any recorder has: a larger announced count is the device's error.
constexpr int kMaxChannelCount = 256;
// The longest web address handed out (the form's buffer of 260 bytes, terminated).
constexpr int kMaxUrlLength = 258;

std::string FieldText(const char* field, std::size_t size)
{
    // Stops at the first NUL or at size, whichever comes first, so a field filled to its end
    // without a terminator is still read only within its size.
    return std::string(field, ::strnlen(field, size));
}

bool IsCloudType(int type)
{
    // These types get their web address from the cloud record, and QueryDeviceInfo does not
    // rebuild their device code from the MAC.
    return type == 96 || type == 97 || type == 98;
}

// The type code of a recorder's channel camera; -1 for a recorder type without one.
int CameraTypeOf(int recorderType)
{
    switch (recorderType) {
        case 48:
            return 49;
        case 98:
            return 99;
        case 0:
            return 112;
        case 97:
            return 113;
        default:
            return -1;
    }
}

bool IsOnlineState(int state)
{
    // Both states count as online for Logout, which only then moves the device to offline and
    // raises the offline event and alarm.
    return state == DEV_STATE_ONLINE || state == DEV_STATE_SERVER_MODE;
}

}  // namespace

CVodrelDevice::CVodrelDevice() = default;

CVodrelDevice::CVodrelDevice(void* loginHandle)
{
    InstallLoginBlock(loginHandle);
}

CVodrelDevice::~CVodrelDevice()
{
    // Set first, so a Login running on the retry thread stops at its IsDestroying checks.
    m_bDestroying = 1;
    // The login thread goes first, so that no login completes behind the logout below.
    StopKeepAlive();
    {
        // Emptied under its mutex because QueryCameraList may be reading or replacing the cache
        // from another thread.
        std::lock_guard<std::mutex> lock(m_oChannelMutex);
        m_oCameraList.clear();
    }
    Logout();
    m_oEventSubject.Clear();
}

// ------------------------------------------------------------------ the shared login

void CVodrelDevice::InstallLoginBlock(void* loginHandle)
{
    // m_pLoginHandle mirrors the raw pointer of whatever block is installed, or null when Adopt
    // gives none, so the raw handle and the block always agree.
    std::shared_ptr<CLoginBlock> block = CLoginBlock::Adopt(loginHandle);
    std::shared_ptr<CLoginBlock> previous;
    {
        std::lock_guard<std::mutex> lock(m_oBlockMutex);
        previous = std::move(m_pLoginBlock);
        m_pLoginBlock = block;
        m_pLoginHandle = block ? block->Get() : nullptr;
    }
    // The old login is closed only after m_oBlockMutex is released, so the SDK logout never runs
    // under that mutex; cameras still holding the old block see IsLoggedIn() turn 0.
    if (previous) {
        previous->Logout();
    }
}

// Leaves both the block and the raw handle empty, so a second caller gets null; Logout relies on
// this to close a login only once.
std::shared_ptr<CLoginBlock> CVodrelDevice::TakeLoginBlock()
{
    std::lock_guard<std::mutex> lock(m_oBlockMutex);
    m_pLoginHandle = nullptr;
    return std::move(m_pLoginBlock);
}

// The copy keeps the block alive even after a later Logout or InstallLoginBlock replaces it here.
std::shared_ptr<CLoginBlock> CVodrelDevice::GetLoginBlock() const
{
    std::lock_guard<std::mutex> lock(m_oBlockMutex);
    return m_pLoginBlock;
}

void* CVodrelDevice::BlockFor(const std::shared_ptr<CLoginBlock>& block)
{
    return block && block->IsLoggedIn() != 0 ? block->Get() : nullptr;
}

// ------------------------------------------------------------------ login and logout

int CVodrelDevice::Login()
{
    if (IsDestroying() != 0) {
        return 0;
    }
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    // A block already held, such as one adopted by the constructor, skips the SDK login and goes
    // straight to binding and reading the device.
    if (!GetLoginBlock()) {
        const CDeviceBean info = GetDevInfo();
        int result = 0;
        if (info.m_nConnMode == WUX_LOGIN_DIRECT) {
            result = Login(WUX_LOGIN_DIRECT);
        } else {
            CDdnsDevBean cloud;
            const int lookup = CDdnsClient::GetInstance()->GetDeviceInfo(info.m_strDevCode, cloud);
            // A failed lookup counts as a failed login and returns the lookup's own code.
            if (lookup != 0) {
                // Nothing was learned: the record keeps its user, password and connect mode.
                VYM_ERROR("cloud device(devcode:%s) not found(errcode:%d)", info.m_strDevCode.c_str(), lookup);
                ++m_nLoginFailCount;
                return lookup;
            }
            UpdateDevInfo([&](CDeviceBean& record) {
                record.m_nConnMode = cloud.m_lLoginMode;
                record.m_strUser = cloud.m_strDevUser;
                record.m_strPswd = cloud.m_strDevPassword;
            });
            // The cloud reports the device offline: no SDK attempt is made, and DEV_STATE_OFFLINE
            // becomes the failure code.
            if (cloud.m_bOnline == 0) {
                result = DEV_STATE_OFFLINE;
            } else if (cloud.m_lLoginMode == WUX_LOGIN_NAT2) {
                result = Login(WUX_LOGIN_NAT2);
            } else {
                // Any mode other than NAT2 tries NAT1 first, then NAT2; if NAT2 succeeds it is
                // written as the record's mode, so later logins go straight to NAT2.
                result = Login(WUX_LOGIN_NAT1);
                if (result != 0) {
                    result = Login(WUX_LOGIN_NAT2);
                    m_nNatFirstTry = 0;
                    if (result == 0) {
                        UpdateDevInfo([](CDeviceBean& record) { record.m_nConnMode = WUX_LOGIN_NAT2; });
                        VYM_DEBUG("NAT1 login succeed by NAT2(devcode:%s)", info.m_strDevCode.c_str());
                    }
                }
            }
        }
        if (result != 0) {
            ++m_nLoginFailCount;
            return result;
        }
        // The count is reset only by a full login, not when an existing block is reused.
        m_nLoginFailCount = 0;
    }

    // Read again because Login(type) has just installed the block, or a concurrent Logout may have
    // taken it away.
    const std::shared_ptr<CLoginBlock> block = GetLoginBlock();
    if (IsDestroying() != 0) {
        // Removed while logging in: the login is given back at once.
        Logout();
        return 0;
    }
    if (!block) {
        // A logout from another thread closed the new login before it was taken into use.
        VYM_WARN("device(id:%d) logged out during its login", GetDevId());
        return DEV_STATE_OFFLINE;
    }
    const int bound = sdk->VODREL_BindNotify(block->Get());
    // A bind failure is only logged; the login still goes on.
    if (bound != 0) {
        VYM_ERROR("VodrelSDK_BindNotify failed(errcode:%d)", bound);
    }
    CSysConfig* config = CSysConfig::GetInstance();
    // Time is pushed only when the system setting asks for it and the recorder's own NTP is off,
    // so a recorder with NTP enabled keeps its own time source.
    if (config != nullptr && config->GetSysConfigItem("AutoSyncTime") == 1 && IsNTPOpen() == 0) {
        SyncTime();
    }
    VYM_DEBUG("envr login succeed(ip:%s)", GetIp().c_str());
    SetState(DEV_STATE_ONLINE);

    // The results of both reads are ignored: a failed read leaves the record or the cache as it
    // was, and the login still counts as a success.
    QueryDeviceInfo();
    std::list<CDevCameraBean> cameras;
    QueryCameraList(cameras, 1);

    const int id = GetDevId();
    m_nChannelResync = 1;
    // Event 25 (take the channel list) is sent before event 0 announces the online state.
    m_oEventSubject.Notify(CEventBean(25, id, 0, -1, -1));
    m_oEventSubject.Notify(CEventBean(0, id, GetState(), -1, -1));
    ReportOwnAlarm(kSdkOnline);
    return 0;
}

int CVodrelDevice::Login(tagWuxLoginType type)
{
    const CDeviceBean info = GetDevInfo();
    std::string address;
    int result = 0;
    if (type == WUX_LOGIN_DIRECT) {
        CCommonUtil::NameToIp(info.m_strIp, address);
        void* loginHandle = nullptr;
        // A direct login asks the wrapper for no device kind.
        result = CVodrelSdkUtil::GetInstance()->VODREL_Login(info.m_strUser.c_str(), info.m_strPswd.c_str(),
                                                             address.c_str(), info.m_nPort, &loginHandle, nullptr);
        if (result != 0) {
            VYM_ERROR("%s devsdk login fail(err:%d)", address.c_str(), result);
        } else {
            InstallLoginBlock(loginHandle);
        }
    } else {
        result = VodrelLoginCloudDev(info.m_strDevCode.c_str(), info.m_strPswd.c_str());
    }

    if (result != 0) {
        bool changed = false;
        // State and event change only when the code differs from the stored state, so repeated
        // identical failures notify once; the real address is cleared along with the state.
        UpdateDevInfo([&](CDeviceBean& record) {
            if (record.m_nState != result && IsDestroying() == 0) {
                record.m_nState = result;
                record.m_strRealIp.clear();
                changed = true;
            }
        });
        if (changed) {
            m_oEventSubject.Notify(CEventBean(0, info.m_nDevId, result, -1, -1));
        }
        VYM_ERROR("envr(ip:%s) login failed(errcode:%d)", info.m_strIp.c_str(), result);
        return result;
    }
    // After a cloud login address is still empty, so the stored real address is cleared.
    UpdateDevInfo([&](CDeviceBean& record) { record.m_strRealIp = address; });
    return 0;
}

int CVodrelDevice::VodrelLoginCloudDev(const char* name, const char* password)
{
    void* loginHandle = nullptr;
    const int result = LoginCloudDevice(name, password, loginHandle, nullptr);
    if (result != 0) {
        return result;
    }
    InstallLoginBlock(loginHandle);
    return 0;
}

int CVodrelDevice::Logout()
{
    {
        // Serialises logouts; because the block is taken inside the lock, only one caller unbinds
        // it and closes it.
        std::scoped_lock lock(m_oLoginMutex);
        std::shared_ptr<CLoginBlock> block = TakeLoginBlock();
        if (!block) {
            return 0;
        }
        CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
        const int unbound = sdk->VODREL_UnbindNotify(block->Get());
        if (unbound != 0) {
            VYM_ERROR("VODREL_UnbindNotify failed(errcode:%d)", unbound);
        }
        // Closed for the cameras too; they keep the block's memory until they let go.
        const int result = block->Logout();
        VYM_DEBUG("CVodrelDevice VODREL_Logout(retcode:%d)", result);
    }

    bool wasOnline = false;
    // Only an online or server-mode device changes state, so a second logout, or one after a
    // failed login, raises no event and no alarm.
    UpdateDevInfo([&](CDeviceBean& record) {
        if (IsOnlineState(record.m_nState)) {
            record.m_nState = DEV_STATE_OFFLINE;
            wasOnline = true;
        }
    });
    if (wasOnline) {
        m_oEventSubject.Notify(CEventBean(0, GetDevId(), DEV_STATE_OFFLINE, -1, -1));
        ReportOwnAlarm(kSdkOffline);
    }
    return 0;
}

void CVodrelDevice::ReportOwnAlarm(int sdkType)
{
    // Shaped like a device report, with stream handle 0, the recorder's id and name, and the
    // current time, so the recorder's own online and offline reports go through OnAlarmReport like
    // device reports.
    CAlarmTrapBean trap;
    trap.m_llStreamHandle = 0;
    trap.m_nDevId = GetDevId();
    trap.m_nAlarmType = sdkType;
    trap.m_strTime = CCommonUtil::GetSystemTimeString(0);
    trap.m_strSource = GetName();
    OnAlarmReport(trap);
}

int CVodrelDevice::Check(void* handle)
{
    if (handle == nullptr) {
        VYM_ERROR("invalid param");
        return 0;
    }
    const std::shared_ptr<CLoginBlock> block = GetLoginBlock();
    if (!block) {
        VYM_ERROR("not login");
        return 0;
    }
    // handle points to a report's block, and its first pointer is compared with the user handle of
    // the current block.
    return *static_cast<void* const*>(handle) == block->GetUserHandle() ? 1 : 0;
}

IPlayer* CVodrelDevice::GetPlayer()
{
    // Every recorder hands out the same GetInstance() player, and FreePlayer releases nothing.
    return CVodrelPlayer::GetInstance();
}

void CVodrelDevice::FreePlayer() {}

// ------------------------------------------------------------------ device information and channels

int CVodrelDevice::QueryDeviceInfo()
{
    tagVODRELDevBaseInfo info;
    // Ties the struct to the 768 bytes GetConfig writes, so a change in the struct's size fails to
    // compile.
    static_assert(sizeof(info) == 768, "GetConfig reads 768 bytes");
    std::memset(&info, 0, sizeof(info));
    const int result = GetConfig(VODREL_CFG_DEVICE_INFO, &info);
    if (result != 0) {
        VYM_ERROR("GetConfig(VODREL_GET_DEV_CFG) failed");
        return result;
    }
    const std::string model = FieldText(info.szModel, sizeof(info.szModel));
    const std::string serial = FieldText(info.szSerial, sizeof(info.szSerial));
    const std::string version = FieldText(info.szVersion, sizeof(info.szVersion));
    const std::string mac = FieldText(info.szMac, sizeof(info.szMac));
    std::vector<std::string> parts;
    // The model text may carry a device configuration after '@': the first part becomes the model
    // and a second part, if present, the configuration.
    CCommonUtil::Split(model.c_str(), "@", parts);

    UpdateDevInfo([&](CDeviceBean& record) {
        if (!parts.empty()) {
            record.m_strModel = parts[0];
        }
        if (parts.size() >= 2) {
            record.m_strDevConfig = parts[1];
        }
        record.m_strVersion = version;
        record.m_strSerialNo = serial;
        // For cloud types the device code is the cloud account's code, which Login and
        // GetRemoteUrl use for the lookup, so it is not replaced by one built from the MAC.
        if (!IsCloudType(record.m_nDevType)) {
            record.m_strDevCode = MakeCamCode(record.m_nDevId, mac);
        }
    });
    return 0;
}

int CVodrelDevice::QueryChannelNum(int& count)
{
    int announced = 0;
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_QueryChannelNum(BlockFor(GetLoginBlock()), &announced);
    if (result != 0) {
        VYM_ERROR("QueryChannelNum failed(errcode:%d)", result);
        return result;
    }
    count = announced;
    return 0;
}

int CVodrelDevice::QueryCameraList(std::list<CDevCameraBean>& cameras, int refresh)
{
    {
        std::lock_guard<std::mutex> lock(m_oChannelMutex);
        // Without refresh, a non-empty cache is returned as it stands and the device is not asked;
        // an empty cache always leads to a read.
        if (refresh == 0 && !m_oCameraList.empty()) {
            cameras = m_oCameraList;
            return 0;
        }
    }

    // Held for the read, so that the count and the list come from the same login.
    const std::shared_ptr<CLoginBlock> block = GetLoginBlock();
    int count = 0;
    int result = QueryChannelNum(count);
    if (result != 0) {
        return result;
    }
    // Clamped to 0..256: a negative count gives an empty read, and an announced 1000 is cut to 256
    // entries.
    count = std::max(0, std::min(count, kMaxChannelCount));
    std::vector<tagVODRELVideoChlDetailInfo> entries;
    try {
        entries.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        VYM_ERROR("Malloc size(%d) failed", count * static_cast<int>(sizeof(tagVODRELVideoChlDetailInfo)));
        return 5;
    }
    std::memset(entries.data(), 0, entries.size() * sizeof(tagVODRELVideoChlDetailInfo));
    int filled = count;
    // filled goes in as the room given and comes back as the number written; with no room, the
    // list pointer passed is null.
    result = CVodrelSdkUtil::GetInstance()->VODREL_QueryVideoChlDetailList(BlockFor(block), &filled,
                                                                           count > 0 ? entries.data() : nullptr);
    if (result != 0) {
        VYM_ERROR("DT NVR/DVR QueryCameraList failed(errcode:%d)", result);
        return result;
    }
    // The device says how many it filled; never more than the room it was given.
    filled = std::max(0, std::min(filled, count));

    const CDeviceBean info = GetDevInfo();
    // Every channel gets the camera type that matches the recorder's type, or -1 for a recorder
    // type that CameraTypeOf does not list.
    const int cameraType = CameraTypeOf(info.m_nDevType);
    std::list<CDevCameraBean> read;
    for (int i = 0; i < filled; ++i) {
        const tagVODRELVideoChlDetailInfo& entry = entries[static_cast<std::size_t>(i)];
        CDevCameraBean camera;
        // Codes come from the device id and the SDK channel number, names from the position, so
        // the entry at index 2 is named with 3 whatever its channel number.
        camera.m_strCamCode = MakeCamCode(info.m_nDevId, std::to_string(entry.nChannel));
        camera.m_strCamName = MakeCamName("Camera", i + 1);
        camera.m_strIp = info.m_strIp;
        camera.m_nPtz = entry.nPtz;
        const bool offline = entry.nStatus == VODREL_CHANNEL_OFFLINE || entry.nStatus == VODREL_CHANNEL_LOST;
        // An offline or lost status marks a camera offline only for channel numbers 1 and up; a
        // lower number is reported online.
        camera.m_nState = offline && entry.nChannel >= 1 ? DEV_STATE_CAMERA_OFFLINE : DEV_STATE_ONLINE;
        camera.m_nDevType = cameraType;
        // The stream count is held to 0..kMaxStreamCount whatever the device reports.
        camera.m_nStreamCount = std::max(0, std::min(entry.nStreamCount, CDevCameraBean::kMaxStreamCount));
        read.push_back(camera);
    }
    {
        std::lock_guard<std::mutex> lock(m_oChannelMutex);
        // The cache gets a copy before the splice, because the splice moves the entries out of
        // read; cameras has them appended, not replaced.
        m_oCameraList = read;
    }
    cameras.splice(cameras.end(), read);
    return 0;
}

void CVodrelDevice::RefreshCameraList()
{
    m_nChannelResync = 1;
    m_oEventSubject.Notify(CEventBean(25, GetDevId(), 0, -1, -1));
}

int CVodrelDevice::IsNTPOpen()
{
    // GetConfig announces 768 bytes whatever the command reads.
    union {
        tagVODRELNtpCfg ntp;
        char room[768];
    } buffer;
    // Zeroed first, so a read that writes nothing leaves nEnable at 0 and reports NTP as off.
    std::memset(&buffer, 0, sizeof(buffer));
    GetConfig(VODREL_CFG_GET_NTP, &buffer);
    return buffer.ntp.nEnable == 1 ? 1 : 0;
}

int CVodrelDevice::SyncTime()
{
    int zone = 0;
    // Each step returns its failure code and skips the rest, so the recorder's time is written
    // only once both the zone and the local time are known.
    int result = GetDevTimeZone(zone);
    if (result != 0) {
        return result;
    }
    tagVyTime now;
    std::memset(&now, 0, sizeof(now));
    // Without the recorder's time there is nothing sensible to write back.
    result = GetLocalTimeWithDst(&now);
    if (result != 0) {
        return result;
    }
    return SetSysTime(zone, &now);
}

// ------------------------------------------------------------------ web address

QString CVodrelDevice::GetRemoteUrl(int /*kind*/)
{
    const CDeviceBean info = GetDevInfo();
    std::string url;
    if (!IsCloudType(info.m_nDevType)) {
        url = "http://" + info.m_strIp + ":" + std::to_string(info.m_nPort != 0 ? info.m_nPort : 80);
    } else {
        CDdnsDevBean cloud;
        const int result = CDdnsClient::GetInstance()->GetDeviceInfo(info.m_strDevCode, cloud);
        if (result != 0) {
            VYM_ERROR("device(id:%d) has no cloud record(errcode:%d), no web address", info.m_nDevId, result);
            return QString();
        }
        std::string host = info.m_strIp;
        if (cloud.m_lLoginMode == WUX_LOGIN_NAT2) {
            std::vector<std::string> addresses;
            CCommonUtil::GetAllIpAddr(addresses);
            host = addresses.empty() ? std::string("127.0.0.1") : addresses.front();
        }
        CDdnsProperty ports;
        ports.SetProperty("ip", host);
        ports.SetProperty("sdk", UTIL_ToString<unsigned short>(cloud.m_oPort.m_usSdkPort));
        ports.SetProperty("http", UTIL_ToString<unsigned short>(cloud.m_oPort.m_usHttpPort));
        ports.SetProperty("rtsp", UTIL_ToString<unsigned short>(cloud.m_oPort.m_usRtspPort));
        ports.SetProperty("live", UTIL_ToString<unsigned short>(cloud.m_oPort.m_usLivePort));
        // Key2 is the Base64 of a JSON object holding the host and the four ports of the cloud
        // record.
        const std::string key2 = CCommonUtil::Base64Encode(ports.ToJsonString().c_str());
        // A shared device logs in with its stored user; any other device uses admin.
        const std::string user = info.m_nShareFlag != 0 ? info.m_strUser : std::string("admin");

        // The device's page logs in with user and Key: both percent-encoded, so that no character
        // of them can end the value or the query. Key2 is Base64, whose characters stand in a query.
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("user"), QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(
                                                       user.c_str(), static_cast<int>(user.size())))));
        query.addQueryItem(QStringLiteral("Key"),
                           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(
                               cloud.m_strDevPassword.c_str(), static_cast<int>(cloud.m_strDevPassword.size())))));
        const std::string tail = "/?" + query.query(QUrl::FullyEncoded).toStdString() + "&Key2=" + key2;
        if (cloud.m_lLoginMode == WUX_LOGIN_NAT1) {
            url = "http://" + info.m_strIp + ":" + std::to_string(cloud.m_oPort.m_usHttpPort) + tail;
        } else if (cloud.m_lLoginMode == WUX_LOGIN_NAT2) {
            url = "http://localhost:" + std::to_string(cloud.m_oPort.m_usHttpPort) + tail;
        } else {
            // A cloud type whose cloud mode is neither NAT1 nor NAT2 gets no web address.
            return QString();
        }
    }
    // A cut address would lead somewhere else; the address itself may carry a key, so it is not logged.
    if (url.size() > static_cast<std::size_t>(kMaxUrlLength)) {
        VYM_ERROR("device(id:%d) web address too long(%d)", info.m_nDevId, static_cast<int>(url.size()));
        return QString();
    }
    return QString::fromUtf8(url.c_str(), static_cast<int>(url.size()));
}
