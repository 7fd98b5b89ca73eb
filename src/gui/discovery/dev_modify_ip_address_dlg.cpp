/*
 * Implements a modal dialog that collects a new address, subnet mask and gateway, plus a login,
 * for a found device. The constructor limits the login fields and sizes the form. SetAddress fills
 * the three address fields before exec(), and the Get methods read them back afterwards. OK passes
 * the address parts and the user name to DevModifyIpAddressCheck::Check. Only a kOk result ends
 * the dialog with accept(); any other result posts the check's text through PopInfo and leaves the
 * dialog open. Cancel just closes it.
 */
#include "gui/discovery/dev_modify_ip_address_dlg.h"

#include "gui/common/dialog_title.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/discovery/dev_modify_ip_address_check.h"
#include "ui_dev_modify_ip_address_dlg.h"

#include <string>

namespace {
// Both limits go to the edits' SetType; the user name limit also caps that edit's length directly
// below.
constexpr int kUserMax = 32;
constexpr int kPasswordMax = 32;
// The PopMsg kind used for the refusal shown when the check fails.
constexpr int kKindRefusal = 0;
}  // namespace

DevModifyIpAddressDlg::DevModifyIpAddressDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::DevModifyIpAddressDlg)
{
    m_ui->setupUi(this);
    // Drops the title-bar help button that Qt can add to dialogs.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_ui->UserNameEdit->SetType(VyEdit::TypeIdentifier, kUserMax, 0);
    // The identifier type sets only the tool tip; the device takes at most 32 characters.
    m_ui->UserNameEdit->setMaxLength(kUserMax);
    m_ui->passwordEdit->SetType(VyEdit::TypePassword, kPasswordMax, 0);

    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->cancleBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->okBtn->setObjectName(QStringLiteral("btnPublic"));
    // Only the maximize button of the title is hidden.
    GetTitle()->GetMaxButton()->hide();
    // With a larger font the form's own size keeps the labels whole.
    ensurePolished();
    // expandedTo keeps the larger value in each dimension, so the dialog only grows. For example,
    // 300x200 against a hint of 340x180 gives 340x200.
    resize(size().expandedTo(sizeHint()));
}

DevModifyIpAddressDlg::~DevModifyIpAddressDlg() = default;

void DevModifyIpAddressDlg::SetAddress(const QString& ip, const QString& mask, const QString& gateway)
{
    m_ui->ipwidget->SetText(ip);
    m_ui->maskWidget->SetText(mask);
    m_ui->gatewaWidget->SetText(gateway);
}

QString DevModifyIpAddressDlg::GetIpAddress() const
{
    return m_ui->ipwidget->GetText();
}

QString DevModifyIpAddressDlg::GetSubnetMask() const
{
    return m_ui->maskWidget->GetText();
}

QString DevModifyIpAddressDlg::GetGateway() const
{
    return m_ui->gatewaWidget->GetText();
}

QString DevModifyIpAddressDlg::GetUserName() const
{
    return m_ui->UserNameEdit->text();
}

QString DevModifyIpAddressDlg::GetPassword() const
{
    return m_ui->passwordEdit->text();
}

void DevModifyIpAddressDlg::on_okBtn_clicked()
{
    // The password is not part of the check; only the address parts and the user name are checked.
    DevModifyIpAddressCheck::Input input;
    input.ip = m_ui->ipwidget->GetParts();
    input.mask = m_ui->maskWidget->GetParts();
    input.gateway = m_ui->gatewaWidget->GetParts();
    input.user = m_ui->UserNameEdit->text();
    const DevModifyIpAddressCheck::Result result = DevModifyIpAddressCheck::Check(input);
    // On failure the entered values stay, so the operator can correct them and press OK again.
    if (result != DevModifyIpAddressCheck::kOk) {
        PopMsg msg(kKindRefusal, DevModifyIpAddressCheck::Text(result), std::string(), -1);
        PopInfo::GetInstance()->AddMsg(msg);
        return;
    }
    // accept() makes exec() return 1, which the caller tests before reading the values back.
    accept();
}

void DevModifyIpAddressDlg::on_cancleBtn_clicked()
{
    close();
}
