/*
 * Edits a template name in a dialog: SetName fills the line edit, OK accepts and Cancel rejects,
 * and GetName reads the text whatever the result.
 */
#include "gui/recplan/rec_plan_template_rename.h"

#include "ui_rec_plan_template_rename.h"

RecPlanTemplateRename::RecPlanTemplateRename(QWidget* parent) : DialogEx(parent), m_ui(new Ui::RecPlanTemplateRename)
{
    m_ui->setupUi(this);
    m_ui->lineEdit->SetType(1, 64, 1);
    m_ui->oOkBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oCancelBtn->setObjectName(QStringLiteral("btnPublic"));
    // Only the context help button is removed from the title bar; the other flags stay.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

RecPlanTemplateRename::~RecPlanTemplateRename()
{
    delete m_ui;
}

void RecPlanTemplateRename::SetName(const QString& name)
{
    m_ui->lineEdit->setText(name);
}

QString RecPlanTemplateRename::GetName() const
{
    return m_ui->lineEdit->text();
}

void RecPlanTemplateRename::on_oOkBtn_clicked()
{
    accept();
}

void RecPlanTemplateRename::on_oCancelBtn_clicked()
{
    reject();
}
