/*
 * Sets up the one-name dialog. The edit takes 1 to 64 characters of text, OK accepts only a
 * non-empty name, and Cancel closes the dialog.
 */
#include "gui/common/group_info.h"

#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "ui_group_info.h"

namespace {
constexpr int kNameMin = 1;
constexpr int kNameMax = 64;
}  // namespace

GroupInfo::GroupInfo(QWidget* parent) : DialogEx(parent), m_ui(new Ui::GroupInfo)
{
    m_ui->setupUi(this);
    m_ui->oGroupInfoAddEdit->SetType(VyEdit::TypeText, kNameMax, kNameMin);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->oCancelBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oOkBtn->setObjectName(QStringLiteral("btnPublic"));
    // Clears the context-help hint so that the title bar shows no help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

GroupInfo::~GroupInfo()
{
    delete m_ui;
}

void GroupInfo::SetName(const QString& name)
{
    m_ui->oGroupInfoAddEdit->setText(name);
    m_ui->oOkBtn->setText(tr("OK"));
}

QString GroupInfo::GetName() const
{
    return m_ui->oGroupInfoAddEdit->text();
}

void GroupInfo::on_oOkBtn_clicked()
{
    // Only emptiness is checked, so a name made only of spaces is accepted as typed.
    if (m_ui->oGroupInfoAddEdit->text().isEmpty()) {
        PopInfo::GetInstance()->AddMsg(PopMsg(0, tr("The name cannot be empty."), std::string(), -1));
        return;
    }
    accept();
}

void GroupInfo::on_oCancelBtn_clicked()
{
    // Closing a visible dialog rejects it, so exec() returns 0.
    close();
}
