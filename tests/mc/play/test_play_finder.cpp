// The local recording finder: recordings and snapshots found on disk by camera and time window,
// names that do not parse, a folder link cycle, and several finders at work at once.

#include "mc/device/test_device_manager_env.h"

#include "mc/play/mc_localrecordfinder.h"
#include "mc/users/mc_sysconfig.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

constexpr int kNoParent = 999999;
constexpr int kGateId = 10;  // code "12#1", has files
constexpr int kYardId = 11;  // code "12#2", has no files
constexpr int kGroupId = 3;

// Converts a local wall-clock time to epoch seconds, so the expected times follow the machine's
// time zone just as the times parsed from the file names do.
int LocalSeconds(int year, int month, int day, int hour, int minute, int second)
{
    return static_cast<int>(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch());
}

// A and its end match the name 080000-081030, B is the recording still running from 09:00, and C
// is the MP4 from 11:00.
const int kStartA = LocalSeconds(2024, 3, 2, 8, 0, 0);
const int kEndA = LocalSeconds(2024, 3, 2, 8, 10, 30);
const int kStartB = LocalSeconds(2024, 3, 2, 9, 0, 0);
const int kStartC = LocalSeconds(2024, 3, 2, 11, 0, 0);

// Begin times in list order, so a comparison also checks the order in which the finder returns
// them.
std::vector<int> Begins(const std::list<CRecordBean>& records)
{
    std::vector<int> out;
    for (const CRecordBean& record : records) {
        out.push_back(record.m_nBeginTime);
    }
    return out;
}

}  // namespace

class FinderTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // The config singleton is released before the paths are set, so that it is created again
        // for this test.
        CSysConfig::ReleaseInstance();
        for (const auto& [id, code] : {std::make_pair(kGateId, "12#1"), std::make_pair(kYardId, "12#2")}) {
            CDeviceBean record = MakeDevice(id, -1, kDevAbsentAddress, kNoParent);
            record.m_strDevCode = code;
            ASSERT_EQ(Manager().AddMemElement(record), 0);
            // Waits for each device's keep-alive work to finish before the test goes on.
            CDevManager::GetDevice(id)->GetKeepAliveThread().wait();
        }
        // The folders end in "/" because Touch joins them to relative paths by plain
        // concatenation.
        m_strRecordDir = AppPath("Record") + "/";
        m_strSnapDir = AppPath("Snap") + "/";
        CSysConfig* config = CSysConfig::GetInstance();
        ASSERT_NE(config, nullptr);
        config->SetSysConfigItem("RecordPath", m_strRecordDir.toUtf8().constData());
        config->SetSysConfigItem("SnatchPath", m_strSnapDir.toUtf8().constData());
        // With 1 the finder indexes .ts files; the first test sets 0 to get the .mp4 files
        // instead.
        config->SetSysConfigItem("RecordFmt", 1);
    }

    void TearDown() override
    {
        // Released again so that the next test does not start with these paths.
        CSysConfig::ReleaseInstance();
        DeviceTest::TearDown();
    }

    // Writes a file below the folder, creating the folders on the way; returns its full path.
    static QString Touch(const QString& folder, const QString& relative, const QByteArray& content = "x")
    {
        const QString path = folder + relative;
        // Creates the missing parent folders; a failure is only reported, and the test goes on.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The recordings of the day as the panes name them, with names that must not be indexed.
    void WriteRecordings() const
    {
        // Names take the form "code$begin-end.ext" inside day and pane folders. Only the first two
        // names and the month-13 name are found for the gate device; the .TS name, the .mp4 name
        // and both Yard names are not.
        const QString day = "20240302/Gate 01/";
        Touch(m_strRecordDir, day + "12#1$20240302080000-20240302081030.ts");
        Touch(m_strRecordDir, day + "12#1$20240302090000.ts");                            // still running
        Touch(m_strRecordDir, day + "12#1$20240302100000-20240302101000.TS");             // other case
        Touch(m_strRecordDir, day + "12#1$20240302110000-20240302111000.mp4");            // other format
        Touch(m_strRecordDir, "20240303/Yard/99#9$20240303080000-20240303081000.ts");     // unknown device
        Touch(m_strRecordDir, "20240303/Yard/20240303080000-20240303081000.ts");          // no device code
        Touch(m_strRecordDir, "20240303/Gate 01/12#1$20241302080000-20240302081030.ts");  // month 13
    }

    QString m_strRecordDir;
    QString m_strSnapDir;
};

TEST_F(FinderTest, IndexesRecordingsWithTimesFromTheirNames)
{
    WriteRecordings();
    CLocalRecordFinder finder;
    ASSERT_EQ(finder.InitVideoFinder(), 0);

    std::list<CRecordBean> found;
    // The window from -1 to past C covers every recording of the gate device.
    ASSERT_EQ(finder.SearchRecordVideo(kGroupId, kGateId, -1, kStartC + 100, found), 0);
    ASSERT_EQ(found.size(), 3U);
    // Folders sorted by name: the day of the two good recordings comes first.
    auto it = found.begin();
    EXPECT_EQ(it->m_oUrl.m_strFileName,
              (m_strRecordDir + "20240302/Gate 01/12#1$20240302080000-20240302081030.ts").toStdString());
    EXPECT_EQ(it->m_nBeginTime, kStartA);
    EXPECT_EQ(it->m_nEndTime, kEndA);
    // The first recording is found with record type 2.
    EXPECT_EQ(it->m_nRecordType, 2);
    // The camera id holds the group in the high 32 bits and the device in the low ones: (3 << 32)
    // | 10.
    EXPECT_EQ(it->m_llCameraId, (static_cast<long long>(kGroupId) << 32) | kGateId);
    ++it;
    EXPECT_EQ(it->m_nBeginTime, kStartB);
    // With no end in its name, a running recording gets end time -1.
    EXPECT_EQ(it->m_nEndTime, -1);
    ++it;
    // Digits that form no date keep the file with time -1.
    EXPECT_EQ(it->m_nBeginTime, -1);
    // The month-13 file is in the 20240303 folder, so it comes last; its end time still parses.
    EXPECT_EQ(it->m_nEndTime, kEndA);

    // MP4 files only with the other container setting.
    CSysConfig::GetInstance()->SetSysConfigItem("RecordFmt", 0);
    // The finder has to be initialised again to index with the changed setting, after which only
    // the .mp4 file is found.
    ASSERT_EQ(finder.InitVideoFinder(), 0);
    ASSERT_EQ(finder.SearchRecordVideo(kGroupId, kGateId, 0, kStartC + 100, found), 0);
    EXPECT_EQ(Begins(found), std::vector<int>{kStartC});
}

TEST_F(FinderTest, SearchesRecordingsByStartTimeWithinTheWindow)
{
    WriteRecordings();
    CLocalRecordFinder finder;
    ASSERT_EQ(finder.InitVideoFinder(), 0);

    struct Case {
        int begin;
        int end;
        std::vector<int> starts;
    };
    // A recording is returned when its begin lies in the window, with both ends included; its end
    // time plays no part. For example, with a window from A + 1 to B, only B is returned, because
    // A begins one second before the window.
    const Case cases[] = {
        {kStartA, kStartA, {kStartA}},           {kStartA - 100, kStartA, {kStartA}},  // the end bound is included
        {kStartA + 1, kStartB, {kStartB}},  // started before, ended inside: not returned
        {kStartA - 100, kStartB - 1, {kStartA}}, {kStartB + 1, kStartB + 1000, {}},
    };
    for (const Case& c : cases) {
        // The list starts with two entries, and a successful search leaves only what it found.
        std::list<CRecordBean> found(2);
        EXPECT_EQ(finder.SearchRecordVideo(kGroupId, kGateId, c.begin, c.end, found), 0);
        EXPECT_EQ(Begins(found), c.starts) << c.begin << ".." << c.end;
    }

    // A device without files: 8, and the caller's list stays as it was.
    std::list<CRecordBean> untouched(2);
    // No files for the device gives 8, and the caller's list keeps its two entries.
    EXPECT_EQ(finder.SearchRecordVideo(kGroupId, kYardId, 0, kStartB, untouched), 8);
    EXPECT_EQ(untouched.size(), 2U);
    // Nothing indexed at all when the folder is missing.
    CSysConfig::GetInstance()->SetSysConfigItem("RecordPath", AppPath("Absent/").toUtf8().constData());
    // A missing folder still initialises with 0 but indexes nothing.
    ASSERT_EQ(finder.InitVideoFinder(), 0);
    EXPECT_EQ(finder.SearchRecordVideo(kGroupId, kGateId, 0, kStartB, untouched), 8);
}

TEST_F(FinderTest, IndexesSnapshotsOfBothFormatsByCreationTime)
{
    const int before = static_cast<int>(QDateTime::currentSecsSinceEpoch());
    const QString day = "20240302/Gate 01/";
    // The digits after the device code are not used as the snapshot time; the creation time of the
    // file is, which is why the window is built around the time of writing.
    const QString jpg = Touch(m_strSnapDir, day + "12#1$20240302080000123.jpg", "12345");
    const QString bmp = Touch(m_strSnapDir, day + "12#1$20240302080000456.bmp", "1234567890");
    // A name without a device code and a .png file are not indexed.
    Touch(m_strSnapDir, day + "20240302080000789.jpg");  // pane without device
    Touch(m_strSnapDir, day + "12#1$20240302080000001.png");
    const int after = static_cast<int>(QDateTime::currentSecsSinceEpoch());

    CLocalRecordFinder finder;
    ASSERT_EQ(finder.InitSnapFinder(), 0);
    std::list<CSnapBean> found;
    ASSERT_EQ(finder.SearchRecordSnap(kGroupId, kGateId, before - 5, after + 5, found), 0);
    ASSERT_EQ(found.size(), 2U);
    // The files are returned in name order, each with its size in bytes: 5 for the jpg and 10 for
    // the bmp.
    EXPECT_EQ(found.front().m_strFilePath, jpg.toStdString());
    EXPECT_EQ(found.front().m_nFileSize, 5);
    EXPECT_EQ(found.back().m_strFilePath, bmp.toStdString());
    EXPECT_EQ(found.back().m_nFileSize, 10);
    int created = 0;
    for (const CSnapBean& snap : found) {
        EXPECT_EQ(snap.m_nDevId, kGateId);
        EXPECT_EQ(snap.m_nGroupId, kGroupId);
        EXPECT_TRUE(snap.m_strName.empty());  // no such group member
        EXPECT_GE(snap.m_nCreateTime, before - 1);
        EXPECT_LE(snap.m_nCreateTime, after + 1);
        created = std::max(created, snap.m_nCreateTime);
    }
    EXPECT_EQ(CLocalRecordFinder::GetFileCreateTime(jpg.toStdString()), found.front().m_nCreateTime);
    // A file that does not exist gives creation time 0.
    EXPECT_EQ(CLocalRecordFinder::GetFileCreateTime(AppPath("none.jpg").toStdString()), 0);

    // The end bound is excluded.
    const int earliest = std::min(found.front().m_nCreateTime, found.back().m_nCreateTime);
    std::list<CSnapBean> none;
    // A window that ends exactly at the earliest creation time finds nothing, while [latest,
    // latest + 1) finds the later snapshot.
    ASSERT_EQ(finder.SearchRecordSnap(kGroupId, kGateId, earliest - 100, earliest, none), 0);
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(finder.SearchRecordSnap(kGroupId, kGateId, created, created + 1, none), 0);
    EXPECT_FALSE(none.empty());
    std::list<CSnapBean> untouched(1);
    // A device with no snapshots gives 8, and the caller's list keeps its entry.
    EXPECT_EQ(finder.SearchRecordSnap(kGroupId, kYardId, 0, after + 5, untouched), 8);
    EXPECT_EQ(untouched.size(), 1U);
}

TEST_F(FinderTest, FolderLinkCycleIsWalkedOnce)
{
    WriteRecordings();
    // A link back to the recording folder from two levels down, and one to the day's folder.
    ASSERT_TRUE(QFile::link(m_strRecordDir, m_strRecordDir + "20240302/Gate 01/loop"));
    ASSERT_TRUE(QFile::link(m_strRecordDir + "20240302", m_strRecordDir + "20240303/again"));

    CLocalRecordFinder finder;
    ASSERT_EQ(finder.InitVideoFinder(), 0);
    std::list<CRecordBean> found;
    ASSERT_EQ(finder.SearchRecordVideo(kGroupId, kGateId, -1, kStartC, found), 0);
    // Each recording is found once and in name order, so the links neither repeat files nor keep
    // the walk from ending.
    EXPECT_EQ(Begins(found), (std::vector<int>{kStartA, kStartB, -1}));
}

TEST_F(FinderTest, ConcurrentFindersGiveTheSameAnswers)
{
    WriteRecordings();
    // Names that exercise the token rules: repeated "$" and "-" are skipped.
    Touch(m_strRecordDir, "20240304/Gate 01/$$12#1$--20240304080000--20240304081000.ts");

    // Each call builds and initialises its own finder and returns every record as
    // "path|begin|end", so that answers can be compared whole.
    auto search = [] {
        CLocalRecordFinder finder;
        finder.InitVideoFinder();
        std::list<CRecordBean> found;
        finder.SearchRecordVideo(kGroupId, kGateId, -1, LocalSeconds(2024, 3, 5, 0, 0, 0), found);
        std::vector<std::string> out;
        for (const CRecordBean& record : found) {
            out.push_back(record.m_oUrl.m_strFileName + "|" + std::to_string(record.m_nBeginTime) + "|" +
                          std::to_string(record.m_nEndTime));
        }
        return out;
    };
    const std::vector<std::string> expected = search();
    // The three gate recordings plus the new one, which comes last with its times parsed from the
    // name despite the repeated separators.
    ASSERT_EQ(expected.size(), 4U);
    EXPECT_NE(expected.back().find("|" + std::to_string(LocalSeconds(2024, 3, 4, 8, 0, 0)) + "|" +
                                   std::to_string(LocalSeconds(2024, 3, 4, 8, 10, 0))),
              std::string::npos);

    constexpr int kThreads = 8;
    std::vector<std::vector<std::string>> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&results, &search, i] {
            // Each thread runs twenty searches. When a round differs from the one before, the
            // thread stores a marker that cannot equal the expected answer, so the check below
            // fails.
            for (int round = 0; round < 20; ++round) {
                std::vector<std::string> answer = search();
                if (answer != results[i] && round > 0) {
                    results[i] = {"differs between rounds"};
                    return;
                }
                results[i] = std::move(answer);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::vector<std::string>& result : results) {
        EXPECT_EQ(result, expected);
    }
}
