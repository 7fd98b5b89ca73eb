/*
 * Runs the decoder dialog. The constructor fills username and password from the stored decoder
 * login, and SetDevice then picks add mode or loads a record for editing. A press on the add
 * button checks the typed fields, rewrites the port as clamped and checks the right. It then
 * builds the record over m_oDevice and adds or modifies it; any failure posts a message and leaves
 * the dialog open. Only after the service accepts is the login stored and the dialog accepted.
 */
#include "gui/tvwall/dev_decoder_info.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "gui/common/dev_login_store.h"
#include "gui/tvwall/dev_decoder_info_check.h"
#include "ui_dev_decoder_info.h"

namespace {

// The error code whose text is shown when the user lacks the right.
constexpr int kNoRight = 2026;
constexpr VY_ULONGLONG kAnyResource = static_cast<VY_ULONGLONG>(-1);

void Post(const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1));
}

}  // namespace

DevDecoderInfo::DevDecoderInfo(QWidget* parent) : DialogEx(parent), m_ui(new Ui::DevDecoderInfo)
{
    m_ui->setupUi(this);
    m_ui->oDcNameEdit->SetType(VyEdit::TypeText, 64, 1);
    m_ui->oDcUserNameEdit->SetType(VyEdit::TypeIdentifier, 32, 1);
    m_ui->oDcPasswordEdit->SetType(VyEdit::TypePassword, 32, 0);
    // Maximum first, the same order ClampNumber uses, so the field and ClampPort agree.
    m_ui->oDcPortEdit->SetNumberRange(DevDecoderInfoCheck::kMaxPort, DevDecoderInfoCheck::kMinPort);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->addBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->CancleBtn->setObjectName(QStringLiteral("btnPublic"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_bAddMode = true;
    // Runs before SetDevice, so in edit mode the record's own username and password replace the
    // stored ones.
    LoadUserInfo();
}

DevDecoderInfo::~DevDecoderInfo()
{
    delete m_ui;
}

void DevDecoderInfo::LoadUserInfo()
{
    DevLoginStore::Login login;
    DevLoginStore::Load(DevLoginStore::kDecoder, login);
    m_ui->oDcUserNameEdit->setText(login.user);
    m_ui->oDcPasswordEdit->setText(login.password);
}

void DevDecoderInfo::SaveUserInfo()
{
    DevLoginStore::Login login;
    login.user = m_ui->oDcUserNameEdit->text();
    login.password = m_ui->oDcPasswordEdit->text();
    DevLoginStore::Save(DevLoginStore::kDecoder, login);
}

void DevDecoderInfo::SetDevice(const CDeviceBean* device)
{
    if (device == nullptr) {
        m_bAddMode = true;
        // Only the port is preset; the login loaded by the constructor stays.
        m_ui->oDcPortEdit->setText(QStringLiteral("80"));
        m_ui->addBtn->setText(tr("Add"));
        return;
    }
    m_ui->oDcNameEdit->setText(QString::fromUtf8(device->m_strName.c_str()));
    m_ui->ipWidget->setText(QString::fromUtf8(device->m_strIp.c_str()));
    m_ui->oDcUserNameEdit->setText(QString::fromUtf8(device->m_strUser.c_str()));
    m_ui->oDcPasswordEdit->setText(QString::fromUtf8(device->m_strPswd.c_str()));
    m_ui->oDcPortEdit->setText(QString::number(device->m_nPort));
    // Kept whole, so fields the dialog does not show go back unchanged when Fill copies it.
    m_oDevice = *device;
    m_bAddMode = false;
    m_ui->addBtn->setText(tr("OK"));
}

void DevDecoderInfo::on_addBtn_clicked()
{
    DevDecoderInfoCheck::Fields fields;
    fields.name = m_ui->oDcNameEdit->text();
    fields.address = m_ui->ipWidget->text();
    fields.port = m_ui->oDcPortEdit->text();
    fields.user = m_ui->oDcUserNameEdit->text();
    fields.password = m_ui->oDcPasswordEdit->text();
    switch (DevDecoderInfoCheck::Check(fields)) {
        case DevDecoderInfoCheck::kNoName:
            Post(tr("The device name cannot be empty."));
            return;
        case DevDecoderInfoCheck::kNoAddress:
            Post(tr("The IP/domain cannot be empty."));
            return;
        case DevDecoderInfoCheck::kNoUser:
            Post(tr("The username cannot be empty."));
            return;
        default:
            break;
    }
    // The port field as editing leaves it, whether or not editing ended before the press.
    m_ui->oDcPortEdit->setText(QString::number(DevDecoderInfoCheck::ClampPort(fields.port)));
    CServiceManager* service = CServiceManager::GetInstance();
    // Checked after the fields, so an empty field is reported even to a user without the right.
    if (service->SessionQueryUserPermission(kRightDecoders, kAnyResource) != 1) {
        Post(TxtErrCode::GetInstance()->GetText(kNoRight));
        return;
    }
    m_oDevice = DevDecoderInfoCheck::Fill(m_oDevice, fields);
    if (m_bAddMode) {
        // The service gives a new device its id.
        m_oDevice.m_nDevId = -1;
    }
    const int result = m_bAddMode ? service->DevAddElement(m_oDevice, -1) : service->DevModifyElement(m_oDevice);
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // Only a login the service accepted is stored.
    SaveUserInfo();
    accept();
}

void DevDecoderInfo::on_CancleBtn_clicked()
{
    reject();
}
