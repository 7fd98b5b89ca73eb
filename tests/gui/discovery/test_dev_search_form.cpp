// The discovery panel on the real service and the device stand-in's built-in set: probes, the
// reconciliation at ticks (driven through the timer's slot), checks, adding with the stored login,
// the web page and the rights.
#include "discovery_test_env.h"

#include "api/api_service.h"
#include "gui/common/search_edit.h"
#include "gui/common/search_edit_box.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_ip_address.h"
#include "gui/common/vy_edit.h"
#include "gui/common/dev_login_store.h"
#include "gui/discovery/dev_modify_ip_address_dlg.h"
#include "gui/discovery/dev_add_encode_info.h"
#include "gui/discovery/dev_search_form.h"
#include "gui/discovery/dev_search_settings.h"
#include "gui/discovery/on_line_dev_model_ex.h"
#include "records/api_data_device.h"
#include "support/vym_picture.h"
#include "vodrel_sim.h"

#include <QAction>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Addresses of the built-in devices. The expectations list rows in answer order (recorder, camera,
// dome), so their order in each list matters.
const QString kNvr = QStringLiteral("127.0.10.10");
const QString kIpc = QStringLiteral("127.0.10.20");
const QString kPtz = QStringLiteral("127.0.10.21");
const QString kDecoder = QStringLiteral("127.0.10.30");
// This device stays silent until a test sets its key "off1" online.
const QString kOffline = QStringLiteral("127.0.10.40");
// Later than the stand-in's last answer to one probe.
constexpr int kAnswerWindowMs = 200;
// A distinct literal, so the tests can search the config and log bytes for it and show that no
// plain copy was written there.
const char kFoundPassword[] = "Found-pass-7351";

class DevSearchFormTest : public DiscoveryTest
{
protected:
    // Resets the panel before the base tear-down, so the panel never outlives the service it
    // probes.
    void TearDown() override
    {
        if (m_pPanel) {
            // A probe still on its way finishes before the service goes.
            EXPECT_TRUE(WaitUntil([this] { return !m_pPanel->IsBusy(); }));
            m_pPanel.reset();
        }
        DiscoveryTest::TearDown();
    }

    // Replaces any earlier panel. The mode must be accepted before ResetForUser runs. The panel is
    // shown later by the test, so no probe starts here.
    DevSearchForm& MakePanel(int mode = DevSearchForm::kEncodeMode)
    {
        m_pPanel = std::make_unique<DevSearchForm>();
        EXPECT_EQ(m_pPanel->SetDevMode(mode), DevSearchForm::kOk);
        m_pPanel->ResetForUser();
        m_pPanel->resize(900, 300);
        return *m_pPanel;
    }

    // The panel's probe task has ended and every answer to it has reached the panel.
    void Answer()
    {
        ASSERT_TRUE(WaitUntil([this] { return !m_pPanel->IsBusy(); }));
        ASSERT_EQ(VSIM_Advance(kAnswerWindowMs), 1);
        DrainEvents();
    }
    // Shows the panel and lets the first probe's answers come.
    void ShowAndAnswer()
    {
        m_pPanel->show();
        Answer();
    }
    // A tick of the probe timer, and the answers to its probe.
    void TickAndAnswer()
    {
        // Calling the slot directly takes the place of the timer firing. The reconciliation it
        // runs uses the answers of the interval just ended; the probe it starts is then answered
        // by Answer.
        m_pPanel->OnTimeOut();
        Answer();
    }

    // Addresses in the panel's list order, including rows the filter hides: after filtering to the
    // recorder, Checked still counts the hidden camera.
    QStringList Addresses() const
    {
        QStringList out;
        for (const OnLineDevInfo& row : m_pPanel->GetShownList()) {
            out << QString::fromStdString(row.m_oDevice.m_strIp);
        }
        return out;
    }
    // The same walk as Addresses, keeping only rows whose check flag is set; hidden rows count as
    // well.
    QStringList Checked() const
    {
        QStringList out;
        for (const OnLineDevInfo& row : m_pPanel->GetShownList()) {
            if (row.m_bChecked) {
                out << QString::fromStdString(row.m_oDevice.m_strIp);
            }
        }
        return out;
    }
    // Gives -1 when the address has no row, which Check and ClickRow turn into a failed assertion.
    int RowOf(const QString& address) const { return Addresses().indexOf(address); }
    // The operator clicks into the search box, empties it and types the text.
    void TypeFilter(const QString& text)
    {
        auto* search = m_pPanel->findChild<SearchEdit*>(QStringLiteral("oOnlineSearchWidget"));
        ASSERT_NE(search, nullptr);
        SearchEditBox* box = search->GetEditBox();
        box->setFocus(Qt::MouseFocusReason);
        // Focus comes first; the assertion shows the placeholder is gone before the box is cleared
        // and typed into.
        ASSERT_FALSE(box->IsPlaceholder());
        box->clear();
        QTest::keyClicks(box, text);
    }
    // A click on the row's address cell, as the operator selects a row.
    void ClickRow(const QString& address)
    {
        TableViewEx* view = m_pPanel->GetTableView();
        // The address cell of the row. The row must be visible, since a hidden row has no
        // on-screen rectangle to click.
        const QModelIndex cell = m_pPanel->GetModel()->index(RowOf(address), OnLineDevModelEx::kAddressColumn);
        ASSERT_TRUE(cell.isValid()) << address.toStdString();
        ASSERT_FALSE(view->isRowHidden(cell.row())) << address.toStdString();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
    }
    QString Cell(const QString& address, int column) const
    {
        return m_pPanel->GetModel()->index(RowOf(address), column).data().toString();
    }
    void Check(const QStringList& addresses)
    {
        OnLineDevModelEx* model = m_pPanel->GetModel();
        for (const QString& address : addresses) {
            ASSERT_GE(RowOf(address), 0) << address.toStdString();
            // Column 0 holds the checks. setData with CheckStateRole must return true for the row
            // to count as checked.
            ASSERT_TRUE(model->setData(model->index(RowOf(address), 0), Qt::Checked, Qt::CheckStateRole));
        }
    }
    // The label reads "Online Device (n)", where n is the number of rows in the table.
    QString CountText() const { return m_pPanel->findChild<QLabel*>(QStringLiteral("lblOnlineInfo"))->text(); }
    // Settings are saved per mode. The tests write them after MakePanel, and the next probe then
    // uses them.
    void WriteProbeSettings(const DevSearchSettings& settings, int mode = DevSearchForm::kEncodeMode)
    {
        ASSERT_EQ(DevSearchSettings::Save(mode, settings), DevSearchSettings::kOk);
    }
    // Replaces a key of one built-in device (the set is loaded again, every device handle closed).
    static void ChangeDevice(const QString& key, const QString& field, const QJsonValue& value)
    {
        // A 1 MiB buffer. The assertions reject an empty read and one that fills the whole buffer,
        // which could be cut short.
        std::vector<char> text(1 << 20);
        const int length = VSIM_GetConfigText(text.data(), static_cast<int>(text.size()));
        ASSERT_GT(length, 0);
        ASSERT_LT(length, static_cast<int>(text.size()));
        QJsonObject root = QJsonDocument::fromJson(QByteArray(text.data(), length)).object();
        QJsonArray devices = root.value(QStringLiteral("devices")).toArray();
        bool found = false;
        for (int i = 0; i < devices.size(); ++i) {
            QJsonObject device = devices.at(i).toObject();
            // Every device with the key is changed, not just the first; found only records that at
            // least one matched.
            if (device.value(QStringLiteral("key")).toString() == key) {
                device.insert(field, value);
                devices.replace(i, device);
                found = true;
            }
        }
        ASSERT_TRUE(found) << key.toStdString();
        root.insert(QStringLiteral("devices"), devices);
        char error[256] = {};
        const QByteArray json = QJsonDocument(root).toJson();
        // Returns 1 on success; otherwise the error buffer holds the message, which is printed
        // with the failure.
        ASSERT_EQ(VSIM_LoadConfigText(json.constData(), error, sizeof(error)), 1) << error;
    }
    // The devices the panel handed on, as the page gets them.
    void RecordAdds()
    {
        // Each add_to_group emission appends its group once and its devices in order, so
        // m_oAddGroups grows by emission and m_oAdded by device.
        QObject::connect(m_pPanel.get(), &DevSearchForm::add_to_group,
                         [this](VY_INT group, QList<CDeviceBean>& devices) {
                             m_oAddGroups.append(group);
                             m_oAdded.append(devices);
                         });
    }
    // Stores a login directly, so the next add finds it and shows no dialog; the status must be
    // kOk.
    static void StoreLogin(int kind, const QString& user, const QString& password)
    {
        DevLoginStore::Login login;
        login.user = user;
        login.password = password;
        ASSERT_EQ(DevLoginStore::Save(kind, login), DevLoginStore::kOk);
    }
    // Fills and accepts the login dialog.
    static void AnswerLogin(QWidget* dialog, const QString& user, const QString& password)
    {
        // The dialog must be the add-login dialog. Its edits are found by object name and typed
        // into key by key, and then OK accepts it.
        ASSERT_NE(qobject_cast<Dev_AddEncodeInfo*>(dialog), nullptr);
        QTest::keyClicks(dialog->findChild<VyEdit*>(QStringLiteral("oUserEdit")), user);
        QTest::keyClicks(dialog->findChild<VyEdit*>(QStringLiteral("oPasswordEdit")), password);
        Click(dialog, QStringLiteral("OK"));
    }

    // Reset by TearDown and by each MakePanel; the two lists are filled only after RecordAdds
    // connects.
    std::unique_ptr<DevSearchForm> m_pPanel;
    QList<int> m_oAddGroups;
    QList<CDeviceBean> m_oAdded;
};

// Counts the modal dialogs that come up and rejects them: adding with a stored login asks nothing.
class ModalCounter
{
public:
    // Polls every 5 ms. Whenever the active modal widget is a QDialog, it is counted and rejected,
    // so an unexpected dialog shows up in Seen and is closed instead of blocking.
    ModalCounter()
    {
        m_oPoll.setInterval(5);
        QObject::connect(&m_oPoll, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++m_nSeen;
                dialog->reject();
            }
        });
        m_oPoll.start();
    }
    int Seen() const { return m_nSeen; }

private:
    QTimer m_oPoll;
    int m_nSeen = 0;
};

TEST_F(DevSearchFormTest, ShowingEmptiesTheTableAndAnswersComeOneByOneUntilTheFirstTick)
{
    DevSearchForm& panel = MakePanel();
    // Before show, no probe runs: answers are not accepted and the timer is stopped.
    EXPECT_FALSE(panel.IsAccepting());
    EXPECT_FALSE(panel.GetProbeTimer()->isActive());
    panel.show();
    EXPECT_TRUE(panel.IsAccepting());
    EXPECT_TRUE(panel.IsLiveAdd());
    EXPECT_TRUE(panel.GetProbeTimer()->isActive());
    EXPECT_EQ(panel.GetProbeTimer()->interval(), DevSearchForm::kProbeIntervalMs);
    EXPECT_EQ(CountText(), QStringLiteral("Online Device (0)"));
    ASSERT_TRUE(WaitUntil([this] { return !m_pPanel->IsBusy(); }));

    // The answers trickle in: the table grows by one row at a time.
    QList<int> counts{0};
    // Steps through the window one millisecond at a time. A count is recorded only when the row
    // count changes, so {0, 1, 2, 3} means each answer arrived alone and added exactly one row.
    for (int ms = 0; ms < kAnswerWindowMs; ++ms) {
        ASSERT_EQ(VSIM_Advance(1), 1);
        DrainEvents();
        if (panel.GetShownList().size() != counts.last()) {
            counts.append(panel.GetShownList().size());
        }
    }
    EXPECT_EQ(counts, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(Addresses(), (QStringList{kNvr, kIpc, kPtz}));
    EXPECT_EQ(CountText(), QStringLiteral("Online Device (3)"));
    // The camera's row shows its model, its kind in the config column, and "No" because the
    // service does not hold it.
    EXPECT_EQ(Cell(kIpc, OnLineDevModelEx::kModelColumn), QStringLiteral("VC-220"));
    EXPECT_EQ(Cell(kIpc, OnLineDevModelEx::kConfigColumn), QStringLiteral("IPC"));
    EXPECT_EQ(Cell(kIpc, OnLineDevModelEx::kAddedColumn), QStringLiteral("No"));
    // The check column's header shows a check-mark character.
    EXPECT_EQ(panel.GetModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("\u221A"));

    // From the first tick on a new answer waits for the next tick.
    TickAndAnswer();
    // The first tick ends live adding.
    EXPECT_FALSE(panel.IsLiveAdd());
    // off1 answers the probe started by the next tick. Its answer arrives, but the row waits, so
    // the list stays at three. The following OnTimeOut reconciles it and appends kOffline at the
    // end.
    ASSERT_EQ(VSIM_SetDeviceOnline("off1", 1), 1);
    TickAndAnswer();
    EXPECT_EQ(Addresses(), (QStringList{kNvr, kIpc, kPtz}));
    panel.OnTimeOut();
    EXPECT_EQ(Addresses(), (QStringList{kNvr, kIpc, kPtz, kOffline}));
    // That tick also started a probe, which must end before the panel is hidden.
    ASSERT_TRUE(WaitUntil([this] { return !m_pPanel->IsBusy(); }));

    // Hidden, the panel takes no answers and keeps its rows; shown again, it starts afresh.
    panel.hide();
    EXPECT_FALSE(panel.IsAccepting());
    EXPECT_FALSE(panel.GetProbeTimer()->isActive());
    // Answers released after hiding reach neither list: the shown rows stay at four and the found
    // set stays empty.
    ASSERT_EQ(VSIM_Advance(kAnswerWindowMs), 1);
    DrainEvents();
    EXPECT_EQ(panel.GetShownList().size(), 4);
    EXPECT_TRUE(panel.GetFoundDevices().isEmpty());
    // Showing again clears the rows and the count. The fresh probe then refills the table with all
    // four devices, off1 included.
    panel.show();
    EXPECT_TRUE(panel.GetShownList().isEmpty());
    EXPECT_EQ(CountText(), QStringLiteral("Online Device (0)"));
    Answer();
    EXPECT_EQ(panel.GetShownList().size(), 4);
}

TEST_F(DevSearchFormTest, ADeviceAnsweringTwiceInOneIntervalIsListedOnce)
{
    // Both the whole network and a range over the stand-in's devices: two answers each.
    DevSearchSettings settings;
    settings.enableSection = true;
    settings.startAddress = QStringLiteral("127.0.10.1");
    settings.endAddress = QStringLiteral("127.0.10.254");
    MakePanel();
    WriteProbeSettings(settings);
    VSIM_Stats before{};
    VSIM_GetStats(&before);
    ShowAndAnswer();
    VSIM_Stats after{};
    VSIM_GetStats(&after);
    // Four online devices, the decoder among them, answer twice each, making 8. Encode mode leaves
    // the decoder out, and each repeated answer collapses onto its first row, leaving three.
    EXPECT_EQ(after.nDiscoveryAnswers - before.nDiscoveryAnswers, 8);
    EXPECT_EQ(Addresses(), (QStringList{kNvr, kIpc, kPtz}));
    EXPECT_EQ(m_pPanel->GetFoundDevices().size(), 3);
}

TEST_F(DevSearchFormTest, AChangedVersionIsANewRowAndTheOldOneGoesAtTheNextTick)
{
    MakePanel();
    ShowAndAnswer();
    // The tick turns live adding off, so the changed answer below has to wait for a
    // reconciliation.
    TickAndAnswer();
    // Reloading the set closes the device handles; the new version is answered from the next probe
    // on.
    ASSERT_NO_FATAL_FAILURE(
        ChangeDevice(QStringLiteral("ipc1"), QStringLiteral("version"), QStringLiteral("V2.5.0 build 250101")));
    m_pPanel->OnTimeOut();
    Answer();
    // The new answer has arrived, but no tick has reconciled it yet, so the old row keeps the old
    // version.
    EXPECT_EQ(Addresses(), (QStringList{kNvr, kIpc, kPtz}));
    EXPECT_EQ(Cell(kIpc, OnLineDevModelEx::kVersionColumn), QStringLiteral("V2.4.1 build 240301"));
    m_pPanel->OnTimeOut();
    // This tick drops the row whose version went unanswered and appends the new one, which moves
    // the camera after the dome.
    EXPECT_EQ(Addresses(), (QStringList{kNvr, kPtz, kIpc}));
    EXPECT_EQ(Cell(kIpc, OnLineDevModelEx::kVersionColumn), QStringLiteral("V2.5.0 build 250101"));
}

TEST_F(DevSearchFormTest, ASilentDeviceGoesAndChecksSurviveTicks)
{
    MakePanel();
    ShowAndAnswer();
    TickAndAnswer();
    Check({kNvr, kPtz});
    ASSERT_EQ(VSIM_SetDeviceOnline("ipc1", 0), 1);
    // The camera is silent in this interval, but the tick being answered reconciled the interval
    // before, so the camera is still listed.
    TickAndAnswer();
    EXPECT_EQ(Addresses(), (QStringList{kNvr, kIpc, kPtz}));
    m_pPanel->OnTimeOut();
    // This reconciliation drops the camera. The checks on the remaining rows survive, and the
    // count label follows the new row count.
    EXPECT_EQ(Addresses(), (QStringList{kNvr, kPtz}));
    EXPECT_EQ(Checked(), (QStringList{kNvr, kPtz}));
    EXPECT_EQ(CountText(), QStringLiteral("Online Device (2)"));
    // A further interval with the camera silent keeps the same two checks.
    Answer();
    m_pPanel->OnTimeOut();
    EXPECT_EQ(Checked(), (QStringList{kNvr, kPtz}));
}

TEST_F(DevSearchFormTest, WithBothFlagsOffNothingIsProbedAndTheTableEmptiesAtTheTick)
{
    MakePanel();
    ShowAndAnswer();
    ASSERT_EQ(m_pPanel->GetShownList().size(), 3);
    // Only enableAuto is cleared; enableSection keeps whatever a default-built settings object
    // holds.
    DevSearchSettings off;
    off.enableAuto = false;
    WriteProbeSettings(off);
    VSIM_Stats before{};
    VSIM_GetStats(&before);
    // This tick reconciles the answers to the probe made at show, so three rows stay. The probe it
    // starts reads the new settings and sends nothing.
    TickAndAnswer();
    EXPECT_EQ(m_pPanel->GetShownList().size(), 3);
    m_pPanel->OnTimeOut();
    Answer();
    VSIM_Stats after{};
    VSIM_GetStats(&after);
    // Equal answer counts show nothing was probed. With nothing answered in the interval, the
    // second tick empties the table.
    EXPECT_EQ(after.nDiscoveryAnswers, before.nDiscoveryAnswers);
    EXPECT_TRUE(m_pPanel->GetShownList().isEmpty());
}

TEST_F(DevSearchFormTest, TheModeChoosesDecodersOrTheOtherDevices)
{
    // For each mode: the rows shown and the Add button's menu entries. Decode mode offers no group
    // entry.
    const struct {
        int mode;
        QStringList shown;
        QStringList menu;
    } cases[] = {
        {DevSearchForm::kEncodeMode, {kNvr, kIpc, kPtz}, {QStringLiteral("Add"), QStringLiteral("Add to Group...")}},
        {DevSearchForm::kDecodeMode, {kDecoder}, {QStringLiteral("Add")}},
    };
    for (const auto& c : cases) {
        MakePanel(c.mode);
        ShowAndAnswer();
        EXPECT_EQ(Addresses(), c.shown) << c.mode;
        QStringList entries;
        for (const QAction* action : m_pPanel->GetAddButton()->menu()->actions()) {
            entries << action->text();
        }
        EXPECT_EQ(entries, c.menu) << c.mode;
        ASSERT_TRUE(WaitUntil([this] { return !m_pPanel->IsBusy(); }));
        // Each case waits for its probe to end before the panel goes, as TearDown does.
        m_pPanel.reset();
    }
    DevSearchForm other;
    // A panel refuses mode 1 with kErrBadMode.
    EXPECT_EQ(other.SetDevMode(1), DevSearchForm::kErrBadMode);
}

TEST_F(DevSearchFormTest, TheCheckHeaderChecksTheVisibleRowsAndAlternates)
{
    MakePanel();
    ShowAndAnswer();
    const struct {
        const char* filter;
        QStringList before;
        QStringList after;
    } cases[] = {
        {"", {}, {kNvr, kIpc, kPtz}},
        {"", {kNvr, kIpc, kPtz}, {}},
        {"", {kIpc}, {kNvr, kIpc, kPtz}},
        {"127.0.10.2", {kNvr}, {kIpc, kPtz}},
        // Every visible row checked: the press unchecks them.
        {"127.0.10.2", {kIpc, kPtz}, {}},
        {"127.0.10.2", {}, {kIpc, kPtz}},
        {"no such device", {kNvr}, {}},
    };
    for (const auto& c : cases) {
        // Called directly with the case's text; an empty string shows every row.
        m_pPanel->onLineDevFilter(QString::fromLatin1(c.filter));
        for (const OnLineDevInfo& row : m_pPanel->GetShownList()) {
            const QString address = QString::fromStdString(row.m_oDevice.m_strIp);
            OnLineDevModelEx* model = m_pPanel->GetModel();
            model->setData(model->index(RowOf(address), 0), c.before.contains(address) ? Qt::Checked : Qt::Unchecked,
                           Qt::CheckStateRole);
        }
        m_pPanel->onOnlineTableViewHeaderClicked(OnLineDevModelEx::kCheckColumn);
        EXPECT_EQ(Checked(), c.after) << c.filter << " " << c.before.join(',').toStdString();
        // Other headers sort, they leave the checks alone.
        m_pPanel->onOnlineTableViewHeaderClicked(OnLineDevModelEx::kModelColumn);
        EXPECT_EQ(Checked(), c.after) << c.filter;
    }
}

TEST_F(DevSearchFormTest, AnAddedDeviceReadsAddedFromTheNextTick)
{
    StoreLogin(DevLoginStore::kEncoder, QStringLiteral("admin"), QString::fromLatin1(kFoundPassword));
    MakePanel();
    RecordAdds();
    // A second handler, beside the recorder, adds each handed-on device to the service, so the
    // Added column can change at the next tick.
    QObject::connect(m_pPanel.get(), &DevSearchForm::add_to_group, [this](VY_INT group, QList<CDeviceBean>& devices) {
        for (CDeviceBean device : devices) {
            EXPECT_EQ(Service()->DevAddElement(device, group), 0);
        }
    });
    ShowAndAnswer();
    Check({kIpc});
    // With an encoder login stored, the add hands the one checked row on straight away, in a
    // single emission with group -1.
    m_pPanel->addToDefaultGroup_slot();
    ASSERT_EQ(m_oAdded.size(), 1);
    EXPECT_EQ(m_oAddGroups, QList<int>{-1});
    const CDeviceBean& device = m_oAdded.at(0);
    // The name is the model, an underscore and the address. Id and type are -1, and the login
    // comes from the store.
    EXPECT_EQ(device.m_strName, "VC-220_127.0.10.20");
    EXPECT_EQ(device.m_strIp, "127.0.10.20");
    EXPECT_EQ(device.m_nPort, 80);
    EXPECT_EQ(device.m_strModel, "VC-220");
    EXPECT_EQ(device.m_strDevConfig, "IPC");
    EXPECT_EQ(device.m_strVersion, "V2.4.1 build 240301");
    EXPECT_EQ(device.m_strUser, "admin");
    EXPECT_EQ(device.m_strPswd, kFoundPassword);
    EXPECT_EQ(device.m_nDevId, -1);
    EXPECT_EQ(device.m_nDevType, -1);
    // Handing on clears the check, but Added still reads "No" until a tick reconciles against the
    // service.
    EXPECT_TRUE(Checked().isEmpty());
    EXPECT_EQ(Cell(kIpc, OnLineDevModelEx::kAddedColumn), QStringLiteral("No"));
    TickAndAnswer();
    EXPECT_EQ(Cell(kIpc, OnLineDevModelEx::kAddedColumn), QStringLiteral("Yes"));
    EXPECT_EQ(Cell(kNvr, OnLineDevModelEx::kAddedColumn), QStringLiteral("No"));
}

TEST_F(DevSearchFormTest, TheFirstAddAsksForTheLoginOnceAndKeepsItScrambled)
{
    MakePanel();
    RecordAdds();
    ShowAndAnswer();

    // Nothing checked: a hint, nothing asked.
    m_pPanel->addToDefaultGroup_slot();
    // Messages read "kind:text". This hint has kind 1, and no dialog opens because nothing is
    // checked.
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("1:Please select the desired device to add.")});
    EXPECT_TRUE(m_oAdded.isEmpty());

    // Cancelled: nothing handed on, the rows stay checked, nothing stored.
    Check({kNvr});
    // Cancelling the login dialog hands nothing on, keeps the checks and writes no encoder login
    // entry.
    AnswerNextModal([](QWidget* dialog) { Click(dialog, QStringLiteral("Cancel")); });
    m_pPanel->addToDefaultGroup_slot();
    EXPECT_TRUE(m_oAdded.isEmpty());
    EXPECT_EQ(Checked(), QStringList{kNvr});
    EXPECT_FALSE(ConfigBytes().contains("EncoderUserInfo"));

    AnswerNextModal(
        [](QWidget* dialog) { AnswerLogin(dialog, QStringLiteral("admin"), QString::fromLatin1(kFoundPassword)); });
    m_pPanel->addToDefaultGroup_slot();
    ASSERT_EQ(m_oAdded.size(), 1);
    EXPECT_EQ(m_oAdded.at(0).m_strUser, "admin");
    EXPECT_EQ(m_oAdded.at(0).m_strPswd, kFoundPassword);
    DevLoginStore::Login stored;
    ASSERT_EQ(DevLoginStore::Load(DevLoginStore::kEncoder, stored), DevLoginStore::kOk);
    EXPECT_EQ(stored.user, QStringLiteral("admin"));
    EXPECT_EQ(stored.password, QString::fromLatin1(kFoundPassword));
    EXPECT_FALSE(ConfigBytes().contains(kFoundPassword));
    EXPECT_EQ(FileMode(AppPath(QStringLiteral("config.ini"))), 0600);
    EXPECT_FALSE(LogBytes().contains(kFoundPassword));

    // Later adds use what is stored, without asking.
    ModalCounter modals;
    // Two rows go in one add: m_oAdded reaches three, and the counter shows that no dialog
    // appeared.
    Check({kIpc, kPtz});
    m_pPanel->addToDefaultGroup_slot();
    DrainEvents();
    EXPECT_EQ(modals.Seen(), 0);
    ASSERT_EQ(m_oAdded.size(), 3);
    EXPECT_EQ(m_oAdded.at(2).m_strPswd, kFoundPassword);

    // A stored username with an empty password is used as it stands.
    StoreLogin(DevLoginStore::kEncoder, QStringLiteral("  "), QString());
    Check({kNvr});
    m_pPanel->addToDefaultGroup_slot();
    EXPECT_EQ(modals.Seen(), 0);
    ASSERT_EQ(m_oAdded.size(), 4);
    EXPECT_EQ(m_oAdded.at(3).m_strUser, "  ");
    EXPECT_TRUE(m_oAdded.at(3).m_strPswd.empty());
}

TEST_F(DevSearchFormTest, ATickDuringTheLoginDialogUnchecksTheRowsTaken)
{
    MakePanel();
    RecordAdds();
    ShowAndAnswer();
    TickAndAnswer();
    // The recorder is silent in this interval: the tick in the dialog drops the first row.
    ASSERT_EQ(VSIM_SetDeviceOnline("nvr1", 0), 1);
    // This tick reconciles an interval in which the recorder still answered, so its row stays
    // until the tick inside the dialog.
    m_pPanel->OnTimeOut();
    Answer();
    Check({kIpc, kPtz});
    // While the dialog is up, a tick drops the recorder's row. The add still hands on the two
    // checked rows in table order, and no row stays checked afterwards.
    AnswerNextModal([this](QWidget* dialog) {
        m_pPanel->OnTimeOut();
        EXPECT_EQ(Addresses(), (QStringList{kIpc, kPtz}));
        AnswerLogin(dialog, QStringLiteral("admin"), QString::fromLatin1(kFoundPassword));
    });
    m_pPanel->addToDefaultGroup_slot();
    ASSERT_EQ(m_oAdded.size(), 2);
    EXPECT_EQ(m_oAdded.at(0).m_strIp, "127.0.10.20");
    EXPECT_EQ(m_oAdded.at(1).m_strIp, "127.0.10.21");
    EXPECT_TRUE(Checked().isEmpty());
}

TEST_F(DevSearchFormTest, AddToGroupAsksForTheGroupAndCancellingAddsNothing)
{
    StoreLogin(DevLoginStore::kEncoder, QStringLiteral("admin"), QString::fromLatin1(kFoundPassword));
    MakePanel();
    RecordAdds();
    ShowAndAnswer();
    Check({kIpc});
    // Cancelling the group dialog hands nothing on but clears the checks, unlike cancelling the
    // login dialog.
    AnswerNextModal([](QWidget* dialog) { Click(dialog, QStringLiteral("Cancel")); });
    m_pPanel->addToGroup_slot();
    EXPECT_TRUE(m_oAdded.isEmpty());
    EXPECT_TRUE(Checked().isEmpty());
}

TEST_F(DevSearchFormTest, BothAddsTakeOnlyTheCheckedRowsTheFilterShows)
{
    StoreLogin(DevLoginStore::kEncoder, QStringLiteral("admin"), QString::fromLatin1(kFoundPassword));
    MakePanel();
    RecordAdds();
    ShowAndAnswer();
    const struct {
        const char* name;
        bool toGroup;
    } cases[] = {{"Add", false}, {"Add to Group...", true}};
    for (const auto& c : cases) {
        m_oAdded.clear();
        // An empty filter at the start of each case makes the camera's row visible to click.
        TypeFilter(QString());
        // The camera's row is clicked; then, with only the recorder shown, the recorder's: the camera's
        // hidden row keeps its check.
        ClickRow(kIpc);
        // Typing the recorder's address leaves only the recorder's row shown.
        TypeFilter(kNvr);
        ClickRow(kNvr);
        // A click checks the row. In the second case the camera is still checked from the first,
        // and it stays checked after its click, so a click does not toggle the check.
        ASSERT_EQ(Checked().size(), 2) << c.name;
        if (c.toGroup) {
            AnswerNextModal([](QWidget* dialog) {
                auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("oGroupTree"));
                ASSERT_NE(tree, nullptr);
                // Makes the tree's first group current before pressing OK.
                tree->setCurrentIndex(tree->model()->index(0, 0));
                Click(dialog, QStringLiteral("OK"));
            });
            m_pPanel->addToGroup_slot();
        } else {
            m_pPanel->addToDefaultGroup_slot();
        }
        QStringList added;
        for (const CDeviceBean& device : m_oAdded) {
            added << QString::fromStdString(device.m_strIp);
        }
        EXPECT_EQ(added, QStringList{kNvr}) << c.name;
        // Only the row taken loses its check.
        EXPECT_EQ(Checked(), QStringList{kIpc}) << c.name;
    }
}

TEST_F(DevSearchFormTest, TheWebPageOpensOnlyForAPlainAddressAndPort)
{
    MakePanel();
    ShowAndAnswer();
    TableViewEx* table = m_pPanel->GetTableView();
    // Makes the recorder's row current; the context menu works on the current row.
    table->setCurrentIndex(m_pPanel->GetModel()->index(RowOf(kNvr), 1));
    // The menu must hold only the web-page entry. Each action is triggered after the menu is
    // closed.
    MenuWatch choose([](QMenu* menu, const QStringList& entries) {
        EXPECT_EQ(entries, QStringList{QStringLiteral("Access Web Page")});
        for (QAction* action : menu->actions()) {
            menu->close();
            action->trigger();
        }
    });
    m_pPanel->show_OnlineViewContextMenu(QPoint(5, 5));
    // Waits until exactly one URL has been recorded.
    ASSERT_TRUE(WaitUntil([] { return UrlRecorder::Opened().size() == 1; }));
    // The port is written also when it is 80.
    EXPECT_EQ(UrlRecorder::Opened().at(0).toString(), QStringLiteral("http://127.0.10.10:80"));

    // Answers as the service hands them on; only the first is a plain address and port.
    const struct {
        const char* address;
        int port;
        const char* url;
    } cases[] = {
        {"127.0.10.11", 8000, "http://127.0.10.11:8000"},
        {"1.2.3", 80, nullptr},
        {"010.1.1.1", 80, nullptr},
        {"127.0.10.12", 0, nullptr},
        {"127.0.10.13/x?y", 80, nullptr},
    };
    // Each answer is injected through Update. No tick has run since show, so live adding puts its
    // row in the table at once. The table rejects a three-part address, a leading zero, port 0 and
    // a trailing path or query.
    for (const auto& c : cases) {
        UrlRecorder::Clear();
        CDiscoveryBean answer;
        answer.m_strIp = c.address;
        answer.m_strModel = "VC-9";
        answer.m_strDevKind = "IPC";
        answer.m_nPort = c.port;
        m_pPanel->Update(answer);
        DrainEvents();
        const int row = RowOf(QString::fromLatin1(c.address));
        ASSERT_GE(row, 0) << c.address;
        table->setCurrentIndex(m_pPanel->GetModel()->index(row, 1));
        // The action is triggered directly. It reads the current row, so each case first makes the
        // injected row current.
        m_pPanel->GetWebPageAction()->trigger();
        DrainEvents();
        if (c.url != nullptr) {
            ASSERT_EQ(UrlRecorder::Opened().size(), 1) << c.address;
            EXPECT_EQ(UrlRecorder::Opened().at(0).toString(), QString::fromLatin1(c.url));
        } else {
            EXPECT_TRUE(UrlRecorder::Opened().isEmpty()) << c.address;
        }
    }
    // No current row: nothing.
    UrlRecorder::Clear();
    table->setCurrentIndex(QModelIndex());
    m_pPanel->GetWebPageAction()->trigger();
    EXPECT_TRUE(UrlRecorder::Opened().isEmpty());
}

TEST_F(DevSearchFormTest, WithoutRight601TheToolsAreOffAndNoMenuOpens)
{
    // The watcher's rights list holds 700 alone; the admin is the other case.
    ASSERT_EQ(AddOperator("watcher", "Watcher-pass1", {700}), 0);
    const struct {
        bool admin;
        bool allowed;
    } cases[] = {{false, false}, {true, true}};
    MakePanel();
    ShowAndAnswer();
    for (const auto& c : cases) {
        ASSERT_EQ(c.admin ? LoginAdmin() : LoginAs("watcher", "Watcher-pass1"), 0);
        // ResetForUser after each login makes the panel take the new operator's rights.
        m_pPanel->ResetForUser();
        const QList<QPushButton*> tools = m_pPanel->findChildren<QPushButton*>(QStringLiteral("IconToolBtn"));
        // Three tool buttons share this object name. Each must be disabled with the "No Rights"
        // tip, or enabled with an empty tip.
        ASSERT_EQ(tools.size(), 3);
        for (QPushButton* tool : tools) {
            EXPECT_EQ(tool->isEnabled(), c.allowed);
            EXPECT_EQ(tool->toolTip(), c.allowed ? QString() : QStringLiteral("No Rights"));
        }
        m_pPanel->GetTableView()->setCurrentIndex(m_pPanel->GetModel()->index(0, 1));
        MenuWatch watch([](QMenu* menu, const QStringList&) { menu->close(); });
        // With a current row, the menu opens only for the operator who has the right.
        m_pPanel->show_OnlineViewContextMenu(QPoint(5, 5));
        DrainEvents();
        EXPECT_EQ(watch.Seen(), c.allowed) << c.admin;
    }
    // No current row: no menu.
    m_pPanel->GetTableView()->setCurrentIndex(QModelIndex());
    MenuWatch none([](QMenu* menu, const QStringList&) { menu->close(); });
    m_pPanel->show_OnlineViewContextMenu(QPoint(5, 5));
    DrainEvents();
    EXPECT_FALSE(none.Seen());
}

TEST_F(DevSearchFormTest, TheRangeDialogsOkProbesTheNewRange)
{
    MakePanel();
    ShowAndAnswer();
    // The recorder's check is there to show that the restart drops it together with every row.
    Check({kNvr});
    AnswerNextModal([](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("EnableSection")), Qt::LeftButton);
        auto* start = dialog->findChild<VyIpAddress*>(QStringLiteral("oStartAddress"));
        auto* end = dialog->findChild<VyIpAddress*>(QStringLiteral("oEndAddress"));
        start->SetPartText(QStringLiteral("127"), 0);
        start->SetPartText(QStringLiteral("0"), 1);
        start->SetPartText(QStringLiteral("10"), 2);
        start->SetPartText(QStringLiteral("20"), 3);
        end->SetPartText(QStringLiteral("21"), 3);
        Click(dialog, QStringLiteral("OK"));
    });
    m_pPanel->on_btnConfig_clicked();
    // OK empties the table at once and turns live adding back on, so the range's answers appear
    // without a tick.
    EXPECT_TRUE(m_pPanel->GetShownList().isEmpty());
    EXPECT_TRUE(m_pPanel->IsLiveAdd());
    Answer();
    EXPECT_EQ(Addresses(), (QStringList{kIpc, kPtz}));

    // Cancelled: nothing starts over.
    AnswerNextModal([](QWidget* dialog) { Click(dialog, QStringLiteral("Cancel")); });
    // Cancel leaves the range rows and the probe as they were.
    m_pPanel->on_btnConfig_clicked();
    EXPECT_EQ(Addresses(), (QStringList{kIpc, kPtz}));
}

TEST_F(DevSearchFormTest, PressingTheTitleBarTogglesOnlyThroughThePage)
{
    MakePanel();
    m_pPanel->show();
    QSignalSpy clicks(m_pPanel.get(), &DevSearchForm::click_title);
    QWidget* bar = m_pPanel->findChild<QWidget*>(QStringLiteral("ToolPanel"));
    ASSERT_NE(bar, nullptr);
    // A press on the bar emits click_title once.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    // A tool takes its own press.
    // Add, Refresh, Configuration, in the bar's order.
    const QList<QPushButton*> tools = m_pPanel->findChildren<QPushButton*>(QStringLiteral("IconToolBtn"));
    ASSERT_EQ(tools.size(), 3);
    QPushButton* refresh = tools.at(1);
    // The refresh tool's press is not passed to the bar, so the count stays at one.
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // Hiding the list leaves the bar itself visible.
    m_pPanel->SetOnlineListVisible(false);
    EXPECT_FALSE(m_pPanel->IsOnlineListVisible());
    EXPECT_TRUE(bar->isVisible());
    m_pPanel->SetOnlineListVisible(true);
    EXPECT_TRUE(m_pPanel->IsOnlineListVisible());
}

TEST_F(DevSearchFormTest, ThePanelWithTheShippedLook)
{
    UseShippedLook();
    // A device at the recorder's address is in the service before the panel opens, so its Added
    // cell reads "Yes" without a tick.
    CDeviceBean recorder = SimDevice("Recorder", "127.0.10.10");
    ASSERT_EQ(Service()->DevAddElement(recorder, -1), 0);
    MakePanel();
    ShowAndAnswer();
    Check({kIpc});
    const QImage shot = Grab(m_pPanel.get(), QStringLiteral("discovery-panel"));
    // OneColour rules out a blank grab.
    EXPECT_FALSE(OneColour(shot));
    // What Add takes under a filter: the row shown, not the checked row hidden.
    TypeFilter(kNvr);
    Check({kNvr});
    EXPECT_FALSE(OneColour(Grab(m_pPanel.get(), QStringLiteral("discovery-panel-filtered"))));
    EXPECT_EQ(Cell(kNvr, OnLineDevModelEx::kAddedColumn), QStringLiteral("Yes"));
    // Every header title whole.
    const QHeaderView* header = m_pPanel->GetTableView()->horizontalHeader();
    // Every column but the last is checked; each must be at least as wide as its title's size
    // hint.
    for (int column = 0; column < OnLineDevModelEx::kColumnCount - 1; ++column) {
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
    }
}

}  // namespace

namespace {

// The login the built-in set gives a device.
QString SimPassword(const QString& key)
{
    // Reads the whole set as JSON and returns the first user's password of the device with the
    // key, or an empty string when no device has that key.
    std::vector<char> text(1 << 20);
    const int length = VSIM_GetConfigText(text.data(), static_cast<int>(text.size()));
    const QJsonArray devices =
        QJsonDocument::fromJson(QByteArray(text.data(), length)).object().value(QStringLiteral("devices")).toArray();
    for (const QJsonValue& device : devices) {
        if (device.toObject().value(QStringLiteral("key")).toString() == key) {
            return device.toObject()
                .value(QStringLiteral("users"))
                .toArray()
                .at(0)
                .toObject()
                .value(QStringLiteral("password"))
                .toString();
        }
    }
    return QString();
}

void FillAddressChange(QWidget* dialog, const QString& address, const QString& password)
{
    ASSERT_NE(qobject_cast<DevModifyIpAddressDlg*>(dialog), nullptr);
    // Sets the new address and the gateway 10.0.0.1. The user field is cleared first, so "admin"
    // replaces whatever it held.
    dialog->findChild<VyIpAddress*>(QStringLiteral("ipwidget"))->SetText(address);
    dialog->findChild<VyIpAddress*>(QStringLiteral("gatewaWidget"))->SetText(QStringLiteral("10.0.0.1"));
    auto* user = dialog->findChild<VyEdit*>(QStringLiteral("UserNameEdit"));
    user->clear();
    QTest::keyClicks(user, QStringLiteral("admin"));
    QTest::keyClicks(dialog->findChild<VyEdit*>(QStringLiteral("passwordEdit")), password);
}

TEST_F(DevSearchFormTest, TheDormantAddressChangeOffersTheMaskOfTheFirstNumber)
{
    MakePanel();
    ShowAndAnswer();
    const struct {
        const char* address;
        const char* mask;
    } cases[] = {
        {"127.0.10.20", "255.255.255.0"},  {"10.1.2.3", "255.0.0.0"},    {"125.0.0.1", "255.0.0.0"},
        {"172.16.0.5", "255.255.0.0"},     {"190.2.0.1", "255.255.0.0"}, {"191.2.0.1", "255.255.255.0"},
        {"192.168.0.64", "255.255.255.0"}, {"1.2.3.4", "255.255.255.0"},
    };
    for (const auto& c : cases) {
        const QString address = QString::fromLatin1(c.address);
        if (RowOf(address) < 0) {
            CDiscoveryBean answer;
            answer.m_strIp = c.address;
            answer.m_strDevKind = "IPC";
            answer.m_nPort = 80;
            m_pPanel->Update(answer);
            DrainEvents();
        }
        ASSERT_GE(RowOf(address), 0) << c.address;
        m_pPanel->GetTableView()->setCurrentIndex(m_pPanel->GetModel()->index(RowOf(address), 1));
        AnswerNextModal([&c](QWidget* dialog) {
            auto* change = qobject_cast<DevModifyIpAddressDlg*>(dialog);
            ASSERT_NE(change, nullptr);
            EXPECT_EQ(change->GetIpAddress(), QString::fromLatin1(c.address));
            EXPECT_EQ(change->GetSubnetMask(), QString::fromLatin1(c.mask)) << c.address;
            // The gateway starts at 0.0.0.0. Cancel closes the dialog without any message, as the
            // final check confirms.
            EXPECT_EQ(change->GetGateway(), QStringLiteral("0.0.0.0"));
            Click(dialog, QStringLiteral("Cancel"));
        });
        m_pPanel->doEditNetworkAddress();
    }
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DevSearchFormTest, TheAddressChangeReportsTheServicesAnswer)
{
    MakePanel();
    ShowAndAnswer();
    // The tick turns live adding off; IsLiveAdd staying false below shows the table was not
    // started over.
    TickAndAnswer();
    m_pPanel->GetTableView()->setCurrentIndex(m_pPanel->GetModel()->index(RowOf(kIpc), 1));
    // The change logs in to the device on the calling thread: the stand-in's clock runs by itself.
    ASSERT_EQ(VSIM_SetManualClock(0), 1);

    // A login the device refuses: the code's text, and the table is not started over.
    AnswerNextModal([](QWidget* dialog) {
        FillAddressChange(dialog, QStringLiteral("10.0.0.5"), QStringLiteral("wrong-pass"));
        Click(dialog, QStringLiteral("OK"));
    });
    m_pPanel->doEditNetworkAddress();
    // One message of kind 0. It is not the success text and does not echo the typed password, the
    // log lacks the password too, and the three rows remain.
    ASSERT_EQ(PopMessages().size(), 1);
    EXPECT_EQ(PopMessages().at(0).kind, 0);
    EXPECT_NE(PopMessages().at(0).text, QStringLiteral("Configuration succeeded"));
    EXPECT_FALSE(PopMessages().at(0).text.contains(QStringLiteral("wrong-pass")));
    EXPECT_FALSE(m_pPanel->IsLiveAdd());
    EXPECT_EQ(m_pPanel->GetShownList().size(), 3);
    EXPECT_FALSE(LogBytes().contains("wrong-pass"));

    // The right login, but the device keeps to loopback addresses: the service's refusal (1).
    const QString password = SimPassword(QStringLiteral("ipc1"));
    ASSERT_FALSE(password.isEmpty());
    AnswerNextModal([&password](QWidget* dialog) {
        FillAddressChange(dialog, QStringLiteral("10.0.0.5"), password);
        Click(dialog, QStringLiteral("OK"));
    });
    m_pPanel->doEditNetworkAddress();
    ASSERT_EQ(PopMessages().size(), 2);
    // The second report is "0:" followed by the text for code 1.
    EXPECT_EQ(Messages().at(1), QStringLiteral("0:") + TxtErrCode::GetInstance()->GetText(1));
    EXPECT_FALSE(m_pPanel->IsLiveAdd());
}

}  // namespace

namespace {

TEST_F(DevSearchFormTest, DecodersAreAddedWithTheDecoderLogin)
{
    // An encoder login is stored first, to show that decode mode does not use it.
    StoreLogin(DevLoginStore::kEncoder, QStringLiteral("encoder-user"), QStringLiteral("Encoder-pass-1"));
    MakePanel(DevSearchForm::kDecodeMode);
    RecordAdds();
    ShowAndAnswer();
    ASSERT_EQ(Addresses(), QStringList{kDecoder});
    Check({kDecoder});
    // The encoding devices' login is not offered: the decoders' is asked for.
    AnswerNextModal([](QWidget* dialog) {
        AnswerLogin(dialog, QStringLiteral("decoder-user"), QString::fromLatin1(kFoundPassword));
    });
    m_pPanel->addToDefaultGroup_slot();
    ASSERT_EQ(m_oAdded.size(), 1);
    EXPECT_EQ(m_oAddGroups, QList<int>{-1});
    EXPECT_EQ(m_oAdded.at(0).m_strUser, "decoder-user");
    EXPECT_EQ(m_oAdded.at(0).m_strModel, "VD-4000");
    DevLoginStore::Login decoder;
    // The decoder login is stored under its own kind and the encoder login is left as stored. The
    // config gains a "DevDcSearch" entry but never holds the plain password.
    ASSERT_EQ(DevLoginStore::Load(DevLoginStore::kDecoder, decoder), DevLoginStore::kOk);
    EXPECT_EQ(decoder.user, QStringLiteral("decoder-user"));
    EXPECT_EQ(decoder.password, QString::fromLatin1(kFoundPassword));
    DevLoginStore::Login encoder;
    ASSERT_EQ(DevLoginStore::Load(DevLoginStore::kEncoder, encoder), DevLoginStore::kOk);
    EXPECT_EQ(encoder.user, QStringLiteral("encoder-user"));
    EXPECT_EQ(encoder.password, QStringLiteral("Encoder-pass-1"));
    EXPECT_FALSE(ConfigBytes().contains(kFoundPassword));
    EXPECT_TRUE(ConfigBytes().contains("DevDcSearch"));
}

TEST_F(DevSearchFormTest, AnswersToAPanelThatWentAreDropped)
{
    MakePanel();
    m_pPanel->show();
    ASSERT_TRUE(WaitUntil([this] { return !m_pPanel->IsBusy(); }));
    // One answer on its way to the GUI thread, the others not yet sent.
    ASSERT_EQ(VSIM_Advance(5), 1);
    // Destroying the panel here leaves one answer in delivery and the rest unsent. The later clock
    // advance and drain must deliver none of them to the panel that went.
    m_pPanel.reset();
    ASSERT_EQ(VSIM_Advance(kAnswerWindowMs), 1);
    DrainEvents();
    // A new panel starts empty and gets its own answers only.
    MakePanel();
    EXPECT_TRUE(m_pPanel->GetShownList().isEmpty());
    ShowAndAnswer();
    EXPECT_EQ(Addresses(), (QStringList{kNvr, kIpc, kPtz}));
}

}  // namespace
