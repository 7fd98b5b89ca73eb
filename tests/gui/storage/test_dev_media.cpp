// The media server list and its camera choice on the real service and the stand-in: rows, the limit,
// selection texts, deletion, sorting, rights; the camera tree with the server's cameras checked, the
// refused save, Cancel and no drag out of the tree.
#include "api/api_service.h"
#include "db/db_scoped.h"
#include "mc/db/mc_manager.h"
#include "gui/common/group_panel.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/tree_view_ex.h"
#include "gui/storage/dev_media.h"
#include "gui/storage/dev_media_config.h"
#include "gui/storage/dev_media_info.h"
#include "gui/storage/media_dev_model_ex.h"
#include "records/api_data_device.h"
#include "records/api_data_user.h"
#include "storage_test_env.h"
#include "util/api_util.h"

#include "vodrel_sim.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <list>
#include <memory>

namespace {

// The message expected when Edit or Configuration is used with two checked rows, or with a checked
// id that is no longer listed.
const QString kSelectOne = QStringLiteral("0:Please select a device.");

class DevMediaTest : public StorageTest
{
protected:
    // Shown at a fixed size, so every test works on the same laid-out table.
    std::unique_ptr<DevMedia> MakePage()
    {
        auto page = std::make_unique<DevMedia>();
        page->resize(700, 420);
        page->show();
        return page;
    }
    // Reads one column's display texts in the model's current row order, so after a sort the list
    // follows the sorted order.
    static QStringList Column(const DevMedia& page, int column)
    {
        QStringList texts;
        MediaDevModelEx* model = page.GetModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->data(model->index(row, column)).toString();
        }
        return texts;
    }
    // Unlike AddMedia, this leaves the account fields at their defaults and does not wait for a
    // login.
    int AddMediaAt(const std::string& name, const std::string& address, int port)
    {
        CDeviceBean device;
        device.m_nDevType = 64;
        device.m_strName = name;
        device.m_strIp = address;
        device.m_nPort = port;
        return Service()->DevAddElement(device, -1) == 0 ? device.m_nDevId : -1;
    }
};

TEST_F(DevMediaTest, RowsOfAddedServers)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // Waits until the simulated login marks the server online.
    const int online = AddMedia("Media A", "127.0.50.1");
    ASSERT_GE(online, 0);
    // A server added without a login, as the editor adds it: the stand-in refuses it.
    const int bare = AddMediaAt("Media Bare", "127.0.50.2", 29000);
    ASSERT_GE(bare, 0);
    int state = -1;
    // On each poll the simulation is advanced by 40 and the record's state is read. The wait ends
    // once the state is readable and is none of 0, 2014 or 2004. On timeout, the last state read
    // is printed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            VSIM_Advance(40);
            CDeviceBean record;
            state = Service()->DevGetElement(bare, record) == 0 ? record.m_nState : -1;
            return state != -1 && state != 0 && state != 2014 && state != 2004;
        },
        ScaledBound(5000)))
        << state;
    // The storage device shows that the media page lists only type 64, which is why exactly two
    // rows are expected.
    ASSERT_GE(AddStorage("Store", "127.0.40.1", false), 0);

    auto page = MakePage();
    ASSERT_EQ(page->GetDevices().size(), 2);
    EXPECT_EQ(Column(*page, 1), (QStringList{"Media A", "Media Bare"}));
    EXPECT_EQ(Column(*page, 2), (QStringList{"127.0.50.1", "127.0.50.2"}));
    EXPECT_EQ(Column(*page, 3), (QStringList{"29000", "29000"}));
    MediaDevModelEx* model = page->GetModel();
    // The foreground color tells the online row (0x2D gray) from the refused one (0xAF gray).
    EXPECT_EQ(model->data(model->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(0x2D, 0x2D, 0x2D));
    EXPECT_EQ(model->data(model->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xAF, 0xAF, 0xAF));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("lblNum"))->text(), QStringLiteral("Managed Device(2)"));

    // Any row's menu offers the configuration, online or not.
    auto* table = page->findChild<TableViewEx*>(QStringLiteral("oMediaTableView"));
    // Row 1 is the refused server, yet its menu still lists Configuration.
    table->setCurrentIndex(model->index(1, 1));
    QStringList seen;
    // MenuWatch hands over the menu and its entry texts, and the menu is closed so the test can go
    // on.
    MenuWatch watch([&seen](QMenu* menu, const QStringList& entries) {
        seen = entries;
        menu->close();
    });
    page->show_StoViewContextMenu(QPoint());
    EXPECT_EQ(seen, QStringList{QStringLiteral("Configuration")});
}

TEST_F(DevMediaTest, LimitOfFourServers)
{
    ASSERT_EQ(LoginAdmin(), 0);
    int last = -1;
    // Fills the limit with four servers at the addresses of ms1 to ms4.
    for (int i = 1; i <= 4; ++i) {
        last = AddMediaAt("Media " + std::to_string(i), "127.0.50." + std::to_string(i), 29000);
        ASSERT_GE(last, 0);
    }
    auto page = MakePage();
    // The filter shows only Media 1, yet the add is still refused, so the limit counts hidden rows
    // too.
    page->onFilter(QStringLiteral("Media 1"));
    // The limit check comes before the editor: no dialog opens and the message has kind 1.
    EXPECT_FALSE(OpensModal([&] { page->on_oMediaAddBtn_clicked(); }));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("1:The number of stream media servers reached the upper limit.")});
    ClearMessages();
    std::list<int> one{last};
    // Deleting one server brings the count to three, which is under the limit.
    ASSERT_EQ(Service()->DevDelElements(one), 0);
    page->RefreshList();
    bool addMode = false;
    // The handler receives the next modal dialog, checks that it is the editor in add mode, and
    // rejects it so the click returns.
    AnswerNextModal([&addMode](QWidget* dialog) {
        auto* editor = qobject_cast<DevMediaInfo*>(dialog);
        ASSERT_NE(editor, nullptr);
        addMode = editor->IsAdding();
        editor->reject();
    });
    page->on_oMediaAddBtn_clicked();
    EXPECT_TRUE(addMode);
}

TEST_F(DevMediaTest, SelectionTextsDeletionAndSorting)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int a = AddMediaAt("A", "127.0.50.10", 8000);
    const int b = AddMediaAt("B", "127.0.50.2", 10000);
    const int c = AddMediaAt("C", "127.0.50.3", 9000);
    ASSERT_GE(c, 0);
    auto page = MakePage();
    // Address sort is numeric per octet (.2, .3, .10); plain text order would put .10 first.
    page->GetModel()->sort(MediaDevModelEx::kAddressColumn, Qt::AscendingOrder);
    EXPECT_EQ(Column(*page, 2), (QStringList{"127.0.50.2", "127.0.50.3", "127.0.50.10"}));
    // Ports sort as text.
    page->GetModel()->sort(MediaDevModelEx::kPortColumn, Qt::AscendingOrder);
    // As text, '1' comes before '8' and '9', so 10000 sorts before 8000.
    EXPECT_EQ(Column(*page, 3), (QStringList{"10000", "8000", "9000"}));

    // With two rows checked, Edit and Configuration each refuse with the one-device hint and
    // neither opens a dialog.
    CheckOnly(*page, {a, b});
    EXPECT_FALSE(OpensModal([&] {
        page->on_oMediaModifyBtn_clicked();
        page->on_oMediaConfigBtn_clicked();
    }));
    EXPECT_EQ(Messages(), (QStringList{kSelectOne, kSelectOne}));
    ClearMessages();
    int questions = 0;
    // One Yes answers the single confirmation, and both checked servers are deleted after it.
    AnswerNextModal([&questions](QWidget* box) {
        ++questions;
        ClickCaption(box, QStringLiteral("Yes"));
    });
    page->on_oMediaDelBtn_clicked();
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(page->GetDevices().size(), 1);
    EXPECT_EQ(page->GetDevices().first().m_nDevId, c);
    // Deletion empties the checked set, so the next Delete finds nothing checked.
    EXPECT_TRUE(page->GetModel()->Checked().IsEmpty());

    page->on_oMediaDelBtn_clicked();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0:Please select one or more devices.")});

    // Edit hands over the listed record; a checked id no longer listed is no row to act on.
    ClearMessages();
    CheckOnly(*page, {a});
    EXPECT_FALSE(OpensModal([&] {
        page->on_oMediaModifyBtn_clicked();
        page->on_oMediaConfigBtn_clicked();
    }));
    EXPECT_EQ(Messages(), (QStringList{kSelectOne, kSelectOne}));
}

TEST_F(DevMediaTest, WithoutTheRightEveryActionIsRefused)
{
    // The operator holds only rights 100 and 700.
    ASSERT_EQ(AddOperator("watcher", "Watcher-pass1", {100, 700}), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    const int media = AddMediaAt("Media", "127.0.50.1", 29000);
    ASSERT_GE(media, 0);
    // The operator logs in after the admin has added the server; the page built next is the one
    // whose rights are applied.
    ASSERT_EQ(LoginAs("watcher", "Watcher-pass1"), 0);
    auto page = MakePage();
    page->ApplyRights();
    const QList<QPushButton*> tools = page->findChildren<QPushButton*>(QStringLiteral("IconToolBtn"));
    // All four tool buttons share the object name IconToolBtn.
    ASSERT_EQ(tools.size(), 4);
    for (QPushButton* button : tools) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    }
    CheckOnly(*page, {media});
    // Five handlers run but only four refusal messages are expected, and no dialog opens.
    EXPECT_FALSE(OpensModal([&] {
        page->on_oMediaAddBtn_clicked();
        page->on_oMediaModifyBtn_clicked();
        page->on_oMediaDelBtn_clicked();
        page->on_oMediaConfigBtn_clicked();
        page->on_oMediaTableView_doubleClicked(QModelIndex());
    }));
    const QString refusal = QStringLiteral("0:") + ErrText(2026);
    EXPECT_EQ(Messages(), (QStringList{refusal, refusal, refusal, refusal}));
    MenuWatch watch([](QMenu* menu, const QStringList&) { menu->close(); });
    page->show_StoViewContextMenu(QPoint());
    // Without the right, no menu is shown at all.
    EXPECT_FALSE(watch.Seen());
    std::list<int> ids;
    // The server is still listed in the service, so the refused delete changed nothing.
    Service()->DevGetSMSDeviceList(ids);
    EXPECT_EQ(ids.size(), 1U);
}

TEST_F(DevMediaTest, ConfigurationNeedsTheServersRight)
{
    // Holding right 604 alone, Configuration is still refused with the text of code 2026.
    ASSERT_EQ(AddOperator("keeper", "Keeper-pass1", {604}), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    const int media = AddMediaAt("Media", "127.0.50.1", 29000);
    ASSERT_GE(media, 0);
    ASSERT_EQ(LoginAs("keeper", "Keeper-pass1"), 0);
    auto page = MakePage();
    page->ApplyRights();
    CheckOnly(*page, {media});
    EXPECT_FALSE(OpensModal([&] { page->on_oMediaConfigBtn_clicked(); }));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0:") + ErrText(2026)});
    // The admin logs in again without the page being rebuilt, and the configure action now opens
    // the dialog.
    ASSERT_EQ(LoginAdmin(), 0);
    int server = -1;
    AnswerNextModal([&server](QWidget* dialog) {
        auto* config = qobject_cast<DevMediaConfig*>(dialog);
        ASSERT_NE(config, nullptr);
        // The dialog carries the id of the checked server.
        server = config->GetServerId();
        config->reject();
    });
    page->GetConfigureAction()->trigger();
    EXPECT_EQ(server, media);
}

class DevMediaConfigTest : public StorageTest
{
protected:
    // A recorder channel in group "Hall" and a media server; the channel's camera row names the
    // server in the database, read by the service's next start.
    void SetUpServedCamera()
    {
        ASSERT_EQ(LoginAdmin(), 0);
        // Fills m_nCamera and m_nGroup with the new channel's camera id and its group.
        AddRecorderChannel("127.0.30.1", "Gate", m_nCamera, m_nGroup);
        m_nServer = AddMedia("Media", "127.0.50.1", false);
        ASSERT_GE(m_nServer, 0);
        {
            // The statement binds $1 to the server id, $2 to the device id that DevIdOfCameraId
            // derives from the camera id, and $3 to the group.
            IConnection* connection = CDbDriverManager::GetConnection();
            ASSERT_NE(connection, nullptr);
            CDbStatementPtr statement(
                connection, connection->OpenStatement(
                                "UPDATE tbl_devgroup SET fl_sms_id=$1 WHERE fl_dev_id=$2 AND fl_group_id=$3"));
            // A null statement means OpenStatement failed.
            ASSERT_NE(statement.get(), nullptr);
            ASSERT_EQ(statement->SetLong(1, m_nServer), 0);
            ASSERT_EQ(statement->SetLong(2, CCommonUtil::DevIdOfCameraId(m_nCamera)), 0);
            ASSERT_EQ(statement->SetLong(3, m_nGroup), 0);
            // Any result of zero or more passes, including an update that changed no rows.
            ASSERT_GE(statement->ExecuteUpdate(), 0);
        }
        // The service is stopped and started so it reads the written row, then the admin logs in
        // again on the restarted service.
        m_oService.Stop();
        ASSERT_EQ(m_oService.Start(), 0);
        ASSERT_EQ(LoginAdmin(), 0);
    }

    // Camera ids are 64-bit; CCommonUtil::DevIdOfCameraId maps one to its device id.
    unsigned long long m_nCamera = 0;
    int m_nGroup = -1;
    int m_nServer = -1;
};

TEST_F(DevMediaConfigTest, EveryCameraListedAndTheServersOnesChecked)
{
    SetUpServedCamera();
    std::list<unsigned long long> served;
    // Confirms that the restarted service read the row: the server now serves exactly this camera.
    ASSERT_EQ(Service()->GroupGetSmsDevice(m_nServer, served), 0);
    ASSERT_EQ(served, std::list<unsigned long long>{m_nCamera});

    DevMediaConfig dialog(m_nServer);
    std::list<unsigned long long> all;
    dialog.GetPanel()->GetAllCameras(all);
    std::list<CGroupBean> groups;
    // Counts the cameras of every group through the service, to compare with the tree's full list.
    ASSERT_EQ(Service()->GroupQueryElement(groups, 0), 0);
    size_t cameras = 0;
    for (const CGroupBean& group : groups) {
        std::list<CCameraBean> members;
        ASSERT_EQ(Service()->GroupGetCameraList(group.m_nGroupId, members, 0), 0);
        cameras += members.size();
    }
    // The tree lists every camera, not only the served one.
    EXPECT_EQ(all.size(), cameras);
    EXPECT_NE(std::find(all.begin(), all.end(), m_nCamera), all.end());
    QList<unsigned long long> checked;
    dialog.GetPanel()->GetCheckedCameras(checked);
    // Only the served camera is checked.
    EXPECT_EQ(checked, QList<unsigned long long>{m_nCamera});
    EXPECT_TRUE(Messages().isEmpty());

    // The service takes no list: OK tells why and the dialog stays.
    ClickCaption(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0:") + ErrText(4)});
    // The result is not Accepted, so OK did not close the dialog.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ClickCaption(&dialog, QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(DevMediaConfigTest, NoNodeDragsOut)
{
    SetUpServedCamera();
    int drags = 0;
    // Every drag start is counted, and returning IgnoreAction ends the drag at once.
    InterceptDrags([&drags](QDrag*) {
        ++drags;
        return Qt::IgnoreAction;
    });
    // Only an online camera drags at all.
    ASSERT_TRUE(DeviceOnline(CCommonUtil::DevIdOfCameraId(m_nCamera)));
    DevMediaConfig dialog(m_nServer);
    dialog.show();
    TreeViewEx* tree = dialog.GetPanel()->GetTreeView();
    ASSERT_NE(tree, nullptr);
    // The tree is expanded and events are processed so that child rows have visual rects the mouse
    // events can hit.
    tree->expandAll();
    QCoreApplication::processEvents();
    QModelIndex camera;
    // Takes the first child of the first top-level row that has children.
    for (int row = 0; row < tree->model()->rowCount() && !camera.isValid(); ++row) {
        const QModelIndex group = tree->model()->index(row, 0);
        if (tree->model()->rowCount(group) > 0) {
            camera = tree->model()->index(0, 0, group);
        }
    }
    ASSERT_TRUE(camera.isValid());
    // Presses, moves 12 pixels with the left button held, which is beyond Qt's default start-drag
    // distance of 10, and releases.
    const auto dragFrom = [&](const QModelIndex& index) {
        const QPoint start = tree->visualRect(index).center();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        const QPoint end = start + QPoint(12, 0);
        // The move event carries LeftButton in its held buttons so the view treats it as a drag.
        QMouseEvent move(QEvent::MouseMove, end, tree->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, end);
    };
    dragFrom(camera);
    // No drag starts while dragging is off in the panel.
    EXPECT_EQ(drags, 0);
    // The same gesture drags once dragging is allowed.
    dialog.GetPanel()->SetDragEnabled(true);
    dragFrom(camera);
    EXPECT_EQ(drags, 1);
    dialog.reject();
}

}  // namespace
