// The TV wall page as this release has it: every wall operation answers 4, so the page opens in
// configuration mode with the decoders in its tree, and its commands end in hints or refusals. Also its
// events, posted from another thread, and the page's picture.

#include "decoder_test_env.h"

#include "api/api_service.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/tree_model.h"
#include "gui/tvwall/decoder_panel.h"
#include "gui/tvwall/my_sub_window.h"
#include "gui/tvwall/preview_panel.h"
#include "gui/tvwall/wall_form.h"
#include "gui/tvwall/wall_info.h"
#include "gui/tvwall/wall_layout.h"
#include "gui/tvwall/wall_pane.h"
#include "gui/tvwall/wall_play_ctrl.h"
#include "gui/tvwall/wall_query_record.h"
#include "gui/tvwall/wall_screen.h"
#include "gui/tvwall/wall_wnd.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "support/vym_picture.h"
#include "support/vym_test_env.h"
#include "support/vym_tool_tip.h"
#include "ui_wall_form.h"
#include "ui_wall_info.h"
#include "ui_wall_play_ctrl.h"

#include <QDateTime>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Every wall operation answers 4 in this release, which shows as this level-0 text. The wall hint
// is posted at level 1.
const QString kNotSupported = QStringLiteral("0:Function not supported.");
const QString kWallHint = QStringLiteral("1:Please select a video wall.");

// Every test wall gets the name "Wall <id>" and the same geometry. The sub-window test checks that
// the window takes that geometry.
CTvwallBean Wall(int id, int rows, int columns)
{
    return WallRecord(id, "Wall " + std::to_string(id), rows, columns, QRect(30, 40, 420, 320));
}

class WallFormTest : public DecoderTest
{
protected:
    // Builds the page as the release does, its one construction message taken.
    void Build()
    {
        // Construction posts exactly one refusal. It is asserted and cleared here, so every test
        // starts with an empty message list.
        m_pPage = std::make_unique<WallForm>();
        m_pPage->resize(1120, 640);
        m_pPage->show();
        // An ASSERT in this void helper leaves only Build. Callers that go on must check
        // HasFatalFailure, as the record-query tests do.
        ASSERT_EQ(Texts(), QStringList{kNotSupported});
        ClearMessages();
    }

    void Settle()
    {
        // Runs pending events three times, so events posted while handling earlier ones are
        // handled too.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // Waits until the page's relay delivered what was posted before this call.
    void Drain()
    {
        // Posts a queued call to the page and waits until it runs. Events posted to the GUI thread
        // before it are handled first.
        bool through = false;
        QMetaObject::invokeMethod(
            m_pPage.get(), [&through] { through = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(WaitUntil([&through] { return through; }));
    }

    // Update runs on a new thread that is joined, so Update has returned before the test goes on.
    // Whatever it hands over to the GUI thread arrives only after a Drain.
    void PostFromAnotherThread(const CEventBean& event)
    {
        WallForm* page = m_pPage.get();
        std::thread sender([page, event] { page->Update(event); });
        sender.join();
    }

    // The administrator in, the stand-in recorder's channel as camera "Gate" of a group, the page
    // built: the camera's id.
    unsigned long long BuildWithCamera()
    {
        // EXPECT, not ASSERT: gtest allows ASSERT only in functions returning void, and this one
        // returns the camera id.
        EXPECT_EQ(LoginAdmin(), 0);
        unsigned long long camera = 0;
        int group = 0;
        // AddRecorderChannel fills the camera id and its group through the two references.
        AddRecorderChannel("127.0.30.1", "Gate", camera, group);
        Build();
        return camera;
    }

    // Wall 3 of one screen, active in operation mode, its pane selected and given the camera by a
    // sequence step (the one way a pane gets a camera in this release).
    WallPane* SelectedPaneWithCamera(unsigned long long camera)
    {
        // Operation mode comes first, so the wall window is created outside configuration mode.
        m_pPage->on_btnOper_clicked();
        WallWnd* wall = m_pPage->AddWallWnd(Wall(3, 1, 1));
        Settle();
        auto* area = m_pPage->findChild<QMdiArea*>();
        // The window is activated before the click, so the click selects a pane of the active
        // wall.
        area->setActiveSubWindow(area->subWindowList().value(0));
        WallPane* pane = wall->GetScreen(0, 0)->GetPanes().value(0);
        // No pane means no camera can be given; callers assert on the null.
        if (pane == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(pane, Qt::LeftButton);
        GiveCamera(3, camera);
        return pane;
    }

    void GiveCamera(int wallId, unsigned long long camera)
    {
        CTvwallSeqDisplayEventBean step;
        step.m_nWallId = wallId;
        step.m_nScreenId = 0;
        step.m_nPaneIndex = 0;
        // The camera id is split into 32-bit halves for the two int fields. For example, (7 << 32)
        // | 5 gives high 7 and low 5.
        step.m_nCameraHigh = static_cast<int>(camera >> 32);
        step.m_nCameraLow = static_cast<int>(camera & 0xFFFFFFFFULL);
        step.m_nValue = 1;
        // The event carries the step's address in p1. The local step can go out of scope because
        // Update copies the record before returning, as the event test shows. Drain then waits for
        // the copy to reach the pane.
        m_pPage->Update(CEventBean(31, wallId, static_cast<long long>(reinterpret_cast<quintptr>(&step)), 0, 0));
        Drain();
    }

    // Chooses a moment before the end of the day's last segment in the record query and confirms it.
    static void ChooseAndConfirm(WallQueryRecord* query)
    {
        // Finds the latest end time among the returned segments and sets the time edit 60 seconds
        // before it. A last segment ending at 3600 gives 3540, which lies inside that segment.
        int last = 0;
        for (const CRecordBean& record : query->GetRecords()) {
            last = std::max(last, record.m_nEndTime);
        }
        // fromTime_t reads the value as seconds since the epoch, the same unit the records' end
        // times are compared in here.
        query->GetTimeEdit()->setDateTime(QDateTime::fromTime_t(static_cast<uint>(last - 60)));
        query->on_btnOK_clicked();
    }

    // The fixture owns the page, so it is destroyed at the end of each test.
    std::unique_ptr<WallForm> m_pPage;
};

}  // namespace

// In configuration mode the decoder tree lists both decoders, online and offline. The edit panel
// shows, while the play panel, the wall group panel and the preview stay hidden.
TEST_F(WallFormTest, OpensInConfigurationModeWithTheDecoders)
{
    ASSERT_EQ(LoginAdmin(), 0);
    ASSERT_GE(AddDecoder("Hall decoder", kOnlineAddress), 0);
    ASSERT_GE(AddDecoder("Spare decoder", kOfflineAddress, false), 0);
    Build();
    Ui::WallForm* ui = m_pPage->GetForm();
    EXPECT_TRUE(m_pPage->IsConfigState());
    EXPECT_TRUE(m_pPage->findChild<QMdiArea*>()->subWindowList().isEmpty());
    EXPECT_FALSE(ui->oDecoder->isHidden());
    EXPECT_FALSE(ui->oEditPanel->isHidden());
    EXPECT_TRUE(ui->oPlayPanel->isHidden());
    EXPECT_TRUE(ui->wallGroupPanel->isHidden());
    EXPECT_TRUE(ui->btnConf->isChecked());
    EXPECT_FALSE(ui->btnOper->isChecked());
    EXPECT_TRUE(m_pPage->GetPreviewPanel()->isHidden());
    EXPECT_EQ(ui->oDecoder->GetModel()->rowCount(), 2);
    // No wall selected: Splice and set-alarm show, Restore and cancel-alarm hide.
    EXPECT_FALSE(ui->btnSplice->isHidden());
    EXPECT_TRUE(ui->btnRestore->isHidden());
    EXPECT_FALSE(ui->btnAlarm->isHidden());
    EXPECT_TRUE(ui->btnAlarmCancel->isHidden());
    EXPECT_EQ(ui->btnAdd->objectName(), QStringLiteral("IconToolBtn"));

    // This goes through the button's click and not the slot, so the mode switch is driven as a
    // user would drive it.
    ui->btnOper->click();
    EXPECT_FALSE(m_pPage->IsConfigState());
    EXPECT_FALSE(ui->oPlayPanel->isHidden());
    EXPECT_TRUE(ui->oDecoder->isHidden());
    EXPECT_FALSE(m_pPage->GetPreviewPanel()->isHidden());
    EXPECT_TRUE(Texts().isEmpty()) << "the play bar reads no pane silently";
}

// With no wall, each command either posts exactly the wall hint or posts nothing.
TEST_F(WallFormTest, CommandsWithoutAWallAskForOne)
{
    Build();
    WallForm* page = m_pPage.get();
    struct Case {
        const char* name;
        std::function<void()> run;
        bool hint;
    };
    // Each entry holds a name for the failure output, the call, and whether the hint is expected.
    const std::vector<Case> cases = {
        {"edit", [page] { page->on_btnEdit_clicked(); }, true},
        {"delete", [page] { page->on_btnDel_clicked(); }, true},
        {"splice", [page] { page->on_btnSplice_clicked(); }, true},
        {"restore", [page] { page->on_btnRestore_clicked(); }, true},
        {"bind channel", [page] { page->OnBindChannel(true, 5); }, true},
        {"unbind channel", [page] { page->OnBindChannel(false, 5); }, false},
        {"play stream", [page] { page->OnPlayStream(7, 0); }, true},
        {"playback", [page] { page->OnPlayback(7); }, true},
        {"sequence in pane", [page] { page->OnSeqInWallPane(1); }, true},
        {"sequence over panes", [page] { page->OnSeqInMulWallPane(1); }, true},
        {"sequence on wall", [page] { page->OnSeqInWall(1); }, true},
        {"live", [page] { page->OnClickLive(); }, true},
        {"stop", [page] { page->OnStop(); }, true},
        {"layout button", [page] { page->OnScreen(); }, true},
        {"layout code", [page] { page->OnSetLayout(2); }, false},
        {"interval", [page] { page->OnSetInterval(40); }, true},
        {"speed", [page] { page->OnSpeedPlay(10); }, true},
        {"pause", [page] { page->OnPause(); }, true},
        {"previous", [page] { page->OnPrev(); }, true},
        {"next", [page] { page->OnNext(); }, true},
        {"resume", [page] { page->OnResume(); }, true},
        {"record query", [page] { page->OnSearchRecord(); }, false},
        {"alarm channel", [page] { page->OnSetAlarmChn(); }, true},
        {"selection", [page] { page->OnSelChanged(); }, false},
        {"camera list", [page] { page->OnCamListChanged(); }, false},
        {"preview position", [page] { page->RefreshVideoPos(); }, false},
        {"operation", [page] { page->on_btnOper_clicked(); }, false},
        {"configuration", [page] { page->on_btnConf_clicked(); }, false},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(Texts(), c.hint ? QStringList{kWallHint} : QStringList()) << c.name;
        // Clearing after each case keeps a message from one command out of the next case's check.
        ClearMessages();
    }
    // BindCamera reports the missing wall through its return value.
    EXPECT_EQ(page->BindCamera(7), WallForm::kErrNoWall);
    ClearMessages();
    // The preview button: expanding warns, collapsing does not.
    page->on_btnPreview_clicked();
    EXPECT_TRUE(page->GetPreviewPanel()->IsExpanded());
    EXPECT_EQ(Texts(), QStringList{kWallHint});
    ClearMessages();
    page->on_btnPreview_clicked();
    EXPECT_FALSE(page->GetPreviewPanel()->IsExpanded());
    EXPECT_TRUE(Texts().isEmpty());
}

// The add dialog must start with an empty name, 2 by 2, a 32-character name limit, id -1, x 100
// and width 300. Its checks run before the service is asked, and the service's refusal leaves the
// dialog open.
TEST_F(WallFormTest, AddOpensTheWallDialogWhichTheServiceRefuses)
{
    Build();
    bool answered = false;
    AnswerNextModal([this, &answered](QWidget* dialog) {
        auto* info = qobject_cast<WallInfo*>(dialog);
        ASSERT_NE(info, nullptr);
        auto* name = info->findChild<QLineEdit*>(QStringLiteral("oName"));
        auto* rows = info->findChild<QLineEdit*>(QStringLiteral("oRow"));
        auto* columns = info->findChild<QLineEdit*>(QStringLiteral("oCol"));
        QPushButton* ok = nullptr;
        // Several buttons share the object name btnPublic, so the Add button is found by its text.
        for (QPushButton* button : info->findChildren<QPushButton*>(QStringLiteral("btnPublic"))) {
            if (button->text() == QStringLiteral("Add")) {
                ok = button;
            }
        }
        // This ASSERT leaves only the lambda. answered then stays false, and the check after
        // on_btnAdd_clicked fails.
        ASSERT_NE(ok, nullptr) << "a new wall's dialog offers Add";
        EXPECT_TRUE(name->text().isEmpty());
        EXPECT_EQ(rows->text(), QStringLiteral("2"));
        EXPECT_EQ(columns->text(), QStringLiteral("2"));
        EXPECT_EQ(name->maxLength(), 32);
        EXPECT_EQ(info->m_wall.m_nWallId, -1);
        EXPECT_EQ(info->m_wall.m_nXPos, 100);
        EXPECT_EQ(info->m_wall.m_nWidth, 300);

        ok->click();
        EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:The video wall name cannot be empty.")});
        ClearMessages();
        // A name of three spaces passes: the next message is about the empty rows, and the name is
        // later stored as typed.
        name->setText(QStringLiteral("   "));
        rows->clear();
        ok->click();
        EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:The row or column cannot be empty.")});
        ClearMessages();
        // Typed without leaving the fields: OK clamps them before it stores.
        rows->setText(QStringLiteral("15"));
        columns->setText(QStringLiteral("0"));
        ok->click();
        EXPECT_EQ(Texts(), QStringList{kNotSupported});
        // The clamp on OK turns 15 rows into 10 and 0 columns into 1.
        EXPECT_EQ(info->m_wall.m_nRows, 10);
        EXPECT_EQ(info->m_wall.m_nColumns, 1);
        EXPECT_EQ(info->m_wall.m_strName, "   ");
        EXPECT_TRUE(info->isVisible()) << "a refused wall leaves the dialog open";
        answered = true;
        // Rejecting ends the modal loop so on_btnAdd_clicked returns. answered shows the lambda
        // got this far.
        info->reject();
    });
    m_pPage->on_btnAdd_clicked();
    EXPECT_TRUE(answered);
    // The refused wall gets no window.
    EXPECT_TRUE(m_pPage->findChild<QMdiArea*>()->subWindowList().isEmpty());
}

// A 2 by 2 wall opens in operation mode with its stored geometry. Because the service binds no
// screen, its panes read "No bound channel". Play, playback, the layout button and the alarm
// channel all stop at "Please bind a channel first."
TEST_F(WallFormTest, AWallWindowOfThePageRefusesCamerasOnUnboundScreens)
{
    Build();
    m_pPage->on_btnOper_clicked();
    WallWnd* wall = m_pPage->AddWallWnd(Wall(3, 2, 2));
    Settle();
    auto* sub = qobject_cast<MySubWindow*>(m_pPage->findChild<QMdiArea*>()->subWindowList().value(0));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->geometry(), QRect(30, 40, 420, 320)) << "the stored geometry";
    EXPECT_FALSE(wall->IsConfigMode());
    m_pPage->findChild<QMdiArea*>()->setActiveSubWindow(sub);
    WallPane* pane = wall->GetScreen(1, 0)->GetPanes().value(0);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetLabelText(), QStringLiteral("No bound channel"));
    QTest::mouseClick(pane, Qt::LeftButton);
    // The click made this pane the page's selected one.
    EXPECT_EQ(m_pPage->GetSelectedPane(false), pane);
    // Bar for an idle pane without camera: live and query shown but off, nothing else.
    Ui::WallPlayCtrl* bar = m_pPage->GetForm()->oPlayPanel->m_ui;
    for (QPushButton* button : {bar->btnLive, bar->btnRec}) {
        EXPECT_FALSE(button->isHidden()) << button->objectName().toStdString();
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }
    for (QWidget* control : std::initializer_list<QWidget*>{bar->btnStop, bar->btnPause, bar->btnResume, bar->btnPrev,
                                                            bar->btnNext, bar->btnInterval, bar->PlaybackSpeed}) {
        EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
    }
    ClearMessages();

    // Play and playback bind first; the refusal ends them: no play request, no record query.
    m_pPage->OnPlayStream(7, 1);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:Please bind a channel first.")});
    ClearMessages();
    m_pPage->OnPlayback(7);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:Please bind a channel first.")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(pane->GetCamera(), WallPane::kNoCamera);
    ClearMessages();

    // Pane commands reach the service, which refuses; speed and interval wait for their play types.
    m_pPage->OnSpeedPlay(10);
    m_pPage->OnSetInterval(40);
    EXPECT_TRUE(Texts().isEmpty());
    m_pPage->OnPause();
    EXPECT_EQ(Texts().first(), kNotSupported);
    ClearMessages();
    // The layout button: the screen has no channel, so no window count and no chooser; one left
    // open from before goes.
    m_pPage->OnScreen();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:Please bind a channel first.")});
    EXPECT_TRUE(m_pPage->GetLayoutChooser()->isHidden());
    m_pPage->GetLayoutChooser()->show();
    m_pPage->OnScreen();
    EXPECT_TRUE(m_pPage->GetLayoutChooser()->isHidden());
    ClearMessages();
    // The alarm channel needs a bound screen.
    m_pPage->OnSetAlarmChn();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:Please bind a channel first.")});
}

// Events are sent from other threads and must reach the page through its relay: stream failures,
// alarm video, wall changes and sequence steps. Group events never leave Update.
TEST_F(WallFormTest, EventsFromAnotherThreadReachThePageAsCopies)
{
    ASSERT_EQ(LoginAdmin(), 0);
    unsigned long long camera = 0;
    int group = 0;
    AddRecorderChannel("127.0.30.1", "Gate", camera, group);
    Build();
    m_pPage->on_btnOper_clicked();
    WallWnd* wall = m_pPage->AddWallWnd(Wall(3, 1, 1));
    Settle();
    // The relay is a direct child of the page. The spy counts the events it delivers.
    auto* relay = m_pPage->findChild<RelayChannel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(relay, nullptr);
    QSignalSpy delivered(relay, &RelayChannel::report_event);

    // Group events are not the page's: they never leave Update.
    PostFromAnotherThread(CEventBean(19, group, 0, 0, 0));
    PostFromAnotherThread(CEventBean(20, group, 0, 0, 0));
    // After the Drain the count is still zero, so these two were never queued.
    Drain();
    EXPECT_EQ(delivered.count(), 0);

    // A stream report with a failure code in p1's low half.
    PostFromAnotherThread(CEventBean(6, 1, (5LL << 32) | 8, 0, 0));
    PostFromAnotherThread(CEventBean(6, 1, 5LL << 32, 0, 0));
    Drain();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:Object not found.")});
    ClearMessages();

    // Alarm video on the wall: a failed play says so and changes nothing.
    const int device = static_cast<int>(camera & 0xFFFFFFFFULL);
    // p1 1 starts alarm play and 0 stops it. A non-zero p2, here 3, marks the failed play. The
    // failure posts its message and leaves the state as it was.
    PostFromAnotherThread(CEventBean(34, device, 1, 3, 0));
    Drain();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:Failed to play the alarm-triggered live video on video wall.")});
    EXPECT_FALSE(m_pPage->GetAlarmState().m_bAlarmPlaying);
    ClearMessages();
    PostFromAnotherThread(CEventBean(34, device, 1, 0, 0));
    Drain();
    EXPECT_TRUE(m_pPage->GetAlarmState().m_bAlarmPlaying);
    EXPECT_EQ(m_pPage->GetAlarmState().m_ullAlarmCamera, camera);
    // A device in no group names no camera, never the previous alarm's.
    PostFromAnotherThread(CEventBean(34, 99999, 1, 0, 0));
    Drain();
    EXPECT_TRUE(m_pPage->GetAlarmState().m_bAlarmPlaying);
    EXPECT_EQ(m_pPage->GetAlarmState().m_ullAlarmCamera, WallAlarmState::kNone);
    PostFromAnotherThread(CEventBean(34, device, 1, 0, 0));
    PostFromAnotherThread(CEventBean(34, device, 0, 0, 0));
    Drain();
    EXPECT_FALSE(m_pPage->GetAlarmState().m_bAlarmPlaying);
    EXPECT_EQ(m_pPage->GetAlarmState().m_ullAlarmCamera, WallAlarmState::kNone);
    // Successful alarm events post no message.
    EXPECT_TRUE(Texts().isEmpty());

    // A wall change rebuilds only that wall's window.
    QPointer<WallScreen> screen = wall->GetScreen(0, 0);
    PostFromAnotherThread(CEventBean(18, 4, 0, 0, 0));
    Drain();
    EXPECT_FALSE(screen.isNull());
    PostFromAnotherThread(CEventBean(18, 3, 0, 0, 0));
    Drain();
    // The same WallWnd stays in use: it is read again below, and its rebuilt screen has a pane.
    EXPECT_TRUE(screen.isNull());
    Settle();

    // A sequence step reaches its pane from the relay's copy; one without a record is dropped.
    PostFromAnotherThread(CEventBean(31, 3, 0, 0, 0));
    Drain();
    WallPane* pane = wall->GetScreen(0, 0)->GetPanes().value(0);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetCamera(), WallPane::kNoCamera);
    CTvwallSeqDisplayEventBean step;
    step.m_nWallId = 3;
    step.m_nScreenId = 0;
    step.m_nPaneIndex = 0;
    // The group goes in the high half and the device in the low half, which together give the
    // camera id the pane is expected to show.
    step.m_nCameraHigh = group;
    step.m_nCameraLow = device;
    step.m_nValue = 9;
    {
        WallForm* page = m_pPage.get();
        std::thread sender([page, &step] {
            page->Update(CEventBean(31, 3, static_cast<long long>(reinterpret_cast<quintptr>(&step)), 0, 0));
        });
        sender.join();
    }
    step.m_nValue = -5;  // the sender's record may change once Update returned
    // The pane shows 9, not -5: the page copied the record while Update ran.
    Drain();
    EXPECT_EQ(pane->GetCamera(), camera);
    EXPECT_EQ(pane->GetSeqValue(), 9);
    // IsCameraOnWall is static and now finds the camera on some pane.
    EXPECT_TRUE(WallPane::IsCameraOnWall(camera));
}

// The page is grabbed in configuration mode, in operation mode with a 2 by 3 wall and the preview
// expanded, and back in configuration mode. Each grab must hold more than one colour.
TEST_F(WallFormTest, ThePageAsTheReleaseShowsIt)
{
    ASSERT_EQ(LoginAdmin(), 0);
    ASSERT_GE(AddDecoder("Hall decoder", kOnlineAddress), 0);
    ASSERT_GE(AddDecoder("Spare decoder", kOfflineAddress, false), 0);
    UseShippedLook();
    Build();
    Settle();
    EXPECT_FALSE(OneColour(GrabShipped(m_pPage.get(), QStringLiteral("tv-wall"))));
    // Operation mode with a wall window, for a look at the windows, panes and the bar.
    m_pPage->on_btnOper_clicked();
    m_pPage->AddWallWnd(Wall(3, 2, 3));
    m_pPage->GetPreviewPanel()->SetExpanded(true);
    Settle();
    EXPECT_FALSE(OneColour(GrabShipped(m_pPage.get(), QStringLiteral("tv-wall-operation"))));
    m_pPage->on_btnConf_clicked();
    Settle();
    EXPECT_FALSE(OneColour(GrabShipped(m_pPage.get(), QStringLiteral("tv-wall-configuration"))));
}

// A camera's name shows as typed on its pane, in the label and in the tool tip.
TEST_F(WallFormTest, APaneShowsItsCamerasNameAsTyped)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // The name contains markup and an entity. The label and tool tip must show these characters
    // literally and not render them.
    const QString name = QStringLiteral("<b>Gate</b> &amp; <i>Yard</i>");
    unsigned long long camera = 0;
    int group = 0;
    AddRecorderChannel("127.0.30.1", name.toStdString(), camera, group);
    UseShippedLook();
    Build();
    WallPane* pane = SelectedPaneWithCamera(camera);
    ASSERT_NE(pane, nullptr);
    // As its screen does once the service bound it a channel (none does in this release).
    pane->SetChannelBound(true);
    auto* label = pane->findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    // The texts are compared as std::string so a failure prints readably.
    EXPECT_EQ(label->text().toStdString(), name.toStdString());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(ShownToolTip(label->toolTip()).toStdString(), name.toStdString());

    // The window retitled as the page does after the wall dialog stored a new name.
    auto* sub = qobject_cast<MySubWindow*>(m_pPage->findChild<QMdiArea*>()->subWindowList().value(0));
    ASSERT_NE(sub, nullptr);
    // The new title contains markup, and the grab shows how the window draws it.
    sub->setWindowTitle(QStringLiteral("<i>South</i> wall"));
    Settle();
    EXPECT_FALSE(OneColour(GrabShipped(sub, QStringLiteral("tv-wall-renamed-window"))));
}

// The title of a wall's window follows the window's title, and shows the wall's name as typed.
TEST_F(WallFormTest, AWindowsTitleFollowsARename)
{
    // The title label starts as "Wall 3". After each rename it holds the new title as plain text
    // and is at least as wide as its size hint, so a long name is not cut.
    Build();
    m_pPage->AddWallWnd(Wall(3, 1, 2));
    Settle();
    auto* sub = qobject_cast<MySubWindow*>(m_pPage->findChild<QMdiArea*>()->subWindowList().value(0));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetTitleLabel()->text().toStdString(), "Wall 3");
    for (const char* renamed : {"<i>South</i> wall", "A much longer name for the south wall"}) {
        sub->setWindowTitle(QString::fromUtf8(renamed));
        Settle();
        QLabel* title = sub->GetTitleLabel();
        EXPECT_EQ(title->text().toStdString(), renamed);
        EXPECT_EQ(title->textFormat(), Qt::PlainText) << renamed;
        EXPECT_GE(title->width(), title->sizeHint().width()) << renamed;
    }
}

TEST_F(WallFormTest, TheDialogsAndChooserAsShown)
{
    ASSERT_EQ(LoginAdmin(), 0);
    unsigned long long camera = 0;
    int group = 0;
    AddRecorderChannel("127.0.30.1", "Gate", camera, group);
    UseShippedLook();

    // Passing no wall record builds the dialog for a new wall. m_frame comes from the fixture and
    // serves as the parent.
    WallInfo info(nullptr, &m_frame);
    info.show();
    Settle();
    EXPECT_FALSE(OneColour(GrabShipped(&info, QStringLiteral("tv-wall-info"))));

    // The query dialog for the camera must find records before its grab.
    WallQueryRecord query(camera, &m_frame);
    query.show();
    Settle();
    EXPECT_FALSE(query.GetRecords().empty());
    EXPECT_FALSE(OneColour(GrabShipped(&query, QStringLiteral("tv-wall-query-record"))));

    WallLayout chooser;
    // The chooser is drawn with up to 36 windows offered.
    chooser.SetMaxWindows(36);
    chooser.show();
    EXPECT_FALSE(OneColour(GrabShipped(&chooser, QStringLiteral("tv-wall-layout"))));

    WallPlayCtrl bar;
    bar.resize(731, 36);
    bar.SetPlayState(4, false, true);
    bar.show();
    EXPECT_FALSE(OneColour(GrabShipped(&bar, QStringLiteral("tv-wall-play-bar"))));
}

// The answer helper clicks the button with the given caption and fails the test if the box has
// none. "No" keeps the window with no message. "Yes" sends the deletion, which the service
// refuses, and the window stays.
TEST_F(WallFormTest, DeletingAWallAsksAndKeepsItWhenRefused)
{
    Build();
    m_pPage->AddWallWnd(Wall(3, 1, 2));
    auto* area = m_pPage->findChild<QMdiArea*>();
    area->setActiveSubWindow(area->subWindowList().value(0));
    // Returns a callback for AnswerNextModal, bound to one caption.
    auto answer = [](const QString& caption) {
        return [caption](QWidget* box) {
            for (QPushButton* button : box->findChildren<QPushButton*>()) {
                if (button->text() == caption) {
                    button->click();
                    return;
                }
            }
            ADD_FAILURE() << "no " << caption.toStdString() << " button";
        };
    };
    AnswerNextModal(answer(QStringLiteral("No")));
    m_pPage->on_btnDel_clicked();
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(Texts().isEmpty());
    // Yes: the service refuses the deletion (4) and the window stays.
    AnswerNextModal(answer(QStringLiteral("Yes")));
    m_pPage->on_btnDel_clicked();
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(Texts(), QStringList{kNotSupported});
}

// A confirmed record query makes the pane that asked request playback. The bar then reads that
// pane's interval and speed again, so three refusals follow and the bar's speed returns to normal.
TEST_F(WallFormTest, TheRecordQueryPlaysTheChosenMomentOnThePaneThatAsked)
{
    const unsigned long long camera = BuildWithCamera();
    // BuildWithCamera cannot pass a fatal ASSERT to its caller, so the test stops here if one
    // happened.
    ASSERT_FALSE(HasFatalFailure());
    WallPane* pane = SelectedPaneWithCamera(camera);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetCamera(), camera);
    ClearMessages();
    // Speed 11 differs from normal, so the bar reading the pane back shows up as a change.
    m_pPage->GetForm()->oPlayPanel->SetSpeed(11);

    bool accepted = false;
    AnswerNextModal([&accepted](QWidget* dialog) {
        auto* query = qobject_cast<WallQueryRecord*>(dialog);
        ASSERT_NE(query, nullptr);
        ASSERT_FALSE(query->GetRecords().empty()) << "the stand-in records every hour";
        ChooseAndConfirm(query);
        accepted = query->result() == QDialog::Accepted;
    });
    m_pPage->OnSearchRecord();
    ASSERT_TRUE(accepted);
    // The pane asked the service to play the recordings (refused here), then the bar read the pane
    // again: its interval and speed, each refused alike.
    EXPECT_EQ(Texts(), (QStringList{kNotSupported, kNotSupported, kNotSupported}));
    EXPECT_EQ(m_pPage->GetForm()->oPlayPanel->GetSpeed(), WallPane::kNormalSpeed);
    EXPECT_EQ(pane->GetCamera(), camera);
}

// If, while the dialog is open, the pane is deleted or given another camera, confirming must
// request nothing.
TEST_F(WallFormTest, ARecordQueryWhosePaneChangedMeanwhilePlaysNothing)
{
    const unsigned long long camera = BuildWithCamera();
    ASSERT_FALSE(HasFatalFailure());
    // While the dialog is open, the wall is rebuilt (its pane deleted) or the pane takes another camera.
    const std::vector<std::pair<const char*, std::function<void()>>> meanwhile = {
        {"wall rebuilt",
         [this] {
             m_pPage->Update(CEventBean(18, 3, 0, 0, 0));
             Drain();
             Settle();
         }},
        {"other camera", [this, camera] { GiveCamera(3, camera + 1); }},
    };
    for (const auto& change : meanwhile) {
        SCOPED_TRACE(change.first);
        // A QPointer, because the rebuild case deletes the pane while the dialog is open.
        QPointer<WallPane> pane = SelectedPaneWithCamera(camera);
        ASSERT_FALSE(pane.isNull());
        ClearMessages();
        bool accepted = false;
        AnswerNextModal([&change, &accepted](QWidget* dialog) {
            auto* query = qobject_cast<WallQueryRecord*>(dialog);
            ASSERT_NE(query, nullptr);
            // The change runs while the modal dialog is up, between its opening and the
            // confirmation.
            change.second();
            ChooseAndConfirm(query);
            accepted = query->result() == QDialog::Accepted;
        });
        m_pPage->OnSearchRecord();
        ASSERT_TRUE(accepted);
        EXPECT_TRUE(Texts().isEmpty()) << "nothing was asked to play";
        ClearMessages();
        // Deleting every window lets the next round start with a single wall window at index 0,
        // which SelectedPaneWithCamera expects.
        for (QMdiSubWindow* sub : m_pPage->findChild<QMdiArea*>()->subWindowList()) {
            delete sub;
        }
        Settle();
    }
}

// At three page sizes, with the preview expanded and collapsed, the preview must not cover the
// Live, Rec or layout button. It also stays 6 pixels from the right edge and never above the top.
TEST_F(WallFormTest, ThePreviewLeavesThePlayBarsButtonsInSight)
{
    UseShippedLook();
    Build();
    m_pPage->on_btnOper_clicked();
    m_pPage->AddWallWnd(Wall(3, 2, 2));
    Ui::WallPlayCtrl* bar = m_pPage->GetForm()->oPlayPanel->m_ui;
    PreviewPanel* preview = m_pPage->GetPreviewPanel();
    for (const QSize& size : {QSize(800, 600), QSize(1120, 640), QSize(1400, 484)}) {
        for (const bool expanded : {true, false}) {
            m_pPage->resize(size);
            preview->SetExpanded(expanded);
            Settle();
            const std::string where = std::to_string(size.width()) + (expanded ? " expanded" : " collapsed");
            for (QPushButton* button : {bar->btnLive, bar->btnRec, bar->btnScreenLayout}) {
                ASSERT_FALSE(button->isHidden());
                // The button's rectangle is mapped into the page's coordinates before it is tested
                // against the preview's geometry.
                const QRect at(button->mapTo(m_pPage.get(), QPoint(0, 0)), button->size());
                EXPECT_FALSE(preview->geometry().intersects(at)) << where << " " << button->toolTip().toStdString();
            }
            // Still in the lower right corner, 6 pixels from the right edge.
            EXPECT_EQ(preview->geometry().right(), size.width() - 1 - 6) << where;
            EXPECT_GE(preview->y(), 0) << where;
        }
    }
    // The last grab shows the smallest size with the preview expanded.
    m_pPage->resize(800, 600);
    preview->SetExpanded(true);
    Settle();
    EXPECT_FALSE(OneColour(GrabShipped(m_pPage.get(), QStringLiteral("tv-wall-operation-800"))));
}
