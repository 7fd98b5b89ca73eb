/*
 * Keeps the account's own devices in m_oDevices and their local names in m_oAliases. The
 * CloudDevModelEx made in the constructor holds pointers to both. RefreshList and SetDeviceList
 * replace the devices and then call Show, which rereads every alias, refreshes the model and
 * updates the count label. The CloudTab base does table setup, renaming, confirming and the
 * single-check lookup through DeviceAt and CheckedIds. Add, Delete and Share reload only after a
 * dialog accepted or a service call returned 0.
 */
#include "gui/discovery/dev_cloud_mine.h"

#include "api/api_service.h"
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

DevCloudMine::DevCloudMine(QWidget* parent) : CloudTab(parent), m_ui(new Ui::DevCloudMine)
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

    // The model reads both containers through these pointers rather than copies, so Show must
    // refresh it after they change.
    m_pModel = new CloudDevModelEx(m_ui->oTableView, &m_oDevices, &m_oAliases, nullptr);
    // Column and width pairs; column 4 is not in the list.
    SetUpTable(m_ui->ToolPanel, m_ui->oTableView, m_ui->oSearchWidget, m_pModel,
               {{0, 25}, {1, 150}, {2, 150}, {3, 150}, {5, 120}});
}

DevCloudMine::~DevCloudMine()
{
    delete m_ui;
}

void DevCloudMine::RefreshList()
{
    m_oDevices.clear();
    // Checks are cleared before the reload, so no id of a device that disappeared stays checked.
    m_pModel->Checked().Clear();
    std::list<CDeviceBean> own;
    std::list<CDeviceBean> shared;
    // The call fills both lists; only the own devices are kept here.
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

// Makes one NimbraGetAlias call per device, so each Show adds the device count to m_nAliasReads. A
// repeated id overwrites its earlier entry in the hash.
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
    // Aliases are read before the model refreshes, so its rows find the new names.
    ReadAliases();
    m_pModel->RefreshList();
    // With 3 devices, for example, the label reads "Nimbra Device(3)".
    m_ui->lblNum->setText(tr("Nimbra Device(%1)").arg(m_oDevices.size()));
}

const CDeviceBean& DevCloudMine::DeviceAt(int row) const
{
    // The row indexes m_oDevices directly, so the model's rows must follow the same order.
    return m_oDevices.at(row);
}

QList<int> DevCloudMine::CheckedIds() const
{
    return m_pModel->CheckedShown();
}

void DevCloudMine::ToggleAllChecks()
{
    m_pModel->ToggleCheckAll();
}

void DevCloudMine::on_oAddBtn_clicked()
{
    // CloudDevStatus judges the limit from the current count; at the limit the dialog never opens.
    if (!CloudDevStatus::MayAdd(m_oDevices.size())) {
        CloudTabCommon::Post(CloudTabCommon::kKindHint, tr("The number of cloud devices reached the upper limit."));
        return;
    }
    DevCloudInfo dialog(this);
    // Null puts the dialog in add mode.
    dialog.SetDevice(nullptr);
    if (dialog.exec() == QDialog::Accepted) {
        RefreshList();
    }
}

void DevCloudMine::on_oModifyBtn_clicked()
{
    RenameChecked();
}

void DevCloudMine::on_oDelBtn_clicked()
{
    if (!ConfirmForChecked(tr("Deleting the device may affect existing services. Continue?"))) {
        return;
    }
    // Taken before RefreshList, which clears all checks.
    const QList<int> checked = CheckedIds();
    std::list<int> ids(checked.begin(), checked.end());
    // A single call covers every checked id. A non-zero result leaves the list unreloaded and
    // shows that code's text.
    const int result = CServiceManager::GetInstance()->DevDelElements(ids);
    if (result != 0) {
        CloudTabCommon::Post(CloudTabCommon::kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    RefreshList();
    m_pModel->Checked().UncheckAll(checked);
}

void DevCloudMine::on_oShareBtn_clicked()
{
    // When the base finds no single checked device, nothing opens.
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
    // The records dialog reads its own list, and this tab does not reload after it closes.
    DevCloudShareList dialog(this);
    dialog.exec();
}

// The clicked index is ignored: a double-click renames whatever is checked, not necessarily the
// clicked row.
void DevCloudMine::on_oTableView_doubleClicked(const QModelIndex& /*index*/)
{
    on_oModifyBtn_clicked();
}
