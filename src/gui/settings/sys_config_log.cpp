/*
 * Log-retention settings page. It fills both combo boxes with the same four keep-time choices,
 * coded 0 to 3, and selects the codes read from configuration 102 when built. Save passes the
 * stored copy and a record built from it plus the two chosen codes to SysConfigPage::Write.
 * Default goes through SysConfigPage::RestoreDefaults and then reloads the page.
 */
#include "gui/settings/sys_config_log.h"

#include "gui/settings/sys_config_page.h"
#include "ui_sys_config_log.h"

namespace {
constexpr int kConfigId = 102;
}  // namespace

SysConfigLog::SysConfigLog(QWidget* parent) : QWidget(parent), m_ui(new Ui::SysConfigLog)
{
    m_ui->setupUi(this);
    m_ui->btnDefault->setObjectName(QStringLiteral("btnPublic"));
    SysConfigPage::RestyleCombo(m_ui->oAlarmLog);
    SysConfigPage::RestyleCombo(m_ui->oOpLog);
    for (QComboBox* box : {m_ui->oOpLog, m_ui->oAlarmLog}) {
        box->addItem(tr("10 Days"), 0);
        box->addItem(tr("30 Days"), 1);
        box->addItem(tr("60 Days"), 2);
        box->addItem(tr("Permanent"), 3);
    }
    // The items must exist before LoadConfig selects among them by code.
    LoadConfig();
}

SysConfigLog::~SysConfigLog()
{
    delete m_ui;
}

void SysConfigLog::LoadConfig()
{
    const CLogParam record = SysConfigPage::Read<CLogParam>(kConfigId);
    SysConfigPage::SelectCode(m_ui->oOpLog, record.m_nOpLogKeepTime);
    SysConfigPage::SelectCode(m_ui->oAlarmLog, record.m_nAlarmKeepTime);
    // Save builds its new record on this last-read copy, so fields the page does not show are
    // carried over.
    m_oStored = record;
}

int SysConfigLog::Save()
{
    return SysConfigPage::Write(kConfigId, m_oStored,
                                LogValues::Build(m_oStored, SysConfigPage::CurrentCode(m_ui->oOpLog),
                                                 SysConfigPage::CurrentCode(m_ui->oAlarmLog)));
}

void SysConfigLog::on_btnDefault_clicked()
{
    SysConfigPage::RestoreDefaults("SysConfigLog", kConfigId, [this] { LoadConfig(); });
}
