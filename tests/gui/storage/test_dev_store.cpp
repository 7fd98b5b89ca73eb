// The storage device list on the real service and the stand-in: rows of added devices, the limit,
// selection texts, deletion, configuration refusals, state events from another thread, sorting and
// rights.
#include "api/api_service.h"
#include "gui/common/table_view_ex.h"
#include "gui/storage/dev_store.h"
#include "gui/storage/dev_store_config.h"
#include "gui/storage/dev_store_edit.h"
#include "gui/storage/store_dev_model_ex.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "storage_test_env.h"
#include "vodrel_sim.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The same one-device hint that the media page uses.
const QString kSelectOne = QStringLiteral("0:Please select a device.");

class DevStoreTest : public StorageTest
{
protected:
    std::unique_ptr<DevStore> MakePage()
    {
        auto page = std::make_unique<DevStore>();
        page->resize(760, 420);
        page->show();
        return page;
    }
    // Finds a device id in the page's rows, or -1 when it is absent, so the checks do not depend
    // on row order.
    static int RowOf(const DevStore& page, int id)
    {
        for (int row = 0; row < page.GetRows().size(); ++row) {
            if (page.GetRows().at(row).id == id) {
                return row;
            }
        }
        return -1;
    }
    static QString Cell(const DevStore& page, int row, int column, int role = Qt::DisplayRole)
    {
        StoreDevModelEx* model = page.GetModel();
        return model->data(model->index(row, column), role).toString();
    }
};

TEST_F(DevStoreTest, RowsOfAddedDevices)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int online = AddStorage("Store A", "127.0.40.1");
    ASSERT_GE(online, 0);
    const int offline = AddStorage("Store Off", "127.0.40.3", false);
    ASSERT_GE(offline, 0);
    // Another kind is not listed.
    CDeviceBean camera = SimDevice("Cam", "127.0.30.1");
    ASSERT_EQ(Service()->DevAddElement(camera, -1), 0);

    auto page = MakePage();
    ASSERT_EQ(page->GetRows().size(), 2);
    const int onRow = RowOf(*page, online);
    const int offRow = RowOf(*page, offline);
    ASSERT_GE(onRow, 0);
    ASSERT_GE(offRow, 0);
    EXPECT_EQ(Cell(*page, onRow, 1), QStringLiteral("Store A"));
    EXPECT_EQ(Cell(*page, onRow, 2), QStringLiteral("127.0.40.1"));
    EXPECT_EQ(Cell(*page, onRow, 3), QStringLiteral("Online"));
    // Columns 4 and 5 show the same values for the online and the offline row.
    EXPECT_EQ(Cell(*page, onRow, 4), QStringLiteral("0"));
    EXPECT_EQ(Cell(*page, onRow, 5), QStringLiteral("Unavailable"));
    // The offline text ends in a part in parentheses, so only its prefix is checked.
    EXPECT_TRUE(Cell(*page, offRow, 3).startsWith(QStringLiteral("Offline("))) << Cell(*page, offRow, 3).toStdString();
    EXPECT_EQ(Cell(*page, offRow, 4), QStringLiteral("0"));
    EXPECT_EQ(Cell(*page, offRow, 5), QStringLiteral("Unavailable"));
    StoreDevModelEx* model = page->GetModel();
    EXPECT_EQ(model->data(model->index(onRow, 1), Qt::ForegroundRole).value<QColor>(), QColor(0x2D, 0x2D, 0x2D));
    EXPECT_EQ(model->data(model->index(offRow, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xAF, 0xAF, 0xAF));
    CheckOnly(*page, {offline});
    // Checking the offline row changes its foreground from 0xAF gray to 0xC8 gray.
    EXPECT_EQ(model->data(model->index(offRow, 1), Qt::ForegroundRole).value<QColor>(), QColor(0xC8, 0xC8, 0xC8));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("lblNum"))->text(), QStringLiteral("Managed Device(2)"));
}

}  // namespace

namespace {

TEST_F(DevStoreTest, LimitOfEightDevicesCountsHiddenRows)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // Eight addresses that have simulated devices, skipping st3's .3, to reach the limit of eight.
    const char* addresses[] = {"127.0.40.1", "127.0.40.2", "127.0.40.4", "127.0.40.5",
                               "127.0.40.6", "127.0.40.7", "127.0.40.8", "127.0.40.10"};
    int last = -1;
    for (int i = 0; i < 8; ++i) {
        last = AddStorage("Store " + std::to_string(i), addresses[i], false);
        ASSERT_GE(last, 0);
    }
    auto page = MakePage();
    ASSERT_EQ(page->GetRows().size(), 8);
    // The filter hides rows; the limit still counts them.
    page->onFilter(QStringLiteral("Store 1"));
    // The add is refused before any dialog opens, with a kind-1 message.
    EXPECT_FALSE(OpensModal([&] { page->on_oAddStoDev_clicked(); }));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("1:The number of storage devices reached the upper limit.")});
    ClearMessages();

    std::list<int> one{last};
    ASSERT_EQ(Service()->DevDelElements(one), 0);
    // RefreshList reads the devices from the service again, so the page sees seven rows.
    page->RefreshList();
    ASSERT_EQ(page->GetRows().size(), 7);
    bool addMode = false;
    AnswerNextModal([&addMode](QWidget* dialog) {
        auto* editor = qobject_cast<DevStoreEdit*>(dialog);
        ASSERT_NE(editor, nullptr);
        addMode = editor->IsAdding();
        editor->reject();
    });
    page->on_oAddStoDev_clicked();
    EXPECT_TRUE(addMode);
    // No message appears while the count is under the limit.
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DevStoreTest, SelectionTextsAndDeletingTwoAfterOneQuestion)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int first = AddStorage("Store A", "127.0.40.1", false);
    const int second = AddStorage("Store B", "127.0.40.2", false);
    const int third = AddStorage("Store C", "127.0.40.4", false);
    ASSERT_GE(third, 0);
    auto page = MakePage();

    // With two rows checked, Edit and Configuration each give the one-device hint.
    CheckOnly(*page, {first, second});
    EXPECT_FALSE(OpensModal([&] { page->on_oModifyStoDev_clicked(); }));
    EXPECT_FALSE(OpensModal([&] { page->on_oDevStoConfigBtn_clicked(); }));
    EXPECT_EQ(Messages(), (QStringList{kSelectOne, kSelectOne}));
    ClearMessages();

    int questions = 0;
    // Answers the single confirmation; both checked devices are deleted after it.
    AnswerNextModal([&questions](QWidget* box) {
        ++questions;
        ClickCaption(box, QStringLiteral("Yes"));
    });
    page->on_oDelStoDev_clicked();
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(page->GetRows().size(), 1);
    EXPECT_EQ(page->GetRows().first().id, third);
    EXPECT_TRUE(page->GetModel()->Checked().IsEmpty());
    std::list<int> ids;
    Service()->DevGetStorageDeviceList(ids);
    // The service's own list confirms that both deletions reached the service, not only the page.
    EXPECT_EQ(ids, std::list<int>{third});

    // None checked: the hint, and the list is read again.
    const int refreshes = page->GetRefreshCount();
    page->on_oDelStoDev_clicked();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0:Please select one or more devices.")});
    // Delete with nothing checked still reloads the list once, as GetRefreshCount shows.
    EXPECT_EQ(page->GetRefreshCount(), refreshes + 1);
}

TEST_F(DevStoreTest, OfflineDeviceIsNotConfigured)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int offline = AddStorage("Store Off", "127.0.40.3", false);
    ASSERT_GE(offline, 0);
    auto page = MakePage();
    // Only the offline device is checked, so Configuration is refused with the offline text.
    CheckOnly(*page, {offline});
    EXPECT_FALSE(OpensModal([&] { page->on_oDevStoConfigBtn_clicked(); }));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0:The device is offline.")});

    // Its row's menu has no "Configuration".
    auto* table = page->findChild<TableViewEx*>(QStringLiteral("oStoreTableView"));
    ASSERT_NE(table, nullptr);
    table->setCurrentIndex(page->GetModel()->index(RowOf(*page, offline), 1));
    QStringList seen;
    MenuWatch watch([&seen](QMenu* menu, const QStringList& entries) {
        seen = entries;
        menu->close();
    });
    page->show_StoViewContextMenu(QPoint());
    // The menu still opens, but it has no entries.
    EXPECT_TRUE(watch.Seen());
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char(',')).toStdString();
}

TEST_F(DevStoreTest, ConfigurationNeedsTheDevicesRight)
{
    // Right 603 alone still gets Configuration refused from the button with the code 2026 text.
    ASSERT_EQ(AddOperator("keeper", "Keeper-pass1", {603}), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    const int online = AddStorage("Store A", "127.0.40.1");
    ASSERT_GE(online, 0);
    ASSERT_EQ(LoginAs("keeper", "Keeper-pass1"), 0);
    auto page = MakePage();
    page->ApplyRights();
    CheckOnly(*page, {online});
    EXPECT_FALSE(OpensModal([&] { page->on_oDevStoConfigBtn_clicked(); }));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0:") + ErrText(2026)});
    ClearMessages();

    // The row's menu offers it on an online row; with the right the dialog opens.
    auto* table = page->findChild<TableViewEx*>(QStringLiteral("oStoreTableView"));
    table->setCurrentIndex(page->GetModel()->index(RowOf(*page, online), 1));
    QStringList seen;
    MenuWatch watch([&seen](QMenu* menu, const QStringList& entries) {
        seen = entries;
        menu->close();
    });
    page->show_StoViewContextMenu(QPoint());
    EXPECT_EQ(seen, QStringList{QStringLiteral("Configuration")});
    // The admin logs in again without the page being rebuilt, so the action below runs with the
    // admin's rights.
    ASSERT_EQ(LoginAdmin(), 0);
    const int refreshes = page->GetRefreshCount();
    bool configured = false;
    AnswerNextModal([&](QWidget* dialog) {
        auto* config = qobject_cast<DevStoreConfig*>(dialog);
        ASSERT_NE(config, nullptr);
        configured = config->GetDeviceId() == online;
        config->reject();
    });
    // Triggering the action opens the configuration dialog for the current row's device.
    page->GetConfigureAction()->trigger();
    EXPECT_TRUE(configured);
    // Reloaded after the dialog (state events during it may reload it too).
    EXPECT_GT(page->GetRefreshCount(), refreshes);
}

TEST_F(DevStoreTest, StateEventsFromAnotherThreadRefreshForStorageDevicesOnly)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int store = AddStorage("Store A", "127.0.40.1");
    ASSERT_GE(store, 0);
    CDeviceBean camera = SimDevice("Cam", "127.0.30.1");
    ASSERT_EQ(Service()->DevAddElement(camera, -1), 0);
    ASSERT_TRUE(DeviceOnline(camera.m_nDevId));
    // Their logins have told their states (a state can be read before its event is sent): only the
    // test's own events reach the page below.
    ASSERT_NO_FATAL_FAILURE(SettleLogins({store, camera.m_nDevId}));
    auto page = MakePage();
    QCoreApplication::processEvents();
    const int before = page->GetRefreshCount();
    QSignalSpy updates(page.get(), &DevStore::update_sig);

    // In order: a camera's state, a list change about the store, then the store's state.
    std::thread notifier([&] {
        page->Update(CEventBean(0, camera.m_nDevId, 0, 0, 0));
        page->Update(CEventBean(17, store, 0, 0, 0));
        page->Update(CEventBean(0, store, 0, 0, 0));
    });
    notifier.join();
    EXPECT_TRUE(updates.isEmpty()) << "delivered on the notifying thread";
    // qWaitFor spins the event loop, so update_sig is emitted on the GUI thread while it waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates.size() >= 1; }, ScaledBound(5000)));
    QCoreApplication::processEvents();
    // Exactly one update and one reload happen: only the store's state event (type 0 with the
    // store's id) refreshes the page, while the camera's event and the type 17 event do not.
    EXPECT_EQ(updates.size(), 1);
    EXPECT_EQ(page->GetRefreshCount(), before + 1);
}

// Counts a device's state events; the device registry hands them out on the GUI thread.
class StateWatch : public IObserver<CEventBean>
{
public:
    explicit StateWatch(int deviceId) : m_nDevId(deviceId) {}
    void Update(const CEventBean& event) override
    {
        // Counts type-0 events whose object id, cast to int, matches this device.
        if (event.m_nType == 0 && static_cast<int>(event.m_llObjectId) == m_nDevId) {
            ++m_nSeen;
        }
    }
    int Seen() const { return m_nSeen; }

private:
    const int m_nDevId;
    // Atomic, so Seen can be read while events are being counted.
    std::atomic<int> m_nSeen{0};
};

// The page listens before its first load: a state event handed out while that load runs (after its
// rows were read) reaches the page, which loads again.
TEST_F(DevStoreTest, AStateEventDuringTheFirstLoadIsNotLost)
{
    ASSERT_EQ(LoginAdmin(), 0);
    const int store = AddStorage("Store A", "127.0.40.1");
    ASSERT_GE(store, 0);
    StateWatch watch(store);
    // Attached before the page is built, so the test can wait for the state event inside the
    // page's first load.
    ASSERT_EQ(Service()->DevAttachEvent(&watch), 0);
    bool changed = false;
    // The second argument replaces the page's row reader. On its first call the lambda reads the
    // real rows, then takes st1 offline and waits for the state event, so the event arrives after
    // the rows were read; later calls just return the rows.
    DevStore page(nullptr, [&] {
        const QList<StoreDevItem> rows = DevStore::ReadRows();
        if (!changed) {
            changed = true;
            EXPECT_EQ(VSIM_SetDeviceOnline("st1", 0), 1);
            EXPECT_TRUE(WaitUntil(
                [&] {
                    // Advances the simulation by 100 on each poll until the watch has counted a
                    // state event.
                    VSIM_Advance(100);
                    return watch.Seen() > 0;
                },
                30000))
                << "no state event";
        }
        return rows;
    });
    // The watch is a local, so it is detached before the wait and before it goes out of scope.
    Service()->DevDetachEvent(&watch);
    // A second load proves that the event sent during the first load triggered another load.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.GetRefreshCount() >= 2; }, ScaledBound(3000)))
        << "the event of the first load was lost";
    // Brings st1 back online.
    EXPECT_EQ(VSIM_SetDeviceOnline("st1", 1), 1);
}

TEST_F(DevStoreTest, AddressesSortAsNumbers)
{
    ASSERT_EQ(LoginAdmin(), 0);
    // Added out of address order: .10, .2, .1.
    ASSERT_GE(AddStorage("Ten", "127.0.40.10", false), 0);
    ASSERT_GE(AddStorage("Two", "127.0.40.2", false), 0);
    ASSERT_GE(AddStorage("One", "127.0.40.1", false), 0);
    auto page = MakePage();
    // Kept sort: address ascending from the start.
    QStringList names;
    for (const StoreDevItem& row : page->GetRows()) {
        names << QString::fromStdString(row.name);
    }
    // The page starts sorted by address ascending, by number, so .10 comes last.
    EXPECT_EQ(names, (QStringList{"One", "Two", "Ten"}));
    page->GetModel()->sort(StoreDevModelEx::kAddressColumn, Qt::DescendingOrder);
    // Descending by address puts .10 first.
    EXPECT_EQ(page->GetRows().first().name, "Ten");
}

TEST_F(DevStoreTest, WithoutTheRightEveryActionIsRefused)
{
    ASSERT_EQ(AddOperator("watcher", "Watcher-pass1", {100, 700}), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    const int store = AddStorage("Store A", "127.0.40.1");
    ASSERT_GE(store, 0);
    ASSERT_EQ(LoginAs("watcher", "Watcher-pass1"), 0);
    auto page = MakePage();
    page->ApplyRights();
    const QList<QPushButton*> tools = page->findChildren<QPushButton*>(QStringLiteral("IconToolBtn"));
    ASSERT_EQ(tools.size(), 4);
    for (QPushButton* button : tools) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        // Each disabled button also carries the No Rights tooltip.
        EXPECT_EQ(button->toolTip(), QStringLiteral("No Rights")) << button->text().toStdString();
    }
    CheckOnly(*page, {store});
    // Four handlers produce four refusals, and no dialog opens.
    EXPECT_FALSE(OpensModal([&] {
        page->on_oAddStoDev_clicked();
        page->on_oModifyStoDev_clicked();
        page->on_oDelStoDev_clicked();
        page->on_oDevStoConfigBtn_clicked();
    }));
    const QString refusal = QStringLiteral("0:") + ErrText(2026);
    EXPECT_EQ(Messages(), (QStringList{refusal, refusal, refusal, refusal}));
    std::list<int> ids;
    Service()->DevGetStorageDeviceList(ids);
    // The refused delete left the device in the service.
    EXPECT_EQ(ids.size(), 1U);
    // No menu and no editor on a double click.
    MenuWatch watch([](QMenu* menu, const QStringList&) { menu->close(); });
    page->show_StoViewContextMenu(QPoint());
    EXPECT_FALSE(watch.Seen());
    // A double click opens no editor either.
    EXPECT_FALSE(OpensModal([&] { page->on_oStoreTableView_doubleClicked(QModelIndex()); }));
}

}  // namespace
