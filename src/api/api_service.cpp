#include "api/api_service.h"
#include "api/api_service_private.h"

#include "common/api_log.h"
#include "common/common_log.h"
#include "common/common_pooljob.h"
#include "common/common_servicehost.h"
#include "common/common_singleton.h"
#include "common/common_taskthread.h"
#include "common/common_utf8.h"
#include "db/db_interfaces.h"
#include "mc/alarm/mc_alarmhandle.h"
#include "mc/cloud/mc_ddnsclient.h"
#include "mc/db/mc_manager.h"
#include "mc/device/mc_batchprocess.h"
#include "mc/device/mc_devmanager.h"
#include "mc/device/mc_devreport.h"
#include "mc/device/mc_discovery.h"
#include "mc/device/mc_vodrelsdkutil.h"
#include "mc/groups/mc_customsplitmanager.h"
#include "mc/groups/mc_groupmanager.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_customized.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_misc.h"

#include <QThreadPool>

#include <cstdarg>
#include <new>

namespace {

// Qt's global pool carries the service's short jobs; its threads are kept for the whole run.
constexpr int kPoolThreads = 60;
// The facade's own pool: the replay worker and the play-time worker.
constexpr int kWorkerThreads = 2;
constexpr int kTimerDelayMs = 10000;
constexpr int kBackupPeriodMs = 3600000;
constexpr int kDbCheckPeriodMs = 30000;

}  // namespace

std::atomic<CServiceManager*> CServiceManager::sm_pInstance{nullptr};
std::mutex CServiceManager::sm_oInstanceMutex;

CServiceManager::Private::Private()
{
    for (auto& time : playTimes) {
        time = -1;
    }
    for (auto& skip : skipCounts) {
        skip = kSkipCycles;
    }
}

CServiceManager::Private::~Private() = default;

CServiceManager::CServiceManager() : d(std::make_unique<Private>())
{
    d->batchJobs = std::make_unique<CBatchJobs>();
}

CServiceManager::~CServiceManager() = default;

CServiceManager* CServiceManager::GetInstance()
{
    return CreateOnce(sm_pInstance, sm_oInstanceMutex, [] { return new CServiceManager(); });
}

namespace {

// The body of SysLog, shared with VymSysLog so a macro's line is formatted only once.
void WriteSysLog(unsigned long pid, unsigned long tid, unsigned int level, const char* file, unsigned int line,
                 const char* format, va_list args)
{
    char text[1024];
    const std::size_t length = FormatLogText(text, format, args);
    CLogThread::PostLine(pid, tid, static_cast<tagLogLevel>(level), file, line, text, length);
}

}  // namespace

void CServiceManager::SysLog(unsigned long pid, unsigned long tid, unsigned int level, const char* file,
                             unsigned int line, const char* format, ...)
{
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    WriteSysLog(pid, tid, level, file, line, format, args);
    va_end(args);
}

void VymSysLog(unsigned long pid, unsigned long tid, unsigned int level, const char* file, unsigned int line,
               const char* format, ...)
{
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    WriteSysLog(pid, tid, level, file, line, format, args);
    va_end(args);
}

namespace {

// What the managers ask of the facade, answered by the process's facade.
class CFacadeHost final : public IServiceHost
{
public:
    int GroupQueryElement(std::list<CGroupBean>& groups, int order) const override
    {
        return Facade()->GroupQueryElement(groups, order);
    }
    int GroupGetCameraList(int groupId, std::list<CCameraBean>& cameras, int order) const override
    {
        return Facade()->GroupGetCameraList(groupId, cameras, order);
    }
    int GroupGetCamera(unsigned long long cameraId, CCameraBean& camera) const override
    {
        return Facade()->GroupGetCamera(cameraId, camera);
    }
    int ViewGetElement(int id, CViewBean& view) const override { return Facade()->ViewGetElement(id, view); }
    int ViewQueryElement(std::list<CViewBean>& views, int order) const override
    {
        return Facade()->ViewQueryElement(views, order);
    }
    int AvGetLayout(int screen, int& layout) const override { return Facade()->AvGetLayout(screen, layout); }
    void GetPriorityMode(int& mode) override { Facade()->GetPriorityMode(mode); }
    int TvwallAlarmPlay(unsigned long long cameraId, int alarmId) override
    {
        return Facade()->TvwallAlarmPlay(cameraId, alarmId);
    }
    int TvwallGetTvwallWndByChlId(CTvwallWndBean& window) override
    {
        return Facade()->TvwallGetTvwallWndByChlId(window);
    }
    int TvwallCleanSeqDisplayInfo(int wallId) const override { return Facade()->TvwallCleanSeqDisplayInfo(wallId); }

private:
    static CServiceManager* Facade() { return CServiceManager::GetInstance(); }
};

}  // namespace

IServiceHost* VymServiceHost()
{
    static CFacadeHost host;
    return &host;
}

int CServiceManager::StartupService()
{
    VYM_DEBUG("call CServiceManager::StartupService");
    if (d->started) {
        return 0;
    }
    // A start after a clean-up begins from the constructed tables, flags and counters.
    d->ResetWorkerState();
    CLogThread* logThread = CLogThread::GetInstance();
    if (!logThread->isRunning()) {
        logThread->StartLogThread();
    }

    if (CDbDriverManager::DatabaseValid() != 0) {
        return 1;
    }
    d->dbDamageReported = false;

    CTaskThread* timers = CTaskThread::GetInstance();
    if (timers != nullptr && !timers->isRunning()) {
        timers->start(QThread::InheritPriority);
    }

    // The device SDK is the first SDK call of the process; without it no device can be reached.
    const int sdkResult = CVodrelSdkUtil::GetInstance()->InitInstance();
    if (sdkResult != 0) {
        VYM_ERROR("VREL SDK InitInstance failed(retcode:%d)", sdkResult);
        return 1;
    }

    InitNimbra();
    CDdnsClient* cloud = CDdnsClient::GetInstance();
    if (cloud != nullptr) {
        cloud->Initialize(d->cloudHost);
    }

    // The managers, in start-up order.
    std::atomic_store(&d->customSplitManager, std::make_shared<CCustomSplitManager>());
    // A start-up after a clean-up keeps the discovery manager of the first.
    if (!d->discovery) {
        d->discovery = std::make_shared<CDiscovery>();
        g_Discovery = d->discovery.get();
    }
    d->CreateDevManager();
    d->CreateGroupManager();
    d->CreateUserManagers(timers);
    d->CreateViewManager();
    d->CreateEmapManagers();
    d->playManager = CPlayManager::GetInstance();
    CDevReportDispatcher::Instance().SetPlayManager(d->playManager);
    d->InstallSearchFunction();

    AttachObserver();

    if (timers != nullptr) {
        d->ScheduleUserTimers(timers);
        // A start-up after a clean-up replaces the timers of the first.
        for (int* id : {&d->backupTimerId, &d->dbCheckTimerId}) {
            if (*id != -1) {
                timers->Cancel(*id);
                *id = -1;
            }
        }
        d->backupTimerId = timers->Schedule(this, kTimerDelayMs, kBackupPeriodMs, 0);
        d->dbCheckTimerId = timers->Schedule(this, kTimerDelayMs, kDbCheckPeriodMs, 0);
    }
    if (CSysConfig* config = CSysConfig::GetInstance()) {
        SetAutoSyncTime(config->GetSysConfigItem("AutoSyncTime"));
    }

    QThreadPool::globalInstance()->setMaxThreadCount(kPoolThreads);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);

    // The long-running workers get a pool of their own: waiting for the global pool's short jobs
    // never waits for them, and their threads end with clean-up.
    d->workerPool = std::make_unique<QThreadPool>();
    d->workerPool->setMaxThreadCount(kWorkerThreads);
    d->workerPool->setExpiryTimeout(-1);
    d->replayWorker = RunPoolJob(d->workerPool.get(), [this] { ReplayStreamEntry(this); });

    // The permit the last clean-up took.
    if (d->permitTakenByCleanup) {
        d->playbackSemaphore->release(1);
        d->permitTakenByCleanup = false;
    }
    d->stopped = false;

    d->started = true;
    VYM_INFO("service started");
    return 0;
}

void CServiceManager::CleanupService()
{
    VYM_DEBUG("call CServiceManager::CleanupService");
    // First, so that a player report arriving from here on is dropped instead of waiting for
    // the permit taken below.
    d->stopped = true;

    // The replay worker ends at its next window, or at once when it waits.
    d->replayStop = 1;
    {
        std::scoped_lock lock(d->replayMutex);
        d->replayQuit = true;
        d->replayWake.notify_all();
    }
    WaitForJob(d->replayWorker);

    d->playTimeStop = 1;
    {
        std::scoped_lock lock(d->playTimeMutex);
        d->playTimeWake.notify_all();
    }
    // A holder of the permit (a window stop, a report) gets a bounded time; clean-up goes on
    // without it rather than hang the exit.
    if (!d->permitTakenByCleanup) {
        if (d->playbackSemaphore->tryAcquire(1, Private::kPermitWaitMs)) {
            d->permitTakenByCleanup = true;
        } else {
            VYM_WARN("playback permit still held after %d ms at clean-up", Private::kPermitWaitMs);
        }
    }
    {
        std::scoped_lock lock(d->playTimeStartMutex);
        if (d->playTimeWorker.isStarted()) {
            WaitForJob(d->playTimeWorker);
        }
        // The pool goes after its workers.
        if (d->workerPool) {
            WaitForPool(d->workerPool.get());
            d->workerPool.reset();
        }
        d->replayWorker = QFuture<void>();
        d->playTimeWorker = QFuture<void>();
    }
    // Groups bound to cloud devices do not outlive the session; their result is of no use here.
    ForceDelCloudGroup();

    // A job waiting for its devices' reports ends its wait now.
    d->batchJobs->StopAll();
    // Sequence threads step through panes and the service; none may run on after it.
    CPlayManager::GetInstance()->EndSequences();
    // No timer of this start may run on after it, on whatever program folder is current then.
    SetAutoSyncTime(0);
    if (CTaskThread* timers = CTaskThread::GetInstance()) {
        for (int* id : {&d->backupTimerId, &d->dbCheckTimerId, &d->logTimerId, &d->alarmRcdTimerId}) {
            if (*id != -1) {
                timers->Cancel(*id);
                *id = -1;
            }
        }
    }
    // Copies use the registry and the batch ids: they end before either goes.
    d->WaitForCopyWorkers();
    d->ResetSearchAndDownloads();
    // The next start begins without channel imports waiting, as a new facade does.
    {
        std::lock_guard<std::recursive_mutex> lock(d->pendingImportMutex);
        d->pendingImport.clear();
    }
    // Alarms under way still store their records and reach their devices: let them finish first.
    const int unfinished = CAlarmHandleThread::WaitForAllThreadDone();
    if (unfinished != 0) {
        VYM_WARN("%d alarm tasks still running at clean-up", unfinished);
    }
    // No alarm marks the e-maps until the next start has made its managers and attached again.
    CAlarmHandleThread::DetachAlarmTrapObserver(this);
    // Channel imports use the registry and the groups: none has started since clean-up began, and
    // those under way end first.
    d->WaitForChannelImports();
    // The registry's threads, its devices and their logins end here, on this thread, whatever
    // state a login is in; a call still holding the registry on another thread finds it empty,
    // and the next start builds a new one.
    if (const std::shared_ptr<CDevManager> registry = d->devManager) {
        d->devManager.reset();
        registry->Shutdown();
    }
    // The devices' logouts may still have raised alarms while the registry went: those end here too,
    // so that nothing writes to the database once the service is down.
    const int late = CAlarmHandleThread::WaitForAllThreadDone();
    if (late != 0) {
        VYM_WARN("%d alarm tasks still running after the device registry", late);
    }
    d->started = false;
}

void CServiceManager::Private::ResetWorkerState()
{
    screens.Reset();
    for (auto& layout : screenLayouts) {
        layout = kDefaultScreenLayout;
    }
    playRecordType = kAllRecordTypes;
    for (auto& time : playTimes) {
        time = -1;
    }
    for (auto& skip : skipCounts) {
        skip = kSkipCycles;
    }
    replayStop = 0;
    {
        std::scoped_lock lock(replayMutex);
        replayQuit = false;
    }
    playTimeStop = 1;
    ResetPlaybackState();
    cloudLoginState = 0;
    ResetCopyState();
    searchResultSubject.Clear();
    ResetEmapMarks();
}

CServiceManager::Private::PermitScope::PermitScope(QSemaphore* semaphore) : m_pSemaphore(semaphore)
{
    if (m_pSemaphore != nullptr) {
        m_bHeld = m_pSemaphore->tryAcquire(1, kPermitWaitMs);
        if (!m_bHeld) {
            VYM_WARN("playback permit not free after %d ms, going on without it", kPermitWaitMs);
        }
    }
}

CServiceManager::Private::PermitScope::~PermitScope()
{
    if (m_bHeld) {
        m_pSemaphore->release(1);
    }
}

int CServiceManager::CustomSplitGetInfo(CCustomSplitInfo& info)
{
    std::shared_ptr<CCustomSplitManager> manager = std::atomic_load(&d->customSplitManager);
    if (!manager) {
        // The layout helpers may ask before the start-up; the manager keeps no state, so a
        // passing one answers the same.
        manager = std::make_shared<CCustomSplitManager>();
    }
    return manager->GetSplitInfo(info);
}

void CServiceManager::Run(int timerId, int /*param*/)
{
    if (timerId == d->backupTimerId) {
        CDbDriverManager::BackupDatabase();
    } else if (timerId == d->dbCheckTimerId) {
        DbDetectHandler();
    }
    d->PollDownloads(this, timerId);
    if (timerId == d->syncTimeTimerId && d->devManager) {
        d->devManager->SyncDeviceTime();
    }
}

void CServiceManager::DbDetectHandler()
{
    IConnection* connection = CDbDriverManager::GetConnection();
    if (connection == nullptr) {
        return;
    }
    if (connection->GetStatus() != DB_ERR_CORRUPTED) {
        d->dbDamageReported = false;
        return;
    }
    // A database without a usable backup stays damaged and is checked every 30 s: warn once.
    if (!d->dbDamageReported.exchange(true)) {
        VYM_WARN("database is corrupted, recovery required");
    }
    CDbDriverManager::RecoveryDatabase();
}

int CServiceManager::GetBackupTimerId() const
{
    return d->backupTimerId;
}

int CServiceManager::GetDbCheckTimerId() const
{
    return d->dbCheckTimerId;
}

int CServiceManager::GetLogTimerId() const
{
    return d->logTimerId;
}

int CServiceManager::GetAlarmRcdTimerId() const
{
    return d->alarmRcdTimerId;
}
