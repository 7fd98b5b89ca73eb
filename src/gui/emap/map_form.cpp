#include "gui/emap/map_form.h"

#include "gui/common/module_table.h"

#include <QLabel>
#include <QVBoxLayout>

MapForm::MapForm(QWidget* parent) : PageForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pName = new QLabel(ModuleTable::GetModuleName(kPageId), this);
    m_pName->setObjectName(QStringLiteral("ModuleName"));
    m_pName->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pName);
}

MapForm::~MapForm() = default;

void MapForm::ResetForUser()
{
    m_pName->setText(ModuleTable::GetModuleName(kPageId));
}
