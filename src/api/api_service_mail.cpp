// The facade's mail operations: the mail page's test mail and the alarm mail.

#include "api/api_service.h"
#include "api/api_service_private.h"
#include "api/api_service_rights.h"
#include "mail/sendemail.h"
#include "mc/users/mc_sysconfig.h"
#include "records/api_data_config.h"

namespace {

// Configuration 202 as stored, the password unscrambled by the store.
void ReadStoredMailParam(CSysConfig* config, CEmailParam& mail)
{
    config->GetSysConfigItem("SMTPServer", mail.m_strSmtpServer);
    mail.m_nSmtpPort = config->GetSysConfigItem("SMTPPort");
    mail.m_nEnableSsl = config->GetSysConfigItem("EnableSSL");
    mail.m_nSmtpAuth = config->GetSysConfigItem("SMTPAuth");
    config->GetSysConfigItem("SMTPUser", mail.m_strSmtpUser);
    config->GetSysConfigItem("SMTPPsw", mail.m_strSmtpPassword);
    config->GetSysConfigItem("MailSender", mail.m_strSender);
    config->GetSysConfigItem("MailReceiver1", mail.m_strReceiver1);
    config->GetSysConfigItem("MailReceiver2", mail.m_strReceiver2);
    config->GetSysConfigItem("MailReceiver3", mail.m_strReceiver3);
}

// The stored password logs in only where it was stored for: the same server, port, security,
// authentication and user. Settings that differ in any of them get no password from the store.
bool SameAccount(const CEmailParam& given, const CEmailParam& stored)
{
    return given.m_strSmtpServer == stored.m_strSmtpServer && given.m_nSmtpPort == stored.m_nSmtpPort &&
           given.m_nEnableSsl == stored.m_nEnableSsl && given.m_nSmtpAuth == stored.m_nSmtpAuth &&
           given.m_strSmtpUser == stored.m_strSmtpUser;
}

}  // namespace

int CServiceManager::SendMail(CEmailParam& param, CEmailLetter& letter) const
{
    // Settings read from 202 come without their password (the mail page's test mail): an empty
    // one with authentication on means the stored one, as it does when they are saved, for a
    // session that may read the mail settings and only towards the stored account.
    if (param.m_nSmtpAuth != 0 && param.m_strSmtpPassword.empty() && CFacadeRights::MayReadMailSettings()) {
        CSysConfig* config = CSysConfig::GetInstance();
        if (config != nullptr) {
            CEmailParam stored;
            {
                std::scoped_lock lock(d->configMutex);
                ReadStoredMailParam(config, stored);
            }
            if (SameAccount(param, stored)) {
                CEmailParam withPassword = param;
                withPassword.m_strSmtpPassword = stored.m_strSmtpPassword;
                return CSendEmail(withPassword, letter).Send();
            }
        }
    }
    return CSendEmail(param, letter).Send();
}

int CServiceManager::SendMail(CEmailLetter& letter) const
{
    // Read from the store itself: the password must not travel through GetSysConfig. A failed
    // read leaves the defaults.
    CEmailParam mail;
    CSysConfig* config = CSysConfig::GetInstance();
    if (config != nullptr) {
        std::scoped_lock lock(d->configMutex);
        ReadStoredMailParam(config, mail);
    }
    // The lock covers the read only: a save need not wait for the SMTP exchange.
    return SendMail(mail, letter);
}
