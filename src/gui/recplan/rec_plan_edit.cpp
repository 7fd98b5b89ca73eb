/*
 * Edits a week plan with optional extra days, in plan, patrol or template mode. Two copies are
 * kept: m_pSaved is the last stored state and m_pEdited is what the grid changes, and comparing
 * them decides whether to ask before switching templates. RefreshPlan rebuilds m_oRows, the row
 * list the model reads, from m_pEdited; it renumbers the extra days and refreshes the Copy To
 * list, so it must run after every change to the extra days. Template menu actions sit in
 * m_pTemplateActions at their template id. Saving emits click_ok for the owner to store the plan.
 */
#include "gui/recplan/rec_plan_edit.h"

#include "api/api_service.h"
#include "common/api_log.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/recplan/add_holiday_dlg.h"
#include "gui/recplan/plan_sections.h"
#include "gui/recplan/rec_plan_delegate.h"
#include "gui/recplan/rec_plan_table_view_ex.h"
#include "gui/recplan/rec_plan_template_rename.h"
#include "gui/recplan/rec_plan_time_section.h"
#include "gui/recplan/template_dlg.h"
#include "records/api_data_record.h"
#include "ui_rec_plan_edit.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <list>

namespace {
// This value of ShowMessage's result is treated as the answer to save.
constexpr int kYes = 1;
// The form is never narrower than 700 pixels or the grid's own minimum width.
constexpr int kMinimumWidth = 700;
}  // namespace

RecPlanEdit::RecPlanEdit(QWidget* parent)
    : QWidget(parent),
      m_ui(new Ui::RecPlanEdit),
      m_pSaved(std::make_unique<CPlanTemplateBean>()),
      m_pEdited(std::make_unique<CPlanTemplateBean>()),
      m_pActions(nullptr)
{
    m_ui->setupUi(this);
    KeepGridWhole();
    m_ui->btnSelTemp->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oRenameBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oEditTemp->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oClearBtn->setObjectName(QStringLiteral("ClearBtn"));
    m_ui->oAddHolidayBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oSaveBtn->setObjectName(QStringLiteral("btnPublic"));
    // ModePlan touches no template, so it is safe to set here before the template menu exists; in
    // ModeTemplate it would find no template 1 yet.
    SetEditMode(ModePlan);
    m_ui->templateTableView->SetPlan(&m_pEdited->m_oPlan);
    m_pActions = new QActionGroup(this);
    connect(m_pActions, &QActionGroup::triggered, this, &RecPlanEdit::OnActionTriggered);
    InitTemplateMenu();
    // The model reads m_oRows through a pointer, so m_oRows must outlive the model's use by the
    // grid.
    m_pModel = std::make_unique<PlanModel>(&m_oRows);
    m_ui->templateTableView->setModel(m_pModel.get());
    RefreshPlan();
    connect(m_ui->templateTableView, &RecPlanTableViewEx::del_row, this, &RecPlanEdit::OnDelRow);
}

RecPlanEdit::~RecPlanEdit()
{
    // The grid goes with the form; it must not outlive its model's rows.
    m_ui->templateTableView->setModel(nullptr);
    delete m_ui;
}

RecPlanTableViewEx* RecPlanEdit::GetGrid() const
{
    return m_ui->templateTableView;
}

QAction* RecPlanEdit::TemplateAction(int id) const
{
    return id >= 0 && id < kTemplateSlots ? m_pTemplateActions[id] : nullptr;
}

void RecPlanEdit::PostError(int code) const
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(code), std::string(), -1));
}

void RecPlanEdit::SetEditMode(int mode)
{
    m_nMode = mode;
    RecPlanTableViewEx* grid = m_ui->templateTableView;
    if (mode == ModeTemplate) {
        m_ui->oEditTemp->hide();
        m_ui->checkStartPlan->hide();
        m_ui->oRenameBtn->show();
        m_ui->oSaveBtn->show();
        grid->SetResourceMode(false);
        // Template 1 opens through the same path as a menu choice.
        if (QAction* first = TemplateAction(1)) {
            OnActionTriggered(first);
        } else {
            // No template 1 to open on: an empty plan, read-only.
            *m_pSaved = CPlanTemplateBean();
            *m_pEdited = CPlanTemplateBean();
            RefreshPlan();
            SetTemplateEditing(false);
        }
    } else if (mode == ModePatrol) {
        m_ui->oRenameBtn->hide();
        m_ui->oEditTemp->show();
        m_ui->checkStartPlan->show();
        m_ui->oSaveBtn->show();
        grid->SetResourceMode(true);
    } else {
        m_ui->checkStartPlan->hide();
        m_ui->oRenameBtn->hide();
        m_ui->oSaveBtn->hide();
        m_ui->oEditTemp->show();
        grid->SetResourceMode(false);
    }
}

void RecPlanEdit::InitTemplateMenu()
{
    // The old actions are removed first so that no slot keeps an id from the previous template
    // list.
    for (QAction*& action : m_pTemplateActions) {
        if (action != nullptr) {
            m_pActions->removeAction(action);
            delete action;
            action = nullptr;
        }
    }
    CServiceManager* service = CServiceManager::GetInstance();
    std::list<int> ids;
    if (const int result = service->TempQueryElement(ids)) {
        PostError(result);
        return;
    }
    auto* menu = new QMenu(this);
    for (const int id : ids) {
        CPlanTemplateBean stored;
        if (const int result = service->TempGetElement(id, stored)) {
            PostError(result);
            // On a read failure the new menu is discarded and the button keeps its current menu.
            delete menu;
            return;
        }
        const QString text = TemplateText(id, stored.m_strName);
        // An id outside 0..kTemplateSlots-1 has no slot; it is logged and left out of the menu.
        if (id < 0 || id >= kTemplateSlots) {
            CServiceManager::SysLog(static_cast<unsigned long>(QCoreApplication::applicationPid()), VymThreadId(),
                                    LOG_LEVEL_WARN, "recplan_edit", __LINE__, "Invalid template id: %d", id);
            continue;
        }
        auto* action = new QAction(text, m_pActions);
        // The slot index is the template id, which OnActionTriggered maps back from the action.
        m_pTemplateActions[id] = action;
        menu->addAction(action);
    }
    QMenu* old = m_ui->btnSelTemp->menu();
    m_ui->btnSelTemp->setMenu(menu);
    // The old menu is deleted only after the button holds the new one.
    delete old;
}

QString RecPlanEdit::TemplateText(int id, const std::string& name)
{
    if (id == 1)
        return tr("All Day");
    if (id == 2)
        return tr("Work Day");
    if (name.empty())
        return tr("Template %1").arg(QString::number(id - 2));
    return QString::fromStdString(name);
}

void RecPlanEdit::KeepGridWhole()
{
    setMinimumWidth(qMax(kMinimumWidth, m_ui->templateTableView->minimumWidth()));
}

void RecPlanEdit::RefreshPlan()
{
    m_oRows.clear();
    for (int row = 0; row < PlanSections::kWeekdays; ++row)
        m_oRows.append(qMakePair(RecPlanTableViewEx::DayName(row), QString()));
    // Numbering here lets the delegate and CopyTo find each extra day by number.
    PlanSections::NumberExtraDays(m_pEdited->m_oPlan);
    for (const CExPlanBean& day : m_pEdited->m_oPlan.m_oExPlanList)
        m_oRows.append(qMakePair(QString::fromStdString(day.m_strDate), QString()));
    if (m_pModel)
        m_pModel->RefreshAll();
    RecPlanTableViewEx* grid = m_ui->templateTableView;
    for (int row = 0; row < m_oRows.size(); ++row)
        grid->setRowHeight(row, RecPlanTableViewEx::kRowHeight);
    grid->ForgetRows();
    // The list order matches PlanSections::CopyTo: "All" is 0, the weekday names 1..7, and extra
    // day number n is n + 7.
    QStringList copyTo{tr("All")};
    for (const auto& row : m_oRows)
        copyTo << row.first;
    grid->SetCopyToList(copyTo);
    KeepGridWhole();
    // The holiday button still also depends on the clear button being enabled and on the holiday
    // limit.
    UpdateHolidayButton(true);
}

void RecPlanEdit::SetTemplateEditing(bool enabled)
{
    m_ui->oSaveBtn->setEnabled(enabled);
    m_ui->oClearBtn->setEnabled(enabled);
    m_ui->oRenameBtn->setEnabled(enabled);
    m_ui->templateTableView->setEnabled(enabled);
    m_ui->templateTableView->GetEditor()->SetCopyToEnabled(enabled);
    m_ui->templateTableView->SetEditorEnabled(enabled);
    UpdateHolidayButton(enabled);
}

bool RecPlanEdit::LoadTemplate(int id)
{
    CPlanTemplateBean stored;
    if (const int result = CServiceManager::GetInstance()->TempGetElement(id, stored)) {
        PostError(result);
        return false;
    }
    *m_pSaved = stored;
    *m_pEdited = stored;
    // Without holidays, both copies drop their extra days, so they still compare equal.
    if (!m_bHolidays) {
        m_pSaved->m_oPlan.m_oExPlanList.clear();
        m_pEdited->m_oPlan.m_oExPlanList.clear();
    }
    RefreshPlan();
    // The two fixed templates are read-only in the template dialog.
    SetTemplateEditing(!(m_nMode == ModeTemplate && (id == 1 || id == 2)));
    m_pModel->RefreshAll();
    return true;
}

void RecPlanEdit::OnActionTriggered(QAction* action)
{
    // The action's slot gives the template id; an action not in any slot does nothing.
    int id = -1;
    for (int slot = 0; slot < kTemplateSlots; ++slot) {
        if (action != nullptr && m_pTemplateActions[slot] == action)
            id = slot;
    }
    if (id < 0)
        return;
    // Only template mode asks before switching. Answering Yes followed by a failed save keeps the
    // current template; answering No drops the edits.
    if (m_nMode == ModeTemplate && *m_pEdited != *m_pSaved) {
        if (MyMessagBox::ShowMessage(1, tr("The recording schedule has been changed. Save the settings?")) == kYes &&
            !Save())
            return;  // the changes stay on the template they belong to
    }
    // The leaving template's id and saved name are read before LoadTemplate overwrites m_pSaved.
    const int left = m_nTemplateId;
    const std::string leftName = m_pSaved->m_strName;
    if (!LoadTemplate(id))
        return;
    // Edits dropped with "No" take an unsaved new name with them.
    if (QAction* previous = TemplateAction(left))
        previous->setText(TemplateText(left, left == id ? m_pSaved->m_strName : leftName));
    m_nTemplateId = id;
    // Read after the restore: the chosen entry may be the one whose dropped name was just put back.
    if (m_nMode == ModeTemplate)
        m_ui->btnSelTemp->setText(action->text());
}

void RecPlanEdit::on_oAddHolidayBtn_clicked()
{
    AddHolidayDlg dialog(this);
    if (dialog.exec() != 1)
        return;
    // InsertExtraDay returns false for a date already in the list, and nothing is added.
    if (!PlanSections::InsertExtraDay(m_pEdited->m_oPlan, dialog.GetDate().toUtf8().toStdString())) {
        PopInfo::GetInstance()->AddMsg(PopMsg(1, tr("The date already exists."), std::string(), -1));
        return;
    }
    RefreshPlan();
}

void RecPlanEdit::on_oRenameBtn_clicked()
{
    RecPlanTemplateRename dialog(this);
    dialog.SetName(m_ui->btnSelTemp->text());
    if (dialog.exec() != 1)
        return;
    const QString name = dialog.GetName();
    m_ui->btnSelTemp->setText(name);
    if (QAction* action = TemplateAction(m_nTemplateId))
        action->setText(name);
    // Only the edited copy takes the name, so the template counts as changed until it is saved.
    m_pEdited->m_strName = name.toUtf8().toStdString();
}

void RecPlanEdit::on_oClearBtn_clicked()
{
    // Clearing drops every section and extra day but keeps the template's name.
    m_pEdited->m_oPlan = CPlanBean();
    RefreshPlan();
}

void RecPlanEdit::OnDelRow()
{
    // The selected row is forgotten because the deleted row may no longer exist.
    m_ui->templateTableView->GetDelegate()->SetRow(-1);
    RefreshPlan();
}

void RecPlanEdit::on_oEditTemp_clicked()
{
    {
        TemplateDlg dialog(this);
        dialog.exec();
    }
    // The menu is rebuilt from the stored templates after the template dialog has closed.
    InitTemplateMenu();
}

bool RecPlanEdit::Save()
{
    bool ok = false;
    // A receiver of click_ok sets ok by reference; with no receiver ok stays false. In patrol mode
    // the saved copy is not updated even on success.
    Q_EMIT click_ok(ok);
    if (ok && m_nMode != ModePatrol)
        *m_pSaved = *m_pEdited;
    return ok;
}

void RecPlanEdit::on_oSaveBtn_clicked()
{
    Save();
}

// Only the plan is replaced in both copies; the template name stays as it was.
void RecPlanEdit::SetPlan(const CPlanBean& plan)
{
    m_pSaved->m_oPlan = plan;
    m_pEdited->m_oPlan = plan;
    if (!m_bHolidays) {
        m_pSaved->m_oPlan.m_oExPlanList.clear();
        m_pEdited->m_oPlan.m_oExPlanList.clear();
    }
    // Selection is cleared before the rows are rebuilt.
    m_ui->templateTableView->SelectRow(-1);
    RefreshPlan();
    m_pModel->RefreshAll();
}

void RecPlanEdit::GetPlan(CPlanBean& plan) const
{
    plan = m_pEdited->m_oPlan;
}

void RecPlanEdit::SetEditable(bool editable)
{
    m_bEditable = editable;
    m_ui->btnSelTemp->setEnabled(editable);
    m_ui->oClearBtn->setEnabled(editable);
    m_ui->oEditTemp->setEnabled(editable);
    m_ui->templateTableView->setEnabled(editable);
    m_ui->templateTableView->GetEditor()->SetCopyToEnabled(editable);
    m_ui->templateTableView->SetEditorEnabled(editable);
    if (m_nMode == ModePatrol) {
        m_ui->oSaveBtn->setEnabled(editable);
        m_ui->checkStartPlan->setEnabled(editable);
    }
    UpdateHolidayButton(editable);
}

void RecPlanEdit::UpdateHolidayButton(bool enabled)
{
    // The button is enabled only when the clear button is enabled, the caller allows it, and fewer
    // than kMaxHolidays extra days exist.
    m_ui->oAddHolidayBtn->setEnabled(m_ui->oClearBtn->isEnabled() && enabled &&
                                     m_pEdited->m_oPlan.m_oExPlanList.size() < size_t(kMaxHolidays));
}

void RecPlanEdit::SetHolidayEnabled(bool enabled)
{
    const bool changed = enabled != m_bHolidays;
    m_bHolidays = enabled;
    if (enabled) {
        m_ui->oAddHolidayBtn->show();
    } else {
        m_pEdited->m_oPlan.m_oExPlanList.clear();
        m_ui->oAddHolidayBtn->hide();
    }
    // No row stays for a holiday that is gone.
    if (changed)
        RefreshPlan();
}

// Locks editing and empties both plans, so the two copies compare equal again.
void RecPlanEdit::ResetPlan()
{
    m_ui->templateTableView->SetEditorEnabled(false);
    SetEditable(false);
    m_pEdited->m_oPlan = CPlanBean();
    m_pSaved->m_oPlan = CPlanBean();
    RefreshPlan();
}

void RecPlanEdit::SetResourceList(const QStringList& resources)
{
    m_ui->templateTableView->GetEditor()->SetResourceList(resources);
}

void RecPlanEdit::SetEnableChecked(bool checked)
{
    m_ui->checkStartPlan->setChecked(checked);
}

bool RecPlanEdit::IsEnableChecked() const
{
    return m_ui->checkStartPlan->isChecked();
}

bool RecPlanEdit::CheckResources()
{
    // Only patrol mode checks resources; checkCombox sets ok.
    if (m_nMode != ModePatrol)
        return true;
    bool ok = true;
    m_ui->templateTableView->checkCombox(ok);
    return ok;
}
