#pragma once

#include "common/common_export.h"
#include "common/common_observer.h"
#include "common/common_taskthread.h"

#include <QRect>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CCustomSplitInfo;
class CCameraBean;
class CCameraInfo;
class CDiscoveryBean;
class CGroupBean;
class CViewBean;
class CDeviceBean;
class CEventBean;
class CStoreSrcBean;
class CRecordBean;
class CSearchResult;
class CSnapBean;
class CRecordMonthStatus;
class CDiskListInfo;
class CDiskBean;
class CResourceBean;
class CStoreCapBean;
class CVyRChnBean;
class CDeviceMarker;
class CDeviceAddrBean;
class CPlanBean;
class CTrafficStatisticsCond;
class CTrafficStatisticsData;
struct tagWux_AlarmInputParam;
struct tagWUx_AlarmMotionCfg;
struct tagWUx_MotionActivityInfo;

// The one object through which the program reaches every service.
class VYM_SVC_EXPORT CServiceManager : public IObserver<CEventBean>,
                                       public IObserver<CDiscoveryBean>,
                                       public IObserver<class CAlarmTrapBean>,
                                       public IObserver<int>,
                                       public ITimerTask
{
public:
    static CServiceManager* GetInstance();

    // The one logging call of the library and the program; callable on any thread. The message
    // is formatted here once (at most 1023 bytes) and queued for the log thread.
    static void SysLog(unsigned long pid, unsigned long tid, unsigned int level, const char* file, unsigned int line,
                       const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(6, 7);

    // Brings the service up on the main thread: 0, or 1 when a required part cannot start.
    int StartupService();
    // Stops what the start-up began: its timers, its workers and the device registry with its
    // threads and device logins. A start-up after it builds them afresh.
    void CleanupService();

    // Reads the custom split layout whose id the record carries: 0, 8 when no layout has the id,
    // or a database result code.
    int CustomSplitGetInfo(CCustomSplitInfo& info);

    // The facade's timers: the hourly database backup and the 30-second health check.
    void Run(int timerId, int param) override;
    // Restores the database when the health check confirms it is damaged.
    void DbDetectHandler();

    // LAN discovery: observers of the found devices (called on the SDK's threads), and probes
    // of the whole network or of an IPv4 range in host byte order. The answers arrive later.
    int DevOnvifAttachEvent(IObserver<class CDiscoveryBean>* observer);
    int DevOnvifDetachEvent(IObserver<class CDiscoveryBean>* observer);
    int DevOnvifDiscovery() const;
    int DevOnvifDiscovery(unsigned int begin, unsigned int end) const;

    // Observers of the device events (device states, channel lists, the device list): 0, 2 null,
    // 7 already attached / 8 not attached, 8 before start-up.
    int DevAttachEvent(IObserver<class CEventBean>* observer);
    int DevDetachEvent(IObserver<class CEventBean>* observer);
    // The play-manager singleton, null before start-up.
    class CPlayManager* GetPlayManager() const;

    // Groups with their cameras, and the cameras of one group, from the group cache; order value
    // 0 keeps the cache's order, 1 sorts by name ascending, others descending. Always 0.
    int GroupQueryElement(std::list<CGroupBean>& groups, int order) const;
    int GroupGetCameraList(int groupId, std::list<CCameraBean>& cameras, int order) const;
    // The member behind a camera id (group id << 32 | device id): 0 with a copy, or 8.
    int GroupGetCamera(unsigned long long cameraId, CCameraBean& camera) const;

    // Saved views: the view manager's results. ViewQueryElement appends the cached views and
    // sorts the list by name for a non-zero order value; always 0.
    int ViewGetElement(int id, CViewBean& view) const;
    int ViewQueryElement(std::list<CViewBean>& views, int order) const;
    int ViewAddElement(CViewBean& view);
    int ViewModifyElement(CViewBean& view);
    int ViewDelElement(int id);
    int ViewDelElements(std::list<int>& ids);
    // Observers of the view changes (event 22): 0, 2 null, 7 already / 8 not attached; 8 before
    // start-up.
    int ViewAttachEvent(IObserver<CEventBean>* observer);
    int ViewDetachEvent(IObserver<CEventBean>* observer);

    // The 64 pane handles of a screen (0..5), copied; another screen or a null table changes
    // nothing.
    void AvSetScreenWnd(int screen, void** windows);
    // The screen whose row holds the handle, -1 for none (and for null).
    int GetScreenId(void* window) const;
    // 1 for one of the 16 playback windows (the first handles of screen 1), else 0.
    int IsPlayRecordWnd(void* window) const;
    // The view layout code of screens 0 to 5 (2 until set): 0, or 5000 for another screen.
    // Safe from any thread: sequence threads read them while the program writes them.
    int AvGetLayout(int screen, int& layout) const;
    int AvSetLayout(int screen, int layout);

    // Observers of the camera groups' events (19 group list, 20 members): 0, 2 null, 7 already
    // attached / 8 not attached.
    int GroupAttachEvent(IObserver<class CEventBean>* observer);
    int GroupDetachEvent(IObserver<class CEventBean>* observer);

    // Service events: the device events the program follows (device states, the device list,
    // alarm linkage reports), passed on in the order they happened. 0, 2 null, 7 already
    // attached / 8 not attached.
    int AttachServiceEvent(IObserver<CEventBean>* observer);
    int DetachServiceEvent(IObserver<CEventBean>* observer);
    // The facade's observer of the device, player and play-control events: a player report (6)
    // is handled on a worker, a recorder's channel list (25) is imported into groups on a worker;
    // a camera leaving a group (20, p1 2) is followed up (OnGroupDevUpdateReport) and passed on
    // like the others.
    void Update(const CEventBean& bean) override;

    // Devices: whether a found device is stored already (7, else 0), the display name of a found
    // device (mode 1) or of a recorder channel (mode 0).
    int DevCheckExist(CDeviceBean& record) const;
    std::string MakeupDevCamName(int mode, const char* first, const char* second) const;
    // Where a camera records: the manager's result; storageId is left as given when nobody keeps
    // its recordings.
    int CameraQueryStorageResource(int cameraId, int& storageId, CStoreSrcBean& source) const;
    // Maintenance of listed devices. The four file jobs need right 700 on every listed device
    // (2026 for the whole call, nothing started), run on threads of their own and answer 0 at
    // once; their per-device results go to the log and to the job observers below. A firmware
    // file that is no readable regular file is logged; the job then reports each device with 18.
    int DevExportDiagnose(const std::list<int>& ids, const char* folder) const;
    int DevUpgradeSystem(const std::list<int>& ids, const char* file) const;
    int DevImportFont(const std::list<int>& ids, int font) const;
    int DevImportBrand(const std::list<int>& ids, const char* first, const char* second) const;
    // Right 601 (2026); the device manager's result.
    int DevRebootSystem(const std::list<int>& ids) const;
    // Right 701 on every listed device (one: DevSyncTime), 2026 without; else the device
    // manager's result (DevSyncZoneTime: 1).
    int DevSyncZoneTime(const std::list<int>& ids, int zone, int dst) const;
    // 2 for a server text that is no dotted IPv4 address, else 0.
    int DevSyncNtpTime(const std::list<int>& ids, int enable, const char* server) const;
    int DevSyncTime(int id) const;
    // Observers of the file jobs' progress notices (CTaskNotifyBean, on the job's thread): 0, 2
    // null, 7 already attached / 8 not attached.
    int DevTaskAttachEvent(IObserver<class CTaskNotifyBean>* observer);
    int DevTaskDetachEvent(IObserver<class CTaskNotifyBean>* observer);

    // ---- device configuration, address changes of found devices, recorder storage
    // The shape of the device-settings operations: 8 for an unknown device ("device(id:%d) not
    // found"), 4 for a kind without the setting, 1 when the device object is not of the kind's
    // class, 2 for a null out-pointer, else the device's result.
    // Disk states of a kind-48 recorder.
    int DevGetDiskStatus(int id, CDiskListInfo& disks);
    // Opens the device's web page (selector 0) in the desktop's browser when the address it gives
    // is a well-formed http or https address without credentials; anything else is logged and
    // not opened. Right 700 on the device (2026); 8 unknown device; else 0.
    int DevGotoRemoteConfig(int id, int selector) const;
    // Camera kinds (33, 49, 99, 112, 113): the stream count known from the camera's login or the
    // last DevGetStreamFormat, without asking the camera.
    int DevGetMaxStreamNum(int id, int* count) const;
    // Camera kinds: a stream's bit rate and encoding format code; 2 for a negative stream id.
    // DevGetStreamFormat also refreshes the known stream count.
    int DevGetStreamBitRate(int id, int stream, int* bitRate) const;
    int DevGetStreamFormat(int id, int stream, int* format) const;
    // Camera kinds and kind-48 recorders.
    int DevGetSwitchOutList(int id, std::list<CResourceBean>& outputs) const;
    int DevGetSwitchInList(int id, std::list<CResourceBean>& inputs);
    // Camera kinds. The setters need right 700 on the device (2026).
    int DevGetAlarmInputConfig(int id, std::list<tagWux_AlarmInputParam>& inputs);
    int DevSetAlarmInputConfig(int id, tagWux_AlarmInputParam& input);
    int DevGetMotionConfig(int id, tagWUx_AlarmMotionCfg& config);
    int DevGetMotionActivity(int id, int channel, tagWUx_MotionActivityInfo& activity);
    int DevSetMotionConfig(int id, tagWUx_AlarmMotionCfg& config);
    int DevSetAllDayDefend(int id);
    // Kinds 16 and 48, answered by the recorder object.
    int DevGetStoreCapacity(int id, CStoreCapBean& capacity) const;
    // Not supported by this release: 4, the arguments untouched.
    int DevStartService(int id) const;
    int DevStopService(int id) const;
    int DevGetServiceStatus(int id, int* status) const;
    int DevGetChnConfig(int id, std::list<CVyRChnBean>& channels) const;
    int DevSetChnConfig(int id, const std::list<CVyRChnBean>& channels) const;
    int DevGetDiskConfig(int id, std::list<CDiskBean>& disks) const;
    int DevFormatDisk(int id, std::list<CDiskBean>& disks) const;
    int DevDelDisk(int id, std::list<CDiskBean>& disks) const;
    int DevGetNetConfig(int id, int* servicePort, int* downloadPort, int* vodPort) const;
    int DevSetNetConfig(int id, int servicePort, int downloadPort, int vodPort) const;
    int DevGetNtpServer(int id, int* enable, std::string& server) const;
    int DevSetNtpServer(int id, int enable, const char* server) const;
    int DevSetPassword(int id, const char* oldPassword, const char* newPassword) const;
    int DevIsAdminLogin(int id, int& admin) const;
    int DevGetChannelNum(int id, int* count) const;
    int DevGetScreenNum(int id, int* count) const;
    int DevGetChannelStatus(unsigned long long channel, int& status);
    int DevGetVideoOutFormat(unsigned long long channel, int* format) const;
    int DevSetVideoOutFormat(unsigned long long channel, int format) const;
    // A found device's new network address, written through a session of its own that is closed
    // on every path: 0 written; the converted SDK error of a refused login; 1 when the
    // configuration cannot be read or written or the device now reports another address than it
    // was found at; 2 for a null or unusable argument (no login); 2026 without right 601.
    int DevOnvifModifyIpAddr(const CDeviceMarker& device, const char* user, const char* password,
                             const CDeviceAddrBean& address) const;
    // Not supported: 4.
    int DevOnvifResumePasswd(const CDeviceMarker& device, const char* text) const;
    // A recorder's plan and storage operations for one of its cameras (by device id): the
    // recorder's result, 8 when the recorder id names no recorder. The setters and the clear need
    // right 900 on some camera key of the camera's device (2026).
    int RecordGetPlan(int camera, int recorder, unsigned int plan, CPlanBean& out) const;
    int RecordSetPlan(int camera, int recorder, unsigned int plan, const CPlanBean& in) const;
    int RecordGetStorage(int camera, int recorder, CStoreSrcBean& out) const;
    int RecordSetStorage(int camera, int recorder, CStoreSrcBean& in) const;
    int RecordClearStorage(int camera, int recorder, unsigned int value) const;
    // Traffic statistics of a camera of kind 49 or 99: the camera's result; 8 unknown, 4 another
    // kind, 1 no camera object.
    int GetTrafficStatistic(int device, CTrafficStatisticsCond cond, CTrafficStatisticsData& out);

    // Recorder channels into groups: every listed camera (a device code, or a recorder's camera
    // code "id#channel") joins the group; channels that are no device yet are added first.
    // Right 600 (2026 without). 0, 8 when a camera code names no device (nothing added), or the
    // group manager's result.
    int GroupImportCamera(int groupId, std::list<CCameraInfo>& cameras);
    // The channel import of one recorder after its channel list was reported.
    void AsyncImportGroupCamera(int recorderId);
    // Remembers the group a newly added recorder's channels go to (-1: none chosen), and forgets it.
    void SetPendingImport(int recorderId, int groupId);
    void ErasePendingImport(int recorderId);
    // The group a recorder's channels are still to go to: 0 with the group (-1: none chosen), or
    // 8 when none are waiting.
    int GetPendingImport(int recorderId, int& groupId) const;

    // ---- Device records and camera groups (api_service_device.cpp, api_service_groups.cpp)
    // Adding, changing and deleting devices need right 602 for decoders (80), 603 for storage
    // (16), 604 for stream media servers (64) and 601 for every other kind, for any resource
    // (2026 without, nothing changed): an add by the record's type, a delete by the stored one, a
    // modify by both. The lists and reads are open.
    // Every encoding and cloud device with the cameras it offers. Always 0.
    int DevGetAllDevAndCameraMap(std::map<int, std::list<CCameraInfo>>& map);
    // Ids of one type code (-1: every device), of the camera kinds, the encoding devices, storage,
    // stream media servers and decoders. Always 0.
    int DevQueryElement(int type, std::list<int>& ids) const;
    int DevGetCamDeviceList(std::list<int>& ids) const;
    int DevGetEncodeDeviceList(std::list<int>& ids) const;
    int DevGetStorageDeviceList(std::list<int>& ids) const;
    int DevGetSMSDeviceList(std::list<int>& ids) const;
    int DevGetDCDeviceList(std::list<int>& ids) const;
    // The cloud devices' records: not shared into first, the others into second. Always 0.
    int DevGetCloudDeviceList(std::list<CDeviceBean>& first, std::list<CDeviceBean>& second) const;
    // Stores a device (its id filled in); a kind that can have channels (0, 32, 48, 96, 97, 98, -1)
    // remembers the group its channels go to (-1: none chosen). 0, 7 duplicate, 2026, else the
    // manager's code.
    int DevAddElement(CDeviceBean& record, int groupId);
    // Stores name, address, port and credentials: the manager's code, or 2026.
    int DevModifyElement(CDeviceBean& record) const;
    // Deletes a device with its channels; a cloud kind (96, 97, 98) leaves the cloud account
    // first and stays when that fails. The group bound to it is settled. 0, 8 unknown, 2026, the
    // cloud's or the manager's code.
    int DevDelElement(int id);
    // Every id in list order, the rights of all checked first: 0, 2026, or the first failure; an
    // unknown id counts as deleted.
    int DevDelElements(std::list<int>& ids);
    // The live record of the device with that registration code: 0, or 8.
    int DevGetElement(std::string& serialNo, CDeviceBean& record) const;
    // Deletes the channel devices a recorder (48, 98) no longer reports; right 601. 0 (also when
    // the recorder cannot be asked), 4 another kind, 8 unknown or no recorder object, 2026.
    int DevRefreshElements(int recorderId);
    // A camera left a group: the panes showing it stop, its playback search result goes, and a
    // recorder channel in no group any more is deleted. Always 0.
    int OnGroupDevUpdateReport(int groupId, int devId);
    // 1 << position for 0..7, else 0.
    unsigned char GetBitFlag(int position) const;
    // A camera's PTZ capability and guard flag; 0 for an unknown device or another kind.
    int DevGetPtzCap(int id) const;
    int IsNewGuardDev(int id) const;
    // The facade as a discovery observer (never attached): adds the found device.
    void Update(const CDiscoveryBean& bean) override;
    // Observers of the playback search result, told when a camera's entry leaves it: 0, 2 null,
    // 7 already / 8 not attached.
    int SearchResultAttachEvent(IObserver<CSearchResult>* observer);
    int SearchResultDetachEvent(IObserver<CSearchResult>* observer);
    // Groups: adding and deleting groups and removing cameras from them need right 600 for any
    // resource (2026 without); renaming a group or a camera is open. The group manager's codes.
    int GroupAddElement(CGroupBean& group);
    int GroupModifyElement(CGroupBean& group);
    int GroupDelElement(int id);
    int GroupDelElements(std::list<int>& ids);
    int GroupGetElement(int id, CGroupBean& group) const;
    int GroupGetElementByDevId(int devId, CGroupBean& group) const;
    // Removes each camera from its group; failures are logged. 0, or 2026.
    int GroupDeleteCamera(std::list<unsigned long long>& cameraIds) const;
    // Renames the camera's device: 0, or the failing read's or change's code.
    int GroupSetCamera(unsigned long long cameraId, const CCameraBean& camera) const;
    int GroupGetSmsDevice(int smsId, std::list<unsigned long long>& cameraIds) const;
    // Not supported: 4.
    int GroupSetSmsDevice(int smsId, std::list<unsigned long long>& cameraIds) const;
    // The first group holding the device (-1 when none). 0.
    int GroupFindDeviceGroup(int devId, int& groupId) const;

    // An alarm-linked camera (group id << 32 | device id) on the TV wall, for an alarm record:
    // this release drives no TV wall, so 4 (not supported).
    int TvwallAlarmPlay(unsigned long long cameraId, int alarmId);

    // ---- Camera recording plans and plan copies (api_service_recplan.cpp)
    // Writes and copies need right 900 on every camera key they name (2026 before anything
    // changes); reads are open. Plans live on the camera's recorder (local) or on a storage device
    // (server); only the low 32 bits of a key (the device id) are used.
    // A camera key of the device from the groups sorted by name: 0, or 1 (camera untouched).
    int CameraGetFromDevId(int devId, unsigned long long& camera) const;
    // 0; 4 camera without recorder (plan reset); 8 device or recorder missing; a recorder code.
    int CameraGetLocalRecordPlan(unsigned long long camera, class CLocalRecordPlanBean& plan) const;
    // Writes (state non-zero) or removes the plan: 0, the first step the recorder refused, 4
    // without recorder, 8 device or recorder missing.
    int CameraSetLocalRecordPlan(unsigned long long camera, class CLocalRecordPlanBean& plan) const;
    // All day, every day, with a week of the main stream as storage size (at most the recorder's
    // capacity): 0; 4 without recorder (plan untouched); 8.
    int CameraGetDefaultLocalRecordPlan(unsigned long long camera, class CLocalRecordPlanBean& plan) const;
    // Each camera in turn; failures are logged and the loop goes on. 0.
    int CameraCopyLocalRecordPlan(std::list<unsigned long long>& cameras, class CLocalRecordPlanBean& plan) const;
    // The first storage device that keeps the camera (storage id -1 when none). 0.
    int CameraGetServerRecordPlan(unsigned long long camera, class CServerRecordPlanBean& plan) const;
    // Moves the plan off the storage device that keeps it now when another one is named: 0, 8
    // storage device missing, or the device's code.
    int CameraSetServerRecordPlan(unsigned long long camera, class CServerRecordPlanBean& plan) const;
    // Not offered: 4, outputs untouched.
    int CameraGetServerRecordChnNum(int devId, unsigned int* count);
    int CameraGetDefaultServerRecordPlan(unsigned long long camera, class CServerRecordPlanBean& plan) const;
    // Each camera in turn; failures are logged and the loop goes on. 0.
    int CameraCopyServerRecordPlan(std::list<unsigned long long>& cameras, class CServerRecordPlanBean& plan) const;
    // Copies a plan (kind non-zero: the server plan, else the local one) to the cameras on a pool
    // worker as a batch task: type-30 events 2 (the target list), 3 per camera, 6 (successes,
    // failures). 0 started, 8 no batch task id free, 2026.
    int CopyRecplan(std::list<unsigned long long>& cameras, class CServerRecordPlanBean& serverPlan,
                    class CLocalRecordPlanBean& localPlan, int kind);
    // The plan copy worker: takes one started request and frees its batch id after its end event.
    void CopySubRecplan();

    // ---- Alarms and alarm linkage (api_service_alarm.cpp)
    // A manual alarm (type 0x40005) of the device through the alarm handling. 0.
    int AlarmTriggerEmergency(int devId) const;
    // Acknowledges alarm records in the session user's name (right 801): the manager's result.
    int AlarmCheck(std::list<int>& ids, const char* remark) const;
    // The alarm records' paged query; the condition may read tbl_alarm only.
    int AlarmQueryElement(const char* condition, unsigned int* count);
    int AlarmGetElement(int first, unsigned int count, std::list<class CAlarmBean>& rows);
    // The linkage of an alarm source as one entry per linked camera: 0, or the manager's failure.
    int AlarmGetLink(int devId, int alarmType, std::string inputName, class CAlarmLinkActCfg& cfg) const;
    // Stores the linkage of an alarm source, all or nothing (right 800 on a camera of the device):
    // the manager's result.
    int AlarmSetLink(int devId, int alarmType, std::string inputName, class CAlarmLinkActCfg& cfg) const;
    int AlarmGetLinkRec(int alarmId, std::list<class CLinkRecBean>& records);
    // Copies one linkage to the devices on a pool worker as a batch task (right 800 on each
    // target): type-30 events 4 (the target list), 5 per device, 7 (successes, failures). 0
    // started, 8 no batch task id free, 2026.
    int CopyAlarmCfg(std::list<int>& devIds, int alarmType, std::string inputName, class CAlarmLinkActCfg& cfg);
    // The alarm copy worker: takes one started request and frees its batch id after its end event.
    void CopySubAlarmCfg();

    // Ids of the facade's timers, -1 while not scheduled.
    int GetBackupTimerId() const;
    int GetDbCheckTimerId() const;
    // The operation log's retention timer.
    int GetLogTimerId() const;
    // The alarm records' retention timer.
    int GetAlarmRcdTimerId() const;

    // Session: login and logout (the password as typed), the session user and its rights.
    int SessionLogin(const char* user, const char* password, int relogin);
    int SessionLogout();
    // 1 when the session user holds the right for the resource (-1: any resource), else 0.
    int SessionQueryUserPermission(int right, unsigned long long resource) const;
    int SessionGetCurrentUsertype(int* level) const;
    int SessionGetCurrentUsername(std::string& name) const;

    // Operation log: count the rows of a condition over tbl_log, then read them page by page.
    int LogQueryElement(const char* condition, unsigned* count);
    int LogGetElement(int offset, unsigned count, std::list<class CLogBean>& rows);

    // Small settings.
    int QueryCpuUtilization(int* out);
    int ClearAutoLockCnt();
    void GetSoftwareParam(class CSoftwareParam& param) const;
    void SetIvaState(int state);
    void GetIvaState(int& state);
    void SetPriorityMode(int mode);
    void GetPriorityMode(int& mode);
    // Not supported by this release: 4.
    int SetAutoRun(int autoRun);
    int SetAutoWinLogon(int autoLogon, const char* user, const char* password) const;
    int SetGpuMode(int gpuMode);

    // Users and their rights. Passwords travel scrambled; listed users carry a placeholder.
    int UserQueryElement(std::list<class CUserBean>& users) const;
    int UserGetElement(int id, class CUserBean& user);
    int UserAddElement(class CUserBean& user);
    int UserModifyElement(class CUserBean& user);
    int UserDelElement(int id);
    int UserDelElements(std::list<int>& ids);
    int UserGetPermission(int id, std::map<int, class CUserPermissionParam>& rights) const;

    // Settings by configuration id (0 video, 1 audio, 2 snapshots, 3 recording, 100 start-up, 101
    // serial port, 102 log keeping, 200 alarm, 201 time sync, 202 mail, 300 file folder, 900
    // product customisation, 901 language); pParam points to the id's record (a std::string for
    // 300 and 901). Read: 0, 2 null pParam, 1 unknown id. The mail record (202) needs right 1100
    // or 800 (2026 without) and comes back without its password.
    int GetSysConfig(int type, void* pParam) const;
    // Stores and saves the record: 0, 6 the file cannot be written, 2 null pParam or a mail
    // password too long to keep (nothing changed), 1 an id that cannot be written, 2026 without
    // the right. Open: 100, 901 and a change of the alarm sound switch alone; 202 needs 1100 or
    // 800, where an empty password keeps the stored one; the others need 1100.
    int SetSysConfig(int type, void* pParam);
    // Writes the defaults when any stored key the id writes differs: 0 already default,
    // SetSysConfig's result, 1 for an id that cannot be reset (900, 901, unknown), 2026 without
    // right 1100 (202: 1100 or 800). A reset of 202 clears the password.
    int ResetSysConfig(int type);
    // Observers of the alarm-sound switch, told after each successful save of id 200.
    void AlarmSoundAttachEvent(IObserver<int>* observer);
    void AlarmSoundDetachEvent(IObserver<int>* observer);
    // Sends one HTML mail with these settings on the calling thread (blocking, up to 5 s to
    // connect and 5 s per reply): 0, 2040 connection, 2041 login, 2042 sending failed. Writes no log
    // line: its callers are the mail page and the alarm pop-ups. With authentication on and an
    // empty password it logs in with the stored one, for a user who may read the mail settings.
    int SendMail(class CEmailParam& param, class CEmailLetter& letter) const;
    // The same with the stored mail settings (configuration 202, password in plain); a failed
    // read leaves the defaults, whose empty server gives 2040.
    int SendMail(class CEmailLetter& letter) const;
    // Switches the periodic time sync of the devices (period "SyncTime" minutes, at least 5).
    void SetAutoSyncTime(int enable);
    // Id of the time-sync timer, -1 while the sync is off.
    int GetSyncTimeTimerId() const;
    // Puts the files staged by a configuration import in place of the live ones; must run
    // before anything opens "Config.xml" or "zozo2.vi".
    void TakeImportCfgEffect() const;

    // ---- screens, live play and play windows
    // A screen's layout and saved view (-1 none), as the program keeps them per user: 0, or 2
    // for a screen outside 0..5.
    int SetLastScreenState(int screen, int layout, int viewId);
    int GetLastScreenState(int screen, int& layout, int& viewId) const;
    // Live view of a camera (group id << 32 | device id) in the window; stream 255 lets the
    // service choose from the screen's layout. 0, or the play control's code (2026 without
    // right 100).
    int AvRealPlay(unsigned long long cameraKey, void* window, int stream);
    // Stops one pane: 0 when it has no play control, else the stop's code.
    int AvStopPlay(void* window);
    // Stops every pane of a screen and its multi-window play: 0, or 5000 for a screen outside
    // 0..5 (nothing stopped).
    int AvStopPlay(int screen);
    void StopDigital(void* window);
    // The pane's state; a pane without control keeps the record's defaults. Always 0.
    int AvPlayGetStatus(void* window, class CPlayStatusBean& status);
    // The control-bar buttons a pane may offer; a null bits pointer is left alone.
    void AvPlayGetCapability(void* window, unsigned int* bits);
    // Switches the automatic-stream live panes to the stream of the screen's new layout and
    // waits at most 500 ms for that switch to be handed out: 0, or 1 for a screen outside 0..5.
    int AvLayoutChanged(int screen, std::list<void*>& windows) const;
    // Moves (or pauses) playback panes to a common time on the pool, without waiting. 0.
    int AvSyncTime(std::list<class CSyncTime>& entries) const;
    // Stops the screen, then restarts on the pool each live (status 2) entry whose pane has a
    // window. 0; 5000 for a screen outside 0..5; 2 for a null table.
    int SetLiveStatus(int screen, const class CLiveStatus* entries);
    // The 64 panes of a screen; a pane without control gets the record's defaults. 0; 5000 for a
    // screen outside 0..5; 2 for a null table.
    int GetLiveStatus(int screen, class CLiveStatus* entries) const;
    void AvSetPlayAreaRect(void* window, QRect rect);
    // Moves the oldest decoded frame of the pane into the record (nValid 0 when none is queued);
    // a pane without control leaves it unchanged.
    void AvGetVideoData(void* window, struct VideoData& frame);
    // The played time of each of the 16 playback windows (-1 none); a null table is left alone.
    void AvGetRecordPlayTime(int* times);
    // Whether each playback window has a recording at the time (1 without control).
    void AvGetRecordByTime(int time, int* results);
    void AvSetPlayRecordType(unsigned int mask);
    // Whether the camera (by its code) records in the minute before the time, read on its
    // recorder: 0 with recording set, 8 when the camera or its recorder is unknown, else the code
    // of the recorder's search that failed (recording untouched).
    int AvIsRecording(std::string cameraCode, int time, int& recording);

    // Play-window operations: 8 for a window without play control (logged), 2 for a null
    // out-pointer, else the play control's code.
    // Snapshot: right 102 on the pane's camera (on a playback window 102 or 201).
    int AvSnapshot(void* window, std::string& file);
    // Local recording: starting needs right 103; stopping is open.
    int AvStartRecord(void* window);
    int AvStopRecord(void* window);
    // Pauses or resumes a pane, or the sequence display its screen runs (4 for another
    // multi-window play).
    int AvPausePlay(void* window);
    int AvSpeedPlay(void* window, unsigned int speed);
    int AvGetSpeedPlay(void* window, unsigned int* speed);
    int AvSetPlayTime(void* window, int time);
    int AvSetFilePlayTime(void* window, int time);
    // The played time; -1 for a pane that plays no recording or file. 8 without control (no log).
    int AvGetPlayTime(void* window, int* time);
    int AvGetFileTime(void* window, int* length);
    int AvSetIvaState(void* window, int state);
    int AvGetIvaState(void* window, int& state);
    int AvDigitalZoom(void* window, int action, struct tagVyRect* rect);
    int NvrDigitalZoom(void* window, void* targetWindow, struct tagVyRect* rect, int whole);
    // Optical zoom onto an area (right 101); a running patrol of the camera is stopped first and
    // announced as event 12.
    int AvAreaZoom(void* window, int action, const class CZoomAreaBean& area);
    int AvGetDigitalStatus(void* window, int& status);
    int AvSetDigitalStatus(void* window);
    int AvGetOpticsStatus(void* window, int& status);
    int AvSetOpticsStatus(void* window);
    int AvGetAreaZoomStatus(void* window, int& status);
    int AvSetMotionAreaStatus(void* window, int& status);
    int AvSetMotionDetectMacro(void* window, short* cells, struct tagVyRect area, int count);
    int AvSetDrawWndSize(void* window, const struct tagVyRect& in, struct tagVyRect& out);
    int AvSetZoomOutDrawWndSize(void* window, const struct tagVyRect& in, struct tagVyRect& out);
    int SetDrawClientSize(void* window, const struct tagVyRect& rect);
    int AvVideoGetEncodeType(void* window, unsigned int* type);
    int AvVideoGetPictureSize(void* window, unsigned int* width, unsigned int* height);
    // 1 on an idle or disconnected pane.
    int AvVideoGetStatistics(void* window, class CStreamStatBean& statistics);
    int AvVideoResetLostPacketRate(void* window);
    int AvGetRenderScale(void* window, unsigned int& scale);
    int AvSetRenderScale(void* window, unsigned int scale);

    // ---- Recorded and instant playback
    // A camera's sections (group id << 32 | device id) in the window from the start time. Right
    // 200 when the last section is local (source 0, played from this computer), else 201. 0; 8
    // with no sections (event 5 sent, no pane made); 2 null window; 1 before start-up; 2026; else
    // the pane's start code.
    int AvRecordPlay(unsigned long long cameraKey, void* window, int start, std::list<CRecordBean>& sections);
    // One pane per camera of the window map, in ascending key order, each started on the pool and
    // reported as event 36 (id the playback slot, 16 for another window; p1 the result). Cameras
    // without sections get event 5 and are skipped. 0; 2026 (nothing started) when a camera lacks
    // its right as in AvRecordPlay; 1 before start-up.
    int AvRecordSyncPlay(std::map<unsigned long long, void*>& windows,
                         std::map<unsigned long long, std::list<CRecordBean>>& records, int start);
    // Instant replay of the camera's sections in the instant-replay search result (right 201):
    // 0; 1 before start-up; 2 null window; 8 camera not searched or without sections (event 5);
    // 2026; else the pane's start code.
    int AvInstantPlay(unsigned long long cameraKey, void* window, int start);
    // A local video file in the window: 0, 2 null argument, 1 before start-up, else the pane's code.
    int AvFilePlay(void* window, const char* path);
    // Stores the smart mode of a kind-49 camera (right 201): 0 (also for other kinds, nothing
    // stored), 8 no such device, 2026.
    int AvSetSmartMode(unsigned long long cameraKey, int mode);

    // ---- Sequence display, group and view play
    // A sequence of the group's cameras in one pane; a pane of a screen-wide play stops that
    // screen first. The pane's start result.
    int AvSeqDisplay(int groupId, int screen, void* window, int stream);
    // 1 without a play control, else the stream change's result.
    int AvSeqDisplaySetStreamType(void* window, int stream);
    // Steps and interval (s) of the screen-wide sequence the pane belongs to, else of the pane's
    // own sequence (20 s when none runs): 4 for a screen-wide play that is no sequence, 8 for a pane
    // without play control, 2 for a null interval pointer.
    int AvSeqDisplayNext(void* window);
    int AvSeqDisplayPrev(void* window);
    int AvSeqDisplaySetInterval(void* window, int seconds);
    int AvSeqDisplayGetInterval(void* window, int* seconds);
    // Fill the panes of screen 0..5 (5000 for another screen, nothing touched): a group's cameras,
    // the listed cameras, a saved view (mode 0) or a cycle (mode 1, kept until the screen stops)
    // of the saved views (view -1) or of every group's cameras in the view's panes. 0; AvViewPlay 2
    // for another mode.
    int AvGroupPlay(int screen, int groupId, int stream);
    int AlarmViewGroupPlay(int screen, std::list<unsigned long long> cameras, int stream);
    int AvViewPlay(int screen, int viewId, int mode);

    // ---- Voice talk, broadcast and volume
    // The sound of the pane's stream (of its file when it plays one; an idle pane: 0, nothing
    // on); 8 without a play control.
    int AvSoundOpen(void* window, int reopen);
    int AvSoundClose(int silent) const;
    // Talk with one camera (group id << 32 | device id): 2026 without right 500 on it.
    int AvVoiceStartTalk(unsigned long long cameraKey, void* window) const;
    int AvVoiceStopTalk() const;
    int AvVoiceGetBroadcastList(std::list<unsigned long long>& cameras) const;
    // The broadcast covers exactly these cameras: 2026 for the whole list, nothing stopped, when
    // right 501 is missing on one of them.
    int AvVoiceSetBroadcastList(std::list<unsigned long long>& cameras) const;
    int AvVoiceStopAllBroadcast() const;
    int AvVoiceGetTalkStatus(int& talk) const;
    int AvVoiceGetBroadcastStatus(int& broadcast) const;
    // The speaker volume of the talk, else of the pane sound, else nothing; the window is unused.
    int AvVoiceSetSpeakerVolume(void* window, int volume) const;
    // Volumes and switches (each change announced as event 24): 0; 2 for a null pointer.
    int AvVoiceGetSpeakerVolume(int* volume) const;
    int AvVoiceSetMicVolume(int volume) const;
    int AvVoiceGetMicVolume(int* volume) const;
    int AvVoiceSetSilence(int flag) const;
    int AvVoiceSetMute(int flag) const;

    // ---- PTZ: presets, commands, speed, patrol routes, the recorded track and patrol plans
    // Each takes the camera's device id: 8 no device, 4 a device of another kind, 1 no camera
    // object, else the camera's code. The members that move the camera or change what it stores
    // need right 101 on a camera key of the device (2026 without, before anything moves); the
    // reads and the speed are open.
    // The automatic pan sequence PtzAutoRun steps through: pan left, stop, pan right, stop.
    static constexpr int PTZ_RESETSTAUTS_SET[4] = {0x0504, 0x0901, 0x0502, 0x0901};
    int PtzGetPresetList(int devId, std::list<class CResourceBean>& presets) const;
    int PtzSetPreset(int devId, const class CResourceBean& preset) const;
    int PtzDelPreset(int devId, int preset) const;
    // A running patrol is stopped first and its stop announced (event 12, devId, 4, -1, -1).
    int PtzGotoPreset(int devId, int preset);
    int PtzSetGuard(int devId, int first, int second) const;
    // 2 for a null out-parameter, before the look-up.
    int PtzGetGuard(int devId, int* first, int* second) const;
    // A running patrol is stopped first, as by PtzGotoPreset, unless the code switches the wiper,
    // the light or the heater.
    int PtzSetCommand(int devId, int command);
    // The parameter form (preset store, delete, call, patrol start, else a plain command); never
    // stops a patrol. 2 for a null param, before the look-up.
    int PtzSetCommand(int devId, class CPtzCmdParam* param) const;
    // The speed of the camera's later plain commands, kept until its object is made again. 0, also
    // for a device of another kind (nothing stored).
    int PtzSetSpeed(int devId, int speed) const;
    // id is written only on success.
    int PtzGetFreeCruiseID(int devId, int& id) const;
    int PtzGetCruiseList(int devId, std::list<class CResourceBean>& cruises) const;
    int PtzGetPresetCruiseList(int devId, std::list<class CResourceBean>& cruises) const;
    int PtzGetCruise(int devId, class CCruiseBean& cruise) const;
    int PtzSetCruise(int devId, class CCruiseBean& cruise) const;
    int PtzDelCruise(int devId, int cruise) const;
    // One step of PTZ_RESETSTAUTS_SET; the step moves on only when the camera took the code. 8
    // when the device is no camera object.
    int PtzAutoRun(int devId) const;
    // Starts (command non-zero) or stops recording the track and records it in the patrol state.
    int PtzRecordCruiseTrack(int devId, int track, int command) const;
    int PtzGetCruisePlan(int devId, class CPlanBean& plan) const;
    int PtzSetCruisePlan(int devId, const class CPlanBean& plan) const;
    // 2 for a null out-parameter, before the look-up.
    int PtzGetCruisePlanStatus(int devId, int* status) const;
    int PtzSetCruisePlanStatus(int devId, int status) const;

    // ---- Device record, patrol state and cloud groups (used by the families above)
    // A copy of the device's live record: 0, or 8 when no device has the id.
    int DevGetElement(int id, CDeviceBean& record) const;
    // The records of the listed devices that exist, in list order. Always 0.
    int DevGetElements(std::list<int> ids, std::list<CDeviceBean>& records) const;
    // Settles the group bound to a deleted recorder of kind 32, 48 or 98: deleted when it holds no
    // camera any more, else unbound. 1 for another kind, 8 when no group is bound, else the group
    // manager's code. The list form settles each record's group; always 0.
    int GroupDelEmptyGroup(int type, int devId) const;
    int GroupDelEmptyGroup(const std::list<CDeviceBean>& records) const;
    // The patrol state the service keeps for a camera: 0; 8 no device, 1 not a camera.
    int PtzGetCruiseStatus(int devId, class CIpcCruiseStatus& status) const;
    // Starts (command 1) or stops a patrol and records it: 0 or the camera's code; 8 no device,
    // 4 not a camera kind; 2026 without right 101 on a camera key of the device.
    int PtzGotoCruise(int devId, int cruise, int command) const;
    // At exit: deletes the groups bound to cloud devices with their members and what hangs on
    // them (hot spots, e-maps, per-camera rights). Always 0.
    int ForceDelCloudGroup();
    // Recording-plan templates: the template manager's results. Adding, changing and deleting
    // need right 900 for any resource (2026 without): templates are shared by every camera.
    // TempQueryElement appends the cached ids (always 0); TempGetElement copies a cached
    // template out, or answers 8 with the record untouched.
    int TempQueryElement(std::list<int>& ids) const;
    int TempAddElement(class CPlanTemplateBean& plan);
    int TempModifyElement(class CPlanTemplateBean& plan);
    int TempDelElement(int id);
    int TempDelElements(std::list<int>& ids);
    int TempGetElement(int id, class CPlanTemplateBean& plan) const;
    // Custom split layouts: the layout manager's results.
    int CustomSplitGetTblInfo(std::list<CCustomSplitInfo>& infos);
    int CustomSplitGetInfo(CCustomSplitInfo& info, std::list<class CCustomSplitBean>& windows);
    int CustomSplitSaveInfo(CCustomSplitInfo info, std::list<class CCustomSplitBean> windows);

    // Configuration archive, right 1100 (2026 without): the database and "Config.xml" packed
    // into a zip, and such a zip staged for the next start. 0, or 1 with no archive written or
    // nothing staged.
    int ExportSysConfig(const std::string& zipPath) const;
    int ImportSysConfig(const std::string& zipPath) const;

    // TV wall: not driven by this release; every call answers 4 and writes nothing.
    int TvwallQueryElement(std::list<class CTvwallBean>& walls);
    int TvwallAddElement(class CTvwallBean& wall);
    int TvwallModifyElement(class CTvwallBean& wall);
    int TvwallDelElement(int wallId);
    int TvwallBindChannel(int wallId, int screenId, unsigned long long channel);
    int TvwallUnbindChannel(int wallId, int screenId);
    int TvwallGetBindChannel(int wallId, int screenId, unsigned long long& channel);
    int TvwallSetSpliceScreen(int wallId, int screenId, int rows, int columns);
    int TvwallDelSpliceScreen(int wallId, int screenId);
    int TvwallGetSpliceScreen(int wallId, int screenId, int& rows, int& columns);
    int TvwallPause(int wallId, int screenId, int pane);
    int TvwallResume(int wallId, int screenId, int pane);
    int TvwallBindCamera(int wallId, int screenId, int pane, unsigned long long camera);
    int TvwallUnbindCamera(int wallId, int screenId, int pane);
    int TvwallGetBindCamera(int wallId, int screenId, int pane, unsigned long long& camera);
    int TvwallSetLayout(int wallId, int screenId, int layout);
    int TvwallGetLayout(int wallId, int screenId, int& layout);
    int TvwallSetAlarmChannel(unsigned long long channel);
    int TvwallGetAlarmChannel(unsigned long long& channel) const;
    int TvwallRealPlay(int wallId, int screenId, int pane, int stream);
    int TvwallRecordPlay(int wallId, int screenId, int pane, std::list<class CRecordBean> records, int speed);
    int TvwallSeqdisplay(int wallId, int screenId, int pane, int kind, int id);
    int TvwallChlSeqdisplay(int wallId, int screenId, int pane, int id);
    int TvwallSeqdisplaySetStreamType(int wallId, int screenId, int pane, int stream);
    int TvwallSeqdisplay(int wallId, int screenId);
    int TvwallStopPlay(int wallId, int screenId, int pane);
    int TvwallGetPlayStatus(int wallId, int screenId, int pane, class CTvwallPlayStatus& status);
    int TvwallPrev(int wallId, int screenId, int pane);
    int TvwallNext(int wallId, int screenId, int pane);
    int TvwallZoomIn(int wallId, int screenId, int pane);
    int TvwallIsZoomIn(int wallId, int screenId);
    int TvwallZoomOut(int wallId, int screenId);
    int TvwallSetSpeed(int wallId, int screenId, int pane, unsigned int speed);
    int TvwallGetSpeed(int wallId, int screenId, int pane, unsigned int& speed);
    int TvwallSetInterval(int wallId, int screenId, int pane, unsigned int seconds);
    int TvwallGetInterval(int wallId, int screenId, int pane, unsigned int& seconds);
    int TvwallGetTvwallWndByChlId(class CTvwallWndBean& window);
    int TvwallCleanSeqDisplayInfo(int wallId) const;
    // Network keyboards: not driven by this release; every call answers 1 and writes nothing.
    int NetKBSetCamera(const class CNetKBCameraInfo& camera);
    int NetKBSetCamera(const std::list<unsigned long long>& cameras);
    int NetKBGetCamera(std::list<class CNetKBCameraInfo>& cameras);
    int NetKBGetCamera(int number, class CNetKBCameraInfo& camera);
    int NetKBModifyCamera(const class CNetKBCameraInfo& camera);
    int NetKBRemoveCamera(int number);
    int NetKBSetChannel(const class CNetKBChannelInfo& channel);
    int NetKBSetChannel(const std::list<unsigned long long>& channels);
    int NetKBGetChannel(std::list<class CNetKBChannelInfo>& channels);
    int NetKBGetChannel(int number, class CNetKBChannelInfo& channel);
    int NetKBModifyChannel(const class CNetKBChannelInfo& channel);
    int NetKBRemoveChannel(int number);

    // ---- start-up order, observer registration, events and workers
    // Registers the facade with the player events of all devices, the events of all play
    // controls and the device manager's events (with the group manager after it), and with the
    // alarm handler's reports; StartupService calls it. DetachObserver undoes that and empties the
    // service-event subject; nothing of the service calls it (reports arriving after clean-up are
    // dropped; clean-up detaches the alarm reports alone).
    void AttachObserver();
    void DetachObserver();
    // Nothing is sent to the facade's int observer.
    void Update(const int& value) override;
    // Voice-talk states and volume changes (24) of the whole program.
    void AvAttachVoiceTalkManager(IObserver<class CVoiceStatusBean>* observer);
    void AvDetachVoiceTalkManager(IObserver<class CVoiceStatusBean>* observer);
    int AvAttachVolumeManager(IObserver<CEventBean>* observer);
    int AvDetachVolumeManager(IObserver<CEventBean>* observer);
    // Handled alarms.
    int AlarmAttachEvent(IObserver<class CAlarmBean>* observer);
    int AlarmDetachEvent(IObserver<class CAlarmBean>* observer);
    // E-map alarm marks and hot-spot renames and removals: 0, 2 null, 7 already / 8 not attached.
    int EmapAlarmAttachEvent(IObserver<class CEmapAlarmBean>* observer);
    int EmapAlarmDetachEvent(IObserver<class CEmapAlarmBean>* observer);
    int EmapSpotRenameAttachEvent(IObserver<class CEmapSpotBean>* observer);
    int EmapSpotRenameDetachEvent(IObserver<class CEmapSpotBean>* observer);
    // This release drives no TV wall and no network keyboard: nothing is attached (NetKB: 1).
    void TvwallAttachEvent(IObserver<CEventBean>* observer);
    void TvwallDetachEvent(IObserver<CEventBean>* observer);
    int NetKBAttachDeviceUpdateEvent(IObserver<CEventBean>* observer);
    int NetKBDetachDeviceUpdateEvent(IObserver<CEventBean>* observer);
    // The replay worker: scans every 5 s, 10 s, then 30 s until clean-up, reopening panes whose
    // stream was lost once their device accepts streams again.
    void ReplayStreamHandler();
    // One scan of the replay worker, on the calling thread.
    void ReplayStreamScan();
    // The play-time worker: every 2 s the played time of the 16 playback windows as event 5,
    // whose object id points to a 16-int copy valid while the observers run.
    void GetPlayTimeHandler();
    // Starts the play-time worker unless it runs: 0, or 1 when the service is not started.
    int StartGetPlayTime();
    // Stops the play-time worker and waits for it; nothing when it does not run.
    void CloseGetTime();
    // A player report on a stream: the pane playing it stops, moves on or waits for the replay,
    // then the report is passed on as event 6. Dropped when no pane plays the stream or after
    // clean-up.
    void OnPlayerReport(long long streamHandle, int code);
    // Whether the replay worker runs (started and not yet ended).
    bool IsReplayRunning() const;
    // ---- Record search
    // Searches the cameras' recordings (source 0 local files, right 200; 1 their recorders, right
    // 201, at most 16 cameras) and files the result by mode (1 the playback page, 100 nothing, others
    // instant replay; each searched camera's entry replaces only its own there). Per-camera codes in
    // the result: 0 searched, the recorder's code when it failed, 2026 without the right. Always 0.
    int AvSearchRecord(int mode, const std::list<unsigned long long>& cameras, int source, int begin, int end,
                       CSearchResult& result);
    // The same with a motion area of 18 x 22 cells (recorders only, right 201): 2 for a null area,
    // nothing searched or filed; else 0.
    int AvSearchRecord(int mode, const std::list<unsigned long long>& cameras, int source, int begin, int end,
                       bool* area, int sensitivity, CSearchResult& result);
    // Searches the cameras the user may play remotely on the pool; each found camera arrives as
    // event 37, freed by the service after delivery (receivers copy in their Update), its notice
    // carrying `searchId`, so a caller can tell the answers of its searches apart. 0.
    int AvSearchRecord(const std::list<unsigned long long>& cameras, int begin, int end, unsigned int type,
                       unsigned int searchId = 0);
    // One camera's remote search with event 37: 0, 1 the recorder failed, 8 no device or
    // recorder, 2026 without right 201. The event's notice holds 0 with the sections found, or,
    // for a recorder that failed or is missing, the failure's code with no sections; its search id
    // is 0.
    int AvSearchRecordRemote(unsigned long long camera, int begin, int end, unsigned int type);
    // Local snapshots of the cameras with right 200 or 201 (others get no entry); a camera already
    // in the map keeps its list. 0.
    int AvSearchSnap(const std::list<unsigned long long>& cameras, int begin, int end,
                     std::map<unsigned long long, std::list<CSnapBean>>& snaps) const;
    // The recorder's month status of a channel camera (kind 49): its answer, 1 for other cameras,
    // 8 no device or recorder, 2026 without right 201.
    int AvQureryRecordMonthStatus(unsigned long long camera, int first, int second, CRecordMonthStatus& status) const;
    // Files a synchronous search's result by mode and fills the caller's copy.
    void ProcessSearchRecord(int mode, const CSearchResult& found, CSearchResult& out);

    // ---- Cloud account: the account's devices as local records of type 96, kept in step with it
    // Chooses the cloud host from the language and the product file; start-up calls it.
    void InitNimbra();
    // Logs in (first out when logged in) and adds the account's devices, each pending import with
    // group -1: 0, 2 for a null user or password, 8 before start-up, else the client's code.
    int NimbraLogin(const char* user, const char* password);
    // Deletes the cloud devices with their sub-devices, settles their groups and logs out.
    void NimbraLogout();
    // Removes, adds and updates the cloud devices after the account's list: 0 (also while logged
    // out), 8 before start-up; the list's code when it cannot be read, with nothing changed.
    int NimbraRefresh();
    int NimbraGetLoginUser(std::string& user) const;
    // Opens the service's registration (0), password recovery (1) or home page in the browser.
    void NimbraGotoWebUrl(int page) const;
    // Sharing and share data: 8 when the device does not exist, else the client's code.
    int NimbraShareDevice(int devId, const class CShareDevInfo& info) const;
    // Gives up a device another account shared, and deletes it here.
    int NimbraUnShareDevice(int devId) const;
    int NimbraUnShareDevice(const class CShareDevInfo& info) const;
    int NimbraGetShareList(std::list<class CShareDevInfo>& shares) const;
    int NimbraGetShareDevice(CDeviceBean& record, class CShareDevInfo& info) const;
    int NimbraGetShareDevice(int devId, class CShareDevInfo& info) const;
    // The local alias, the device name without one; empty when the device does not exist.
    std::string NimbraGetAlias(int devId) const;
    // Registers the serial number of the record to the account and adds the device (a known
    // serial renames its device instead): 2 for an empty serial number, 8 before start-up, else
    // the client's or the device manager's code.
    int NimbraAddDevice(CDeviceBean& record);
    // A new name in the cloud (sync non-zero) and as the local alias: 0, 2 null name, 8 no
    // device, 4 for a device without serial number, else the client's code with nothing changed.
    int NimbraRenameDevice(int devId, const char* name, int sync) const;
    // Ids of the cloud devices of the account itself, and of those shared with it, appended.
    // Always 0.
    int DevGetCloudDeviceList(std::list<int>& ids) const;
    int DevGetCloudShareDeviceList(std::list<int>& ids) const;

    // ---- Batch tasks
    // Ids 0..1023, lowest free first: 0, or 8 when all are taken (out unchanged).
    int GetBatchTaskId(unsigned int& id);
    // Always 0; ids of 1024 and above are ignored.
    int FreeBatchTaskId(unsigned int id);
    // 0 for an id that is no download, else the download stop's result.
    int BatchTaskStop(int id);
    // The download-rate poll of every running download. 0.
    int BatchTaskGetRate();
    // Writes nothing. 0.
    int BatchTaskGetStatus(int id, void* status) const;

    // ---- Record downloads
    // Downloads a camera's span from its recorder into the download folder (right 202): 0 running
    // or queued behind its recorder's download, 8 no device or no id free, 4 bad "DownloadFmt",
    // 2026 without the right, else the start's code (the task is gone, its id freed).
    int AvRecordStartDownload(unsigned long long camera, int begin, int end, int spanFlag);
    // Starts or queues a registered download: 0, 8 missing task, device, recorder or recordings,
    // 4 bad "DownloadFmt", else the device's code.
    int RecordDownloadStartTask(unsigned int id);
    // 1 while a download of the recorder runs, else 0.
    int RecordDownloadIsPDeviceExists(int recorderId);
    int RecordDownloadAddWaitItem(int recorderId, unsigned int id);
    // The first task waiting for the recorder, taken off the list: 0, or 8 (out unchanged).
    int RecordDownloadGetWaitTask(int recorderId, unsigned int& id);
    int RecordDownloadWaitListIsEmpty();
    // 0 for an id that is not registered, 1 for a task that was not running, 8 camera or recorder
    // missing, else the device's stop code. The task ends with status 1 and frees its id.
    int AvRecordStopDownload(unsigned int id);
    // One poll of a running download: 0, or 8 when it is not running or its devices are missing.
    int AvRecordQueryDownloadProgress(long long handle, unsigned int id, int* progress);
    // A device's report on the download with this handle (low 32 bits).
    void OnDownloadReport(int devId, long long handle, int status, unsigned int progress);

    // ---- E-maps, hot zones and hot spots with their alarm marks (api_service_emap.cpp)
    // Reads from the managers' caches, in ascending id order: always 0; a Get answers 8 with the
    // record untouched when the id is unknown.
    int EmapQueryElement(std::list<class CEmapBean>& emaps) const;
    int EmapGetElement(int id, class CEmapBean& emap) const;
    // Adds, changes and deletes need right 300 for any resource (2026 without, nothing changed);
    // a change with a non-zero flag (scale and scroll kept while viewing) is open and writes no
    // log row. Else the manager's code, or 1 before start-up. EmapAddElement logs when flag != 0.
    int EmapAddElement(class CEmapBean& emap, int flag);
    int EmapModifyElement(class CEmapBean& emap, int flag);
    // Deleting a map first unmarks the zone that opens it, what lies beneath and the ancestors no
    // other mark keeps; then the marks are announced. The delete's code.
    int EmapDelElement(int id);
    int EmapDelElements(std::list<int>& ids, int flag);
    // The spot's pending alarms, newest first; the list stays as given when it has none. 0, or 1
    // before start-up.
    int EmapQueryHotsoptAlarmMess(int hotspotId, std::list<class CAlarmTrapBean>& alarms);
    // The operator clears a spot's alarm (open): its pending alarms go, every spot of its camera
    // is unmarked with the zones no other mark keeps. 0, or 8 when it had no pending alarm.
    int EmapClearHotspotAlarmMess(int hotspotId);
    // Zone ids under key 1, spot ids under key 0, whose names contain the text (case counts):
    // 0, 2 for a null text (the map untouched), 1 before start-up.
    int EmapSearchHotzoneHotsopt(const char* text, std::map<int, std::list<int>>& found) const;
    int HotzoneQueryElement(std::list<class CHotzoneBean>& zones) const;
    int HotzoneGetElement(int id, class CHotzoneBean& zone) const;
    int HotzoneAddElement(class CHotzoneBean& zone);
    int HotzoneModifyElement(class CHotzoneBean& zone, int flag);
    int HotzoneDelElement(int id);
    // Deletes the listed zones (or spots) as the manager does: no marks cleared, no log row.
    int HotzoneDelElements(std::list<int>& ids);
    int HotspotQueryElement(std::list<class CHotspotBean>& spots) const;
    int HotspotGetElement(int id, class CHotspotBean& spot) const;
    int HotspotAddElement(class CHotspotBean& spot);
    int HotspotModifyElement(class CHotspotBean& spot, int flag);
    int HotspotDelElement(int id);
    int HotspotDelElements(std::list<int>& ids);
    // The spots showing the camera (group id << 32 | device id): 0, 8 for none, 1 before start-up.
    int HotspotGetHotspotIDs(unsigned long long cameraKey, std::list<int>& ids) const;
    // An alarm the alarm handler passed on (on its pool thread): every spot of the device and the
    // zones leading to its map up the tree are marked, then the marks are announced once.
    void Update(const class CAlarmTrapBean& trap) override;

    CServiceManager(const CServiceManager&) = delete;
    CServiceManager& operator=(const CServiceManager&) = delete;

private:
    CServiceManager();
    ~CServiceManager() override;

    // ---- E-map alarm marks (api_service_emap.cpp): the walks stop at a zone met before, so
    // zone links that loop end too.
    // Marks the zones that open the maps above the zone's map.
    void addParentAlarmZone(int hotzoneId);
    // Unmarks the zone, everything beneath it, and its ancestors that no other mark keeps.
    void removeParentZone(int hotzoneId);
    // Unmarks the zone and every spot and zone beneath it.
    void removeChildAlarms(int hotzoneId);
    // Unmarks the spot, and its map's zone chain once nothing on the map is marked: 0, or 8 for
    // an unknown spot (its mark is gone all the same).
    int clearHotspotAlarm(int hotspotId);
    // 1 when the value is in the list, else 0.
    int ListContainsElement(std::list<int> marks, int value) const;

    struct Private;
    std::unique_ptr<Private> d;

    static std::atomic<CServiceManager*> sm_pInstance;
    static std::mutex sm_oInstanceMutex;
};

// Serialises handing the multi-pane start and stop tasks to the global pool (recursive).
extern VYM_SVC_EXPORT std::recursive_mutex gTaskCriticalSecetion;

// The worker of the channel import: takes a heap copy of the triggering event (type 25, the
// recorder's id in the object id), imports, and frees the copy. 0, or 2 for a null argument.
VYM_SVC_EXPORT unsigned int ImportGroupCameraEntry(void* event);

// The facade's workers, each on the facade's own pool with the facade as argument: 0, or 2 for
// a null argument.
VYM_SVC_EXPORT unsigned int ReplayStreamEntry(void* facade);
VYM_SVC_EXPORT unsigned int GetPlayTimeEntry(void* facade);
// The worker of one player report: takes a heap copy of the event (type 6, the stream handle in
// the object id, the code in p1), handles it and frees the copy. 0, or 2 for a null argument.
VYM_SVC_EXPORT unsigned int PlayEventEntry(void* event);
// The worker of a download report: takes a heap copy of the type 4 event whose p1 is a heap copy of
// its CDownloadStatusBean, reports it, and frees both. 0, or 2 for a null event or payload.
VYM_SVC_EXPORT unsigned int DownloadEventEntry(void* event);

// The copy workers on Qt's global pool, with the facade as argument: 0, or 2 for a null argument.
VYM_SVC_EXPORT unsigned int CopyRecplanEntry(void* facade);
VYM_SVC_EXPORT unsigned int CopyAlarmCfgEntry(void* facade);
// The table of running copy workers, for both kinds of copy.
extern VYM_SVC_EXPORT std::mutex gCopyRecplanSecetion;
// One linkage write (load, compare, store) of an alarm source at a time, so that a copy and an
// operator's save of the same source do not both add a link.
extern VYM_SVC_EXPORT std::recursive_mutex gCopyAlarmCfgSecetion;
