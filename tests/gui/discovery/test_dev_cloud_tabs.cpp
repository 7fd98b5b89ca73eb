// The cloud device tabs and their dialogs against the service and the cloud stand-in: checks and the
// add limit, refusals without rights, deletion the cloud refuses, configuration, cancelling shares,
// the shared tab's title; the device info dialog in both modes; sharing and the sharing records.

#include "api/api_service.h"
#include "cloud_test_env.h"
#include "gui/common/vy_edit.h"
#include "gui/common/vy_mulit_line_edit.h"
#include "gui/discovery/cloud_dev_model_ex.h"
#include "gui/discovery/cloud_share_dev_model_ex.h"
#include "gui/discovery/dev_cloud_info.h"
#include "gui/discovery/dev_cloud_mine.h"
#include "gui/discovery/dev_cloud_share.h"
#include "gui/discovery/dev_cloud_share_info.h"
#include "gui/discovery/dev_cloud_share_list.h"
#include "records/api_data_device.h"
#include "support/vym_picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <memory>

namespace {

// Drives DevCloudMine, DevCloudShare and the info, share and share-list dialogs through their
// public slots, models and named child widgets, and reads their messages back through Texts(); the
// two constants are what the tabs show when an action needs exactly one checked device or at least
// one. Synthetic lists feed a tab with no service involved, while LogInBoth logs in the program's
// admin and the cloud account so a tab's RefreshList loads the devices held on m_oCloud. Questions
// and dialogs opened by a slot are answered by a handler queued with AnswerNextModal before the
// call that opens them.
const QString kSelectOne = QStringLiteral("0:Please select a device.");
const QString kSelectSome = QStringLiteral("0:Please select one or more devices.");

class CloudTabsTest : public CloudGuiTest
{
protected:
    // Builds devices with ids 100000 upward, names "Cam i" and state 0; for example Synthetic(2)
    // gives 100000 "Cam 0" and 100001 "Cam 1".
    static std::list<CDeviceBean> Synthetic(int count)
    {
        std::list<CDeviceBean> devices;
        for (int i = 0; i < count; ++i) {
            CDeviceBean device;
            device.m_nDevId = 100000 + i;
            device.m_strName = "Cam " + std::to_string(i);
            device.m_nState = 0;
            devices.push_back(device);
        }
        return devices;
    }
    // The template form needs "template" before findChildren, because the call depends on the type
    // Tab.
    template <class Tab>
    static QPushButton* Tool(Tab& tab, const char* text)
    {
        for (QPushButton* button : tab.template findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String(text)) {
                return button;
            }
        }
        return nullptr;
    }
    // ASSERT inside a void helper only returns from the helper, so a failed login here does not
    // stop the calling test.
    void LogInBoth()
    {
        ASSERT_EQ(LoginAdmin(), 0);
        ASSERT_EQ(LogInCloud(), 0);
        Settle();
    }
    static void FillInfo(QWidget* dialog, const QString& name, const QString& code)
    {
        dialog->findChild<VyEdit*>(QStringLiteral("oNameEdit"))->setText(name);
        dialog->findChild<VyEdit*>(QStringLiteral("oRegNumEdit"))->setText(code);
    }
};

}  // namespace

TEST_F(CloudTabsTest, AReloadDropsChecksOfUnlistedDevicesSoNoStaleIdIsRebootedOrDeleted)
{
    DevCloudMine tab;
    std::list<CDeviceBean> devices = Synthetic(2);
    // With false as the second argument, a reload keeps checks on devices that are still listed.
    tab.SetDeviceList(devices, false);
    tab.GetModel()->Checked().Check(devices.front().m_nDevId);
    devices.pop_front();
    // The checked device is no longer listed, so its check is dropped.
    tab.SetDeviceList(devices, false);
    EXPECT_TRUE(tab.GetModel()->Checked().IsEmpty());
    // No question comes: neither action reaches the service.
    tab.doRestart();
    tab.on_oDelBtn_clicked();
    tab.on_oModifyBtn_clicked();
    // Restart and Edit each ask for one device and Delete for one or more, and none of them opens
    // a question.
    EXPECT_EQ(Texts(), (QStringList{kSelectOne, kSelectSome, kSelectOne}));

    // A listed device keeps its check through a reload without clearing.
    ClearMessages();
    tab.GetModel()->Checked().Check(devices.front().m_nDevId);
    tab.SetDeviceList(devices, false);
    EXPECT_EQ(tab.GetModel()->Checked().Ids(), QList<int>{devices.front().m_nDevId});
    // True clears every check, even those on devices that are still listed.
    tab.SetDeviceList(devices, true);
    EXPECT_TRUE(tab.GetModel()->Checked().IsEmpty());
}

TEST_F(CloudTabsTest, AddStopsAtTheLimitAndLocalNamesAreReadOncePerReload)
{
    DevCloudMine tab;
    const struct {
        int count;
        bool opens;
    } cases[] = {{1023, true}, {1024, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ClearMessages();
        const int reads = tab.GetAliasReads();
        tab.SetDeviceList(Synthetic(c.count), false);
        // One alias read per listed device on each reload, for example 1023 reads for 1023 rows.
        EXPECT_EQ(tab.GetAliasReads() - reads, c.count);
        // Sorting by the local name asks the service for none.
        tab.GetModel()->sort(CloudDevModelEx::kLocalNameColumn, Qt::DescendingOrder);
        EXPECT_EQ(tab.GetAliasReads() - reads, c.count);
        bool opened = false;
        if (c.opens) {
            AnswerNextModal([&](QWidget* dialog) {
                opened = true;
                static_cast<QDialog*>(dialog)->reject();
            });
        }
        tab.on_oAddBtn_clicked();
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(Texts(),
                  c.opens ? QStringList() : QStringList{"1:The number of cloud devices reached the upper limit."});
        // Sorting by column -1 returns the model to its unsorted order before the next case.
        tab.GetModel()->sort(-1);
    }
}

TEST_F(CloudTabsTest, WithoutTheDeviceRightAddDeleteAndRestartShowTheRefusalAndChangeNothing)
{
    // The operator gets only right 700, which the test expects to be short of the device right.
    ASSERT_EQ(AddOperator("watcher", "Watcher-pass1", {700}), 0);
    ASSERT_EQ(LoginAs("watcher", "Watcher-pass1"), 0);
    ASSERT_EQ(LogInCloud(), 0);
    Settle();
    DevCloudMine tab;
    tab.RefreshList();
    const CDeviceBean porch = ByRegCode(kOnlineRegCode);
    ASSERT_NE(porch.m_nDevId, -1);

    for (const char* action : {"Delete", "Restart"}) {
        SCOPED_TRACE(action);
        ClearMessages();
        tab.GetModel()->Checked().Check(porch.m_nDevId);
        // Any confirmation is answered Yes, so the refusal shown comes from the missing right.
        AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
        if (QLatin1String(action) == QLatin1String("Delete")) {
            tab.on_oDelBtn_clicked();
        } else {
            tab.doRestart();
        }
        EXPECT_EQ(Texts(), QStringList{"0:" + ErrText(2026)});
        EXPECT_NE(ByRegCode(kOnlineRegCode).m_nDevId, -1);
        // A refused action keeps both the device and its check.
        EXPECT_EQ(tab.GetModel()->Checked().Ids(), QList<int>{porch.m_nDevId});
    }

    ClearMessages();
    // Inside the Add dialog the refusal is shown while the dialog stays open; the handler then
    // rejects it itself.
    AnswerNextModal([](QWidget* dialog) {
        FillInfo(dialog, QStringLiteral("Yard"), kFreeRegCode);
        ClickCaption(dialog, QStringLiteral("Add"));
        EXPECT_EQ(Texts(), QStringList{"0:" + ErrText(2026)});
        EXPECT_TRUE(dialog->isVisible());
        static_cast<QDialog*>(dialog)->reject();
    });
    tab.on_oAddBtn_clicked();
    EXPECT_EQ(ByRegCode(kFreeRegCode).m_nDevId, -1);
    // The device on m_oCloud still has account "-", so no registration reached it.
    EXPECT_EQ(StandInDevice("VS-NEW-0083").value("account").toString(), QStringLiteral("-"));
}

TEST_F(CloudTabsTest, ADeleteTheCloudRefusesKeepsTheDeviceAndShowsItsText)
{
    LogInBoth();
    DevCloudMine tab;
    tab.RefreshList();
    const CDeviceBean shed = ByRegCode(kOfflineRegCode);
    ASSERT_NE(shed.m_nDevId, -1);
    // Only the next POST gets this reply with "fr" 23, which the tab shows as ErrText(2039); the
    // second delete gets the normal answer.
    ASSERT_TRUE(m_oCloud.Script("POST", "/v2/s", 200, R"({"result": 0, "data": [{"fr": 23}]})", 1));
    tab.GetModel()->Checked().Check(shed.m_nDevId);
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    tab.on_oDelBtn_clicked();
    EXPECT_EQ(Texts(), QStringList{"0:" + ErrText(2039)});
    EXPECT_NE(ByRegCode(kOfflineRegCode).m_nDevId, -1);
    EXPECT_EQ(tab.GetModel()->Checked().Ids(), QList<int>{shed.m_nDevId});

    // Accepted, the device goes and no check is left.
    ClearMessages();
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    tab.on_oDelBtn_clicked();
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
    EXPECT_EQ(ByRegCode(kOfflineRegCode).m_nDevId, -1);
    EXPECT_TRUE(tab.GetModel()->Checked().IsEmpty());
    // One of the two own devices is left.
    EXPECT_EQ(tab.GetDevices().size(), 1);
}

TEST_F(CloudTabsTest, ConfigurationWithoutTheDevicesRightShowsTheRefusalAndOpensNothing)
{
    // This operator has right 601 only: enough to log in, not enough to configure.
    ASSERT_EQ(AddOperator("adder", "Adder-pass1", {601}), 0);
    ASSERT_EQ(LoginAs("adder", "Adder-pass1"), 0);
    ASSERT_EQ(LogInCloud(), 0);
    Settle();
    DevCloudMine tab;
    tab.RefreshList();
    const CDeviceBean porch = ByRegCode(kOnlineRegCode);
    tab.GetModel()->Checked().Check(porch.m_nDevId);
    tab.doRemoteConfig();
    EXPECT_EQ(Texts(), QStringList{"0:" + ErrText(2026)});
    // No configuration URL was opened either.
    EXPECT_TRUE(UrlRecorder::Opened().isEmpty());

    // Two checked: the one-device actions refuse.
    ClearMessages();
    tab.GetModel()->Checked().Check(ByRegCode(kOfflineRegCode).m_nDevId);
    tab.doRemoteConfig();
    tab.on_oShareBtn_clicked();
    tab.on_oModifyBtn_clicked();
    EXPECT_EQ(Texts(), (QStringList{kSelectOne, kSelectOne, kSelectOne}));
}

TEST_F(CloudTabsTest, CancelSharingOfThreeAsksOnceSendsThreeInCheckOrderAndReloadsOnce)
{
    LogInBoth();
    DevCloudShare tab;
    tab.RefreshList();
    ASSERT_EQ(tab.GetRows().size(), 3);
    // Checks are made in this order, which is not the list order, so the sent order can be checked
    // against it.
    const QStringList order{"RC86", "RC84", "RC85"};
    for (const QString& code : order) {
        tab.GetModel()->Checked().Check(ByRegCode(code.toStdString()).m_nDevId);
    }
    // Edit needs exactly one checked row, so with three it only shows the message.
    tab.on_oRenameBtn_clicked();
    EXPECT_EQ(Texts(), QStringList{kSelectOne});
    // Clearing m_oCloud's records means Posts returns only the cancels sent below.
    ASSERT_TRUE(m_oCloud.Clear());
    const int reloads = tab.GetReloads();
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    tab.on_oCancelShareBtn_clicked();
    QStringList names;
    for (const QJsonValue post : Posts(QStringLiteral("ShareCancel"))) {
        names << post.toObject().value("n").toString();
    }
    // One question, then one request per device in check order, then a single reload that leaves
    // the tab empty.
    EXPECT_EQ(names, (QStringList{"VS-SHR-0086", "VS-SHR-0084", "VS-SHR-0085"}));
    EXPECT_EQ(tab.GetReloads() - reloads, 1);
    EXPECT_TRUE(tab.GetModel()->Checked().IsEmpty());
    EXPECT_TRUE(tab.GetRows().isEmpty());
}

TEST_F(CloudTabsTest, TheSharedTabsTitleFiresOnlyFromTheToolPanelsOwnSpace)
{
    DevCloudShare tab;
    tab.resize(800, 300);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    QSignalSpy spy(&tab, &DevCloudShare::click_title);
    QFrame* panel = tab.findChild<QFrame*>(QStringLiteral("ToolPanelFrame"));
    ASSERT_NE(panel, nullptr);
    QPoint free(-1, -1);
    // Scans leftwards from 200 px before the panel's right edge, at mid height, for the first
    // point with no child widget under it.
    for (int x = panel->width() - 200; x > 0 && free.x() < 0; --x) {
        if (panel->childAt(x, panel->height() / 2) == nullptr) {
            free = QPoint(x, panel->height() / 2);
        }
    }
    ASSERT_GE(free.x(), 0);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, free);
    // A click on the panel's bare space emits click_title once; clicks on its buttons do not, and
    // with nothing checked they only show their messages.
    EXPECT_EQ(spy.count(), 1);
    QTest::mouseClick(Tool(tab, "Cancel Sharing"), Qt::LeftButton);
    QTest::mouseClick(Tool(tab, "Edit"), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(Texts(), (QStringList{kSelectSome, kSelectOne}));
    // Hidden, the table stays hidden through a reload; the tool panel stays.
    tab.SetListVisible(false);
    tab.RefreshList();
    EXPECT_FALSE(tab.IsListVisible());
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(CloudTabsTest, DeviceInfoInBothModesRenamesADeviceWithoutRegisterCode)
{
    LogInBoth();
    {
        DevCloudInfo add;
        // A null device puts the dialog in add mode: no sync box, a register-code field, and an
        // Add button.
        add.SetDevice(nullptr);
        add.show();
        EXPECT_TRUE(add.IsAddMode());
        EXPECT_FALSE(add.findChild<QCheckBox*>(QStringLiteral("syncCloud"))->isVisible());
        EXPECT_TRUE(add.findChild<VyEdit*>(QStringLiteral("oRegNumEdit"))->isVisible());
        EXPECT_NE(Tool(add, "Add"), nullptr);
    }
    const CDeviceBean porch = ByRegCode(kOnlineRegCode);
    // A copy of the device with its register code removed, opened for renaming.
    CDeviceBean bare = porch;
    bare.m_strRegCode.clear();
    DevCloudInfo rename;
    rename.SetDevice(&bare);
    rename.show();
    EXPECT_FALSE(rename.IsAddMode());
    EXPECT_EQ(rename.findChild<VyEdit*>(QStringLiteral("oNameEdit"))->text(), QStringLiteral("Porch"));
    // Sync starts checked in rename mode; it is unticked here, so only the local alias changes.
    EXPECT_TRUE(rename.findChild<QCheckBox*>(QStringLiteral("syncCloud"))->isChecked());
    EXPECT_FALSE(rename.findChild<VyEdit*>(QStringLiteral("oRegNumEdit"))->isVisible());
    EXPECT_NE(Tool(rename, "OK"), nullptr);
    rename.findChild<VyEdit*>(QStringLiteral("oNameEdit"))->setText(QStringLiteral("Porch 2"));
    rename.findChild<QCheckBox*>(QStringLiteral("syncCloud"))->setChecked(false);
    ClickCaption(&rename, QStringLiteral("OK"));
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
    EXPECT_EQ(rename.result(), QDialog::Accepted);
    EXPECT_EQ(Service()->NimbraGetAlias(porch.m_nDevId), "Porch 2");
}

TEST_F(CloudTabsTest, SyncOffChangesOnlyTheAliasSyncOnTheCloudToo)
{
    LogInBoth();
    const struct {
        const char* code;
        const char* cloudName;
        bool sync;
        const char* name;
        const char* onCloud;
    } cases[] = {
        {kOnlineRegCode, "VS-CAM-0081", false, "Front", "Porch"},
        {kOfflineRegCode, "VS-OFF-0082", true, "Garage", "Garage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDeviceBean device = ByRegCode(c.code);
        DevCloudInfo dialog;
        dialog.SetDevice(&device);
        dialog.show();
        dialog.findChild<VyEdit*>(QStringLiteral("oNameEdit"))->setText(c.name);
        dialog.findChild<QCheckBox*>(QStringLiteral("syncCloud"))->setChecked(c.sync);
        ClickCaption(&dialog, QStringLiteral("OK"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Service()->NimbraGetAlias(device.m_nDevId), c.name);
        EXPECT_EQ(StandInDevice(c.cloudName).value("display_name").toString(), QString(c.onCloud));
    }
}

TEST_F(CloudTabsTest, TheCloudsRegistrationAnswersAreShownAndTheDialogStays)
{
    LogInBoth();
    const struct {
        int fr;
        int code;
    } cases[] = {{20, 2036}, {21, 2037}, {22, 2038}, {23, 2039}};
    DevCloudInfo dialog;
    dialog.SetDevice(nullptr);
    dialog.show();
    FillInfo(&dialog, QStringLiteral("Yard"), kFreeRegCode);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fr);
        ClearMessages();
        ASSERT_TRUE(
            m_oCloud.Script("POST", "/v2/s", 200, QStringLiteral(R"({"result": 0, "data": {"fr": %1}})").arg(c.fr), 1));
        ClickCaption(&dialog, QStringLiteral("Add"));
        EXPECT_EQ(Texts(), QStringList{"0:" + ErrText(c.code)});
        EXPECT_TRUE(dialog.isVisible());
    }
    ClearMessages();
    // Every script was used once, so this Add gets the normal answer and the device is added with
    // its alias.
    ClickCaption(&dialog, QStringLiteral("Add"));
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const CDeviceBean added = ByRegCode(kFreeRegCode);
    ASSERT_NE(added.m_nDevId, -1);
    EXPECT_EQ(Service()->NimbraGetAlias(added.m_nDevId), "Yard");
}

TEST_F(CloudTabsTest, TheShareDialogsRightsNameAndChecks)
{
    CDeviceBean device;
    device.m_nDevId = 5;
    device.m_strName = std::string(40, 'n');
    // The test expects three entries from this value, with "admin" first and selected.
    device.m_strUser = "admin;;viewer";
    DevCloudShareInfo dialog;
    dialog.show();
    dialog.SetDevice(nullptr);
    EXPECT_EQ(dialog.GetDeviceId(), -1);
    dialog.SetDevice(&device);
    EXPECT_EQ(dialog.GetDeviceId(), 5);
    auto* rights = dialog.findChild<QComboBox*>(QStringLiteral("combPublic"));
    ASSERT_NE(rights, nullptr);
    EXPECT_EQ(rights->count(), 3);
    EXPECT_EQ(rights->currentText(), QStringLiteral("admin"));
    // The 40-character name is cut to 32 characters in the share record.
    EXPECT_EQ(dialog.Record().m_strDevName, std::string(32, 'n'));
    auto* expiry = dialog.findChild<QDateTimeEdit*>(QStringLiteral("PopupDateTimeEdit"));
    ASSERT_NE(expiry, nullptr);
    // The expiry defaults to midnight today plus one month, and its maximum is INT_MAX seconds
    // since the epoch.
    EXPECT_EQ(expiry->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)).addMonths(1));
    EXPECT_EQ(expiry->maximumDateTime().toSecsSinceEpoch(), std::numeric_limits<int>::max());
    expiry->setDateTime(QDateTime::currentDateTime().addYears(40));
    // Forty years ahead is past that maximum, so the edit clamps to INT_MAX.
    EXPECT_EQ(expiry->dateTime().toSecsSinceEpoch(), std::numeric_limits<int>::max());

    const struct {
        QString user;
        int right;
        QString message;
    } cases[] = {
        {"", 0, "0:Please enter the username to share with."},
        {"bob", 1, "0:Please select the user rights."},
    };
    for (const auto& c : cases) {
        ClearMessages();
        dialog.findChild<VyEdit*>(QStringLiteral("oSharedToEdit"))->setText(c.user);
        rights->setCurrentIndex(c.right);
        ClickCaption(&dialog, QStringLiteral("OK"));
        EXPECT_EQ(Texts(), QStringList{c.message});
    }
    ClearMessages();
    rights->setCurrentIndex(2);
    // An expiry of "now" is already past by the time OK is pressed, so it is refused.
    expiry->setDateTime(QDateTime::currentDateTime());
    ClickCaption(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(Texts(), QStringList{"0:The time when the sharing expires cannot be earlier than the current time."});
    auto* description = dialog.findChild<VyMulitLineEdit*>(QStringLiteral("oDesc"));
    EXPECT_EQ(description->GetMaxLength(), 30);
}

TEST_F(CloudTabsTest, SharingWithOneselfIsRefusedAShareIsListedAndOneClickCancelsIt)
{
    LogInBoth();
    const CDeviceBean porch = ByRegCode(kOnlineRegCode);
    DevCloudShareInfo dialog;
    dialog.SetDevice(&porch);
    dialog.show();
    // Sharing to the logged-in cloud user is refused with ErrText(2052), and the dialog stays
    // open.
    dialog.findChild<VyEdit*>(QStringLiteral("oSharedToEdit"))->setText(kCloudUser);
    ClickCaption(&dialog, QStringLiteral("OK"));
    EXPECT_EQ(Texts(), QStringList{"0:" + ErrText(2052)});
    EXPECT_TRUE(dialog.isVisible());
    ClearMessages();
    dialog.findChild<VyEdit*>(QStringLiteral("oSharedToEdit"))->setText(QStringLiteral("other"));
    ClickCaption(&dialog, QStringLiteral("OK"));
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Exactly one share request went out, carrying the device's cloud name and the user shared
    // with.
    const QJsonArray sets = Posts(QStringLiteral("ShareSet"));
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].toObject().value("n").toString(), QStringLiteral("VS-CAM-0081"));
    EXPECT_EQ(sets[0].toObject().value("st").toString(), QStringLiteral("other"));

    // The list loads the shares on construction; column 5 of each row holds "Cancel Sharing".
    DevCloudShareList list;
    auto* table = list.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("other"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("admin"));
    EXPECT_FALSE(table->item(0, 3)->text().isEmpty());
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("Cancel Sharing"));
    // A click in column 0 does nothing; only column 5 cancels, sending one cancel and removing the
    // row.
    Q_EMIT table->cellClicked(0, 0);
    EXPECT_EQ(table->rowCount(), 1);
    ASSERT_TRUE(m_oCloud.Clear());
    Q_EMIT table->cellClicked(0, 5);
    EXPECT_EQ(table->rowCount(), 0);
    const QJsonArray cancels = Posts(QStringLiteral("ShareCancel"));
    ASSERT_EQ(cancels.size(), 1);
    EXPECT_EQ(cancels[0].toObject().value("st").toString(), QStringLiteral("other"));
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
}

TEST_F(CloudTabsTest, AnUnreadableShareListIsToldAnEmptyOneIsNot)
{
    LogInBoth();
    const struct {
        const char* what;
        int status;
        const char* body;
    } cases[] = {
        {"none shared", 0, nullptr},
        {"server error", 500, "oops"},
        {"no json", 200, "[1,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessages();
        QStringList texts;
        if (c.body != nullptr) {
            // The service's own answer to the same reply, then the dialog's.
            ASSERT_TRUE(m_oCloud.Script("GET", "/v2/p", c.status, c.body, 2));
            std::list<CShareDevInfo> shares;
            const int code = Service()->NimbraGetShareList(shares);
            EXPECT_NE(code, 0);
            EXPECT_NE(code, 8);
            // The dialog is expected to show the same code text the service returned; with nothing
            // scripted, an empty list shows no message.
            texts << "0:" + ErrText(code);
        }
        DevCloudShareList list;
        EXPECT_EQ(list.findChild<QTableWidget*>(QStringLiteral("tableWidget"))->rowCount(), 0);
        EXPECT_EQ(Texts(), texts);
    }
}

TEST_F(CloudTabsTest, TheDialogsWithTheShippedLook)
{
    UseShippedLook();
    LogInBoth();
    const CDeviceBean porch = ByRegCode(kOnlineRegCode);
    DevCloudInfo add;
    add.SetDevice(nullptr);
    add.show();
    TypeInto(add.findChild<VyEdit*>(QStringLiteral("oNameEdit")), QStringLiteral("Gate_jpq"));
    TypeInto(add.findChild<VyEdit*>(QStringLiteral("oRegNumEdit")), QStringLiteral("Qjpgy27"));
    EXPECT_FALSE(OneColour(Grab(&add, QStringLiteral("cloud-info-add"))));
    DevCloudInfo rename;
    rename.SetDevice(&porch);
    rename.show();
    TypeInto(rename.findChild<VyEdit*>(QStringLiteral("oNameEdit")), QStringLiteral("Porch_jpqy"));
    EXPECT_FALSE(OneColour(Grab(&rename, QStringLiteral("cloud-info-rename"))));
    DevCloudShareInfo share;
    share.SetDevice(&porch);
    share.show();
    TypeInto(share.findChild<VyEdit*>(QStringLiteral("oSharedToEdit")), QStringLiteral("gary_p"));
    EXPECT_FALSE(OneColour(Grab(&share, QStringLiteral("cloud-share"))));
    CShareDevInfo given;
    given.m_strOtherUser = "other";
    given.m_strDevUser = "admin";
    given.m_strDesc = "Front gate";
    // A share valid for one more day, so the records dialog has a row to draw.
    given.m_nValidTime = static_cast<int>(QDateTime::currentSecsSinceEpoch() + 86400);
    ASSERT_EQ(Service()->NimbraShareDevice(porch.m_nDevId, given), 0);
    DevCloudShareList records;
    records.show();
    EXPECT_FALSE(OneColour(Grab(&records, QStringLiteral("cloud-share-records"))));
    // "Cancel Sharing" is in sight whole, not scrolled off.
    const QTableWidget* table = records.findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    const int last = table->columnCount() - 1;
    // The right edge of the last column must lie within the viewport's width.
    EXPECT_LE(table->columnViewportPosition(last) + table->columnWidth(last), table->viewport()->width());
}

TEST_F(CloudTabsTest, OnlyAnOnlineRowHasTheMenuAndAClickedRowIsCheckedAlone)
{
    DevCloudMine tab;
    tab.resize(900, 300);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    std::list<CDeviceBean> devices = Synthetic(3);
    // The last row gets state 2004 instead of 0; the cases expect no menu for it and a menu for a
    // state-0 row.
    devices.back().m_nState = 2004;
    tab.SetDeviceList(devices, false);
    auto* view = tab.findChild<QTableView*>(QStringLiteral("PanelFrameless"));
    ASSERT_NE(view, nullptr);
    tab.GetModel()->Checked().Check(devices.front().m_nDevId);
    const struct {
        int row;
        bool menu;
    } cases[] = {{2, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // A right click on a row outside the check column selects and checks that row alone.
        const QRect cell = view->visualRect(tab.GetModel()->index(c.row, CloudDevModelEx::kCloudNameColumn));
        QStringList entries;
        // The watcher records the entries of any menu that opens and closes it, so the event loop
        // is not left waiting.
        MenuWatch watch([&entries](QMenu* menu, const QStringList& shown) {
            entries = shown;
            menu->close();
        });
        QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
        // The click checks the row; the slot is then called directly with the same point to open
        // the menu.
        tab.show_ViewContextMenu(cell.center());
        QCoreApplication::processEvents();
        // Only the clicked row stays checked, and the earlier check on the first row is gone.
        EXPECT_EQ(tab.GetModel()->Checked().Ids(), QList<int>{tab.GetDevices().at(c.row).m_nDevId});
        EXPECT_EQ(watch.Seen(), c.menu);
        if (c.menu) {
            EXPECT_EQ(entries, (QStringList{QStringLiteral("Configuration"), QStringLiteral("Restart")}));
        }
    }
}
