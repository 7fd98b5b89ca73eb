#pragma once

// Batch device jobs: one maintenance operation applied to a list of devices on a thread of the
// job's own, with a progress notice per device on the job's progress subject.
//
// Progress notices (CTaskNotifyBean): m_nTaskId is the step (100 / number of devices),
// m_nDevId and m_strDevName the device, m_nStage the result and m_nState 2 (under way) or 3
// (ended). One record serves a whole run, so fields a notice does not set keep the values of
// the previous notice.
//
//   result  state  meaning
//   0       3      the id is not registered or is not a camera
//   1       3      the device's type code is not 33, 49, 99, 112 or 113
//   2       3      the device is not online (state neither 0 nor 2014)
//   3       2      diagnosis export started
//   5       3      diagnosis file exported
//   R       3      diagnosis export failed with R (2: no safe folder could be formed)
//   21      2      device queued for the firmware upgrade
//   R       2      starting the upgrade failed with R (8: the device went away in between)
//   6..15   3      the device's final upgrade report (see CBatchUpgrade::Update)
//   17      3      the final upgrade reports did not all arrive in time
//   18      3      the firmware file is no readable regular file: the device was not contacted
//
// Ownership: a job owns its tagWux_TaskParam and the job parameter it points to. Run frees the
// job parameter when it has gone through the list; the destructor frees what is left. A job is
// destroyed only once its thread has ended (the destructors stop the job and wait for it);
// CBatchJobs is the holder the facade keeps.

#include "common/common_export.h"
#include "common/common_observer.h"
#include "common/common_ref.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"

#include <QThread>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class CBatchProcessBase;
class CCamDevice;
class CDevice;

// Task type codes of tagWux_TaskParam, each with the job and the job parameter record it takes.
enum tagWux_BatchTaskType {
    BATCH_TASK_DIAGNOSE = 0,  // CBatchDiagnose, CDevPathTaskParam (target folder)
    BATCH_TASK_UPGRADE = 1,   // CBatchUpgrade, CDevPathTaskParam (firmware file)
    BATCH_TASK_BRAND = 2,     // CBatchBrandLoad, CDevBrandTaskParam
    BATCH_TASK_FONT = 3,      // CBatchFontLoad, CDevFontTaskParam
};

// The task record the facade fills (zero-filled first) and hands to the job's constructor.
struct tagWux_TaskParam {
    int nTaskType;     // tagWux_BatchTaskType
    void* pTaskParam;  // the job parameter record of the task type, allocated with new
};

// Job parameter of the diagnosis export and the firmware upgrade.
struct CDevPathTaskParam {
    std::list<int> m_oDevIdList;
    std::string m_strPath;  // diagnosis: the target folder; upgrade: the firmware file
};

// Job parameter of the brand load: the device ids and the two texts given by the caller, in order.
struct CDevBrandTaskParam {
    std::list<int> m_oDevIdList;
    std::string m_strFirst;
    std::string m_strSecond;
};

// Job parameter of the font load.
struct CDevFontTaskParam {
    std::list<int> m_oDevIdList;
    int m_nFont = 0;
};

// The thread of one job: its run calls the job's Run and ends when Run returns.
class VYM_SVC_EXPORT CBatchProcessThread : public QThread
{
public:
    CBatchProcessThread();
    ~CBatchProcessThread() override;

    CBatchProcessThread(const CBatchProcessThread&) = delete;
    CBatchProcessThread& operator=(const CBatchProcessThread&) = delete;

    // Binds the thread to its job (a CBatchProcessBase*). 0; 2 for null.
    virtual int InitThread(void* job);
    // True once the job's Run has returned; everything Run wrote is visible to the caller then.
    bool RunReturned() const { return m_bRunReturned.load(std::memory_order_acquire); }

protected:
    void run() override;

private:
    CBatchProcessBase* m_pJob = nullptr;
    std::atomic<bool> m_bRunReturned{false};
};

// The common part of the jobs: the progress subject, the task record and the job thread.
class VYM_SVC_EXPORT CBatchProcessBase
{
public:
    CBatchProcessBase();
    // Takes ownership of task (null allowed: Run then only logs).
    explicit CBatchProcessBase(tagWux_TaskParam* task);
    virtual ~CBatchProcessBase();

    CBatchProcessBase(const CBatchProcessBase&) = delete;
    CBatchProcessBase& operator=(const CBatchProcessBase&) = delete;

    // Binds the job thread to the job and starts it with the inherited priority. A job runs once;
    // a second start is logged and ignored.
    virtual void StartRunThread() = 0;
    // The job's work, on the job thread.
    virtual void Run() = 0;
    // Asks the job to end after the device at hand; returns at once.
    virtual void Stop();

    // Waits at most ms for the job thread; true when it has ended or was never started.
    bool Wait(unsigned long ms = ULONG_MAX);
    // True once the thread was started and Run has returned.
    bool IsFinished() const;

    CSubject<CTaskNotifyBean>& GetProgressSubject() { return m_oProgressSubject; }

protected:
    // Binds and starts the job thread; false when it was started before.
    bool StartJobThread();
    bool IsStopRequested() const { return m_bStopRequested.load() != 0; }
    // The job parameter of the expected task type, or null (missing record or other type).
    void* JobParam(int taskType) const;
    // Destroys and frees the job parameter record; the task record stays until the destructor.
    void ReleaseJobParam();
    // Stop and wait for the thread. Every job's destructor calls it first, so the thread never
    // runs into a job that is partly destroyed.
    void StopAndWait();

    // The checks every job makes of a device: sets the record's device id (and name once found)
    // and, for a device that fails, notifies (0|1|2, 3) and returns null. A valid device comes
    // back held, with camera pointing into it.
    CRefAutoPtr<CDevice> CheckDevice(int id, CTaskNotifyBean& record, CCamDevice** camera);
    // The device check over a whole list, for the jobs that send the devices nothing; logs
    // stoppedText when a stop ends the walk.
    void CheckDevicesOnly(const std::list<int>& ids, const char* stoppedText);
    void Notice(CTaskNotifyBean& record, int result, int state);

    CSubject<CTaskNotifyBean> m_oProgressSubject;
    std::unique_ptr<tagWux_TaskParam> m_pstDevTaskParam;
    CBatchProcessThread m_oThread;

private:
    std::atomic<int> m_bStopRequested{0};
    std::atomic<int> m_bStarted{0};
};

// Exports a diagnosis file of each camera into a folder per camera below the target folder. The
// folder's name is the camera's address made into one safe file-name component.
class VYM_SVC_EXPORT CBatchDiagnose final : public CBatchProcessBase
{
public:
    explicit CBatchDiagnose(tagWux_TaskParam* task);
    ~CBatchDiagnose() override;

    void StartRunThread() override;
    void Run() override;

private:
    void Diagnose(const CDevPathTaskParam& param);
};

// Upgrades the firmware of each camera: starts the cameras one after the other, then waits for
// their final upgrade reports, which arrive through Update on the reporter's thread.
//
// Upgrade report (CEventBean type 3): object id = the device id; p1 = the device's upgrade status,
// a result code in its low 32 bits (0 done, 5026 still in process, 5024, 5025, 5027..5031 the
// failures, any other code failed). The number of devices is the job's own. Only reports for a
// device whose upgrade this job started and that has not ended yet are taken; a device ends with
// its first report other than 5026.
class VYM_SVC_EXPORT CBatchUpgrade final : public CBatchProcessBase, public IObserver<CEventBean>
{
public:
    static constexpr int kReportType = 3;
    static constexpr int kStatusInProcess = 5026;

    // How long the job waits for the final reports after the last start (default 300000 ms),
    // and how long it pauses after each successful start (default 5000 ms).
    static std::atomic<int> sm_nCompletionWaitMs;
    static std::atomic<int> sm_nStartPauseMs;

    // Without a task record the job only logs when it runs.
    CBatchUpgrade();
    explicit CBatchUpgrade(tagWux_TaskParam* task);
    ~CBatchUpgrade() override;

    void StartRunThread() override;
    void Run() override;
    // One upgrade report; runs on the reporter's thread. Whoever attaches the job to a report
    // source detaches it before the job is destroyed.
    void Update(const CEventBean& report) override;
    // Also ends the pause after a start and the wait for the reports at once.
    void Stop() override;

    // A report in the layout Update reads.
    static CEventBean MakeReport(int devId, int status);
    // True for a path naming a readable regular file (a folder or a missing file is not).
    static bool IsUsableFirmware(const std::string& path);
    // Set before the start by a caller that found the firmware unusable: Run then reports every
    // listed device with 18 and contacts none.
    void SetFirmwareUnusable() { m_bFirmwareUnusable = true; }
    // The notice result of a device's upgrade status (6..15).
    static int ResultOfStatus(int status);

private:
    void Upgrade(const CDevPathTaskParam& param);
    // Pauses after a successful start; ends early on Stop.
    void PauseAfterStart();
    // Raises the finished count (m_oWaitMutex held) and signals the completion when it is full.
    void CountFinishedLocked();

    // Everything below is guarded by m_oWaitMutex; m_oCondition is signalled on every change.
    int m_nRunning = 0;
    int m_nFinishedCount = -1;
    std::mutex m_oWaitMutex;
    std::condition_variable m_oCondition;
    int m_nCompleted = 0;
    int m_nDevCount = 0;
    std::set<int> m_oPending;  // started upgrades without their final report
    int m_nBusyUpdates = 0;    // Update calls still notifying; Run waits for them before it ends
    std::atomic<bool> m_bFirmwareUnusable{false};
};

// Loads a brand file into each camera. This release only checks the devices.
class VYM_SVC_EXPORT CBatchBrandLoad final : public CBatchProcessBase
{
public:
    explicit CBatchBrandLoad(tagWux_TaskParam* task);
    ~CBatchBrandLoad() override;

    void StartRunThread() override;
    void Run() override;

private:
    void BrandLoad(const CDevBrandTaskParam& param);
};

// Loads a font into each camera. This release only checks the devices.
class VYM_SVC_EXPORT CBatchFontLoad final : public CBatchProcessBase
{
public:
    explicit CBatchFontLoad(tagWux_TaskParam* task);
    ~CBatchFontLoad() override;

    void StartRunThread() override;
    void Run() override;

private:
    void FontLoad(const CDevFontTaskParam& param);
};

// The holder of the running jobs: keeps each job until its thread has ended and stops them all
// at shutdown. Safe from any thread.
class VYM_SVC_EXPORT CBatchJobs
{
public:
    CBatchJobs();
    // StopAll.
    ~CBatchJobs();

    CBatchJobs(const CBatchJobs&) = delete;
    CBatchJobs& operator=(const CBatchJobs&) = delete;

    // Frees the jobs whose thread has ended, then starts job and keeps it. 0; 2 for null.
    int Start(std::unique_ptr<CBatchProcessBase> job);
    // Asks every job to stop (an upgrade waiting for reports ends its wait at once, the other
    // jobs after the device at hand), waits for their threads and frees them.
    void StopAll();
    // The jobs kept, ended ones included until the next Start.
    std::size_t Count() const;

private:
    mutable std::mutex m_oMutex;
    std::list<std::unique_ptr<CBatchProcessBase>> m_oJobs;
};
