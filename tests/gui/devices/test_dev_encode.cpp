// The encoding-device page on the real service and the device stand-in: event coalescing, the tools
// with none, one or two devices checked, rights, the row menu, deletion and adds of found devices.
#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/devices/dev_encode.h"
#include "gui/devices/encode_dev_model_ex.h"
#include "gui/devices/status_window.h"
#include "gui/discovery/dev_search_form.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "support/vym_gui_env.h"

#include "vodrel_sim.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>

namespace {

// These are the exact texts the tools pop up: the one-device tools use kSelectOne and delete uses
// kSelectSome.
const QString kSelectOne = QStringLiteral("Please select a device.");
const QString kSelectSome = QStringLiteral("Please select one or more devices.");

class DevEncodeTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // UrlRecorder keeps the URLs the page asked to open; clearing it lets each test count from
        // zero.
        UrlRecorder::Clear();
        RegisterPopInfo(&m_frame);
    }
    void TearDown() override
    {
        // Faults are cleared before the base teardown runs.
        VSIM_ClearFaults();
        GuiTest::TearDown();
    }

    // A stand-in device added through the facade and waited for until it is online (the off-line
    // one never is).
    int AddDevice(const std::string& name, const std::string& address, bool waitOnline = true)
    {
        // The id comes back in the record passed to DevAddElement; a refused add gives -1.
        CDeviceBean device = SimDevice(name, address, 0);
        if (Service()->DevAddElement(device, -1) != 0) {
            return -1;
        }
        // The off-line device is added with waitOnline false, because waiting for it to come
        // online would never succeed and would return -1.
        if (waitOnline && !DeviceOnline(device.m_nDevId)) {
            return -1;
        }
        return device.m_nDevId;
    }
    // Camera, recorder and off-line camera of the stand-in, as admin.
    void AddThree()
    {
        // An ASSERT inside this helper only leaves the helper, so the test itself goes on with ids
        // still -1 unless it checks HasFatalFailure.
        ASSERT_EQ(LoginAdmin(), 0);
        ASSERT_GE(m_cam = AddDevice("Cam", "127.0.30.2"), 0);
        ASSERT_GE(m_nvr = AddDevice("Nvr", "127.0.30.1"), 0);
        ASSERT_GE(m_off = AddDevice("Off", "127.0.30.3", false), 0);
    }
    std::unique_ptr<DevEncode> MakePage()
    {
        // The page is shown so that its buttons count as visible for ClickCaption and its rows
        // have screen rectangles for clicks. ResetForUser applies the current login, which a test
        // can call again after logging in as someone else.
        auto page = std::make_unique<DevEncode>();
        page->resize(900, 600);
        page->show();
        page->ResetForUser();
        return page;
    }
    // Linear scan over the page's device list; gives -1 when the id is not listed.
    static int RowOf(const DevEncode& page, int id)
    {
        for (int row = 0; row < page.GetDevices().size(); ++row) {
            if (page.GetDevices().at(row).m_nDevId == id) {
                return row;
            }
        }
        return -1;
    }
    static void CheckOnly(DevEncode& page, const QList<int>& ids)
    {
        // The set is cleared first, so afterwards it holds exactly the given ids.
        page.GetModel()->Checked().Clear();
        for (const int id : ids) {
            page.GetModel()->Checked().Check(id);
        }
    }
    static QStringList Texts() { return PopTexts(); }
    static void ClickCaption(QWidget* dialog, const QString& caption)
    {
        // Clicks the first visible button whose text matches exactly; when there is none, the
        // failure is recorded but the test continues.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == caption && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }

    QWidget m_frame;
    int m_cam = -1;
    int m_nvr = -1;
    int m_off = -1;
};

}  // namespace

TEST_F(DevEncodeTest, ListEventsInOneWindowGiveOneReloadAndUnlistedStatesNoTimer)
{
    AddThree();
    auto page = MakePage();
    EXPECT_EQ(page->GetDevices().size(), 3);
    const int reloads = page->GetReloadCount();

    // The stand-in's own state events may come at any time: the unlisted one goes to the slot directly.
    page->GetStatusTimer()->stop();
    page->OnRefreshDevStatus();
    // An id that is not in the list must not start the status timer.
    page->OnDevStatusChanged(99999, 0);
    EXPECT_FALSE(page->GetStatusTimer()->isActive());

    // Ten identical events arrive within one window: they arm the refresh timer, and no reload
    // happens until it fires.
    for (int i = 0; i < 10; ++i) {
        page->Update(CEventBean(17, 0, 1, 0, 0));
    }
    ASSERT_TRUE(WaitUntil([&] { return page->GetRefreshTimer()->isActive(); }));
    QCoreApplication::processEvents();
    // Processing events alone does not reload, because the timer has not fired yet.
    EXPECT_EQ(page->GetReloadCount(), reloads);
    page->GetRefreshTimer()->stop();
    // Firing the slot by hand gives exactly one reload for all ten events.
    page->OnRefreshAllDelay();
    EXPECT_EQ(page->GetReloadCount(), reloads + 1);
    EXPECT_EQ(page->GetDevices().size(), 3);

    // A listed device's state event fetches its record and repaints once the window ends.
    page->Update(CEventBean(0, m_cam, 0, 0, 0));
    page->Update(CEventBean(0, m_nvr, 0, 0, 0));
    ASSERT_TRUE(WaitUntil([&] { return page->GetStatusTimer()->isActive(); }));
    page->GetStatusTimer()->stop();
    page->OnRefreshDevStatus();
    // Once that window has ended, a new event arms the timer again.
    page->Update(CEventBean(0, m_cam, 0, 0, 0));
    EXPECT_TRUE(WaitUntil([&] { return page->GetStatusTimer()->isActive(); }));
}

TEST_F(DevEncodeTest, ToolsNeedExactlyOneCheckedDeviceAndDeleteAtLeastOne)
{
    AddThree();
    auto page = MakePage();
    const struct {
        const char* what;
        std::function<void()> act;
        QList<int> checked;
        QString message;
    } cases[] = {
        {"edit, none", [&] { page->on_oModifyEncDevBtn_clicked(); }, {}, kSelectOne},
        {"edit, two", [&] { page->on_oModifyEncDevBtn_clicked(); }, {m_cam, m_nvr}, kSelectOne},
        {"configuration, none", [&] { page->on_oEncConfigBtn_clicked(); }, {}, kSelectOne},
        {"configuration, two", [&] { page->doRemoteConfig(); }, {m_cam, m_nvr}, kSelectOne},
        {"restart, none", [&] { page->doRestart(); }, {}, kSelectOne},
        {"restart, two", [&] { page->doRestart(); }, {m_cam, m_nvr}, kSelectOne},
        {"delete, none", [&] { page->on_oDelBtn_clicked(); }, {}, kSelectSome},
    };
    for (const auto& c : cases) {
        ClearMessages();
        CheckOnly(*page, c.checked);
        // A refusal shows up as one pop-up message and never as a modal dialog.
        EXPECT_FALSE(OpensModal(c.act)) << c.what;
        EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + c.message}) << c.what;
    }
    // None of the refused tools asked for a URL.
    EXPECT_TRUE(UrlRecorder::Opened().isEmpty());
}

TEST_F(DevEncodeTest, OneCheckedDeviceIsEditedConfiguredAndRestarted)
{
    AddThree();
    auto page = MakePage();
    CheckOnly(*page, {m_cam});

    // The name reaches the service as a value.
    const QString name = QStringLiteral("a'b\"; --");
    // The answer is registered before the call, because the dialog is modal and the call only
    // returns once the dialog has been answered.
    AnswerNextModal([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("devNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        ClickCaption(dialog, QStringLiteral("OK"));
    });
    page->on_oModifyEncDevBtn_clicked();
    CDeviceBean stored;
    ASSERT_EQ(Service()->DevGetElement(m_cam, stored), 0);
    EXPECT_EQ(QString::fromStdString(stored.m_strName), name);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();

    page->doRemoteConfig();
    // Configuration opens one URL whose host is the camera's address.
    ASSERT_EQ(UrlRecorder::Opened().size(), 1);
    EXPECT_EQ(UrlRecorder::Opened().at(0).host(), QStringLiteral("127.0.30.2"));

    // A restart the device refuses: the code's text, as the service gives it for that device.
    VSIM_Fault refuse{"Reboot", "cam", 0, 1, -1, 0, 0};
    ASSERT_EQ(VSIM_AddFault(&refuse), 1);
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    page->doRestart();
    // The test asks the service itself for the code of the refused reboot, and the page must have
    // shown that code's text.
    const int code = Service()->DevRebootSystem({m_cam});
    ASSERT_NE(code, 0);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + TxtErrCode::GetInstance()->GetText(code)});
    // Cleared here so that the restarts below succeed.
    VSIM_ClearFaults();

    // "No" restarts nothing and says nothing; "Yes" restarts without a word.
    ClearMessages();
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("No")); });
    page->doRestart();
    EXPECT_TRUE(Texts().isEmpty());
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    page->doRestart();
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
}

TEST_F(DevEncodeTest, AnEditTheServiceRefusesIsShownAndChangesNothing)
{
    AddThree();
    auto page = MakePage();
    CheckOnly(*page, {m_cam});
    CDeviceBean before;
    ASSERT_EQ(Service()->DevGetElement(m_cam, before), 0);
    // Another device's name: what the service answers to it.
    CDeviceBean probe = before;
    probe.m_strName = "Nvr";
    const int code = Service()->DevModifyElement(probe);
    ASSERT_NE(code, 0);

    AnswerNextModal([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("devNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("Nvr"));
        ClickCaption(dialog, QStringLiteral("OK"));
    });
    page->on_oModifyEncDevBtn_clicked();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + TxtErrCode::GetInstance()->GetText(code)});
    CDeviceBean stored;
    ASSERT_EQ(Service()->DevGetElement(m_cam, stored), 0);
    EXPECT_EQ(stored.m_strName, "Cam");
    // Pending events run before the row is read, so any reload the edit caused has already
    // happened.
    QCoreApplication::processEvents();
    const int row = RowOf(*page, m_cam);
    ASSERT_GE(row, 0);
    EXPECT_EQ(page->GetDevices().at(row).m_strName, "Cam");
}

TEST_F(DevEncodeTest, ConfigurationWithoutTheDevicesRightShowsTheRefusalAndOpensNothing)
{
    AddThree();
    // This operator is created with the single right 601 and logged in before the page is built,
    // so the page starts under that login.
    ASSERT_EQ(AddOperator("op601", "Op601-pass", {601}), 0);
    ASSERT_EQ(LoginAs("op601", "Op601-pass"), 0);
    auto page = MakePage();
    CheckOnly(*page, {m_cam});
    page->doRemoteConfig();
    // The page shows the table's text for code 2026, and no URL is opened.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + TxtErrCode::GetInstance()->GetText(2026)});
    EXPECT_TRUE(UrlRecorder::Opened().isEmpty());
}

TEST_F(DevEncodeTest, WithoutTheRightTheToolsReadNoRightsAndDoubleClickAndMenuDoNothing)
{
    AddThree();
    ASSERT_EQ(AddOperator("viewer", "Viewer-pass1", {600}), 0);
    ASSERT_EQ(LoginAs("viewer", "Viewer-pass1"), 0);
    auto page = MakePage();
    for (const char* name : {"IconToolBtn"}) {
        const QList<QPushButton*> buttons = page->findChildren<QPushButton*>(QString::fromLatin1(name));
        // The five tools and the discovery panel's add, refresh and configuration buttons.
        ASSERT_EQ(buttons.size(), 8);
        for (QPushButton* button : buttons) {
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
            EXPECT_EQ(button->toolTip(), QStringLiteral("No Rights")) << button->text().toStdString();
        }
    }
    auto* table = page->findChild<TableViewEx*>();
    ASSERT_NE(table, nullptr);
    table->setCurrentIndex(table->model()->index(RowOf(*page, m_cam), 1));
    CheckOnly(*page, {m_cam});
    // Without the right, a double-click on a checked row opens no dialog.
    EXPECT_FALSE(OpensModal([&] { page->on_oEncTableView_doubleClicked(table->currentIndex()); }));
    // Any menu that appears is closed at once; Seen stays false when no menu appeared.
    MenuWatch watch([](QMenu* menu, const QStringList&) { menu->close(); });
    page->show_EncViewContextMenu(QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_FALSE(watch.Seen());

    // The administrator gets them back.
    ASSERT_EQ(LoginAdmin(), 0);
    // Rights are applied again after the new login, and the tools come back enabled with no
    // tooltip.
    page->ResetForUser();
    for (QPushButton* button : page->findChildren<QPushButton*>(QStringLiteral("IconToolBtn"))) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_TRUE(button->toolTip().isEmpty());
    }
}

TEST_F(DevEncodeTest, TheRowMenuOffersConfigurationAndRestartOnOnlineRowsOnly)
{
    AddThree();
    auto page = MakePage();
    auto* table = page->findChild<TableViewEx*>();
    ASSERT_NE(table, nullptr);
    const struct {
        int id;
        bool menu;
    } cases[] = {{m_off, false}, {m_cam, true}};
    for (const auto& c : cases) {
        table->setCurrentIndex(table->model()->index(RowOf(*page, c.id), 1));
        QStringList entries;
        MenuWatch watch([&entries](QMenu* menu, const QStringList& shown) {
            entries = shown;
            menu->close();
        });
        page->show_EncViewContextMenu(QPoint(5, 5));
        QCoreApplication::processEvents();
        EXPECT_EQ(watch.Seen(), c.menu) << c.id;
        if (c.menu) {
            EXPECT_EQ(entries, (QStringList{QStringLiteral("Configuration"), QStringLiteral("Restart")}));
        }
    }

    // The menu's configuration acts on the checked device.
    CheckOnly(*page, {m_cam});
    table->setCurrentIndex(table->model()->index(RowOf(*page, m_cam), 1));
    // The Configuration action is triggered from inside the watch once the menu is closed; it acts
    // on the checked camera.
    MenuWatch choose([](QMenu* menu, const QStringList&) {
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Configuration")) {
                menu->close();
                action->trigger();
            }
        }
    });
    page->show_EncViewContextMenu(QPoint(5, 5));
    // The URL is waited for, because the action runs through the event loop.
    ASSERT_TRUE(WaitUntil([] { return UrlRecorder::Opened().size() == 1; }));
    EXPECT_EQ(UrlRecorder::Opened().at(0).host(), QStringLiteral("127.0.30.2"));
}

TEST_F(DevEncodeTest, ADeleteEmptiesTheChecksAndRefreshesTheDiscoveryPanelsMarks)
{
    AddThree();
    auto page = MakePage();
    auto* panel = page->findChild<DevSearchForm*>();
    ASSERT_NE(panel, nullptr);
    // The discovery panel must refresh its added marks exactly once after the delete.
    QSignalSpy marked(panel, &DevSearchForm::added_state_refreshed);
    CheckOnly(*page, {m_cam, m_off});
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    page->on_oDelBtn_clicked();
    // The checks are emptied as soon as the delete returns.
    EXPECT_TRUE(page->GetModel()->Checked().IsEmpty());
    ASSERT_TRUE(WaitUntil([&] { return marked.count() == 1; }));
    std::list<int> ids;
    ASSERT_EQ(Service()->DevGetEncodeDeviceList(ids), 0);
    // Both checked devices are deleted, including the off-line one, and only the recorder remains.
    EXPECT_EQ(ids, std::list<int>{m_nvr});
    EXPECT_TRUE(Texts().isEmpty());
    page->OnRefreshAllDelay();
    EXPECT_EQ(page->GetDevices().size(), 1);
}

TEST_F(DevEncodeTest, DeleteAfterAFilteredRangeOrAnEarlierCheckTakesOnlyTheShownDevices)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int alpha1 = AddDevice("Alpha 1", "127.0.30.2");
    const int beta = AddDevice("Beta", "127.0.30.1");
    const int alpha2 = AddDevice("Alpha 2", "127.0.30.3", false);
    ASSERT_TRUE(alpha1 >= 0 && beta >= 0 && alpha2 >= 0);
    auto page = MakePage();
    page->OnRefreshAllDelay();
    // Before filtering, the rows run Alpha 1, Beta, Alpha 2, so a range from the first to the last
    // spans Beta.
    ASSERT_TRUE(RowOf(*page, alpha1) < RowOf(*page, beta) && RowOf(*page, beta) < RowOf(*page, alpha2));
    TableViewEx* view = page->GetModel()->GetView();
    const auto clickRow = [&](int id, Qt::KeyboardModifiers keys) {
        const QModelIndex cell = page->GetModel()->index(RowOf(*page, id), 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->visualRect(cell).center());
    };
    // The filter hides Beta, so Alpha 1 and Alpha 2 are the only rows shown.
    page->onFilter(QStringLiteral("Alpha"));

    // A range over the hidden "Beta": Delete keeps it.
    clickRow(alpha1, Qt::NoModifier);
    clickRow(alpha2, Qt::ShiftModifier);
    page->GetModel()->Checked().Uncheck(alpha2);
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    page->on_oDelBtn_clicked();
    std::list<int> ids;
    // The delete runs in the background; the list is read only once the page is no longer busy.
    ASSERT_TRUE(WaitUntil([&] { return !page->IsBusy(); }));
    ASSERT_EQ(Service()->DevGetEncodeDeviceList(ids), 0);
    EXPECT_EQ(ids, (std::list<int>{beta, alpha2}));

    // "Beta" checked before the filter hid it: Delete takes only the shown check.
    page->OnRefreshAllDelay();
    page->onFilter(QString());
    CheckOnly(*page, {beta});
    page->onFilter(QStringLiteral("Alpha"));
    page->GetModel()->Checked().Check(alpha2);
    AnswerNextModal([](QWidget* box) { ClickCaption(box, QStringLiteral("Yes")); });
    page->on_oDelBtn_clicked();
    ASSERT_TRUE(WaitUntil([&] { return !page->IsBusy(); }));
    ids.clear();
    ASSERT_EQ(Service()->DevGetEncodeDeviceList(ids), 0);
    // Only Alpha 2, the shown check, is deleted; Beta survives.
    EXPECT_EQ(ids, std::list<int>{beta});
}

TEST_F(DevEncodeTest, FoundDevicesAreAddedInOneTaskAndTheFirstRefusalIsPostedOnce)
{
    ASSERT_EQ(LoginAdmin(), 0);
    ASSERT_GE(m_cam = AddDevice("Cam", "127.0.30.2"), 0);
    auto page = MakePage();
    // The second is the camera again: the service refuses it with 7.
    QList<CDeviceBean> found = {SimDevice("Nvr", "127.0.30.1", 0), SimDevice("Cam again", "127.0.30.2", 0),
                                SimDevice("Off", "127.0.30.3", 0)};
    // The found record carries an id of its own, 55, and the same address as the listed camera.
    found[1].m_nDevId = 55;
    page->addToGroup_slot(-1, found);
    // All three adds run in one task, so the wait is bounded at 20 seconds.
    ASSERT_TRUE(WaitUntil([&] { return !page->IsBusy(); }, 20000));
    std::list<int> ids;
    ASSERT_EQ(Service()->DevGetEncodeDeviceList(ids), 0);
    // The camera plus the recorder and the off-line device make 3; the duplicate is not added.
    EXPECT_EQ(ids.size(), 3U);
    // Exactly one message is shown: the text of the first refusal.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("0:") + TxtErrCode::GetInstance()->GetText(7)});
}

TEST_F(DevEncodeTest, TheStatusButtonShowsAndHidesTheStatusWindow)
{
    AddThree();
    auto page = MakePage();
    // The status window starts hidden, and each click on the button flips it.
    EXPECT_TRUE(page->GetStatusWindow()->isHidden());
    page->on_btnShowStatus_clicked();
    EXPECT_FALSE(page->GetStatusWindow()->isHidden());
    page->on_btnShowStatus_clicked();
    EXPECT_TRUE(page->GetStatusWindow()->isHidden());
}

TEST_F(DevEncodeTest, TheHandleAndTheTitleToggleTheFoundDevices)
{
    ASSERT_EQ(LoginAdmin(), 0);
    auto page = MakePage();
    auto* panel = page->findChild<DevSearchForm*>();
    ASSERT_NE(panel, nullptr);
    // The handle's style sheet names the arrow image, which shows whether the found devices are
    // open.
    auto* handle = page->findChild<QPushButton*>(QStringLiteral("pushButton"));
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(panel->IsOnlineListVisible());
    EXPECT_TRUE(handle->styleSheet().contains(QStringLiteral("divider_down.png")));
    QTest::mouseClick(handle, Qt::LeftButton);
    EXPECT_FALSE(panel->IsOnlineListVisible());
    EXPECT_TRUE(handle->styleSheet().contains(QStringLiteral("divider_up.png")));
    // The title's signal is emitted directly, and it opens the list again.
    Q_EMIT panel->click_title();
    EXPECT_TRUE(panel->IsOnlineListVisible());
}
