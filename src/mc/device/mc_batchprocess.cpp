/*
 * Runs batch maintenance jobs over lists of device ids, each on a thread of its own: diagnosis
 * export, firmware upgrade, and brand and font loads that only check the devices. CBatchJobs
 * starts a job, which binds and starts its CBatchProcessThread. That thread calls the job's Run,
 * which fetches the job parameter of its task type, walks the ids through the shared device check,
 * notifies progress on the job's subject and then frees the parameter. The upgrade job also takes
 * upgrade reports through Update on another thread, and it coordinates them with its own thread
 * through one mutex and condition variable. Each job's destructor stops its thread and waits for
 * it before any member is destroyed.
 */
#include "mc/device/mc_batchprocess.h"

#include "common/api_log.h"
#include "mc/device/mc_camdevice.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "util/api_util.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// These results are returned by InitThread and CBatchJobs::Start and are also used as notice
// results: 2 marks a diagnosis with no folder, and 8 marks a device gone before its upgrade
// started.
constexpr int kResultInvalidParam = 2;
constexpr int kResultNotFound = 8;

constexpr int kStateUnderWay = 2;
constexpr int kStateEnded = 3;

constexpr int kNoticeNotCamera = 0;
constexpr int kNoticeWrongType = 1;
constexpr int kNoticeNotOnline = 2;
constexpr int kNoticeDiagnoseStarted = 3;
constexpr int kNoticeDiagnoseDone = 5;
constexpr int kNoticeUpgradeQueued = 21;
constexpr int kNoticeUpgradeTimedOut = 17;
constexpr int kNoticeFirmwareUnusable = 18;

// Only these five type codes take part in batch jobs; any other device fails the check with notice
// 1.
bool IsBatchCameraType(int type)
{
    return type == 33 || type == 49 || type == 99 || type == 112 || type == 113;
}

bool IsOnline(int state)
{
    return state == DEV_STATE_ONLINE || state == DEV_STATE_SERVER_MODE;
}

// Frees the job parameter record by the type it was made as.
void FreeJobParam(tagWux_TaskParam& task)
{
    void* param = task.pTaskParam;
    task.pTaskParam = nullptr;
    if (param == nullptr) {
        return;
    }
    switch (task.nTaskType) {
        case BATCH_TASK_DIAGNOSE:
        case BATCH_TASK_UPGRADE: {
            std::unique_ptr<CDevPathTaskParam> owned(static_cast<CDevPathTaskParam*>(param));
            break;
        }
        case BATCH_TASK_BRAND: {
            std::unique_ptr<CDevBrandTaskParam> owned(static_cast<CDevBrandTaskParam*>(param));
            break;
        }
        case BATCH_TASK_FONT: {
            std::unique_ptr<CDevFontTaskParam> owned(static_cast<CDevFontTaskParam*>(param));
            break;
        }
        default:
            // A record of an unknown type cannot be destroyed safely; it is left as it is.
            VYM_ERROR("batch task of unknown type %d: job parameter not freed", task.nTaskType);
            break;
    }
}

// This is the per-device step stored in m_nTaskId, found by integer division: 3 devices give 33, 7
// give 14, and more than 100 give 0. Every caller passes a nonzero count.
int StepOf(std::size_t count)
{
    return static_cast<int>(100 / count);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CBatchProcessThread

CBatchProcessThread::CBatchProcessThread() = default;

// Blocks until run has returned, so the QThread is not destroyed while it runs.
CBatchProcessThread::~CBatchProcessThread()
{
    wait();
}

int CBatchProcessThread::InitThread(void* job)
{
    if (job == nullptr) {
        return kResultInvalidParam;
    }
    m_pJob = static_cast<CBatchProcessBase*>(job);
    return 0;
}

// The flag is stored with release order after Run, so a reader that sees it through RunReturned
// also sees everything Run wrote. Without a job the flag is still set.
void CBatchProcessThread::run()
{
    if (m_pJob != nullptr) {
        m_pJob->Run();
    }
    m_bRunReturned.store(true, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// CBatchProcessBase

CBatchProcessBase::CBatchProcessBase() = default;

CBatchProcessBase::CBatchProcessBase(tagWux_TaskParam* task) : m_pstDevTaskParam(task) {}

// The thread is stopped and joined before the parameter is freed, so Run can no longer read it. If
// Run released the parameter already, FreeJobParam finds null.
CBatchProcessBase::~CBatchProcessBase()
{
    StopAndWait();
    if (m_pstDevTaskParam) {
        FreeJobParam(*m_pstDevTaskParam);
    }
}

void CBatchProcessBase::Stop()
{
    m_bStopRequested.store(1);
}

// QThread::wait also returns true for a thread never started. RunReturned is read only for its
// acquire order, which pairs with the store at the end of run.
bool CBatchProcessBase::Wait(unsigned long ms)
{
    const bool ended = m_oThread.wait(ms);
    m_oThread.RunReturned();
    return ended;
}

// All three must hold: a job never started is not finished, and the thread must be both out of Run
// and ended by Qt before CBatchJobs may free the job.
bool CBatchProcessBase::IsFinished() const
{
    return m_bStarted.load() != 0 && m_oThread.RunReturned() && m_oThread.isFinished();
}

// The compare-exchange lets exactly one caller move the flag from 0 to 1, even when two threads
// start the job at once.
bool CBatchProcessBase::StartJobThread()
{
    int expected = 0;
    if (!m_bStarted.compare_exchange_strong(expected, 1)) {
        VYM_WARN("batch job started twice");
        return false;
    }
    m_oThread.InitThread(this);
    m_oThread.start(QThread::InheritPriority);
    return true;
}

// This type check is what makes the static_cast in each Run match the record's real type; a record
// of another type yields null, and Run then only logs.
void* CBatchProcessBase::JobParam(int taskType) const
{
    if (!m_pstDevTaskParam || m_pstDevTaskParam->nTaskType != taskType) {
        return nullptr;
    }
    return m_pstDevTaskParam->pTaskParam;
}

void CBatchProcessBase::ReleaseJobParam()
{
    if (m_pstDevTaskParam) {
        FreeJobParam(*m_pstDevTaskParam);
    }
}

void CBatchProcessBase::StopAndWait()
{
    Stop();
    m_oThread.wait();
    // Pairs with the thread's last store: what Run wrote is ordered before the destruction.
    m_oThread.RunReturned();
}

// Only result and state are overwritten; the other fields keep what earlier steps set.
void CBatchProcessBase::Notice(CTaskNotifyBean& record, int result, int state)
{
    record.m_nStage = result;
    record.m_nState = state;
    m_oProgressSubject.Notify(record);
}

// The id is set before the lookup, so even a failing notice names the device. The name is taken
// only once the device is a camera, so a notice 0 carries the previous device's name. Returning
// the held device keeps camera valid for as long as the caller holds the result.
CRefAutoPtr<CDevice> CBatchProcessBase::CheckDevice(int id, CTaskNotifyBean& record, CCamDevice** camera)
{
    *camera = nullptr;
    record.m_nDevId = id;
    CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
    auto* cam = dynamic_cast<CCamDevice*>(device.Get());
    if (cam == nullptr) {
        Notice(record, kNoticeNotCamera, kStateEnded);
        return CRefAutoPtr<CDevice>();
    }
    record.m_strDevName = device->GetName();
    if (!IsBatchCameraType(device->GetDevType())) {
        Notice(record, kNoticeWrongType, kStateEnded);
        return CRefAutoPtr<CDevice>();
    }
    if (!IsOnline(device->GetState())) {
        Notice(record, kNoticeNotOnline, kStateEnded);
        return CRefAutoPtr<CDevice>();
    }
    *camera = cam;
    return device;
}

// This is the same walk the real jobs make, but it sends nothing: the held device from CheckDevice
// is dropped at once, and a stop is tested before each device.
void CBatchProcessBase::CheckDevicesOnly(const std::list<int>& ids, const char* stoppedText)
{
    if (ids.empty()) {
        VYM_WARN("device list is empty");
        return;
    }
    CTaskNotifyBean record;
    record.m_nTaskId = StepOf(ids.size());
    for (const int id : ids) {
        if (IsStopRequested()) {
            VYM_INFO("%s", stoppedText);
            return;
        }
        CCamDevice* camera = nullptr;
        CheckDevice(id, record, &camera);
    }
}

// ---------------------------------------------------------------------------------------------
// CBatchDiagnose

CBatchDiagnose::CBatchDiagnose(tagWux_TaskParam* task) : CBatchProcessBase(task) {}

CBatchDiagnose::~CBatchDiagnose()
{
    StopAndWait();
}

void CBatchDiagnose::StartRunThread()
{
    StartJobThread();
}

void CBatchDiagnose::Run()
{
    auto* param = static_cast<CDevPathTaskParam*>(JobParam(BATCH_TASK_DIAGNOSE));
    if (param == nullptr) {
        VYM_ERROR("invalid param(m_pstDevTaskParam) in CBatchDiagnose::Run");
        return;
    }
    Diagnose(*param);
    ReleaseJobParam();
    VYM_DEBUG("Diagnose finished in CBatchDiagnose::Run()");
}

// Each camera that passes the check gets notice 3 (state 2) and then one ending notice: 2 when
// there is no folder, the export's own nonzero result, or 5 on success. A stop is honoured only
// between devices.
void CBatchDiagnose::Diagnose(const CDevPathTaskParam& param)
{
    const std::size_t count = param.m_oDevIdList.size();
    if (count == 0) {
        VYM_WARN("device list is empty");
        return;
    }
    CTaskNotifyBean record;
    record.m_nTaskId = StepOf(count);
    for (const int id : param.m_oDevIdList) {
        if (IsStopRequested()) {
            VYM_INFO("diagnosis export stopped");
            return;
        }
        CCamDevice* camera = nullptr;
        const CRefAutoPtr<CDevice> device = CheckDevice(id, record, &camera);
        if (camera == nullptr) {
            continue;
        }
        Notice(record, kNoticeDiagnoseStarted, kStateUnderWay);
        // The address is outside input: it becomes one folder name that stays in the target folder.
        const std::string folder =
            param.m_strPath.empty() ? std::string() : CCommonUtil::JoinSafePath(param.m_strPath, device->GetIp());
        if (folder.empty()) {
            VYM_ERROR("no diagnosis folder for device(id:%d)", id);
            Notice(record, kResultInvalidParam, kStateEnded);
            continue;
        }
        // A folder that cannot be made is only logged; the export is still tried, and its result
        // decides the notice.
        if (!QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(folder)))) {
            VYM_WARN("cannot create the diagnosis folder of device(id:%d)", id);
        }
        const int result = camera->ExportDiagnose(folder.c_str());
        Notice(record, result != 0 ? result : kNoticeDiagnoseDone, kStateEnded);
    }
}

// ---------------------------------------------------------------------------------------------
// CBatchUpgrade

std::atomic<int> CBatchUpgrade::sm_nCompletionWaitMs{300000};
// Both values are loaded at the point of use, so a change applies to the next pause or the next
// completion wait.
std::atomic<int> CBatchUpgrade::sm_nStartPauseMs{5000};

CBatchUpgrade::CBatchUpgrade() = default;

CBatchUpgrade::CBatchUpgrade(tagWux_TaskParam* task) : CBatchProcessBase(task) {}

CBatchUpgrade::~CBatchUpgrade()
{
    StopAndWait();
}

// m_nFinishedCount starts at -1 and is set to 0 under the wait mutex before the thread starts; Run
// resets it again.
void CBatchUpgrade::StartRunThread()
{
    {
        std::unique_lock<std::mutex> lock(m_oWaitMutex);
        if (m_nFinishedCount < 0) {
            m_nFinishedCount = 0;
        }
    }
    StartJobThread();
}

// The flag is set first, then every waiter on the condition is woken; each wait predicate tests
// IsStopRequested.
void CBatchUpgrade::Stop()
{
    CBatchProcessBase::Stop();
    // Taken so that a waiter either sees the request or is already waiting for this wake-up.
    std::unique_lock<std::mutex> lock(m_oWaitMutex);
    m_oCondition.notify_all();
}

void CBatchUpgrade::Run()
{
    auto* param = static_cast<CDevPathTaskParam*>(JobParam(BATCH_TASK_UPGRADE));
    if (param == nullptr) {
        VYM_ERROR("invalid param(m_pstDevTaskParam) in CBatchUpgrade::Run");
        return;
    }
    {
        // The counters are reset under the mutex together with raising m_nRunning, so the first
        // report Update accepts finds this run's device count.
        std::unique_lock<std::mutex> lock(m_oWaitMutex);
        m_nDevCount = static_cast<int>(param->m_oDevIdList.size());
        m_nFinishedCount = 0;
        m_nCompleted = 0;
        m_nRunning = 1;
    }
    Upgrade(*param);
    {
        // Reports that came in before the flag fell may still be notifying on this job's subject.
        std::unique_lock<std::mutex> lock(m_oWaitMutex);
        m_nRunning = 0;
        m_oPending.clear();
        // Update lowers m_nBusyUpdates under this mutex and then always notifies, so this wait
        // ends once the last notifying Update is done, before the parameter is freed and the job
        // can be destroyed.
        m_oCondition.wait(lock, [this] { return m_nBusyUpdates == 0; });
    }
    ReleaseJobParam();
    VYM_DEBUG("Upgrade finished in CBatchUpgrade::Run()");
}

// With m_nDevCount 3, the third call sets m_nCompleted. Every call wakes the waiters, so the wait
// in Upgrade re-tests its predicate.
void CBatchUpgrade::CountFinishedLocked()
{
    ++m_nFinishedCount;
    if (m_nFinishedCount >= m_nDevCount) {
        m_nCompleted = 1;
    }
    m_oCondition.notify_all();
}

// A value of zero or less skips the pause.
void CBatchUpgrade::PauseAfterStart()
{
    const int pauseMs = sm_nStartPauseMs.load();
    if (pauseMs <= 0) {
        return;
    }
    // A timed wait instead of a sleep: Stop cuts it short.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(pauseMs);
    std::unique_lock<std::mutex> lock(m_oWaitMutex);
    m_oCondition.wait_until(lock, deadline, [this] { return IsStopRequested(); });
}

// Works in two passes. The first checks each device and queues the cameras (notice 21), counting
// each failing device as finished at once so the total stays reachable. The second starts the
// queued upgrades one by one, and the function then waits until every device has counted. Example:
// with 4 devices and one offline, the first pass counts 1, so three final reports complete the
// wait.
void CBatchUpgrade::Upgrade(const CDevPathTaskParam& param)
{
    const std::size_t count = param.m_oDevIdList.size();
    if (count == 0) {
        VYM_WARN("device list is empty");
        return;
    }
    const int total = static_cast<int>(count);
    CTaskNotifyBean record;
    record.m_nTaskId = StepOf(count);

    if (m_bFirmwareUnusable) {
        // Each device hears why it was left alone; none is sent a file it could not read.
        VYM_ERROR("firmware file(%s) is not a readable regular file, no device upgraded", param.m_strPath.c_str());
        for (const int id : param.m_oDevIdList) {
            record.m_nDevId = id;
            const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
            record.m_strDevName = device ? device->GetName() : std::string();
            Notice(record, kNoticeFirmwareUnusable, kStateEnded);
        }
        return;
    }

    std::list<int> queue;
    for (const int id : param.m_oDevIdList) {
        if (IsStopRequested()) {
            VYM_INFO("firmware upgrade stopped");
            return;
        }
        CCamDevice* camera = nullptr;
        const CRefAutoPtr<CDevice> device = CheckDevice(id, record, &camera);
        if (camera == nullptr) {
            std::unique_lock<std::mutex> lock(m_oWaitMutex);
            CountFinishedLocked();
            continue;
        }
        queue.push_back(id);
        Notice(record, kNoticeUpgradeQueued, kStateUnderWay);
    }

    for (const int id : queue) {
        if (IsStopRequested()) {
            VYM_INFO("firmware upgrade stopped");
            return;
        }
        // The device is looked up again because the holder from the first pass is gone, and the
        // device may have been removed meanwhile.
        const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
        auto* camera = dynamic_cast<CCamDevice*>(device.Get());
        record.m_nDevId = id;
        if (camera == nullptr) {
            // The device went away since it was queued: its upgrade has ended before it started,
            // so it is counted and reported rather than waited for.
            VYM_ERROR("device(id:%d) not found", id);
            {
                std::unique_lock<std::mutex> lock(m_oWaitMutex);
                CountFinishedLocked();
            }
            Notice(record, kResultNotFound, kStateUnderWay);
            continue;
        }
        record.m_strDevName = device->GetName();
        {
            // Pending before the call: the device may report before UpgradeSystem returns.
            std::unique_lock<std::mutex> lock(m_oWaitMutex);
            m_oPending.insert(id);
        }
        const int result = camera->UpgradeSystem(param.m_strPath.c_str());
        if (result != 0) {
            {
                std::unique_lock<std::mutex> lock(m_oWaitMutex);
                // erase gives 0 when a final report already ended this device and counted it, so
                // either way the device is counted once.
                if (m_oPending.erase(id) != 0) {
                    CountFinishedLocked();
                }
            }
            Notice(record, result, kStateUnderWay);
            continue;
        }
        // Only a successful start is followed by the pause.
        PauseAfterStart();
    }

    // The test of the completion and the wait are one step under the wait mutex, so a final
    // report that comes in between cannot be missed.
    bool timedOut = false;
    {
        std::unique_lock<std::mutex> lock(m_oWaitMutex);
        // m_nCompleted, set by CountFinishedLocked, also ends the wait; it is cleared once the
        // wait is over.
        const auto done = [this, total]() { return m_nFinishedCount >= total || m_nCompleted != 0; };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(sm_nCompletionWaitMs.load());
        m_oCondition.wait_until(lock, deadline, [this, &done] { return done() || IsStopRequested(); });
        // A stop is not a timeout: notice 17 is sent only when the count is not full and no stop
        // was asked.
        timedOut = !done() && !IsStopRequested();
        m_nCompleted = 0;
    }
    if (timedOut) {
        // The record still names the last device started.
        Notice(record, kNoticeUpgradeTimedOut, kStateEnded);
    } else if (IsStopRequested()) {
        VYM_INFO("firmware upgrade stopped");
    }
}

// An empty path is refused before QFileInfo is built; isFile is false for a folder or a missing
// path.
bool CBatchUpgrade::IsUsableFirmware(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    const QFileInfo info(QString::fromStdString(path));
    return info.isFile() && info.isReadable();
}

// Example: status 0 gives 6, 5026 gives 7 and 5024 gives 8; any unlisted code, negative ones
// included, gives 15.
int CBatchUpgrade::ResultOfStatus(int status)
{
    switch (status) {
        case 0:
            return 6;
        case 5026:
            return 7;
        case 5024:
            return 8;
        case 5025:
            return 9;
        case 5027:
            return 10;
        case 5028:
            return 11;
        case 5029:
            return 12;
        case 5030:
            return 13;
        case 5031:
            return 14;
        default:
            return 15;
    }
}

// The status goes through uint32 into the 64-bit parameter, so a negative status is stored as its
// 32-bit pattern: -1 becomes 4294967295, which the mask and cast in Update turn back into -1. The
// last two fields are set to -1.
CEventBean CBatchUpgrade::MakeReport(int devId, int status)
{
    return CEventBean(kReportType, devId, static_cast<long long>(static_cast<std::uint32_t>(status)), -1, -1);
}

void CBatchUpgrade::Update(const CEventBean& report)
{
    // The id is logged truncated before the range check; only the log sees that value.
    VYM_DEBUG("call CBatchProcess::Update[type:%d src:%d]", report.m_nType, static_cast<int>(report.m_llObjectId));
    if (report.m_nType != kReportType) {
        return;
    }
    // The range check makes the cast to int exact, so an id beyond int never matches a device by
    // wrap-around.
    if (report.m_llObjectId < std::numeric_limits<int>::min() ||
        report.m_llObjectId > std::numeric_limits<int>::max()) {
        VYM_ERROR("invalid param in CBatchUpgrade::Update");
        return;
    }
    const int devId = static_cast<int>(report.m_llObjectId);
    const int status = static_cast<int>(static_cast<std::uint32_t>(report.m_llParam1 & 0xFFFFFFFFLL));
    {
        std::unique_lock<std::mutex> lock(m_oWaitMutex);
        // This quick check comes before the device lookup. It is repeated under the lock below
        // because Run may end in between.
        if (m_nRunning == 0) {
            return;
        }
    }
    const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(devId);
    if (dynamic_cast<CCamDevice*>(device.Get()) == nullptr) {
        VYM_ERROR("device(id:%d) not found", devId);
        return;
    }

    const bool isFinal = status != kStatusInProcess;
    int count = 0;
    {
        std::unique_lock<std::mutex> lock(m_oWaitMutex);
        if (m_nRunning == 0) {
            return;
        }
        count = m_nDevCount;
        if (count <= 0) {
            VYM_ERROR("wrong device count:%d", count);
            return;
        }
        // Several jobs may hear the same reports: only this job's started upgrades count, and a
        // device counts once.
        if (m_oPending.count(devId) == 0) {
            VYM_DEBUG("upgrade report of device(id:%d) not for this job", devId);
            return;
        }
        if (isFinal) {
            m_oPending.erase(devId);
        }
        // The busy count is raised before the lock is left, so Run's final wait also covers the
        // notify that follows.
        ++m_nBusyUpdates;
    }

    // The record is local, so concurrent reports share no fields. Every accepted report, 5026
    // (result 7) included, is notified with state 3. The notify runs without the mutex, so an
    // observer cannot hold up Stop or the job thread on it.
    CTaskNotifyBean record;
    record.m_nTaskId = StepOf(static_cast<std::size_t>(count));
    record.m_nDevId = devId;
    record.m_strDevName = device->GetName();
    record.m_nStage = ResultOfStatus(status);
    record.m_nState = kStateEnded;
    m_oProgressSubject.Notify(record);

    std::unique_lock<std::mutex> lock(m_oWaitMutex);
    --m_nBusyUpdates;
    // A final status counts the device and may complete the job; otherwise the waiters are still
    // woken for the changed busy count.
    if (isFinal) {
        CountFinishedLocked();
    } else {
        m_oCondition.notify_all();
    }
}

// ---------------------------------------------------------------------------------------------
// CBatchBrandLoad

CBatchBrandLoad::CBatchBrandLoad(tagWux_TaskParam* task) : CBatchProcessBase(task) {}

CBatchBrandLoad::~CBatchBrandLoad()
{
    StopAndWait();
}

void CBatchBrandLoad::StartRunThread()
{
    StartJobThread();
}

void CBatchBrandLoad::Run()
{
    // A missing or mistyped parameter is only logged, and the task record is left to the
    // destructor.
    auto* param = static_cast<CDevBrandTaskParam*>(JobParam(BATCH_TASK_BRAND));
    if (param == nullptr) {
        VYM_ERROR("invalid param(m_pstDevTaskParam) in CBatchBrandLoad::Run");
        return;
    }
    BrandLoad(*param);
    ReleaseJobParam();
    VYM_DEBUG("BrandLoad finished in CBatchBrandLoad::Run()");
}

void CBatchBrandLoad::BrandLoad(const CDevBrandTaskParam& param)
{
    // The cameras offer no brand loading: the devices are only checked.
    CheckDevicesOnly(param.m_oDevIdList, "brand load stopped");
}

// ---------------------------------------------------------------------------------------------
// CBatchFontLoad

CBatchFontLoad::CBatchFontLoad(tagWux_TaskParam* task) : CBatchProcessBase(task) {}

CBatchFontLoad::~CBatchFontLoad()
{
    StopAndWait();
}

void CBatchFontLoad::StartRunThread()
{
    StartJobThread();
}

void CBatchFontLoad::Run()
{
    // A missing or mistyped parameter is only logged, and the task record is left to the
    // destructor.
    auto* param = static_cast<CDevFontTaskParam*>(JobParam(BATCH_TASK_FONT));
    if (param == nullptr) {
        VYM_ERROR("invalid param(m_pstDevTaskParam) in CBatchFontLoad::Run");
        return;
    }
    FontLoad(*param);
    ReleaseJobParam();
    VYM_DEBUG("FontLoad finished in CBatchFontLoad::Run()");
}

void CBatchFontLoad::FontLoad(const CDevFontTaskParam& param)
{
    // The cameras offer no font loading: the devices are only checked.
    CheckDevicesOnly(param.m_oDevIdList, "font load stopped");
}

// ---------------------------------------------------------------------------------------------
// CBatchJobs

CBatchJobs::CBatchJobs() = default;

CBatchJobs::~CBatchJobs()
{
    StopAll();
}

// Finished jobs are moved out with splice, with the iterator stepped on before its node leaves.
// The new job is started under the lock, so a StopAll either takes it or has already emptied the
// list before it is kept.
int CBatchJobs::Start(std::unique_ptr<CBatchProcessBase> job)
{
    if (!job) {
        return kResultInvalidParam;
    }
    std::list<std::unique_ptr<CBatchProcessBase>> ended;
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        for (auto it = m_oJobs.begin(); it != m_oJobs.end();) {
            if ((*it)->IsFinished()) {
                ended.splice(ended.end(), m_oJobs, it++);
            } else {
                ++it;
            }
        }
        job->StartRunThread();
        m_oJobs.push_back(std::move(job));
    }
    // Ended jobs are freed outside the lock; their threads have returned already.
    ended.clear();
    return 0;
}

// Swapping under the lock empties the holder at once, so Start calls during shutdown fill a fresh
// list, and no job is stopped or destroyed while the mutex is held.
void CBatchJobs::StopAll()
{
    std::list<std::unique_ptr<CBatchProcessBase>> jobs;
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        jobs.swap(m_oJobs);
    }
    // All are asked first, so they wind down side by side.
    for (const auto& job : jobs) {
        job->Stop();
    }
    for (const auto& job : jobs) {
        // Wait without an argument has no time limit.
        job->Wait();
    }
    jobs.clear();
}

// The count includes ended jobs that no Start has freed yet.
std::size_t CBatchJobs::Count() const
{
    std::lock_guard<std::mutex> lock(m_oMutex);
    return m_oJobs.size();
}
