// The timeline and file-list form: rows and range, the play clock with its drift and gap checks
// (the gaps against the real service and the stand-in's recorder), played-time reports, the file list
// and its downloads.

#include "gui/playback/play_back_timeline_form.h"

#include "api/api_service.h"
#include "gui/playback/file_tree_model.h"
#include "gui/playback/file_tree_node.h"
#include "gui/playback/file_tree_view_ex.h"
#include "gui/playback/time_line_view_header.h"
#include "gui/playback/timeline_view.h"
#include "gui/playback/timeline_view_pic.h"
#include "mc/device/mc_device.h"
#include "records/api_data_device.h"
#include "support/vym_gui_env.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVector>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The camera value of an empty pane; a new form lists sixteen of these.
constexpr VY_ULONGLONG kNone = ~0ULL;
// The base time, in seconds, of every test time; the whole-day range is [kDay, kDay + 86400].
constexpr int kDay = 1700000000;
// The gap of the stand-in camera's recordings: [kFirstBegin, kFirstEnd], then from kSecondBegin.
constexpr int kFirstBegin = kDay;
constexpr int kFirstEnd = kDay + 600;
// With three seconds between the recordings, kFirstEnd + 1 and kFirstEnd + 2 lie in no recording,
// which is what the gap test relies on.
constexpr int kSecondBegin = kFirstEnd + 3;
constexpr int kSecondEnd = kDay + 1200;

// Camera(1, -1) is used later as a key without a device part.
VY_ULONGLONG Camera(int group, int device)
{
    return CCommonUtil::MakeCameraId(group, device);
}

CRecordBean Recording(VY_ULONGLONG camera, int begin, int end)
{
    CRecordBean record;
    record.m_llCameraId = static_cast<long long>(camera);
    record.m_nBeginTime = begin;
    record.m_nEndTime = end;
    return record;
}

// A CSyncTime flattened so that lists of them can be compared. The tests expect action 0 where a
// pane is paused and 1 where it is sought or resumed.
struct Entry {
    VY_ULONGLONG camera;
    int pane;
    int time;
    int action;
    bool operator==(const Entry& other) const
    {
        return camera == other.camera && pane == other.pane && time == other.time && action == other.action;
    }
};

// Lets gtest print an Entry when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Entry& entry)
{
    return out << "{" << entry.camera << ", pane " << entry.pane << ", " << entry.time << ", action " << entry.action
               << "}";
}

// The entries of every sync_time the spy saw, one list per signal.
std::vector<std::vector<Entry>> Entries(const QSignalSpy& spy)
{
    std::vector<std::vector<Entry>> lists;
    for (const QList<QVariant>& signal : spy) {
        std::vector<Entry> list;
        // The first argument of each sync_time is the list of CSyncTime entries.
        for (const CSyncTime& entry : signal.at(0).value<QList<CSyncTime>>()) {
            EXPECT_EQ(entry.m_hWnd, nullptr) << "the page fills the window in";
            list.push_back(
                {static_cast<VY_ULONGLONG>(entry.m_llValue), entry.m_nPaneIndex, entry.m_nTime, entry.m_nMode});
        }
        lists.push_back(list);
    }
    return lists;
}

class TimelineFormTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // After a fatal setup failure no form is made, and TearDown resets an empty pointer.
        if (HasFatalFailure()) {
            return;
        }
        m_pForm = std::make_unique<PlayBackTimelineForm>();
        m_pForm->resize(1000, 160);
    }
    void TearDown() override
    {
        m_pForm.reset();
        GuiTest::TearDown();
    }

    template <typename T>
    T* Child(const char* name) const
    {
        // Looks a child up by object name; it yields null when no child has that name.
        return m_pForm->findChild<T*>(QLatin1String(name));
    }
    QSlider* Slider() const { return Child<QSlider>("playBackVerSlider"); }
    TimelineView* Timeline() const { return Child<TimelineView>("tableView"); }
    FileTreeViewEx* FileTree() const { return Child<FileTreeViewEx>("oFileTree"); }
    // qobject_cast yields null if the tree's model is not a FileTreeModel.
    FileTreeModel* FileModel() const { return qobject_cast<FileTreeModel*>(FileTree()->model()); }

    // One camera on pane 0 whose played time is `played`, synchronised, with the clock at `clock`.
    void OnePane(VY_ULONGLONG camera, int played, double clock)
    {
        m_pForm->SetCameras({camera}, 255);
        m_pForm->SetPanePlayTime(0, played);
        m_pForm->SetPaneSynced(0);
        m_pForm->SetPlayClock(static_cast<int>(clock));
    }

    std::unique_ptr<PlayBackTimelineForm> m_pForm;
};

// The stand-in's recorder in group "Hall", its channel 1 ("Gate") recording with a gap of two seconds.
class TimelineFormServiceTest : public TimelineFormTest
{
protected:
    void SetUp() override
    {
        TimelineFormTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Recorder config whose placeholders are filled with the gap constants: channel 1 gets the
        // two records around the gap, and channel 2 gets none.
        const QByteArray simulation = QStringLiteral(R"({"devices": [
            {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
             "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
             "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 10}],
                           "records": [{"begin": %1, "end": %2, "event": 1}, {"begin": %3, "end": %4, "event": 1}]},
                          {"number": 2, "name": "Yard", "streams": [{"w": 176, "h": 144, "fps": 10}]}]}]})")
                                          .arg(kFirstBegin)
                                          .arg(kFirstEnd)
                                          .arg(kSecondBegin)
                                          .arg(kSecondEnd)
                                          .toUtf8();
        char error[256] = {};
        // VSIM_LoadConfigText returns 1 on success and writes any error text into the buffer.
        ASSERT_EQ(VSIM_LoadConfigText(simulation.constData(), error, sizeof(error)), 1) << error;
        // The clock is set an hour after the second recording ends, in milliseconds; the cast
        // comes before the multiplication, so the product is computed in long long, not int.
        ASSERT_EQ(VSIM_SetNow(static_cast<long long>(kSecondEnd + 3600) * 1000), 1);
        ASSERT_EQ(LoginAdmin(), 0);

        // Fills m_ullGate and m_nGroup. The markup in the name is later checked to come back as
        // plain text.
        AddRecorderChannel("127.0.30.1", "<b>Gate</b>", m_ullGate, m_nGroup);
    }

    // A recording of channel 1 as the recorder's search gives it.
    CRecordBean Section(int begin, int end) const
    {
        CRecordBean record = Recording(m_ullGate, begin, end);
        record.m_nSource = 0x0104;
        // The file name carries the period, so the download test can show that it is not passed
        // on.
        record.m_oUrl.m_strFileName = QStringLiteral("ch01_%1_%2_e1.vsr").arg(begin).arg(end).toStdString();
        return record;
    }

    int m_nGroup = -1;
    VY_ULONGLONG m_ullGate = kNone;
    // Handles of screen 1's windows: the service only keeps them as keys.
    std::vector<void*> m_oWindows = std::vector<void*>(64, nullptr);
    // Each char's address gives a distinct handle for one of the 64 window slots.
    char m_oHandles[64] = {};
};

}  // namespace

TEST_F(TimelineFormTest, StartsOnTheWholeDayTimelineOfSixteenEmptyPanes)
{
    // A new form has sixteen empty panes, the slider at 1 of 0..11 with zoom level 10, and a
    // hidden file tree and picture view. Rows outside 0..15 give kNone.
    EXPECT_EQ(m_pForm->GetCameras(), QVector<VY_ULONGLONG>(16, kNone).toList());
    EXPECT_EQ(Timeline()->model()->rowCount(), 16);
    ASSERT_NE(Slider(), nullptr);
    EXPECT_EQ(Slider()->maximum(), 11);
    EXPECT_EQ(Slider()->value(), 1);
    EXPECT_EQ(Timeline()->GetHeader()->GetZoomLevel(), 10);
    EXPECT_TRUE(FileTree()->isHidden());
    EXPECT_TRUE(Child<TimelineViewPic>("tableView_Pic")->isHidden());
    for (const char* name : {"PlayCtrlPanel1", "TimelineZoomin", "TimelineZoomout", "TimelineScrollbarVertical",
                             "fileScrollbarVertical"}) {
        EXPECT_NE(Child<QWidget>(name), nullptr) << name;
    }
    EXPECT_FALSE(m_pForm->IsClockRunning());
    EXPECT_EQ(m_pForm->GetCameraOfRow(16), kNone);
    EXPECT_EQ(m_pForm->GetCameraOfRow(-1), kNone);
    EXPECT_EQ(m_pForm->GetCurrentCamera(), kNone);
}

TEST_F(TimelineFormTest, ZoomStepsStayWithinTheSliderAndValueZeroKeepsTheLevel)
{
    // Slider value v selects level 11 - v (1 → 10, 2 → 9, 11 → 0), while value 0 keeps the last
    // level. Zoom-in and the wheel's true raise the value, zoom-out and false lower it, and both
    // stop at the ends.
    auto* zoomIn = Child<QPushButton>("TimelineZoomin");
    auto* zoomOut = Child<QPushButton>("TimelineZoomout");
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_EQ(Slider()->value(), 2);
    EXPECT_EQ(Timeline()->GetHeader()->GetZoomLevel(), 9);
    m_pForm->OnTimelineWheel(false);
    m_pForm->OnTimelineWheel(false);
    EXPECT_EQ(Slider()->value(), 0);
    EXPECT_EQ(Timeline()->GetHeader()->GetZoomLevel(), 10) << "value 0 names no level";
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    EXPECT_EQ(Slider()->value(), 0);
    Slider()->setValue(11);
    EXPECT_EQ(Timeline()->GetHeader()->GetZoomLevel(), 0);
    m_pForm->OnTimelineWheel(true);
    EXPECT_EQ(Slider()->value(), 11);
}

TEST_F(TimelineFormTest, CamerasRangeAndViewModes)
{
    const QList<VY_ULONGLONG> three{Camera(1, 7), Camera(1, 8), Camera(2, 3)};
    Slider()->setValue(6);
    // Cameras fill rows in order and the rest stay kNone. The slider returns to 1, and the record
    // type is passed on to the delegate.
    m_pForm->SetCameras(three, 4);
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(m_pForm->GetCameraOfRow(row), row < 3 ? three.at(row) : kNone) << row;
    }
    EXPECT_EQ(Slider()->value(), 1);
    EXPECT_EQ(Timeline()->GetDelegate()->GetRecordType(), 4);

    // An hour's range puts the slider at 8, that is level 3, and sets the day start; repeating the
    // same range leaves a slider moved by hand, and a full day puts it back at 1.
    m_pForm->SetTimeRange(kDay, kDay + 3600);
    EXPECT_EQ(Slider()->value(), 8) << "the level that covers an hour";
    EXPECT_EQ(Timeline()->GetHeader()->GetDayStart(), kDay);
    Slider()->setValue(5);
    m_pForm->SetTimeRange(kDay, kDay + 3600);
    EXPECT_EQ(Slider()->value(), 5) << "the same range changes nothing";
    m_pForm->SetTimeRange(kDay, kDay + 86400);
    EXPECT_EQ(Slider()->value(), 1);

    // Row 16 falls back to row 0, the same as the delegate's SetCurrentRow.
    m_pForm->SetCurrentRow(16);
    EXPECT_EQ(m_pForm->GetCurrentCamera(), three.at(0)) << "rows 16 and above frame row 0";
    m_pForm->SetCurrentRow(2);
    EXPECT_EQ(m_pForm->GetCurrentCamera(), three.at(2));

    struct Shown {
        int mode;
        bool tree, frame, timeline, pictures;
    };
    // Mode 1 shows only the file tree, modes 2 and 3 only the picture view, and mode 0 the
    // timeline with its control frame.
    const Shown modes[] = {{1, true, false, false, false},
                           {2, false, false, false, true},
                           {3, false, false, false, true},
                           {0, false, true, true, false}};
    for (const Shown& c : modes) {
        m_pForm->onShowModeChanged(c.mode);
        EXPECT_EQ(!FileTree()->isHidden(), c.tree) << c.mode;
        EXPECT_EQ(!Child<QFrame>("PlayCtrlPanel1")->isHidden(), c.frame) << c.mode;
        EXPECT_EQ(!Timeline()->isHidden(), c.timeline) << c.mode;
        EXPECT_EQ(!Child<TimelineViewPic>("tableView_Pic")->isHidden(), c.pictures) << c.mode;
    }
}

TEST_F(TimelineFormTest, TheClockMovesBySpeedAndTheRulerFollowsWithinItsDay)
{
    const struct {
        int code;
        double step;
    } cases[] = {{9, 1}, {0, -16}, {21, -16}, {13, 16}, {17, 16}, {7, 0.25}, {5, -0.5}};
    m_pForm->SetTimeRange(kDay, kDay + 86400);
    for (const auto& c : cases) {
        m_pForm->SetPlaySpeed(c.code);
        m_pForm->SetPlayClock(kDay + 43200);
        m_pForm->OnSyncTimeOut();
        EXPECT_DOUBLE_EQ(m_pForm->GetPlayClock(), kDay + 43200 + c.step) << c.code;
        EXPECT_EQ(m_pForm->GetCurrentTime(), static_cast<int>(kDay + 43200 + c.step)) << c.code;
    }
    // Codes 22 and -1 are refused with a nonzero result, so code 5 from the table stays in force.
    EXPECT_NE(m_pForm->SetPlaySpeed(22), 0);
    EXPECT_NE(m_pForm->SetPlaySpeed(-1), 0);
    m_pForm->SetPlayClock(kDay + 43200);
    m_pForm->OnSyncTimeOut();
    EXPECT_DOUBLE_EQ(m_pForm->GetPlayClock(), kDay + 43200 - 0.5) << "a refused code keeps the speed";
    // The clock runs to kDay - 99, but the ruler time stays clamped to the range's start.
    m_pForm->SetPlayClock(kDay - 100);
    m_pForm->SetPlaySpeed(9);
    m_pForm->OnSyncTimeOut();
    EXPECT_EQ(m_pForm->GetCurrentTime(), kDay) << "the ruler stays in its day";
}

TEST_F(TimelineFormTest, TheDriftCheckPausesPanesAheadAndSeeksPanesBehind)
{
    const VY_ULONGLONG camera = Camera(3, 9);
    const int clock = kDay + 1000;
    const struct {
        const char* what;
        int code;
        int offset;  // played time - clock after the tick
        int action;  // -1 none
    } cases[] = {{"forward, 6 s ahead", 9, 6, 0},  {"forward, 6 s behind", 9, -6, 1},
                 {"forward, 4 s ahead", 9, 4, -1}, {"forward, 4 s behind", 9, -4, -1},
                 {"backward, 6 s on", 4, -6, 0},   {"backward, 6 s back", 4, 6, 1},
                 {"backward, 4 s on", 4, -4, -1},  {"backward, 4 s back", 4, 4, -1},
                 {"16x, 70 s ahead", 13, 81, 0},   {"16x, 70 s behind", 13, -81, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh form, since only the first tick after construction is a drift
        // check.
        PlayBackTimelineForm form;
        QSignalSpy spy(&form, &PlayBackTimelineForm::sync_time);
        form.SetCameras({camera}, 255);
        form.SetPlaySpeed(c.code);
        form.SetPanePlayTime(0, clock + c.offset);
        form.SetPaneSynced(0);
        // The clock starts one step of this speed early, so after the tick it reads `clock`.
        form.SetPlayClock(static_cast<int>(clock - PlayBackTimelineForm::SpeedFactor(c.code)));
        // The first tick after construction is a drift check.
        form.OnSyncTimeOut();
        if (c.action < 0) {
            EXPECT_EQ(spy.count(), 0);
        } else {
            EXPECT_EQ(Entries(spy), (std::vector<std::vector<Entry>>{{{camera, 0, clock, c.action}}}));
        }
    }
}

TEST_F(TimelineFormTest, PanesWithoutTimeOrSyncNeverTakePart)
{
    QSignalSpy spy(m_pForm.get(), &PlayBackTimelineForm::sync_time);
    // Pane 0 has time -1, pane 1 time 0, and pane 2 a time but no sync, so none takes part over
    // six ticks. Out-of-range panes 16 and -1 are refused.
    m_pForm->SetCameras({Camera(1, 1), Camera(1, 2), Camera(1, 3)}, 255);
    m_pForm->SetPanePlayTime(0, -1);
    m_pForm->SetPanePlayTime(1, 0);
    m_pForm->SetPanePlayTime(2, kDay + 500);
    m_pForm->SetPaneSynced(0);
    m_pForm->SetPaneSynced(1);
    EXPECT_NE(m_pForm->SetPaneSynced(16), 0);
    EXPECT_NE(m_pForm->SetPanePlayTime(-1, kDay), 0);
    m_pForm->SetPlayClock(kDay);
    for (int tick = 0; tick < 6; ++tick) {
        m_pForm->OnSyncTimeOut();
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(TimelineFormTest, AnEmptySearchStopsReportsFromSwitchingSyncOnUntilRestarted)
{
    const QList<int> times{kDay + 5, kDay + 6};
    // A report is skipped right after construction and right after SetPanePlayTime; only the
    // second report is taken.
    m_pForm->UpdatePlayTimes(times, false);
    EXPECT_EQ(m_pForm->GetPlayTimes().at(0), -1) << "the first report after construction is skipped";
    m_pForm->UpdatePlayTimes(times, false);
    EXPECT_EQ(m_pForm->GetPlayTimes().at(1), kDay + 6);
    m_pForm->SetPanePlayTime(0, kDay + 100);
    m_pForm->UpdatePlayTimes(times, false);
    EXPECT_EQ(m_pForm->GetPlayTimes().at(0), kDay + 100) << "the report after a set pane time is skipped";

    // An empty search stops the form and resets the times to -1. A report with sync true then sets
    // the times, but sync and the clock stay off.
    m_pForm->SetSearchResult({});
    EXPECT_TRUE(m_pForm->IsStopped());
    EXPECT_EQ(m_pForm->GetPlayTimes().at(0), -1);
    m_pForm->UpdatePlayTimes(times, true);
    EXPECT_FALSE(m_pForm->IsSyncMode());
    EXPECT_FALSE(m_pForm->IsClockRunning());
    EXPECT_EQ(m_pForm->GetPlayTimes().at(0), kDay + 5);

    // SetStopped alone starts and stops the clock. Once the form is unstopped, a report with sync
    // true turns sync mode on again.
    m_pForm->SetStopped(false);
    EXPECT_TRUE(m_pForm->IsClockRunning());
    m_pForm->SetStopped(true);
    EXPECT_FALSE(m_pForm->IsClockRunning());
    m_pForm->SetStopped(false);
    m_pForm->UpdatePlayTimes(times, true);
    EXPECT_TRUE(m_pForm->IsSyncMode());
    EXPECT_TRUE(m_pForm->IsClockRunning());
}

TEST_F(TimelineFormTest, SyncModePausingAndRunningDriveTheClock)
{
    // The clock runs only while sync mode is on and the form is not paused; turning sync off stops
    // it, and turning it back on resumes it.
    m_pForm->SetSyncMode(true);
    EXPECT_TRUE(Timeline()->IsSyncMode());
    EXPECT_FALSE(m_pForm->IsClockRunning()) << "not running yet";
    m_pForm->SetPaused(false);
    EXPECT_TRUE(m_pForm->IsClockRunning());
    m_pForm->SetPaused(true);
    EXPECT_FALSE(m_pForm->IsClockRunning());
    m_pForm->SetPaused(false);
    m_pForm->SetSyncMode(false);
    EXPECT_FALSE(m_pForm->IsClockRunning());
    m_pForm->SetSyncMode(true);
    EXPECT_TRUE(m_pForm->IsClockRunning());
}

TEST_F(TimelineFormTest, APlayRequestInSyncModeNeedsARecordingAfterItsTimeInAnyOrder)
{
    RegisterPopInfo(m_pForm.get());
    const VY_ULONGLONG camera = Camera(1, 4);
    TimelineRecordMap result;
    // Latest first, as a recorder may answer; a key without a device part does not count.
    result[camera] = {Recording(camera, kDay + 2000, kDay + 3000), Recording(camera, kDay, kDay + 1000)};
    result[Camera(1, -1)] = {Recording(Camera(1, -1), kDay, kDay + 9000)};
    m_pForm->SetSearchResult(result);
    EXPECT_TRUE(m_pForm->HasRecordAfter(kDay + 1500));
    EXPECT_TRUE(m_pForm->HasRecordAfter(kDay + 2999));
    EXPECT_FALSE(m_pForm->HasRecordAfter(kDay + 3000));

    QSignalSpy plain(m_pForm.get(), &PlayBackTimelineForm::playRecord);
    QSignalSpy synced(m_pForm.get(), &PlayBackTimelineForm::playSyncRecord);
    // Outside sync mode the request goes out as playRecord with its time as the third argument.
    m_pForm->on_PlayRecord(camera, 3, kDay + 5000);
    ASSERT_EQ(plain.count(), 1) << "outside sync mode the request passes unchanged";
    EXPECT_EQ(plain.at(0).at(2).toInt(), kDay + 5000);

    m_pForm->SetSyncMode(true);
    // In sync mode the request becomes playSyncRecord and sets the running state and the clock to
    // its time.
    m_pForm->on_PlayRecord(kNone, 0, kDay + 1500);
    ASSERT_EQ(synced.count(), 1);
    EXPECT_EQ(synced.at(0).at(2).toInt(), kDay + 1500);
    EXPECT_TRUE(m_pForm->IsRunning());
    EXPECT_TRUE(m_pForm->IsClockRunning());
    EXPECT_DOUBLE_EQ(m_pForm->GetPlayClock(), kDay + 1500);

    // Nothing ends after kDay + 3500, so no signal is sent and one message of kind 1 is shown.
    m_pForm->on_PlayRecord(kNone, 0, kDay + 3500);
    EXPECT_EQ(synced.count(), 1);
    EXPECT_DOUBLE_EQ(m_pForm->GetPlayClock(), kDay + 1500) << "the clock stays";
    const QList<PopMsg> messages = PopMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).text, QStringLiteral("No recording after the time."));
    EXPECT_EQ(messages.at(0).kind, 1);
}

TEST_F(TimelineFormTest, RecordListsAndTheirAccess)
{
    const VY_ULONGLONG camera = Camera(1, 4);
    std::list<CRecordBean> records{Recording(camera, kDay, kDay + 100), Recording(camera, kDay + 200, kDay + 300)};
    m_pForm->AddCameraRecords(camera, records);
    // A second add for a listed camera is ignored. A camera that is not listed gives 1 and leaves
    // the output list as it was.
    m_pForm->AddCameraRecords(camera, {Recording(camera, kDay, kDay + 5)});
    std::list<CRecordBean> out;
    EXPECT_EQ(m_pForm->GetCameraRecords(camera, out), 0);
    EXPECT_EQ(out, records) << "a listed camera keeps its recordings";
    std::list<CRecordBean> untouched{Recording(camera, 1, 2)};
    EXPECT_EQ(m_pForm->GetCameraRecords(Camera(1, 5), untouched), 1);
    EXPECT_EQ(untouched.size(), 1U);

    CRecordBean playing = Recording(camera, 0, 0);
    // kDay + 250 falls in the second recording, so the bean becomes that recording and the file
    // model's current one. kDay + 150 lies between the recordings, so the bean stays as passed and
    // the model takes it.
    m_pForm->RefreshRecordBean(camera, kDay + 250, playing);
    EXPECT_EQ(playing, records.back());
    EXPECT_EQ(FileModel()->GetCurrentRecord(), records.back());
    CRecordBean passed = Recording(camera, 7, 8);
    m_pForm->RefreshRecordBean(camera, kDay + 150, passed);
    EXPECT_EQ(passed, Recording(camera, 7, 8));
    EXPECT_EQ(FileModel()->GetCurrentRecord(), passed);

    m_pForm->SetDownloadBegin(2, kDay + 40);
    EXPECT_EQ(m_pForm->GetDownloadBegins().at(2), kDay + 40);
    EXPECT_TRUE(m_pForm->ResetDownloadBegin(2));
    EXPECT_EQ(m_pForm->GetDownloadBegins().at(2), -1);
    // ResetRows drops the stored recordings, so the camera is no longer found.
    m_pForm->ResetRows();
    EXPECT_EQ(m_pForm->GetCameraRecords(camera, out), 1);
}

TEST_F(TimelineFormServiceTest, AGapInAPlayingRecordingGivesOnePauseThenOneResume)
{
    for (int i = 0; i < 64; ++i) {
        // Gives each of the 64 windows a distinct address so the service can tell them apart.
        m_oWindows[static_cast<size_t>(i)] = &m_oHandles[i];
    }
    Service()->AvSetScreenWnd(1, m_oWindows.data());
    std::list<CRecordBean> sections{Section(kFirstBegin, kFirstEnd), Section(kSecondBegin, kSecondEnd)};
    // Starts playback on window 0 ten seconds before the first recording ends.
    ASSERT_EQ(Service()->AvRecordPlay(m_ullGate, m_oWindows[0], kFirstEnd - 10, sections), 0);

    TimelineRecordMap result;
    result[m_ullGate] = sections;
    m_pForm->SetTimeRange(kDay, kDay + 86400);
    m_pForm->SetCameras({m_ullGate}, 255);
    m_pForm->SetSearchResult(result);
    QSignalSpy spy(m_pForm.get(), &PlayBackTimelineForm::sync_time);
    // Played time and clock agree, so the drift checks stay quiet.
    m_pForm->SetPanePlayTime(0, kFirstEnd);
    m_pForm->SetPaneSynced(0);
    // Starting one second early, the first tick lands the clock on the played time, kFirstEnd.
    m_pForm->SetPlayClock(kFirstEnd - 1);
    for (int tick = 0; tick < 5; ++tick) {
        m_pForm->OnSyncTimeOut();  // kFirstEnd, + 1 (gap), + 2 (gap), + 3 (recording), + 4
    }
    // One pause at the first second of the gap and one resume at the second recording's begin; the
    // ticks at +2 and +4 send nothing.
    EXPECT_EQ(Entries(spy),
              (std::vector<std::vector<Entry>>{{{m_ullGate, 0, kFirstEnd + 1, 0}}, {{m_ullGate, 0, kSecondBegin, 1}}}));
}

TEST_F(TimelineFormServiceTest, TheFileListShowsCamerasInIdOrderAndDownloadsWhatIsAsked)
{
    RegisterPopInfo(m_pForm.get());
    const VY_ULONGLONG unknown = Camera(m_nGroup + 1, 1);
    const VY_ULONGLONG empty = Camera(m_nGroup, 99999);
    TimelineRecordMap result;
    CRecordBean full = Section(kFirstBegin, kFirstEnd);
    full.m_nRecordType = 4;
    full.m_nFlag = 1;
    // The rows are a camera in a group after the recorder's, a camera with an empty list, and the
    // channel with three recordings.
    result[unknown] = {Recording(unknown, kDay, kDay + 10)};
    result[empty] = {};
    result[m_ullGate] = {full, Section(kSecondBegin, kSecondEnd), Section(kDay + 5000, kDay + 5100)};
    m_pForm->SetSearchResult(result);
    m_pForm->onShowModeChanged(1);
    m_pForm->show();

    FileTreeModel* model = FileModel();
    ASSERT_EQ(model->rowCount(), 3);
    std::vector<VY_ULONGLONG> order;
    for (int row = 0; row < 3; ++row) {
        order.push_back(model->GetNode(model->index(row, 0))->GetItem().m_ullCameraId);
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    const QModelIndex gate =
        model->index(static_cast<int>(std::find(order.begin(), order.end(), m_ullGate) - order.begin()), 0);
    const int emptyRow = static_cast<int>(std::find(order.begin(), order.end(), empty) - order.begin());
    // The camera with an empty list gets a row, but the row is hidden.
    EXPECT_TRUE(FileTree()->isRowHidden(emptyRow, QModelIndex()));
    // The name as the group gives it (the recorder's own import may have made it unique meanwhile), as plain
    // text.
    CCameraBean named;
    ASSERT_EQ(Service()->GroupGetCamera(m_ullGate, named), 0);
    EXPECT_TRUE(QString::fromStdString(named.m_strName).endsWith(QStringLiteral("<b>Gate</b>")));
    EXPECT_EQ(model->data(gate).toString(), QString::fromStdString(named.m_strName));
    const int unknownRow = static_cast<int>(std::find(order.begin(), order.end(), unknown) - order.begin());
    // The camera of the other group has no name to show.
    EXPECT_EQ(model->data(model->index(unknownRow, 0)).toString(), QString());
    ASSERT_EQ(model->rowCount(gate), 3);

    FileTree()->expand(gate);
    QSignalSpy downloads(m_pForm.get(), &PlayBackTimelineForm::downloadSig);
    const auto clickDownload = [this](const QModelIndex& index) {
        // Clicks the centre of the download column in the index's row.
        const QRect cell = FileTree()->visualRect(index.sibling(index.row(), FileTreeModel::kDownloadColumn));
        QTest::mouseClick(FileTree()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    clickDownload(model->index(0, 0, gate));
    ASSERT_EQ(downloads.count(), 1);
    const CRecordBean asked = downloads.at(0).at(0).value<CRecordBean>();
    EXPECT_EQ(asked.m_llCameraId, static_cast<long long>(m_ullGate));
    EXPECT_EQ(asked.m_nBeginTime, kFirstBegin);
    EXPECT_EQ(asked.m_nEndTime, kFirstEnd);
    EXPECT_EQ(asked.m_nRecordType, CRecordBean().m_nRecordType) << "only camera and period";
    // Type 4, flag 1 and the file name of the listed recording are not carried into the request.
    EXPECT_EQ(asked.m_nFlag, 0);
    EXPECT_TRUE(asked.m_oUrl.m_strFileName.empty());

    // A camera row: nothing checked, then one download per checked recording in row order.
    downloads.clear();
    // A camera row with nothing checked starts no download and shows one message.
    clickDownload(gate);
    EXPECT_EQ(downloads.count(), 0);
    ASSERT_EQ(PopMessages().size(), 1);
    EXPECT_EQ(PopMessages().at(0).text, QStringLiteral("Please select a record."));
    model->setData(model->index(2, 0, gate), Qt::Checked, Qt::CheckStateRole);
    model->setData(model->index(0, 0, gate), Qt::Checked, Qt::CheckStateRole);
    clickDownload(gate);
    // Rows 2 and 0 were checked in that order, but the downloads come in row order: 0, then 2.
    ASSERT_EQ(downloads.count(), 2);
    EXPECT_EQ(downloads.at(0).at(0).value<CRecordBean>().m_nBeginTime, kFirstBegin);
    EXPECT_EQ(downloads.at(1).at(0).value<CRecordBean>().m_nBeginTime, kDay + 5000);
    // The message list still holds only the earlier message, so the downloads added none.
    EXPECT_EQ(PopMessages().size(), 1);

    // Other columns start nothing; a double click on a recording asks to play it.
    downloads.clear();
    QSignalSpy play(m_pForm.get(), &PlayBackTimelineForm::play_file);
    // Column 1 of the row is not the download column.
    const QRect startCell = FileTree()->visualRect(model->index(1, 1, gate));
    QTest::mouseClick(FileTree()->viewport(), Qt::LeftButton, Qt::NoModifier, startCell.center());
    EXPECT_EQ(downloads.count(), 0);
    QTest::mouseDClick(FileTree()->viewport(), Qt::LeftButton, Qt::NoModifier, startCell.center());
    EXPECT_EQ(play.count(), 1);
    CRecordBean selected;
    EXPECT_EQ(m_pForm->GetSelectedFileRecord(selected), 0);
    EXPECT_EQ(selected.m_nBeginTime, kSecondBegin);
    FileTree()->setCurrentIndex(gate);
    // With the camera row current there is no selected recording, and the call gives 1.
    EXPECT_EQ(m_pForm->GetSelectedFileRecord(selected), 1);

    // Local recordings: no download column, the clicks do nothing.
    m_pForm->SetFileType(0);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(FileTree()->isColumnHidden(2));
    EXPECT_EQ(FileTree()->m_nMode, 0);
    EXPECT_EQ(model->GetMode(), 0);
    m_pForm->SetSearchResult(result);
    const QModelIndex localGate = model->index(gate.row(), 0);
    FileTree()->expand(localGate);
    clickDownload(model->index(0, 0, localGate));
    clickDownload(localGate);
    EXPECT_EQ(downloads.count(), 0);
    EXPECT_EQ(PopMessages().size(), 1);
    m_pForm->SetFileType(1);
    EXPECT_FALSE(FileTree()->isColumnHidden(2));
}
