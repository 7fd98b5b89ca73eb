/*
 * Tests VideoPlayStatus, a strip 16 pixels high holding a close button and the recording, pause
 * and instant-playback marks. The fixture puts one strip in a shown 400x300 parent and finds its
 * labels by object name. Marks change the strip's width at once, 16 pixels per shown item.
 * ShowClose requests take effect only when OnTimeOut runs, either called directly or from the
 * strip's own timer. Each step is expected to emit size_changed.
 */
#include "gui/pane/video_play_status.h"
#include "support/vym_bound.h"

#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

class PlayStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oPane.resize(400, 300);
        m_pStatus = new VideoPlayStatus(&m_oPane);
        m_oPane.show();
        // Waiting for exposure means that isVisible in the tests reflects the parent actually
        // being on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_oPane));
    }

    // Returns null when no child QLabel has that name, so tests assert it is not null before use.
    QLabel* Label(const char* name) const { return m_pStatus->findChild<QLabel*>(QLatin1String(name)); }

    QWidget m_oPane;
    VideoPlayStatus* m_pStatus = nullptr;
};

TEST_F(PlayStatusTest, StartsHiddenWithItsStyleNames)
{
    EXPECT_EQ(m_pStatus->objectName(), QStringLiteral("VideoFrame"));
    EXPECT_TRUE(m_pStatus->isHidden());
    EXPECT_TRUE(m_pStatus->testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_NE(Label("InstantPlayback"), nullptr);
    EXPECT_EQ(m_pStatus->GetCloseButton()->objectName(), QStringLiteral("CloseBtn3"));
    for (const char* name : {"InstantPlayback", "labelPauseing", "labelRecStatus"}) {
        ASSERT_NE(Label(name), nullptr) << name;
        EXPECT_TRUE(Label(name)->isHidden()) << name;
    }
    EXPECT_TRUE(m_pStatus->GetCloseButton()->isHidden());
    EXPECT_EQ(m_pStatus->height(), 16);
}

TEST_F(PlayStatusTest, WidthFollowsTheShownItems)
{
    VideoPlayStatus* s = m_pStatus;
    const struct {
        const char* step;
        std::function<void()> act;
        bool shown;
        int width;
    } steps[] = {
        {"mouse enters, timer runs",
         [s] {
             s->ShowClose(true);
             s->OnTimeOut();
         },
         true, 16},
        {"recording starts", [s] { s->SetRecordMark(true); }, true, 32},
        {"paused", [s] { s->SetPauseMark(true); }, true, 48},
        {"instant playback", [s] { s->SetInstantMark(true); }, true, 64},
        {"mouse leaves, timer runs",
         [s] {
             s->ShowClose(false);
             s->OnTimeOut();
         },
         true, 48},
        {"recording stops", [s] { s->SetRecordMark(false); }, true, 32},
        {"resumed", [s] { s->SetPauseMark(false); }, true, 16},
        // The last mark off shrinks the strip to one pixel; it stays until the timer runs.
        {"instant playback ends", [s] { s->SetInstantMark(false); }, true, 1},
        {"timer runs", [s] { s->OnTimeOut(); }, false, 1},
        {"paused while hidden", [s] { s->SetPauseMark(true); }, true, 16},
        {"pause off", [s] { s->SetPauseMark(false); }, true, 1},
        {"recording while hidden stays hidden",
         [s] {
             s->OnTimeOut();
             s->SetRecordMark(true);
         },
         false, 16},
        {"timer shows the mark", [s] { s->OnTimeOut(); }, true, 16},
    };
    QSignalSpy sized(m_pStatus, &VideoPlayStatus::size_changed);
    for (const auto& step : steps) {
        // The spy is cleared before each step, so the count checks only what that step emitted.
        sized.clear();
        step.act();
        EXPECT_EQ(m_pStatus->isVisible(), step.shown) << step.step;
        EXPECT_EQ(m_pStatus->width(), step.width) << step.step;
        EXPECT_EQ(m_pStatus->height(), 16) << step.step;
        EXPECT_GE(sized.count(), 1) << step.step;
    }
}

TEST_F(PlayStatusTest, MarksRunTheirAnimations)
{
    QLabel* rec = Label("labelRecStatus");
    QLabel* pause = Label("labelPauseing");
    ASSERT_NE(rec->movie(), nullptr);
    ASSERT_NE(pause->movie(), nullptr);
    EXPECT_TRUE(rec->movie()->isValid());
    EXPECT_TRUE(pause->movie()->isValid());
    EXPECT_EQ(rec->movie()->state(), QMovie::NotRunning);

    m_pStatus->SetRecordMark(true);
    m_pStatus->SetPauseMark(true);
    EXPECT_EQ(rec->movie()->state(), QMovie::Running);
    EXPECT_EQ(pause->movie()->state(), QMovie::Running);
    m_pStatus->SetPauseMark(false);
    m_pStatus->SetRecordMark(false);
    EXPECT_EQ(rec->movie()->state(), QMovie::NotRunning);
    EXPECT_EQ(pause->movie()->state(), QMovie::NotRunning);
}

TEST_F(PlayStatusTest, EachTimerRunActsOnTheLatestRequest)
{
    // What the strip showed at each run of the timer.
    std::vector<bool> shown;
    // Records whether the strip was visible at each size_changed, that is, at each timer run.
    QObject::connect(m_pStatus, &VideoPlayStatus::size_changed,
                     [this, &shown] { shown.push_back(m_pStatus->isVisible()); });
    m_pStatus->ShowClose(true);
    m_pStatus->ShowClose(false);
    EXPECT_TRUE(shown.empty());  // nothing happens before the timer
    QSignalSpy sized(m_pStatus, &VideoPlayStatus::size_changed);
    // Waits until two emissions have arrived or a wait of up to 2000 ms (scaled) times out. Both
    // runs act on the later ShowClose(false) request, so both record hidden.
    while (sized.count() < 2 && sized.wait(ScaledBound(2000))) {
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false}));

    m_pStatus->ShowClose(true);
    // A single timer run after ShowClose(true) shows the strip with its close button, 16 pixels
    // wide.
    ASSERT_TRUE(sized.wait(ScaledBound(2000)));
    EXPECT_TRUE(m_pStatus->isVisible());
    EXPECT_FALSE(m_pStatus->GetCloseButton()->isHidden());
    EXPECT_EQ(m_pStatus->width(), 16);
}

}  // namespace
