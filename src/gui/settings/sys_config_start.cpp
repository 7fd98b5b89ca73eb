/*
 * Automatic-login settings page for configuration 100. It also reads configuration 900 once, only
 * to put its m_strManager into the check box's label. Save changes only the auto-login flag, so
 * every other field of the stored record passes through.
 */
#include "gui/settings/sys_config_start.h"

#include "gui/settings/sys_config_page.h"
#include "ui_sys_config_start.h"

namespace {
constexpr int kConfigId = 100;
// kCustomizedId is read once, by the constructor.
constexpr int kCustomizedId = 900;
}  // namespace

SysConfigStart::SysConfigStart(QWidget* parent) : QWidget(parent), m_ui(new Ui::SysConfigStart)
{
    m_ui->setupUi(this);
    m_ui->btnDefault->setObjectName(QStringLiteral("btnPublic"));
    // If this read fails, the label gets the record's constructor value.
    const CCustomizedInfo product = SysConfigPage::Read<CCustomizedInfo>(kCustomizedId);
    m_ui->EnableAutoLogin->setText(tr("Enable Auto Login to %1").arg(QString::fromStdString(product.m_strManager)));
    LoadConfig();
    // These controls are hidden after loading. Their widgets never feed Save, so the record values
    // behind them stay as stored.
    m_ui->EnableAutoLoginSys->hide();
    m_ui->passWordEdit->hide();
    m_ui->userNameEdit->hide();
    m_ui->label->hide();
    m_ui->label_2->hide();
}

SysConfigStart::~SysConfigStart()
{
    delete m_ui;
}

void SysConfigStart::LoadConfig()
{
    const CStartupParam record = SysConfigPage::Read<CStartupParam>(kConfigId);
    // Only 1 checks the box.
    m_ui->EnableAutoLogin->setChecked(record.m_nAutoLogin == 1);
    m_oStored = record;
}

int SysConfigStart::Save()
{
    return SysConfigPage::Write(kConfigId, m_oStored,
                                StartValues::Build(m_oStored, m_ui->EnableAutoLogin->isChecked()));
}

void SysConfigStart::on_btnDefault_clicked()
{
    SysConfigPage::RestoreDefaults("SysConfigStart", kConfigId, [this] { LoadConfig(); });
}
