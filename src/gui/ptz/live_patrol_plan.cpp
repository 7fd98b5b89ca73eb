/*
 * Page that edits a PTZ camera's patrol week plan with RecPlanEdit in patrol mode. SetDevice binds
 * the device and the route names, and LoadPlan reads the plan and its enable status into the
 * editor. The editor's click_ok reaches OnClickOk, which writes the plan and then its status and
 * emits closeDlg on success. m_pPlan holds the last plan read or sent.
 */
#include "gui/ptz/live_patrol_plan.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/recplan/rec_plan_edit.h"
#include "records/api_data_device.h"
#include "records/api_data_record.h"
#include "ui_live_patrol_plan.h"

namespace {
constexpr int kMinimumWidth = 800;
// Recorder kinds keep their patrol plans themselves.
constexpr int kRecorderTypes[] = {48, 49};
// The ShowMessage result that switches the plan on.
constexpr int kYes = 1;
}  // namespace

LivePatrolPlan::LivePatrolPlan(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::LivePatrolPlan), m_pPlan(std::make_unique<CPlanBean>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    m_ui->widget->SetEditMode(RecPlanEdit::ModePatrol);
    setMinimumWidth(kMinimumWidth);
    connect(m_ui->widget, &RecPlanEdit::click_ok, this, &LivePatrolPlan::OnClickOk);
}

LivePatrolPlan::~LivePatrolPlan()
{
    delete m_ui;
}

RecPlanEdit* LivePatrolPlan::GetEditor() const
{
    return m_ui->widget;
}

int LivePatrolPlan::SetDevice(int devId, const QStringList& routes)
{
    m_nDevId = devId;
    m_ui->widget->SetResourceList(routes);
    return 0;
}

void LivePatrolPlan::PostError(int code) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(code), std::string(), -1));
}

int LivePatrolPlan::LoadPlan()
{
    RecPlanEdit* editor = m_ui->widget;
    // Locked first, so every early return below leaves the editor read-only.
    editor->SetEditable(false);
    CServiceManager* service = CServiceManager::GetInstance();
    CDeviceBean device;
    service->DevGetElement(m_nDevId, device);
    // Recorder kinds return 0 without reading anything.
    for (const int recorder : kRecorderTypes) {
        if (device.m_nDevType == recorder)
            return 0;
    }
    CPlanBean plan;
    if (const int result = service->PtzGetCruisePlan(m_nDevId, plan)) {
        PostError(result);
        return result;
    }
    int status = 0;
    if (const int result = service->PtzGetCruisePlanStatus(m_nDevId, &status)) {
        PostError(result);
        return result;
    }
    *m_pPlan = plan;
    // The plan is kept only once both reads have succeeded, and only status 1 ticks the enable
    // box.
    editor->SetEnableChecked(status == 1);
    editor->SetPlan(plan);
    editor->SetEditable(true);
    return 0;
}

void LivePatrolPlan::OnClickOk(bool& result)
{
    result = false;
    RecPlanEdit* editor = m_ui->widget;
    if (!editor->CheckResources())
        return;
    CPlanBean edited;
    editor->GetPlan(edited);
    // The prompt appears only for a changed, non-empty plan whose switch is off; declining still
    // saves the plan with the switch off.
    if (edited != editor->GetSavedTemplate().m_oPlan && !edited.IsEmpty() && !editor->IsEnableChecked()) {
        if (MyMessagBox::ShowMessage(1, tr("The patrol plan has not been started. Do you want to start it now?")) ==
            kYes) {
            editor->SetEnableChecked(true);
        }
    }
    *m_pPlan = edited;
    CServiceManager* service = CServiceManager::GetInstance();
    // The plan is written before its status, so a failing status write returns after the plan was
    // already sent.
    if (const int code = service->PtzSetCruisePlan(m_nDevId, *m_pPlan)) {
        PostError(code);
        return;
    }
    if (const int code = service->PtzSetCruisePlanStatus(m_nDevId, editor->IsEnableChecked() ? 1 : 0)) {
        PostError(code);
        return;
    }
    PopInfo::GetInstance()->AddMsg(PopMsg(1, tr("Configuration succeeded"), std::string(), -1));
    // result is true only when both writes succeeded.
    result = true;
    Q_EMIT closeDlg();
}
