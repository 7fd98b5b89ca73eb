// The pop-out player over the shared camera tree set: its events, maximise, drops, resizing, the talk
// it ends, and owners that delete the window in their wdtClosedSelf slot.
#include "gui/pane/video_play_dlg.h"
#include "gui/pane/widget_form.h"

#include "../common/test_group_panel_env.h"
#include "api/api_service.h"
#include "gui/pane/video_play.h"
#include "gui/pane/widget_title.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class VideoPlayDlgTest : public GroupPanelTest
{
protected:
    void TearDown() override
    {
        Service()->AvVoiceStopTalk();
        GroupPanelTest::TearDown();
    }

    // A window as its owners make it, shown.
    static std::unique_ptr<WidgetForm> MakeForm()
    {
        auto form = std::make_unique<WidgetForm>();
        form->resize(405, 305);
        form->show();
        return form;
    }

    static long long Handle(VideoPlayDlg& dialog)
    {
        return static_cast<long long>(reinterpret_cast<quintptr>(dialog.GetPane()->GetPlayWnd()));
    }

    // Delivers an event as the service does (on the notifying thread, here this one) and lets the
    // relay hand it over.
    static void Notify(VideoPlayDlg& dialog, int type, long long objectId)
    {
        CEventBean event;
        event.m_nType = type;
        event.m_llObjectId = objectId;
        dialog.Update(event);
        QApplication::processEvents();
    }

    int PlayState(VideoPlayDlg& dialog) const
    {
        CPlayStatusBean status;
        Service()->AvPlayGetStatus(dialog.GetPane()->GetPlayWnd(), status);
        return status.m_nPlayStatus;
    }
};

TEST_F(VideoPlayDlgTest, OnlyAPlayStateOfLiveRequestedOnItsOwnWindowClosesIt)
{
    auto form = MakeForm();
    VideoPlayDlg& dialog = *form->GetPlayDlg();
    QSignalSpy closed(form.get(), &WidgetForm::closePlayView);
    const long long own = Handle(dialog);

    // Nothing plays: events of other windows or types, and state 0, leave it be.
    const struct {
        int type;
        long long object;
    } others[] = {{6, own + 1}, {26, own + 1}, {23, own}, {24, own}, {26, own}, {6, own}};
    for (const auto& e : others) {
        Notify(dialog, e.type, e.object);
    }
    EXPECT_EQ(closed.count(), 0);

    const unsigned long long camera = Camera(m_nFront, m_oChannels[0]);
    // Once a scratch window can open the stream, the pane's start goes straight to live video.
    int scratch = 0;
    ASSERT_TRUE(WaitUntil([&] {
        VSIM_Advance(40);
        return Service()->AvRealPlay(camera, &scratch, 1) == 0;
    }));
    Service()->AvStopPlay(static_cast<void*>(&scratch));
    ASSERT_EQ(dialog.PlayCamera(camera), 0);
    ASSERT_TRUE(WaitUntil([&] {
        VSIM_Advance(40);
        return PlayState(dialog) == 2;
    }));
    Notify(dialog, 26, own);
    EXPECT_EQ(closed.count(), 0) << "live video keeps the window";

    // The stream is lost: the pane falls back to "live requested" and the service's own event
    // closes the window.
    VSIM_SetDeviceOnline("nvr", 0);
    EXPECT_TRUE(WaitUntil([&] {
        VSIM_Advance(200);
        return closed.count() == 1;
    }));
    EXPECT_EQ(PlayState(dialog), 1);
    Notify(dialog, 26, own + 1);
    EXPECT_EQ(closed.count(), 1) << "another window's event";
    Notify(dialog, 6, own);
    EXPECT_EQ(closed.count(), 1) << "a stream state event";
    Notify(dialog, 26, own);
    EXPECT_EQ(closed.count(), 2);
}

TEST_F(VideoPlayDlgTest, MaximiseTogglesAndThePaneAlwaysFillsTheBody)
{
    auto form = MakeForm();
    auto* title = form->findChild<WidgetTitle*>();
    ASSERT_NE(title, nullptr);
    QPushButton* max = title->GetMaxButton();
    VideoPlayDlg* body = form->GetPlayDlg();
    EXPECT_EQ(body->GetPane()->size(), body->size());
    QTest::mouseClick(max, Qt::LeftButton);
    EXPECT_TRUE(form->IsMaximizedByTitle());
    EXPECT_EQ(max->styleSheet(), WidgetTitle::RestoreStyle());
    QApplication::processEvents();
    EXPECT_EQ(body->GetPane()->size(), body->size());
    QTest::mouseClick(max, Qt::LeftButton);
    EXPECT_FALSE(form->IsMaximizedByTitle());
    EXPECT_EQ(max->styleSheet(), WidgetTitle::MaximiseStyle());
    form->resize(640, 480);
    QApplication::processEvents();
    EXPECT_EQ(body->GetPane()->size(), body->size());
    EXPECT_EQ(body->GetPane()->pos(), QPoint(0, 0));
    EXPECT_EQ(form->m_ullCameraId, ~0ULL);
}

TEST_F(VideoPlayDlgTest, ACameraDroppedOnThePaneIsRefused)
{
    auto form = MakeForm();
    VideoPlay* pane = form->GetPlayDlg()->GetPane();
    EXPECT_FALSE(pane->acceptDrops());
    QWidget source;
    QDrag drag(&source);
    auto* data = new QMimeData;
    data->setProperty("type", 1002);
    data->setProperty("id", QVariant::fromValue(Camera(m_nFront, m_oChannels[0])));
    data->setProperty("nCount", 1);
    data->setProperty("lNodeType", 1);
    drag.setMimeData(data);
    EXPECT_EQ(DropOn(pane, &drag, pane->rect().center()), Qt::IgnoreAction);
    EXPECT_EQ(PlayState(*form->GetPlayDlg()), 0);
}

TEST_F(VideoPlayDlgTest, DestroyingItEndsATalkOfAnotherPane)
{
    auto form = MakeForm();
    int window = 0;
    ASSERT_EQ(Service()->AvVoiceStartTalk(Camera(m_nFront, m_oChannels[1]), &window), 0);
    int talk = 0;
    Service()->AvVoiceGetTalkStatus(talk);
    ASSERT_EQ(talk, 1);
    form.reset();
    Service()->AvVoiceGetTalkStatus(talk);
    EXPECT_EQ(talk, 0);
}

TEST_F(VideoPlayDlgTest, OwnersMayDeleteTheWindowInTheirClosedSlot)
{
    const struct {
        const char* how;
        void (*close)(WidgetForm& form);
    } cases[] = {
        {"title bar",
         [](WidgetForm& form) { QTest::mouseClick(form.findChild<QPushButton*>("FrameClose"), Qt::LeftButton); }},
        {"closePlayView", [](WidgetForm& form) { Q_EMIT form.GetPlayDlg()->closePlayView(); }},
    };
    for (const auto& c : cases) {
        QWidget owner;
        QPointer<WidgetForm> form = new WidgetForm;
        form->setParent(&owner, Qt::Tool | Qt::FramelessWindowHint);
        int reports = 0;
        // As the alarm record page and the e-map do: a lost stream closes the window, a closed
        // window is deleted in the slot.
        QObject::connect(form.data(), &WidgetForm::closePlayView, &owner, [&form] { form->close(); });
        QObject::connect(form.data(), &WidgetForm::wdtClosedSelf, &owner, [&reports](WidgetForm* closed) {
            ++reports;
            delete closed;
        });
        form->show();
        c.close(*form);
        EXPECT_TRUE(WaitUntil([&] { return form.isNull(); })) << c.how;
        EXPECT_EQ(reports, 1) << c.how;
    }
}

}  // namespace
