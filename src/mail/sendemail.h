#pragma once

#include "common/common_export.h"

#include <QString>
#include <QStringList>

class CEmailLetter;
class CEmailParam;
class EmailAddress;

// The settings and the letter of one sending, as Qt texts.
struct VYM_SVC_EXPORT CSendEmailParam {
    QString m_strServer;
    int m_nPort = 0;
    bool m_bSsl = false;
    bool m_bAuth = false;
    QString m_strUser;
    QString m_strPassword;  // plain; never logged
    QString m_strSender;
    QStringList m_lstReceivers;  // the receiver settings that are not empty, in order
    QString m_strSubject;
    QString m_strBody;  // HTML
};

// Sends one HTML mail over SMTP on the calling thread (blocking: up to 5 s to connect and 5 s
// per reply). Plain TCP unless SSL is set; STARTTLS is never used, so without SSL the login and
// the mail travel unencrypted.
class VYM_SVC_EXPORT CSendEmail
{
public:
    CSendEmail();
    CSendEmail(const CEmailParam& param, const CEmailLetter& letter);
    virtual ~CSendEmail();

    // 0 accepted by the server; 2040 no connection, greeting or EHLO (an untrusted certificate
    // too); 2041 login refused; 2042 sending failed, also a line break in an address, a display
    // name or the subject, refused before any connection.
    int Send();

    const CSendEmailParam& GetParam() const { return m_oParam; }

private:
    CSendEmailParam m_oParam;
};

// "Name <address>" or a bare address; the caller frees the result.
VYM_SVC_EXPORT EmailAddress* stringToEmail(const QString& text);
