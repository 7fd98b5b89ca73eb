/*
 * Wraps a video device SDK (the global VODREL_* functions) behind a singleton whose methods turn
 * SDK results into this program's error codes. InitInstance sets the SDK log path, initializes the
 * SDK, and registers the exception trampoline. ExitInstance cleans the SDK up and deletes the
 * singleton. A device login returns a heap block holding the SDK user handle and the channel
 * count, and every device method unwraps that block. Stream, find, download, talk and file handles
 * are 64-bit values where 0 means failure. Each SDK call returns kSdkOk on success; otherwise
 * LastError reads the SDK's last error and ConvertErrCode maps it.
 */
#include "mc/device/mc_vodrelsdkutil.h"

#include "common/api_log.h"
#include "common/common_charset.h"
#include "common/common_singleton.h"
#include "util/api_util.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Handler that the exception trampoline forwards to; it is atomic so a handler can be swapped
// while SDK threads are delivering events.
std::atomic<VODREL_ExceptionCallBack> gfnVodrelExceptionMessCallback{nullptr};
// Handler that the alarm trampoline forwards to, under the same rules as the exception handler
// above.
std::atomic<VODREL_AlarmCallBack> gfnVodrelAlarmMessCallBack{nullptr};

// C-linkage entry point handed to the SDK as its exception callback. It loads the current handler
// with acquire ordering and passes every argument through unchanged, including the user data that
// InitInstance and FinishLogin register as this object. If no handler is stored, the event is
// dropped.
extern "C" void VodrelExceptionMessCallBack(void* loginHandle, int type, void* exceptionHandle, void* userData)
{
    VODREL_ExceptionCallBack handler = gfnVodrelExceptionMessCallback.load(std::memory_order_acquire);
    if (handler != nullptr) {
        handler(loginHandle, type, exceptionHandle, userData);
    }
}

// C-linkage entry point handed to the SDK per login as its alarm callback. The alarm info struct
// arrives by value and is forwarded the same way; with no handler stored, the alarm is ignored.
extern "C" void VodrelAlarmMessCallBack(void* loginHandle, int channel, tagVODRELAlarmInfo info, void* buffer,
                                        int bufferLength, void* userData)
{
    VODREL_AlarmCallBack handler = gfnVodrelAlarmMessCallBack.load(std::memory_order_acquire);
    if (handler != nullptr) {
        handler(loginHandle, channel, info, buffer, bufferLength, userData);
    }
}

// Singleton pointer shared by GetInstance and ExitInstance; both coordinate through
// sm_oInstanceMutex.
std::atomic<CVodrelSdkUtil*> CVodrelSdkUtil::sm_pInstance{nullptr};
std::mutex CVodrelSdkUtil::sm_oInstanceMutex;

namespace {

// Value the SDK's int-returning calls give on success; any other value sends the method to its
// error path.
constexpr int kSdkOk = 1;
// Size of the log folder buffer in InitInstance, including its terminating null.
constexpr int kLogPathBytes = 260;
// Config command for which VODREL_GetDevConfig accepts an empty preset list as success.
constexpr int kConfigPtzPresets = 130;

// Precondition: loginHandle must be a block built by FinishLogin. Callers check it for null first,
// because the block is dereferenced here.
void* UserHandleOf(const void* loginHandle)
{
    return static_cast<const tagVodrelLoginBlock*>(loginHandle)->pUserHandle;
}

// Reads the first pointer-sized field of a cloud record. The record must therefore begin with the
// handle returned by VODREL_LoginCloud.
void* CloudHandleOf(const void* cloudRecord)
{
    return *static_cast<void* const*>(cloudRecord);
}

// Widens a 64-bit SDK handle into a pointer; it is used only so handles can be logged with %p.
void* AsPointer(long long handle)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(handle));
}

}  // namespace

// Used at the top of a method: when the condition fails, it logs and returns 2 before any SDK
// call. The caller's output parameters are then left untouched.
#define VREL_CHECK_PARAM(cond)          \
    do {                                \
        if (!(cond)) {                  \
            VYM_ERROR("invalid param"); \
            return 2;                   \
        }                               \
    } while (0)

// Builds the instance through CreateOnce, using the same atomic pointer and mutex that
// ExitInstance locks when it destroys the instance.
CVodrelSdkUtil* CVodrelSdkUtil::GetInstance()
{
    return CreateOnce(sm_pInstance, sm_oInstanceMutex, [] { return new CVodrelSdkUtil(); });
}

// The log path is set before VODREL_Init, and a failure of either step aborts with the converted
// SDK error. A failed callback registration or timeout setting only logs a warning, so the method
// still returns 0 in those cases.
int CVodrelSdkUtil::InitInstance()
{
    char folder[kLogPathBytes];
    std::memset(folder, 0, sizeof(folder));
    const std::string path = CCommonUtil::GetModulePath() + "log/";
    // The buffer was zeroed and at most 259 bytes are copied, so a longer module path is cut off
    // but still null-terminated.
    std::strncpy(folder, path.c_str(), sizeof(folder) - 1);

    if (::VODREL_SetLogPath(folder) != kSdkOk) {
        return LastError();
    }
    if (::VODREL_Init() != kSdkOk) {
        return LastError();
    }
    // Registered again in FinishLogin after each device login, and registering here too does not
    // stop initialization if it fails.
    if (::VODREL_SetExceptionCallBack(VodrelExceptionMessCallBack, this) == 0) {
        VYM_WARN("SetExceptionCallBack failed(err:%d)", ::VODREL_GetLastError());
    }
    // The struct is zeroed first so that any field not set below is sent to the SDK as 0.
    tagVODRELRevTimeOut timeOut;
    std::memset(&timeOut, 0, sizeof(timeOut));
    timeOut.nRecvTimeOut = 5;
    timeOut.nPlayTimeOut = 30;
    if (::VODREL_SetRevTimeOut(&timeOut) != kSdkOk) {
        VYM_WARN("VODREL_SetRevTimeOut fail(err:%d)", LastError());
    }
    return 0;
}

// The SDK is cleaned up before the singleton is released. The pointer is swapped to null under the
// instance mutex and then deleted, so this object must not be used after this call returns.
void CVodrelSdkUtil::ExitInstance()
{
    if (::VODREL_Cleanup() != kSdkOk) {
        VYM_ERROR("vodrel sdk clean fail(err:%d)", LastError());
    }
    std::scoped_lock lock(sm_oInstanceMutex);
    CVodrelSdkUtil* instance = sm_pInstance.exchange(nullptr, std::memory_order_acq_rel);
    delete instance;
}

// Maps an SDK error to this program's error code. A nonzero mode first redirects network and
// credential errors to their own codes. For example, VODREL_ERR_NO_SUCH_USER gives 5092 with mode
// 1, but 5012 with mode 0. Several SDK errors share one result: both not-supported errors give 4,
// and both out-of-memory errors give 5.
int CVodrelSdkUtil::ConvertErrCode(int sdkError, int mode) const
{
    if (sdkError != 0) {
        VYM_DEBUG("call vodrel sdk fail(err:%d)", sdkError);
    }
    // These overrides run before the switch, so with a nonzero mode the switch's entries for these
    // three errors are never reached.
    if (mode != 0) {
        if (sdkError == VODREL_ERR_NETWORK) {
            return 5093;
        }
        if (sdkError == VODREL_ERR_WRONG_PASSWORD || sdkError == VODREL_ERR_NO_SUCH_USER) {
            return 5092;
        }
    }
    switch (sdkError) {
        case VODREL_ERR_NETWORK:
        case VODREL_ERR_PARAMETER:
            return 5000;
        case VODREL_ERR_NO_MEMORY:
            return 5;
        case VODREL_ERR_NOT_SUPPORTED:
            return 4;
        case VODREL_ERR_NOT_INITIALIZED:
            return 5015;
        case VODREL_ERR_ALREADY_INITIALIZED:
            return 5016;
        case VODREL_ERR_TIMEOUT:
            return 5023;
        case VODREL_ERR_USERS_FULL:
            return 5011;
        case VODREL_ERR_THREAD:
            return 5018;
        case VODREL_ERR_BUFFER_TOO_SMALL:
            return 5019;
        case VODREL_ERR_PASSWORD:
            return 5013;
        case VODREL_ERR_NOT_SUPPORTED_2:
            return 4;
        case VODREL_ERR_WRONG_PASSWORD:
            return 5013;
        case VODREL_ERR_MAX_LOGINS:
            return 5011;
        case VODREL_ERR_NO_SUCH_USER:
            return 5012;
        case VODREL_ERR_NO_PERMISSION:
            return 5070;
        case VODREL_ERR_USER_LIMIT:
            return 5071;
        case VODREL_ERR_USER_EXISTS:
            return 5072;
        case VODREL_ERR_PASSWORD_CHANGED:
            return 5005;
        case VODREL_ERR_PRESET:
            return 5066;
        case VODREL_ERR_PRESET_QUERY:
            return 5067;
        case VODREL_ERR_PTZ:
            return 5069;
        case VODREL_ERR_CRUISE_IN_USE:
            return 5037;
        case VODREL_ERR_SERIAL_MODE:
            return 5038;
        case VODREL_ERR_CRUISE_NOT_EXIST:
            return 5040;
        case VODREL_ERR_CRUISE_FULL:
            return 5041;
        case VODREL_ERR_STREAM_FULL:
            return 5001;
        case VODREL_ERR_STREAM_TERMINATED:
            return 5003;
        case VODREL_ERR_STREAM_NOT_EXIST:
            return 5004;
        case VODREL_ERR_FILE_STATUS:
            return 5008;
        case VODREL_ERR_FILE_NOT_EXIST:
            return 5009;
        case VODREL_ERR_NO_MEMORY_2:
            return 5;
        case VODREL_ERR_LIVE_ESTABLISHED:
            return 5063;
        case VODREL_ERR_STREAM_NOT_READY:
            return 5064;
        case VODREL_ERR_LIVE_OCCUPIED:
            return 5065;
        // Any SDK error not listed above, including values the SDK may add, collapses to 1.
        default:
            return 1;
    }
}

// Must be called right after the failing SDK call, before any other SDK call, because it reads the
// SDK's last error. It always maps with mode 0.
int CVodrelSdkUtil::LastError() const
{
    return ConvertErrCode(::VODREL_GetLastError(), 0);
}

// ------------------------------------------------------------------ logins and channels

int CVodrelSdkUtil::FinishLogin(void* userHandle, const tagVODRELDeviceInfo& info, void** loginHandle)
{
    // Takes over responsibility for userHandle: on every failure path the SDK session is logged
    // out, so no session is left open. The block comes from calloc, so fields not set below are
    // zero, and VODREL_Logout later releases it with free.
    auto* block = static_cast<tagVodrelLoginBlock*>(std::calloc(1, sizeof(tagVodrelLoginBlock)));
    if (block == nullptr) {
        ::VODREL_Logout(userHandle);
        VYM_ERROR("malloc fail");
        return 5;
    }
    // The alarm callback is required: if it cannot be set, the login is undone, the block is
    // freed, and 5000 is returned.
    if (::VODREL_SetAlarmCallBack(userHandle, VodrelAlarmMessCallBack, this, 0) == 0) {
        VYM_WARN("SetAlarmCallBack failed(err:%d)", ::VODREL_GetLastError());
        ::VODREL_Logout(userHandle);
        std::free(block);
        return 5000;
    }
    // Unlike the alarm callback, a failure here is only logged and the login still succeeds.
    if (::VODREL_SetExceptionCallBack(VodrelExceptionMessCallBack, this) == 0) {
        VYM_WARN("SetExceptionCallBack failed(err:%d)", ::VODREL_GetLastError());
    }
    ::VODREL_SetConnectTime(10, 3);

    // The block is filled and published only after every check has passed, so on failure
    // *loginHandle is never written.
    block->pUserHandle = userHandle;
    block->nChannelCount = info.nChannelCount;
    *loginHandle = block;
    return 0;
}

// Returns 0 and a login block in *loginHandle, or an error code. A failed SDK login is converted
// through LastError; failures after that come from FinishLogin.
int CVodrelSdkUtil::VODREL_Login(const char* user, const char* password, const char* address, int port,
                                 void** loginHandle, int* devType)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    // Only the low 16 bits of the port are kept, and 0 selects port 80. For example, 65616 &
    // 0xFFFF is 80, and 65536 masks to 0, which also becomes 80.
    unsigned short sdkPort = static_cast<unsigned short>(port & 0xFFFF);
    if (sdkPort == 0) {
        sdkPort = 80;
    }
    tagVODRELDeviceInfo info;
    std::memset(&info, 0, sizeof(info));
    // The SDK fills info with the device's details; the channel count and device kind are read
    // from it below.
    void* userHandle = ::VODREL_Login_All(address, sdkPort, user, password, &info);
    if (userHandle == nullptr) {
        return LastError();
    }
    const int result = FinishLogin(userHandle, info, loginHandle);
    // devType is optional and is written only when the whole login succeeded.
    if (result == 0 && devType != nullptr) {
        *devType = info.nDevKind;
    }
    return result;
}

// Like VODREL_Login, but the session is opened through a cloud handle, and the full device info
// can be copied out.
int CVodrelSdkUtil::VODREL_LoginCloudDev(void* cloudHandle, const tagVodRELCloudDevLogin* request, void** loginHandle,
                                         tagVODRELDeviceInfo* info)
{
    VREL_CHECK_PARAM(cloudHandle != nullptr && loginHandle != nullptr);
    tagVODRELDeviceInfo devInfo;
    std::memset(&devInfo, 0, sizeof(devInfo));
    void* userHandle = ::VODREL_LoginByDynamic(cloudHandle, request, &devInfo);
    if (userHandle == nullptr) {
        return LastError();
    }
    const int result = FinishLogin(userHandle, devInfo, loginHandle);
    if (result == 0 && info != nullptr) {
        // The caller's info is filled only on success; on failure it is left untouched.
        std::memcpy(info, &devInfo, sizeof(devInfo));
    }
    return result;
}

// Both the block and its user handle must be non-null. The block is freed whether or not the SDK
// logout succeeds, so the handle is invalid after any call that passes the check.
int CVodrelSdkUtil::VODREL_Logout(void* loginHandle)
{
    VREL_CHECK_PARAM(loginHandle != nullptr && UserHandleOf(loginHandle) != nullptr);
    void* userHandle = UserHandleOf(loginHandle);
    VYM_DEBUG("Call ::VODREL_Logout [login handle:%p]", userHandle);
    int result = 0;
    if (::VODREL_Logout(userHandle) == kSdkOk) {
        VYM_DEBUG("::VODREL_Logout Succeed.");
    } else {
        VYM_DEBUG("::VODREL_Logout Failed!");
        result = LastError();
    }
    std::free(loginHandle);
    return result;
}

// Answers from the channel count cached at login, without contacting the device.
int CVodrelSdkUtil::VODREL_QueryChannelNum(void* loginHandle, int* count)
{
    VREL_CHECK_PARAM(loginHandle != nullptr && count != nullptr && UserHandleOf(loginHandle) != nullptr);
    *count = static_cast<const tagVodrelLoginBlock*>(loginHandle)->nChannelCount;
    return 0;
}

// count and channels go straight to the SDK without a null check here, so the buffer size contract
// is the SDK's.
int CVodrelSdkUtil::VODREL_QueryVideoChlDetailList(void* loginHandle, int* count, tagVODRELVideoChlDetailInfo* channels)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    if (::VODREL_QueryVideoChlDetailList(UserHandleOf(loginHandle), count, channels) != kSdkOk) {
        return LastError();
    }
    return 0;
}

// Alias kept for callers that use this name; the behavior is identical.
int CVodrelSdkUtil::QueryCameraList(void* loginHandle, int* count, tagVODRELVideoChlDetailInfo* channels)
{
    return VODREL_QueryVideoChlDetailList(loginHandle, count, channels);
}

// Not supported by this SDK wrapper; it always returns 4, the same code ConvertErrCode gives for
// not-supported errors.
int CVodrelSdkUtil::VODREL_BindNotify(void* /*context*/)
{
    return 4;
}

int CVodrelSdkUtil::VODREL_UnbindNotify(void* /*context*/)
{
    return 4;
}

int CVodrelSdkUtil::VODREL_Reboot(void* loginHandle)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    if (::VODREL_Reboot(UserHandleOf(loginHandle)) != kSdkOk) {
        return LastError();
    }
    return 0;
}

// ------------------------------------------------------------------ live streams

int CVodrelSdkUtil::VODREL_GetStreamUrl(void* loginHandle, int channel, int streamIndex, int /*reserved*/,
                                        std::string& url)
{
    // The URL is written even when the call fails; the buffer starts zeroed, so anything the SDK
    // did not fill becomes an empty string.
    VREL_CHECK_PARAM(loginHandle != nullptr);
    char buffer[VODREL_URL_LEN];
    std::memset(buffer, 0, sizeof(buffer));
    const int ok = ::VODREL_GetStreamUrl(UserHandleOf(loginHandle), channel, streamIndex, buffer);
    // The SDK error is read at once, before the string work below, so that it still belongs to the
    // failed call.
    const int error = ok == kSdkOk ? 0 : ::VODREL_GetLastError();
    // The SDK may fill the buffer up to its end; the text never runs past it.
    url.assign(buffer, ::strnlen(buffer, sizeof(buffer)));
    if (ok != kSdkOk) {
        return ConvertErrCode(error, 0);
    }
    return 0;
}

// On failure *streamHandle is left at 0, the SDK's failure value. On success it holds the handle
// that VODREL_StopRealPlay later takes.
int CVodrelSdkUtil::VODREL_RealPlayByUrl(void* loginHandle, const char* url, const tagVODRELPriviewInfo* request,
                                         VODREL_RealDataCallBack callback, void* userData, long long* streamHandle)
{
    VREL_CHECK_PARAM(loginHandle != nullptr && streamHandle != nullptr);
    VYM_DEBUG("Call ::VODREL_RealPlayByUrl");
    *streamHandle = ::VODREL_RealPlayByUrl(UserHandleOf(loginHandle), url, request, callback, userData);
    // A zero handle is the only failure signal, so the last error is read immediately.
    if (*streamHandle == 0) {
        const int error = ::VODREL_GetLastError();
        VYM_DEBUG("::VODREL_RealPlayByUrl(error:%d)", error);
        return ConvertErrCode(error, 0);
    }
    VYM_DEBUG("::VODREL_RealPlayByUrl Succeed [stream handle:%p]", AsPointer(*streamHandle));
    return 0;
}

// Same contract as VODREL_RealPlayByUrl, except the source is chosen by the preview request
// instead of a URL.
int CVodrelSdkUtil::VODREL_RealPlay(void* loginHandle, const tagVODRELPriviewInfo* request,
                                    VODREL_RealDataCallBack callback, void* userData, long long* streamHandle)
{
    VREL_CHECK_PARAM(loginHandle != nullptr && streamHandle != nullptr);
    VYM_DEBUG("Call ::VODREL_RealPlay");
    *streamHandle = ::VODREL_RealPlay(UserHandleOf(loginHandle), request, callback, userData);
    if (*streamHandle == 0) {
        const int error = ::VODREL_GetLastError();
        VYM_DEBUG("::VODREL_RealPlay(error:%d)", error);
        return ConvertErrCode(error, 0);
    }
    VYM_DEBUG("::VODREL_RealPlay Succeed [stream handle:%p]", AsPointer(*streamHandle));
    return 0;
}

// Works on a live stream handle; unlike the login-based methods, the handle is not checked here.
int CVodrelSdkUtil::VODREL_SetPictureFluency(long long streamHandle, int fluency)
{
    VYM_DEBUG("Call ::VODREL_SetPictureFluency [stream handle:%lld]", streamHandle);
    if (::VODREL_SetPictureFluency(streamHandle, fluency) != kSdkOk) {
        const int error = ::VODREL_GetLastError();
        VYM_DEBUG("::VODREL_SetPictureFluency(error:%d)", error);
        return ConvertErrCode(error, 0);
    }
    return 0;
}

// Ends a stream started by VODREL_RealPlay or VODREL_RealPlayByUrl. The handle is passed through
// unchecked.
int CVodrelSdkUtil::VODREL_StopRealPlay(long long streamHandle)
{
    VYM_DEBUG("Call ::VODREL_StopRealPlay [stream handle:%p]", AsPointer(streamHandle));
    if (::VODREL_StopRealPlay(streamHandle) != kSdkOk) {
        const int error = ::VODREL_GetLastError();
        VYM_DEBUG("::VODREL_StopRealPlay(error:%d)", error);
        return ConvertErrCode(error, 0);
    }
    VYM_DEBUG("::VODREL_StopRealPlay Succeed!");
    return 0;
}

int CVodrelSdkUtil::VODREL_MakeKeyFrame(void* loginHandle, int channel, int streamIndex)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    if (::VODREL_MakeKeyFrame(UserHandleOf(loginHandle), channel, streamIndex) != kSdkOk) {
        return LastError();
    }
    return 0;
}

// Always returns 4 without calling the SDK, like the notify stubs.
int CVodrelSdkUtil::VODREL_StopMediaStream(void* /*context*/, long long /*streamHandle*/)
{
    return 4;
}

// ------------------------------------------------------------------ stream statistics

int CVodrelSdkUtil::VODREL_GetLostPacketRate(long long streamHandle, unsigned int* received, unsigned int* lost)
{
    // This and the following stream queries pass their output pointers straight to the SDK. They
    // return 0 on success or the converted last error.
    return ::VODREL_GetLostPacketRate(streamHandle, received, lost) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetBitRate(long long streamHandle, int* bitsPerSecond)
{
    return ::VODREL_GetBitRate(streamHandle, bitsPerSecond) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetFrameRate(long long streamHandle, int* framesPerSecond)
{
    return ::VODREL_GetFrameRate(streamHandle, framesPerSecond) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_ResetLostPacketRate(long long streamHandle)
{
    return ::VODREL_ResetLostPacketRate(streamHandle) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetVideoEncodeFmt(long long streamHandle, int* format)
{
    return ::VODREL_GetVideoEncodeFmt(streamHandle, format) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetResolution(long long streamHandle, int* width, int* height)
{
    return ::VODREL_GetResolution(streamHandle, width, height) == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ saving, snapshots and display

int CVodrelSdkUtil::VODREL_SaveRealData(long long streamHandle, const char* path, int mediaFormat)
{
    // The caller's format code is converted first, so an unrecognized value still records, as TS,
    // after a logged warning.
    const int format = ConvtMediaFormatMurvToVodrel(mediaFormat);
    return ::VODREL_SaveRealData(streamHandle, path, format) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_StopSaveRealData(long long streamHandle)
{
    return ::VODREL_StopSaveRealData(streamHandle) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_CapturePicture(long long streamHandle, const char* path, unsigned int pictureFormat)
{
    return ::VODREL_CapturePicture(streamHandle, path, pictureFormat) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_SetDigitalZoom(long long streamHandle, void* window, const tagVODRELRect* rect)
{
    return ::VODREL_SetDigitalZoom(streamHandle, window, rect) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_SetRenderScale(long long streamHandle, unsigned int scale)
{
    // Only 0 and 1 reach the SDK unchanged; any other scale is sent as 0.
    const int sdkScale = ConvtRenderScaleMurvToVodrel(scale);
    return ::VODREL_SetRenderScale(streamHandle, sdkScale) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_SetPlayDisplayCB(long long streamHandle, VODREL_DisplayCallBack callback, void* userData)
{
    return ::VODREL_SetPlayDisplayCB(streamHandle, callback, userData) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_SetPlayDecodeVideoCB(long long streamHandle, VODREL_DecodeVideoCallBack callback,
                                                int pixelFormat, void* userData)
{
    return ::VODREL_SetPlayDecodeVideoCB(streamHandle, callback, pixelFormat, userData) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_SetIVAEnable(long long streamHandle, int enable)
{
    return ::VODREL_SetIVAEnable(streamHandle, enable) == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ sound, talk and microphone

int CVodrelSdkUtil::VODREL_OpenSound(long long streamHandle)
{
    // Sound and volume calls act on a live stream handle and pass it through unchecked.
    return ::VODREL_OpenSound(streamHandle) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_CloseSound(long long streamHandle)
{
    return ::VODREL_CloseSound(streamHandle) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_SoundVolumeControl(long long streamHandle, unsigned int volume)
{
    return ::VODREL_SoundVolumeControl(streamHandle, volume) == kSdkOk ? 0 : LastError();
}

// The handle is written only on success, unlike the find and play methods that store 0 on failure.
// Both SDK callback arguments are null, so this wrapper registers no talk data callback.
int CVodrelSdkUtil::VODREL_StartVoiceCom(void* loginHandle, int channel, long long* talkHandle)
{
    VREL_CHECK_PARAM(loginHandle != nullptr && talkHandle != nullptr);
    const long long handle = ::VODREL_StartVoiceCom(UserHandleOf(loginHandle), channel, nullptr, nullptr);
    if (handle == 0) {
        return LastError();
    }
    *talkHandle = handle;
    return 0;
}

int CVodrelSdkUtil::VODREL_StopVoiceCom(long long talkHandle)
{
    return ::VODREL_StopVoiceCom(talkHandle) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_OpenMic(long long talkHandle)
{
    // Non-positive talk handles are rejected with 2 before reaching the SDK; the same check guards
    // the other microphone calls.
    VREL_CHECK_PARAM(talkHandle > 0);
    return ::VODREL_OpenMic(talkHandle) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_CloseMic(long long talkHandle)
{
    VREL_CHECK_PARAM(talkHandle > 0);
    return ::VODREL_CloseMic(talkHandle) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_MicVolumeControl(long long talkHandle, int volume)
{
    VREL_CHECK_PARAM(talkHandle > 0);
    return ::VODREL_MicVolumeControl(talkHandle, volume) == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ PTZ

int CVodrelSdkUtil::VODREL_PTZPreset_Other(void* loginHandle, int channel, int command, const char* name, int presetId)
{
    // PTZ calls unwrap the login block and pass channel, command and data to the SDK unchanged;
    // only the login handle is validated.
    VREL_CHECK_PARAM(loginHandle != nullptr);
    const int ok = ::VODREL_PTZPreset_Other(UserHandleOf(loginHandle), channel, command, name, presetId);
    return ok == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_PTZControl_Other(void* loginHandle, int channel, int command, int speed)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    const int ok = ::VODREL_PTZControl_Other(UserHandleOf(loginHandle), channel, command, speed);
    return ok == kSdkOk ? 0 : LastError();
}

// Delegates to the SDK's VODREL_PTZGetCruise.
int CVodrelSdkUtil::VODREL_PTZGetCurise(void* loginHandle, int channel, tagVODRELCruiseList* cruises)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    return ::VODREL_PTZGetCruise(UserHandleOf(loginHandle), channel, cruises) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_PTZCruise_Other(void* loginHandle, int channel, int command,
                                           const tagVODRELCruiseInfo* cruise)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    const int ok = ::VODREL_PTZCruise_Other(UserHandleOf(loginHandle), channel, command, cruise);
    return ok == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_PTZGetTrackCruise(void* loginHandle, int channel, tagVODRELPtzTrackinfo* track)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    return ::VODREL_PTZGetTrackCruise(UserHandleOf(loginHandle), channel, track) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_PTZTrackCruise(void* loginHandle, int channel, int command, const char* trackName)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    const int ok = ::VODREL_PTZTrackCruise(UserHandleOf(loginHandle), channel, command, trackName);
    return ok == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_PTZSelZoomIn_Other(void* loginHandle, int channel, const tagVODRELPtzOperateAreaInfo* area)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    return ::VODREL_PTZSelZoomIn_Other(UserHandleOf(loginHandle), channel, area) == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ record search and playback

int CVodrelSdkUtil::VODREL_FindVodFileByEvent(void* loginHandle, const tagVODRELEventFindCond* condition,
                                              long long* findHandle)
{
    // On failure *findHandle is set to 0. A nonzero handle is read entry by entry with
    // VODREL_GetNextVodFile until it returns kFindEnd, then released with VODREL_CloseVodFind.
    VREL_CHECK_PARAM(loginHandle != nullptr && findHandle != nullptr);
    *findHandle = ::VODREL_FindFileByEvent(UserHandleOf(loginHandle), condition);
    return *findHandle != 0 ? 0 : LastError();
}

// Alias for VODREL_FindVodFileByEvent.
int CVodrelSdkUtil::VODREL_FindFileByEvent(void* loginHandle, const tagVODRELEventFindCond* condition,
                                           long long* findHandle)
{
    return VODREL_FindVodFileByEvent(loginHandle, condition, findHandle);
}

// Smart searches yield event-style entries, so their results are read through the
// tagVODRELEventFindData overload of VODREL_GetNextVodFile.
int CVodrelSdkUtil::VODREL_FindFileBySmart(void* loginHandle, const tagVODRELSmartFindCond* condition,
                                           long long* findHandle)
{
    VREL_CHECK_PARAM(loginHandle != nullptr && findHandle != nullptr);
    *findHandle = ::VODREL_FindFileBySmart(UserHandleOf(loginHandle), condition);
    return *findHandle != 0 ? 0 : LastError();
}

// Plain searches pair with the tagVODRELFindData overload of VODREL_GetNextVodFile.
int CVodrelSdkUtil::VODREL_FindVodFile(void* loginHandle, const tagVODRELFindCond* condition, long long* findHandle)
{
    VREL_CHECK_PARAM(loginHandle != nullptr && findHandle != nullptr);
    *findHandle = ::VODREL_FindFile(UserHandleOf(loginHandle), condition);
    return *findHandle != 0 ? 0 : LastError();
}

// The overload is chosen by the type of the data pointer. This one serves event and smart
// searches.
int CVodrelSdkUtil::VODREL_GetNextVodFile(long long findHandle, tagVODRELEventFindData* data)
{
    return VODREL_FindNextFileByEventOrSmart(findHandle, data);
}

int CVodrelSdkUtil::VODREL_GetNextVodFile(long long findHandle, tagVODRELFindData* data)
{
    // Returns kFindEnd instead of an error once the SDK reports no more entries.
    return ::VODREL_FindNextFile(findHandle, data) == kSdkOk ? 0 : NextEntryError();
}

int CVodrelSdkUtil::VODREL_FindNextFileByEventOrSmart(long long findHandle, tagVODRELEventFindData* data)
{
    return ::VODREL_FindNextFileByEventOrSmart(findHandle, data) == kSdkOk ? 0 : NextEntryError();
}

// Separates the normal end of a search from real failures. For example, VODREL_ERR_FIND_END gives
// kFindEnd, and any other error goes through ConvertErrCode with mode 0.
int CVodrelSdkUtil::NextEntryError() const
{
    const int error = ::VODREL_GetLastError();
    return error == VODREL_ERR_FIND_END ? kFindEnd : ConvertErrCode(error, 0);
}

int CVodrelSdkUtil::VODREL_CloseVodFind(long long findHandle)
{
    return ::VODREL_FindClose(findHandle) == kSdkOk ? 0 : LastError();
}

// Playback handles follow the live-stream rule: 0 is stored on failure, and a valid handle is
// stopped with VODREL_StopPlayBack.
int CVodrelSdkUtil::VODREL_PlayBackByName(void* loginHandle, const tagVODRELPlayBackInfo* info, long long* streamHandle)
{
    VREL_CHECK_PARAM(loginHandle != nullptr && streamHandle != nullptr);
    *streamHandle = ::VODREL_PlayBackByName(UserHandleOf(loginHandle), info);
    return *streamHandle != 0 ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_PlayBackByTime(void* loginHandle, const tagVODRELPlayBackCondition* condition,
                                          long long* streamHandle)
{
    VREL_CHECK_PARAM(loginHandle != nullptr && streamHandle != nullptr);
    *streamHandle = ::VODREL_PlayBackByTime(UserHandleOf(loginHandle), condition);
    return *streamHandle != 0 ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_StopPlayBack(long long streamHandle)
{
    return ::VODREL_StopPlayBack(streamHandle) == kSdkOk ? 0 : LastError();
}

// The meaning of value depends on code; it is passed through without a check.
int CVodrelSdkUtil::VODREL_PlayBackControl(long long handle, int code, void* value)
{
    return ::VODREL_PlayBackControl(handle, code, value) == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ downloads

int CVodrelSdkUtil::VODREL_GetFileByTime(void* loginHandle, const tagVODRELPlayBackCondition* condition,
                                         const char* path, unsigned int fileKind, long long* downloadHandle)
{
    // Converts the destination path from MBCS to UTF-8 and maps fileKind to 0 or 1 before calling
    // the SDK. The converted string outlives the call, so its c_str stays valid. *downloadHandle
    // is 0 on failure.
    VREL_CHECK_PARAM(loginHandle != nullptr && downloadHandle != nullptr);
    const std::string utf8Path = CCharSet::CovertToMultiBytes(WUX_CHARSET_MBCS, WUX_CHARSET_UTF8, path);
    *downloadHandle =
        ::VODREL_GetFileByTime(UserHandleOf(loginHandle), condition, utf8Path.c_str(), ConvertMediaFile(fileKind));
    return *downloadHandle != 0 ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetFileByName(void* loginHandle, const tagVODRELPlayBackInfo* info, const char* path,
                                         int fileKind, long long* downloadHandle)
{
    // Unlike VODREL_GetFileByTime, the path and file kind are passed through unconverted.
    VREL_CHECK_PARAM(loginHandle != nullptr && downloadHandle != nullptr);
    *downloadHandle = ::VODREL_GetFileByName(UserHandleOf(loginHandle), info, path, fileKind);
    return *downloadHandle != 0 ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_StopGetFile(long long downloadHandle)
{
    return ::VODREL_StopGetFile(downloadHandle) == kSdkOk ? 0 : LastError();
}

// Const overload with the same body as the one above, so the download can be stopped through a
// const reference too.
int CVodrelSdkUtil::VODREL_StopGetFile(long long downloadHandle) const
{
    return ::VODREL_StopGetFile(downloadHandle) == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ configuration, time and statistics

int CVodrelSdkUtil::VODREL_GetDevConfig(void* loginHandle, int channel, int command, void* buffer, int size,
                                        int* returned)
{
    // Returns 0 on success. Otherwise it returns the converted error, except for the empty-preset
    // case handled below.
    VREL_CHECK_PARAM(loginHandle != nullptr);
    if (::VODREL_GetDevConfig(UserHandleOf(loginHandle), channel, command, buffer, size, returned) == kSdkOk) {
        return 0;
    }
    // The error is read once and then used both for the special case and for the conversion.
    const int error = ::VODREL_GetLastError();
    // A channel without presets answers error 41 with an empty list; that is a valid answer.
    if (command == kConfigPtzPresets && error == VODREL_ERR_NO_PRESET && buffer != nullptr &&
        size >= static_cast<int>(sizeof(int))) {
        // The leading int is copied out with memcpy, so the buffer needs no int alignment. For
        // example, if it holds 0, the call counts as success; if it holds 3, the call fails with
        // the converted error.
        int first = 0;
        std::memcpy(&first, buffer, sizeof(first));
        if (first == 0) {
            return 0;
        }
    }
    return ConvertErrCode(error, 0);
}

int CVodrelSdkUtil::VODREL_SetDevConfig(void* loginHandle, int channel, int command, const void* buffer, int size)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    const int ok = ::VODREL_SetDevConfig(UserHandleOf(loginHandle), channel, command, buffer, size);
    return ok == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetDeviceCapability(void* loginHandle, int kind, char* buffer, int size)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    int returned = 0;
    // The byte count the SDK reports is discarded, so callers see only success or failure.
    const int ok = ::VODREL_GetDeviceCapability(UserHandleOf(loginHandle), kind, buffer, size, &returned);
    return ok == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetSystemTimeCfg(void* loginHandle, tagVODRELSystemTimeInfo* time)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    return ::VODREL_GetSystemTimeCfg(UserHandleOf(loginHandle), time) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_SetSystemTimeCfg(void* loginHandle, const tagVODRELSystemTimeInfo* time)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    return ::VODREL_SetSystemTimeCfg(UserHandleOf(loginHandle), time) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetTrafficStatistic(void* loginHandle, const tagVODRELTrafficStatisticsCond* condition,
                                               tagVODRELTrafficStatisticsData* data)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    return ::VODREL_GetTrafficStatistic(UserHandleOf(loginHandle), condition, data) == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ week plans

int CVodrelSdkUtil::VODREL_GetChnWeekPlan(void* loginHandle, int channel, tagVODRELWeekPlanEvent kind,
                                          tagVODRELPlanWeek* plan)
{
    // Week-plan calls pass the event kind and plan struct through unchanged; only the login handle
    // is validated.
    VREL_CHECK_PARAM(loginHandle != nullptr);
    return ::VODREL_GetChnWeekPlan(UserHandleOf(loginHandle), channel, kind, plan) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_SetChnWeekPlan(void* loginHandle, int channel, tagVODRELWeekPlanEvent kind,
                                          const tagVODRELPlanWeek* plan)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    return ::VODREL_SetChnWeekPlan(UserHandleOf(loginHandle), channel, kind, plan) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetChnWeekPlanStatus(void* loginHandle, int channel, tagVODRELWeekPlanEvent kind,
                                                int* status)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    const int ok = ::VODREL_GetChnWeekPlanStatus(UserHandleOf(loginHandle), channel, kind, status);
    return ok == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_SetChnWeekPlanStatus(void* loginHandle, int channel, tagVODRELWeekPlanEvent kind, int status)
{
    VREL_CHECK_PARAM(loginHandle != nullptr);
    const int ok = ::VODREL_SetChnWeekPlanStatus(UserHandleOf(loginHandle), channel, kind, status);
    return ok == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ discovery

int CVodrelSdkUtil::VODREL_Discovery(const char* beginAddress, const char* endAddress)
{
    // Starts a scan of the given address range. Results come through the callback registered with
    // VODREL_SetDiscoveryCallBack.
    return ::VODREL_Discovery(beginAddress, endAddress) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_SetDiscoveryCallBack(VODREL_DiscoveryCallBack callback, void* userData)
{
    return ::VODREL_SetDiscoveryCallBack(callback, userData) == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ cloud

int CVodrelSdkUtil::VODREL_LoginCloud(const char* server, const char* user, const char* passwordMd5Hex,
                                      void** cloudHandle)
{
    // The handle returned here is the value the cloud device methods below expect as the first
    // field of their record.
    VREL_CHECK_PARAM(cloudHandle != nullptr);
    *cloudHandle = ::VODREL_LoginCloud(server, user, passwordMd5Hex);
    return *cloudHandle != nullptr ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_FindCloudDevList(const void* cloudRecord, long long* findHandle)
{
    // The record is checked for null before its first field is read as the cloud handle.
    VREL_CHECK_PARAM(cloudRecord != nullptr && findHandle != nullptr);
    *findHandle = ::VODREL_FindCloudDevList(CloudHandleOf(cloudRecord));
    return *findHandle != 0 ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_FindNextCloudDevInfo(long long findHandle, tagVODRELCloudDevInfo* info)
{
    // A zero find handle is rejected with 2 instead of being sent to the SDK.
    VREL_CHECK_PARAM(findHandle != 0);
    return ::VODREL_FindNextCloudDevInfo(findHandle, info) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_FindCloseCloudDevList(long long findHandle)
{
    VREL_CHECK_PARAM(findHandle != 0);
    return ::VODREL_FindCloseCloudDevList(findHandle) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetCloudDevInfoByRegCode(const void* cloudRecord, const char* regCode,
                                                    tagVODRELCloudDevInfo* info)
{
    // Only the record is validated; regCode and info are passed through.
    VREL_CHECK_PARAM(cloudRecord != nullptr);
    const int ok = ::VODREL_GetCloudDevInfoByRegCode(CloudHandleOf(cloudRecord), regCode, info);
    return ok == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetCloudDevInfoByName(const void* cloudRecord, const char* name, tagVODRELCloudDevInfo* info)
{
    VREL_CHECK_PARAM(cloudRecord != nullptr);
    return ::VODREL_GetCloudDevInfoByName(CloudHandleOf(cloudRecord), name, info) == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ local media files and decoding

int CVodrelSdkUtil::VODREL_OpenMediaFile(const char* path, long long* fileHandle)
{
    // A zero file handle means failure. A valid one is played with VODREL_StartPlayMediaFile and
    // stopped with VODREL_StopPlayMediaFile.
    VREL_CHECK_PARAM(fileHandle != nullptr);
    *fileHandle = ::VODREL_OpenMediaFile(path);
    return *fileHandle != 0 ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_StartPlayMediaFile(long long fileHandle, void* window)
{
    return ::VODREL_StartPlayMediaFile(fileHandle, window) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_StopPlayMediaFile(long long fileHandle)
{
    return ::VODREL_StopPlayMediaFile(fileHandle) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_GetMediaFileTime(long long fileHandle, int* seconds)
{
    return ::VODREL_GetMediaFileTime(fileHandle, seconds) == kSdkOk ? 0 : LastError();
}

int CVodrelSdkUtil::VODREL_EnabledGPUDecode(int enable)
{
    // Any nonzero enable flag becomes 1, so 7 is sent as 1.
    return ::VODREL_EnabledGPUDecode(enable != 0 ? 1 : 0) == kSdkOk ? 0 : LastError();
}

// ------------------------------------------------------------------ conversions

int CVodrelSdkUtil::ConvtMediaFormatMurvToVodrel(int format) const
{
    // Maps this program's media format codes to the SDK's. Only 0 (MP4) and 1 (TS) are direct
    // matches; 2 and any unknown value, such as -1, fall back to TS with a warning.
    switch (format) {
        case 0:
            return VODREL_MEDIA_MP4;
        case 1:
            return VODREL_MEDIA_TS;
        case 2:
            VYM_WARN("unsupported media format(%d)", format);
            return VODREL_MEDIA_TS;
        default:
            VYM_WARN("unknown media format(%d)", format);
            return VODREL_MEDIA_TS;
    }
}

int CVodrelSdkUtil::ConvertMediaFile(unsigned int kind) const
{
    // Any kind other than 0 becomes 1; for example, 5 gives 1.
    return kind == 0 ? 0 : 1;
}

int CVodrelSdkUtil::ConvtRenderScaleMurvToVodrel(unsigned int scale) const
{
    // For example, 1 gives 1, while 2 logs a warning and gives 0.
    if (scale == 0 || scale == 1) {
        return static_cast<int>(scale);
    }
    VYM_WARN("unknown render scale(%u)", scale);
    return 0;
}

// ------------------------------------------------------------------ raw forms

void* CVodrelSdkUtil::RawLoginAll(const char* address, unsigned short port, const char* user, const char* password,
                                  tagVODRELDeviceInfo* info)
{
    // The raw forms return the SDK's results without wrapping or conversion: 1 is success, and
    // RawGetLastError gives the cause. The handle returned here is the bare SDK user handle, not a
    // login block, so it must not be passed to methods that call UserHandleOf.
    return ::VODREL_Login_All(address, port, user, password, info);
}

int CVodrelSdkUtil::RawLogout(void* userHandle)
{
    return ::VODREL_Logout(userHandle);
}

int CVodrelSdkUtil::RawGetDevConfig(void* userHandle, int channel, int command, void* buffer, int size, int* returned)
{
    return ::VODREL_GetDevConfig(userHandle, channel, command, buffer, size, returned);
}

int CVodrelSdkUtil::RawSetDevConfig(void* userHandle, int channel, int command, const void* buffer, int size)
{
    return ::VODREL_SetDevConfig(userHandle, channel, command, buffer, size);
}

int CVodrelSdkUtil::RawFindClose(long long findHandle)
{
    return ::VODREL_FindClose(findHandle);
}

int CVodrelSdkUtil::RawGetLastError() const
{
    // Returns the SDK error without ConvertErrCode, for callers of the raw forms above.
    return ::VODREL_GetLastError();
}
