// The PTZ panel's preset and patrol pages: the preset drop-down, route numbering between the list
// and the device, start, stop and delete of the route the list shows, the track, and names cut on a
// character boundary.

#include "ptz_test_env.h"

#include "api/api_service.h"
#include "gui/common/vy_edit.h"
#include "gui/ptz/live_patrol_route.h"
#include "gui/ptz/table_row_data.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The yard camera's channel on the "nvr" device; Ptz("nvr", kYardChannel) reads back the last
// preset, command and track state sent to that channel.
constexpr int kYardChannel = 2;

// All device calls in these tests go through CServiceManager::GetInstance(), so routes and presets
// written here are the ones the panel reads back.
CServiceManager* Svc()
{
    return CServiceManager::GetInstance();
}

// A nonzero result from PtzGetCruiseStatus is recorded as a failure, but the caller still gets the
// status object, so its own checks then run on whatever the call left in it.
CIpcCruiseStatus Status(int devId)
{
    CIpcCruiseStatus status;
    EXPECT_EQ(Svc()->PtzGetCruiseStatus(devId, status), 0);
    return status;
}

// Builds a route with the given device number and name and one track entry, writes it with
// PtzSetCruise and returns the service's result; the tests treat 0 as success.
int AddRoute(int devId, int number, const std::string& name)
{
    CCruiseBean route;
    route.m_nCruiseId = number;
    route.m_strName = name;
    route.m_oTrackList.emplace_back(1, 5, 0, 0);
    return Svc()->PtzSetCruise(devId, route);
}

// Twenty ideographs: 60 bytes of UTF-8, more than the device keeps.
const QString kLongCjk = QString::fromUtf8(
                             "\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94"
                             "\xe5\x85\xad\xe4\xb8\x83\xe5\x85\xab\xe4\xb9\x9d\xe5\x8d\x81")
                             .repeated(2);

}  // namespace

// Each row gives the type flag, a direction, the route number and the name, and expects both to be
// rewritten in place. For example, with the flag set and direction 0, number 2 named "Gate"
// becomes 3 named "3". With direction 1, number 0 becomes 100, the track.
TEST(VideoPtzNumbering, ConvertRouteNumber)
{
    // Only directions 0 and 1 convert; the last two rows show that 2 and -1 pass both values
    // through unchanged.
    const struct {
        bool flag;
        int direction;
        int number;
        const char* name;
        int wantNumber;
        const char* wantName;
    } cases[] = {
        // Type flag set: the list counts from 1 and names routes by their number; 100 is the track.
        {true, 0, 0, " ", 0, " "},
        {true, 0, 2, "Gate", 3, "3"},
        {true, 0, 0, "A", 1, "1"},
        {true, 1, 3, "3", 2, "3"},
        {true, 1, 0, " ", 100, "0"},
        // Type flag clear: the list counts from 0.
        {false, 0, 3, "Gate", 2, "Gate"},
        {false, 0, 0, " ", 0, " "},
        {false, 1, 2, "Gate", 3, "Gate"},
        {false, 1, 0, " ", 1, "1"},
        // Any other direction changes nothing.
        {true, 2, 3, "Gate", 3, "Gate"},
        {false, -1, 3, "Gate", 3, "Gate"},
    };
    // The trace tags a failure with the row's flag, direction and input name, so the failing row
    // can be found in the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flag) + " " + std::to_string(c.direction) + " " + c.name);
        int number = c.number;
        QString name = QString::fromUtf8(c.name);
        // Number and name are in-out arguments, so the copies made above are the values checked
        // afterwards.
        VideoPtz::ConvertRouteNumber(c.flag, number, name, c.direction);
        EXPECT_EQ(number, c.wantNumber);
        EXPECT_EQ(name, QString::fromUtf8(c.wantName));
    }
}

// The preset page shows only the preset drop-down; the patrol list and the home button stay hidden
// while it is open.
TEST_F(PtzTest, Presets)
{
    auto pane = PlayingPane(m_ullYard, 0);
    auto panel = MakePanel(*pane);
    Ui::VideoPtz* ui = panel->GetForm();
    Click(ui->btnPreset);
    ASSERT_TRUE(ui->cbxPreset->isVisible());
    EXPECT_FALSE(ui->cbxPatrol->isVisible());
    EXPECT_FALSE(ui->btnSetHome->isVisible());

    // Never opened: nothing to go to or delete.
    Click(ui->btnGotoPreset);
    // Both buttons refuse with the same message while the drop-down has never been filled and
    // nothing is selected.
    Click(ui->btnDelPreset);
    EXPECT_EQ(Messages(1), QStringList({"Please select a preset.", "Please select a preset."}));

    // Each opening reads the camera's presets again, none selected.
    ASSERT_EQ(Svc()->PtzSetPreset(m_nYardDev, CResourceBean(3, kLongCjk.toStdString())), 0);
    // Opening the popup twice shows that each opening replaces the entries instead of adding to
    // them, and that each opening clears the selection.
    for (int round = 0; round < 2; ++round) {
        ui->cbxPreset->showPopup();
        ui->cbxPreset->hidePopup();
        EXPECT_EQ(Texts(ui->cbxPreset),
                  QStringList({"1[Door]", "2[Gate]", QStringLiteral("3[%1]").arg(kLongCjk.left(10))}));
        EXPECT_EQ(ui->cbxPreset->currentIndex(), -1);
    }

    // Index 1 is "2[Gate]", so going to it sends preset 2 on the yard's channel.
    ui->cbxPreset->setCurrentIndex(1);
    Click(ui->btnGotoPreset);
    EXPECT_EQ(Ptz("nvr", kYardChannel).nLastPreset, 2);
    ui->cbxPreset->setCurrentIndex(0);
    // Index 0 is "1[Door]". After the delete the list is read again without it, and nothing is
    // selected.
    Click(ui->btnDelPreset);
    EXPECT_EQ(Texts(ui->cbxPreset), QStringList({"2[Gate]", QStringLiteral("3[%1]").arg(kLongCjk.left(10))}));
    EXPECT_EQ(ui->cbxPreset->currentIndex(), -1);

    // The home position is not supported.
    ui->btnSetHome->click();
    // The hidden home button is clicked through the widget itself; the panel answers with one
    // message.
    EXPECT_EQ(Messages(0), QStringList({"Function not supported."}));
}

// With the flag set, the list starts with an empty entry, shows the track as "0[ ]", and names
// each route by its list number; binding this camera does not call PTZTrackCruise.
TEST_F(PtzTest, RouteListsInBothNumberings)
{
    auto yardPane = PlayingPane(m_ullYard, 0);
    auto yard = MakePanel(*yardPane);
    EXPECT_TRUE(yard->GetTypeFlag());
    EXPECT_EQ(Texts(yard->GetForm()->cbxPatrol), QStringList({"", "0[ ]", "2[2]", "3[3]"}));
    EXPECT_EQ(VSIM_GetCallCount("PTZTrackCruise"), 0);

    // A camera without a track gets an empty one at binding.
    auto domePane = PlayingPane(m_ullDome, 1);
    auto dome = MakePanel(*domePane);
    // With the flag clear, binding calls PTZTrackCruise at least once, yet the device reports no
    // track recording afterwards.
    EXPECT_FALSE(dome->GetTypeFlag());
    EXPECT_GT(VSIM_GetCallCount("PTZTrackCruise"), 0);
    EXPECT_EQ(Texts(dome->GetForm()->cbxPatrol), QStringList({"", "0[ ]", "2[Gate]"}));
    EXPECT_EQ(Status(m_nDomeDev).m_nTrackRecording, 0);

    // Names come back cut on a character boundary.
    ASSERT_EQ(AddRoute(m_nDomeDev, 6, kLongCjk.toStdString()), 0);
    // InitPatorlRoute reads the device's routes again; the added route only appears in the list
    // after this call.
    dome->InitPatorlRoute();
    EXPECT_EQ(Texts(dome->GetForm()->cbxPatrol),
              QStringList({"", "0[ ]", "2[Gate]", QStringLiteral("5[%1]").arg(kLongCjk.left(10))}));
}

// Device route 4, named "a[b", is added first. It is listed as "3[a[b]", which checks that a
// bracket inside the name does not break reading the list number.
TEST_F(PtzTest, StartStopAndDeleteTheRouteTheListShows)
{
    auto yardPane = PlayingPane(m_ullYard, 0);
    auto yard = MakePanel(*yardPane);
    auto domePane = PlayingPane(m_ullDome, 1);
    auto dome = MakePanel(*domePane);
    ASSERT_EQ(AddRoute(m_nDomeDev, 4, "a[b"), 0);
    dome->InitPatorlRoute();

    // text is the list entry and device is the number it must map to. For "3[3]" with the flag
    // set, direction 1 turns list number 3 into device route 2. For "2[Gate]" with the flag clear,
    // list 2 becomes device 3.
    const struct {
        const char* name;
        VideoPtz* panel;
        int devId;
        QString text;  // chosen in the list, or handed back by the editor
        bool fromEditor;
        int device;  // the route number the camera gets
    } cases[] = {
        {"flag set", yard.get(), m_nYardDev, QStringLiteral("3[3]"), false, 2},
        {"flag set, first route", yard.get(), m_nYardDev, QStringLiteral("2[2]"), false, 1},
        {"flag clear", dome.get(), m_nDomeDev, QStringLiteral("2[Gate]"), false, 3},
        {"brackets in the name", dome.get(), m_nDomeDev, QStringLiteral("3[a[b]"), false, 4},
        {"after an editor save", dome.get(), m_nDomeDev, QStringLiteral("3[a[b]"), true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ui::VideoPtz* ui = c.panel->GetForm();
        // The editor case first selects another entry. InitPatorlRoute(text) then reloads the list
        // and selects the text the editor hands back, as after a save.
        if (c.fromEditor) {
            Choose(ui->cbxPatrol, QStringLiteral("2[Gate]"));
            c.panel->InitPatorlRoute(c.text);
        } else {
            Choose(ui->cbxPatrol, c.text);
        }
        EXPECT_EQ(ui->cbxPatrol->currentText(), c.text);
        // GetSelectedRouteNumber gives the device-side number, not the list number shown in the
        // text.
        EXPECT_EQ(c.panel->GetSelectedRouteNumber(), c.device);
        EXPECT_TRUE(ui->btnPlan->isEnabled());
        EXPECT_TRUE(ui->btnDelPatrol->isEnabled());
        EXPECT_FALSE(ui->btnRec->isEnabled());

        // Starting must run exactly the mapped device route, and the stop button replaces the
        // start button until the patrol is stopped.
        Click(ui->btnStartPatrol);
        EXPECT_EQ(Status(c.devId).m_nRunning, 1);
        EXPECT_EQ(Status(c.devId).m_nCruiseId, c.device);
        EXPECT_TRUE(ui->stopBtn->isVisible());
        Click(ui->stopBtn);
        EXPECT_EQ(Status(c.devId).m_nRunning, 0);
        EXPECT_TRUE(ui->btnStartPatrol->isVisible());
    }

    // Delete asks first; No sends nothing.
    Ui::VideoPtz* ui = dome->GetForm();
    // AnswerNextModal prepares the answer for the confirmation box that the next click opens;
    // answering No must leave device route 4 stored.
    Choose(ui->cbxPatrol, QStringLiteral("3[a[b]"));
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("No")); });
    Click(ui->btnDelPatrol);
    EXPECT_TRUE(RouteStored(m_nDomeDev, 4));
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    Click(ui->btnDelPatrol);
    EXPECT_FALSE(RouteStored(m_nDomeDev, 4));
    EXPECT_TRUE(RouteStored(m_nDomeDev, 3));
    // Only route 4 is gone; route 3 and the list's other entries stay.
    EXPECT_EQ(Texts(ui->cbxPatrol), QStringList({"", "0[ ]", "2[Gate]"}));

    // Nothing valid chosen: the empty entry enables all three, start and delete refuse.
    Choose(ui->cbxPatrol, QString());
    // The empty entry enables all three buttons, but start and delete then refuse with a message
    // instead of sending anything.
    EXPECT_TRUE(ui->btnPlan->isEnabled() && ui->btnDelPatrol->isEnabled() && ui->btnRec->isEnabled());
    Click(ui->btnStartPatrol);
    Click(ui->btnDelPatrol);
    EXPECT_EQ(Messages(0), QStringList({"Please select a valid patrol route.", "Please select a valid patrol route."}));
    // The track: record only.
    Choose(ui->cbxPatrol, QStringLiteral("0[ ]"));
    // Selecting the track disables planning and deleting and leaves only recording enabled.
    EXPECT_FALSE(ui->btnPlan->isEnabled());
    EXPECT_FALSE(ui->btnDelPatrol->isEnabled());
    EXPECT_TRUE(ui->btnRec->isEnabled());
}

// A patrol is started through the service, not the panel. Binding again must select the running
// route and show the stop button.
TEST_F(PtzTest, APatrolStartedElsewhereIsShownAndStopped)
{
    auto yardPane = PlayingPane(m_ullYard, 0);
    auto yard = MakePanel(*yardPane);
    auto domePane = PlayingPane(m_ullDome, 1);
    auto dome = MakePanel(*domePane);
    // running is the device number and shown is the expected list entry. Device 1 with the flag
    // set is listed as "2[2]", device 100 as the track "0[ ]", and device 3 with the flag clear as
    // "2[Gate]".
    const struct {
        const char* name;
        VideoPtz* panel;
        VideoPlay* pane;
        int devId;
        int running;
        QString shown;
    } cases[] = {
        {"flag set", yard.get(), yardPane.get(), m_nYardDev, 1, QStringLiteral("2[2]")},
        {"flag set, the track", yard.get(), yardPane.get(), m_nYardDev, 100, QStringLiteral("0[ ]")},
        {"flag clear", dome.get(), domePane.get(), m_nDomeDev, 3, QStringLiteral("2[Gate]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Svc()->PtzGotoCruise(c.devId, c.running, 1), 0);
        Bind(*c.panel, *c.pane);
        Ui::VideoPtz* ui = c.panel->GetForm();
        EXPECT_EQ(ui->cbxPatrol->currentText(), c.shown);
        // The selected number equals the device number that is running, including 100 for the
        // track.
        EXPECT_EQ(c.panel->GetSelectedRouteNumber(), c.running);
        EXPECT_TRUE(ui->stopBtn->isVisible());
        Click(ui->stopBtn);
        EXPECT_EQ(Status(c.devId).m_nRunning, 0);
        EXPECT_TRUE(ui->btnStartPatrol->isVisible());
    }
}

// Recording the track is reported by the device status and on the yard's channel, and the
// stop-record button replaces the record button.
TEST_F(PtzTest, TrackRecordingLocksThePanel)
{
    auto pane = PlayingPane(m_ullYard, 0);
    auto panel = MakePanel(*pane);
    Ui::VideoPtz* ui = panel->GetForm();
    Click(ui->btnRec);
    ASSERT_EQ(Status(m_nYardDev).m_nTrackRecording, 1);
    EXPECT_NE(Ptz("nvr", kYardChannel).nTrackRecording, 0);
    EXPECT_TRUE(ui->stopRecordBtn->isVisible());
    EXPECT_FALSE(ui->btnRec->isVisible());
    // Patrol, preset, lens, auxiliary and 3D controls must all be disabled; each tooltip is
    // printed to name the widget that failed.
    for (QWidget* locked : {static_cast<QWidget*>(ui->btnStartPatrol), static_cast<QWidget*>(ui->btnDelPatrol),
                            static_cast<QWidget*>(ui->btnPlan), static_cast<QWidget*>(ui->btnStop),
                            static_cast<QWidget*>(ui->btnFocusPlus), static_cast<QWidget*>(ui->btnWiperOn_2),
                            static_cast<QWidget*>(ui->btnAddPreset), static_cast<QWidget*>(ui->btn3D),
                            static_cast<QWidget*>(ui->btnPreset)}) {
        EXPECT_FALSE(locked->isEnabled()) << locked->toolTip().toStdString();
    }
    // Direction, zoom, speed, stop-record and the route list stay usable while recording.
    for (QWidget* usable :
         {static_cast<QWidget*>(ui->btnN), static_cast<QWidget*>(ui->btnZoomPlus), static_cast<QWidget*>(ui->sldSpeed),
          static_cast<QWidget*>(ui->stopRecordBtn), static_cast<QWidget*>(ui->cbxPatrol)}) {
        EXPECT_TRUE(usable->isEnabled()) << usable->toolTip().toStdString();
    }
    // Picking an entry in the route list, which stays usable, leaves the lock in force.
    for (const QString& route : {QStringLiteral("2[2]"), QStringLiteral("0[ ]"), QString()}) {
        // Entries that normally enable buttons, the track and the empty entry among them, must not
        // lift the lock while recording.
        Choose(ui->cbxPatrol, route);
        for (QWidget* locked : {static_cast<QWidget*>(ui->btnPlan), static_cast<QWidget*>(ui->btnDelPatrol),
                                static_cast<QWidget*>(ui->btnRec)}) {
            EXPECT_FALSE(locked->isEnabled()) << route.toStdString() << " " << locked->toolTip().toStdString();
        }
    }
    // A new binding finds the recording and locks again.
    Bind(*panel, *pane);
    // Binding again reads the recording state from the device and restores the lock.
    EXPECT_TRUE(ui->stopRecordBtn->isVisible());
    EXPECT_FALSE(ui->btnFocusPlus->isEnabled());

    Click(ui->stopRecordBtn);
    EXPECT_EQ(Status(m_nYardDev).m_nTrackRecording, 0);
    EXPECT_TRUE(ui->btnRec->isVisible());
    EXPECT_TRUE(ui->btnFocusPlus->isEnabled());
    // After stopping, the track stays selected and maps to VideoPtz::kTrackDeviceNumber.
    EXPECT_EQ(ui->cbxPatrol->currentText(), QStringLiteral("0[ ]"));
    EXPECT_EQ(panel->GetSelectedRouteNumber(), VideoPtz::kTrackDeviceNumber);
}

TEST_F(PtzTest, ThePresetChoiceShowsANameWholeUnderTheShippedLook)
{
    // The preset is written before the panel exists, so the first read of the drop-down already
    // includes it.
    ASSERT_EQ(Svc()->PtzSetPreset(m_nYardDev, CResourceBean(3, "Gate_jpq")), 0);
    UseShippedLook();
    auto pane = PlayingPane(m_ullYard, 0);
    auto panel = MakePanel(*pane);
    Ui::VideoPtz* ui = panel->GetForm();
    Click(ui->btnPreset);
    ui->cbxPreset->showPopup();
    ui->cbxPreset->hidePopup();
    ui->cbxPreset->setCurrentIndex(ui->cbxPreset->findText(QStringLiteral("3[Gate_jpq]")));
    ASSERT_EQ(ui->cbxPreset->currentText(), QStringLiteral("3[Gate_jpq]"));
    GrabShipped(panel.get(), QStringLiteral("ptz-presets"));
}

TEST_F(PtzTest, ControlsLockedForTrackRecordingLookDisabledUnderTheShippedLook)
{
    UseShippedLook();
    auto pane = PlayingPane(m_ullYard, 0);
    auto panel = MakePanel(*pane);
    Ui::VideoPtz* ui = panel->GetForm();
    // All of these must be enabled before recording starts, so that each has an idle picture to
    // compare with.
    const QList<QWidget*> locked = {
        ui->btnStartPatrol, ui->btnDelPatrol,  ui->btnPlan,      ui->btnStop,       ui->btnRec,       ui->btnFocusPlus,
        ui->btnFocusSub,    ui->btnWiperOn_2,  ui->btnHeatOn_2,  ui->btnLightOn_2,  ui->btnSnowOn_2,  ui->btnWiperOff_2,
        ui->btnHeatOff_2,   ui->btnLightOff_2, ui->btnSnowOff_2, ui->btnGotoPreset, ui->btnAddPreset, ui->btnDelPreset,
        ui->btnSetHome,     ui->btn3D,         ui->btn3DOff,     ui->btnPreset};
    // idle and dimmed keep the order of locked, so index i pairs a widget with its two pictures.
    QList<QImage> idle;
    for (QWidget* widget : locked) {
        ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
        idle << widget->grab().toImage();
    }
    Click(ui->btnRec);
    ASSERT_EQ(Status(m_nYardDev).m_nTrackRecording, 1);
    GrabShipped(panel.get(), QStringLiteral("ptz-track-recording"));
    QList<QImage> dimmed;
    for (int i = 0; i < locked.size(); ++i) {
        ASSERT_FALSE(locked[i]->isEnabled()) << locked[i]->objectName().toStdString();
        dimmed << locked[i]->grab().toImage();
        // Every locked widget must look different from its idle picture, not just report itself as
        // disabled.
        EXPECT_TRUE(dimmed[i] != idle[i]) << i << " " << locked[i]->objectName().toStdString();
    }
    // Stopping the recording brings the usual pictures back, except where the selected track still
    // disables a button: that one keeps the dimmed picture.
    Click(ui->stopRecordBtn);
    // The track is still selected after stopping, which keeps planning and deleting disabled, so
    // those two must match their dimmed pictures. Every other widget must match its idle picture.
    ASSERT_EQ(Status(m_nYardDev).m_nTrackRecording, 0);
    ASSERT_EQ(ui->cbxPatrol->currentText(), QStringLiteral("0[ ]"));
    EXPECT_FALSE(ui->btnPlan->isEnabled());
    EXPECT_FALSE(ui->btnDelPatrol->isEnabled());
    for (int i = 0; i < locked.size(); ++i) {
        const QImage now = locked[i]->grab().toImage();
        EXPECT_TRUE(now == (locked[i]->isEnabled() ? idle[i] : dimmed[i]))
            << i << " " << locked[i]->objectName().toStdString();
    }
}

TEST_F(PtzTest, AddPresetThroughTheDialog)
{
    auto pane = PlayingPane(m_ullYard, 0);
    auto panel = MakePanel(*pane);
    Ui::VideoPtz* ui = panel->GetForm();
    Click(ui->btnPreset);
    const struct {
        const char* name;
        const char* number;
        const char* text;
        const char* button;
        QStringList listed;  // what the drop-down shows afterwards; empty: never re-read
    } cases[] = {
        {"new number", "5", "Hall", "OK", {"1[Door]", "2[Gate]", "5[Hall]"}},
        // A new name for an existing number replaces it without a question.
        {"new name", "5", "Porch", "OK", {"1[Door]", "2[Gate]", "5[Porch]"}},
        {"cancelled", "6", "Shed", "Cancel", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the list first means that an empty list afterwards shows the panel did not read
        // the presets again.
        ui->cbxPreset->clear();
        // The PTZPreset_Other call count is taken before each case, so a cancelled dialog can be
        // shown to send no preset write.
        const long long writes = VSIM_GetCallCount("PTZPreset_Other");
        // The dialog's number and name fields are found by object name, filled in, and closed with
        // the case's button.
        AnswerNextModal([&c](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("oNumber"))->setText(QString::fromUtf8(c.number));
            dialog->findChild<QLineEdit*>(QStringLiteral("oName"))->setText(QString::fromUtf8(c.text));
            ClickCaption(dialog, QString::fromUtf8(c.button));
        });
        Click(ui->btnAddPreset);
        EXPECT_EQ(Texts(ui->cbxPreset), c.listed);
        EXPECT_EQ(ui->cbxPreset->currentIndex(), -1);
        if (c.listed.isEmpty()) {
            EXPECT_EQ(VSIM_GetCallCount("PTZPreset_Other"), writes);
        }
    }
    // Neither the new number nor the replaced name raised any message box.
    EXPECT_TRUE(Messages(0).isEmpty());
}

TEST_F(PtzTest, RoutesSavedInTheEditorAreTheOnesStartedAndDeleted)
{
    auto pane = PlayingPane(m_ullDome, 0);
    auto panel = MakePanel(*pane);
    Ui::VideoPtz* ui = panel->GetForm();
    // With an empty name the editor is saved unchanged. Otherwise a route row is added with the
    // first preset and a pause of 10. A dialog still open after OK is a failure, and a queued
    // reject closes it so the test can continue.
    const auto saveInEditor = [this](const QString& name) {
        AnswerNextModal([name](QWidget* dialog) {
            auto* editor = dialog->findChild<LivePatrolRoute*>();
            ASSERT_NE(editor, nullptr);
            if (!name.isEmpty()) {
                editor->findChild<QLineEdit*>(QStringLiteral("oName"))->setText(name);
                editor->on_btnAddRoute_clicked();
                TableRowData* row = editor->GetRow(editor->GetRowCount() - 1);
                row->PresetCombo()->setCurrentIndex(0);
                row->PauseEdit()->setText(QStringLiteral("10"));
            }
            editor->on_btnOK_clicked();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the editor stayed open: " << Messages(0).join(QLatin1Char('|')).toStdString();
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            }
        });
    };

    // The listed route, saved again: the list comes back with it current.
    Choose(ui->cbxPatrol, QStringLiteral("2[Gate]"));
    // "2[Gate]" on the dome, whose flag is clear, is device route 3; after saving, the list must
    // come back with the same entry and number selected.
    saveInEditor(QString());
    Click(ui->btnPlan);
    EXPECT_EQ(ui->cbxPatrol->currentText(), QStringLiteral("2[Gate]"));
    EXPECT_EQ(panel->GetSelectedRouteNumber(), 3);

    // A new route: the empty entry asks for one.
    Choose(ui->cbxPatrol, QString());
    // From the empty entry, planning creates a new route. Its list number is not fixed, so only
    // the name is checked, and the device number is taken from the panel.
    saveInEditor(QStringLiteral("Hill"));
    Click(ui->btnPlan);
    const QString saved = ui->cbxPatrol->currentText();
    ASSERT_TRUE(saved.endsWith(QStringLiteral("[Hill]"))) << saved.toStdString();
    const int device = panel->GetSelectedRouteNumber();
    EXPECT_TRUE(RouteStored(m_nDomeDev, device));
    Click(ui->btnStartPatrol);
    EXPECT_EQ(Status(m_nDomeDev).m_nCruiseId, device);
    Click(ui->stopBtn);
    // Confirming the delete removes only the new route; route 3 must still be stored.
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    Click(ui->btnDelPatrol);
    EXPECT_FALSE(RouteStored(m_nDomeDev, device));
    EXPECT_TRUE(RouteStored(m_nDomeDev, 3));
}
