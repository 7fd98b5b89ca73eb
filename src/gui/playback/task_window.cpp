/*
 * Runs the task management dialog. Update filters service task events on any thread and posts
 * copies to the relay channel; onEventReport then dispatches them on the GUI thread. Download
 * events add or update rows of m_oDownloads, which the table model reads through its address,
 * newest first. Batch copy events add a job node with one child per target to the tree model and
 * later mark each child's result. Buttons stop downloads through the service, clear finished rows
 * or open a finished download's folder, and the destructor detaches from the service before
 * tearing down the models and their delegates.
 */
#include "gui/playback/task_window.h"

#include "ui_task_window.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/txt_err_code.h"
#include "gui/playback/download_info_model.h"
#include "gui/playback/rec_download_table_view.h"
#include "gui/playback/record_download_delegate.h"
#include "gui/playback/task_tree_model.h"
#include "gui/playback/task_tree_node.h"
#include "gui/playback/task_tree_view_ex.h"
#include "gui/playback/upgrade_delegate.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "util/api_util.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QUrl>

namespace {

// Kinds 0 to kLastDownloadKind are downloads and the rest up to kLastBatchKind are batch copies;
// Update drops events whose kind lies above kLastBatchKind.
constexpr unsigned int kLastDownloadKind = 1;
constexpr unsigned int kLastBatchKind = 7;
constexpr int kStopRefused = 4;  // shown; other stop results are not
// Starting widths by column; the loop below reads DownloadInfoModel::kColumns entries, so that
// count must not exceed these six.
constexpr int kColumnWidths[] = {28, 350, 200, 150, 50, 20};
constexpr int kFixedColumn = 4;
constexpr int kNameColumn = 1;
constexpr int kTimeColumn = 2;
constexpr int kButtonColumn = 5;
constexpr int kIconGap = 8;  // room right of the row's button icon

// Message kinds for PopMsg; each message also carries the relayed event kind as its id, or -1 when
// it belongs to no event.
enum PopKind { kPopError = 0, kPopInfo = 1, kPopTask = 3 };

void Pop(int kind, const QString& text, int id)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), id));
}

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

}  // namespace

TaskWindow::TaskWindow(QWidget* parent) : DialogEx(parent), m_ui(new Ui::TaskWindow)
{
    m_ui->setupUi(this);

    RecDownloadTableView* table = m_ui->tableView_RecDownload;
    // The model gets the address of m_oDownloads, so each change to the list below is followed by
    // a RefreshAll or RefreshRange call.
    m_pDownloadModel = new DownloadInfoModel(table, &m_oDownloads);
    table->setModel(m_pDownloadModel);
    for (QPushButton* button : {m_ui->pushButton_CleanFinishedTask, m_ui->pushButtonStopAll, m_ui->pushButtonClose}) {
        button->setObjectName(QStringLiteral("btnPublic"));
    }
    for (int column = 0; column < DownloadInfoModel::kColumns; ++column) {
        table->setColumnWidth(column, kColumnWidths[column]);
    }
    table->horizontalHeader()->setSectionResizeMode(kFixedColumn, QHeaderView::Fixed);
    // Both times show whole in the font in force; the names, which elide, take what the other columns leave.
    table->ensurePolished();
    const int timesWidth = RecordDownloadDelegate::TimesWidth(table->viewport()->fontMetrics());
    // Never narrower than the default: a measured 230 wins, a measured 180 gives 200.
    table->setColumnWidth(kTimeColumn, qMax(kColumnWidths[kTimeColumn], timesWidth));
    // With last-section stretch off, only the name column absorbs spare width.
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    // The button column fits the icon plus kIconGap, and is never under 20 pixels.
    table->setColumnWidth(kButtonColumn,
                          qMax(kColumnWidths[kButtonColumn], RecordDownloadDelegate::kIconSize + kIconGap));
    table->horizontalHeader()->hide();
    table->setAlternatingRowColors(false);
    // Clears the hover row when the pointer leaves the table.
    connect(table, &TableViewEx::mouse_over_reset, this, &TaskWindow::OnMouseLeaveView);
    connect(table, &RecDownloadTableView::push_on_btn, this, &TaskWindow::OnPushBtn);

    // Events come back on the GUI thread as owned copies; the channel exists before the attach.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &TaskWindow::onEventReport);
    // From here on, Update may be called on any thread.
    Service()->AttachServiceEvent(this);

    m_pTaskModel = new TaskTreeModel(m_ui->treeView_device, nullptr);
    m_ui->treeView_device->setModel(m_pTaskModel);
}

TaskWindow::~TaskWindow()
{
    // No Update may arrive once the window starts to go; what is on its way dies with the channel.
    Service()->DetachServiceEvent(this);
    m_pRelay->Close();
    // The delegates are fetched before the models go, since they are reached only through the
    // models.
    RecordDownloadDelegate* downloadDelegate = m_pDownloadModel->GetDelegate();
    UpgradeDelegate* taskDelegate = m_pTaskModel->GetDelegate();
    // The views let go of their models before the models are deleted, so neither keeps a dangling
    // pointer.
    m_ui->tableView_RecDownload->setModel(nullptr);
    m_ui->treeView_device->setModel(nullptr);
    delete m_pDownloadModel;
    delete m_pTaskModel;
    // The models never delete their delegates; the views hold them only weakly.
    delete downloadDelegate;
    delete taskDelegate;
    delete m_ui;
}

RecDownloadTableView* TaskWindow::GetDownloadView() const
{
    return m_ui->tableView_RecDownload;
}

TaskTreeViewEx* TaskWindow::GetTaskView() const
{
    return m_ui->treeView_device;
}

int TaskWindow::SelectTabByType(int kind)
{
    // Negative kinds wrap to large unsigned values and fall out with the other unknown ones.
    const unsigned int value = static_cast<unsigned int>(kind);
    // For example, kind 1 selects the download tab, kind 5 the batch tab, and kind 8 or -1
    // (4294967295 once cast) returns kErrBadKind with the tab unchanged.
    if (value <= kLastDownloadKind) {
        m_ui->devMaintainWidget->setCurrentIndex(kDownloadTab);
        return kOk;
    }
    if (value <= kLastBatchKind) {
        m_ui->devMaintainWidget->setCurrentIndex(kBatchTab);
        return kOk;
    }
    return kErrBadKind;
}

int TaskWindow::GetCurrentTab() const
{
    return m_ui->devMaintainWidget->currentIndex();
}

void TaskWindow::Update(const CEventBean& event)
{
    // Events of other types are ignored here.
    if (event.m_nType != kTaskEvent) {
        return;
    }
    // The second parameter carries the task kind; only 0 to 7 are relayed, the same range
    // SelectTabByType accepts.
    if (event.m_llParam2 < 0 || event.m_llParam2 > static_cast<long long>(kLastBatchKind)) {
        return;
    }
    // The payload lives only during this call: the relay copies it here.
    m_pRelay->Post(event);
}

void TaskWindow::onEventReport(const RelayedEvent& event)
{
    if (event.GetType() != kTaskEvent) {
        return;
    }
    // Kinds that Update let through but that have no case here fall to default and are dropped.
    switch (event.GetParam2()) {
        case RelayedEvent::kNewDownload:
            OnDownloadCreated(event);
            break;
        case RelayedEvent::kDownload:
            OnDownloadProgress(event);
            break;
        case RelayedEvent::kRecplanCopyStart:
            Pop(kPopTask, tr("Started to configure recording schedules."), RelayedEvent::kRecplanCopyStart);
            // With a null payload the message still shows but no job is added.
            if (const std::list<unsigned long long>* cameras = event.GetCameraIds()) {
                // The event's object id serves as the job's task id.
                AddJob(static_cast<int>(event.GetObjectId()), CTaskItemBean::kRecplanCopy, *cameras);
            }
            break;
        case RelayedEvent::kAlarmCopyStart:
            Pop(kPopTask, tr("Started to configure alarms."), RelayedEvent::kAlarmCopyStart);
            if (const std::list<int>* devices = event.GetDeviceIds()) {
                std::list<unsigned long long> targets;
                for (const int device : *devices) {
                    // Zero-extended, as the results carry them.
                    targets.push_back(static_cast<unsigned int>(device));
                }
                AddJob(static_cast<int>(event.GetObjectId()), CTaskItemBean::kAlarmCopy, targets);
            }
            break;
        case RelayedEvent::kRecplanCopyCamera:
            if (const CNewSubRecplanBean* report = event.GetSubRecplan()) {
                // A result of 0 marks the target as succeeded.
                ApplyResult(report->m_nTaskId, report->m_ullCameraId, report->m_nResult);
            }
            break;
        case RelayedEvent::kAlarmCopyDevice:
            if (const CNewCopySubAlarmCfgBean* report = event.GetCopySubAlarmCfg()) {
                ApplyResult(report->m_nTaskId, static_cast<unsigned int>(report->m_nDevId), report->m_nResult);
            }
            break;
        case RelayedEvent::kRecplanCopyEnd:
        case RelayedEvent::kAlarmCopyEnd:
            // For end events the object id carries the success count and the first parameter the
            // failure count, e.g. 5 and 2 give "Result: 5 succeeded, 2 failed"; the end kind
            // itself is the message id.
            Pop(kPopTask, tr("Result: %1 succeeded, %2 failed").arg(event.GetObjectId()).arg(event.GetParam1()),
                static_cast<int>(event.GetParam2()));
            break;
        default:
            break;
    }
}

void TaskWindow::OnDownloadCreated(const RelayedEvent& event)
{
    const CNewDownloadTaskBean* request = event.GetNewDownloadTask();
    if (request == nullptr) {
        return;
    }
    DownloadInfo row(*request);
    // The key grows by one per created row, starting at 1, so rows stay distinct even when task
    // ids repeat.
    row.rowKey = ++m_ullLastRowKey;
    CCameraBean camera;
    // If the lookup fails (nonzero), the name stays as DownloadInfo built it.
    if (Service()->GroupGetCamera(request->m_ullCameraId, camera) == 0) {
        row.cameraName = camera.m_strName;
    }
    // Prepending shifts every row down, hence the full refresh rather than a range.
    m_oDownloads.prepend(row);
    m_pDownloadModel->RefreshAll();
    Pop(kPopTask, tr("A recording download task is created(%1).").arg(QString::fromStdString(row.cameraName)),
        RelayedEvent::kNewDownload);
}

void TaskWindow::OnDownloadProgress(const RelayedEvent& event)
{
    const CDownloadTaskBean* report = event.GetDownloadTask();
    if (report == nullptr) {
        return;
    }
    // The report's unsigned id is cast to int so it compares with GetTaskId.
    const int taskId = static_cast<int>(report->m_oTaskInfo.m_uTaskId);
    // Newest first: a reused id reaches the newest row that carries it.
    for (int row = 0; row < m_oDownloads.size(); ++row) {
        DownloadInfo& download = m_oDownloads[row];
        if (download.GetTaskId() != taskId) {
            continue;
        }
        download.task = *report;
        // Repaints only columns 3 through 5 of the matched row.
        m_pDownloadModel->RefreshRange(m_pDownloadModel->index(row, 3), m_pDownloadModel->index(row, 5));
        const QString name = QString::fromStdString(download.cameraName);
        // Failure is tested first, so a report that counts as both failed and finished pops only
        // the failure.
        if (download.IsFailed()) {
            Pop(kPopTask, tr("Recording download(%1) failed.").arg(name), RelayedEvent::kDownload);
        } else if (download.IsFinished()) {
            Pop(kPopTask, tr("Recording download(%1) completed.").arg(name), RelayedEvent::kDownload);
        }
        // Only the first, newest, match is updated.
        return;
    }
}

void TaskWindow::AddJob(int taskId, int kind, const std::list<unsigned long long>& targets)
{
    QList<CTaskItemBean> items;
    for (const unsigned long long target : targets) {
        // Alarm copies target devices directly; recording copies target cameras, whose device id
        // is derived from the camera id.
        const int devId =
            kind == CTaskItemBean::kAlarmCopy ? static_cast<int>(target) : CCommonUtil::DevIdOfCameraId(target);
        CDeviceBean device;
        CTaskItemBean item;
        // If the lookup fails, the type and address stay unset, and so does the title built from
        // them.
        if (Service()->DevGetElement(devId, device) == 0) {
            item.m_strDeviceType = QString::fromStdString(device.m_strModel);
            item.m_strAddress = QString::fromStdString(device.m_strIp);
        }
        item.m_nKind = kind;
        item.m_nTaskId = taskId;
        item.m_nProgress = 0;
        // The title joins model and address with no separator.
        item.m_strTitle = item.m_strDeviceType + item.m_strAddress;
        item.m_strStatusText = tr("Waiting");
        item.m_nStatus = CTaskItemBean::kWaiting;
        // ApplyResult finds the row by this id.
        item.m_ullObjectId = target;
        items.append(item);
    }
    // AddTask returns the new job's node.
    TaskTreeNode* job = m_pTaskModel->AddTask(taskId, items, kind);

    // Nodes, not indexes: the reset moves every job down a row.
    QList<TaskTreeNode*> open;
    for (TaskTreeNode* node : m_pTaskModel->GetRoot()->Children()) {
        if (node->IsExpanded()) {
            open.append(node);
        }
    }
    // The refresh collapses the view, so the saved jobs are expanded again by node afterwards.
    m_pTaskModel->Refresh();
    // A new job always opens expanded.
    open.append(job);
    TaskTreeViewEx* view = m_ui->treeView_device;
    for (TaskTreeNode* node : open) {
        view->expand(m_pTaskModel->IndexOf(node));
    }
    view->viewport()->update();
}

void TaskWindow::ApplyResult(int taskId, unsigned long long itemId, int result)
{
    // Nonzero results show the error text for that code.
    const QString status = result == 0 ? tr("Succeeded.") : TxtErrCode::GetInstance()->GetText(result);
    TaskTreeNode* root = m_pTaskModel->GetRoot();
    // Ids are reused: the result belongs to the newest job (the first) with this id.
    for (TaskTreeNode* job : root->Children()) {
        if (job->record.m_nTaskId != taskId) {
            continue;
        }
        for (TaskTreeNode* item : job->Children()) {
            if (item->record.m_ullObjectId == itemId) {
                item->record.m_strStatusText = status;
                item->record.m_nStatus = result == 0 ? CTaskItemBean::kSucceeded : CTaskItemBean::kFailed;
                item->record.m_nProgress = 100;
                // Only the first target with this id is marked.
                break;
            }
        }
        // The search stops at the first job with this id, even if none of its targets matched.
        break;
    }

    TaskTreeViewEx* view = m_ui->treeView_device;
    // Expansion is read from the view by row before the reset, since the reset collapses every
    // row.
    QList<bool> expanded;
    for (int row = 0; row < root->ChildCount(); ++row) {
        expanded.append(view->isExpanded(m_pTaskModel->index(row, 0)));
    }
    view->reset();
    // A view reset also forgets the hidden rows.
    m_pTaskModel->HideEmptyTasks();
    for (int row = 0; row < root->ChildCount(); ++row) {
        // Both the node's flag and the view are set from the saved state, so later refreshes in
        // AddJob see the same state.
        root->Child(row)->SetExpanded(expanded.at(row));
        view->setExpanded(m_pTaskModel->index(row, 0), expanded.at(row));
    }
}

void TaskWindow::StopDownload(int taskId)
{
    // Downloads are stopped through the batch task stop.
    const int result = Service()->BatchTaskStop(taskId);
    // Only a refusal is shown; other results pass silently.
    if (result == kStopRefused) {
        Pop(kPopError, TxtErrCode::GetInstance()->GetText(result), -1);
    }
}

void TaskWindow::on_pushButtonStopAll_clicked()
{
    if (!m_pDownloadModel->HasChecked()) {
        Pop(kPopInfo, tr("Please select a record."), -1);
        return;
    }
    // A stop reports through the relay: the rows stay as they are during the walk.
    for (int row = m_oDownloads.size() - 1; row >= 0; --row) {
        const DownloadInfo& download = m_oDownloads.at(row);
        if (!download.IsFinished() && m_pDownloadModel->IsChecked(row)) {
            StopDownload(download.GetTaskId());
        }
    }
}

void TaskWindow::on_pushButton_CleanFinishedTask_clicked()
{
    bool removed = false;
    // Walking from the end means removeAt never shifts a row that has not been visited yet.
    for (int row = m_oDownloads.size() - 1; row >= 0; --row) {
        if (m_oDownloads.at(row).IsFinished()) {
            // The model forgets the row while the index still refers to it, before the list drops
            // it.
            m_pDownloadModel->ForgetRow(row);
            m_oDownloads.removeAt(row);
            removed = true;
        }
    }
    if (removed) {
        // One refresh after all removals, and none if nothing was finished.
        m_pDownloadModel->RefreshAll();
    }
}

void TaskWindow::OnPushBtn(int row)
{
    // Rows outside the list are ignored.
    if (row < 0 || row >= m_oDownloads.size()) {
        return;
    }
    const DownloadInfo& download = m_oDownloads.at(row);
    // An unfinished row's button stops it; a finished row's button opens its folder.
    if (!download.IsFinished()) {
        StopDownload(download.GetTaskId());
        return;
    }
    // A local-file URL: '#', '?', '%' and spaces stay part of the path.
    const QString folder = QString::fromLocal8Bit(download.request.m_strFolder.c_str());
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void TaskWindow::on_tableView_RecDownload_entered(const QModelIndex& index)
{
    m_pDownloadModel->SetHoverRow(index.row());
}

void TaskWindow::OnMouseLeaveView()
{
    // -1 clears the hover row.
    m_pDownloadModel->SetHoverRow(-1);
}

void TaskWindow::on_pushButtonClose_clicked()
{
    close();
}
