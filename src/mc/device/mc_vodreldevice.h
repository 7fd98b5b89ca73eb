#pragma once

#include "common/common_export.h"
#include "mc/device/mc_devcamerabean.h"
#include "mc/device/mc_logintype.h"
#include "mc/device/mc_recdevice.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"

#include <QString>

#include <atomic>
#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <string>

class CVodrelCamera;
class CLoginBlock;
class IPlayer;
struct tagVODRELSystemTimeInfo;
struct tagVyTime;

// A network video recorder of the device maker, reached at its address or through the cloud
// account. It owns the SDK login that the cameras of its channels borrow: the login lives in a
// shared CLoginBlock, which the cameras take with GetLoginBlock() and keep as long as they use it.
// The recorder's Logout closes the login for every holder (IsLoggedIn() turns 0) and the block's
// memory goes when the last holder lets go, so a camera never touches a freed login.
class VYM_SVC_EXPORT CVodrelDevice : public CRecDevice
{
public:
    // SDK report and alarm codes the recorder acts on.
    static constexpr int kSdkOnline = 100;
    static constexpr int kSdkOffline = 101;
    static constexpr int kSdkCameraOffline = 106;
    static constexpr int kSdkConnectionLost = 32768;
    // Service alarm types the recorder raises.
    static constexpr int kAlarmInput = 0x40003;
    static constexpr int kAlarmInputCleared = 0x40004;
    static constexpr int kAlarmDeviceOnline = 0x10004;
    static constexpr int kAlarmDeviceOffline = 0x10005;
    // The widest span one SDK search covers: a piece runs from begin to begin + this.
    static constexpr int kSearchPieceSeconds = 86400;

    CVodrelDevice();
    // Takes over a login that exists already: a login handle block of the SDK wrapper, which the
    // recorder gives back at its logout.
    explicit CVodrelDevice(void* loginHandle);
    ~CVodrelDevice() override;

    // ---- storage: not offered by this recorder kind
    int GetStoreCapacity(CStoreCapBean& capacity) override;             // 4
    int GetStoreRes(int camera, CStoreSrcBean& source) override;        // 0, source untouched
    int SetStoreRes(int camera, const CStoreSrcBean& source) override;  // 0
    int DelStoreRes(int camera, unsigned int stream) override;          // 4
    int GetStorePlan(int camera, unsigned int stream, CPlanBean& plan) override;
    int SetStorePlan(int camera, unsigned int stream, const CPlanBean& plan) override;
    int DelStorePlan(int camera, unsigned int stream) override;
    int GetStorePlanState(int camera, unsigned int stream, int* state) override;
    int SetStorePlanState(int camera, unsigned int stream, int state) override;
    int RebootSystem() override;

    // ---- login
    // The login-retry thread's attempt: 0 logged in (events 25 and 0, the online alarm), else the
    // login's result code; every failure counts in the login failure count.
    int Login() override;
    // Closes the login for the recorder and every camera that holds it; from an online state the
    // device goes to 2005 with event 0 and the offline alarm. 0.
    int Logout() override;
    // 1 when the SDK login handle that handle points to is this recorder's, else 0.
    int Check(void* handle) override;
    // The address of the recorder's web interface; empty when it cannot be formed.
    QString GetRemoteUrl(int kind) override;
    IPlayer* GetPlayer() override;
    virtual void FreePlayer();

    // ---- record search and downloads (camera: the camera's device id; group: the group id that
    // goes into the high half of each record's camera id). A span search returns 0 and appends
    // what the recorder found, or the code of the first piece that failed (2005 while the recorder
    // is offline) and appends nothing.
    virtual int SearchRemoteRecord(int group, int camera, int begin, int end, unsigned int type,
                                   std::list<CRecordBean>& records);
    virtual int SearchRemoteRecordType(int group, int camera, int begin, int end, std::list<CRecordBean>& records);
    virtual int SearchRemoteRecord(int group, int camera, int begin, int end, CMacroBlockInfoBean& grid,
                                   std::list<CRecordBean>& records);
    virtual int QueryRemoteRecordByMonth(int group, int camera, int year, int month, CRecordMonthStatus& status);

    // ---- alarm outputs and inputs
    virtual int GetSwitchOutList(std::list<CResourceBean>& outputs);
    virtual int GetSwitchInList(std::list<CResourceBean>& inputs);
    virtual int SwitchOut(int reserved, std::string name);

    // Download of one recording by its file name; the handle belongs to the caller.
    virtual int StartDownload(int reserved, const CRecordBean& record, const char* path, long long* handle);
    virtual int StopDownload(long long handle);
    // The download's current position (epoch seconds) into time.
    virtual int QueryDownloadTime(long long handle, int* time);
    // 0 when an alarm was raised, 1 otherwise.
    virtual int OnAlarmReport(const CAlarmTrapBean& trap);
    virtual int UpgradeSystem(const char* file);  // 4

    // ---- login steps, device information and channels
    int Login(tagWuxLoginType type);
    int VodrelLoginCloudDev(const char* name, const char* password);
    int QueryDeviceInfo();
    // The channel list: the cached one unless refresh is nonzero or nothing is cached. The cache is
    // replaced only by a list read successfully; on failure cameras is left as it was.
    int QueryCameraList(std::list<CDevCameraBean>& cameras, int refresh);
    // The channel count announced at login; count is left as it was on failure.
    int QueryChannelNum(int& count);
    // Asks the device manager to take the channel list over again (event 25).
    void RefreshCameraList();
    int IsNTPOpen();
    int SyncTime();

    // The recorder's login for a camera of its channels: null while logged out. Hold the copy for
    // as long as the block is used and test IsLoggedIn() before each call.
    std::shared_ptr<CLoginBlock> GetLoginBlock() const;

    // ---- one search piece of at most kSearchPieceSeconds + 1 seconds
    int SearchRecordMaxInterv24Hours(int group, int camera, int begin, int end, unsigned int type,
                                     std::list<CRecordBean>& records);
    int SearchRecordMaxInterv24HoursType(int group, int camera, int begin, int end, std::list<CRecordBean>& records);
    int SearchRecordMaxInterv24Hours(int group, int camera, int begin, int end, CMacroBlockInfoBean& grid,
                                     std::list<CRecordBean>& records);
    // Record types of the service from the SDK's event types.
    static int ConvertTypeVodRelToVy(int type);
    static int ConvertRecordType(unsigned char type);
    // Download of a camera's time span; the handle belongs to the caller.
    int StartMultiSectionDownload(int camera, unsigned int format, int begin, int end, const char* path,
                                  long long* handle);
    int StopMultiSectionDownload(long long handle);

    // ---- configuration, time and disks
    // buffer must hold 768 bytes.
    int GetConfig(int command, void* buffer);
    // buffer must hold 652 bytes.
    int SetConfig(int command, void* buffer);
    int GetDevTimeZone(int& zone);
    int SetSysTime(int zone, const tagVyTime* time);
    // The current wall-clock time of the recorder's zone, without daylight saving.
    int GetLocalTimeWithDst(tagVyTime* time);
    // The recorder's clock as seconds since 1970, its wall time read as this computer's local time.
    int GetNvrCurTime(int& seconds);
    // Points the recorder's NTP at address (network order, as CCommonUtil::ToStrIp takes it) when
    // enable is 1; 0, or the failed read's or write's code.
    int SetNtpServer(int enable, unsigned int address);
    // Service time-zone code <-> SDK time-zone index. 0, or 2 for a value outside the table
    // (which then gives index 0, respectively code 0).
    int TranlateZone(int code, unsigned int& index) const;
    int TranlateConverseZone(unsigned int index, int& code) const;
    // "HH:MM:SS" into time (zeroed first); 2 for a null time, else 0.
    int ParseTime(const char* text, tm* time) const;
    int ConvertDstToLong(tagVODRELSystemTimeInfo* info, int& begin, int& end) const;  // 4
    // The recorder's disks through a short second login that is given back after the read. 0, or
    // 1 when the login or the read fails.
    int GetDiskInfo(CDiskListInfo& disks);
    // An exception or status report; data points to the int channel (0: the recorder itself).
    void OnEventReport(unsigned int type, void* data);

private:
    // Makes a login handle block of the wrapper the recorder's login (an older one is logged out).
    void InstallLoginBlock(void* loginHandle);
    std::shared_ptr<CLoginBlock> TakeLoginBlock();
    // The block to hand to the wrapper: null while logged out, so that the wrapper refuses the call.
    static void* BlockFor(const std::shared_ptr<CLoginBlock>& block);
    // Hands the recorder's own online or offline report to OnAlarmReport.
    void ReportOwnAlarm(int sdkType);
    // The camera of a search or download, or null ("device(id:%d) not found").
    static CVodrelCamera* FindCamera(int camera, CRefAutoPtr<CDevice>& holder);
    // The channel number of a channel camera: the number after the '#' of its code text.
    static int ChannelOf(const CDevice& camera);
    // The channel number of device-level configuration: the leading number of the code text.
    int DeviceChannel() const;

    long long m_llReserved = -1;
    std::atomic<int> m_nOnlineReport{1};  // 1: the next online report raises the online alarm
    std::mutex m_oLoginMutex;             // serialises Logout
    mutable std::mutex m_oChannelMutex;   // guards m_oCameraList (a standard mutex: race checkers see it)
    std::list<CDevCameraBean> m_oCameraList;
    mutable std::mutex m_oBlockMutex;  // guards m_pLoginBlock
    std::shared_ptr<CLoginBlock> m_pLoginBlock;
};

// The recorder kind's folder helper: changes nothing, 0.
VYM_SVC_EXPORT int LegFolderPath(char* path, char* folder, int size);
