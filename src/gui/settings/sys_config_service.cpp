/*
 * Clock-sync settings page for configuration 201: a check box and an interval box whose codes are
 * minutes. LoadConfig fills both and keeps the record it read. Save builds from the stored record
 * and writes only a changed one.
 */
#include "gui/settings/sys_config_service.h"

#include "gui/settings/sys_config_page.h"
#include "ui_sys_config_service.h"

namespace {
constexpr int kConfigId = 201;
}  // namespace

SysConfigService::SysConfigService(QWidget* parent) : QWidget(parent), m_ui(new Ui::SysConfigService)
{
    m_ui->setupUi(this);
    m_ui->btnDefault->setObjectName(QStringLiteral("btnPublic"));
    SysConfigPage::RestyleCombo(m_ui->oInterval);
    // Each item's code is its interval in minutes: "1 Hour" carries 60 and "24 Hours" carries
    // 1440.
    m_ui->oInterval->addItem(tr("5 Minutes"), 5);
    m_ui->oInterval->addItem(tr("15 Minutes"), 15);
    m_ui->oInterval->addItem(tr("30 Minutes"), 30);
    m_ui->oInterval->addItem(tr("1 Hour"), 60);
    m_ui->oInterval->addItem(tr("2 Hours"), 120);
    m_ui->oInterval->addItem(tr("4 Hours"), 240);
    m_ui->oInterval->addItem(tr("8 Hours"), 480);
    m_ui->oInterval->addItem(tr("12 Hours"), 720);
    m_ui->oInterval->addItem(tr("24 Hours"), 1440);
    LoadConfig();
}

SysConfigService::~SysConfigService()
{
    delete m_ui;
}

void SysConfigService::LoadConfig()
{
    const CServiceParam record = SysConfigPage::Read<CServiceParam>(kConfigId);
    // Only the value 1 counts as on; any other stored value leaves the box unchecked.
    const bool on = record.m_nAutoSyncTime == 1;
    m_ui->EnableSync->setChecked(on);
    // The interval box's enable state is set here from the loaded flag.
    m_ui->oInterval->setEnabled(on);
    // A stored interval with no matching item leaves the box without a current item, and Save then
    // keeps the stored interval.
    SysConfigPage::SelectCode(m_ui->oInterval, record.m_nSyncTime);
    m_oStored = record;
}

int SysConfigService::Save()
{
    // The check box is written as 1 or 0.
    return SysConfigPage::Write(
        kConfigId, m_oStored,
        ServiceValues::Build(m_oStored, m_ui->EnableSync->isChecked(), SysConfigPage::CurrentCode(m_ui->oInterval)));
}

void SysConfigService::on_btnDefault_clicked()
{
    SysConfigPage::RestoreDefaults("SysConfigService", kConfigId, [this] { LoadConfig(); });
}
