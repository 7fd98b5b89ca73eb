// Batch device jobs over channel cameras of the simulated recorder: the per-device notices, the
// diagnosis folders, the upgrade's reports and time-out, and stopping jobs.

#include "mc/device/mc_batchprocess.h"
#include "records/api_data_record.h"
#include "test_device_camera_env.h"
#include "util/api_util.h"

#include <QDir>
#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace {

// (result, state, step, device id)
using Notice = std::tuple<int, int, int, int>;

// Collects the progress notices of a job; safe from any thread.
class NoticeLog : public IObserver<CTaskNotifyBean>
{
public:
    // Called on the job's thread for each notice. The name goes to a second vector at the same
    // index, so Names()[i] belongs to Notices()[i].
    void Update(const CTaskNotifyBean& notice) override
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oNotices.emplace_back(notice.m_nStage, notice.m_nState, notice.m_nTaskId, notice.m_nDevId);
        m_oNames.push_back(notice.m_strDevName);
    }
    // Returns a copy taken under the lock, so a test can compare it while the job thread may still
    // add notices.
    std::vector<Notice> Notices() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oNotices;
    }
    std::vector<std::string> Names() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oNames;
    }
    std::size_t Size() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oNotices.size();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oNotices.clear();
        m_oNames.clear();
    }

private:
    mutable std::mutex m_oMutex;
    std::vector<Notice> m_oNotices;
    std::vector<std::string> m_oNames;
};

// A camera whose firmware upgrade starts: counts the starts and runs a hook on the job thread.
class UpgradingCamera : public CVodrelCamera
{
public:
    // Stores the file under the lock because File() is read from the test thread, and returns 0,
    // unlike the plain camera's 4, so the job goes on to wait for a report.
    int UpgradeSystem(const char* file) override
    {
        {
            std::lock_guard<std::mutex> lock(m_oMutex);
            m_strFile = file != nullptr ? file : "";
        }
        if (m_fnOnUpgrade) {
            m_fnOnUpgrade();
        }
        // Counted after the hook, so a test that waits for m_nStarts also sees whatever the hook
        // did.
        ++m_nStarts;
        return 0;
    }
    std::string File() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_strFile;
    }

    // Atomic because the test thread polls it while the job thread increments it.
    std::atomic<int> m_nStarts{0};
    std::function<void()> m_fnOnUpgrade;  // set before the job starts

private:
    mutable std::mutex m_oMutex;
    std::string m_strFile;
};

constexpr const char* kFirmware = "firmware.bin";

class BatchJobTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Both statics are shared by every CBatchUpgrade and several tests lower them; restoring
        // them in TearDown keeps one test's values out of the next.
        m_nSavedWait = CBatchUpgrade::sm_nCompletionWaitMs.load();
        m_nSavedPause = CBatchUpgrade::sm_nStartPauseMs.load();
    }

    void TearDown() override
    {
        // Jobs are stopped before the statics are restored and the cameras are torn down.
        m_oJobs.StopAll();
        CBatchUpgrade::sm_nCompletionWaitMs = m_nSavedWait;
        CBatchUpgrade::sm_nStartPauseMs = m_nSavedPause;
        CameraTest::TearDown();
    }

    // A camera of the recorder with the given record values, registered without a login.
    static CVodrelCamera* OnlineCamera(int id, int state = DEV_STATE_ONLINE, int type = 49,
                                       const std::string& address = kCamNvrAddress)
    {
        // The id doubles as the channel number.
        CVodrelCamera* camera = AddCamera(id, id, type);
        // Only the record changes: state and address are set while the camera stays without a
        // login.
        camera->UpdateDevInfo([&](CDeviceBean& record) {
            record.m_nState = state;
            record.m_strIp = address;
        });
        return camera;
    }

    static UpgradingCamera* AddUpgradingCamera(int id)
    {
        auto* camera = new UpgradingCamera();
        // The device code ties the camera to recorder kCamNvrId on channel id. The name "up<id>"
        // is what the upgrade notices carry.
        CDeviceBean record = MakeDevice(id, 49, kCamNvrAddress, kCamNvrId);
        record.m_strDevCode = CDevice::MakeCamCode(kCamNvrId, std::to_string(id));
        record.m_strName = "up" + std::to_string(id);
        record.m_nState = DEV_STATE_ONLINE;
        camera->SetDevInfo(record);
        Register(camera);
        return camera;
    }

    // The task record and its parameter are allocated here and handed on; the test keeps no
    // pointer to either.
    static tagWux_TaskParam* PathTask(int type, const std::list<int>& ids, const std::string& path)
    {
        auto* task = new tagWux_TaskParam{type, nullptr};
        task->pTaskParam = new CDevPathTaskParam{ids, path};
        return task;
    }

    static std::unique_ptr<CBatchProcessBase> MakeJob(int type, const std::list<int>& ids, const std::string& path)
    {
        // Any type other than the three named, in practice BATCH_TASK_FONT, gets a font job. Brand
        // and font jobs take no path.
        switch (type) {
            case BATCH_TASK_DIAGNOSE:
                return std::make_unique<CBatchDiagnose>(PathTask(type, ids, path));
            case BATCH_TASK_UPGRADE:
                return std::make_unique<CBatchUpgrade>(PathTask(type, ids, path));
            case BATCH_TASK_BRAND: {
                auto* task = new tagWux_TaskParam{type, nullptr};
                task->pTaskParam = new CDevBrandTaskParam{ids, "brand.bin", "logo"};
                return std::make_unique<CBatchBrandLoad>(task);
            }
            default: {
                auto* task = new tagWux_TaskParam{type, nullptr};
                task->pTaskParam = new CDevFontTaskParam{ids, 2};
                return std::make_unique<CBatchFontLoad>(task);
            }
        }
    }

    // Starts the job with the log attached and waits for its thread to end.
    void RunToEnd(CBatchProcessBase& job)
    {
        // Attached before the thread starts, so the first notice cannot be missed.
        job.GetProgressSubject().Attach(&m_oLog);
        job.StartRunThread();
        ASSERT_TRUE(WaitUntil([&job] { return job.IsFinished(); }));
    }

    // Returned unstarted, so a test can set camera hooks that capture the job, or hand it to
    // m_oJobs, before it runs.
    std::unique_ptr<CBatchUpgrade> Upgrade(const std::list<int>& ids)
    {
        auto job = std::make_unique<CBatchUpgrade>(PathTask(BATCH_TASK_UPGRADE, ids, kFirmware));
        job->GetProgressSubject().Attach(&m_oLog);
        return job;
    }

    QString ChosenFolder() const { return AppPath("out/chosen"); }

    NoticeLog m_oLog;  // outlives every job of a test
    // Declared after m_oLog, so it is destroyed before the log.
    CBatchJobs m_oJobs;
    int m_nSavedWait = 0;
    int m_nSavedPause = 0;
};

TEST_F(BatchJobTest, EmptyListOrMissingParameterGivesNoNotice)
{
    OnlineCamera(10);
    for (int type : {BATCH_TASK_DIAGNOSE, BATCH_TASK_UPGRADE, BATCH_TASK_BRAND, BATCH_TASK_FONT}) {
        SCOPED_TRACE(type);
        // An empty id list with a real folder: the job must neither notify nor create the folder,
        // as checked after the loop.
        std::unique_ptr<CBatchProcessBase> empty = MakeJob(type, {}, ChosenFolder().toStdString());
        RunToEnd(*empty);

        std::unique_ptr<CBatchProcessBase> missing;
        switch (type) {
            case BATCH_TASK_DIAGNOSE:
                missing = std::make_unique<CBatchDiagnose>(nullptr);
                break;
            case BATCH_TASK_UPGRADE:
                // The upgrade job is built with no argument; the other jobs take a null task
                // record.
                missing = std::make_unique<CBatchUpgrade>();
                break;
            case BATCH_TASK_BRAND:
                missing = std::make_unique<CBatchBrandLoad>(nullptr);
                break;
            default:
                missing = std::make_unique<CBatchFontLoad>(nullptr);
                break;
        }
        RunToEnd(*missing);

        // A record of another task's type is no parameter for this job either.
        auto* wrong = new tagWux_TaskParam{type == BATCH_TASK_FONT ? BATCH_TASK_BRAND : BATCH_TASK_FONT, nullptr};
        // The parameter object matches the record's own type, so only the mismatch with the job is
        // under test.
        if (wrong->nTaskType == BATCH_TASK_FONT) {
            wrong->pTaskParam = new CDevFontTaskParam{{10}, 1};
        } else {
            wrong->pTaskParam = new CDevBrandTaskParam{{10}, "a", "b"};
        }
        std::unique_ptr<CBatchProcessBase> mismatched;
        if (type == BATCH_TASK_FONT) {
            mismatched = std::make_unique<CBatchFontLoad>(wrong);
        } else if (type == BATCH_TASK_BRAND) {
            mismatched = std::make_unique<CBatchBrandLoad>(wrong);
        } else if (type == BATCH_TASK_UPGRADE) {
            mismatched = std::make_unique<CBatchUpgrade>(wrong);
        } else {
            mismatched = std::make_unique<CBatchDiagnose>(wrong);
        }
        RunToEnd(*mismatched);
    }
    // Twelve jobs ran, three per type, and none of them notified.
    EXPECT_TRUE(m_oLog.Notices().empty());
    EXPECT_FALSE(QDir(ChosenFolder()).exists());
}

TEST_F(BatchJobTest, DiagnoseReportsEveryDeviceInOrder)
{
    AddRecorder();  // type 48: not a camera
    OnlineCamera(10);
    // Three ids: 99 names no device, kCamNvrId is the recorder, and 10 is the camera.
    std::unique_ptr<CBatchProcessBase> job =
        MakeJob(BATCH_TASK_DIAGNOSE, {99, kCamNvrId, 10}, ChosenFolder().toStdString());
    RunToEnd(*job);

    // The stand-in camera has no diagnosis export: it answers 4.
    const std::vector<Notice> expected = {{0, 3, 33, 99}, {0, 3, 33, kCamNvrId}, {3, 2, 33, 10}, {4, 3, 33, 10}};
    // The step field is the same in every notice of a job: 100 divided by the id count in
    // integers, so 33 for three ids, 50 for two and 100 for one. Non-cameras get one notice with
    // result 0 and state 3. The camera gets a state-2 notice with result 3 before its outcome.
    EXPECT_EQ(m_oLog.Notices(), expected);
    // Devices that are not cameras carry an empty name here.
    EXPECT_EQ(m_oLog.Names(), (std::vector<std::string>{"", "", "cam10", "cam10"}));
    // The one folder, named after camera 10's address, exists although the export answered 4.
    EXPECT_EQ(QDir(ChosenFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{kCamNvrAddress});
}

TEST_F(BatchJobTest, DiagnoseChecksEachCamera)
{
    struct Case {
        int state;
        int type;
        int result;
    };
    // An offline camera and one in DEV_STATE_CAMERA_OFFLINE answer 2, and an online camera of type
    // 50 answers 1. Each gets only a final notice, and no folder is made.
    const Case cases[] = {
        {DEV_STATE_OFFLINE, 49, 2},
        {DEV_STATE_CAMERA_OFFLINE, 112, 2},
        {DEV_STATE_ONLINE, 50, 1},
    };
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        // A fresh id per case keeps the cameras of earlier cases out of this job.
        OnlineCamera(id, c.state, c.type);
        m_oLog.Clear();
        std::unique_ptr<CBatchProcessBase> job = MakeJob(BATCH_TASK_DIAGNOSE, {id}, ChosenFolder().toStdString());
        RunToEnd(*job);
        EXPECT_EQ(m_oLog.Notices(), (std::vector<Notice>{{c.result, 3, 100, id}}));
        ++id;
    }
    EXPECT_FALSE(QDir(ChosenFolder()).exists());
}

TEST_F(BatchJobTest, DiagnoseFolderOfAnAddressStaysInsideTheChosenFolder)
{
    // The folder name passes through CCommonUtil::SanitizeFileName, so neither "../" nor "/" in an
    // address leads outside the chosen folder.
    OnlineCamera(10, DEV_STATE_ONLINE, 49, "../evil");
    // A camera of type 113 in DEV_STATE_SERVER_MODE is diagnosed like the online one.
    OnlineCamera(11, DEV_STATE_SERVER_MODE, 113, "a/b");
    std::unique_ptr<CBatchProcessBase> job = MakeJob(BATCH_TASK_DIAGNOSE, {10, 11}, ChosenFolder().toStdString());
    RunToEnd(*job);

    EXPECT_EQ(m_oLog.Notices(), (std::vector<Notice>{{3, 2, 50, 10}, {4, 3, 50, 10}, {3, 2, 50, 11}, {4, 3, 50, 11}}));
    QStringList expected{QString::fromStdString(CCommonUtil::SanitizeFileName("../evil")),
                         QString::fromStdString(CCommonUtil::SanitizeFileName("a/b"))};
    // Sorted because the expected names come in case order while the listing is sorted by name.
    expected.sort();
    EXPECT_EQ(QDir(ChosenFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), expected);
    // out holds nothing but chosen, so nothing was written beside it.
    EXPECT_EQ(QDir(AppPath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"chosen"});
}

TEST_F(BatchJobTest, UpgradeEndsAtOnceWhenNoDeviceIsWaitedFor)
{
    // The completion wait stays at its full length: these jobs must not reach it.
    OnlineCamera(10, DEV_STATE_OFFLINE);
    // The offline camera answers 2 and the online one of type 50 answers 1, each as a final notice
    // with no start notice before it.
    OnlineCamera(11, DEV_STATE_ONLINE, 50);
    std::unique_ptr<CBatchUpgrade> invalid = Upgrade({10, 11});
    invalid->StartRunThread();
    ASSERT_TRUE(WaitUntil([&] { return invalid->IsFinished(); }));
    EXPECT_EQ(m_oLog.Notices(), (std::vector<Notice>{{2, 3, 50, 10}, {1, 3, 50, 11}}));

    // The stand-in camera refuses the upgrade with 4.
    m_oLog.Clear();
    OnlineCamera(12);
    std::unique_ptr<CBatchUpgrade> refused = Upgrade({12});
    refused->StartRunThread();
    ASSERT_TRUE(WaitUntil([&] { return refused->IsFinished(); }));
    // A refusal is a start notice (21) followed by the camera's code 4, both with state 2 rather
    // than 3.
    EXPECT_EQ(m_oLog.Notices(), (std::vector<Notice>{{21, 2, 100, 12}, {4, 2, 100, 12}}));
}

TEST_F(BatchJobTest, UpgradeMapsEachFinalReportAndEndsWithIt)
{
    // With no start pause, the single device is started at once.
    CBatchUpgrade::sm_nStartPauseMs = 0;
    UpgradingCamera* camera = AddUpgradingCamera(30);
    struct Case {
        long long status;
        int result;
    };
    // Final report status to result: 0 gives 6, 5024 and 5025 give 8 and 9, 5027 to 5031 give 10
    // to 14, and 1 or 5000 give 15. The last status is 4294972320, 5024 with bit 32 set, and still
    // gives 8, so only the low 32 bits are read.
    const Case cases[] = {{0, 6},
                          {5024, 8},
                          {5025, 9},
                          {5027, 10},
                          {5028, 11},
                          {5029, 12},
                          {5030, 13},
                          {5031, 14},
                          {1, 15},
                          {5000, 15},
                          {(1LL << 32) | 5024, 8}};
    // The camera stays across cases, so the wait is for the running total of starts; each report
    // is sent only after this job's start.
    int starts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        m_oLog.Clear();
        std::unique_ptr<CBatchUpgrade> job = Upgrade({30});
        job->StartRunThread();
        ++starts;
        ASSERT_TRUE(WaitUntil([&] { return camera->m_nStarts.load() == starts; }));
        // Sent from this thread while the job waits for its full time.
        job->Update(CEventBean(CBatchUpgrade::kReportType, 30, c.status, -1, -1));
        ASSERT_TRUE(WaitUntil([&] { return job->IsFinished(); }));
        // A start notice, then the mapped result as the final notice; the job ends right after it
        // instead of waiting its full time.
        EXPECT_EQ(m_oLog.Notices(), (std::vector<Notice>{{21, 2, 100, 30}, {c.result, 3, 100, 30}}));
        EXPECT_EQ(m_oLog.Names().back(), "up30");
    }
    // The task's firmware path reaches the camera unchanged.
    EXPECT_EQ(camera->File(), kFirmware);
}

TEST_F(BatchJobTest, UpgradeCountsEachDeviceOnceAndTimesOutForTheRest)
{
    CBatchUpgrade::sm_nStartPauseMs = 0;
    // A 20 ms completion wait, so the silent device times out quickly.
    CBatchUpgrade::sm_nCompletionWaitMs = 20;
    UpgradingCamera* first = AddUpgradingCamera(30);
    UpgradingCamera* second = AddUpgradingCamera(31);
    OnlineCamera(32);  // not started by this job
    std::unique_ptr<CBatchUpgrade> job = Upgrade({30, 31});
    // While the second device starts, the first reports: still in process, done, done again; a
    // report of a device outside the job and other report types change nothing.
    second->m_fnOnUpgrade = [&job] {
        // Runs on the job thread during the second device's start, after both start notices have
        // gone out.
        job->Update(CBatchUpgrade::MakeReport(30, 5026));
        job->Update(CBatchUpgrade::MakeReport(30, 0));
        job->Update(CBatchUpgrade::MakeReport(30, 0));
        job->Update(CBatchUpgrade::MakeReport(32, 0));
        job->Update(CBatchUpgrade::MakeReport(99, 0));
        job->Update(CEventBean(0, 30, 0, -1, -1));
    };
    job->StartRunThread();
    // 5026 gives result 7 with state 3 but leaves device 30 still awaited. The first 0 gives 6,
    // while the repeated 0, devices 32 and 99, and the event of type 0 add nothing. Device 31
    // never reports and gets 17 once the 20 ms pass.
    ASSERT_TRUE(WaitUntil([&] { return job->IsFinished(); }));
    // Device 30 was started only once although reports for it kept coming.
    EXPECT_EQ(first->m_nStarts.load(), 1);
    // Had the in-process or the repeated report counted, the job would have ended without 17.
    EXPECT_EQ(m_oLog.Notices(),
              (std::vector<Notice>{{21, 2, 50, 30}, {21, 2, 50, 31}, {7, 3, 50, 30}, {6, 3, 50, 30}, {17, 3, 50, 31}}));

    // Reports after the job has ended are ignored.
    job->Update(CBatchUpgrade::MakeReport(31, 0));
    // Still the five notices checked above.
    EXPECT_EQ(m_oLog.Size(), 5u);
}

TEST_F(BatchJobTest, UpgradeWithoutReportsTimesOut)
{
    CBatchUpgrade::sm_nStartPauseMs = 0;
    CBatchUpgrade::sm_nCompletionWaitMs = 20;
    AddUpgradingCamera(30);
    std::unique_ptr<CBatchUpgrade> job = Upgrade({30});
    job->StartRunThread();
    ASSERT_TRUE(WaitUntil([&] { return job->IsFinished(); }));
    // One start notice, then 17 once the 20 ms pass without a report.
    EXPECT_EQ(m_oLog.Notices(), (std::vector<Notice>{{21, 2, 100, 30}, {17, 3, 100, 30}}));
}

TEST_F(BatchJobTest, UpgradeOfADeviceThatWentAwayIsAFailedStart)
{
    CBatchUpgrade::sm_nStartPauseMs = 0;
    UpgradingCamera* first = AddUpgradingCamera(30);
    AddUpgradingCamera(31);
    std::unique_ptr<CBatchUpgrade> job = Upgrade({30, 31});
    // During device 30's start, the hook removes device 31 from the manager and reports 30 as
    // done.
    first->m_fnOnUpgrade = [this, &job] {
        EXPECT_EQ(Manager().TakeOutDevice(31), 0);
        job->Update(CBatchUpgrade::MakeReport(30, 0));
    };
    job->StartRunThread();
    // Ends without the full completion wait: both devices are accounted for.
    ASSERT_TRUE(WaitUntil([&] { return job->IsFinished(); }));
    // Device 31 still gets its start notice, then 8 with state 2 as its start fails. With 30 done
    // and 31 failed, nothing is left to wait for.
    EXPECT_EQ(m_oLog.Notices(),
              (std::vector<Notice>{{21, 2, 50, 30}, {21, 2, 50, 31}, {6, 3, 50, 30}, {8, 2, 50, 31}}));
}

TEST_F(BatchJobTest, BrandAndFontLoadOnlyCheckTheDevices)
{
    OnlineCamera(10);
    OnlineCamera(11, DEV_STATE_SERVER_MODE, 99);
    OnlineCamera(12, DEV_STATE_OFFLINE);
    for (int type : {BATCH_TASK_BRAND, BATCH_TASK_FONT}) {
        SCOPED_TRACE(type);
        m_oLog.Clear();
        // Online camera 10 and server-mode camera 11 of type 99 pass the check, so neither
        // notifies.
        std::unique_ptr<CBatchProcessBase> online = MakeJob(type, {10, 11}, "");
        RunToEnd(*online);
        EXPECT_TRUE(m_oLog.Notices().empty());

        std::unique_ptr<CBatchProcessBase> mixed = MakeJob(type, {10, 12, 99}, "");
        RunToEnd(*mixed);
        // Only devices that fail the check notify: offline 12 answers 2 and unknown 99 answers 0,
        // with the step 33 of three ids.
        EXPECT_EQ(m_oLog.Notices(), (std::vector<Notice>{{2, 3, 33, 12}, {0, 3, 33, 99}}));
        // The unknown device carries the name of the device before it.
        EXPECT_EQ(m_oLog.Names(), (std::vector<std::string>{"cam12", "cam12"}));
    }
}

TEST_F(BatchJobTest, JobsFreeEndedJobsAndStopAllEndsAWaitingUpgrade)
{
    // An empty font job that ends at once; its raw pointer is kept for the wait after m_oJobs owns
    // it.
    std::unique_ptr<CBatchProcessBase> empty = MakeJob(BATCH_TASK_FONT, {}, "");
    CBatchProcessBase* ended = empty.get();
    ASSERT_EQ(m_oJobs.Start(std::move(empty)), 0);
    ASSERT_TRUE(WaitUntil([ended] { return ended->IsFinished(); }));
    // A null job is refused with 2 and adds nothing.
    EXPECT_EQ(m_oJobs.Start(nullptr), 2);
    // The ended job is still counted; it is freed only by the next Start, as the count after that
    // Start shows.
    EXPECT_EQ(m_oJobs.Count(), 1u);

    // Full pause: the first device is started, the job pauses before the second one.
    UpgradingCamera* first = AddUpgradingCamera(30);
    UpgradingCamera* second = AddUpgradingCamera(31);
    ASSERT_EQ(m_oJobs.Start(Upgrade({30, 31})), 0);
    EXPECT_EQ(m_oJobs.Count(), 1u);  // the ended job was freed
    // With the default pause, the job waits before starting device 31, and StopAll ends it inside
    // that pause.
    ASSERT_TRUE(WaitUntil([first] { return first->m_nStarts.load() == 1; }));
    QElapsedTimer elapsed;
    elapsed.start();
    m_oJobs.StopAll();
    EXPECT_EQ(m_oJobs.Count(), 0u);
    // Device 31 was never started, yet the expected log below holds its start notice, so that
    // notice goes out before the pause.
    EXPECT_EQ(second->m_nStarts.load(), 0);

    // No pause, full completion wait: the job is waiting for its report or about to.
    CBatchUpgrade::sm_nStartPauseMs = 0;
    ASSERT_EQ(m_oJobs.Start(Upgrade({30})), 0);
    ASSERT_TRUE(WaitUntil([first] { return first->m_nStarts.load() == 2; }));
    // This job had started device 30 a second time; StopAll leaves no job and, as the log shows,
    // no time-out notice.
    m_oJobs.StopAll();
    EXPECT_EQ(m_oJobs.Count(), 0u);
    // Far below the pause and the wait the jobs were in.
    EXPECT_LT(elapsed.elapsed(), 4000);
    // Stopped jobs report no time-out.
    EXPECT_EQ(m_oLog.Notices(), (std::vector<Notice>{{21, 2, 50, 30}, {21, 2, 50, 31}, {21, 2, 100, 30}}));
}

}  // namespace
