// The alarm video window: alarm sources, the linked cameras it plays and their timed closing;
// offscreen on the real service with a simulated recorder whose channels sit in one group.
#include "api/api_service.h"
#include "gui/alarm/alarm_link_dev_model_ex.h"
#include "gui/alarm/alarm_src_dev_model_ex.h"
#include "gui/alarm/alarm_view_values.h"
#include "gui/alarm/alarm_view_widget.h"
#include "gui/common/event_relay.h"
#include "gui/common/relayed_event.h"
#include "gui/live/split_grid.h"
#include "gui/pane/video_play.h"
#include "gui/ptz/video_ptz.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "support/vym_gui_env.h"
#include "support/vym_picture.h"
#include "support/vym_tool_tip.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A recorder of 41 channels on 127.0.30.1; the first has PTZ.
std::string RecorderSimulation()
{
    // Builds the channel array: each channel has its number, the name "ChN", PTZ only on channel 1
    // and one 176x144 stream at 10 fps. A comma goes only before channels after the first.
    std::string channels;
    for (int i = 1; i <= 41; ++i) {
        channels += (i > 1 ? "," : "") + std::string("{\"number\": ") + std::to_string(i) + ", \"name\": \"Ch" +
                    std::to_string(i) + "\", \"ptz\": " + (i == 1 ? "true" : "false") +
                    ", \"streams\": [{\"w\": 176, \"h\": 144, \"fps\": 10}]}";
    }
    // The raw literal opens the device entry and its channel array; the built channels are
    // appended and "]}]}" closes the array, the device, the device list and the object.
    return R"({"devices": [{"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
        "users": [{"name": "admin", "password": "sim-pass", "admin": true}], "channels": [)" +
           channels + "]}]}";
}

// Sets TZ for one scope and restores it afterwards. Each change is followed by tzset so the C
// runtime rereads the zone.
class ZoneScope
{
public:
    explicit ZoneScope(const char* zone)
    {
        const char* old = std::getenv("TZ");
        // This flag tells an unset TZ apart from an empty one, so the destructor can unset TZ
        // instead of setting it empty.
        m_bHad = old != nullptr;
        // The old value is copied because the pointer from getenv may not stay valid after setenv.
        m_strOld = m_bHad ? old : "";
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_bHad) {
            setenv("TZ", m_strOld.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_bHad = false;
    std::string m_strOld;
};

// Each test starts with a simulated recorder loaded, an admin login, group "Hall" holding the
// recorder, and m_oCameras filled with the ids of its 41 channels in the order the group lists
// them.
class AlarmViewTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A fatal failure in the base setup leaves no usable environment, so the rest of the setup
        // is skipped and that failure is kept.
        if (HasFatalFailure()) {
            return;
        }
        const std::string simulation = RecorderSimulation();
        char error[256] = {};
        // Any failure message the loader writes into error is shown with the assertion.
        ASSERT_EQ(VSIM_LoadConfigText(simulation.c_str(), error, sizeof(error)), 1) << error;
        ASSERT_EQ(LoginAdmin(), 0);
        CGroupBean group;
        group.m_strName = "Hall";
        ASSERT_EQ(Service()->GroupAddElement(group), 0);
        // GroupAddElement fills in the group id on the bean that is passed; the same holds for the
        // device id read after DevAddElement.
        m_nGroupId = group.m_nGroupId;
        CDeviceBean recorder = SimDevice("Recorder", "127.0.30.1");
        ASSERT_EQ(Service()->DevAddElement(recorder, group.m_nGroupId), 0);
        m_nRecorderId = recorder.m_nDevId;
        // Each poll advances the simulation by 100 so that channel discovery keeps moving. The
        // poll succeeds only once at least 41 cameras are listed, and it refills m_oCameras from
        // scratch so repeated polls never duplicate ids. 15000 is the wait limit.
        ASSERT_TRUE(WaitUntil(
            [&] {
                VSIM_Advance(100);
                std::list<CCameraBean> cameras;
                if (Service()->GroupGetCameraList(m_nGroupId, cameras, 0) != 0 || cameras.size() < 41) {
                    return false;
                }
                m_oCameras.clear();
                for (const CCameraBean& camera : cameras) {
                    m_oCameras.push_back(camera.m_ullCameraId);
                }
                return true;
            },
            15000))
            << "the recorder's channels did not reach the group";
    }

    // Links to the first `count` cameras, each for `duration` seconds.
    QList<CLinkLiveViewBean> Links(int count, int duration = 10) const
    {
        QList<CLinkLiveViewBean> links;
        for (int i = 0; i < count; ++i) {
            CLinkLiveViewBean link;
            link.m_nGroupId = m_nGroupId;
            // The device id comes from the camera id, one link per channel; count must not exceed
            // the 41 cameras held in m_oCameras.
            link.m_nDevId = CCommonUtil::DevIdOfCameraId(m_oCameras[static_cast<size_t>(i)]);
            link.m_nLiveWnd = duration;
            links << link;
        }
        return links;
    }

    // Event 9 as the service delivers it on the GUI thread; handled once the relay delivered it.
    static void Raise(AlarmViewWidget& view, int devId, int type, const std::string& utc,
                      QList<CLinkLiveViewBean> links)
    {
        // The event carries the addresses of the trap and the link list as integers, and Update
        // reads them during the call. The source "reported" is replaced by the device name in the
        // row, as a later test checks.
        CAlarmTrapBean trap;
        trap.m_nDevId = devId;
        trap.m_nAlarmType = type;
        trap.m_nAlarmLevel = 2;
        trap.m_strSource = "reported";
        trap.m_strTime = utc;
        CEventBean event(RelayedEvent::kAlarmLiveView, reinterpret_cast<long long>(&trap),
                         reinterpret_cast<long long>(&links), -1, -1);
        view.Update(event);
        // The records live only during the notification.
        trap.m_strTime.assign(40, 'x');
        links.clear();
        // Only the relay's copy: what else is queued for the window (a finished task's completion)
        // stays queued, so the event meets the window as the test left it.
        QCoreApplication::sendPostedEvents(EventRelay::Existing(), QEvent::MetaCall);
    }

    // One closeVideo call acts as one tick of the close timer; a pane with duration 10 closes on
    // the tenth.
    static void Tick(AlarmViewWidget& view, int times)
    {
        for (int i = 0; i < times; ++i) {
            view.closeVideo();
        }
    }

    int m_nGroupId = -1;
    int m_nRecorderId = -1;
    std::vector<unsigned long long> m_oCameras;
};

// Keeps the link order, so the result can be compared with GetPlayedCameras as ordered lists.
QList<unsigned long long> Keys(const QList<CLinkLiveViewBean>& links)
{
    QList<unsigned long long> keys;
    for (const CLinkLiveViewBean& link : links) {
        keys << AlarmViewValues::CameraKey(link.m_nGroupId, link.m_nDevId);
    }
    return keys;
}

}  // namespace

TEST(AlarmViewValues, KeysTimesAndDuePanes)
{
    // The device id and the type are joined in decimal with '#', and 0x40001 is 262145. CameraKey
    // puts the group id in the upper 32 bits and the device id in the lower 32.
    EXPECT_EQ(AlarmViewValues::MakeAlarmKey(12, 0x40001), QStringLiteral("12#262145"));
    EXPECT_EQ(AlarmViewValues::CameraKey(3, 7), (3ULL << 32) | 7ULL);
    {
        const ZoneScope zone("Asia/Kolkata");
        // Kolkata is UTC+5:30, so 20:00 UTC becomes 01:30 the next day; text that does not parse
        // gives an empty string.
        EXPECT_EQ(AlarmViewValues::UtcTextToLocal(QStringLiteral("2026-03-01 20:00:00")),
                  QStringLiteral("2026-03-02 01:30:00"));
        EXPECT_EQ(AlarmViewValues::UtcTextToLocal(QStringLiteral("not a time")), QString());
    }
    {
        // UTC times whose digits fall in the local clock change still have their local time.
        const ZoneScope zone("Europe/Berlin");
        // Berlin moves to UTC+2 at 01:00 UTC on 31 March 2024, so 02:30 UTC is 04:30 local while
        // 00:59:59 UTC is still at +1. Berlin moves back at 01:00 UTC on 27 October, so 00:30 and
        // 01:30 UTC both read 02:30 local.
        const struct {
            const char* utc;
            const char* local;
        } cases[] = {{"2024-03-31 02:30:00", "2024-03-31 04:30:00"},
                     {"2024-03-31 00:59:59", "2024-03-31 01:59:59"},
                     {"2024-10-27 00:30:00", "2024-10-27 02:30:00"},
                     {"2024-10-27 01:30:00", "2024-10-27 02:30:00"}};
        for (const auto& c : cases) {
            EXPECT_EQ(AlarmViewValues::UtcTextToLocal(QString::fromLatin1(c.utc)), QString::fromLatin1(c.local))
                << c.utc;
        }
        // Only the space-separated form parses; a 'T' separator yields an empty string.
        EXPECT_EQ(AlarmViewValues::UtcTextToLocal(QStringLiteral("2024-03-31T02:30:00")), QString());
    }
    // The first value of each entry is its duration. PanesDueAt returns, in list order, the
    // indexes whose duration equals the tick exactly, so tick 11 matches none.
    const QList<LinkedPaneEntry> panes = {{10, 1, 1}, {30, 2, 1}, {10, 3, 1}};
    EXPECT_EQ(AlarmViewValues::PanesDueAt(panes, 10), (QList<int>{0, 2}));
    EXPECT_EQ(AlarmViewValues::PanesDueAt(panes, 30), (QList<int>{1}));
    EXPECT_TRUE(AlarmViewValues::PanesDueAt(panes, 11).isEmpty());
}

TEST_F(AlarmViewTest, WithTheBoxUntickedAnAlarmChangesNothing)
{
    // The argument is the screen number; 5 is the alarm screen, whose panes the PTZ test shows
    // without PTZ.
    AlarmViewWidget view(5);
    QSignalSpy shown(&view, &AlarmViewWidget::showAlarmView);
    // With the box unticked, Update drops the alarm entirely: no signal, no row, no playback, and
    // the window stays hidden.
    view.SetLinkedViewEnabled(false);
    Raise(view, m_nRecorderId, 0x40001, "2026-03-01 08:00:00", Links(2));
    EXPECT_EQ(shown.count(), 0);
    EXPECT_TRUE(view.GetAlarmRows().isEmpty());
    EXPECT_TRUE(view.GetPlayedCameras().isEmpty());
    EXPECT_FALSE(view.isVisible());

    view.SetLinkedViewEnabled(true);
    Raise(view, m_nRecorderId, 0x40001, "2026-03-01 08:00:00", Links(2));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(view.GetAlarmRows().size(), 1);
    // Played cameras follow the link order.
    EXPECT_EQ(view.GetPlayedCameras(), Keys(Links(2)));
}

TEST_F(AlarmViewTest, AlarmsOfOneDeviceAndTypeShareARow)
{
    // Both alarms share the device and the type, so they merge into one row. The count becomes 2,
    // and the row keeps the first alarm's time converted to local: 08:00 UTC + 5:30 = 13:30.
    const ZoneScope zone("Asia/Kolkata");
    AlarmViewWidget view(5);
    Raise(view, m_nRecorderId, 0x40001, "2026-03-01 08:00:00", Links(1));
    Raise(view, m_nRecorderId, 0x40001, "2026-03-01 08:05:00", Links(3));
    ASSERT_EQ(view.GetAlarmRows().size(), 1);
    const AlarmSrcDevRow& row = view.GetAlarmRows()[0];
    EXPECT_EQ(row.count, 2);
    EXPECT_EQ(row.alarm.m_strTime, "2026-03-01 13:30:00") << "the first alarm's time, in local time";
    CDeviceBean recorder;
    ASSERT_EQ(Service()->DevGetElement(m_nRecorderId, recorder), 0);
    // The source shown is the device name from the service, not the trap's text.
    EXPECT_EQ(row.alarm.m_strSource, recorder.m_strName);
    const AlarmSrcDevModelEx* model = view.GetAlarmModel();
    ASSERT_EQ(model->rowCount(), 1);
    // Column 3 holds the count and column 0 the local time.
    EXPECT_EQ(model->index(0, 3).data().toInt(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("2026-03-01 13:30:00"));
    // The narrow source and type columns elide their texts: the tool tips give them whole, as typed.
    for (const int column : {1, 2}) {
        SCOPED_TRACE(column);
        const QString shown = model->index(0, column).data().toString();
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(ShownToolTip(model->index(0, column).data(Qt::ToolTipRole).toString()), shown);
    }
    // The row keeps the newest alarm's cameras: a click replays them.
    view.reflashWindow(model->index(0, 0));
    // The second alarm replaced the row's stored link list with three cameras, and a click on the
    // row plays that list.
    EXPECT_EQ(view.GetPlayedCameras(), Keys(Links(3)));
}

TEST_F(AlarmViewTest, AnEleventhSourceDropsTheEarliestRowWithItsLinks)
{
    AlarmViewWidget view(5);
    // Ten rows fill the list, with times 08:00:11 to 08:00:20 for types 1 to 10.
    for (int type = 1; type <= 10; ++type) {
        Raise(view, m_nRecorderId, type, "2026-03-01 08:00:" + std::to_string(10 + type), Links(1));
    }
    ASSERT_EQ(view.GetAlarmRows().size(), 10);
    // Later than the others: the earliest (type 1) goes with its link list.
    Raise(view, m_nRecorderId, 11, "2026-03-01 09:00:00", Links(1));
    EXPECT_EQ(view.GetAlarmRows().size(), 10);
    EXPECT_FALSE(view.GetLinkLists().contains(AlarmViewValues::MakeAlarmKey(m_nRecorderId, 1)));
    EXPECT_TRUE(view.GetLinkLists().contains(AlarmViewValues::MakeAlarmKey(m_nRecorderId, 11)));
    // An earliest newcomer goes at once and no row stays selected.
    Raise(view, m_nRecorderId, 12, "2026-03-01 07:00:00", Links(1));
    EXPECT_EQ(view.GetAlarmRows().size(), 10);
    EXPECT_FALSE(view.GetLinkLists().contains(AlarmViewValues::MakeAlarmKey(m_nRecorderId, 12)));
    auto* table = view.findChild<QTableView*>(QStringLiteral("srcDevTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->selectionModel()->hasSelection());
    // Device clocks ahead of the computer: rows still go, the list stays at ten.
    for (int type = 20; type < 25; ++type) {
        // Eviction goes by the alarm times, not by the computer clock: each of the five alarms
        // dated 2099 evicts one row.
        Raise(view, m_nRecorderId, type, "2099-01-01 00:00:" + std::to_string(10 + type), Links(1));
    }
    EXPECT_EQ(view.GetAlarmRows().size(), 10);
}

TEST_F(AlarmViewTest, TheSameCamerasWithNoPaneClosedKeepPlayingAndCountAgain)
{
    // Four ticks pass before the second alarm with the same two cameras. That alarm leaves the
    // link model unreset, puts the tick back to 0 and keeps the timer running.
    AlarmViewWidget view(5);
    Raise(view, m_nRecorderId, 1, "2026-03-01 08:00:00", Links(2));
    Tick(view, 4);
    EXPECT_EQ(view.GetCloseTick(), 4);
    QSignalSpy resets(view.GetLinkModel(), &QAbstractItemModel::modelReset);
    Raise(view, m_nRecorderId, 2, "2026-03-01 08:00:05", Links(2));
    EXPECT_EQ(resets.count(), 0) << "no restart";
    EXPECT_EQ(view.GetCloseTick(), 0);
    EXPECT_TRUE(view.GetCloseTimer()->isActive());

    // A pane closed meanwhile makes the same cameras play again.
    view.OnCloseWnd(1);
    // After one pane was closed, the same two cameras reset the link model and the closed count
    // starts again from 0.
    Raise(view, m_nRecorderId, 3, "2026-03-01 08:00:09", Links(2));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(view.GetClosedCount(), 0);
}

TEST_F(AlarmViewTest, PanesCloseWhenTheirTimeIsUpAndPauseHoldsTheCount)
{
    AlarmViewWidget view(5);
    // With durations 10 and 30, the longest sets when every pane is done. The 10-second pane
    // closes at tick 10, and the tick stands at 15 when the box is ticked.
    QList<CLinkLiveViewBean> links = Links(2);
    links[0].m_nLiveWnd = 10;
    links[1].m_nLiveWnd = 30;
    Raise(view, m_nRecorderId, 1, "2026-03-01 08:00:00", links);
    EXPECT_EQ(view.GetLongestDuration(), 30);
    Tick(view, 10);
    EXPECT_EQ(view.GetClosedCount(), 1);
    Tick(view, 5);
    // Paused at 15: ticks count nothing.
    view.findChild<QCheckBox*>(QStringLiteral("ckRefresh"))->setChecked(true);
    EXPECT_FALSE(view.GetCloseTimer()->isActive());
    Tick(view, 40);
    EXPECT_EQ(view.GetCloseTick(), 15);
    EXPECT_EQ(view.GetClosedCount(), 1);
    view.findChild<QCheckBox*>(QStringLiteral("ckRefresh"))->setChecked(false);
    EXPECT_TRUE(view.GetCloseTimer()->isActive());
    // The count resumes at 15, so 14 ticks reach 29 with one pane closed. Tick 30 closes the
    // second pane; with all panes closed, the tick goes back to 0 and the timer stops.
    Tick(view, 14);
    EXPECT_EQ(view.GetClosedCount(), 1);
    Tick(view, 1);
    EXPECT_EQ(view.GetClosedCount(), 2);
    EXPECT_EQ(view.GetCloseTick(), 0);
    EXPECT_FALSE(view.GetCloseTimer()->isActive());
}

TEST_F(AlarmViewTest, TheLayoutFollowsTheCameraCountUnlessLocked)
{
    AlarmViewWidget view(5);
    // Forty cameras pick mode 17, and the link model lists all forty.
    Raise(view, m_nRecorderId, 1, "2026-03-01 08:00:00", Links(40));
    EXPECT_EQ(view.GetSplitGrid()->GetSplitMode(), 17) << "8 x 8";
    EXPECT_EQ(view.GetPlayedCount(), 40);
    EXPECT_EQ(view.GetLinkModel()->rowCount(), 40);

    // Three cameras shrink the layout to mode 2, which has four panes.
    Raise(view, m_nRecorderId, 2, "2026-03-01 08:00:01", Links(3));
    EXPECT_EQ(view.GetSplitGrid()->GetSplitMode(), 2) << "2 x 2";
    view.findChild<QCheckBox*>(QStringLiteral("lockWindow"))->setChecked(true);
    // The ticked lockWindow box keeps mode 2 with four panes, although five cameras are linked.
    Raise(view, m_nRecorderId, 3, "2026-03-01 08:00:02", Links(5));
    EXPECT_EQ(view.GetSplitGrid()->GetSplitMode(), 2) << "locked";
    EXPECT_EQ(view.GetSplitGrid()->GetPaneCount(), 4);
}

TEST_F(AlarmViewTest, CamerasTheServiceWouldSkipTakeNoPane)
{
    AlarmViewWidget view(5);
    // The stranger goes in at position 1 with 60 seconds, and the second real camera, now at
    // position 2, gets 30.
    QList<CLinkLiveViewBean> links = Links(3);
    CLinkLiveViewBean stranger;  // in no group
    stranger.m_nGroupId = m_nGroupId + 100;
    stranger.m_nDevId = 9999;
    stranger.m_nLiveWnd = 60;
    links.insert(1, stranger);
    links[2].m_nLiveWnd = 30;
    Raise(view, m_nRecorderId, 1, "2026-03-01 08:00:00", links);
    QList<CLinkLiveViewBean> kept = links;
    kept.removeAt(1);
    // The stranger gets no pane and its 60 seconds do not count, so the longest duration is 30.
    // The three real cameras fill panes 0 to 2 in order.
    EXPECT_EQ(view.GetPlayedCameras(), Keys(kept));
    ASSERT_EQ(view.GetLinkedPanes().size(), 3);
    EXPECT_EQ(view.GetLinkedPanes()[1].duration, 30) << "pane 1 is the second camera played";
    EXPECT_EQ(view.GetLinkModel()->rowCount(), 3);
    EXPECT_EQ(view.GetLongestDuration(), 30);
    EXPECT_EQ(view.GetSplitGrid()->GetSplitMode(), 2);
}

TEST_F(AlarmViewTest, APlayRefusedDuringACloseAllRunsAfterIt)
{
    AlarmViewWidget view(5);
    // The close-all runs in the background, and the view stays busy until it ends.
    view.OnCloseAllInThread();
    ASSERT_TRUE(view.IsBusy());
    Raise(view, m_nRecorderId, 1, "2026-03-01 08:00:00", Links(2));
    // An alarm during a close-all is kept as a waiting play instead of being dropped, and it
    // starts once the close-all finishes.
    EXPECT_TRUE(view.HasWaitingPlay());
    ASSERT_TRUE(WaitUntil([&] { return !view.HasWaitingPlay(); }, 10000));
    EXPECT_EQ(view.GetPlayedCameras(), Keys(Links(2)));
    // The close-all that ended first leaves the newer play's timing alone: nothing closed yet, and its
    // live-view time still closes both panes.
    EXPECT_EQ(view.GetPlayedCount(), 2);
    EXPECT_EQ(view.GetClosedCount(), 0);
    EXPECT_TRUE(view.GetCloseTimer()->isActive());
    // The default duration of 10 closes both panes on the tenth tick, and the timer then stops.
    Tick(view, 10);
    EXPECT_EQ(view.GetClosedCount(), 2);
    EXPECT_FALSE(view.GetCloseTimer()->isActive());
}

TEST_F(AlarmViewTest, PaneZeroStartsSelectedAndTheWindowIsDrawnWhole)
{
    // Pane 0 carries the selected border from the start, and SetSelPane moves that border.
    UseShippedLook();
    AlarmViewWidget view(5);
    EXPECT_EQ(view.GetPane(0)->GetBorder(), VideoPlay::Border::Selected);
    EXPECT_EQ(view.GetPane(1)->GetBorder(), VideoPlay::Border::Normal);
    view.SetSelPane(1);
    EXPECT_EQ(view.GetPane(0)->GetBorder(), VideoPlay::Border::Normal);
    view.SetSelPane(0);
    Raise(view, m_nRecorderId, 1, "2026-03-01 08:00:00", Links(3));
    view.show();
    QCoreApplication::processEvents();
    // A grab in one colour would mean the window was not drawn.
    EXPECT_FALSE(OneColour(GrabShipped(&view, QStringLiteral("alarm-view"))));
    // closeWdtSlot hides the window and forgets the played cameras.
    view.closeWdtSlot();
    EXPECT_FALSE(view.isVisible());
    EXPECT_TRUE(view.GetPlayedCameras().isEmpty()) << "the next alarm replays";
}

TEST_F(AlarmViewTest, ThePtzPanelFollowsAPaneOnlyForAUserWithRight101ForItsCamera)
{
    // The channel with PTZ. A camera reads as PTZ until its login has asked the recorder, so the
    // choice waits for every channel's login.
    std::vector<unsigned long long> withPtz;
    // Each camera's device must be online before its PTZ capability is read, because a camera
    // reads as PTZ until its login has asked the recorder.
    for (const unsigned long long id : m_oCameras) {
        ASSERT_TRUE(DeviceOnline(CCommonUtil::DevIdOfCameraId(id)));
        if (Service()->DevGetPtzCap(CCommonUtil::DevIdOfCameraId(id)) != 0) {
            withPtz.push_back(id);
        }
    }
    ASSERT_EQ(withPtz.size(), 1u) << "only the first channel has PTZ";
    const unsigned long long camera = withPtz.front();
    CLinkLiveViewBean link;
    link.m_nGroupId = m_nGroupId;
    link.m_nDevId = CCommonUtil::DevIdOfCameraId(camera);
    link.m_nLiveWnd = 10;
    // viewer holds right 100 only; steerer also holds right 101 for the PTZ camera.
    ASSERT_EQ(AddUser("viewer", "pw-viewer", 2, {100}), 0);
    ASSERT_EQ(AddOperatorFor("steerer", "pw-steerer", {{100, {}}, {101, {camera}}}), 0);
    ASSERT_EQ(LoginAdmin(), 0);

    // The alarm screen's panes are restricted and offer no PTZ; on another screen the same page shows
    // the rule of the right.
    const struct {
        int screen;
        bool withRight;  // whether the panel follows a user with right 101 for the camera
    } screens[] = {{5, false}, {2, true}};
    // Screen 5's pane reports no PTZ capability even for admin, while screen 2's does; withRight
    // records which is expected.
    for (const auto& on : screens) {
        SCOPED_TRACE(on.screen);
        ASSERT_EQ(LoginAdmin(), 0);
        AlarmViewWidget view(on.screen);
        view.resize(1000, 700);
        view.show();
        Raise(view, m_nRecorderId, 0x40001, "2026-03-01 08:00:00", {link});
        VideoPlay* pane = view.GetPane(0);
        // Each poll advances the simulation by 10 and refreshes the pane until it plays live,
        // within 10000.
        ASSERT_TRUE(WaitUntil(
            [&] {
                VSIM_Advance(10);
                pane->RefreshPlayStatus();
                return pane->GetLastPlayState() == VideoPlay::kStateLive;
            },
            10000));
        ASSERT_EQ(pane->GetCameraId(), camera);
        EXPECT_EQ(pane->GetPtzCap() != 0, on.withRight);

        const struct {
            const char* user;
            std::string password;
            bool right;
        } cases[] = {{"steerer", "pw-steerer", true},
                     {"viewer", "pw-viewer", false},
                     {"admin", AdminPassword(), true},
                     {"steerer", "pw-steerer", true}};
        // The panel follows only when the screen allows PTZ and the logged-in user holds right 101
        // for the camera. steerer comes again after viewer and admin, so switching back restores
        // the panel.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.user);
            ASSERT_EQ(LoginAs(c.user, c.password), 0);
            const bool follows = on.withRight && c.right;
            // The panel is hidden first, so its visibility afterwards comes only from this
            // OnShowPtz call.
            view.GetPtz()->hide();
            view.OnShowPtz(0);
            EXPECT_EQ(view.GetPtz()->isVisible(), follows);
            if (follows) {
                EXPECT_EQ(view.GetPtz()->GetPaneIndex(), 0);
                EXPECT_EQ(view.GetPtz()->GetCameraId(), camera);
                // The panel is tied to pane 0, to its camera and to that pane's play window.
                EXPECT_EQ(view.GetPtz()->GetWindow(), pane->GetPlayWnd());
            }
            // A click on the pane keeps it so.
            view.SetSelPane(0);
            EXPECT_EQ(view.GetPtz()->isVisible(), follows);
        }
        view.closeWdtSlot();
    }
}

TEST_F(AlarmViewTest, FullScreenEscapeAndTheRecordsButton)
{
    AlarmViewWidget view(5);
    view.show();
    auto* full = view.findChild<QPushButton*>(QStringLiteral("btnFullScreen"));
    auto* restore = view.findChild<QPushButton*>(QStringLiteral("btnRestoreScreen"));
    ASSERT_TRUE(full != nullptr && restore != nullptr);
    // Escape outside full screen does nothing.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.IsFullScreen());
    // Full screen shows the restore button, and Escape leaves full screen and shows the
    // full-screen button again.
    QTest::mouseClick(full, Qt::LeftButton);
    EXPECT_TRUE(view.IsFullScreen());
    EXPECT_TRUE(view.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(restore->isVisible());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.IsFullScreen());
    EXPECT_FALSE(view.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(full->isVisible());

    QSignalSpy records(&view, &AlarmViewWidget::showAlarmRecordSig);
    // The records button emits showAlarmRecordSig once and hides the window.
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("btnRecords")), Qt::LeftButton);
    EXPECT_EQ(records.count(), 1);
    EXPECT_FALSE(view.isVisible());
}

TEST_F(AlarmViewTest, AStartFailureReachesItsPaneOnly)
{
    AlarmViewWidget view(5);
    VideoPlay* target = view.GetPane(2);
    // The status names pane 2's play window, the first camera and status 2004.
    CMultiPlayStatusBean status(target->GetPlayWnd(), m_oCameras[0], 2004);
    // From a play-task thread, as the service reports it.
    std::thread reporter([&] {
        CEventBean event(RelayedEvent::kMultiPlayStatus, -1, reinterpret_cast<long long>(&status), -1, -1);
        view.Update(event);
        // Clearing the status after Update shows the widget kept its own copy.
        status.m_uStatus = 0;  // gone after the notification
    });
    reporter.join();
    ASSERT_TRUE(WaitUntil([&] { return !target->GetErrorText().isEmpty(); }));
    CCameraBean camera;
    ASSERT_EQ(Service()->GroupGetCamera(m_oCameras[0], camera), 0);
    const QString shown = target->GetErrorText();
    // The error text starts with the camera's name and a colon.
    EXPECT_TRUE(shown.startsWith(QString::fromStdString(camera.m_strName) + QLatin1Char(':'))) << shown.toStdString();
    // Collects the panes showing an error text and compares them with the expected list in order.
    const auto othersClear = [&view](QList<int> failed) {
        QList<int> showing;
        for (int pane = 0; pane < AlarmViewWidget::kPaneCount; ++pane) {
            if (!view.GetPane(pane)->GetErrorText().isEmpty()) {
                showing << pane;
            }
        }
        return showing == failed;
    };
    EXPECT_TRUE(othersClear({2}));
    // Player reports of pane 3 leave pane 2's failure as it is, and pane 3 clear.
    for (const int type : {6, 26}) {
        CEventBean event(type, reinterpret_cast<long long>(view.GetPane(3)->GetPlayWnd()), 1, -1, -1);
        view.Update(event);
    }
    // A failure of pane 3's own reaches pane 3 alone; delivered after the reports, it shows they were handled.
    CMultiPlayStatusBean other(view.GetPane(3)->GetPlayWnd(), m_oCameras[1], 2004);
    view.Update(CEventBean(RelayedEvent::kMultiPlayStatus, -1, reinterpret_cast<long long>(&other), -1, -1));
    ASSERT_TRUE(WaitUntil([&] { return !view.GetPane(3)->GetErrorText().isEmpty(); }));
    EXPECT_EQ(target->GetErrorText(), shown);
    EXPECT_TRUE(othersClear({2, 3}));
    CCameraBean second;
    ASSERT_EQ(Service()->GroupGetCamera(m_oCameras[1], second), 0);
    EXPECT_TRUE(
        view.GetPane(3)->GetErrorText().startsWith(QString::fromStdString(second.m_strName) + QLatin1Char(':')));
}
