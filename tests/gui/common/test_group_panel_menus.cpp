// The camera tree panel's menus: what each mode offers, stream captions, the names a group may not
// take and where a time sync goes; then the menus, buttons and double clicks of a panel over the
// real service.

#include "api/api_service.h"
#include "gui/common/group_info.h"
#include "gui/common/group_panel_logic.h"
#include "gui/common/pop_info.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "test_group_panel_env.h"
#include "vodrel_sim.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using Logic = GroupPanelLogic;

// Modes 1 and 2 give group button 100 and camera button 101, and mode 3 gives only camera button
// 102. Modes 0 and 4 and the out-of-range -1 give empty lists rather than failing.
TEST(GroupPanelLogicTest, ButtonsByMode)
{
    const struct {
        int mode;
        QList<int> group;
        QList<int> camera;
    } cases[] = {
        {0, {}, {}}, {1, {100}, {101}}, {2, {100}, {101}}, {3, {}, {102}}, {4, {}, {}}, {-1, {}, {}},
    };
    for (const auto& c : cases) {
        QList<int> group;
        for (const Logic::Button& button : Logic::GroupButtons(c.mode)) {
            group.append(button.id);
        }
        QList<int> camera;
        for (const Logic::Button& button : Logic::CameraButtons(c.mode)) {
            camera.append(button.id);
        }
        EXPECT_EQ(group, c.group) << c.mode;
        EXPECT_EQ(camera, c.camera) << c.mode;
    }
    // The first camera button of mode 1 and of mode 3 each carries a normal image and a hover
    // image.
    const Logic::Button menu = Logic::CameraButtons(1).first();
    EXPECT_EQ(menu.image, QStringLiteral(":/png/menu.png"));
    EXPECT_EQ(menu.hover, QStringLiteral(":/png/menu-2.png"));
    const Logic::Button download = Logic::CameraButtons(3).first();
    EXPECT_EQ(download.image, QStringLiteral(":/png/file_down.png"));
    EXPECT_EQ(download.hover, QStringLiteral(":/png/file_down-2.png"));
}

TEST(GroupPanelLogicTest, CameraIconsAndCloudTypes)
{
    const struct {
        int state;
        const char* icon;
    } icons[] = {{0, ":/png/camera_online.png"},
                 {2014, ":/png/camera_online.png"},
                 {5, ":/png/camera_offline.png"},
                 {-1, ":/png/camera_offline.png"}};
    for (const auto& c : icons) {
        // States 0 and 2014 both give the online icon; 5 and -1 fall back to the offline one.
        EXPECT_EQ(Logic::CameraIcon(c.state), QLatin1String(c.icon)) << c.state;
    }
    // 96 to 99 and 113 are accepted, while the neighbours 95, 100 and 112 are rejected, marking
    // the edges of the accepted values.
    for (int type : {96, 97, 98, 99, 113}) {
        EXPECT_TRUE(Logic::IsCloudType(type)) << type;
    }
    for (int type : {0, 48, 49, 95, 100, 112}) {
        EXPECT_FALSE(Logic::IsCloudType(type)) << type;
    }
}

TEST(GroupPanelLogicTest, MenusByModeGroupAndState)
{
    using E = Logic::Entry;
    const struct {
        int mode;
        int group;
        QList<E> entries;
    } groups[] = {
        {1, 3, {Logic::kEntryGroupTimeSync, Logic::kEntrySequence, Logic::kEntryRenameGroup}},
        {1, 0, {Logic::kEntryGroupTimeSync, Logic::kEntrySequence}},  // the default group keeps its name
        {2, 3, {Logic::kEntrySequenceSingleWindow, Logic::kEntrySequenceMultipleWindow}},
        {0, 3, {}},
        {3, 3, {}},
    };
    for (const auto& c : groups) {
        EXPECT_EQ(Logic::GroupMenu(c.mode, c.group), c.entries) << c.mode << "/" << c.group;
    }
    // State 5 drops the camera time sync entry but keeps Configuration and Rename. Mode 2 ends
    // with Playback, and mode 0 offers only the stream entries.
    const struct {
        int mode;
        int state;
        QList<E> entries;
    } cameras[] = {
        {1,
         0,
         {Logic::kEntryStreams, Logic::kEntrySeparator, Logic::kEntryCameraTimeSync, Logic::kEntryConfiguration,
          Logic::kEntrySeparator, Logic::kEntryRenameCamera}},
        {1,
         2014,
         {Logic::kEntryStreams, Logic::kEntrySeparator, Logic::kEntryCameraTimeSync, Logic::kEntryConfiguration,
          Logic::kEntrySeparator, Logic::kEntryRenameCamera}},
        {1,
         5,
         {Logic::kEntryStreams, Logic::kEntrySeparator, Logic::kEntryConfiguration, Logic::kEntrySeparator,
          Logic::kEntryRenameCamera}},
        {2, 0, {Logic::kEntryStreams, Logic::kEntrySeparator, Logic::kEntryPlayback}},
        {0, 0, {Logic::kEntryStreams}},
    };
    for (const auto& c : cameras) {
        EXPECT_EQ(Logic::CameraMenu(c.mode, c.state), c.entries) << c.mode << "/" << c.state;
    }
}

// A caption is the stream's position name with the codec name in parentheses. An unknown or unread
// format leaves the parentheses empty, and a stream index outside 0 to 2 gives an empty string.
TEST(GroupPanelLogicTest, StreamCaptions)
{
    const struct {
        int stream;
        int format;
        const char* text;
    } cases[] = {
        {0, 6, "Main Stream(H.264)"},
        {1, 7, "Sub Stream(Auto)"},
        {2, 13, "Third Stream(H.265)"},
        {0, 10, "Main Stream(MPEG4 Sub Stream)"},
        {1, 11, "Sub Stream(H.264 Sub Stream)"},
        {0, 5, "Main Stream(H.263+)"},
        {0, 14, "Main Stream()"},  // unknown code
        {1, -1, "Sub Stream()"},   // not read
        {3, 6, ""},                // no fourth entry
        {-1, 6, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Logic::StreamText(c.stream, c.format), QString::fromLatin1(c.text)) << c.stream << "/" << c.format;
    }
    // Codes 0 to 9 follow this table, 12 is JPEG, and -2 gives an empty name.
    const char* const names[] = {"MPEG1",  "MPEG2", "MPEG4", "MJPEG",    "H.263",
                                 "H.263+", "H.264", "Auto",  "MPEG4-DS", "MPEG2-DS"};
    for (int code = 0; code < 10; ++code) {
        EXPECT_EQ(Logic::CodecName(code), QLatin1String(names[code])) << code;
    }
    EXPECT_EQ(Logic::CodecName(12), QStringLiteral("JPEG"));
    EXPECT_TRUE(Logic::CodecName(-2).isEmpty());
}

TEST(GroupPanelLogicTest, DefaultGroupNameInAnyCaseAndTheDeviceATimeSyncGoesTo)
{
    // Case is ignored, but the whole string must match, so a trailing space or a partial name is
    // not refused.
    for (const char* name : {"Default Group", "default group", "DEFAULT GROUP", "dEfAuLt GrOuP"}) {
        EXPECT_TRUE(Logic::IsDefaultGroupName(QString::fromLatin1(name))) << name;
    }
    for (const char* name : {"Default Group ", "Default", "Front"}) {
        EXPECT_FALSE(Logic::IsDefaultGroupName(QString::fromLatin1(name))) << name;
    }
    // A channel with a parent gives the parent's id (12 with parent 10 gives 10). A device whose
    // parent is -1 gives its own id (20 gives 20).
    CDeviceBean channel;
    channel.m_nDevId = 12;
    channel.m_nParentId = 10;
    EXPECT_EQ(Logic::SyncDeviceId(channel), 10);
    CDeviceBean camera;
    camera.m_nDevId = 20;
    camera.m_nParentId = -1;
    EXPECT_EQ(Logic::SyncDeviceId(camera), 20);
}

namespace {

// Answers the name dialog with a new name.
void Rename(QWidget* dialog, const QString& name)
{
    // The edit is found by its object name. Several buttons share the name btnPublic, so OK is
    // chosen by its text.
    VyEdit* field = dialog->findChild<VyEdit*>(QStringLiteral("oGroupInfoAddEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(name);
    for (QPushButton* button : dialog->findChildren<QPushButton*>(QStringLiteral("btnPublic"))) {
        if (button->text() == QLatin1String("OK")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no OK button";
}

}  // namespace

TEST_F(GroupPanelTest, StreamEntriesComeFromTheDeviceOnceUntilTheTreeIsRebuilt)
{
    // The lobby camera's simulated channel has an H.264 stream and an MJPEG stream, so the first
    // two menu entries are their captions.
    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    const QVariant lobby(Camera(m_nFront, m_nLobby));
    const QStringList streams{QStringLiteral("Main Stream(H.264)"), QStringLiteral("Sub Stream(MJPEG)")};
    QStringList seen;
    PressButton(*panel, lobby, GroupPanelLogic::kCameraMenuButton,
                [&](QMenu*, const QStringList& entries) { seen = entries.mid(0, 2); });
    EXPECT_EQ(seen, streams);
    EXPECT_EQ(Node(*panel, lobby)->GetBean().m_oCaptions, streams);

    // Asked once: later menus show the node's captions as they are.
    Node(*panel, lobby)->GetBean().m_oCaptions = QStringList{QStringLiteral("Main Stream(kept)")};
    QStringList again;
    PressButton(*panel, lobby, GroupPanelLogic::kCameraMenuButton,
                [&](QMenu*, const QStringList& entries) { again = entries; });
    EXPECT_EQ(again.mid(0, 2), (QStringList{QStringLiteral("Main Stream(kept)"), QStringLiteral("-")}));

    // After a rebuild the device is asked again.
    ASSERT_EQ(panel->RefreshTree(false), 0);
    // The rebuild creates fresh nodes, whose captions start empty.
    EXPECT_TRUE(Node(*panel, lobby)->GetBean().m_oCaptions.isEmpty());
    PressButton(*panel, lobby, GroupPanelLogic::kCameraMenuButton,
                [&](QMenu*, const QStringList& entries) { seen = entries.mid(0, 2); });
    EXPECT_EQ(seen, streams);
}

TEST_F(GroupPanelTest, EntriesAndSignalsOfEachMode)
{
    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    const QVariant lobby(Camera(m_nFront, m_nLobby));
    const QVariant dark(Camera(m_nBack, m_oChannels[3]));
    QStringList entries;
    const auto record = [&entries](QMenu*, const QStringList& shown) { entries = shown; };

    // Front is an ordinary group, so it offers Rename, while group 0 does not.
    PressButton(*panel, QVariant(m_nFront), GroupPanelLogic::kGroupMenuButton, record);
    EXPECT_EQ(entries, (QStringList{"Time Sync", "Sequence Display", "Rename"}));
    PressButton(*panel, QVariant(0), GroupPanelLogic::kGroupMenuButton, record);
    EXPECT_EQ(entries, (QStringList{"Time Sync", "Sequence Display"}));
    PressButton(*panel, lobby, GroupPanelLogic::kCameraMenuButton, record);
    // mid(2) skips the two stream captions.
    EXPECT_EQ(entries.mid(2), (QStringList{"-", "Time Sync", "Configuration", "-", "Rename"}));
    PressButton(*panel, dark, GroupPanelLogic::kCameraMenuButton, record);
    EXPECT_EQ(entries, (QStringList{"-", "Configuration", "-", "Rename"}));  // no streams known offline

    // Each entry's signal, with the pressed node's value.
    QSignalSpy sequence(panel.get(), &GroupPanel::play_groupseq);
    QSignalSpy stream(panel.get(), &GroupPanel::play_stream);
    QSignalSpy single(panel.get(), &GroupPanel::play_groupseq_wall_pane);
    QSignalSpy multiple(panel.get(), &GroupPanel::play_groupseq_Mul_wall_pane);
    QSignalSpy playback(panel.get(), &GroupPanel::play_back);
    QSignalSpy selected(panel.get(), &GroupPanel::sel_camera);
    // Each Trigger runs inside the menu callback, so the signal has already been emitted when
    // PressButton returns.
    PressButton(*panel, QVariant(m_nFront), GroupPanelLogic::kGroupMenuButton,
                [](QMenu* menu, const QStringList&) { Trigger(menu, QStringLiteral("Sequence Display")); });
    ASSERT_EQ(sequence.count(), 1);
    EXPECT_EQ(sequence[0][0].toInt(), m_nFront);
    PressButton(*panel, lobby, GroupPanelLogic::kCameraMenuButton,
                [](QMenu* menu, const QStringList&) { Trigger(menu, QStringLiteral("Sub Stream(MJPEG)")); });
    ASSERT_EQ(stream.count(), 1);
    EXPECT_EQ(stream[0][0].toULongLong(), lobby.toULongLong());
    // The MJPEG entry is the second stream, so play_stream carries index 1.
    EXPECT_EQ(stream[0][1].toInt(), 1);

    // The same panel is re-initialised in wall mode, and its rebuilt tree must be expanded again.
    ASSERT_EQ(panel->InitPanel(false, GroupPanelLogic::kModeWall, nullptr), 0);
    panel->GetTreeView()->expandAll();
    PressButton(*panel, QVariant(m_nBack), GroupPanelLogic::kGroupMenuButton,
                [&](QMenu* menu, const QStringList& shown) {
                    entries = shown;
                    Trigger(menu, QStringLiteral("Sequence Display in Single Window"));
                });
    EXPECT_EQ(entries, (QStringList{"Sequence Display in Single Window", "Sequence Display in Multiple Window"}));
    PressButton(*panel, QVariant(m_nBack), GroupPanelLogic::kGroupMenuButton, [](QMenu* menu, const QStringList&) {
        Trigger(menu, QStringLiteral("Sequence Display in Multiple Window"));
    });
    PressButton(*panel, lobby, GroupPanelLogic::kCameraMenuButton, [&](QMenu* menu, const QStringList& shown) {
        entries = shown;
        Trigger(menu, QStringLiteral("Playback"));
    });
    // The camera menu was rebuilt with the tree, so its first two entries are again the stream
    // captions.
    EXPECT_EQ(entries.mid(2), (QStringList{"-", "Playback"}));
    ASSERT_EQ(single.count(), 1);
    EXPECT_EQ(single[0][0].toInt(), m_nBack);
    ASSERT_EQ(multiple.count(), 1);
    ASSERT_EQ(playback.count(), 1);
    EXPECT_EQ(playback[0][0].toULongLong(), lobby.toULongLong());

    // A press off the buttons selects: the camera's id, -1 for a group.
    PressButton(*panel, lobby, 0);
    PressButton(*panel, QVariant(m_nBack), 0);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected[0][0].toULongLong(), lobby.toULongLong());
    // -1 arrives converted to the unsigned id type.
    EXPECT_EQ(selected[1][0].toULongLong(), static_cast<VY_ULONGLONG>(-1));
}

TEST_F(GroupPanelTest, ConfigurationAndTimeSyncAreAskedForTheDeviceTheActionGoesTo)
{
    // Granted on the camera's channel device only, the way the rights page stores device ids.
    LoginOperator({700, 701}, {m_nLobby, m_nRecorder});
    // The panel is created after the operator login, so its menus reflect the operator's rights.
    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    const struct {
        QVariant camera;
        bool allowed;
    } cases[] = {
        {QVariant(Camera(m_nFront, m_nLobby)), true},
        {QVariant(Camera(m_nBack, m_nLobby)), true},
        {QVariant(Camera(m_nFront, m_oChannels[0])), false},  // its recorder is granted, the channel not
    };
    for (const auto& c : cases) {
        QStringList entries;
        PressButton(*panel, c.camera, GroupPanelLogic::kCameraMenuButton,
                    [&entries](QMenu*, const QStringList& shown) { entries = shown; });
        // A disabled entry is listed with " [off]" appended, as PressButton reports it.
        const QString off = c.allowed ? QString() : QStringLiteral(" [off]");
        EXPECT_TRUE(entries.contains(QStringLiteral("Time Sync") + off)) << entries.join('|').toStdString();
        EXPECT_TRUE(entries.contains(QStringLiteral("Configuration") + off)) << entries.join('|').toStdString();
    }

    // The group sync asks for the recorder it synchronises: granted there, the camera's recorder not.
    const int nvr = TimeSets("nvr");
    const int cam = TimeSets("cam");
    QSignalSpy done(panel.get(), &GroupPanel::time_sync_done);
    PressButton(*panel, QVariant(m_nFront), GroupPanelLogic::kGroupMenuButton,
                [](QMenu* menu, const QStringList&) { Trigger(menu, QStringLiteral("Time Sync")); });
    // The sync finishes asynchronously, so the test waits for time_sync_done before reading the
    // journal.
    ASSERT_TRUE(WaitUntil([&done] { return done.count() == 1; }));
    EXPECT_EQ(done[0][0].toInt(), 0);
    EXPECT_EQ(TimeSets("nvr"), nvr + 1);
    // The camera is in Front, yet its count stays the same while the group sync still reports 0.
    EXPECT_EQ(TimeSets("cam"), cam);
}

TEST_F(GroupPanelTest, ConfigurationOpensTheDevicesOwnPage)
{
    ASSERT_EQ(LoginAdmin(), 0);
    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    PressButton(*panel, QVariant(Camera(m_nBack, m_nLobby)), GroupPanelLogic::kCameraMenuButton,
                [](QMenu* menu, const QStringList&) { Trigger(menu, QStringLiteral("Configuration")); });
    // Configuration on the Back copy of the camera opens an http URL at the camera's simulated
    // address.
    const QList<QUrl> opened = UrlRecorder::Opened();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("http"));
    EXPECT_EQ(opened[0].host(), QStringLiteral("127.0.30.2"));
}

TEST_F(GroupPanelTest, GroupTimeSyncSyncsEachOnlineRecorderOnceAndStopsAtTheFirstFailure)
{
    ASSERT_EQ(LoginAdmin(), 0);
    QWidget frame;
    // The pop-up is registered on a frame so that failure messages are captured in PopMessages.
    RegisterPopInfo(&frame);
    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    QSignalSpy done(panel.get(), &GroupPanel::time_sync_done);
    const auto groupSync = [&](int group) {
        PressButton(*panel, QVariant(group), GroupPanelLogic::kGroupMenuButton,
                    [](QMenu* menu, const QStringList&) { Trigger(menu, QStringLiteral("Time Sync")); });
    };

    // Three online channels of one recorder and the camera: the recorder once, then the camera.
    int nvr = TimeSets("nvr");
    int cam = TimeSets("cam");
    groupSync(m_nFront);
    ASSERT_TRUE(WaitUntil([&done] { return done.count() == 1; }));
    // Three online channels lead to one time set on their recorder, not three.
    EXPECT_EQ(TimeSets("nvr"), nvr + 1);
    EXPECT_EQ(TimeSets("cam"), cam + 1);

    // The offline channel's recorder is not asked for it.
    nvr = TimeSets("nvr");
    cam = TimeSets("cam");
    groupSync(m_nBack);
    ASSERT_TRUE(WaitUntil([&done] { return done.count() == 2; }));
    EXPECT_EQ(TimeSets("nvr"), nvr);
    // Back holds the camera and the offline channel, so only the camera's count rises.
    EXPECT_EQ(TimeSets("cam"), cam + 1);
    EXPECT_TRUE(PopMessages().isEmpty());

    // The camera's time set is held until the test lets it go; the panel waits for its sync
    // thread when it goes, so the hold ends first whatever happens below.
    VSIM_Fault slow{"SetSystemTimeCfg", "cam", 0, 0, 1, 60000, 0};
    // The deleter clears the faults on every exit from the test, including an early ASSERT return,
    // so the held call is released before the panel is destroyed.
    const std::unique_ptr<void, void (*)(void*)> release(&slow, [](void*) { VSIM_ClearFaults(); });

    // Two quick requests: each list synced once, although the second comes while the first runs.
    ASSERT_EQ(VSIM_AddFault(&slow), 1);
    nvr = TimeSets("nvr");
    cam = TimeSets("cam");
    // The call count is sampled now so that the wait below notices when the first run enters the
    // held call.
    long long entered = VSIM_GetCallCount("SetSystemTimeCfg");
    groupSync(m_nBack);
    groupSync(m_nFront);
    ASSERT_TRUE(WaitUntil([entered] { return VSIM_GetCallCount("SetSystemTimeCfg") > entered; }));
    // The count is still 2 from the earlier syncs: neither new request finishes while the call is
    // held.
    EXPECT_EQ(done.count(), 2);
    VSIM_ClearFaults();
    ASSERT_TRUE(WaitUntil([&done] { return done.count() == 4; }));
    EXPECT_EQ(TimeSets("nvr"), nvr + 1);
    // Once released, both runs complete: the recorder once from Front, the camera twice, once from
    // Back and once from Front.
    EXPECT_EQ(TimeSets("cam"), cam + 2);
    VSIM_ClearFaults();

    // A run that fails (the operator logged out while the first run was busy): the message reaches
    // the pop-up on the GUI thread and the rest of that list waits.
    ASSERT_EQ(VSIM_AddFault(&slow), 1);
    nvr = TimeSets("nvr");
    cam = TimeSets("cam");
    QString shownAtDone;
    // Checks that the signal arrives on the GUI thread, and captures the pop-up text at that
    // moment to show the message came before the signal.
    QObject::connect(panel.get(), &GroupPanel::time_sync_done, [&shownAtDone](VY_INT result) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        if (result != 0 && !PopMessages().isEmpty()) {
            shownAtDone = PopMessages().last().text;
        }
    });
    entered = VSIM_GetCallCount("SetSystemTimeCfg");
    groupSync(m_nBack);
    groupSync(m_nFront);
    // Log out only once the first run is inside its held call, however late its thread starts.
    ASSERT_TRUE(WaitUntil([entered] { return VSIM_GetCallCount("SetSystemTimeCfg") > entered; }));
    // The logout happens while the Back run is held, so the Front run that follows fails.
    ASSERT_EQ(Service()->SessionLogout(), 0);
    VSIM_ClearFaults();
    ASSERT_TRUE(WaitUntil([&done] { return done.count() == 6; }));
    // done[4] is the Back run, which finished; done[5] is the Front run, which carries the error
    // code.
    EXPECT_EQ(done[4][0].toInt(), 0);
    EXPECT_EQ(done[5][0].toInt(), 2026);
    // The recorder is unchanged because the Front run stopped at its first failure. The camera
    // rose only by the Back run.
    EXPECT_EQ(TimeSets("nvr"), nvr);
    EXPECT_EQ(TimeSets("cam"), cam + 1);
    // Exactly one message is shown, of kind 0, with the text of the same code that done[5]
    // carried.
    ASSERT_EQ(PopMessages().size(), 1);
    EXPECT_EQ(PopMessages()[0].kind, 0);
    EXPECT_EQ(PopMessages()[0].text, TxtErrCode::GetInstance()->GetText(2026));
    EXPECT_EQ(shownAtDone, PopMessages()[0].text);
}

TEST_F(GroupPanelTest, RenamesGoThroughTheServiceAndTheDefaultNameIsRefusedInAnyCase)
{
    ASSERT_EQ(LoginAdmin(), 0);
    QWidget frame;
    RegisterPopInfo(&frame);
    auto panel = MakePanel(GroupPanelLogic::kModeLive);
    const QVariant lobby(Camera(m_nBack, m_nLobby));

    QString title;
    // AnswerNextModal fills the next dialog, records its title and confirms it.
    AnswerNextModal([&title](QWidget* dialog) {
        title = dialog->windowTitle();
        Rename(dialog, QStringLiteral("Hall"));
    });
    PressButton(*panel, lobby, GroupPanelLogic::kCameraMenuButton,
                [](QMenu* menu, const QStringList&) { Trigger(menu, QStringLiteral("Rename")); });
    EXPECT_EQ(title, QStringLiteral("Camera Info"));
    CCameraBean camera;
    // The new name is stored in the service under the same camera id.
    ASSERT_EQ(Service()->GroupGetCamera(lobby.toULongLong(), camera), 0);
    EXPECT_EQ(camera.m_strName, "Hall");

    const struct {
        const char* name;
        const char* stored;  // what the service holds afterwards
        bool refused;
    } cases[] = {{"Porch", "Porch", false}, {"DEFAULT group", "Porch", true}, {"Default Group", "Porch", true}};
    for (const auto& c : cases) {
        AnswerNextModal([&c](QWidget* dialog) { Rename(dialog, QString::fromLatin1(c.name)); });
        PressButton(*panel, QVariant(m_nFront), GroupPanelLogic::kGroupMenuButton,
                    [](QMenu* menu, const QStringList&) { Trigger(menu, QStringLiteral("Rename")); });
        CGroupBean group;
        ASSERT_EQ(Service()->GroupGetElement(m_nFront, group), 0);
        EXPECT_EQ(group.m_strName, c.stored) << c.name;
        EXPECT_EQ(!PopMessages().isEmpty(), c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(PopMessages().last().text, TxtErrCode::GetInstance()->GetText(2033));
        }
        PopInfo::GetInstance()->hide();
    }
}

TEST_F(GroupPanelTest, DownloadChecksTheCameraFirstAndDoubleClicksPlay)
{
    // Download mode with check boxes.
    auto panel = MakePanel(GroupPanelLogic::kModeDownload, true);
    const QVariant gate(Camera(m_nFront, m_oChannels[0]));
    QList<int> stateAtDownload;
    // Records the row's check state when record_download fires, to show the row is already checked
    // by then.
    QObject::connect(panel.get(), &GroupPanel::record_download, [&](VY_ULONGLONG id) {
        EXPECT_EQ(id, gate.toULongLong());
        stateAtDownload.append(Index(*panel, gate).data(Qt::CheckStateRole).toInt());
    });
    QSignalSpy checks(panel.get(), &GroupPanel::check_changed);
    QSignalSpy clicked(panel.get(), &GroupPanel::tree_clicked);
    PressButton(*panel, gate, GroupPanelLogic::kDownloadButton);
    // A second press keeps the camera checked instead of toggling it off, and each press also
    // emits tree_clicked.
    PressButton(*panel, gate, GroupPanelLogic::kDownloadButton);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(stateAtDownload, (QList<int>{Qt::Checked, Qt::Checked}));
    EXPECT_EQ(checks.count(), 0);  // one event-loop turn later
    // Two presses produce a single check_changed.
    ASSERT_TRUE(WaitUntil([&checks] { return checks.count() == 1; }));

    // Double clicks: a group plays with its camera count, an online camera on any stream, an
    // offline one not at all; the group stays as it was.
    ASSERT_EQ(panel->InitPanel(false, GroupPanelLogic::kModeLive, nullptr), 0);
    TreeViewEx* view = panel->GetTreeView();
    view->expandAll();
    QSignalSpy group(panel.get(), &GroupPanel::play_group);
    QSignalSpy stream(panel.get(), &GroupPanel::play_stream);
    const QVariant dark(Camera(m_nBack, m_oChannels[3]));
    for (const QVariant& value : {QVariant(m_nFront), gate, dark}) {
        const QModelIndex index = Index(*panel, value);
        // Each row is made current, then double-clicked at the centre of its visible rectangle.
        view->setCurrentIndex(index);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    }
    ASSERT_EQ(group.count(), 1);
    EXPECT_EQ(group[0][0].toInt(), m_nFront);
    // 5 is Front's member count.
    EXPECT_EQ(group[0][1].toInt(), 5);
    // The double click left the group expanded.
    EXPECT_TRUE(view->isExpanded(Index(*panel, QVariant(m_nFront))));
    ASSERT_EQ(stream.count(), 1);
    EXPECT_EQ(stream[0][0].toULongLong(), gate.toULongLong());
    // A double-clicked camera is played with stream value 255, and the offline channel emitted
    // nothing.
    EXPECT_EQ(stream[0][1].toInt(), 255);
}
