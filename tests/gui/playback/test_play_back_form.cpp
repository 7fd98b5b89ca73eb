// The playback page on the real service and the stand-in's recorder: its faces, selection, device
// queries with their cache and search thread, local queries, play control, full screen, closing,
// downloads and the playback the alarm records ask for.

#include "gui/playback/play_back_form.h"

#include "api/api_service.h"
#include "common/common_handover.h"
#include "common/common_pooljob.h"
#include "gui/common/group_panel.h"
#include "gui/common/pop_info.h"
#include "gui/common/relayed_event.h"
#include "gui/common/tree_model.h"
#include "gui/live/split_grid.h"
#include "gui/live/view_panel.h"
#include "gui/pane/video_play.h"
#include "gui/pane/video_play_widget.h"
#include "gui/playback/download_info.h"
#include "gui/playback/file_tree_view_ex.h"
#include "gui/playback/play_back_timeline_form.h"
#include "gui/playback/playback_playctrl.h"
#include "gui/playback/search_record_thread.h"
#include "gui/playback/show_picture_widget.h"
#include "gui/playback/smart_search_widget.h"
#include "gui/playback/task_window.h"
#include "gui/playback/time_line_view_header.h"
#include "gui/playback/timeline_view.h"
#include "gui/playback/timeline_view_pic.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "support/vym_gui_env.h"
#include "ui_play_back_form.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr VY_ULONGLONG kNone = ~0ULL;
constexpr int kChannels = 17;
// Every channel's lone alarm recording: its start before "now", and its length, in seconds.
constexpr int kAlarmAgo = 5 * 86400;
constexpr int kAlarmLength = 600;
// A stand-in delay that holds a worker inside a device call until the test clears the faults; the
// bound only ends a test that forgot to.
constexpr int kHoldMs = 60000;

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

std::string Journal()
{
    std::vector<char> buffer(1 << 20);
    const int length = VSIM_GetJournal(buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<size_t>(std::max(0, std::min(length, int(buffer.size()) - 1))));
}

// A recorder of 17 channels with the stand-in's hourly recordings of the last three days, in one
// group; the page built over it, shown, with the administrator logged in.
class PlaybackPageTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::string channels;
        for (int i = 1; i <= kChannels; ++i) {
            // Hourly recordings and a motion recording every 10 minutes, for three days; five days
            // back a lone recording of event 2, which the service files under the type "Alarm"
            // and leaves out of "General".
            channels += (i > 1 ? "," : "") + std::string("{\"number\": ") + std::to_string(i) +
                        ", \"streams\": [{\"w\": 176, \"h\": 144, \"fps\": 10}], \"records\": ["
                        "{\"event\": 1, \"every\": 3600, \"len\": 3600, \"days\": 3},"
                        "{\"event\": 3, \"every\": 600, \"len\": 30, \"days\": 3},"
                        "{\"event\": 2, \"from\": " +
                        std::to_string(-kAlarmAgo) + ", \"to\": " + std::to_string(-kAlarmAgo + kAlarmLength) + "}]}";
        }
        const std::string simulation =
            R"({"devices": [{"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
                "users": [{"name": "admin", "password": "sim-pass", "admin": true}], "channels": [)" +
            channels + "]}]}";
        char error[256] = {};
        ASSERT_EQ(VSIM_LoadConfigText(simulation.c_str(), error, sizeof(error)), 1) << error;
        ASSERT_EQ(VSIM_SetNow(QDateTime::currentMSecsSinceEpoch()), 1);
        // The page reads the age of its results on the stand-in's clock, which only the test moves.
        PlayBackForm::SetClock([] { return VSIM_Now(); });
        ASSERT_EQ(LoginAdmin(), 0);
        CGroupBean group;
        group.m_strName = "Hall";
        ASSERT_EQ(Service()->GroupAddElement(group), 0);
        m_nGroup = group.m_nGroupId;
        CDeviceBean recorder;
        recorder.m_strName = "NVR";
        recorder.m_nDevType = 48;
        recorder.m_nParentId = -1;
        recorder.m_strIp = "127.0.30.1";
        recorder.m_nPort = 8000;
        recorder.m_strUser = "admin";
        recorder.m_strPswd = "sim-pass";
        ASSERT_EQ(Service()->DevAddElement(recorder, m_nGroup), 0);
        ASSERT_TRUE(WaitUntil(
            [this] {
                VSIM_Advance(40);
                std::list<CCameraBean> members;
                Service()->GroupGetCameraList(m_nGroup, members, 0);
                m_oCameras.clear();
                for (const CCameraBean& member : members) {
                    m_oCameras.append(member.m_ullCameraId);
                }
                return m_oCameras.size() >= kChannels;
            },
            20000));
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
        m_pMain = std::make_unique<QWidget>();
        RegisterPopInfo(m_pMain.get());
        ASSERT_NO_FATAL_FAILURE(MakePage());
    }

    void MakePage()
    {
        m_pPage.reset();
        m_pPage = std::make_unique<PlayBackForm>();
        m_pPage->SetPageId(PlayBackForm::kPageId);
        m_pPage->resize(1280, 900);
        m_pPage->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPage.get()));
        ASSERT_TRUE(WaitUntil([this] { return TreeCameras().size() >= kChannels; }, 10000));
        // The tree lists the cameras in its own order.
        m_oCameras = TreeCameras();
    }

    // The program's style and font are set before its first window: a page polished before them
    // keeps the test's font, so a grab in the shipped look needs a page made after them.
    void MakeShippedPage()
    {
        UseShippedLook();
        WaitIdle();
        ASSERT_NO_FATAL_FAILURE(MakePage());
    }

    void TearDown() override
    {
        VSIM_ClearFaults();
        if (m_pPage) {
            WaitIdle();
            m_pPage.reset();
        }
        m_pMain.reset();
        PlayBackForm::SetClock(nullptr);
        GuiTest::TearDown();
    }

    Ui::PlayBackForm* Form() const { return m_pPage->GetForm(); }
    PlayBackTimelineForm* Timeline() const { return Form()->oSearchResult; }
    PlaybackPlayctrl* Bar() const { return Form()->oPlayCtrl; }

    QList<VY_ULONGLONG> TreeCameras() const
    {
        std::list<unsigned long long> ids;
        Form()->oGroupPanel->GetAllCameras(ids);
        return QList<VY_ULONGLONG>(ids.begin(), ids.end());
    }

    // Checks exactly these cameras as the operator would, and waits for the device search.
    void Check(const QList<VY_ULONGLONG>& cameras)
    {
        Form()->oGroupPanel->SetCheckedCameras(cameras);
        m_pPage->OnGroupPanelParameterChanged();
        WaitIdle();
    }

    // Checks exactly these cameras and goes on once the query's search thread has ended, whether
    // or not the recorder has answered the searches it started.
    void CheckAndGoOn(const QList<VY_ULONGLONG>& cameras)
    {
        Form()->oGroupPanel->SetCheckedCameras(cameras);
        m_pPage->OnGroupPanelParameterChanged();
        ASSERT_TRUE(WaitUntil([this] { return m_pPage->GetSearchThread()->isFinished(); }, 10000));
        DrainEvents();
    }

    // The search threads ended and handed back, the service's searches delivered.
    void WaitIdle()
    {
        ASSERT_TRUE(WaitUntil(
            [this] {
                SearchRecordThread* thread = m_pPage->GetSearchThread();
                // Nothing queued on the pool either: a search job handed over but not yet begun
                // has its answer still to send.
                return (thread == nullptr || thread->isFinished()) && m_pPage->GetSmartSearchThread() == nullptr &&
                       !m_pPage->IsClosingAll() && m_pPage->RunningSyncTimeTasks() == 0 &&
                       WaitForPool(QThreadPool::globalInstance(), 0);
            },
            10000));
        DrainEvents();
    }

    std::list<VY_ULONGLONG> Searched() const
    {
        SearchRecordThread* thread = m_pPage->GetSearchThread();
        return thread != nullptr ? thread->GetCameras() : std::list<VY_ULONGLONG>();
    }

    std::set<VY_ULONGLONG> SearchedSet() const
    {
        const std::list<VY_ULONGLONG> searched = Searched();
        return std::set<VY_ULONGLONG>(searched.begin(), searched.end());
    }

    static bool HasMessage(const QString& text)
    {
        for (const PopMsg& message : PopMessages()) {
            if (message.text == text) {
                return true;
            }
        }
        return false;
    }

    // Messages that read the text, or its beginning where the pop-up elided a long one.
    static int CountMessages(const QString& text)
    {
        const QChar ellipsis(0x2026);
        int count = 0;
        for (const PopMsg& message : PopMessages()) {
            const bool elided = message.text.endsWith(ellipsis) && text.startsWith(message.text.chopped(1));
            count += message.text == text || elided ? 1 : 0;
        }
        return count;
    }

    // The message a query gives for a camera it leaves out.
    QString RefusedText(VY_ULONGLONG camera) const
    {
        CCameraBean record;
        Service()->GroupGetCamera(camera, record);
        return QStringLiteral("You do not have permission to play recordings of camera(%1).")
            .arg(QString::fromStdString(record.m_strName));
    }

    TimeLineViewHeader* Ruler() const
    {
        auto* view = Timeline()->findChild<TimelineView*>(QStringLiteral("tableView"));
        return view != nullptr ? view->GetHeader() : nullptr;
    }

    // A local snapshot of the camera, taken now; its file name.
    QString WriteSnapshot(VY_ULONGLONG camera) const
    {
        std::string folder;
        CSysConfig::GetInstance()->GetSysConfigItem("SnatchPath", folder);
        CDeviceBean device;
        if (folder.empty() || !QDir().mkpath(QString::fromStdString(folder)) ||
            Service()->DevGetElement(CCommonUtil::DevIdOfCameraId(camera), device) != 0) {
            return QString();
        }
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        const QString name = QString::fromStdString(device.m_strDevCode) + "$snap.jpg";
        return picture.save(QDir(QString::fromStdString(folder)).filePath(name), "JPG") ? name : QString();
    }

    // A button of the control bar, by the name the style sheet draws it by.
    QPushButton* BarButton(const char* name) const { return Bar()->findChild<QPushButton*>(QLatin1String(name)); }

    // Yesterday was recorded all day.
    void SelectYesterday() const
    {
        auto* calendar = Form()->widgetCalendar->findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        calendar->setSelectedDate(QDate::currentDate().addDays(-1));
    }

    // Checks the cameras and waits until their day's recordings reached the timeline.
    void CheckWithRecords(const QList<VY_ULONGLONG>& cameras)
    {
        Check(cameras);
        ASSERT_TRUE(WaitUntil(
            [this, &cameras] {
                for (VY_ULONGLONG camera : cameras) {
                    std::list<CRecordBean> records;
                    if (Timeline()->GetCameraRecords(camera, records) != 0 || records.empty()) {
                        return false;
                    }
                }
                return true;
            },
            10000));
        DrainEvents();
    }

    // The last moment the camera's timeline row reaches; -1 without recordings.
    int RowEnd(VY_ULONGLONG camera) const
    {
        std::list<CRecordBean> records;
        int last = -1;
        if (Timeline()->GetCameraRecords(camera, records) == 0) {
            for (const CRecordBean& record : records) {
                last = std::max(last, record.m_nEndTime);
            }
        }
        return last;
    }

    // Whether each camera's row reaches the moment, give or take a minute.
    bool RowsReach(const QList<VY_ULONGLONG>& cameras, qint64 momentMs) const
    {
        for (VY_ULONGLONG camera : cameras) {
            if (RowEnd(camera) < momentMs / 1000 - 60) {
                return false;
            }
        }
        return true;
    }

    // Some minutes before now, yet inside the calendar's day with room for the minutes that follow.
    qint64 ShortlyBeforeNowToday() const
    {
        const QDate today = Form()->widgetCalendar->GetSelectedDate();
        return std::clamp(QDateTime::currentMSecsSinceEpoch() - 20 * 60000,
                          QDateTime(today, QTime(0, 30)).toMSecsSinceEpoch(),
                          QDateTime(today, QTime(23, 0)).toMSecsSinceEpoch());
    }

    TimelineView* Table() const { return Timeline()->findChild<TimelineView*>(QStringLiteral("tableView")); }

    // The selected pane, after checking that the grid shows it, that it alone is framed and that
    // its timeline row alone is highlighted and framed.
    int SelectedRow(const char* step) const
    {
        const int pane = m_pPage->GetSelPane();
        QList<int> highlighted;
        for (const QModelIndex& index : Table()->selectionModel()->selectedRows()) {
            highlighted.append(index.row());
        }
        EXPECT_FALSE(m_pPage->GetPane(pane)->isHidden()) << step;
        EXPECT_EQ(highlighted, QList<int>{pane}) << step;
        EXPECT_EQ(Table()->GetDelegate()->GetCurrentRow(), pane) << step;
        for (int i = 0; i < PlayBackForm::kPaneCount; ++i) {
            EXPECT_EQ(m_pPage->GetPane(i)->GetBorder() == VideoPlay::Border::Selected, i == pane)
                << step << ", pane " << i;
        }
        return pane;
    }

    // Stores the view and selects it on the view tab.
    void ShowSavedView(CViewBean& view)
    {
        ASSERT_EQ(Service()->ViewAddElement(view), 0);
        DrainEvents();
        m_pPage->on_btnView_clicked();
        WaitIdle();
        ViewPanel* panel = Form()->oViewPanel;
        ASSERT_TRUE(WaitUntil(
            [panel, &view] {
                panel->RefreshTree();
                panel->GetModel()->SelectByValue(QVariant(view.m_nViewId));
                return panel->GetSelViewId() == view.m_nViewId;
            },
            5000));
    }

    // Waits until the pane plays, the stand-in's clock running meanwhile; a failure names the
    // messages the operator was shown.
    static testing::AssertionResult WaitPlaying(VideoPlay* pane)
    {
        if (WaitUntil(
                [pane] {
                    VSIM_Advance(100);
                    return !pane->IsBusy() && pane->GetPlayState() != 0;
                },
                10000)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "the pane does not play (busy " << pane->IsBusy() << ", state " << pane->GetPlayState()
               << "); messages: \"" << PopTexts().join(QStringLiteral("\", \"")).toStdString() << "\"";
    }

    // The panes that play something.
    QList<int> PlayingPanes() const
    {
        QList<int> panes;
        for (int i = 0; i < PlayBackForm::kPaneCount; ++i) {
            if (m_pPage->GetPane(i)->GetPlayState() != 0) {
                panes.append(i);
            }
        }
        return panes;
    }

    static int OpenPlaybacks()
    {
        VSIM_Stats stats{};
        VSIM_GetStats(&stats);
        return stats.nPlaybackOpen;
    }

    static RelayedEvent Event(int type, long long object, long long p1, long long p2, long long p3)
    {
        return RelayedEvent::CopyOf(CEventBean(type, object, p1, p2, p3));
    }

    // Names the camera as an operator might, and returns the name.
    QString Rename(VY_ULONGLONG camera, const char* name) const
    {
        CCameraBean record;
        EXPECT_EQ(Service()->GroupGetCamera(camera, record), 0);
        record.m_strName = name;
        EXPECT_EQ(Service()->GroupSetCamera(camera, record), 0);
        return QString::fromUtf8(name);
    }

    QString CameraNameOf(VY_ULONGLONG camera) const
    {
        CCameraBean record;
        Service()->GroupGetCamera(camera, record);
        return QString::fromStdString(record.m_strName);
    }

    // The recorder's file searches time out until the faults are cleared.
    static void FailSearches()
    {
        VSIM_Fault fault{"FindFileByEvent", "nvr", 0, VODREL_ERR_TIMEOUT, -1, 0, 0};
        ASSERT_EQ(VSIM_AddFault(&fault), 1);
    }

    static QString SearchFailedText(const QStringList& names)
    {
        return QStringLiteral("Recordings could not be searched (request timed out): %1.")
            .arg(names.join(QStringLiteral(", ")));
    }

    // Messages telling of failed searches.
    static int SearchFailureMessages()
    {
        int count = 0;
        for (const PopMsg& message : PopMessages()) {
            count += message.text.contains(QStringLiteral("could not be searched")) ? 1 : 0;
        }
        return count;
    }

    // The smart-search button twice, as the operator presses it: the area is marked, then the
    // search starts. A held search is left waiting at the recorder until the faults are cleared.
    void StartSmartSearch(bool held)
    {
        if (held) {
            VSIM_Fault hold{"FindFileBySmart", "nvr", 0, 0, -1, kHoldMs, 0};
            ASSERT_EQ(VSIM_AddFault(&hold), 1);
        }
        const long long searches = VSIM_GetCallCount("FindFileBySmart");
        Bar()->OnBtnSmartSearchClicked();
        WaitIdle();
        m_pPage->GetSmartSearchWidget()->GetAreaData()[0] = true;
        Bar()->OnBtnSmartSearchClicked();
        ASSERT_TRUE(m_pPage->IsSmartMode());
        if (held) {
            ASSERT_NE(m_pPage->GetSmartSearchThread(), nullptr);
            ASSERT_TRUE(WaitUntil([searches] { return VSIM_GetCallCount("FindFileBySmart") == searches + 1; }, 10000));
        }
    }

    int m_nGroup = -1;
    QList<VY_ULONGLONG> m_oCameras;
    std::unique_ptr<QWidget> m_pMain;
    std::unique_ptr<PlayBackForm> m_pPage;
};

TEST_F(PlaybackPageTest, LocalPeriodFieldsKeepTheirHeightUnderTheShippedStyle)
{
    ASSERT_NO_FATAL_FAILURE(MakeShippedPage());
    // The device day's calendar and recording type first.
    ASSERT_TRUE(Form()->oRcdType->isVisible());
    GrabShipped(Form()->oLeftPanel, QStringLiteral("playback-device-day"));
    Form()->radioBtnRecord->setChecked(true);
    QTest::mouseClick(Form()->btnLocalRecord, Qt::LeftButton);
    WaitIdle();
    QApplication::processEvents();
    for (QWidget* field : {static_cast<QWidget*>(Form()->oStartTime), static_cast<QWidget*>(Form()->oEndTime),
                           static_cast<QWidget*>(Form()->label_2), static_cast<QWidget*>(Form()->label_3),
                           static_cast<QWidget*>(Form()->radioBtnRecord), static_cast<QWidget*>(Form()->btnQuery)}) {
        ASSERT_TRUE(field->isVisible()) << field->objectName().toStdString();
        EXPECT_GE(field->height(), field->minimumSizeHint().height()) << field->objectName().toStdString();
        EXPECT_GE(field->width(), field->minimumSizeHint().width()) << field->objectName().toStdString();
    }
    GrabShipped(Form()->oLeftPanel, QStringLiteral("playback-local-period"));
}

}  // namespace

TEST_F(PlaybackPageTest, FacesFollowTheTabsAndRenamedButtonsKeepTheirSlots)
{
    EXPECT_EQ(Form()->btnDeviceRecord->objectName(), QStringLiteral("CustomTabBtn2"));
    EXPECT_EQ(Form()->btnQuery->objectName(), QStringLiteral("btnPublic"));
    EXPECT_EQ(Form()->oPlayCtrl->objectName(), QStringLiteral("PlayCtrlPanel1"));
    EXPECT_EQ(Form()->oRcdType->count(), 3);
    EXPECT_TRUE(Form()->btnView->isHidden());
    EXPECT_TRUE(Form()->oViewPanel->isHidden());
    EXPECT_TRUE(Form()->radioBtnRecord->isChecked());
    EXPECT_EQ(Form()->oStartTime->displayFormat(), QStringLiteral("yyyy/M/d H:mm:ss"));

    // Checked while local recordings show: switching to pictures keeps the tree as it is.
    const struct {
        const char* step;
        int source;
        bool calendar;
        bool query;
        int timePanel;
        int treeMode;
        bool keepsCheck;
    } cases[] = {
        {"device", 1, true, false, 300, 3, false},   {"local", 0, false, true, 100, 0, false},
        {"pictures", 16, false, true, 100, 0, true}, {"local", 0, false, true, 100, 0, true},
        {"device", 1, true, false, 300, 3, false},
    };
    for (const auto& c : cases) {
        const std::string step = c.step;
        if (step == "device") {
            QTest::mouseClick(Form()->btnDeviceRecord, Qt::LeftButton);
        } else if (step == "local") {
            Form()->radioBtnRecord->setChecked(true);
            QTest::mouseClick(Form()->btnLocalRecord, Qt::LeftButton);
        } else {
            QTest::mouseClick(Form()->radioBtnPicture, Qt::LeftButton);
        }
        WaitIdle();
        EXPECT_EQ(m_pPage->GetRecordSource(), c.source) << step;
        EXPECT_EQ(Bar()->GetRecordSource(), c.source) << step;
        EXPECT_EQ(Timeline()->GetFileType(), c.source) << step;
        EXPECT_EQ(!Form()->widgetCalendar->isHidden(), c.calendar) << step;
        EXPECT_EQ(!Form()->btnQuery->isHidden(), c.query) << step;
        EXPECT_EQ(!Form()->oRcdType->isHidden(), c.calendar) << step;
        if (c.timePanel == PlayBackForm::kLocalTimePanelHeight) {
            // The local rows: at least the usual height, more when the font needs it.
            EXPECT_GE(Form()->oTimePanel->height(), c.timePanel) << step;
            EXPECT_GE(Form()->oTimePanel->height(), Form()->oTimePanel->layout()->minimumSize().height()) << step;
        } else {
            EXPECT_EQ(Form()->oTimePanel->height(), c.timePanel) << step;
        }
        EXPECT_EQ(Form()->oGroupPanel->GetMode(), c.treeMode) << step;
        EXPECT_EQ(m_pPage->GetPictureWidget()->isVisible(), c.source == 16) << step;
        if (c.keepsCheck) {
            QList<VY_ULONGLONG> checked;
            Form()->oGroupPanel->GetCheckedCameras(checked);
            EXPECT_EQ(checked, QList<VY_ULONGLONG>{m_oCameras.at(0)}) << step << ": tree rebuilt";
        }
        if (step == "local" && !c.keepsCheck) {
            Form()->oGroupPanel->SetCheckedCameras({m_oCameras.at(0)});
        }
    }
}

TEST_F(PlaybackPageTest, SelectionEdgesCaptionsAndPlayerReports)
{
    EXPECT_EQ(m_pPage->GetSelPane(), 0);
    for (int pane : {-1, 64}) {
        m_pPage->SetSelPane(pane);
        EXPECT_EQ(m_pPage->GetSelPane(), 0) << pane;
    }
    m_pPage->SetSelPane(3);
    EXPECT_EQ(m_pPage->GetSelPane(), 3);
    EXPECT_EQ(m_pPage->GetPane(3)->GetBorder(), VideoPlay::Border::Selected);
    EXPECT_EQ(m_pPage->GetPane(0)->GetBorder(), VideoPlay::Border::Normal);

    Check({m_oCameras.at(0), m_oCameras.at(1), m_oCameras.at(2)});
    VideoPlay* pane = m_pPage->GetPane(2);
    ASSERT_FALSE(pane->GetPaneText().isEmpty());
    const VY_ULONGLONG camera = pane->GetCameraId();
    const int device = CCommonUtil::DevIdOfCameraId(camera);
    // Another change of the group leaves the caption; a removal clears it.
    m_pPage->OnReportEvent(Event(20, device, 1, m_nGroup, 0));
    EXPECT_FALSE(pane->GetPaneText().isEmpty());
    m_pPage->OnReportEvent(Event(20, device, 2, m_nGroup, 0));
    EXPECT_TRUE(pane->GetPaneText().isEmpty());
    EXPECT_EQ(pane->GetCameraId(), kNone);

    // Report 2005: the pane keeps speed 9 and the device hears nothing.
    VideoPlay* first = m_pPage->GetPane(1);
    first->SetPlaySpeed(11, true);
    VSIM_ClearJournal();
    m_pPage->OnReportEvent(
        Event(6, reinterpret_cast<long long>(first->GetPlayWnd()), PlayBackForm::kReportNormalSpeed, 0, 0));
    EXPECT_EQ(first->GetPlaySpeed(), 9);
    EXPECT_EQ(Journal().find("PlayBackControl"), std::string::npos);
}

TEST_F(PlaybackPageTest, ASeventeenthCameraIsCutBackToSixteenRowsFirst)
{
    // Rows hold cameras 1 to 16; camera 0, first in tree order, is the seventeenth.
    Check(m_oCameras.mid(1, 16));
    const QList<VY_ULONGLONG> rows = Timeline()->GetCameras();
    QList<VY_ULONGLONG> all = m_oCameras.mid(0, 17);
    Check(all);
    QList<VY_ULONGLONG> checked;
    Form()->oGroupPanel->GetCheckedCameras(checked);
    EXPECT_EQ(checked.size(), 16);
    EXPECT_FALSE(checked.contains(m_oCameras.at(0)));
    EXPECT_EQ(Timeline()->GetCameras(), rows);
    EXPECT_TRUE(HasMessage(QStringLiteral("Up to 16 video channels are allowed at a time.")));
}

TEST_F(PlaybackPageTest, DeviceQueriesSearchOnlyWhatTheCacheLacks)
{
    const VY_ULONGLONG a = m_oCameras.at(0);
    const VY_ULONGLONG b = m_oCameras.at(1);
    const VY_ULONGLONG c = m_oCameras.at(2);
    Check({a, b});
    EXPECT_EQ(Searched(), (std::list<VY_ULONGLONG>{a, b}));
    ASSERT_TRUE(WaitUntil([this] { return m_pPage->GetDeviceResults().size() == 2; }, 10000));
    std::list<CRecordBean> shown;
    EXPECT_EQ(Timeline()->GetCameraRecords(a, shown), 0);
    EXPECT_FALSE(shown.empty());

    Check({a, b, c});
    EXPECT_EQ(Searched(), std::list<VY_ULONGLONG>{c}) << "the same day and type searches the new camera alone";

    // Another type searches every row again, the free ones included.
    Form()->oRcdType->setCurrentIndex(1);
    WaitIdle();
    const std::list<VY_ULONGLONG> again = Searched();
    EXPECT_EQ(again.size(), 16u);
    for (VY_ULONGLONG camera : {a, b, c}) {
        EXPECT_NE(std::find(again.begin(), again.end(), camera), again.end());
    }
    EXPECT_EQ(m_pPage->GetQueryRecordType(), PlayBackForm::kTypeGeneral);

    // Unchecking row 1's camera frees the row; the next checked camera takes it.
    const VY_ULONGLONG d = m_oCameras.at(3);
    Check({a, c});
    EXPECT_EQ(Timeline()->GetCameraOfRow(1), kNone);
    Check({a, c, d});
    EXPECT_EQ(Timeline()->GetCameraOfRow(1), d);

    // Unchecking the camera of row 2 stops pane 2 as well; the next checked camera takes row 2.
    ASSERT_EQ(Timeline()->GetCameraOfRow(2), c);
    ASSERT_TRUE(WaitUntil(
        [this, c] {
            std::list<CRecordBean> records;
            return Timeline()->GetCameraRecords(c, records) == 0 && !records.empty();
        },
        10000));
    VideoPlay* pane = m_pPage->GetPane(2);
    m_pPage->OnPlayRecord(c, 2, -1);
    ASSERT_TRUE(WaitPlaying(pane));
    ASSERT_EQ(OpenPlaybacks(), 1);
    Check({a, d});
    EXPECT_EQ(Timeline()->GetCameraOfRow(2), kNone);
    EXPECT_EQ(pane->GetPlayState(), 0);
    EXPECT_EQ(OpenPlaybacks(), 0);
    Check({a, d, b});
    EXPECT_EQ(Timeline()->GetCameraOfRow(2), b);

    // A late result of another day reaches neither the cache nor the timeline.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const int start = static_cast<int>(QDateTime(yesterday, QTime(0, 0)).toSecsSinceEpoch());
    const int end = static_cast<int>(QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch());
    const VY_ULONGLONG e = m_oCameras.at(4);
    Check({a, c, d, e});
    std::list<CRecordBean> late(1);
    late.front().m_llCameraId = static_cast<long long>(e);
    late.front().m_nBeginTime = start + 10;
    late.front().m_nEndTime = start + 20;
    CSearchRecResultBean notice(start, end, PlayBackForm::kTypeGeneral, 0);
    const auto before = m_pPage->GetDeviceResults().find(e);
    const bool hadEntry = before != m_pPage->GetDeviceResults().end();
    const std::list<CRecordBean> kept = hadEntry ? before->second : std::list<CRecordBean>();
    m_pPage->OnReportEvent(Event(37, CCommonUtil::DevIdOfCameraId(e), reinterpret_cast<long long>(&late),
                                 CCommonUtil::GroupIdOfCameraId(e), reinterpret_cast<long long>(&notice)));
    const auto after = m_pPage->GetDeviceResults().find(e);
    EXPECT_EQ(after != m_pPage->GetDeviceResults().end(), hadEntry);
    if (hadEntry) {
        EXPECT_EQ(after->second, kept);
    }
    std::list<CRecordBean> onTimeline;
    Timeline()->GetCameraRecords(e, onTimeline);
    EXPECT_EQ(std::count(onTimeline.begin(), onTimeline.end(), late.front()), 0);
}

TEST_F(PlaybackPageTest, DestroyingThePageRightAfterAQueryWaitsForItsSearch)
{
    Form()->oGroupPanel->SetCheckedCameras(m_oCameras.mid(0, 4));
    m_pPage->OnGroupPanelParameterChanged();
    SearchRecordThread* search = m_pPage->GetSearchThread();
    ASSERT_NE(search, nullptr);
    // The search thread's own signal, told on its thread; a search already over counts as well. The
    // slot is handed to that thread while it runs, marked for the race checker.
    std::atomic<bool> finished{false};
    QObject::connect(search, &QThread::finished, search, HandOver([&finished] { finished = true; }),
                     Qt::DirectConnection);
    if (search->isFinished()) {
        finished = true;
    }
    bool deleted = false;
    bool finishedWhenDeleted = false;
    QObject::connect(search, &QObject::destroyed, [&] {
        deleted = true;
        finishedWhenDeleted = finished.load();
    });
    m_pPage.reset();
    EXPECT_TRUE(deleted) << "the search outlived its page";
    if (deleted) {
        EXPECT_TRUE(finishedWhenDeleted) << "the search was deleted while it ran";
    }
    ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(10000)));
    DrainEvents();
}

TEST_F(PlaybackPageTest, LocalQueriesCheckTheSpanAndTheRights)
{
    Form()->radioBtnRecord->setChecked(true);
    QTest::mouseClick(Form()->btnLocalRecord, Qt::LeftButton);
    WaitIdle();
    const QDateTime now = QDateTime::currentDateTime();
    Form()->oStartTime->setDateTime(now);
    Form()->oEndTime->setDateTime(now);
    Form()->oGroupPanel->SetCheckedCameras({m_oCameras.at(0)});
    QTest::mouseClick(Form()->btnQuery, Qt::LeftButton);
    EXPECT_TRUE(HasMessage(QStringLiteral("The start time should be earlier than the end time.")));
    EXPECT_EQ(Timeline()->GetCameraOfRow(0), kNone);

    Form()->oStartTime->setDateTime(now.addSecs(-3600));
    QTest::mouseClick(Form()->btnQuery, Qt::LeftButton);
    EXPECT_EQ(Timeline()->GetCameraOfRow(0), m_oCameras.at(0));
}

TEST_F(PlaybackPageTest, ACloseAllIsNeverDroppedAndPlaysWaitForIt)
{
    Check({m_oCameras.at(0)});
    CSyncTime entry;
    entry.m_llValue = static_cast<long long>(m_oCameras.at(0));
    entry.m_nPaneIndex = 0;
    entry.m_nTime = static_cast<int>(QDateTime::currentSecsSinceEpoch()) - 600;
    entry.m_nMode = 1;
    // A sync-time start and a close-all in the same turn: both run.
    m_pPage->OnSyncTime({entry});
    EXPECT_EQ(m_pPage->RunningSyncTimeTasks(), 1);
    m_pPage->OnCloseAllInThread();
    EXPECT_TRUE(m_pPage->IsClosingAll());
    // A second one while the first runs runs after it; a play asked meanwhile waits for both.
    m_pPage->OnCloseAllInThread();
    m_pPage->OnPlayRecord(m_oCameras.at(0), 0, -1);
    EXPECT_EQ(m_pPage->HeldPlays(), 1);
    ASSERT_TRUE(WaitUntil([this] { return m_pPage->HeldPlays() == 0 && !m_pPage->IsClosingAll(); }, 10000));
    ASSERT_TRUE(WaitUntil(
        [this] {
            VSIM_Advance(100);
            m_pPage->GetPane(0)->RefreshPlayStatus();
            return m_pPage->GetPane(0)->GetPlayState() != 0;
        },
        10000))
        << "the held play started after the close-all";
}

TEST_F(PlaybackPageTest, PlaysOutsideThePanesAndFailuresLeaveNoPlayLine)
{
    EXPECT_EQ(m_pPage->OnPlayRecord(m_oCameras.at(0), 17, -1), PlayBackForm::kErrBadPane);
    m_pPage->OnPlayRecord(kNone, 0, -1);
    EXPECT_TRUE(HasMessage(QStringLiteral("No recording in the current window.")));

    CheckWithRecords({m_oCameras.at(0)});
    VideoPlay* pane = m_pPage->GetPane(0);
    // Row 1 pressed after its last recording: nothing plays, and no play line stays on the row.
    ClearMessages();
    ASSERT_EQ(m_pPage->OnPlayRecord(m_oCameras.at(0), 0, RowEnd(m_oCameras.at(0)) + 600), PlayBackForm::kOk);
    ASSERT_TRUE(WaitUntil([pane] { return !pane->IsBusy(); }, 10000));
    WaitIdle();
    EXPECT_TRUE(HasMessage(QStringLiteral("No recording after the time.")));
    EXPECT_EQ(pane->GetPlayState(), 0);
    EXPECT_EQ(Timeline()->GetPlayTimes().at(0), -1);

    m_pPage->OnPlayRecord(m_oCameras.at(0), 0, -1);
    ASSERT_TRUE(WaitPlaying(pane));
    Timeline()->SetPanePlayTime(0, 1234);
    // A seek past the recordings fails at once: the row keeps its play time.
    m_pPage->OnPlayRecord(m_oCameras.at(0), 0, static_cast<int>(QDateTime::currentSecsSinceEpoch()) + 86400);
    EXPECT_EQ(Timeline()->GetPlayTimes().at(0), 1234);
    EXPECT_TRUE(HasMessage(QStringLiteral("No recording after the time.")));
}

TEST_F(PlaybackPageTest, FullScreenBarHidesAtTheSixteenthIdleTickAndEscapeLeaves)
{
    m_pPage->OnFullScreen();
    EXPECT_TRUE(m_pPage->IsFullScreen());
    EXPECT_TRUE(Form()->oLeftPanel->isHidden());
    EXPECT_TRUE(Bar()->isHidden());
    m_pPage->OnMouseMoveInPane();
    EXPECT_FALSE(Bar()->isHidden());
    EXPECT_TRUE(m_pPage->GetPanelTimer()->isActive());
    QCursor::setPos(0, 0);
    for (int tick = 1; tick <= PlayBackForm::kPanelTicks; ++tick) {
        m_pPage->OnShowPanelTimeout();
        EXPECT_FALSE(Bar()->isHidden()) << tick;
    }
    m_pPage->OnShowPanelTimeout();
    EXPECT_TRUE(Bar()->isHidden());
    EXPECT_FALSE(m_pPage->GetPanelTimer()->isActive());

    QTest::keyClick(m_pPage.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_pPage->IsFullScreen());
    EXPECT_FALSE(Form()->oLeftPanel->isHidden());
    EXPECT_FALSE(Bar()->isHidden());
}

TEST_F(PlaybackPageTest, FullScreenBarStaysUnderTheCursorInSmartModeAndWithTheViewer)
{
    const char* const states[] = {"cursor", "smart", "viewer"};
    for (const char* name : states) {
        const std::string state = name;
        QCursor::setPos(0, 0);
        if (state == "smart") {
            Check({m_oCameras.at(0)});
            m_pPage->SetSelPane(0);
            m_pPage->OnSmartModeChanged(true);
            WaitIdle();
        } else if (state == "viewer") {
            Form()->radioBtnPicture->setChecked(true);
            QTest::mouseClick(Form()->btnLocalRecord, Qt::LeftButton);
            WaitIdle();
            ASSERT_TRUE(m_pPage->GetPictureWidget()->isVisible());
        }
        m_pPage->OnFullScreen();
        m_pPage->OnFullScreenTimeout();
        EXPECT_EQ(Bar()->isHidden(), state == "cursor") << state;
        m_pPage->OnMouseMoveInPane();
        ASSERT_FALSE(Bar()->isHidden()) << state;
        if (state == "cursor") {
            QCursor::setPos(Bar()->mapToGlobal(Bar()->rect().center()));
            ASSERT_TRUE(Bar()->IsCursorOver());
        }
        for (int tick = 1; tick <= 3 * (PlayBackForm::kPanelTicks + 1); ++tick) {
            m_pPage->OnShowPanelTimeout();
            ASSERT_FALSE(Bar()->isHidden()) << state << ", tick " << tick;
        }
        if (state == "cursor") {
            // The cursor gone, the bar hides at the next full count.
            QCursor::setPos(0, 0);
            for (int tick = 0; tick <= PlayBackForm::kPanelTicks && !Bar()->isHidden(); ++tick) {
                m_pPage->OnShowPanelTimeout();
            }
            EXPECT_TRUE(Bar()->isHidden());
        }
        QTest::keyClick(m_pPage.get(), Qt::Key_Escape);
        EXPECT_FALSE(m_pPage->IsFullScreen()) << state;
        if (state == "smart") {
            m_pPage->OnSmartModeChanged(false);
        } else if (state == "viewer") {
            QTest::mouseClick(Form()->btnDeviceRecord, Qt::LeftButton);
        }
        WaitIdle();
    }
}

TEST_F(PlaybackPageTest, DownloadsNeedTheRightOnEveryPathAndNeedNoPane)
{
    CRecordBean record;
    record.m_llCameraId = static_cast<long long>(m_oCameras.at(5));
    record.m_nEndTime = static_cast<int>(QDateTime::currentSecsSinceEpoch()) - 3600;
    record.m_nBeginTime = record.m_nEndTime - 60;
    for (int i = 0; i < PlayBackForm::kPaneCount; ++i) {
        ASSERT_NE(m_pPage->GetPane(i)->GetCameraId(), m_oCameras.at(5)) << i;
    }
    // The task window learns of downloads from event 30 alone.
    TaskWindow tasks;
    VSIM_ClearJournal();
    m_pPage->downloadSlot(record);
    ASSERT_TRUE(WaitUntil([] { return Journal().find("GetFileByTime") != std::string::npos; }, 10000))
        << "a camera on no pane still downloads";
    ASSERT_TRUE(WaitUntil([&tasks] { return tasks.GetDownloads().size() == 1; }, 10000));
    EXPECT_EQ(tasks.GetDownloads().front().request.m_ullCameraId, m_oCameras.at(5));
    // The first progress report names the stand-in's download handle.
    ASSERT_EQ(VSIM_Advance(1000), 1);
    EXPECT_EQ(Service()->BatchTaskGetRate(), 0);
    // A row holds a default report (device -1) until the first one comes.
    ASSERT_TRUE(WaitUntil([&tasks] { return tasks.GetDownloads().front().task.m_nDevId != -1; }, 10000));
    VSIM_HandleInfo handle{};
    ASSERT_EQ(VSIM_GetHandleInfo(tasks.GetDownloads().front().task.m_llHandle, &handle), 1);
    EXPECT_EQ(handle.nKind, VSIM_KIND_DOWNLOAD);
    EXPECT_EQ(handle.nOpen, 1);
    EXPECT_STREQ(handle.szDevice, "nvr");
    EXPECT_EQ(handle.llBegin, record.m_nBeginTime);
    EXPECT_EQ(handle.llEnd, record.m_nEndTime);

    // An operator without right 202.
    m_pPage.reset();
    ASSERT_EQ(AddOperator("viewer", "Viewer-pass1", {200, 201}), 0);
    ASSERT_EQ(LoginAs("viewer", "Viewer-pass1"), 0);
    m_pPage = std::make_unique<PlayBackForm>();
    VSIM_ClearJournal();
    m_pPage->OnRecordDownload(m_oCameras.at(5));
    m_pPage->downloadSlot(record);
    EXPECT_TRUE(HasMessage(QStringLiteral("You do not have permission for this operation.")));
    DrainEvents();
    EXPECT_EQ(Journal().find("GetFileByTime"), std::string::npos);
}

TEST_F(PlaybackPageTest, RecordedPlaybackPlaysUpToSixteenCamerasWhateverTypeWasSetLast)
{
    // A smart query of type "General" leaves the service keeping general recordings only; the
    // period asked for holds nothing but alarm recordings.
    SelectYesterday();
    Form()->oRcdType->setCurrentIndex(1);
    ASSERT_EQ(Form()->oRcdType->currentData().toInt(), PlayBackForm::kTypeGeneral);
    Check({m_oCameras.at(0)});
    m_pPage->SetSelPane(0);
    m_pPage->OnSmartModeChanged(true);
    WaitIdle();
    m_pPage->GetSmartSearchWidget()->GetAreaData()[0] = true;
    VSIM_ClearJournal();
    m_pPage->OnSmartModeChanged(true);
    WaitIdle();
    ASSERT_NE(Journal().find("FindFileBySmart"), std::string::npos);
    m_pPage->OnSmartModeChanged(false);
    WaitIdle();
    const int alarm = static_cast<int>(VSIM_Now() / 1000) - kAlarmAgo;
    const int start = alarm - 60;
    const int end = alarm + kAlarmLength + 60;
    ASSERT_EQ(m_pPage->OnRecordedPlayBack(m_oCameras.mid(0, 3), start, end), PlayBackForm::kOk);
    EXPECT_EQ(m_pPage->GetSplitGrid()->GetSplitMode(), 2);
    ASSERT_TRUE(WaitUntil(
        [this] {
            VSIM_Advance(100);
            int playing = 0;
            for (int i = 0; i < 3; ++i) {
                m_pPage->GetPane(i)->RefreshPlayStatus();
                playing += m_pPage->GetPane(i)->GetPlayState() != 0 ? 1 : 0;
            }
            return playing == 3;
        },
        15000));
    WaitIdle();

    ASSERT_EQ(m_pPage->OnRecordedPlayBack(m_oCameras.mid(0, 17), start, end), PlayBackForm::kOk);
    const QList<VY_ULONGLONG> rows = Timeline()->GetCameras();
    EXPECT_EQ(rows.mid(0, 16), m_oCameras.mid(0, 16));
    EXPECT_FALSE(rows.contains(m_oCameras.at(16)));
    EXPECT_EQ(m_pPage->OnRecordedPlayBack({}, 10, 5), PlayBackForm::kErrBadPeriod);

    // A recorder that does not answer: the operator is told so, not that nothing was recorded.
    m_pPage->OnCloseAll();
    WaitIdle();
    ASSERT_NO_FATAL_FAILURE(FailSearches());
    ClearMessages();
    ASSERT_EQ(m_pPage->OnRecordedPlayBack(m_oCameras.mid(0, 2), start, end), PlayBackForm::kOk);
    WaitIdle();
    EXPECT_TRUE(HasMessage(SearchFailedText({CameraNameOf(m_oCameras.at(0)), CameraNameOf(m_oCameras.at(1))})));
    EXPECT_FALSE(HasMessage(QStringLiteral("No recording in the current window.")));
    EXPECT_TRUE(PlayingPanes().isEmpty());
}

TEST_F(PlaybackPageTest, SynchronisedPlaybackStartsEveryRowAndStopsWhenAllStartsFail)
{
    // The timeline's centre has recordings after it.
    ASSERT_NO_FATAL_FAILURE(SelectYesterday());
    WaitIdle();
    // Four rows, as an operator watches a site.
    constexpr int kRows = 4;
    Check(m_oCameras.mid(0, kRows));
    ASSERT_TRUE(WaitUntil([this] { return m_pPage->GetDeviceResults().size() == kRows; }, 10000));
    DrainEvents();

    m_pPage->OnSyncPlay(true);
    EXPECT_TRUE(m_pPage->IsSyncMode());
    EXPECT_TRUE(m_pPage->IsSyncPaused());

    // With the centre at the day's end no row has a recording after it: play starts nothing.
    TimeLineViewHeader* ruler = Ruler();
    ASSERT_NE(ruler, nullptr);
    const int centre = ruler->GetCenterTime();
    ruler->SetCenterTime(ruler->GetDayEnd());
    const QString noRecording = QStringLiteral("No recording after the time.");
    const int told = CountMessages(noRecording);
    VSIM_ClearJournal();
    m_pPage->OnPausePlay(true);
    EXPECT_EQ(CountMessages(noRecording), told + 1);
    EXPECT_TRUE(m_pPage->IsSyncPaused());
    EXPECT_EQ(m_pPage->GetSyncStarted(), 0);
    EXPECT_FALSE(Timeline()->IsClockRunning());
    WaitIdle();
    EXPECT_EQ(Journal().find("PlayBackByName"), std::string::npos);
    ruler->SetCenterTime(centre);

    m_pPage->OnPausePlay(true);
    EXPECT_FALSE(m_pPage->IsSyncPaused());
    EXPECT_EQ(m_pPage->GetSyncStarted(), kRows);
    const auto playingPanes = [this] {
        int playing = 0;
        for (int i = 0; i < kRows; ++i) {
            playing += m_pPage->GetPane(i)->GetPlayState() != 0 ? 1 : 0;
        }
        return playing;
    };
    ASSERT_TRUE(WaitUntil(
        [&playingPanes] {
            VSIM_Advance(100);
            return playingPanes() == kRows;
        },
        10000))
        << "every row starts at the centre time";

    // Event 5 brings a pane that strayed back to the common speed.
    m_pPage->OnSetAllPlaySpeed(10);
    m_pPage->GetPane(1)->SetPlaySpeed(9, true);
    int times[16];
    std::fill(std::begin(times), std::end(times), -1);
    m_pPage->OnReportEvent(Event(5, reinterpret_cast<long long>(times), 0, 0, 0));
    EXPECT_EQ(m_pPage->GetPane(1)->GetPlaySpeed(), 10);

    // Pause: everything pauses.
    m_pPage->OnPausePlay(false);
    EXPECT_TRUE(m_pPage->IsSyncPaused());
    for (int i = 0; i < kRows; ++i) {
        EXPECT_TRUE(m_pPage->GetPane(i)->IsPaused()) << i;
    }

    // A start failing for one camera keeps the play clock and the bar running; every start
    // failing stops them.
    const struct {
        const char* name;
        int failing;  // starts the stand-in refuses, -1 all
        int failed;
        bool running;
    } cases[] = {{"one of four", 1, 1, true}, {"all", -1, kRows, false}};
    for (const auto& row : cases) {
        m_pPage->OnCloseAll();
        WaitIdle();
        VSIM_ClearFaults();
        VSIM_Fault fault{"PlayBackByName", "nvr", 0, 1, row.failing, 0, 0};
        ASSERT_EQ(VSIM_AddFault(&fault), 1);
        Timeline()->SetPaused(false);
        m_pPage->OnPausePlay(true);
        ASSERT_TRUE(WaitUntil(
            [this, &row, &playingPanes] {
                VSIM_Advance(100);
                return m_pPage->GetSyncFailed() == row.failed && playingPanes() == kRows - row.failed;
            },
            10000))
            << row.name;
        WaitIdle();
        EXPECT_EQ(m_pPage->GetSyncStarted(), kRows) << row.name;
        EXPECT_EQ(m_pPage->GetSyncFailed(), row.failed) << row.name;
        for (int i = 0; i < kRows; ++i) {
            if (m_pPage->GetPane(i)->GetPlayState() == 0) {
                EXPECT_EQ(Timeline()->GetPlayTimes().at(i), -1) << row.name << ": a play line on row " << i;
            }
        }
        EXPECT_EQ(Timeline()->IsRunning(), row.running) << row.name;
        EXPECT_EQ(Timeline()->IsClockRunning(), row.running) << row.name;
        EXPECT_EQ(Bar()->IsSyncPlaying(), row.running) << row.name;
    }
}

TEST_F(PlaybackPageTest, SmartModeShowsTheGridOverPaneZeroThenQueriesAndLeavingRestores)
{
    SelectYesterday();
    CheckWithRecords({m_oCameras.at(0)});
    m_pPage->SetSelPane(0);
    m_pPage->OnPlayRecord(m_oCameras.at(0), 0, -1);
    ASSERT_TRUE(WaitPlaying(m_pPage->GetPane(0)));

    m_pPage->OnSmartModeChanged(true);
    EXPECT_TRUE(m_pPage->IsSmartMode());
    EXPECT_TRUE(m_pPage->IsSmartAreaShown());
    EXPECT_EQ(m_pPage->GetSmartCamera(), m_oCameras.at(0));
    EXPECT_TRUE(m_pPage->IsPaneMaximized());
    EXPECT_EQ(m_pPage->GetSelPane(), 0);
    EXPECT_TRUE(m_pPage->GetSmartSearchWidget()->isVisible());
    EXPECT_EQ(m_pPage->GetSmartSearchWidget()->size(), m_pPage->GetPane(0)->size());
    // Maximising is refused meanwhile.
    m_pPage->OnDoubleClickPane(0);
    EXPECT_TRUE(m_pPage->IsPaneMaximized());
    WaitIdle();

    m_pPage->GetSmartSearchWidget()->GetAreaData()[0] = true;
    m_pPage->OnSmartModeChanged(true);
    WaitIdle();
    EXPECT_FALSE(m_pPage->GetSmartSearchWidget()->isVisible());
    EXPECT_FALSE(m_pPage->IsSmartAreaShown());
    EXPECT_EQ(Timeline()->GetCameraOfRow(0), m_oCameras.at(0));
    std::list<CRecordBean> found;
    ASSERT_EQ(Timeline()->GetCameraRecords(m_oCameras.at(0), found), 0);
    EXPECT_FALSE(found.empty()) << "the stand-in's motion recordings";

    m_pPage->OnSmartModeChanged(false);
    EXPECT_FALSE(m_pPage->IsSmartMode());
    EXPECT_FALSE(m_pPage->IsPaneMaximized());
    EXPECT_EQ(Timeline()->height(), 150);
}

TEST_F(PlaybackPageTest, ClosingAPaneWithTheTreeShownUnchecksItsCameraAndQueriesAgain)
{
    Check({m_oCameras.at(0), m_oCameras.at(1)});
    ASSERT_EQ(m_pPage->GetPane(1)->GetCameraId(), m_oCameras.at(1));
    m_pPage->OnCloseWnd(1);
    WaitIdle();
    QList<VY_ULONGLONG> checked;
    Form()->oGroupPanel->GetCheckedCameras(checked);
    EXPECT_EQ(checked, QList<VY_ULONGLONG>{m_oCameras.at(0)});
    EXPECT_EQ(Timeline()->GetCameraOfRow(1), kNone);

    m_pPage->OnCloseAllWnd();
    WaitIdle();
    QList<VY_ULONGLONG> none;
    Form()->oGroupPanel->GetCheckedCameras(none);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(m_pPage->GetDeviceResults().empty());
    EXPECT_EQ(Timeline()->GetCameraOfRow(0), kNone);
    EXPECT_TRUE(m_pPage->GetPane(0)->GetPaneText().isEmpty());
}

TEST_F(PlaybackPageTest, SnapshotsReachTableAndViewerInCameraKeyOrder)
{
    // Written in the opposite order of the camera keys.
    const QList<VY_ULONGLONG> cameras{m_oCameras.at(2), m_oCameras.at(1)};
    std::map<VY_ULONGLONG, QString> files;
    for (VY_ULONGLONG camera : cameras) {
        files[camera] = WriteSnapshot(camera);
        ASSERT_FALSE(files[camera].isEmpty());
    }
    QTest::mouseClick(Form()->radioBtnPicture, Qt::LeftButton);
    WaitIdle();
    ASSERT_EQ(m_pPage->GetRecordSource(), PlayBackForm::kSourcePictures);
    const QDateTime now = QDateTime::currentDateTime();
    Form()->oStartTime->setDateTime(now.addSecs(-3600));
    Form()->oEndTime->setDateTime(now.addSecs(3600));
    Form()->oGroupPanel->SetCheckedCameras(cameras);
    QTest::mouseClick(Form()->btnQuery, Qt::LeftButton);
    CShowPictureWidget* viewer = m_pPage->GetPictureWidget();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->HasPicture());
    EXPECT_EQ(viewer->GetCurrentIndex(), 0);
    viewer->on_btnNext_clicked();
    EXPECT_EQ(viewer->GetCurrentIndex(), 1);
    // The table lists the lower camera key first, whatever the order of the files.
    auto* table = Timeline()->findChild<TimelineViewPic*>(QStringLiteral("tableView_Pic"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->model()->rowCount(), 2);
    int row = 0;
    for (const auto& file : files) {
        EXPECT_TRUE(table->model()->index(row, 1).data().toString().endsWith(file.second)) << row;
        ++row;
    }
}

TEST_F(PlaybackPageTest, ASavedViewGivesSixteenRowsWithItsWindows)
{
    CViewBean view(-1, 1, 12);
    view.m_strName = "Three";
    view.m_oCameraMap = {{0, m_oCameras.at(0)}, {3, m_oCameras.at(1)}, {5, m_oCameras.at(2)}};
    ShowSavedView(view);
    ASSERT_FALSE(HasFatalFailure());
    const QList<VY_ULONGLONG> rows = m_pPage->GetSelIdList();
    ASSERT_EQ(rows.size(), 16);
    for (int i = 0; i < 16; ++i) {
        const VY_ULONGLONG expected = i == 0   ? m_oCameras.at(0)
                                      : i == 3 ? m_oCameras.at(1)
                                      : i == 5 ? m_oCameras.at(2)
                                               : kNone;
        EXPECT_EQ(rows.at(i), expected) << i;
    }
    EXPECT_EQ(m_pPage->GetSplitGrid()->GetSplitMode(), 12);
}

TEST_F(PlaybackPageTest, LocalQueriesLeaveOutCamerasWithoutTheLocalRight)
{
    const VY_ULONGLONG a = m_oCameras.at(0);
    const VY_ULONGLONG b = m_oCameras.at(1);
    // Right 200 on a only, right 201 on both: both are in the tree.
    ASSERT_EQ(AddOperatorFor("local", "Local-pass1",
                             {{PlayBackForm::kRightLocalPlay, {a}}, {PlayBackForm::kRightRemotePlay, {a, b}}}),
              0);
    ASSERT_EQ(LoginAdmin(), 0);
    m_pPage.reset();
    ASSERT_EQ(LoginAs("local", "Local-pass1"), 0);
    m_pPage = std::make_unique<PlayBackForm>();
    m_pPage->resize(1280, 900);
    m_pPage->show();
    ASSERT_TRUE(WaitUntil([this] { return TreeCameras().size() == 2; }, 10000));

    Form()->radioBtnRecord->setChecked(true);
    QTest::mouseClick(Form()->btnLocalRecord, Qt::LeftButton);
    WaitIdle();
    const QDateTime now = QDateTime::currentDateTime();
    Form()->oStartTime->setDateTime(now.addSecs(-3600));
    Form()->oEndTime->setDateTime(now);
    Form()->oGroupPanel->SetCheckedCameras({a, b});
    QTest::mouseClick(Form()->btnQuery, Qt::LeftButton);
    EXPECT_EQ(Timeline()->GetCameraOfRow(0), a);
    EXPECT_EQ(Timeline()->GetCameraOfRow(1), kNone) << "left out, not searched";
    bool told = false;
    for (const PopMsg& message : PopMessages()) {
        told =
            told || message.text.startsWith(QStringLiteral("You do not have permission to play recordings of camera("));
    }
    EXPECT_TRUE(told);
}

TEST_F(PlaybackPageTest, PlayPauseAndSpeedReachTheSelectedPane)
{
    SelectYesterday();
    Check({m_oCameras.at(0), m_oCameras.at(1)});
    ASSERT_TRUE(WaitUntil([this] { return m_pPage->GetDeviceResults().size() == 2; }, 10000));
    DrainEvents();
    // The timeline's row 1, as a click on it selects it.
    Q_EMIT Timeline()->cur_row_changed(1);
    EXPECT_EQ(m_pPage->GetSelPane(), 1);
    VideoPlay* pane = m_pPage->GetPane(1);
    m_pPage->OnPausePlay(true);
    ASSERT_TRUE(WaitPlaying(pane)) << "play with nothing playing starts the row's camera";
    EXPECT_EQ(pane->GetCameraId(), m_oCameras.at(1));
    EXPECT_EQ(m_pPage->GetPane(0)->GetPlayState(), 0);

    m_pPage->OnPausePlay(false);
    EXPECT_TRUE(pane->IsPaused());
    m_pPage->OnPausePlay(true);
    EXPECT_FALSE(pane->IsPaused());
    m_pPage->OnChangeSpeed(10);
    EXPECT_EQ(pane->GetPlaySpeed(), 10);
    unsigned int speed = 0;
    ASSERT_EQ(Svc()->AvGetSpeedPlay(pane->GetPlayWnd(), &speed), 0);
    EXPECT_EQ(speed, 10u);
}

TEST_F(PlaybackPageTest, QueriesLeaveOutCamerasWithoutTheirRights)
{
    // a holds right 200 alone, b right 201 alone, c neither. The cameras are checked while the
    // administrator is logged in, so the tree still holds all three when the operator queries:
    // each query checks the rights itself.
    const VY_ULONGLONG a = m_oCameras.at(0);
    const VY_ULONGLONG b = m_oCameras.at(1);
    const VY_ULONGLONG c = m_oCameras.at(2);
    ASSERT_EQ(AddOperatorFor("mixed", "Mixed-pass1",
                             {{PlayBackForm::kRightLocalPlay, {a}}, {PlayBackForm::kRightRemotePlay, {b}}}),
              0);
    ASSERT_EQ(LoginAdmin(), 0);
    std::map<QString, VY_ULONGLONG> snapshots;
    for (VY_ULONGLONG camera : {a, b, c}) {
        const QString name = WriteSnapshot(camera);
        ASSERT_FALSE(name.isEmpty());
        snapshots[name] = camera;
    }
    auto* pictures = Timeline()->findChild<TimelineViewPic*>(QStringLiteral("tableView_Pic"));
    ASSERT_NE(pictures, nullptr);
    const QDateTime now = QDateTime::currentDateTime();

    const struct {
        const char* query;
        QList<VY_ULONGLONG> reached;
        QList<VY_ULONGLONG> refused;
    } cases[] = {
        {"local", {a}, {b, c}},
        {"pictures", {a, b}, {c}},
        // The smart camera a lacks right 201: the search stops before it reaches the recorder.
        {"smart", {}, {a}},
    };
    for (const auto& row : cases) {
        const std::string query = row.query;
        ASSERT_EQ(LoginAdmin(), 0);
        if (query == "smart") {
            SelectYesterday();
            QTest::mouseClick(Form()->btnDeviceRecord, Qt::LeftButton);
            Check({a});
            m_pPage->SetSelPane(0);
            m_pPage->OnSmartModeChanged(true);
            ASSERT_EQ(m_pPage->GetSmartCamera(), a);
            WaitIdle();
        } else {
            (query == "local" ? Form()->radioBtnRecord : Form()->radioBtnPicture)->setChecked(true);
            QTest::mouseClick(Form()->btnLocalRecord, Qt::LeftButton);
            WaitIdle();
            Form()->oStartTime->setDateTime(now.addSecs(-3600));
            Form()->oEndTime->setDateTime(now.addSecs(3600));
            Form()->oGroupPanel->SetCheckedCameras({a, b, c});
        }
        ASSERT_EQ(LoginAs("mixed", "Mixed-pass1"), 0);
        PopInfo::GetInstance()->hide();
        VSIM_ClearJournal();
        if (query == "smart") {
            m_pPage->GetSmartSearchWidget()->GetAreaData()[0] = true;
            m_pPage->OnSmartModeChanged(true);
            EXPECT_EQ(Journal().find("FindFile"), std::string::npos) << "nothing is queried";
        } else {
            QTest::mouseClick(Form()->btnQuery, Qt::LeftButton);
        }

        QList<VY_ULONGLONG> reached;
        if (query == "pictures") {
            for (int i = 0; i < pictures->model()->rowCount(); ++i) {
                const QString file = QFileInfo(pictures->model()->index(i, 1).data().toString()).fileName();
                reached.append(snapshots.count(file) != 0 ? snapshots.at(file) : kNone);
            }
        } else {
            for (VY_ULONGLONG camera : Timeline()->GetCameras()) {
                if (camera != kNone) {
                    reached.append(camera);
                }
            }
        }
        EXPECT_EQ(reached, row.reached) << query;
        for (VY_ULONGLONG camera : {a, b, c}) {
            EXPECT_EQ(CountMessages(RefusedText(camera)), row.refused.contains(camera) ? 1 : 0)
                << query << ": camera " << camera;
        }
    }
    ASSERT_EQ(LoginAdmin(), 0);
}

TEST_F(PlaybackPageTest, PlayAfterTheFileListOrTheLocalSourceStartsTheShownPane)
{
    // The operator leaves the timeline for the file list, or for the local source, and comes back;
    // then checks a camera, which the grid shows alone, and presses Play on the bar.
    SelectYesterday();
    WaitIdle();
    const VY_ULONGLONG camera = m_oCameras.at(0);
    CCameraBean named;
    ASSERT_EQ(Service()->GroupGetCamera(camera, named), 0);
    named.m_strName = "Yard_gate_jpq";
    ASSERT_EQ(Service()->GroupSetCamera(camera, named), 0);
    DrainEvents();

    for (const char* name : {"file tab", "local source"}) {
        const std::string detour = name;
        if (detour == "file tab") {
            QTest::mouseClick(BarButton("CustomTabBtnRight"), Qt::LeftButton);
            WaitIdle();
            ASSERT_EQ(m_pPage->GetTimelineView(), 0);
            QTest::mouseClick(BarButton("CustomTabBtnLeft"), Qt::LeftButton);
        } else {
            Form()->radioBtnRecord->setChecked(true);
            QTest::mouseClick(Form()->btnLocalRecord, Qt::LeftButton);
            WaitIdle();
            ASSERT_EQ(m_pPage->GetRecordSource(), PlayBackForm::kSourceLocal);
            QTest::mouseClick(Form()->btnDeviceRecord, Qt::LeftButton);
        }
        WaitIdle();
        ASSERT_EQ(m_pPage->GetTimelineView(), 1) << detour;
        EXPECT_EQ(m_pPage->GetSelPane(), 0) << detour;
        VideoPlay* shown = m_pPage->GetPane(0);
        EXPECT_EQ(shown->GetBorder(), VideoPlay::Border::Selected) << detour;

        CheckWithRecords({camera});
        ASSERT_FALSE(shown->isHidden()) << detour;
        EXPECT_EQ(shown->GetPaneText(), QStringLiteral("Yard_gate_jpq")) << detour;
        QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
        ASSERT_TRUE(WaitPlaying(shown)) << detour << ": the shown pane stays black";
        WaitIdle();
        EXPECT_EQ(shown->GetCameraId(), camera) << detour;
        EXPECT_EQ(PlayingPanes(), QList<int>{0}) << detour;
        EXPECT_EQ(OpenPlaybacks(), 1) << detour << ": a stream runs where nobody sees it";
        EXPECT_FALSE(BarButton("Pause")->isHidden()) << detour;
        EXPECT_TRUE(BarButton("Resume")->isHidden()) << detour;

        // Unchecked, the camera's video stops.
        Check({});
        EXPECT_TRUE(PlayingPanes().isEmpty()) << detour;
        EXPECT_EQ(OpenPlaybacks(), 0) << detour;
    }
}

TEST_F(PlaybackPageTest, TheFileListPlaysInItsPaneAndTheTimelineGetsItsSelectionBack)
{
    // Four rows, pane 2 selected by a click.
    SelectYesterday();
    const QList<VY_ULONGLONG> rows = m_oCameras.mid(0, 4);
    CheckWithRecords(rows);
    Q_EMIT m_pPage->GetPane(2)->click_pane(2);
    ASSERT_EQ(m_pPage->GetSelPane(), 2);

    // The file list: a recording picked there plays in its own pane, pauses and plays again on a
    // double click.
    QTest::mouseClick(BarButton("CustomTabBtnRight"), Qt::LeftButton);
    WaitIdle();
    VideoPlay* file = m_pPage->GetPane(PlayBackForm::kFilePane);
    ASSERT_FALSE(file->isHidden());
    ASSERT_EQ(m_pPage->GetSelPane(), PlayBackForm::kFilePane);
    auto* tree = Timeline()->findChild<FileTreeViewEx*>(QStringLiteral("oFileTree"));
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->model()->rowCount(), 0);
    const QModelIndex cameraRow = tree->model()->index(0, 0);
    tree->expand(cameraRow);
    ASSERT_GT(tree->model()->rowCount(cameraRow), 0);
    const QModelIndex recording = tree->model()->index(0, 1, cameraRow);
    const auto pickRecording = [tree, &recording] {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(recording).center());
    };
    pickRecording();
    ASSERT_EQ(tree->currentIndex(), recording);
    QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
    ASSERT_TRUE(WaitPlaying(file));
    WaitIdle();
    EXPECT_FALSE(BarButton("Pause")->isHidden());
    QTest::mouseClick(BarButton("Pause"), Qt::LeftButton);
    EXPECT_TRUE(file->IsPaused());
    QSignalSpy asked(Timeline(), &PlayBackTimelineForm::play_file);
    pickRecording();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(recording).center());
    ASSERT_EQ(asked.count(), 1);
    ASSERT_TRUE(WaitPlaying(file));
    WaitIdle();
    EXPECT_FALSE(file->IsPaused());
    EXPECT_EQ(PlayingPanes(), QList<int>{PlayBackForm::kFilePane});

    // Back and forth at once: a play asked for while a close-all runs, just before the operator
    // leaves the file list, never starts behind the timeline. The stand-in holds the close-all in
    // its stop of the file's stream until the operator has left the file list again.
    VSIM_Fault hold{"StopPlayBack", "nvr", 0, 0, 1, kHoldMs, 0};
    ASSERT_EQ(VSIM_AddFault(&hold), 1);
    QTest::mouseClick(BarButton("CustomTabBtnLeft"), Qt::LeftButton);
    ASSERT_TRUE(m_pPage->IsClosingAll());
    QTest::mouseClick(BarButton("CustomTabBtnRight"), Qt::LeftButton);
    pickRecording();
    QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
    ASSERT_EQ(m_pPage->HeldPlays(), 1);
    QTest::mouseClick(BarButton("CustomTabBtnLeft"), Qt::LeftButton);
    EXPECT_TRUE(m_pPage->IsClosingAll());
    VSIM_ClearFaults();
    ASSERT_TRUE(WaitUntil([this] { return m_pPage->HeldPlays() == 0 && !m_pPage->IsClosingAll(); }, 10000));
    VSIM_Advance(200);
    WaitIdle();
    EXPECT_TRUE(PlayingPanes().isEmpty());
    EXPECT_EQ(OpenPlaybacks(), 0);

    // Pane 2 is selected again, framed, its row current, and the bar shows it idle.
    EXPECT_EQ(m_pPage->GetSelPane(), 2);
    EXPECT_EQ(m_pPage->GetPane(2)->GetBorder(), VideoPlay::Border::Selected);
    EXPECT_EQ(file->GetBorder(), VideoPlay::Border::Normal);
    EXPECT_EQ(Timeline()->GetCurrentCamera(), rows.at(2));
    EXPECT_FALSE(BarButton("Resume")->isHidden());
    QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
    ASSERT_TRUE(WaitPlaying(m_pPage->GetPane(2)));
    WaitIdle();
    EXPECT_EQ(m_pPage->GetPane(2)->GetCameraId(), rows.at(2));
    EXPECT_EQ(PlayingPanes(), QList<int>{2});
    EXPECT_EQ(OpenPlaybacks(), 1);
    EXPECT_FALSE(BarButton("Pause")->isHidden());
}

TEST_F(PlaybackPageTest, PlayOnASelectedPaneWithoutARowCameraStartsNothing)
{
    // Two rows on a 2 x 2 grid; pane 3, shown but without a camera, is selected when the operator
    // goes to the file list and back.
    SelectYesterday();
    CheckWithRecords(m_oCameras.mid(0, 2));
    Q_EMIT m_pPage->GetPane(3)->click_pane(3);
    QTest::mouseClick(BarButton("CustomTabBtnRight"), Qt::LeftButton);
    WaitIdle();
    QTest::mouseClick(BarButton("CustomTabBtnLeft"), Qt::LeftButton);
    WaitIdle();
    ASSERT_EQ(m_pPage->GetSelPane(), 3);
    ASSERT_FALSE(m_pPage->GetPane(3)->isHidden());

    ClearMessages();
    VSIM_ClearJournal();
    QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
    WaitIdle();
    VSIM_Advance(200);
    WaitIdle();
    EXPECT_EQ(CountMessages(QStringLiteral("No recording in the current window.")), 1);
    EXPECT_TRUE(PlayingPanes().isEmpty());
    EXPECT_EQ(OpenPlaybacks(), 0);
    EXPECT_EQ(Journal().find("PlayBackByName"), std::string::npos);
}

TEST_F(PlaybackPageTest, AGridChangeLeavesTheSelectionOnAShownPaneAndPlayStartsItsCamera)
{
    SelectYesterday();
    const QList<VY_ULONGLONG> cams = m_oCameras.mid(0, 5);
    auto* table = Timeline()->findChild<TimelineView*>(QStringLiteral("tableView"));
    ASSERT_NE(table, nullptr);
    const auto highlighted = [table] {
        QList<int> rows;
        for (const QModelIndex& index : table->selectionModel()->selectedRows()) {
            rows.append(index.row());
        }
        return rows;
    };
    const auto select = [this](int pane) {
        Q_EMIT m_pPage->GetPane(pane)->click_pane(pane);
        ASSERT_EQ(m_pPage->GetSelPane(), pane);
    };
    struct Case {
        const char* name;
        std::function<void()> change;  // from a page with nothing checked to its smaller grid
        int pane;                      // selected afterwards
        VY_ULONGLONG camera;           // what Play starts there
    };
    const Case cases[] = {
        {"two cameras, pane 1 playing, its camera unchecked",
         [&] {
             CheckWithRecords(cams.mid(0, 2));
             select(1);
             QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
             ASSERT_TRUE(WaitPlaying(m_pPage->GetPane(1)));
             WaitIdle();
             Check(cams.mid(0, 1));
         },
         0, cams.at(0)},
        {"five cameras, pane 4 selected, its camera unchecked",
         [&] {
             CheckWithRecords(cams);
             select(4);
             Check(cams.mid(0, 4));
         },
         0, cams.at(0)},
        {"pane 3 selected, the page closed and opened again, one camera checked",
         [&] {
             CheckWithRecords(cams.mid(0, 2));
             select(3);
             m_pPage->OnPageClosed();
             m_pPage->hide();
             WaitIdle();
             m_pPage->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPage.get()));
             ASSERT_EQ(m_pPage->GetSelPane(), 3);
             SelectYesterday();
             CheckWithRecords(cams.mid(2, 1));
         },
         0, cams.at(2)},
        {"five cameras, pane 4 selected, a saved 2 x 2 view",
         [&] {
             CheckWithRecords(cams);
             select(4);
             CViewBean view(-1, 1, 2);
             view.m_strName = "Gate_qjpy";
             view.m_oCameraMap = {{0, cams.at(3)}, {1, cams.at(4)}};
             ShowSavedView(view);
             ASSERT_FALSE(HasFatalFailure());
             m_pPage->OnViewPanelParameterChanged();
             WaitIdle();
             ASSERT_TRUE(WaitUntil(
                 [this, &cams] {
                     std::list<CRecordBean> records;
                     return Timeline()->GetCameraRecords(cams.at(3), records) == 0 && !records.empty();
                 },
                 10000));
             DrainEvents();
         },
         0, cams.at(3)},
        {"five cameras, pane 1 selected, pane 4's camera unchecked: pane 1 stays",
         [&] {
             CheckWithRecords(cams);
             select(1);
             Check(cams.mid(0, 4));
         },
         1, cams.at(1)},
    };
    for (const Case& row : cases) {
        // Nothing plays and nothing is checked on the tree's face.
        m_pPage->OnCloseAll();
        WaitIdle();
        if (Form()->oGroupPanel->isHidden()) {
            m_pPage->on_btnGroup_clicked();
        }
        Check({});
        ASSERT_TRUE(PlayingPanes().isEmpty()) << row.name;

        row.change();
        ASSERT_FALSE(HasFatalFailure()) << row.name;
        EXPECT_EQ(m_pPage->GetSelPane(), row.pane) << row.name;
        EXPECT_FALSE(m_pPage->GetPane(row.pane)->isHidden()) << row.name;
        for (int i = 0; i < PlayBackForm::kPaneCount; ++i) {
            EXPECT_EQ(m_pPage->GetPane(i)->GetBorder() == VideoPlay::Border::Selected, i == row.pane)
                << row.name << ", pane " << i;
        }
        EXPECT_EQ(Timeline()->GetCurrentCamera(), row.camera) << row.name;
        EXPECT_EQ(highlighted(), QList<int>{row.pane}) << row.name;
        EXPECT_FALSE(BarButton("Resume")->isHidden()) << row.name;

        ClearMessages();
        QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
        ASSERT_TRUE(WaitPlaying(m_pPage->GetPane(row.pane))) << row.name;
        WaitIdle();
        EXPECT_EQ(m_pPage->GetPane(row.pane)->GetCameraId(), row.camera) << row.name;
        EXPECT_EQ(PlayingPanes(), QList<int>{row.pane}) << row.name;
        EXPECT_EQ(OpenPlaybacks(), 1) << row.name;
        EXPECT_FALSE(HasMessage(QStringLiteral("No recording in the current window."))) << row.name;
        EXPECT_FALSE(BarButton("Pause")->isHidden()) << row.name;
    }
}

TEST_F(PlaybackPageTest, TheTimelineHighlightsAndFramesTheSelectedPanesRowAlone)
{
    SelectYesterday();
    const QList<VY_ULONGLONG> rows = m_oCameras.mid(0, 4);
    CheckWithRecords(rows);
    TimelineView* table = Table();
    ASSERT_NE(table, nullptr);

    // A click on pane 1, the file list and back: pane 1's row is the one current row.
    Q_EMIT m_pPage->GetPane(1)->click_pane(1);
    EXPECT_EQ(SelectedRow("pane clicked"), 1);
    QTest::mouseClick(BarButton("CustomTabBtnRight"), Qt::LeftButton);
    WaitIdle();
    EXPECT_TRUE(table->selectionModel()->selectedRows().isEmpty());
    QTest::mouseClick(BarButton("CustomTabBtnLeft"), Qt::LeftButton);
    WaitIdle();
    EXPECT_EQ(SelectedRow("back from the file list"), 1);

    // New search results keep the highlight.
    Check(rows.mid(0, 3));
    EXPECT_EQ(SelectedRow("after a query"), 1);

    // Pane 1 maximised: the Down key moves highlight, frame and selection together.
    m_pPage->OnDoubleClickPane(1);
    ASSERT_TRUE(m_pPage->IsPaneMaximized());
    EXPECT_EQ(SelectedRow("maximised"), 1);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(SelectedRow("down"), 2);
    QTest::keyClick(table, Qt::Key_Up);
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(SelectedRow("up twice"), 0);
}

TEST_F(PlaybackPageTest, TheKeysMoveAmongTheShownPanesAndGiveAMaximisedPaneTheGridBack)
{
    SelectYesterday();
    const QList<VY_ULONGLONG> cams = m_oCameras.mid(0, 3);
    CheckWithRecords(cams);
    ASSERT_EQ(m_pPage->GetSplitGrid()->GetPaneCount(), 4);
    TimelineView* table = Table();
    ASSERT_NE(table, nullptr);
    const auto press = [table](int row) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(row, 0)).center());
    };

    // Window1's label clicked, then Down past the last shown row, and the keys that jump.
    press(0);
    ASSERT_EQ(SelectedRow("Window1 clicked"), 0);
    table->setFocus();
    struct Step {
        Qt::Key key;
        int pane;
    };
    const Step steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2},   {Qt::Key_Down, 3}, {Qt::Key_Down, 3},
                          {Qt::Key_Up, 2},   {Qt::Key_PageUp, 0}, {Qt::Key_Up, 0},   {Qt::Key_PageDown, 3}};
    for (const Step& step : steps) {
        QTest::keyClick(table, step.key);
        const std::string name = "key " + QKeySequence(step.key).toString().toStdString();
        ASSERT_EQ(SelectedRow(name.c_str()), step.pane);
        EXPECT_EQ(Timeline()->GetCurrentCamera(), step.pane < cams.size() ? cams.at(step.pane) : kNone) << name;
    }
    // A press on the label of a row the grid hides leaves the selection where it was.
    press(5);
    EXPECT_EQ(SelectedRow("Window6 pressed"), 3);

    // With a pane maximised, a key that moves on gives the grid back first, as Play does; where no
    // pane of the grid lies ahead, nothing moves and the pane stays maximised.
    struct Move {
        int maximised;
        Qt::Key key;
        bool stays;
        int pane;
    };
    const Move moves[] = {{1, Qt::Key_Down, false, 2}, {3, Qt::Key_Down, true, 3}, {3, Qt::Key_Up, false, 2}};
    for (const Move& move : moves) {
        if (!m_pPage->IsPaneMaximized()) {
            m_pPage->OnDoubleClickPane(move.maximised);
        }
        ASSERT_TRUE(m_pPage->IsPaneMaximized());
        ASSERT_EQ(m_pPage->GetSelPane(), move.maximised);
        table->setFocus();
        QTest::keyClick(table, move.key);
        const std::string name =
            QKeySequence(move.key).toString().toStdString() + " from maximised pane " + std::to_string(move.maximised);
        EXPECT_EQ(m_pPage->IsPaneMaximized(), move.stays) << name;
        EXPECT_EQ(m_pPage->GetSplitGrid()->GetPaneCount(), move.stays ? 1 : 4) << name;
        EXPECT_EQ(SelectedRow(name.c_str()), move.pane);
    }

    // Play starts the selected pane's own camera there.
    ClearMessages();
    QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
    ASSERT_TRUE(WaitPlaying(m_pPage->GetPane(2)));
    WaitIdle();
    EXPECT_EQ(m_pPage->GetPane(2)->GetCameraId(), cams.at(2));
    EXPECT_EQ(PlayingPanes(), QList<int>{2});
}

TEST_F(PlaybackPageTest, TodaysRowsOfCamerasCheckedAllAlongReachEachLaterQuery)
{
    // Today, every type: each camera's hourly recording is being written up to the stand-in's now.
    ASSERT_EQ(m_pPage->GetQueryRecordType(), PlayBackForm::kTypeAll);
    const VY_ULONGLONG a = m_oCameras.at(0);
    const VY_ULONGLONG b = m_oCameras.at(1);
    const VY_ULONGLONG c = m_oCameras.at(2);
    struct Case {
        const char* name;
        QList<VY_ULONGLONG> then;  // checked once the clock has moved on; b stays checked
        bool playing;              // b plays from before the clock moved on
    };
    const Case cases[] = {{"a third camera checked", {a, b, c}, false},
                          {"the first camera unchecked", {b}, false},
                          {"a third camera checked while b plays", {a, b, c}, true}};
    qint64 now = ShortlyBeforeNowToday();
    for (const Case& row : cases) {
        m_pPage->OnCloseAll();
        WaitIdle();
        Check({});
        ASSERT_EQ(VSIM_SetNow(now), 1);
        CheckWithRecords({a, b});
        ASSERT_FALSE(HasFatalFailure()) << row.name;
        const int first = static_cast<int>(now / 1000);
        EXPECT_GE(RowEnd(b), first - 60) << row.name;
        if (row.playing) {
            const int pane = Timeline()->GetCameras().indexOf(b);
            ASSERT_EQ(m_pPage->OnPlayRecord(b, pane, first - 120), PlayBackForm::kOk) << row.name;
            ASSERT_TRUE(WaitPlaying(m_pPage->GetPane(pane))) << row.name;
            now = VSIM_Now();
        }

        // The page stays open while the clock moves on.
        now += 6 * 60000;
        ASSERT_EQ(VSIM_SetNow(now), 1);
        const int later = static_cast<int>(now / 1000);
        Check(row.then);
        EXPECT_TRUE(WaitUntil([this, &row, now] { return RowsReach(row.then, now); }, 10000))
            << row.name << ": camera b's row ends " << later - RowEnd(b) << " s before now";

        // Play near the end of the row of the camera checked all along plays there.
        const int pane = Timeline()->GetCameras().indexOf(b);
        ASSERT_GE(pane, 0) << row.name;
        ClearMessages();
        EXPECT_EQ(m_pPage->OnPlayRecord(b, pane, later - 30), PlayBackForm::kOk) << row.name;
        ASSERT_TRUE(WaitPlaying(m_pPage->GetPane(pane))) << row.name;
        int played = -1;
        EXPECT_TRUE(WaitUntil(
            [this, pane, &played] {
                VSIM_Advance(100);
                return Svc()->AvGetPlayTime(m_pPage->GetPane(pane)->GetPlayWnd(), &played) == 0 && played > 0;
            },
            10000));
        EXPECT_GE(played, later - 30) << row.name;
        EXPECT_FALSE(HasMessage(QStringLiteral("No recording after the time."))) << row.name;
        now = VSIM_Now() + 60000;
    }
}

TEST_F(PlaybackPageTest, ALaterQuerySearchesOnlyWhatIsNeitherFreshNorUnderWay)
{
    const qint64 first = ShortlyBeforeNowToday();
    const QList<VY_ULONGLONG> cams = m_oCameras.mid(0, 4);
    ASSERT_EQ(VSIM_SetNow(first), 1);
    CheckWithRecords(cams.mid(0, 2));
    const int firstEnd = RowEnd(cams.at(1));
    const qint64 later = first + 6 * 60000;
    ASSERT_EQ(VSIM_SetNow(later), 1);

    // The recorder holds every search until the test lets them go; the page goes on meanwhile.
    VSIM_Fault hold{"FindFileByEvent", "nvr", 0, 0, -1, kHoldMs, 0};
    ASSERT_EQ(VSIM_AddFault(&hold), 1);
    CheckAndGoOn(cams.mid(0, 3));
    EXPECT_EQ(Searched(), (std::list<VY_ULONGLONG>{cams.at(0), cams.at(1), cams.at(2)}));
    SearchRecordThread* underWay = m_pPage->GetSearchThread();
    // While their searches run, the rows keep what they showed.
    EXPECT_EQ(RowEnd(cams.at(1)), firstEnd);
    CheckAndGoOn(cams.mid(0, 3));
    EXPECT_EQ(m_pPage->GetSearchThread(), underWay) << "the same cameras again: nothing to search";
    CheckAndGoOn(cams);
    EXPECT_EQ(Searched(), std::list<VY_ULONGLONG>{cams.at(3)}) << "the others' searches are under way";

    VSIM_ClearFaults();
    EXPECT_TRUE(WaitUntil([this, &cams, later] { return RowsReach(cams, later); }, 10000));
}

TEST_F(PlaybackPageTest, APastDaysResultsStandWhileTheClockMovesOn)
{
    SelectYesterday();
    WaitIdle();
    const VY_ULONGLONG a = m_oCameras.at(0);
    const VY_ULONGLONG b = m_oCameras.at(1);
    const VY_ULONGLONG c = m_oCameras.at(2);
    CheckWithRecords({a, b});
    ASSERT_EQ(VSIM_SetNow(VSIM_Now() + 10 * 60000), 1);
    const long long finds = VSIM_GetCallCount("FindFileByEvent");
    Check({a, b, c});
    EXPECT_EQ(Searched(), std::list<VY_ULONGLONG>{c}) << "yesterday's results of a and b stand";
    ASSERT_TRUE(WaitUntil([this] { return m_pPage->GetDeviceResults().size() == 3; }, 10000));
    WaitIdle();
    const long long afterC = VSIM_GetCallCount("FindFileByEvent");
    EXPECT_GT(afterC, finds);
    SearchRecordThread* last = m_pPage->GetSearchThread();
    Check({b, c});
    EXPECT_EQ(m_pPage->GetSearchThread(), last);
    EXPECT_EQ(VSIM_GetCallCount("FindFileByEvent"), afterC) << "nothing is searched again";
    EXPECT_NE(RowEnd(b), -1);
}

TEST_F(PlaybackPageTest, TheNextUsersQueryShowsOnlyWhatItsOwnRightsFind)
{
    // a may be played locally alone, b from the recorder: the tree keeps both for the operator.
    const VY_ULONGLONG a = m_oCameras.at(0);
    const VY_ULONGLONG b = m_oCameras.at(1);
    ASSERT_EQ(AddOperatorFor("night_guard", "Guard-pass1",
                             {{PlayBackForm::kRightLocalPlay, {a}}, {PlayBackForm::kRightRemotePlay, {b}}}),
              0);
    ASSERT_EQ(LoginAdmin(), 0);
    SelectYesterday();
    CheckWithRecords({a, b});

    ASSERT_EQ(LoginAs("night_guard", "Guard-pass1"), 0);
    m_pPage->ResetForUser();
    WaitIdle();
    ASSERT_TRUE(TreeCameras().contains(a));
    Check({a, b});
    ASSERT_TRUE(WaitUntil([this, b] { return RowEnd(b) != -1; }, 10000));
    WaitIdle();
    EXPECT_EQ(RowEnd(a), -1) << "the administrator's search of a stays his";
}

TEST_F(PlaybackPageTest, APlayOverMotionClipsRunsOnInTheContinuousRecordingThatHoldsThem)
{
    // Yesterday, every type: the last hour is one continuous recording with a 30-second motion
    // clip every 10 minutes inside it, the last at 23:50.
    SelectYesterday();
    Form()->oRcdType->setCurrentIndex(Form()->oRcdType->findData(PlayBackForm::kTypeAll));
    WaitIdle();
    ASSERT_EQ(m_pPage->GetQueryRecordType(), PlayBackForm::kTypeAll);
    const VY_ULONGLONG camera = m_oCameras.at(0);
    CheckWithRecords({camera});
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const int from = static_cast<int>(QDateTime(yesterday, QTime(23, 50)).toSecsSinceEpoch());
    const int past = static_cast<int>(QDateTime(yesterday, QTime(23, 53)).toSecsSinceEpoch());

    VideoPlay* pane = m_pPage->GetPane(0);
    ASSERT_EQ(m_pPage->OnPlayRecord(camera, 0, from), PlayBackForm::kOk);
    ASSERT_TRUE(WaitPlaying(pane));
    m_pPage->OnChangeSpeed(12);  // 8x
    ASSERT_EQ(pane->GetPlaySpeed(), 12);
    // The clock moves on until the stream passes 23:53, or the bound ends it where it stands.
    int played = -1;
    EXPECT_TRUE(WaitUntil(
        [pane, past, &played] {
            VSIM_Advance(1000);
            return Svc()->AvGetPlayTime(pane->GetPlayWnd(), &played) == 0 && played > past;
        },
        20000))
        << "the play stands " << played - from << " s after 23:50";
    // The play-time worker reads every 2 s and skips a few rounds after a playback window stopped.
    EXPECT_TRUE(WaitUntil([this, past] { return Timeline()->GetPlayTimes().at(0) > past; }, 30000))
        << "the timeline's play line stands at " << Timeline()->GetPlayTimes().at(0) - from << " s after 23:50";
    EXPECT_NE(pane->GetPlayState(), 0);
}

TEST_F(PlaybackPageTest, TodaysRowsSurviveASearchTheRecorderDoesNotAnswer)
{
    const VY_ULONGLONG a = m_oCameras.at(0);
    const VY_ULONGLONG b = m_oCameras.at(1);
    const VY_ULONGLONG c = m_oCameras.at(2);
    Rename(a, "gate_yard_1");
    Rename(b, "Parking_gj");
    Rename(c, "lobby_qp");
    qint64 now = ShortlyBeforeNowToday();
    ASSERT_EQ(VSIM_SetNow(now), 1);
    CheckWithRecords({a, b});
    const int endA = RowEnd(a);
    const int endB = RowEnd(b);

    // A few minutes on, the recorder stops answering; the next query refreshes a and b and
    // searches c for the first time.
    now += 6 * 60000;
    ASSERT_EQ(VSIM_SetNow(now), 1);
    ASSERT_NO_FATAL_FAILURE(FailSearches());
    ClearMessages();
    Check({a, b, c});
    EXPECT_EQ(SearchedSet(), (std::set<VY_ULONGLONG>{a, b, c}));
    EXPECT_EQ(RowEnd(a), endA) << "a failed refresh keeps the row";
    EXPECT_EQ(RowEnd(b), endB) << "a failed refresh keeps the row";
    EXPECT_EQ(RowEnd(c), -1);
    EXPECT_EQ(m_pPage->GetDeviceResults().count(c), 0U) << "no result is kept for a failure";
    EXPECT_EQ(SearchFailureMessages(), 1) << "one message for the query";
    // The cameras in row order; the tree, and so the rows, go by name.
    QStringList names;
    for (VY_ULONGLONG camera : Timeline()->GetCameras()) {
        if (camera == a || camera == b || camera == c) {
            names.append(CameraNameOf(camera));
        }
    }
    EXPECT_EQ(names.size(), 3);
    EXPECT_TRUE(HasMessage(SearchFailedText(names)));
    EXPECT_EQ(m_pPage->GetSearchFailures().size(), 3U);

    // It answers again: the next query, within the minute, searches the three again.
    VSIM_ClearFaults();
    ClearMessages();
    Check({a, b, c});
    EXPECT_EQ(SearchedSet(), (std::set<VY_ULONGLONG>{a, b, c}));
    EXPECT_TRUE(WaitUntil([this, a, b, c, now] { return RowsReach({a, b, c}, now); }, 10000));
    WaitIdle();
    EXPECT_TRUE(m_pPage->GetSearchFailures().empty());
    EXPECT_EQ(SearchFailureMessages(), 0);
}

TEST_F(PlaybackPageTest, APastDaySearchedWhileTheRecorderFailsFillsOnceItAnswers)
{
    const VY_ULONGLONG a = m_oCameras.at(0);
    const VY_ULONGLONG b = m_oCameras.at(1);
    const VY_ULONGLONG c = m_oCameras.at(2);
    ASSERT_NO_FATAL_FAILURE(FailSearches());
    ClearMessages();
    ASSERT_NO_FATAL_FAILURE(SelectYesterday());
    WaitIdle();
    Check({a, b});
    EXPECT_EQ(RowEnd(a), -1);
    EXPECT_EQ(RowEnd(b), -1);
    EXPECT_EQ(SearchFailureMessages(), 1);
    EXPECT_TRUE(HasMessage(
        SearchFailedText({CameraNameOf(Timeline()->GetCameraOfRow(0)), CameraNameOf(Timeline()->GetCameraOfRow(1))})));

    // Checking another camera once the recorder answers fills the first rows as well.
    VSIM_ClearFaults();
    ClearMessages();
    CheckWithRecords({a, b, c});
    EXPECT_EQ(SearchedSet(), (std::set<VY_ULONGLONG>{a, b, c}));
    EXPECT_EQ(SearchFailureMessages(), 0);

    // Its result stands now: nothing is searched again, and row 1 plays.
    const long long finds = VSIM_GetCallCount("FindFileByEvent");
    Check({a, b, c});
    EXPECT_EQ(VSIM_GetCallCount("FindFileByEvent"), finds);
    EXPECT_EQ(m_pPage->OnPlayRecord(a, 0, -1), PlayBackForm::kOk);
    EXPECT_TRUE(WaitPlaying(m_pPage->GetPane(0)));
    EXPECT_FALSE(HasMessage(QStringLiteral("No recording in the current window.")));
}

TEST_F(PlaybackPageTest, TheKeysKeepTheCurrentRowInSight)
{
    Check(m_oCameras.mid(0, 5));
    ASSERT_EQ(m_pPage->GetSplitGrid()->GetPaneCount(), 9);
    TimelineView* table = Table();
    ASSERT_NE(table, nullptr);
    // The timeline shows fewer rows than the grid's nine.
    table->window()->resize(1280, 700);
    DrainEvents();
    ASSERT_LT(table->viewport()->height(), 8 * TimelineView::kRowHeight);
    const auto inSight = [table](int row) {
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        return rect.top() >= 0 && rect.bottom() < table->viewport()->height();
    };
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(0, 0)).center());
    ASSERT_EQ(SelectedRow("Window1 clicked"), 0);
    table->setFocus();
    for (int press = 1; press <= 7; ++press) {
        QTest::keyClick(table, Qt::Key_Down);
        const std::string step = "Down pressed " + std::to_string(press) + " times";
        ASSERT_EQ(SelectedRow(step.c_str()), press);
        EXPECT_TRUE(inSight(press)) << step;
    }
    // Back up by the keys, and a pane chosen on the grid: its row comes into sight as well.
    for (int press = 1; press <= 7; ++press) {
        QTest::keyClick(table, Qt::Key_Up);
        const std::string step = "Up pressed " + std::to_string(press) + " times";
        ASSERT_EQ(SelectedRow(step.c_str()), 7 - press);
        EXPECT_TRUE(inSight(7 - press)) << step;
    }
    m_pPage->SetSelPane(8);
    ASSERT_EQ(SelectedRow("pane 9 chosen"), 8);
    EXPECT_TRUE(inSight(8));
}

TEST_F(PlaybackPageTest, APastDayWhoseSearchFailsPartWayFillsWholeOnceTheRecorderAnswers)
{
    const VY_ULONGLONG a = m_oCameras.at(0);
    const VY_ULONGLONG b = m_oCameras.at(1);
    Rename(a, "gate_yard_1");
    ASSERT_NO_FATAL_FAILURE(SelectYesterday());
    WaitIdle();
    CheckWithRecords({b});
    std::list<CRecordBean> whole;
    ASSERT_EQ(Timeline()->GetCameraRecords(b, whole), 0);

    // The recorder hands out five entries of a's day, then fails to fetch the sixth.
    VSIM_Fault fault{"FindNextFileByEventOrSmart", "nvr", 0, VODREL_ERR_TIMEOUT, 1, 0, 5};
    ASSERT_EQ(VSIM_AddFault(&fault), 1);
    ClearMessages();
    Check({b, a});
    EXPECT_EQ(RowEnd(a), -1) << "five entries are not the day";
    EXPECT_TRUE(HasMessage(SearchFailedText({QStringLiteral("gate_yard_1")})));
    EXPECT_EQ(SearchFailureMessages(), 1);

    // It answers again: the next query searches a again, and its row holds the whole day, as its
    // neighbour's with the same rules does.
    VSIM_ClearFaults();
    ClearMessages();
    CheckWithRecords({b, a, m_oCameras.at(2)});
    std::list<CRecordBean> found;
    ASSERT_EQ(Timeline()->GetCameraRecords(a, found), 0);
    EXPECT_EQ(found.size(), whole.size());
    EXPECT_EQ(SearchFailureMessages(), 0);
}

TEST_F(PlaybackPageTest, PlayOrAPressOnARowWhoseSearchFailedSaysWhy)
{
    const VY_ULONGLONG a = m_oCameras.at(0);
    Rename(a, "gate_yard_1");
    ASSERT_NO_FATAL_FAILURE(FailSearches());
    ASSERT_NO_FATAL_FAILURE(SelectYesterday());
    WaitIdle();
    Check({a});
    ASSERT_EQ(Timeline()->GetCameraOfRow(0), a);
    TimelineView* table = Table();
    ASSERT_NE(table, nullptr);
    const auto pressRow = [table] {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(0, 1)).center());
    };
    const auto pressPlay = [this] { QTest::mouseClick(BarButton("Resume"), Qt::LeftButton); };
    // Alone, and on the common clock of synchronised playback.
    const struct {
        const char* name;
        bool sync;
        std::function<void()> play;
    } plays[] = {
        {"Play", false, pressPlay},
        {"a press on its row", false, pressRow},
        {"synchronised Play", true, pressPlay},
        {"a synchronised press on its row", true, pressRow},
    };
    for (const auto& play : plays) {
        m_pPage->OnSyncPlay(play.sync);
        ClearMessages();
        play.play();
        WaitIdle();
        EXPECT_TRUE(HasMessage(SearchFailedText({QStringLiteral("gate_yard_1")}))) << play.name;
        EXPECT_FALSE(HasMessage(QStringLiteral("No recording in the current window."))) << play.name;
        EXPECT_FALSE(HasMessage(QStringLiteral("No recording after the time."))) << play.name;
        EXPECT_TRUE(PlayingPanes().isEmpty()) << play.name;
    }
    m_pPage->OnSyncPlay(false);

    // Once a search of it succeeded, Play plays.
    VSIM_ClearFaults();
    ClearMessages();
    CheckWithRecords({a, m_oCameras.at(1)});
    m_pPage->SetSelPane(0);
    QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
    EXPECT_TRUE(WaitPlaying(m_pPage->GetPane(0)));
    EXPECT_EQ(SearchFailureMessages(), 0);
}

TEST_F(PlaybackPageTest, APressOnTheBarOfARowTheGridHidesKeepsTheSelection)
{
    // One camera, one pane: Window4's row is there, its pane is not.
    ASSERT_NO_FATAL_FAILURE(SelectYesterday());
    CheckWithRecords({m_oCameras.at(0)});
    ASSERT_EQ(m_pPage->GetSplitGrid()->GetPaneCount(), 1);
    TimelineView* table = Table();
    ASSERT_NE(table, nullptr);
    ClearMessages();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(3, 1)).center());
    EXPECT_EQ(SelectedRow("Window4's bar pressed"), 0);
    EXPECT_TRUE(PopMessages().isEmpty());
    EXPECT_TRUE(PlayingPanes().isEmpty());

    // Play stays on Window1 and plays its camera.
    QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
    ASSERT_TRUE(WaitPlaying(m_pPage->GetPane(0)));
    EXPECT_EQ(PlayingPanes(), QList<int>{0});
    EXPECT_EQ(SelectedRow("after Play"), 0);
}

TEST_F(PlaybackPageTest, OnlyTheAnswerOfACamerasNewestSearchCounts)
{
    const VY_ULONGLONG a = m_oCameras.at(0);
    const VY_ULONGLONG b = m_oCameras.at(1);
    ASSERT_NO_FATAL_FAILURE(SelectYesterday());
    WaitIdle();
    const auto searchesReached = [](long long count) {
        return WaitUntil([count] { return VSIM_GetCallCount("FindFileByEvent") >= count; }, 10000);
    };

    // a checked, unchecked and checked again while its first search is held: the second search
    // fills the row, and the first one's failure, coming last, is not told.
    VSIM_Fault slowFailure{"FindFileByEvent", "nvr", 0, VODREL_ERR_TIMEOUT, 1, kHoldMs, 0};
    ASSERT_EQ(VSIM_AddFault(&slowFailure), 1);
    ClearMessages();
    long long searches = VSIM_GetCallCount("FindFileByEvent");
    CheckAndGoOn({a});
    ASSERT_TRUE(searchesReached(searches + 1));
    CheckAndGoOn({});
    CheckAndGoOn({a});
    ASSERT_TRUE(WaitUntil([this, a] { return RowEnd(a) != -1; }, 10000));
    const int filled = RowEnd(a);
    VSIM_ClearFaults();
    WaitIdle();
    EXPECT_EQ(SearchFailureMessages(), 0);
    EXPECT_TRUE(m_pPage->GetSearchFailures().empty());
    EXPECT_EQ(RowEnd(a), filled);

    // b's first search fails while its newest is still held: not told either; the newest answers.
    VSIM_Fault hold{"FindFileByEvent", "nvr", 0, 0, -1, kHoldMs, 0};
    ASSERT_EQ(VSIM_AddFault(&hold), 1);
    searches = VSIM_GetCallCount("FindFileByEvent");
    CheckAndGoOn({a, b});
    const unsigned givenUp = m_pPage->GetSearchThread()->GetSearchId();
    CheckAndGoOn({a});
    CheckAndGoOn({a, b});
    ASSERT_NE(m_pPage->GetSearchThread()->GetSearchId(), givenUp);
    ASSERT_TRUE(searchesReached(searches + 2));
    const QDate day = Form()->widgetCalendar->GetSelectedDate();
    const int start = static_cast<int>(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch());
    const int end = static_cast<int>(QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch());
    // The recorder's answer to the search given up, as the service tells it.
    CSearchRecResultBean notice(start, end, Form()->oRcdType->currentData().toUInt(), 5023);
    notice.m_uSearchId = givenUp;
    std::list<CRecordBean> nothing;
    m_pPage->OnReportEvent(Event(RelayedEvent::kRemoteRecords, CCommonUtil::DevIdOfCameraId(b),
                                 static_cast<long long>(reinterpret_cast<intptr_t>(&nothing)),
                                 CCommonUtil::GroupIdOfCameraId(b),
                                 static_cast<long long>(reinterpret_cast<intptr_t>(&notice))));
    EXPECT_EQ(SearchFailureMessages(), 0);
    EXPECT_TRUE(m_pPage->GetSearchFailures().empty());
    VSIM_ClearFaults();
    EXPECT_TRUE(WaitUntil([this, b] { return RowEnd(b) != -1; }, 10000));
    WaitIdle();
    EXPECT_EQ(SearchFailureMessages(), 0);
}

TEST_F(PlaybackPageTest, ASmartSearchThatFailsNamesTheCameraAndPlaySaysWhy)
{
    const VY_ULONGLONG a = m_oCameras.at(0);
    Rename(a, "Lobby_gq");
    ASSERT_NO_FATAL_FAILURE(SelectYesterday());
    Check({a});
    m_pPage->SetSelPane(0);
    // The search cannot be opened, or fails after its first entry.
    const struct {
        const char* function;
        int after;
    } faults[] = {{"FindFileBySmart", 0}, {"FindNextFileByEventOrSmart", 1}};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.function);
        VSIM_ClearFaults();
        VSIM_Fault fault{f.function, "nvr", 0, VODREL_ERR_TIMEOUT, -1, 0, f.after};
        ASSERT_EQ(VSIM_AddFault(&fault), 1);
        ClearMessages();
        // The smart-search button twice: the area, then the search, and Play with it.
        Bar()->OnBtnSmartSearchClicked();
        WaitIdle();
        m_pPage->GetSmartSearchWidget()->GetAreaData()[0] = true;
        Bar()->OnBtnSmartSearchClicked();
        WaitIdle();
        ASSERT_TRUE(m_pPage->IsSmartMode());
        EXPECT_TRUE(HasMessage(SearchFailedText({QStringLiteral("Lobby_gq")})));
        EXPECT_FALSE(HasMessage(QStringLiteral("No recording in the current window.")));
        std::list<CRecordBean> shown;
        Timeline()->GetCameraRecords(a, shown);
        EXPECT_TRUE(shown.empty()) << "nothing of a search that failed is shown";

        ClearMessages();
        QTest::mouseClick(BarButton("Resume"), Qt::LeftButton);
        WaitIdle();
        EXPECT_TRUE(HasMessage(SearchFailedText({QStringLiteral("Lobby_gq")})));
        EXPECT_FALSE(HasMessage(QStringLiteral("No recording in the current window.")));
        EXPECT_TRUE(PlayingPanes().isEmpty());
    }

    // It answers again: the next smart search fills the row and plays it.
    VSIM_ClearFaults();
    ClearMessages();
    Bar()->OnBtnSmartSearchClicked();
    WaitIdle();
    Bar()->OnBtnSmartSearchClicked();
    WaitIdle();
    std::list<CRecordBean> found;
    ASSERT_EQ(Timeline()->GetCameraRecords(a, found), 0);
    EXPECT_FALSE(found.empty());
    EXPECT_TRUE(WaitPlaying(m_pPage->GetPane(0)));
    EXPECT_EQ(SearchFailureMessages(), 0);
}

TEST_F(PlaybackPageTest, ASlowSmartSearchLeavesThePageFreeAndEndsSafely)
{
    ASSERT_NO_FATAL_FAILURE(MakeShippedPage());
    const VY_ULONGLONG a = m_oCameras.at(0);
    ASSERT_NO_FATAL_FAILURE(SelectYesterday());
    Check({a});
    m_pPage->SetSelPane(0);
    QPushButton* smartButton = BarButton("btnSmartSearch");
    ASSERT_NE(smartButton, nullptr);

    // The search is held by the recorder: the page goes on, shows that it searches, and a second
    // press starts nothing; Play waits for the answer.
    ClearMessages();
    ASSERT_NO_FATAL_FAILURE(StartSmartSearch(true));
    const long long searches = VSIM_GetCallCount("FindFileBySmart");
    EXPECT_TRUE(Bar()->IsSmartSearching());
    EXPECT_FALSE(smartButton->isEnabled());
    EXPECT_EQ(m_pPage->GetPane(0)->GetFrameWidget()->cursor().shape(), Qt::BusyCursor);
    GrabShipped(Bar(), QStringLiteral("playback-smart-searching"));
    QTest::mouseClick(smartButton, Qt::LeftButton);
    DrainEvents();
    EXPECT_EQ(VSIM_GetCallCount("FindFileBySmart"), searches);
    EXPECT_FALSE(HasMessage(QStringLiteral("No recording in the current window.")));
    EXPECT_TRUE(PlayingPanes().isEmpty());

    VSIM_ClearFaults();
    WaitIdle();
    std::list<CRecordBean> found;
    ASSERT_EQ(Timeline()->GetCameraRecords(a, found), 0);
    EXPECT_FALSE(found.empty());
    EXPECT_TRUE(WaitPlaying(m_pPage->GetPane(0))) << "the Play asked for meanwhile";
    EXPECT_TRUE(smartButton->isEnabled());
    EXPECT_NE(m_pPage->GetPane(0)->GetFrameWidget()->cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(PopMessages().isEmpty());

    // Leaving smart search, or the page, while the recorder holds the search: its late answer
    // changes nothing; a page that goes waits for it.
    enum class Leave { SmartMode, Page, Destroyed };
    for (const Leave leave : {Leave::SmartMode, Leave::Page, Leave::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(leave));
        if (!m_pPage->IsSmartMode()) {
            Check({a});
            m_pPage->SetSelPane(0);
        }
        ASSERT_NO_FATAL_FAILURE(StartSmartSearch(true));
        ClearMessages();
        if (leave == Leave::Destroyed) {
            std::thread answer([] { VSIM_ClearFaults(); });
            m_pPage.reset();
            answer.join();
            break;
        }
        if (leave == Leave::SmartMode) {
            Bar()->LeaveSmartSearch();
        } else {
            m_pPage->OnPageClosed();
        }
        VSIM_ClearFaults();
        WaitIdle();
        EXPECT_FALSE(Bar()->IsSmartSearching());
        EXPECT_NE(m_pPage->GetPane(0)->GetFrameWidget()->cursor().shape(), Qt::BusyCursor);
        for (const CRecordBean& record : [&] {
                 std::list<CRecordBean> rows;
                 Timeline()->GetCameraRecords(a, rows);
                 return rows;
             }()) {
            EXPECT_NE(record.m_nRecordType, 32) << "no smart result reached the rows";
        }
        EXPECT_EQ(SearchFailureMessages(), 0);
        EXPECT_FALSE(HasMessage(QStringLiteral("No recording in the current window.")));
    }
}

TEST_F(PlaybackPageTest, ThePageClosedOrItsUserChangedInSmartModeComesBackAsThePlainTimeline)
{
    ASSERT_NO_FATAL_FAILURE(MakeShippedPage());
    const VY_ULONGLONG a = m_oCameras.at(0);
    Rename(a, "Gate_yq");
    ASSERT_EQ(AddOperatorFor("night_guard", "Guard-pass1", {{PlayBackForm::kRightRemotePlay, {a}}}), 0);
    ASSERT_NO_FATAL_FAILURE(SelectYesterday());
    enum class Leave { TabClosed, UserChanged };
    const struct {
        const char* what;
        Leave leave;
        bool held;  // the recorder still holds the smart search when the page is left
    } cases[] = {{"tab closed, search answered", Leave::TabClosed, false},
                 {"tab closed, search held", Leave::TabClosed, true},
                 {"user changed, search answered", Leave::UserChanged, false},
                 {"user changed, search held", Leave::UserChanged, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(LoginAdmin(), 0);
        m_pPage->ResetForUser();
        WaitIdle();
        Check({a});
        m_pPage->SetSelPane(0);
        WaitIdle();
        // The search plays what it found once it has answered.
        ASSERT_NO_FATAL_FAILURE(StartSmartSearch(c.held));
        if (!c.held) {
            WaitIdle();
            ASSERT_TRUE(WaitPlaying(m_pPage->GetPane(0)));
        }

        ClearMessages();
        if (c.leave == Leave::TabClosed) {
            m_pPage->OnPageClosed();
        } else {
            ASSERT_EQ(LoginAs("night_guard", "Guard-pass1"), 0);
            m_pPage->ResetForUser();
        }
        // The held search answers now, unheard.
        VSIM_ClearFaults();
        WaitIdle();

        EXPECT_FALSE(m_pPage->IsSmartMode());
        EXPECT_FALSE(m_pPage->IsSmartAreaShown());
        EXPECT_FALSE(m_pPage->IsPaneMaximized());
        EXPECT_FALSE(m_pPage->GetSmartSearchWidget()->isVisible());
        EXPECT_FALSE(Bar()->IsSmartMode());
        EXPECT_FALSE(Bar()->IsSmartSearching());
        EXPECT_FALSE(BarButton("ExitSmartSearch")->isVisible());
        EXPECT_TRUE(BarButton("CustomTabBtnLeft")->isVisible());
        EXPECT_EQ(Timeline()->height(), 150);
        for (VY_ULONGLONG camera : Timeline()->GetCameras()) {
            EXPECT_EQ(camera, kNone) << "no row";
        }
        EXPECT_TRUE(PlayingPanes().isEmpty());
        EXPECT_TRUE(PopMessages().isEmpty()) << "the dropped search tells nothing";
        if (c.leave == Leave::TabClosed && c.held) {
            GrabShipped(m_pPage.get(), QStringLiteral("playback-reopened-after-smart-mode"));
        }

        // The smart-search button, pressed twice over the plain page, plays nothing.
        const long long before = VSIM_GetCallCount("FindFileBySmart");
        for (int press = 0; press < 2; ++press) {
            QTest::mouseClick(BarButton("btnSmartSearch"), Qt::LeftButton);
            WaitIdle();
            m_pPage->GetSmartSearchWidget()->GetAreaData()[0] = true;
        }
        EXPECT_EQ(VSIM_GetCallCount("FindFileBySmart"), before);
        EXPECT_FALSE(m_pPage->IsSmartMode());
        EXPECT_TRUE(PlayingPanes().isEmpty());
    }
}
