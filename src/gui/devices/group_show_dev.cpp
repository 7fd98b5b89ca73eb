/*
 * Shows the members of one group as table rows and offers rename, remove, restart, web
 * configuration and import on them. showCamera is the single reload path: it clears the rows and
 * checks, reads the group from the service, builds rows through MakeRows and refreshes the
 * GroupDevModelEx, which reads m_oRows in place. Service events reach Update from any thread, pass
 * through the RelayChannel and return through its report_event signal to OnEventReport. The
 * destructor detaches from the service before it closes the relay, so no event reaches a pane that
 * is half gone.
 */
#include "gui/devices/group_show_dev.h"

#include "api/api_service.h"
#include "gui/common/group_info.h"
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
#include "gui/devices/group_dev_model_ex.h"
#include "gui/devices/group_import.h"
#include "records/api_data_device.h"
#include "records/api_data_event.h"
#include "records/api_data_user.h"
#include "ui_group_show_dev.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>

#include <iterator>
#include <list>
#include <memory>

namespace {

constexpr int kEventDeviceState = 0;
constexpr int kEventGroupList = 19;
constexpr int kEventGroupMembers = 20;
constexpr int kRightGroups = 600;
constexpr int kRightDeviceConfig = 700;
constexpr int kNoRight = 2026;
constexpr int kWebConfig = 0;
constexpr int kAskYesNo = 1;
constexpr int kKindRefusal = 0;
constexpr int kColumnWidths[] = {20, 220, 180, 200};
// Converting -1 to the unsigned type gives the all-ones value, passed as the resource when a right
// is asked for without a particular device.
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);

CServiceManager* Service()
{
    return CServiceManager::GetInstance();
}

void Post(const QString& text)
{
    // Every hint and error of the pane goes out through here as a pop message rather than a modal
    // box.
    PopInfo::GetInstance()->AddMsg(PopMsg(kKindRefusal, text, std::string(), -1));
}

int DevIdOfCamera(unsigned long long cameraId)
{
    // The device id is the low 32 bits of the camera id: 0x0000000700000003 gives device 3.
    return static_cast<int>(static_cast<unsigned int>(cameraId & 0xFFFFFFFFULL));
}

}  // namespace

GroupShowDev::GroupShowDev(QWidget* parent) : QWidget(parent), m_ui(new Ui::GroupShowDev)
{
    m_ui->setupUi(this);

    // The names the style sheet addresses; the slots are bound by name already.
    m_ui->oGroupTableView->setObjectName(QStringLiteral("PanelFrame2"));
    for (QWidget* button : {m_ui->oGroupAddBtn, m_ui->oGroupModifyBtn, m_ui->oGroupDelBtn, m_ui->oGroupConfigBtn}) {
        button->setObjectName(QStringLiteral("IconToolBtn"));
    }
    m_ui->verticalFrame->setObjectName(QStringLiteral("PanelBackgroud"));
    for (QWidget* line : {m_ui->divisionLine, m_ui->divisionLine_2, m_ui->divisionLine_3}) {
        line->setObjectName(QStringLiteral("divisionLine"));
    }

    CreateActions();

    // The model has no Qt parent and keeps a pointer to m_oRows, so the destructor deletes it
    // explicitly.
    m_pModel = new GroupDevModelEx(m_ui->oGroupTableView, &m_oRows, nullptr);
    m_ui->oGroupTableView->setModel(m_pModel);
    auto* delegate = new QNoFocusDelegate();
    delegate->setParent(m_ui->oGroupTableView);
    m_ui->oGroupTableView->setItemDelegate(delegate);

    m_nGroupId = 0;
    // Loads the default group before the first paint; this needs m_pModel already set, because
    // showCamera clears the model's checks.
    showCamera(0);
    // std::size keeps the loop in step with the width table, so one more width means one more
    // column set.
    for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column) {
        m_ui->oGroupTableView->setColumnWidth(column, kColumnWidths[column]);
    }

    connect(m_ui->oGroupTableView, &QAbstractItemView::entered, this, &GroupShowDev::mouseEnterGroupDevView);
    connect(m_ui->oGroupTableView->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &GroupShowDev::onGroupTableViewHeaderClicked);
    connect(m_ui->oSearchWidget, &SearchEdit::input_changed, this, &GroupShowDev::onFilter);

    m_pRelay = new RelayChannel(this);
    connect(m_pRelay, &RelayChannel::report_event, this, &GroupShowDev::OnEventReport);
    // Attaching only after m_pRelay exists matters, because Update posts straight to it.
    Service()->GroupAttachEvent(this);
    Service()->DevAttachEvent(this);
}

GroupShowDev::~GroupShowDev()
{
    // No Update may arrive once the pane starts to go; what is on its way dies with the channel.
    Service()->GroupDetachEvent(this);
    Service()->DevDetachEvent(this);
    // Closing comes after detaching, so nothing can post into a closed channel.
    m_pRelay->Close();
    // The search box hands back its hint as it loses focus on the way out: not to a gone model.
    for (QObject* child : {static_cast<QObject*>(m_ui->oSearchWidget), static_cast<QObject*>(m_ui->oGroupTableView),
                           static_cast<QObject*>(m_ui->oGroupTableView->horizontalHeader())}) {
        child->disconnect(this);
    }
    delete m_pConfigAction;
    delete m_pRestartAction;
    // The view lets go of the model before the model is deleted, so it never holds a dangling
    // pointer.
    m_ui->oGroupTableView->setModel(nullptr);
    delete m_pModel;
    delete m_ui;
}

void GroupShowDev::CreateActions()
{
    m_pConfigAction = new QAction(tr("Configuration"), this);
    m_pRestartAction = new QAction(tr("Restart"), this);
    connect(m_pConfigAction, &QAction::triggered, this, &GroupShowDev::on_remoteCfg);
    connect(m_pRestartAction, &QAction::triggered, this, &GroupShowDev::on_restart);
    m_ui->oGroupTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->oGroupTableView, &QWidget::customContextMenuRequested, this, &GroupShowDev::showGroupViewContextMenu);
}

TableViewEx* GroupShowDev::GetTable() const
{
    return m_ui->oGroupTableView;
}

void GroupShowDev::Update(const CEventBean& event)
{
    m_pRelay->Post(event);
}

void GroupShowDev::showCamera(VY_INT groupId)
{
    // Every reload is counted, including the ones whose group read fails.
    ++m_nReloads;
    m_oRows.clear();
    // The checks hold device ids of the previous group and would mark unrelated rows in the new
    // one.
    m_pModel->Checked().Clear();
    m_nGroupId = groupId;
    CGroupBean group;
    // When the read fails, the pane still switches to groupId and shows an empty table.
    if (Service()->GroupGetElement(groupId, group) != 0) {
        m_pModel->RefreshList();
        return;
    }
    m_oRows = MakeRows(groupId, group.m_oCameraList,
                       [](int deviceId, CDeviceBean& device) { return Service()->DevGetElement(deviceId, device); });
    m_pModel->RefreshList();
}

QList<GroupCameraItem> GroupShowDev::MakeRows(int groupId, const std::list<CCameraBean>& cameras,
                                              const std::function<int(int, CDeviceBean&)>& readDevice)
{
    QList<GroupCameraItem> rows;
    for (const CCameraBean& camera : cameras) {
        CDeviceBean device;
        // One unreadable member (its device just deleted) hides none of the others.
        if (readDevice(DevIdOfCamera(camera.m_ullCameraId), device) != 0) {
            continue;
        }
        GroupCameraItem row;
        row.name = QString::fromUtf8(camera.m_strName.c_str());
        row.address =
            QString::fromUtf8(device.m_strRealIp.empty() ? device.m_strIp.c_str() : device.m_strRealIp.c_str());
        row.state = device.m_nState;
        row.deviceId = device.m_nDevId;
        row.groupId = groupId;
        rows.append(row);
    }
    return rows;
}

void GroupShowDev::OnEventReport(const RelayedEvent& event)
{
    switch (event.GetType()) {
        case kEventDeviceState:
            // Several cameras of one device can sit in the group, so every matching row takes the
            // new state; only a repaint follows, not a reload.
            for (GroupCameraItem& row : m_oRows) {
                if (row.deviceId == event.GetObjectId()) {
                    row.state = static_cast<int>(event.GetParam1());
                    m_ui->oGroupTableView->viewport()->update();
                }
            }
            break;
        case kEventGroupList:
            // A list event reloads only when its second parameter is the shown group; a member
            // event always reloads.
            if (event.GetParam2() == m_nGroupId) {
                showCamera(m_nGroupId);
            }
            break;
        case kEventGroupMembers:
            showCamera(m_nGroupId);
            break;
        default:
            break;
    }
}

const GroupCameraItem* GroupShowDev::SingleCheckedRow()
{
    // The checked set is keyed by device id, not by row number.
    const QList<int> shown = m_pModel->CheckedShown();
    if (shown.size() != 1) {
        Post(tr("Please select a record."));
        return nullptr;
    }
    for (const GroupCameraItem& row : m_oRows) {
        // Returns the first row of that device; when none matches, the result is null and no hint
        // is posted.
        if (row.deviceId == shown.first()) {
            return &row;
        }
    }
    return nullptr;
}

void GroupShowDev::on_oGroupModifyBtn_clicked()
{
    // This guard reads the Add button's enabled state, so a double click follows the same right as
    // the tools.
    if (!m_ui->oGroupAddBtn->isEnabled()) {
        return;
    }
    const GroupCameraItem* checked = SingleCheckedRow();
    if (checked == nullptr) {
        return;
    }
    // The id is copied before the dialog runs: events handled during exec can reload m_oRows and
    // leave checked pointing at a removed row.
    const unsigned long long cameraId = checked->CameraId();
    QString name;
    {
        GroupInfo dialog(this);
        dialog.setWindowTitle(tr("Camera Info"));
        dialog.SetName(checked->name);
        // 1 is QDialog::Accepted; cancelling changes nothing.
        if (dialog.exec() != 1) {
            return;
        }
        name = dialog.GetName();
    }
    CCameraBean camera;
    // The camera is read again so that only its name changes.
    if (Service()->GroupGetCamera(cameraId, camera) != 0) {
        return;
    }
    // The name reaches the service as a value; the member event that follows reloads the list.
    camera.m_strName = name.toUtf8().toStdString();
    const int result = Service()->GroupSetCamera(cameraId, camera);
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
    }
}

void GroupShowDev::on_oGroupTableView_doubleClicked(const QModelIndex& /*index*/)
{
    on_oGroupModifyBtn_clicked();
}

void GroupShowDev::on_oGroupDelBtn_clicked()
{
    if (m_pModel->CheckedShown().isEmpty()) {
        Post(tr("Please select one or more devices."));
        return;
    }
    if (MyMessagBox::ShowMessage(kAskYesNo, tr("Deleting a device may affect existing services. Continue?")) != 1) {
        return;
    }
    // The checks are read again after the question box, since events handled while it was open may
    // have changed them.
    const QList<int> removed = m_pModel->CheckedShown();
    std::list<unsigned long long> cameraIds;
    for (const int deviceId : removed) {
        // A key that holds only the group and device ids yields the member's camera id.
        GroupCameraItem key;
        key.groupId = m_nGroupId;
        key.deviceId = deviceId;
        cameraIds.push_back(key.CameraId());
    }
    if (Service()->GroupDeleteCamera(cameraIds) == 0) {
        // On failure the checks stay, so the same selection can be retried.
        m_pModel->Checked().UncheckAll(removed);
        showCamera(m_nGroupId);
    }
}

void GroupShowDev::on_oGroupConfigBtn_clicked()
{
    on_remoteCfg();
}

void GroupShowDev::on_remoteCfg()
{
    const GroupCameraItem* checked = SingleCheckedRow();
    if (checked == nullptr) {
        return;
    }
    const int deviceId = checked->deviceId;
    // The configuration right is asked for this device, and only a result of exactly 1 grants it.
    if (Service()->SessionQueryUserPermission(kRightDeviceConfig, static_cast<VY_ULONGLONG>(deviceId)) != 1) {
        Post(TxtErrCode::GetInstance()->GetText(kNoRight));
        return;
    }
    // The service checks the device's address before it opens anything.
    const int result = Service()->DevGotoRemoteConfig(deviceId, kWebConfig);
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
    }
}

void GroupShowDev::on_restart()
{
    if (m_pModel->CheckedShown().size() != 1) {
        Post(tr("Please select a record."));
        return;
    }
    if (MyMessagBox::ShowMessage(kAskYesNo, tr("Do you want to restart the device now?")) != 1) {
        // Declining the restart also clears the checks.
        m_pModel->Checked().Clear();
        return;
    }
    const QList<int> checked = m_pModel->CheckedShown();
    // The service takes a std::list; after the size check above it holds one id.
    const std::list<int> ids(checked.begin(), checked.end());
    const int result = Service()->DevRebootSystem(ids);
    m_pModel->Checked().Clear();
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
    }
}

void GroupShowDev::showGroupViewContextMenu()
{
    const int row = m_ui->oGroupTableView->currentIndex().row();
    if (row < 0 || row >= m_oRows.size()) {
        return;
    }
    // The menu is freed when the call returns; the actions belong to the pane and outlive it. A
    // row whose device is offline gets an empty menu.
    const std::unique_ptr<QMenu> menu(new QMenu());
    if (GroupDevModelEx::IsOnline(m_oRows.at(row).state)) {
        menu->addAction(m_pConfigAction);
    }
    menu->exec(QCursor::pos());
}

void GroupShowDev::on_oGroupAddBtn_clicked()
{
    GroupImport dialog(this);
    // The import dialog opens on the shown group; the imports come back to this pane as member
    // events.
    dialog.SelectGroup(m_nGroupId);
    dialog.exec();
}

void GroupShowDev::mouseEnterGroupDevView(const QModelIndex& index)
{
    m_pModel->SetHoverRow(index.row());
}

void GroupShowDev::onGroupTableViewHeaderClicked(int section)
{
    // Only section 0, the check column, toggles every row's check.
    if (section == 0) {
        m_pModel->ToggleAllChecked();
    }
}

void GroupShowDev::onFilter(const QString& text)
{
    m_pModel->Filter(text);
}

void GroupShowDev::ResetForUser()
{
    // The right is asked for with the all-ones resource; only a result of 1 enables the four
    // tools.
    m_bManageAllowed = Service()->SessionQueryUserPermission(kRightGroups, kAnyResource) == 1;
    for (QWidget* button : {m_ui->oGroupAddBtn, m_ui->oGroupConfigBtn, m_ui->oGroupDelBtn, m_ui->oGroupModifyBtn}) {
        TxtRc::SetWidgetRight(button, m_bManageAllowed);
    }
}
