/*
 * Implements the discovery panel. Showing it starts a probe and a 15-second timer. Each tick ages
 * the lists in DevSearchLists and sends another probe through the wait-task runner; hiding the
 * panel stops both. Answers reach Update on the service's thread and pass through RelayChannel to
 * onLineDevUpdate_slot on the GUI thread, where they are filtered by mode before entering the
 * lists. m_bAccepting is the only state shared between those threads. After each change of the
 * shown list, UpdateOnlineInfo redraws the count and asks the service which addresses it already
 * holds. The add actions turn the checked rows into CDeviceBean records with the stored login and
 * emit add_to_group.
 */
#include "gui/discovery/dev_search_form.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/q_no_focus_delegate.h"
#include "gui/common/relay_channel.h"
#include "gui/common/search_edit.h"
#include "gui/common/table_view_ex.h"
#include "gui/common/txt_rc.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/dev_login_store.h"
#include "gui/discovery/dev_modify_ip_address_dlg.h"
#include "gui/common/dev_select_group_dlg.h"
#include "gui/discovery/dev_add_encode_info.h"
#include "gui/discovery/dev_search_config.h"
#include "gui/discovery/dev_search_settings.h"
#include "gui/discovery/found_dev_address.h"
#include "gui/discovery/on_line_dev_model_ex.h"
#include "gui/discovery/send_probe_thread.h"
#include "records/api_data_device.h"
#include "ui_dev_search_form.h"

#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QUrl>

#include <iterator>
#include <memory>

namespace {

constexpr int kRightEncoders = 601;
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);
constexpr int kDefaultGroup = -1;
// DevCheckExist's result for an address the service already holds; any other value marks the row
// as not added.
constexpr int kExists = 7;
// First argument to MakeupDevCamName when naming an added device from its model and address.
constexpr int kNameFromModel = 1;
constexpr int kKindHint = 1;
// Column widths; 0 takes the header title's width.
constexpr int kColumnWidths[] = {25, 100, 200, 0, 180, 250, 0};
// Room around the text in a cell, added to the measured address width in showEvent.
constexpr int kCellPadding = 16;

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

// Every mode except the decoder mode stores its login as an encoder's.
int LoginKind(int mode)
{
    return mode == DevSearchLists::kDecodeMode ? DevLoginStore::kDecoder : DevLoginStore::kEncoder;
}

}  // namespace

DevSearchForm::DevSearchForm(QWidget* parent) : WaitTaskWidget(parent, true), m_ui(new Ui::DevSearchForm)
{
    m_ui->setupUi(this);
    // Watched for presses, so eventFilter can emit click_title.
    m_ui->ToolPanel->installEventFilter(this);

    // The names the style sheet addresses; the slots are bound by name already.
    m_ui->oOnlineEnctableView->setObjectName(QStringLiteral("PanelFrameless"));
    for (QWidget* line : {m_ui->divisionLine, m_ui->divisionLine_2, m_ui->divisionLine_5, m_ui->divisionLine_6}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }
    const struct {
        QPushButton* button;
        const char* icon;
    } tools[] = {{m_ui->btnAdd, ":/png/add.png"},
                 {m_ui->btnRefresh, ":/png/refresh.png"},
                 {m_ui->btnConfig, ":/png/config.png"}};
    for (const auto& tool : tools) {
        tool.button->setObjectName(QStringLiteral("IconToolBtn"));
        tool.button->setIcon(QIcon(QString::fromLatin1(tool.icon)));
    }

    // The model reads the shown list through a pointer, so m_oLists must outlive it; the
    // destructor deletes the model first.
    m_pModel = new OnLineDevModelEx(m_ui->oOnlineEnctableView, &m_oLists.Shown(), nullptr);
    m_ui->oOnlineEnctableView->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    delegate->setParent(m_ui->oOnlineEnctableView);
    m_ui->oOnlineEnctableView->setItemDelegate(delegate);
    // No narrower than the header's title.
    QHeaderView* header = m_ui->oOnlineEnctableView->horizontalHeader();
    for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column) {
        // For example, a 25-pixel check column under a header hint of 40 opens at 40; an entry of
        // 0 opens at the hint.
        m_ui->oOnlineEnctableView->setColumnWidth(column, qMax(kColumnWidths[column], header->sectionSizeHint(column)));
    }

    // Right-clicks go to show_OnlineViewContextMenu instead of a default menu.
    m_ui->oOnlineEnctableView->setContextMenuPolicy(Qt::CustomContextMenu);

    // Created once and added to each context menu; the menu does not own it, so it survives each
    // menu's deletion.
    m_pWebPageAction = new QAction(tr("Access Web Page"), this);
    connect(m_pWebPageAction, &QAction::triggered, this, &DevSearchForm::doBrowseWebPage);
    // The probe timer; it runs only while the panel is shown.
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &DevSearchForm::OnTimeOut);

    connect(m_ui->oOnlineEnctableView, &QAbstractItemView::entered, this, &DevSearchForm::mouseEnterOnlineView);
    connect(header, &QHeaderView::sectionPressed, this, &DevSearchForm::onOnlineTableViewHeaderClicked);
    connect(m_ui->oOnlineSearchWidget, &SearchEdit::input_changed, this, &DevSearchForm::onLineDevFilter);
    connect(m_ui->oOnlineEnctableView, &QWidget::customContextMenuRequested, this,
            &DevSearchForm::show_OnlineViewContextMenu);

    // Answers come back on the GUI thread as copies of their own.
    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::discovery_report, this, &DevSearchForm::onLineDevUpdate_slot);
    // From here Update may be called on the service's thread, but it forwards nothing until
    // showEvent sets m_bAccepting.
    Service()->DevOnvifAttachEvent(this);
    m_ui->lblOnlineInfo->setText(tr("Online Device ") + QStringLiteral("(0)"));
}

DevSearchForm::~DevSearchForm()
{
    // Stops ticks first, so no OnTimeOut runs against lists that are being torn down.
    m_pTimer->stop();
    delete m_pTimer;
    m_pTimer = nullptr;
    // No Update runs once the detach returned; what is on its way dies with the channel.
    Service()->DevOnvifDetachEvent(this);
    m_pRelay->Close();
    // Children going away may still signal (the search box hands back its hint on losing focus).
    for (QObject* child :
         {static_cast<QObject*>(m_ui->oOnlineSearchWidget), static_cast<QObject*>(m_ui->oOnlineEnctableView),
          static_cast<QObject*>(m_ui->oOnlineEnctableView->horizontalHeader())}) {
        child->disconnect(this);
    }
    m_ui->ToolPanel->removeEventFilter(this);
    // The view lets go of the model before the model is deleted.
    m_ui->oOnlineEnctableView->setModel(nullptr);
    delete m_pModel;
    // m_ui is a raw pointer, deleted here by hand; the widgets it points to are children of the
    // panel and are deleted with it.
    delete m_ui;
}

TableViewEx* DevSearchForm::GetTableView() const
{
    return m_ui->oOnlineEnctableView;
}

QPushButton* DevSearchForm::GetAddButton() const
{
    return m_ui->btnAdd;
}

int DevSearchForm::SetDevMode(int mode)
{
    if (!DevSearchLists::IsMode(mode)) {
        // The mode, menu and settings stay as they were.
        return kErrBadMode;
    }
    m_nDevMode = mode;
    // Writes the mode's missing settings before StartProbe first loads them.
    InitSearchConfig();
    // Replaces any menu from an earlier call; on the first call m_pAddMenu is null and the delete
    // does nothing.
    delete m_pAddMenu;
    m_pAddMenu = new QMenu(this);
    m_pAddMenu->addAction(tr("Add"), this, &DevSearchForm::addToDefaultGroup_slot);
    if (mode == kEncodeMode) {
        m_pAddMenu->addAction(tr("Add to Group..."), this, &DevSearchForm::addToGroup_slot);
    }
    m_ui->btnAdd->setMenu(m_pAddMenu);
    return kOk;
}

void DevSearchForm::InitSearchConfig()
{
    // A failure is only logged; the panel goes on.
    const int result = DevSearchSettings::WriteDefaults(m_nDevMode);
    if (result != DevSearchSettings::kOk) {
        VYM_WARN("discovery settings of mode %d not written(retcode:%d)", m_nDevMode, result);
    }
}

void DevSearchForm::SetOnlineListVisible(bool visible)
{
    m_ui->oOnlineEnctableView->setHidden(!visible);
}

bool DevSearchForm::IsOnlineListVisible() const
{
    return !m_ui->oOnlineEnctableView->isHidden();
}

void DevSearchForm::ResetForUser()
{
    // Any answer but 1 from the service counts as not allowed for all three tools.
    const bool allowed = Service()->SessionQueryUserPermission(kRightEncoders, kAnyResource) == 1;
    for (QWidget* tool : {static_cast<QWidget*>(m_ui->btnAdd), static_cast<QWidget*>(m_ui->btnRefresh),
                          static_cast<QWidget*>(m_ui->btnConfig)}) {
        TxtRc::SetWidgetRight(tool, allowed);
    }
}

void DevSearchForm::Update(const CDiscoveryBean& device)
{
    // Answers are dropped while the panel is hidden. The flag is atomic because this runs on the
    // SDK's thread while showEvent and hideEvent set it on the GUI thread.
    if (m_bAccepting.load()) {
        m_pRelay->Post(device);
    }
}

void DevSearchForm::showEvent(QShowEvent* event)
{
    WaitTaskWidget::showEvent(event);
    // The widest address whole, in the font the style sheet gave the table by now.
    TableViewEx* table = m_ui->oOnlineEnctableView;
    table->ensurePolished();
    // Measured on the widest dotted address plus padding. The column only widens here and never
    // narrows.
    const int addressWidth = table->fontMetrics().horizontalAdvance(QStringLiteral("255.255.255.255")) + kCellPadding;
    if (table->columnWidth(OnLineDevModelEx::kAddressColumn) < addressWidth) {
        table->setColumnWidth(OnLineDevModelEx::kAddressColumn, addressWidth);
    }
    // Accepting starts before the first probe, so its answers are not dropped.
    m_bAccepting.store(true);
    m_pTimer->start(kProbeIntervalMs);
    // Empties the lists and probes at once; the timer is restarted there too.
    on_btnRefresh_clicked();
    UpdateOnlineInfo();
}

void DevSearchForm::hideEvent(QHideEvent* event)
{
    WaitTaskWidget::hideEvent(event);
    // Answers already posted to the relay still arrive, since onLineDevUpdate_slot does not test
    // the flag.
    m_bAccepting.store(false);
    m_pTimer->stop();
}

bool DevSearchForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ToolPanel && event->type() == QEvent::MouseButtonPress) {
        Q_EMIT click_title();
    }
    // The press is not consumed; the base filter still decides.
    return WaitTaskWidget::eventFilter(watched, event);
}

void DevSearchForm::on_btnRefresh_clicked()
{
    // A full interval before the first tick.
    m_pTimer->start(kProbeIntervalMs);
    // Empties both lists and lets answers enter the shown list directly until the next tick.
    m_oLists.Refresh();
    UpdateOnlineInfo();
    StartProbe();
}

void DevSearchForm::StartProbe()
{
    DevSearchSettings settings;
    const int loaded = DevSearchSettings::Load(m_nDevMode, settings);
    // Without readable settings no probe goes out. The timer keeps running, so the next tick tries
    // again.
    if (loaded != DevSearchSettings::kOk) {
        VYM_WARN("discovery settings of mode %d not read(retcode:%d)", m_nDevMode, loaded);
        return;
    }
    // One probe at a time: a busy runner drops the new task ("Task is running"); the next tick tries
    // again.
    StartLiveTask(
        new SendProbeThread(settings.enableAuto, settings.enableSection, settings.startAddress, settings.endAddress));
}

void DevSearchForm::onLineDevUpdate_slot(const CDiscoveryBean& device)
{
    // An answer of the other device class is dropped before it touches the lists. For example, a
    // "DC" device is dropped in mode 0.
    if (!DevSearchLists::Accepts(m_nDevMode, device.m_strDevKind)) {
        return;
    }
    // Intake returns true only when the shown list grew, so the count and marks are redrawn only
    // then; answers that join only the found list change nothing visible.
    if (m_oLists.Intake(device)) {
        UpdateOnlineInfo();
    }
}

void DevSearchForm::OnTimeOut()
{
    // Ticks first, so the shown list matches the interval just ended before the next probe starts
    // collecting answers.
    m_oLists.Tick();
    UpdateOnlineInfo();
    StartProbe();
}

void DevSearchForm::UpdateOnlineInfo()
{
    // Counts the whole shown list, including rows the filter hides.
    m_ui->lblOnlineInfo->setText(tr("Online Device ") + QStringLiteral("(%1)").arg(m_oLists.Shown().size()));
    RefreshAddedState();
}

void DevSearchForm::RefreshAddedState()
{
    CServiceManager* service = Service();
    // The address alone decides: every other text of the record stays empty.
    CDeviceBean probe;
    // One service call per shown row, on every update of the list.
    for (OnLineDevInfo& row : m_oLists.Shown()) {
        probe.m_strIp = row.m_oDevice.m_strIp;
        row.m_bAdded = service->DevCheckExist(probe) == kExists;
    }
    // Redraws once after all rows are marked, not row by row.
    m_pModel->RefreshAll();
    Q_EMIT added_state_refreshed();
}

void DevSearchForm::mouseEnterOnlineView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}

void DevSearchForm::onOnlineTableViewHeaderClicked(int column)
{
    // Only the check column's header toggles; other header presses do nothing here.
    if (column == OnLineDevModelEx::kCheckColumn) {
        m_pModel->ToggleCheckAll();
    }
}

void DevSearchForm::onLineDevFilter(const QString& text)
{
    m_pModel->Filter(text);
}

void DevSearchForm::show_OnlineViewContextMenu(const QPoint& /*pos*/)
{
    // No menu appears while adding is disabled or no row is current; the menu's action works on
    // the current row.
    if (!m_ui->btnAdd->isEnabled() || !m_ui->oOnlineEnctableView->currentIndex().isValid()) {
        return;
    }
    // Owned here and deleted on return, after exec() has finished.
    const std::unique_ptr<QMenu> menu(new QMenu());
    menu->addAction(m_pWebPageAction);
    menu->exec(QCursor::pos());
}

void DevSearchForm::doBrowseWebPage()
{
    const int row = m_ui->oOnlineEnctableView->currentIndex().row();
    // Bounds-checked because a tick during the menu's exec() may have shortened the shown list.
    if (row < 0 || row >= m_oLists.Shown().size()) {
        return;
    }
    const CDiscoveryBean& device = m_oLists.Shown().at(row).m_oDevice;
    QUrl url;
    // FoundDevAddress builds the URL from the answer's address and port and refuses what it cannot
    // use; only kOk opens a browser.
    const int made = FoundDevAddress::WebPageUrl(QString::fromStdString(device.m_strIp), device.m_nPort, url);
    if (made != FoundDevAddress::kOk) {
        // The answer came from the network unchecked: its texts stay out of the log.
        VYM_WARN("web page of a found device not opened: its address or port was refused(retcode:%d)", made);
        return;
    }
    QDesktopServices::openUrl(url);
}

void DevSearchForm::doEditNetworkAddress()
{
    const int row = m_ui->oOnlineEnctableView->currentIndex().row();
    if (row < 0 || row >= m_oLists.Shown().size()) {
        return;
    }
    const CDiscoveryBean& found = m_oLists.Shown().at(row).m_oDevice;
    // Identifies the device to the service by what it answered: serial number, MAC (in
    // m_strExtra), address and port.
    CDeviceMarker marker;
    marker.m_strSerialNo = found.m_strSerialNo;
    marker.m_strExtra = found.m_strMac;
    marker.m_strIp = found.m_strIp;
    marker.m_nPort = found.m_nPort;
    const QString address = QString::fromStdString(found.m_strIp);

    DevModifyIpAddressDlg dialog(this);
    // Starts from the device's current address, a mask derived from it, and a gateway of 0.0.0.0.
    dialog.SetAddress(address, FoundDevAddress::DefaultMask(address), QStringLiteral("0.0.0.0"));
    if (dialog.exec() != 1) {
        return;
    }
    CDeviceAddrBean change;
    change.m_strIp = dialog.GetIpAddress().toStdString();
    change.m_strMask = dialog.GetSubnetMask().toStdString();
    change.m_strGateway = dialog.GetGateway().toStdString();
    // UTF-8 bytes held in locals, so their c_str pointers stay valid through the service call.
    const std::string user = dialog.GetUserName().toUtf8().toStdString();
    const std::string password = dialog.GetPassword().toUtf8().toStdString();
    const int result = Service()->DevOnvifModifyIpAddr(marker, user.c_str(), password.c_str(), change);
    // On success the lists are cleared and probed again, so the device can show again under its
    // new address once it answers.
    if (result == 0) {
        on_btnRefresh_clicked();
        PopInfo::GetInstance()->AddMsg(PopMsg(kKindHint, tr("Configuration succeeded"), std::string(), -1));
    } else {
        // Any other code is shown through its text from TxtErrCode.
        PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
    }
}

void DevSearchForm::GetCheckedDevices(QList<CDeviceBean>& out)
{
    out.clear();
    // The records, not their rows: a tick while the login is asked for may move or drop rows. Only
    // the rows shown count: a row the filter hides keeps its check, out of the operator's sight.
    const QList<CDiscoveryBean> taken = m_pModel->CheckedShown();
    CServiceManager* service = Service();
    for (const CDiscoveryBean& found : taken) {
        CDeviceBean device;
        // The service makes up the name from the model and the address.
        device.m_strName = service->MakeupDevCamName(kNameFromModel, found.m_strModel.c_str(), found.m_strIp.c_str());
        device.m_strModel = found.m_strModel;
        device.m_strDevConfig = found.m_strDevConfig;
        device.m_strVersion = found.m_strVersion;
        device.m_strIp = found.m_strIp;
        device.m_nPort = found.m_nPort;
        out.append(device);
    }
    // With nothing checked, a hint is shown, out stays empty and no login is asked for.
    if (out.isEmpty()) {
        PopInfo::GetInstance()->AddMsg(
            PopMsg(kKindHint, tr("Please select the desired device to add."), std::string(), -1));
        return;
    }
    const int kind = LoginKind(m_nDevMode);
    DevLoginStore::Login login;
    DevLoginStore::Load(kind, login);
    // An empty stored user means no login is stored, so the operator is asked.
    if (login.user.isEmpty()) {
        Dev_AddEncodeInfo dialog(this);
        if (dialog.exec() != 1) {
            // Cancelling empties out, so the callers emit nothing.
            out.clear();
            return;
        }
        login.user = dialog.GetUserName();
        login.password = dialog.GetPassword();
        // Stored scrambled; one the store cannot keep is asked for again next time.
        const int saved = DevLoginStore::Save(kind, login);
        if (saved != DevLoginStore::kOk) {
            VYM_WARN("login for found devices not stored(retcode:%d)", saved);
        }
    }
    const std::string user = login.user.toUtf8().toStdString();
    const std::string password = login.password.toUtf8().toStdString();
    // Every device of this batch gets the same login.
    for (CDeviceBean& device : out) {
        device.m_strUser = user;
        device.m_strPswd = password;
    }
    // Unchecked by record, matching the rows wherever a tick has moved them.
    m_oLists.Uncheck(taken);
    m_pModel->RefreshAll();
}

void DevSearchForm::addToDefaultGroup_slot()
{
    QList<CDeviceBean> devices;
    GetCheckedDevices(devices);
    if (!devices.isEmpty()) {
        // kDefaultGroup (-1) tells the page to use the default group.
        Q_EMIT add_to_group(kDefaultGroup, devices);
    }
}

void DevSearchForm::addToGroup_slot()
{
    QList<CDeviceBean> devices;
    GetCheckedDevices(devices);
    if (devices.isEmpty()) {
        return;
    }
    // The group is chosen only after the devices and login are settled; cancelling here emits
    // nothing.
    DevSelectGroupDlg dialog(this);
    if (dialog.exec() == 1) {
        Q_EMIT add_to_group(dialog.GetGroupId(), devices);
    }
}

void DevSearchForm::on_btnConfig_clicked()
{
    DevSearchConfig dialog(this);
    // The dialog loads this panel's mode instead of its default mode 0.
    dialog.SetDevMode(m_nDevMode);
    if (dialog.exec() == 1) {
        // Only after a save: the new settings apply through a fresh probe with empty lists.
        on_btnRefresh_clicked();
    }
}
