// The task window over the real service and the stand-in's recorder and camera: recording downloads
// under the manual clock (rows, progress, outcome, stops, folders, clearing), events from other
// threads, and the batch tree fed by real and handmade copy events.

#include "api/api_service.h"
#include "common/common_pooljob.h"
#include "db/db_interfaces.h"
#include "db/db_scoped.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/playback/download_info_model.h"
#include "gui/playback/rec_download_table_view.h"
#include "gui/playback/record_download_delegate.h"
#include "gui/playback/task_tree_model.h"
#include "gui/playback/task_tree_node.h"
#include "gui/playback/task_tree_view_ex.h"
#include "gui/playback/task_window.h"
#include "gui/playback/upgrade_delegate.h"
#include "mc/db/mc_manager.h"
#include "mc/device/mc_device.h"
#include "mc/device/mc_devmanager.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_alarm.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_record.h"
#include "records/api_data_user.h"
#include "support/vym_gui_env.h"
#include "util/api_util.h"
#include "vodrel_sim.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSpan = 600;           // seconds of every download
constexpr int kRatePeriodMs = 2000;  // the service's poll period
constexpr int kWholeSpanMs = 40000;  // more than a span at the stand-in's download speed

// Turns a record's address into the integer an event carries. The window reads the record through
// it during Update: later changes to the record do not show in the rows, so the record need only
// live until Update returns.
long long Address(const void* record)
{
    return static_cast<long long>(reinterpret_cast<intptr_t>(record));
}

// Builds an event of the window's task type; the object id is the task id and the kind chooses how
// the payload is read.
CEventBean TaskEvent(long long objectId, const void* payload, int kind)
{
    return CEventBean(TaskWindow::kTaskEvent, objectId, Address(payload), kind, -1);
}

class TaskWindowTest : public GuiTest
{
protected:
    // Logs in before anything else, because every test here uses the service. It registers m_oMain
    // for pop messages and sets the download folder and format before the window is created.
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(LoginAdmin(), 0);
        RegisterPopInfo(&m_oMain);
        // A folder name that a "file:///" + text address would break.
        m_strFolder = AppPath(QStringLiteral("Down #1 load%?/"));
        // The folder must exist before it is offered as the download path.
        ASSERT_TRUE(QDir().mkpath(m_strFolder));
        CSysConfig::GetInstance()->SetSysConfigItem("DownloadPath", m_strFolder.toUtf8().constData());
        CSysConfig::GetInstance()->SetSysConfigItem("DownloadFmt", 0);
        m_pWindow = std::make_unique<TaskWindow>();
    }
    void TearDown() override
    {
        // The window is destroyed first, while the environment it was built on still exists.
        m_pWindow.reset();
        GuiTest::TearDown();
    }

    // The recorder (Gate, Yard) and the camera, logged in, in one group.
    void AddDevices()
    {
        // Both simulated devices go into one group, so all of their cameras can be listed at once.
        CGroupBean group;
        group.m_strName = "Site";
        ASSERT_EQ(Service()->GroupAddElement(group), 0);
        std::vector<int> devices;
        // The recorder is at .1 and the camera at .2; their ids are kept, in that order, for the
        // state wait below.
        for (const char* address : {"127.0.30.1", "127.0.30.2"}) {
            CDeviceBean device = SimDevice(address, address);
            ASSERT_EQ(Service()->DevAddElement(device, group.m_nGroupId), 0);
            devices.push_back(device.m_nDevId);
        }
        std::list<CCameraBean> cameras;
        ASSERT_TRUE(WaitUntil(
            [&] {
                VSIM_Advance(100);
                cameras.clear();
                Service()->GroupGetCameraList(group.m_nGroupId, cameras, 0);
                return cameras.size() == 3;
            },
            10000));
        // Waits for the pool's jobs from adding the devices, so the renames below are not
        // overwritten.
        ASSERT_TRUE(WaitForPool(QThreadPool::globalInstance(), ScaledBound(5000)));
        // Named by their channels: recorder 1 and 2, then the camera.
        for (CCameraBean camera : cameras) {
            devices.push_back(CCommonUtil::DevIdOfCameraId(camera.m_ullCameraId));
            const QString made = QString::fromStdString(camera.m_strName);
            // A name holding .2's address becomes Lobby, one ending in 01 becomes Gate, and any
            // other becomes Yard.
            camera.m_strName = made.contains(QLatin1String("127.0.30.2")) ? "Lobby"
                               : made.endsWith(QLatin1String("01"))       ? "Gate"
                                                                          : "Yard";
            ASSERT_EQ(Service()->GroupSetCamera(camera.m_ullCameraId, camera), 0);
            m_oCameras[camera.m_strName] = camera.m_ullCameraId;
        }
        // Three distinct names show that each camera got its own label.
        ASSERT_EQ(m_oCameras.size(), 3U);
        // Waits until every device listed, the two added plus each camera's device, is in state 0
        // with no keep-alive thread running. An id may appear twice; it is simply checked twice.
        ASSERT_TRUE(WaitUntil([&] {
            VSIM_Advance(100);
            for (const int id : devices) {
                const CRefAutoPtr<CDevice> device = CDevManager::GetDevice(id);
                if (!device || device->GetState() != 0 || device->GetKeepAliveThread().isRunning()) {
                    return false;
                }
            }
            return true;
        }));
        // devices[0] and devices[1] are the two devices added, in the order they were pushed.
        m_nRecorder = devices[0];
        m_nCamera = devices[1];
        m_nBegin = static_cast<int>(VSIM_Now() / 1000) - 2 * 3600;
    }

    // Starts a download of the camera and waits for its row.
    void StartDownload(const std::string& camera)
    {
        const int rows = Rows().size();
        // Every download covers kSpan seconds from m_nBegin.
        ASSERT_EQ(Service()->AvRecordStartDownload(m_oCameras.at(camera), m_nBegin, m_nBegin + kSpan, 0), 0) << camera;
        // The row appears asynchronously, so the test waits for the count to rise by exactly one.
        ASSERT_TRUE(WaitUntil([&] { return Rows().size() == rows + 1; })) << camera;
    }
    // Moves the stand-in's clock, runs one rate poll and delivers its reports.
    void Poll(int ms = kRatePeriodMs)
    {
        ASSERT_EQ(VSIM_Advance(ms), 1);
        EXPECT_EQ(Service()->BatchTaskGetRate(), 0);
        DrainEvents();
    }

    const QList<DownloadInfo>& Rows() const { return m_pWindow->GetDownloads(); }
    DownloadInfoModel* Model() const { return m_pWindow->GetDownloadModel(); }
    // The row of the camera's newest download, -1 for none.
    int RowOf(const std::string& camera) const
    {
        for (int row = 0; row < Rows().size(); ++row) {
            if (Rows().at(row).cameraName == camera) {
                return row;
            }
        }
        return -1;
    }
    // Callers use this only for cameras that have a row, because RowOf returns -1 otherwise.
    const DownloadInfo& Row(const std::string& camera) const { return Rows().at(RowOf(camera)); }
    void Check(const std::string& camera)
    {
        // Checks the row through the model, the same path the check box uses.
        EXPECT_TRUE(Model()->setData(Model()->index(RowOf(camera), 0), Qt::Checked, Qt::CheckStateRole));
    }
    void ClickButton(int row)
    {
        RecDownloadTableView* view = m_pWindow->GetDownloadView();
        const QRect cell = view->visualRect(Model()->index(row, RecDownloadTableView::kButtonColumn));
        // Right of the drawn icon: the whole cell is the button.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 1, cell.center().y()));
        // Draining lets the stop or the folder open reach the rows before the caller checks them.
        DrainEvents();
    }
    // A message matches only if its kind, text and id all agree and it carries no path.
    static bool HasPop(int kind, const QString& text, int id)
    {
        for (const PopMsg& msg : PopMessages()) {
            if (msg.kind == kind && msg.text == text && msg.id == id && msg.path.empty()) {
                return true;
            }
        }
        return false;
    }
    // The stand-in's stops of download transfers, in call order.
    static std::vector<long long> TransferStops()
    {
        std::string journal(1 << 20, '\0');
        journal.resize(static_cast<size_t>(std::min(VSIM_GetJournal(&journal[0], static_cast<int>(journal.size())),
                                                    static_cast<int>(journal.size()))));
        std::vector<long long> stops;
        for (const QString& line : QString::fromStdString(journal).split(QLatin1Char('\n'))) {
            const int at = line.indexOf(QLatin1String("handle="));
            // Keeps StopGetFile lines that name a handle and parses the number after "handle=" up
            // to the next space. For example, "StopGetFile handle=42 x" gives 42.
            if (line.startsWith(QLatin1String("StopGetFile")) && at >= 0) {
                stops.push_back(line.mid(at + 7).section(QLatin1Char(' '), 0, 0).toLongLong());
            }
        }
        return stops;
    }
    // A pixel of a rendered cell of the download table, the window shown.
    QColor PixelOf(int row, int column, const QPoint& offset)
    {
        RecDownloadTableView* view = m_pWindow->GetDownloadView();
        // The window is shown, and the test waits for it to be exposed, so the view has real
        // geometry before the cell rectangle is taken.
        m_pWindow->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        QImage image(view->viewport()->size(), QImage::Format_ARGB32);
        // The viewport is rendered onto white, so transparent parts read as white.
        image.fill(Qt::white);
        view->viewport()->render(&image);
        const QRect cell = view->visualRect(Model()->index(row, column));
        return image.pixelColor(cell.topLeft() + offset);
    }

    QWidget m_oMain;
    std::unique_ptr<TaskWindow> m_pWindow;
    QString m_strFolder;
    std::map<std::string, unsigned long long> m_oCameras;
    int m_nRecorder = -1;
    int m_nCamera = -1;
    int m_nBegin = 0;
};

TEST_F(TaskWindowTest, ADownloadAppearsOnTopProgressesAndFinishes)
{
    ASSERT_NO_FATAL_FAILURE(AddDevices());
    StartDownload("Gate");
    StartDownload("Lobby");
    ASSERT_EQ(Rows().size(), 2);
    EXPECT_EQ(Rows().at(0).cameraName, "Lobby");  // newest first
    EXPECT_EQ(Rows().at(1).cameraName, "Gate");
    EXPECT_EQ(Rows().at(1).request.m_nBeginTime, m_nBegin);
    EXPECT_EQ(Model()->rowCount(), 2);
    // The creation message carries id 0 and names the camera.
    EXPECT_TRUE(HasPop(3, QStringLiteral("A recording download task is created(Gate)."), 0));

    // A 10 s advance is a quarter of kWholeSpanMs, enough to leave Gate part-way through its
    // download.
    Poll(10000);
    const unsigned progress = Row("Gate").task.m_oTaskInfo.m_uProgress;
    EXPECT_GT(progress, 0U);
    EXPECT_LT(progress, 100U);
    EXPECT_FALSE(Row("Gate").IsFinished());
    // Running: the stop icon (red) at the cell's left, no outcome text yet.
    const QColor stop = PixelOf(RowOf("Gate"), 5, QPoint(4, 25));
    EXPECT_GT(stop.red(), 180);
    EXPECT_LT(stop.blue(), 120);

    // Once the whole span has passed, one more default poll reports the state reached at its end.
    Poll(kWholeSpanMs);
    Poll();
    // State 1 with 100 % progress is the completed outcome.
    ASSERT_EQ(Row("Gate").GetState(), 1);
    EXPECT_EQ(Row("Gate").task.m_oTaskInfo.m_uProgress, 100U);
    EXPECT_EQ(RecordDownloadDelegate::OutcomeText(Row("Gate")), QStringLiteral("Download finished."));
    EXPECT_TRUE(HasPop(3, QStringLiteral("Recording download(Gate) completed."), 1));
    // Finished: the open-folder icon (blue).
    const QColor folder = PixelOf(RowOf("Gate"), 5, QPoint(5, 25));
    EXPECT_GT(folder.blue(), 180);
    EXPECT_LT(folder.red(), 120);
}

TEST_F(TaskWindowTest, AQueuedDownloadWhoseStartFailsEndsFailed)
{
    ASSERT_NO_FATAL_FAILURE(AddDevices());
    StartDownload("Gate");
    StartDownload("Yard");  // waits for the recorder
    VSIM_Fault fault{"GetFileByTime", "nvr", 0, 17, 1, 0, 0};
    ASSERT_EQ(VSIM_AddFault(&fault), 1);

    ClickButton(RowOf("Gate"));  // stops the running one; the waiting one cannot start
    ASSERT_TRUE(WaitUntil([&] { return Row("Yard").IsFinished(); }));
    EXPECT_EQ(Row("Gate").GetState(), 1);
    // State 2 is a failure, and the failure pop replaces the completion pop.
    EXPECT_EQ(Row("Yard").GetState(), 2);
    EXPECT_EQ(RecordDownloadDelegate::OutcomeText(Row("Yard")), QStringLiteral("Download failed."));
    EXPECT_TRUE(HasPop(3, QStringLiteral("Recording download(Yard) failed."), 1));
    EXPECT_FALSE(HasPop(3, QStringLiteral("Recording download(Yard) completed."), 1));
    EXPECT_TRUE(HasPop(3, QStringLiteral("Recording download(Gate) completed."), 1));
}

TEST_F(TaskWindowTest, StopDownloadStopsOnlyCheckedRunningRowsLastFirst)
{
    ASSERT_NO_FATAL_FAILURE(AddDevices());
    // The form's button, wired by its name.
    QPushButton* stopAll = nullptr;
    // The button is found by its visible text; the next check shows it uses the shared object
    // name.
    for (QPushButton* button : m_pWindow->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("Stop Download")) {
            stopAll = button;
        }
    }
    ASSERT_NE(stopAll, nullptr);
    EXPECT_EQ(stopAll->objectName(), QStringLiteral("btnPublic"));
    // Pressing with nothing checked only shows the hint message.
    stopAll->click();
    EXPECT_TRUE(HasPop(1, QStringLiteral("Please select a record."), -1));

    StartDownload("Gate");
    StartDownload("Yard");  // queued behind Gate
    StartDownload("Lobby");
    // A poll with no time advance still reports the transfers' handles to the rows.
    Poll(0);
    const long long gate = Row("Gate").task.m_llHandle;
    const long long camera = Row("Lobby").task.m_llHandle;
    ASSERT_NE(gate, camera);
    Check("Gate");
    Check("Lobby");
    // The journal is cleared so only the stops from this press are counted.
    VSIM_ClearJournal();

    // Gate and Lobby are checked and running, and Yard is neither checked nor running.
    m_pWindow->on_pushButtonStopAll_clicked();
    DrainEvents();
    // Rows: camera, Yard, Gate; the walk goes from the last row up.
    EXPECT_EQ(TransferStops(), (std::vector<long long>{gate, camera}));
    EXPECT_EQ(Row("Gate").GetState(), 1);
    EXPECT_EQ(Row("Lobby").GetState(), 1);
    EXPECT_EQ(Row("Yard").GetState(), 0);  // unchecked: started once Gate made room
    Poll(0);
    EXPECT_EQ(Row("Yard").GetState(), 0);

    // The checked rows have finished: a second press reaches no device.
    VSIM_ClearJournal();
    // The same checks are still set, but their rows have finished.
    m_pWindow->on_pushButtonStopAll_clicked();
    DrainEvents();
    EXPECT_TRUE(TransferStops().empty());
    EXPECT_EQ(Row("Yard").GetState(), 0);
}

TEST_F(TaskWindowTest, TheRowButtonStopsOrOpensTheFolder)
{
    ASSERT_NO_FATAL_FAILURE(AddDevices());
    StartDownload("Gate");
    Poll(0);
    ClickButton(RowOf("Gate"));
    // On a running row, the button stops the download and opens nothing.
    ASSERT_EQ(Row("Gate").GetState(), 1);
    EXPECT_TRUE(UrlRecorder::Opened().isEmpty());

    // On the finished row, the same button opens the folder.
    ClickButton(RowOf("Gate"));
    ASSERT_EQ(UrlRecorder::Opened().size(), 1);
    const QUrl url = UrlRecorder::Opened().front();
    EXPECT_TRUE(url.isLocalFile());
    // The folder's '#', '%', '?' and space come back unchanged, so the URL was built from a local
    // path.
    EXPECT_EQ(url.toLocalFile(), m_strFolder);
    // A press on another column never counts as the button.
    RecDownloadTableView* view = m_pWindow->GetDownloadView();
    // Column 3 is not the button column.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(Model()->index(0, 3)).center());
    EXPECT_EQ(UrlRecorder::Opened().size(), 1);
}

TEST_F(TaskWindowTest, ClearFinishedTasksKeepsRunningRowsAndDropsTheirChecks)
{
    ASSERT_NO_FATAL_FAILURE(AddDevices());
    StartDownload("Gate");
    StartDownload("Yard");
    StartDownload("Lobby");
    m_pWindow->on_pushButton_CleanFinishedTask_clicked();  // nothing finished: nothing changes
    ASSERT_EQ(Rows().size(), 3);

    // Kept so the next download of Gate can be checked for reusing the freed id.
    const int gateId = Row("Gate").GetTaskId();
    ClickButton(RowOf("Gate"));  // Gate ends, Yard runs on; the press checked Gate as it selected it
    ASSERT_EQ(Row("Gate").GetState(), 1);
    Check("Yard");
    ASSERT_TRUE(Model()->IsChecked(RowOf("Gate")));
    ASSERT_TRUE(Model()->IsChecked(RowOf("Yard")));

    // Only finished rows go: Gate is dropped, and Yard's check stays with Yard.
    m_pWindow->on_pushButton_CleanFinishedTask_clicked();
    ASSERT_EQ(Rows().size(), 2);
    EXPECT_EQ(Rows().at(0).cameraName, "Lobby");
    EXPECT_EQ(Rows().at(1).cameraName, "Yard");
    EXPECT_FALSE(Model()->IsChecked(RowOf("Lobby")));
    EXPECT_TRUE(Model()->IsChecked(RowOf("Yard")));
    EXPECT_EQ(Model()->rowCount(), 2);

    // The freed id serves the next download, which starts unchecked.
    StartDownload("Gate");
    // A download that reuses a cleared row's id starts unchecked, so a check does not pass on
    // through the id.
    EXPECT_EQ(Row("Gate").GetTaskId(), gateId);
    EXPECT_EQ(Model()->data(Model()->index(RowOf("Gate"), 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(TaskWindowTest, ARowThatReusesAFinishedRowsIdKeepsACheckOfItsOwn)
{
    // The service hands a freed id to the next download while the finished row is still listed.
    CNewDownloadTaskBean request;
    // Handmade events: the kind 0 record creates a row, and the kind 1 record, with the same task
    // id, reports it finished.
    request.m_nTaskId = 5;
    request.m_ullCameraId = 77;
    request.m_strFileName = "old.mp4";
    CDownloadTaskBean done(5, 100, 1, 1, 0, 9, 3, request);
    m_pWindow->Update(TaskEvent(5, &request, 0));
    m_pWindow->Update(TaskEvent(5, &done, 1));
    request.m_strFileName = "new.mp4";
    // A second creation with the finished row's id adds a new row on top instead of changing the
    // old one.
    m_pWindow->Update(TaskEvent(5, &request, 0));
    DrainEvents();
    ASSERT_EQ(Rows().size(), 2);
    ASSERT_EQ(Rows().at(0).request.m_strFileName, "new.mp4");
    ASSERT_TRUE(Rows().at(1).IsFinished());
    ASSERT_FALSE(Rows().at(0).IsFinished());
    const auto checkOf = [&](int row) { return Model()->data(Model()->index(row, 0), Qt::CheckStateRole).toInt(); };
    const auto setCheck = [&](int row, Qt::CheckState state) {
        EXPECT_TRUE(Model()->setData(Model()->index(row, 0), state, Qt::CheckStateRole));
    };

    // Each row keeps its own check, although both rows share id 5.
    setCheck(1, Qt::Checked);
    EXPECT_EQ(checkOf(1), Qt::Checked);
    EXPECT_EQ(checkOf(0), Qt::Unchecked);
    setCheck(0, Qt::Checked);
    setCheck(1, Qt::Unchecked);
    EXPECT_EQ(checkOf(0), Qt::Checked);
    EXPECT_EQ(checkOf(1), Qt::Unchecked);

    setCheck(1, Qt::Checked);
    // Cleaning drops the finished row, and the running row keeps its check.
    m_pWindow->on_pushButton_CleanFinishedTask_clicked();
    ASSERT_EQ(Rows().size(), 1);
    EXPECT_EQ(Rows().at(0).request.m_strFileName, "new.mp4");
    EXPECT_EQ(checkOf(0), Qt::Checked);
}

TEST_F(TaskWindowTest, StopDownloadLeavesARunningRowWhoseIdOnlyAFinishedCheckedRowShares)
{
    ASSERT_NO_FATAL_FAILURE(AddDevices());
    StartDownload("Gate");
    Poll(0);
    const int gateId = Row("Gate").GetTaskId();
    // The press that selects the row also checks it.
    ClickButton(RowOf("Gate"));  // stops it; the press also checks the row it selects
    ASSERT_EQ(Row("Gate").GetState(), 1);
    StartDownload("Lobby");
    Poll(0);
    ASSERT_EQ(Row("Lobby").GetTaskId(), gateId);  // the freed id comes back
    ASSERT_EQ(Model()->data(Model()->index(RowOf("Gate"), 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Model()->data(Model()->index(RowOf("Lobby"), 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    VSIM_ClearJournal();

    // Only the finished Gate row is checked. Its id is shared by the running Lobby, and the press
    // must stop nothing.
    m_pWindow->on_pushButtonStopAll_clicked();
    DrainEvents();
    EXPECT_TRUE(TransferStops().empty());
    EXPECT_EQ(Row("Lobby").GetState(), 0);
}

TEST_F(TaskWindowTest, EventsFromAnotherThreadKeepTheirOriginalValues)
{
    CNewDownloadTaskBean request;
    request.m_nTaskId = 5;
    request.m_ullCameraId = 77;  // no such camera: empty name
    request.m_nBeginTime = 1000;
    request.m_nEndTime = 1600;
    request.m_strFolder = "/tmp/x";
    request.m_strFileName = "first.mp4";
    CDownloadTaskBean status(5, 40, 0, 1, 0, 9, 3, request);
    // The worker calls Update and then changes the same records. The rows still show the values
    // each Update saw, so Update takes what it needs while it runs.
    std::thread worker([&] {
        m_pWindow->Update(TaskEvent(5, &request, 0));
        request.m_nTaskId = 6;
        request.m_strFileName = "changed.mp4";
        request.m_nBeginTime = 0;
        // Sent after the request was changed, so this status must not overwrite the row's request
        // fields.
        m_pWindow->Update(TaskEvent(5, &status, 1));
        // Changed after the status was delivered, so the row keeps 40 % and state 0.
        status.m_oTaskInfo.m_uProgress = 90;
        status.m_oTaskInfo.m_nState = 2;
        // Neither another type nor an unknown kind reaches the window.
        m_pWindow->Update(TaskEvent(5, &request, 8));
        m_pWindow->Update(CEventBean(29, 5, Address(&request), 0, -1));
    });
    worker.join();
    DrainEvents();
    ASSERT_EQ(Rows().size(), 1);
    EXPECT_EQ(Rows().at(0).GetTaskId(), 5);
    EXPECT_EQ(Rows().at(0).request.m_strFileName, "first.mp4");
    EXPECT_EQ(Rows().at(0).request.m_nBeginTime, 1000);
    EXPECT_TRUE(Rows().at(0).cameraName.empty());
    EXPECT_EQ(Rows().at(0).task.m_oTaskInfo.m_uProgress, 40U);
    EXPECT_EQ(Rows().at(0).GetState(), 0);
    // Only the creation raises a message; the status, the kind 8 event and the type 29 event raise
    // none.
    EXPECT_EQ(PopMessages().size(), 1);  // the creation only
}

TEST_F(TaskWindowTest, ThePointerShowsTheHandOverButtonsOnly)
{
    CNewDownloadTaskBean request;
    request.m_nTaskId = 2;
    m_pWindow->Update(TaskEvent(2, &request, 0));
    // A device list sent as kind 4 creates a batch job, so the tree has a row to hover.
    std::list<int> devices{7};
    m_pWindow->Update(TaskEvent(3, &devices, 4));
    DrainEvents();
    m_pWindow->resize(870, 651);
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    const auto moveTo = [](QAbstractItemView* view, const QPoint& pos) {
        // Both local and global positions are given, so the view can map the move either way; the
        // helper then reads the cursor that the move left.
        QMouseEvent move(QEvent::MouseMove, pos, view->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        return view->cursor().shape();
    };

    RecDownloadTableView* table = m_pWindow->GetDownloadView();
    const QRect button = table->visualRect(Model()->index(0, RecDownloadTableView::kButtonColumn));
    const QRect names = table->visualRect(Model()->index(0, 1));
    EXPECT_EQ(moveTo(table, button.center()), Qt::PointingHandCursor);
    EXPECT_EQ(moveTo(table, names.center()), Qt::ArrowCursor);
    EXPECT_EQ(moveTo(table, button.center()), Qt::PointingHandCursor);
    // Forty pixels below the only row there is no row, so the cursor goes back to the arrow.
    EXPECT_EQ(moveTo(table, QPoint(button.center().x(), button.bottom() + 40)), Qt::ArrowCursor);  // no row

    // Selecting kind 4 brings the batch tree's tab forward, so its rows can be hovered.
    m_pWindow->SelectTabByType(4);
    TaskTreeViewEx* tree = m_pWindow->GetTaskView();
    const QRect job = tree->visualRect(m_pWindow->GetTaskModel()->index(0, 0));
    const int right = tree->viewport()->width() - 1;
    // Five pixels from the right edge is on the job's action icon; 100 pixels in is not.
    EXPECT_EQ(moveTo(tree, QPoint(right - 5, job.center().y())), Qt::PointingHandCursor);
    EXPECT_EQ(moveTo(tree, QPoint(right - 100, job.center().y())), Qt::ArrowCursor);
    EXPECT_EQ(moveTo(tree, QPoint(right - 5, job.center().y())), Qt::PointingHandCursor);
    // Below the last row the cursor stays as it was.
    EXPECT_EQ(moveTo(tree, QPoint(right - 5, tree->viewport()->height() - 2)), Qt::PointingHandCursor);
}

TEST_F(TaskWindowTest, SelectTabByTypeFollowsTheTaskKind)
{
    struct Case {
        int kind;
        int start;
        int result;
        int tab;
    };
    const Case cases[] = {
        {-1, TaskWindow::kBatchTab, TaskWindow::kErrBadKind, TaskWindow::kBatchTab},
        {0, TaskWindow::kBatchTab, TaskWindow::kOk, TaskWindow::kDownloadTab},
        {1, TaskWindow::kBatchTab, TaskWindow::kOk, TaskWindow::kDownloadTab},
        {2, TaskWindow::kDownloadTab, TaskWindow::kOk, TaskWindow::kBatchTab},
        {7, TaskWindow::kDownloadTab, TaskWindow::kOk, TaskWindow::kBatchTab},
        {8, TaskWindow::kDownloadTab, TaskWindow::kErrBadKind, TaskWindow::kDownloadTab},
    };
    EXPECT_EQ(m_pWindow->GetCurrentTab(), TaskWindow::kDownloadTab);
    for (const Case& c : cases) {
        // Each case starts on a known tab, chosen by selecting kind 2 or kind 0 first.
        m_pWindow->SelectTabByType(c.start == TaskWindow::kBatchTab ? 2 : 0);
        EXPECT_EQ(m_pWindow->SelectTabByType(c.kind), c.result) << c.kind;
        EXPECT_EQ(m_pWindow->GetCurrentTab(), c.tab) << c.kind;
    }
}

// ---- The batch tree

class BatchTreeTest : public TaskWindowTest
{
protected:
    TaskTreeModel* Tree() const { return m_pWindow->GetTaskModel(); }
    TaskTreeViewEx* View() const { return m_pWindow->GetTaskView(); }
    TaskTreeNode* Job(int row) const { return Tree()->GetRoot()->Child(row); }
    // A copy start made by hand, delivered on this thread.
    void StartAlarmCopy(int taskId, const std::list<int>& devices)
    {
        m_pWindow->Update(TaskEvent(taskId, &devices, 4));
        DrainEvents();
    }
    // Reports one device's result for a job as a kind 5 event, delivered on this thread.
    void DeviceResult(int taskId, int device, int result)
    {
        CNewCopySubAlarmCfgBean report;
        report.m_nTaskId = taskId;
        report.m_nDevId = device;
        report.m_nResult = result;
        m_pWindow->Update(TaskEvent(taskId, &report, 5));
        DrainEvents();
    }
    // The status text of each target under the job, in row order.
    std::vector<QString> Statuses(int row) const
    {
        std::vector<QString> texts;
        for (const TaskTreeNode* item : Job(row)->Children()) {
            texts.push_back(item->record.m_strStatusText);
        }
        return texts;
    }
};

TEST_F(BatchTreeTest, ACopyToThreeDevicesReportsEachDeviceAndTheResult)
{
    ASSERT_NO_FATAL_FAILURE(AddDevices());
    // The camera's stored configuration is refused.
    {
        // A statement holds the connection's lock while it lives.
        IConnection* connection = CDbDriverManager::GetConnection();
        // The trigger aborts any insert of alarm links for the camera's device, so that target's
        // copy fails and the other two succeed.
        const std::string trigger =
            "CREATE TRIGGER refuse_camera BEFORE INSERT ON tbl_alarmlink WHEN NEW.fl_dev_id = " +
            std::to_string(m_nCamera) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        // The statement lives only inside this block, so the connection's lock is released before
        // the copy runs.
        CDbStatementPtr statement(connection, connection->OpenStatement(trigger));
        ASSERT_EQ(statement->ExecuteUpdate(), 0);
    }

    const int gate = CCommonUtil::DevIdOfCameraId(m_oCameras.at("Gate"));
    // The order is recorder, camera, Gate, so the failure lands on the second target.
    std::list<int> targets{m_nRecorder, m_nCamera, gate};
    CAlarmLinkActCfg cfg;
    cfg.m_nMail = 0;
    cfg.GetLinkAct(gate, 1)->m_nLiveWnd = 3;
    {
        // The copy waits for this lock before its first device: the job shows first.
        std::scoped_lock hold(gCopyAlarmCfgSecetion);
        // Because the lock is held, the call returns with every target still waiting.
        ASSERT_EQ(Service()->CopyAlarmCfg(targets, 1, "", cfg), 0);
        DrainEvents();
        ASSERT_EQ(Tree()->rowCount(), 1);
        EXPECT_EQ(Job(0)->ChildCount(), 3);
        EXPECT_EQ(Statuses(0), (std::vector<QString>{"Waiting", "Waiting", "Waiting"}));
        EXPECT_TRUE(HasPop(3, QStringLiteral("Started to configure alarms."), 4));
        EXPECT_TRUE(View()->isExpanded(Tree()->index(0, 0)));
        CDeviceBean recorder;
        ASSERT_EQ(Service()->DevGetElement(m_nRecorder, recorder), 0);
        const CTaskItemBean& first = Job(0)->Child(0)->record;
        // A target's title is the device's model followed by its address.
        EXPECT_EQ(first.m_strTitle, QString::fromStdString(recorder.m_strModel + "127.0.30.1"));
        EXPECT_EQ(first.m_ullObjectId, static_cast<unsigned long long>(m_nRecorder));
        EXPECT_EQ(UpgradeDelegate::TitleText(*Job(0)), QStringLiteral("Alarm Configuration(3 Items)"));
        EXPECT_TRUE(UpgradeDelegate::Summarize(*Job(0)).running);
    }
    // The lock is released at the end of the block, and the copy then runs to its result message.
    ASSERT_TRUE(WaitUntil([] { return HasPop(3, QStringLiteral("Result: 2 succeeded, 1 failed"), 7); }));
    DrainEvents();
    const std::vector<QString> statuses = Statuses(0);
    EXPECT_EQ(statuses[0], QStringLiteral("Succeeded."));
    EXPECT_NE(statuses[1], QStringLiteral("Succeeded."));
    EXPECT_FALSE(statuses[1].isEmpty());
    EXPECT_EQ(statuses[2], QStringLiteral("Succeeded."));
    EXPECT_EQ(Job(0)->Child(1)->record.m_nStatus, CTaskItemBean::kFailed);
    // Once every target has a result, the failed one included, the mean progress is 100.
    EXPECT_EQ(UpgradeDelegate::Summarize(*Job(0)).average, 100);
    EXPECT_EQ(UpgradeDelegate::CountsText(*Job(0)), QStringLiteral("2 succeeded, 1 failed."));
    EXPECT_TRUE(View()->isExpanded(Tree()->index(0, 0)));
}

TEST_F(BatchTreeTest, ResultsGoToTheNewestJobAndExpansionStays)
{
    // Newest first: the second id 3 job ends in row 0, id 4 in row 1 and the first id 3 job in row
    // 2.
    StartAlarmCopy(3, {10, 11, 12});
    StartAlarmCopy(4, {20});
    // Only this job is collapsed, so later updates can be checked to leave expansion as it was.
    View()->collapse(Tree()->index(1, 0));  // the older job
    ASSERT_FALSE(Job(1)->IsExpanded());
    StartAlarmCopy(3, {30, 31});  // the id came back
    ASSERT_EQ(Tree()->rowCount(), 3);
    EXPECT_EQ(Job(0)->record.m_nTaskId, 3);
    const std::vector<bool> open{true, true, false};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(View()->isExpanded(Tree()->index(row, 0)), open[row]) << row;
        EXPECT_EQ(Job(row)->IsExpanded(), open[row]) << row;
    }

    DeviceResult(3, 31, 0);
    DeviceResult(3, 10, 0);  // not in the newest job with id 3: nothing changes
    EXPECT_EQ(Statuses(0), (std::vector<QString>{"Waiting", "Succeeded."}));
    EXPECT_EQ(Statuses(2), (std::vector<QString>{"Waiting", "Waiting", "Waiting"}));
    // Result 8 shows the error text of code 8 in place of a status word.
    DeviceResult(3, 30, 8);
    EXPECT_EQ(Statuses(0), (std::vector<QString>{TxtErrCode::GetInstance()->GetText(8), "Succeeded."}));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(View()->isExpanded(Tree()->index(row, 0)), open[row]) << row;
    }
    EXPECT_EQ(UpgradeDelegate::CountsText(*Job(0)), QStringLiteral("1 succeeded, 1 failed."));
    // Once every target has a result, the job shows no action icon.
    EXPECT_TRUE(UpgradeDelegate::ActionIcon(*Job(0), false).isEmpty());

    // While one target waits the job shows the bar with the mean progress.
    const UpgradeDelegate::Summary waiting = UpgradeDelegate::Summarize(*Job(2));
    EXPECT_TRUE(waiting.running);
    EXPECT_EQ(waiting.average, 0);
    EXPECT_EQ(UpgradeDelegate::ActionIcon(*Job(2), false), QStringLiteral(":/images/task_stop.png"));
}

TEST_F(BatchTreeTest, CopiesWithoutTargetsStayHiddenAndCountsAreTold)
{
    std::list<unsigned long long> none;
    // A kind 2 start with an empty target list makes a job that stays hidden; the later copy lands
    // above it in row 0.
    m_pWindow->Update(TaskEvent(0, &none, 2));
    StartAlarmCopy(1, {5});
    ASSERT_EQ(Tree()->rowCount(), 2);
    EXPECT_FALSE(View()->isRowHidden(0, QModelIndex()));
    EXPECT_TRUE(View()->isRowHidden(1, QModelIndex()));
    EXPECT_TRUE(HasPop(3, QStringLiteral("Started to configure recording schedules."), 2));
    DeviceResult(1, 5, 0);  // the view's reset keeps the empty job hidden
    EXPECT_TRUE(View()->isRowHidden(1, QModelIndex()));

    // The object id 3 and the value 1 come out as 3 succeeded and 1 failed, in a message with id
    // 6.
    m_pWindow->Update(CEventBean(TaskWindow::kTaskEvent, 3, 1, 6, -1));
    DrainEvents();
    EXPECT_TRUE(HasPop(3, QStringLiteral("Result: 3 succeeded, 1 failed"), 6));
}

TEST_F(BatchTreeTest, JobRowsArePaintedWithTheirSummary)
{
    // With one target at 100 and one still waiting, the bar should be half filled.
    std::list<int> devices{5, 6};
    StartAlarmCopy(1, devices);
    DeviceResult(1, 5, 0);
    m_pWindow->SelectTabByType(4);
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    QImage image(View()->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    View()->viewport()->render(&image);
    const QRect job = View()->visualRect(Tree()->index(0, 0));
    // Job rows use the delegate's own row height.
    EXPECT_EQ(job.height(), UpgradeDelegate::kRowHeight);
    // The job's band, and the bar's filled half (the mean of 100 and 0) left of its empty half.
    EXPECT_EQ(image.pixelColor(job.left() + 200, job.top() + 2), QColor(219, 222, 226));
    // The bar is sampled 2 pixels below the row's middle, once near its left end and once near its
    // right end.
    const int barY = job.top() + job.height() / 2 + 2;
    const int barLeft = job.right() - UpgradeDelegate::kSummaryLeft;
    const QColor filled = image.pixelColor(barLeft + 30, barY);
    const QColor empty = image.pixelColor(job.right() - UpgradeDelegate::kActionSize - 30, barY);
    EXPECT_NE(filled, empty);
    const QRect target = View()->visualRect(Tree()->index(0, 0, Tree()->index(0, 0)));
    // Target rows under the job are painted white, not in the job's band colour.
    EXPECT_EQ(image.pixelColor(target.left() + 300, target.top() + 2), QColor(Qt::white));
}

TEST_F(BatchTreeTest, APressOnTheActionIconStopsNothing)
{
    ASSERT_NO_FATAL_FAILURE(AddDevices());
    StartDownload("Gate");
    const int id = Row("Gate").GetTaskId();
    // The job shares the download's task id, so a stop sent by id would reach the download.
    StartAlarmCopy(id, {m_nRecorder});  // a job that shares the download's id
    View()->resize(600, 200);
    const QRect job = View()->visualRect(Tree()->index(0, 0));
    // The press lands 10 pixels inside the right edge, on the job's action icon.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {},
                      QPoint(View()->viewport()->width() - 10, job.center().y()));
    DrainEvents();
    EXPECT_EQ(View()->currentIndex(), Tree()->index(0, 0));  // an ordinary press
    Poll(0);
    // After a poll the download is still running, so the press stopped nothing.
    EXPECT_EQ(Row("Gate").GetState(), 0);
}

TEST_F(BatchTreeTest, RemoveRowsChecksItsRange)
{
    StartAlarmCopy(1, {5, 6, 7});
    const QModelIndex job = Tree()->index(0, 0);
    struct Case {
        int row;
        int count;
        bool parentValid;
        bool result;
        int left;
    };
    // The range must lie within the job's children, with a positive count and a valid parent.
    // Starting at 2 with count 2 runs past 3 children, so only (1, 2) succeeds and leaves the
    // child with object id 5.
    const Case cases[] = {
        {2, 2, true, false, 3},  {-1, 1, true, false, 3}, {0, 0, true, false, 3},
        {0, 1, false, false, 3}, {1, 2, true, true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tree()->removeRows(c.row, c.count, c.parentValid ? job : QModelIndex()), c.result) << c.row;
        EXPECT_EQ(Job(0)->ChildCount(), c.left) << c.row;
    }
    EXPECT_EQ(Tree()->rowCount(), 1);
    EXPECT_EQ(Job(0)->Child(0)->record.m_ullObjectId, 5U);
    EXPECT_EQ(Tree()->FindIndex(Job(0)->Child(0)), job);  // the job row carries the id first
    // A null node has no index.
    EXPECT_FALSE(Tree()->FindIndex(nullptr).isValid());
}

TEST_F(TaskWindowTest, TheTimeColumnShowsBothTimesWholeUnderTheShippedStyle)
{
    // The shipped look is set first, and the window is rebuilt so it is created under that style.
    UseShippedLook();
    m_pWindow = std::make_unique<TaskWindow>();
    ASSERT_NO_FATAL_FAILURE(AddDevices());
    StartDownload("Gate");
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    RecDownloadTableView* table = m_pWindow->GetDownloadView();
    const QFontMetrics metrics = table->viewport()->fontMetrics();
    const DownloadInfo& row = Rows().at(0);
    // Both lines of the time column, built the way the row shows them.
    const QString lines[] = {
        QStringLiteral("Start Time:") +
            QString::fromStdString(CCommonUtil::GetLocalTimeString(row.request.m_nBeginTime)),
        QStringLiteral("End Time:") + QString::fromStdString(CCommonUtil::GetLocalTimeString(row.request.m_nEndTime))};
    for (const QString& line : lines) {
        EXPECT_GE(table->columnWidth(2), metrics.horizontalAdvance(line)) << line.toStdString();
    }
    // The columns still fit side by side: no sideways scrolling.
    int used = 0;
    // The columns' widths are summed and must fit in the viewport.
    for (int column = 0; column < DownloadInfoModel::kColumns; ++column) {
        used += table->columnWidth(column);
    }
    EXPECT_LE(used, table->viewport()->width());
    GrabShipped(m_pWindow.get(), QStringLiteral("task-window"));
}

}  // namespace
