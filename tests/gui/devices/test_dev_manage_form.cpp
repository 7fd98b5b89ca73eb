// The device management page: its kinds by the product's cloud flag, the tab and page it opens on,
// the group panes' wiring, the per-user reset of every tool, and its picture with the shipped look.
#include "api/api_service.h"
#include "gui/common/sub_tab_button.h"
#include "gui/common/sub_tab_widget.h"
#include "gui/devices/dev_encode.h"
#include "gui/devices/dev_manage_form.h"
#include "gui/keyboard/keyboard_widget.h"
#include "gui/devices/dev_manage_group.h"
#include "gui/devices/group_show_dev.h"
#include "gui/discovery/dev_cloud.h"
#include "gui/discovery/dev_cloud_mine.h"
#include "gui/discovery/dev_search_form.h"
#include "support/vym_gui_env.h"
#include "support/vym_picture.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests the device management page. It covers which device kinds it lists for the product's cloud
// flag, the tab and stacked page it opens on, how the group list drives the group view, how
// ResetForUser enables or disables the tools for the logged-in user's rights, and its look with
// the shipped style. Kinds reads the kind list's item texts in row order.
class DevManageFormTest : public GuiTest
{
protected:
    static QStringList Kinds(const DevManageForm& page)
    {
        QStringList kinds;
        for (int row = 0; row < page.GetKindList()->count(); ++row) {
            kinds << page.GetKindList()->item(row)->text();
        }
        return kinds;
    }
};

}  // namespace

TEST_F(DevManageFormTest, TheCloudFlagAddsTheCloudKindAndEachKindShowsItsPage)
{
    const struct {
        const char* cloud;
        QStringList kinds;
    } cases[] = {
        {"0", {QStringLiteral("Encoding Device")}},
        {"1", {QStringLiteral("Encoding Device"), QStringLiteral("Cloud Device")}},
    };
    ASSERT_EQ(LoginAdmin(), 0);
    for (const auto& c : cases) {
        // The product's cloud flag is set before the page is built, because the kind list is fixed
        // at construction.
        SetProduct({{"cloud", c.cloud}});
        DevManageForm page;
        EXPECT_EQ(Kinds(page), c.kinds) << c.cloud;
        // It opens on "Device" with the encoding devices, not on the page the form left current.
        ASSERT_NE(page.GetTabs(), nullptr);
        EXPECT_EQ(page.GetTabs()->GetCurrentIndex(), 0);
        EXPECT_EQ(page.GetTabs()->GetButton(0)->text(), QStringLiteral("Device"));
        EXPECT_EQ(page.GetTabs()->GetButton(1)->text(), QStringLiteral("Group"));
        EXPECT_EQ(page.GetDeviceStack()->currentWidget(), page.GetEncodePage());
        // Selecting the last kind shows the cloud page when there are two kinds, and stays on the
        // encoding page when encoding is the only kind.
        page.GetKindList()->setCurrentRow(c.kinds.size() - 1);
        EXPECT_EQ(page.GetDeviceStack()->currentWidget(), c.kinds.size() == 2
                                                              ? static_cast<QWidget*>(page.GetCloudPage())
                                                              : static_cast<QWidget*>(page.GetEncodePage()));
    }
}

TEST_F(DevManageFormTest, ChoosingAGroupShowsItsCamerasAtOnce)
{
    ASSERT_EQ(LoginAdmin(), 0);
    unsigned long long gate = 0;
    int hall = -1;
    ASSERT_NO_FATAL_FAILURE(AddRecorderChannel("127.0.30.1", "Gate", gate, hall));
    DevManageForm page;
    EXPECT_EQ(page.GetGroupView()->GetGroupId(), 0);
    // Emitting the group list's signal directly stands in for a click on a group. The view takes
    // that group's id and lists its rows at once, here just the recorder channel "Gate".
    Q_EMIT page.GetGroupList()->sendGroupId(hall);
    EXPECT_EQ(page.GetGroupView()->GetGroupId(), hall);
    // Without a pass of the event loop the pane lists the group's members.
    QList<unsigned long long> shown;
    for (const GroupCameraItem& row : page.GetGroupView()->GetRows()) {
        shown << row.CameraId();
    }
    EXPECT_EQ(shown, QList<unsigned long long>{gate});
}

TEST_F(DevManageFormTest, WithoutTheDeviceAndGroupRightsEveryToolIsDisabled)
{
    // The operator "watcher" is created with right 700 only. The cases log in as watcher, then as
    // admin, then as watcher again, all on one page, so ResetForUser must both disable and
    // re-enable the tools.
    ASSERT_EQ(AddOperator("watcher", "Watcher-pass1", {700}), 0);
    const struct {
        bool admin;
        bool allowed;
    } cases[] = {{false, false}, {true, true}, {false, false}};
    DevManageForm page;
    for (const auto& c : cases) {
        ASSERT_EQ(c.admin ? LoginAdmin() : LoginAs("watcher", "Watcher-pass1"), 0);
        page.ResetForUser();
        // The cloud and keyboard pages' tools are not gated: the service refuses what a user may not
        // do there.
        const QWidget* keyboard = page.findChild<KeyboardWidget*>();
        ASSERT_NE(keyboard, nullptr);
        QList<QPushButton*> tools;
        // Only buttons with the object name "IconToolBtn" count, skipping those under the cloud
        // page and the keyboard widget.
        for (QPushButton* tool : page.findChildren<QPushButton*>(QStringLiteral("IconToolBtn"))) {
            if (!page.GetCloudPage()->isAncestorOf(tool) && !keyboard->isAncestorOf(tool)) {
                tools << tool;
            }
        }
        // The encoding devices' five, the discovery panel's three and the group members' four.
        ASSERT_EQ(tools.size(), 12);
        for (QPushButton* tool : tools) {
            EXPECT_EQ(tool->isEnabled(), c.allowed) << tool->text().toStdString();
            // A disabled tool gets the tooltip "No Rights", and an enabled one gets an empty
            // tooltip.
            EXPECT_EQ(tool->toolTip(), c.allowed ? QString() : QStringLiteral("No Rights"));
        }
        EXPECT_EQ(page.GetGroupList()->IsManageAllowed(), c.allowed);
        EXPECT_EQ(page.GetGroupView()->IsManageAllowed(), c.allowed);
    }
}

TEST_F(DevManageFormTest, TheDiscoveryPanelTakesOnlyTheEncodingModeAndStartsEmpty)
{
    DevSearchForm panel;
    // Mode 1 is refused with kErrBadMode and the panel stays in encode mode. The add button has no
    // menu until mode 0 is set.
    EXPECT_EQ(panel.SetDevMode(1), DevSearchForm::kErrBadMode);
    EXPECT_EQ(panel.GetDevMode(), DevSearchForm::kEncodeMode);
    EXPECT_EQ(panel.GetAddButton()->menu(), nullptr);
    EXPECT_EQ(panel.SetDevMode(0), DevSearchForm::kOk);
    ASSERT_NE(panel.GetAddButton()->menu(), nullptr);
    QStringList entries;
    for (const QAction* action : panel.GetAddButton()->menu()->actions()) {
        entries << action->text();
    }
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Add"), QStringLiteral("Add to Group...")}));
    EXPECT_TRUE(panel.GetFoundDevices().isEmpty());
    DevCloud cloud;
    // A freshly reset cloud page is logged out and lists no devices of its own.
    cloud.ResetForUser();
    EXPECT_FALSE(cloud.IsLoggedIn());
    EXPECT_TRUE(cloud.GetMine()->GetDevices().isEmpty());
}

TEST_F(DevManageFormTest, ThePageWithTheShippedLook)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // Two simulated devices are added. Only "Gate camera" is required to come online, and "Store
    // room" is not checked.
    CDeviceBean cam = SimDevice("Gate camera", "127.0.30.2", 0);
    ASSERT_EQ(Service()->DevAddElement(cam, -1), 0);
    ASSERT_TRUE(DeviceOnline(cam.m_nDevId));
    CDeviceBean off = SimDevice("Store room", "127.0.30.3", 0);
    ASSERT_EQ(Service()->DevAddElement(off, -1), 0);
    UseShippedLook();
    SetProduct({{"cloud", "1"}});
    DevManageForm page;
    page.resize(1100, 640);
    page.ResetForUser();
    page.show();
    const QImage device = GrabShipped(&page, QStringLiteral("devices-page4"));
    EXPECT_FALSE(OneColour(device));
    // The device table begins right after the kind list's handle.
    const QWidget* kinds = page.findChild<QListWidget*>(QStringLiteral("noborderList"));
    const QSplitter* split = kinds != nullptr ? qobject_cast<QSplitter*>(kinds->parentWidget()) : nullptr;
    const QWidget* devices = page.findChild<QStackedWidget*>(QStringLiteral("oDevList"));
    ASSERT_TRUE(split != nullptr && kinds != nullptr && devices != nullptr);
    // The gap between the kind list's right edge and the device stack's left edge must be no wider
    // than the splitter handle.
    EXPECT_LE(devices->x() - kinds->geometry().right() - 1, split->handleWidth());
    page.GetTabs()->SetCurrentTab(1);
    const QImage group = GrabShipped(&page, QStringLiteral("devices-page4-group"));
    EXPECT_FALSE(OneColour(group));

    // Without rights: the tools look disabled.
    ASSERT_EQ(AddOperator("watcher", "Watcher-pass1", {700}), 0);
    ASSERT_EQ(LoginAs("watcher", "Watcher-pass1"), 0);
    page.ResetForUser();
    page.GetTabs()->SetCurrentTab(0);
    const QImage refused = GrabShipped(&page, QStringLiteral("devices-page4-no-rights"));
    // After logging in as the operator without device rights and resetting, the device tab's
    // picture must differ from the admin picture taken earlier.
    EXPECT_NE(refused, device);
}
