/*
 * Shows devices as a checkable tree grouped by kind, built by DevicePanelBuild from the service
 * and the panel's settings, and rebuilt when the service reports device events. Events handed to
 * Update are posted to the relay channel and come back through OnRelayedEvent as report_event,
 * which is folded into one queued rebuild per burst. Each rebuild keeps the operator's checks and
 * the search text, so the Init variants, search input and checks all end up applied to a fresh
 * tree. Device nodes carry their id as an unsigned 64-bit value.
 */
#include "gui/devices/device_panel.h"

#include "api/api_service.h"
#include "gui/common/relay_channel.h"
#include "gui/common/search_edit.h"
#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"
#include "gui/common/tree_view_ex.h"
#include "records/api_data_event.h"
#include "ui_device_panel.h"

#include <QMetaObject>

namespace {

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

bool IsDeviceValue(const QVariant& value)
{
    // BuildTree gives device nodes an unsigned long long value, and this type test is what marks a
    // node as a device.
    return value.userType() == QMetaType::ULongLong;
}

}  // namespace

DevicePanel::DevicePanel(QWidget* parent) : QWidget(parent), m_ui(new Ui::DevicePanel)
{
    m_ui->setupUi(this);
    connect(m_ui->treeView, &TreeViewEx::onClickButton, this, &DevicePanel::on_pushTreeItemButton);
    connect(m_ui->oSearchEdit, &SearchEdit::input_changed, this, &DevicePanel::on_Filter);

    // A child of the panel made after the view: it goes after the view has let go of it.
    m_pModel = new TreeModel(m_ui->treeView, false, this);
    m_ui->treeView->setModel(m_pModel);
    // The first build uses the default settings; a later Init call rebuilds with the caller's.
    BuildTree();

    connect(this, &DevicePanel::report_event, this, &DevicePanel::onEventReport);
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &DevicePanel::OnRelayedEvent);
    // Attaching comes last, once the relay exists for Update to post to.
    Service()->DevAttachEvent(this);
}

DevicePanel::~DevicePanel()
{
    // No Update may arrive once the panel starts to go; what is on its way dies with the channel.
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
    // The form's widgets outlive this body: the search box losing focus as they go would call a
    // panel that is no more.
    disconnect(m_ui->oSearchEdit, nullptr, this, nullptr);
    disconnect(m_ui->treeView, nullptr, this, nullptr);
}

void DevicePanel::Init(bool checkable, const QList<int>& kinds)
{
    m_pModel->SetCheckable(checkable);
    m_oSettings.kinds = kinds;
    BuildTree();
}

void DevicePanel::InitPanel(bool checkable, QList<int> kinds)
{
    m_oSettings.onlineOnly = false;
    // A filter set by an earlier InitPanelWithFilter is left as it was.
    Init(checkable, kinds);
}

void DevicePanel::InitPanelWithFilter(bool checkable, QList<int> kinds, DeviceFilter filter)
{
    m_oSettings.filter = filter;
    m_oSettings.onlineOnly = false;
    Init(checkable, kinds);
}

void DevicePanel::InitPanelOnlineOnly(bool checkable, QList<int> kinds)
{
    m_oSettings.onlineOnly = true;
    Init(checkable, kinds);
}

void DevicePanel::GetCheckedIds(QList<unsigned long long>& ids) const
{
    m_pModel->GetCheckedIds(&ids, false);
}

void DevicePanel::SetCheckedIds(const QList<unsigned long long>& ids)
{
    m_pModel->SetCheckedIds(ids);
    // Emptying the checks resets the model; whatever the search hides stays hidden.
    if (!m_strFilter.isEmpty())
        m_pModel->FilterByText(m_strFilter);
    m_ui->treeView->expandAll();
}

void DevicePanel::GetAllCameras(std::list<unsigned long long>& ids) const
{
    QList<TreeNode*> nodes;
    m_pModel->GetAllNodes(nullptr, &nodes);
    for (const TreeNode* node : nodes) {
        const QVariant& value = node->GetBean().m_oValue;
        if (IsDeviceValue(value))
            ids.push_back(value.toULongLong());
    }
}

void DevicePanel::SelectFirstItem()
{
    if (m_oKindNodes.isEmpty())
        return;
    m_ui->treeView->setCurrentIndex(m_pModel->FindIndex(m_oKindNodes.first()));
}

void DevicePanel::SelectDevice(int deviceId)
{
    // The id goes through unsigned int just as in BuildTree, so the value matches the node's; for
    // example, -1 becomes 4294967295 on both sides.
    m_pModel->SelectByValue(QVariant(static_cast<unsigned long long>(static_cast<unsigned int>(deviceId))));
}

void DevicePanel::Update(const CEventBean& event)
{
    m_pRelay->Post(event);
}

TreeViewEx* DevicePanel::GetTreeView() const
{
    return m_ui->treeView;
}

SearchEdit* DevicePanel::GetSearchEdit() const
{
    return m_ui->oSearchEdit;
}

void DevicePanel::on_pushTreeItemButton(long id, QModelIndex& index)
{
    Q_UNUSED(id);
    Q_UNUSED(index);
    const TreeNode* node = m_ui->treeView->GetCurrentNode();
    if (node == nullptr)
        return;
    const QVariant& value = node->GetBean().m_oValue;
    // Kind nodes give -1; the slot's arguments are ignored in favour of the view's current node.
    Q_EMIT sel_device(IsDeviceValue(value) ? static_cast<VY_INT>(value.toLongLong()) : -1);
}

void DevicePanel::on_Filter(const QString& text)
{
    m_strFilter = text;
    m_pModel->FilterByText(text);
}

void DevicePanel::onEventReport()
{
    // A build already queued absorbs this event: three events relayed in one pass queue a single
    // OnBuildDue, and the second and third return here.
    if (m_bBuildDue)
        return;
    m_bBuildDue = true;
    // Behind every copy the relay has queued by now: a burst delivered in one pass builds once.
    QMetaObject::invokeMethod(this, &DevicePanel::OnBuildDue, Qt::QueuedConnection);
}

void DevicePanel::on_treeView_clicked(const QModelIndex& index)
{
    Q_UNUSED(index);
    Q_EMIT tree_clicked();
}

void DevicePanel::OnRelayedEvent(const RelayedEvent& event)
{
    Q_UNUSED(event);
    Q_EMIT report_event();
}

void DevicePanel::OnBuildDue()
{
    // The flag is cleared before the build, so an event arriving during or after it queues a new
    // one.
    m_bBuildDue = false;
    BuildTree();
}

void DevicePanel::BuildTree()
{
    // Nothing is built before the model exists.
    if (m_pModel == nullptr)
        return;
    // The operator's choice outlives the rebuild; devices that left drop out with their rows.
    QList<unsigned long long> checked;
    m_pModel->GetCheckedIds(&checked, false);

    m_pModel->Clear();
    m_oKindNodes.clear();
    // Two template nodes are filled in turn and handed to AddNode for each kind and each device.
    TreeNode kindTemplate(nullptr);
    kindTemplate.SetIcon(QString::fromLatin1(DevicePanelBuild::kKindIcon));
    TreeNode deviceTemplate(nullptr);
    const QList<DevicePanelBuild::Kind> tree = DevicePanelBuild::Build(m_oSettings, DevicePanelBuild::ServiceSource());
    for (const DevicePanelBuild::Kind& kind : tree) {
        CTreeItemBean& kindBean = kindTemplate.GetBean();
        kindBean.m_oValue = QVariant(kind.code);
        kindBean.m_strText = kind.label;
        TreeNode* kindNode = m_pModel->AddNode(&kindTemplate, nullptr);
        m_oKindNodes.append(kindNode);
        for (const DevicePanelBuild::Device& device : kind.devices) {
            CTreeItemBean& bean = deviceTemplate.GetBean();
            bean.m_oValue = QVariant(static_cast<unsigned long long>(static_cast<unsigned int>(device.id)));
            bean.m_strText = device.name;
            deviceTemplate.SetIcon(device.icon);
            m_pModel->AddNode(&deviceTemplate, kindNode);
        }
    }
    m_pModel->Refresh();

    // An empty list is skipped, since setting empty checks resets the model.
    if (!checked.isEmpty())
        m_pModel->SetCheckedIds(checked);
    // The search is applied after the checks, which would otherwise undo what it hides.
    if (!m_strFilter.isEmpty())
        m_pModel->FilterByText(m_strFilter);
    m_ui->treeView->expandAll();
    ++m_nBuilds;
    Q_EMIT tree_built();
}
