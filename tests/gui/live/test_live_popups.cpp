// The live control bar's layout chooser and sequence interval pop-ups.
#include "gui/live/live_sequence_interval.h"
#include "gui/live/play_ctrl_layout.h"

#include "support/vym_gui_env.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LivePopupTest : public GuiTest
{
protected:
    // The pop-ups are tested on their own, so the fixture turns off the service start that GuiTest
    // would otherwise do.
    bool StartsService() const override { return false; }

    static void Deactivate(QWidget* popup)
    {
        // The event is sent straight to the pop-up with sendEvent, so its deactivation handling
        // has run by the time the call returns. The test can then check isHidden at once, without
        // waiting for a real focus change from the window system.
        QEvent event(QEvent::WindowDeactivate);
        QApplication::sendEvent(popup, &event);
    }
};

TEST_F(LivePopupTest, EachChooserButtonReportsItsModeAndCloses)
{
    // Object name of each chooser button and the mode it must report. Modes 1 and 6 have no
    // button, so the numbers skip them.
    const struct {
        const char* name;
        int mode;
    } buttons[] = {
        {"Screen1", 0},   {"Screen4_1", 2},  {"Screen4_2", 3},   {"Screen5", 4},   {"Screen6", 5},   {"Screen8", 7},
        {"Screen9", 8},   {"Screen10_1", 9}, {"Screen10_2", 10}, {"Screen13", 11}, {"Screen16", 12}, {"Screen17", 13},
        {"Screen25", 14}, {"Screen32", 15},  {"Screen36", 16},   {"Screen64", 17},
    };
    PlayCtrlLayout popup(nullptr);
    EXPECT_EQ(popup.objectName(), QStringLiteral("PopWindBackgroud"));
    EXPECT_EQ(popup.windowFlags() & (Qt::Dialog | Qt::FramelessWindowHint), Qt::Dialog | Qt::FramelessWindowHint);
    QSignalSpy spy(&popup, &PlayCtrlLayout::OnClickLayout);
    QSet<int> emitted;
    for (const auto& b : buttons) {
        // Found by the name the style sheet sees; the click still reaches the slot bound by the form's name.
        auto* button = popup.findChild<QPushButton*>(QLatin1String(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        // The previous click hid the pop-up, so it is shown again. This way each click starts from
        // the open state and isHidden checks this click's own hide.
        popup.show();
        // Cleared so that the count and the argument below belong to this click alone.
        spy.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(spy.count(), 1) << b.name;
        // The first argument of the first emission: the mode the button reports.
        EXPECT_EQ(spy.front().front().toInt(), b.mode) << b.name;
        EXPECT_TRUE(popup.isHidden()) << b.name;
        emitted.insert(b.mode);
    }
    // Sixteen distinct modes means no two buttons report the same one.
    EXPECT_EQ(emitted.size(), 16);
    for (const int never : {1, 6, 18, 19, 20, 21, 22}) {
        EXPECT_FALSE(emitted.contains(never)) << never;
    }
    // Exactly sixteen buttons, so the chooser has no button beyond those in the table.
    EXPECT_EQ(popup.findChildren<QPushButton*>().size(), 16);
}

TEST_F(LivePopupTest, DeactivationHidesWithoutReporting)
{
    PlayCtrlLayout layout(nullptr);
    LiveSequenceInterval interval(nullptr);
    QSignalSpy modes(&layout, &PlayCtrlLayout::OnClickLayout);
    QSignalSpy seconds(&interval, &LiveSequenceInterval::set_interval);
    // The cast gives both pop-ups one type, so they can share one initializer list.
    for (QWidget* popup : {static_cast<QWidget*>(&layout), static_cast<QWidget*>(&interval)}) {
        popup->show();
        Deactivate(popup);
        EXPECT_TRUE(popup->isHidden());
    }
    // Being deactivated only closes the pop-ups; neither reports a layout mode or an interval.
    EXPECT_EQ(modes.count(), 0);
    EXPECT_EQ(seconds.count(), 0);
}

TEST_F(LivePopupTest, IntervalConversions)
{
    const struct {
        int position;
        int seconds;
    } table[] = {{0, 20}, {1, 40}, {2, 60}, {3, 180}, {4, 300}};
    for (const auto& t : table) {
        EXPECT_EQ(LiveSequenceInterval::PosToInterval(t.position), t.seconds);
        EXPECT_EQ(LiveSequenceInterval::IntervalToPos(t.seconds), t.position);
    }
    // A position outside 0 to 4 falls back to 20 seconds, the value of position 0.
    for (const int other : {-1, 5, 100}) {
        EXPECT_EQ(LiveSequenceInterval::PosToInterval(other), 20) << other;
    }
    // A number of seconds that is not in the table maps to position 0, so SetInterval with such a
    // value moves the slider to 0.
    for (const int other : {0, 19, 45, 301, -20}) {
        EXPECT_EQ(LiveSequenceInterval::IntervalToPos(other), 0) << other;
    }
}

TEST_F(LivePopupTest, SetIntervalEmitsOnlyWhenTheSliderMoves)
{
    // Each case gives a start position, the seconds passed to SetInterval, the position that must
    // follow and the values emitted. In the case "outside the table from 3", 45 maps to position
    // 0. The slider moves from 3 to 0 and the signal carries PosToInterval(0) = 20, not 45.
    // Already at 0, the same call moves nothing and emits nothing.
    const struct {
        const char* what;
        int start;
        int seconds;
        int position;
        QList<int> emitted;
    } cases[] = {
        {"same position", 2, 60, 2, {}},
        {"from 0 to 60", 0, 60, 2, {60}},
        {"outside the table from 3", 3, 45, 0, {20}},
        {"outside the table at 0", 0, 45, 0, {}},
        {"to 300", 1, 300, 4, {300}},
    };
    for (const auto& c : cases) {
        LiveSequenceInterval popup(nullptr);
        // The start is set before the spy exists, so any emission while setting it up is not
        // counted.
        popup.SetInterval(LiveSequenceInterval::PosToInterval(c.start));
        ASSERT_EQ(popup.GetPosition(), c.start) << c.what;
        QSignalSpy spy(&popup, &LiveSequenceInterval::set_interval);
        popup.SetInterval(c.seconds);
        EXPECT_EQ(popup.GetPosition(), c.position) << c.what;
        QList<int> emitted;
        for (const QList<QVariant>& call : spy) {
            emitted << call.front().toInt();
        }
        EXPECT_EQ(emitted, c.emitted) << c.what;
    }
}

TEST_F(LivePopupTest, TheRenamedSliderStepsOnePositionAtATime)
{
    LiveSequenceInterval popup(nullptr);
    EXPECT_EQ(popup.objectName(), QStringLiteral("PopWindBackgroud"));
    auto* slider = popup.findChild<QSlider*>(QStringLiteral("hsliderPublic"));
    ASSERT_NE(slider, nullptr);
    popup.show();
    // Position 2 to begin with. Right goes to 3 (180 s), PageUp from 3 reaches the last position 4
    // (300 s), and Left comes back to 3 (180 s). Each move emits exactly once.
    popup.SetInterval(60);
    QSignalSpy spy(&popup, &LiveSequenceInterval::set_interval);
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QTest::keyClick(slider, Qt::Key_Left);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).front().toInt(), 180);
    EXPECT_EQ(spy.at(1).front().toInt(), 300);
    EXPECT_EQ(spy.at(2).front().toInt(), 180);
    // Moving the slider only reports the interval; unlike the layout buttons, it does not close
    // the pop-up.
    EXPECT_FALSE(popup.isHidden()) << "the pop-up stays open";
}

TEST_F(LivePopupTest, IntervalTitleAndTicksShowWholeUnderTheShippedStyle)
{
    UseShippedLook();
    LiveSequenceInterval popup(nullptr);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    for (const char* name : {"title", "label", "label_2", "label_3", "label_4", "label_5"}) {
        const QLabel* label = popup.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        const QFontMetrics metrics = label->fontMetrics();
        // Width against the text's advance and height against one line: a label narrower or lower
        // than its text would clip it.
        EXPECT_GE(label->contentsRect().width(), metrics.horizontalAdvance(label->text())) << name;
        EXPECT_GE(label->contentsRect().height(), metrics.height()) << name;
        // The label must also lie wholly inside the pop-up.
        EXPECT_TRUE(popup.rect().contains(label->geometry())) << name;
    }
    GrabShipped(&popup, QStringLiteral("live-sequence-interval"));
}

}  // namespace

TEST_F(LivePopupTest, IntervalSliderIsDrawnInTheDarkPopupLookUnderTheShippedLook)
{
    UseShippedLook();
    LiveSequenceInterval popup(nullptr);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    auto* slider = popup.findChild<QSlider*>(QStringLiteral("hsliderPublic"));
    ASSERT_NE(slider, nullptr);
    const QImage picture = GrabShipped(&popup, QStringLiteral("live-interval-popup"));
    const QImage track = slider->grab().toImage();
    // The pop-up is dark; the slider's groove and handle must be its own pictures on that ground, not a
    // light default slider.
    const QColor ground = picture.pixelColor(2, picture.height() - 2);
    EXPECT_LT(qGray(ground.rgb()), 80) << ground.name().toStdString();
    int dark = 0;
    int light = 0;
    for (int y = 0; y < track.height(); ++y) {
        for (int x = 0; x < track.width(); ++x) {
            // A grey below 80 counts as dark and one above 200 as light; middle tones count as
            // neither.
            const int grey = qGray(track.pixel(x, y));
            dark += grey < 80 ? 1 : 0;
            light += grey > 200 ? 1 : 0;
        }
    }
    // More than half the slider's pixels must be dark, and at least one must be light, so the
    // slider is not blank.
    EXPECT_GT(dark * 2, track.width() * track.height()) << "dark " << dark << " light " << light;
    EXPECT_GT(light, 0);
    auto* title = popup.findChild<QLabel*>(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    // The title is given at least the width it asks for, so its text is not cut.
    EXPECT_GE(title->width(), title->sizeHint().width());
}
