// The video pane's play state as the service reports it, its play operations, the playing-camera
// registry it keeps and its progress slider.

#include "api/api_service.h"
#include "gui/common/playing_registry.h"
#include "gui/common/pop_info.h"
#include "gui/pane/video_play_ctrl.h"
#include "gui/pane/video_play_status.h"
#include "gui/pane/video_play_widget.h"
#include "gui/pane/vy_slider.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "support/vym_picture.h"
#include "support/vym_tool_tip.h"
#include "video_play_test_env.h"
#include "vodrel_sim.h"

#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <thread>

namespace {

// A stand-in delay that holds a recorder's search until the test clears the faults; the bound only
// ends a test that forgot to.
constexpr int kHoldMs = 60000;

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

// Asks for the pane's instant playback, whose search the recorder holds until the test clears the
// faults; whether the search reached the recorder.
bool StartHeldInstantSearch(VideoPlay& pane)
{
    // Ties the pane's seconds clock to the simulated clock (milliseconds divided by 1000), so the
    // playback window it computes falls in simulated time.
    VideoPlay::SetSecClock([] { return VSIM_Now() / 1000; });
    const VSIM_Fault slow{"FindFileByEvent", "nvr", 0, 0, -1, kHoldMs, 0};
    // Counts earlier searches so the wait below can tell that exactly one new FindFileByEvent call
    // reached the recorder.
    const long long searches = VSIM_GetCallCount("FindFileByEvent");
    // The fault must register (the result 1, as every test here checks), or the search would not
    // be held; the helper then reports false without clicking.
    if (VSIM_AddFault(&slow) != 1) {
        return false;
    }
    pane.OnClickPlayback();
    // Both conditions are needed: the pane must flag the search as running, and the recorder must
    // have received the call. Returning earlier would let a caller clear the faults before the
    // search is held.
    return pane.IsInstantSearching() &&
           WaitUntil([searches] { return VSIM_GetCallCount("FindFileByEvent") == searches + 1; });
}

// What a pane shows, read from its widgets.
struct Shown {
    // Whether the pane reports itself idle.
    bool idle;
    bool picture;  // the frame widget rather than the idle view
    QString tooltip;
    // Visibility of the Resume1, Pause1, Stop and PlaybackSpeed buttons, judged against the
    // control bar; play maps to the Resume1 button.
    bool play, pause, stop, speed;
    // The slider's visibility, and whether the progress timer is running.
    bool slider, timer;
    // Whether the status overlay shows its InstantPlayback label.
    bool instant;
    // Whether any registry pair holds this pane's play window.
    bool registered;
};

// Reads every field from the live widgets. isVisibleTo checks visibility against an ancestor, so
// it works even for panes that are never shown on screen.
Shown Read(VideoPlay& pane)
{
    QWidget* ctrl = pane.GetCtrl();
    bool registered = false;
    // Keeps going after a match; any pair whose handle equals the pane's play window sets the
    // flag.
    for (const PlayingWnd& pair : g_PlayingWnds) {
        registered = registered || pair.handle == pane.GetPlayWnd();
    }
    // The label may be absent, in which case findChild returns null; that case counts as not
    // shown.
    auto* instant = pane.GetStatusOverlay()->findChild<QLabel*>(QStringLiteral("InstantPlayback"));
    // A picture means the frame widget is visible and the idle view is hidden. Either one alone is
    // not enough.
    return Shown{pane.IsIdle(),
                 pane.GetFrameWidget()->isVisibleTo(&pane) && !pane.GetNoVideoWidget()->isVisibleTo(&pane),
                 ShownToolTip(pane.toolTip()),
                 PaneButton(pane, "Resume1")->isVisibleTo(ctrl),
                 PaneButton(pane, "Pause1")->isVisibleTo(ctrl),
                 PaneButton(pane, "Stop")->isVisibleTo(ctrl),
                 PaneButton(pane, "PlaybackSpeed")->isVisibleTo(ctrl),
                 pane.GetSlider()->isVisibleTo(&pane),
                 pane.GetProgressTimer()->isActive(),
                 instant != nullptr && instant->isVisibleTo(pane.GetStatusOverlay()),
                 registered};
}

// Compares the fields one by one, so a failure names the field that differs rather than reporting
// one mismatch for the whole struct.
void ExpectShown(VideoPlay& pane, const Shown& want)
{
    const Shown got = Read(pane);
    EXPECT_EQ(got.idle, want.idle);
    EXPECT_EQ(got.picture, want.picture);
    EXPECT_EQ(got.tooltip, want.tooltip);
    EXPECT_EQ(got.play, want.play);
    EXPECT_EQ(got.pause, want.pause);
    EXPECT_EQ(got.stop, want.stop);
    EXPECT_EQ(got.speed, want.speed);
    EXPECT_EQ(got.slider, want.slider);
    EXPECT_EQ(got.timer, want.timer);
    EXPECT_EQ(got.instant, want.instant);
    EXPECT_EQ(got.registered, want.registered);
}

// A file the stand-in plays: its media header, then one KiB per second of content.
QString WriteMediaFile(const QString& path, int seconds)
{
    // A failed open is recorded as a test failure, but the writes still run and the path is still
    // returned.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray header =
        QStringLiteral("VSIM1 device=cam channel=1 stream=0 begin=0 end=%1 w=176 h=144 fps=10").arg(seconds).toLatin1();
    header = header.leftJustified(255, ' ');
    header.append('\n');
    file.write(header);
    // The content is all zero bytes; for 60 seconds that is 60 × 1024 = 61440 bytes.
    file.write(QByteArray(seconds * 1024, '\0'));
    return path;
}

// Adds a camera-name lookup to the shared pane fixture; tests use it as the expected tooltip or
// caption.
class VideoPlayTest : public PaneTest
{
protected:
    static QString CameraName(unsigned long long camera)
    {
        CCameraBean record;
        // The service returns 0 when it finds the camera. If it does not, the test fails and an
        // empty name comes back.
        EXPECT_EQ(Svc()->GroupGetCamera(camera, record), 0);
        return QString::fromStdString(record.m_strName);
    }
};

}  // namespace

TEST_F(VideoPlayTest, WhatEachPlayStateShows)
{
    // The tooltip cases below show that index 0 of a live pane gives "Window1", which is what the
    // idle tooltip expects.
    auto pane = MakePane(true, 0, 0);
    const QString window1 = QStringLiteral("Window1");

    const QString gate = CameraName(m_ullGate);
    {
        SCOPED_TRACE("idle");
        // Idle: only the idle flag is set, and the tooltip names the window.
        ExpectShown(*pane, {true, false, window1, false, false, false, false, false, false, false, false});
    }

    {
        SCOPED_TRACE("live");
        ASSERT_TRUE(PlayLive(*pane, m_ullGate));
        // Live: the picture shows, the tooltip names the camera and the pane is registered, but no
        // playback control is visible.
        ExpectShown(*pane, {false, true, gate, false, false, false, false, false, false, false, true});
    }
    {
        SCOPED_TRACE("requested: a channel without signal");
        // The step starts from idle with an empty registry, so the next check cannot see a
        // leftover pair.
        pane->CloseVideo();
        ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateIdle));
        EXPECT_TRUE(g_PlayingWnds.isEmpty());
        // Breaks both live-play calls on every device ("*"), so the request never turns into
        // playing.
        for (const char* function : {"RealPlay", "RealPlayByUrl"}) {
            const VSIM_Fault broken{function, "*", 0, 2001, -1, 0, 0};
            ASSERT_EQ(VSIM_AddFault(&broken), 1);
        }
        // The result 0 only means the task was accepted; the failure appears once the task has
        // finished.
        ASSERT_EQ(pane->PlayCamera(m_ullGate, 255, false), 0);
        ASSERT_TRUE(WaitTaskDone(*pane));
        // The state is pulled from the service only on a refresh.
        pane->RefreshPlayStatus();
        EXPECT_EQ(pane->GetLastPlayState(), VideoPlay::kStateRequested);
        // Requested: the picture and the tooltip are as for live, but the pane is not registered.
        ExpectShown(*pane, {false, true, gate, false, false, false, false, false, false, false, false});
        // The faults are cleared so that the later steps can play.
        VSIM_ClearFaults();
    }
    {
        SCOPED_TRACE("instant playback");
        pane->CloseVideo();
        ASSERT_TRUE(PlayLive(*pane, m_ullGate));
        VideoPlay::SetSecClock([] { return VSIM_Now() / 1000; });
        pane->OnClickPlayback();
        ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateInstant));
        // A live pane's instant playback names no playback camera: no tooltip.
        ExpectShown(*pane, {false, true, QString(), false, true, true, false, true, true, true, false});
    }
    {
        SCOPED_TRACE("local file");
        pane->CloseVideo();
        ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateIdle));
        const QString file = WriteMediaFile(AppPath(QStringLiteral("clip.ts")), 60);
        // Replaces the file dialog with a chooser that returns the file just written.
        VideoPlay::SetFileChooser([file](QWidget*, const QString&, const QString&, const QString&) { return file; });
        pane->OnPlayLocalVideo();
        ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateFile));
        // A local file shows pause, stop, speed, slider and timer. The tooltip falls back to the
        // window name, and the pane is not registered.
        ExpectShown(*pane, {false, true, window1, false, true, true, true, true, true, false, false});
        // Matches begin=0 in the file's header.
        EXPECT_EQ(pane->GetRecordBean().m_nBeginTime, 0);
    }
}

TEST_F(VideoPlayTest, APlayErrorStaysOnThePaneItsFailureLeftIdle)
{
    auto pane = MakePane(true, 0, 0);
    const QString gate = CameraName(m_ullGate);
    VideoPlayWidget* frame = pane->GetFrameWidget();
    // An error is shown when the frame widget replaces the idle view and the caption starts with
    // the camera's name followed by a colon.
    auto showsError = [&] {
        return frame->isVisibleTo(pane.get()) && !pane->GetNoVideoWidget()->isVisibleTo(pane.get()) &&
               frame->GetCaption().startsWith(gate + QLatin1Char(':'));
    };

    // The failed play left nothing: the pane itself names no camera.
    pane->ShowPlayError(8, m_ullGate);
    // Showing the error leaves the pane idle.
    pane->RefreshPlayStatus();
    EXPECT_TRUE(pane->IsIdle());
    EXPECT_TRUE(showsError()) << frame->GetCaption().toStdString();

    // A reset returns the idle view.
    pane->ShowPlayError(0);
    pane->RefreshPlayStatus();
    EXPECT_TRUE(frame->GetCaption().isEmpty());
    EXPECT_FALSE(frame->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->GetNoVideoWidget()->isVisibleTo(pane.get()));

    // So does the next play, and its stop leaves no error behind.
    pane->ShowPlayError(8, m_ullGate);
    pane->RefreshPlayStatus();
    ASSERT_TRUE(showsError());
    // Starting a live play clears the caption the earlier error left.
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    EXPECT_TRUE(frame->GetCaption().isEmpty());
    // Without a camera the error names the one the pane plays.
    pane->ShowPlayError(8);
    EXPECT_TRUE(showsError()) << frame->GetCaption().toStdString();
    pane->ShowPlayError(0);
    EXPECT_TRUE(frame->GetCaption().isEmpty());
    // After the close, neither an error caption nor the frame widget remains.
    pane->CloseVideo();
    ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateIdle));
    EXPECT_TRUE(frame->GetCaption().isEmpty());
    EXPECT_TRUE(pane->GetNoVideoWidget()->isVisibleTo(pane.get()));
}

TEST_F(VideoPlayTest, SequenceDisplayWithAndWithoutACamera)
{
    auto pane = MakePane(true, 0, 0);
    // 255 is the stream value the stream-menu test lists as "Auto".
    ASSERT_EQ(Svc()->AvSeqDisplay(m_nGroup, 0, pane->GetPlayWnd(), 255), 0);
    ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateSequence));
    // Polls with a refresh on each pass, because the status record only updates when refreshed.
    ASSERT_TRUE(WaitUntil([&] {
        pane->RefreshPlayStatus();
        return pane->GetStatusRecord().m_nPlaying != 0;
    }));
    const Shown withCamera = Read(*pane);
    EXPECT_FALSE(withCamera.idle);
    EXPECT_TRUE(withCamera.picture);
    EXPECT_TRUE(withCamera.registered);
    // A sequence shows no playback controls.
    EXPECT_FALSE(withCamera.play || withCamera.pause || withCamera.stop || withCamera.speed || withCamera.slider);

    // An empty group's sequence keeps state 6 with no camera: the idle view, no pair.
    CGroupBean empty;
    empty.m_strName = "Empty";
    ASSERT_EQ(Svc()->GroupAddElement(empty), 0);
    // A second pane with its own index and window, so it does not disturb the first pane's
    // sequence.
    auto other = MakePane(true, 1, 0);
    const int started = Svc()->AvSeqDisplay(empty.m_nGroupId, 0, other->GetPlayWnd(), 255);
    other->RefreshPlayStatus();
    ASSERT_EQ(started, 0);
    ASSERT_EQ(other->GetLastPlayState(), VideoPlay::kStateSequence);
    // All bits set is the value the pane reports when it holds no camera.
    ASSERT_EQ(other->GetLiveCamera(), static_cast<unsigned long long>(-1));
    // Besides being idle, the pane has an empty tooltip and no registry pair.
    ExpectShown(*other, {true, false, QString(), false, false, false, false, false, false, false, false});
}

TEST_F(VideoPlayTest, PlayCameraRefusesWithoutATask)
{
    auto pane = MakePane(true, 0, 0);
    QSignalSpy closeAll(pane.get(), &VideoPlay::close_all);
    // Each refused camera is paired with the result PlayCamera returns for it.
    const struct {
        const char* name;
        unsigned long long camera;
        int result;
    } cases[] = {
        {"unknown device", Camera(m_nGroup, 9999), 8},
        {"offline device", m_ullOffline, 1},
    };
    // A running sequence is set up before the refusals, to show that a refusal returns before the
    // close_all signal is sent.
    pane->SetSequenceRunning(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal is synchronous and starts no task.
        EXPECT_EQ(pane->PlayCamera(c.camera, 255, true), c.result);
        EXPECT_FALSE(pane->IsBusy());
    }
    EXPECT_EQ(closeAll.count(), 0);

    // A sequence display running: the page is told to close all first, then the task starts.
    bool busyAtSignal = true;
    // Connected after the spy; it records whether a task was already running at the moment the
    // signal was emitted.
    QObject::connect(pane.get(), &VideoPlay::close_all, pane.get(), [&] { busyAtSignal = pane->IsBusy(); });
    EXPECT_EQ(pane->PlayCamera(m_ullGate, 255, true), 0);
    EXPECT_EQ(closeAll.count(), 1);
    // False here means the page was asked to close all before the task started.
    EXPECT_FALSE(busyAtSignal);
    EXPECT_TRUE(pane->IsBusy());
    // Lets the task finish before the fixture tears down.
    ASSERT_TRUE(WaitTaskDone(*pane));
}

TEST_F(VideoPlayTest, PausePlayTogglesOnlyWhenTheArgumentMatches)
{
    auto pane = MakePane(true, 0, 0);
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    VideoPlay::SetSecClock([] { return VSIM_Now() / 1000; });
    pane->OnClickPlayback();
    ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateInstant));
    ASSERT_FALSE(pane->IsPaused());

    // Counts calls into the playback-control function, so the test can check that a no-op makes no
    // call at all.
    const long long before = VSIM_GetCallCount("VODREL_PlayBackControl");
    pane->PausePlay(true);  // playing: resume does nothing, not even the call
    EXPECT_EQ(VSIM_GetCallCount("VODREL_PlayBackControl"), before);
    EXPECT_FALSE(pane->IsPaused());

    // Pausing swaps the visible button from Pause1 to Resume1.
    pane->OnPauseClicked();
    EXPECT_TRUE(pane->IsPaused());
    EXPECT_TRUE(PaneButton(*pane, "Resume1")->isVisibleTo(pane->GetCtrl()));
    EXPECT_FALSE(PaneButton(*pane, "Pause1")->isVisibleTo(pane->GetCtrl()));
    const long long paused = VSIM_GetCallCount("VODREL_PlayBackControl");
    // An argument of false asks for a pause; on a paused pane it makes no call.
    pane->PausePlay(false);  // paused: pausing again does nothing
    EXPECT_EQ(VSIM_GetCallCount("VODREL_PlayBackControl"), paused);
    // Resumes playback, so the pane leaves the test in the playing state.
    pane->OnPlayClicked();
    EXPECT_FALSE(pane->IsPaused());
}

TEST_F(VideoPlayTest, InstantPlaybackSearchesTheLast330SecondsAndPausesOnceBeforeItsEnd)
{
    auto pane = MakePane(true, 0, 0);
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    const qint64 now = VSIM_Now() / 1000;
    // A frozen clock makes the window exact: it begins 330 seconds before now and ends at now.
    VideoPlay::SetSecClock([now] { return now; });
    QSignalSpy ptz(pane.get(), &VideoPlay::show_ptz);
    pane->OnClickPlayback();
    ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateInstant));
    EXPECT_EQ(pane->GetRecordBean().m_nBeginTime, now - 330);
    EXPECT_EQ(pane->GetRecordBean().m_nEndTime, now);
    EXPECT_TRUE(pane->IsPlaybackMode());
    // Entering instant playback emits show_ptz once, with the argument -1.
    ASSERT_EQ(ptz.count(), 1);
    EXPECT_EQ(ptz.at(0).at(0).toInt(), -1);

    // The played time reaches end - 3: one pause, shown by the play button.
    ASSERT_EQ(Svc()->AvSetPlayTime(pane->GetPlayWnd(), static_cast<int>(now - 3)), 0);
    // The seek may take effect later, so the test polls until the read play time reaches end - 3.
    ASSERT_TRUE(WaitUntil([&] {
        int t = -1;
        return Svc()->AvGetPlayTime(pane->GetPlayWnd(), &t) == 0 && t >= now - 3;
    }));
    const long long calls = VSIM_GetCallCount("VODREL_PlayBackControl");
    // Invoking the timer's timeout signal runs the progress handler at once, without waiting for
    // the interval.
    QMetaObject::invokeMethod(pane->GetProgressTimer(), "timeout");
    EXPECT_TRUE(pane->IsPaused());
    EXPECT_TRUE(PaneButton(*pane, "Resume1")->isVisibleTo(pane->GetCtrl()));
    const long long afterPause = VSIM_GetCallCount("VODREL_PlayBackControl");
    // At least one new control call: the pause.
    EXPECT_GT(afterPause, calls);
    QMetaObject::invokeMethod(pane->GetProgressTimer(), "timeout");
    EXPECT_TRUE(pane->IsPaused());
    // Only the time read, no second pause.
    EXPECT_LE(VSIM_GetCallCount("VODREL_PlayBackControl") - afterPause, 1);
}

TEST_F(VideoPlayTest, InstantPlaybackFallsBackToLiveWhenItFails)
{
    auto pane = MakePane(true, 0, 0);
    // Collects the pop-up messages that the assertions below read.
    RegisterPopInfo(pane.get());
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    VideoPlay::SetSecClock([] { return VSIM_Now() / 1000; });
    // Makes both playback calls fail on every device, so the instant playback cannot start.
    for (const char* function : {"PlayBackByTime", "PlayBackByName"}) {
        const VSIM_Fault fault{function, "*", 0, 1, -1, 0, 0};
        ASSERT_EQ(VSIM_AddFault(&fault), 1);
    }
    pane->OnClickPlayback();
    ASSERT_TRUE(WaitInstantSearch(*pane));
    // On failure, the message prints the last state to help diagnose why no message came.
    ASSERT_FALSE(PopMessages().isEmpty()) << pane->GetLastPlayState();
    EXPECT_EQ(PopMessages().last().text, QStringLiteral("Instant playback failed."));
    EXPECT_EQ(PopMessages().last().kind, 1);
    ASSERT_TRUE(WaitTaskDone(*pane));
    // After the failure, the pane returns to live play of the same camera.
    EXPECT_TRUE(WaitForState(*pane, VideoPlay::kStateLive));
}

TEST_F(VideoPlayTest, InstantPlaybackOfARecorderThatDoesNotAnswerSaysWhyAndStaysLive)
{
    UseShippedLook();
    auto pane = MakePane(true, 0, 0);
    PopInfo* pop = RegisterPopInfo(pane.get());
    CCameraBean member;
    ASSERT_EQ(Svc()->GroupGetCamera(m_ullGate, member), 0);
    // A distinct name makes the camera easy to find in the message text.
    member.m_strName = "Gate_yard_gj";
    ASSERT_EQ(Svc()->GroupSetCamera(m_ullGate, member), 0);
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    VideoPlay::SetSecClock([] { return VSIM_Now() / 1000; });
    // The search cannot be opened, or fails after its first entry: no recordings is not what the
    // recorder said.
    const struct {
        const char* function;
        int after;
    } faults[] = {{"FindFileByEvent", 0}, {"FindNextFileByEventOrSmart", 1}};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.function);
        // Each round clears the faults and the messages, so the single expected message belongs to
        // this round.
        VSIM_ClearFaults();
        ClearMessages();
        // The after value from the table becomes the fault's last field, which lets the second
        // case fail after the first entry.
        const VSIM_Fault fault{f.function, "nvr", 0, VODREL_ERR_TIMEOUT, -1, 0, f.after};
        ASSERT_EQ(VSIM_AddFault(&fault), 1);
        pane->OnClickPlayback();
        ASSERT_TRUE(WaitInstantSearch(*pane));
        ASSERT_EQ(PopMessages().size(), 1);
        EXPECT_EQ(PopMessages().last().text,
                  QStringLiteral("Recordings could not be searched (request timed out): Gate_yard_gj."));
        // This failure uses kind 0, while the failed playback above used kind 1.
        EXPECT_EQ(PopMessages().last().kind, 0);
        // The pane stays out of playback mode and keeps its live play.
        EXPECT_FALSE(pane->IsPlaybackMode());
        EXPECT_TRUE(WaitForState(*pane, VideoPlay::kStateLive));
    }
    // Waits until the pop-up is exposed, so the grab captures it painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pop));
    GrabShipped(pop, QStringLiteral("pane-instant-search-failed"));
}

TEST_F(VideoPlayTest, ASlowRecorderHoldsTheInstantSearchNotThePane)
{
    UseShippedLook();
    auto pane = MakePane(true, 0, 0);
    // A second pane, used to show that the GUI keeps working while the first pane's search is
    // held.
    auto other = MakePane(true, 1, 0);
    RegisterPopInfo(pane.get());
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    const long long searches = VSIM_GetCallCount("FindFileByEvent");
    ASSERT_TRUE(StartHeldInstantSearch(*pane));

    // The search runs: its button and menu entry are off and the picture shows a busy pointer.
    EXPECT_FALSE(PaneButton(*pane, "InstantPlayback")->isEnabled());
    // Receives the stream sub-menu; only the main menu is inspected here.
    std::unique_ptr<QMenu> streams;
    const std::unique_ptr<QMenu> menu(pane->BuildContextMenu(streams));
    ASSERT_NE(menu, nullptr);
    // If the menu has no Instant Playback entry, this loop checks nothing.
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Instant Playback")) {
            EXPECT_FALSE(action->isEnabled());
        }
    }
    EXPECT_EQ(pane->GetFrameWidget()->cursor().shape(), Qt::BusyCursor);
    // The control bar is shown so that it appears in the grab.
    pane->GetCtrl()->show();
    GrabShipped(pane.get(), QStringLiteral("pane-instant-searching"));
    // Meanwhile the window answers: a second click starts no second search, and another pane
    // starts its camera and plays.
    pane->OnClickPlayback();
    // The other pane plays while the search is held, so the held search does not block the GUI
    // thread.
    ASSERT_TRUE(PlayLive(*other, m_ullLobby));
    // The second click made no new recorder call.
    EXPECT_EQ(VSIM_GetCallCount("FindFileByEvent"), searches + 1);
    EXPECT_TRUE(pane->IsInstantSearching());

    // Once the recorder answers, the pane plays what it found.
    VSIM_ClearFaults();
    // Clearing the faults releases the held search; it then finishes and the pane plays the
    // result.
    ASSERT_TRUE(WaitInstantSearch(*pane));
    EXPECT_TRUE(WaitForState(*pane, VideoPlay::kStateInstant));
    EXPECT_TRUE(PaneButton(*pane, "InstantPlayback")->isEnabled());
    EXPECT_NE(pane->GetFrameWidget()->cursor().shape(), Qt::BusyCursor);
    // A search that succeeds reports nothing.
    EXPECT_TRUE(PopMessages().isEmpty());
}

TEST_F(VideoPlayTest, AnInstantSearchTheOperatorLeftBehindIsDropped)
{
    // The pane closed, or given another camera, while its recorder was slow: the late answer
    // plays nothing and tells nothing. A pane that goes meanwhile waits for its search.
    enum class Leave { Close, OtherCamera, Destroy };
    // The pop-up host outlives every pane the loop makes.
    QWidget main;
    RegisterPopInfo(&main);
    for (const Leave leave : {Leave::Close, Leave::OtherCamera, Leave::Destroy}) {
        SCOPED_TRACE(static_cast<int>(leave));
        // A fresh pane for each way of leaving, so earlier rounds cannot carry over.
        auto pane = MakePane(true, 0, 0);
        ClearMessages();
        ASSERT_TRUE(PlayLive(*pane, m_ullGate));
        ASSERT_TRUE(StartHeldInstantSearch(*pane));
        if (leave == Leave::Destroy) {
            // The answer comes while (or before) the pane waits for it in its destructor.
            std::thread answer([] { VSIM_ClearFaults(); });
            pane.reset();
            answer.join();
            // The pane no longer exists, so the checks below would not apply.
            continue;
        }
        if (leave == Leave::Close) {
            pane->OnClickClose();
        } else {
            // Playing another camera is what supersedes the held search.
            ASSERT_TRUE(PlayLive(*pane, m_ullLobby));
        }
        VSIM_ClearFaults();
        ASSERT_TRUE(WaitInstantSearch(*pane));
        EXPECT_TRUE(WaitForState(*pane, leave == Leave::Close ? VideoPlay::kStateIdle : VideoPlay::kStateLive));
        // A closed pane holds no camera (all bits set); a pane given another camera holds the
        // lobby camera.
        EXPECT_EQ(pane->GetLiveCamera(), leave == Leave::Close ? ~0ULL : m_ullLobby);
        EXPECT_FALSE(pane->IsPlaybackMode());
        EXPECT_TRUE(PopMessages().isEmpty());
        // The busy pointer set during the search is gone once the late answer has been dropped.
        EXPECT_NE(pane->GetFrameWidget()->cursor().shape(), Qt::BusyCursor);
    }
}

TEST_F(VideoPlayTest, ProgressAndSeekOverAFortyDaySpan)
{
    // A playback pane plays the recorder's recordings of the last two days.
    auto pane = MakePane(false, 0, -1);
    const qint64 now = VSIM_Now() / 1000;
    CSearchResult found;
    // Searches the last two days for the gate camera; the results are keyed in m_oRecordMap, and
    // the first entry's list is used.
    ASSERT_EQ(Svc()->AvSearchRecord(0, std::list<unsigned long long>{m_ullGate}, 1, static_cast<int>(now - 2 * 86400),
                                    static_cast<int>(now), found),
              0);
    ASSERT_FALSE(found.m_oRecordMap.empty());
    pane->SetRecordList(found.m_oRecordMap.begin()->second);
    // Starts record playback one day back. Recording or instant state both count as playing.
    ASSERT_EQ(pane->PlayRecord(m_ullGate, static_cast<int>(now - 86400)), 0);
    ASSERT_TRUE(WaitTaskDone(*pane));
    ASSERT_TRUE(WaitUntil([&] {
        pane->RefreshPlayStatus();
        return pane->GetLastPlayState() == VideoPlay::kStateRecord ||
               pane->GetLastPlayState() == VideoPlay::kStateInstant;
    }));

    // Recordings already play: a new time is a seek, its result returned at once.
    EXPECT_EQ(pane->PlayRecord(m_ullGate, static_cast<int>(now - 7200)), 0);
    // The seek returns at once, with no task left running.
    EXPECT_FALSE(pane->IsBusy());
    int sought = -1;
    ASSERT_EQ(Svc()->AvGetPlayTime(pane->GetPlayWnd(), &sought), 0);
    EXPECT_EQ(sought, now - 7200);
    EXPECT_EQ(pane->GetPlaybackCamera(), m_ullGate);

    // The pane's record spans 40 days: pos x span and (t - begin + 1) x 1000 pass the int range.
    const qint64 span = 40LL * 86400;
    // The bean is replaced with a 40-day span: 3,456,000 seconds.
    CRecordBean record = pane->GetRecordBean();
    record.m_nBeginTime = static_cast<int>(now - span);
    record.m_nEndTime = static_cast<int>(now);
    pane->SetRecordBean(record);
    pane->SetPlaybackMode(true);
    // Position 990 of 1000: 990 × 3,456,000 = 3,421,440,000, which is beyond INT_MAX. The target
    // is therefore now - 34,560.
    pane->OnSetPlayPos(990);
    // Worked in 64 bits, the same way the pane must work it.
    const qint64 target = now - span + 990 * span / 1000;
    int t = -1;
    ASSERT_EQ(Svc()->AvGetPlayTime(pane->GetPlayWnd(), &t), 0);
    EXPECT_EQ(t, target);
    QMetaObject::invokeMethod(pane->GetProgressTimer(), "timeout");
    // (3,421,440 + 1) × 1000 / 3,456,000 is about 990.0003, which rounds up to 991.
    EXPECT_EQ(pane->GetSlider()->value(), static_cast<int>(std::ceil((target - (now - span) + 1) * 1000.0 / span)));

    // A played time outside the span leaves the slider and reports that time.
    record.m_nEndTime = static_cast<int>(target - 10);
    // The end now lies 10 seconds before the played time, which puts that time outside the span.
    pane->SetRecordBean(record);
    const int before = pane->GetSlider()->value();
    // The refresh_record_bean spy catches the report the out-of-span time triggers; its second
    // argument carries the played time.
    QSignalSpy refreshed(pane.get(), &VideoPlay::refresh_record_bean);
    QMetaObject::invokeMethod(pane->GetProgressTimer(), "timeout");
    ASSERT_EQ(refreshed.count(), 1);
    EXPECT_EQ(refreshed.at(0).at(1).toInt(), t);
    // The slider keeps its last value.
    EXPECT_EQ(pane->GetSlider()->value(), before);
}

TEST_F(VideoPlayTest, RecordPlayWithNothingAfterTheTimeSaysSo)
{
    auto pane = MakePane(false, 0, -1);
    RegisterPopInfo(pane.get());
    const qint64 now = VSIM_Now() / 1000;
    // A time one day ahead still returns 0; the refusal comes from the task, as a message.
    ASSERT_EQ(pane->PlayRecord(m_ullGate, static_cast<int>(now + 86400)), 0);
    ASSERT_TRUE(WaitTaskDone(*pane));
    ASSERT_EQ(PopMessages().size(), 1);
    EXPECT_EQ(PopMessages().at(0).kind, 1);
    EXPECT_EQ(PopMessages().at(0).text, QStringLiteral("No recording after the time."));
    // After the refusal, the pane stays idle.
    EXPECT_EQ(pane->GetLastPlayState(), VideoPlay::kStateIdle);
    EXPECT_TRUE(pane->IsIdle());
}

TEST_F(VideoPlayTest, RegistryFollowsPanesOfTwoScreens)
{
    auto first = MakePane(true, 0, 0);
    // The last argument puts this pane on another screen; the same camera then holds two pairs.
    auto second = MakePane(true, 0, 2);
    ASSERT_TRUE(PlayLive(*first, m_ullGate));
    ASSERT_TRUE(PlayLive(*second, m_ullGate));
    EXPECT_EQ(g_PlayingWnds.size(), 2);
    EXPECT_TRUE(IsCameraPlaying(m_ullGate));

    // The camera counts as playing while any pane still holds it.
    first->CloseVideo();
    ASSERT_TRUE(WaitForState(*first, VideoPlay::kStateIdle));
    EXPECT_TRUE(IsCameraPlaying(m_ullGate));
    second->CloseVideo();
    ASSERT_TRUE(WaitForState(*second, VideoPlay::kStateIdle));
    EXPECT_FALSE(IsCameraPlaying(m_ullGate));

    // A restricted pane (no screen) takes no part.
    auto loose = MakePane(true, 0, -1);
    // A pane with screen -1 plays but adds no pair.
    ASSERT_TRUE(PlayLive(*loose, m_ullGate));
    EXPECT_TRUE(loose->IsRestricted());
    EXPECT_FALSE(IsCameraPlaying(m_ullGate));

    // A registered pane that goes takes its pair with it.
    ASSERT_TRUE(PlayLive(*first, m_ullLobby));
    // The first pane now holds a new camera pair.
    EXPECT_TRUE(IsCameraPlaying(m_ullLobby));
    // Destroying the pane removes its pair, with no close needed.
    first.reset();
    EXPECT_FALSE(IsCameraPlaying(m_ullLobby));
}

TEST_F(VideoPlayTest, UpdatePlayingWndWithNoCameraOnlyRemoves)
{
    int dummy = 0;
    // The address of a local int is the handle paired with the camera here.
    void* handle = &dummy;
    ASSERT_EQ(UpdatePlayingWnd(m_ullGate, handle), 0);
    EXPECT_TRUE(IsCameraPlaying(m_ullGate));
    // A camera of all bits set removes the handle's pair and adds none, which leaves the registry
    // empty.
    ASSERT_EQ(UpdatePlayingWnd(static_cast<unsigned long long>(-1), handle), 0);
    EXPECT_FALSE(IsCameraPlaying(m_ullGate));
    EXPECT_TRUE(g_PlayingWnds.isEmpty());
}

TEST_F(VideoPlayTest, CameraNamesShowTheirMarkupAsText)
{
    const std::string name = "<b>Gate</b> & <i>1</i>";
    CCameraBean named;
    named.m_strName = name;
    // Gives the camera a name made of markup characters.
    ASSERT_EQ(Svc()->GroupSetCamera(m_ullGate, named), 0);

    // The tool tip of a live pane shows the name as typed, although tool tips take rich text.
    auto live = MakePane(true, 0, 0);
    ASSERT_TRUE(PlayLive(*live, m_ullGate));
    // Compares the text the tooltip shows with the name exactly as written.
    EXPECT_EQ(ShownToolTip(live->toolTip()), QString::fromStdString(name));

    // An idle playback pane's caption shows the name as typed.
    auto playback = MakePane(false, 1, 0);
    // Sets the caption that an idle playback pane shows.
    playback->SetPaneText(QString::fromStdString(name));
    // Takes the first QLabel under the frame widget as the caption.
    auto* caption = playback->GetFrameWidget()->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisibleTo(playback.get()));
    EXPECT_EQ(caption->text(), QString::fromStdString(name));
    // Plain text format is what keeps the markup literal.
    EXPECT_EQ(caption->textFormat(), Qt::PlainText);
}

TEST_F(VideoPlayTest, ToolTipsByIndexAndKind)
{
    // Each case pairs a pane kind and index with its expected tooltip.
    const struct {
        bool live;
        int index;
        const char* tooltip;
    } cases[] = {
        {false, 16, ""},
        {false, 15, "Window16"},
        {true, 16, "Window17"},
        {true, 0, "Window1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Built with screen -1, and with no fixture helper.
        VideoPlay pane(c.live, c.index, -1);
        EXPECT_EQ(pane.toolTip(), QString::fromLatin1(c.tooltip));
    }
    VideoPlay pane(true, 3, -1);
    // Index 64 is refused, so the index stays 3.
    pane.SetIndex(64);
    EXPECT_EQ(pane.GetIndex(), 3);
    pane.SetIndex(7);
    // An accepted index updates the tooltip, which shows index + 1.
    EXPECT_EQ(pane.toolTip(), QStringLiteral("Window8"));
}

TEST(VySliderTest, ReleasePositionIsClampedToTheSpan)
{
    CVySlider slider(Qt::Horizontal);
    slider.setRange(0, 1000);
    // Width 200 and range 1000 make each pixel worth 5 positions: x = 100 gives 500, and x = 199
    // gives 995.
    slider.setPageStep(0);
    slider.setGeometry(0, 0, 200, 6);
    QSignalSpy moved(&slider, &CVySlider::moveToPos);
    const struct {
        int x;
        int pos;
    } cases[] = {{100, 500}, {199, 995}, {0, 0}, {-40, 0}, {260, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        moved.clear();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(c.x, 3), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&slider, &release);
        // Each release emits moveToPos exactly once.
        ASSERT_EQ(moved.count(), 1);
        EXPECT_EQ(moved.at(0).at(0).toInt(), c.pos);
    }
}

TEST_F(PaneTest, IdlePaneShowsTheIdlePictureUnderTheShippedLook)
{
    UseShippedLook();
    // Built with the helper's default index and screen.
    std::unique_ptr<VideoPlay> pane = MakePane(true);
    ASSERT_TRUE(pane->IsIdle());
    QWidget* idle = pane->GetNoVideoWidget();
    ASSERT_TRUE(idle->isVisibleTo(pane.get()));
    auto* label = pane->findChild<QLabel*>(QStringLiteral("NoVideo"));
    ASSERT_NE(label, nullptr);
    // The grab is taken under the shipped look and kept for the pixel check below.
    const QImage picture = GrabShipped(pane.get(), QStringLiteral("pane-idle"));
    // The idle view carries a picture of its own, not an empty frame.
    EXPECT_GE(label->width(), 32);
    EXPECT_GE(label->height(), 32);
    // The label's rectangle, converted into the pane's coordinates, so it can be cut out of the
    // grab.
    const QRect where(label->mapTo(pane.get(), QPoint(0, 0)), label->size());
    // A region of a single colour would mean the label shows no picture.
    EXPECT_FALSE(OneColour(picture.copy(where))) << "label at " << where.x() << "," << where.y();
}
