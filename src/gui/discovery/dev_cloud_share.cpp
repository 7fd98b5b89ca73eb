#include "gui/discovery/dev_cloud_share.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/discovery/cloud_dev_status.h"
#include "gui/discovery/cloud_share_dev_model_ex.h"
#include "gui/discovery/cloud_tab_common.h"
#include "gui/discovery/dev_cloud_info.h"
#include "ui_dev_cloud_share.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>

DevCloudShare::DevCloudShare(QWidget* parent) : QWidget(parent), m_ui(new Ui::DevCloudShare)
{
    m_ui->setupUi(this);
    // The style sheet's names; the slots are bound by name already.
    m_ui->oRenameBtn->setObjectName(QStringLiteral("IconToolBtn"));
    m_ui->oCancelShareBtn->setObjectName(QStringLiteral("IconToolBtn"));
    for (QWidget* line : {m_ui->divisionLine, m_ui->divisionLine_2, m_ui->divisionLine_3}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }
    m_ui->ToolPanel->setObjectName(QStringLiteral("ToolPanelFrame"));
    m_ui->oTableView->setObjectName(QStringLiteral("PanelFrameless"));

    m_pModel = new CloudShareDevModelEx(m_ui->oTableView, &m_oRows, nullptr);
    m_pModel->setParent(this);
    m_ui->oTableView->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    delegate->setParent(m_ui->oTableView);
    m_ui->oTableView->setItemDelegate(delegate);

    m_pConfigAction = new QAction(tr("Configuration"), this);
    m_pRestartAction = new QAction(tr("Restart"), this);
    connect(m_pConfigAction, &QAction::triggered, this, &DevCloudShare::doRemoteConfig);
    connect(m_pRestartAction, &QAction::triggered, this, &DevCloudShare::doRestart);

    m_ui->oTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->oTableView, &QWidget::customContextMenuRequested, this, &DevCloudShare::show_ViewContextMenu);
    CloudTabCommon::SetColumnWidths(m_ui->oTableView,
                                    {{0, 25}, {1, 120}, {2, 120}, {4, 120}, {5, 190}, {6, 100}, {7, 160}});
    connect(m_ui->oTableView, &QAbstractItemView::entered, this, &DevCloudShare::mouseEnterView);
    connect(m_ui->oTableView->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &DevCloudShare::onTableViewHeaderClicked);
    connect(m_ui->oSearchWidget, &SearchEdit::input_changed, this, &DevCloudShare::onFilter);
    m_ui->ToolPanel->installEventFilter(this);
}

DevCloudShare::~DevCloudShare()
{
    m_ui->ToolPanel->removeEventFilter(this);
    for (QObject* child : {static_cast<QObject*>(m_ui->oSearchWidget), static_cast<QObject*>(m_ui->oTableView),
                           static_cast<QObject*>(m_ui->oTableView->horizontalHeader())}) {
        child->disconnect(this);
    }
    m_ui->oTableView->setModel(nullptr);
    delete m_ui;
}

void DevCloudShare::Fill(const std::list<CDeviceBean>& devices)
{
    m_oRows.clear();
    for (const CDeviceBean& device : devices) {
        m_oRows.append(CloudShareDevItem::FromDevice(device));
    }
    m_pModel->RefreshList();
    m_ui->lblNum->setText(tr("Shared Cloud Device(%1)").arg(m_oRows.size()));
}

void DevCloudShare::RefreshList()
{
    ++m_nReloads;
    m_pModel->Checked().Clear();
    std::list<CDeviceBean> own;
    std::list<CDeviceBean> shared;
    CServiceManager::GetInstance()->DevGetCloudDeviceList(own, shared);
    Fill(shared);
}

void DevCloudShare::SetDeviceList(const std::list<CDeviceBean>& devices, bool clearChecks)
{
    if (clearChecks) {
        m_pModel->Checked().Clear();
    }
    Fill(devices);
}

void DevCloudShare::SetListVisible(bool visible)
{
    m_ui->oTableView->setVisible(visible);
}

bool DevCloudShare::IsListVisible() const
{
    // Whether the page hides it, not whether the page itself is on screen.
    return !m_ui->oTableView->isHidden();
}

bool DevCloudShare::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ToolPanel && event->type() == QEvent::MouseButtonPress) {
        Q_EMIT click_title();
    }
    return false;
}

const CDeviceBean* DevCloudShare::SingleChecked()
{
    const QList<int>& checked = m_pModel->Checked().Ids();
    if (!CloudTabCommon::RequireOne(checked)) {
        return nullptr;
    }
    for (const CloudShareDevItem& row : m_oRows) {
        if (row.device.m_nDevId == checked.first()) {
            return &row.device;
        }
    }
    return nullptr;
}

void DevCloudShare::on_oRenameBtn_clicked()
{
    const CDeviceBean* checked = SingleChecked();
    if (checked == nullptr) {
        return;
    }
    DevCloudInfo dialog(this);
    dialog.SetDevice(checked);
    if (dialog.exec() == QDialog::Accepted) {
        RefreshList();
    }
}

void DevCloudShare::on_oCancelShareBtn_clicked()
{
    if (m_pModel->Checked().IsEmpty()) {
        CloudTabCommon::Post(CloudTabCommon::kKindRefusal, tr("Please select one or more devices."));
        return;
    }
    if (MyMessagBox::ShowMessage(1, tr("Do you want to cancel sharing the device?")) != 1) {
        return;
    }
    // A share the service keeps shows again in the reload; no message of its own.
    const QList<int> checked = m_pModel->Checked().Ids();
    CServiceManager* service = CServiceManager::GetInstance();
    for (const int id : checked) {
        service->NimbraUnShareDevice(id);
    }
    RefreshList();
    m_pModel->Checked().Clear();
}

void DevCloudShare::on_oTableView_doubleClicked(const QModelIndex& /*index*/)
{
    on_oRenameBtn_clicked();
}

void DevCloudShare::show_ViewContextMenu(const QPoint& /*pos*/)
{
    const int row = m_ui->oTableView->currentIndex().row();
    if (row < 0 || row >= m_oRows.size()) {
        return;
    }
    CloudTabCommon::ShowMenu(CloudDevStatus::IsOnline(m_oRows.at(row).device.m_nState), m_pConfigAction,
                             m_pRestartAction);
}

void DevCloudShare::doRemoteConfig()
{
    const CDeviceBean* checked = SingleChecked();
    if (checked != nullptr) {
        CloudTabCommon::RemoteConfig(checked->m_nDevId);
    }
}

void DevCloudShare::doRestart()
{
    CloudTabCommon::Restart(m_pModel->Checked().Ids());
}

void DevCloudShare::onTableViewHeaderClicked(int section)
{
    if (section == CloudShareDevModelEx::kCheckColumn) {
        m_pModel->ToggleCheckAll();
    }
}

void DevCloudShare::onFilter(const QString& text)
{
    m_pModel->Filter(text);
}

void DevCloudShare::mouseEnterView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}
