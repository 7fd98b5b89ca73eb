/*
 * Maintenance page whose two buttons act at once through the service. Export asks for a save path
 * and passes it, through ExportZipName, to ExportSysConfig. Import asks for a zip file and passes
 * its path to ImportSysConfig. Each posts one info message with the outcome, and a cancelled
 * chooser posts nothing.
 */
#include "gui/settings/sys_config_maintenance.h"

#include "api/api_service.h"
#include "gui/settings/sys_config_page.h"
#include "gui/settings/sys_config_values.h"
#include "ui_sys_config_maintenance.h"

namespace {
constexpr int kKindInfo = 1;
}  // namespace

sysConfig_Maintenance::sysConfig_Maintenance(QWidget* parent) : QWidget(parent), m_ui(new Ui::sysConfig_Maintenance)
{
    m_ui->setupUi(this);
    m_ui->btnImport->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnExport->setObjectName(QStringLiteral("btnPublic"));
}

sysConfig_Maintenance::~sysConfig_Maintenance()
{
    delete m_ui;
}

void sysConfig_Maintenance::on_btnExport_clicked()
{
    const QString chosen =
        SysConfigSeams::ChooseSaveFile(this, tr("Save File"), QStringLiteral("config_data"), QStringLiteral("*.zip"));
    if (chosen.isEmpty()) {
        return;
    }
    // The path reaches the service as UTF-8; a zero result counts as success.
    const int rc = CServiceManager::GetInstance()->ExportSysConfig(ExportZipName(chosen).toUtf8().toStdString());
    // Success and failure are both posted with kKindInfo.
    SysConfigPage::Post(kKindInfo, rc == 0 ? tr("Configuration files exported successfully.")
                                           : tr("Failed to export configuration files."));
}

void sysConfig_Maintenance::on_btnImport_clicked()
{
    // The chosen file is taken as it is: its ending may be in any case.
    const QString chosen = SysConfigSeams::ChooseOpenFile(this, tr("Select File"), QString(), QStringLiteral("*.zip"));
    if (chosen.isEmpty()) {
        return;
    }
    // A zero result is reported as success, and the message says the change takes effect only
    // after a restart.
    const int rc = CServiceManager::GetInstance()->ImportSysConfig(chosen.toUtf8().toStdString());
    SysConfigPage::Post(kKindInfo, rc == 0 ? tr("Configuration files imported successfully. The new configuration "
                                                "will take effect after the program restarts.")
                                           : tr("Failed to import configuration files."));
}
