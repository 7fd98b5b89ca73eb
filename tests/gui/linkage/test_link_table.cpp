// The linked-action table, the preset and output choosers, the alarm source chooser and the copy dialog,
// on the real service and the stand-in's devices.
#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/sub_tab_widget.h"
#include "gui/devices/device_panel.h"
#include "gui/linkage/add_alarm_source_dlg.h"
#include "gui/linkage/alarm_config_link_cfg.h"
#include "gui/linkage/copy_alarm_cfg_dlg.h"
#include "gui/linkage/preset_combo_box.h"
#include "gui/linkage/switch_combo_box.h"
#include "linkage_test_env.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The two alarm-type codes these tests need, in the form the editor and the service use.
constexpr int kOnline = 0x10004;
constexpr int kOffline = 0x10005;

// Texts of all items in order; a null box gives an empty list, so a failed cast shows as a
// mismatch rather than a crash.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; box != nullptr && i < box->count(); ++i) {
        items << box->itemText(i);
    }
    return items;
}

// The device name as the service stores it; a failed read is a non-fatal failure and gives an
// empty name.
QString Name(CServiceManager* service, int device)
{
    CDeviceBean record;
    EXPECT_EQ(service->DevGetElement(device, record), 0) << device;
    return QString::fromStdString(record.m_strName);
}

// Sorting makes the comparisons independent of the order in which panels and dialogs return ids.
QList<int> Sorted(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Keeps the low 32 bits of each id, the device part of a combined camera id (CameraId(m_nGroup, d)
// gives back d), then sorts. Plain device ids pass through unchanged.
template <class List>
QList<int> Devices(const List& ids)
{
    QList<int> devices;
    for (unsigned long long id : ids) {
        devices << static_cast<int>(id & 0xFFFFFFFFULL);
    }
    std::sort(devices.begin(), devices.end());
    return devices;
}

}  // namespace

class LinkTableTest : public LinkageDevicesTest
{
protected:
    // The configuration the table tests load: a live view the list lacks, a preset with its name,
    // a name holding "[", a recorder row with a recording flag and an output.
    CAlarmLinkActCfg Sample() const
    {
        CAlarmLinkActCfg config;
        config.m_nMail = 1;
        // Entries are keyed by device id, and each one also records that id as its linked device.
        CAlarmLinkActBean* lobby = config.GetLinkAct(m_nLobby, 1);
        lobby->m_nLinkDevId = m_nLobby;
        lobby->m_nLiveWnd = 45;
        lobby->m_nPresetId = 5;
        lobby->m_strPresetName = "Gate";
        CAlarmLinkActBean* yard = config.GetLinkAct(m_nYard, 1);
        yard->m_nLinkDevId = m_nYard;
        yard->m_nPresetId = 7;
        // A bracket inside the name, which the "number[name]" item text must keep whole.
        yard->m_strPresetName = "Hall [B]";
        CAlarmLinkActBean* recorder = config.GetLinkAct(m_nRecorder, 1);
        recorder->m_nLinkDevId = m_nRecorder;
        recorder->m_nAlarmOutId = 2;
        recorder->m_strAlarmOutName = "Horn [2]";
        CAlarmLinkActBean* second = config.GetLinkAct(m_nRecorder2, 1);
        second->m_nLinkDevId = m_nRecorder2;
        // m_nRecorder2 is also the source in the tests that store this sample, so this row links
        // the source to itself.
        second->m_nRecord = 1;
        second->m_nAlarmOutId = 1;
        second->m_strAlarmOutName = "Siren";
        return config;
    }
    // Finds the row whose column 1 holds the device id as user data; when none does, it records a
    // failure and returns -1.
    int Row(AlarmConfigLinkCfg& editor, int camera) const
    {
        for (int row = 0; row < editor.GetTable()->rowCount(); ++row) {
            if (editor.GetTable()->item(row, 1)->data(Qt::UserRole).toInt() == camera) {
                return row;
            }
        }
        ADD_FAILURE() << "no row of " << camera;
        return -1;
    }
};

TEST_F(LinkTableTest, AStoredConfigurationShowsAsRowsAndReadsBackUnchanged)
{
    CAlarmLinkActCfg stored = Sample();
    ASSERT_EQ(Service()->AlarmSetLink(m_nRecorder2, kOnline, "", stored), 0);
    AlarmConfigLinkCfg editor;
    editor.OnSelDevice(m_nRecorder2);
    ASSERT_EQ(editor.GetStored(), Sample());
    QTableWidget* table = editor.GetTable();
    // One row per linked device, four in all.
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("√"));
    EXPECT_EQ(table->horizontalHeaderItem(6)->text(), QStringLiteral("Alarm Output"));

    const int lobby = Row(editor, m_nLobby);
    auto* live = qobject_cast<QComboBox*>(table->cellWidget(lobby, 4));
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->currentText(), QStringLiteral("45 Second(s)"));
    auto* preset = qobject_cast<PresetComboBox*>(table->cellWidget(lobby, 5));
    ASSERT_NE(preset, nullptr);
    // Before its popup opens, the preset box holds only the stored preset as "id[name]"; the full
    // list comes with showPopup in the chooser test.
    EXPECT_EQ(Items(preset), QStringList({"5[Gate]"}));
    EXPECT_FALSE(qobject_cast<SwitchComboBox*>(table->cellWidget(lobby, 6))->isEnabled()) << "a camera without outputs";
    auto* output = qobject_cast<SwitchComboBox*>(table->cellWidget(Row(editor, m_nRecorder), 6));
    ASSERT_NE(output, nullptr);
    // The outer brackets wrap a name that has its own: "2", then "[", then "Horn [2]", then "]".
    EXPECT_EQ(output->currentText(), QStringLiteral("2[Horn [2]]"));
    EXPECT_TRUE(output->isEnabled());

    const int yard = Row(editor, m_nYard);
    EXPECT_EQ(qobject_cast<QComboBox*>(table->cellWidget(yard, 5))->currentText(), QStringLiteral("7[Hall [B]]"));

    const int recorder = Row(editor, m_nRecorder2);
    // A recorder row gets no widget in the preset column, so the cell is null.
    EXPECT_EQ(table->cellWidget(recorder, 5), nullptr) << "a recorder row has no preset box";
    auto* recorderLive = qobject_cast<QComboBox*>(table->cellWidget(recorder, 4));
    EXPECT_FALSE(recorderLive->isEnabled());
    // Disabled and holding a single blank item, so a recorder row offers no live-view choice.
    EXPECT_EQ(Items(recorderLive), QStringList({" "}));
    auto* record = qobject_cast<QCheckBox*>(table->cellWidget(recorder, 3));
    EXPECT_TRUE(record->isChecked());
    // The record flag shows ticked from the stored 1 but cannot be edited here.
    EXPECT_FALSE(record->isEnabled());
    EXPECT_FALSE(qobject_cast<QComboBox*>(table->cellWidget(recorder, 6))->isEnabled()) << "no outputs";

    // Read back exactly as stored: no question when the type changes.
    CAlarmLinkActCfg collected;
    // Collected back from the widgets, the table equals the sample, so nothing counts as changed.
    ASSERT_TRUE(editor.CollectLinkCfg(collected, true));
    EXPECT_EQ(collected, Sample());
    // Triggered directly with no answerer set up, so the type change has to happen without a
    // question.
    editor.OnActionTriggered(editor.ActionOfType(kOffline));
    EXPECT_EQ(editor.GetAlarmType(), kOffline);
}

TEST_F(LinkTableTest, StorageCellsNameWhereACameraRecords)
{
    AlarmConfigLinkCfg editor;
    editor.OnSelDevice(m_nRecorder2);
    QTableWidget* table = editor.GetTable();
    const int cameras[] = {m_nGate, m_nLobby, m_nCam, m_nRecorder2};
    table->setRowCount(4);
    for (int row = 0; row < 4; ++row) {
        editor.AddLinkRow(row, cameras[row]);
    }
    // A recorder's channel records on its recorder (type 48: its name), a camera's channel on its
    // camera device (name and capacity); a device without storage offers "Add", a recorder nothing.
    EXPECT_EQ(table->item(0, 2)->text(), Name(Service(), m_nRecorder));
    // A camera's own storage shows as its name and capacity, 0 GB for m_nCam.
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("%1, Capacity: 0 GB").arg(Name(Service(), m_nCam)));
    EXPECT_EQ(table->item(2, 2)->text(), QStringLiteral("Add"));
    EXPECT_EQ(table->item(3, 2)->text(), QString());
    EXPECT_EQ(table->item(0, 2)->foreground().color(), QColor(0, 0, 0));
    // Filling the storage cells posts no message, even for the device without storage.
    EXPECT_TRUE(PopTexts().isEmpty());
}

TEST_F(LinkTableTest, TickedRowsGoAndTheHeaderTicksAll)
{
    AlarmConfigLinkCfg editor;
    editor.OnSelDevice(m_nRecorder2);
    QTableWidget* table = editor.GetTable();
    // An empty table counts as all checked.
    EXPECT_TRUE(editor.IsAllChecked());
    editor.checkAll(0);  // an empty table: nothing happens
    const int cameras[] = {m_nGate, m_nYard, m_nLobby, m_nCam};
    table->setRowCount(4);
    for (int row = 0; row < 4; ++row) {
        editor.AddLinkRow(row, cameras[row]);
    }
    const auto mark = [&](int row) { return qobject_cast<QCheckBox*>(table->cellWidget(row, 0)); };
    mark(0)->setChecked(true);
    // Header clicks are emitted directly; clicking column 0 with one row ticked ticks every row.
    Q_EMIT table->horizontalHeader()->sectionClicked(0);
    EXPECT_TRUE(editor.IsAllChecked());
    Q_EMIT table->horizontalHeader()->sectionClicked(3);
    EXPECT_TRUE(editor.IsAllChecked()) << "only the first column counts";
    // A second click on column 0 with all rows ticked clears every row.
    Q_EMIT table->horizontalHeader()->sectionClicked(0);
    for (int row = 0; row < 4; ++row) {
        EXPECT_FALSE(mark(row)->isChecked()) << row;
    }

    mark(0)->setChecked(true);
    mark(2)->setChecked(true);
    // Deletes the ticked rows 0 and 2 (Gate and Lobby); the remaining rows close up in their
    // order.
    QTest::mouseClick(qobject_cast<QPushButton*>(editor.GetFormWidget(QStringLiteral("oDeleteBtn"))), Qt::LeftButton);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->data(Qt::UserRole).toInt(), m_nYard);
    EXPECT_EQ(table->item(1, 1)->data(Qt::UserRole).toInt(), m_nCam);
}

TEST_F(LinkTableTest, ChoosersListTheDeviceAnewAndKeepTheChoice)
{
    CAlarmLinkActCfg config = Sample();
    // Output 9, named "Gone", replaces the sample's output on m_nRecorder's row, and the device
    // does not list it.
    config.GetLinkAct(m_nRecorder, 0)->m_nAlarmOutId = 9;
    config.GetLinkAct(m_nRecorder, 0)->m_strAlarmOutName = "Gone";
    ASSERT_EQ(Service()->AlarmSetLink(m_nRecorder2, kOnline, "", config), 0);
    AlarmConfigLinkCfg editor;
    editor.OnSelDevice(m_nRecorder2);
    // Shown so the popups can open on a visible widget.
    editor.show();
    QTableWidget* table = editor.GetTable();
    const int lobby = Row(editor, m_nLobby);

    auto* preset = qobject_cast<PresetComboBox*>(table->cellWidget(lobby, 5));
    // Opening the popup asks the device afresh: a blank first item, then each preset as
    // number[name].
    preset->showPopup();
    EXPECT_EQ(Items(preset), QStringList({" ", "5[Gate]", "7[Hall [B]]"}));
    preset->hidePopup();
    EXPECT_EQ(preset->currentText(), QStringLiteral("5[Gate]"));
    // The stored output the device no longer lists stays as its own item.
    auto* output = qobject_cast<SwitchComboBox*>(table->cellWidget(Row(editor, m_nRecorder), 6));
    output->showPopup();
    output->hidePopup();
    // The device lists only output 0; the stored 9 is added after it, and the sample's 2 is gone
    // because the configuration replaced it.
    EXPECT_EQ(Items(output), QStringList({" ", "0[Siren]", "9[Gone]"}));
    EXPECT_EQ(output->currentText(), QStringLiteral("9[Gone]"));
    CAlarmLinkActCfg collected;
    ASSERT_TRUE(editor.CollectLinkCfg(collected, false));
    // The kept 9[Gone] is collected back, so the configuration comes back unchanged.
    EXPECT_EQ(collected, config);

    // A pick of a name holding "[" reads back whole.
    preset->showPopup();
    // Index 2 is "7[Hall [B]]" in the list checked above.
    preset->setCurrentIndex(2);
    preset->hidePopup();
    ASSERT_TRUE(editor.CollectLinkCfg(collected, false));
    // The id and the whole name, brackets included, come back from the chosen item.
    EXPECT_EQ(collected.m_oLinkActMap.at(m_nLobby).m_nPresetId, 7);
    EXPECT_EQ(collected.m_oLinkActMap.at(m_nLobby).m_strPresetName, "Hall [B]");
    // Choosing " " clears the choice, and the next opening keeps it cleared.
    preset->setCurrentIndex(0);
    preset->showPopup();
    preset->hidePopup();
    // -1 means no preset is chosen, and reopening the popup does not pick one again.
    EXPECT_EQ(preset->CurrentNumber(), -1);

    // A camera without PTZ lists only " ".
    table->setRowCount(table->rowCount() + 1);
    editor.AddLinkRow(table->rowCount() - 1, m_nGate);
    auto* gatePreset = qobject_cast<PresetComboBox*>(table->cellWidget(table->rowCount() - 1, 5));
    // Before the popup opens, a new row's box for a camera without PTZ is empty, without even the
    // blank item.
    EXPECT_EQ(gatePreset->count(), 0);
    gatePreset->showPopup();
    gatePreset->hidePopup();
    EXPECT_EQ(Items(gatePreset), QStringList({" "}));
}

TEST_F(LinkTableTest, TheSourceChooserOffersReachableUnlinkedDevicesAndMergesTheChoice)
{
    // An extra device of the recorders' type that never comes online, so the chooser has to leave
    // it out.
    CDeviceBean off = SimDevice("OFF", "127.0.30.3", 48);
    ASSERT_EQ(Service()->DevAddElement(off, -1), 0);
    // Gate is passed as already linked.
    AddAlarmSourceDlg dialog({m_nGate}, &m_oMain);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Camera/Device to Link"));
    EXPECT_EQ(dialog.GetTabs()->GetCurrentIndex(), 0);
    std::list<unsigned long long> cameras;
    dialog.GetGroupPanel()->GetAllCameras(cameras);
    EXPECT_EQ(Devices(cameras), Sorted({m_nYard, m_nLobby, m_nBack})) << "the linked Gate is left out";
    std::list<unsigned long long> devices;
    dialog.GetDevicePanel()->GetAllCameras(devices);
    EXPECT_EQ(Devices(devices), Sorted({m_nRecorder, m_nRecorder2})) << "recorders online only";

    dialog.show();
    // OK with nothing ticked keeps the dialog open and posts the message.
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(PopTexts(), QStringList({"Please select at least one record."}));
    EXPECT_EQ(LastKind(), 0);

    // Ticked in reverse order; the order within the devices is not relied on, hence the sort.
    dialog.GetDevicePanel()->SetCheckedIds(
        {static_cast<unsigned long long>(m_nRecorder2), static_cast<unsigned long long>(m_nRecorder)});
    ASSERT_EQ(dialog.GetGroupPanel()->SetCheckedCameras({CameraId(m_nGroup, m_nLobby)}), 0);
    QList<int> chosen;
    dialog.GetSelectedDevIds(chosen);
    ASSERT_EQ(chosen.size(), 3);
    // Cameras come before devices in the result.
    EXPECT_EQ(chosen.first(), m_nLobby) << "cameras first";
    EXPECT_EQ(Sorted(chosen.mid(1)), Sorted({m_nRecorder, m_nRecorder2}));
    Click(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LinkTableTest, AddAppendsTheChosenDevicesAsRowsUnsaved)
{
    AlarmConfigLinkCfg editor;
    editor.OnSelDevice(m_nRecorder2);
    editor.GetTable()->setRowCount(1);
    editor.AddLinkRow(0, m_nGate);
    // The chooser opened by the Add button leaves out Gate, which is already in the table.
    AnswerNextModal([&](QWidget* dialog) {
        auto* chooser = qobject_cast<AddAlarmSourceDlg*>(dialog);
        ASSERT_NE(chooser, nullptr);
        std::list<unsigned long long> cameras;
        chooser->GetGroupPanel()->GetAllCameras(cameras);
        EXPECT_EQ(Devices(cameras), Sorted({m_nYard, m_nLobby, m_nBack}));
        chooser->GetGroupPanel()->SetCheckedCameras({CameraId(m_nGroup, m_nLobby), CameraId(m_nGroup, m_nYard)});
        Click(dialog, QStringLiteral("OK"));
    });
    QTest::mouseClick(qobject_cast<QPushButton*>(editor.GetFormWidget(QStringLiteral("oAddBtn"))), Qt::LeftButton);
    ASSERT_EQ(editor.GetTable()->rowCount(), 3);
    QList<int> rows;
    for (int row = 0; row < 3; ++row) {
        rows << editor.GetTable()->item(row, 1)->data(Qt::UserRole).toInt();
    }
    EXPECT_EQ(rows.first(), m_nGate);
    EXPECT_EQ(Sorted(rows.mid(1)), Sorted({m_nYard, m_nLobby}));
    CAlarmLinkActCfg stored;
    ASSERT_EQ(Service()->AlarmGetLink(m_nRecorder2, kOnline, "", stored), 0);
    // Add changes only the table; nothing reaches the service until Save.
    EXPECT_TRUE(stored.m_oLinkActMap.empty());
}

TEST_F(LinkTableTest, TheCopyDialogOffersReachableCamerasOrDevicesOfTheSourceType)
{
    CDeviceBean off = SimDevice("OFF", "127.0.30.3", 48);
    ASSERT_EQ(Service()->DevAddElement(off, -1), 0);
    {
        CopyAlarmCfgDlg dialog(&m_oMain);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy To"));
        // With false the dialog shows the camera tree, and all four cameras are offered.
        dialog.SetDeviceMode(false, 49);
        std::list<unsigned long long> cameras;
        dialog.GetGroupPanel()->GetAllCameras(cameras);
        EXPECT_EQ(Devices(cameras), Sorted({m_nGate, m_nYard, m_nLobby, m_nBack}));
        dialog.show();
        Click(&dialog, QStringLiteral("OK"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(PopTexts(), QStringList({"Please select a record."}));
        dialog.GetGroupPanel()->SetCheckedCameras({CameraId(m_nGroup, m_nGate), CameraId(m_nGroup, m_nYard)});
        QList<int> chosen;
        dialog.GetSelectedDevIds(chosen);
        EXPECT_EQ(Sorted(chosen), Sorted({m_nGate, m_nYard}));
    }
    {
        CopyAlarmCfgDlg dialog(&m_oMain);
        // Device mode hides the camera tree and lists only the online devices.
        dialog.SetDeviceMode(true, 48);
        EXPECT_TRUE(dialog.GetGroupPanel()->isHidden());
        std::list<unsigned long long> devices;
        dialog.GetDevicePanel()->GetAllCameras(devices);
        EXPECT_EQ(Devices(devices), Sorted({m_nRecorder, m_nRecorder2})) << "the offline recorder is left out";
        // Checks of the hidden camera tree never count.
        dialog.GetGroupPanel()->SetCheckedCameras({CameraId(m_nGroup, m_nGate)});
        QList<int> chosen;
        dialog.GetSelectedDevIds(chosen);
        EXPECT_TRUE(chosen.isEmpty());
        dialog.GetDevicePanel()->SetCheckedIds({static_cast<unsigned long long>(m_nRecorder2)});
        dialog.GetSelectedDevIds(chosen);
        EXPECT_EQ(chosen, (QList<int>{m_nRecorder2}));
    }
}

TEST_F(LinkTableTest, ACopyARefusedTargetRefusesPostsItsText)
{
    const unsigned long long lobby = CameraId(m_nGroup, m_nLobby);
    // The operator has rights to Lobby only, so copying to Gate is refused.
    ASSERT_EQ(AddUserWithCameras("op", 2, {lobby}), 0);
    ASSERT_EQ(LoginAs("op", kPassword), 0);
    AlarmConfigLinkCfg editor;
    editor.OnSelCamera(lobby);
    qobject_cast<QCheckBox*>(editor.GetFormWidget(QStringLiteral("checkSendMail")))->setChecked(true);
    AnswerNextModal([&](QWidget* dialog) {
        auto* copy = qobject_cast<CopyAlarmCfgDlg*>(dialog);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->IsDeviceMode());
        copy->GetGroupPanel()->SetCheckedCameras({CameraId(m_nGroup, m_nGate)});
        Click(dialog, QStringLiteral("OK"));
    });
    // Called directly; the modal copy dialog is answered by the handler set up above.
    editor.on_btnCopy_clicked();
    EXPECT_EQ(PopTexts().last(), QStringLiteral("You do not have permission."));
    EXPECT_EQ(LastKind(), 0);
    // Back to the admin to read Gate's stored link, which must still have no mail.
    ASSERT_EQ(LoginAdmin(), 0);
    CAlarmLinkActCfg target;
    ASSERT_EQ(Service()->AlarmGetLink(m_nGate, kOnline, "", target), 0);
    EXPECT_EQ(target.m_nMail, 0);
}
