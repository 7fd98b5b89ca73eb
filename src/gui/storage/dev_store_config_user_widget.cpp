/*
 * Sets a new password for one of the device's accounts. SetDevice refills the account box, with
 * "admin" first only for admin 1 and then "operator", without touching the password fields or the
 * enabled state. Apply checks that both fields match and that an admin password is not empty. It
 * then reads the device record and stops if that fails, and finally sends the account name and
 * password. Each outcome is posted as a message.
 */
#include "gui/storage/dev_store_config_user_widget.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_device.h"
#include "ui_dev_store_config_user_widget.h"

#include <QListView>

#include <string>

namespace {

constexpr int kPasswordMax = 32;

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

}  // namespace

DevStoreConfigUserWidget::DevStoreConfigUserWidget(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::DevStoreConfigUserWidget)
{
    m_ui->setupUi(this);
    // Both fields accept at most kPasswordMax characters.
    m_ui->oDevStoConPasEdit->SetType(VyEdit::TypePassword, kPasswordMax, 0);
    m_ui->oDevStoConPasSureEdit->SetType(VyEdit::TypePassword, kPasswordMax, 0);
    // The style sheet's names; the slot is bound by name already.
    m_ui->oDevStoConUserBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oDevStoConUserCheck->setObjectName(QStringLiteral("combPublic"));
    // The popup list gets a QListView owned by the combo box.
    m_ui->oDevStoConUserCheck->setView(new QListView(m_ui->oDevStoConUserCheck));
    m_nDevId = -1;
}

DevStoreConfigUserWidget::~DevStoreConfigUserWidget()
{
    delete m_ui;
}

void DevStoreConfigUserWidget::SetDevice(int deviceId, int admin)
{
    m_nDevId = deviceId;
    m_ui->oDevStoConUserCheck->clear();
    if (admin == 1) {
        m_ui->oDevStoConUserCheck->addItem(QStringLiteral("admin"));
    }
    m_ui->oDevStoConUserCheck->addItem(QStringLiteral("operator"));
}

void DevStoreConfigUserWidget::on_oDevStoConUserBtn_clicked()
{
    const QString password = m_ui->oDevStoConPasEdit->text();
    // Checked first, so two empty fields pass for "operator".
    if (password != m_ui->oDevStoConPasSureEdit->text()) {
        Post(0, tr("The passwords entered are not the same. Please enter again."));
        return;
    }
    const QString user = m_ui->oDevStoConUserCheck->currentText();
    // An empty password is allowed only for "operator".
    if (user == QLatin1String("admin") && password.isEmpty()) {
        Post(0, tr("The admin password must be set."));
        return;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    CDeviceBean device;
    // A failed read stops before anything is sent.
    const int read = service->DevGetElement(m_nDevId, device);
    if (read != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(read));
        return;
    }
    // The device record holds the program's own login, not necessarily the chosen account's: the
    // password is always sent.
    const std::string userText = user.toStdString();
    const std::string passwordText = password.toStdString();
    const int result = service->DevSetPassword(m_nDevId, userText.c_str(), passwordText.c_str());
    if (result != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    Post(1, tr("Configuration succeeded"));
}
