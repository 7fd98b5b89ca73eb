/*
 * Checks the volume pop-up: a frameless dialog with a 0 to 255 slider that starts at 255, beside a
 * mute box that starts unchecked and has no caption. The fixture connects set_silence and
 * set_volume to lambdas that append "silence:N" and "volume:N" to m_oReports. Take hands back and
 * clears these reports, so each step is judged alone. The tests separate what the owner's setters
 * report from what a click on the box reports. They also check that the caption sets the width,
 * and that deactivation hides the pop-up without a report.
 */
#include "gui/pane/video_volume.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QSlider>
#include <QStringList>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Records what the pop-up reports, in order: "silence:1", "volume:100".
class VolumeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pop-up is built before SetUp runs, so signals emitted during its construction are
        // not recorded. Only a test's own steps appear, in the order their signals arrive.
        QObject::connect(&m_oVolume, &VideoVolume::set_silence,
                         [this](bool silent) { m_oReports << QStringLiteral("silence:%1").arg(int(silent)); });
        QObject::connect(&m_oVolume, &VideoVolume::set_volume,
                         [this](int volume) { m_oReports << QStringLiteral("volume:%1").arg(volume); });
        m_pSlider = m_oVolume.findChild<QSlider*>(QStringLiteral("vsliderPublic"));
        m_pBox = m_oVolume.findChild<QCheckBox*>(QStringLiteral("checkBox"));
        ASSERT_NE(m_pSlider, nullptr);
        ASSERT_NE(m_pBox, nullptr);
    }

    // Copies and then clears the reports, so each call returns only what came after the previous
    // call.
    QStringList Take()
    {
        const QStringList reports = m_oReports;
        m_oReports.clear();
        return reports;
    }

    VideoVolume m_oVolume;
    QSlider* m_pSlider = nullptr;
    QCheckBox* m_pBox = nullptr;
    QStringList m_oReports;
};

TEST_F(VolumeTest, BuildsAFramelessPopUpAtFullVolume)
{
    EXPECT_EQ(m_oVolume.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
    EXPECT_TRUE(m_oVolume.isWindow());
    EXPECT_NE(m_oVolume.findChild<QWidget*>(QStringLiteral("PopWindBackgroud1")), nullptr);
    EXPECT_EQ(m_oVolume.minimumSize(), QSize(70, 150));
    EXPECT_EQ(m_pSlider->minimum(), 0);
    EXPECT_EQ(m_pSlider->maximum(), 255);
    EXPECT_EQ(m_oVolume.GetVolume(), 255);
    EXPECT_TRUE(m_pBox->text().isEmpty());
    EXPECT_FALSE(m_pBox->isChecked());
}

// ResetVolume reports volume 100 and checks the box, yet leaves the slider enabled, unlike
// SetMute(true). The test expects a second reset, with the slider already at 100, to report
// nothing.
TEST_F(VolumeTest, ResetMovesTheSliderOnceAndChecksTheBoxWithoutDisablingTheSlider)
{
    m_oVolume.ResetVolume();
    EXPECT_EQ(Take(), QStringList{QStringLiteral("volume:100")});
    EXPECT_EQ(m_pSlider->toolTip(), QStringLiteral("100"));
    EXPECT_TRUE(m_pBox->isChecked());
    EXPECT_TRUE(m_pSlider->isEnabled());

    m_oVolume.ResetVolume();
    EXPECT_TRUE(Take().isEmpty());
}

TEST_F(VolumeTest, ClickingTheBoxReportsSilenceAndOnUnmutingTheVolume)
{
    const struct {
        const char* what;
        std::function<void()> before;
        bool checked;
        QStringList reports;
    } cases[] = {
        {"fresh pop-up, box on", [] {}, true, {QStringLiteral("silence:1")}},
        {"after reset, box off",
         [this] { m_oVolume.ResetVolume(); },
         false,
         {QStringLiteral("silence:0"), QStringLiteral("volume:100")}},
        {"muted by the owner at 30, box off",
         [this] {
             m_oVolume.SetVolume(30);
             m_oVolume.SetMute(true);
         },
         false,
         {QStringLiteral("silence:0"), QStringLiteral("volume:30")}},
    };
    m_oVolume.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_oVolume));
    // Every case starts unmuted at 255, then runs its setup. The Take after that discards the
    // reports from both, so only the click's reports are compared.
    for (const auto& c : cases) {
        m_oVolume.SetMute(false);
        m_oVolume.SetVolume(255);
        c.before();
        Take();
        // On the box itself: the caption is empty.
        QTest::mouseClick(m_pBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, m_pBox->height() / 2));
        EXPECT_EQ(m_pBox->isChecked(), c.checked) << c.what;
        // After a click, the slider is enabled exactly when the box is unchecked. Unchecking
        // reports silence:0 followed by the slider's current volume, such as 100 after a reset or
        // 30 after SetVolume(30).
        EXPECT_EQ(m_pSlider->isEnabled(), !c.checked) << c.what;
        EXPECT_EQ(Take(), c.reports) << c.what;
    }
}

// SetMute checks or unchecks the box and disables or re-enables the slider, but reports nothing.
// SetVolume still reports through set_volume, and GetVolume reads the new value back.
TEST_F(VolumeTest, OwnerSettersNeverReportSilence)
{
    m_oVolume.SetMute(true);
    EXPECT_TRUE(m_pBox->isChecked());
    EXPECT_FALSE(m_pSlider->isEnabled());
    m_oVolume.SetMute(false);
    EXPECT_TRUE(m_pSlider->isEnabled());
    m_oVolume.SetVolume(40);
    EXPECT_EQ(Take(), QStringList{QStringLiteral("volume:40")});
    EXPECT_EQ(m_oVolume.GetVolume(), 40);
}

// The expected width is the caption's advance in the application font plus 50, but never below
// minimumWidth. For example, a caption 30 px wide gives 80; one 15 px wide gives 65, which is
// raised to the minimum of 70. The height stays at 150.
TEST_F(VolumeTest, CaptionNamesTheBoxAndFitsTheWidth)
{
    for (const bool silent : {true, false}) {
        m_oVolume.SetMuteCaption(silent);
        const QString text = silent ? QStringLiteral("Silent") : QStringLiteral("Mute");
        EXPECT_EQ(m_pBox->text(), text);
        const int wanted = QFontMetrics(QApplication::font()).horizontalAdvance(text) + 50;
        EXPECT_EQ(m_oVolume.width(), qMax(wanted, m_oVolume.minimumWidth())) << qPrintable(text);
        EXPECT_EQ(m_oVolume.height(), 150);
    }
}

// A key press on the pop-up and a deactivation aimed at the slider both pass through eventFilter
// with false. Only deactivation of the pop-up itself hides it, and hiding reports nothing.
TEST_F(VolumeTest, DeactivationHidesWithoutReportingAndOtherEventsPass)
{
    m_oVolume.show();
    Take();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    EXPECT_FALSE(m_oVolume.eventFilter(&m_oVolume, &key));
    QEvent deactivate(QEvent::WindowDeactivate);
    EXPECT_FALSE(m_oVolume.eventFilter(m_pSlider, &deactivate));
    EXPECT_TRUE(m_oVolume.isVisible());

    QApplication::sendEvent(&m_oVolume, &deactivate);
    EXPECT_FALSE(m_oVolume.isVisible());
    EXPECT_TRUE(Take().isEmpty());
}

}  // namespace
