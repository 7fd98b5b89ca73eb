/*
 * Shows the managed encoding devices in a table and drives their add, modify, delete,
 * configuration and restart. Service events enter through Update, pass the relay channel to
 * OnEventReport and become signals. A state change patches one cached record; a list change
 * reloads everything. Each kind is coalesced by a single-shot timer and a pending flag. Bulk adds
 * and deletes run as covered coverAll tasks of the runner base, and their outcome is handled in
 * OnTaskComplete. Adds are checked against DevAddLimits with a fresh count of the service's
 * encoding devices.
 */
#include "gui/devices/dev_encode.h"

#include "api/api_service.h"
#include "gui/common/dev_page_ops.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/relay_channel.h"
#include "gui/common/relayed_event.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/txt_rc.h"
#include "gui/devices/dev_add_limits.h"
#include "gui/devices/dev_add_thread.h"
#include "gui/devices/dev_delete_thread.h"
#include "gui/devices/dev_encode_info.h"
#include "gui/devices/dev_encode_manage_edit_dlg.h"
#include "gui/devices/encode_dev_model_ex.h"
#include "gui/devices/status_window.h"
#include "gui/discovery/dev_search_form.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "ui_dev_encode.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <iterator>

#include <list>
#include <memory>

namespace {

// The event types OnEventReport acts on; all other types are dropped.
constexpr int kEventDeviceState = 0;
constexpr int kEventDeviceList = 17;
// The permission ResetForUser asks for, with the resource given as all bits set.
constexpr int kRightEncoders = 601;
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);
// The least width of each column, raised to the header's size hint in the constructor. The state
// column's entry is also its lower bound on each reload.
constexpr int kColumnWidths[] = {25, 200, 100, 150, 150, 100};
// The upper bound for the state column when it widens to fit its contents.
constexpr int kMaxStateWidth = 320;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

// Message kinds for Post: refusals of an action use 0, limit hints use 1.
constexpr int kKindRefusal = 0;
constexpr int kKindHint = 1;

}  // namespace

// true: this page's tasks cover every shown top-level runner, not just the page.
DevEncode::DevEncode(QWidget* parent) : WaitTaskWidget(parent, true), m_ui(new Ui::DevEncode)
{
    m_ui->setupUi(this);
    m_ui->oSearch->SetDevMode(DevSearchForm::kEncodeMode);

    // The names the style sheet addresses; the slots are bound by name already.
    m_ui->oEncTableView->setObjectName(QStringLiteral("PanelFrameless"));
    m_ui->Divider->setObjectName(QStringLiteral("SearchDivider"));
    for (QWidget* button : {static_cast<QWidget*>(m_ui->oAddEncDevBtn), static_cast<QWidget*>(m_ui->oModifyEncDevBtn),
                            static_cast<QWidget*>(m_ui->oDelBtn), static_cast<QWidget*>(m_ui->oEncConfigBtn),
                            static_cast<QWidget*>(m_ui->btnShowStatus)}) {
        button->setObjectName(QStringLiteral("IconToolBtn"));
    }
    for (QWidget* line : {m_ui->divisionLine, m_ui->divisionLine_1, m_ui->divisionLine_2, m_ui->divisionLine_3,
                          m_ui->divisionLine_4, m_ui->divisionLine_5}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }

    // Starts with the list of found devices shown, and gives the divider button the matching look.
    SetOnlineListVisible(true);
    CreateActions();

    // The model reads the page's device list through a pointer, so each change to m_oDevices is
    // followed by RefreshList or a viewport repaint.
    m_pModel = new EncodeDevModelEx(m_ui->oEncTableView, &m_oDevices, nullptr);
    m_ui->oEncTableView->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    delegate->setParent(m_ui->oEncTableView);
    m_ui->oEncTableView->setItemDelegate(delegate);
    // No narrower than the header's title.
    QHeaderView* header = m_ui->oEncTableView->horizontalHeader();
    for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column) {
        // Example: a base of 100 with a header hint of 120 gives 120.
        m_ui->oEncTableView->setColumnWidth(column, qMax(kColumnWidths[column], header->sectionSizeHint(column)));
    }
    m_ui->oEncTableView->setContextMenuPolicy(Qt::CustomContextMenu);

    m_pStatusWindow = new CStatusWindow(this);
    m_pStatusWindow->hide();

    // Parentless timers, deleted by the destructor before the model. Both fire once, kCoalesceMs
    // after the first event of a burst.
    m_pRefreshTimer = new QTimer();
    m_pRefreshTimer->setSingleShot(true);
    m_pRefreshTimer->setInterval(kCoalesceMs);
    m_pStatusTimer = new QTimer();
    m_pStatusTimer->setSingleShot(true);
    m_pStatusTimer->setInterval(kCoalesceMs);

    connect(m_ui->oEncTableView, &QAbstractItemView::entered, this, &DevEncode::mouseEnterEncView);
    connect(m_ui->oEncTableView->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &DevEncode::onEncTableViewHeaderClicked);
    connect(m_ui->oEncSearch, &SearchEdit::input_changed, this, &DevEncode::onFilter);
    // The relay hands the events over on the GUI thread already.
    connect(this, &DevEncode::dev_status_changed, this, &DevEncode::OnDevStatusChanged);
    connect(this, &DevEncode::refresh_all, this, &DevEncode::OnRefreshAll);
    connect(m_ui->oSearch, &DevSearchForm::add_to_group, this, &DevEncode::addToGroup_slot);
    connect(m_ui->oSearch, &DevSearchForm::click_title, this, &DevEncode::on_pushButton_clicked);
    connect(m_pConfigAction, &QAction::triggered, this, &DevEncode::doRemoteConfig);
    connect(m_pRestartAction, &QAction::triggered, this, &DevEncode::doRestart);
    connect(m_ui->oEncTableView, &QWidget::customContextMenuRequested, this, &DevEncode::show_EncViewContextMenu);
    connect(m_pRefreshTimer, &QTimer::timeout, this, &DevEncode::OnRefreshAllDelay);
    connect(m_pStatusTimer, &QTimer::timeout, this, &DevEncode::OnRefreshDevStatus);

    // Loads the list once, directly and not through the timer, before the page attaches for
    // events.
    OnRefreshAllDelay();

    // The channel exists before attaching, so the first Update already finds it.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &DevEncode::OnEventReport);
    Service()->DevAttachEvent(this);
}

DevEncode::~DevEncode()
{
    // No Update may arrive once the page starts to go; what is on its way dies with the channel.
    Service()->DevDetachEvent(this);
    m_pRelay->Close();
    // Children going away may still signal (the search box hands back its hint on losing focus):
    // nothing of theirs reaches the page once its model is gone.
    for (QObject* child : {static_cast<QObject*>(m_ui->oEncSearch), static_cast<QObject*>(m_ui->oEncTableView),
                           static_cast<QObject*>(m_ui->oEncTableView->horizontalHeader()),
                           static_cast<QObject*>(m_ui->oSearch), static_cast<QObject*>(m_ui->pushButton)}) {
        // disconnect(this) drops only the connections from that child to this page.
        child->disconnect(this);
    }
    // The timers go before the model, so a pending timeout cannot reach a freed model.
    delete m_pRefreshTimer;
    delete m_pStatusTimer;
    // Detached from the view before deletion, so the view never holds a freed model.
    m_ui->oEncTableView->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

void DevEncode::CreateActions()
{
    m_pConfigAction = new QAction(tr("Configuration"), this);
    m_pRestartAction = new QAction(tr("Restart"), this);
}

void DevEncode::Update(const CEventBean& event)
{
    // Only posts; the event comes back through report_event to OnEventReport.
    m_pRelay->Post(event);
}

void DevEncode::OnEventReport(const RelayedEvent& event)
{
    if (event.GetType() == kEventDeviceState) {
        // The object id is the device and the first parameter its state; the slot does not use the
        // state.
        Q_EMIT dev_status_changed(static_cast<long>(event.GetObjectId()), static_cast<long>(event.GetParam1()));
    } else if (event.GetType() == kEventDeviceList) {
        Q_EMIT refresh_all();
    }
}

void DevEncode::OnDevStatusChanged(long deviceId, long /*state*/)
{
    int row = 0;
    // Linear search of the cached list by device id.
    while (row < m_oDevices.size() && m_oDevices.at(row).m_nDevId != deviceId) {
        ++row;
    }
    // An unknown device is ignored; a device that is new to the page arrives with a full reload.
    if (row == m_oDevices.size()) {
        return;
    }
    CDeviceBean record;
    // If the lookup fails, the old record stays, but a repaint is still scheduled.
    if (Service()->DevGetElement(static_cast<int>(deviceId), record) == 0) {
        m_oDevices[row] = record;
    }
    // Coalesces a burst: the first change starts the timer, later ones within kCoalesceMs ride on
    // it, and one repaint follows.
    if (!m_bStatusPending) {
        m_bStatusPending = true;
        m_pStatusTimer->start();
    }
}

void DevEncode::OnRefreshDevStatus()
{
    m_bStatusPending = false;
    m_ui->oEncTableView->viewport()->update();
}

void DevEncode::OnRefreshAll()
{
    // The same coalescing for full reloads: many list events give one reload.
    if (!m_bRefreshPending) {
        m_bRefreshPending = true;
        m_pRefreshTimer->start();
    }
}

void DevEncode::OnRefreshAllDelay()
{
    // The flag is cleared first, so an event during the reload schedules another one.
    m_bRefreshPending = false;
    ++m_nReloads;
    // Saved because clearing and refilling the list resets the view.
    const int scroll = m_ui->oEncTableView->verticalScrollBar()->value();
    m_oDevices.clear();
    std::list<int> ids;
    const int result = Service()->DevGetEncodeDeviceList(ids);
    // On failure the list stays empty and the table shows no devices.
    if (result != 0) {
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
        m_pModel->RefreshList();
        return;
    }
    for (const int id : ids) {
        CDeviceBean record;
        // A device whose record cannot be read is left out of the table.
        if (Service()->DevGetElement(id, record) == 0) {
            m_oDevices.append(record);
        }
    }
    m_pModel->RefreshList();
    // The state column widens for a longer off-line reason, up to a bound.
    TableViewEx* table = m_ui->oEncTableView;
    const int stateColumn = EncodeDevModelEx::kStateColumn;
    // Example: a hint of 400 gives 320, and a hint below the column's base width gives the base
    // width.
    table->setColumnWidth(
        stateColumn, qBound(kColumnWidths[stateColumn],
                            static_cast<QAbstractItemView*>(table)->sizeHintForColumn(stateColumn), kMaxStateWidth));
    table->verticalScrollBar()->setValue(scroll);
    // The count shown is of the records actually read.
    m_ui->lblNum->setText(tr("Managed Device(%1)").arg(m_oDevices.size()));
}

int DevEncode::CountEncodeDevices() const
{
    // Counted from the service, not from the table, so devices whose record could not be read
    // still take places.
    std::list<int> ids;
    Service()->DevGetEncodeDeviceList(ids);
    return static_cast<int>(ids.size());
}

void DevEncode::on_oAddEncDevBtn_clicked()
{
    const int existing = CountEncodeDevices();
    // Refused with a hint, without opening the dialog, when the limit is already reached.
    const int limit = DevAddLimits::CheckSingle(existing);
    if (limit != DevAddLimits::kOk) {
        Post(kKindHint, DevAddLimits::Text(limit, existing, "DevEncode"));
        return;
    }
    // Modal; no result is read back here.
    DevEncodeInfo dialog(this);
    dialog.exec();
}

const CDeviceBean* DevEncode::SingleCheckedDevice()
{
    const QList<int> shown = m_pModel->CheckedShown();
    // Exactly one checked entry is required; none, or several, gives the same message.
    if (shown.size() != 1) {
        Post(kKindRefusal, tr("Please select a device."));
        return nullptr;
    }
    for (const CDeviceBean& device : m_oDevices) {
        if (device.m_nDevId == shown.first()) {
            return &device;
        }
    }
    // A checked id that is not in the cached list gives nullptr, with no message.
    return nullptr;
}

void DevEncode::on_oModifyEncDevBtn_clicked()
{
    const CDeviceBean* checked = SingleCheckedDevice();
    if (checked == nullptr) {
        return;
    }
    // A copy is edited, so the cached row changes only through a later reload or state event.
    CDeviceBean record = *checked;
    DevEncodeManageEditDlg dialog(record, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    dialog.GetDeviceInfo(record);
    const int result = Service()->DevModifyElement(record);
    if (result != 0) {
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
    }
}

void DevEncode::on_oDelBtn_clicked()
{
    if (m_pModel->CheckedShown().isEmpty()) {
        Post(kKindRefusal, tr("Please select one or more devices."));
        return;
    }
    // Only the answer 1 goes on.
    if (MyMessagBox::ShowMessage(1, tr("Deleting the device may affect existing services. Continue?")) != 1) {
        return;
    }
    const QList<int> ids = m_pModel->CheckedShown();
    // StartTask takes the thread in every case. If a task is already running, the thread is
    // deleted unrun, and these ids are still unchecked below.
    StartTask(new DevDeleteThread(ids));
    // Unchecked at once; the deleted rows leave the table with the reload that follows the list
    // event.
    m_pModel->Checked().UncheckAll(ids);
    m_ui->oEncTableView->viewport()->update();
}

void DevEncode::OnTaskComplete(int /*result*/, TaskThread* thread)
{
    // The finished task is told apart by its type. A delete refreshes which found devices the
    // search form shows as added; an add posts its first refusal, if there was one.
    if (qobject_cast<DevDeleteThread*>(thread) != nullptr) {
        m_ui->oSearch->RefreshAddedState();
    } else if (auto* add = qobject_cast<DevAddThread*>(thread)) {
        add->ReportFirstFailure();
    }
}

void DevEncode::on_oEncConfigBtn_clicked()
{
    doRemoteConfig();
}

void DevEncode::doRemoteConfig()
{
    const CDeviceBean* checked = SingleCheckedDevice();
    if (checked == nullptr) {
        return;
    }
    DevPageOps::OpenWebConfig(checked->m_nDevId);
}

void DevEncode::doRestart()
{
    // Like configuration, restart works on a single checked device only.
    if (m_pModel->CheckedShown().size() != 1) {
        Post(kKindRefusal, tr("Please select a device."));
        return;
    }
    if (MyMessagBox::ShowMessage(1, tr("Do you want to restart the device now?")) != 1) {
        return;
    }
    const QList<int> checked = m_pModel->CheckedShown();
    // Converted to the std::list form the service takes.
    const std::list<int> ids(checked.begin(), checked.end());
    const int result = Service()->DevRebootSystem(ids);
    if (result != 0) {
        Post(kKindRefusal, TxtErrCode::GetInstance()->GetText(result));
    }
}

void DevEncode::show_EncViewContextMenu(const QPoint& /*pos*/)
{
    // No menu while the add button is disabled, the same rule the double-click follows.
    if (!m_ui->oAddEncDevBtn->isEnabled()) {
        return;
    }
    // Uses the current index, not the clicked position, and its row indexes m_oDevices directly.
    const int row = m_ui->oEncTableView->currentIndex().row();
    if (row < 0 || row >= m_oDevices.size()) {
        return;
    }
    // The menu is offered only for a device whose state counts as online.
    if (!EncodeDevModelEx::IsOnline(m_oDevices.at(row).m_nState)) {
        return;
    }
    // Owned here, so the menu is freed when exec returns; the actions stay with the page.
    const std::unique_ptr<QMenu> menu(new QMenu());
    menu->addAction(m_pConfigAction);
    menu->addAction(m_pRestartAction);
    menu->exec(QCursor::pos());
}

void DevEncode::on_oEncTableView_doubleClicked(const QModelIndex& /*index*/)
{
    if (m_ui->oAddEncDevBtn->isEnabled()) {
        on_oModifyEncDevBtn_clicked();
    }
}

void DevEncode::addToGroup_slot(VY_INT groupId, QList<CDeviceBean>& devices)
{
    const int existing = CountEncodeDevices();
    // Example: 250 existing and 10 found gives kTooMany, and the hint says 6 more can be added.
    const int limit = DevAddLimits::CheckFound(existing, static_cast<std::uint64_t>(devices.size()));
    if (limit != DevAddLimits::kOk) {
        Post(kKindHint, DevAddLimits::Text(limit, existing, "DevEncode"));
        return;
    }
    // The task is given the free places as its budget, e.g. 6 with 250 existing, so it stops
    // adding once they are used.
    StartTask(new DevAddThread(devices, groupId, DevAddLimits::Free(existing)));
}

void DevEncode::ResetForUser()
{
    // Only a reply of 1 grants the right; any other reply withholds it from every button.
    const bool allowed = Service()->SessionQueryUserPermission(kRightEncoders, kAnyResource) == 1;
    for (QWidget* button : {static_cast<QWidget*>(m_ui->oAddEncDevBtn), static_cast<QWidget*>(m_ui->oModifyEncDevBtn),
                            static_cast<QWidget*>(m_ui->oDelBtn), static_cast<QWidget*>(m_ui->oEncConfigBtn),
                            static_cast<QWidget*>(m_ui->btnShowStatus)}) {
        TxtRc::SetWidgetRight(button, allowed);
    }
    m_ui->oSearch->ResetForUser();
}

void DevEncode::on_btnShowStatus_clicked()
{
    if (m_pStatusWindow->isHidden()) {
        m_pStatusWindow->show();
        m_pStatusWindow->activateWindow();
        m_pStatusWindow->Refresh();
    } else {
        m_pStatusWindow->hide();
    }
}

void DevEncode::SetOnlineListVisible(bool visible)
{
    m_ui->oSearch->SetOnlineListVisible(visible);
    // A down arrow while the list is shown and an up arrow while it is hidden, each with its hover
    // image.
    const QString sheet = visible
                              ? QStringLiteral(
                                    "QPushButton{background-image: url(:/png/divider_down.png);border:0px;} "
                                    "QPushButton:hover{background-image: url(:/png/divider_down_hot.png);border:0px;}")
                              : QStringLiteral(
                                    "QPushButton{background-image: url(:/png/divider_up.png);border:0px;} "
                                    "QPushButton:hover{background-image: url(:/png/divider_up_hot.png);border:0px;}");
    m_ui->pushButton->setStyleSheet(sheet);
}

void DevEncode::on_pushButton_clicked()
{
    SetOnlineListVisible(!m_ui->oSearch->IsOnlineListVisible());
}

void DevEncode::onEncTableViewHeaderClicked(int section)
{
    // Section 0 is the check column; pressing its header toggles every check.
    if (section == 0) {
        m_pModel->ToggleAllChecked();
    }
}

void DevEncode::mouseEnterEncView(const QModelIndex& index)
{
    // An invalid index gives row -1.
    m_pModel->SetHoverRow(index.row());
}

void DevEncode::onFilter(const QString& text)
{
    m_pModel->Filter(text);
}
