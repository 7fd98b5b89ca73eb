#pragma once

// The camera view of a device object. A camera kind derives from this interface first and from
// CDevice second, so code holding a CDevice* reaches the camera with dynamic_cast only.
// Every operation answers a service result code (0 success) unless its comment says otherwise.

#include <QString>

#include <list>
#include <string>

class CAlarmTrapBean;
class CCruiseBean;
class CPlanBean;
class CProperties;
class CRecordBean;
class CResourceBean;
class CStreamBean;
class CTrafficStatisticsCond;
class CTrafficStatisticsData;
class CTvwallMediaStream;
class CZoomAreaBean;
struct tagVyTime;
struct tagWUx_AlarmMotionCfg;
struct tagWUx_MotionActivityInfo;
struct tagWux_AlarmInputParam;

class ICamera
{
public:
    virtual ~ICamera() = default;

    // Status, streams and clock.
    virtual int GetStatus(int command, void* buffer) = 0;
    virtual int GetCapability(int type, CProperties& properties) = 0;
    virtual int GetMaxStreamCount(unsigned int* count) = 0;
    virtual int GetStreamInfo(unsigned int stream, CStreamBean& info) = 0;
    virtual int GetStreamInfo() = 0;
    virtual int GetVideoResolution(unsigned int stream, unsigned int* width, unsigned int* height) = 0;
    virtual int SwitchStream(void* window, int* stream) = 0;
    virtual int GetTimeZone(int* zone) = 0;
    virtual int SetSysTime(int zone, const tagVyTime* time) = 0;
    virtual int SetNtpServer(int enable, unsigned int address) = 0;

    // Alarm inputs, outputs and motion detection.
    virtual int GetSwitchOutList(std::list<CResourceBean>& outputs) = 0;
    virtual int GetSwitchInList(std::list<CResourceBean>& inputs) = 0;
    virtual int GetAlarmInputConfig(std::list<tagWux_AlarmInputParam>& inputs) = 0;
    virtual int SetAlarmInputConfig(tagWux_AlarmInputParam& input) = 0;
    virtual int GetMotionConfig(tagWUx_AlarmMotionCfg& config) = 0;
    virtual int GetMotionActivity(int channel, tagWUx_MotionActivityInfo& activity) = 0;
    virtual int SetMotionConfig(tagWUx_AlarmMotionCfg& config) = 0;
    virtual int SetAllDayDefend() = 0;

    // Addresses: the device's web address, and the address of one of its streams.
    virtual QString GetRemoteUrl(int kind) = 0;
    virtual std::string GetStreamUrl(int stream, int protocol) = 0;

    // Maintenance.
    virtual int ExportDiagnose(const char* folder) = 0;
    virtual int UpgradeSystem(const char* file) = 0;
    virtual int RebootSystem() = 0;
    virtual int AreaZoomIn(const CZoomAreaBean& area) = 0;
    virtual int AreaZoomOut(const CZoomAreaBean& area) = 0;
    virtual int SwitchOut(int reserved, std::string name) = 0;
    virtual int AttachIqDebugInfo(const char* file) = 0;
    virtual int SetOpticsZoom(int zoom) = 0;
    virtual int GetOpticsZoom(int* zoom) = 0;

    // PTZ: presets, guard, commands, cruises and their plan.
    virtual int GetPtzPresetList(std::list<CResourceBean>& presets) = 0;
    virtual int SetPtzPreset(const CResourceBean& preset) = 0;
    virtual int DelPtzPreset(int preset) = 0;
    virtual int GotoPtzPreset(int preset) = 0;
    virtual int GetPtzGuard(int* enable, int* preset) = 0;
    virtual int SetPtzGuard(int enable, int preset) = 0;
    virtual int SetPtzCommand(int command) = 0;
    virtual int SendPtzCommand(int command, int parameter, int reserved) = 0;
    virtual int GetPtzCruiseList(std::list<CResourceBean>& cruises) = 0;
    virtual int GetPtzPresetCruiseList(std::list<CResourceBean>& cruises) = 0;
    virtual int GetPtzCruise(CCruiseBean& cruise) = 0;
    virtual int SetPtzCruise(const CCruiseBean& cruise) = 0;
    virtual int GetIdleTrackId(int& cruise) = 0;
    virtual int DelPtzCruise(int cruise) = 0;
    virtual int GotoPtzCruise(int cruise, int start) = 0;
    virtual int RecordPtzCruiseTrack(int mode, int start) = 0;
    virtual int GetPtzCruisePlan(CPlanBean& plan) = 0;
    virtual int SetPtzCruisePlan(const CPlanBean& plan) = 0;
    virtual int GetPtzCruisePlanStatus(unsigned int* status) = 0;
    virtual int SetPtzCruisePlanStatus(unsigned int status) = 0;

    virtual int GetTrafficStatistic(CTrafficStatisticsCond condition, CTrafficStatisticsData& data) = 0;

    // Streams: live, media, playback, talk and broadcast. Handles belong to the caller.
    virtual int StartRealplay(int stream, int protocol, void* window, long long* handle) = 0;
    virtual int StopRealplay(long long handle) = 0;
    virtual int ChangeStream(long long* handle) = 0;
    virtual int StartMediaStream(int stream, const char* address, unsigned short port, long long* handle,
                                 CTvwallMediaStream& media) = 0;
    virtual int StopMediaStream(long long handle) = 0;
    virtual int StartVodStream(const CRecordBean& record, unsigned int protocol, void* window, long long* handle) = 0;
    virtual int StartVodStreamEx(const CRecordBean& record, const char* address, unsigned short port, long long* handle,
                                 CTvwallMediaStream& media) = 0;
    virtual int StopVodStream(long long handle) = 0;
    virtual int StartVoiceTalk(int channel, long long* handle) = 0;
    virtual int StopVoiceTalk(long long handle) = 0;
    virtual int StartVoiceBroadcast(int channel, long long* handle) = 0;
    virtual int StopVoiceBroadcast(long long handle) = 0;

    // Alarm storage and the reports that reach the camera.
    virtual int AlarmStore(int duration) = 0;
    virtual int OnEventReport(int type, void* report) = 0;
    virtual int OnAlarmReport(const CAlarmTrapBean& trap) = 0;
    // 1 when the pane in window should move to stream (-1: always), else 0.
    virtual int IsNeedChange(void* window, int stream) = 0;
};
