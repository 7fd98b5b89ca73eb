// The linkage editor on the real service: alarm-type menus, loading and saving, questions before a
// change, device events, rights and the mail button.
#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/devices/device_panel.h"
#include "gui/linkage/alarm_config_form.h"
#include "gui/linkage/alarm_config_link_cfg.h"
#include "gui/linkage/alarm_input.h"
#include "gui/settings/sys_config_dlg.h"
#include "linkage_test_env.h"
#include "records/api_data_alarm.h"
#include "records/api_data_user.h"
#include "support/vym_tool_tip.h"
#include "vodrel_sim.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// Alarm-type codes as GetAlarmType reports them and as ChooseType and the service's link calls
// take them; each test compares these against the type the editor settles on.
constexpr int kOnline = 0x10004;
constexpr int kOffline = 0x10005;
constexpr int kMotion = 0x40001;
constexpr int kAlarmInput = 0x40003;
constexpr int kHighTemperature = 0x10001;

// Texts looked for among the messages PopTexts collects; a change in the editor's wording breaks
// every comparison made with these.
const QString kNoPermission = QStringLiteral("You do not have permission.");
const QString kSucceeded = QStringLiteral("Configuration succeeded");
const QString kAskSave =
    QStringLiteral("Settings of the current alarm-triggered action have changed. Save the settings?");

// Looks up a named widget of the editor's form and records a non-fatal failure naming it when it
// is absent, so a renamed widget shows up in the test output; the caller still receives null.
QWidget* Form(AlarmConfigLinkCfg& editor, const char* name)
{
    QWidget* widget = editor.GetFormWidget(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// False both for a disabled widget and for a missing one, the missing case having already been
// reported by Form.
bool Enabled(AlarmConfigLinkCfg& editor, const char* name)
{
    QWidget* widget = Form(editor, name);
    return widget != nullptr && widget->isEnabled();
}

// Relies on the form's widget of this name being a QCheckBox; static_cast does not check the
// class, and a missing widget comes back as null.
QCheckBox* MailBox(AlarmConfigLinkCfg& editor)
{
    return static_cast<QCheckBox*>(Form(editor, "checkSendMail"));
}

QTabWidget* Tabs(AlarmConfigLinkCfg& editor)
{
    return static_cast<QTabWidget*>(Form(editor, "oAlarmTabWgt"));
}

// A configuration of the mail flag and one live-view link.
CAlarmLinkActCfg LiveLink(int camera, int seconds, int mail)
{
    CAlarmLinkActCfg config;
    config.m_nMail = mail;
    CAlarmLinkActBean* link = config.GetLinkAct(camera, 1);
    link->m_nLinkDevId = camera;
    // Seconds the live view stays open; the editor shows this in the combo box of column 4, whose
    // item data reads back as the same number, for example 30.
    link->m_nLiveWnd = seconds;
    return config;
}

// Presses "Yes" on every question shown while it lives and counts them.
class YesToEveryQuestion
{
public:
    // Polls every 10 ms rather than waiting on a signal: a modal question runs its own event loop,
    // and the timer keeps firing inside that loop, which is how activeModalWidget finds the box.
    YesToEveryQuestion()
    {
        QObject::connect(&m_oPoll, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            // Null when no modal widget is open. Equal to m_pLast when this box was already
            // counted, because the click comes on a later event and the box can still be up at the
            // next poll.
            if (box == nullptr || box == m_pLast) {
                return;
            }
            m_pLast = box;
            ++m_nAsked;
            // Answered from a fresh event: the question's own loop is running by then.
            QTimer::singleShot(0, box, [box] {
                // Clicks each button labelled exactly "Yes"; a box without one stays open, yet it
                // has already been counted.
                for (QPushButton* button : box->findChildren<QPushButton*>()) {
                    if (button->text() == QStringLiteral("Yes")) {
                        button->click();
                    }
                }
            });
        });
        // The timer is a member, so it stops when the object goes out of scope, and only questions
        // raised while the object lives are answered.
        m_oPoll.start(10);
    }
    // Number of distinct modal widgets seen, counted when they are found, not when they are
    // answered.
    int Asked() const { return m_nAsked; }

private:
    QTimer m_oPoll;
    // QPointer turns null once the counted box is destroyed, so a destroyed box is never compared
    // as if it were still open.
    QPointer<QWidget> m_pLast;
    int m_nAsked = 0;
};

}  // namespace

// Adds two thin wrappers over the service's link calls to the shared linkage fixture, which
// supplies the devices and helpers used below.
class LinkCfgTest : public LinkageDevicesTest
{
protected:
    // Empty third argument, as in every read and write in these tests; a failed read is a
    // non-fatal failure that returns the default-built configuration.
    CAlarmLinkActCfg Stored(int source, int type) const
    {
        CAlarmLinkActCfg config;
        EXPECT_EQ(Service()->AlarmGetLink(source, type, "", config), 0);
        return config;
    }
    // ASSERT inside a void helper ends only this helper on failure, not the calling test, so the
    // caller goes on with nothing stored.
    void Store(int source, int type, CAlarmLinkActCfg config) const
    {
        ASSERT_EQ(Service()->AlarmSetLink(source, type, "", config), 0);
    }
};

TEST_F(LinkCfgTest, CamerasAndDevicesGetTheirAlarmTypeMenus)
{
    // The service keeps no device of types 16, 32 or 33 that the stand-in serves: their menus are
    // the value type's (test_linkage_values).
    const QStringList full = {"Online/Offline>Device Online",
                              "Online/Offline>Device Offline",
                              "Event>Motion Detection",
                              "Event>Motion Detection Cleared",
                              "Event>Tampering Detection",
                              "Event>Tampering Detection Cleared",
                              "Event>Alarm Input",
                              "Event>Alarm Input Cleared",
                              "Event>Manual Alarm",
                              "Event>Audio Detection",
                              "Event>Audio Detection Cleared"};
    // The Gate camera's menu: the full list without Device Online and the two audio entries.
    QStringList reduced = full;
    reduced.removeAll(QStringLiteral("Online/Offline>Device Online"));
    reduced.removeAll(QStringLiteral("Event>Audio Detection"));
    reduced.removeAll(QStringLiteral("Event>Audio Detection Cleared"));
    // Each camera case gives a label for failure output, the device, the menu entries in order,
    // the default type and the caption of the type button.
    const struct {
        const char* what;
        int device;
        QStringList entries;
        int type;
        const char* text;
    } cameras[] = {
        {"112", m_nLobby, full, kOnline, "Device Online"},
        {"49", m_nGate, reduced, kOffline, "Device Offline"},
    };
    // A fresh editor per case, so no menu or type carries over. In every case the default type is
    // the first menu entry: Device Online for the full list, Device Offline for the reduced one.
    for (const auto& c : cameras) {
        AlarmConfigLinkCfg editor;
        editor.OnSelCamera(CameraId(m_nGroup, c.device));
        // Compared as ordered lists, so the order of the entries in the menu matters.
        EXPECT_EQ(MenuEntries(editor.GetTypeMenu()), c.entries) << c.what;
        EXPECT_EQ(editor.GetAlarmType(), c.type) << c.what;
        EXPECT_EQ(static_cast<QPushButton*>(Form(editor, "oAlarmTypeBtn"))->text(), QString::fromLatin1(c.text));
        // The source id is the device part, not the combined camera id passed to OnSelCamera.
        EXPECT_FALSE(editor.IsDeviceSource());
        EXPECT_EQ(editor.GetSourceId(), c.device);
    }

    const struct {
        const char* what;
        int device;
        QStringList entries;
        int type;
    } devices[] = {
        {"0",
         m_nCam,
         {"High Temperature", "Low Temperature", "Temperature Alarm Cleared", "Device Online", "Device Offline"},
         kHighTemperature},
        {"48 with inputs",
         m_nRecorder,
         {"Device Online", "Device Offline", "Alarm Input", "Alarm Input Cleared"},
         kOnline},
        {"48 without", m_nRecorder2, {"Device Online", "Device Offline"}, kOnline},
    };
    // Same checks through OnSelDevice; the default is again the first entry, High Temperature for
    // m_nCam and Device Online for both recorders.
    for (const auto& c : devices) {
        AlarmConfigLinkCfg editor;
        editor.OnSelDevice(c.device);
        EXPECT_EQ(MenuEntries(editor.GetTypeMenu()), c.entries) << c.what;
        EXPECT_EQ(editor.GetAlarmType(), c.type) << c.what;
        EXPECT_TRUE(editor.IsDeviceSource());
    }
}

TEST_F(LinkCfgTest, AnUnsupportedDeviceTypeStaysRefusedTheSecondTime)
{
    // Two devices of a type the editor does not serve, selected one after another, so the second
    // refusal comes after an earlier refusal has already cleared the source.
    CDeviceBean first = SimDevice("ODD1", "127.0.30.12", 64);
    ASSERT_EQ(Service()->DevAddElement(first, -1), 0);
    CDeviceBean second = SimDevice("ODD2", "127.0.30.13", 64);
    ASSERT_EQ(Service()->DevAddElement(second, -1), 0);

    AlarmConfigLinkCfg editor;
    editor.OnSelDevice(m_nCam);
    ASSERT_EQ(editor.GetAlarmType(), kHighTemperature);
    // The menu object is kept so the loop can show that a refused device leaves both the previous
    // menu and its entries in place.
    QMenu* before = editor.GetTypeMenu();
    const QStringList entries = MenuEntries(before);
    for (int id : {first.m_nDevId, second.m_nDevId}) {
        editor.OnSelDevice(id);
        // -1 marks the lack of a source; the table is emptied and editing is disabled while the
        // menu stays the one built for m_nCam.
        EXPECT_EQ(editor.GetSourceId(), -1) << id;
        EXPECT_EQ(editor.GetTable()->rowCount(), 0);
        EXPECT_FALSE(Enabled(editor, "oSaveBtn")) << id;
        EXPECT_FALSE(Enabled(editor, "checkSendMail")) << id;
        EXPECT_EQ(editor.GetTypeMenu(), before) << id;
        EXPECT_EQ(MenuEntries(editor.GetTypeMenu()), entries) << id;
    }
    // A second device of a served type keeps the menu and type and loads for the new device.
    ChooseType(editor, kOnline);
    // kOnline was chosen while the refused device was shown. The later kOffline choice on
    // m_nRecorder does not carry over to m_nRecorder2, whose type comes back as Device Online.
    editor.OnSelDevice(m_nRecorder);
    ChooseType(editor, kOffline);
    editor.OnSelDevice(m_nRecorder2);
    EXPECT_EQ(editor.GetAlarmType(), kOnline) << "a recorder always falls back to Device Online";
    EXPECT_TRUE(Enabled(editor, "oSaveBtn"));
}

TEST_F(LinkCfgTest, OnlineSourcesLoadAndSaveAndOfflineOnesStayDisabledWithoutMessage)
{
    // Stored before the editor exists, so the load that follows choosing kOffline has to fetch it
    // from the service.
    Store(m_nLobby, kOffline, LiveLink(m_nGate, 30, 1));
    AlarmConfigLinkCfg editor;
    editor.OnSelCamera(CameraId(m_nGroup, m_nLobby));
    ChooseType(editor, kOffline);
    EXPECT_TRUE(Enabled(editor, "oSaveBtn"));
    EXPECT_TRUE(MailBox(editor)->isChecked());
    ASSERT_EQ(editor.GetTable()->rowCount(), 1);
    CDeviceBean gate;
    ASSERT_EQ(Service()->DevGetElement(m_nGate, gate), 0);
    // Column 1 shows the linked device's name as the service holds it.
    EXPECT_EQ(editor.GetTable()->item(0, 1)->text(), QString::fromStdString(gate.m_strName));
    EXPECT_EQ(static_cast<QComboBox*>(editor.GetTable()->cellWidget(0, 4))->currentData().toInt(), 30);
    // For this type the editor starts on tab 1 and disables tab 0, the tab that Motion Detection
    // turns on below.
    EXPECT_EQ(Tabs(editor)->currentIndex(), 1);
    EXPECT_FALSE(Tabs(editor)->isTabEnabled(0));

    // Saved: reads back through the service.
    MailBox(editor)->setChecked(false);
    // A real mouse click, so the save runs through the button's clicked signal.
    QTest::mouseClick(static_cast<QPushButton*>(Form(editor, "oSaveBtn")), Qt::LeftButton);
    EXPECT_EQ(PopTexts().last(), kSucceeded);
    // The same kind value this suite expects after each success; refusals and errors report 0.
    EXPECT_EQ(LastKind(), 1);
    // Both the service and the editor's stored copy must now hold the unchecked mail flag.
    EXPECT_EQ(Stored(m_nLobby, kOffline), LiveLink(m_nGate, 30, 0));
    EXPECT_EQ(editor.GetStored(), LiveLink(m_nGate, 30, 0));

    // Motion detection enables and shows the parameters tab.
    ChooseType(editor, kMotion);
    EXPECT_TRUE(Tabs(editor)->isTabEnabled(0));
    EXPECT_EQ(Tabs(editor)->currentIndex(), 0);
    // isHidden reads the widget's own hidden flag, so the check holds even though the editor
    // window is never shown.
    EXPECT_FALSE(Form(editor, "oConfigurationWidget")->isHidden());

    // A device that never came online: empty, disabled, no message.
    CDeviceBean off = SimDevice("OFF", "127.0.30.3", 0);
    ASSERT_EQ(Service()->DevAddElement(off, -1), 0);
    // The message count is taken before the selection, so the last check shows that selecting the
    // offline device posts nothing.
    const int messages = PopTexts().size();
    // A second editor, so the first one's loaded state plays no part.
    AlarmConfigLinkCfg devices;
    devices.OnSelDevice(off.m_nDevId);
    EXPECT_EQ(devices.GetSourceId(), off.m_nDevId);
    EXPECT_FALSE(Enabled(devices, "oSaveBtn"));
    EXPECT_FALSE(Enabled(devices, "tableWidget"));
    EXPECT_EQ(devices.GetTable()->rowCount(), 0);
    EXPECT_EQ(PopTexts().size(), messages);
}

TEST_F(LinkCfgTest, ARowWithoutActionIsReportedAndNothingIsStored)
{
    AlarmConfigLinkCfg editor;
    // Selected once, then again after the store, so the second selection loads the stored row.
    editor.OnSelDevice(m_nRecorder);
    Store(m_nRecorder, kOnline, LiveLink(m_nLobby, 10, 0));
    editor.OnSelDevice(m_nRecorder);
    ASSERT_EQ(editor.GetTable()->rowCount(), 1);
    QTableWidget* table = editor.GetTable();
    // The row count is raised before AddLinkRow, which fills a row that already exists; row 1 gets
    // Gate as its device and no action.
    table->setRowCount(2);
    editor.AddLinkRow(1, m_nGate);
    MailBox(editor)->setChecked(true);
    QTest::mouseClick(static_cast<QPushButton*>(Form(editor, "oSaveBtn")), Qt::LeftButton);
    // Rows are counted from 1 in the message, so table row index 1 is reported as "row 2".
    EXPECT_EQ(PopTexts().last(), QStringLiteral("Please select the alarm-triggered action in row 2."));
    EXPECT_EQ(LastKind(), 0);
    // The whole save is refused: neither the valid first row nor the mail tick reaches the
    // service.
    EXPECT_EQ(Stored(m_nRecorder, kOnline), LiveLink(m_nLobby, 10, 0));
}

TEST_F(LinkCfgTest, NamesInTheTableShowAsTypedInTheirToolTips)
{
    // Names holding "&" and tag-like text, which would read differently if a tool tip took them as
    // markup.
    const std::string gateName = "R&D <b>Gate</b>";
    for (const auto& renamed :
         {std::make_pair(m_nGate, gateName), std::make_pair(m_nRecorder, std::string("<i>NVR</i>"))}) {
        CDeviceBean device;
        ASSERT_EQ(Service()->DevGetElement(renamed.first, device), 0);
        device.m_strName = renamed.second;
        ASSERT_EQ(Service()->DevModifyElement(device), 0);
    }
    AlarmConfigLinkCfg editor;
    QTableWidget* table = editor.GetTable();
    table->setRowCount(1);
    // Gate records on the renamed recorder (see the storage-cell test), so both tool tips carry a
    // renamed name.
    editor.AddLinkRow(0, m_nGate);
    ASSERT_NE(table->item(0, AlarmConfigLinkCfg::kColCamera), nullptr);
    EXPECT_EQ(ShownToolTip(table->item(0, AlarmConfigLinkCfg::kColCamera)->toolTip()),
              QString::fromStdString(gateName));
    const QTableWidgetItem* storage = table->item(0, AlarmConfigLinkCfg::kColStorage);
    ASSERT_NE(storage, nullptr);
    // The storage tool tip must show exactly the cell's text.
    EXPECT_EQ(ShownToolTip(storage->toolTip()), storage->text());
}

TEST_F(LinkCfgTest, ChangingTheTypeAsksAboutEditsAndAnEmptyNewRowIsNoChange)
{
    AlarmConfigLinkCfg editor;
    editor.OnSelDevice(m_nRecorder);
    ASSERT_EQ(editor.GetAlarmType(), kOnline);

    // A new row without any action is no change: no question.
    editor.GetTable()->setRowCount(1);
    // Only the row's device is set and no action is chosen, so the editor counts the table as
    // unchanged and switches type without asking.
    editor.AddLinkRow(0, m_nGate);
    ChooseType(editor, kOffline);
    EXPECT_EQ(editor.GetAlarmType(), kOffline);

    // Yes saves under the type being left.
    MailBox(editor)->setChecked(true);
    // Filled only when the question shows the expected text, so a reworded question fails the
    // check that follows.
    QString asked;
    // Set up before the call that opens the question, because that call does not return until the
    // question is answered.
    AnswerNextModal([&](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() == kAskSave) {
                asked = label->text();
            }
        }
        Click(box, QStringLiteral("Yes"));
    });
    ChooseType(editor, kOnline);
    EXPECT_EQ(asked, kAskSave);
    // Saved under kOffline, the type being left, not under the type just chosen.
    EXPECT_EQ(Stored(m_nRecorder, kOffline).m_nMail, 1);
    EXPECT_EQ(editor.GetAlarmType(), kOnline);
    // The box now shows kOnline's configuration, for which nothing was stored.
    EXPECT_FALSE(MailBox(editor)->isChecked());

    // No restores the stored configuration and stores nothing.
    MailBox(editor)->setChecked(true);
    AnswerNextModal([&](QWidget* box) { Click(box, QStringLiteral("No")); });
    // Changing the device asks the same question as changing the type.
    editor.OnSelDevice(m_nRecorder2);
    // "No" stored nothing: kOnline on m_nRecorder still has mail 0, and the editor has still moved
    // on to the new device.
    EXPECT_EQ(Stored(m_nRecorder, kOnline).m_nMail, 0);
    EXPECT_EQ(editor.GetSourceId(), m_nRecorder2);
    EXPECT_FALSE(MailBox(editor)->isChecked());
}

TEST_F(LinkCfgTest, AStateEventReloadsAnUnchangedTableAndKeepsAChangedOne)
{
    AlarmConfigLinkCfg editor;
    editor.OnSelDevice(m_nRecorder);
    // Stored meanwhile by someone else: the event of the source reloads it.
    Store(m_nRecorder, kOnline, LiveLink(m_nGate, 60, 0));
    // An event naming another device is ignored: the table stays empty although a row is now
    // stored for the shown source.
    SendEvent(editor, 0, m_nRecorder2);
    EXPECT_EQ(editor.GetTable()->rowCount(), 0) << "another device's event";
    SendEvent(editor, 0, m_nRecorder);
    // The event for the shown device reloads the unchanged table and picks up the row stored
    // behind the editor's back.
    EXPECT_EQ(editor.GetTable()->rowCount(), 1);
    EXPECT_EQ(editor.GetStored(), LiveLink(m_nGate, 60, 0));

    // An edit in progress survives a state flap.
    MailBox(editor)->setChecked(true);
    // A newer stored value that the following events must not load while the mail tick is unsaved.
    Store(m_nRecorder, kOnline, LiveLink(m_nGate, 300, 0));
    SendEvent(editor, 0, m_nRecorder);
    // Two events in a row for the source, each leaving the edit alone; the editor's stored copy
    // still holds the 60-second link.
    SendEvent(editor, 20, m_nRecorder);
    EXPECT_TRUE(MailBox(editor)->isChecked());
    EXPECT_TRUE(Enabled(editor, "oSaveBtn"));
    EXPECT_EQ(editor.GetStored(), LiveLink(m_nGate, 60, 0));
    // The next change of type asks as usual.
    AnswerNextModal([&](QWidget* box) { Click(box, QStringLiteral("No")); });
    ChooseType(editor, kOffline);
    // "No" discards the edit, and the type change goes ahead.
    EXPECT_EQ(editor.GetAlarmType(), kOffline);

    // A device going offline disables the editor; coming back reloads it.
    ChooseType(editor, kOnline);
    // The simulation moves on only through VSIM_Advance, so each poll advances it by 40 and
    // handles queued events until Save is disabled or the wait runs out.
    ASSERT_EQ(VSIM_SetDeviceOnline("nvr", 0), 1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            VSIM_Advance(40);
            QCoreApplication::processEvents();
            return !Enabled(editor, "oSaveBtn");
        },
        15000));
    EXPECT_EQ(editor.GetTable()->rowCount(), 0);
    // Coming back gets a larger wait budget; the reload brings back the single stored row, the
    // 300-second link to Gate.
    ASSERT_EQ(VSIM_SetDeviceOnline("nvr", 1), 1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            VSIM_Advance(40);
            QCoreApplication::processEvents();
            return Enabled(editor, "oSaveBtn");
        },
        30000));
    EXPECT_EQ(editor.GetTable()->rowCount(), 1);
}

TEST_F(LinkCfgTest, RightsDecideWhatIsListedEditableAndSaved)
{
    // A second group holding the camera again: the grant names one camera of one group.
    CGroupBean second;
    second.m_nDevId = -1;
    second.m_strName = "Second";
    ASSERT_EQ(Service()->GroupAddElement(second), 0);
    // The grant is a combined id of group and camera, so the same camera reached through the
    // second group has a different id and is not covered.
    const unsigned long long granted = CameraId(m_nGroup, m_nLobby);
    // The two users differ only in the second argument; the cases expect opposite results for the
    // granted camera and for Gate.
    ASSERT_EQ(AddUserWithCameras("op", 2, {granted}), 0);
    ASSERT_EQ(AddUserWithCameras("adm", 1, {granted}), 0);

    const struct {
        const char* user;
        unsigned long long camera;
        int device;  // -1: the camera tab
        bool editable;
    } cases[] = {
        {"op", granted, -1, true},
        {"op", CameraId(second.m_nGroupId, m_nLobby), -1, false},
        {"op", CameraId(m_nGroup, m_nGate), -1, false},
        {"adm", granted, -1, false},
        {"adm", CameraId(m_nGroup, m_nGate), -1, true},
        {"op", 0, m_nRecorder, false},
    };
    // Each case logs in afresh and builds its own editor, so the rights of that case's user apply.
    for (const auto& c : cases) {
        ASSERT_EQ(LoginAs(c.user, kPassword), 0);
        const int before = PopTexts().size();
        AlarmConfigLinkCfg editor;
        if (c.device == -1) {
            editor.OnSelCamera(c.camera);
        } else {
            editor.OnSelDevice(c.device);
        }
        const std::string what = std::string(c.user) + " " + std::to_string(c.camera) + " " + std::to_string(c.device);
        EXPECT_EQ(Enabled(editor, "oSaveBtn"), c.editable) << what;
        EXPECT_EQ(Enabled(editor, "tableWidget"), c.editable) << what;
        EXPECT_EQ(Enabled(editor, "checkSendMail"), c.editable) << what;
        EXPECT_EQ(Enabled(editor, "oAddBtn"), c.editable) << what;
        // The type button is enabled in every case, with or without rights.
        EXPECT_TRUE(Enabled(editor, "oAlarmTypeBtn")) << what;
        // Only messages posted since this case began count; the permission message appears exactly
        // when editing is refused.
        EXPECT_EQ(PopTexts().mid(before).contains(kNoPermission), !c.editable) << what;
        if (c.editable) {
            MailBox(editor)->setChecked(true);
            QTest::mouseClick(static_cast<QPushButton*>(Form(editor, "oSaveBtn")), Qt::LeftButton);
            EXPECT_EQ(PopTexts().last(), kSucceeded) << what;
            // Read back under the editor's own source and type, whichever the case selected.
            EXPECT_EQ(Stored(editor.GetSourceId(), editor.GetAlarmType()).m_nMail, 1) << what;
        }
    }
}

TEST_F(LinkCfgTest, TheMailButtonOpensTheSettingsOnTheMailPage)
{
    AlarmConfigLinkCfg editor;
    editor.OnSelCamera(CameraId(m_nGroup, m_nLobby));
    int page = -1;
    // The settings dialog opens modally with the editor as its parent; -2 marks a dialog of
    // another class, so that case fails apart from "not opened" (-1).
    AnswerNextModal([&](QWidget* dialog) {
        auto* settings = qobject_cast<SysConfigDlg*>(dialog);
        page = settings != nullptr ? settings->GetPage() : -2;
        EXPECT_EQ(dialog->parentWidget(), &editor);
        Click(dialog, QStringLiteral("Cancel"));
    });
    QTest::mouseClick(static_cast<QPushButton*>(Form(editor, "btnMail")), Qt::LeftButton);
    EXPECT_EQ(page, 9);
}

TEST_F(LinkCfgTest, TheAlarmInputPanelStaysHiddenAndCopyStaysOut)
{
    AlarmConfigLinkCfg editor;
    editor.OnSelDevice(m_nRecorder);
    ChooseType(editor, kAlarmInput);
    EXPECT_EQ(editor.GetAlarmType(), kAlarmInput);
    // Hidden even for the alarm-input type, while the configuration area shows as it does for
    // Motion Detection.
    EXPECT_TRUE(editor.GetAlarmInput()->isHidden());
    EXPECT_FALSE(Form(editor, "oConfigurationWidget")->isHidden());
    EXPECT_TRUE(Form(editor, "btnCopy")->isHidden());
    EXPECT_TRUE(Form(editor, "oSwitchInCombo")->isHidden());
    // The service answers every alarm-input read with "not supported".
    EXPECT_NE(editor.GetAlarmInput()->LoadInputs(m_nRecorder), 0);
    EXPECT_NE(editor.GetAlarmInput()->LoadInputs(m_nLobby), 0);
    // Saving the linkage with the hidden panel leaves the inputs alone.
    MailBox(editor)->setChecked(true);
    QTest::mouseClick(static_cast<QPushButton*>(Form(editor, "oSaveBtn")), Qt::LeftButton);
    // The save succeeds although the hidden panel could load no inputs.
    EXPECT_EQ(PopTexts().last(), kSucceeded);
}

TEST_F(LinkCfgTest, AFailedSaveKeepsTheSourceAndItsEditsAndStoresNothingUnderAnother)
{
    // The whole form with both editors and their trees, so a change of source comes through a tree
    // the way a user makes it.
    AlarmConfigForm page;
    page.ResetForUser();
    GroupPanel* cameras = page.GetGroupPanel();
    DevicePanel* devices = page.GetDevicePanel();
    // The value held by the tree's current node, or an invalid QVariant when no node is current.
    const auto treeValue = [](TreeViewEx* tree) {
        const TreeNode* node = tree->GetCurrentNode();
        return node == nullptr ? QVariant() : node->GetBean().m_oValue;
    };
    // Device nodes are compared as unsigned long long values, the same type that SelectByValue is
    // given.
    const auto deviceValue = [](int id) { return QVariant(static_cast<unsigned long long>(id)); };
    const struct {
        const char* what;
        AlarmConfigLinkCfg* editor;
        int source;
        int other;
        std::function<void(int id)> choose;  // a click on the source's row of the tree
        std::function<QVariant(int id)> value;
        TreeViewEx* tree;
    } cases[] = {
        {"camera", page.GetCameraEditor(), m_nLobby, m_nGate,
         [&](int id) {
             // The tree's selection is set and the signal emitted, so the tree and the editor
             // agree before either is checked.
             cameras->SelectCamera(CameraId(m_nGroup, id));
             Q_EMIT cameras->sel_camera(CameraId(m_nGroup, id));
         },
         [&](int id) { return QVariant(CameraId(m_nGroup, id)); }, cameras->GetTreeView()},
        {"device", page.GetDeviceEditor(), m_nRecorder, m_nRecorder2,
         [&](int id) {
             static_cast<TreeModel*>(devices->GetTreeView()->model())->SelectByValue(deviceValue(id));
             Q_EMIT devices->sel_device(id);
         },
         deviceValue, devices->GetTreeView()},
    };
    for (const auto& c : cases) {
        AlarmConfigLinkCfg& editor = *c.editor;
        c.choose(c.source);
        ASSERT_EQ(editor.GetSourceId(), c.source) << c.what;
        const int type = editor.GetAlarmType();
        MailBox(editor)->setChecked(true);
        // The database refuses the source's mail link.
        ASSERT_EQ(Sql("CREATE TRIGGER refuse_mail BEFORE INSERT ON tbl_linkmail WHEN NEW.fl_dev_id = " +
                      std::to_string(c.source) + " BEGIN SELECT RAISE(ABORT, 'busy'); END;"),
                  0);

        // Save: reported, nothing stored, the edit kept.
        ClearMessages();
        QTest::mouseClick(static_cast<QPushButton*>(Form(editor, "oSaveBtn")), Qt::LeftButton);
        // On failure: no success text, kind 0, mail still 0 in the service, and the tick kept for
        // another try.
        EXPECT_FALSE(PopTexts().contains(kSucceeded)) << c.what;
        EXPECT_EQ(LastKind(), 0) << c.what;
        EXPECT_EQ(Stored(c.source, type).m_nMail, 0) << c.what;
        EXPECT_TRUE(MailBox(editor)->isChecked()) << c.what;

        // Another source with "Yes": asked once, the change is cancelled, the tree back on the source.
        {
            // Answers "Yes" to the question about unsaved edits; the save it starts fails again,
            // and the editor stays on the source.
            YesToEveryQuestion yes;
            c.choose(c.other);
            // Checked while the answerer lives; it stops at the end of the block, so later steps
            // get no automatic answers.
            EXPECT_EQ(yes.Asked(), 1) << c.what;
        }
        EXPECT_EQ(editor.GetSourceId(), c.source) << c.what;
        EXPECT_EQ(editor.GetAlarmType(), type) << c.what;
        // The tree's current node is back on the source, so the tree and the editor show the same
        // thing.
        EXPECT_EQ(treeValue(c.tree), c.value(c.source)) << c.what;
        EXPECT_TRUE(MailBox(editor)->isChecked()) << c.what;
        EXPECT_FALSE(PopTexts().contains(kSucceeded)) << c.what;
        // Neither the source nor the other device got a mail link under this type.
        for (const int source : {c.source, c.other}) {
            EXPECT_EQ(Stored(source, type).m_nMail, 0) << c.what << " " << source;
        }

        // The database takes it again: Save stores it under its own source.
        ASSERT_EQ(Sql("DROP TRIGGER refuse_mail;"), 0);
        QTest::mouseClick(static_cast<QPushButton*>(Form(editor, "oSaveBtn")), Qt::LeftButton);
        EXPECT_EQ(PopTexts().last(), kSucceeded) << c.what;
        EXPECT_EQ(Stored(c.source, type).m_nMail, 1) << c.what;
    }
}
