#include "gui/discovery/dev_cloud_mine.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/discovery/cloud_dev_model_ex.h"
#include "gui/discovery/cloud_dev_status.h"
#include "gui/discovery/cloud_tab_common.h"
#include "gui/discovery/dev_cloud_info.h"
#include "gui/discovery/dev_cloud_share_info.h"
#include "gui/discovery/dev_cloud_share_list.h"
#include "records/api_data_device.h"
#include "ui_dev_cloud_mine.h"

#include <QAction>
#include <QHeaderView>

DevCloudMine::DevCloudMine(QWidget* parent) : QWidget(parent), m_ui(new Ui::DevCloudMine)
{
    m_ui->setupUi(this);
    // The style sheet's names; the slots are bound by name already.
    for (QWidget* button : {static_cast<QWidget*>(m_ui->oAddBtn), static_cast<QWidget*>(m_ui->oModifyBtn),
                            static_cast<QWidget*>(m_ui->oDelBtn), static_cast<QWidget*>(m_ui->oShareBtn),
                            static_cast<QWidget*>(m_ui->oRecordBtn)}) {
        button->setObjectName(QStringLiteral("IconToolBtn"));
    }
    for (QWidget* line : {m_ui->divisionLine, m_ui->divisionLine_2, m_ui->divisionLine_3, m_ui->divisionLine_4,
                          m_ui->divisionLine_5, m_ui->divisionLine_6}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }
    m_ui->ToolPanel->setObjectName(QStringLiteral("ToolPanelFrame"));
    m_ui->oTableView->setObjectName(QStringLiteral("PanelFrameless"));

    m_pModel = new CloudDevModelEx(m_ui->oTableView, &m_oDevices, &m_oAliases, nullptr);
    m_pModel->setParent(this);
    m_ui->oTableView->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    delegate->setParent(m_ui->oTableView);
    m_ui->oTableView->setItemDelegate(delegate);

    m_pConfigAction = new QAction(tr("Configuration"), this);
    m_pRestartAction = new QAction(tr("Restart"), this);
    connect(m_pConfigAction, &QAction::triggered, this, &DevCloudMine::doRemoteConfig);
    connect(m_pRestartAction, &QAction::triggered, this, &DevCloudMine::doRestart);

    m_ui->oTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->oTableView, &QWidget::customContextMenuRequested, this, &DevCloudMine::show_ViewContextMenu);
    CloudTabCommon::SetColumnWidths(m_ui->oTableView, {{0, 25}, {1, 150}, {2, 150}, {3, 150}, {5, 120}});
    connect(m_ui->oTableView, &QAbstractItemView::entered, this, &DevCloudMine::mouseEnterView);
    connect(m_ui->oTableView->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &DevCloudMine::onTableViewHeaderClicked);
    connect(m_ui->oSearchWidget, &SearchEdit::input_changed, this, &DevCloudMine::onFilter);
}

DevCloudMine::~DevCloudMine()
{
    // Children going away may still signal (the search box hands back its hint on losing focus).
    for (QObject* child : {static_cast<QObject*>(m_ui->oSearchWidget), static_cast<QObject*>(m_ui->oTableView),
                           static_cast<QObject*>(m_ui->oTableView->horizontalHeader())}) {
        child->disconnect(this);
    }
    m_ui->oTableView->setModel(nullptr);
    delete m_ui;
}

void DevCloudMine::RefreshList()
{
    m_oDevices.clear();
    m_pModel->Checked().Clear();
    std::list<CDeviceBean> own;
    std::list<CDeviceBean> shared;
    CServiceManager::GetInstance()->DevGetCloudDeviceList(own, shared);
    for (const CDeviceBean& device : own) {
        m_oDevices.append(device);
    }
    Show();
}

void DevCloudMine::SetDeviceList(const std::list<CDeviceBean>& devices, bool clearChecks)
{
    m_oDevices.clear();
    if (clearChecks) {
        m_pModel->Checked().Clear();
    }
    for (const CDeviceBean& device : devices) {
        m_oDevices.append(device);
    }
    Show();
}

void DevCloudMine::ReadAliases()
{
    m_oAliases.clear();
    CServiceManager* service = CServiceManager::GetInstance();
    for (const CDeviceBean& device : m_oDevices) {
        m_oAliases.insert(device.m_nDevId, QString::fromStdString(service->NimbraGetAlias(device.m_nDevId)));
        ++m_nAliasReads;
    }
}

void DevCloudMine::Show()
{
    ReadAliases();
    m_pModel->RefreshList();
    m_ui->lblNum->setText(tr("Nimbra Device(%1)").arg(m_oDevices.size()));
}

const CDeviceBean* DevCloudMine::SingleChecked()
{
    const QList<int>& checked = m_pModel->Checked().Ids();
    if (!CloudTabCommon::RequireOne(checked)) {
        return nullptr;
    }
    for (const CDeviceBean& device : m_oDevices) {
        if (device.m_nDevId == checked.first()) {
            return &device;
        }
    }
    return nullptr;
}

void DevCloudMine::on_oAddBtn_clicked()
{
    if (!CloudDevStatus::MayAdd(m_oDevices.size())) {
        CloudTabCommon::Post(CloudTabCommon::kKindHint, tr("The number of cloud devices reached the upper limit."));
        return;
    }
    DevCloudInfo dialog(this);
    dialog.SetDevice(nullptr);
    if (dialog.exec() == QDialog::Accepted) {
        RefreshList();
    }
}

void DevCloudMine::on_oModifyBtn_clicked()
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

void DevCloudMine::on_oDelBtn_clicked()
{
    if (m_pModel->Checked().IsEmpty()) {
        CloudTabCommon::Post(CloudTabCommon::kKindRefusal, tr("Please select one or more devices."));
        return;
    }
    if (MyMessagBox::ShowMessage(1, tr("Deleting the device may affect existing services. Continue?")) != 1) {
        return;
    }
    const QList<int>& checked = m_pModel->Checked().Ids();
    std::list<int> ids(checked.begin(), checked.end());
    const int result = CServiceManager::GetInstance()->DevDelElements(ids);
    if (result != 0) {
        CloudTabCommon::Post(CloudTabCommon::kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    RefreshList();
    m_pModel->Checked().Clear();
}

void DevCloudMine::on_oShareBtn_clicked()
{
    const CDeviceBean* checked = SingleChecked();
    if (checked == nullptr) {
        return;
    }
    DevCloudShareInfo dialog(this);
    dialog.SetDevice(checked);
    if (dialog.exec() == QDialog::Accepted) {
        RefreshList();
    }
}

void DevCloudMine::on_oRecordBtn_clicked()
{
    DevCloudShareList dialog(this);
    dialog.exec();
}

void DevCloudMine::on_oTableView_doubleClicked(const QModelIndex& /*index*/)
{
    on_oModifyBtn_clicked();
}

void DevCloudMine::show_ViewContextMenu(const QPoint& /*pos*/)
{
    const int row = m_ui->oTableView->currentIndex().row();
    if (row < 0 || row >= m_oDevices.size()) {
        return;
    }
    CloudTabCommon::ShowMenu(CloudDevStatus::IsOnline(m_oDevices.at(row).m_nState), m_pConfigAction, m_pRestartAction);
}

void DevCloudMine::doRemoteConfig()
{
    const CDeviceBean* checked = SingleChecked();
    if (checked != nullptr) {
        CloudTabCommon::RemoteConfig(checked->m_nDevId);
    }
}

void DevCloudMine::doRestart()
{
    CloudTabCommon::Restart(m_pModel->Checked().Ids());
}

void DevCloudMine::onTableViewHeaderClicked(int section)
{
    if (section == CloudDevModelEx::kCheckColumn) {
        m_pModel->ToggleCheckAll();
    }
}

void DevCloudMine::onFilter(const QString& text)
{
    m_pModel->Filter(text);
}

void DevCloudMine::mouseEnterView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}
