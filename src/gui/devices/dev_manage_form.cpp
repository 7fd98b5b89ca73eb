#include "gui/devices/dev_manage_form.h"

#include "gui/app/home_btn.h"

#include <QLabel>
#include <QVBoxLayout>

DevManageForm::DevManageForm(QWidget* parent) : PageForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pName = new QLabel(HomeBtn::GetModuleName(kPageId), this);
    m_pName->setObjectName(QStringLiteral("ModuleName"));
    m_pName->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pName);
}

DevManageForm::~DevManageForm() = default;

void DevManageForm::ResetForUser()
{
    m_pName->setText(HomeBtn::GetModuleName(kPageId));
}
