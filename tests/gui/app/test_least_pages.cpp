// The pages and windows of later subsystems, as the frame, the title bar, the status strip and the
// persistence use them before their own subsystems complete them.
#include "gui/alarm/alarm_record_form.h"
#include "gui/alarm/alarm_view_widget.h"
#include "gui/alarm/frame_pop.h"
#include "gui/app/home_btn.h"
#include "gui/live/live_form.h"
#include "gui/pane/broadcast_dlg.h"
#include "gui/playback/play_back_form.h"
#include "gui/playback/task_window.h"
#include "gui/settings/sys_config_dlg.h"
#include "support/vym_gui_env.h"

#include <QCheckBox>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// None of these pages calls the service.
class LeastPagesTest : public GuiTest
{
protected:
    // Returning false tells the fixture not to start the service for these tests.
    bool StartsService() const override { return false; }
};

// A least page shows its name in a label; a completed live page carries it as its window title.
QString ShownName(const QWidget& page)
{
    const auto* label = page.findChild<QLabel*>(QStringLiteral("ModuleName"));
    // Only a LiveForm without a ModuleName label falls back to its window title. Any other page
    // without the label yields an empty string, which the checks then reject.
    if (label == nullptr && qobject_cast<const LiveForm*>(&page) != nullptr) {
        return page.windowTitle();
    }
    return label != nullptr ? label->text() : QString();
}

}  // namespace

TEST_F(LeastPagesTest, EachPageShowsItsModuleNameAndKeepsThePageIdTheFrameGivesIt)
{
    struct Case {
        // Factories let each page be built inside the loop and owned by a unique_ptr, so it is
        // destroyed at the end of its pass.
        std::function<PageForm*()> make;
        int pageId;
    };
    // Screen 0 maps to page 1, and screens 2 to 4 map to pages 10 to 12, the same mapping
    // PageIdOfScreen is checked against in the next test.
    const Case cases[] = {
        {[] { return new LiveForm(0); }, 1},
        {[] { return new LiveForm(2); }, 10},
        {[] { return new LiveForm(3); }, 11},
        {[] { return new LiveForm(4); }, 12},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<PageForm> page(c.make());
        const QString expected = HomeBtn::GetTabName(c.pageId);
        // An empty expected name would let a page with no name pass, so the tab name must be
        // non-empty first.
        ASSERT_FALSE(expected.isEmpty()) << c.pageId;
        EXPECT_EQ(ShownName(*page), expected) << c.pageId;
        // A new page has no id (-1), is not opened and covers the whole area until the frame
        // assigns it an id.
        EXPECT_EQ(page->GetPageId(), -1) << c.pageId;
        EXPECT_FALSE(page->IsOpened()) << c.pageId;
        EXPECT_TRUE(page->IsCoverAll()) << c.pageId;

        ASSERT_EQ(page->SetPageId(c.pageId), PageForm::kOk) << c.pageId;
        // ResetForUser must keep the id that SetPageId stored and must not change the shown name.
        page->ResetForUser();
        EXPECT_EQ(page->GetPageId(), c.pageId) << c.pageId;
        EXPECT_EQ(ShownName(*page), expected) << c.pageId;
    }
}

TEST_F(LeastPagesTest, LivePagesBelongToTheFourLiveScreensOnly)
{
    const struct {
        int screen;
        int pageId;
    } cases[] = {{0, 1}, {2, 10}, {3, 11}, {4, 12}, {1, -1}, {5, -1}, {-1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(LiveForm::PageIdOfScreen(c.screen), c.pageId) << c.screen;
        const LiveForm page(c.screen);
        EXPECT_EQ(page.GetScreen(), c.screen);
        EXPECT_FALSE(ShownName(page).isEmpty()) << c.screen;
    }
}

TEST_F(LeastPagesTest, SignalsAndSlotsCarryTheSignaturesTheFrameConnectsByName)
{
    const LiveForm live(0);
    const PlayBackForm playback;
    const AlarmRecordForm records;
    const FramePop pop;
    const AlarmViewWidget view(5);
    const struct {
        const QObject* object;
        const char* signature;
        QMetaMethod::MethodType type;
    } cases[] = {
        {&live, "sig_full_screen(int,bool)", QMetaMethod::Signal},
        {&live, "frameMoveSlot(int)", QMetaMethod::Slot},
        {&live, "frameShowSlot(int)", QMetaMethod::Slot},
        {&live, "frameMinimizeSlot(int)", QMetaMethod::Slot},
        {&live, "RestoreIntLayout()", QMetaMethod::Slot},
        {&playback, "sig_full_screen(int,bool)", QMetaMethod::Signal},
        {&playback, "OnRecordedPlayBack(QList<VY_ULONGLONG>,VY_TIME_T,VY_TIME_T)", QMetaMethod::Slot},
        {&records, "record_link_play_back(QList<VY_ULONGLONG>,VY_TIME_T,VY_TIME_T)", QMetaMethod::Signal},
        {&pop, "showAlarmRecordSig()", QMetaMethod::Signal},
        {&pop, "showViewSig(bool)", QMetaMethod::Signal},
        {&pop, "showAlarmWin_slot()", QMetaMethod::Slot},
        {&pop, "showInfoWin_slot()", QMetaMethod::Slot},
        {&pop, "showLinkView(bool)", QMetaMethod::Slot},
        {&view, "showAlarmView()", QMetaMethod::Signal},
        {&view, "showAlarmRecordSig()", QMetaMethod::Signal},
    };
    for (const auto& c : cases) {
        const QMetaObject* meta = c.object->metaObject();
        // The signature is normalised to Qt's canonical form before lookup, and indexOfMethod
        // returns -1 when it is absent. The type check then tells signals apart from slots.
        const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(c.signature).constData());
        ASSERT_GE(index, 0) << meta->className() << "::" << c.signature;
        EXPECT_EQ(meta->method(index).methodType(), c.type) << meta->className() << "::" << c.signature;
    }
}

TEST_F(LeastPagesTest, AnAlarmsRecordingsReachThePlaybackPageAcrossAQueuedConnection)
{
    AlarmRecordForm records;
    PlayBackForm playback;
    ASSERT_TRUE(QObject::connect(&records, SIGNAL(record_link_play_back(QList<VY_ULONGLONG>, VY_TIME_T, VY_TIME_T)),
                                 &playback, SLOT(OnRecordedPlayBack(QList<VY_ULONGLONG>, VY_TIME_T, VY_TIME_T)),
                                 Qt::QueuedConnection));
    // Two distinct 64-bit values, each built by shifting one number into the high 32 bits and
    // OR-ing another into the low bits.
    const QList<VY_ULONGLONG> cameras = {(1ULL << 32) | 7, (2ULL << 32) | 9};
    Q_EMIT records.record_link_play_back(cameras, 1000, 2000);
    // Over a queued connection the slot runs only when the event loop delivers the posted call, so
    // the test waits up to 5000 ms for the cameras to arrive.
    ASSERT_TRUE(WaitUntil([&] { return !playback.GetRequestedCameras().isEmpty(); }, 5000));
    EXPECT_EQ(playback.GetRequestedCameras(), cameras);
    EXPECT_EQ(playback.GetRequestedBegin(), 1000);
    EXPECT_EQ(playback.GetRequestedEnd(), 2000);
}

TEST_F(LeastPagesTest, PlaybackRequestsReplaceTheLastOneUnlessThePeriodRunsBackwards)
{
    PlayBackForm page;
    const QList<VY_ULONGLONG> first = {42};
    const struct {
        QList<VY_ULONGLONG> cameras;
        VY_TIME_T begin;
        VY_TIME_T end;
        int rc;
        QList<VY_ULONGLONG> keptCameras;
        VY_TIME_T keptBegin;
    } cases[] = {
        {first, 100, 200, PlayBackForm::kOk, first, 100},
        {{7, 8}, 300, 299, PlayBackForm::kErrBadPeriod, first, 100},
        {{}, 500, 500, PlayBackForm::kOk, {}, 500},
    };
    // All cases run in order on one page, so each kept value is whatever the previous accepted
    // request left. The backwards period 300 to 299 is rejected and keeps the first request. An
    // empty camera list with an equal begin and end is accepted and replaces it.
    for (const auto& c : cases) {
        EXPECT_EQ(page.OnRecordedPlayBack(c.cameras, c.begin, c.end), c.rc) << c.begin;
        EXPECT_EQ(page.GetRequestedCameras(), c.keptCameras) << c.begin;
        EXPECT_EQ(page.GetRequestedBegin(), c.keptBegin) << c.begin;
    }
}

TEST_F(LeastPagesTest, TabsFollowTheirRequestsAndIgnoreUnknownOnes)
{
    AlarmRecordForm records;
    EXPECT_EQ(records.GetCurrentTab(), AlarmRecordForm::kLatestTab);
    TaskWindow tasks;
    EXPECT_EQ(tasks.GetCurrentTab(), TaskWindow::kDownloadTab);
    EXPECT_EQ(tasks.windowTitle(), QStringLiteral("Task Management"));

    const struct {
        int request;
        int rc;
        int tab;
    } recordCases[] = {
        {1, AlarmRecordForm::kOk, 1}, {2, AlarmRecordForm::kErrBadTab, 1}, {-1, AlarmRecordForm::kErrBadTab, 1},
        {0, AlarmRecordForm::kOk, 0}, {7, AlarmRecordForm::kErrBadTab, 0},
    };
    // Only tabs 0 and 1 are accepted; a rejected request leaves the current tab unchanged.
    for (const auto& c : recordCases) {
        EXPECT_EQ(records.ResetTab(c.request), c.rc) << c.request;
        EXPECT_EQ(records.GetCurrentTab(), c.tab) << c.request;
    }

    const struct {
        int kind;
        int rc;
        int tab;
    } taskCases[] = {
        {2, TaskWindow::kOk, 0},          {0, TaskWindow::kOk, 1},         {7, TaskWindow::kOk, 0},
        {1, TaskWindow::kOk, 1},          {8, TaskWindow::kErrBadKind, 1}, {3, TaskWindow::kOk, 0},
        {-1, TaskWindow::kErrBadKind, 0},
    };
    // Kinds 2, 7 and 3 select tab 0, kinds 0 and 1 select tab 1, and 8 and -1 are rejected without
    // moving the tab.
    for (const auto& c : taskCases) {
        EXPECT_EQ(tasks.SelectTabByType(c.kind), c.rc) << c.kind;
        EXPECT_EQ(tasks.GetCurrentTab(), c.tab) << c.kind;
    }
}

TEST_F(LeastPagesTest, DialogsRunModallyAndClose)
{
    const struct {
        int page;
        int kept;
    } pages[] = {{0, 0}, {10, 10}, {11, 0}, {-1, 0}};
    for (const auto& p : pages) {
        // Pages 0 and 10 are kept, while 11 and -1 fall back to 0. Each dialog is a temporary,
        // built and destroyed within its case.
        EXPECT_EQ(SysConfigDlg(p.page).GetPage(), p.kept) << p.page;
    }

    QWidget owner;
    {
        // The settings dialog closes with Cancel, saving nothing.
        SysConfigDlg settings(0, &owner);
        // The answer is registered before exec, which blocks until the dialog closes. It clicks
        // only the buttons named btnPublic whose text is Cancel, so exec returns Rejected.
        AnswerNextModal([&](QWidget* dialog) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>(QStringLiteral("btnPublic"))) {
                if (button->text() == QStringLiteral("Cancel")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
        EXPECT_EQ(settings.exec(), QDialog::Rejected);
    }
    {
        BroadcastDlg broadcast(&owner);
        EXPECT_EQ(broadcast.windowTitle(), QStringLiteral("Voice Broadcast List"));
        // The same pattern as above, except the OK button is clicked, so exec returns Accepted.
        AnswerNextModal([](QWidget* dialog) {
            const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>(QStringLiteral("btnPublic"));
            for (QPushButton* button : buttons) {
                if (button->text() == QStringLiteral("OK")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
        EXPECT_EQ(broadcast.exec(), QDialog::Accepted);
    }
}
