/*
 * Keeps the devices shared with this account as CloudShareDevItem rows in m_oRows, which the
 * CloudShareDevModelEx made in the constructor reads through a pointer. RefreshList takes the
 * shared half of DevGetCloudDeviceList, and SetDeviceList takes a given list. Both end in Fill,
 * which rebuilds the rows, refreshes the model and sets the count label. A filter on the tool
 * panel turns a mouse press there into click_title. The CloudTab base renames and confirms through
 * DeviceAt and CheckedIds.
 */
#include "gui/discovery/dev_cloud_share.h"

#include "api/api_service.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/discovery/cloud_dev_status.h"
#include "gui/discovery/cloud_share_dev_model_ex.h"
#include "gui/discovery/cloud_tab_common.h"
#include "ui_dev_cloud_share.h"

#include <QEvent>

DevCloudShare::DevCloudShare(QWidget* parent) : CloudTab(parent), m_ui(new Ui::DevCloudShare)
{
    m_ui->setupUi(this);
    // The style sheet's names; the slots are bound by name already.
    m_ui->oRenameBtn->setObjectName(QStringLiteral("IconToolBtn"));
    m_ui->oCancelShareBtn->setObjectName(QStringLiteral("IconToolBtn"));
    for (QWidget* line : {m_ui->divisionLine, m_ui->divisionLine_2, m_ui->divisionLine_3}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }

    m_pModel = new CloudShareDevModelEx(m_ui->oTableView, &m_oRows, nullptr);
    SetUpTable(m_ui->ToolPanel, m_ui->oTableView, m_ui->oSearchWidget, m_pModel,
               {{0, 25}, {1, 120}, {2, 120}, {4, 120}, {5, 190}, {6, 100}, {7, 160}});
    // The destructor removes this filter before deleting m_ui.
    m_ui->ToolPanel->installEventFilter(this);
}

DevCloudShare::~DevCloudShare()
{
    m_ui->ToolPanel->removeEventFilter(this);
    delete m_ui;
}

void DevCloudShare::Fill(const std::list<CDeviceBean>& devices)
{
    // Rows are rebuilt from scratch; whether checks survive is the callers' choice.
    m_oRows.clear();
    for (const CDeviceBean& device : devices) {
        m_oRows.append(CloudShareDevItem::FromDevice(device));
    }
    m_pModel->RefreshList();
    m_ui->lblNum->setText(tr("Shared Cloud Device(%1)").arg(m_oRows.size()));
}

void DevCloudShare::RefreshList()
{
    // Counted before the service call, so every reload counts even when the list comes back empty.
    ++m_nReloads;
    m_pModel->Checked().Clear();
    std::list<CDeviceBean> own;
    std::list<CDeviceBean> shared;
    // Own devices are fetched too but dropped.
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
    // Only presses delivered to the panel object itself reach this filter.
    if (watched == m_ui->ToolPanel && event->type() == QEvent::MouseButtonPress) {
        Q_EMIT click_title();
    }
    // Returning false lets the panel still handle the press as usual.
    return false;
}

const CDeviceBean& DevCloudShare::DeviceAt(int row) const
{
    return m_oRows.at(row).device;
}

QList<int> DevCloudShare::CheckedIds() const
{
    return m_pModel->CheckedShown();
}

void DevCloudShare::ToggleAllChecks()
{
    m_pModel->ToggleCheckAll();
}

void DevCloudShare::on_oRenameBtn_clicked()
{
    RenameChecked();
}

void DevCloudShare::on_oCancelShareBtn_clicked()
{
    if (!ConfirmForChecked(tr("Do you want to cancel sharing the device?"))) {
        return;
    }
    // A share the service keeps shows again in the reload; no message of its own.
    const QList<int> checked = CheckedIds();
    CServiceManager* service = CServiceManager::GetInstance();
    // One call per checked id, with its result ignored, so a failing call does not stop the later
    // ones.
    for (const int id : checked) {
        service->NimbraUnShareDevice(id);
    }
    RefreshList();
    m_pModel->Checked().UncheckAll(checked);
}

void DevCloudShare::on_oTableView_doubleClicked(const QModelIndex& /*index*/)
{
    // As on the own-devices tab, the clicked row is ignored and the checked device is renamed.
    on_oRenameBtn_clicked();
}
