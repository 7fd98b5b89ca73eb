/*
 * A dialog that adds a storage device or edits one. The constructor sets the field rules and loads
 * the remembered login, which suits add mode. SetDevice switches to edit mode by copying a device
 * and showing its values, or back to add mode with empty name and address, the default port and
 * the remembered login. OK checks the required fields, clamps the port, fills m_oDevice and hands
 * it to DevPageOps::SaveDevice. Only on success does it remember the login and accept.
 */
#include "gui/storage/dev_store_edit.h"

#include "gui/common/dev_page_ops.h"
#include "gui/common/dev_login_store.h"
#include "gui/storage/storage_edit_rules.h"
#include "ui_dev_store_edit.h"

namespace {

// Written into every saved device, in edit mode as well.
constexpr int kTypeStorage = 16;
constexpr int kNameMax = 64;
constexpr int kUserMax = 32;
constexpr int kPasswordMax = 32;

void Refuse(const QString& text)
{
    DevPageOps::Post(DevPageOps::kKindRefusal, text);
}

}  // namespace

DevStoreEdit::DevStoreEdit(QWidget* parent) : DialogEx(parent), m_ui(new Ui::DevStoreEdit)
{
    m_ui->setupUi(this);
    // Setting the flags again makes the window anew: it keeps the form's size, not its size hint.
    const QSize formSize = size();
    // Removes the title bar's help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(formSize);
    m_bAdd = true;
    m_ui->oNameEdit->SetType(VyEdit::TypeText, kNameMax, 1);
    m_ui->oUsername->SetType(VyEdit::TypeIdentifier, kUserMax, 1);
    m_ui->oPassword->SetType(VyEdit::TypePassword, kPasswordMax, 0);
    m_ui->oPort->SetNumberRange(StorageEditRules::kPortMax, StorageEditRules::kStoragePortMin);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->oOkBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oCancelBtn->setObjectName(QStringLiteral("btnPublic"));
    // Before any SetDevice call the dialog is already in add mode with the remembered login.
    LoadDefaultLogin();
}

DevStoreEdit::~DevStoreEdit()
{
    delete m_ui;
}

void DevStoreEdit::SetDevice(const CDeviceBean* device)
{
    if (device != nullptr) {
        // The whole record is copied, so fields the dialog does not show are sent back unchanged
        // on save.
        m_oDevice = *device;
        m_ui->oNameEdit->setText(QString::fromStdString(device->m_strName));
        m_ui->oIpWidget->setText(QString::fromStdString(device->m_strIp));
        m_ui->oPort->setText(QString::number(device->m_nPort));
        m_ui->oUsername->setText(QString::fromStdString(device->m_strUser));
        m_ui->oPassword->setText(QString::fromStdString(device->m_strPswd));
        m_bAdd = false;
        m_ui->oOkBtn->setText(tr("OK"));
        return;
    }
    m_ui->oNameEdit->clear();
    m_ui->oIpWidget->clear();
    m_ui->oPort->setText(QString::number(StorageEditRules::kStorageDefaultPort));
    m_bAdd = true;
    // Replaces any login text typed before with the remembered one.
    LoadDefaultLogin();
    m_ui->oOkBtn->setText(tr("Add"));
}

void DevStoreEdit::LoadDefaultLogin()
{
    DevLoginStore::Login login;
    DevLoginStore::Load(DevLoginStore::kStorage, login);
    m_ui->oUsername->setText(login.user);
    m_ui->oPassword->setText(login.password);
}

void DevStoreEdit::SaveDefaultLogin()
{
    DevLoginStore::Save(DevLoginStore::kStorage, {m_ui->oUsername->text(), m_ui->oPassword->text()});
}

void DevStoreEdit::on_oOkBtn_clicked()
{
    const QString user = m_ui->oUsername->text();
    // Checked in the order name, address, user; only the first missing one is reported.
    switch (StorageEditRules::FirstEmpty(m_ui->oNameEdit->text(), m_ui->oIpWidget->text(), &user)) {
        case StorageEditRules::kNoName:
            Refuse(tr("The device name cannot be empty."));
            return;
        case StorageEditRules::kNoAddress:
            Refuse(tr("The IP/domain cannot be empty."));
            return;
        case StorageEditRules::kNoUser:
            Refuse(tr("Please enter the username."));
            return;
        case StorageEditRules::kOk:
            break;
    }
    // The port goes out inside the field's range even when the field has not clamped it yet.
    const int port = StorageEditRules::ClampPort(m_ui->oPort->text(), StorageEditRules::kStoragePortMin);
    // Written back so the field shows what is sent; a port below kStoragePortMin is raised to it.
    m_ui->oPort->setText(QString::number(port));
    m_oDevice.m_nDevType = kTypeStorage;
    m_oDevice.m_strName = m_ui->oNameEdit->text().toStdString();
    m_oDevice.m_strIp = m_ui->oIpWidget->text().toStdString();
    m_oDevice.m_nPort = port;
    m_oDevice.m_strUser = user.toStdString();
    m_oDevice.m_strPswd = m_ui->oPassword->text().toStdString();
    // When SaveDevice fails the dialog stays open and the login is not remembered.
    if (!DevPageOps::SaveDevice(m_oDevice, m_bAdd)) {
        return;
    }
    // Only a successful save becomes the login offered for the next device.
    SaveDefaultLogin();
    accept();
}

void DevStoreEdit::on_oCancelBtn_clicked()
{
    reject();
}
