// The PTZ panel bound to a live pane: what each control sends, 3D positioning and closing, the
// patrol stop that a command causes, and the bindings that survive the style names.

#include "ptz_test_env.h"

#include "api/api_service.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Channel under which Ptz("nvr", ...) reports the state for the m_ullYard camera.
constexpr int kYardChannel = 2;

// Returns the optics status the service holds for a play window, or -1 if the call left it unset;
// the call itself must succeed.
int Optics(void* window)
{
    int on = -1;
    EXPECT_EQ(CServiceManager::GetInstance()->AvGetOpticsStatus(window, on), 0);
    return on;
}

}  // namespace

// Each direction and zoom button sends its code on press and 0x0901 on release, while the focus
// buttons release with 0x0907. The trailing btnN row shows that the focus release does not carry
// over to the next stop. The focus flag reads 0 after every release.
TEST_F(PtzTest, Commands)
{
    auto pane = PlayingPane(m_ullYard, 0);
    auto panel = MakePanel(*pane);
    Ui::VideoPtz* ui = panel->GetForm();
    const struct {
        QAbstractButton* button;
        int pressed;
        int released;
    } presses[] = {
        {ui->btnN, 0x0402, 0x0901},
        {ui->btnS, 0x0404, 0x0901},
        {ui->btnW, 0x0504, 0x0901},
        {ui->btnE, 0x0502, 0x0901},
        {ui->btnNW, 0x0702, 0x0901},
        {ui->btnSW, 0x0704, 0x0901},
        {ui->btnNE, 0x0802, 0x0901},
        {ui->btnSE, 0x0804, 0x0901},
        {ui->btnZoomPlus, 0x0302, 0x0901},
        {ui->btnZoomSub, 0x0304, 0x0901},
        {ui->btnFocusPlus, 0x0204, 0x0907},
        {ui->btnFocusSub, 0x0202, 0x0907},
        // After a focus release the next one is a plain stop again.
        {ui->btnN, 0x0402, 0x0901},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.button->toolTip().toStdString() + " " + std::to_string(p.pressed));
        Press(p.button);
        EXPECT_EQ(Ptz("nvr", kYardChannel).nLastCommand, p.pressed);
        Release(p.button);
        EXPECT_EQ(Ptz("nvr", kYardChannel).nLastCommand, p.released);
        EXPECT_EQ(panel->GetFocusFlag(), 0);
    }

    // The centre stop sends on the click, not on the press.
    const int commands = Ptz("nvr", kYardChannel).nCommands;
    Press(ui->btnStop);
    EXPECT_EQ(Ptz("nvr", kYardChannel).nCommands, commands);
    Release(ui->btnStop);
    EXPECT_EQ(Ptz("nvr", kYardChannel).nLastCommand, 0x0901);

    // The auxiliary pairs send and swap.
    Click(ui->btnShowPtz);
    EXPECT_EQ(panel->size(), QSize(VideoPtz::kCollapsedWidth, VideoPtz::kExpandedHeight));
    const struct {
        QAbstractButton* clicked;
        QAbstractButton* partner;
        int code;
    } pairs[] = {
        {ui->btnWiperOn_2, ui->btnWiperOff_2, 0x0A01}, {ui->btnWiperOff_2, ui->btnWiperOn_2, 0x0A02},
        {ui->btnLightOn_2, ui->btnLightOff_2, 0x0B01}, {ui->btnLightOff_2, ui->btnLightOn_2, 0x0B02},
        {ui->btnHeatOn_2, ui->btnHeatOff_2, 0x0C01},   {ui->btnHeatOff_2, ui->btnHeatOn_2, 0x0C02},
        {ui->btnSnowOn_2, ui->btnSnowOff_2, 0x0E01},   {ui->btnSnowOff_2, ui->btnSnowOn_2, 0x0E02},
    };
    // Clicking one side sends its code, hides that button and shows its partner. Each On row is
    // followed by its Off row, so every pair ends with On visible again.
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.clicked->toolTip().toStdString());
        ASSERT_TRUE(p.clicked->isVisible());
        Click(p.clicked);
        EXPECT_EQ(Ptz("nvr", kYardChannel).nLastCommand, p.code);
        EXPECT_FALSE(p.clicked->isVisible());
        EXPECT_TRUE(p.partner->isVisible());
    }
    // Binding again shows the On buttons; the camera's state is not read.
    Click(ui->btnWiperOn_2);
    // The call count after the last wiper click is the baseline: rebinding must reset the pair
    // without a further PTZControl_Other call.
    const long long sent = VSIM_GetCallCount("PTZControl_Other");
    Bind(*panel, *pane);
    EXPECT_TRUE(ui->btnWiperOn_2->isVisible());
    EXPECT_FALSE(ui->btnWiperOff_2->isVisible());
    EXPECT_EQ(VSIM_GetCallCount("PTZControl_Other"), sent);

    // IR stays hidden and only says so.
    EXPECT_FALSE(ui->btnIROn_2->isVisible());
    // click() runs the hidden IR buttons' slots anyway; they send nothing and each leave the same
    // notice.
    ui->btnIROn_2->click();
    ui->btnIROff_2->click();
    EXPECT_EQ(VSIM_GetCallCount("PTZControl_Other"), sent);
    EXPECT_EQ(Messages(1), QStringList({"Function not supported.", "Function not supported."}));

    // The slider sends each step; the next press carries the last one.
    QSignalSpy steps(ui->sldSpeed, &QSlider::valueChanged);
    ui->sldSpeed->setFocus();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(ui->sldSpeed, Qt::Key_Left);
    }
    ASSERT_EQ(steps.count(), 3);
    EXPECT_EQ(steps.at(2).at(0).toInt(), 3);
    Press(ui->btnE);
    EXPECT_EQ(Ptz("nvr", kYardChannel).nLastSpeed, 3);
    Release(ui->btnE);
    EXPECT_TRUE(Messages(0).isEmpty());
}

TEST_F(PtzTest, ThreeDimensionalPositioningAndClosing)
{
    // Pane index 2 is the value that setDigitalOffSig must carry and set3DOffSlot must match.
    auto pane = PlayingPane(m_ullYard, 2);
    auto panel = MakePanel(*pane);
    Ui::VideoPtz* ui = panel->GetForm();
    void* window = pane->GetPlayWnd();
    ASSERT_TRUE(ui->btn3D->isVisible());

    // The host switches digital zoom off before 3D goes on.
    int opticsAtSignal = -1;
    QList<int> indexes;
    // The optics status is read inside the slot, so the 0 it records shows that the signal goes
    // out before 3D is switched on.
    QObject::connect(panel.get(), &VideoPtz::setDigitalOffSig, [&](VY_INT index) {
        indexes << index;
        opticsAtSignal = Optics(window);
    });
    Click(ui->btn3D);
    EXPECT_EQ(indexes, QList<int>({2}));
    EXPECT_EQ(opticsAtSignal, 0);
    EXPECT_EQ(Optics(window), 1);
    EXPECT_TRUE(ui->btn3DOff->isVisible());
    EXPECT_FALSE(ui->btn3D->isVisible());

    // A pane that left 3D positioning: only the bound pane's index counts, the mode is not touched.
    panel->set3DOffSlot(5);
    EXPECT_TRUE(ui->btn3DOff->isVisible());
    panel->set3DOffSlot(2);
    EXPECT_TRUE(ui->btn3D->isVisible());
    EXPECT_EQ(Optics(window), 1);

    // Closing with 3D on switches it off.
    Bind(*panel, *pane);
    EXPECT_TRUE(ui->btn3DOff->isVisible());
    QSignalSpy closed(panel.get(), &VideoPtz::ptzClosed);
    Click(ui->btnClose);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->IsOpened());
    EXPECT_EQ(Optics(window), 0);
    // isVisibleTo is needed because the panel itself is hidden now; the buttons are back in their
    // 3D-off layout.
    EXPECT_TRUE(ui->btn3D->isVisibleTo(panel.get()));
    EXPECT_FALSE(ui->btn3DOff->isVisibleTo(panel.get()));

    // A failing status read still tells the panes that the panel closed.
    QWidget stranger;
    panel->SetOpened(true);
    panel->SetCamera(QStringLiteral("Window3"), m_ullYard, 2, reinterpret_cast<void*>(stranger.winId()));
    panel->show();
    // ptzClosed is still emitted, bringing the count to 2, and the opened flag is cleared.
    ui->btnClose->click();
    EXPECT_EQ(closed.count(), 2);
    EXPECT_FALSE(panel->IsOpened());
}

TEST_F(PtzTest, TheCameraNameTitleShowsItsMarkupAsText)
{
    // Markup and an ampersand in the camera name must reach the title as literal text, which
    // relies on the plain-text format asserted below.
    const std::string name = "<b>Yard</b> & <i>2</i>";
    CCameraBean named;
    named.m_strName = name;
    ASSERT_EQ(CServiceManager::GetInstance()->GroupSetCamera(m_ullYard, named), 0);
    auto pane = PlayingPane(m_ullYard, 0);
    auto panel = MakePanel(*pane);
    Bind(*panel, *pane);
    EXPECT_EQ(panel->GetForm()->Name->text(), QString::fromStdString(name));
    EXPECT_EQ(panel->GetForm()->Name->textFormat(), Qt::PlainText);
}

TEST_F(PtzTest, EventTwelveShowsThePatrolStopped)
{
    auto yardPane = PlayingPane(m_ullYard, 0);
    auto panel = MakePanel(*yardPane);
    Ui::VideoPtz* ui = panel->GetForm();
    // Starting route "2[2]" shows the stop button and leaves a running cruise on the yard channel.
    Choose(ui->cbxPatrol, QStringLiteral("2[2]"));
    Click(ui->btnStartPatrol);
    ASSERT_TRUE(ui->stopBtn->isVisible());
    ASSERT_NE(Ptz("nvr", kYardChannel).nRunningCruise, 0);

    // Another device's stop refreshes nothing here: a refresh would rebuild the list and select the
    // running route again, undoing the operator's choice of the empty entry.
    Choose(ui->cbxPatrol, QString());
    ASSERT_EQ(ui->cbxPatrol->currentText(), QString());
    // The patrol and movement commands go to the dome device, not to the yard camera.
    ASSERT_EQ(CServiceManager::GetInstance()->PtzGotoCruise(m_nDomeDev, 3, 1), 0);
    ASSERT_EQ(CServiceManager::GetInstance()->PtzSetCommand(m_nDomeDev, 0x0402), 0);
    DrainEvents();
    DrainEvents();
    EXPECT_EQ(ui->cbxPatrol->currentText().toStdString(), "");
    EXPECT_TRUE(ui->stopBtn->isVisible());

    // A press stops the patrol in the camera, and the panel follows.
    Press(ui->btnN);
    Release(ui->btnN);
    EXPECT_EQ(Ptz("nvr", kYardChannel).nRunningCruise, 0);
    EXPECT_TRUE(WaitUntil([ui] { return ui->btnStartPatrol->isVisible(); }, 5000));
    EXPECT_FALSE(ui->stopBtn->isVisible());
}

TEST_F(PtzTest, RestyledWidgetsKeepTheirSlots)
{
    auto pane = PlayingPane(m_ullYard, 0);
    auto panel = MakePanel(*pane);
    // Buttons are found below by these object names, and each one must still reach the effect its
    // slot is wired to.
    EXPECT_EQ(panel->objectName(), QStringLiteral("PopWindBackgroud1"));
    EXPECT_EQ(panel->GetForm()->cbxPatrol->objectName(), QStringLiteral("combPublic"));
    EXPECT_EQ(panel->GetForm()->btnPreset->objectName(), QStringLiteral("btnPreset"));
    QSignalSpy closed(panel.get(), &VideoPtz::ptzClosed);
    const struct {
        const char* style;
        std::function<void(QAbstractButton*)> act;
        std::function<bool()> reached;
    } cases[] = {
        {"North", [](QAbstractButton* b) { Press(b); }, [] { return Ptz("nvr", kYardChannel).nLastCommand == 0x0402; }},
        {"North", [](QAbstractButton* b) { Release(b); },
         [] { return Ptz("nvr", kYardChannel).nLastCommand == 0x0901; }},
        {"PtzFocusIncrease", [](QAbstractButton* b) { Press(b); },
         [] { return Ptz("nvr", kYardChannel).nLastCommand == 0x0204; }},
        {"PtzFocusIncrease", [](QAbstractButton* b) { Release(b); },
         [] { return Ptz("nvr", kYardChannel).nLastCommand == 0x0907; }},
        {"SouthWest", [](QAbstractButton* b) { Press(b); },
         [] { return Ptz("nvr", kYardChannel).nLastCommand == 0x0704; }},
        {"PtzStop", [](QAbstractButton* b) { Click(b); },
         [] { return Ptz("nvr", kYardChannel).nLastCommand == 0x0901; }},
        {"CloseBtn4", [](QAbstractButton* b) { Click(b); }, [&closed] { return closed.count() == 1; }},
    };
    // All cases share one panel in order: a North press and release, a focus press and release, a
    // SouthWest press that the PtzStop click then stops, and the close last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        panel->show();
        auto* button = panel->findChild<QAbstractButton*>(QLatin1String(c.style));
        ASSERT_NE(button, nullptr);
        c.act(button);
        EXPECT_TRUE(c.reached());
    }
}

TEST_F(PtzTest, UnboundPanelAndDragging)
{
    // A panel built without a pane reports -1 for device, camera and pane, no window, and the
    // collapsed size.
    VideoPtz panel;
    Ui::VideoPtz* ui = panel.GetForm();
    EXPECT_EQ(panel.GetDeviceId(), -1);
    EXPECT_EQ(panel.GetCameraId(), static_cast<VY_ULONGLONG>(-1));
    EXPECT_EQ(panel.GetPaneIndex(), -1);
    EXPECT_EQ(panel.GetWindow(), nullptr);
    EXPECT_FALSE(panel.GetTypeFlag());
    EXPECT_FALSE(panel.IsOpened());
    EXPECT_EQ(panel.size(), QSize(VideoPtz::kCollapsedWidth, VideoPtz::kCollapsedHeight));
    // The patrol page is selected with its start buttons, nothing listed (shown: not hidden itself).
    const struct {
        QWidget* widget;
        bool shown;
    } shown[] = {
        {ui->btn3D, true},          {ui->btn3DOff, false},     {ui->btnPatrolOff, true}, {ui->btnPatrol, false},
        {ui->btnPreset, true},      {ui->btnPresetOff, false}, {ui->btnRec, true},       {ui->stopRecordBtn, false},
        {ui->btnStartPatrol, true}, {ui->stopBtn, false},      {ui->cbxPreset, false},   {ui->btnSetHome, false},
        {ui->widget_show, true},    {ui->ptzwidget_2, false},  {ui->btnWiperOn_2, true}, {ui->btnWiperOff_2, false},
        {ui->btnIROn_2, false},     {ui->btnIROff_2, false},
    };
    // isHidden reads the widget's own flag, so the check works while the panel itself has not been
    // shown yet.
    for (const auto& s : shown) {
        EXPECT_EQ(!s.widget->isHidden(), s.shown) << s.widget->objectName().toStdString();
    }
    EXPECT_EQ(ui->sldSpeed->value(), 6);
    EXPECT_EQ(ui->cbxPatrol->count(), 0);

    // The panel moves by its title row only, with the left button.
    panel.move(100, 100);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const struct {
        const char* name;
        QPoint press;
        Qt::MouseButton button;
        bool moves;
    } drags[] = {
        {"title row", {10, 10}, Qt::LeftButton, true},
        {"close button", {400, 5}, Qt::LeftButton, false},
        {"below the title row", {10, 30}, Qt::LeftButton, false},
        {"right button", {10, 10}, Qt::RightButton, false},
    };
    // Each drag presses at a local point, moves by (30, 20) in global coordinates and releases.
    // Only a left press at (10, 10) on the title row moves the panel by that offset. The close
    // button at (400, 5), a point at (10, 30) and a right press all leave the panel where it was.
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        const QPoint start = panel.pos();
        const QPoint global = panel.mapToGlobal(d.press);
        QMouseEvent press(QEvent::MouseButtonPress, d.press, global, d.button, d.button, Qt::NoModifier);
        QApplication::sendEvent(&panel, &press);
        const QPoint to = global + QPoint(30, 20);
        QMouseEvent drag(QEvent::MouseMove, panel.mapFromGlobal(to), to, Qt::NoButton, d.button, Qt::NoModifier);
        QApplication::sendEvent(&panel, &drag);
        QMouseEvent release(QEvent::MouseButtonRelease, panel.mapFromGlobal(to), to, d.button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&panel, &release);
        EXPECT_EQ(panel.pos(), d.moves ? start + QPoint(30, 20) : start);
    }
}
