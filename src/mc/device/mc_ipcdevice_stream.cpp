// CVodrelCamera: stream addresses, live, playback and TV-wall streams, key frames, talk, traffic
// statistics, downloads, and the event and alarm reports of the channel.
#include "mc/device/mc_ipcdevice.h"

#include "common/api_log.h"
#include "common/common_servicehost.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_loginblock.h"
#include "mc/device/mc_vodreldevice.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_alarm.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "records/api_data_stream.h"
#include "util/api_util.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Returned by the stubs below without touching their outputs.
constexpr int kResultNotSupported = 4;
// Returned when a stream handle, the parent recorder or a stream address cannot be found.
constexpr int kResultNotFound = 8;
constexpr int kResultNoStreamUrl = 5023;
// Stream index ChangeStream restarts with; VodrelTransStreamIndex turns it into index 0 in the
// request.
constexpr int kAutoStream = 255;
// Largest number of bytes of a recording's file name copied into a playback request.
constexpr int kPlaybackNameLength = 259;
// Shown in OnEventReport's log in place of condition 1.
constexpr int kDeviceException = 5093;

// Turns a stream handle into a pointer only so it can be printed with %p; quintptr is Qt's
// unsigned integer of pointer width.
void* AsPointer(long long handle)
{
    return reinterpret_cast<void*>(static_cast<quintptr>(handle));
}

// One row of the camera's mapping of SDK alarm types.
struct tagAlarmMapping {
    // Compared with the incoming trap's type; the other two fields replace the trap's type and
    // level.
    int nSdkType;
    int nAlarmType;
    int nLevel;
};

// Searched front to back by OnAlarmReport, and the first row whose SDK type matches is used; types
// without a row are logged and dropped.
const tagAlarmMapping kAlarmMappings[] = {
    {1, 0x40001, 1},    {3, 0x40008, 1},    {4, 0x40003, 1},    {7, 0x40006, 1},    {100, 0x10004, 2},
    {101, 0x10005, 1},  {200, 0x80004, 4},  {201, 0x80004, 4},  {202, 0x80004, 4},  {203, 0x80004, 4},
    {204, 0x80004, 4},  {205, 0x80004, 4},  {503, 0x80002, 1},  {504, 0x80001, 1},  {505, 0x80003, 1},
    {1001, 0x40002, 4}, {1003, 0x40009, 4}, {1004, 0x40004, 4}, {1007, 0x40007, 4},
};

}  // namespace

// Only 0, 1 and 2 pass through; any other index, such as kAutoStream or -1, becomes 0.
int CVodrelCamera::VodrelTransStreamIndex(int stream)
{
    return (stream == 0 || stream == 1 || stream == 2) ? stream : 0;
}

int CVodrelCamera::TranslateStreamIndex(int stream)
{
    return VodrelTransStreamIndex(stream);
}

// Only mode 1 is kept; every other value gives 0.
int CVodrelCamera::ConvertFluencyMode(int mode)
{
    return mode == 1 ? 1 : 0;
}

// ------------------------------------------------------------------ the open stream map

void CVodrelCamera::AddStream(long long handle, void* window, int kind, const std::shared_ptr<CLoginBlock>& login)
{
    // The stream maps are shared by the live, playback and media calls and guarded by one
    // recursive mutex.
    std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
    // The first registration of a handle wins: a repeated handle keeps its original window and
    // login.
    if (m_oStreamMap.count(handle) != 0) {
        return;
    }
    // The window map and the origin map are written and erased together, keyed by the same handle.
    m_oStreamMap[handle] = window;
    m_oStreamOrigin[handle] = tagStreamOrigin{kind, login};
}

// Returns 1 if the handle is registered; the login is copied out only when an output pointer is
// given and an origin exists, otherwise it is left unchanged.
int CVodrelCamera::FindStream(long long handle, std::shared_ptr<CLoginBlock>* login)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
    if (m_oStreamMap.count(handle) == 0) {
        return 0;
    }
    const auto origin = m_oStreamOrigin.find(handle);
    if (login != nullptr && origin != m_oStreamOrigin.end()) {
        *login = origin->second.pLogin;
    }
    return 1;
}

int CVodrelCamera::IsStreamOpen(long long handle)
{
    std::shared_ptr<CLoginBlock> login;
    // A stream counts as open only if it is registered and its stored login has not been closed.
    return FindStream(handle, &login) != 0 && !ClosedWithLogin(login) ? 1 : 0;
}

void CVodrelCamera::EraseStream(long long handle)
{
    std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
    // Erasing an unknown handle does nothing.
    m_oStreamMap.erase(handle);
    m_oStreamOrigin.erase(handle);
}

// ------------------------------------------------------------------ addresses and live streams

std::string CVodrelCamera::GetStreamUrl(int stream, int /*protocol*/)
{
    {
        // Addresses are cached per stream index; protocol plays no part in the key or in the
        // query.
        std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
        const auto cached = m_oStreamUrlMap.find(stream);
        if (cached != m_oStreamUrlMap.end()) {
            return cached->second;
        }
    }
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    std::string url;
    // The device is asked without holding the mutex; a failure returns an empty string and caches
    // nothing, so the next call asks again.
    const int result =
        CVodrelSdkUtil::GetInstance()->VODREL_GetStreamUrl(BlockOf(login), m_nChannel.load(), stream, 0, url);
    if (result != 0) {
        VYM_ERROR("VODREL_GetStreamUrl failed(retcode:%d)", result);
        return std::string();
    }
    // Two first queries at once both ask the device; the first answer stored stays.
    std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
    return m_oStreamUrlMap.emplace(stream, url).first->second;
}

int CVodrelCamera::StartRealplay(int stream, int protocol, void* window, long long* handle)
{
    // Returns 2 when no handle output is given.
    if (handle == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    CVodrelDevice* recorder = nullptr;
    // Playing needs the parent recorder; without it the call returns kResultNotFound before any
    // SDK call.
    const CRefAutoPtr<CDevice> parent = ParentRecorder(&recorder);
    if (recorder == nullptr) {
        VYM_ERROR("device(id:%d) not found", GetParentId());
        return kResultNotFound;
    }
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    tagVODRELPriviewInfo request;
    std::memset(&request, 0, sizeof(request));
    request.nChannel = CodeChannel();
    // The request carries the translated index while the address is looked up with the raw one,
    // e.g. stream 255 reads cache entry 255 but plays index 0.
    request.nStreamIndex = VodrelTransStreamIndex(stream);
    request.nProtocol = protocol;
    request.hWnd = window;
    const std::string url = GetStreamUrl(stream, protocol);
    CVodrelSdkUtil* sdk = CVodrelSdkUtil::GetInstance();
    const int result = sdk->VODREL_RealPlayByUrl(BlockOf(login), url.c_str(), &request, nullptr, nullptr, handle);
    if (result != 0) {
        VYM_ERROR("VODREL_RealPlayByUrl fail(err:%d)", result);
        return result;
    }
    int mode = 0;
    VymServiceHost()->GetPriorityMode(mode);
    // Fluency follows the service host's priority mode, mapped by ConvertFluencyMode, and is set
    // only after playback has started.
    sdk->VODREL_SetPictureFluency(*handle, ConvertFluencyMode(mode));
    // The login is stored with the handle so a later stop can tell whether the recorder's logout
    // already closed this stream.
    AddStream(*handle, window, STREAM_LIVE, login);
    return 0;
}

int CVodrelCamera::StopRealplay(long long handle)
{
    return StopRealplay(handle, 1);
}

// erase 1 drops the handle from the maps after stopping; any other value keeps it registered.
int CVodrelCamera::StopRealplay(long long handle, int erase)
{
    VYM_DEBUG("xx devsdk StopRealPlay(%s), streamhandle:%p", GetDevCode().c_str(), AsPointer(handle));
    std::shared_ptr<CLoginBlock> login;
    // An unregistered handle is still passed to the SDK stop; only a registered one whose login
    // was closed skips it.
    if (FindStream(handle, &login) != 0 && ClosedWithLogin(login)) {
        // The recorder's logout closed the stream with its login: nothing left to stop.
        if (erase == 1) {
            EraseStream(handle);
        }
        return 0;
    }
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_StopRealPlay(handle);
    if (result != 0) {
        VYM_ERROR("VODREL_StopRealPlay fail(err:%d)", result);
        // On failure the entry stays registered.
        return result;
    }
    if (erase == 1) {
        EraseStream(handle);
    }
    return 0;
}

int CVodrelCamera::ChangeStream(long long* handle)
{
    if (handle == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    // Only the window is needed to restart; an unknown handle returns kResultNotFound before
    // anything is stopped.
    void* window = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(*m_pStreamMutex);
        const auto entry = m_oStreamMap.find(*handle);
        if (entry == m_oStreamMap.end()) {
            VYM_ERROR("find hWnd by StreamHandle[%p] failed", AsPointer(*handle));
            return kResultNotFound;
        }
        window = entry->second;
    }
    // Stopping erases the old handle; if stopping fails, the old stream stays as it was.
    int result = StopRealplay(*handle, 1);
    if (result != 0) {
        VYM_ERROR("CVodrelCamera::StopRealplay failed(errcode:%d)", result);
        return result;
    }
    const int protocol = CSysConfig::GetInstance()->GetSysConfigItem("VideoProto");
    // Restarts on the same window with kAutoStream and the configured protocol, writing the new
    // handle over the old one; if this fails, the old stream is already gone.
    result = StartRealplay(kAutoStream, protocol, window, handle);
    if (result != 0) {
        VYM_ERROR("CVodrelCamera::StartRealplay failed(errcode:%d)", result);
        return result;
    }
    return 0;
}

int CVodrelCamera::StartMediaStream(int stream, const char* /*address*/, unsigned short /*port*/, long long* handle,
                                    CTvwallMediaStream& media)
{
    // count stays 1 if GetMaxStreamCount does not write it; an index outside 0..count-1 falls back
    // to 0, e.g. with 2 streams index 3 becomes 0.
    unsigned int count = 1;
    GetMaxStreamCount(&count);
    if (stream < 0 || static_cast<unsigned int>(stream) >= count) {
        stream = 0;
    }
    media.m_nStreamKind = 1;
    // Only an address is prepared: no playback is started, nothing is added to the stream map, and
    // the address and port arguments are unused.
    media.m_strUrl = GetStreamUrl(stream, 1);
    if (media.m_strUrl.empty()) {
        return kResultNotFound;
    }
    CVodrelDevice* recorder = nullptr;
    const CRefAutoPtr<CDevice> parent = ParentRecorder(&recorder);
    if (recorder == nullptr) {
        return kResultNotFound;
    }
    // The decoder reads the credentials from the address text; it carries a secret and is never
    // logged.
    const CDeviceBean info = recorder->GetDevInfo();
    media.m_strUrl += " username=" + info.m_strUser + " password=" + info.m_strPswd;
    if (handle != nullptr) {
        *handle = 0;
    }
    return 0;
}

int CVodrelCamera::StopMediaStream(long long handle)
{
    return StopMediaStream(handle, 1);
}

int CVodrelCamera::StopMediaStream(long long handle, int erase)
{
    std::shared_ptr<CLoginBlock> login;
    // Unlike StopRealplay, an unregistered handle returns kResultNotFound without calling the SDK.
    if (FindStream(handle, &login) == 0) {
        return kResultNotFound;
    }
    if (!ClosedWithLogin(login)) {
        const int result = CVodrelSdkUtil::GetInstance()->VODREL_StopRealPlay(handle);
        if (result != 0) {
            VYM_ERROR("VodrelSDK_StopRealPlay failed(errcode:%d)", result);
            return result;
        }
    }
    if (erase == 1) {
        EraseStream(handle);
    }
    return 0;
}

// ------------------------------------------------------------------ playback

int CVodrelCamera::StartVodStream(const CRecordBean& record, unsigned int protocol, void* window, long long* handle)
{
    if (handle == nullptr) {
        VYM_ERROR("invalid param");
        return 2;
    }
    tagVODRELPlayBackInfo request;
    std::memset(&request, 0, sizeof(request));
    const std::string& name = record.m_oUrl.m_strFileName;
    // Names longer than kPlaybackNameLength bytes are cut, and the bytes after the copied name
    // stay zero from the memset.
    std::memcpy(request.szName, name.data(), std::min<size_t>(name.size(), kPlaybackNameLength));
    request.llBegin = record.m_nBeginTime;
    request.llEnd = record.m_nEndTime;
    request.nProtocol = static_cast<int>(protocol);
    request.hWnd = window;
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_PlayBackByName(BlockOf(login), &request, handle);
    VYM_DEBUG("Play Back: hWnd:%p start tm:%d, end tm:%d", window, record.m_nBeginTime, record.m_nEndTime);
    if (result != 0) {
        VYM_ERROR("VODREL_PlayBackByName failed(errcode:%d)", result);
        return result;
    }
    // Registered as playback with its login so StopVodStream can skip the SDK stop after the
    // recorder's logout.
    AddStream(*handle, window, STREAM_PLAYBACK, login);
    return 0;
}

int CVodrelCamera::StartVodStreamEx(const CRecordBean& /*record*/, const char* /*address*/, unsigned short /*port*/,
                                    long long* /*handle*/, CTvwallMediaStream& /*media*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::StartRecordStream(const CRecordBean& /*record*/, unsigned int /*protocol*/, void* /*window*/,
                                     long long* /*handle*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::StopVodStream(long long handle)
{
    return StopVodStream(handle, 1);
}

int CVodrelCamera::StopVodStream(long long handle, int erase)
{
    std::shared_ptr<CLoginBlock> login;
    if (FindStream(handle, &login) == 0) {
        return kResultNotFound;
    }
    // Same rules as StopMediaStream, except that playback is stopped instead of a live stream.
    if (!ClosedWithLogin(login)) {
        const int result = CVodrelSdkUtil::GetInstance()->VODREL_StopPlayBack(handle);
        if (result != 0) {
            VYM_ERROR("DT NVR/DVR(ID:%d) CloseVod failed(errcode:%d)", GetDevId(), result);
            return result;
        }
    }
    if (erase == 1) {
        EraseStream(handle);
    }
    return 0;
}

int CVodrelCamera::SearchRemoteRecord(int /*begin*/, int /*end*/, int /*type*/, int /*channel*/,
                                      unsigned int /*stream*/, std::list<CRecordBean>& /*records*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::StartDownload(int begin, int end, char* path)
{
    tagVODRELPlayBackInfo request;
    std::memset(&request, 0, sizeof(request));
    // Only the time range and protocol 1 are set; no file name is copied into the request.
    request.llBegin = begin;
    request.llEnd = end;
    request.nProtocol = 1;
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    // The caller gets no download handle; the transfer ends with the recorder's login. Recordings
    // of a channel are downloaded through the recorder.
    long long download = 0;
    const int result =
        CVodrelSdkUtil::GetInstance()->VODREL_GetFileByName(BlockOf(login), &request, path, 0, &download);
    if (result != 0) {
        VYM_DEBUG("VodrelSdkUtil::VODREL_GetFileByName Failed(retcode:%d) in CVodrelDevice::StartDownload", result);
        return result;
    }
    return 0;
}

// ------------------------------------------------------------------ key frames, talk and statistics

void CVodrelCamera::MakeKeyFrame(int stream)
{
    // Uses the translated index, so an unknown index asks for a key frame on stream 0; failures
    // are only warned about because the method returns nothing.
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_MakeKeyFrame(BlockOf(login), m_nChannel.load(),
                                                                          VodrelTransStreamIndex(stream));
    if (result != 0) {
        VYM_WARN("VODREL_MakeKeyFrame fail(err:%d)", result);
    }
}

int CVodrelCamera::StartVoiceTalk(int /*channel*/, long long* handle)
{
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    if (!login) {
        VYM_ERROR("OnvifLoginInfo is null, not supported");
        return 1;
    }
    // The channel argument is ignored: the channel is parsed from the camera code with atol, which
    // gives 0 for text that does not start with a number.
    const int channel = static_cast<int>(std::atol(CDevice::GetCamCode(GetDevCode())));
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_StartVoiceCom(BlockOf(login), channel, handle);
    if (result != 0) {
        VYM_ERROR("VODREL_StartVoiceCom failed(retcode: %d)", result);
        return result;
    }
    return 0;
}

int CVodrelCamera::StopVoiceTalk(long long handle)
{
    // The handle goes straight to the SDK; talk handles are not kept in the stream map.
    const int result = CVodrelSdkUtil::GetInstance()->VODREL_StopVoiceCom(handle);
    if (result != 0) {
        VYM_ERROR("VODREL_StopVoiceCom failed(retcode: %d)", result);
        return result;
    }
    return 0;
}

int CVodrelCamera::StartVoiceBroadcast(int /*channel*/, long long* /*handle*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::StopVoiceBroadcast(long long /*handle*/)
{
    return kResultNotSupported;
}

int CVodrelCamera::GetTrafficStatistic(CTrafficStatisticsCond condition, CTrafficStatisticsData& data)
{
    tagVODRELTrafficStatisticsCond request;
    std::memset(&request, 0, sizeof(request));
    request.nChannel = m_nChannel.load();
    // The condition's m_nParam1 and m_nParam2 become stream type and unit.
    request.nStreamType = condition.m_nParam1;
    request.nUnit = condition.m_nParam2;
    request.llBegin = condition.m_nBeginTime;
    request.llEnd = condition.m_nEndTime;
    tagVODRELTrafficStatisticsData result;
    std::memset(&result, 0, sizeof(result));
    const std::shared_ptr<CLoginBlock> login = ActiveLogin();
    const int code = CVodrelSdkUtil::GetInstance()->VODREL_GetTrafficStatistic(BlockOf(login), &request, &result);
    if (code != 0) {
        VYM_ERROR("VODREL_GetTrafficStatistic fail(err:%d)", code);
        // Any SDK failure is reported as 1 rather than the SDK code, and data is left unwritten.
        return 1;
    }
    // The count is the device's: SetSeries keeps it within the 31 entries of both records.
    data.SetSeries(result.nCount, result.nMainKBytes, result.nSubKBytes);
    return 0;
}

int CVodrelCamera::AlarmStore(int /*duration*/)
{
    return kResultNotSupported;
}

// ------------------------------------------------------------------ reports

int CVodrelCamera::OnAlarmReport(const CAlarmTrapBean& trap)
{
    VYM_INFO("CVodrelCamera::OnAlarmReport alarm type:%d", trap.m_nAlarmType);
    const tagAlarmMapping* mapping = nullptr;
    for (const tagAlarmMapping& row : kAlarmMappings) {
        if (row.nSdkType == trap.m_nAlarmType) {
            mapping = &row;
            break;
        }
    }
    // An unmapped type is not an error: it is logged and 0 is returned without raising an alarm.
    if (mapping == nullptr) {
        VYM_WARN("DT NVR/DVR Camera report alarm type=%ld, but not handle", static_cast<long>(trap.m_nAlarmType));
        return 0;
    }
    // The copy keeps every other field of the incoming trap; type, level, source and device id are
    // replaced, e.g. type 100 leaves as 0x10004 with level 2.
    CAlarmTrapBean alarm(trap);
    alarm.m_nAlarmType = mapping->nAlarmType;
    alarm.m_nAlarmLevel = mapping->nLevel;
    alarm.m_strSource = GetName();
    alarm.m_nDevId = GetDevId();
    CDevice::HandleAlarm(alarm);
    return 0;
}

int CVodrelCamera::OnEventReport(int type, void* report)
{
    // Only reports of type 0 are read; others return 0 without asking for a new login.
    if (type != 0) {
        return 0;
    }
    if (report == nullptr) {
        VYM_ERROR("invalid param");
        return 0;
    }
    const CEventBean& event = *static_cast<const CEventBean*>(report);
    // The condition is the event's first parameter narrowed to int.
    const int condition = static_cast<int>(event.m_llParam1);
    // Only the recorder's channel exceptions online and offline are alarms of the camera; recorder
    // states and the other exceptions only call for a new login.
    if (condition == CVodrelDevice::kSdkOnline || condition == CVodrelDevice::kSdkOffline) {
        CAlarmTrapBean trap;
        trap.m_llStreamHandle = 0;
        trap.m_nDevId = GetDevId();
        trap.m_nAlarmType = condition;
        // OnAlarmReport replaces this level and the type from kAlarmMappings if the condition has
        // a row there, and drops the trap otherwise.
        trap.m_nAlarmLevel = -1;
        trap.m_strSource = GetName();
        trap.m_strTime = CCommonUtil::GetSystemTimeString(0);
        trap.m_strInputName.clear();
        OnAlarmReport(trap);
    } else {
        // For condition 1 the log shows kDeviceException instead of the condition.
        VYM_INFO("camera(id:%d) report(%d) calls for a new login", GetDevId(),
                 condition == 1 ? kDeviceException : condition);
    }
    // Called on the main thread too: the new login must not hold it up.
    RequestReLogin();
    return 0;
}
