/*
 * Implements the recording plan page. Picking a camera in the tree runs getCameraId, which first
 * offers to save unsaved edits in the view being left, then empties both editors, reads the device
 * and chooses the local or server view from its type. It loads the plan into the saved and edited
 * copies and enables controls according to the plan's state, its storage device and the user's
 * right. Save and Copy To pull the editor's grid into the edited copy before sending it to the
 * service. A successful Save also makes the edited copy the saved one, which is the baseline
 * AskSave* compares against.
 */
#include "gui/recplan/rec_plan_form.h"

#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/recplan/c_storage_capacity_dlg.h"
#include "gui/recplan/rec_plan_compare.h"
#include "gui/recplan/rec_plan_copy_to.h"
#include "gui/recplan/rec_plan_edit.h"
#include "gui/recplan/rec_plan_rights.h"
#include "gui/recplan/stream_type_text.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "ui_rec_plan_form.h"

#include <QListView>
#include <QStackedWidget>

namespace {
// All bits set marks "no camera": getCameraId empties the page and stops there, and DeviceId is
// not used with it.
constexpr unsigned long long kNoCamera = ~0ULL;
// A read result the local view accepts: the plan is shown but stays read-only, with no error
// posted.
constexpr int kNotSupported = 4;
// Posted when the schedule right query answers 0.
constexpr int kNoPermission = 2026;
constexpr int kYes = 1;

// Used both to fill the storage combo and to decide whether a selected camera's plan is read at
// all.
bool IsOnline(const CDeviceBean& device)
{
    return device.m_nState == 0 || device.m_nState == 2014;
}
}  // namespace

bool RecPlanForm::RecPlanFormCamFilter(int groupId, const CDeviceBean* device)
{
    // The null check comes first, because both rights calls dereference the device.
    return device != nullptr && RecPlanRights::MayPlan(groupId, *device) &&
           !RecPlanRights::IsCloudCamera(device->m_nDevType);
}

RecPlanForm::RecPlanForm(QWidget* parent)
    : PageForm(parent),
      m_ui(new Ui::RecPlanForm),
      m_pStack(nullptr),
      m_pSavedLocal(std::make_unique<CLocalRecordPlanBean>()),
      m_pEditedLocal(std::make_unique<CLocalRecordPlanBean>()),
      m_pSavedServer(std::make_unique<CServerRecordPlanBean>()),
      m_pEditedServer(std::make_unique<CServerRecordPlanBean>())
{
    // setupUi runs first, so its by-name connection of the on_ slots is already made when buttons
    // are renamed below for styling.
    m_ui->setupUi(this);
    m_pStack = new QStackedWidget(this);
    // Inserting at kLocalView and kServerView makes the stack index equal the view constant, which
    // m_nView and getCameraId compare against.
    m_pStack->insertWidget(kLocalView, m_ui->widget_stl);
    m_pStack->insertWidget(kServerView, m_ui->widget_sts);
    m_pStack->setCurrentIndex(kLocalView);
    m_ui->verticalLayout_3->addWidget(m_pStack);
    // The right part is as wide as its plan editors need: the week grid keeps its day editor whole,
    // and the splitter would otherwise squeeze the part to its own 600 px and cut the grid off.
    m_ui->horizontalLayout_9->setSizeConstraint(QLayout::SetMinimumSize);

    // Object names pick the style sheet rules for these widgets.
    m_ui->oServerClearBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->label_3->setObjectName(QStringLiteral("PanelCtrl1"));
    for (QWidget* frame : {static_cast<QWidget*>(m_ui->frameRecPlanSptLeft), static_cast<QWidget*>(m_ui->s2l_Frame),
                           static_cast<QWidget*>(m_ui->s2s_Frame)})
        frame->setObjectName(QStringLiteral("PanelFrameless"));
    m_ui->s2l_Frame_Top->setObjectName(QStringLiteral("ToolPanel2"));
    m_ui->s2s_Frame_Top->setObjectName(QStringLiteral("ToolPanel2"));
    for (QPushButton* link : {m_ui->localStorageBtn, m_ui->storageBtn}) {
        link->setObjectName(QStringLiteral("CommandLinkBtn"));
        link->setCursor(Qt::PointingHandCursor);
    }
    m_ui->rpf_group1->setObjectName(QStringLiteral("ToolPanel3"));
    m_ui->rpf_group2->setObjectName(QStringLiteral("ToolPanel3"));
    m_ui->divisionLine_2->setObjectName(QStringLiteral("divisionLine"));
    for (QPushButton* tool : {m_ui->oLocalSaveBtn, m_ui->oLocalCopyBtn, m_ui->oServerSaveBtn, m_ui->oServerCopyBtn})
        tool->setObjectName(QStringLiteral("IconToolBtn"));
    m_ui->comboBox->setObjectName(QStringLiteral("combPublic"));
    m_ui->comboBox->setView(new QListView(m_ui->comboBox));

    // The Copy buttons stay off until a camera's plan has been read.
    m_ui->oLocalCopyBtn->setEnabled(false);
    m_ui->oServerCopyBtn->setEnabled(false);
    // The tree side keeps its size and the plan side takes any extra width.
    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);

    // Storage devices are listed first. Both views then start read-only, and the editors show the
    // empty edited plans.
    RefreshStorageDevices();
    SetLocalPlanEditable(false);
    SetServerPlanEditable(false);
    m_ui->openCheckBox->setEnabled(false);
    m_ui->oLocalPlan->SetPlan(m_pEditedLocal->m_oPlan);
    m_ui->oServerPlan->SetPlan(m_pEditedServer->m_oPlan);
    m_ui->localStorageBtn->setEnabled(true);

    connect(m_ui->groupPanelWidget, &GroupPanel::sel_camera, this, &RecPlanForm::getCameraId);
    connect(m_ui->comboBox, QOverload<int>::of(&QComboBox::activated), this, &RecPlanForm::stoDevChanged);

    // These fields are set before the tree selects and fills, so getCameraId, connected above,
    // finds them ready if the tree reports a selection.
    m_ullCameraId = kNoCamera;
    m_nView = m_pStack->currentIndex();
    m_bViewSwitched = false;
    m_ui->groupPanelWidget->SelectFirstItem();
    m_ui->groupPanelWidget->InitPanel(false, 0, &RecPlanFormCamFilter);
}

RecPlanForm::~RecPlanForm()
{
    delete m_ui;
}

void RecPlanForm::PostError(int code) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(code), std::string(), -1));
}

void RecPlanForm::PostInfo(const QString& text) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(1, text, std::string(), -1));
}

int RecPlanForm::DeviceId() const
{
    // The device id is the low 32 bits of the camera id: for example, 0x0000000500000007 gives 7.
    return static_cast<int>(m_ullCameraId & 0xFFFFFFFFULL);
}

void RecPlanForm::ResetForUser()
{
    // After the tree is refreshed, selecting "no camera" still offers to save the shown plan, then
    // empties both views.
    m_ui->groupPanelWidget->RefreshTree(true);
    getCameraId(kNoCamera);
}

void RecPlanForm::SetLocalPlanEditable(bool editable)
{
    // Every local control is switched together. Callers that lock only the grid re-enable Save,
    // the check box and Copy afterwards.
    m_ui->oLocalCopyBtn->setEnabled(editable);
    m_ui->oLocalSaveBtn->setEnabled(editable);
    m_ui->openCheckBox->setEnabled(editable);
    m_ui->localStorageBtn->setVisible(editable);
    m_ui->oLocalPlan->SetEditable(editable);
}

void RecPlanForm::SetServerPlanEditable(bool editable)
{
    m_ui->comboBox->setEnabled(editable);
    m_ui->oServerCopyBtn->setEnabled(editable);
    m_ui->oServerSaveBtn->setEnabled(editable);
    m_ui->oServerClearBtn->setEnabled(editable);
    m_ui->storageBtn->setVisible(editable);
    m_ui->oServerPlan->SetEditable(editable);
}

void RecPlanForm::RefreshStorageDevices()
{
    // Cleared first. On any read failure it returns with the combo only partly filled. Offline
    // devices are left out, and each item's data holds its device id for findData and
    // stoDevChanged.
    m_ui->comboBox->clear();
    CServiceManager* service = CServiceManager::GetInstance();
    if (const int result = service->DevGetStorageDeviceList(m_oStorageIds)) {
        PostError(result);
        return;
    }
    for (const int id : m_oStorageIds) {
        CDeviceBean device;
        if (const int result = service->DevGetElement(id, device)) {
            PostError(result);
            return;
        }
        if (IsOnline(device))
            m_ui->comboBox->addItem(QString::fromStdString(device.m_strName), device.m_nDevId);
    }
    m_ui->comboBox->setCurrentIndex(-1);
}

void RecPlanForm::SelectStorageDevice(int id)
{
    // Both -1 and an id missing from the combo (for example, an offline device, for which findData
    // gives -1) leave the combo blank.
    m_ui->comboBox->setCurrentIndex(id == -1 ? -1 : m_ui->comboBox->findData(id));
}

void RecPlanForm::AskSaveLocalPlan()
{
    // A disabled Save button means no plan was read or editing is locked, so there is nothing to
    // ask about.
    if (!m_ui->oLocalSaveBtn->isEnabled())
        return;
    // The grid is pulled into the edited copy before the comparison. Without this, edits made in
    // the grid would not count as changes.
    m_ui->oLocalPlan->GetPlan(m_pEditedLocal->m_oPlan);
    if (!RecPlanCompare::LocalChanged(*m_pSavedLocal, *m_pEditedLocal))
        return;
    if (MyMessagBox::ShowMessage(1, tr("The recording schedule has been changed. Save the settings?")) != kYes)
        return;
    if (const int result = CServiceManager::GetInstance()->CameraSetLocalRecordPlan(m_ullCameraId, *m_pEditedLocal))
        PostError(result);
    else
        PostInfo(tr("Configuration succeeded"));
}

void RecPlanForm::AskSaveServerPlan()
{
    // Same steps as the local case, against the server copies.
    if (!m_ui->oServerSaveBtn->isEnabled())
        return;
    m_ui->oServerPlan->GetPlan(m_pEditedServer->m_oPlan);
    if (!RecPlanCompare::ServerChanged(*m_pSavedServer, *m_pEditedServer))
        return;
    if (MyMessagBox::ShowMessage(1, tr("The recording schedule has been changed. Save the settings?")) != kYes)
        return;
    if (const int result = CServiceManager::GetInstance()->CameraSetServerRecordPlan(m_ullCameraId, *m_pEditedServer))
        PostError(result);
    else
        PostInfo(tr("Configuration succeeded"));
}

void RecPlanForm::getCameraId(unsigned long long id)
{
    // getTabChangedSignal sets m_bViewSwitched after it has already asked about the view it
    // leaves, so the question is not asked twice.
    if (!m_bViewSwitched) {
        if (m_pStack->currentIndex() == kLocalView)
            AskSaveLocalPlan();
        else
            AskSaveServerPlan();
    }
    // Both editors are emptied whatever view is shown, so the previous camera's plan never stays
    // on screen.
    m_ui->openCheckBox->setChecked(false);
    SetLocalPlanEditable(false);
    m_ui->oLocalPlan->ResetPlan();
    m_ui->comboBox->setCurrentIndex(-1);
    SetServerPlanEditable(false);
    m_ui->oServerPlan->ResetPlan();

    // The id is stored before the early return, so kNoCamera leaves the page blank with no camera.
    m_ullCameraId = id;
    if (id == kNoCamera)
        return;
    m_nDevId = DeviceId();
    CServiceManager* service = CServiceManager::GetInstance();
    CDeviceBean device;
    if (const int result = service->DevGetElement(m_nDevId, device)) {
        PostError(result);
        return;
    }
    // For an offline camera both views stay empty and read-only.
    if (!IsOnline(device))
        return;
    m_nView = RecPlanRights::OpensServerView(device.m_nDevType) ? kServerView : kLocalView;
    m_pStack->setCurrentIndex(m_nView);
    if (m_nView == kLocalView) {
        CLocalRecordPlanBean plan;
        // A reader set by SetLocalPlanReader answers instead of the service.
        const int result = m_fnReadLocal ? m_fnReadLocal(id, plan) : service->CameraGetLocalRecordPlan(id, plan);
        if (result != 0 && result != kNotSupported) {
            PostError(result);
            return;
        }
        *m_pSavedLocal = plan;
        *m_pEditedLocal = plan;
        // The camera's holiday setting first: a plan shown while holidays are off loses them.
        if (result == 0)
            m_ui->oLocalPlan->SetHolidayEnabled(plan.m_nHolidayFlag != 0);
        m_ui->oLocalPlan->SetPlan(m_pEditedLocal->m_oPlan);
        if (result == kNotSupported) {
            SetLocalPlanEditable(false);
        } else {
            SetLocalPlanEditable(true);
            // Plan state 0 (off): the grid is locked, but Save, the check box and Copy stay usable
            // so the plan can be switched on or saved as off.
            if (plan.m_nPlanState == 0) {
                m_ui->openCheckBox->setChecked(false);
                SetLocalPlanEditable(false);
                m_ui->oLocalSaveBtn->setEnabled(true);
                m_ui->openCheckBox->setEnabled(true);
                m_ui->oLocalCopyBtn->setEnabled(true);
            } else {
                m_ui->openCheckBox->setChecked(true);
                // The storage settings link is shown only when the plan has its store flag.
                m_ui->localStorageBtn->setVisible(plan.m_nStoreFlag != 0);
            }
            // Checked last, so a missing right overrides every enable made above.
            if (service->SessionQueryUserPermission(RecPlanRights::kRecordingScheduleRight, id) == 0) {
                m_ui->openCheckBox->setEnabled(false);
                SetLocalPlanEditable(false);
                PostError(kNoPermission);
            }
        }
    } else {
        // Reloaded for each server camera, so the combo lists the storage devices that are online
        // now.
        RefreshStorageDevices();
        CServerRecordPlanBean plan;
        if (const int result = service->CameraGetServerRecordPlan(id, plan)) {
            PostError(result);
            return;
        }
        *m_pSavedServer = plan;
        *m_pEditedServer = plan;
        m_ui->oServerPlan->SetPlan(m_pEditedServer->m_oPlan);
        SetServerPlanEditable(true);
        // With no storage device (-1) the grid is locked, but the combo, Save and Copy stay on so
        // a device can be picked or the empty plan stored.
        if (plan.m_nStorageDevId == -1) {
            SetServerPlanEditable(false);
            m_ui->oServerSaveBtn->setEnabled(true);
            m_ui->oServerCopyBtn->setEnabled(true);
            m_ui->comboBox->setEnabled(true);
        } else {
            CDeviceBean storage;
            // If the storage device cannot be read, the page stops with the controls enabled above
            // and the combo left blank.
            if (const int result = service->DevGetElement(plan.m_nStorageDevId, storage)) {
                PostError(result);
                return;
            }
            // By id: two storage devices may share a name.
            SelectStorageDevice(plan.m_nStorageDevId);
            SetServerPlanEditable(true);
        }
        if (service->SessionQueryUserPermission(RecPlanRights::kRecordingScheduleRight, id) == 0) {
            SetServerPlanEditable(false);
            PostError(kNoPermission);
        }
    }
    // Cleared so that the next camera change asks about unsaved edits again.
    m_bViewSwitched = false;
}

void RecPlanForm::getTabChangedSignal(int index)
{
    // Re-selecting the current view does nothing.
    if (index == m_nView)
        return;
    m_bViewSwitched = true;
    m_nView = index;
    // A new index other than local means the local view is being left, so the local plan is the
    // one checked.
    if (index != kLocalView)
        AskSaveLocalPlan();
    else
        AskSaveServerPlan();
    // Reloads the same camera. getCameraId then sets m_nView again from the device type, not from
    // the tab index.
    getCameraId(m_ullCameraId);
}

void RecPlanForm::on_openCheckBox_clicked()
{
    // Checked: controls unlock first, then the camera's default plan replaces the edited copy, on
    // the main stream with state 1. As in getCameraId, holidays are set before the plan is shown.
    if (m_ui->openCheckBox->isChecked()) {
        SetLocalPlanEditable(true);
        if (const int result =
                CServiceManager::GetInstance()->CameraGetDefaultLocalRecordPlan(m_ullCameraId, *m_pEditedLocal)) {
            PostError(result);
            return;
        }
        m_pEditedLocal->m_oStoreSrc.m_nStreamType = kStreamMain;
        m_pEditedLocal->m_nPlanState = 1;
        m_ui->localStorageBtn->setVisible(m_pEditedLocal->m_nStoreFlag != 0);
        m_ui->oLocalPlan->SetHolidayEnabled(m_pEditedLocal->m_nHolidayFlag != 0);
        m_ui->oLocalPlan->SetPlan(m_pEditedLocal->m_oPlan);
        return;
    }
    // Unchecked: the edited plan is marked off and the grid is emptied and locked. Save, the check
    // box and Copy stay on so the off state can be stored.
    m_pEditedLocal->m_nPlanState = 0;
    SetLocalPlanEditable(false);
    m_ui->oLocalPlan->ResetPlan();
    m_ui->oLocalSaveBtn->setEnabled(true);
    m_ui->openCheckBox->setEnabled(true);
    m_ui->oLocalCopyBtn->setEnabled(true);
}

void RecPlanForm::stoDevChanged(int index)
{
    // A negative index means no item; nothing is read.
    if (index < 0)
        return;
    const int id = m_ui->comboBox->itemData(index).toInt();
    CServiceManager* service = CServiceManager::GetInstance();
    CStoreCapBean capacity;
    // If the capacity cannot be read, the combo returns to the edited plan's device.
    if (const int result = service->DevGetStoreCapacity(id, capacity)) {
        PostError(result);
        // The plan keeps its device, and the combo shows it again.
        SelectStorageDevice(m_pEditedServer->m_nStorageDevId);
        return;
    }
    // With no free space or no free channel only a message is shown. The final selection below
    // then restores the previous device.
    if (capacity.m_nFreeSpace == 0) {
        PostInfo(tr("No space available on the storage device."));
    } else if (capacity.m_nFreeChannels == 0) {
        PostInfo(tr("No channel available on the storage device."));
    } else if (id == m_pSavedServer->m_nStorageDevId) {
        *m_pEditedServer = *m_pSavedServer;
        m_ui->oServerPlan->SetPlan(m_pEditedServer->m_oPlan);
        SetServerPlanEditable(true);
    } else {
        // The default plan is built in a copy, so a failed read leaves the edited plan and the
        // grid untouched.
        CServerRecordPlanBean plan = *m_pEditedServer;
        plan.m_nStorageDevId = id;
        if (const int result = service->CameraGetDefaultServerRecordPlan(m_ullCameraId, plan)) {
            PostError(result);
        } else {
            *m_pEditedServer = plan;
            m_ui->oServerPlan->SetPlan(m_pEditedServer->m_oPlan);
            SetServerPlanEditable(true);
        }
    }
    // The combo always ends on the device the edited plan holds, whichever branch ran.
    SelectStorageDevice(m_pEditedServer->m_nStorageDevId);
}

void RecPlanForm::on_oServerClearBtn_clicked()
{
    // Clearing drops the storage device and empties the plan. Save, Copy and the combo stay on so
    // the cleared plan can be stored.
    m_pEditedServer->m_nStorageDevId = -1;
    m_ui->comboBox->setCurrentIndex(-1);
    m_pEditedServer->m_oPlan = CPlanBean();
    SetServerPlanEditable(false);
    m_ui->oServerSaveBtn->setEnabled(true);
    m_ui->oServerCopyBtn->setEnabled(true);
    m_ui->comboBox->setEnabled(true);
    m_ui->oServerPlan->SetPlan(m_pEditedServer->m_oPlan);
}

void RecPlanForm::on_oLocalSaveBtn_clicked()
{
    // The grid goes into the edited copy first. The saved copy changes only on success, so a
    // failed save still counts as unsaved.
    m_ui->oLocalPlan->GetPlan(m_pEditedLocal->m_oPlan);
    if (const int result = CServiceManager::GetInstance()->CameraSetLocalRecordPlan(m_ullCameraId, *m_pEditedLocal)) {
        PostError(result);
        return;
    }
    PostInfo(tr("Configuration succeeded"));
    *m_pSavedLocal = *m_pEditedLocal;
}

void RecPlanForm::on_oServerSaveBtn_clicked()
{
    m_ui->oServerPlan->GetPlan(m_pEditedServer->m_oPlan);
    if (const int result = CServiceManager::GetInstance()->CameraSetServerRecordPlan(m_ullCameraId, *m_pEditedServer)) {
        PostError(result);
        return;
    }
    PostInfo(tr("Configuration succeeded"));
    *m_pSavedServer = *m_pEditedServer;
}

void RecPlanForm::on_storageBtn_clicked()
{
    // Accepted (result 1) store settings go into the edited plan only; Save sends them.
    CStorageCapacityDlg dialog(DeviceId(), this, m_pEditedServer->m_nStorageDevId, &m_pEditedServer->m_oStoreSrc);
    if (dialog.exec() == 1)
        m_pEditedServer->m_oStoreSrc = dialog.GetStoreSrc();
}

void RecPlanForm::on_localStorageBtn_clicked()
{
    CDeviceBean device;
    // The camera's parent device serves as the storage device. A failed read or a parent of -1
    // opens nothing.
    if (CServiceManager::GetInstance()->DevGetElement(DeviceId(), device) != 0 || device.m_nParentId == -1)
        return;
    CStorageCapacityDlg dialog(DeviceId(), this, device.m_nParentId, &m_pEditedLocal->m_oStoreSrc);
    if (dialog.exec() == 1)
        m_pEditedLocal->m_oStoreSrc = dialog.GetStoreSrc();
}

void RecPlanForm::CopyPlan(bool server)
{
    // A source camera is passed only for local plans.
    QList<int> sources;
    if (!server)
        sources.append(DeviceId());
    RecPlanCopyTo dialog(sources, this);
    dialog.SetServerMode(server);
    if (dialog.exec() != 1)
        return;
    QList<unsigned long long> selected;
    dialog.GetSelectedCameras(selected);
    // A server plan without a storage device takes the chosen cameras' server plans away.
    if (server && m_pEditedServer->m_nStorageDevId == -1) {
        const QString question =
            selected.size() == 1
                ? tr("The plan has no storage device: copying it removes the server recording plan of 1 camera. "
                     "Continue?")
                : tr("The plan has no storage device: copying it removes the server recording plans of %1 cameras. "
                     "Continue?")
                      .arg(selected.size());
        if (MyMessagBox::ShowMessage(1, question) != kYes)
            return;
    }
    // The chosen editor's grid is pulled in first, so the copy carries unsaved edits. Both edited
    // plans are sent, and the last argument tells the service which one to use.
    std::list<unsigned long long> cameras(selected.begin(), selected.end());
    if (server)
        m_ui->oServerPlan->GetPlan(m_pEditedServer->m_oPlan);
    else
        m_ui->oLocalPlan->GetPlan(m_pEditedLocal->m_oPlan);
    // A refusal (a target the user may not plan refuses the whole copy) is shown; progress comes as
    // batch task events.
    if (const int result =
            CServiceManager::GetInstance()->CopyRecplan(cameras, *m_pEditedServer, *m_pEditedLocal, server ? 1 : 0))
        PostError(result);
}

void RecPlanForm::on_oLocalCopyBtn_clicked()
{
    CopyPlan(false);
}

void RecPlanForm::on_oServerCopyBtn_clicked()
{
    CopyPlan(true);
}
