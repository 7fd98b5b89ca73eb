#pragma once

#include "common/common_export.h"
#include "common/common_taskthread.h"
#include "mc/device/mc_camdevice.h"
#include "records/api_data_user.h"

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CLoginBlock;
class CVodrelDevice;

// A camera reached as one channel of a recorder (CVodrelDevice). It has no SDK login of its own:
// at login it takes a share of its recorder's login (CLoginBlock) and addresses every SDK call with
// that login and its channel number; at logout it lets go of it. Every SDK call tests first that
// the shared login is still open, so a camera whose recorder logged out answers as not logged in
// (the wrapper's 2 for a missing login, or the operation's own "not logged in" code) and never
// reaches a login its recorder closed.
//
// Streams the camera opens are kept in the open stream map with the window they play into, how
// they were opened (live or playback) and the login that opened them, so that Logout stops each
// handle exactly once with the matching stop.
class VYM_SVC_EXPORT CVodrelCamera : public CCamDevice, public ITimerTask
{
public:
    // How a stream of the open stream map was opened.
    enum tagStreamKind { STREAM_LIVE = 0, STREAM_PLAYBACK = 1 };

    CVodrelCamera();
    // A camera created over a login its recorder already holds (the type update of the device
    // manager); the block is only remembered, the next Login takes the recorder's shared login.
    explicit CVodrelCamera(void* loginHandle);
    ~CVodrelCamera() override;

    // ---- CDevice
    // 0 logged in and the channel online; 1 the recorder is not logged in; 8 no recorder; else the
    // channel's state (2005 channel missing, 2020 camera offline, ...).
    int Login() override;
    // Stops the camera's streams (a playback of a recorder still logged in with the same login
    // stays open unless the camera is being destroyed) and lets go of the login. 0; 8 no recorder.
    int Logout() override;
    // 1 when the SDK login handle at the start of the block is the open login the camera shares.
    int Check(void* handleBlock) override;
    IPlayer* GetPlayer() override;
    // The recorder's web address; empty without a recorder.
    QString GetRemoteUrl(int kind) override;

    // ---- ITimerTask: nothing schedules a camera; does nothing.
    void Run(int timerId, int param) override;

    // ---- status and configuration
    // Reads configuration command of the channel; buffer must hold kStatusBufferSize bytes.
    int GetStatus(int command, void* buffer) override;
    int GetCapability(int type, CProperties& properties) override;
    int GetMaxStreamCount(unsigned int* count) override;
    int GetStreamInfo(unsigned int stream, CStreamBean& info) override;
    int GetStreamInfo() override;
    int GetVideoResolution(unsigned int stream, unsigned int* width, unsigned int* height) override;
    int GetTimeZone(int* zone) override;
    // Sets the recorder's clock unless it takes its time from NTP; both arguments are not used.
    int SetSysTime(int zone, const tagVyTime* time) override;
    int SetNtpServer(int enable, unsigned int address) override;
    int GetSwitchOutList(std::list<CResourceBean>& outputs) override;
    int GetSwitchInList(std::list<CResourceBean>& inputs) override;
    int GetAlarmInputConfig(std::list<tagWux_AlarmInputParam>& inputs) override;
    int SetAlarmInputConfig(tagWux_AlarmInputParam& input) override;
    int GetMotionConfig(tagWUx_AlarmMotionCfg& config) override;
    int GetMotionActivity(int channel, tagWUx_MotionActivityInfo& activity) override;
    int SetMotionConfig(tagWUx_AlarmMotionCfg& config) override;
    int SetAllDayDefend() override;
    std::string GetStreamUrl(int stream, int protocol) override;
    int ExportDiagnose(const char* folder) override;
    int UpgradeSystem(const char* file) override;
    int RebootSystem() override;
    // 0 sent, 1 not logged in or refused, 2 a window of zero width or height.
    int AreaZoomIn(const CZoomAreaBean& area) override;
    int AreaZoomOut(const CZoomAreaBean& area) override;
    int SwitchOut(int reserved, std::string name) override;
    int AttachIqDebugInfo(const char* file) override;
    int SetOpticsZoom(int zoom) override;
    int GetOpticsZoom(int* zoom) override;

    // ---- PTZ (mc_ipcdevice_ptz.cpp)
    int GetPtzPresetList(std::list<CResourceBean>& presets) override;
    int SetPtzPreset(const CResourceBean& preset) override;
    int DelPtzPreset(int preset) override;
    int GotoPtzPreset(int preset) override;
    int GetPtzGuard(int* enable, int* preset) override;
    int SetPtzGuard(int enable, int preset) override;
    int SetPtzCommand(int command) override;
    // 65024 set, 65025 delete, 65026 go to preset; 65027 start cruise; else a PTZ command.
    int SendPtzCommand(int command, int parameter, int reserved) override;
    // The recorded track (id 0, name " ") when the camera has one, then the cruises, by id.
    int GetPtzCruiseList(std::list<CResourceBean>& cruises) override;
    int GetPtzPresetCruiseList(std::list<CResourceBean>& cruises) override;
    // From the last cruise listing: 0 found, 1 not.
    int GetPtzCruise(CCruiseBean& cruise) override;
    int SetPtzCruise(const CCruiseBean& cruise) override;
    int GetIdleTrackId(int& cruise) override;
    int DelPtzCruise(int cruise) override;
    // Cruise id kTrackCruiseId runs or stops the recorded track.
    int GotoPtzCruise(int cruise, int start) override;
    int RecordPtzCruiseTrack(int mode, int start) override;
    int GetPtzCruisePlan(CPlanBean& plan) override;
    int SetPtzCruisePlan(const CPlanBean& plan) override;
    int GetPtzCruisePlanStatus(unsigned int* status) override;
    int SetPtzCruisePlanStatus(unsigned int status) override;

    // ---- streams, voice and statistics
    int GetTrafficStatistic(CTrafficStatisticsCond condition, CTrafficStatisticsData& data) override;
    int StartRealplay(int stream, int protocol, void* window, long long* handle) override;
    int StopRealplay(long long handle) override;
    int ChangeStream(long long* handle) override;
    int StartMediaStream(int stream, const char* address, unsigned short port, long long* handle,
                         CTvwallMediaStream& media) override;
    int StopMediaStream(long long handle) override;
    int StartVodStream(const CRecordBean& record, unsigned int protocol, void* window, long long* handle) override;
    int StartVodStreamEx(const CRecordBean& record, const char* address, unsigned short port, long long* handle,
                         CTvwallMediaStream& media) override;
    int StopVodStream(long long handle) override;
    int StartVoiceTalk(int channel, long long* handle) override;
    int StopVoiceTalk(long long handle) override;
    int StartVoiceBroadcast(int channel, long long* handle) override;
    int StopVoiceBroadcast(long long handle) override;
    int AlarmStore(int duration) override;
    // Kind 0 with a CEventBean: a channel exception 100 or 101 becomes an alarm; every report
    // then logs the camera in anew. 0.
    int OnEventReport(int type, void* report) override;
    // Maps the SDK alarm type to the service's alarm and hands it to the alarm handling. 0.
    int OnAlarmReport(const CAlarmTrapBean& trap) override;
    int IsNeedChange(void* window, int stream) override;

    // ---- added operations
    virtual void MakeKeyFrame(int stream);
    // 1 when the channel takes its time from NTP, else 0 (also when the read fails).
    virtual int IsNTPOpen();
    virtual int SyncTime();

    // The stops with an erase flag: 1 removes the handle from the open stream map on success.
    int StopRealplay(long long handle, int erase);
    int StopMediaStream(long long handle, int erase);
    int StopVodStream(long long handle, int erase);
    // 1 while the stream is in the open stream map and its login is still open, else 0.
    int IsStreamOpen(long long handle);
    // Playback of a section by its playback address: not supported by this camera, 4.
    int StartRecordStream(const CRecordBean& record, unsigned int protocol, void* window, long long* handle);
    // Recordings of a channel are searched and downloaded through its recorder: 4.
    int SearchRemoteRecord(int begin, int end, int type, int channel, unsigned int stream,
                           std::list<CRecordBean>& records);
    int StartDownload(int begin, int end, char* path);

    int IsNewGuardDevice();
    // The channel's state in the recorder's channel list (0 online), 2005 when it is not listed
    // or there is no recorder.
    int GetLoginStatus();
    // 1 when the recorder lists the channel as a PTZ channel.
    int IsPtzSupported();
    int GetPtzSupported() const;
    void SetSmartMode(int mode);
    int GetSmartMode() const;

    // Pixel count of a resolution code, 0 for an unknown code.
    static int GetResolution(unsigned int code);
    // Service stream id (0, 1, 2; 255 and others the main stream) to the SDK's stream index.
    static int VodrelTransStreamIndex(int stream);
    static int TranslateStreamIndex(int stream);
    // The facade's priority mode 1 (fluency) to the SDK's 1, anything else 0.
    static int ConvertFluencyMode(int mode);
    // Service encoding format code of an SDK format code: 3 MJPEG, 6 H.264, 13 H.265, 7 other.
    static int ConvertEncodeFormat(int sdkFormat);

    static constexpr int kStatusBufferSize = 652;
    static constexpr int kTrackCruiseId = 100;  // stands for the recorded track in cruise starts and stops
    static constexpr int kPtzSetPreset = 0xFE00;
    static constexpr int kPtzDelPreset = 0xFE01;
    static constexpr int kPtzGotoPreset = 0xFE02;
    static constexpr int kPtzStartCruise = 0xFE03;

protected:
    int PtzCruiseStart(int cruise);
    int PtzCruiseStop(int cruise);
    int PtzCruiseCommand(int cruise, int trackCommand, int cruiseCommand, const char* trackFailure,
                         const char* cruiseFailure);
    int RecordPtzCruiseTrackStart(int mode);
    int RecordPtzCruiseTrackStop();

private:
    // What the open stream map keeps of a stream besides its window.
    struct tagStreamOrigin {
        int nKind;
        std::shared_ptr<CLoginBlock> pLogin;  // the login that opened it
    };

    // The shared login while it is open, else null. Callers hold the result for the length of
    // their SDK call, which keeps the block valid.
    std::shared_ptr<CLoginBlock> ActiveLogin() const;
    static void* BlockOf(const std::shared_ptr<CLoginBlock>& login);
    // The channel number of the device code text ("12#3" gives 3).
    int CodeChannel() const;
    // The recorder by the parent id, or by the recorder id of the device code text.
    CRefAutoPtr<CDevice> ParentRecorder(CVodrelDevice** recorder) const;
    CRefAutoPtr<CDevice> CodeRecorder(CVodrelDevice** recorder) const;
    int ReadStreamConfig(const std::shared_ptr<CLoginBlock>& login, int stream, void* config);
    int ReadSwitchList(int command, std::list<CResourceBean>& list);
    int SendZoomArea(const CZoomAreaBean& area, bool zoomIn);
    // Adds an opened stream unless its handle is known already.
    void AddStream(long long handle, void* window, int kind, const std::shared_ptr<CLoginBlock>& login);
    // Looks a handle up: 1 with its login when the map holds it, else 0.
    int FindStream(long long handle, std::shared_ptr<CLoginBlock>* login);
    void EraseStream(long long handle);
    // A stream whose login was closed by the recorder's logout is closed already: no SDK stop.
    static bool ClosedWithLogin(const std::shared_ptr<CLoginBlock>& login);
    void WriteOperationLog(int result, int message, const std::string& parameter) const;
    void SetStateAndNotify(int state);

    std::atomic<int> m_nSmartMode{0};      // the facade's smart playback mode; no camera operation reads it
    std::list<CCruiseBean> m_oCruiseList;  // the last cruise listing; guarded by m_oCruiseMutex
    mutable std::mutex m_oCruiseMutex;
    std::atomic<int> m_nChannel{0};

    std::shared_ptr<CLoginBlock> m_pLogin;  // the recorder's login while logged in; m_oLoginMutex
    mutable std::mutex m_oLoginMutex;
    std::map<long long, tagStreamOrigin> m_oStreamOrigin;  // beside m_oStreamMap; m_pStreamMutex
};
