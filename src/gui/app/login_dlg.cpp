#include "gui/app/login_dlg.h"

#include "api/api_service.h"
#include "gui/common/message_box.h"
#include "records/api_data_config.h"
#include "ui_login_dlg.h"

#include <QCloseEvent>
#include <QDebug>
#include <QKeyEvent>

namespace {
constexpr int kStartupConfig = 100;
constexpr int kCustomizedConfig = 900;
constexpr int kNameMaximum = 32;
}  // namespace

LoginDlg::LoginDlg(bool relogin, QWidget* parent) : QDialog(parent), m_ui(new Ui::LoginDlg), m_logic(relogin)
{
    m_ui->setupUi(this);
    // The slots are bound by the old names; the style sheet knows the new ones.
    m_ui->btn_Close->setObjectName(QStringLiteral("CloseBtn1"));
    m_ui->btnLogin->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->logo->setStyleSheet(QStringLiteral("LoginDlg #logo{    background-image:url(:/custom/login-logo.png);}"));

    CServiceManager* service = CServiceManager::GetInstance();
    CCustomizedInfo customized;
    service->GetSysConfig(kCustomizedConfig, &customized);
    if (customized.m_strCopyright.empty()) {
        m_ui->lblCopyright->hide();
    } else {
        m_ui->lblCopyright->setText(QString::fromStdString(customized.m_strCopyright));
    }

    m_ui->lineEdit_UserName->SetType(VyEdit::TypeText, kNameMaximum, 1);
    m_ui->lineEdit_Pwd->SetType(VyEdit::TypePassword, kNameMaximum, 0);

    if (relogin) {
        // A relogin opens over the running main window, hence a tool window that bypasses the
        // window manager.
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    } else {
        setWindowFlags(Qt::FramelessWindowHint);
    }
    LoadSavedLogin();
}

LoginDlg::~LoginDlg() = default;

int LoginDlg::SetLockMode()
{
    // Hidden first: a name that cannot be read must not leave a way out of the lock.
    m_ui->btnCancel->hide();
    m_ui->btn_Close->hide();
    m_ui->checkBox->hide();

    std::string name;
    int result = CServiceManager::GetInstance()->SessionGetCurrentUsername(name);
    // On a failed read the name is emptied, so the logic locks with no user and every login is
    // refused; the read error is what is returned.
    if (result != 0) {
        qDebug() << "SessionGetCurrentUsername failed." << result;
        name.clear();
    }
    const int locked = m_logic.SetLockMode(name);
    // A read that succeeded but gave an empty name returns kErrNoSessionUser instead.
    if (result == 0 && locked != LoginLogic::kOk) {
        qDebug() << "SessionGetCurrentUsername gave no user.";
        result = locked;
    }
    m_ui->lineEdit_UserName->setText(QString::fromStdString(m_logic.LockedUser()));
    // The name cannot be edited; in lock mode LoginName ignores the typed text anyway.
    m_ui->lineEdit_UserName->setEnabled(false);
    m_ui->lineEdit_Pwd->clear();
    m_ui->lineEdit_Pwd->setEnabled(true);
    m_ui->lineEdit_Pwd->setFocus(Qt::OtherFocusReason);
    return result;
}

void LoginDlg::LoadSavedLogin()
{
    CStartupParam stored;
    CServiceManager::GetInstance()->GetSysConfig(kStartupConfig, &stored);
    const LoginLogic::Form form = LoginLogic::FormFromRecord(stored);
    m_ui->lineEdit_UserName->setText(QString::fromStdString(form.user));
    m_ui->lineEdit_Pwd->setText(QString::fromStdString(form.password));
    m_ui->checkBox->setChecked(form.savePassword);
}

void LoginDlg::on_btnLogin_clicked()
{
    // In lock mode this is the locked user, whatever the field shows.
    const std::string user = m_logic.LoginName(m_ui->lineEdit_UserName->text().toStdString());
    const std::string password = m_ui->lineEdit_Pwd->text().toStdString();
    CServiceManager* service = CServiceManager::GetInstance();
    // The service logs every attempt; a lock without a session user is refused without one.
    if (!m_logic.MayTryLogin() ||
        service->SessionLogin(user.c_str(), password.c_str(), m_logic.ReloginArgument()) != 0) {
        // A refused lock and a refused login show the same message.
        MyMessagBox::ShowMessage(2, tr("Incorrect username or password."));
        return;
    }

    CStartupParam stored;
    // Written back only when read: a record of defaults would switch the automatic login off.
    const int read = service->GetSysConfig(kStartupConfig, &stored);
    if (read == 0) {
        CStartupParam next;
        // On failure next still holds the record, with the flag 0 and no password, and it is
        // written all the same.
        if (m_logic.RecordAfterLogin(stored, user, password, m_ui->checkBox->isChecked(), &next) != LoginLogic::kOk) {
            qWarning() << "the password cannot be remembered";
        }
        const int written = service->SetSysConfig(kStartupConfig, &next);
        if (written != 0) {
            qWarning() << "storing the login failed:" << written;
        }
    } else {
        qWarning() << "reading the start-up settings failed:" << read;
    }
    // The login stands even when reading or storing the record fails; only warnings are logged.
    accept();
}

void LoginDlg::on_btnCancel_clicked()
{
    reject();
}

void LoginDlg::on_btn_Close_clicked()
{
    reject();
}

void LoginDlg::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Escape.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoginDlg::closeEvent(QCloseEvent* event)
{
    // Only the buttons end the dialog.
    event->ignore();
}

bool TryAutoLogin()
{
    CServiceManager* service = CServiceManager::GetInstance();
    CStartupParam stored;
    service->GetSysConfig(kStartupConfig, &stored);
    // Both flags must be 1; e.g. AutoReg 1 with RememberPassword 0 returns false without a login
    // attempt.
    if (!LoginLogic::TriesAutoLogin(stored)) {
        return false;
    }
    const LoginLogic::Form form = LoginLogic::FormFromRecord(stored);
    // 0 is the start-up argument, as ReloginArgument gives for a dialog that is neither relogin
    // nor lock; a password that would not unscramble is tried empty.
    return service->SessionLogin(form.user.c_str(), form.password.c_str(), 0) == 0;
}
