/*
 * Mail settings page widget. It limits the boxes, loads configuration 202 from the service, and
 * leaves conversion and checking to SysConfigMailLogic, fed by GetBoxes as a snapshot of the
 * boxes. Save writes only when the record built from the boxes differs from m_oStored, and updates
 * that copy only on success. The send button checks the boxes, then sends one mail per filled
 * recipient box. Default resets the configuration at the service and reloads. Outcomes are posted
 * through PopInfo.
 */
#include "gui/settings/sys_config_mail.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "ui_sys_config_mail.h"

#include <QCoreApplication>

namespace {

constexpr int kConfigMail = 202;
constexpr int kTextMax = 32;
constexpr int kPortMax = 65535;

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

// The page's messages belong to the widget context, as the other settings pages' do.
QString Tr(const char* text)
{
    return QCoreApplication::translate("QWidget", text);
}

}  // namespace

SysConfigMail::SysConfigMail(QWidget* parent) : QWidget(parent), m_ui(new Ui::SysConfigMail)
{
    m_ui->setupUi(this);
    m_ui->SMTPSvr->SetType(VyEdit::TypeIdentifier, kTextMax, 1);
    // The port box is bounded by 0 and 65535, the TCP port range.
    m_ui->Port->SetNumberRange(kPortMax, 0);
    m_ui->Username->SetType(VyEdit::TypeIdentifier, kTextMax, 0);
    m_ui->Password->SetType(VyEdit::TypePassword, kTextMax, 0);
    m_ui->Sender->SetType(VyEdit::TypeIdentifier, kTextMax, 0);
    m_ui->Receiver1->SetType(VyEdit::TypeIdentifier, kTextMax, 0);
    m_ui->Receiver2->SetType(VyEdit::TypeIdentifier, kTextMax, 0);
    m_ui->Receiver3->SetType(VyEdit::TypeIdentifier, kTextMax, 0);
    // The style sheet's name for common buttons; the slots are bound by name already.
    m_ui->btnDefault->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnSend->setObjectName(QStringLiteral("btnPublic"));
    // The form's least width for the TLS box is below its text's with the shipped font.
    m_ui->EnableSSL->ensurePolished();
    // ensurePolished applies the style first, so the size hint uses the real font. Taking the
    // larger width never shrinks a width already set in the form.
    m_ui->EnableSSL->setMinimumWidth(qMax(m_ui->EnableSSL->minimumWidth(), m_ui->EnableSSL->sizeHint().width()));
    LoadConfig();
    // Brings the user and password boxes' enabled state in line with UseAuth, as a click would.
    on_UseAuth_clicked();
}

SysConfigMail::~SysConfigMail() = default;

MailBoxes SysConfigMail::GetBoxes() const
{
    MailBoxes boxes;
    boxes.server = m_ui->SMTPSvr->text();
    boxes.port = m_ui->Port->text();
    boxes.ssl = m_ui->EnableSSL->isChecked();
    boxes.auth = m_ui->UseAuth->isChecked();
    boxes.user = m_ui->Username->text();
    boxes.password = m_ui->Password->text();
    boxes.sender = m_ui->Sender->text();
    boxes.receiver1 = m_ui->Receiver1->text();
    boxes.receiver2 = m_ui->Receiver2->text();
    boxes.receiver3 = m_ui->Receiver3->text();
    return boxes;
}

void SysConfigMail::LoadConfig()
{
    CEmailParam record;
    // A refused or failed read leaves the defaults, as a fresh configuration shows them.
    CServiceManager::GetInstance()->GetSysConfig(kConfigMail, &record);
    // The service hands out no stored password; the box stays empty so that a save keeps it.
    record.m_strSmtpPassword.clear();
    const MailBoxes boxes = SysConfigMailLogic::BoxesOf(record);
    m_ui->SMTPSvr->setText(boxes.server);
    m_ui->Port->setText(boxes.port);
    m_ui->EnableSSL->setChecked(boxes.ssl);
    m_ui->UseAuth->setChecked(boxes.auth);
    m_ui->Username->setText(boxes.user);
    // Cleared although BoxesOf gives no password, so text typed earlier or left from an earlier
    // load goes as well.
    m_ui->Password->clear();
    m_ui->Username->setEnabled(boxes.auth);
    m_ui->Password->setEnabled(boxes.auth);
    m_ui->Sender->setText(boxes.sender);
    m_ui->Receiver1->setText(boxes.receiver1);
    m_ui->Receiver2->setText(boxes.receiver2);
    m_ui->Receiver3->setText(boxes.receiver3);
    // The stored copy holds an empty password, so an untouched, empty password box matches it when
    // Save compares.
    m_oStored = record;
}

int SysConfigMail::Save()
{
    CEmailParam record = SysConfigMailLogic::RecordOf(m_oStored, GetBoxes());
    // Example: with nothing edited the records are equal, and 0 is returned without calling the
    // service.
    if (record == m_oStored) {
        return 0;
    }
    const int result = CServiceManager::GetInstance()->SetSysConfig(kConfigMail, &record);
    if (result == 0) {
        // Only a successful write moves the stored copy, so after a failure the next OK or Apply
        // compares with the old copy and writes again.
        m_oStored = record;
    }
    return result;
}

bool SysConfigMail::CheckInput()
{
    const QString failure = SysConfigMailLogic::CheckInput(GetBoxes());
    if (failure.isEmpty()) {
        return true;
    }
    Post(0, failure);
    return false;
}

void SysConfigMail::SendTestMail(const QString& recipient)
{
    CEmailLetter letter;
    letter.m_strSubject = "Test Mail";
    letter.m_strContent = Tr("This is a test mail.").toUtf8().toStdString();
    // Built from the boxes, not from m_oStored, so the test uses what is typed, including the
    // password, and nothing is saved.
    CEmailParam record = SysConfigMailLogic::TestRecord(GetBoxes(), recipient);
    const int result = CServiceManager::GetInstance()->SendMail(record, letter);
    if (result == 0) {
        Post(1, Tr("Successfully sent mail to [%1].").arg(recipient));
    } else {
        Post(0, Tr("Failed to send mail to [%1].(%2)").arg(recipient, TxtErrCode::GetInstance()->GetText(result)));
    }
}

void SysConfigMail::on_btnSend_clicked()
{
    // One check covers all recipients; a failure sends nothing.
    if (!CheckInput()) {
        return;
    }
    for (const QString& recipient : SysConfigMailLogic::TestRecipients(GetBoxes())) {
        // Mails go one at a time in box order, each posting its own outcome, so three filled boxes
        // give three messages even when the addresses repeat.
        SendTestMail(recipient);
    }
}

void SysConfigMail::on_btnDefault_clicked()
{
    // Any answer but 1 leaves the configuration and the boxes as they are.
    if (MyMessagBox::ShowMessage(1, Tr("Restore values to the defaults?")) != 1) {
        return;
    }
    // The reset acts at the service at once, outside OK and Apply.
    const int result = CServiceManager::GetInstance()->ResetSysConfig(kConfigMail);
    if (result != 0) {
        Post(1, Tr("Failed to save system configurations."));
        return;
    }
    LoadConfig();
    m_ui->Password->clear();
    Post(1, Tr("System configurations saved successfully."));
}

void SysConfigMail::on_UseAuth_clicked()
{
    const bool auth = m_ui->UseAuth->isChecked();
    // Only the enabled state changes. A user name and password typed earlier stay in the boxes and
    // still reach the record on save.
    m_ui->Username->setEnabled(auth);
    m_ui->Password->setEnabled(auth);
}
