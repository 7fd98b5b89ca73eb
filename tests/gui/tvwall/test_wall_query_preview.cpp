// The record query on a camera of the stand-in recorder, and the preview panel: its sizes, its pane
// playing a stand-in camera and the play events that reach its render timer.

#include "gui/common/pop_info.h"
#include "gui/pane/video_play.h"
#include "gui/pane/video_play_widget.h"
#include "gui/tvwall/preview_panel.h"
#include "gui/tvwall/wall_query_record.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "support/vym_gui_env.h"
#include "support/vym_test_env.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QSignalSpy>
#include <QTimeEdit>

#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr int kPlayState = 26;
constexpr int kVolume = 24;

QStringList Texts(const QList<PopMsg>& messages)
{
    QStringList texts;
    for (const PopMsg& message : messages) {
        texts.append(message.text);
    }
    return texts;
}

class WallQueryTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterPopInfo(&m_oMain);
    }

    QWidget m_oMain;
};

int LastEnd(const std::list<CRecordBean>& records)
{
    int last = 0;
    for (const CRecordBean& record : records) {
        last = std::max(last, record.m_nEndTime);
    }
    return last;
}

}  // namespace

TEST_F(WallQueryTest, TodaysSegmentsDecideTheMoment)
{
    ASSERT_EQ(LoginAdmin(), 0);
    unsigned long long camera = 0;
    int group = 0;
    AddRecorderChannel("127.0.30.1", "Gate", camera, group);

    WallQueryRecord dialog(camera, &m_oMain);
    int start = 0;
    int end = 0;
    WallQueryRecord::DayBounds(QDate::currentDate(), &start, &end);
    ASSERT_FALSE(dialog.GetRecords().empty()) << "the stand-in records every hour";
    for (const CRecordBean& record : dialog.GetRecords()) {
        EXPECT_GE(record.m_nBeginTime, start);
        EXPECT_LE(record.m_nEndTime, end);
    }
    EXPECT_EQ(dialog.GetDateEdit()->date(), QDate::currentDate());
    EXPECT_EQ(dialog.GetTimeEdit()->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0), Qt::LocalTime));
    const int last = LastEnd(dialog.GetRecords());

    // The end itself is refused: a segment must end after the moment.
    dialog.GetTimeEdit()->setDateTime(QDateTime::fromTime_t(static_cast<uint>(last)));
    dialog.on_btnOK_clicked();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Texts(PopMessages()), QStringList{QStringLiteral("No recording after the time.")});

    // A click on the timeline at the end leaves it open with that minute in the editor.
    dialog.OnPlayRecord(camera, 0, last);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    const QDateTime at = QDateTime::fromTime_t(static_cast<uint>(last));
    EXPECT_EQ(dialog.GetTimeEdit()->time(), QTime(at.time().hour(), at.time().minute(), 0));

    dialog.GetTimeEdit()->setDateTime(QDateTime::fromTime_t(static_cast<uint>(last - 1)));
    dialog.on_btnOK_clicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetChosenTime(), last - 1);
}

TEST_F(WallQueryTest, ACameraOutsideTheOperatorsRightsSaysWhy)
{
    ASSERT_EQ(LoginAdmin(), 0);
    unsigned long long camera = 0;
    int group = 0;
    AddRecorderChannel("127.0.30.1", "Gate", camera, group);
    ASSERT_EQ(AddOperator("viewer", "viewer-pass-1", {100}), 0);
    ASSERT_EQ(LoginAs("viewer", "viewer-pass-1"), 0);

    WallQueryRecord dialog(camera, &m_oMain);
    EXPECT_TRUE(dialog.GetRecords().empty());
    EXPECT_EQ(Texts(PopMessages()), QStringList{QStringLiteral("You do not have permission.")});
    dialog.on_btnOK_clicked();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(WallQueryTest, PreviewSizesFollowExpandCollapseAndHide)
{
    QWidget page;
    page.resize(800, 600);
    auto* panel = new PreviewPanel(&page);
    page.show();
    EXPECT_FALSE(panel->IsExpanded());
    EXPECT_EQ(panel->size(), QSize(12, 200));
    QSignalSpy sizes(panel, &PreviewPanel::resize_signal);
    QSignalSpy shows(panel, &PreviewPanel::show_signal);

    panel->SetExpanded(true);
    EXPECT_EQ(panel->size(), QSize(300, 200));
    EXPECT_TRUE(panel->GetVideoPlay()->isVisibleTo(panel));
    panel->ToggleExpanded();
    EXPECT_EQ(panel->size(), QSize(12, 200));
    EXPECT_FALSE(panel->GetVideoPlay()->isVisibleTo(panel));
    panel->SetExpanded(false);
    ASSERT_EQ(sizes.count(), 3);
    EXPECT_EQ(sizes.at(0), (QList<QVariant>{300, 200}));
    EXPECT_EQ(sizes.at(1), (QList<QVariant>{12, 200}));
    EXPECT_EQ(sizes.at(2), (QList<QVariant>{12, 200}));

    // Hiding a collapsed panel does nothing; hiding an expanded one collapses it.
    panel->hide();
    EXPECT_EQ(sizes.count(), 3);
    panel->show();
    panel->SetExpanded(true);
    sizes.clear();
    panel->hide();
    ASSERT_EQ(sizes.count(), 1);
    EXPECT_EQ(sizes.at(0), (QList<QVariant>{12, 200}));
    EXPECT_FALSE(panel->IsExpanded());
    EXPECT_EQ(shows.count(), 0) << "only the arrow button asks the page";
}

TEST_F(WallQueryTest, PreviewPlaysAStandInCameraUntilCollapsed)
{
    ASSERT_EQ(LoginAdmin(), 0);
    unsigned long long camera = 0;
    int group = 0;
    AddRecorderChannel("127.0.30.1", "Gate", camera, group);
    QWidget page;
    page.resize(800, 600);
    auto* panel = new PreviewPanel(&page);
    page.show();
    panel->SetExpanded(true);
    VideoPlay* pane = panel->GetVideoPlay();
    ASSERT_EQ(pane->PlayCamera(camera, 255, true), 0);
    ASSERT_TRUE(WaitUntil([pane] { return pane->GetFrameWidget()->IsRendering(); }));

    panel->SetExpanded(false);
    EXPECT_TRUE(WaitUntil([pane] { return !pane->IsPlaying(); })) << "collapsing closes the video";
}

TEST_F(WallQueryTest, PreviewTakesOnlyItsOwnWindowsPlayEvents)
{
    ASSERT_EQ(LoginAdmin(), 0);
    QWidget page;
    auto* panel = new PreviewPanel(&page);
    page.show();
    panel->SetExpanded(true);
    // An idle pane whose renderer runs: its own play-state event makes it read the service's state
    // (nothing plays) and stop; no other event may.
    VideoPlay* pane = panel->GetVideoPlay();
    pane->GetFrameWidget()->StartRender();
    ASSERT_TRUE(pane->GetFrameWidget()->IsRendering());
    const auto self = static_cast<long long>(reinterpret_cast<quintptr>(pane->GetPlayWnd()));
    panel->Update(CEventBean(kPlayState, self + 1, 0, 0, 0));
    panel->Update(CEventBean(kVolume, self, 0, 0, 0));
    // A marker posted last: once its copy is through, the ones before it are too.
    QSignalSpy delivered(panel, &PreviewPanel::resize_signal);
    QMetaObject::invokeMethod(
        panel, [panel] { panel->SetExpanded(true); }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&delivered] { return delivered.count() == 1; }));
    EXPECT_TRUE(pane->GetFrameWidget()->IsRendering());
    // Its own window's event, sent from another thread, reaches the render timer on the GUI thread.
    std::thread sender([panel, self] { panel->Update(CEventBean(kPlayState, self, 0, 0, 0)); });
    sender.join();
    EXPECT_TRUE(WaitUntil([pane] { return !pane->GetFrameWidget()->IsRendering(); }));
}
