#include "gui/alarm/alarm_record_form.h"

#include "gui/common/module_table.h"
#include "gui/common/sub_tab_widget.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

AlarmRecordForm::AlarmRecordForm(QWidget* parent) : PageForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pName = new QLabel(ModuleTable::GetModuleName(kPageId), this);
    m_pName->setObjectName(QStringLiteral("ModuleName"));
    m_pName->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pName);

    m_pTabs = new CSubTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("CustomTabWidget"));
    auto* latest = new QFrame(m_pTabs);
    latest->setObjectName(QStringLiteral("alarm_frameLeft"));
    auto* history = new QFrame(m_pTabs);
    history->setObjectName(QStringLiteral("alarm_frameRight"));
    m_pTabs->AddTab(tr("Latest Alarm"), latest);
    m_pTabs->AddTab(tr("History"), history);
    m_pTabs->SetCurrentTab(kLatestTab);
    layout->addWidget(m_pTabs, 1);
}

AlarmRecordForm::~AlarmRecordForm() = default;

void AlarmRecordForm::ResetForUser()
{
    m_pName->setText(ModuleTable::GetModuleName(kPageId));
}

int AlarmRecordForm::ResetTab(int tab)
{
    if (tab != kLatestTab && tab != kHistoryTab) {
        return kErrBadTab;
    }
    m_pTabs->SetCurrentTab(tab);
    return kOk;
}

int AlarmRecordForm::GetCurrentTab() const
{
    return m_pTabs->GetCurrentIndex();
}
