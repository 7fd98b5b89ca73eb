#pragma once

// The facade's members, shared by its source files.

#include "api/api_service.h"

#include "common/common_observer.h"

#include <map>
#include <mutex>

struct CServiceManager::Private {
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
    std::shared_ptr<class CDevManager> devManager;
    class CPlayManager* playManager = nullptr;
    void CreateDevManager();
    // The camera groups (api_service_groups.cpp), created after the device registry and
    // following its device-list events.
    std::shared_ptr<class CGroupManager> groupManager;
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
    std::mutex pendingImportMutex;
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
    // View layout code of each screen.
    static constexpr int kScreenCount = 6;
    std::atomic<int> screenLayouts[kScreenCount] = {{2}, {2}, {2}, {2}, {2}, {2}};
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
    QMutex syncTimeMutex;                  // switching the time sync on and off
    QRecursiveMutex configMutex;           // a configuration record is read or written whole
    CSubject<int> alarmSoundSubject;       // told the alarm-sound switch after it is saved
    std::string cloudHost;                 // the cloud service's host, chosen once at start-up
    void InitNimbra();
};
