/*
 * GUI tests for PlaybackPlayctrl, the playback control bar: its speed tables, which controls each
 * view shows, the play and pause pair, the speed slider, sync mode, the view tabs, record sources,
 * smart search and the cursor hit test. The fixture builds a fresh shown bar for each case. It
 * tells apart the two sliders that share one object name and logs every bar signal as
 * "name(value)" into one list. Tests drive the bar through setters and real mouse clicks, then
 * drain that list with TakeLog, so each check sees only the signals since the last drain.
 */
#include "gui/playback/playback_playctrl.h"
#include "gui/playback/smart_search_widget.h"
#include "support/vym_gui_env.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QTest>

#include <functional>
#include <map>
#include <string>

namespace {

// The bar calls no service.
class PlayctrlTest : public GuiTest
{
protected:
    bool StartsService() const override { return false; }

    void SetUp() override
    {
        GuiTest::SetUp();
        // If the base setup failed fatally, no bar is built and the test body is skipped by gtest.
        if (HasFatalFailure()) {
            return;
        }
        // An ASSERT failing inside NewBar returns only from NewBar, so a bar missing a slider or
        // label still leaves SetUp with a fatal failure recorded.
        NewBar();
    }

    // A fresh bar, shown, its signals logged.
    void NewBar()
    {
        // Assigning a new bar destroys the previous one with its children and its signal
        // connections, so the slider and label pointers must be looked up again below.
        m_pBar = std::make_unique<PlaybackPlayctrl>();
        m_pBar->resize(1200, 36);
        m_pBar->show();
        // Clicks and visibility checks need the window really on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pBar.get()));
        // Cleared so that a bar lacking one of the sliders fails the checks below instead of
        // keeping a pointer into the destroyed bar.
        m_pSpeed = nullptr;
        m_pSensitivity = nullptr;
        // Both sliders carry the object name "PlaybackSpeed". The one whose maximum is 8 is taken
        // as the sensitivity slider and any other as the speed slider.
        for (QSlider* slider : m_pBar->findChildren<QSlider*>(QStringLiteral("PlaybackSpeed"))) {
            (slider->maximum() == 8 ? m_pSensitivity : m_pSpeed) = slider;
        }
        ASSERT_NE(m_pSpeed, nullptr);
        ASSERT_NE(m_pSensitivity, nullptr);
        m_pLabel = m_pBar->findChild<QLabel*>(QStringLiteral("label_speed"));
        ASSERT_NE(m_pLabel, nullptr);
        // Connects the logger to this new bar and starts an empty log.
        Log();
    }

    void TearDown() override
    {
        // The bar goes before the base teardown runs, so no widget outlives the test environment.
        m_pBar.reset();
        GuiTest::TearDown();
    }

    // A missing button is a non-fatal failure naming it, and null is returned to the caller.
    QPushButton* Button(const char* name) const
    {
        auto* button = m_pBar->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    // Visibility is judged relative to the bar, so only the bar's own hiding of a child counts. A
    // widget that does not exist counts as hidden, not as a failure.
    bool Shown(const char* name) const
    {
        auto* widget = m_pBar->findChild<QWidget*>(QLatin1String(name));
        return widget != nullptr && widget->isVisibleTo(m_pBar.get());
    }
    // QTest clicks the button's centre with the left button.
    void Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }

    // Every signal of the bar, in order, from now on.
    void Log()
    {
        m_oLog.clear();
        const auto add = [this](const char* name, int value) {
            // Bool values arrive as ints, so a true flag logs as "(1)" and false as "(0)".
            m_oLog << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(value);
        };
        PlaybackPlayctrl* bar = m_pBar.get();
        // The connections have no context object and live until the bar is destroyed, which NewBar
        // and TearDown do.
        QObject::connect(bar, &PlaybackPlayctrl::play_record, [add](bool v) { add("play_record", v); });
        QObject::connect(bar, &PlaybackPlayctrl::changePlaySpeed, [add](int v) { add("changePlaySpeed", v); });
        QObject::connect(bar, &PlaybackPlayctrl::setPlaySpeed, [add](int v) { add("setPlaySpeed", v); });
        QObject::connect(bar, &PlaybackPlayctrl::sync_play, [add](bool v) { add("sync_play", v); });
        QObject::connect(bar, &PlaybackPlayctrl::showModeChange, [add](VY_INT v) { add("showModeChange", v); });
        QObject::connect(bar, &PlaybackPlayctrl::smartModeChanged, [add](bool v) { add("smartModeChanged", v); });
    }
    QStringList TakeLog()
    {
        // Copy, then clear, so consecutive takes never report the same signal twice.
        const QStringList log = m_oLog;
        m_oLog.clear();
        return log;
    }

    // Owns the bar. The three raw pointers below are its children and are valid only until the bar
    // is replaced or reset.
    std::unique_ptr<PlaybackPlayctrl> m_pBar;
    QSlider* m_pSpeed = nullptr;
    QSlider* m_pSensitivity = nullptr;
    QLabel* m_pLabel = nullptr;
    QStringList m_oLog;
};

// Each table lists, from the slider's left end, the text and speed code of every position. The
// test checks both lookups, the reverse lookup from code to position, the two indices just outside
// the table and an unknown code. Example: device position 7 reads "1x" with code 9, and
// SpeedPositionOf(device, 9) gives 7 back.
TEST(PlayctrlSpeedTables, DeviceAndLocalPositionsTextsAndCodes)
{
    const struct {
        int source;
        std::vector<std::pair<const char*, int>> steps;
    } tables[] = {
        {PlaybackPlayctrl::kSourceDevice,
         {{"-16x", 21},
          {"-8x", 20},
          {"-4x", 2},
          {"-2x", 3},
          {"-1x", 4},
          {"1/4x", 7},
          {"1/2x", 8},
          {"1x", 9},
          {"2x", 10},
          {"4x", 11},
          {"8x", 16},
          {"16x", 17}}},
        {PlaybackPlayctrl::kSourceLocal, {{"1x", 9}, {"2x", 10}, {"4x", 11}, {"8x", 12}, {"16x", 13}}},
    };
    for (const auto& t : tables) {
        const int count = static_cast<int>(t.steps.size());
        EXPECT_EQ(PlaybackPlayctrl::SpeedPositions(t.source), count);
        for (int position = 0; position < count; ++position) {
            EXPECT_EQ(PlaybackPlayctrl::SpeedTextAt(t.source, position), QLatin1String(t.steps[position].first));
            EXPECT_EQ(PlaybackPlayctrl::SpeedCodeAt(t.source, position), t.steps[position].second);
            EXPECT_EQ(PlaybackPlayctrl::SpeedPositionOf(t.source, t.steps[position].second), position);
        }
        // -1 and count are one step beyond each end of the table.
        for (const int outside : {-1, count}) {
            EXPECT_EQ(PlaybackPlayctrl::SpeedCodeAt(t.source, outside), -1) << t.source;
            EXPECT_TRUE(PlaybackPlayctrl::SpeedTextAt(t.source, outside).isEmpty()) << t.source;
        }
        EXPECT_EQ(PlaybackPlayctrl::SpeedPositionOf(t.source, 99), -1);
    }
    // Every source but local recordings reads the device table.
    EXPECT_EQ(PlaybackPlayctrl::SpeedCodeAt(PlaybackPlayctrl::kSourcePictures, 11), 17);
}

TEST_F(PlayctrlTest, SixViewStatesShowTheirControls)
{
    CSmartSearchWidget area;
    // One marked cell lets the second smart search click start a search instead of refusing an
    // empty area.
    area.GetAreaData()[0] = true;
    m_pBar->SetSmartSearchWidget(&area);
    // Each row gives the steps that reach a view from a fresh bar and the controls expected
    // visible there. A null sync means that neither sync button shows.
    const struct {
        const char* what;
        std::function<void()> reach;
        bool tabs;
        bool speed;
        const char* sync;  // the sync button shown, or none
        bool sensitivity;
        bool smart;
        bool exitSmart;
        bool closeAll;
        bool playPause;
    } states[] = {
        {"device recordings, timeline", [] {}, true, true, "Async", false, true, false, true, true},
        {"smart search, editing the area", [this] { Click("btnSmartSearch"); }, false, false, nullptr, true, true, true,
         true, true},
        {"smart search, searching",
         [this] {
             // The first click opens area editing, and the second starts the search because the
             // area has a marked cell.
             Click("btnSmartSearch");
             Click("btnSmartSearch");
         },
         false, false, nullptr, false, true, true, true, true},
        {"device recordings, file list", [this] { Click("CustomTabBtnRight"); }, true, true, nullptr, false, false,
         false, true, true},
        {"local recordings", [this] { m_pBar->SetRecordSource(PlaybackPlayctrl::kSourceLocal); }, false, true, nullptr,
         false, false, false, true, true},
        {"local pictures", [this] { m_pBar->SetRecordSource(PlaybackPlayctrl::kSourcePictures); }, false, false,
         nullptr, false, false, false, false, false},
    };
    for (const auto& s : states) {
        // Each from a fresh bar whose pane may search.
        NewBar();
        // NewBar leaves the new bar without a search widget, so it is set again before the pane
        // state.
        m_pBar->SetSmartSearchWidget(&area);
        m_pBar->SetPaneState(2, false, 9, true);
        s.reach();
        EXPECT_EQ(Shown("CustomTabBtnLeft"), s.tabs) << s.what;
        EXPECT_EQ(Shown("CustomTabBtnRight"), s.tabs) << s.what;
        for (QSlider* slider : m_pBar->findChildren<QSlider*>(QStringLiteral("PlaybackSpeed"))) {
            // The sensitivity slider, with maximum 8, is held to the sensitivity flag, and the
            // speed slider to the speed flag.
            const bool speedSlider = slider->maximum() != 8;
            EXPECT_EQ(slider->isVisibleTo(m_pBar.get()), speedSlider ? s.speed : s.sensitivity) << s.what;
        }
        EXPECT_EQ(Shown("label_speed"), s.speed) << s.what;
        EXPECT_EQ(Shown("Async"), s.sync != nullptr && std::string(s.sync) == "Async") << s.what;
        EXPECT_EQ(Shown("Sync"), s.sync != nullptr && std::string(s.sync) == "Sync") << s.what;
        // The sensitivity label and its two step buttons show and hide together with the
        // sensitivity slider.
        for (const char* part : {"label_sensitive", "btnSpeedDe", "btnSpeedIn"}) {
            EXPECT_EQ(Shown(part), s.sensitivity) << s.what << " " << part;
        }
        EXPECT_EQ(Shown("btnSmartSearch"), s.smart) << s.what;
        EXPECT_EQ(Shown("ExitSmartSearch"), s.exitSmart) << s.what;
        EXPECT_EQ(Shown("CloseAll"), s.closeAll) << s.what;
        // Playing and not paused: the pause button, never both.
        EXPECT_EQ(Shown("Resume") || Shown("Pause"), s.playPause) << s.what;
        EXPECT_FALSE(Shown("Resume") && Shown("Pause")) << s.what;
        // No row enters full screen, so every view keeps FullScreen and hides RestoreScreen.
        EXPECT_TRUE(Shown("FullScreen")) << s.what;
        EXPECT_FALSE(Shown("RestoreScreen")) << s.what;
    }
}

TEST_F(PlayctrlTest, PlayOrPauseFollowsThePaneAndSyncMode)
{
    // Pause shows exactly when the pane state is non-zero and not paused. In sync mode it also
    // needs the sync playback to be running. Resume shows in every other case.
    const struct {
        const char* what;
        int state;
        bool paused;
        bool sync;
        bool syncPlaying;
        bool pauseShown;
    } cases[] = {
        {"nothing plays", 0, false, false, false, false},
        {"playing", 2, false, false, false, true},
        {"state -1 counts as playing", -1, false, false, false, true},
        {"paused", 2, true, false, false, false},
        {"sync mode before the sync playback runs", 2, false, true, false, false},
        {"sync mode while it runs", 2, false, true, true, true},
    };
    for (const auto& c : cases) {
        NewBar();
        // The case's own pane state is applied last, after the optional switch to sync mode and
        // the sync-playing flag, so the buttons reflect all three together.
        m_pBar->SetPaneState(1, false, 9, true);
        if (c.sync) {
            // Clicking Async enters sync mode. The sync test shows IsSyncMode turning true.
            QTest::mouseClick(Button("Async"), Qt::LeftButton);
        }
        m_pBar->SetSyncPlaying(c.syncPlaying);
        m_pBar->SetPaneState(c.state, c.paused, 9, true);
        EXPECT_EQ(Shown("Pause"), c.pauseShown) << c.what;
        EXPECT_EQ(Shown("Resume"), !c.pauseShown) << c.what;
    }

    // Full screen swaps the pair of screen buttons.
    m_pBar->SetFullScreen(true);
    EXPECT_FALSE(Shown("FullScreen"));
    EXPECT_TRUE(Shown("RestoreScreen"));
    // The getters hand out the same buttons that are found by object name.
    EXPECT_EQ(m_pBar->GetRestoreScreenButton(), Button("RestoreScreen"));
    EXPECT_EQ(m_pBar->GetCloseAllButton(), Button("CloseAll"));
}

TEST_F(PlayctrlTest, SpeedCodesMoveTheSliderInTheSourcesTable)
{
    // Code 11 is "4x" at device position 9, so the default source reads the device table.
    m_pBar->SetPaneState(2, false, 11, true);
    EXPECT_EQ(m_pSpeed->value(), 9);
    // Rows run in order on one bar, so each row starts where the previous one left the slider.
    // Codes absent from the current source's table return kErrParam and leave the slider, label
    // and log as they were. Moving to the position already held succeeds but emits nothing.
    const struct {
        const char* what;
        int source;
        int code;
        int result;
        int position;
        const char* label;
        QStringList log;
    } cases[] = {
        {"normal speed on a device", 1, 9, 0, 7, "1x", {"changePlaySpeed(9)"}},
        {"fast backwards", 1, 21, 0, 0, "-16x", {"changePlaySpeed(21)"}},
        {"a local-only code keeps the slider", 1, 12, PlaybackPlayctrl::kErrParam, 0, "-16x", {}},
        {"the same position again", 1, 21, 0, 0, "-16x", {}},
        {"16x on a device", 1, 17, 0, 11, "16x", {"changePlaySpeed(17)"}},
        {"normal speed of local files is the left end", 0, 9, 0, 0, "1x", {"changePlaySpeed(9)"}},
        {"8x of local files", 0, 12, 0, 3, "8x", {"changePlaySpeed(12)"}},
        {"a device-only code keeps the slider", 0, 21, PlaybackPlayctrl::kErrParam, 3, "8x", {}},
    };
    for (const auto& c : cases) {
        // After a source switch the pane is reported playing at code 12, and the log is drained so
        // only SetSpeedCode's signals are compared. Switching to local puts code 12 at position 3,
        // "8x", and code 9 then moves the slider to 0.
        if (m_pBar->GetRecordSource() != c.source) {
            m_pBar->SetRecordSource(c.source);
            m_pBar->SetPaneState(2, false, 12, true);
            TakeLog();
        }
        EXPECT_EQ(m_pBar->SetSpeedCode(c.code), c.result) << c.what;
        EXPECT_EQ(m_pSpeed->value(), c.position) << c.what;
        EXPECT_EQ(m_pLabel->text(), QLatin1String(c.label)) << c.what;
        EXPECT_EQ(TakeLog(), c.log) << c.what;
    }
    // Local recordings have five positions.
    EXPECT_EQ(m_pSpeed->maximum(), 4);

    // Nothing playing outside sync mode: disabled at normal speed.
    m_pBar->SetPaneState(0, false, 12, true);
    EXPECT_FALSE(m_pSpeed->isEnabled());
    // Local normal speed, code 9, sits at position 0.
    EXPECT_EQ(m_pSpeed->value(), 0);
    // 7 is no known source: the call fails and the local source stays.
    EXPECT_EQ(m_pBar->SetRecordSource(7), PlaybackPlayctrl::kErrParam);
    EXPECT_EQ(m_pBar->GetRecordSource(), PlaybackPlayctrl::kSourceLocal);
}

TEST_F(PlayctrlTest, SyncButtonsSwitchModeAndReturnToNormalSpeed)
{
    // Code 16 is device "8x" at position 10.
    m_pBar->SetPaneState(2, false, 16, true);
    ASSERT_EQ(m_pLabel->text(), QStringLiteral("8x"));
    TakeLog();

    Click("Async");
    // Entering sync mode emits the mode first, then the normal speed. The slider's move from 10 to
    // 7 adds changePlaySpeed(9).
    EXPECT_EQ(TakeLog(), (QStringList{"sync_play(1)", "setPlaySpeed(9)", "changePlaySpeed(9)"}));
    EXPECT_TRUE(m_pBar->IsSyncMode());
    EXPECT_EQ(m_pSpeed->value(), 7);
    EXPECT_EQ(m_pLabel->text(), QStringLiteral("1x"));
    EXPECT_TRUE(Shown("Sync"));
    EXPECT_FALSE(Shown("Async"));
    // In sync mode the smart search waits and the slider keeps its place.
    EXPECT_FALSE(Button("btnSmartSearch")->isEnabled());
    // Pane reports in sync mode leave the slider at 7, even the one for a fast code.
    m_pBar->SetPaneState(2, false, 16, true);
    EXPECT_EQ(m_pSpeed->value(), 7);
    m_pBar->SetPaneState(0, false, 16, true);
    EXPECT_FALSE(m_pSpeed->isEnabled());
    EXPECT_EQ(m_pSpeed->value(), 7);
    TakeLog();

    Click("Sync");
    // Leaving sync mode resets the speed again, but the slider is already at 7, so no
    // changePlaySpeed follows.
    EXPECT_EQ(TakeLog(), (QStringList{"sync_play(0)", "setPlaySpeed(9)"}));
    EXPECT_FALSE(m_pBar->IsSyncMode());

    // The file list leaves sync mode; a click on the open tab emits nothing.
    Click("Async");
    TakeLog();
    // Opening the file list during sync mode emits sync_play(0) before the view change.
    Click("CustomTabBtnRight");
    EXPECT_EQ(TakeLog(), (QStringList{"sync_play(0)", "showModeChange(1)"}));
    Click("CustomTabBtnRight");
    EXPECT_TRUE(TakeLog().isEmpty());
    EXPECT_TRUE(Button("CustomTabBtnRight")->isChecked());
    // Back on the timeline: showModeChange(0), and the two tabs act as a checked pair.
    Click("CustomTabBtnLeft");
    EXPECT_EQ(TakeLog(), QStringList{"showModeChange(0)"});
    Click("CustomTabBtnLeft");
    EXPECT_TRUE(TakeLog().isEmpty());
    EXPECT_TRUE(Button("CustomTabBtnLeft")->isChecked());
    EXPECT_FALSE(Button("CustomTabBtnRight")->isChecked());
}

TEST_F(PlayctrlTest, RecordSourcesSwitchViewAndSyncMode)
{
    // Sync mode is entered while playing at normal speed, so the slider sits at device position 7.
    m_pBar->SetPaneState(2, false, 9, true);
    Click("Async");
    TakeLog();

    // Local pictures: sync off first, then the empty view; only the full-screen pair is left.
    EXPECT_EQ(m_pBar->SetRecordSource(PlaybackPlayctrl::kSourcePictures), 0);
    EXPECT_EQ(TakeLog(), (QStringList{"sync_play(0)", "showModeChange(2)"}));
    EXPECT_EQ(m_pBar->GetShowMode(), PlaybackPlayctrl::kShowNothing);
    QStringList shown;
    // PlayCtrlPanel1 is left out of the comparison. Any other visible widget, even an unnamed one,
    // would appear in the list and fail it.
    for (QWidget* widget : m_pBar->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(m_pBar.get()) && widget->objectName() != QLatin1String("PlayCtrlPanel1")) {
            shown << widget->objectName();
        }
    }
    EXPECT_EQ(shown, QStringList{"FullScreen"});

    // Back to device recordings: the unchanged sync mode again, then the timeline.
    EXPECT_EQ(m_pBar->SetRecordSource(PlaybackPlayctrl::kSourceDevice), 0);
    EXPECT_EQ(TakeLog(), (QStringList{"sync_play(0)", "showModeChange(0)"}));
    // A maximum of 11 means the twelve device positions are back.
    EXPECT_EQ(m_pSpeed->maximum(), 11);

    // Local recordings open the file list; the slider's position 7 is beyond their table, so it moves
    // to the end and reads as local 16x.
    EXPECT_EQ(m_pBar->SetRecordSource(PlaybackPlayctrl::kSourceLocal), 0);
    // Position 7 clamps to local position 4, whose code is 13, so changePlaySpeed(13) appears
    // between two sync_play(0) signals, and the file list view follows.
    EXPECT_EQ(TakeLog(), (QStringList{"sync_play(0)", "changePlaySpeed(13)", "sync_play(0)", "showModeChange(1)"}));
    EXPECT_EQ(m_pBar->GetShowMode(), PlaybackPlayctrl::kShowFiles);
    EXPECT_EQ(m_pLabel->text(), QStringLiteral("16x"));
}

TEST_F(PlayctrlTest, SmartSearchEditsTheAreaFirstAndRefusesAnEmptyOne)
{
    // Messages the bar pops up are collected and read back through PopMessages.
    RegisterPopInfo(m_pBar.get());
    // The area starts with no cell marked.
    CSmartSearchWidget area;
    m_pBar->SetSmartSearchWidget(&area);
    m_pBar->SetPaneState(2, false, 16, true);
    TakeLog();
    QPushButton* smart = Button("btnSmartSearch");
    ASSERT_TRUE(smart->isEnabled());
    EXPECT_EQ(smart->toolTip(), QStringLiteral("Smart Search"));

    // The first click edits the area and never asks for one.
    Click("btnSmartSearch");
    EXPECT_EQ(TakeLog(), QStringList{"smartModeChanged(1)"});
    EXPECT_TRUE(m_pBar->IsSmartMode());
    EXPECT_TRUE(m_pBar->IsAreaEditing());
    EXPECT_TRUE(PopMessages().isEmpty());
    EXPECT_TRUE(Shown("label_sensitive"));
    EXPECT_TRUE(smart->styleSheet().contains(QStringLiteral("smartSearch_enter.png")));
    // Nothing may play while the area is edited, whatever the pane reports.
    m_pBar->SetPaneState(2, false, 16, true);
    EXPECT_FALSE(Button("Pause")->isEnabled());
    EXPECT_FALSE(Button("Resume")->isEnabled());

    // An empty area is refused and nothing changes.
    Click("btnSmartSearch");
    EXPECT_TRUE(TakeLog().isEmpty());
    // The refusal is one message with kind 1, id -1 and no path.
    ASSERT_EQ(PopMessages().size(), 1);
    EXPECT_EQ(PopMessages().at(0).text, QStringLiteral("Please specify an area."));
    EXPECT_EQ(PopMessages().at(0).kind, 1);
    EXPECT_EQ(PopMessages().at(0).id, -1);
    EXPECT_TRUE(PopMessages().at(0).path.empty());
    EXPECT_TRUE(m_pBar->IsAreaEditing());
    // The tooltip changes only once a search actually starts.
    EXPECT_EQ(smart->toolTip(), QStringLiteral("Smart Search"));

    // A marked area starts the search and the playback.
    area.GetAreaData()[45] = true;
    Click("btnSmartSearch");
    // A started search reports smart mode again and then asks for playback.
    EXPECT_EQ(TakeLog(), (QStringList{"smartModeChanged(1)", "play_record(1)"}));
    EXPECT_FALSE(m_pBar->IsAreaEditing());
    EXPECT_EQ(smart->toolTip(), QStringLiteral("Configuration"));
    EXPECT_TRUE(smart->styleSheet().contains(QStringLiteral("smartSearch_edit.png")));
    EXPECT_FALSE(Shown("label_sensitive"));
    EXPECT_TRUE(Button("Pause")->isEnabled());
    // The count is still the one refusal, so starting the search added no message.
    EXPECT_EQ(PopMessages().size(), 1);

    // A further click edits the area again; the sensitivity is read from its slider.
    Click("btnSmartSearch");
    EXPECT_EQ(TakeLog(), QStringList{"smartModeChanged(1)"});
    EXPECT_TRUE(m_pBar->IsAreaEditing());
    // The sensitivity starts at 5 and follows the slider's live value afterwards.
    EXPECT_EQ(m_pBar->GetSensitivity(), 5);
    m_pSensitivity->setValue(8);
    EXPECT_EQ(m_pBar->GetSensitivity(), 8);

    // Leaving smart search reports it off, brings the tabs back and hides its exit button.
    Click("ExitSmartSearch");
    EXPECT_EQ(TakeLog(), QStringList{"smartModeChanged(0)"});
    EXPECT_FALSE(m_pBar->IsSmartMode());
    EXPECT_FALSE(m_pBar->IsAreaEditing());
    EXPECT_TRUE(Shown("CustomTabBtnLeft"));
    EXPECT_FALSE(Shown("ExitSmartSearch"));
    EXPECT_EQ(smart->toolTip(), QStringLiteral("Smart Search"));
}

TEST_F(PlayctrlTest, CursorOverIsJudgedInTheBarsOwnCoordinatesInFullScreen)
{
    // Only the nested bar below exists in this test, and the fixture's own bar and its logger are
    // gone.
    m_pBar.reset();
    QWidget window;
    window.showFullScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Nested, as in the page: the bar's position in its parent is not its place on the screen.
    auto* area = new QWidget(&window);
    area->setGeometry(0, 100, window.width(), 400);
    auto* bar = new PlaybackPlayctrl(area);
    // The bar lies at y 200 inside an area at y 100, so on screen it starts 300 pixels below the
    // window's top.
    bar->setGeometry(0, 200, window.width(), 36);
    area->show();
    bar->show();
    const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
    const int w = bar->width();
    // The hit test excludes the bar's first row and first column and everything from row 36 down:
    // (1,1) and y 35 count as over, x 0, y 0 and y 36 do not. The last point is 82 pixels above
    // the bar's top. Mapped into the window it lies at y 218, inside the geometry rows 200 to 236,
    // so it would count only if the geometry were wrongly compared in the window's coordinates.
    const struct {
        const char* what;
        QPoint at;
        bool over;
    } cases[] = {
        {"middle", {w / 2, 18}, true},
        {"just inside the top left", {1, 1}, true},
        {"just inside the bottom", {w / 2, 35}, true},
        {"on the left edge", {0, 18}, false},
        {"on the top edge", {w / 2, 0}, false},
        {"just below", {w / 2, 36}, false},
        {"where its parent offset alone would put it", {w / 2, -100 + 18}, false},
    };
    for (const auto& c : cases) {
        QCursor::setPos(origin + c.at);
        // The hit test means something only if the cursor really reached the point.
        ASSERT_EQ(QCursor::pos(), origin + c.at) << c.what;
        EXPECT_EQ(bar->IsCursorOver(), c.over) << c.what;
    }
}

}  // namespace
