/*
 * Implements the camera side of a recorder channel, which has no login of its own. Login borrows
 * the parent recorder's CLoginBlock and stores it under m_oLoginMutex, and every SDK call
 * afterwards takes it through ActiveLogin, which hands the block out only while it is still logged
 * in. Login state, PTZ support and stream count are read from the recorder's QueryCameraList,
 * matched by the channel number taken from the device code. Stream settings are cached under the
 * stream mutex. Logout stops the open streams except remote-record playbacks still on the
 * recorder's live login, and reports each stopped handle once its locks are released.
 */
#include "mc/device/mc_ipcdevice.h"

#include "common/api_log.h"
#include "common/common_properties.h"
#include "common/common_types.h"
#include "mc/device/mc_devcamerabean.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_loginblock.h"
#include "mc/device/mc_player.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_alarm.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "records/api_data_stream.h"
#include "util/api_util.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Service result codes answered by the camera operations below.
constexpr int kResultNotSupported = 4;
constexpr int kResultNotFound = 8;
constexpr int kResultBufferTooSmall = 5019;
constexpr int kPlayTypeRemoteRecord = 4;
constexpr int kCameraDestroyed = 2034;
constexpr int kEventStreamOff = 6;
constexpr int kEventDeviceState = 0;

// Command numbers passed to the SDK's get and set configuration calls.
constexpr int kCfgNtp = 110;
constexpr int kCfgStream = 120;
constexpr int kCfgSwitchOutList = 150;
constexpr int kCfgSwitchOut = 152;
constexpr int kCfgSwitchInList = 153;
constexpr int kCfgGetMotion = 200;
constexpr int kCfgSetMotion = 201;
// The only device type for which SetAllDayDefend acts; every other type gets 1.
constexpr int kTypeAllDayDefend = 112;

bool IsOnline(int state)
{
    // Server mode counts as online too, both for Logout's single offline report and for its check
    // that the recorder can still lend a login.
    return state == DEV_STATE_ONLINE || state == DEV_STATE_SERVER_MODE;
}

// A device text field of size bytes, which need not be terminated.
std::string FieldText(const char* field, size_t size)
{
    return std::string(field, ::strnlen(field, size));
}

// A count from a device, clamped to the room of the array it describes.
int ClampCount(int count, int room)
{
    // Example: a count of 9 with room 8 gives 8, and a negative count gives 0, so loops over the
    // SDK's fixed arrays stay inside them.
    return std::max(0, std::min(count, room));
}

}  // namespace

CVodrelCamera::CVodrelCamera()
{
    m_nPtzAutoStep = 0;
    m_bDestroying = 0;
}

CVodrelCamera::CVodrelCamera(void* loginHandle) : CVodrelCamera()
{
    m_pLoginHandle = loginHandle;
}

CVodrelCamera::~CVodrelCamera()
{
    // Set first, so that a Login called during teardown returns at once and Logout stops every
    // stream, kept playbacks included.
    m_bDestroying = 1;
    // The login thread goes first, so that no login runs on a camera that is being torn down.
    StopKeepAlive();
    Logout();
    // Cleared only after Logout has sent its offline report to the observers.
    m_oEventSubject.Clear();
}

void CVodrelCamera::Run(int /*timerId*/, int /*param*/) {}

// ------------------------------------------------------------------ helpers

std::shared_ptr<CLoginBlock> CVodrelCamera::ActiveLogin() const
{
    // Login and Logout replace m_pLogin under this same lock. The copy returned keeps the block
    // alive for the caller's call even if Logout resets the member meanwhile.
    std::lock_guard<std::mutex> lock(m_oLoginMutex);
    if (m_pLogin && m_pLogin->IsLoggedIn() != 0) {
        return m_pLogin;
    }
    return nullptr;
}

void* CVodrelCamera::BlockOf(const std::shared_ptr<CLoginBlock>& login)
{
    // A missing login gives a null block, which the SDK calls then receive as their handle.
    return login ? login->Get() : nullptr;
}

bool CVodrelCamera::ClosedWithLogin(const std::shared_ptr<CLoginBlock>& login)
{
    // True only for a login that exists and has since been closed; a null login does not count as
    // closed.
    return login && login->IsLoggedIn() == 0;
}

int CVodrelCamera::CodeChannel() const
{
    // The channel is the number in the camera part of the device code; atoi gives 0 when that part
    // starts with no digits.
    return std::atoi(CDevice::GetCamCode(GetDevCode()));
}

CRefAutoPtr<CDevice> CVodrelCamera::ParentRecorder(CVodrelDevice** recorder) const
{
    // The returned reference keeps the device alive while the caller uses *recorder, which is null
    // when the device is missing or is not a CVodrelDevice.
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(GetParentId());
    *recorder = dynamic_cast<CVodrelDevice*>(device.Get());
    return device;
}

CRefAutoPtr<CDevice> CVodrelCamera::CodeRecorder(CVodrelDevice** recorder) const
{
    // Like ParentRecorder, but finds the recorder through the device id carried in the camera's
    // code instead of the parent id.
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(CDevice::GetDevIdByCamCode(GetDevCode()));
    *recorder = dynamic_cast<CVodrelDevice*>(device.Get());
    return device;
}

void CVodrelCamera::SetStateAndNotify(int state)
{
    SetState(state);
    m_oEventSubject.Notify(CEventBean(kEventDeviceState, GetDevId(), state, -1, -1));
}

// ------------------------------------------------------------------ login

int CVodrelCamera::Login()
{
    // A camera being destroyed takes no new login, and 0 is returned so the caller sees no
    // failure.
    if (IsDestroying() != 0) {
        return 0;
    }
    const int parentId = GetParentId();
    CVodrelDevice* recorder = nullptr;
    const CRefAutoPtr<CDevice> parent = ParentRecorder(&recorder);
    if (!parent) {
        VYM_ERROR("device(id:%d) not found", parentId);
        return kResultNotFound;
    }
    std::shared_ptr<CLoginBlock> login = recorder != nullptr ? recorder->GetLoginBlock() : nullptr;
    // A recorder whose block is already logged out lends nothing, so m_pLogin is cleared rather
    // than left on a closed block.
    if (login && login->IsLoggedIn() == 0) {
        login.reset();
    }
    {
        std::lock_guard<std::mutex> lock(m_oLoginMutex);
        // Stored before the status check, so even a camera the recorder lists as not online holds
        // the recorder's current block.
        m_pLogin = login;
        m_pLoginHandle = BlockOf(login);
    }
    if (!login) {
        return 1;
    }

    // Any state other than 0 for this channel ends the login with that state; it is notified only
    // when it differs from the current one.
    const int status = GetLoginStatus();
    if (status != 0) {
        if (GetState() != status) {
            SetStateAndNotify(status);
        }
        return status;
    }
    VYM_DEBUG("nvr/dvr camera login succeed(name:%s)", GetName().c_str());

    unsigned int count = 0;
    // When the count can't be read, no stream is cached. Otherwise GetStreamInfo refills the cache
    // and may lower the count to the number of streams it actually read.
    if (GetMaxStreamCount(&count) != 0) {
        std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
        m_nMaxStreamCount = 0;
    } else {
        {
            std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
            m_nMaxStreamCount = static_cast<int>(count);
        }
        GetStreamInfo();
    }
    m_bPtzSupported = IsPtzSupported();
    m_nChannel = CodeChannel();
    // Online is announced only after the stream cache, PTZ support and channel are set, so
    // observers that react to it see them.
    SetStateAndNotify(DEV_STATE_ONLINE);
    return 0;
}

int CVodrelCamera::GetLoginStatus()
{
    const int parentId = GetParentId();
    CVodrelDevice* recorder = nullptr;
    const CRefAutoPtr<CDevice> parent = ParentRecorder(&recorder);
    if (recorder == nullptr) {
        VYM_ERROR("device(id:%d) not found", parentId);
        return DEV_STATE_OFFLINE;
    }
    std::list<CDevCameraBean> channels;
    recorder->QueryCameraList(channels, 1);
    const std::string code = GetDevCode();
    // The first entry whose code equals the camera's gives the state; a channel the recorder
    // doesn't list counts as offline.
    for (const CDevCameraBean& channel : channels) {
        if (channel.m_strCamCode == code) {
            return channel.m_nState;
        }
    }
    return DEV_STATE_OFFLINE;
}

int CVodrelCamera::IsPtzSupported()
{
    CVodrelDevice* recorder = nullptr;
    const CRefAutoPtr<CDevice> device = CodeRecorder(&recorder);
    if (!device) {
        VYM_ERROR("device(%d) not foud", CDevice::GetDevIdByCamCode(GetDevCode()));
        return 0;
    }
    if (recorder == nullptr) {
        VYM_ERROR("null pointer");
        return 0;
    }
    std::list<CDevCameraBean> channels;
    recorder->QueryCameraList(channels, 0);
    const int channel = CodeChannel();
    // Entries are matched by channel number, not by whole code; the first match decides, and no
    // match means no PTZ.
    for (const CDevCameraBean& entry : channels) {
        if (std::atoi(CDevice::GetCamCode(entry.m_strCamCode)) == channel) {
            return entry.m_nPtz != 0 ? 1 : 0;
        }
    }
    return 0;
}

int CVodrelCamera::GetMaxStreamCount(unsigned int* count)
{
    if (count == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    CVodrelDevice* recorder = nullptr;
    const CRefAutoPtr<CDevice> device = CodeRecorder(&recorder);
    if (!device) {
        VYM_ERROR("device(%d) not found", CDevice::GetDevIdByCamCode(GetDevCode()));
        return kResultNotFound;
    }
    if (recorder == nullptr) {
        VYM_ERROR("null pointer");
        return 1;
    }
    std::list<CDevCameraBean> channels;
    recorder->QueryCameraList(channels, 0);
    const int channel = CodeChannel();
    for (const CDevCameraBean& entry : channels) {
        if (std::atoi(CDevice::GetCamCode(entry.m_strCamCode)) == channel) {
            *count = static_cast<unsigned int>(ClampCount(entry.m_nStreamCount, kStreamCount));
            break;
        }
    }
    return 0;
}

int CVodrelCamera::Logout()
{
    const int devId = GetDevId();
    VYM_DEBUG("Device offline logout!(DevId:%d)", devId);
    bool reportOffline = false;
    UpdateDevInfo([&](CDeviceBean& record) {
        // The state moves to offline only from an online state, so repeated logouts report offline
        // once.
        if (IsOnline(record.m_nState)) {
            record.m_nState = DEV_STATE_OFFLINE;
            reportOffline = true;
        }
    });
    if (reportOffline) {
        VYM_DEBUG("Report Device offline!(DevId:%d)", devId);
        m_oEventSubject.Notify(CEventBean(kEventDeviceState, devId, DEV_STATE_OFFLINE, m_nOfflineParam, -1));
    }

    const int parentId = GetParentId();
    CVodrelDevice* recorder = nullptr;
    const CRefAutoPtr<CDevice> parent = ParentRecorder(&recorder);
    const bool destroying = IsDestroying() != 0;
    if (!parent) {
        VYM_ERROR("ENVR device(userid:%d) not found", parentId);
        // A camera that goes away leaves nothing open behind, recorder or not.
        if (!destroying) {
            // Outside destruction a missing recorder ends the logout here, with streams and login
            // left as they are; during destruction the teardown goes on without it.
            return kResultNotFound;
        }
    }
    // A playback may outlive the camera's logout only on the login the recorder still holds.
    std::shared_ptr<CLoginBlock> recorderLogin;
    // Only an online recorder lends its login for the playback check; otherwise recorderLogin
    // stays null and no playback is kept.
    if (recorder != nullptr && IsOnline(recorder->GetState())) {
        recorderLogin = recorder->GetLoginBlock();
    }

    std::vector<long long> stopped;
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
        std::map<long long, void*> keptWindows;
        std::map<long long, tagStreamOrigin> keptOrigins;
        // Looked up in a copy, so each handle's origin is read as it was when the sweep began.
        const std::map<long long, tagStreamOrigin> origins = m_oStreamOrigin;
        for (const auto& entry : m_oStreamMap) {
            const long long handle = entry.first;
            const auto origin = origins.find(handle);
            // A handle with no recorded origin is treated as a live stream without a login, and is
            // stopped.
            const int kind = origin != origins.end() ? origin->second.nKind : STREAM_LIVE;
            const std::shared_ptr<CLoginBlock> login =
                origin != origins.end() ? origin->second.pLogin : std::shared_ptr<CLoginBlock>();
            if (ClosedWithLogin(login)) {
                // The recorder's logout closed it with its login.
                stopped.push_back(handle);
                continue;
            }
            if (kind == STREAM_PLAYBACK) {
                int playType = 0;
                CPlayCtrl* playCtrl = CPlayManager::GetInstance()->GetPlayCtrl(handle);
                if (playCtrl != nullptr) {
                    playCtrl->GetPlayStatus(&playType);
                }
                // Example: a playback of play type 4 whose origin login is the very block the
                // online recorder still holds, and still logged in, is kept. The same playback
                // during destruction, or on an older block, is stopped.
                const bool keep = !destroying && playType == kPlayTypeRemoteRecord && login && login == recorderLogin &&
                                  login->IsLoggedIn() != 0;
                if (keep) {
                    keptWindows[handle] = entry.second;
                    keptOrigins[handle] = origin->second;
                    continue;
                }
                StopVodStream(handle, 0);
            } else {
                StopRealplay(handle, 0);
            }
            stopped.push_back(handle);
        }
        // Afterwards both maps hold only the kept playbacks.
        m_oStreamMap.swap(keptWindows);
        m_oStreamOrigin.swap(keptOrigins);
    }
    {
        std::lock_guard<std::mutex> lock(m_oLoginMutex);
        m_pLogin.reset();
        m_pLoginHandle = nullptr;
    }
    // Reported once the map is consistent and no lock is held: observers may call back.
    const long long reason = destroying ? kCameraDestroyed : DEV_STATE_OFFLINE;
    for (const long long handle : stopped) {
        CDevice::sm_oPlayerSubject.Notify(CEventBean(kEventStreamOff, handle, reason, -1, -1));
    }
    // Not-found here means the recorder was missing, which gets this far only during destruction.
    return parent ? 0 : kResultNotFound;
}

int CVodrelCamera::Check(void* handleBlock)
{
    if (handleBlock == nullptr) {
        VYM_ERROR("invalid param");
        return 0;
    }
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    if (!login) {
        VYM_ERROR("not login");
        return 0;
    }
    void* reported = nullptr;
    // The block starts with the pointer-sized SDK handle; memcpy reads it regardless of alignment.
    // Only a report carrying the current login's user handle belongs to this camera.
    std::memcpy(&reported, handleBlock, sizeof(reported));
    return reported == login->GetUserHandle() ? 1 : 0;
}

IPlayer* CVodrelCamera::GetPlayer()
{
    return CVodrelPlayer::GetInstance();
}

QString CVodrelCamera::GetRemoteUrl(int kind)
{
    CVodrelDevice* recorder = nullptr;
    const CRefAutoPtr<CDevice> parent = ParentRecorder(&recorder);
    if (!parent) {
        VYM_ERROR("device(id:%d) not found", GetParentId());
        return QString();
    }
    return parent->GetRemoteUrl(kind);
}

// ------------------------------------------------------------------ status and configuration

int CVodrelCamera::GetStatus(int command, void* buffer)
{
    if (buffer == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    int returned = 0;
    // The caller's buffer must hold kStatusBufferSize bytes, since that is the size the SDK is
    // told it may fill.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_GetDevConfig(BlockOf(login), CodeChannel(), command,
                                                                          buffer, kStatusBufferSize, &returned);
    if (result != 0) {
        VYM_ERROR("DT NVR/DVR VODRELSDK_GetDevCfg failed(errcode:%d)", result);
    }
    return result;
}

int CVodrelCamera::GetCapability(int type, CProperties& properties)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    std::vector<char> buffer(VODREL_CAPABILITY_LEN, '\0');
    int result = sdk->VODREL_GetDeviceCapability(BlockOf(login), type, buffer.data(), VODREL_CAPABILITY_LEN);
    // On buffer-too-small the call is retried once with a fresh zeroed buffer of the same size;
    // any second failure is returned as it stands.
    if (result == kResultBufferTooSmall) {
        std::vector<char>(VODREL_CAPABILITY_LEN, '\0').swap(buffer);
        result = sdk->VODREL_GetDeviceCapability(BlockOf(login), type, buffer.data(), VODREL_CAPABILITY_LEN);
    }
    if (result != 0) {
        VYM_ERROR("VODREL_GetCapability(type:%d) failed(retcode:%d)", type, result);
        return result;
    }
    // A Load answering 1 counts as success; any other answer becomes 1.
    return properties.Load(buffer.data(), VODREL_CAPABILITY_LEN) == 1 ? 0 : 1;
}

int CVodrelCamera::ReadStreamConfig(const std::shared_ptr<CLoginBlock>& login, int stream, void* config)
{
    tagVODRELStreamCfg* record = static_cast<tagVODRELStreamCfg*>(config);
    // config must point at a tagVODRELStreamCfg; the stream index is written into it before the
    // call because the SDK reads it from the record.
    record->nStreamIndex = stream;
    int returned = 0;
    return CVodrelSdkUtil::GetInstance()->VODREL_GetDevConfig(BlockOf(login), CodeChannel(), kCfgStream, record,
                                                              static_cast<int>(sizeof(*record)), &returned);
}

int CVodrelCamera::ConvertEncodeFormat(int sdkFormat)
{
    // Example: H.265 maps to 13, and any format not listed falls back to 7.
    switch (sdkFormat) {
        case VODREL_ENCODE_MJPEG:
            return 3;
        case VODREL_ENCODE_H264:
            return 6;
        case VODREL_ENCODE_H265:
            return 13;
        default:
            return 7;
    }
}

int CVodrelCamera::GetStreamInfo(unsigned int stream, CStreamBean& info)
{
    // Checked first, so neither the cache array nor the SDK is indexed past kStreamCount.
    if (stream >= static_cast<unsigned int>(kStreamCount)) {
        VYM_ERROR("GetStreamInfo failed, stream id invalid(%d).", static_cast<int>(stream));
        return 2;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
        if (m_bStreamInfoValid != 0) {
            info = m_oStreamInfo[stream];
            // The cache keeps the SDK's own format code, so the conversion happens on each read.
            info.m_nEncodeFormat = ConvertEncodeFormat(info.m_nEncodeFormat);
            return 0;
        }
    }
    tagVODRELStreamCfg config;
    std::memset(&config, 0, sizeof(config));
    // Without a valid cache one stream is read straight from the device; the cache is not filled,
    // and the pixel count is not set.
    const int result = ReadStreamConfig(ActiveLogin(), static_cast<int>(stream), &config);
    if (result != 0) {
        VYM_ERROR("DT NVR/DVR VODREL_GetDevConfig(VODREL_GET_CHL_STREAM_CFG) failed(errcode:%d)", result);
        return result;
    }
    info.m_nEncodeFormat = ConvertEncodeFormat(config.nEncodeFmt);
    info.m_nStreamValue = config.nFrameRate;
    info.m_nBitRate = config.nBitRate;
    return 0;
}

int CVodrelCamera::GetStreamInfo()
{
    int count = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
        count = ClampCount(m_nMaxStreamCount, kStreamCount);
    }
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    CStreamBean read[kStreamCount];
    tagVODRELStreamCfg config;
    std::memset(&config, 0, sizeof(config));
    int filled = 0;
    // Stops at the first failing read, and filled then counts the streams read: with 3 asked and
    // the second failing, only stream 0 is kept.
    for (; filled < count; ++filled) {
        const int result = ReadStreamConfig(login, filled, &config);
        if (result != 0) {
            VYM_ERROR("DT NVR/DVR VODRELSDK_GetDevCfg(VODRELSDK_VIDEO_STREAM_INFO) failed(errcode:%d)", result);
            break;
        }
        read[filled].m_nEncodeFormat = config.nEncodeFmt;
        read[filled].m_nStreamValue = config.nFrameRate;
        read[filled].m_nBitRate = config.nBitRate;
        read[filled].m_nPixels = config.nWidth * config.nHeight;
    }
    // The SDK reads run without the lock; their results are published under it in one step.
    std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
    for (int i = 0; i < filled; ++i) {
        m_oStreamInfo[i] = read[i];
    }
    m_nMaxStreamCount = filled;
    // The count shrinks to the streams read, and the cache counts as valid even when none was
    // read.
    m_bStreamInfoValid = 1;
    return 0;
}

int CVodrelCamera::GetVideoResolution(unsigned int stream, unsigned int* width, unsigned int* height)
{
    if (width == nullptr || height == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    tagVODRELStreamCfg config;
    std::memset(&config, 0, sizeof(config));
    const int result = ReadStreamConfig(ActiveLogin(), static_cast<int>(stream), &config);
    if (result != 0) {
        VYM_ERROR("DT NVR/DVR VODRELSDK_GetDevCfg(VODRELSDK_VIDEO_STREAM_INFO) failed(errcode:%d)", result);
    }
    *width = static_cast<unsigned int>(config.nWidth);
    *height = static_cast<unsigned int>(config.nHeight);
    return result;
}

int CVodrelCamera::GetTimeZone(int* /*zone*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::SetSysTime(int /*zone*/, const tagVyTime* /*time*/)
{
    CVodrelDevice* recorder = nullptr;
    const CRefAutoPtr<CDevice> parent = ParentRecorder(&recorder);
    if (recorder == nullptr) {
        VYM_ERROR("device(id:%d) not found", GetParentId());
        return kResultNotFound;
    }
    // Zone and time are never used: a recorder that follows NTP is left alone and 0 returned;
    // otherwise the recorder syncs its own clock.
    if (recorder->IsNTPOpen() != 0) {
        return 0;
    }
    const int result = recorder->SyncTime();
    if (result != 0) {
        VYM_ERROR("Set NVR time failed(err:%d)", result);
        return result;
    }
    return 0;
}

int CVodrelCamera::SetNtpServer(int /*enable*/, unsigned int /*address*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::ReadSwitchList(int command, std::list<CResourceBean>& list)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    const int channel = CodeChannel();
    std::vector<std::string> names;
    int returned = 0;
    int result = 0;
    if (command == kCfgSwitchOutList) {
        tagVODRELSwitchOutList outputs;
        std::memset(&outputs, 0, sizeof(outputs));
        result = sdk->VODREL_GetDevConfig(BlockOf(login), channel, command, &outputs, static_cast<int>(sizeof(outputs)),
                                          &returned);
        if (result != 0) {
            VYM_ERROR("NVR/DVR GetSwitchOutList failed(errcode:%d)", result);
            return result;
        }
        // The device's count is clamped so a bad value never reads past the entry array.
        const int count = ClampCount(outputs.nCount, VODREL_MAX_SWITCHES);
        for (int i = 0; i < count; ++i) {
            names.push_back(FieldText(outputs.stEntries[i].szName, sizeof(outputs.stEntries[i].szName)));
        }
    } else {
        tagVODRELSwitchInList inputs;
        std::memset(&inputs, 0, sizeof(inputs));
        result = sdk->VODREL_GetDevConfig(BlockOf(login), channel, command, &inputs, static_cast<int>(sizeof(inputs)),
                                          &returned);
        if (result != 0) {
            VYM_ERROR("NVR/DVR GetSwitchInList failed(errcode:%d)", result);
            return result;
        }
        const int count = ClampCount(inputs.nCount, VODREL_MAX_SWITCHES);
        for (int i = 0; i < count; ++i) {
            names.push_back(FieldText(inputs.stEntries[i].szName, sizeof(inputs.stEntries[i].szName)));
        }
    }
    // A recorder names the switches of a channel with that channel's prefix.
    const std::string prefix = "D" + std::to_string(channel) + "_";
    list.clear();
    int id = 0;
    for (const std::string& name : names) {
        if (name.find(prefix) != std::string::npos) {
            // Ids are numbered from 0 in the order the names are kept, not by their index on the
            // device.
            list.emplace_back(id++, name);
        }
    }
    return 0;
}

int CVodrelCamera::GetSwitchOutList(std::list<CResourceBean>& outputs)
{
    return ReadSwitchList(kCfgSwitchOutList, outputs);
}

int CVodrelCamera::GetSwitchInList(std::list<CResourceBean>& inputs)
{
    return ReadSwitchList(kCfgSwitchInList, inputs);
}

int CVodrelCamera::GetAlarmInputConfig(std::list<tagWux_AlarmInputParam>& /*inputs*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::SetAlarmInputConfig(tagWux_AlarmInputParam& /*input*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::GetMotionConfig(tagWUx_AlarmMotionCfg& config)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    int returned = 0;
    return CVodrelSdkUtil::GetInstance()->VODREL_GetDevConfig(BlockOf(login), CodeChannel(), kCfgGetMotion, &config,
                                                              tagWUx_AlarmMotionCfg::SIZE, &returned);
}

int CVodrelCamera::GetMotionActivity(int /*channel*/, tagWUx_MotionActivityInfo& /*activity*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::SetMotionConfig(tagWUx_AlarmMotionCfg& config)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    return CVodrelSdkUtil::GetInstance()->VODREL_SetDevConfig(BlockOf(login), CodeChannel(), kCfgSetMotion, &config,
                                                              tagWUx_AlarmMotionCfg::SIZE);
}

int CVodrelCamera::SetAllDayDefend()
{
    if (GetDevType() != kTypeAllDayDefend) {
        return 1;
    }
    // Allocated with nothrow; a failed allocation gives 5 and nothing is sent to the device.
    std::unique_ptr<tagVODRELPlanWeek> plan(new (std::nothrow) tagVODRELPlanWeek);
    if (!plan) {
        return 5;
    }
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    const tagVODRELWeekPlanEvent kind = VODREL_WEEKPLAN_DEFEND;
    std::memset(plan.get(), 0, sizeof(*plan));
    int result = sdk->VODREL_GetChnWeekPlan(BlockOf(login), 0, kind, plan.get());
    // On buffer-too-small the plan is zeroed and read once more.
    if (result == kResultBufferTooSmall) {
        std::memset(plan.get(), 0, sizeof(*plan));
        result = sdk->VODREL_GetChnWeekPlan(BlockOf(login), 0, kind, plan.get());
    }
    if (result != 0) {
        return result;
    }
    const auto setSection = [](tagVODRELPlanSection& section, const char* begin, const char* end) {
        std::memset(section.szBegin, 0, 16);
        std::memset(section.szEnd, 0, 16);
        qstrncpy(section.szBegin, begin, 16);
        qstrncpy(section.szEnd, end, 16);
    };
    // The plan read from the device is rewritten so each day has one section from 00:00:00 to
    // 23:59:59, and every other section gets 24:00:00 to 24:00:00.
    for (tagVODRELPlanDay& day : plan->stDays) {
        setSection(day.stSections[0], "00:00:00", "23:59:59");
        for (int i = 1; i < VODREL_DAY_SECTIONS; ++i) {
            setSection(day.stSections[i], "24:00:00", "24:00:00");
        }
    }
    // The plan is enabled before it is written; if enabling fails, the plan is not written.
    result = sdk->VODREL_SetChnWeekPlanStatus(BlockOf(login), 0, kind, 1);
    if (result != 0) {
        return result;
    }
    return sdk->VODREL_SetChnWeekPlan(BlockOf(login), 0, kind, plan.get());
}

int CVodrelCamera::ExportDiagnose(const char* /*folder*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::UpgradeSystem(const char* /*file*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::RebootSystem()
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_Reboot(BlockOf(login));
    if (result != 0) {
        VYM_ERROR("VodrelSDK_Restart camera(ID:%d) failed", GetDevId());
    }
    return result;
}

int CVodrelCamera::SendZoomArea(const CZoomAreaBean& area, bool zoomIn)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    if (!login) {
        return 1;
    }
    if (area.m_usWndWidth == 0 || area.m_usWndHeight == 0) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // Coordinates are scaled to 0 to 10000 of the window. Example: window 800×600, centre
    // (400,300), area 200×100 give left 3750, top 4166, right 6250 and bottom 5833.
    const int halfWidth = area.m_usWidth / 2;
    const int halfHeight = area.m_usHeight / 2;
    const auto scaleX = [&](int x) { return static_cast<int>(x * 10000.0 / area.m_usWndWidth); };
    const auto scaleY = [&](int y) { return static_cast<int>(y * 10000.0 / area.m_usWndHeight); };
    const int left = scaleX(area.m_usCenterX - halfWidth);
    const int top = scaleY(area.m_usCenterY - halfHeight);
    const int right = scaleX(area.m_usCenterX + halfWidth);
    const int bottom = scaleY(area.m_usCenterY + halfHeight);
    tagVODRELPtzOperateAreaInfo info;
    // Zooming out is the same rectangle drawn from its other corner.
    info.nBeginX = zoomIn ? left : right;
    info.nBeginY = zoomIn ? top : bottom;
    info.nEndX = zoomIn ? right : left;
    info.nEndY = zoomIn ? bottom : top;
    const int result =
        CVodrelSdkUtil::GetInstance()->VODREL_PTZSelZoomIn_Other(BlockOf(login), m_nChannel.load(), &info);
    return result == 0 ? 0 : 1;
}

int CVodrelCamera::AreaZoomIn(const CZoomAreaBean& area)
{
    return SendZoomArea(area, true);
}

int CVodrelCamera::AreaZoomOut(const CZoomAreaBean& area)
{
    return SendZoomArea(area, false);
}

int CVodrelCamera::SwitchOut(int /*reserved*/, std::string name)
{
    tagVODRELSwitchOutCmd command;
    std::memset(&command, 0, sizeof(command));
    // qstrncpy cuts a long name to fit and always terminates it.
    qstrncpy(command.szName, name.c_str(), sizeof(command.szName));
    command.nState = 0;
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_SetDevConfig(BlockOf(login), m_nChannel.load(),
                                                                          kCfgSwitchOut, &command, sizeof(command));
    if (result != 0) {
        VYM_ERROR("VODREL_SetDevConfig failed(errcode:%d)", result);
    }
    return result;
}

int CVodrelCamera::AttachIqDebugInfo(const char* /*file*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::SetOpticsZoom(int /*zoom*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::GetOpticsZoom(int* /*zoom*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::IsNeedChange(void* window, int stream)
{
    // -1 asks for a move whatever the pane now shows.
    if (stream == -1) {
        return 1;
    }
    int current = 0;
    // A pane whose current stream can't be read is not moved.
    if (SwitchStream(window, &current) != 0 || stream == current) {
        return 0;
    }
    return 1;
}

int CVodrelCamera::IsNTPOpen()
{
    std::vector<unsigned char> buffer(kStatusBufferSize, 0);
    if (GetStatus(kCfgNtp, buffer.data()) != 0) {
        return 0;
    }
    // A failed query counts as NTP off, the same as a first byte other than 1.
    return buffer[0] == 1 ? 1 : 0;
}

int CVodrelCamera::SyncTime()
{
    tagVyTime time;
    std::memset(&time, 0, sizeof(time));
    // The zeroed time is never read, because SetSysTime ignores its arguments and has the recorder
    // sync itself.
    return SetSysTime(0, &time);
}

int CVodrelCamera::IsNewGuardDevice()
{
    return kResultNotSupported;
}

int CVodrelCamera::GetPtzSupported() const
{
    return m_bPtzSupported;
}

void CVodrelCamera::SetSmartMode(int mode)
{
    m_nSmartMode = mode;
}

int CVodrelCamera::GetSmartMode() const
{
    return m_nSmartMode;
}

int CVodrelCamera::GetResolution(unsigned int code)
{
    static const int kPixels[] = {345600, 345600, 168960,  101376, 1228800, 25344,
                                  202752, 921600, 2073600, 786432, 2073600};
    // Codes beyond the table's eleven entries give 0.
    return code < sizeof(kPixels) / sizeof(kPixels[0]) ? kPixels[code] : 0;
}
