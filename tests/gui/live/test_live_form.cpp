// The live page on the real service: the handle table, selection and layouts, one pane alone and
// the sequence pause rule, full screen and its bar, events arriving through Update from a service
// thread, views and groups, a user switch and a destroyed page.
#include "gui/live/live_form.h"
#include "live_test_env.h"

#include "api/api_service.h"
#include "gui/common/group_info.h"
#include "gui/common/group_panel.h"
#include "gui/common/playing_registry.h"
#include "gui/common/pop_info.h"
#include "gui/common/txt_err_code.h"
#include "gui/live/live_play_ctrl.h"
#include "gui/live/split_grid.h"
#include "gui/pane/video_camera_info.h"
#include "gui/pane/video_play.h"
#include "gui/pane/video_play_widget.h"
#include "gui/pane/widget_title.h"
#include "gui/ptz/video_ptz.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_misc.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <thread>

namespace {

// Drives a LiveForm built on the real service through its public slots and accessors, and checks
// each outcome against the service's own records: screen layouts, live status tables, view
// storage, talk status and simulator call counts. Pages come from Page and sit in fixture members,
// so TearDown can stop screens 0 and 2 while the pages still exist. Events reach Update on a
// separate std::thread that is joined before processEvents runs, so whatever Update posts to the
// GUI thread is handled only afterwards. The constants are the event type numbers these tests
// send.
constexpr int kEvAlarmRecordFailed = 13;
constexpr int kEvAlarmOutputFailed = 15;
constexpr int kEvPtzCommand = 16;
constexpr int kEvMultiPlay = 23;
constexpr int kEvVolume = 24;
constexpr int kEvViewSeqMoved = 27;
constexpr int kEvSeqEmpty = 28;
constexpr int kEvRecordFinished = 33;

class LiveFormTest : public LiveTest
{
protected:
    // Stops the screens the tests play on (0 and 2) while both pages are still alive, then
    // destroys the extra page before the main one, and only then lets the base fixture shut the
    // service down.
    void TearDown() override
    {
        for (int screen : {0, 2}) {
            Service()->AvStopPlay(screen);
        }
        m_pOther.reset();
        m_pForm.reset();
        LiveTest::TearDown();
    }

    // Each call replaces the page made by an earlier call, destroying it; a page that must live
    // alongside this one goes in m_pOther instead.
    LiveForm* Page(int screen = 0)
    {
        m_pForm = std::make_unique<LiveForm>(screen);
        m_pForm->resize(1000, 700);
        return m_pForm.get();
    }

    // Delivers the event from another thread, as a service subject does, and destroys whatever p1
    // pointed at as soon as Update returns; then lets the GUI thread take what the relay queued.
    template <class Payload>
    static void Deliver(LiveForm* form, CEventBean event, std::unique_ptr<Payload> payload)
    {
        // The lambda captures by reference, so the payload's address is written into m_llParam1 on
        // the notifier thread and the payload is freed there, right after Update returns and
        // before the GUI thread runs anything the page queued.
        std::thread notifier([&] {
            event.m_llParam1 = static_cast<long long>(reinterpret_cast<quintptr>(payload.get()));
            form->Update(event);
            payload.reset();
        });
        // Joining first means every event Update posted is already queued, so one processEvents
        // call is enough to handle it.
        notifier.join();
        QCoreApplication::processEvents();
    }

    // For events that carry no payload; m_llParam1 keeps whatever Event put there.
    static void Deliver(LiveForm* form, const CEventBean& event)
    {
        std::thread notifier([&] { form->Update(event); });
        notifier.join();
        QCoreApplication::processEvents();
    }

    // m_llObjectId carries a device id, a screen or a window address depending on the event type;
    // a plain p1 is overwritten by Deliver when a payload is passed.
    static CEventBean Event(int type, long long id, long long p1 = 0)
    {
        CEventBean event;
        event.m_nType = type;
        event.m_llObjectId = id;
        event.m_llParam1 = p1;
        return event;
    }

    // Plays the camera in the pane and waits until the service reports it live.
    bool PlayIn(LiveForm* form, int pane, unsigned long long camera)
    {
        VideoPlay* target = form->GetPane(pane);
        // A nonzero result from PlayCamera ends the wait at once with false.
        if (target->PlayCamera(camera, 0, true) != 0) {
            return false;
        }
        // Each poll advances the simulator by 40 and runs pending events, so the service can
        // report the state change that PlayState reads back.
        return WaitUntil([&] {
            VSIM_Advance(40);
            QCoreApplication::processEvents();
            return PlayState(target->GetPlayWnd()) == VideoPlay::kStateLive;
        });
    }

    // The page made by Page; TearDown resets it after m_pOther.
    std::unique_ptr<LiveForm> m_pForm;
    // A second page that must coexist with m_pForm, such as the screen 2 page in the event test.
    std::unique_ptr<LiveForm> m_pOther;
};

TEST_F(LiveFormTest, HandlesOneTablePerScreenAndASwapMovesTheCamera)
{
    // AddRecorderGroup returns the cameras it added; two are needed here.
    const std::vector<unsigned long long> cameras = AddRecorderGroup("Hall");
    ASSERT_EQ(cameras.size(), 2u);
    LiveForm* form = Page(2);
    // Every pane of a page made for screen 2 must have a window registered with the service under
    // screen 2.
    for (int i = 0; i < LiveForm::kPaneCount; ++i) {
        EXPECT_EQ(Service()->GetScreenId(form->GetPane(i)->GetPlayWnd()), 2) << "pane " << i;
    }
    ASSERT_TRUE(PlayIn(form, 3, cameras[0]));
    // The window handle moves with the camera, so the pane at index 10 must end up owning this
    // same handle.
    void* moved = form->GetPane(3)->GetPlayWnd();
    ASSERT_EQ(form->OnSwapWnd(3, 10), LiveForm::kOk);
    EXPECT_EQ(form->GetPane(10)->GetPlayWnd(), moved);
    EXPECT_EQ(form->GetPane(10)->GetIndex(), 10);
    // The service's status table is indexed by pane: slot 10 now reports the camera live, and slot
    // 3 does not.
    const std::vector<CLiveStatus> status = LiveStatus(2);
    EXPECT_EQ(status[10].m_nStatus, VideoPlay::kStateLive);
    EXPECT_EQ(status[10].m_nDevId, CCommonUtil::DevIdOfCameraId(cameras[0]));
    EXPECT_NE(status[3].m_nStatus, VideoPlay::kStateLive);
    // A target pane of 64 is refused with kErrBadPane.
    EXPECT_EQ(form->OnSwapWnd(3, 64), LiveForm::kErrBadPane);
}

TEST_F(LiveFormTest, SelectionFollowsTheShownPanes)
{
    ASSERT_EQ(LoginAdmin(), 0);
    LiveForm* form = Page();
    // Pane 0 is selected from the start and shows it.
    EXPECT_EQ(form->GetPane(0)->GetBorder(), VideoPlay::Border::Selected);

    struct Case {
        int selected;
        int mode;
        int expected;
    };
    // Each case starts from layout 7, selects a pane, then switches modes. The selection survives
    // only while it is below the new mode's pane count, otherwise it drops to 0. Pane 5 in mode 2
    // becomes 0, pane 3 in mode 2 stays 3, pane 1 in mode 0 becomes 0, and pane 20 in mode 15
    // stays 20.
    const Case cases[] = {{5, 2, 0}, {3, 2, 3}, {1, 0, 0}, {20, 15, 20}};
    for (const Case& c : cases) {
        ASSERT_EQ(form->SetPaneLayout(7), LiveForm::kOk);
        ASSERT_EQ(form->SetSelPane(c.selected), LiveForm::kOk);
        ASSERT_EQ(form->SetPaneLayout(c.mode), LiveForm::kOk);
        EXPECT_EQ(form->GetSelPane(), c.expected) << c.selected << " in mode " << c.mode;
        EXPECT_LT(form->GetSelPane(), form->GetSplitGrid()->GetPaneCount());
    }
    // Modes 23 and -1 are refused and leave both the layout and the selection from the last case,
    // 15 and 20.
    for (int bad : {23, -1}) {
        EXPECT_EQ(form->SetPaneLayout(bad), LiveForm::kErrBadMode);
        EXPECT_EQ(form->GetCurLayout(), 15);
        EXPECT_EQ(form->GetSelPane(), 20);
    }
}

TEST_F(LiveFormTest, DoubleClickReportsOnePaneAndPausesOnlyARunningSequence)
{
    const std::vector<unsigned long long> cameras = AddRecorderGroup("Hall");
    ASSERT_EQ(cameras.size(), 2u);
    LiveForm* form = Page();
    ASSERT_EQ(form->SetPaneLayout(2), LiveForm::kOk);
    int layout = -1;

    // Double-clicking a pane in layout 2 sets the service layout to 0 and marks the page
    // maximized; RestoreIntLayout puts the service layout back to 2.
    ASSERT_EQ(form->OnDoubleClickPane(1), LiveForm::kOk);
    ASSERT_EQ(Service()->AvGetLayout(0, layout), 0);
    EXPECT_EQ(layout, 0);
    EXPECT_TRUE(form->IsMaximized());
    EXPECT_EQ(form->RestoreIntLayout(), 0);
    ASSERT_EQ(Service()->AvGetLayout(0, layout), 0);
    EXPECT_EQ(layout, 2);
    // The next double-click ends the one-pane state: the service layout stays 2 and the page no
    // longer reports itself maximized.
    ASSERT_EQ(form->OnDoubleClickPane(1), LiveForm::kOk);
    ASSERT_EQ(Service()->AvGetLayout(0, layout), 0);
    EXPECT_EQ(layout, 2);
    EXPECT_FALSE(form->IsMaximized());

    // A sequence in pane 2, pane 0 selected: the rule acts on the double-clicked pane.
    VideoPlay* pane = form->GetPane(2);
    // The sequence runs in pane 2's window with 255 as the last argument; the wait lasts until the
    // pane reports the sequence state.
    ASSERT_EQ(Service()->AvSeqDisplay(m_nGroupId, 0, pane->GetPlayWnd(), 255), 0);
    ASSERT_TRUE(WaitUntil([&] { return pane->GetPlayState() == VideoPlay::kStateSequence; }));
    struct Case {
        bool pausedBefore;
        bool pausedAlone;
        bool pausedAfter;
    };
    // A running sequence is paused while its pane is shown alone and resumed when the pane goes
    // back, so the first case ends unpaused. A sequence that was already paused stays paused
    // through both double-clicks.
    const Case cases[] = {{false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        form->SetSelPane(0);
        // The pause state is changed only when it differs from the case's starting state; the
        // first case ends unpaused, so the second case needs one AvPausePlay call.
        if (pane->IsPaused() != c.pausedBefore) {
            ASSERT_EQ(Service()->AvPausePlay(pane->GetPlayWnd()), 0);
        }
        ASSERT_EQ(form->OnDoubleClickPane(2), LiveForm::kOk);
        EXPECT_EQ(pane->IsPaused(), c.pausedAlone) << "paused before: " << c.pausedBefore;
        ASSERT_EQ(form->OnDoubleClickPane(2), LiveForm::kOk);
        EXPECT_EQ(pane->IsPaused(), c.pausedAfter) << "paused before: " << c.pausedBefore;
    }
}

TEST_F(LiveFormTest, FullScreenBothWaysAndTheBarHidesOnTheSixteenthQuietTick)
{
    ASSERT_EQ(LoginAdmin(), 0);
    LiveForm* form = Page();
    form->SetPageId(1);
    form->show();
    QSignalSpy spy(form, &LiveForm::sig_full_screen);
    // Entering full screen hides the left panel and the control bar at once, but the signal is
    // checked only after OnFullScreenTimeout, and its second argument is true on entry.
    form->OnFullScreen();
    EXPECT_TRUE(form->IsFullScreen());
    EXPECT_TRUE(form->GetLeftPanel()->isHidden());
    EXPECT_TRUE(form->GetPlayCtrl()->isHidden());
    form->OnFullScreenTimeout();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).toBool(), true);

    LivePlayCtrl* bar = form->GetPlayCtrl();
    for (bool cursorOnBar : {false, true}) {
        // Moving the mouse over a pane shows the bar and starts the panel timer, which restarts
        // the quiet-tick count.
        form->OnMouseMoveInPane();
        ASSERT_FALSE(bar->isHidden());
        EXPECT_TRUE(form->GetPanelTimer()->isActive());
        // The cursor goes either to the bar's centre on screen or to (-500, -500), far from any
        // part of the page.
        QCursor::setPos(cursorOnBar ? bar->mapToGlobal(bar->rect().center()) : QPoint(-500, -500));
        // Ticks 1 to 15 leave the bar shown; only the 16th acts.
        for (int tick = 1; tick < 16; ++tick) {
            form->OnShowPanelTimeout();
        }
        EXPECT_FALSE(bar->isHidden());
        form->OnShowPanelTimeout();
        // On the 16th tick the bar hides unless the cursor is over it, and the tick count returns
        // to 0 in both cases.
        EXPECT_EQ(bar->isHidden(), !cursorOnBar);
        EXPECT_EQ(form->GetPanelTicks(), 0);
    }

    // Releasing Escape leaves full screen, shows the panel and the bar again, stops the panel
    // timer and emits the signal a second time with false.
    QTest::keyRelease(form, Qt::Key_Escape);
    EXPECT_FALSE(form->IsFullScreen());
    EXPECT_FALSE(form->GetLeftPanel()->isHidden());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_FALSE(form->GetPanelTimer()->isActive());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(1).toBool(), false);
}

TEST_F(LiveFormTest, PtzPopupOpensAboveABottomPane)
{
    ASSERT_EQ(LoginAdmin(), 0);
    LiveForm* form = Page();
    form->show();
    ASSERT_EQ(form->SetPaneLayout(2), LiveForm::kOk);
    QApplication::processEvents();
    VideoPtz* ptz = form->GetVideoPtz();
    ptz->show();
    // The pop-up's frame height, title bar included, is the offset used when it opens above a
    // pane.
    const int height = ptz->frameGeometry().height();
    for (int pane : {0, 2}) {
        VideoPlay* target = form->GetPane(pane);
        form->MovePtzToPane(pane);
        const int top = target->mapToGlobal(QPoint(0, 0)).y();
        // In layout 2, pane 0 is in the upper row and the pop-up sits directly below it; pane 2 is
        // in the lower row and the pop-up sits one frame height above its top.
        const int expected = pane == 0 ? top + target->height() : top - height;
        EXPECT_EQ(ptz->y(), expected) << "pane " << pane;
    }
    // Pane 64 is refused: the pop-up is neither marked open nor shown.
    form->OnShowPtz(64);
    EXPECT_FALSE(ptz->IsOpened());
    EXPECT_TRUE(ptz->isHidden());
    // An idle pane marks the pop-up open but leaves it hidden.
    form->OnShowPtz(1);
    EXPECT_TRUE(ptz->IsOpened());
    EXPECT_TRUE(ptz->isHidden());
}

TEST_F(LiveFormTest, EventsThroughUpdateFromAServiceThread)
{
    const std::vector<unsigned long long> cameras = AddRecorderGroup("Hall");
    ASSERT_EQ(cameras.size(), 2u);
    QWidget mainWindow;
    RegisterPopInfo(&mainWindow);
    LiveForm* main = Page(0);
    m_pOther = std::make_unique<LiveForm>(2);
    LiveForm* aux = m_pOther.get();

    // 33: only the main page tells, with a blank before each "$" and the folder to open.
    const std::string path = std::string(m_oAppDir.path().toLocal8Bit().constData()) + "/Record/cam$1.mp4";
    for (LiveForm* form : {main, aux}) {
        // The play control sends the path as a text of its own.
        auto text = std::make_unique<char[]>(path.size() + 1);
        std::copy(path.c_str(), path.c_str() + path.size() + 1, text.get());
        Deliver(form, Event(kEvRecordFinished, 0), std::move(text));
    }
    // Only one message for two deliveries: the screen 2 page stays silent. The text gains a blank
    // before the "$", the kind is 2, and the path is the folder of the file.
    QList<PopMsg> messages = PopMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("cam $1.mp4"))) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].kind, 2);
    EXPECT_EQ(messages[0].path, CCommonUtil::GetFilePath(path.c_str()));

    // 13 to 15: one message whichever pages hear it.
    for (int type : {kEvAlarmRecordFailed, kEvAlarmOutputFailed}) {
        for (LiveForm* form : {main, aux}) {
            // The device id of the first camera is the object, and 8 is passed as the first
            // parameter.
            Deliver(form, Event(type, CCommonUtil::DevIdOfCameraId(cameras[0]), 8));
        }
    }
    // One message from the recording event plus one for each of the two alarm types.
    EXPECT_EQ(PopMessages().size(), 3);

    // 16, decided on the GUI thread: only a shown and active page steers, through its selected
    // pane while that pane plays.
    ASSERT_TRUE(PlayIn(main, 0, cameras[0]));
    // The selected pane must also have left its idle state on the page side before the steering
    // cases run.
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return !main->GetPane(0)->IsIdle();
    }));
    const struct {
        const char* what;
        bool shown;
        bool active;
        int selected;
        long long sent;
    } ptzCases[] = {
        {"hidden page", false, false, 0, 0},
        {"another window active", true, false, 0, 0},
        {"idle pane selected", true, true, 1, 0},
        {"playing pane selected", true, true, 0, 1},
    };
    // A case counts as steered when PTZControl_Other is called once more in the simulator; only a
    // shown, active page whose selected pane plays sends the command.
    for (const auto& c : ptzCases) {
        main->setVisible(c.shown);
        if (c.shown) {
            // Activating the bare main window instead of the page covers the case where another
            // window is active.
            QWidget* active = c.active ? static_cast<QWidget*>(main) : &mainWindow;
            active->show();
            QApplication::setActiveWindow(active);
            ASSERT_TRUE(QTest::qWaitForWindowActive(active)) << c.what;
        }
        main->SetSelPane(c.selected);
        const long long before = VSIM_GetCallCount("PTZControl_Other");
        Deliver(main, Event(kEvPtzCommand, 0), std::make_unique<CPtzCmdParam>(0x0402, 5, 5));
        EXPECT_EQ(VSIM_GetCallCount("PTZControl_Other") - before, c.sent) << c.what;
    }
    main->SetSelPane(0);
    main->hide();
    mainWindow.hide();
    // PTZ commands add no pop-up message.
    EXPECT_EQ(PopMessages().size(), 3);

    // 23: the pane of that window reads its state again; the payload was a copy.
    ASSERT_TRUE(PlayIn(aux, 4, cameras[1]));
    void* window = aux->GetPane(4)->GetPlayWnd();
    // Stopping the window leaves pane 4 idle before the status arrives, so the caption check shows
    // what the event alone writes.
    ASSERT_EQ(Service()->AvStopPlay(window), 0);
    // The window was to show another camera and failed, leaving the pane without one: the error
    // names the payload's camera and stays shown, on that pane alone.
    CCameraBean failed;
    ASSERT_EQ(Service()->GroupGetCamera(cameras[0], failed), 0);
    const QString error =
        QString::fromStdString(failed.m_strName) + QLatin1Char(':') + TxtErrCode::GetInstance()->GetInlineText(8);
    VideoPlayWidget* frame = aux->GetPane(4)->GetFrameWidget();
    ASSERT_NE(frame->GetCaption(), error);
    // The status names the first camera and error 8; the pane's own camera was the second one.
    Deliver(aux, Event(kEvMultiPlay, 0), std::make_unique<CMultiPlayStatusBean>(window, cameras[0], 8u));
    EXPECT_TRUE(aux->GetPane(4)->IsIdle());
    EXPECT_EQ(frame->GetCaption(), error);
    EXPECT_TRUE(frame->isVisibleTo(aux->GetPane(4)));
    // Neighbouring panes 3 and 5 must not show the error caption.
    for (int other : {3, 5}) {
        EXPECT_NE(aux->GetPane(other)->GetFrameWidget()->GetCaption(), error) << other;
    }

    // 27 for screen 2: only that page follows the view.
    CViewBean view(-1, 1, 7);
    view.m_strName = "Seven";
    // ViewAddElement stores the new id in view.m_nViewId, which the events below carry as their
    // first parameter.
    ASSERT_EQ(Service()->ViewAddElement(view), 0);
    const int mainView = main->GetCurViewId();
    // Object id 2 names the screen; the page for screen 2 loads the view and takes its layout 7,
    // while the screen 0 page keeps its own view.
    Deliver(aux, Event(kEvViewSeqMoved, 2, view.m_nViewId));
    Deliver(main, Event(kEvViewSeqMoved, 2, view.m_nViewId));
    EXPECT_EQ(aux->GetCurViewId(), view.m_nViewId);
    EXPECT_EQ(aux->GetCurLayout(), 7);
    EXPECT_EQ(main->GetCurViewId(), mainView);

    // 24 id 3: the mute and microphone buttons change places.
    LivePlayCtrl* bar = main->GetPlayCtrl();
    for (long long muted : {1LL, 0LL}) {
        // A first parameter of 1 hides the mic button and shows the mute button; 0 swaps them
        // back.
        Deliver(main, Event(kEvVolume, 3, muted));
        EXPECT_EQ(bar->GetMuteButton()->isHidden(), muted == 0) << muted;
        EXPECT_EQ(bar->GetMicButton()->isHidden(), muted != 0) << muted;
    }

    // 28: the window stops.
    void* playing = main->GetPane(0)->GetPlayWnd();
    // The object id carries the playing window's address; afterwards the service reports a play
    // state of 0 for that window.
    Deliver(main, Event(kEvSeqEmpty, static_cast<long long>(reinterpret_cast<quintptr>(playing)), 0));
    EXPECT_EQ(PlayState(playing), 0);
}

TEST_F(LiveFormTest, EmptyGroupChangesNothing)
{
    ASSERT_EQ(LoginAdmin(), 0);
    QWidget mainWindow;
    RegisterPopInfo(&mainWindow);
    // A negative result would mean the group could not be added.
    const int group = AddEmptyGroup("Empty");
    ASSERT_GE(group, 0);
    LiveForm* form = Page(2);
    ASSERT_EQ(form->SetPaneLayout(7), LiveForm::kOk);
    int layoutBefore = -1;
    int viewBefore = -1;
    ASSERT_EQ(Service()->GetLastScreenState(2, layoutBefore, viewBefore), 0);

    // Both ways of playing an empty group pop one "Empty group." message each and leave the page
    // not busy.
    form->OnPlayGroup(group, 0);
    form->OnSeqPlayGroupSingle(group);
    EXPECT_FALSE(form->IsBusy());
    const QList<PopMsg> messages = PopMessages();
    ASSERT_EQ(messages.size(), 2);
    for (const PopMsg& msg : messages) {
        EXPECT_EQ(msg.text, QStringLiteral("Empty group."));
    }
    int layout = -1;
    int viewId = -1;
    // Neither the stored screen state nor the service layout nor the split grid changes from
    // layout 7.
    ASSERT_EQ(Service()->GetLastScreenState(2, layout, viewId), 0);
    EXPECT_EQ(layout, layoutBefore);
    EXPECT_EQ(viewId, viewBefore);
    EXPECT_EQ(form->GetSplitGrid()->GetSplitMode(), 7);
    ASSERT_EQ(Service()->AvGetLayout(2, layout), 0);
    EXPECT_EQ(layout, 7);
}

TEST_F(LiveFormTest, ViewsFillSaveAndDelete)
{
    const std::vector<unsigned long long> cameras = AddRecorderGroup("Hall");
    ASSERT_EQ(cameras.size(), 2u);
    QWidget mainWindow;
    RegisterPopInfo(&mainWindow);
    LiveForm* form = Page(2);
    ASSERT_EQ(form->SetPaneLayout(2), LiveForm::kOk);
    ASSERT_TRUE(PlayIn(form, 0, cameras[0]));
    ASSERT_TRUE(PlayIn(form, 2, cameras[1]));

    CViewBean view;
    // Layout 2 has four panes, so the view gets four camera entries and four stream entries, keyed
    // by pane index.
    form->FillViewBean(view);
    EXPECT_EQ(view.m_nLayout, 2);
    ASSERT_EQ(view.m_oCameraMap.size(), 4u);
    ASSERT_EQ(view.m_oStreamMap.size(), 4u);
    EXPECT_EQ(view.m_oCameraMap[0], cameras[0]);
    EXPECT_EQ(view.m_oCameraMap[2], cameras[1]);
    for (int empty : {1, 3}) {
        // Panes without a camera hold -1 converted to unsigned, which has every bit set, and
        // stream 255.
        EXPECT_EQ(view.m_oCameraMap[empty], static_cast<unsigned long long>(-1));
        EXPECT_EQ(view.m_oStreamMap[empty], 255u);
    }

    // Save as proposes the current view's name with "_copy"; the copy is a custom view and does
    // not become the current one.
    CViewBean current = view;
    current.m_nViewId = -1;
    current.m_nViewType = 1;
    current.m_strName = "Hall";
    ASSERT_EQ(Service()->ViewAddElement(current), 0);
    // Playing the stored view makes it the current one once the page is no longer busy.
    form->OnPlayView(current);
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return !form->IsBusy();
    }));
    const int currentId = form->GetCurViewId();
    ASSERT_EQ(currentId, current.m_nViewId);
    QString proposed;
    // Answers the next modal dialog: it must be a GroupInfo, its proposed name is kept, and the
    // name is replaced before accepting.
    AnswerNextModal([&](QWidget* dialog) {
        auto* info = qobject_cast<GroupInfo*>(dialog);
        ASSERT_NE(info, nullptr);
        proposed = info->GetName();
        info->SetName(QStringLiteral("Hall copy"));
        info->accept();
    });
    form->onSaveAsView();
    EXPECT_EQ(proposed, QStringLiteral("Hall_copy"));
    EXPECT_EQ(form->GetCurViewId(), currentId);
    std::list<CViewBean> views;
    // Searches the stored views for the copy by its new name and checks its type, layout and the
    // camera in pane 2.
    ASSERT_EQ(Service()->ViewQueryElement(views, 0), 0);
    const auto copy =
        std::find_if(views.begin(), views.end(), [](const CViewBean& v) { return v.m_strName == "Hall copy"; });
    ASSERT_NE(copy, views.end());
    EXPECT_EQ(copy->m_nViewType, 1);
    EXPECT_EQ(copy->m_nLayout, 2);
    EXPECT_EQ(copy->m_oCameraMap.at(2), cameras[1]);
    ASSERT_FALSE(PopMessages().isEmpty());
    EXPECT_EQ(PopMessages().last().text, QStringLiteral("View saved successfully."));
    // Counted before the delete, so a silent Save can be told apart from one that pops a message.
    const int told = PopMessages().size();

    // Deleting the current view leaves none, and Save does nothing then.
    form->OnDeleteView(form->GetCurViewId());
    EXPECT_EQ(form->GetCurViewId(), -1);
    EXPECT_FALSE(form->GetPlayCtrl()->GetSaveButton()->isEnabled());
    form->onSaveView();
    EXPECT_EQ(PopMessages().size(), told);
}

TEST_F(LiveFormTest, AViewOfADamagedCustomLayoutHoldsOneToSixtyFourPanes)
{
    ASSERT_EQ(LoginAdmin(), 0);
    constexpr int kSeeded3x3 = 1;
    constexpr int kFirstCustomMode = 18;
    // Custom slot 0 uses the seeded 3x3 layout, whose stored window count each case then
    // overwrites.
    UseCustomSlot(0, kSeeded3x3);
    LiveForm* form = Page();
    const struct {
        int stored;
        size_t entries;
    } cases[] = {{9, 9}, {65, 64}, {100000, 64}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(SetStoredWindowCount(kSeeded3x3, c.stored), 0);
        ASSERT_EQ(form->SetPaneLayout(kFirstCustomMode), LiveForm::kOk);
        CViewBean view;
        form->FillViewBean(view);
        EXPECT_EQ(view.m_nLayout, kFirstCustomMode) << c.stored;
        EXPECT_EQ(view.m_oCameraMap.size(), c.entries) << c.stored;
        EXPECT_EQ(view.m_oStreamMap.size(), c.entries) << c.stored;

        // Saved and read back as it was filled.
        view.m_nViewId = -1;
        view.m_nViewType = 1;
        view.m_strName = "Damaged " + std::to_string(c.stored);
        ASSERT_EQ(Service()->ViewAddElement(view), 0) << c.stored;
        CViewBean saved;
        // The view read back from storage keeps the same number of entries as the filled one.
        ASSERT_EQ(Service()->ViewGetElement(view.m_nViewId, saved), 0) << c.stored;
        EXPECT_EQ(saved.m_oCameraMap.size(), c.entries) << c.stored;
    }
}

TEST_F(LiveFormTest, AUserWithoutTheLiveRightEndsIdleWithNoTalk)
{
    const std::vector<unsigned long long> cameras = AddRecorderGroup("Hall");
    ASSERT_EQ(cameras.size(), 2u);
    LiveForm* form = Page();
    ASSERT_TRUE(PlayIn(form, 1, cameras[0]));
    // A talk on a pane that the user change does not stop: only the change itself may end it.
    ASSERT_EQ(Service()->AvVoiceStartTalk(cameras[1], form->GetPane(2)->GetPlayWnd()), 0);
    int talk = -1;
    ASSERT_EQ(Service()->AvVoiceGetTalkStatus(talk), 0);
    ASSERT_EQ(talk, 1);
    // The empty list gives the operator no rights, so after logging in as that user the page has
    // no live right.
    ASSERT_EQ(AddOperator("watcher", "Watch-1234", {}), 0);
    ASSERT_EQ(LoginAs("watcher", "Watch-1234"), 0);
    // ResetForUser stops pane 1, leaves it idle and ends the talk.
    form->ResetForUser();
    EXPECT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return PlayState(form->GetPane(1)->GetPlayWnd()) == 0;
    }));
    EXPECT_TRUE(form->GetPane(1)->IsIdle());
    talk = -1;
    ASSERT_EQ(Service()->AvVoiceGetTalkStatus(talk), 0);
    EXPECT_EQ(talk, 0);
    // Without the live right the filter refuses the group both with no device and with the
    // camera's own device.
    EXPECT_FALSE(LiveForm::LiveCameraFilter(m_nGroupId, nullptr));
    CDeviceBean device;
    ASSERT_EQ(Service()->DevGetElement(CCommonUtil::DevIdOfCameraId(cameras[0]), device), 0);
    EXPECT_FALSE(LiveForm::LiveCameraFilter(m_nGroupId, &device));
}

TEST_F(LiveFormTest, ADestroyedPageLeavesNoPanelBehind)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // The size is taken before the page exists, so the registry must return to exactly this size.
    const int before = g_PlayingPanels.size();
    auto form = std::make_unique<LiveForm>(3);
    // Building a page adds its group panel to g_PlayingPanels; destroying the page removes it.
    PlayingStatePanel* panel = form->GetGroupPanel();
    EXPECT_TRUE(g_PlayingPanels.contains(panel));
    form.reset();
    EXPECT_FALSE(g_PlayingPanels.contains(panel));
    EXPECT_EQ(g_PlayingPanels.size(), before);
}

}  // namespace

// The stream information window is made when a pane first asks for it, then kept: the same window
// opens again for any pane and closes with the page.
TEST_F(LiveFormTest, TheCameraInfoWindowIsMadeOnFirstNeedAndKept)
{
    LiveForm* form = Page();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // No info window exists until a pane asks for one.
    EXPECT_TRUE(form->findChildren<VideoCameraInfo*>().isEmpty());

    // The signal comes from pane 3, and the title shows the pane index plus one, so "Window 4".
    Q_EMIT form->GetPane(3)->view_CameraInfo(3);
    const QList<VideoCameraInfo*> made = form->findChildren<VideoCameraInfo*>();
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made.front()->isVisible());
    EXPECT_EQ(made.front()->findChild<WidgetTitle*>()->GetTitle(), QStringLiteral("Window 4"));

    // The info window hides when the page hides.
    form->hide();
    EXPECT_FALSE(made.front()->isVisible());
    form->show();
    // A second request, from pane 5, reuses the same object, shows it again with the title "Window
    // 6", and it is the one GetCameraInfo returns.
    Q_EMIT form->GetPane(5)->view_CameraInfo(5);
    EXPECT_EQ(form->findChildren<VideoCameraInfo*>(), made);
    EXPECT_TRUE(made.front()->isVisible());
    EXPECT_EQ(made.front()->findChild<WidgetTitle*>()->GetTitle(), QStringLiteral("Window 6"));
    EXPECT_EQ(form->GetCameraInfo(), made.front());
}
