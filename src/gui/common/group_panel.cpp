/*
 * Shows the groups and their cameras as a tree, and turns clicks, menus and double-clicks into
 * signals for the host window. RefreshTree rebuilds the model from the service's group list and
 * restores the checks, current row, expansion and scroll position. Service events arrive through
 * Update and cross to the GUI thread by the RelayChannel; for the three event types that change
 * the tree, they start a single-shot timer whose timeout rebuilds once. Menus are built per row
 * from GroupPanelLogic entries over actions made once in CreateActions, and time sync runs on a
 * worker object moved to its own thread.
 */
#include "gui/common/group_panel.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/group_info.h"
#include "gui/common/group_panel_logic.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/search_edit.h"
#include "gui/common/sync_time_thread.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "ui_group_panel.h"
#include "util/api_util.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QMenu>
#include <QScrollBar>
#include <QThread>
#include <QToolTip>

#include <memory>

namespace {

// Event types that change what the tree shows: device states, the group list, group members.
constexpr int kEventDeviceState = 0;
constexpr int kEventGroupList = 19;
constexpr int kEventGroupMembers = 20;

// Rights numbers passed to SessionQueryUserPermission together with a device id; only a result of
// 1 enables an action.
constexpr int kRightConfigure = 700;
constexpr int kRightTimeSync = 701;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

// Rebuilds a template's buttons: each entry gives a button id and image, plus a hover icon at the
// same index, so the two lists stay parallel.
void SetButtons(TreeNode& node, const QList<GroupPanelLogic::Button>& buttons)
{
    node.m_oButtons.clear();
    node.m_oHoverIcons.clear();
    for (const GroupPanelLogic::Button& button : buttons) {
        node.m_oButtons.append(TreeButton{button.id, button.image});
        node.m_oHoverIcons.append(button.hover);
    }
}

bool IsCameraValue(const QVariant& value)
{
    // Camera rows store their id as unsigned long long, while CurrentGroup expects int for group
    // rows, so the stored type tells the row kinds apart.
    return value.userType() == QMetaType::ULongLong;
}

}  // namespace

GroupPanel::GroupPanel(QWidget* parent) : QWidget(parent), m_ui(new Ui::GroupPanel)
{
    m_ui->setupUi(this);
    // Offline cameras stay in the panel: a pane could not play them.
    m_ui->treeView->SetOfflineDragEnabled(false);
    connect(m_ui->treeView, &TreeViewEx::onClickButton, this, &GroupPanel::on_pushTreeItemButton);
    connect(m_ui->oSearchEdit, &SearchEdit::input_changed, this, &GroupPanel::on_Filter);
    connect(m_ui->treeView, &TreeViewEx::mouse_double_click, this, &GroupPanel::OnTreeDoubleClicked);
    connect(m_ui->treeView, &TreeViewEx::mouse_over_button, this, &GroupPanel::OnMouseOverTreeButton);

    // The model must exist before RefreshTree, which returns 0 without doing anything when it is
    // null.
    m_pModel = new TreeModel(m_ui->treeView, false, this);
    m_ui->treeView->setModel(m_pModel);
    // True clears the search box and filter; at this point there are no checks or selection to
    // keep.
    RefreshTree(true);
    m_ui->treeView->expandAll();

    CreateActions();

    // The channel is made after the first fill but before attaching to the service, so no Update
    // can reach a null m_pRelay.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &GroupPanel::onEventReport);
    // Queued, so the host hears check_changed only after the model has finished the change that
    // emitted it.
    connect(m_pModel, &TreeModel::check_changed, this, &GroupPanel::check_changed, Qt::QueuedConnection);

    // Together with m_bRefreshPending, the single-shot timer turns a burst of events within
    // kRefreshDelayMs into one rebuild.
    m_oRefreshTimer.setSingleShot(true);
    m_oRefreshTimer.setInterval(kRefreshDelayMs);
    connect(&m_oRefreshTimer, &QTimer::timeout, this, &GroupPanel::OnRefreshAllDelay);

    m_pSyncThread = new QThread(this);
    // No parent, because a QObject with a parent cannot be moved to another thread; the destructor
    // deletes it by hand.
    m_pSyncWorker = new SyncTimeThread;
    m_pSyncWorker->moveToThread(m_pSyncThread);
    // Cross-thread connections: syncTimeSlot runs on m_pSyncThread, and sync_done comes back
    // queued to the GUI thread.
    connect(this, &GroupPanel::syncTime, m_pSyncWorker, &SyncTimeThread::syncTimeSlot);
    connect(m_pSyncWorker, &SyncTimeThread::sync_done, this, &GroupPanel::OnTimeSyncDone);
    m_pSyncThread->start(QThread::InheritPriority);

    // From here on the service may call Update on its own threads.
    Service()->GroupAttachEvent(this);
    Service()->DevAttachEvent(this);
}

GroupPanel::~GroupPanel()
{
    // No Update may arrive once the panel starts to go; what is on its way dies with the channel.
    Service()->GroupDetachEvent(this);
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
    m_oRefreshTimer.stop();
    // The form's widgets outlive this body: the search box losing focus as they go would call a
    // panel that is no more.
    disconnect(m_ui->oSearchEdit, nullptr, this, nullptr);
    disconnect(m_ui->treeView, nullptr, this, nullptr);
    disconnect(m_pModel, nullptr, this, nullptr);

    // A run going on ends before its next device; the worker goes here once its thread has ended,
    // so nothing of this panel is read on that thread any more.
    m_pSyncWorker->Stop();
    m_pSyncThread->quit();
    m_pSyncThread->wait();
    MarkTakenOver(m_pSyncWorker);
    delete m_pSyncWorker;
    delete m_ui;
}

// Mode and filter are stored before the rebuild, which reads both for the buttons, the overlays
// and which cameras appear.
int GroupPanel::InitPanel(bool checkable, int mode, NodeFilter filter)
{
    m_pModel->SetCheckable(checkable);
    m_nMode = mode;
    m_pNodeFilter = filter;
    return RefreshTree(true);
}

int GroupPanel::RefreshTree(bool resetFilter)
{
    if (m_pModel == nullptr) {
        return 0;
    }
    TreeViewEx* view = m_ui->treeView;
    // Snapshot of the checks, current row, expansion and scroll position, because Clear below
    // drops all of them.
    QList<QVariant> checked;
    m_pModel->GetCheckedValues(&checked);
    const QVariant current = m_pModel->GetCurrentValue();
    QList<QVariant> expanded;
    m_pModel->GetExpandedValues(&expanded);
    const int scroll = view->verticalScrollBar()->value();

    m_pModel->Clear();
    // m_oGroupNodes points into the model, so it is emptied along with it.
    m_oGroupNodes.clear();

    // Each row is written into a template that AddNode is given, so the buttons and icons set here
    // serve every row of that kind.
    TreeNode groupTemplate(nullptr);
    SetButtons(groupTemplate, GroupPanelLogic::GroupButtons(m_nMode));
    groupTemplate.SetIcon(QString::fromLatin1(GroupPanelLogic::kGroupIcon));
    TreeNode cameraTemplate(nullptr);
    SetButtons(cameraTemplate, GroupPanelLogic::CameraButtons(m_nMode));

    std::list<CGroupBean> groups;
    // A failed query leaves the model cleared and returns the service's code; the saved state is
    // not restored.
    const int result = Service()->GroupQueryElement(groups, 1);
    if (result != 0) {
        return result;
    }
    for (const CGroupBean& group : groups) {
        CTreeItemBean& groupBean = groupTemplate.GetBean();
        groupBean.m_oValue = QVariant(group.m_nGroupId);
        groupBean.m_nOwnerDevice = group.m_nDevId;
        groupBean.m_nKind = CTreeItemBean::kKindGroup;
        // Group id 0 is shown under the translated default name, whatever name the service stores.
        groupBean.m_strText =
            group.m_nGroupId == 0 ? GroupPanelLogic::DefaultGroupName() : QString::fromStdString(group.m_strName);
        TreeNode* groupNode = m_pModel->AddNode(&groupTemplate, nullptr);
        m_pModel->Refresh();
        m_oGroupNodes.append(groupNode);

        for (const CCameraBean& camera : group.m_oCameraList) {
            CDeviceBean device;
            // A camera whose device cannot be read is left out rather than shown without a state.
            if (Service()->DevGetElement(CCommonUtil::DevIdOfCameraId(camera.m_ullCameraId), device) != 0) {
                continue;
            }
            // The filter from InitPanel decides per group and device; false hides the camera in
            // that group only.
            if (m_pNodeFilter != nullptr && !m_pNodeFilter(group.m_nGroupId, &device)) {
                continue;
            }
            CTreeItemBean& bean = cameraTemplate.GetBean();
            bean.m_oValue = QVariant(static_cast<unsigned long long>(camera.m_ullCameraId));
            bean.m_strText = QString::fromStdString(device.m_strName);
            bean.m_nDeviceState = device.m_nState;
            bean.m_nKind = CTreeItemBean::kKindCamera;
            // Icon and overlays are reset for each camera, because the template still carries the
            // previous camera's.
            cameraTemplate.SetIcon(GroupPanelLogic::CameraIcon(device.m_nState));
            cameraTemplate.m_oOverlayIcons.clear();
            if (GroupPanelLogic::IsCloudType(device.m_nDevType)) {
                cameraTemplate.m_oOverlayIcons.append(QString::fromLatin1(GroupPanelLogic::kCloudMark));
            }
            if (m_nMode == GroupPanelLogic::kModeLive && IsCameraPlaying(camera.m_ullCameraId)) {
                cameraTemplate.m_oOverlayIcons.append(QString::fromLatin1(GroupPanelLogic::kPlayingMark));
            }
            m_pModel->AddNode(&cameraTemplate, groupNode);
        }
    }
    m_pModel->Refresh();

    // With true, the search box is cleared and checks, filter and selection are not restored. With
    // false, they are restored, and the text filter is applied again before the old current row is
    // selected.
    if (resetFilter) {
        m_ui->oSearchEdit->Reset();
        m_strFilter.clear();
    } else {
        m_pModel->SetCheckedValues(checked);
        if (!m_strFilter.isEmpty()) {
            m_pModel->FilterByText(m_strFilter);
        }
        m_pModel->SelectByValue(current);
    }
    // Expansion and scroll position are restored in both cases.
    for (const QVariant& value : expanded) {
        m_pModel->ExpandByValue(value);
    }
    view->verticalScrollBar()->setValue(scroll);
    return 0;
}

void GroupPanel::GetAllCameras(std::list<unsigned long long>& ids) const
{
    QList<TreeNode*> nodes;
    m_pModel->GetAllNodes(nullptr, &nodes);
    for (const TreeNode* node : nodes) {
        const QVariant& value = node->GetBean().m_oValue;
        // Only rows whose value is a camera id are appended; ids already in the caller's list
        // stay.
        if (IsCameraValue(value)) {
            ids.push_back(value.toULongLong());
        }
    }
}

void GroupPanel::GetCheckedCameras(QList<unsigned long long>& ids) const
{
    m_pModel->GetCheckedIds(&ids, true);
}

int GroupPanel::SetCheckedCameras(const QList<unsigned long long>& ids)
{
    // The ids are set on the model, and the rebuild without reset saves and restores them like
    // checks made by hand.
    m_pModel->SetCheckedIds(ids);
    return RefreshTree(false);
}

void GroupPanel::SetDragEnabled(bool enabled)
{
    m_ui->treeView->SetRowDragEnabled(enabled);
}

void GroupPanel::SelectFirstItem()
{
    if (m_oGroupNodes.isEmpty()) {
        return;
    }
    // Selects the first group row, not a camera.
    const QModelIndex first = m_pModel->FindIndex(m_oGroupNodes.first());
    m_ui->treeView->setCurrentIndex(first);
}

void GroupPanel::ResetPanel()
{
    m_ui->oSearchEdit->Reset();
    // Emptying the checks resets the model, so it comes before the expansion.
    m_pModel->SetCheckedIds({});
    m_ui->treeView->reset();
    m_ui->treeView->expandAll();
}

void GroupPanel::SelectCamera(unsigned long long id)
{
    m_pModel->SelectByValue(QVariant(id));
}

void GroupPanel::UpdatePlayingState(unsigned long long id)
{
    m_pModel->UpdatePlayingMark(QVariant(id));
}

bool GroupPanel::IsCameraPlaying(unsigned long long id)
{
    // Calls the global IsCameraPlaying; the :: prefix keeps this member from calling itself.
    return ::IsCameraPlaying(id);
}

TreeViewEx* GroupPanel::GetTreeView() const
{
    return m_ui->treeView;
}

SearchEdit* GroupPanel::GetSearchEdit() const
{
    return m_ui->oSearchEdit;
}

void GroupPanel::Update(const CEventBean& event)
{
    // Runs on the service's notifying thread; only the channel is touched here, and it copies the
    // event and queues it to the GUI thread.
    m_pRelay->Post(event);
}

void GroupPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A hidden panel ignores events, so showing it rebuilds to catch up while keeping the checks
    // and the filter.
    RefreshTree(false);
}

void GroupPanel::on_Filter(const QString& text)
{
    // Kept so that a rebuild without reset can apply the filter again.
    m_strFilter = text;
    m_pModel->FilterByText(text);
}

void GroupPanel::onEventReport(const RelayedEvent& event)
{
    const int type = event.GetType();
    // Events are dropped while the panel is hidden; showEvent rebuilds anyway.
    if (!isVisible() || (type != kEventDeviceState && type != kEventGroupList && type != kEventGroupMembers)) {
        return;
    }
    VYM_DEBUG("nvr/dvr camera login state(DevId:%lld state:%lld)", event.GetObjectId(), event.GetParam1());
    // Only the first event of a burst starts the timer. Later ones do not restart it, so a steady
    // stream of events cannot postpone the rebuild indefinitely.
    if (!m_bRefreshPending) {
        m_bRefreshPending = true;
        m_oRefreshTimer.start();
    }
}

void GroupPanel::OnRefreshAllDelay()
{
    // Cleared before rebuilding, so an event arriving afterwards starts a new delay.
    m_bRefreshPending = false;
    RefreshTree(false);
}

void GroupPanel::on_treeView_clicked(const QModelIndex& /*index*/)
{
    Q_EMIT tree_clicked();
}

// ------------------------------------------------------------------ menus and actions

QAction* GroupPanel::MakeAction(const QString& caption, void (GroupPanel::*slot)())
{
    // Parented to the panel, so each action lives as long as the panel and can be added to any
    // number of menus.
    QAction* action = new QAction(caption, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void GroupPanel::CreateActions()
{
    m_pGroupTimeSync = MakeAction(tr("Time Sync"), &GroupPanel::OnGroupTimeSync);
    m_pSeqDisplay = MakeAction(tr("Sequence Display"), &GroupPanel::OnGroupSeqDisplay);
    m_pSeqDisplayInWallPane =
        MakeAction(tr("Sequence Display in Single Window"), &GroupPanel::OnGroupSeqDisplayInWallPane);
    m_pSeqDisplayInMulWallPane =
        MakeAction(tr("Sequence Display in Multiple Window"), &GroupPanel::OnGroupSeqDisplayInMulWallPane);
    m_pSeqDisplayInWall = MakeAction(tr("Sequence Display on Video Wall"), &GroupPanel::OnGroupSeqDisplayInWall);
    m_pConfigure = MakeAction(tr("Configuration"), &GroupPanel::OnConfigure);
    m_pTimeSync = MakeAction(tr("Time Sync"), &GroupPanel::OnTimeSync);
    m_pMainStream = MakeAction(tr("Main Stream"), &GroupPanel::OnMain);
    m_pSubStream = MakeAction(tr("Sub Stream"), &GroupPanel::OnSub);
    m_pThirdStream = MakeAction(tr("Third Stream"), &GroupPanel::OnThird);
    m_pPlayback = MakeAction(tr("Playback"), &GroupPanel::OnPlayback);
    m_pModifyCamera = MakeAction(tr("Rename"), &GroupPanel::OnModifyCamera);
    // Two Rename actions with different slots: one for camera rows and one for group rows.
    m_pModifyGroup = MakeAction(tr("Rename"), &GroupPanel::OnModifyGroup);
}

bool GroupPanel::CurrentCamera(unsigned long long* id) const
{
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    // Group rows and rows of other value types give false and leave *id untouched.
    if (node == nullptr || !IsCameraValue(node->GetBean().m_oValue)) {
        return false;
    }
    *id = node->GetBean().m_oValue.toULongLong();
    return true;
}

bool GroupPanel::CurrentGroup(int* id) const
{
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    // Only int-valued rows count as groups; otherwise *id stays as the caller set it.
    if (node == nullptr || node->GetBean().m_oValue.userType() != QMetaType::Int) {
        return false;
    }
    *id = node->GetBean().m_oValue.toInt();
    return true;
}

void GroupPanel::PostResult(int result) const
{
    // TxtErrCode turns a service result code into the text shown in the pop-up.
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
}

void GroupPanel::on_pushTreeItemButton(long id, QModelIndex& index)
{
    // Menu buttons open a menu at the cursor for the current row; any other button id acts on the
    // current node.
    switch (id) {
        case GroupPanelLogic::kGroupMenuButton:
            ShowGroupMenu();
            return;
        case GroupPanelLogic::kCameraMenuButton:
            ShowCameraMenu();
            return;
        default:
            break;
    }
    TreeNode* node = m_ui->treeView->GetCurrentNode();
    if (node == nullptr) {
        return;
    }
    const QVariant value = node->GetBean().m_oValue;
    if (id == GroupPanelLogic::kDownloadButton) {
        // A camera row is checked exactly when it is among the checked rows; checking it through
        // setData also tells the host (check_changed).
        if (m_pModel->data(index, Qt::CheckStateRole).toInt() != Qt::Checked) {
            m_pModel->setData(index, QVariant(Qt::Checked), Qt::CheckStateRole);
        }
        Q_EMIT record_download(value.toULongLong());
        return;
    }
    // Any other button selects: camera rows send their id, and group rows send a value with all
    // bits set (-1 as unsigned).
    Q_EMIT sel_camera(IsCameraValue(value) ? value.toULongLong() : static_cast<VY_ULONGLONG>(-1));
}

void GroupPanel::ShowGroupMenu()
{
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    // With no current row groupId is -1, and GroupMenu decides which entries that allows.
    const QVariant value = node != nullptr ? node->GetBean().m_oValue : QVariant();
    const int groupId = value.userType() == QMetaType::Int ? value.toInt() : -1;
    // Menu on the stack: exec blocks until the user picks or dismisses, and the actions stay with
    // the panel.
    QMenu menu;
    for (const GroupPanelLogic::Entry entry : GroupPanelLogic::GroupMenu(m_nMode, groupId)) {
        switch (entry) {
            case GroupPanelLogic::kEntryGroupTimeSync:
                menu.addAction(m_pGroupTimeSync);
                break;
            case GroupPanelLogic::kEntrySequence:
                menu.addAction(m_pSeqDisplay);
                break;
            case GroupPanelLogic::kEntryRenameGroup:
                menu.addAction(m_pModifyGroup);
                break;
            case GroupPanelLogic::kEntrySequenceSingleWindow:
                menu.addAction(m_pSeqDisplayInWallPane);
                break;
            case GroupPanelLogic::kEntrySequenceMultipleWindow:
                menu.addAction(m_pSeqDisplayInMulWallPane);
                break;
            default:
                break;
        }
    }
    menu.exec(QCursor::pos());
}

void GroupPanel::ShowCameraMenu()
{
    TreeNode* node = m_ui->treeView->GetCurrentNode();
    if (node == nullptr) {
        return;
    }
    const CTreeItemBean& bean = node->GetBean();
    const unsigned long long cameraId = bean.m_oValue.toULongLong();
    const int deviceId = CCommonUtil::DevIdOfCameraId(cameraId);
    const std::unique_ptr<QMenu> menu = std::make_unique<QMenu>();
    // AddStreamEntries and OnRefreshState add to the menu through this pointer, which is valid
    // only while exec has not returned.
    m_pCameraMenu = menu.get();
    for (const GroupPanelLogic::Entry entry : GroupPanelLogic::CameraMenu(m_nMode, bean.m_nDeviceState)) {
        switch (entry) {
            case GroupPanelLogic::kEntryStreams:
                // Stream entries go wherever the entry list places them among the other actions.
                AddStreamEntries(node);
                break;
            case GroupPanelLogic::kEntrySeparator:
                menu->addSeparator();
                break;
            case GroupPanelLogic::kEntryCameraTimeSync:
                // Per-device rights: asked for the device the action hands to the service.
                m_pTimeSync->setEnabled(Service()->SessionQueryUserPermission(kRightTimeSync, deviceId) == 1);
                menu->addAction(m_pTimeSync);
                break;
            case GroupPanelLogic::kEntryConfiguration:
                m_pConfigure->setEnabled(Service()->SessionQueryUserPermission(kRightConfigure, deviceId) == 1);
                menu->addAction(m_pConfigure);
                break;
            case GroupPanelLogic::kEntryRenameCamera:
                menu->addAction(m_pModifyCamera);
                break;
            case GroupPanelLogic::kEntryPlayback:
                menu->addAction(m_pPlayback);
                break;
            default:
                break;
        }
    }
    // Blocks until the user picks or dismisses; m_pCameraMenu is then cleared before the
    // unique_ptr deletes the menu on return.
    menu->exec(QCursor::pos());
    m_pCameraMenu = nullptr;
}

void GroupPanel::AddStreamEntries(TreeNode* node)
{
    // Captions are cached on the node: the first menu asks the service, and later menus reuse the
    // cache.
    const QStringList& captions = node->GetBean().m_oCaptions;
    if (captions.isEmpty()) {
        // OnRefreshState fills the cache and adds the entries itself.
        OnRefreshState();
        return;
    }
    QAction* const streams[] = {m_pMainStream, m_pSubStream, m_pThirdStream};
    for (int i = 0; i < captions.size() && i < GroupPanelLogic::kMaxStreams; ++i) {
        streams[i]->setText(captions[i]);
        m_pCameraMenu->addAction(streams[i]);
    }
}

void GroupPanel::OnRefreshState()
{
    TreeNode* node = m_ui->treeView->GetCurrentNode();
    // Does something only while a camera menu is being built, because it adds to that menu.
    if (m_pCameraMenu == nullptr || node == nullptr) {
        return;
    }
    const int deviceId = CCommonUtil::DevIdOfCameraId(node->GetBean().m_oValue.toULongLong());
    int count = -1;
    // The returned code is ignored; if the call leaves count at -1, the range check below gives
    // up.
    Service()->DevGetMaxStreamNum(deviceId, &count);
    QStringList& captions = node->GetBean().m_oCaptions;
    // Cleared first, so a device with an out-of-range count leaves no captions and is asked again
    // next time.
    captions.clear();
    // Counts outside 1 to kMaxStreams show no stream entries.
    if (count < 1 || count > GroupPanelLogic::kMaxStreams) {
        return;
    }
    QAction* const streams[] = {m_pMainStream, m_pSubStream, m_pThirdStream};
    // E.g. count 2: the first two actions get StreamText captions and are added, and the third
    // action is not.
    for (int i = 0; i < count; ++i) {
        // Each stream reads its own format: a failed read shows empty parentheses.
        int format = -1;
        if (Service()->DevGetStreamFormat(deviceId, i, &format) != 0) {
            format = -1;
        }
        streams[i]->setText(GroupPanelLogic::StreamText(i, format));
        captions.append(streams[i]->text());
        m_pCameraMenu->addAction(streams[i]);
    }
}

void GroupPanel::OnMouseOverTreeButton(VY_INT id)
{
    // Tooltips are shown only for the menu and download buttons; other buttons show none.
    if (id == GroupPanelLogic::kGroupMenuButton || id == GroupPanelLogic::kCameraMenuButton) {
        QToolTip::showText(QCursor::pos(), tr("Menu"));
    } else if (id == GroupPanelLogic::kDownloadButton) {
        QToolTip::showText(QCursor::pos(), tr("Download"));
    }
}

void GroupPanel::OnTreeDoubleClicked(const QModelIndex& /*index*/)
{
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    if (node == nullptr) {
        return;
    }
    const CTreeItemBean& bean = node->GetBean();
    // Camera rows: online ones play with kAnyStream, and offline ones do nothing.
    if (IsCameraValue(bean.m_oValue)) {
        if (GroupPanelLogic::IsOnline(bean.m_nDeviceState)) {
            Q_EMIT play_stream(bean.m_oValue.toULongLong(), GroupPanelLogic::kAnyStream);
        }
        return;
    }
    // Otherwise it is a group row: emits its id and the number of camera rows under it, which a
    // node filter may have reduced.
    Q_EMIT play_group(bean.m_oValue.toInt(), node->ChildCount());
}

void GroupPanel::OnGroupTimeSync()
{
    QList<int> ids;
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    // Walks the current group's camera rows; with no current row the loop does not run and an
    // empty list is emitted.
    for (int i = 0; node != nullptr && i < node->ChildCount(); ++i) {
        const unsigned long long cameraId = node->Child(i)->GetBean().m_oValue.toULongLong();
        CDeviceBean device;
        // Devices that cannot be read or are offline are skipped.
        if (Service()->DevGetElement(CCommonUtil::DevIdOfCameraId(cameraId), device) != 0 ||
            !GroupPanelLogic::IsOnline(device.m_nState)) {
            continue;
        }
        // A recorder channel is synchronised through its recorder, so the right is the recorder's.
        const int syncId = GroupPanelLogic::SyncDeviceId(device);
        // Each device is added at most once, and only where the user holds the time-sync right.
        if (!ids.contains(syncId) && Service()->SessionQueryUserPermission(kRightTimeSync, syncId) == 1) {
            ids.append(syncId);
        }
    }
    // The list goes to the worker's thread wrapped as HandedOver, and the result comes back in
    // OnTimeSyncDone.
    Q_EMIT syncTime(HandedOver<QList<int>>(ids));
}

void GroupPanel::OnTimeSync()
{
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    // Per-camera sync runs only for online devices, using the id of the camera's own device.
    if (node == nullptr || !GroupPanelLogic::IsOnline(node->GetBean().m_nDeviceState)) {
        return;
    }
    Q_EMIT syncTime(HandedOver<QList<int>>({CCommonUtil::DevIdOfCameraId(node->GetBean().m_oValue.toULongLong())}));
}

void GroupPanel::OnTimeSyncDone(VY_INT result)
{
    // Only failures pop up a message; the host hears every result.
    if (result != 0) {
        PostResult(result);
    }
    Q_EMIT time_sync_done(result);
}

void GroupPanel::OnGroupSeqDisplay()
{
    // The four sequence actions share this shape: nothing happens unless the current row is a
    // group.
    int id = 0;
    if (CurrentGroup(&id)) {
        Q_EMIT play_groupseq(id);
    }
}

void GroupPanel::OnGroupSeqDisplayInWallPane()
{
    int id = 0;
    if (CurrentGroup(&id)) {
        Q_EMIT play_groupseq_wall_pane(id);
    }
}

void GroupPanel::OnGroupSeqDisplayInMulWallPane()
{
    int id = 0;
    if (CurrentGroup(&id)) {
        Q_EMIT play_groupseq_Mul_wall_pane(id);
    }
}

void GroupPanel::OnGroupSeqDisplayInWall()
{
    int id = 0;
    if (CurrentGroup(&id)) {
        Q_EMIT play_groupseq_wall(id);
    }
}

void GroupPanel::OnMain()
{
    // The stream actions act on the current camera row; each action's stream is fixed, whatever
    // its caption says.
    unsigned long long id = 0;
    if (CurrentCamera(&id)) {
        Q_EMIT play_stream(id, GroupPanelLogic::kMainStream);
    }
}

void GroupPanel::OnSub()
{
    unsigned long long id = 0;
    if (CurrentCamera(&id)) {
        Q_EMIT play_stream(id, GroupPanelLogic::kSubStream);
    }
}

void GroupPanel::OnThird()
{
    unsigned long long id = 0;
    if (CurrentCamera(&id)) {
        Q_EMIT play_stream(id, GroupPanelLogic::kThirdStream);
    }
}

void GroupPanel::OnPlayback()
{
    unsigned long long id = 0;
    if (CurrentCamera(&id)) {
        Q_EMIT play_back(id);
    }
}

void GroupPanel::OnConfigure()
{
    unsigned long long id = 0;
    if (!CurrentCamera(&id)) {
        return;
    }
    // A failure is only logged, not shown to the user.
    const int result = Service()->DevGotoRemoteConfig(CCommonUtil::DevIdOfCameraId(id), 0);
    if (result != 0) {
        qDebug() << "DevGotoRemoteConfig failed:" << result;
    }
}

void GroupPanel::OnModifyCamera()
{
    unsigned long long id = 0;
    if (!CurrentCamera(&id)) {
        return;
    }
    // Modal dialog on the stack, owned by this call.
    GroupInfo dialog(this);
    dialog.setWindowTitle(tr("Camera Info"));
    CCameraBean camera;
    // If the camera cannot be read, no dialog is shown.
    if (Service()->GroupGetCamera(id, camera) != 0) {
        return;
    }
    dialog.SetName(QString::fromStdString(camera.m_strName));
    // Anything but 1 (Cancel or closing the window) leaves the name unchanged.
    if (dialog.exec() != 1) {
        return;
    }
    // The camera record read above is written back with only its name changed.
    camera.m_strName = dialog.GetName().toStdString();
    const int result = Service()->GroupSetCamera(id, camera);
    if (result != 0) {
        PostResult(result);
    }
}

void GroupPanel::OnModifyGroup()
{
    int id = 0;
    // Group 0, the default group, is never renamed here.
    if (!CurrentGroup(&id) || id == 0) {
        return;
    }
    CGroupBean group;
    if (Service()->GroupGetElement(id, group) != 0) {
        return;
    }
    GroupInfo dialog(this);
    dialog.SetName(QString::fromStdString(group.m_strName));
    if (dialog.exec() != 1) {
        return;
    }
    const QString name = dialog.GetName();
    // The default group's name is refused for any other group and reported with kNameExists.
    if (GroupPanelLogic::IsDefaultGroupName(name)) {
        PostResult(GroupPanelLogic::kNameExists);
        return;
    }
    group.m_strName = name.toStdString();
    // The group record read above is written back with only the name changed; service errors pop
    // up.
    const int result = Service()->GroupModifyElement(group);
    if (result != 0) {
        PostResult(result);
    }
}
