/*
 * Reads whether a device synchronises its time by NTP, and from which server, and writes both
 * back. SetDevice disables the page when the read fails. Otherwise it fills the check box and
 * server field, then enables the page only for admin 1. The server field is editable only while
 * the check box is not unchecked. Apply refuses an empty server while synchronisation is on, and
 * otherwise sends enable 0 or 1 with the text as typed.
 */
#include "gui/storage/dev_store_config_time_widget.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "ui_dev_store_config_time_widget.h"

#include <string>

DevStoreConfigTimeWidget::DevStoreConfigTimeWidget(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::DevStoreConfigTimeWidget)
{
    m_ui->setupUi(this);
    // The style sheet's name for action buttons; the slot is bound by name already.
    m_ui->oDevStoConNtpBtn->setObjectName(QStringLiteral("btnPublic"));
    m_nDevId = -1;
}

DevStoreConfigTimeWidget::~DevStoreConfigTimeWidget()
{
    delete m_ui;
}

void DevStoreConfigTimeWidget::SetDevice(int deviceId, int admin)
{
    m_nDevId = deviceId;
    int enable = 0;
    std::string server;
    if (CServiceManager::GetInstance()->DevGetNtpServer(deviceId, &enable, server) != 0) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    m_ui->oDevStoConNtpCheck->setChecked(enable == 1);
    // setChecked does not emit clicked, so the field's enabled state is set here explicitly.
    ApplyCheckRule();
    m_ui->oDevStoConNtpEdit->setText(QString::fromStdString(server));
    setEnabled(admin == 1);
}

void DevStoreConfigTimeWidget::ApplyCheckRule()
{
    // A partially checked box counts as on.
    m_ui->oDevStoConNtpEdit->setEnabled(m_ui->oDevStoConNtpCheck->checkState() != Qt::Unchecked);
}

void DevStoreConfigTimeWidget::on_oDevStoConNtpCheck_clicked()
{
    ApplyCheckRule();
}

void DevStoreConfigTimeWidget::on_oDevStoConNtpBtn_clicked()
{
    const int enable = m_ui->oDevStoConNtpCheck->isChecked() ? 1 : 0;
    const QString server = m_ui->oDevStoConNtpEdit->text();
    // An empty server is accepted when synchronisation is off.
    if (enable == 1 && server.isEmpty()) {
        PopInfo::GetInstance()->AddMsg(PopMsg(0, tr("The server IP/domain cannot be empty."), std::string(), -1));
        return;
    }
    // Held in a local so the c_str pointer stays valid through the call.
    const std::string text = server.toStdString();
    const int result = CServiceManager::GetInstance()->DevSetNtpServer(m_nDevId, enable, text.c_str());
    if (result != 0) {
        PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
        return;
    }
    PopInfo::GetInstance()->AddMsg(PopMsg(1, tr("Configuration succeeded"), std::string(), -1));
}
