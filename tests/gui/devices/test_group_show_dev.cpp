// The group member pane: what it shows for a group, which events reload or repaint it, the checks
// kept by device id, the tools with none, one or two checked rows, rights, the row menu, the filter,
// and the group tab's picture with the shipped look.
#include "api/api_service.h"
#include "gui/common/search_edit.h"
#include "gui/common/sub_tab_widget.h"
#include "gui/common/table_view_ex.h"
#include "gui/devices/dev_manage_form.h"
#include "gui/devices/dev_manage_group.h"
#include "gui/devices/dev_manage_group_view_ex.h"
#include "gui/devices/group_dev_model_ex.h"
#include "gui/devices/group_model_ex.h"
#include "gui/devices/group_show_dev.h"
#include "group_test_env.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "support/vym_picture.h"

#include "vodrel_sim.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <list>
#include <memory>

namespace {

// Fixture for the group member pane. MakeHall builds Hall and records the device ids of its two
// members. The helpers map device ids to rows, set checks by device id and read names back from
// the service, so tests can compare the pane with stored records.
class GroupShowDevTest : public GroupTabTest
{
protected:
    // As the administrator: "Hall" with the recorder's channel "Gate" and the camera "Cam" (m_gate and
    // m_cam: the members' devices).
    void MakeHall()
    {
        ASSERT_EQ(LoginAdmin(), 0);
        unsigned long long gateCamera = 0;
        ASSERT_NO_FATAL_FAILURE(AddRecorderChannel("127.0.30.1", "Gate", gateCamera, m_hall));
        // The low 32 bits of the member id are the channel's device id, which is the id the pane's
        // rows carry.
        m_gate = static_cast<int>(gateCamera & 0xFFFFFFFFULL);
        const int camera = AddDevice("Cam", "127.0.30.2", 0);
        ASSERT_GE(camera, 0);
        // ImportDevice adds the camera to Hall, so Hall ends up with two members.
        ASSERT_EQ(ImportDevice(m_hall, camera), 0);
        // The camera joins through its channel device: the member that is not the recorder's.
        CGroupBean hall;
        ASSERT_EQ(Service()->GroupGetElement(m_hall, hall), 0);
        // Of Hall's two members, the one whose device is not the recorder channel is Cam's.
        for (const CCameraBean& member : hall.m_oCameraList) {
            const int device = static_cast<int>(member.m_ullCameraId & 0xFFFFFFFFULL);
            if (device != m_gate) {
                m_cam = device;
            }
        }
        ASSERT_GE(m_cam, 0);
        // The recorder's other channel joins the default group once its login has listed the channels:
        // waited for here, so that its member events never reach a pane made afterwards.
        ASSERT_TRUE(WaitUntil([this] {
            CGroupBean fallback;
            return Service()->GroupGetElement(0, fallback) == 0 && !fallback.m_oCameraList.empty();
        }));
        // The members' own logins report their states too: over before a pane hears of them.
        CDeviceBean gate;
        ASSERT_EQ(Service()->DevGetElement(m_gate, gate), 0);
        // Waits for the recorder's login and the camera's login, so their state reports arrive
        // before any pane exists.
        ASSERT_NO_FATAL_FAILURE(SettleLogins({gate.m_nParentId, camera}));
    }
    std::unique_ptr<GroupShowDev> MakePane(int groupId)
    {
        auto pane = std::make_unique<GroupShowDev>();
        pane->resize(800, 400);
        pane->show();
        // ResetForUser runs before showCamera, so the rights of the logged-in user apply to the
        // first load.
        pane->ResetForUser();
        pane->showCamera(groupId);
        return pane;
    }
    static int RowOf(const GroupShowDev& pane, int deviceId)
    {
        // Returns -1 for a device that has no row, which the tests use to assert removal.
        for (int row = 0; row < pane.GetRows().size(); ++row) {
            if (pane.GetRows().at(row).deviceId == deviceId) {
                return row;
            }
        }
        return -1;
    }
    static QList<int> DeviceIds(const GroupShowDev& pane)
    {
        QList<int> ids;
        for (const GroupCameraItem& row : pane.GetRows()) {
            ids << row.deviceId;
        }
        return ids;
    }
    static void CheckOnly(GroupShowDev& pane, const QList<int>& ids)
    {
        // The checks are cleared first, so each case starts from exactly the given ids. Checks are
        // stored by device id, not by row.
        pane.GetModel()->Checked().Clear();
        for (const int id : ids) {
            pane.GetModel()->Checked().Check(id);
        }
    }
    static QPoint CellPoint(const GroupShowDev& pane, int row, int column)
    {
        // The centre of the cell's visual rect, in viewport coordinates, as the mouse helpers
        // expect.
        return pane.GetTable()->visualRect(pane.GetModel()->index(row, column)).center();
    }
    // Waits until the stand-in's device is off line in the service.
    bool DeviceOffline(int deviceId)
    {
        // Each poll advances the simulation by 40. A nonzero m_nState is taken as off line.
        return WaitUntil([this, deviceId] {
            VSIM_Advance(40);
            CDeviceBean record;
            return Service()->DevGetElement(deviceId, record) == 0 && record.m_nState != 0;
        });
    }
    std::string DeviceName(int deviceId) const
    {
        CDeviceBean record;
        // The return code is not checked; on failure the name read is whatever the record holds.
        Service()->DevGetElement(deviceId, record);
        return record.m_strName;
    }

    int m_hall = -1;
    int m_gate = -1;
    int m_cam = -1;
};

}  // namespace

TEST_F(GroupShowDevTest, AFreshPaneShowsTheDefaultGroup)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    GroupShowDev pane;
    // A pane built without showCamera starts on group 0, the default group.
    EXPECT_EQ(pane.GetGroupId(), 0);
    CGroupBean group;
    ASSERT_EQ(Service()->GroupGetElement(0, group), 0);
    QList<int> expected;
    for (const CCameraBean& camera : group.m_oCameraList) {
        expected << static_cast<int>(camera.m_ullCameraId & 0xFFFFFFFFULL);
    }
    EXPECT_FALSE(expected.isEmpty());
    // The rows follow the default group's member order.
    EXPECT_EQ(DeviceIds(pane), expected);
    // Column 1 is the name column; column 0 holds the checks.
    EXPECT_EQ(pane.GetModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
}

TEST_F(GroupShowDevTest, AnUnreadableMemberHidesNoneOfTheMembersAfterIt)
{
    std::list<CCameraBean> cameras;
    for (int device = 1; device <= 4; ++device) {
        CCameraBean camera;
        // A member id holds the group, here 7, in the high 32 bits and the device id in the low 32
        // bits.
        camera.m_ullCameraId = (7ULL << 32) | static_cast<unsigned>(device);
        camera.m_strName = "c" + std::to_string(device);
        cameras.push_back(camera);
    }
    const struct {
        const char* what;
        QList<int> unreadable;
        QList<int> shown;
    } cases[] = {
        {"all readable", {}, {1, 2, 3, 4}},
        {"the first deleted", {1}, {2, 3, 4}},
        {"one in the middle deleted", {2}, {1, 3, 4}},
        {"all deleted", {1, 2, 3, 4}, {}},
    };
    for (const auto& c : cases) {
        // MakeRows reads each member's device through the callback. A nonzero return, 8 here,
        // marks that member as unreadable.
        const QList<GroupCameraItem> rows = GroupShowDev::MakeRows(7, cameras, [&c](int deviceId, CDeviceBean& device) {
            if (c.unreadable.contains(deviceId)) {
                return 8;
            }
            device.m_nDevId = deviceId;
            device.m_strIp = "10.0.0.1";
            // Only device 3 has a real address, which then takes the place of the plain one in the
            // row.
            device.m_strRealIp = deviceId == 3 ? "10.0.0.3" : "";
            // Device 4 gets a nonzero state and is still shown; only unreadable members are
            // dropped.
            device.m_nState = deviceId == 4 ? 5011 : 0;
            return 0;
        });
        QList<int> shown;
        for (const GroupCameraItem& row : rows) {
            shown << row.deviceId;
            EXPECT_EQ(row.groupId, 7) << c.what;
            EXPECT_EQ(row.CameraId(), (7ULL << 32) | static_cast<unsigned>(row.deviceId)) << c.what;
            EXPECT_EQ(row.name, QStringLiteral("c%1").arg(row.deviceId)) << c.what;
            // The address column uses the real address when it is not empty, otherwise the plain
            // address.
            EXPECT_EQ(row.address, row.deviceId == 3 ? QStringLiteral("10.0.0.3") : QStringLiteral("10.0.0.1"));
        }
        // Unreadable members are skipped without hiding the members after them. With device 2
        // unreadable, 1, 3 and 4 are still shown.
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST_F(GroupShowDevTest, StateEventsRepaintListedRowsAndMemberEventsReloadDroppingTheChecks)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    const int other = AddGroup("Other");
    ASSERT_GE(other, 0);
    auto pane = MakePane(m_hall);
    // Lets queued work from the load run before the baseline is read.
    QCoreApplication::processEvents();
    ASSERT_GE(RowOf(*pane, m_cam), 0);
    CheckOnly(*pane, {m_cam});
    // The reload count and row order are the baseline that state events must leave unchanged.
    const int reloads = pane->GetReloadCount();
    const QList<int> shown = DeviceIds(*pane);

    // An unlisted device's state changes nothing; the listed one's marks when both were handled.
    pane->Update(CEventBean(0, 99999, 5011, 0, 0));
    pane->Update(CEventBean(0, m_cam, 2014, 0, 0));
    // The state is applied to the row asynchronously, hence the wait.
    ASSERT_TRUE(WaitUntil([&] { return pane->GetRows().at(RowOf(*pane, m_cam)).state == 2014; }));
    EXPECT_EQ(pane->GetReloadCount(), reloads);
    EXPECT_EQ(DeviceIds(*pane), shown);
    // A repaint keeps the checks; only a reload drops them.
    EXPECT_EQ(pane->GetModel()->Checked().Ids(), QList<int>{m_cam});
    // Column 3 is the state column, which reads "Online" for this state value.
    EXPECT_EQ(pane->GetModel()->index(RowOf(*pane, m_cam), 3).data().toString(), QStringLiteral("Online"));

    // Another group's list event is not this one's business.
    pane->Update(CEventBean(19, 0, 1, other, 0));
    pane->Update(CEventBean(0, m_cam, 0, 0, 0));
    // Waiting for the following state event shows that the list event before it was already
    // handled without a reload.
    ASSERT_TRUE(WaitUntil([&] { return pane->GetRows().at(RowOf(*pane, m_cam)).state == 0; }));
    EXPECT_EQ(pane->GetReloadCount(), reloads);

    // A member event, even of another group, reloads the shown group and drops the checks.
    pane->Update(CEventBean(20, m_gate, 0, other, 0));
    // The reload is asynchronous, so the test waits for the counter to grow.
    ASSERT_TRUE(WaitUntil([&] { return pane->GetReloadCount() > reloads; }));
    EXPECT_EQ(pane->GetGroupId(), m_hall);
    EXPECT_TRUE(pane->GetModel()->Checked().IsEmpty());
    // The reload rebuilds the same rows in the same order.
    EXPECT_EQ(DeviceIds(*pane), shown);
}

TEST_F(GroupShowDevTest, ToolsNeedTheirNumberOfCheckedRows)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    auto pane = MakePane(m_hall);
    const QString record = QStringLiteral("0:Please select a record.");
    const QString some = QStringLiteral("0:Please select one or more devices.");
    const struct {
        const char* what;
        // Each case calls a pane slot through a member pointer, so rename, configuration, restart
        // and remove share one loop.
        void (GroupShowDev::*tool)();
        QList<int> checked;
        QString message;
    } cases[] = {
        {"rename, none", &GroupShowDev::on_oGroupModifyBtn_clicked, {}, record},
        {"rename, two", &GroupShowDev::on_oGroupModifyBtn_clicked, {m_gate, m_cam}, record},
        {"configuration, none", &GroupShowDev::on_oGroupConfigBtn_clicked, {}, record},
        {"configuration, two", &GroupShowDev::on_remoteCfg, {m_gate, m_cam}, record},
        {"restart, two", &GroupShowDev::on_restart, {m_gate, m_cam}, record},
        {"remove, none", &GroupShowDev::on_oGroupDelBtn_clicked, {}, some},
    };
    for (const auto& c : cases) {
        ClearMessages();
        // Checks are set fresh for each case, so a previous case cannot leak its selection.
        CheckOnly(*pane, c.checked);
        // None of these cases may open a dialog; only the message is expected.
        EXPECT_TRUE(OpensNoDialog([&] { (pane.get()->*c.tool)(); })) << c.what;
        EXPECT_EQ(Texts(), QStringList{c.message}) << c.what;
    }
    // No web page was opened by any refused case.
    EXPECT_TRUE(UrlRecorder::Opened().isEmpty());

    // One checked on-line device: its web configuration.
    ClearMessages();
    CheckOnly(*pane, {m_cam});
    pane->on_oGroupConfigBtn_clicked();
    ASSERT_EQ(UrlRecorder::Opened().size(), 1);
    // The configuration page opens on the checked camera's address.
    EXPECT_EQ(UrlRecorder::Opened().at(0).host(), QStringLiteral("127.0.30.2"));
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
}

TEST_F(GroupShowDevTest, RenamingWithOneCheckedRowRenamesThatCameraNotTheCurrentRow)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    auto pane = MakePane(m_hall);
    const int camRow = RowOf(*pane, m_cam);
    const int gateRow = RowOf(*pane, m_gate);
    ASSERT_GE(camRow, 0);
    ASSERT_GE(gateRow, 0);
    // The current row is Gate, while only Cam is checked, to tell the two apart.
    pane->GetTable()->setCurrentIndex(pane->GetModel()->index(gateRow, 1));
    CheckOnly(*pane, {m_cam});
    const std::string gateName = DeviceName(m_gate);

    const QString unsafe = QStringLiteral("x'y\"; --");
    QString title;
    QString preset;
    // The handler records the dialog's title and preset text before typing the new name.
    AnswerNextModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        preset = dialog->findChild<QLineEdit*>(QStringLiteral("oGroupInfoAddEdit"))->text();
        TypeName(unsafe)(dialog);
    });
    ClickCaption(pane.get(), QStringLiteral("Edit"));
    EXPECT_EQ(title, QStringLiteral("Camera Info"));
    // The preset is Cam's name, which shows the checked row was chosen over the current row.
    EXPECT_EQ(preset, QStringLiteral("Cam"));
    EXPECT_EQ(QString::fromStdString(DeviceName(m_cam)), unsafe);
    // The current row's device keeps its name.
    EXPECT_EQ(DeviceName(m_gate), gateName);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
    // The member event of the rename reloads the list with the new name.
    EXPECT_TRUE(WaitUntil([&] {
        const int row = RowOf(*pane, m_cam);
        return row >= 0 && pane->GetRows().at(row).name == unsafe;
    }));
}

TEST_F(GroupShowDevTest, RemovingTwoCheckedCamerasTakesBothOutAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    auto pane = MakePane(m_hall);
    CheckOnly(*pane, {m_cam, m_gate});

    // "No" removes nothing and keeps the checks.
    AnswerNextModal(Answer(false));
    // The answer is no: both rows and both checks remain.
    pane->on_oGroupDelBtn_clicked();
    EXPECT_GE(RowOf(*pane, m_cam), 0);
    EXPECT_EQ(pane->GetModel()->Checked().Count(), 2);

    const int reloads = pane->GetReloadCount();
    AnswerNextModal(Answer(true));
    pane->on_oGroupDelBtn_clicked();
    // The pane reloads at once, before any member event came.
    EXPECT_EQ(pane->GetReloadCount(), reloads + 1);
    EXPECT_EQ(RowOf(*pane, m_cam), -1);
    EXPECT_EQ(RowOf(*pane, m_gate), -1);
    EXPECT_TRUE(pane->GetModel()->Checked().IsEmpty());
    // Hall is empty in the service, not only in the pane.
    EXPECT_TRUE(MemberNames(m_hall).isEmpty()) << MemberNames(m_hall).join('|').toStdString();
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
}

TEST_F(GroupShowDevTest, RemoveTakesOnlyTheCheckedCamerasTheFilterShows)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    auto pane = MakePane(m_hall);
    // "Gate" checked before the filter hid it; "Cam" checked through its box afterwards.
    CheckOnly(*pane, {m_gate});
    // The filter hides Gate's row, while Gate's check is kept.
    pane->onFilter(QStringLiteral("Cam"));
    ASSERT_TRUE(pane->GetTable()->isRowHidden(RowOf(*pane, m_gate)));
    GroupDevModelEx* model = pane->GetModel();
    // Cam is checked through its box in column 0.
    model->setData(model->index(RowOf(*pane, m_cam), 0), Qt::Checked, Qt::CheckStateRole);
    AnswerNextModal(Answer(true));
    pane->on_oGroupDelBtn_clicked();
    // Only Cam was removed; the hidden Gate stays in Hall even though it was checked.
    EXPECT_EQ(MemberNames(m_hall), QStringList{QStringLiteral("Gate")});
}

TEST_F(GroupShowDevTest, WithoutGroupRightsTheToolsAreClosedAndADoubleClickDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    ASSERT_EQ(AddOperator("viewer", "Viewer-pass1", {100}), 0);
    ASSERT_EQ(LoginAs("viewer", "Viewer-pass1"), 0);
    auto pane = MakePane(m_hall);
    EXPECT_FALSE(pane->IsManageAllowed());
    // The tool buttons share the object name "IconToolBtn"; four are expected.
    const QList<QPushButton*> tools = pane->findChildren<QPushButton*>(QStringLiteral("IconToolBtn"));
    ASSERT_EQ(tools.size(), 4);
    for (QPushButton* tool : tools) {
        EXPECT_FALSE(tool->isEnabled()) << tool->text().toStdString();
        EXPECT_EQ(tool->toolTip(), QStringLiteral("No Rights"));
    }
    const int row = RowOf(*pane, m_cam);
    ASSERT_GE(row, 0);
    const std::string name = DeviceName(m_cam);
    // A double click on Cam's name cell opens no dialog for this user.
    EXPECT_TRUE(OpensNoDialog([&] {
        QTest::mouseDClick(pane->GetTable()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*pane, row, 1));
    }));
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
    // The camera's name is unchanged in the service.
    EXPECT_EQ(DeviceName(m_cam), name);
}

TEST_F(GroupShowDevTest, ConfigurationWithoutTheDevicesRightShowsTheRefusal)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    // Right 600 lets the user reach the pane, but the configuration tool is still refused.
    ASSERT_EQ(AddOperator("grouper", "Grouper-pass1", {600}), 0);
    ASSERT_EQ(LoginAs("grouper", "Grouper-pass1"), 0);
    auto pane = MakePane(m_hall);
    CheckOnly(*pane, {m_cam});
    pane->on_oGroupConfigBtn_clicked();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + ErrText(2026)});
    // No page was opened after the refusal.
    EXPECT_TRUE(UrlRecorder::Opened().isEmpty());
}

TEST_F(GroupShowDevTest, AnOfflineRowGetsAnEmptyMenuAndTheFilterOnlineKeepsTheOnlineRows)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    // The simulated camera named "cam" is set off line and the test waits until the service
    // records it.
    ASSERT_EQ(VSIM_SetDeviceOnline("cam", 0), 1);
    ASSERT_TRUE(DeviceOffline(m_cam));
    auto pane = MakePane(m_hall);
    const int camRow = RowOf(*pane, m_cam);
    const int gateRow = RowOf(*pane, m_gate);
    ASSERT_GE(camRow, 0);
    ASSERT_GE(gateRow, 0);
    // The off-line row's state text begins with "Offline(".
    EXPECT_TRUE(pane->GetModel()->index(camRow, 3).data().toString().startsWith(QStringLiteral("Offline(")));

    const struct {
        int row;
        QStringList entries;
    } menus[] = {{camRow, {}}, {gateRow, {QStringLiteral("Configuration")}}};
    for (const auto& m : menus) {
        pane->GetTable()->setCurrentIndex(pane->GetModel()->index(m.row, 1));
        QStringList seen{QStringLiteral("none")};
        // The watcher records the entries and closes the menu, so showGroupViewContextMenu
        // returns.
        MenuWatch watch([&seen](QMenu* menu, const QStringList& entries) {
            seen = entries;
            menu->close();
        });
        pane->showGroupViewContextMenu();
        // The watcher must have seen a menu, even the empty one.
        EXPECT_TRUE(watch.Seen()) << m.row;
        EXPECT_EQ(seen, m.entries) << m.row;
    }

    // Through the search box: the state column counts too.
    SearchEdit* search = pane->findChild<SearchEdit*>();
    ASSERT_NE(search, nullptr);
    // The search also matches the state column: "Online" hides Cam, whose state text begins
    // "Offline(".
    Q_EMIT search->input_changed(QStringLiteral("Online"));
    EXPECT_TRUE(pane->GetTable()->isRowHidden(camRow));
    EXPECT_FALSE(pane->GetTable()->isRowHidden(gateRow));

    // The check column's header checks the rows in sight only, then unchecks them all.
    pane->onGroupTableViewHeaderClicked(0);
    EXPECT_FALSE(pane->GetModel()->Checked().IsChecked(m_cam));
    EXPECT_TRUE(pane->GetModel()->Checked().IsChecked(m_gate));
    pane->onGroupTableViewHeaderClicked(0);
    EXPECT_TRUE(pane->GetModel()->Checked().IsEmpty());

    // A reload keeps the filter.
    pane->showCamera(m_hall);
    EXPECT_TRUE(pane->GetTable()->isRowHidden(RowOf(*pane, m_cam)));
}

TEST_F(GroupShowDevTest, ChecksFollowTheirCamerasThroughSortingAndAreNeverDoubled)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    auto pane = MakePane(m_hall);
    ASSERT_GE(pane->GetRows().size(), 2);
    GroupDevModelEx* model = pane->GetModel();
    const QModelIndex camCheck = model->index(RowOf(*pane, m_cam), 0);
    // Checking twice and unchecking once leaves nothing, so one check is stored per device.
    model->setData(camCheck, Qt::Checked, Qt::CheckStateRole);
    model->setData(camCheck, Qt::Checked, Qt::CheckStateRole);
    model->setData(camCheck, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(model->Checked().IsEmpty());
    model->setData(model->index(RowOf(*pane, m_cam), 0), Qt::Checked, Qt::CheckStateRole);

    // Sorting by name ascending, descending and ascending again: each time the check must sit on
    // Cam's new row and on no other.
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder, Qt::AscendingOrder}) {
        model->sort(1, order);
        for (int row = 0; row < pane->GetRows().size(); ++row) {
            const bool checked = model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
            EXPECT_EQ(checked, pane->GetRows().at(row).deviceId == m_cam) << row;
        }
    }
    // After the sorts, the stored checks hold Cam exactly once.
    EXPECT_EQ(model->Checked().Ids(), QList<int>{m_cam});
}

TEST_F(GroupShowDevTest, TheGroupTabWithTheShippedLook)
{
    ASSERT_NO_FATAL_FAILURE(MakeHall());
    ASSERT_EQ(VSIM_SetDeviceOnline("cam", 0), 1);
    ASSERT_TRUE(DeviceOffline(m_cam));
    ASSERT_GE(AddGroup("Lobby"), 0);
    // A name longer than its row: its end stays clear of the row's buttons.
    CGroupBean hall;
    ASSERT_EQ(Service()->GroupGetElement(m_hall, hall), 0);
    // A long name, so the picture shows how its end sits beside the row's buttons.
    hall.m_strName = "Hall and the east wing entrance";
    ASSERT_EQ(Service()->GroupModifyElement(hall), 0);
    UseShippedLook();
    DevManageForm page;
    page.resize(1100, 640);
    page.ResetForUser();
    page.show();
    // Tab 1 is the group tab.
    page.GetTabs()->SetCurrentTab(1);
    DevManageGroup* groups = page.GetGroupList();
    int hallRow = -1;
    for (int row = 0; row < groups->GetGroups().size(); ++row) {
        if (groups->GetGroups().at(row).m_nGroupId == m_hall) {
            hallRow = row;
        }
    }
    ASSERT_GE(hallRow, 0);
    const QRect cell = groups->GetTable()->visualRect(groups->GetModel()->index(hallRow, 0));
    // A click on Hall's row shows its members in the member pane.
    QTest::mouseClick(groups->GetTable()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // The member pane lists the group's stand-in cameras before the picture is taken.
    GroupShowDev* members = page.GetGroupView();
    ASSERT_EQ(members->GetGroupId(), m_hall);
    ASSERT_GE(RowOf(*members, m_gate), 0);
    ASSERT_GE(RowOf(*members, m_cam), 0);
    // The selected row shows its delete button before the picture is taken.
    ASSERT_TRUE(groups->GetDeleteButton()->isVisible());
    const QImage picture = GrabShipped(&page, QStringLiteral("device-groups"));
    // The picture must not be a single colour.
    EXPECT_FALSE(OneColour(picture));

    // Without the group right the tools look disabled.
    ASSERT_EQ(AddOperator("viewer", "Viewer-pass1", {100}), 0);
    ASSERT_EQ(LoginAs("viewer", "Viewer-pass1"), 0);
    // ResetForUser applies the new user's rights, so the tools repaint disabled and the picture
    // differs from the first.
    page.ResetForUser();
    EXPECT_NE(GrabShipped(&page, QStringLiteral("device-groups-no-rights")), picture);
}
