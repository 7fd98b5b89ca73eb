/*
 * Runs the decoder page. Service events reach Update on any thread and pass through the relay
 * channel. They come back as OnEventReport on the GUI thread, where state and list events call
 * RefreshList through update_signal. RefreshList swaps the fetched records into m_oDevices, which
 * the table model reads through the address it was given. Found decoders from the discovery panel
 * go to one DevAddDcThread, whose first refusal OnTaskComplete reports. The destructor stops
 * events and child signals before the model and form go.
 */
#include "gui/tvwall/dev_decoder.h"

#include "api/api_service.h"
#include "common/common_types.h"
#include "gui/common/dev_page_ops.h"
#include "gui/common/message_box.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/tree_item_bean.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/txt_rc.h"
#include "gui/discovery/dev_search_form.h"
#include "gui/tvwall/decoder_dev_model_ex.h"
#include "gui/tvwall/dev_add_dc_thread.h"
#include "gui/tvwall/dev_decoder_info.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "ui_dev_decoder.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>

#include <list>
#include <memory>

namespace {

constexpr int kEventDeviceState = 0;
constexpr int kEventDeviceList = 17;
constexpr int kNoGroup = -1;
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);
// Minimum widths in pixels of the first five columns; the constructor's loop takes its count from
// this array, so adding an entry sizes one more column.
constexpr int kColumnWidths[] = {25, 100, 100, 200, 200};

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

using DevPageOps::kKindHint;
using DevPageOps::kKindRefusal;
using DevPageOps::Post;

}  // namespace

DevDecoder::DevDecoder(QWidget* parent) : WaitTaskWidget(parent, true), m_ui(new Ui::DevDecoder)
{
    m_ui->setupUi(this);
    m_ui->oSearch->SetDevMode(DevSearchForm::kDecodeMode);
    m_ui->oTableView->setContextMenuPolicy(Qt::CustomContextMenu);

    // The names the style sheet addresses; the slots are bound by name already.
    m_ui->Divider->setObjectName(QStringLiteral("SearchDivider"));
    for (QWidget* button : {static_cast<QWidget*>(m_ui->btnAdd), static_cast<QWidget*>(m_ui->btnEdit),
                            static_cast<QWidget*>(m_ui->btnDel), static_cast<QWidget*>(m_ui->btnCfg)}) {
        button->setObjectName(QStringLiteral("IconToolBtn"));
    }
    for (QWidget* line :
         {m_ui->divisionLine, m_ui->divisionLine_2, m_ui->divisionLine_3, m_ui->divisionLine_4, m_ui->divisionLine_5}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }
    ShowSearchList(true);

    // The model gets the address of m_oDevices, so the list must stay a member for the page's life
    // and is replaced in place by RefreshList's swap.
    m_pModel = new DecoderDevModelEx(m_ui->oTableView, &m_oDevices, nullptr);
    m_ui->oTableView->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    delegate->setParent(m_ui->oTableView);
    m_ui->oTableView->setItemDelegate(delegate);

    // The relay exists before the page attaches, so an Update that arrives right after attaching
    // has a channel to post to.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &DevDecoder::OnEventReport);
    Service()->DevAttachEvent(this);

    QHeaderView* header = m_ui->oTableView->horizontalHeader();
    // Example: if column 3's title needs 230 pixels, it gets 230 rather than 200.
    for (int column = 0; column < static_cast<int>(sizeof(kColumnWidths) / sizeof(kColumnWidths[0])); ++column) {
        // No narrower than the header's title.
        m_ui->oTableView->setColumnWidth(column, qMax(kColumnWidths[column], header->sectionSizeHint(column)));
    }
    m_pConfigAction = new QAction(tr("Configuration"), this);

    connect(m_pConfigAction, &QAction::triggered, this, &DevDecoder::on_remoteCfg);
    connect(m_ui->oTableView, &QWidget::customContextMenuRequested, this, &DevDecoder::show_ViewContextMenu);
    connect(m_ui->oTableView, &QAbstractItemView::entered, this, &DevDecoder::mouseEnterRecView);
    connect(header, &QHeaderView::sectionPressed, this, &DevDecoder::onTableViewHeaderClicked);
    connect(m_ui->oSearchWidget, &SearchEdit::input_changed, this, &DevDecoder::onFilter);
    connect(this, &DevDecoder::update_signal, this, &DevDecoder::OnUpdate);
    connect(m_ui->oSearch, &DevSearchForm::click_title, this, &DevDecoder::on_pushButton_clicked);
    connect(m_ui->oSearch, &DevSearchForm::add_to_group, this, &DevDecoder::addToGroup_slot);

    RefreshList();
}

// Each step stops a source of calls into the page before the objects those calls use are deleted:
// the action, the model and last the form.
DevDecoder::~DevDecoder()
{
    // No Update may arrive once the page starts to go; what is on its way dies with the channel.
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
    // Children going away may still signal (the search box hands back its hint on losing focus).
    for (QObject* child : {static_cast<QObject*>(m_ui->oSearchWidget), static_cast<QObject*>(m_ui->oTableView),
                           static_cast<QObject*>(m_ui->oTableView->horizontalHeader()),
                           static_cast<QObject*>(m_ui->oSearch), static_cast<QObject*>(m_ui->pushButton)}) {
        child->disconnect(this);
    }
    delete m_pConfigAction;
    // The view lets go of the model first, so it never holds a deleted model.
    m_ui->oTableView->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

void DevDecoder::Update(const CEventBean& event)
{
    m_pRelay->Post(event);
}

void DevDecoder::OnEventReport(const RelayedEvent& event)
{
    if (event.GetType() == kEventDeviceState || event.GetType() == kEventDeviceList) {
        // Emitter and receiver are this object on the GUI thread, so OnUpdate runs at once.
        Q_EMIT update_signal();
    }
}

void DevDecoder::OnUpdate()
{
    RefreshList();
}

// Fetches the id list, then each record by id; an id whose record cannot be read is dropped
// without a message. Example: five ids with one failed lookup give four rows and "Managed
// Device(4)".
void DevDecoder::RefreshList()
{
    std::list<int> ids;
    const int result = Service()->DevGetDCDeviceList(ids);
    if (result != 0) {
        // The previous list and model stay as they are until a fetch succeeds.
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    QList<CDeviceBean> devices;
    for (const int id : ids) {
        CDeviceBean record;
        if (Service()->DevGetElement(id, record) == 0) {
            devices.append(record);
        }
    }
    m_oDevices.swap(devices);
    m_pModel->RefreshList();
    m_ui->lblNum->setText(tr("Managed Device(%1)").arg(m_oDevices.size()));
}

void DevDecoder::ShowSearchList(bool show)
{
    m_ui->oSearch->SetOnlineListVisible(show);
    // Down arrow images while the online list is shown, up arrow images while it is hidden.
    const QString sheet = show ? QStringLiteral(
                                     "QPushButton{background-image: url(:/png/divider_down.png);border:0px;} "
                                     "QPushButton:hover{background-image: url(:/png/divider_down_hot.png);border:0px;}")
                               : QStringLiteral(
                                     "QPushButton{background-image: url(:/png/divider_up.png);border:0px;} "
                                     "QPushButton:hover{background-image: url(:/png/divider_up_hot.png);border:0px;}");
    m_ui->pushButton->setStyleSheet(sheet);
}

void DevDecoder::on_pushButton_clicked()
{
    ShowSearchList(!m_ui->oSearch->IsOnlineListVisible());
}

bool DevDecoder::MayManage() const
{
    return DevPageOps::RequireRight(kRightDecoders, kAnyResource);
}

// The pointer points into m_oDevices and is valid only until the next RefreshList swaps the list;
// an id not in the list gives null without a message.
const CDeviceBean* DevDecoder::SingleCheckedDevice() const
{
    const QList<int> shown = m_pModel->CheckedShown();
    if (shown.size() != 1) {
        Post(kKindRefusal, tr("Please select a device."));
        return nullptr;
    }
    for (const CDeviceBean& device : m_oDevices) {
        if (device.m_nDevId == shown.first()) {
            return &device;
        }
    }
    return nullptr;
}

void DevDecoder::on_btnAdd_clicked()
{
    // The loaded list's count is checked before the right, so at 32 devices the limit hint shows
    // even to a user without the right.
    if (m_oDevices.size() >= kMaxDecoders) {
        Post(kKindHint, tr("The number of decoding devices reached the upper limit."));
        return;
    }
    if (!MayManage()) {
        return;
    }
    DevDecoderInfo dialog(this);
    dialog.SetDevice(nullptr);
    dialog.exec();
}

void DevDecoder::on_btnEdit_clicked()
{
    const CDeviceBean* checked = SingleCheckedDevice();
    if (checked == nullptr || !m_ui->btnAdd->isEnabled() || !MayManage()) {
        return;
    }
    // Copied because exec runs an event loop in which a relayed event can reload the list and
    // leave checked dangling.
    const CDeviceBean device = *checked;
    DevDecoderInfo dialog(this);
    dialog.SetDevice(&device);
    dialog.exec();
}

void DevDecoder::on_oTableView_doubleClicked(const QModelIndex& /*index*/)
{
    on_btnEdit_clicked();
}

void DevDecoder::on_btnDel_clicked()
{
    // This first read only guards the question; the ids are read again after the message box's
    // event loop, which can change the checks.
    if (m_pModel->CheckedShown().isEmpty()) {
        Post(kKindRefusal, tr("Please select one or more devices."));
        return;
    }
    if (!MayManage()) {
        return;
    }
    if (MyMessagBox::ShowMessage(1, tr("Deleting the device may affect existing services. Continue?")) != 1) {
        return;
    }
    const QList<int> ids = m_pModel->CheckedShown();
    if (!DevPageOps::DeleteDevices(ids)) {
        return;
    }
    // Only the checks of deleted ids are cleared here; the rows themselves go when the list is
    // reloaded.
    m_pModel->Checked().UncheckAll(ids);
    m_ui->oTableView->viewport()->update();
}

void DevDecoder::on_btnCfg_clicked()
{
    const CDeviceBean* checked = SingleCheckedDevice();
    if (checked == nullptr) {
        return;
    }
    DevPageOps::OpenWebConfig(checked->m_nDevId);
}

void DevDecoder::on_remoteCfg()
{
    on_btnCfg_clicked();
}

void DevDecoder::show_ViewContextMenu(const QPoint& /*pos*/)
{
    // The view's current row, not the clicked point, picks the device; with no current row (-1) no
    // menu shows.
    const int row = m_ui->oTableView->currentIndex().row();
    if (row < 0 || row >= m_oDevices.size()) {
        return;
    }
    const std::unique_ptr<QMenu> menu(new QMenu());
    if (CTreeItemBean::IsOnlineState(m_oDevices.at(row).m_nState)) {
        menu->addAction(m_pConfigAction);
    }
    menu->exec(QCursor::pos());
}

// The count comes from the service, not m_oDevices, so it does not wait for the next reload.
// Example: 30 decoders exist and 5 are found; 2 places are free and 5 > 2, so the hint says 2 more
// can be added and nothing is added.
void DevDecoder::addToGroup_slot(VY_INT /*groupId*/, QList<CDeviceBean>& devices)
{
    std::list<int> ids;
    Service()->DevGetDCDeviceList(ids);
    const int existing = static_cast<int>(ids.size());
    if (existing >= kMaxDecoders) {
        Post(kKindHint, tr("The number of decoding devices reached the upper limit."));
        return;
    }
    const int freePlaces = kMaxDecoders - existing;
    if (devices.size() > freePlaces) {
        Post(kKindHint, tr("Up to %1 devices are allowed and %2 more can be added. Please set the IP segment again.")
                            .arg(kMaxDecoders)
                            .arg(freePlaces));
        return;
    }
    if (!MayManage()) {
        return;
    }
    StartTask(new DevAddDcThread(devices, freePlaces));
}

// The result argument is not read; for an add task the thread's first refusal is reported once.
void DevDecoder::OnTaskComplete(int /*result*/, TaskThread* thread)
{
    if (auto* add = qobject_cast<DevAddDcThread*>(thread)) {
        add->ReportFirstFailure();
    }
}

// Queries the right directly, so unlike MayManage it posts no refusal when the right is missing.
void DevDecoder::ResetForUser()
{
    const bool allowed = Service()->SessionQueryUserPermission(kRightDecoders, kAnyResource) == 1;
    for (QWidget* button : {static_cast<QWidget*>(m_ui->btnAdd), static_cast<QWidget*>(m_ui->btnCfg),
                            static_cast<QWidget*>(m_ui->btnDel), static_cast<QWidget*>(m_ui->btnEdit)}) {
        TxtRc::SetWidgetRight(button, allowed);
    }
}

void DevDecoder::mouseEnterRecView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}

void DevDecoder::onTableViewHeaderClicked(int section)
{
    if (section == 0) {
        m_pModel->ToggleCheckAll();
    }
}

void DevDecoder::onFilter(const QString& text)
{
    m_pModel->Filter(text);
}
