/*
 * Runs the cloud login dialog: the constructor fills the fields from the stored login, Login
 * checks both fields and hands them to a DevCloudLoginThread through StartTask, and OnTaskComplete
 * receives that thread's result. A non-zero result is posted as its error text and the dialog
 * stays open with the fields as typed. Zero saves the fields through CloudLoginStore and accepts.
 * The two link buttons only pass a page index to NimbraGotoWebUrl.
 */
#include "gui/discovery/dev_cloud_login.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "gui/discovery/cloud_login_store.h"
#include "gui/discovery/dev_cloud_login_thread.h"
#include "ui_dev_cloud_login.h"

namespace {

// Indexes the two link buttons pass to NimbraGotoWebUrl.
constexpr int kRegisterPage = 0;
constexpr int kLostPasswordPage = 1;
// Length limits given to the name and password edits through SetType.
constexpr int kMaxUser = 64;
constexpr int kMaxPassword = 20;

// Queues a message on the shared PopInfo; every message in this file passes the same other
// arguments.
void Post(const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1));
}

}  // namespace

DevCloudLogin::DevCloudLogin(QWidget* parent) : WaitTaskDialog(parent), m_ui(new Ui::DevCloudLogin)
{
    m_ui->setupUi(this);
    // The style sheet's names; the slots are bound by name already.
    m_ui->btnForget->setObjectName(QStringLiteral("CommandLinkBtn"));
    m_ui->btnReg->setObjectName(QStringLiteral("CommandLinkBtn"));
    m_ui->oLogin->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oNameEdit->SetType(VyEdit::TypeText, kMaxUser, 1);
    m_ui->oPasswordEdit->SetType(VyEdit::TypePassword, kMaxPassword, 1);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The fields and the checkbox start with whatever CloudLoginStore::Load left in the struct.
    LoadSettings();
}

DevCloudLogin::~DevCloudLogin()
{
    delete m_ui;
}

void DevCloudLogin::LoadSettings()
{
    CloudLoginStore::Login login;
    CloudLoginStore::Load(login);
    m_ui->oNameEdit->setText(login.user);
    m_ui->oPasswordEdit->setText(login.password);
    m_ui->cbRemember->setChecked(login.remember);
}

// Writes the fields' current text and the checkbox state; the caller compares the result with
// CloudLoginStore::kOk.
int DevCloudLogin::SaveSettings()
{
    CloudLoginStore::Login login;
    login.user = m_ui->oNameEdit->text();
    login.password = m_ui->oPasswordEdit->text();
    login.remember = m_ui->cbRemember->isChecked();
    return CloudLoginStore::Save(login);
}

void DevCloudLogin::on_btnForget_clicked()
{
    CServiceManager::GetInstance()->NimbraGotoWebUrl(kLostPasswordPage);
}

void DevCloudLogin::on_btnReg_clicked()
{
    CServiceManager::GetInstance()->NimbraGotoWebUrl(kRegisterPage);
}

void DevCloudLogin::on_oLogin_clicked()
{
    // The username is checked first, so with both fields empty only its message shows.
    if (m_ui->oNameEdit->text().isEmpty()) {
        Post(tr("Please enter the username."));
        return;
    }
    if (m_ui->oPasswordEdit->text().isEmpty()) {
        Post(tr("Please enter the password."));
        return;
    }
    // The thread takes copies of both texts; its DoTask result arrives in OnTaskComplete.
    StartTask(new DevCloudLoginThread(m_ui->oNameEdit->text(), m_ui->oPasswordEdit->text()));
}

void DevCloudLogin::OnTaskComplete(int result, TaskThread* /*thread*/)
{
    // The result is NimbraLogin's value: any non-zero code is shown as its text and nothing is
    // saved.
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // The login stands; the operator learns that the next start will not find it.
    if (SaveSettings() != CloudLoginStore::kOk) {
        Post(tr("Logged in, but the login could not be saved."));
    }
    accept();
}
