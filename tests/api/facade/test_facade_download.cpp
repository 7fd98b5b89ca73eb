// Record downloads through the facade over the stand-in's recorder: one transfer per recorder with
// the others waiting, the rate poll (called directly) ending transfers, stops, device reports, id
// reuse and file names.

#include "common/common_pooljob.h"
#include "mc/groups/test_groups_env.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "support/vym_notify_log.h"
#include "test_facade_env.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kDay = static_cast<int>(kDayOne);
constexpr int kRatePeriodMs = 2000;

// The type 30 reports, copied while they are delivered.
class TaskLog : public FencedObserver<CEventBean>
{
public:
    struct Report {
        unsigned id;
        int kind;  // p2: 0 accepted, 1 progress or status
        CNewDownloadTaskBean request;
        CDownloadTaskBean task;
    };

    void OnUpdate(const CEventBean& bean) override
    {
        if (bean.m_nType != 30) {
            return;
        }
        Report report;
        report.id = static_cast<unsigned>(bean.m_llObjectId);
        report.kind = static_cast<int>(bean.m_llParam2);
        const auto* address = reinterpret_cast<const void*>(static_cast<intptr_t>(bean.m_llParam1));
        if (report.kind == 0) {
            report.request = *static_cast<const CNewDownloadTaskBean*>(address);
        } else {
            report.task = *static_cast<const CDownloadTaskBean*>(address);
        }
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oReports.push_back(report);
    }
    std::vector<Report> Reports() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oReports;
    }
    // The progress reports of one task, in order.
    std::vector<CDownloadTaskBean> Progress(unsigned id) const
    {
        std::vector<CDownloadTaskBean> out;
        for (const Report& report : Reports()) {
            if (report.kind == 1 && report.id == id) {
                out.push_back(report.task);
            }
        }
        return out;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oReports.clear();
    }

private:
    mutable std::mutex m_oMutex;
    std::vector<Report> m_oReports;
};

class DownloadFacadeTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_oFolder = AppPath("Download/");
        UseDownloadFolder();
        ASSERT_EQ(Service()->AttachServiceEvent(&m_oLog), 0);
    }
    void TearDown() override
    {
        Service()->DetachServiceEvent(&m_oLog);
        m_oLog.Settle();
        FacadeTest::TearDown();
    }

    // Starts a download and returns its batch task id (from its acceptance report).
    unsigned Start(int camera, int begin, int end, int spanFlag = 0)
    {
        const size_t before = m_oLog.Reports().size();
        EXPECT_EQ(Service()->AvRecordStartDownload(CamKey(camera), begin, end, spanFlag), 0);
        const auto reports = m_oLog.Reports();
        if (reports.size() <= before || reports.back().kind != 0) {
            ADD_FAILURE() << "no acceptance report";
            return 9999;
        }
        return reports.back().id;
    }
    // Moves the stand-in's clock and then runs one rate poll.
    void Poll(int ms = kRatePeriodMs)
    {
        ASSERT_EQ(VSIM_Advance(ms), 1);
        EXPECT_EQ(Service()->BatchTaskGetRate(), 0);
    }
    // The last reported state of a task: status, or -1 when it never reported.
    int LastStatus(unsigned id) const
    {
        const auto progress = m_oLog.Progress(id);
        return progress.empty() ? -1 : progress.back().m_oTaskInfo.m_nState;
    }
    long long Handle(unsigned id) const
    {
        const auto progress = m_oLog.Progress(id);
        return progress.empty() ? -1 : progress.back().m_llHandle;
    }
    QStringList Files() const { return QDir(m_oFolder).entryList(QDir::Files, QDir::Name); }
    static int OpenDownloads()
    {
        VSIM_Stats stats{};
        VSIM_GetStats(&stats);
        return stats.nDownloadOpen;
    }
    unsigned NextFreeId()
    {
        unsigned id = 0;
        EXPECT_EQ(Service()->GetBatchTaskId(id), 0);
        EXPECT_EQ(Service()->FreeBatchTaskId(id), 0);
        return id;
    }

    void UseDownloadFolder()
    {
        CSysConfig::GetInstance()->SetSysConfigItem("DownloadPath", m_oFolder.toUtf8().constData());
        CSysConfig::GetInstance()->SetSysConfigItem("DownloadFmt", 0);
    }
    // Starts the service again over what the test changed in the database.
    void Restart()
    {
        StopService();
        TestGroupManager::ClearCache();
        StartService();
        ASSERT_TRUE(Settled());
        LogInAdministrator();
        UseDownloadFolder();
    }
    // Polls until the task reports an end: the number of polls, -1 when it never ends.
    int PollUntilEnded(unsigned id, int bound = 20)
    {
        for (int polls = 1; polls <= bound; ++polls) {
            Poll();
            if (LastStatus(id) > 0) {
                return polls;
            }
        }
        return -1;
    }
    // Progress never goes down and never passes 100.
    void ExpectMonotone(unsigned id) const
    {
        unsigned last = 0;
        for (const CDownloadTaskBean& task : m_oLog.Progress(id)) {
            EXPECT_GE(task.m_oTaskInfo.m_uProgress, last);
            EXPECT_LE(task.m_oTaskInfo.m_uProgress, 100U);
            last = task.m_oTaskInfo.m_uProgress;
        }
    }

    QString m_oFolder;
    TaskLog m_oLog;
};

TEST_F(DownloadFacadeTest, TwoDownloadsOfOneRecorderRunInTurn)
{
    const unsigned first = Start(kFacadeCam1, kDay + 600, kDay);  // swapped
    const unsigned second = Start(kFacadeCam2, kDay, kDay + 600);
    EXPECT_EQ(first, 0U);
    EXPECT_EQ(second, 1U);
    EXPECT_EQ(m_oLog.Reports().front().request.m_nBeginTime, kDay);
    EXPECT_EQ(OpenDownloads(), 1);

    Poll(40000);
    EXPECT_EQ(LastStatus(first), 1);
    EXPECT_EQ(m_oLog.Progress(first).back().m_oTaskInfo.m_uProgress, 100U);
    EXPECT_EQ(LastStatus(second), -1);  // started, not polled yet
    EXPECT_EQ(OpenDownloads(), 1);
    EXPECT_EQ(Service()->RecordDownloadIsPDeviceExists(kFacadeRec), 1);

    Poll(40000);
    EXPECT_EQ(LastStatus(second), 1);
    EXPECT_EQ(OpenDownloads(), 0);
    EXPECT_EQ(Service()->RecordDownloadIsPDeviceExists(kFacadeRec), 0);
    EXPECT_EQ(Service()->RecordDownloadWaitListIsEmpty(), 1);
    EXPECT_EQ(NextFreeId(), 0U);
    const QStringList files = Files();
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        EXPECT_TRUE(file.endsWith(".mp4")) << file.toStdString();
        EXPECT_EQ(QFileInfo(m_oFolder + file).size(), 256 + 600 * 1024) << file.toStdString();
    }
}

TEST_F(DownloadFacadeTest, FormatSettingPicksTheExtension)
{
    CSysConfig::GetInstance()->SetSysConfigItem("DownloadFmt", 7);
    EXPECT_EQ(Service()->AvRecordStartDownload(CamKey(kFacadeCam1), kDay, kDay + 60, 0), 4);
    EXPECT_TRUE(m_oLog.Reports().empty());
    EXPECT_EQ(NextFreeId(), 0U);  // the refused task gave its id back

    CSysConfig::GetInstance()->SetSysConfigItem("DownloadFmt", 1);
    const unsigned id = Start(kFacadeCam1, kDay, kDay + 60);
    EXPECT_EQ(PollUntilEnded(id), 2);
    ASSERT_EQ(Files().size(), 1);
    EXPECT_TRUE(Files().front().endsWith(".ts"));
}

TEST_F(DownloadFacadeTest, AStallEndsTheTransferByItsDistanceFromTheEnd)
{
    struct Case {
        int percent;  // where the transfer stands still
        int status;
        unsigned progress;
    };
    // 600 s: 50 % stands 300 s short of the end, 99 % within 6 s of it.
    const Case cases[] = {{50, 2, 50}, {99, 1, 100}};
    for (const Case& c : cases) {
        m_oLog.Clear();
        const unsigned id = Start(kFacadeCam1, kDay, kDay + 600);
        Poll(0);
        ASSERT_EQ(LastStatus(id), 0);
        ASSERT_EQ(VSIM_StallDownload(Handle(id), c.percent), 1);
        Poll(40000);
        // The position stood at the first poll after the stall; eleven more with it end it.
        EXPECT_EQ(PollUntilEnded(id), 11) << c.percent;
        EXPECT_EQ(LastStatus(id), c.status) << c.percent;
        EXPECT_EQ(m_oLog.Progress(id).back().m_oTaskInfo.m_uProgress, c.progress) << c.percent;
        ExpectMonotone(id);
        EXPECT_EQ(OpenDownloads(), 0);
        EXPECT_EQ(NextFreeId(), 0U);
    }
}

TEST_F(DownloadFacadeTest, ARefusedTransferLeavesNothing)
{
    // The recorder refuses a span of no length with its own code.
    EXPECT_EQ(Service()->AvRecordStartDownload(CamKey(kFacadeCam1), kDay + 100, kDay + 100, 0), 5000);
    EXPECT_TRUE(m_oLog.Reports().empty());
    EXPECT_EQ(NextFreeId(), 0U);
    EXPECT_EQ(OpenDownloads(), 0);
    EXPECT_EQ(Service()->RecordDownloadIsPDeviceExists(kFacadeRec), 0);

    // A waiting download whose start fails ends failed with its event and frees its id.
    const unsigned running = Start(kFacadeCam1, kDay, kDay + 600);
    const unsigned waiting = Start(kFacadeCam2, kDay + 100, kDay + 100);
    EXPECT_EQ(Service()->BatchTaskStop(static_cast<int>(running)), 0);
    EXPECT_EQ(LastStatus(waiting), 2);
    EXPECT_EQ(m_oLog.Progress(waiting).back().m_oTaskInfo.m_uProgress, 100U);
    EXPECT_EQ(NextFreeId(), 0U);
    EXPECT_EQ(Service()->RecordDownloadWaitListIsEmpty(), 1);
}

TEST_F(DownloadFacadeTest, DownloadsOfFoundRecordingsEndAtTheirLastRecording)
{
    InsertRow([] {
        CDeviceBean camera = MakeDevice(20, 112, kRecAddress, kFacadeRec, kRecPort);
        camera.m_strDevCode = CDevice::MakeCamCode(kFacadeRec, "1");
        return camera;
    }());
    InsertMember(kFacadeGroup, 20, "cam20");
    Restart();
    ASSERT_TRUE(WaitUntil([] {
        const CRefAutoPtr<CDevice> camera = CDevManager::GetDevice(20);
        return camera && camera->GetState() == 0 && !camera->GetKeepAliveThread().isRunning();
    }));

    // The asked span ends 100 s after the last recording: the transfer ends with the recording.
    struct Case {
        int camera;
        int spanFlag;
        const char* extension;
    };
    const Case cases[] = {{kFacadeCam1, 1, ".mp4"}, {20, 0, ".ts"}};
    for (const Case& c : cases) {
        m_oLog.Clear();
        const unsigned id = Start(c.camera, kDay - 100, kDay + 700, c.spanFlag);
        Poll(40000);
        EXPECT_EQ(PollUntilEnded(id), 1) << c.camera;
        EXPECT_EQ(LastStatus(id), 1) << c.camera;
        EXPECT_EQ(m_oLog.Progress(id).back().m_oTaskInfo.m_uProgress, 100U);
        EXPECT_EQ(OpenDownloads(), 0);
    }
    const QStringList files = Files();
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        EXPECT_EQ(QFileInfo(m_oFolder + file).size(), 256 + 600 * 1024) << file.toStdString();
    }
    for (const Case& c : cases) {
        EXPECT_EQ(files.filter(QString::fromLatin1(c.extension)).size(), 1) << c.camera;
    }
    // No recordings in the span: refused, nothing left.
    EXPECT_EQ(Service()->AvRecordStartDownload(CamKey(kFacadeCam1), kDay + 700, kDay + 800, 1), 8);
    EXPECT_EQ(NextFreeId(), 0U);
    // A recorder that does not answer the search: its code, not "no recordings", and nothing left.
    VSIM_Fault fault{"FindFileByEvent", "nvr", 0, VODREL_ERR_TIMEOUT, -1, 0, 0};
    ASSERT_EQ(VSIM_AddFault(&fault), 1);
    EXPECT_EQ(Service()->AvRecordStartDownload(CamKey(kFacadeCam1), kDay - 100, kDay + 700, 1), 5023);
    VSIM_ClearFaults();
    EXPECT_EQ(NextFreeId(), 0U);
    EXPECT_EQ(OpenDownloads(), 0);

    // A recorder that is logged out (and cannot log in again): its state, with or without the
    // search before, and no task.
    VSIM_Fault refused{"Login_All", "nvr", 0, VODREL_ERR_NETWORK, -1, 0, 0};
    ASSERT_EQ(VSIM_AddFault(&refused), 1);
    const CRefAutoPtr<CDevice> recorder = CDevManager::GetDevice(kFacadeRec);
    ASSERT_EQ(recorder->Logout(), 0);
    const size_t reports = m_oLog.Reports().size();
    for (const int spanFlag : {0, 1}) {
        EXPECT_EQ(Service()->AvRecordStartDownload(CamKey(kFacadeCam1), kDay - 100, kDay + 700, spanFlag), 2005)
            << spanFlag;
    }
    EXPECT_EQ(m_oLog.Reports().size(), reports) << "no task was announced";
    EXPECT_EQ(NextFreeId(), 0U);
    EXPECT_EQ(OpenDownloads(), 0);
    VSIM_ClearFaults();
    EXPECT_EQ(recorder->Login(), 0);
}

TEST_F(DownloadFacadeTest, StopsOfQueuedAndRunningDownloads)
{
    const unsigned running = Start(kFacadeCam1, kDay, kDay + 600);
    const unsigned queued = Start(kFacadeCam2, kDay, kDay + 600);
    EXPECT_EQ(Service()->BatchTaskStop(static_cast<int>(queued)), 1);
    EXPECT_EQ(LastStatus(queued), 1);
    EXPECT_EQ(m_oLog.Progress(queued).back().m_oTaskInfo.m_uProgress, 100U);
    EXPECT_EQ(Service()->RecordDownloadWaitListIsEmpty(), 1);
    EXPECT_EQ(Service()->BatchTaskStop(static_cast<int>(queued)), 0);  // gone

    // The freed id serves the next download, which queues behind the running one.
    const unsigned next = Start(kFacadeCam2, kDay, kDay + 60);
    EXPECT_EQ(next, queued);
    EXPECT_EQ(Service()->BatchTaskStop(static_cast<int>(running)), 0);
    EXPECT_EQ(LastStatus(running), 1);
    EXPECT_EQ(OpenDownloads(), 1);  // the waiting one started
    EXPECT_EQ(PollUntilEnded(next), 2);
    EXPECT_EQ(OpenDownloads(), 0);
    EXPECT_EQ(NextFreeId(), 0U);
}

TEST_F(DownloadFacadeTest, DeviceReportsMatchTheHandle)
{
    const unsigned reported = Start(kFacadeCam1, kDay, kDay + 600);
    const unsigned waiting = Start(kFacadeCam2, kDay, kDay + 60);
    Poll(0);
    const long long handle = Handle(reported);
    ASSERT_GT(handle, 0);

    // An unknown handle changes nothing, whatever device it names.
    Service()->OnDownloadReport(kFacadeCam1, handle + 1000, 1, 100);
    EXPECT_EQ(LastStatus(reported), 0);

    // Through the device-event route: the high half of the handle and the device id are not read.
    CDownloadStatusBean status((7LL << 32) | handle, 1, 250);
    Service()->Update(CEventBean(4, 999, static_cast<long long>(reinterpret_cast<intptr_t>(&status)), 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return LastStatus(reported) == 1; }));
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
    EXPECT_EQ(m_oLog.Progress(reported).back().m_oTaskInfo.m_uProgress, 100U);
    EXPECT_EQ(Service()->RecordDownloadIsPDeviceExists(kFacadeRec), 1);  // the waiting one runs
    EXPECT_EQ(OpenDownloads(), 1);
    EXPECT_EQ(PollUntilEnded(waiting), 2);

    EXPECT_EQ(DownloadEventEntry(nullptr), 2U);
    EXPECT_EQ(DownloadEventEntry(new CEventBean(4, 1, 0, 0, 0)), 2U);
}

TEST_F(DownloadFacadeTest, ManyDownloadsInARowReuseTheirId)
{
    for (int round = 0; round < 1100; ++round) {
        m_oLog.Clear();
        ASSERT_EQ(Start(kFacadeCam1, kDay, kDay + 1), 0U) << round;
        Poll(200);
        ASSERT_EQ(LastStatus(0), 1) << round;
    }
    EXPECT_EQ(Files().size(), 1100);
    EXPECT_EQ(OpenDownloads(), 0);
}

TEST_F(DownloadFacadeTest, FileNamesStayInTheFolderAndApart)
{
    Exec("UPDATE tbl_device SET fl_dev_name='../x' WHERE fl_dev_id=" + std::to_string(kFacadeCam2));
    Restart();
    ASSERT_TRUE(QDir().mkpath(m_oFolder));
    const QStringList outside = QDir(AppPath("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const unsigned first = Start(kFacadeCam1, kDay, kDay + 600);
    const unsigned second = Start(kFacadeCam2, kDay, kDay + 60);
    const unsigned third = Start(kFacadeCam2, kDay, kDay + 60);
    EXPECT_EQ(m_oLog.Reports()[1].request.m_strFileName, m_oLog.Reports()[2].request.m_strFileName);
    Poll(40000);
    ASSERT_EQ(LastStatus(first), 1);
    EXPECT_EQ(PollUntilEnded(second), 2);
    EXPECT_EQ(PollUntilEnded(third), 2);

    const QStringList files = Files();
    ASSERT_EQ(files.size(), 3);
    for (const QString& file : files) {
        EXPECT_FALSE(file.contains("..")) << file.toStdString();
        if (file.startsWith("dev")) {
            continue;
        }
        EXPECT_EQ(QFileInfo(m_oFolder + file).size(), 256 + 60 * 1024) << file.toStdString();
    }
    EXPECT_EQ(QDir(AppPath("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outside);
}

// Channel 2 (camera 2) keeps an hour of continuous recording on the second day with a 30-second
// motion clip inside it, as recorders keep them.
class OverlapDownloadTest : public DownloadFacadeTest
{
protected:
    static constexpr int kHour = kDay + 86400;
    static constexpr int kClip = kHour + 1200;

    std::string SimulationJson() const override
    {
        std::string json = RecorderSimulationJson();
        const std::string channel = R"({"number": 2, )";
        const size_t at = json.find(channel);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) {
            json.insert(at + channel.size(), R"("records": [{"begin": )" + std::to_string(kHour) + R"(, "end": )" +
                                                 std::to_string(kHour + 3600) + R"(, "event": 1}, {"begin": )" +
                                                 std::to_string(kClip) + R"(, "end": )" + std::to_string(kClip + 30) +
                                                 R"(, "event": 3}], )");
        }
        return json;
    }
};

TEST_F(OverlapDownloadTest, ASpanWhoseLastRecordingLiesInsideALongerOneIsSavedWhole)
{
    // The clip starts last but ends 270 s before the asked span does, inside the hour.
    const int begin = kHour + 900;
    const int end = kHour + 1500;
    const unsigned id = Start(kFacadeCam2, begin, end, 1);
    Poll(0);
    ASSERT_EQ(LastStatus(id), 0);
    VSIM_HandleInfo handle{};
    ASSERT_EQ(VSIM_GetHandleInfo(Handle(id), &handle), 1);
    EXPECT_EQ(handle.llBegin, begin);
    EXPECT_EQ(handle.llEnd, end);
    Poll(40000);
    EXPECT_GT(PollUntilEnded(id), 0);
    EXPECT_EQ(LastStatus(id), 1);
    const QStringList files = Files();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QFileInfo(m_oFolder + files.front()).size(), 256 + (end - begin) * 1024);
}

}  // namespace

TEST_F(DownloadFacadeTest, DeletingACameraEndsItsDownloads)
{
    struct Case {
        int deleted;       // the camera whose download goes with it
        bool deletedRuns;  // its download runs; else it waits behind the other camera's
    };
    const Case cases[] = {{kFacadeCam3, true}, {kFacadeCam4, false}};
    for (const Case& c : cases) {
        m_oLog.Clear();
        const int other = kFacadeCam1;
        const unsigned first = Start(c.deletedRuns ? c.deleted : other, kDay, kDay + 600);
        const unsigned second = Start(c.deletedRuns ? other : c.deleted, kDay, kDay + 600);
        const unsigned deleted = c.deletedRuns ? first : second;
        const unsigned kept = c.deletedRuns ? second : first;
        Poll(0);
        ASSERT_EQ(OpenDownloads(), 1);

        ASSERT_EQ(Service()->DevDelElement(c.deleted), 0) << c.deleted;
        EXPECT_EQ(LastStatus(deleted), 2) << c.deleted;
        EXPECT_EQ(Service()->RecordDownloadWaitListIsEmpty(), 1) << c.deleted;
        // The recorder serves the other camera: its download runs (or started in the deleted one's place).
        EXPECT_EQ(OpenDownloads(), 1) << c.deleted;
        EXPECT_EQ(Service()->RecordDownloadIsPDeviceExists(kFacadeRec), 1) << c.deleted;
        EXPECT_EQ(Service()->BatchTaskStop(static_cast<int>(deleted)), 0) << c.deleted;  // gone already
        EXPECT_EQ(Service()->BatchTaskStop(static_cast<int>(kept)), 0) << c.deleted;
        EXPECT_EQ(LastStatus(kept), 1) << c.deleted;
        EXPECT_EQ(OpenDownloads(), 0) << c.deleted;
        EXPECT_EQ(Service()->RecordDownloadIsPDeviceExists(kFacadeRec), 0) << c.deleted;
        EXPECT_EQ(NextFreeId(), 0U) << c.deleted;
    }
}

TEST_F(DownloadFacadeTest, APollRoundReportsOnlyTheDownloadsItPolls)
{
    const unsigned first = Start(kFacadeCam1, kDay, kDay + 600);
    const unsigned second = Start(kFacadeCam2, kDay, kDay + 600);
    const unsigned third = Start(kFacadeCam3, kDay, kDay + 600);
    // The round ends the first transfer and starts the second; the third still waits.
    Poll(40000);
    EXPECT_EQ(LastStatus(first), 1);
    EXPECT_TRUE(m_oLog.Progress(second).empty());
    EXPECT_TRUE(m_oLog.Progress(third).empty());
    EXPECT_EQ(Service()->RecordDownloadWaitListIsEmpty(), 0);

    Poll(40000);
    EXPECT_EQ(LastStatus(second), 1);
    EXPECT_EQ(m_oLog.Progress(second).back().m_oTaskInfo.m_uProgress, 100U);
    EXPECT_TRUE(m_oLog.Progress(third).empty());
    Poll(40000);
    EXPECT_EQ(LastStatus(third), 1);
    EXPECT_EQ(OpenDownloads(), 0);
}

TEST_F(DownloadFacadeTest, ATransferWhoseCameraWentEndsAtItsNextPollOrStop)
{
    struct Case {
        int deleted;
        bool stop;  // ended by the operator's stop, else by the rate poll
        int status;
        int result;  // of the stop
    };
    const Case cases[] = {{kFacadeCam3, false, 2, 0}, {kFacadeCam4, true, 1, 0}};
    for (const Case& c : cases) {
        m_oLog.Clear();
        const unsigned running = Start(c.deleted, kDay, kDay + 600);
        const unsigned waiting = Start(kFacadeCam1, kDay, kDay + 600);
        Poll(0);
        // The camera goes while the facade does not hear of it: only its task record knows the
        // transfer's recorder.
        ASSERT_EQ(Service()->DevDetachEvent(Service()), 0);
        const int deleted = Service()->DevDelElement(c.deleted);
        ASSERT_EQ(Service()->DevAttachEvent(Service()), 0);
        ASSERT_EQ(deleted, 0) << c.deleted;
        ASSERT_EQ(LastStatus(running), 0) << c.deleted;

        if (c.stop) {
            EXPECT_EQ(Service()->BatchTaskStop(static_cast<int>(running)), c.result) << c.deleted;
        } else {
            Poll(0);
        }
        EXPECT_EQ(LastStatus(running), c.status) << c.deleted;
        EXPECT_EQ(LastStatus(waiting), -1) << c.deleted;  // started, polled by the next round
        EXPECT_EQ(OpenDownloads(), 1) << c.deleted;
        EXPECT_EQ(Service()->RecordDownloadWaitListIsEmpty(), 1) << c.deleted;
        EXPECT_EQ(Service()->BatchTaskStop(static_cast<int>(waiting)), 0) << c.deleted;
        EXPECT_EQ(OpenDownloads(), 0) << c.deleted;
        EXPECT_EQ(NextFreeId(), 0U) << c.deleted;
    }
}
