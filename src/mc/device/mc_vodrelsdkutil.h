#pragma once

// The one gate to the device SDK. Every call of a VODREL_ function of the service library goes
// through this class; the class itself calls the SDK with a leading "::" so that a member named
// after an SDK function never calls itself.
//
// Result codes: 0 success, 2 a null argument (nothing reaches the SDK), 4 not supported, 5 no memory,
// 5000 a login whose alarm registration failed; anything else is ConvertErrCode of the SDK's last
// error. Handles opened here belong to the caller, who closes them with the matching stop or close.

#include "common/common_export.h"

#include "vodrel_sdk.h"

#include <atomic>
#include <mutex>
#include <string>

// The login handle block handed out by VODREL_Login and VODREL_LoginCloudDev and freed by
// VODREL_Logout. Devices keep it as an untyped pointer. Its first field is the SDK user handle that
// every SDK report carries. It is 48 bytes, zero-filled beyond the two fields, because the report
// intake copies that many bytes of it.
struct tagVodrelLoginBlock {
    void* pUserHandle;
    int nChannelCount;
    char szReserved[36];
};
static_assert(sizeof(void*) != 8 || sizeof(tagVodrelLoginBlock) == 48, "login handle block size");

// Handlers of the SDK's exception and alarm reports. The device manager sets them while it exists;
// while they are null the entry points below drop every report.
extern VYM_SVC_EXPORT std::atomic<VODREL_ExceptionCallBack> gfnVodrelExceptionMessCallback;
extern VYM_SVC_EXPORT std::atomic<VODREL_AlarmCallBack> gfnVodrelAlarmMessCallBack;

// The SDK entry points registered by the wrapper: they forward to the handlers above when set.
extern "C" VYM_SVC_EXPORT void VodrelExceptionMessCallBack(void* loginHandle, int type, void* exceptionHandle,
                                                           void* userData);
extern "C" VYM_SVC_EXPORT void VodrelAlarmMessCallBack(void* loginHandle, int channel, tagVODRELAlarmInfo info,
                                                       void* buffer, int bufferLength, void* userData);

class VYM_SVC_EXPORT CVodrelSdkUtil
{
public:
    // The process-wide wrapper, created on first use; safe from any thread.
    static CVodrelSdkUtil* GetInstance();

    // Starts the SDK: log folder "<program folder>/log/", init, exception entry, receive time-outs.
    // 0, or the converted code of a failed log path or init.
    int InitInstance();
    // Shuts the SDK down and destroys the wrapper. The running service never calls it; tests do.
    void ExitInstance();

    // The service result code of an SDK error code; mode 1 maps network and credential errors to
    // the login texts (5093, 5092). Unknown codes, 0 included, give 1.
    int ConvertErrCode(int sdkError, int mode) const;

    // ---- logins and channels (loginHandle: a login handle block)
    // Port 0 means 80. devType (optional) receives the SDK device kind.
    int VODREL_Login(const char* user, const char* password, const char* address, int port, void** loginHandle,
                     int* devType = nullptr);
    // Frees the block whatever the SDK answers; the caller forgets it.
    int VODREL_Logout(void* loginHandle);
    // The channel count learned at login; no SDK call.
    int VODREL_QueryChannelNum(void* loginHandle, int* count);
    // count: in the room of channels, out the number filled.
    int VODREL_QueryVideoChlDetailList(void* loginHandle, int* count, tagVODRELVideoChlDetailInfo* channels);
    int QueryCameraList(void* loginHandle, int* count, tagVODRELVideoChlDetailInfo* channels);
    // Not supported by this SDK: 4.
    int VODREL_BindNotify(void* context);
    int VODREL_UnbindNotify(void* context);
    int VODREL_Reboot(void* loginHandle);

    // ---- live streams
    // url is set from the SDK's buffer whatever the result (empty after a failure).
    int VODREL_GetStreamUrl(void* loginHandle, int channel, int streamIndex, int reserved, std::string& url);
    // streamHandle receives the SDK's answer, 0 after a failure.
    int VODREL_RealPlayByUrl(void* loginHandle, const char* url, const tagVODRELPriviewInfo* request,
                             VODREL_RealDataCallBack callback, void* userData, long long* streamHandle);
    int VODREL_RealPlay(void* loginHandle, const tagVODRELPriviewInfo* request, VODREL_RealDataCallBack callback,
                        void* userData, long long* streamHandle);
    int VODREL_SetPictureFluency(long long streamHandle, int fluency);
    int VODREL_StopRealPlay(long long streamHandle);
    int VODREL_MakeKeyFrame(void* loginHandle, int channel, int streamIndex);
    // Not supported by this SDK: 4.
    int VODREL_StopMediaStream(void* context, long long streamHandle);

    // ---- stream statistics
    int VODREL_GetLostPacketRate(long long streamHandle, unsigned int* received, unsigned int* lost);
    int VODREL_GetBitRate(long long streamHandle, int* bitsPerSecond);
    int VODREL_GetFrameRate(long long streamHandle, int* framesPerSecond);
    int VODREL_ResetLostPacketRate(long long streamHandle);
    int VODREL_GetVideoEncodeFmt(long long streamHandle, int* format);
    int VODREL_GetResolution(long long streamHandle, int* width, int* height);

    // ---- saving, snapshots and display
    // mediaFormat: the local recording format code (0, 1; 2 is recorded as 1).
    int VODREL_SaveRealData(long long streamHandle, const char* path, int mediaFormat);
    int VODREL_StopSaveRealData(long long streamHandle);
    int VODREL_CapturePicture(long long streamHandle, const char* path, unsigned int pictureFormat);
    int VODREL_SetDigitalZoom(long long streamHandle, void* window, const tagVODRELRect* rect);
    // scale: the pane's render scale code (0, 1; others render as 0).
    int VODREL_SetRenderScale(long long streamHandle, unsigned int scale);
    int VODREL_SetPlayDisplayCB(long long streamHandle, VODREL_DisplayCallBack callback, void* userData);
    int VODREL_SetPlayDecodeVideoCB(long long streamHandle, VODREL_DecodeVideoCallBack callback, int pixelFormat,
                                    void* userData);
    int VODREL_SetIVAEnable(long long streamHandle, int enable);

    // ---- sound, talk and microphone
    int VODREL_OpenSound(long long streamHandle);
    int VODREL_CloseSound(long long streamHandle);
    int VODREL_SoundVolumeControl(long long streamHandle, unsigned int volume);
    // talkHandle is written only on success.
    int VODREL_StartVoiceCom(void* loginHandle, int channel, long long* talkHandle);
    int VODREL_StopVoiceCom(long long talkHandle);
    // A talk handle of 0 or below (none open) gives 2.
    int VODREL_OpenMic(long long talkHandle);
    int VODREL_CloseMic(long long talkHandle);
    int VODREL_MicVolumeControl(long long talkHandle, int volume);

    // ---- PTZ
    int VODREL_PTZPreset_Other(void* loginHandle, int channel, int command, const char* name, int presetId);
    int VODREL_PTZControl_Other(void* loginHandle, int channel, int command, int speed);
    int VODREL_PTZGetCurise(void* loginHandle, int channel, tagVODRELCruiseList* cruises);
    int VODREL_PTZCruise_Other(void* loginHandle, int channel, int command, const tagVODRELCruiseInfo* cruise);
    int VODREL_PTZGetTrackCruise(void* loginHandle, int channel, tagVODRELPtzTrackinfo* track);
    int VODREL_PTZTrackCruise(void* loginHandle, int channel, int command, const char* trackName);
    int VODREL_PTZSelZoomIn_Other(void* loginHandle, int channel, const tagVODRELPtzOperateAreaInfo* area);

    // ---- record search and playback (search and stream handles: 0 after a failed open)
    // The next-entry calls' answer once a search has handed out its last entry: the end of the
    // list, not a failure.
    static constexpr int kFindEnd = 1100;
    int VODREL_FindVodFileByEvent(void* loginHandle, const tagVODRELEventFindCond* condition, long long* findHandle);
    int VODREL_FindFileByEvent(void* loginHandle, const tagVODRELEventFindCond* condition, long long* findHandle);
    int VODREL_FindFileBySmart(void* loginHandle, const tagVODRELSmartFindCond* condition, long long* findHandle);
    int VODREL_FindVodFile(void* loginHandle, const tagVODRELFindCond* condition, long long* findHandle);
    int VODREL_GetNextVodFile(long long findHandle, tagVODRELEventFindData* data);
    int VODREL_GetNextVodFile(long long findHandle, tagVODRELFindData* data);
    int VODREL_FindNextFileByEventOrSmart(long long findHandle, tagVODRELEventFindData* data);
    int VODREL_CloseVodFind(long long findHandle);
    int VODREL_PlayBackByName(void* loginHandle, const tagVODRELPlayBackInfo* info, long long* streamHandle);
    int VODREL_PlayBackByTime(void* loginHandle, const tagVODRELPlayBackCondition* condition, long long* streamHandle);
    int VODREL_StopPlayBack(long long streamHandle);
    // code: VODREL_PLAYCTRL_*; value in or out as the code says.
    int VODREL_PlayBackControl(long long handle, int code, void* value);

    // ---- downloads (download handle: 0 after a failed open)
    // fileKind 0 asks for the SDK's kind 0, any other value for kind 1.
    int VODREL_GetFileByTime(void* loginHandle, const tagVODRELPlayBackCondition* condition, const char* path,
                             unsigned int fileKind, long long* downloadHandle);
    // fileKind is passed unchanged.
    int VODREL_GetFileByName(void* loginHandle, const tagVODRELPlayBackInfo* info, const char* path, int fileKind,
                             long long* downloadHandle);
    int VODREL_StopGetFile(long long downloadHandle);
    int VODREL_StopGetFile(long long downloadHandle) const;

    // ---- configuration, capability, time and statistics
    // An empty preset list (command 130, SDK error 41, first int 0) counts as success.
    int VODREL_GetDevConfig(void* loginHandle, int channel, int command, void* buffer, int size, int* returned);
    int VODREL_SetDevConfig(void* loginHandle, int channel, int command, const void* buffer, int size);
    int VODREL_GetDeviceCapability(void* loginHandle, int kind, char* buffer, int size);
    int VODREL_GetSystemTimeCfg(void* loginHandle, tagVODRELSystemTimeInfo* time);
    int VODREL_SetSystemTimeCfg(void* loginHandle, const tagVODRELSystemTimeInfo* time);
    int VODREL_GetTrafficStatistic(void* loginHandle, const tagVODRELTrafficStatisticsCond* condition,
                                   tagVODRELTrafficStatisticsData* data);

    // ---- week plans
    int VODREL_GetChnWeekPlan(void* loginHandle, int channel, tagVODRELWeekPlanEvent kind, tagVODRELPlanWeek* plan);
    int VODREL_SetChnWeekPlan(void* loginHandle, int channel, tagVODRELWeekPlanEvent kind,
                              const tagVODRELPlanWeek* plan);
    int VODREL_GetChnWeekPlanStatus(void* loginHandle, int channel, tagVODRELWeekPlanEvent kind, int* status);
    int VODREL_SetChnWeekPlanStatus(void* loginHandle, int channel, tagVODRELWeekPlanEvent kind, int status);

    // ---- discovery ("0.0.0.0" to "0.0.0.0" probes the whole network)
    int VODREL_Discovery(const char* beginAddress, const char* endAddress);
    int VODREL_SetDiscoveryCallBack(VODREL_DiscoveryCallBack callback, void* userData);

    // ---- cloud
    // cloudHandle receives the SDK's answer, null after a failure.
    int VODREL_LoginCloud(const char* server, const char* user, const char* passwordMd5Hex, void** cloudHandle);
    // loginHandle: a login handle block as VODREL_Login gives; info (optional) receives the 60 bytes.
    int VODREL_LoginCloudDev(void* cloudHandle, const tagVodRELCloudDevLogin* request, void** loginHandle,
                             tagVODRELDeviceInfo* info = nullptr);
    // cloudRecord: a record whose first field is the cloud login handle.
    int VODREL_FindCloudDevList(const void* cloudRecord, long long* findHandle);
    int VODREL_FindNextCloudDevInfo(long long findHandle, tagVODRELCloudDevInfo* info);
    int VODREL_FindCloseCloudDevList(long long findHandle);
    int VODREL_GetCloudDevInfoByRegCode(const void* cloudRecord, const char* regCode, tagVODRELCloudDevInfo* info);
    int VODREL_GetCloudDevInfoByName(const void* cloudRecord, const char* name, tagVODRELCloudDevInfo* info);

    // ---- local media files and decoding (file-play handle: 0 after a failed open)
    int VODREL_OpenMediaFile(const char* path, long long* fileHandle);
    int VODREL_StartPlayMediaFile(long long fileHandle, void* window);
    int VODREL_StopPlayMediaFile(long long fileHandle);
    int VODREL_GetMediaFileTime(long long fileHandle, int* seconds);
    // Process-wide; any non-zero value enables.
    int VODREL_EnabledGPUDecode(int enable);

    // ---- conversions of program codes to SDK codes
    int ConvtMediaFormatMurvToVodrel(int format) const;
    int ConvertMediaFile(unsigned int kind) const;
    int ConvtRenderScaleMurvToVodrel(unsigned int scale) const;

    // ---- raw forms for the few callers that hold an SDK user handle of their own (a second,
    // short login of a recorder or of a discovered device). They keep the SDK's conventions:
    // 1 or a non-null handle for success; RawGetLastError right after a failure.
    void* RawLoginAll(const char* address, unsigned short port, const char* user, const char* password,
                      tagVODRELDeviceInfo* info);
    int RawLogout(void* userHandle);
    int RawGetDevConfig(void* userHandle, int channel, int command, void* buffer, int size, int* returned);
    int RawSetDevConfig(void* userHandle, int channel, int command, const void* buffer, int size);
    int RawFindClose(long long findHandle);
    int RawGetLastError() const;

    CVodrelSdkUtil(const CVodrelSdkUtil&) = delete;
    CVodrelSdkUtil& operator=(const CVodrelSdkUtil&) = delete;

protected:
    CVodrelSdkUtil() = default;
    virtual ~CVodrelSdkUtil() = default;

private:
    // Steps 3 to 6 of both logins: the block, the alarm and exception entries, the connect time.
    int FinishLogin(void* userHandle, const tagVODRELDeviceInfo& info, void** loginHandle);
    // The converted last error of the SDK, read at once on this thread.
    int LastError() const;
    // The same for a next-entry call: kFindEnd at the end of the list.
    int NextEntryError() const;

    static std::atomic<CVodrelSdkUtil*> sm_pInstance;
    static std::mutex sm_oInstanceMutex;
};
