/*
 * Shows one encoding device in editable fields, checks the required ones on OK and keeps the
 * login; the caller copies the fields back with GetDeviceInfo.
 */
#include "gui/devices/dev_encode_manage_edit_dlg.h"

#include "gui/common/dialog_title.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/dev_login_store.h"
#include "records/api_data_device.h"
#include "ui_dev_encode_manage_edit_dlg.h"

namespace {
constexpr int kNameMax = 64;
constexpr int kUserMax = 32;
constexpr int kPasswordMax = 32;
constexpr int kPortMax = 65535;

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}
}  // namespace

DevEncodeManageEditDlg::DevEncodeManageEditDlg(const CDeviceBean& device, QWidget* parent)
    : DialogEx(parent), m_ui(new Ui::DevEncodeManageEditDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_ui->devNameEdit->SetType(VyEdit::TypeText, kNameMax, 1);
    m_ui->userNameEdit->SetType(VyEdit::TypeIdentifier, kUserMax, 1);
    // The identifier type sets only the tool tip; the device takes at most 32 characters.
    m_ui->userNameEdit->setMaxLength(kUserMax);
    m_ui->passWordEdit->SetType(VyEdit::TypePassword, kPasswordMax, 0);
    m_ui->portEdit->SetNumberRange(kPortMax, 1);

    // The fields are filled from the record's UTF-8 strings; the port is shown in decimal.
    m_ui->devNameEdit->setText(QString::fromUtf8(device.m_strName.c_str()));
    m_ui->ipWidget->setText(QString::fromUtf8(device.m_strIp.c_str()));
    m_ui->userNameEdit->setText(QString::fromUtf8(device.m_strUser.c_str()));
    m_ui->passWordEdit->setText(QString::fromUtf8(device.m_strPswd.c_str()));
    m_ui->portEdit->setText(QString::number(device.m_nPort, 10));

    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->cancleBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->okBtn->setObjectName(QStringLiteral("btnPublic"));
    GetTitle()->GetMaxButton()->hide();
    // The labels may shrink to their minimum; with a larger font the form's own size keeps them whole.
    ensurePolished();
    // ensurePolished applies the style first, so the size hint reflects the font in force;
    // expandedTo only grows the dialog and never shrinks it.
    resize(size().expandedTo(sizeHint()));
}

DevEncodeManageEditDlg::~DevEncodeManageEditDlg() = default;

// The caller passes its own record, so its id and every field not set here stay as they were; a
// port that is not a number becomes 0.
void DevEncodeManageEditDlg::GetDeviceInfo(CDeviceBean& device) const
{
    device.m_strName = m_ui->devNameEdit->text().toUtf8().toStdString();
    device.m_strIp = m_ui->ipWidget->text().toUtf8().toStdString();
    device.m_strUser = m_ui->userNameEdit->text().toUtf8().toStdString();
    device.m_strPswd = m_ui->passWordEdit->text().toUtf8().toStdString();
    device.m_nPort = m_ui->portEdit->text().toInt(nullptr, 10);
}

void DevEncodeManageEditDlg::on_okBtn_clicked()
{
    // Required fields are checked in the order name, address, user; only the first empty one is
    // posted, and the dialog stays open.
    if (m_ui->devNameEdit->text().isEmpty()) {
        Post(1, tr("The device name cannot be empty."));
        return;
    }
    if (m_ui->ipWidget->text().isEmpty()) {
        Post(0, tr("The IP/domain cannot be empty."));
        return;
    }
    if (m_ui->userNameEdit->text().isEmpty()) {
        Post(1, tr("Please enter the username."));
        return;
    }
    // The login is kept only after all checks passed, just before accept makes exec return 1.
    DevLoginStore::Login login;
    login.user = m_ui->userNameEdit->text();
    login.password = m_ui->passWordEdit->text();
    DevLoginStore::Save(DevLoginStore::kEncoder, login);
    accept();
}

void DevEncodeManageEditDlg::on_cancleBtn_clicked()
{
    // close() on a modal dialog rejects it, so exec returns 0 and the caller reads nothing back.
    close();
}
