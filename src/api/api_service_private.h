#pragma once

// The facade's members, shared by its source files.

#include "api/api_service.h"
#include "records/api_data_record.h"

#include "records/api_data_record.h"

#include "records/api_data_user.h"

#include "records/api_data_alarm.h"

#include "common/common_observer.h"

#include <QFuture>
#include <QSemaphore>

#include <array>
#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>

// A manager the facade replaces at start-up and clean-up while other threads take it: every read
// and every replacement is atomic, and a reader keeps what it took alive for as long as it holds it.
template <class T>
class AtomicShared
{
public:
    operator std::shared_ptr<T>() const { return std::atomic_load(&m_pValue); }
    std::shared_ptr<T> operator->() const { return *this; }
    explicit operator bool() const { return std::shared_ptr<T>(*this) != nullptr; }
    T* get() const { return std::shared_ptr<T>(*this).get(); }
    AtomicShared& operator=(std::shared_ptr<T> value)
    {
        std::atomic_store(&m_pValue, std::move(value));
        return *this;
    }
    void reset() { *this = nullptr; }

private:
    std::shared_ptr<T> m_pValue;
};

// The window handles the program registered for each screen (64 per screen; the first 16 of
// screen 1 are the playback windows) and the saved view each screen shows. Read and written from
// any thread; every call takes the table's own lock, and nothing is called out under it.
class CScreenWindows
{
public:
    static constexpr int kScreens = 6;
    static constexpr int kWindows = 64;
    static constexpr int kPlaybackScreen = 1;
    static constexpr int kPlaybackWindows = 16;
    using Row = std::array<void*, kWindows>;

    static bool ValidScreen(int screen) { return screen >= 0 && screen < kScreens; }

    // Replaces a screen's row; false for a screen outside 0..5.
    bool SetRow(int screen, const Row& windows)
    {
        if (!ValidScreen(screen)) {
            return false;
        }
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oWindows[screen] = windows;
        return true;
    }
    // A copy of a screen's row (all null outside 0..5).
    Row GetRow(int screen) const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return ValidScreen(screen) ? m_oWindows[screen] : Row{};
    }
    // The screen and index of a registered handle: true when found (null is never found).
    bool Find(void* window, int& screen, int& index) const
    {
        if (window == nullptr) {
            return false;
        }
        std::lock_guard<std::mutex> lock(m_oMutex);
        for (int s = 0; s < kScreens; ++s) {
            for (int i = 0; i < kWindows; ++i) {
                if (m_oWindows[s][i] == window) {
                    screen = s;
                    index = i;
                    return true;
                }
            }
        }
        return false;
    }
    // The playback slot (0..15) of a handle, -1 when it is none of the playback windows.
    int PlaybackIndex(void* window) const
    {
        if (window == nullptr) {
            return -1;
        }
        std::lock_guard<std::mutex> lock(m_oMutex);
        for (int i = 0; i < kPlaybackWindows; ++i) {
            if (m_oWindows[kPlaybackScreen][i] == window) {
                return i;
            }
        }
        return -1;
    }
    int GetViewId(int screen) const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return ValidScreen(screen) ? m_oViewIds[screen] : -1;
    }
    void SetViewId(int screen, int viewId)
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        if (ValidScreen(screen)) {
            m_oViewIds[screen] = viewId;
        }
    }
    // Back to the constructed state: no handles, no views.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        for (Row& row : m_oWindows) {
            row.fill(nullptr);
        }
        m_oViewIds.fill(-1);
    }

private:
    mutable std::mutex m_oMutex;
    std::array<Row, kScreens> m_oWindows{};
    std::array<int, kScreens> m_oViewIds{{-1, -1, -1, -1, -1, -1}};
};

struct CServiceManager::Private {
    static constexpr int kSkipCycles = 5;  // play-time cycles skipped after a playback window moves

    Private();
    ~Private();

    bool started = false;  // between StartupService and CleanupService
    // The custom split layouts, the first manager of a start; read through std::atomic_load, as
    // the layout helpers ask from any thread.
    std::shared_ptr<class CCustomSplitManager> customSplitManager;
    int backupTimerId = -1;
    int dbCheckTimerId = -1;
    std::atomic<bool> dbDamageReported{false};  // the health check warned of the damage found now
    // LAN discovery (api_service_device.cpp); also reachable as g_Discovery.
    std::shared_ptr<class CDiscovery> discovery;
    // The device registry (created after the discovery manager) and the play-manager singleton.
    // Pool jobs (channel imports) and task threads take the registry while clean-up or a start-up
    // replaces it: it is read and replaced atomically.
    AtomicShared<class CDevManager> devManager;
    class CPlayManager* playManager = nullptr;
    void CreateDevManager();
    // The camera groups (api_service_groups.cpp), created after the device registry and
    // following its device-list events.
    AtomicShared<class CGroupManager> groupManager;
    void CreateGroupManager();
    // The e-maps, hot zones and hot spots (api_service_groups.cpp), created after the user
    // manager in that order: the zone and spot managers follow the e-map manager's removals.
    std::shared_ptr<class CEmapManager> emapManager;
    std::shared_ptr<class CHotzoneManager> hotzoneManager;
    std::shared_ptr<class CHotspotManager> hotspotManager;
    void CreateEmapManagers();
    // Service events passed on to the program (api_service_device.cpp).
    CSubject<CEventBean> serviceEvents;
    // Device maintenance jobs; finished ones are freed at the next start and at clean-up.
    std::unique_ptr<class CBatchJobs> batchJobs;
    // Recorders whose channels are still to be imported, with the group chosen for them (-1:
    // none); guarded by pendingImportMutex alone (api_service_groups.cpp).
    std::map<int, int> pendingImport;
    std::recursive_mutex pendingImportMutex;
    // A recorder's channel list (event 25) imported on a pool job; none starts once clean-up
    // began (stopped), and clean-up waits for those under way, up to kImportWaitMs, before the
    // registry and the groups go (api_service_groups.cpp).
    static constexpr int kImportWaitMs = 10000;
    void StartChannelImport(const CEventBean& bean);
    void WaitForChannelImports();
    std::mutex importRunMutex;  // guards importsRunning; the imports' end wake-up's lock
    std::condition_variable importRunEnded;
    int importsRunning = 0;
    // Users, sessions, the operation log and system information (api_service_users.cpp).
    std::shared_ptr<class CUserManager> userManager;
    std::shared_ptr<class CLogManager> logManager;
    // The alarm records, created right after the operation log; purged on the same timing.
    std::shared_ptr<class CAlarmRcdManager> alarmRcdManager;
    std::shared_ptr<class CAlarmLinkRecManager> linkRecManager;
    std::shared_ptr<class CSystemInfo> systemInfo;
    // The saved views, created after the user manager and before the e-maps (api_service_play.cpp).
    std::shared_ptr<class CViewManager> viewManager;
    void CreateViewManager();
    // The screens' window handles and saved views (api_service_live.cpp writes them).
    CScreenWindows screens;
    // Last played time (s) of each playback window, -1 for none, and the cycles the play-time
    // worker still skips for it.
    std::array<std::atomic<int>, CScreenWindows::kPlaybackWindows> playTimes;
    std::array<std::atomic<int>, CScreenWindows::kPlaybackWindows> skipCounts;
    static constexpr unsigned kAllRecordTypes = 255;
    std::atomic<unsigned> playRecordType{kAllRecordTypes};  // recorder search type mask
    // View layout code of each screen.
    static constexpr int kScreenCount = CScreenWindows::kScreens;
    static constexpr int kDefaultScreenLayout = 2;
    std::atomic<int> screenLayouts[kScreenCount] = {{kDefaultScreenLayout}, {kDefaultScreenLayout},
                                                    {kDefaultScreenLayout}, {kDefaultScreenLayout},
                                                    {kDefaultScreenLayout}, {kDefaultScreenLayout}};
    // The recording-plan templates, created after the operation log.
    std::shared_ptr<class CPlanTemplateManager> planTemplateManager;
    int logTimerId = -1;
    int alarmRcdTimerId = -1;
    std::atomic<int> ivaState{1};
    std::atomic<int> priorityMode{0};
    std::atomic<int> autoLockCount{0};
    void CreateUserManagers(CTaskThread* timers);
    void ScheduleUserTimers(CTaskThread* timers);
    std::atomic<int> syncTimeTimerId{-1};  // automatic device time sync, -1 while off
    int syncTimePeriodMs = 0;              // its period while on; under syncTimeMutex
    std::mutex syncTimeMutex;              // switching the time sync on and off
    std::recursive_mutex configMutex;      // a configuration record is read or written whole
    CSubject<int> alarmSoundSubject;       // told the alarm-sound switch after it is saved
    std::string cloudHost;                 // the cloud service's host, chosen once at start-up

    // ---- screens, live play and play windows (api_service_live.cpp, api_service_pane.cpp)
    // The device type of a stored device, -1 when unknown.
    static int DeviceType(int devId);
    // The stream a live start of the camera asks for on a screen of that layout: 2 for the
    // cameras that always take their third stream, else the layout's.
    static int AutoStream(int devId, int layout);

    // ---- sequences, voice, patrol state and cloud groups
    // The patrol start or stop without the rights check, for the service's own callers (the area
    // zoom's patrol stop).
    int GotoCruise(int devId, int cruise, int command) const;
    // Configuration, export and import (api_service_config.cpp, api_service_export.cpp).
    // Stores a record's keys, saves and acts on the save; an empty mail password keeps the stored
    // one when asked. The caller checked the id and the rights.
    int StoreSysConfig(CServiceManager* service, int type, const void* pParam, bool keepEmptyMailPassword);
    // Writes the defaults when any key the id writes differs from them.
    int ResetRecord(CServiceManager* service, int type, const void* defaults);

    // ---- start-up state, events and workers (api_service.cpp, api_service_events.cpp,
    // api_service_workers.cpp)
    // How long a worker, a report or a window stop waits for the playback permit, and how long
    // clean-up waits for it before it goes on without.
    static constexpr int kPermitWaitMs = 5000;
    // Set first by clean-up: reports arriving later are dropped; cleared by a successful start.
    std::atomic<bool> stopped{false};
    // The replay and play-time workers run on this two-thread pool, made by each start and
    // deleted by clean-up once they ended.
    std::unique_ptr<class QThreadPool> workerPool;
    QFuture<void> replayWorker;
    std::atomic<int> replayStop{0};
    std::mutex replayMutex;  // guards replayQuit; the replay wake-up's lock
    std::condition_variable replayWake;
    bool replayQuit = false;
    QFuture<void> playTimeWorker;
    std::atomic<int> playTimeStop{1};
    std::mutex playTimeMutex;  // the play-time wake-up's lock
    std::condition_variable playTimeWake;
    std::mutex playTimeStartMutex;  // one start or stop of the play-time worker at a time
    // One permit: a playback window's time is never read while the window stops. Lives as long
    // as the facade; clean-up takes the permit and the next start gives it back.
    const std::unique_ptr<QSemaphore> playbackSemaphore = std::make_unique<QSemaphore>(1);
    bool permitTakenByCleanup = false;
    CSubject<CEmapAlarmBean> emapAlarmSubject;
    CSubject<CEmapSpotBean> emapSpotSubject;
    // Holds the playback permit for a scope when it comes within kPermitWaitMs; Held() tells.
    class PermitScope
    {
    public:
        explicit PermitScope(QSemaphore* semaphore);
        ~PermitScope();
        PermitScope(const PermitScope&) = delete;
        PermitScope& operator=(const PermitScope&) = delete;
        bool Held() const { return m_bHeld; }

    private:
        QSemaphore* m_pSemaphore;
        bool m_bHeld = false;
    };
    // Back to the constructed tables and counters of the workers, the screens' layouts and the
    // recording type filter.
    void ResetWorkerState();
    // ---- record search, batch tasks and downloads (api_service_search.cpp, api_service_batch.cpp,
    // api_service_download.cpp); ResetSearchAndDownloads brings them back to their constructed
    // state at clean-up.
    // The filed results: replaced by the searches, read by instant replay and thinned when a
    // camera leaves its group, on several threads; every access holds searchResultMutex.
    mutable std::mutex searchResultMutex;
    CSearchResult playbackSearchResult;
    CSearchResult instantSearchResult;
    // One camera's remote search with its event 37, whose notice carries 0 and the sections found,
    // or the code of a recorder search that failed and no sections (the call then returns 1, or 8
    // for a missing recorder); the right is checked only when asked (the search task's cameras
    // were checked when the search was asked for).
    int SearchRemote(unsigned long long camera, int begin, int end, unsigned type, bool checkRight, unsigned searchId);
    // Start-up: the search tasks search through SearchRemote.
    void InstallSearchFunction();
    // A registered download: its type (1 = download), its recorder and its task record.
    struct BatchTask {
        int taskType = 1;
        int parentDevId = -1;
        std::unique_ptr<CDownloadTaskBean> task;
    };
    static constexpr int kBatchIds = 1024;
    std::recursive_mutex batchMutex;  // the pool, the table, the running downloads, task status
    std::array<bool, kBatchIds> batchIdTaken{};
    std::map<long long, BatchTask> batchTasks;
    std::map<long long, CDownloadInfo> runningDownloads;
    std::recursive_mutex waitMutex;  // the wait list; always taken after batchMutex
    std::list<CRecordDownloadWaitTaskBean> downloadWaitList;
    std::atomic<int> downloadRateTimerId{-1};
    // The type 4 branch of Update: the report goes to a pool worker.
    void OnDownloadEvent(const CEventBean& bean);
    // The download-rate branch of Run.
    void PollDownloads(CServiceManager* service, int timerId);
    // Sends a task's type-30 progress event.
    void NotifyTask(const CDownloadTaskBean& task);
    // An ended download (status 1 or 2) sends its final event, leaves the table and the wait list
    // and frees its id; batchMutex held.
    void EndDownload(CServiceManager* service, unsigned id, int status, unsigned progress);
    // Starts the downloads waiting for the recorder until one runs; batchMutex held.
    void DrainWaitList(CServiceManager* service, int recorderId);
    // Stops the rate timer once nothing runs or waits; batchMutex held.
    void CancelRateTimerIfIdle();
    // Stops the task's transfer on its recorder when it runs, then ends the task (EndDownload).
    // Answers the stop's code (1 when nothing ran, 8 when the recorder is gone) and, in recorderId,
    // the recorder the transfer ran on, or -1. With a caller's name, a missing recorder and a
    // transfer of an unknown kind are logged under it. batchMutex held.
    int StopAndEndDownload(CServiceManager* service, unsigned id, int status, unsigned progress, int& recorderId,
                           const char* caller = nullptr);
    // StopAndEndDownload, then the next download waiting for the recorder starts and the rate timer
    // stops once nothing runs or waits; the stop's code. batchMutex held.
    int FinishTransfer(CServiceManager* service, unsigned id, int status, unsigned progress,
                       const char* caller = nullptr);
    // A deleted camera's downloads end failed, running or waiting; their recorders serve the next.
    void EndCameraDownloads(CServiceManager* service, int devId);
    // Stops what runs, forgets every task and filed result; the search tasks lose their function.
    void ResetSearchAndDownloads();

    // ---- recorded and instant playback (api_service_playback.cpp); the instant-replay result is
    // the search's above.
    // A copy of the camera's sections in it: false when the search did not cover the camera.
    bool InstantSections(unsigned long long cameraKey, std::list<CRecordBean>& sections) const;
    // Empties it; a start begins without one.
    void ResetPlaybackState();
    // The play-time event (5) with a copy of the play-time table.
    void NotifyPlayTimes();
    // The time in each playback slot of the window, then the table announced.
    void NotePlayTime(void* window, int time);
    // After a start that failed: the window's playback slots read what its pane plays (-1 for
    // nothing) instead of the start's time, and the table is announced.
    void RereadPlayTimes(CServiceManager* service, void* window);

    // ---- device maintenance and configuration (api_service_device.cpp, api_service_devconfig.cpp)
    // Passes each file job's progress notices on to the program's job observers. Attached to a
    // job before it starts; the jobs end at clean-up (batchJobs->StopAll) before it could go.
    class JobProgressRelay : public IObserver<CTaskNotifyBean>
    {
    public:
        void Update(const CTaskNotifyBean& notice) override { observers.Notify(notice); }
        CSubject<CTaskNotifyBean> observers;
    };
    JobProgressRelay jobProgress;

    // ---- cloud account (api_service_cloud.cpp)
    // 1 after a successful NimbraLogin, 0 after NimbraLogout and at each start.
    std::atomic<int> cloudLoginState{0};

    // ---- PTZ (api_service_ptz.cpp)
    // Before a manual move: stops the camera's running patrol (unchecked, the move's right covers
    // it) and sends event 12 whether or not the stop worked. Nothing when no patrol runs.
    void StopPatrolBeforeMove(const class CCamDevice& camera, int devId);

    // ---- plan and alarm-configuration copies (api_service_recplan.cpp, api_service_alarm.cpp)
    // A started copy's request; its worker takes it whole, so a later copy changes nothing of it.
    struct RecplanRequest {
        std::list<unsigned long long> cameras;
        CServerRecordPlanBean serverPlan;
        CLocalRecordPlanBean localPlan;
        int kind = 0;
        unsigned int taskId = 0;
        unsigned int start = 0;  // the start-up it was made under (copyStart)
    };
    struct AlarmCfgRequest {
        std::list<int> devIds;
        int alarmType = 0;
        std::string inputName;
        CAlarmLinkActCfg cfg;
        unsigned int taskId = 0;
        unsigned int start = 0;  // the start-up it was made under (copyStart)
    };
    // A running copy: its worker and the start-up that gave it its batch id.
    struct CopyWorker {
        QFuture<void> future;
        unsigned int start = 0;
    };
    // How long clean-up waits for running copies.
    static constexpr int kCopyWaitMs = 10000;
    // Requests not taken yet and the running copies by batch id, all under gCopyRecplanSecetion;
    // copyEnded is woken when a copy leaves the table. copyStart counts the start-ups.
    std::list<RecplanRequest> recplanRequests;
    std::list<AlarmCfgRequest> alarmCfgRequests;
    std::map<int, CopyWorker> copyWorkers;
    std::condition_variable copyEnded;
    unsigned int copyStart = 0;
    // The current start-up, for tagging a new request and its worker.
    unsigned int CopyStart();
    // Starts a worker and enters it in the table under one lock, so it cannot end unregistered.
    void StartCopyWorker(unsigned int taskId, unsigned int start, unsigned int (*entry)(void*), void* facade);
    // After its end event: the copy leaves the table and frees its batch id, only when the entry
    // under that id is its own: a copy outliving a clean-up frees nothing of the next start, whose
    // batch ids begin afresh.
    void EndCopy(CServiceManager* service, unsigned int taskId, unsigned int start);
    // Clean-up: waits up to kCopyWaitMs for the running copies, logging those left.
    void WaitForCopyWorkers();
    // Start-up: no request, no running copy, the next start-up's tag.
    void ResetCopyState();

    // ---- device records and groups (api_service_device.cpp, api_service_groups.cpp): the bodies
    // without the rights checks, for the service's own callers (the channel import, the
    // discovery observer, a camera rename, the deletes of a channel refresh).
    // Told the playback search result after a camera's entry left it; nobody of the service
    // attaches.
    CSubject<CSearchResult> searchResultSubject;
    // Follows the cameras that leave groups (OnGroupDevUpdateReport) on the group subject; the
    // program hears the group events themselves through GroupAttachEvent alone, so they are not
    // passed on. Set up by AttachObserver.
    struct GroupFollower : IObserver<CEventBean> {
        CServiceManager* service = nullptr;
        GroupFollower() = default;
        GroupFollower(const GroupFollower&) = delete;
        GroupFollower& operator=(const GroupFollower&) = delete;
        // Leaves the group subject, which outlives it.
        ~GroupFollower() override;
        void Update(const CEventBean& bean) override;
    };
    GroupFollower groupFollower;
    // A group member change (event 20): the follow-up of a camera that left a group (kind 2), then
    // the e-maps' side of kinds 1 and 2; run on the notifying thread once the group subject's
    // notify has returned there, so the observers hear the event before its follow-up.
    void FollowGroupEvent(CServiceManager* service, const CEventBean& bean);
    // The local add of a device (a cloud device's too, once registered), its pending channel import
    // entered with it under the table's lock.
    int AddDevice(CDeviceBean& record, int groupId);
    // A cloud device: registered to the account (a known serial number renames its device
    // instead), then added; with a group, its pending channel import is entered with the add.
    int RegisterCloudDevice(CServiceManager& service, CDeviceBean& record, const int* groupId);
    int ModifyDevice(const CServiceManager& service, CDeviceBean& record) const;
    int DeleteDevice(const CServiceManager& service, int id);
    // Every id in list order: 0, or the first failure; an unknown id (8) counts as deleted.
    int DeleteDevices(const CServiceManager& service, const std::list<int>& ids);
    int ImportCameras(int groupId, std::list<CCameraInfo>& cameras);

    // ---- e-map alarm marks (api_service_emap.cpp)
    // The marked spots and zones, one entry per alarm that marked them; every access holds that
    // file's mark lock.
    CEmapAlarmBean emapAlarms;
    // No marks: a start begins without them, as the hot-spot manager it makes has no pending alarm.
    void ResetEmapMarks();
    // The e-maps' side of a group member change (event 20): the spots of a camera that left its
    // group (kind 2) lose their marks and leave the cache; a changed camera's spots (kind 1) take
    // its name. Both tell the spot observers.
    void OnGroupEventForEmaps(CServiceManager* service, const CEventBean& bean);
    // The walks of the mark tree. Zone links are data the operator draws: a zone that opens a map
    // above itself would make a plain recursion endless, so each walk skips the zones it met.
    bool SpotMarked(const CServiceManager& service, int id) const;
    bool ZoneMarked(const CServiceManager& service, int id) const;
    void MarkAncestors(int zoneId, std::set<int>& seen);
    void ClearBeneath(int zoneId, std::set<int>& seen);
    void ClearUpwards(const CServiceManager& service, int zoneId, std::set<int>& seen);
    // Before a map's deletion: the zones that open it are unmarked beneath and above, and the
    // spots and zones on it, which go with it, lose their marks too.
    void DropMapMarks(CServiceManager& service, int emapId);
};
