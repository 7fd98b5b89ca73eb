/*
 * Storage device list page. Rows are read from the device service, or from an injected reader,
 * into m_oRows; the model is given the address of that list, so each RefreshList replaces the list
 * and then tells the model. Device events reach Update on any thread and cross to the GUI thread
 * through the relay channel. When an event concerns a storage device, it emits update_sig, which
 * reloads the list. Each action checks in the same order: right 603, then the checked selection,
 * then any per-device right. Only then does it open the edit or configuration dialog and reload
 * afterwards.
 */
#include "gui/storage/dev_store.h"

#include "api/api_service.h"
#include "common/common_types.h"
#include "gui/common/dev_page_ops.h"
#include "gui/common/message_box.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/txt_rc.h"
#include "gui/storage/dev_store_config.h"
#include "gui/storage/dev_store_edit.h"
#include "gui/storage/store_dev_model_ex.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "ui_dev_store.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>

#include <iterator>
#include <list>
#include <memory>

namespace {

constexpr int kEventDeviceState = 0;
constexpr int kTypeStorage = 16;
constexpr int kRightStorage = 603;
constexpr int kRightDeviceConfig = 700;
// All bits set. It is used as the resource for rights not tied to one device; the configuration
// right passes the device id instead.
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);
// Initial widths of the six columns by index. The state column's entry is also its minimum width
// in RefreshList.
constexpr int kColumnWidths[] = {25, 200, 100, 150, 150, 100};
constexpr int kMaxStateWidth = 320;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

using DevPageOps::kKindHint;
using DevPageOps::kKindRefusal;
using DevPageOps::Post;

}  // namespace

DevStore::DevStore(QWidget* parent, RowReader reader)
    : QWidget(parent), m_ui(new Ui::DevStore), m_fnRead(std::move(reader))
{
    m_ui->setupUi(this);
    // The names the style sheet addresses; the slots are bound by name already.
    for (QWidget* button : {static_cast<QWidget*>(m_ui->oAddStoDev), static_cast<QWidget*>(m_ui->oModifyStoDev),
                            static_cast<QWidget*>(m_ui->oDelStoDev), static_cast<QWidget*>(m_ui->oDevStoConfigBtn)}) {
        button->setObjectName(QStringLiteral("IconToolBtn"));
    }
    for (QWidget* line :
         {m_ui->divisionLine_4, m_ui->divisionLine, m_ui->divisionLine_2, m_ui->divisionLine_3, m_ui->divisionLine_5}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }

    InitContextMenu();

    TableViewEx* table = m_ui->oStoreTableView;
    // The model reads m_oRows in place, so m_oRows must be replaced before m_pModel->RefreshList
    // is called.
    m_pModel = new StoreDevModelEx(table, &m_oRows, nullptr);
    m_pModel->sort(StoreDevModelEx::kAddressColumn, Qt::AscendingOrder);
    table->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    // Parented to the table so it is deleted with it.
    delegate->setParent(table);
    table->setItemDelegate(delegate);
    QHeaderView* header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column) {
        table->setColumnWidth(column, kColumnWidths[column]);
    }
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    table->verticalHeader()->setVisible(false);
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Mouse tracking makes entered fire while hovering without a pressed button, which drives the
    // hover row.
    table->setMouseTracking(true);

    connect(table, &QAbstractItemView::entered, this, &DevStore::mouseEnterStoreView);
    connect(header, &QHeaderView::sectionPressed, this, &DevStore::onStoreViewHeaderClicked);
    connect(m_ui->oSearchWidget, &SearchEdit::input_changed, this, &DevStore::onFilter);
    // OnEventReport emits update_sig on the GUI thread, so the reload runs there.
    connect(this, &DevStore::update_sig, this, &DevStore::OnUpdate);

    // Listening first: a state change while the first load runs arrives as an event afterwards.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &DevStore::OnEventReport);
    // From here on, Update may be called with device events.
    Service()->DevAttachEvent(this);

    RefreshList();
}

DevStore::~DevStore()
{
    // No Update may arrive once the page starts to go; what is on its way dies with the channel.
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
    for (QObject* child : {static_cast<QObject*>(m_ui->oSearchWidget), static_cast<QObject*>(m_ui->oStoreTableView),
                           static_cast<QObject*>(m_ui->oStoreTableView->horizontalHeader())}) {
        child->disconnect(this);
    }
    // The table lets go of the model before the model is deleted, so the view never holds a
    // deleted model.
    m_ui->oStoreTableView->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

void DevStore::InitContextMenu()
{
    m_pConfigAction = new QAction(tr("Configuration"), this);
    m_ui->oStoreTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->oStoreTableView, &QWidget::customContextMenuRequested, this, &DevStore::show_StoViewContextMenu);
    // The menu entry reuses the configuration button's slot and so runs all its checks.
    connect(m_pConfigAction, &QAction::triggered, this, &DevStore::on_remoteCfg);
}

void DevStore::Update(const CEventBean& event)
{
    // Only posts the event. The relay delivers it as report_event to OnEventReport on the GUI
    // thread, where the lookup and reload happen.
    m_pRelay->Post(event);
}

void DevStore::OnEventReport(const RelayedEvent& event)
{
    if (event.GetType() != kEventDeviceState) {
        return;
    }
    CDeviceBean device;
    // A reload happens only for a device the service still returns (result 0) and that is a
    // storage device. An event for a device removed meanwhile is dropped.
    if (Service()->DevGetElement(static_cast<int>(event.GetObjectId()), device) == 0 &&
        device.m_nDevType == kTypeStorage) {
        Q_EMIT update_sig();
    }
}

void DevStore::OnUpdate()
{
    RefreshList();
}

// Ids whose lookup fails are skipped, so there can be fewer rows than listed ids.
QList<StoreDevItem> DevStore::ReadRows()
{
    QList<StoreDevItem> rows;
    std::list<int> ids;
    Service()->DevGetStorageDeviceList(ids);
    for (const int id : ids) {
        CDeviceBean device;
        if (Service()->DevGetElement(id, device) != 0) {
            continue;
        }
        StoreDevItem row;
        row.id = device.m_nDevId;
        row.name = device.m_strName;
        // The real IP is shown when the record has one; otherwise the configured address is shown.
        row.address = device.m_strRealIp.empty() ? device.m_strIp : device.m_strRealIp;
        row.state = device.m_nState;
        if (StoreDevModelEx::IsOnline(row.state)) {
            // A failing call leaves the record's 0.
            CStoreCapBean capacity;
            Service()->DevGetStoreCapacity(id, capacity);
            row.freeSpace = capacity.m_nFreeSpace;
            int status = 0;
            // A failing status query shows the service as unavailable rather than stopped. Status
            // 1 means started; any other value means stopped.
            if (Service()->DevGetServiceStatus(id, &status) != 0) {
                row.serviceStatus = StoreDevItem::kUnavailable;
            } else {
                row.serviceStatus = status == 1 ? StoreDevItem::kStarted : StoreDevItem::kStopped;
            }
        } else {
            row.freeSpace = 0;
            row.serviceStatus = StoreDevItem::kUnavailable;
        }
        rows.append(row);
    }
    return rows;
}

void DevStore::RefreshList()
{
    // Counted for tests.
    ++m_nRefreshes;
    // An injected reader replaces the service reads entirely.
    m_oRows = m_fnRead ? m_fnRead() : ReadRows();
    m_pModel->RefreshList();
    // The state column widens for a longer off-line reason, up to a bound.
    TableViewEx* table = m_ui->oStoreTableView;
    const int stateColumn = StoreDevModelEx::kStateColumn;
    // The cast reaches the public sizeHintForColumn declared on QAbstractItemView; the call still
    // dispatches to the table's override. Example: if the column's entry is 150, a hint of 400
    // gives 320 and a hint of 90 gives 150.
    table->setColumnWidth(
        stateColumn, qBound(kColumnWidths[stateColumn],
                            static_cast<QAbstractItemView*>(table)->sizeHintForColumn(stateColumn), kMaxStateWidth));
    // The count is of all rows read, not only those the filter shows.
    m_ui->lblNum->setText(tr("Managed Device(%1)").arg(m_oRows.size()));
}

void DevStore::ApplyRights()
{
    // Only a query result of exactly 1 grants the right; any other value disables the four
    // buttons.
    const bool allowed = Service()->SessionQueryUserPermission(kRightStorage, kAnyResource) == 1;
    for (QWidget* button :
         {static_cast<QWidget*>(m_ui->oAddStoDev), static_cast<QWidget*>(m_ui->oDelStoDev),
          static_cast<QWidget*>(m_ui->oModifyStoDev), static_cast<QWidget*>(m_ui->oDevStoConfigBtn)}) {
        TxtRc::SetWidgetRight(button, allowed);
    }
}

bool DevStore::HasRight()
{
    return DevPageOps::RequireRight(kRightStorage, kAnyResource);
}

const StoreDevItem* DevStore::SingleChecked()
{
    const QList<int> shown = m_pModel->CheckedShown();
    if (shown.size() != 1) {
        Post(kKindRefusal, tr("Please select a device."));
        return nullptr;
    }
    // The pointer is into m_oRows and must not be used after the next RefreshList replaces the
    // list.
    for (const StoreDevItem& row : m_oRows) {
        if (row.id == shown.first()) {
            return &row;
        }
    }
    return nullptr;
}

void DevStore::on_oAddStoDev_clicked()
{
    if (!HasRight()) {
        return;
    }
    // The limit counts all rows read. With kMaxDevices rows listed, adding is refused before any
    // dialog opens.
    if (m_oRows.size() >= kMaxDevices) {
        Post(kKindHint, tr("The number of storage devices reached the upper limit."));
        return;
    }
    DevStoreEdit dialog(this);
    dialog.SetDevice(nullptr);
    if (dialog.exec() == QDialog::Accepted) {
        // The list is reloaded only after an accepted dialog.
        RefreshList();
    }
}

void DevStore::on_oModifyStoDev_clicked()
{
    if (!HasRight()) {
        return;
    }
    const StoreDevItem* checked = SingleChecked();
    if (checked == nullptr) {
        return;
    }
    CDeviceBean device;
    // The record is read fresh from the service, so the dialog edits the full record. A failing
    // read shows the text for its error code.
    const int result = Service()->DevGetElement(checked->id, device);
    if (result != 0) {
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    DevStoreEdit dialog(this);
    dialog.SetDevice(&device);
    if (dialog.exec() == QDialog::Accepted) {
        RefreshList();
    }
}

void DevStore::on_oDelStoDev_clicked()
{
    if (!HasRight()) {
        return;
    }
    if (m_pModel->CheckedShown().isEmpty()) {
        Post(kKindRefusal, tr("Please select one or more devices."));
        RefreshList();
        return;
    }
    // Only a reply of 1 from the message box goes on to delete.
    if (MyMessagBox::ShowMessage(1, tr("Deleting the device may affect existing services. Continue?")) != 1) {
        return;
    }
    const QList<int> ids = m_pModel->CheckedShown();
    if (!DevPageOps::DeleteDevices(ids)) {
        return;
    }
    // Only after a successful delete are the ids unchecked, so no checks stay for ids that are
    // gone. On failure, the checks are kept.
    m_pModel->Checked().UncheckAll(ids);
    RefreshList();
}

void DevStore::on_oDevStoConfigBtn_clicked()
{
    if (!HasRight()) {
        return;
    }
    const StoreDevItem* checked = SingleChecked();
    if (checked == nullptr) {
        return;
    }
    // Offline devices are refused before the per-device right is asked.
    if (!StoreDevModelEx::IsOnline(checked->state)) {
        Post(kKindRefusal, tr("The device is offline."));
        return;
    }
    // The id is copied because the modal dialog processes events; a device event can reload
    // m_oRows while it runs and leave checked dangling.
    const int id = checked->id;
    if (!DevPageOps::RequireRight(kRightDeviceConfig, static_cast<VY_ULONGLONG>(id))) {
        return;
    }
    {
        // The dialog is destroyed before the reload. The reload runs whatever the dialog returns,
        // since its pages apply their settings themselves.
        DevStoreConfig dialog(this);
        dialog.SetDevice(id);
        dialog.exec();
    }
    RefreshList();
}

void DevStore::on_remoteCfg()
{
    on_oDevStoConfigBtn_clicked();
}

void DevStore::show_StoViewContextMenu(const QPoint& /*pos*/)
{
    // The add button's enabled state, set by ApplyRights, stands for right 603 here; without it no
    // menu opens.
    if (!m_ui->oAddStoDev->isEnabled()) {
        return;
    }
    // The current index is used, not the requested position.
    const int row = m_ui->oStoreTableView->currentIndex().row();
    if (row < 0 || row >= m_oRows.size()) {
        return;
    }
    // The menu is deleted when exec returns. The action belongs to the page and survives it.
    const std::unique_ptr<QMenu> menu(new QMenu());
    // Only an online row gets the configuration entry.
    if (StoreDevModelEx::IsOnline(m_oRows.at(row).state)) {
        menu->addAction(m_pConfigAction);
    }
    menu->exec(QCursor::pos());
}

void DevStore::on_oStoreTableView_doubleClicked(const QModelIndex& /*index*/)
{
    // Double click edits only when the add button is enabled, that is, with right 603.
    if (m_ui->oAddStoDev->isEnabled()) {
        on_oModifyStoDev_clicked();
    }
}

void DevStore::mouseEnterStoreView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}

void DevStore::onStoreViewHeaderClicked(int section)
{
    // Pressing the header of column 0 toggles the checks of all rows.
    if (section == 0) {
        m_pModel->ToggleCheckAll();
    }
}

void DevStore::onFilter(const QString& text)
{
    m_pModel->Filter(text);
}
