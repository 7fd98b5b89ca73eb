/*
 * Checks the video control bar as it sits at the bottom of a shown pane styled with the shipped
 * style sheet. SetUp builds the pane, lays the bar under a stretch, and waits until the window is
 * exposed, so rendering and screen positions are real. The accessors find the bar's buttons, label
 * and speed slider by object name, and reach the volume and speed pop-ups through the bar's
 * getters. The tests cover the button row, the camera info text, speed codes and their relayed
 * signal, the play, pause and stop signals, where the pop-ups open, hiding, and presses that must
 * stop at the bar.
 */
#include "gui/pane/video_play_ctrl.h"
#include "gui/pane/video_volume.h"
#include "gui/pane/video_speed.h"
#include "support/vym_picture.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <ostream>

#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// One row per button: its expected object name and tool tip, and whether its horizontal size
// policy is Fixed (the vertical policy is expected Fixed for all of them).
struct ButtonCase {
    const char* name;  // style name after construction
    const char* toolTip;
    bool fixed;
};

// In the bar's order, left to right.
const ButtonCase kButtons[] = {
    {"Resume1", "Play", false},
    {"Pause1", "Pause", false},
    {"Stop", "Stop", false},
    {"Snapshot", "Snapshot", true},
    {"RecordStart", "Start Local Recording", true},
    {"RecordStop", "Stop Local Recording", true},
    {"Ptz", "PTZ Control", true},
    {"ZoomStart", "Enable Digital Zoom", true},
    {"ZoomStop", "Disable Digital Zoom", true},
    {"CutBegin", "Start Clipping", false},
    {"CutEnd", "Stop Clipping", false},
    {"Speaker", "Turn Audio Off", true},
    {"Silent", "Turn Audio On", false},
    {"InstantPlayback", "Instant Playback", false},
    {"PlaybackSpeed", "Speed", false},
};

// The pane under the bar: counts the presses that reach it.
class Pane : public QWidget
{
public:
    // Stays at 0 as long as presses made on the bar never reach the pane; PressesOnTheBarStayThere
    // relies on this.
    int presses = 0;

protected:
    // Counts every press, whatever the button or position, so a single stray press shows up.
    void mousePressEvent(QMouseEvent* /*event*/) override { ++presses; }
};

class PlayCtrlTest : public ::testing::Test
{
protected:
    // An ASSERT failing here stops the test before its body runs, so no test runs without the
    // style sheet or an exposed window.
    void SetUp() override
    {
        // VYM_SHIPPED_DIR must expand to a string literal, because it is joined to the path at
        // compile time.
        QFile sheet(QStringLiteral(VYM_SHIPPED_DIR "/res/style.qss"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        // The sheet is set on the pane before the bar exists; Qt style sheets cascade to children,
        // so the bar and its buttons pick it up.
        m_oPane.setStyleSheet(QString::fromUtf8(sheet.readAll()));
        auto* layout = new QVBoxLayout(&m_oPane);
        layout->setContentsMargins(0, 0, 0, 0);
        // The stretch above the bar takes the spare height and pins the bar to the pane's bottom
        // edge.
        layout->addStretch(1);
        m_pBar = new VideoPlayCtrl(&m_oPane);
        layout->addWidget(m_pBar);
        m_oPane.setGeometry(100, 300, 600, 300);
        m_oPane.show();
        // Without exposure, grab() and mapToGlobal() would not give values for a shown window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_oPane));
    }

    // findChild searches recursively and returns nullptr when no child has that name, which the
    // tests check with ASSERT_NE before use.
    QPushButton* Button(const char* name) const { return m_pBar->findChild<QPushButton*>(QLatin1String(name)); }
    VideoVolume* Volume() const { return m_pBar->GetVolume(); }
    VideoSpeed* Speed() const { return m_pBar->GetSpeed(); }
    QSlider* SpeedSlider() const { return Speed()->findChild<QSlider*>(QStringLiteral("playBackVerSlider")); }
    QLabel* CamInfo() const { return m_pBar->findChild<QLabel*>(QStringLiteral("labCamInfo")); }

    // The pop-up stands directly above the button, left edges aligned.
    static void ExpectAbove(const QWidget* popup, const QPushButton* button)
    {
        // For example, a button whose top-left corner maps to (250, 578) and a pop-up 120 high
        // should put the pop-up at (250, 458).
        const QPoint corner = button->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(popup->pos(), QPoint(corner.x(), corner.y() - popup->height())) << qPrintable(button->objectName());
    }

    Pane m_oPane;
    VideoPlayCtrl* m_pBar = nullptr;
};

TEST_F(PlayCtrlTest, BuildsFifteenButtonsUnderTheirStyleNames)
{
    // Only the bar's direct children are counted, so buttons nested inside the pop-ups are not
    // included in the 15.
    const QList<QPushButton*> buttons = m_pBar->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 15);
    int left = -1;
    for (const ButtonCase& c : kButtons) {
        QPushButton* button = Button(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->toolTip(), QLatin1String(c.toolTip)) << c.name;
        EXPECT_EQ(button->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed, c.fixed) << c.name;
        EXPECT_EQ(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed) << c.name;
        // Because the x positions must rise strictly, the bar's left-to-right order has to match
        // kButtons; left starts at -1 so a button at x 0 still passes.
        EXPECT_GT(button->x(), left) << c.name;
        left = button->x();
        // The style sheet dresses every button but the speed button with a drawing.
        if (QLatin1String(c.name) != QLatin1String("PlaybackSpeed")) {
            EXPECT_TRUE(button->text().isEmpty()) << c.name;
            // The rendered button must not be one colour, i.e. the sheet must have drawn something
            // on a button that has no text.
            EXPECT_FALSE(OneColour(button->grab().toImage())) << c.name;
        }
    }
    EXPECT_EQ(Button("PlaybackSpeed")->text(), QStringLiteral("1x"));
    // The bar's fixed height after layout with the shipped sheet.
    EXPECT_EQ(m_pBar->height(), 22);
    EXPECT_GT(CamInfo()->x(), Button("PlaybackSpeed")->x());
    EXPECT_TRUE(CamInfo()->text().isEmpty());
    // The volume pop-up starts hidden at volume 100, muted.
    EXPECT_TRUE(Volume()->isHidden());
    EXPECT_EQ(Volume()->GetVolume(), 100);
}

TEST_F(PlayCtrlTest, CamInfoShowsBitRateAndResolution)
{
    // Rows: the bit rate, the resolution, and the expected label text; a resolution alone shows
    // nothing, and any shown text ends in three spaces.
    const struct {
        const char* first;
        const char* second;
        const char* shown;
    } cases[] = {
        {"2048Kbps", "640*360", "(2048Kbps, 640*360)   "},
        {"2048Kbps", "", "(2048Kbps)   "},
        {"", "640*360", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        m_pBar->SetCamInfo(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
        EXPECT_EQ(CamInfo()->text(), QLatin1String(c.shown)) << c.first << " / " << c.second;
    }
}

TEST_F(PlayCtrlTest, SetSpeedShowsTheCodeAndRelaysThePopUpsSignalOnce)
{
    QSignalSpy relayed(m_pBar, &VideoPlayCtrl::setPlaySpeed);
    // Each row gives the code passed, the return value, the speed button text, the slider position
    // and the codes relayed; rows run in order, so each starts from the state the previous row
    // left.
    const struct {
        int code;
        int result;
        const char* text;
        int position;
        QList<int> relayed;
    } cases[] = {
        {11, 0, "4x", 2, {11}},                     // 4x
        {8, VideoSpeed::kErrParam, "4x", 2, {}},    // not a speed code: nothing changes
        {11, 0, "4x", 2, {}},                       // already there: the slider does not move
        {13, 0, "16x", 4, {13}},                    // 16x
        {14, VideoSpeed::kErrParam, "16x", 4, {}},  // above the codes
        {9, 0, "1x", 0, {9}},                       // back to normal speed
    };
    for (const auto& c : cases) {
        // Cleared per row, so each row sees only the signals its own SetSpeed caused.
        relayed.clear();
        EXPECT_EQ(m_pBar->SetSpeed(c.code), c.result) << c.code;
        EXPECT_EQ(Button("PlaybackSpeed")->text(), QLatin1String(c.text)) << c.code;
        EXPECT_EQ(SpeedSlider()->value(), c.position) << c.code;
        QList<int> codes;
        // The first argument of each relayed signal is the speed code.
        for (const QList<QVariant>& signal : relayed) {
            codes << signal.at(0).toInt();
        }
        EXPECT_EQ(codes, c.relayed) << c.code;
    }
}

TEST_F(PlayCtrlTest, PlayPauseAndStopBecomeSignals)
{
    QSignalSpy play(m_pBar, &VideoPlayCtrl::video_play);
    QSignalSpy pause(m_pBar, &VideoPlayCtrl::video_pause);
    QSignalSpy stop(m_pBar, &VideoPlayCtrl::video_stop);
    const struct {
        const char* button;
        QSignalSpy* spy;
    } cases[] = {{"Resume1", &play}, {"Pause1", &pause}, {"Stop", &stop}};
    for (const auto& c : cases) {
        QTest::mouseClick(Button(c.button), Qt::LeftButton);
        // The sum across all three spies proves that a click emits exactly one signal, not just
        // the matching one.
        EXPECT_EQ(play.count() + pause.count() + stop.count(), 1) << c.button;
        EXPECT_EQ(c.spy->count(), 1) << c.button;
        play.clear();
        pause.clear();
        stop.clear();
    }
}

TEST_F(PlayCtrlTest, SoundButtonsOpenTheVolumeAboveThemselves)
{
    QPushButton* audio = Button("Speaker");
    QPushButton* silent = Button("Silent");

    // The audio button toggles.
    QTest::mouseClick(audio, Qt::LeftButton);
    EXPECT_TRUE(Volume()->isVisible());
    ExpectAbove(Volume(), audio);
    QTest::mouseClick(audio, Qt::LeftButton);
    EXPECT_FALSE(Volume()->isVisible());

    // The silent button only shows.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(silent, Qt::LeftButton);
        EXPECT_TRUE(Volume()->isVisible()) << click;
        ExpectAbove(Volume(), silent);
    }
}

TEST_F(PlayCtrlTest, SpeedButtonOpensTheSpeedPopUpAboveItself)
{
    QTest::mouseClick(Button("PlaybackSpeed"), Qt::LeftButton);
    EXPECT_TRUE(Speed()->isVisible());
    ExpectAbove(Speed(), Button("PlaybackSpeed"));

    // The operator picks 8x in the pop-up: the pane hears it through the bar.
    QSignalSpy relayed(m_pBar, &VideoPlayCtrl::setPlaySpeed);
    // The slider starts at 0 (1x); moving it to 3 changes its value and so fires once, and the bar
    // relays code 12.
    SpeedSlider()->setValue(3);
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed.at(0).at(0).toInt(), 12);
}

TEST_F(PlayCtrlTest, HidingThePaneHidesThePopUps)
{
    QTest::mouseClick(Button("Speaker"), Qt::LeftButton);
    QTest::mouseClick(Button("PlaybackSpeed"), Qt::LeftButton);
    ASSERT_TRUE(Volume()->isVisible());
    ASSERT_TRUE(Speed()->isVisible());
    // Hiding the pane must also hide pop-ups that are visible at the time.
    m_oPane.hide();
    EXPECT_FALSE(Volume()->isVisible());
    EXPECT_FALSE(Speed()->isVisible());
}

TEST_F(PlayCtrlTest, PressesOnTheBarStayThere)
{
    // The label at the right end takes no press: it reaches the bar, which keeps it from the pane.
    QTest::mousePress(CamInfo(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A right press at the label's centre delivered to the bar itself must also stay on the bar.
    QTest::mousePress(m_pBar, Qt::RightButton, Qt::NoModifier, CamInfo()->geometry().center());
    EXPECT_EQ(m_oPane.presses, 0);
    // A direct press on the pane counts, which shows the counter works and that 0 above was
    // earned.
    QTest::mousePress(&m_oPane, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(m_oPane.presses, 1);
}

}  // namespace
