/*
 * Converts the stored mail settings and one letter into Qt texts, then sends the letter as a
 * single HTML part. Send() refuses line breaks in the sender, the subject or any receiver, builds
 * the message from addresses it owns, and connects. It then logs in with AUTH LOGIN when
 * authentication is on and hands the message over; once connected, every path ends with QUIT.
 * stringToEmail splits "Name <address>" texts for the sender and for each receiver.
 */
#include "mail/sendemail.h"

#include "mail/emailaddress.h"
#include "mail/mimehtml.h"
#include "mail/mimemessage.h"
#include "mail/smtpclient.h"
#include "records/api_data_config.h"

#include <memory>
#include <vector>

namespace {

// The records' texts are UTF-8 up to their first zero byte.
QString FromRecord(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

}  // namespace

EmailAddress* stringToEmail(const QString& text)
{
    // For "Name <box@host>": open is 5 and close is 14, so the address is "box@host" and the name
    // is "Name " with its trailing space. A bare "box@host" has no "<" and becomes the address
    // with an empty name.
    const int open = text.indexOf(QLatin1Char('<'));
    if (open < 0) {
        return new EmailAddress(text, QString());
    }
    const int close = text.indexOf(QLatin1Char('>'));
    // When ">" is missing or comes before "<", the address is everything after "<". For example,
    // "x <box" gives "box".
    const QString address = close > open ? text.mid(open + 1, close - open - 1) : text.mid(open + 1);
    return new EmailAddress(address, text.left(open));
}

CSendEmail::CSendEmail() = default;

CSendEmail::CSendEmail(const CEmailParam& param, const CEmailLetter& letter)
{
    m_oParam.m_strServer = FromRecord(param.m_strSmtpServer);
    m_oParam.m_nPort = param.m_nSmtpPort;
    // Any nonzero setting turns SSL or authentication on.
    m_oParam.m_bSsl = param.m_nEnableSsl != 0;
    m_oParam.m_bAuth = param.m_nSmtpAuth != 0;
    m_oParam.m_strUser = FromRecord(param.m_strSmtpUser);
    m_oParam.m_strPassword = FromRecord(param.m_strSmtpPassword);
    m_oParam.m_strSender = FromRecord(param.m_strSender);
    for (const std::string* receiver : {&param.m_strReceiver1, &param.m_strReceiver2, &param.m_strReceiver3}) {
        const QString text = FromRecord(*receiver);
        if (!text.isEmpty()) {
            m_oParam.m_lstReceivers.append(text);
        }
    }
    m_oParam.m_strSubject = FromRecord(letter.m_strSubject);
    m_oParam.m_strBody = FromRecord(letter.m_strContent);
}

CSendEmail::~CSendEmail() = default;

int CSendEmail::Send()
{
    // Nothing of a text with a line break may reach the server: it would be a command or a header
    // line of its own. Checked before connecting, so no connection is opened for it.
    if (HasLineBreak(m_oParam.m_strSender) || HasLineBreak(m_oParam.m_strSubject)) {
        return 2042;
    }
    for (const QString& receiver : m_oParam.m_lstReceivers) {
        if (HasLineBreak(receiver)) {
            return 2042;
        }
    }

    // stringToEmail hands ownership to the caller, so the sender and every receiver sit in
    // unique_ptrs for the whole sending. The message receives only their raw pointers.
    const std::unique_ptr<EmailAddress> sender(stringToEmail(m_oParam.m_strSender));
    SmtpClient client(m_oParam.m_strServer, m_oParam.m_nPort,
                      m_oParam.m_bSsl ? SmtpClient::SslConnection : SmtpClient::TcpConnection);

    MimeMessage message(true);
    message.setSender(sender.get());
    message.setSubject(m_oParam.m_strSubject);
    std::vector<std::unique_ptr<EmailAddress>> receivers;
    for (const QString& text : m_oParam.m_lstReceivers) {
        receivers.emplace_back(stringToEmail(text));
        message.addRecipient(receivers.back().get(), MimeMessage::To);
    }
    MimeHtml html(m_oParam.m_strBody);
    message.addPart(&html);

    if (!client.connectToHost()) {
        return 2040;
    }
    // Authentication always uses AUTH LOGIN. A refused login still sends QUIT before returning
    // 2041, while a failed connection at 458 returns without it.
    if (m_oParam.m_bAuth && !client.login(m_oParam.m_strUser, m_oParam.m_strPassword, SmtpClient::AuthLogin)) {
        client.quit();
        return 2041;
    }
    const bool sent = client.sendMail(message);
    client.quit();
    // A refusal by the server at any step of the sending also gives 2042, the same code as the
    // line-break check above.
    return sent ? 0 : 2042;
}
