// The alarm configuration page: its trees, the rights filter, the reset after a user switch, and the
// page and its dialogs drawn in the shipped look.
#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/sub_tab_widget.h"
#include "gui/devices/device_panel.h"
#include "gui/linkage/add_alarm_source_dlg.h"
#include "gui/linkage/alarm_config_form.h"
#include "gui/linkage/alarm_config_link_cfg.h"
#include "gui/linkage/alarm_input.h"
#include "gui/linkage/copy_alarm_cfg_dlg.h"
#include "gui/settings/sys_config_dlg.h"
#include "linkage_test_env.h"
#include "records/api_data_alarm.h"
#include "support/vym_picture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The alarm type the camera editor is expected to hold right after a camera is chosen.
constexpr int kOnline = 0x10004;

template <class List>
QList<int> Devices(const List& ids)
{
    QList<int> devices;
    for (unsigned long long id : ids) {
        // Only the low 32 bits are kept, where these ids carry the device or channel number;
        // 0x100000005 gives 5. The sort makes comparisons ignore tree order.
        devices << static_cast<int>(id & 0xFFFFFFFFULL);
    }
    std::sort(devices.begin(), devices.end());
    return devices;
}

QList<int> Sorted(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// GetAllCameras fills a std::list; it is copied into a QList so EXPECT_EQ can compare and print
// it.
QList<unsigned long long> Listed(const GroupPanel* panel)
{
    std::list<unsigned long long> ids;
    panel->GetAllCameras(ids);
    return QList<unsigned long long>(ids.begin(), ids.end());
}

}  // namespace

class AlarmConfigFormTest : public LinkageDevicesTest
{};

TEST_F(AlarmConfigFormTest, TreesListSourcesAndHandTheirIdsToTheirEditors)
{
    AlarmConfigForm page;
    EXPECT_EQ(page.GetTabs()->GetCurrentIndex(), 0);
    ASSERT_EQ(page.GetTabs()->GetTabCount(), 2);
    EXPECT_EQ(page.GetTabs()->GetPage(0)->objectName(), QStringLiteral("oFrameCamera"));
    // Built before the login would list nothing: the frame resets the page after every login.
    page.ResetForUser();
    // The group tab lists the channels of both groups, Back included, while the device tab lists
    // the three added devices.
    EXPECT_EQ(Devices(Listed(page.GetGroupPanel())), Sorted({m_nGate, m_nYard, m_nLobby, m_nBack}));
    std::list<unsigned long long> devices;
    page.GetDevicePanel()->GetAllCameras(devices);
    EXPECT_EQ(Devices(devices), Sorted({m_nRecorder, m_nRecorder2, m_nCam}));

    // Emitting the tree's signal acts as the operator's selection; the editor is expected to take
    // the channel id from the camera id's low half.
    Q_EMIT page.GetGroupPanel()->sel_camera(CameraId(m_nGroup, m_nLobby));
    EXPECT_EQ(page.GetCameraEditor()->GetSourceId(), m_nLobby);
    EXPECT_EQ(page.GetCameraEditor()->GetAlarmType(), kOnline);
    EXPECT_EQ(page.GetDeviceEditor()->GetSourceId(), -1);
    Q_EMIT page.GetDevicePanel()->sel_device(m_nRecorder);
    EXPECT_EQ(page.GetDeviceEditor()->GetSourceId(), m_nRecorder);
    EXPECT_TRUE(page.GetDeviceEditor()->IsDeviceSource());
    // The all-ones id clears the camera selection and disables the type button, while the device
    // tab's editor keeps the recorder.
    Q_EMIT page.GetGroupPanel()->sel_camera(static_cast<VY_ULONGLONG>(-1));
    EXPECT_EQ(page.GetCameraEditor()->GetSourceId(), -1);
    EXPECT_FALSE(page.GetCameraEditor()->GetFormWidget(QStringLiteral("oAlarmTypeBtn"))->isEnabled());
    EXPECT_EQ(page.GetDeviceEditor()->GetSourceId(), m_nRecorder) << "the tabs keep their editors apart";
}

TEST_F(AlarmConfigFormTest, TheCameraFilterDropsKinds99And113WhateverTheRights)
{
    const struct {
        int type;
        int state;
        // Types 112 and 49 are listed whatever their state, 99 and 113 never are, and a null
        // device is rejected.
        bool listed;
    } cases[] = {{112, 0, true}, {49, 2004, true}, {99, 0, false}, {113, 0, false}};
    for (const auto& c : cases) {
        CDeviceBean device;
        device.m_nDevId = m_nLobby;
        device.m_nDevType = c.type;
        device.m_nState = c.state;
        EXPECT_EQ(AlarmConfigFormDevFilter(m_nGroup, &device), c.listed) << c.type;
    }
    EXPECT_FALSE(AlarmConfigFormDevFilter(m_nGroup, nullptr));
}

TEST_F(AlarmConfigFormTest, TheCameraTreeFollowsRightEightHundredAndAUserSwitchClearsTheEditors)
{
    const unsigned long long lobby = CameraId(m_nGroup, m_nLobby);
    // Both users hold right 800 listing Lobby at different levels; "none" gets only right 100 and
    // no camera list.
    ASSERT_EQ(AddUserWithCameras("op", 2, {lobby}), 0);
    ASSERT_EQ(AddUserWithCameras("adm", 1, {lobby}), 0);
    ASSERT_EQ(AddUser("none", kPassword, 2, {100}), 0);
    AlarmConfigForm page;
    page.ResetForUser();
    // Selections made as administrator, so each reset below must be seen clearing them.
    Q_EMIT page.GetGroupPanel()->sel_camera(lobby);
    Q_EMIT page.GetDevicePanel()->sel_device(m_nRecorder);
    ASSERT_EQ(page.GetCameraEditor()->GetSourceId(), m_nLobby);

    const struct {
        const char* user;
        QList<unsigned long long> cameras;
    } cases[] = {
        {"op", {lobby}},
        {"adm", {CameraId(m_nGroup, m_nGate), CameraId(m_nGroup, m_nYard), CameraId(m_nBackGroup, m_nBack)}},
        {"none", {}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(LoginAs(c.user, kPassword), 0);
        // Every login is followed by ResetForUser, as the frame does; the editors must drop their
        // sources and the table its rows.
        page.ResetForUser();
        QList<unsigned long long> listed = Listed(page.GetGroupPanel());
        QList<unsigned long long> expected = c.cameras;
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected) << c.user;
        EXPECT_EQ(page.GetCameraEditor()->GetSourceId(), -1) << c.user;
        EXPECT_EQ(page.GetDeviceEditor()->GetSourceId(), -1) << c.user;
        EXPECT_EQ(page.GetCameraEditor()->GetTable()->rowCount(), 0) << c.user;
        // The device tab lists every device of its kinds whatever the rights.
        std::list<unsigned long long> devices;
        page.GetDevicePanel()->GetAllCameras(devices);
        EXPECT_EQ(Devices(devices), Sorted({m_nRecorder, m_nRecorder2, m_nCam})) << c.user;
    }
    // The device editor applies its own check.
    Q_EMIT page.GetDevicePanel()->sel_device(m_nRecorder);
    EXPECT_FALSE(page.GetDeviceEditor()->GetFormWidget(QStringLiteral("oSaveBtn"))->isEnabled());
    EXPECT_EQ(PopTexts().last(), QStringLiteral("You do not have permission."));
}

TEST_F(AlarmConfigFormTest, ThePageAndItsDialogsAreDrawnInTheShippedLook)
{
    // A stored link with three linked targets, so that choosing Yard loads exactly three table
    // rows.
    CAlarmLinkActCfg config;
    config.m_nMail = 1;
    for (int camera : {m_nGate, m_nLobby, m_nRecorder}) {
        CAlarmLinkActBean* link = config.GetLinkAct(camera, 1);
        link->m_nLinkDevId = camera;
        // The recorder's entry has no live window but records; the two channels use window 30 and
        // do not record.
        link->m_nLiveWnd = camera == m_nRecorder ? -1 : 30;
        link->m_nRecord = camera == m_nRecorder ? 1 : 0;
    }
    config.GetLinkAct(m_nLobby, 0)->m_nPresetId = 5;
    config.GetLinkAct(m_nLobby, 0)->m_strPresetName = "Gate";
    config.GetLinkAct(m_nRecorder, 0)->m_nAlarmOutId = 0;
    config.GetLinkAct(m_nRecorder, 0)->m_strAlarmOutName = "Siren";
    // Saved before the page is built, so the later selection of Yard reads it from the service.
    ASSERT_EQ(Service()->AlarmSetLink(m_nYard, 0x10005, "", config), 0);
    UseShippedLook();

    AlarmConfigForm page;
    // A fixed size keeps the pictures and the header check at the page's usual width.
    page.resize(1180, 680);
    page.ResetForUser();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    Q_EMIT page.GetGroupPanel()->sel_camera(CameraId(m_nGroup, m_nYard));
    ASSERT_EQ(page.GetCameraEditor()->GetTable()->rowCount(), 3);
    // At the page's usual width the last column's header is whole in sight, not scrolled off.
    {
        QTableWidget* table = page.GetCameraEditor()->GetTable();
        const QHeaderView* header = table->horizontalHeader();
        const int last = table->columnCount() - 1;
        // The header's viewport position plus its size hint must fit in the viewport's width.
        EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSizeHint(last), table->viewport()->width());
    }
    EXPECT_FALSE(OneColour(GrabShipped(&page, QStringLiteral("alarm-config-camera"))));
    page.GetCameraEditor()->OnActionTriggered(page.GetCameraEditor()->ActionOfType(0x40001));
    EXPECT_FALSE(OneColour(GrabShipped(&page, QStringLiteral("alarm-config-motion"))));

    // Switching to the device tab before selecting the camera device draws the device editor.
    page.GetTabs()->SetCurrentTab(1);
    Q_EMIT page.GetDevicePanel()->sel_device(m_nCam);
    EXPECT_FALSE(OneColour(GrabShipped(&page, QStringLiteral("alarm-config-device"))));

    // A user without the right: the editing controls look off.
    ASSERT_EQ(AddUserWithCameras("op", 2, {CameraId(m_nGroup, m_nLobby)}), 0);
    ASSERT_EQ(LoginAs("op", kPassword), 0);
    page.ResetForUser();
    Q_EMIT page.GetDevicePanel()->sel_device(m_nRecorder);
    EXPECT_FALSE(OneColour(GrabShipped(&page, QStringLiteral("alarm-config-no-right"))));
    // The administrator is logged back in so the dialogs below are built with full rights.
    ASSERT_EQ(LoginAdmin(), 0);

    // Each dialog goes through Grab, which shows it and runs the loop before the picture; m_oMain
    // is their parent.
    AddAlarmSourceDlg chooser({m_nGate}, &m_oMain);
    EXPECT_FALSE(OneColour(Grab(&chooser, QStringLiteral("alarm-source-chooser"))));
    CopyAlarmCfgDlg copy(&m_oMain);
    copy.SetDeviceMode(false, 49);
    EXPECT_FALSE(OneColour(Grab(&copy, QStringLiteral("alarm-copy-dialog"))));
    SysConfigDlg settings(SysConfigDlg::kMailPage, &m_oMain);
    EXPECT_FALSE(OneColour(Grab(&settings, QStringLiteral("settings-mail-page"))));
    AlarmInput inputs;
    EXPECT_FALSE(OneColour(Grab(&inputs, QStringLiteral("alarm-input-panel"))));
}
