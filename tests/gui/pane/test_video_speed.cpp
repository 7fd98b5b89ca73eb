/*
 * Checks the playback-speed pop-up: its static table maps slider positions 0 to 4 to speed codes 9
 * to 13 and labels "1x" to "16x", and it starts frameless at position 0. The tests expect SetValue
 * and the slider's keys to emit setPlaySpeed once for each real change of position, and nothing
 * for a repeated or out-of-range position. The fixture finds the slider and label by object name.
 * Codes drains a QSignalSpy, so each step is judged only by its own signals. A WindowDeactivate
 * sent to the pop-up hides it, while eventFilter lets other events pass.
 */
#include "gui/pane/video_speed.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SpeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // When an ASSERT fails in SetUp, gtest skips the test body, so no test dereferences a
        // missing widget.
        m_pSlider = m_oSpeed.findChild<QSlider*>(QStringLiteral("playBackVerSlider"));
        m_pLabel = m_oSpeed.findChild<QLabel*>(QStringLiteral("labelSpeed"));
        ASSERT_NE(m_pSlider, nullptr);
        ASSERT_NE(m_pLabel, nullptr);
    }

    // Collects the first argument of each recorded signal in emission order, then clears the spy,
    // so back-to-back calls return only what was emitted between them.
    QList<int> Codes(QSignalSpy& spy) const
    {
        QList<int> codes;
        for (const QList<QVariant>& signal : spy) {
            codes << signal.at(0).toInt();
        }
        spy.clear();
        return codes;
    }

    VideoSpeed m_oSpeed;
    QSlider* m_pSlider = nullptr;
    QLabel* m_pLabel = nullptr;
};

// This is a plain TEST because the lookups are static. Positions -1 and 5 give code -1 and an
// empty label. Codes 8, 14 and 0 lie outside 9..13 and give position -1.
TEST(SpeedTable, PositionsCodesAndLabels)
{
    const struct {
        int position;
        int code;
        const char* label;
    } cases[] = {{0, 9, "1x"}, {1, 10, "2x"}, {2, 11, "4x"}, {3, 12, "8x"}, {4, 13, "16x"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VideoSpeed::CodeAt(c.position), c.code);
        EXPECT_EQ(VideoSpeed::PositionOf(c.code), c.position);
        EXPECT_EQ(VideoSpeed::LabelAt(c.position), QLatin1String(c.label));
    }
    for (const int outside : {-1, 5}) {
        EXPECT_EQ(VideoSpeed::CodeAt(outside), -1) << outside;
        EXPECT_TRUE(VideoSpeed::LabelAt(outside).isEmpty()) << outside;
    }
    for (const int code : {8, 14, 0}) {
        EXPECT_EQ(VideoSpeed::PositionOf(code), -1) << code;
    }
}

TEST_F(SpeedTest, BuildsAFramelessPopUpAtNormalSpeed)
{
    EXPECT_EQ(m_oSpeed.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
    EXPECT_EQ(m_oSpeed.size(), QSize(30, 148));
    EXPECT_NE(m_oSpeed.findChild<QFrame*>(QStringLiteral("PopWindBackgroud")), nullptr);
    EXPECT_EQ(m_pSlider->minimum(), 0);
    EXPECT_EQ(m_pSlider->maximum(), 4);
    EXPECT_EQ(m_pSlider->value(), 0);
    EXPECT_EQ(m_pSlider->orientation(), Qt::Vertical);
    EXPECT_EQ(m_pLabel->text(), QStringLiteral("1x"));
}

TEST_F(SpeedTest, EveryChangeOfPositionSendsItsCodeOnce)
{
    QSignalSpy spy(&m_oSpeed, &VideoSpeed::setPlaySpeed);
    const struct {
        const char* what;
        int position;
        int result;
        QList<int> codes;
        const char* label;
    } cases[] = {
        {"top", 4, 0, {13}, "16x"},
        {"same position", 4, 0, {}, "16x"},
        {"bottom", 0, 0, {9}, "1x"},
        // The slider would clamp these to an end.
        {"beyond the top", 9, VideoSpeed::kErrParam, {}, "1x"},
        {"8x", 3, 0, {12}, "8x"},
        {"below the bottom", -3, VideoSpeed::kErrParam, {}, "8x"},
    };
    // An out-of-range position returns kErrParam, emits nothing and keeps the previous label: "1x"
    // is left over from the "bottom" case and "8x" from the "8x" case.
    for (const auto& c : cases) {
        EXPECT_EQ(m_oSpeed.SetValue(c.position), c.result) << c.what;
        EXPECT_EQ(Codes(spy), c.codes) << c.what;
        EXPECT_EQ(m_pLabel->text(), QLatin1String(c.label)) << c.what;
    }

    // The operator's keys move it the same way.
    m_oSpeed.SetValue(0);
    // Discards code 9, emitted by the return from position 3 to 0, so only the key presses are
    // compared.
    Codes(spy);
    // Up moves from 0 to 1 (code 10). PageUp moves from 1 to 2 (code 11) rather than to the top,
    // so the page step is one position.
    QTest::keyClick(m_pSlider, Qt::Key_Up);
    QTest::keyClick(m_pSlider, Qt::Key_PageUp);
    EXPECT_EQ(Codes(spy), (QList<int>{10, 11}));
    EXPECT_EQ(m_pLabel->text(), QStringLiteral("4x"));
}

TEST_F(SpeedTest, LosingActivationHidesItAndOtherEventsPass)
{
    // The pop-up must be visible before the test can show that deactivation hides it.
    m_oSpeed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_oSpeed));
    QSignalSpy spy(&m_oSpeed, &VideoSpeed::setPlaySpeed);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QEvent paint(QEvent::Paint);
    QEvent deactivate(QEvent::WindowDeactivate);
    // eventFilter returns false for a key press and a paint event on the pop-up, and for a
    // deactivation aimed at the slider, and none of these hides it.
    EXPECT_FALSE(m_oSpeed.eventFilter(&m_oSpeed, &key));
    EXPECT_FALSE(m_oSpeed.eventFilter(&m_oSpeed, &paint));
    EXPECT_FALSE(m_oSpeed.eventFilter(m_pSlider, &deactivate));
    EXPECT_TRUE(m_oSpeed.isVisible());

    // sendEvent delivers the event synchronously, so visibility can be checked at once. The spy
    // shows that hiding emits no speed.
    QApplication::sendEvent(&m_oSpeed, &deactivate);
    EXPECT_FALSE(m_oSpeed.isVisible());
    EXPECT_EQ(spy.count(), 0);
    // Its position stays for the next showing.
    m_oSpeed.SetValue(2);
    m_oSpeed.show();
    EXPECT_EQ(m_pLabel->text(), QStringLiteral("4x"));
}

}  // namespace
