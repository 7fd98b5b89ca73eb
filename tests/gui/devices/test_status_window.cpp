// The status window against the real service and the device stand-in: its rows, folds, timer, disk
// tip, and the background pass with refreshes during it and the window going while it runs.
#include "api/api_service.h"
#include "gui/devices/dev_status_table_view.h"
#include "gui/devices/dev_status_text.h"
#include "gui/devices/encode_dev_status_model_ex.h"
#include "gui/devices/status_window.h"
#include "support/vym_gui_env.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Three recorders (one with two running disks, one without disks, one never online) and two cameras
// (one never online).
const char kStatusSimulation[] = R"({
  "devices": [
    {"key": "nvr", "address": "127.0.30.1", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "disks": [{"id": 1, "total": 1000000, "free": 750000, "status": 3},
               {"id": 2, "total": 1000000, "free": 750000, "status": 3}],
     "channels": [{"number": 1, "name": "Gate", "streams": [{"w": 176, "h": 144, "fps": 10}]},
                  {"number": 2, "name": "Yard", "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
    {"key": "cam", "address": "127.0.30.2", "port": 8000, "kind": 1, "class": "IPC",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
    {"key": "nvr2", "address": "127.0.30.4", "port": 8000, "kind": 101, "class": "NVR",
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}],
     "channels": [{"number": 1, "name": "Dock", "streams": [{"w": 176, "h": 144, "fps": 10}]}]},
    {"key": "off", "address": "127.0.30.5", "port": 8000, "kind": 101, "class": "NVR", "online": false,
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]},
    {"key": "offcam", "address": "127.0.30.7", "port": 8000, "kind": 1, "class": "IPC", "online": false,
     "users": [{"name": "admin", "password": "sim-pass", "admin": true}]}
  ]
})";

constexpr int kDiskColumn = EncodeDevStatusModelEx::kDiskColumn;
// A stand-in delay that holds a search until the test clears the faults; the bound only ends a
// test that forgot to.
constexpr int kHoldMs = 60000;

class StatusWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        char error[256] = {};
        ASSERT_EQ(VSIM_LoadConfigText(kStatusSimulation, error, sizeof(error)), 1) << error;
        ASSERT_EQ(VSIM_SetManualClock(1), 1);
        ASSERT_EQ(LoginAdmin(), 0);
    }

    // Adds a stand-in device. kOffline: not waited for; else waited for until online and, unless
    // kAnyChannels, until the map lists this many channels for it.
    static constexpr int kOffline = -2;
    static constexpr int kAnyChannels = -1;
    int Add(const std::string& name, const std::string& address, int type, int channels = kOffline)
    {
        CDeviceBean device = SimDevice(name, address, type);
        EXPECT_EQ(Service()->DevAddElement(device, -1), 0) << name;
        if (channels != kOffline) {
            EXPECT_TRUE(DeviceOnline(device.m_nDevId)) << name;
        }
        if (channels >= 0) {
            EXPECT_TRUE(WaitUntil([&] {
                VSIM_Advance(40);
                return ChannelCount(device.m_nDevId) == channels;
            })) << name;
        }
        return device.m_nDevId;
    }

    int ChannelCount(int deviceId) const
    {
        std::map<int, std::list<CCameraInfo>> map;
        Service()->DevGetAllDevAndCameraMap(map);
        const auto found = map.find(deviceId);
        return found == map.end() ? -1 : static_cast<int>(found->second.size());
    }

    // The usual set: the recorder with disks and two channels, the camera, the recorder without
    // disks and its channel, the recorder and the camera that never come online.
    void AddUsualDevices()
    {
        m_nNvr = Add("Recorder", "127.0.30.1", 48, 2);
        m_nCam = Add("Camera", "127.0.30.2", 0, 0);
        m_nNvr2 = Add("Recorder2", "127.0.30.4", 48, 1);
        m_nOff = Add("Offline", "127.0.30.5", 48);
        m_nOffCam = Add("OfflineCam", "127.0.30.7", 0);
    }

    // A refresh and its whole pass, its results applied.
    void RefreshAndWait(CStatusWindow& window)
    {
        QSignalSpy ended(&window.GetRefreshThread(), &RefreshStatusThread::pass_ended);
        window.Refresh();
        ASSERT_TRUE(WaitUntil([&] { return ended.count() >= 1 && !window.GetRefreshThread().IsBusy(); }, 10000));
    }

    static int RowOf(const QList<CDevStatusBean>& rows, int deviceId)
    {
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).m_nDevRow != 0 && rows.at(i).m_oDevice.m_nDevId == deviceId) {
                return i;
            }
        }
        return -1;
    }

    static QString Cell(const CStatusWindow& window, int row, int column)
    {
        const EncodeDevStatusModelEx* model = window.GetModel();
        return model->data(model->index(row, column)).toString();
    }

    static VSIM_Fault SearchDelay(int delayMs, int count)
    {
        VSIM_Fault fault{};
        fault.pszFunction = "FindFileByEvent";
        fault.pszDevice = "*";
        fault.nError = 0;
        fault.nCount = count;
        fault.nDelayMs = delayMs;
        return fault;
    }

    int m_nNvr = -1;
    int m_nCam = -1;
    int m_nNvr2 = -1;
    int m_nOff = -1;
    int m_nOffCam = -1;
};

// Counts what the pass reports, per device id, on the GUI thread as the window gets it.
struct PassLog {
    std::map<long, int> disks;
    int recordingChanges = 0;
    void Follow(CStatusWindow& window)
    {
        QObject::connect(
            &window.GetRefreshThread(), &RefreshStatusThread::disk_status_changed, &window,
            [this](long id, const HandedOver<CDiskListInfo>&) { ++disks[id]; }, Qt::QueuedConnection);
        QObject::connect(
            &window.GetRefreshThread(), &RefreshStatusThread::rec_status_changed, &window,
            [this](const QString&, int) { ++recordingChanges; }, Qt::QueuedConnection);
    }
};

}  // namespace

TEST_F(StatusWindowTest, ListsDevicesWithStatesAndDisksOnceThePassAnswered)
{
    AddUsualDevices();
    CStatusWindow window;
    EXPECT_TRUE(window.GetShownRows().isEmpty()) << "no rows before the first refresh";
    EXPECT_FALSE(window.isVisible());

    window.Refresh();
    // Before any answer of the pass: every recorder's disks read "--".
    const QList<CDevStatusBean>& shown = window.GetShownRows();
    ASSERT_EQ(shown.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shown.at(i).m_nDevRow, 1);
    }
    EXPECT_EQ(Cell(window, RowOf(shown, m_nNvr), kDiskColumn), "--");
    QSignalSpy ended(&window.GetRefreshThread(), &RefreshStatusThread::pass_ended);
    ASSERT_TRUE(WaitUntil([&] { return ended.count() == 1; }, 10000));

    struct Case {
        int id;
        const char* name;
        const char* kind;
        const char* address;
        bool online;
        const char* recording;
        const char* disk;
        int fold;
    } const cases[] = {
        {m_nNvr, "Recorder", "NVR", "127.0.30.1", true, "", "Normal(1465GB/1953GB)", 1},
        {m_nCam, "Camera", "IPC", "127.0.30.2", true, "false", "", 0},
        {m_nNvr2, "Recorder2", "NVR", "127.0.30.4", true, "", "No disk", 1},
        // The recorder that is down is listed, offline, without channels to unfold.
        {m_nOff, "Offline", "NVR", "127.0.30.5", false, "", "--", 0},
        {m_nOffCam, "OfflineCam", "IPC", "127.0.30.7", false, "NA", "", 0},
    };
    const EncodeDevStatusModelEx* model = window.GetModel();
    for (const Case& c : cases) {
        const int row = RowOf(shown, c.id);
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(Cell(window, row, 0), c.name);
        EXPECT_EQ(Cell(window, row, 1), c.kind) << c.name;
        EXPECT_EQ(Cell(window, row, 2), c.address) << c.name;
        EXPECT_EQ(model->data(model->index(row, 3)), QVariant(c.online)) << c.name;
        EXPECT_EQ(Cell(window, row, 4), c.recording) << c.name;
        EXPECT_EQ(Cell(window, row, kDiskColumn), c.disk) << c.name;
        EXPECT_EQ(model->data(model->index(row, 0), EncodeDevStatusModelEx::kFoldRole), QVariant(c.fold)) << c.name;
    }
    // Devices in id order; every channel row kept for unfolding, those of the offline recorder none.
    int channels = 0;
    for (const CDevStatusBean& row : window.GetAllRows()) {
        if (row.m_nDevRow == 0) {
            ++channels;
            EXPECT_NE(row.m_nParentDevId, m_nOff);
            // The stand-in's channels record around the clock.
            EXPECT_EQ(row.m_nRecording, 1) << row.m_oCamera.m_strCode;
        }
    }
    EXPECT_EQ(channels, 3);
    EXPECT_LT(RowOf(shown, m_nNvr), RowOf(shown, m_nCam));
    EXPECT_LT(RowOf(shown, m_nCam), RowOf(shown, m_nNvr2));
    EXPECT_LT(RowOf(shown, m_nNvr2), RowOf(shown, m_nOff));
    EXPECT_LT(RowOf(shown, m_nOff), RowOf(shown, m_nOffCam));
}

TEST_F(StatusWindowTest, ChannelsOfARecorderThatDoesNotAnswerReadUnknownUntilItAnswers)
{
    AddUsualDevices();
    UseShippedLook();
    CStatusWindow window;
    window.show();
    RefreshAndWait(window);
    // The first recorder's searches time out from now on; the second, with the same rules, answers.
    VSIM_Fault fault{"FindFileByEvent", "nvr", 0, VODREL_ERR_TIMEOUT, -1, 0, 0};
    ASSERT_EQ(VSIM_AddFault(&fault), 1);
    const auto channelTexts = [&window](int recorder) {
        QStringList texts;
        for (const CDevStatusBean& row : window.GetAllRows()) {
            if (row.m_nDevRow == 0 && row.m_nParentDevId == recorder) {
                texts.append(DevStatusText::RecordingText(row));
            }
        }
        return texts;
    };
    for (const bool answering : {false, true}) {
        SCOPED_TRACE(answering ? "answering again" : "not answering");
        RefreshAndWait(window);
        EXPECT_EQ(channelTexts(m_nNvr), answering ? (QStringList{"true", "true"}) : (QStringList{"NA", "NA"}));
        EXPECT_EQ(channelTexts(m_nNvr2), QStringList{"true"});
        if (!answering) {
            // Unfolded, as the operator sees them: "--", not "No".
            const QRect cell = window.GetTableView()->visualRect(window.GetModel()->index(0, 0));
            QTest::mousePress(window.GetTableView()->viewport(), Qt::LeftButton, {}, QPoint(6, cell.center().y()));
            ASSERT_EQ(window.GetShownRows().size(), 7);
            EXPECT_EQ(Cell(window, 1, 4), "NA");
            GrabShipped(&window, QStringLiteral("devices-status-unknown-recording"));
            VSIM_ClearFaults();
        }
    }
}

TEST_F(StatusWindowTest, CloudClassesGetRowsByTheirKind)
{
    const int recorder = Add("CloudRecorder", "127.0.30.4", 98, kAnyChannels);
    const int camera = Add("CloudCamera", "127.0.30.2", 97, kAnyChannels);
    CStatusWindow window;
    RefreshAndWait(window);
    const QList<CDevStatusBean>& shown = window.GetShownRows();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(Cell(window, RowOf(shown, recorder), 1), "NVR");
    EXPECT_EQ(Cell(window, RowOf(shown, camera), 1), "IPC");
    EXPECT_EQ(Cell(window, RowOf(shown, camera), 4), "false");
    // The service answers disk queries for recorders of kind 48 only: the others read "--".
    EXPECT_EQ(Cell(window, RowOf(shown, recorder), kDiskColumn), "--");
}

TEST(StatusRowsBuild, ListedKindsGetDeviceRowsAndEveryChannelARow)
{
    CCameraInfo channel;
    channel.m_strCode = "9#1";
    channel.m_strName = "ch";
    channel.m_nOnline = 1;
    const std::map<int, int> types = {{1, 0}, {2, 32}, {3, 48}, {4, -1}, {5, 96}, {6, 97}, {7, 98}, {8, 49}, {9, 48}};
    std::map<int, std::list<CCameraInfo>> devices;
    for (const auto& entry : types) {
        devices[entry.first] = {};
    }
    devices[5] = {channel};
    devices[7] = {channel, channel};
    const auto read = [&types](int id, CDeviceBean& device) {
        if (id == 9) {
            return 8;  // gone meanwhile
        }
        device.m_nDevId = id;
        device.m_nDevType = types.at(id);
        return 0;
    };
    devices[9] = {channel};
    const QList<CDevStatusBean> rows = CStatusWindow::BuildRows(devices, read);
    // id, device row, has children, parent.
    const std::vector<std::array<int, 4>> expected = {
        {1, 1, 0, -1},
        {2, 1, 0, -1},
        {3, 1, 0, -1},
        // Kind 96 has no row of its own, but its channel does.
        {-1, 0, 0, 5},
        {6, 1, 0, -1},
        {7, 1, 1, -1},
        {-1, 0, 0, 7},
        {-1, 0, 0, 7},
    };
    ASSERT_EQ(rows.size(), static_cast<int>(expected.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const CDevStatusBean& row = rows.at(i);
        EXPECT_EQ(row.m_oDevice.m_nDevId, expected[i][0]) << i;
        EXPECT_EQ(row.m_nDevRow, expected[i][1]) << i;
        EXPECT_EQ(row.m_bHasChildren ? 1 : 0, expected[i][2]) << i;
        EXPECT_EQ(row.m_nParentDevId, expected[i][3]) << i;
        if (row.m_nDevRow == 0) {
            EXPECT_EQ(row.m_oCamera.m_strCode, "9#1");
        }
    }
}

TEST_F(StatusWindowTest, FoldsOpenAndCloseWithOneResetEachAndARefreshClosesThem)
{
    AddUsualDevices();
    CStatusWindow window;
    window.resize(1000, 546);
    window.show();
    RefreshAndWait(window);
    DevStatusTableView* view = window.GetTableView();
    QSignalSpy resets(window.GetModel(), &QAbstractItemModel::modelReset);
    const int nvr = RowOf(window.GetShownRows(), m_nNvr);
    ASSERT_EQ(nvr, 0);

    auto pressFold = [&](int row) {
        const QRect cell = view->visualRect(window.GetModel()->index(row, 0));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 6, cell.center().y()));
    };
    ASSERT_EQ(window.GetShownRows().size(), 5);
    pressFold(nvr);
    ASSERT_EQ(window.GetShownRows().size(), 7);
    EXPECT_EQ(resets.count(), 1) << "one reset for the whole fold";
    EXPECT_TRUE(window.GetShownRows().at(0).m_bExpanded);
    for (int row : {1, 2}) {
        EXPECT_EQ(window.GetShownRows().at(row).m_nParentDevId, m_nNvr) << row;
        EXPECT_EQ(Cell(window, row, 1), "Camera") << row;
        EXPECT_EQ(Cell(window, row, 2), "") << row;
    }
    EXPECT_NE(Cell(window, 1, 0), Cell(window, 2, 0));
    EXPECT_EQ(Cell(window, 1, 4), "true");
    EXPECT_EQ(window.GetModel()->data(window.GetModel()->index(0, 0), EncodeDevStatusModelEx::kFoldRole), 2);

    // The second recorder's channel goes in below it, after the first recorder's channels.
    const int nvr2 = RowOf(window.GetShownRows(), m_nNvr2);
    pressFold(nvr2);
    ASSERT_EQ(window.GetShownRows().size(), 8);
    EXPECT_EQ(window.GetShownRows().at(nvr2 + 1).m_nParentDevId, m_nNvr2);

    // A channel row only flips its flag.
    resets.clear();
    pressFold(1);
    EXPECT_EQ(window.GetShownRows().size(), 8);
    EXPECT_EQ(resets.count(), 0);

    pressFold(0);
    ASSERT_EQ(window.GetShownRows().size(), 6);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(Cell(window, 1, 0), "Camera");

    window.Refresh();
    EXPECT_EQ(window.GetShownRows().size(), 5) << "a refresh folds every device";
    for (const CDevStatusBean& row : window.GetShownRows()) {
        EXPECT_FALSE(row.m_bExpanded);
    }
    ASSERT_TRUE(WaitUntil([&] { return !window.GetRefreshThread().IsBusy(); }, 10000));
}

TEST_F(StatusWindowTest, ARefreshCarriesTheRecordingStateAndAnUnchangedOneIsNotReported)
{
    m_nNvr = Add("Recorder", "127.0.30.1", 48, 2);
    CStatusWindow window;
    PassLog log;
    log.Follow(window);
    RefreshAndWait(window);
    EXPECT_EQ(log.recordingChanges, 2) << "both channels found recording";

    window.Refresh();
    // Straight after the refresh, before the pass said anything: the channels still record.
    int carried = 0;
    for (const CDevStatusBean& row : window.GetAllRows()) {
        if (row.m_nDevRow == 0) {
            EXPECT_EQ(row.m_nRecording, 1);
            ++carried;
        }
    }
    EXPECT_EQ(carried, 2);
    ASSERT_TRUE(WaitUntil([&] { return !window.GetRefreshThread().IsBusy(); }, 10000));
    DrainEvents();
    EXPECT_EQ(log.recordingChanges, 2) << "no change, no report";
    EXPECT_EQ(log.disks[m_nNvr], 2) << "disks are asked on every pass";
}

TEST_F(StatusWindowTest, RefreshesDuringAPassWaitForItAndOnlyTheNewestFollows)
{
    m_nNvr = Add("Recorder", "127.0.30.1", 48, 2);
    m_nNvr2 = Add("Recorder2", "127.0.30.4", 48, 1);
    CStatusWindow window;
    PassLog log;
    log.Follow(window);
    QSignalSpy ended(&window.GetRefreshThread(), &RefreshStatusThread::pass_ended);
    // The first search is held until the test lets it go; the window waits for its pass when it
    // goes, so the hold ends first whatever happens below.
    const VSIM_Fault slow = SearchDelay(kHoldMs, 1);
    const std::unique_ptr<const void, void (*)(const void*)> release(&slow, [](const void*) { VSIM_ClearFaults(); });
    ASSERT_EQ(VSIM_AddFault(&slow), 1);
    const long long searchesBefore = VSIM_GetCallCount("FindFileByEvent");

    // The first pass stops in its first channel's search; meanwhile the second recorder goes and a
    // third one comes, with a refresh after each change.
    window.Refresh();
    std::list<int> gone{m_nNvr2};
    ASSERT_EQ(Service()->DevDelElements(gone), 0);
    window.Refresh();
    const int added = Add("Recorder3", "127.0.30.5", 48);
    window.Refresh();
    ASSERT_EQ(ended.count(), 0);
    ASSERT_TRUE(window.GetRefreshThread().IsBusy());
    VSIM_ClearFaults();

    ASSERT_TRUE(WaitUntil([&] { return ended.count() >= 2 && !window.GetRefreshThread().IsBusy(); }, 20000));
    DrainEvents();
    EXPECT_EQ(ended.count(), 2) << "one pass after the running one, not one per refresh";
    // The first pass went through its own rows to the end, the deleted recorder among them. The second
    // went through the rows of the newest refresh, with the recorder added last (offline, yet listed);
    // the new recorder may have taken the deleted one's id.
    const int each = added == m_nNvr2 ? 2 : 1;
    EXPECT_EQ(log.disks[m_nNvr2], each);
    EXPECT_EQ(log.disks[m_nNvr], 2);
    EXPECT_EQ(log.disks[added], each);
    // The first recorder's two channels in each pass; the deleted recorder's channel is no device
    // any more, so its query reaches no recorder.
    EXPECT_EQ(VSIM_GetCallCount("FindFileByEvent") - searchesBefore, 4);
    EXPECT_EQ(Cell(window, RowOf(window.GetShownRows(), m_nNvr), kDiskColumn), "Normal(1465GB/1953GB)");
}

TEST_F(StatusWindowTest, AWindowDestroyedDuringAPassStopsItBeforeTheNextRow)
{
    m_nNvr = Add("Recorder", "127.0.30.1", 48, 2);
    const VSIM_Fault slow = SearchDelay(kHoldMs, 1);
    ASSERT_EQ(VSIM_AddFault(&slow), 1);
    const long long searchesBefore = VSIM_GetCallCount("FindFileByEvent");
    auto window = std::make_unique<CStatusWindow>();
    window->Refresh();
    ASSERT_TRUE(window->GetRefreshThread().IsBusy());
    // The pass is held in its first search until the closing window has asked it to stop; the
    // window's end then waits for it on this thread, so another lets it go (and looks at the
    // window only while its end waits).
    ASSERT_TRUE(WaitUntil([&] { return VSIM_GetCallCount("FindFileByEvent") - searchesBefore == 1; }));
    const RefreshStatusThread* pass = &window->GetRefreshThread();
    std::thread release([pass] {
        const QDeadlineTimer bound(ScaledBound(20000));
        while (!pass->IsStopRequested() && !bound.hasExpired()) {
            QThread::yieldCurrentThread();
        }
        VSIM_ClearFaults();
    });
    window.reset();
    release.join();
    // The pass ended with the window: the search it was in, never the second channel's.
    EXPECT_EQ(VSIM_GetCallCount("FindFileByEvent") - searchesBefore, 1);
    DrainEvents();
    EXPECT_EQ(VSIM_GetCallCount("FindFileByEvent") - searchesBefore, 1);
}

TEST_F(StatusWindowTest, TimerRefreshesEveryChosenPeriodAlsoWhileHidden)
{
    m_nCam = Add("Camera", "127.0.30.2", 0, 0);
    CStatusWindow window;
    auto* box = window.findChild<QCheckBox*>(QStringLiteral("checkBox"));
    auto* spin = window.findChild<QSpinBox*>(QStringLiteral("spinBox"));
    QTimer* timer = window.GetRefreshTimer();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), 30);
    EXPECT_FALSE(timer->isActive()) << "nothing refreshes by itself";
    spin->setValue(5);
    EXPECT_EQ(spin->value(), 10) << "below 10 cannot be chosen";
    spin->setValue(30);

    window.show();
    box->click();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 30000);
    spin->setValue(45);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 45000);

    // Cancel only hides: the timer goes on, and its tick refreshes.
    QPushButton* cancel = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("Cancel")) {
            cancel = button;
        }
    }
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "OnAutoRefresh"));
    EXPECT_EQ(window.GetShownRows().size(), 1);
    ASSERT_TRUE(WaitUntil([&] { return !window.GetRefreshThread().IsBusy(); }, 10000));

    box->click();
    EXPECT_FALSE(timer->isActive());
    spin->setValue(20);
    EXPECT_FALSE(timer->isActive()) << "a stopped timer stays stopped";
    EXPECT_EQ(timer->interval(), 20000);
}

TEST_F(StatusWindowTest, DiskTipListsTheDisksInItsOwnColourAndLeavesOtherTipsAlone)
{
    m_nNvr = Add("Recorder", "127.0.30.1", 48, 2);
    m_nCam = Add("Camera", "127.0.30.2", 0, 0);
    UseShippedLook();
    CStatusWindow window;
    window.show();
    RefreshAndWait(window);
    const QPalette before = QToolTip::palette();
    DevStatusTableView* view = window.GetTableView();
    const EncodeDevStatusModelEx* model = window.GetModel();
    const int nvr = RowOf(window.GetShownRows(), m_nNvr);

    Q_EMIT view->entered(model->index(nvr, kDiskColumn));
    EXPECT_EQ(model->GetHoverRow(), nvr);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "<qt><font color=\"#ff0000\">Disk1 : Running<br>Disk2 : Running</font></qt>");
    EXPECT_EQ(QToolTip::palette(), before) << "the tip palette of the whole program stays";
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            GrabShipped(top, QStringLiteral("devices-status-disk-tip"));
        }
    }

    // Another column hides it; so does the disk cell of a device without disks.
    Q_EMIT view->entered(model->index(nvr, 1));
    EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
    Q_EMIT view->entered(model->index(RowOf(window.GetShownRows(), m_nCam), kDiskColumn));
    EXPECT_FALSE(QToolTip::isVisible());

    // A later tip elsewhere is a plain one.
    QToolTip::showText(QPoint(10, 10), QStringLiteral("plain"), &window);
    EXPECT_EQ(QToolTip::palette(), before);
    QToolTip::hideText();
}

TEST_F(StatusWindowTest, ShippedLookWithRowsAndAnUnfoldedRecorder)
{
    AddUsualDevices();
    UseShippedLook();
    CStatusWindow window;
    window.show();
    RefreshAndWait(window);
    const QRect cell = window.GetTableView()->visualRect(window.GetModel()->index(0, 0));
    QTest::mousePress(window.GetTableView()->viewport(), Qt::LeftButton, {}, QPoint(6, cell.center().y()));
    ASSERT_EQ(window.GetShownRows().size(), 7);
    const QImage picture = GrabShipped(&window, QStringLiteral("devices-status-window"));
    EXPECT_FALSE(picture.isNull());
}
