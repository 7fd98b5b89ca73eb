/*
 * Puts the template-mode schedule editor in a dialog. The editor's click_ok signal reaches
 * OnClickOk, which sends the edited template to the service and posts a pop-up with the outcome.
 * The ok flag goes back to the editor through the signal's reference argument.
 */
#include "gui/recplan/template_dlg.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/recplan/rec_plan_edit.h"
#include "records/api_data_record.h"
#include "ui_template_dlg.h"

TemplateDlg::TemplateDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::TemplateDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumWidth(800);
    m_ui->widget->SetEditMode(RecPlanEdit::ModeTemplate);
    connect(m_ui->widget, &RecPlanEdit::click_ok, this, &TemplateDlg::OnClickOk);
}

TemplateDlg::~TemplateDlg()
{
    delete m_ui;
}

RecPlanEdit* TemplateDlg::GetEditor() const
{
    return m_ui->widget;
}

void TemplateDlg::OnClickOk(bool& ok)
{
    CPlanTemplateBean edited = m_ui->widget->GetEditedTemplate();
    // A nonzero result is an error code: its text is shown and ok is set to false, so the template
    // does not count as stored.
    if (const int result = CServiceManager::GetInstance()->TempModifyElement(edited)) {
        PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
        ok = false;
        return;
    }
    PopInfo::GetInstance()->AddMsg(PopMsg(1, tr("Configuration succeeded"), std::string(), -1));
    ok = true;
}
