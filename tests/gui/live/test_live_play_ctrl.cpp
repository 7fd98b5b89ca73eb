// The live control bar: its paired buttons and sequence state, its pop-ups above their buttons,
// the custom layout dialog's result, the cursor test on a page away from the screen's origin, and
// what it tells the service about talk audio.
#include "gui/live/live_play_ctrl.h"

#include "api/api_service.h"
#include "gui/common/gui_settings.h"
#include "gui/live/any_split_cfg_dly.h"
#include "gui/live/live_sequence_interval.h"
#include "gui/live/play_ctrl_layout.h"
#include "gui/pane/video_volume.h"
#include "mc/play/mc_volumectrl.h"
#include "records/api_data_event.h"
#include "support/vym_gui_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Exercises a LivePlayCtrl on its own, logged in as administrator: its buttons, state setters,
// pop-ups, custom layout dialog, cursor test and drawing, along with the volume and mute state it
// sets in CVolumeCtrl and the service. MakeBar places the bar at the bottom of a page shown away
// from the screen's origin, so any confusion between parent and screen coordinates shows up in the
// position checks. Slider and MuteBox find the volume pop-up's first slider and check box, and
// Deactivate closes a pop-up through a synthetic WindowDeactivate instead of a real focus change.
// Tests that need no geometry build a bare bar.
class LivePlayCtrlTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(LoginAdmin(), 0);
    }

    // A page away from the screen's origin with the bar at its bottom, below a filler.
    std::unique_ptr<LivePlayCtrl> MakeBar(QWidget& page)
    {
        // The page's top-left is at (300, 200) on screen and the margins are 7 and 9, so the bar's
        // place relative to its parent differs from its place on screen on both axes.
        page.setGeometry(300, 200, 1100, 500);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(7, 9, 7, 9);
        layout->addWidget(new QWidget(&page), 1);
        // The bar is a child of the page but owned by the returned unique_ptr, which deletes it
        // before the fixture's page; Qt then removes it from the page's children.
        auto bar = std::make_unique<LivePlayCtrl>(&page);
        layout->addWidget(bar.get());
        page.show();
        // Failing to show the page is recorded but does not stop the test.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
        return bar;
    }

    static QSlider* Slider(VideoVolume* volume) { return volume->findChild<QSlider*>(); }
    static QCheckBox* MuteBox(VideoVolume* volume) { return volume->findChild<QCheckBox*>(); }

    static void Deactivate(QWidget* popup)
    {
        // Sent straight to the pop-up and handled before sendEvent returns.
        QEvent event(QEvent::WindowDeactivate);
        QApplication::sendEvent(popup, &event);
    }

    QWidget m_oPage;
};

}  // namespace

TEST_F(LivePlayCtrlTest, ABarStartsWithAudioOnAndTheFirstOfEachPairShown)
{
    // The service is muted first, so the check after construction shows the new bar turning audio
    // back on.
    ASSERT_EQ(Service()->AvVoiceSetMute(1), 0);
    ASSERT_EQ(CVolumeCtrl::GetInstance()->IsMute(), 1);
    LivePlayCtrl bar;
    EXPECT_EQ(CVolumeCtrl::GetInstance()->IsMute(), 0);
    EXPECT_EQ(bar.height(), 35);
    EXPECT_EQ(bar.minimumHeight(), 35);
    EXPECT_EQ(bar.maximumHeight(), 35);
    EXPECT_TRUE(bar.windowTitle().isEmpty());

    const struct {
        QPushButton* button;
        const char* style;
        const char* tip;
        bool shown;
    } buttons[] = {
        {bar.GetLayoutButton(), "Layout", "Layout", true},
        {bar.GetCustomLayoutButton(), "CustomLayout", "Custom Layout", true},
        {bar.GetSaveButton(), "SaveView", "Save View", true},
        {bar.GetSaveAsButton(), "SaveViewAs", "Save View As", true},
        {bar.GetStopButton(), "CloseAll", "Close All Windows", true},
        {bar.GetPauseButton(), "Pause", "Pause", true},
        {bar.GetResumeButton(), "Resume", "Resume", false},
        {bar.GetPrevButton(), "Previous", "Previous", true},
        {bar.GetNextButton(), "Next", "Next", true},
        {bar.GetIntervalButton(), "SeqInterval", "Sequence Display Interval", true},
        {bar.GetMicButton(), "Mic", "Turn Audio Off", true},
        {bar.GetMuteButton(), "Mute", "Turn Audio On", false},
        {bar.GetFullButton(), "FullScreen", "Full Screen", true},
        {bar.GetRestoreButton(), "RestoreScreen", "Exit Full Screen", false},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->objectName(), QLatin1String(b.style));
        EXPECT_EQ(b.button->toolTip(), QLatin1String(b.tip)) << b.style;
        EXPECT_TRUE(b.button->text().isEmpty()) << b.style;
        EXPECT_EQ(!b.button->isHidden(), b.shown) << b.style;
        EXPECT_EQ(b.button->isEnabled(), b.button != bar.GetSaveButton()) << b.style;
    }
    // Seven dividers separate the button groups.
    EXPECT_EQ(bar.findChildren<QWidget*>(QStringLiteral("PlayCtrlDivider")).size(), 7);
    EXPECT_NE(bar.findChild<QWidget*>(QStringLiteral("PlayCtrlPanel1")), nullptr);

    EXPECT_TRUE(bar.GetLayoutPopup()->isHidden());
    EXPECT_TRUE(bar.GetIntervalPopup()->isHidden());
    VideoVolume* volume = bar.GetVolumePopup();
    EXPECT_TRUE(volume->isHidden());
    EXPECT_EQ(MuteBox(volume)->text(), QStringLiteral("Mute"));
    EXPECT_FALSE(MuteBox(volume)->isChecked());
    // With audio on, the volume slider starts enabled and the mic volume reads 100.
    EXPECT_EQ(bar.GetMicVolume(), 100);
    EXPECT_TRUE(Slider(volume)->isEnabled());
}

TEST_F(LivePlayCtrlTest, StateSettersDriveThePairsAndTheSequenceButtons)
{
    LivePlayCtrl bar;
    // Counts set_interval emissions, to show that SetSeqState only displays an interval.
    QSignalSpy intervals(bar.GetIntervalPopup(), &LiveSequenceInterval::set_interval);
    const struct {
        bool active;
        bool paused;
        int interval;
        bool maximised;
        bool enabled;
        int position;
    } cases[] = {
        {true, false, 60, true, false, 2},  {true, true, 180, false, true, 3},  {true, false, 300, false, true, 4},
        {false, true, 40, false, false, 1}, {false, false, 0, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        bar.SetSeqState(c.active, c.paused, c.interval, c.maximised);
        for (QPushButton* button : {bar.GetNextButton(), bar.GetPrevButton(), bar.GetPauseButton(),
                                    bar.GetResumeButton(), bar.GetIntervalButton()}) {
            EXPECT_EQ(button->isEnabled(), c.enabled) << button->objectName().toStdString();
        }
        EXPECT_EQ(bar.GetPauseButton()->isHidden(), c.paused);
        EXPECT_EQ(bar.GetResumeButton()->isHidden(), !c.paused);
        EXPECT_EQ(bar.GetIntervalPopup()->GetPosition(), c.position);
    }
    // Showing a pane's interval sends nothing back.
    EXPECT_EQ(intervals.count(), 0);

    const struct {
        int type;
        bool enabled;
    } saves[] = {{1, true}, {2, false}, {0, false}, {-1, false}, {1, true}};
    for (const auto& s : saves) {
        bar.SetSaveEnabled(s.type);
        EXPECT_EQ(bar.GetSaveButton()->isEnabled(), s.enabled) << s.type;
    }

    // The bar swaps Pause and Resume itself; the page's slots come after.
    bar.SetSeqState(true, false, 20, false);
    // Clicking the bar's own Pause and Resume buttons swaps the pair without any page involved.
    QTest::mouseClick(bar.GetPauseButton(), Qt::LeftButton);
    EXPECT_TRUE(bar.GetPauseButton()->isHidden());
    EXPECT_FALSE(bar.GetResumeButton()->isHidden());
    QTest::mouseClick(bar.GetResumeButton(), Qt::LeftButton);
    EXPECT_FALSE(bar.GetPauseButton()->isHidden());
    EXPECT_TRUE(bar.GetResumeButton()->isHidden());

    for (const bool full : {true, false}) {
        bar.SetFullScreenState(full);
        EXPECT_EQ(bar.GetFullButton()->isHidden(), full);
        EXPECT_EQ(bar.GetRestoreButton()->isHidden(), !full);
    }
    for (const bool muted : {true, false}) {
        // Muting also ticks the pop-up's check box and disables its slider.
        bar.SetMuteState(muted);
        EXPECT_EQ(bar.GetMicButton()->isHidden(), muted);
        EXPECT_EQ(bar.GetMuteButton()->isHidden(), !muted);
        EXPECT_EQ(MuteBox(bar.GetVolumePopup())->isChecked(), muted);
        EXPECT_EQ(Slider(bar.GetVolumePopup())->isEnabled(), !muted);
    }
}

TEST_F(LivePlayCtrlTest, PopupsOpenAboveTheirButtonsAndASecondClickClosesThem)
{
    auto bar = MakeBar(m_oPage);
    // Set before any pop-up opens, to check below that opening and closing them leaves the mic
    // volume at 170.
    ASSERT_EQ(Service()->AvVoiceSetMicVolume(170), 0);
    const struct {
        const char* name;
        QPushButton* button;
        QWidget* popup;
        // The layout pop-up opens 5 pixels above its button, left-aligned with it. The interval
        // pop-up sits directly above and is centred on the button's left edge, and the volume
        // pop-up sits directly above, left-aligned.
        std::function<QPoint(QWidget*, QPoint)> place;  // from the popup and the button's corner
    } cases[] = {
        {"layout", bar->GetLayoutButton(), bar->GetLayoutPopup(),
         [](QWidget* popup, QPoint at) { return QPoint(at.x(), at.y() - popup->height() - 5); }},
        {"interval", bar->GetIntervalButton(), bar->GetIntervalPopup(),
         [](QWidget* popup, QPoint at) { return QPoint(at.x() - popup->width() / 2, at.y() - popup->height()); }},
        {"volume", bar->GetMicButton(), bar->GetVolumePopup(),
         [](QWidget* popup, QPoint at) { return QPoint(at.x(), at.y() - popup->height()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The button's top-left corner on screen, which each placement is measured from.
        const QPoint corner = c.button->mapToGlobal(QPoint(0, 0));
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_FALSE(c.popup->isHidden());
        EXPECT_EQ(c.popup->pos(), c.place(c.popup, corner));
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_TRUE(c.popup->isHidden());
        // Closed by losing activation, it opens again on the next click.
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_FALSE(c.popup->isHidden());
        Deactivate(c.popup);
        EXPECT_TRUE(c.popup->isHidden());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_FALSE(c.popup->isHidden());
        // Hidden by hand so the next case starts with no pop-up open.
        c.popup->hide();
    }
    EXPECT_EQ(bar->GetMicVolume(), 170);

    // Muted: the pop-up opens above Mute, at the service's volume, its slider disabled.
    bar->OnSetMute(true);
    EXPECT_EQ(CVolumeCtrl::GetInstance()->IsMute(), 1);
    ASSERT_EQ(Service()->AvVoiceSetMicVolume(90), 0);
    QTest::mouseClick(bar->GetMuteButton(), Qt::LeftButton);
    VideoVolume* volume = bar->GetVolumePopup();
    ASSERT_FALSE(volume->isHidden());
    const QPoint mute = bar->GetMuteButton()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(volume->pos(), QPoint(mute.x(), mute.y() - volume->height()));
    // The slider shows the volume the service holds at opening time, 90, even though it was set
    // after the pop-up was first made.
    EXPECT_EQ(Slider(volume)->value(), 90);
    EXPECT_FALSE(Slider(volume)->isEnabled());
    EXPECT_EQ(CVolumeCtrl::GetInstance()->GetMicVolume(), 90);

    // The pop-up's own answers reach the service.
    MuteBox(volume)->click();
    // Unticking the box unmutes the service and swaps the pair back, hiding Mute.
    EXPECT_EQ(CVolumeCtrl::GetInstance()->IsMute(), 0);
    EXPECT_TRUE(bar->GetMuteButton()->isHidden());
    Slider(volume)->setValue(40);
    EXPECT_EQ(CVolumeCtrl::GetInstance()->GetMicVolume(), 40);

    // Hiding the bar closes every pop-up.
    QTest::mouseClick(bar->GetLayoutButton(), Qt::LeftButton);
    QTest::mouseClick(bar->GetIntervalButton(), Qt::LeftButton);
    ASSERT_FALSE(bar->GetLayoutPopup()->isHidden());
    bar->hide();
    EXPECT_TRUE(bar->GetLayoutPopup()->isHidden());
    EXPECT_TRUE(bar->GetIntervalPopup()->isHidden());
    EXPECT_TRUE(volume->isHidden());
}

TEST_F(LivePlayCtrlTest, TheCustomLayoutDialogsConfirmationPicksTheStoredPosition)
{
    LivePlayCtrl bar;
    QSignalSpy modes(&bar, &LivePlayCtrl::set_CustomLayout);
    const struct {
        // The key is written, or removed for null, and closed again before each click, so the bar
        // reads the stored value.
        const char* stored;  // null: no key
        bool accept;
        int mode;  // -1: nothing emitted
    } cases[] = {
        {"3", false, -1}, {"3", true, 21}, {nullptr, true, 18}, {"7", true, 18},
        {"-1", true, 18}, {"0", true, 18}, {"4", true, 22},     {"x", true, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "none");
        {
            std::unique_ptr<QSettings> config;
            ASSERT_EQ(GuiSettings::OpenConfig(config), GuiSettings::kOk);
            if (c.stored != nullptr) {
                config->setValue(QStringLiteral("CustomSplit/Splitposition"), QString::fromLatin1(c.stored));
            } else {
                config->remove(QStringLiteral("CustomSplit/Splitposition"));
            }
            ASSERT_EQ(GuiSettings::Close(config), GuiSettings::kOk);
        }
        modes.clear();
        bool seen = false;
        AnswerNextModal([&](QWidget* dialog) {
            // The dialog must be a CAnySplitCfgDly with no parent widget; done(1) accepts it and
            // done(0) rejects it.
            seen = qobject_cast<CAnySplitCfgDly*>(dialog) != nullptr && dialog->parentWidget() == nullptr;
            static_cast<QDialog*>(dialog)->done(c.accept ? 1 : 0);
        });
        QTest::mouseClick(bar.GetCustomLayoutButton(), Qt::LeftButton);
        EXPECT_TRUE(seen);
        if (c.mode < 0) {
            EXPECT_EQ(modes.count(), 0);
        } else {
            ASSERT_EQ(modes.count(), 1);
            EXPECT_EQ(modes.front().front().toInt(), c.mode);
        }
    }
    // Position 2 gives mode 20.
    EXPECT_EQ(LivePlayCtrl::CustomModeOfPosition(2), 20);
}

TEST_F(LivePlayCtrlTest, TheCursorIsOverTheBarOnlyStrictlyInsideItsRectangleOnScreen)
{
    auto bar = MakeBar(m_oPage);
    const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
    // The page is away from the screen's origin, and the bar away from the page's.
    ASSERT_GT(origin.x(), bar->pos().x());
    ASSERT_GT(origin.y(), bar->pos().y());
    const int w = bar->width();
    const int h = bar->height();
    const struct {
        QPoint at;
        bool over;
    } cases[] = {
        {{1, 1}, true},      {{w / 2, h / 2}, true}, {{w - 1, h - 1}, true}, {{0, h / 2}, false},  // left edge
        {{w / 2, 0}, false},                                                                       // top edge
        {{w, h / 2}, false}, {{w / 2, h}, false},    {{-5, -5}, false},
    };
    for (const auto& c : cases) {
        QCursor::setPos(origin + c.at);
        // Fails the test if the platform refuses to move the cursor, rather than reporting a wrong
        // answer from IsCursorOver.
        ASSERT_EQ(QCursor::pos(), origin + c.at);
        EXPECT_EQ(bar->IsCursorOver(), c.over) << c.at.x() << "," << c.at.y();
    }
    // Where the bar would be if its parent-relative place were taken for its place on screen.
    QCursor::setPos(bar->pos() + QPoint(w / 2, h / 2));
    EXPECT_FALSE(bar->IsCursorOver());
}

TEST_F(LivePlayCtrlTest, DisabledBarButtonsLookDisabledUnderTheShippedLook)
{
    UseShippedLook();
    std::unique_ptr<LivePlayCtrl> bar = MakeBar(m_oPage);
    // The brightest pixel of a button: its picture, drawn light on the dark bar.
    const auto brightest = [](const QImage& image) {
        int most = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                most = std::max(most, qGray(image.pixel(x, y)));
            }
        }
        return most;
    };
    for (const char* name : {"SaveView", "Pause", "Previous", "Next", "SeqInterval"}) {
        SCOPED_TRACE(name);
        auto* button = bar->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        button->show();
        button->setEnabled(true);
        const int enabled = brightest(button->grab().toImage());
        button->setEnabled(false);
        const int disabled = brightest(button->grab().toImage());
        // The disabled picture's brightest pixel must be under 60 percent of the enabled one's;
        // the integer form compares disabled times 10 with enabled times 6.
        EXPECT_LT(disabled * 10, enabled * 6) << "enabled " << enabled << ", disabled " << disabled;
    }
    GrabShipped(bar.get(), QStringLiteral("live-bar-disabled"));
}
