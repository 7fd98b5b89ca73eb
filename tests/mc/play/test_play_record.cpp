// Local recordings and snapshots of a live pane: file names, folders and the finished-recording
// event.

#include "mc/play/mc_localrecordfinder.h"
#include "mc/play/mc_playctrl.h"
#include "mc/play/mc_playmanager.h"
#include "mc/users/mc_session.h"
#include "mc/users/mc_sysconfig.h"
#include "mc/device/test_device_camera_env.h"
#include "mc/groups/test_groups_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The group and camera that the viewer is granted and that every live pane plays.
constexpr int kGroup = 1;
constexpr int kCamId = 10;

// Copies the file name of each finished recording while the text is still valid.
class RecordEvents : public IObserver<CEventBean>
{
public:
    // Other event types are ignored. The file name arrives as a pointer stored in m_llParam1; it
    // is cast through qintptr to pointer size and copied into a std::string before Update returns.
    void Update(const CEventBean& event) override
    {
        if (event.m_nType != 33) {
            return;
        }
        // The same lock guards the getters, so a copy never sees a vector in the middle of an
        // append.
        std::lock_guard<std::mutex> lock(m_oMutex);
        m_oFiles.emplace_back(reinterpret_cast<const char*>(static_cast<qintptr>(event.m_llParam1)));
        m_oDevices.push_back(event.m_llObjectId);
    }
    // Returns a copy under the lock, so the caller can index it while more events arrive.
    std::vector<std::string> Files() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oFiles;
    }
    std::vector<long long> Devices() const
    {
        std::lock_guard<std::mutex> lock(m_oMutex);
        return m_oDevices;
    }

private:
    // It is mutable so that the const getters can lock it.
    mutable std::mutex m_oMutex;
    std::vector<std::string> m_oFiles;
    std::vector<long long> m_oDevices;
};

class PlayCtrlRecordTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The device row and the group member both take CameraName, so the subclass's name reaches
        // the folder that recordings go into.
        CDeviceBean row = MakeDevice(kCamId, 49, kCamNvrAddress, kCamNvrId);
        row.m_strName = CameraName();
        ASSERT_EQ(InsertRow(row), 0);
        InsertGroup(kGroup, "Hall");
        InsertMember(kGroup, kCamId, CameraName());
        TestGroupManager::ClearCache();
        m_pGroups = std::make_unique<TestGroupManager>();
        // The observer is attached before any pane records and is detached in TearDown only after
        // every pane has been detached.
        CPlayCtrl::AttachObserver(&m_oEvents);

        LogInViewer({{kGroup, kCamId}});

        // Recordings and snapshots go to their own folders under the app path; Inside checks each
        // produced file against these.
        m_strRecordDir = AppPath("rec.d/").toStdString();
        m_strSnapDir = AppPath("snap/").toStdString();
        CSysConfig::GetInstance()->SetSysConfigItem("RecordPath", m_strRecordDir.c_str());
        CSysConfig::GetInstance()->SetSysConfigItem("SnatchPath", m_strSnapDir.c_str());
    }

    void TearDown() override
    {
        for (void* window : m_oWindows) {
            CPlayManager::GetInstance()->DetachPlayCtrl(window);
        }
        // Detaching the panes first means events raised while they are detached still reach
        // m_oEvents.
        CPlayCtrl::DetachObserver(&m_oEvents);
        CSession::ClearCurrentUser();
        m_pGroups.reset();
        TestGroupManager::ClearCache();
        CameraTest::TearDown();
    }

    virtual std::string CameraName() const { return "Gate 01"; }

    // A pane playing the camera live.
    CPlayCtrl* LivePane(int n)
    {
        m_oWindows.push_back(Window(n));
        CPlayCtrl* pane = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(n));
        // With 0 as its last argument, StartPlay starts the live view, which the next line checks
        // as play type 2.
        EXPECT_EQ(pane->StartPlay(kGroup, kCamId, Window(n), 0), 0);
        EXPECT_EQ(pane->GetPlayType(), 2);
        return pane;
    }

    // One toggle of the facade: preset flag, then LocalRecord.
    static int Record(CPlayCtrl* pane, int recording)
    {
        // The flag is the current state: 0 (not recording) makes LocalRecord start, so the status
        // then reads 1; 1 makes it stop.
        pane->SetLocalRecordStatus(recording);
        return pane->LocalRecord();
    }

    static bool Inside(const std::string& folder, const std::string& path)
    {
        // canonicalFilePath resolves ".." and links and is empty for a path that does not exist.
        // The trailing "/" keeps a sibling such as rec.d2/x from matching rec.d/.
        const QString root = QFileInfo(QString::fromStdString(folder)).canonicalFilePath() + "/";
        const QString file = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
        return !file.isEmpty() && file.startsWith(root);
    }

    std::unique_ptr<TestGroupManager> m_pGroups;
    RecordEvents m_oEvents;
    std::vector<void*> m_oWindows;
    std::string m_strRecordDir;
    std::string m_strSnapDir;
};

}  // namespace

TEST_F(PlayCtrlRecordTest, RecordingEndsAsAFileTheFinderReadsAndTheEventNamesIt)
{
    struct Case {
        int format;
        const char* extension;
    };
    // Format 0 gives .mp4, while 1 and 7 both give .ts.
    const Case cases[] = {{0, ".mp4"}, {1, ".ts"}, {7, ".ts"}};
    CVodrelCamera* camera = LoggedInCamera(1, kCamId);
    const std::string code = camera->GetDevCode();
    CPlayCtrl* pane = LivePane(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CSysConfig::GetInstance()->SetSysConfigItem("RecordFmt", c.format);
        ASSERT_EQ(Record(pane, 0), 0);
        EXPECT_EQ(pane->GetLocalRecordStatus(), 1);
        ASSERT_EQ(Record(pane, 1), 0);
        EXPECT_EQ(pane->GetLocalRecordStatus(), 0);

        const std::string file = m_oEvents.Files().back();
        EXPECT_EQ(m_oEvents.Devices().back(), kCamId);
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file))) << file;
        EXPECT_TRUE(Inside(m_strRecordDir, file)) << file;
        const QString name = QFileInfo(QString::fromStdString(file)).fileName();
        // The name is the device code, "$", 14 digits, an optional "_n" suffix, "-", another 14
        // digits, then the format's extension.
        const QRegularExpression grammar(QRegularExpression::escape(QString::fromStdString(code)) +
                                         "\\$\\d{14}(_\\d+)?-\\d{14}" + QRegularExpression::escape(c.extension) + "$");
        EXPECT_TRUE(grammar.match(name).hasMatch()) << name.toStdString();
        // Recordings go into a folder named after the camera.
        EXPECT_EQ(QFileInfo(QString::fromStdString(file)).dir().dirName(), "Gate 01");
    }

    // Every recording, also those started and stopped within one second, has its own file.
    std::vector<std::string> files = m_oEvents.Files();
    std::sort(files.begin(), files.end());
    // After sorting, unique returns end only when no two names are equal.
    EXPECT_EQ(std::unique(files.begin(), files.end()), files.end());

    // With format 1 set, the finder reports 2 of the three recordings: the two .ts files, not the
    // .mp4.
    CSysConfig::GetInstance()->SetSysConfigItem("RecordFmt", 1);
    CLocalRecordFinder finder;
    ASSERT_EQ(finder.InitVideoFinder(), 0);
    std::list<CRecordBean> found;
    ASSERT_EQ(finder.SearchRecordVideo(kGroup, kCamId, 0, 0x7fffffff, found), 0);
    EXPECT_EQ(found.size(), 2U);
    for (const CRecordBean& record : found) {
        EXPECT_GT(record.m_nBeginTime, 0);
        EXPECT_GE(record.m_nEndTime, record.m_nBeginTime);
    }
}

TEST_F(PlayCtrlRecordTest, TwoPanesRecordingOneCameraInOneSecondGetDistinctFiles)
{
    LoggedInCamera(1, kCamId);
    CPlayCtrl* first = LivePane(61);
    CPlayCtrl* second = LivePane(62);
    // Both panes start and stop within the same second, so the file names must differ by more than
    // their times.
    ASSERT_EQ(Record(first, 0), 0);
    ASSERT_EQ(Record(second, 0), 0);
    ASSERT_EQ(Record(first, 1), 0);
    ASSERT_EQ(Record(second, 1), 0);
    const std::vector<std::string> files = m_oEvents.Files();
    ASSERT_EQ(files.size(), 2U);
    EXPECT_NE(files[0], files[1]);
    for (const std::string& file : files) {
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file))) << file;
    }
}

TEST_F(PlayCtrlRecordTest, RecordingIsRefusedOnPanesThatCannotRecord)
{
    LoggedInCamera(1, kCamId);
    m_oWindows.push_back(Window(63));
    CPlayCtrl* idle = CPlayManager::GetInstance()->GetOrCreatePlayCtrl(Window(63));
    // An idle pane refuses recording with 4 and snapshots with 8, leaves the status at 0 and
    // writes no file.
    EXPECT_EQ(Record(idle, 0), 4);
    EXPECT_EQ(idle->GetLocalRecordStatus(), 0);
    EXPECT_EQ(idle->SnapShot(), 8);  // no player yet
    EXPECT_TRUE(m_oEvents.Files().empty());
}

TEST_F(PlayCtrlRecordTest, SnapshotsOfOneSecondGetDistinctNumbersAndTheirFormatsExtension)
{
    struct Case {
        int format;
        const char* extension;
    };
    const Case cases[] = {{0, ".bmp"}, {1, ".jpg"}, {5, ".jpg"}};
    CVodrelCamera* camera = LoggedInCamera(1, kCamId);
    const std::string code = camera->GetDevCode();
    CPlayCtrl* pane = LivePane(64);
    // Three extra digits after the 14 keep snapshots taken within one second apart.
    const QRegularExpression grammar("^" + QRegularExpression::escape(QString::fromStdString(code)) +
                                     "\\$\\d{14}\\d{3}\\.(bmp|jpg)$");
    std::vector<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CSysConfig::GetInstance()->SetSysConfigItem("SnatchFmt", c.format);
        // Three snapshots per format, taken back to back, give 9 names in all, and each must be
        // unique.
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(pane->SnapShot(), 0);
            std::string name;
            EXPECT_EQ(pane->GetSnapshotFileName(name), 0);
            EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(name))) << name;
            EXPECT_TRUE(Inside(m_strSnapDir, name)) << name;
            // The configured extension minus its dot must equal the file's suffix.
            EXPECT_EQ(QFileInfo(QString::fromStdString(name)).suffix(), QString(c.extension).mid(1));
            EXPECT_TRUE(grammar.match(QFileInfo(QString::fromStdString(name)).fileName()).hasMatch()) << name;
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());

    CLocalRecordFinder finder;
    ASSERT_EQ(finder.InitSnapFinder(), 0);
    std::list<CSnapBean> found;
    ASSERT_EQ(finder.SearchRecordSnap(kGroup, kCamId, 0, 0x7fffffff, found), 0);
    // The finder reports every snapshot taken, of both the .bmp and the .jpg kind.
    EXPECT_EQ(found.size(), names.size());
}

namespace {

// A camera whose name tries to climb out of the folders.
class PlayCtrlRecordNameTest : public PlayCtrlRecordTest
{
protected:
    std::string CameraName() const override { return "../../evil"; }
};

}  // namespace

TEST_F(PlayCtrlRecordNameTest, CameraNameClimbingOutStaysInsideTheFolders)
{
    LoggedInCamera(1, kCamId);
    CPlayCtrl* pane = LivePane(65);
    ASSERT_EQ(Record(pane, 0), 0);
    ASSERT_EQ(Record(pane, 1), 0);
    ASSERT_EQ(m_oEvents.Files().size(), 1U);
    const std::string file = m_oEvents.Files().front();
    EXPECT_TRUE(Inside(m_strRecordDir, file)) << file;
    // Besides staying inside the folder, the stored path contains no ".." at all.
    EXPECT_EQ(file.find(".."), std::string::npos) << file;

    ASSERT_EQ(pane->SnapShot(), 0);
    std::string name;
    pane->GetSnapshotFileName(name);
    EXPECT_TRUE(Inside(m_strSnapDir, name)) << name;
    // No folder named evil appears at the app path, beside rec.d and snap.
    EXPECT_FALSE(QFileInfo::exists(AppPath("evil")));
}

TEST_F(PlayCtrlRecordTest, FallingBackToRequestedEndsTheRecordingWithoutThePlayer)
{
    LoggedInCamera(1, kCamId);
    CPlayCtrl* pane = LivePane(66);
    ASSERT_EQ(Record(pane, 0), 0);
    // The stop count is taken after the recording starts, so any stop call made by the fall-back
    // would show as a change.
    const long long stops = VSIM_GetCallCount("StopSaveRealData");
    // Falling back to status 1 ends the recording without calling StopSaveRealData, yet the file
    // remains and its event is still sent.
    pane->SetPlayStatus(1);
    EXPECT_EQ(pane->GetLocalRecordStatus(), 0);
    EXPECT_EQ(VSIM_GetCallCount("StopSaveRealData"), stops);
    ASSERT_EQ(m_oEvents.Files().size(), 1U);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(m_oEvents.Files().front())));
}
