// The video pane's context menu by state, right and capability, and the actions behind the menu
// and the control bar; the stream-information worker.

#include "api/api_service.h"
#include "gui/pane/up_cam_info_thread.h"
#include "gui/pane/video_play_ctrl.h"
#include "gui/pane/video_play_widget.h"
#include "gui/pane/video_volume.h"
#include "mc/users/mc_sysinfo.h"
#include "records/api_data_device.h"
#include "records/api_data_misc.h"
#include "video_play_test_env.h"
#include "vodrel_sim.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

// Separators become "-". A null menu gives an empty list.
QStringList Entries(const QMenu* menu)
{
    QStringList texts;
    if (menu == nullptr) {
        return texts;
    }
    for (const QAction* action : menu->actions()) {
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// The menu the pane would open now, and its stream sub-menu with the checked entry marked "*".
QStringList MenuOf(VideoPlay& pane, QStringList* streams = nullptr)
{
    // BuildContextMenu returns the menu and fills streamMenu; both unique_ptrs delete their menus
    // when this function returns.
    std::unique_ptr<QMenu> streamMenu;
    std::unique_ptr<QMenu> menu(pane.BuildContextMenu(streamMenu));
    if (streams != nullptr) {
        streams->clear();
        if (streamMenu) {
            for (const QAction* action : streamMenu->actions()) {
                streams->append(action->text() + (action->isChecked() ? QStringLiteral("*") : QString()));
            }
        }
    }
    // A pane that builds no menu yields "(none)", which sets it apart from a menu with no entries.
    return menu ? Entries(menu.get()) : QStringList{QStringLiteral("(none)")};
}

QStringList Split(const char* entries)
{
    // Skipping empty parts makes "" an empty list.
    return QString::fromLatin1(entries).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The union of the capability bits the tests pass to ApplyCapability.
constexpr unsigned kAllBits = 0x4 | 0x20 | 0x40 | 0x100 | 0x200 | 0x800 | 0x1000 | 0x2000;

// Adds a way to answer the next modal question box to the shared pane fixture.
class VideoPlayActionsTest : public PaneTest
{
protected:
    // Answers the next question with Yes or No and keeps its text.
    void AnswerQuestion(bool yes, QString* asked)
    {
        // Records the text of a label ending in "?" as the question, then clicks the visible Yes
        // or No button. If neither button is found, the test fails.
        AnswerNextModal([yes, asked](QWidget* box) {
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().endsWith(QLatin1Char('?')) && asked != nullptr) {
                    *asked = label->text();
                }
            }
            for (QPushButton* button : box->findChildren<QPushButton*>()) {
                if (button->isVisible() && button->text() == (yes ? QStringLiteral("Yes") : QStringLiteral("No"))) {
                    button->click();
                    return;
                }
            }
            ADD_FAILURE() << "no answer button";
        });
    }
};

}  // namespace

TEST_F(VideoPlayActionsTest, MenuByStateRightAndCapability)
{
    auto pane = MakePane(true, 0, 0);
    // An idle pane offers no close, display ratio or stream entries.
    const QStringList idle = Split("Close All|-|Maximize|Full Screen|-|System Configuration|Play Local Recording");
    EXPECT_EQ(MenuOf(*pane), idle);

    // A pane on no screen is restricted: idle, it offers no menu at all.
    auto loose = MakePane(true, 1, -1);
    // Screen -1 makes the pane restricted.
    EXPECT_TRUE(loose->IsRestricted());
    EXPECT_EQ(MenuOf(*loose), QStringList{QStringLiteral("(none)")});

    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    // Each case gives capability bits and the full list of entries expected for them.
    const struct {
        const char* name;
        unsigned bits;
        const char* entries;
    } live[] = {
        {"no capability", 0,
         "Close|Close All|-|Display Ratio|Maximize|Full Screen|-|Stream Type|-|Camera Info|System Configuration|"
         "Play Local Recording"},
        {"every capability", kAllBits,
         "Close|Close All|-|Display Ratio|Maximize|Full Screen|Digital Zoom|Instant Playback|-|Stream Type|Snapshot|"
         "Two-way Audio|Local Recording|Manual Alarm|Start Clipping|Download|-|Camera Info|System Configuration|"
         "Play Local Recording"},
        {"restricted", kAllBits | 0x400,
         "Close|-|Display Ratio|Digital Zoom|-|Stream Type|Snapshot|Two-way Audio|Local Recording|Manual Alarm|"
         "Start Clipping|Download|-"},
    };
    for (const auto& c : live) {
        SCOPED_TRACE(c.name);
        // Applying the bits again before each menu means each case starts from its own bits.
        pane->ApplyCapability(c.bits);
        EXPECT_EQ(MenuOf(*pane), Split(c.entries));
    }

    // The PTZ entry needs the camera's PTZ capability.
    auto yard = MakePane(true, 2, 2);
    ASSERT_TRUE(PlayLive(*yard, m_ullYard));
    // The yard camera reports a PTZ capability.
    ASSERT_NE(yard->GetPtzCap(), 0);
    // No capability bits are applied, yet PTZ Control still appears, because it follows the
    // camera's PTZ capability.
    yard->ApplyCapability(0);
    EXPECT_TRUE(MenuOf(*yard).contains(QStringLiteral("PTZ Control")));

    // Instant playback (state 4) drops local recording, manual alarm and clipping, and the streams.
    VideoPlay::SetSecClock([] { return VSIM_Now() / 1000; });
    pane->OnClickPlayback();
    ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateInstant));
    pane->ApplyCapability(kAllBits);
    EXPECT_EQ(MenuOf(*pane), Split("Close|Close All|-|Display Ratio|Maximize|Full Screen|Digital Zoom|Instant Playback|"
                                   "-|Snapshot|Two-way Audio|-|Camera Info|System Configuration|Play Local Recording"));

    // A local file (state 5) has no camera information.
    pane->CloseVideo();
    ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateIdle));
    // The content is not playable media; the pane still enters file state.
    QFile file(AppPath(QStringLiteral("clip.mp4")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a known media file");
    file.close();
    const QString path = file.fileName();
    VideoPlay::SetFileChooser([path](QWidget*, const QString&, const QString&, const QString&) { return path; });
    pane->OnPlayLocalVideo();
    // Checked without waiting: choosing a file sets the state at once.
    ASSERT_EQ(pane->GetLastPlayState(), VideoPlay::kStateFile);
    pane->ApplyCapability(kAllBits);
    EXPECT_EQ(MenuOf(*pane), Split("Close|Close All|-|Display Ratio|Maximize|Full Screen|Digital Zoom|Instant Playback|"
                                   "-|Snapshot|Two-way Audio|Local Recording|Manual Alarm|Start Clipping|Download|-|"
                                   "System Configuration|Play Local Recording"));
    // A file that cannot be read keeps the begin time at 0.
    EXPECT_EQ(pane->GetRecordBean().m_nBeginTime, 0);

    // Without right 1100 neither menu offers the system configuration.
    ASSERT_EQ(AddOperator("viewer", "Viewer-pass-1", {}), 0);
    // The viewer operator was added with no rights.
    ASSERT_EQ(LoginAs("viewer", "Viewer-pass-1"), 0);
    EXPECT_FALSE(MenuOf(*pane).contains(QStringLiteral("System Configuration")));
    // A fresh idle pane under the viewer also lacks the entry.
    auto other = MakePane(true, 3, 0);
    EXPECT_EQ(MenuOf(*other), Split("Close All|-|Maximize|Full Screen|Play Local Recording"));
}

TEST_F(VideoPlayActionsTest, StreamSubMenuByStreamCountWithItsCheckedEntry)
{
    // Each case pairs a camera's stream count and chosen stream with the sub-menu it expects; "*"
    // marks the checked entry.
    const struct {
        const char* name;
        unsigned long long camera;
        int stream;
        const char* entries;
    } cases[] = {
        {"one stream, automatic", m_ullGate, 255, "Auto*|Main Stream"},
        {"two streams, sub", m_ullYard, 1, "Auto|Main Stream|Sub Stream*"},
        {"three streams, third", m_ullLobby, 2, "Auto|Main Stream|Sub Stream|Third Stream*"},
        {"three streams, main", m_ullLobby, 0, "Auto|Main Stream*|Sub Stream|Third Stream"},
    };
    // Each pane gets its own index.
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pane = MakePane(true, index++, 0);
        ASSERT_TRUE(PlayLive(*pane, c.camera, c.stream));
        QStringList streams;
        // Every case shows the Stream Type entry and fills the sub-menu.
        EXPECT_TRUE(MenuOf(*pane, &streams).contains(QStringLiteral("Stream Type")));
        EXPECT_EQ(streams, Split(c.entries));
    }
}

TEST_F(VideoPlayActionsTest, LocalRecordingNeedsTheCpuAt85OrBelow)
{
    auto pane = MakePane(true, 0, 0);
    RegisterPopInfo(pane.get());
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));

    // A fixed load of 86 is just above the limit, so the recording is refused.
    CSystemInfo::SetFixedLoad(86);
    pane->onClickRec();
    EXPECT_FALSE(pane->IsRecording());
    pane->RefreshPlayStatus();
    // Besides the pane, the service's status also shows no recording.
    EXPECT_EQ(pane->GetStatusRecord().m_nRecording, 0);
    ASSERT_EQ(PopMessages().size(), 1);
    EXPECT_EQ(PopMessages().at(0).kind, 1);
    EXPECT_EQ(PopMessages().at(0).text,
              QStringLiteral("Failed to start local recording because of insufficient CPU resources."));

    // 85 is the highest load that is accepted.
    CSystemInfo::SetFixedLoad(85);
    pane->onClickRec();
    EXPECT_TRUE(pane->IsRecording());
    pane->RefreshPlayStatus();
    EXPECT_NE(pane->GetStatusRecord().m_nRecording, 0);
    pane->OnRec();  // the menu entry stops a running recording
    EXPECT_FALSE(pane->IsRecording());
    // Stopping the recording adds no message.
    EXPECT_EQ(PopMessages().size(), 1);
}

TEST_F(VideoPlayActionsTest, SnapshotMessageSpacesEachDollarAndNamesItsFolder)
{
    CCameraBean named;
    // A name containing "$", so the message's spacing can be checked.
    named.m_strName = "Gate$1";
    ASSERT_EQ(Svc()->GroupSetCamera(m_ullGate, named), 0);
    auto pane = MakePane(true, 0, 0);
    RegisterPopInfo(pane.get());
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    ASSERT_TRUE(WaitUntil([&] { return pane->GetFrameWidget()->isVisible(); }));

    pane->onClickSnap();
    ASSERT_EQ(PopMessages().size(), 1);
    const PopMsg message = PopMessages().at(0);
    // A successful snapshot reports with kind 2.
    EXPECT_EQ(message.kind, 2);
    ASSERT_TRUE(message.text.startsWith(QStringLiteral("Snapshot succeeded (")));
    // Every "$" of the text has a blank before it.
    EXPECT_TRUE(message.text.contains(QStringLiteral(" $")));
    // Equal counts mean that every "$" follows a blank.
    EXPECT_EQ(message.text.count(QLatin1Char('$')), message.text.count(QStringLiteral(" $")));
    // The message's path is decoded from the local 8-bit encoding; that folder must exist and hold
    // at least one file.
    const QDir folder(QString::fromLocal8Bit(message.path.c_str()));
    EXPECT_TRUE(folder.exists());
    EXPECT_FALSE(folder.entryList(QDir::Files).isEmpty());
    // TakeSnapshot also returns a non-empty result.
    EXPECT_FALSE(pane->TakeSnapshot().isEmpty());
}

TEST_F(VideoPlayActionsTest, AnotherTalkIsStoppedOnlyWhenTheOperatorSaysSo)
{
    auto first = MakePane(true, 0, 0);
    auto second = MakePane(true, 1, 0);
    ASSERT_TRUE(PlayLive(*first, m_ullGate));
    ASSERT_TRUE(PlayLive(*second, m_ullLobby));
    QSignalSpy firstMute(first.get(), &VideoPlay::SetMuteSilence);
    // Starting a talk on the first pane emits SetMuteSilence(false) once.
    first->OnIntercom();
    ASSERT_EQ(firstMute.count(), 1);
    EXPECT_FALSE(firstMute.at(0).at(0).toBool());
    int talk = 0;
    ASSERT_EQ(Svc()->AvVoiceGetTalkStatus(talk), 0);
    ASSERT_NE(talk, 0);
    // No broadcast can be running here, so only the other-talk question comes.
    int broadcast = 1;
    // Preset to 1, so reading 0 proves the call wrote the value.
    ASSERT_EQ(Svc()->AvVoiceGetBroadcastStatus(broadcast), 0);
    EXPECT_EQ(broadcast, 0);

    QSignalSpy secondMute(second.get(), &VideoPlay::SetMuteSilence);
    QString asked;
    // Answer No: the other talk keeps running, and the second pane emits nothing.
    AnswerQuestion(false, &asked);
    second->OnIntercom();
    EXPECT_EQ(asked, QStringLiteral("Another two-way audio in progress. Stop now?"));
    EXPECT_EQ(secondMute.count(), 0);

    asked.clear();
    // Answer Yes: the question is the same, and this time the second pane starts its talk.
    AnswerQuestion(true, &asked);
    second->OnIntercom();
    EXPECT_EQ(asked, QStringLiteral("Another two-way audio in progress. Stop now?"));
    ASSERT_EQ(secondMute.count(), 1);
    EXPECT_FALSE(secondMute.at(0).at(0).toBool());

    // The voice status names the talking pane; its Two-way Audio stops the talk.
    CVoiceStatusBean status;
    // The status names the lobby camera on the second pane's window.
    status.m_oTalkInfo = CVoiceInfo(m_ullLobby, second->GetPlayWnd());
    second->UpdateVoiceStatus(status);
    // Both panes receive the same status; only the pane whose window matches counts as talking.
    first->UpdateVoiceStatus(status);
    EXPECT_TRUE(second->IsTalking());
    EXPECT_FALSE(first->IsTalking());
    // On the talking pane, Two-way Audio stops the talk and emits SetMuteSilence(true).
    second->OnIntercom();
    ASSERT_EQ(secondMute.count(), 2);
    EXPECT_TRUE(secondMute.at(1).at(0).toBool());
}

TEST_F(VideoPlayActionsTest, IdleRefreshAfterAVolumeMoveSendsNoVolume)
{
    auto pane = MakePane(true, 0, 0);
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    VideoVolume* volume = pane->GetCtrl()->GetVolume();
    auto* slider = volume->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    QSignalSpy sent(volume, &VideoVolume::set_volume);
    // Moving the slider emits set_volume once.
    slider->setValue(40);  // the operator moves this pane's slider
    ASSERT_EQ(sent.count(), 1);

    // The service's speaker volume, which a talk elsewhere uses, must stay as it is.
    int before = -1;
    // Reads the speaker volume before the close, so it can be compared afterwards.
    Svc()->AvVoiceGetSpeakerVolume(&before);
    sent.clear();
    pane->CloseVideo();
    ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateIdle));
    // The refresh on the now idle pane is what could have sent a volume.
    pane->RefreshPlayStatus();
    EXPECT_EQ(sent.count(), 0);
    // The pane's own volume returns to 100, even though no signal carried it.
    EXPECT_EQ(volume->GetVolume(), 100);
    int after = -1;
    Svc()->AvVoiceGetSpeakerVolume(&after);
    EXPECT_EQ(after, before);
}

TEST_F(VideoPlayActionsTest, ClippingNeedsAPlayedTime)
{
    // A restricted playback pane that has played nothing, so no play time can be read.
    auto pane = MakePane(false, 0, -1);
    RegisterPopInfo(pane.get());
    QSignalSpy begun(pane.get(), &VideoPlay::setDownloadBeginTime);
    pane->onClickCut();
    ASSERT_EQ(PopMessages().size(), 1);
    EXPECT_EQ(PopMessages().at(0).text, QStringLiteral("Failed to get playing time."));
    EXPECT_FALSE(pane->IsClipping());
    // No begin time is sent when clipping cannot start.
    EXPECT_EQ(begun.count(), 0);
}

TEST_F(VideoPlayActionsTest, WorkerShowsBitRateAndSizeWhileThePointerIsIn)
{
    auto pane = MakePane(true, 0, 0);
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    auto* label = pane->GetCtrl()->findChild<QLabel*>(QStringLiteral("labCamInfo"));
    ASSERT_NE(label, nullptr);
    // Entering the pane starts the stream-information worker.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(pane.get(), &enter);
    ASSERT_TRUE(pane->HasRunningWorker());
    // The stand-in's clock drives the stream: frames and bytes arrive as it advances.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Each poll advances the simulated clock by 200 ms, for at most 10,000 ms.
            VSIM_Advance(200);
            return label->text().contains(QStringLiteral("Kbps")) || label->text().contains(QStringLiteral("Mbps"));
        },
        10000))
        << label->text().toStdString();
    // The size appears separately from the rate, so it gets its own wait.
    ASSERT_TRUE(WaitUntil([&] { return label->text().contains(QStringLiteral("176x144")); }, 5000))
        << label->text().toStdString();
    // The size was read once for this entry.
    EXPECT_FALSE(pane->ResolutionWantedFlag()->load());

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(pane.get(), &leave);
    // Leaving stops the worker at once. The count reaches 0 only once its last pass ends.
    EXPECT_FALSE(pane->HasRunningWorker());
    EXPECT_TRUE(WaitUntil([&] { return pane->WorkerCount() == 0; }, 5000));
}

TEST_F(VideoPlayActionsTest, AFailedSizeReadIsTriedAgainOnTheNextPass)
{
    auto pane = MakePane(true, 0, 0);
    ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    // The stream has no size yet on the first pass (as while it starts), then has one.
    const VSIM_Fault noSize{"GetResolution", "*", 0, 2001, 1, 0, 0};
    // The fault is set so the size read fails on the first pass only, as the test's own comment
    // describes.
    ASSERT_EQ(VSIM_AddFault(&noSize), 1);
    // The flag asks the call to read the size; it is cleared only when a size is read.
    std::atomic<bool> wanted{true};
    QString resolution;
    QString bitRate;
    // The first pass reads no size and leaves the flag set, so the next pass tries again.
    VideoPlay::UpdateStreamInfo(pane->GetPlayWnd(), wanted, resolution, bitRate);
    EXPECT_TRUE(resolution.isEmpty());
    EXPECT_TRUE(wanted.load());

    // The second pass reads the size and clears the flag.
    VideoPlay::UpdateStreamInfo(pane->GetPlayWnd(), wanted, resolution, bitRate);
    EXPECT_EQ(resolution, QStringLiteral("176x144"));
    EXPECT_FALSE(wanted.load());
    // Clears the fault, so later tests are not affected.
    VSIM_ClearFaults();
}

TEST_F(VideoPlayActionsTest, PanesEnteredLeftAndDestroyedWhileWorkersRun)
{
    // Twenty rounds vary the number of enter/leave pairs (1 to 3, from round % 3) and the ending
    // (drain or close, from round % 2).
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto pane = MakePane(true, 0, 0);
        ASSERT_TRUE(PlayLive(*pane, m_ullGate));
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        // Entries during the last pass of the previous worker each start a new one; all are kept.
        for (int i = 0; i <= round % 3; ++i) {
            QCoreApplication::sendEvent(pane.get(), &enter);
            QCoreApplication::sendEvent(pane.get(), &leave);
        }
        QCoreApplication::sendEvent(pane.get(), &enter);
        // After the last entry, at least one worker is counted.
        EXPECT_GE(pane->WorkerCount(), 1);
        if (round % 2 == 0) {
            // Even rounds let queued events run before destruction; odd rounds close the video
            // first.
            DrainEvents();
        } else {
            pane->CloseVideo();
        }
        pane.reset();  // stops and waits for every worker it started
    }
}

// The control bar is made when first needed: one made after a play, or after a play and its close,
// shows what a bar made with the pane shows at that point (buttons, volume, mute box).
TEST_F(VideoPlayActionsTest, ABarMadeLateShowsWhatABarMadeEarlyShows)
{
    // Lists each bar button as its object name plus "+" or "-" for visibility, then the volume
    // slider's value and state and the mute box's state and text.
    const auto look = [](const VideoPlay& pane) {
        VideoPlayCtrl* bar = pane.GetCtrl();
        QStringList items;
        for (const QPushButton* button : bar->findChildren<QPushButton*>()) {
            items << button->objectName() + (button->isVisibleTo(bar) ? QStringLiteral("+") : QStringLiteral("-"));
        }
        const auto* slider = bar->GetVolume()->findChild<QSlider*>();
        const auto* box = bar->GetVolume()->findChild<QCheckBox*>();
        // A bar without its volume pop-up yields a single entry, so the comparison fails and shows
        // why.
        if (slider == nullptr || box == nullptr) {
            return QStringList{QStringLiteral("no volume pop-up")};
        }
        items << QString::number(slider->value()) << (slider->isEnabled() ? "enabled" : "disabled")
              << (box->isChecked() ? "checked" : "unchecked") << box->text();
        return items;
    };
    auto early = MakePane(true, 0, 0);
    auto playedLate = MakePane(true, 1, 0);
    auto closedLate = MakePane(true, 2, 0);
    // Builds this pane's bar before it plays; the other two are built later, on their first
    // GetCtrl call.
    early->GetCtrl();

    for (VideoPlay* pane : {early.get(), playedLate.get(), closedLate.get()}) {
        ASSERT_TRUE(PlayLive(*pane, m_ullGate));
    }
    const QStringList playing = look(*early);
    EXPECT_TRUE(playing.contains(QStringLiteral("Snapshot+"))) << playing.join(' ').toStdString();
    // A bar first built during play shows what the early bar shows.
    EXPECT_EQ(look(*playedLate), playing);

    // Closes two panes; playedLate keeps playing.
    for (VideoPlay* pane : {early.get(), closedLate.get()}) {
        pane->CloseVideo();
        ASSERT_TRUE(WaitForState(*pane, VideoPlay::kStateIdle));
        pane->RefreshPlayStatus();
    }
    // A bar first built after the close matches the early bar after the same close.
    EXPECT_EQ(look(*closedLate), look(*early));
}
