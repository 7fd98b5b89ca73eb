/*
 * Lists the stream media servers the service reports, with add, edit, delete and camera
 * assignment. RefreshList rebuilds m_oDevices from the service and tells the model, which reads
 * that list in place. Each action checks right 604 first, works through a dialog or the service,
 * then reloads. The add button's enabled state, set by ApplyRights, also gates the context menu
 * and the double click. The page owns the model and deletes it after detaching it from the table.
 */
#include "gui/storage/dev_media.h"

#include "api/api_service.h"
#include "common/common_types.h"
#include "gui/common/dev_page_ops.h"
#include "gui/common/message_box.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/storage/dev_media_config.h"
#include "gui/storage/dev_media_info.h"
#include "gui/storage/media_dev_model_ex.h"
#include "ui_dev_media.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QHeaderView>
#include <QMenu>

#include <iterator>
#include <list>
#include <memory>

namespace {

constexpr int kRightMedia = 604;
constexpr int kRightDeviceConfig = 700;
// Every bit set; passed as the resource in the page-wide right query.
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);
// Pixel widths of the first four columns, applied by position.
constexpr int kColumnWidths[] = {25, 120, 180, 300};

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

using DevPageOps::kKindHint;
using DevPageOps::kKindRefusal;
using DevPageOps::Post;

}  // namespace

DevMedia::DevMedia(QWidget* parent) : QWidget(parent), m_ui(new Ui::DevMedia)
{
    m_ui->setupUi(this);
    // The names the style sheet addresses; the slots are bound by name already.
    for (QWidget* button : {static_cast<QWidget*>(m_ui->oMediaAddBtn), static_cast<QWidget*>(m_ui->oMediaModifyBtn),
                            static_cast<QWidget*>(m_ui->oMediaDelBtn), static_cast<QWidget*>(m_ui->oMediaConfigBtn)}) {
        button->setObjectName(QStringLiteral("IconToolBtn"));
    }
    for (QWidget* line :
         {m_ui->divisionLine_5, m_ui->divisionLine, m_ui->divisionLine_2, m_ui->divisionLine_3, m_ui->divisionLine_4}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }

    TableViewEx* table = m_ui->oMediaTableView;
    // The model reads m_oDevices through a pointer, so the list must outlive it; it has no parent,
    // which is why the destructor deletes it.
    m_pModel = new MediaDevModelEx(table, &m_oDevices, nullptr);
    table->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    // Parented to the table, so it is destroyed with the table.
    delegate->setParent(table);
    table->setItemDelegate(delegate);
    for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column) {
        table->setColumnWidth(column, kColumnWidths[column]);
    }

    connect(table, &QAbstractItemView::entered, this, &DevMedia::mouseEnterMediaView);
    connect(table->horizontalHeader(), &QHeaderView::sectionPressed, this, &DevMedia::onMediaTableViewHeaderClicked);
    connect(m_ui->oSearchWidget, &SearchEdit::input_changed, this, &DevMedia::onFilter);

    InitContextMenu();
    RefreshList();
}

DevMedia::~DevMedia()
{
    // Signals from these children are disconnected first, so no slot runs on the page while it is
    // torn down.
    for (QObject* child : {static_cast<QObject*>(m_ui->oSearchWidget), static_cast<QObject*>(m_ui->oMediaTableView),
                           static_cast<QObject*>(m_ui->oMediaTableView->horizontalHeader())}) {
        child->disconnect(this);
    }
    // The page owns its model.
    m_ui->oMediaTableView->setModel(nullptr);
    // Detached from the table above, so the view no longer refers to the model when it is deleted.
    delete m_pModel;
    delete m_ui;
}

void DevMedia::InitContextMenu()
{
    m_pConfigAction = new QAction(tr("Configuration"), this);
    m_ui->oMediaTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->oMediaTableView, &QWidget::customContextMenuRequested, this, &DevMedia::show_StoViewContextMenu);
    connect(m_pConfigAction, &QAction::triggered, this, &DevMedia::on_remoteCfg);
}

void DevMedia::RefreshList()
{
    // The list is rebuilt from scratch each time. A server whose record cannot be read is left
    // out, so the shown count can be below the service's.
    m_oDevices.clear();
    std::list<int> ids;
    Service()->DevGetSMSDeviceList(ids);
    for (const int id : ids) {
        CDeviceBean device;
        if (Service()->DevGetElement(id, device) != 0) {
            qDebug() << "DevGetElement Failed";
            continue;
        }
        m_oDevices.append(device);
    }
    // The model is told only after the list is complete.
    m_pModel->RefreshList();
    m_ui->lblNum->setText(tr("Managed Device(%1)").arg(m_oDevices.size()));
}

void DevMedia::ApplyRights()
{
    // Only a result of exactly 1 counts as granted.
    const bool allowed = Service()->SessionQueryUserPermission(kRightMedia, kAnyResource) == 1;
    for (QWidget* button :
         {static_cast<QWidget*>(m_ui->oMediaAddBtn), static_cast<QWidget*>(m_ui->oMediaDelBtn),
          static_cast<QWidget*>(m_ui->oMediaConfigBtn), static_cast<QWidget*>(m_ui->oMediaModifyBtn)}) {
        button->setEnabled(allowed);
    }
}

bool DevMedia::HasRight()
{
    return DevPageOps::RequireRight(kRightMedia, kAnyResource);
}

CDeviceBean* DevMedia::SingleChecked()
{
    // CheckedShown gives device ids, and exactly one must be checked. That id is then looked up in
    // the list, giving null if it is no longer listed.
    const QList<int> shown = m_pModel->CheckedShown();
    if (shown.size() != 1) {
        Post(kKindRefusal, tr("Please select a device."));
        return nullptr;
    }
    for (CDeviceBean& device : m_oDevices) {
        if (device.m_nDevId == shown.first()) {
            return &device;
        }
    }
    return nullptr;
}

void DevMedia::on_oMediaAddBtn_clicked()
{
    if (!HasRight()) {
        return;
    }
    // With kMaxDevices (4) servers listed, adding is refused before the dialog opens.
    if (m_oDevices.size() >= kMaxDevices) {
        Post(kKindHint, tr("The number of stream media servers reached the upper limit."));
        return;
    }
    DevMediaInfo dialog(this);
    // A null device opens the dialog for a new server.
    dialog.SetDevice(nullptr);
    if (dialog.exec() == QDialog::Accepted) {
        RefreshList();
    }
}

void DevMedia::on_oMediaModifyBtn_clicked()
{
    if (!HasRight()) {
        return;
    }
    CDeviceBean* checked = SingleChecked();
    if (checked == nullptr) {
        return;
    }
    // The dialog edits a copy, so the listed record stays as it was if the dialog is cancelled.
    CDeviceBean record = *checked;
    DevMediaInfo dialog(this);
    dialog.SetDevice(&record);
    if (dialog.exec() == QDialog::Accepted) {
        RefreshList();
    }
}

void DevMedia::on_oMediaDelBtn_clicked()
{
    if (!HasRight()) {
        return;
    }
    if (m_pModel->CheckedShown().isEmpty()) {
        Post(kKindRefusal, tr("Please select one or more devices."));
        return;
    }
    // Any answer other than 1 from the message box stops the deletion.
    if (MyMessagBox::ShowMessage(1, tr("Deleting the device may affect existing services. Continue?")) != 1) {
        return;
    }
    const QList<int> ids = m_pModel->CheckedShown();
    if (!DevPageOps::DeleteDevices(ids)) {
        return;
    }
    RefreshList();
    // The deleted ids are unchecked after the reload, so they no longer count as checked.
    m_pModel->Checked().UncheckAll(ids);
}

void DevMedia::on_oMediaConfigBtn_clicked()
{
    if (!HasRight()) {
        return;
    }
    const CDeviceBean* checked = SingleChecked();
    if (checked == nullptr) {
        return;
    }
    const int id = checked->m_nDevId;
    // Configuring also needs right 700 on this server; the id is widened as unsigned into the
    // resource value.
    if (!DevPageOps::RequireRight(kRightDeviceConfig, static_cast<VY_ULONGLONG>(static_cast<unsigned>(id)))) {
        return;
    }
    DevMediaConfig dialog(id, this);
    dialog.exec();
}

void DevMedia::on_remoteCfg()
{
    on_oMediaConfigBtn_clicked();
}

void DevMedia::show_StoViewContextMenu(const QPoint& /*pos*/)
{
    // The add button's enabled state stands for right 604 here, as set by ApplyRights.
    if (!m_ui->oMediaAddBtn->isEnabled()) {
        return;
    }
    // The menu opens only over a listed current row; the pos argument is ignored, and the menu
    // appears at the cursor.
    const int row = m_ui->oMediaTableView->currentIndex().row();
    if (row < 0 || row >= m_oDevices.size()) {
        return;
    }
    // The menu is freed when it closes; the action it shows stays, owned by the page.
    const std::unique_ptr<QMenu> menu(new QMenu());
    menu->addAction(m_pConfigAction);
    menu->exec(QCursor::pos());
}

void DevMedia::on_oMediaTableView_doubleClicked(const QModelIndex& /*index*/)
{
    if (m_ui->oMediaAddBtn->isEnabled()) {
        on_oMediaModifyBtn_clicked();
    }
}

void DevMedia::mouseEnterMediaView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}

void DevMedia::onMediaTableViewHeaderClicked(int section)
{
    // Only section 0 is handled: pressing its header toggles every check.
    if (section == 0) {
        m_pModel->ToggleCheckAll();
    }
}

void DevMedia::onFilter(const QString& text)
{
    m_pModel->Filter(text);
}
