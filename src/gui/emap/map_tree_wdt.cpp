/*
 * Builds the camera tree from the service's groups and their cameras, and keeps it current. Device
 * and group events arrive on the notifying thread in Update and pass through the relay channel to
 * onEventReport on the GUI thread. Events that change the tree set a pending flag and queue a
 * single OnRebuildDue. RefreshTree records the current row, the expanded rows and the scroll
 * position, rebuilds from the service, then restores them. Row button releases and double clicks
 * on camera rows become signals carrying the row's stored value.
 */
#include "gui/emap/map_tree_wdt.h"

#include "api/api_service.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/search_edit.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "ui_map_tree_wdt.h"
#include "util/api_util.h"

#include <QCursor>
#include <QMetaObject>
#include <QScrollBar>
#include <QToolTip>

#include <list>

namespace {

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

const char* const kGroupIcon = ":/png/group.png";
const char* const kCameraOnlineIcon = ":/png/camera_online.png";
const char* const kCameraOfflineIcon = ":/png/camera_offline.png";
const char* const kLocateIcon = ":/png/location.png";
const char* const kLocateHoverIcon = ":/png/location_hover.png";

// Device state, group list and group members: what the tree shows.
bool RebuildsTree(int type)
{
    return type == 0 || type == 19 || type == 20;
}

}  // namespace

MapTreeWdt::MapTreeWdt(QWidget* parent) : QWidget(parent), m_ui(new Ui::MapTreeWdt)
{
    m_ui->setupUi(this);
    m_ui->mapTreeView->setObjectName(QStringLiteral("PanelFrame3"));
    // The press of a row button goes to on_dragTreeItem, which does nothing; only the release,
    // through on_pushTreeItem, acts.
    connect(m_ui->mapTreeView, &TreeViewEx::onClickButton, this, &MapTreeWdt::on_dragTreeItem);
    connect(m_ui->mapTreeView, &TreeViewEx::onClickButtonUp, this, &MapTreeWdt::on_pushTreeItem);
    connect(m_ui->mapTreeView, &TreeViewEx::mouse_double_click, this, &MapTreeWdt::on_pushTreeItemTwice);
    connect(m_ui->mapTreeView, &TreeViewEx::mouse_over_button, this, &MapTreeWdt::OnMouseOverTreeButton);

    // A child of the panel made after the view: it goes after the view has let go of it.
    m_pModel = new TreeModel(m_ui->mapTreeView, false, this);
    m_ui->mapTreeView->setModel(m_pModel);
    m_ui->mapTreeView->setDragDropMode(QAbstractItemView::DragDrop);
    // The first fill reads the service before this panel is attached to its events below; later
    // changes reach the tree only through the relay.
    RefreshTree();

    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &MapTreeWdt::onEventReport);
    Service()->GroupAttachEvent(this);
    Service()->DevAttachEvent(this);
    connect(m_ui->searchWdt, &SearchEdit::input_changed, this, &MapTreeWdt::on_Filter);
}

MapTreeWdt::~MapTreeWdt()
{
    // No Update may arrive once the panel starts to go; what is on its way dies with the channel.
    Service()->GroupDetachEvent(this);
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
    // The form's widgets outlive this body: the search box losing focus as they go would call a
    // panel that is no more.
    disconnect(m_ui->searchWdt, nullptr, this, nullptr);
    disconnect(m_ui->mapTreeView, nullptr, this, nullptr);
    delete m_ui;
}

void MapTreeWdt::SetPreviewMode(bool preview)
{
    m_bPreviewMode = preview;
}

QString MapTreeWdt::CameraIcon(int deviceState)
{
    return QString::fromLatin1(CTreeItemBean::IsOnlineState(deviceState) ? kCameraOnlineIcon : kCameraOfflineIcon);
}

void MapTreeWdt::Update(const CEventBean& event)
{
    m_pRelay->Post(event);
}

TreeViewEx* MapTreeWdt::GetTreeView() const
{
    return m_ui->mapTreeView;
}

SearchEdit* MapTreeWdt::GetSearchEdit() const
{
    return m_ui->searchWdt;
}

int MapTreeWdt::RefreshTree()
{
    // Counted even when the group read below fails.
    ++m_nRebuilds;
    TreeViewEx* view = m_ui->mapTreeView;
    // The selection, expanded rows and scroll offset are saved as values before Clear, so they can
    // be looked up again among the rebuilt nodes.
    const QVariant current = m_pModel->GetCurrentValue();
    QList<QVariant> expanded;
    m_pModel->GetExpandedValues(&expanded);
    const int scroll = view->verticalScrollBar()->value();

    m_pModel->Clear();

    std::list<CGroupBean> groups;
    // On failure the model, already cleared above, is refreshed empty, and nothing saved is
    // restored.
    const int result = Service()->GroupQueryElement(groups, 1);
    if (result != 0) {
        m_pModel->Refresh();
        return result;
    }

    // One template node per kind is refilled for each row and passed to AddNode. The camera
    // template keeps its locate button and hover icon for every camera row.
    TreeNode groupTemplate(nullptr);
    groupTemplate.SetIcon(QString::fromLatin1(kGroupIcon));
    TreeNode cameraTemplate(nullptr);
    cameraTemplate.m_oButtons.append(TreeButton{static_cast<int>(kLocateButton), QString::fromLatin1(kLocateIcon)});
    cameraTemplate.m_oHoverIcons.append(QString::fromLatin1(kLocateHoverIcon));

    for (const CGroupBean& group : groups) {
        CTreeItemBean& groupBean = groupTemplate.GetBean();
        groupBean.m_oValue = QVariant(group.m_nGroupId);
        groupBean.m_nKind = CTreeItemBean::kKindGroup;
        // Group id 0 shows a translated fixed name instead of the stored one.
        groupBean.m_strText = group.m_nGroupId == 0 ? tr("Default Group") : QString::fromStdString(group.m_strName);
        TreeNode* groupNode = m_pModel->AddNode(&groupTemplate, nullptr);

        for (const CCameraBean& camera : group.m_oCameraList) {
            CDeviceBean device;
            // A camera whose device cannot be read is left out; its group row is still added.
            if (Service()->DevGetElement(CCommonUtil::DevIdOfCameraId(camera.m_ullCameraId), device) != 0) {
                continue;
            }
            // The row value packs the group id into the high 32 bits and the device id into the
            // low 32, so one device in two groups gives two distinct rows: group 3 with device 7
            // gives 0x0000000300000007.
            const unsigned long long id =
                (static_cast<unsigned long long>(static_cast<unsigned int>(group.m_nGroupId)) << 32) |
                static_cast<unsigned int>(device.m_nDevId);
            CTreeItemBean& bean = cameraTemplate.GetBean();
            bean.m_oValue = QVariant(id);
            bean.m_strText = QString::fromStdString(camera.m_strName);
            bean.m_nDeviceState = device.m_nState;
            bean.m_nKind = CTreeItemBean::kKindCamera;
            // The icon follows the device's state at this read; only the next rebuild changes it.
            cameraTemplate.SetIcon(CameraIcon(device.m_nState));
            m_pModel->AddNode(&cameraTemplate, groupNode);
        }
    }
    m_pModel->Refresh();

    // The last typed filter is applied again to the rebuilt rows.
    if (!m_strFilter.isEmpty()) {
        m_pModel->FilterByText(m_strFilter);
    }
    // Selection and expansion are matched by row value, so a camera that moved to another group is
    // a new row there and is not reselected.
    m_pModel->SelectByValue(current);
    for (const QVariant& value : expanded) {
        m_pModel->ExpandByValue(value);
    }
    // Restored after the expansions, which decide how far the tree can scroll.
    view->verticalScrollBar()->setValue(scroll);
    return 0;
}

void MapTreeWdt::onEventReport(const RelayedEvent& event)
{
    // Other event types are ignored, and while a rebuild is already queued, further events add
    // nothing because that rebuild reads the latest service state.
    if (!RebuildsTree(event.GetType()) || m_bRebuildDue) {
        return;
    }
    m_bRebuildDue = true;
    // Behind every copy the relay has queued by now: the events of one pass give one rebuild.
    QMetaObject::invokeMethod(this, &MapTreeWdt::OnRebuildDue, Qt::QueuedConnection);
}

void MapTreeWdt::OnRebuildDue()
{
    // Cleared before the rebuild, so an event handled after this point queues another one.
    m_bRebuildDue = false;
    RefreshTree();
}

void MapTreeWdt::on_pushTreeItem(long n, QModelIndex& index)
{
    Q_UNUSED(index);
    const TreeNode* node = m_ui->mapTreeView->GetCurrentNode();
    // Only the locate button on a camera row emits a signal; the row is taken from the view's
    // current node, not from index.
    if (node == nullptr || n != kLocateButton || node->GetBean().m_nKind != CTreeItemBean::kKindCamera) {
        return;
    }
    // The emitted value is the packed group and device id built in RefreshTree.
    Q_EMIT leafClick(node->GetBean().m_oValue.toULongLong());
}

void MapTreeWdt::on_pushTreeItemTwice(QModelIndex index)
{
    Q_UNUSED(index);
    // Outside preview mode a double click does nothing here.
    if (!m_bPreviewMode) {
        return;
    }
    const TreeNode* node = m_ui->mapTreeView->GetCurrentNode();
    if (node == nullptr || node->GetBean().m_nKind != CTreeItemBean::kKindCamera) {
        return;
    }
    Q_EMIT leafDoubleClick(node->GetBean().m_oValue.toULongLong());
}

void MapTreeWdt::on_dragTreeItem(long n, QModelIndex& index)
{
    // The tree view starts drags itself.
    Q_UNUSED(n);
    Q_UNUSED(index);
}

void MapTreeWdt::on_Filter(const QString& str)
{
    // Kept so that each RefreshTree can filter the new rows the same way.
    m_strFilter = str;
    m_pModel->FilterByText(str);
}

void MapTreeWdt::OnMouseOverTreeButton(VY_INT id)
{
    if (id == kLocateButton) {
        QToolTip::showText(QCursor::pos(), tr("Locate"));
    }
}

void MapTreeWdt::showEvent(QShowEvent* event)
{
    // Each show rebuilds from the service before the base class handles the event.
    RefreshTree();
    QWidget::showEvent(event);
}
