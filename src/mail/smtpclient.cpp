#include "mail/smtpclient.h"

#include "mail/emailaddress.h"
#include "mail/mimemessage.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

// A reply line is at most 512 bytes (RFC 5321); a peer that sends far more without a line end
// is not speaking SMTP.
constexpr qint64 kMaxPendingReply = 64 * 1024;
// Far more lines than any server's reply holds (an EHLO reply has a dozen); a peer that goes on
// sending continuation lines is not letting the caller go.
constexpr int kMaxReplyLines = 100;

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The reply code of a line: its first three characters as digits, 0 otherwise.
int ReplyCode(const QByteArray& line)
{
    if (line.size() < 3) {
        return 0;
    }
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        const char c = line.at(i);
        if (c < '0' || c > '9') {
            return 0;
        }
        code = code * 10 + (c - '0');
    }
    return code;
}

}  // namespace

SmtpClient::SmtpClient(const QString& serverHost, int serverPort, ConnectionType type)
    : socket(nullptr),
      tcpSocket(new QTcpSocket(this)),
      sslSocket(new QSslSocket(this)),
      host(serverHost),
      port(serverPort),
      connectionType(type),
      name(QStringLiteral("localhost")),
      authMethod(AuthPlain),
      connectionTimeout(5000),
      responseTimeout(5000),
      responseCode(0)
{
    for (QTcpSocket* s : {tcpSocket, static_cast<QTcpSocket*>(sslSocket)}) {
        connect(s, &QAbstractSocket::stateChanged, this, &SmtpClient::socketStateChanged);
        connect(s, &QAbstractSocket::errorOccurred, this, &SmtpClient::socketError);
        connect(s, &QIODevice::readyRead, this, &SmtpClient::socketReadyRead);
    }
    setConnectionType(type);
}

SmtpClient::~SmtpClient() = default;

const QString& SmtpClient::getHost() const
{
    return host;
}

void SmtpClient::setHost(const QString& value)
{
    this->host = value;
}

int SmtpClient::getPort() const
{
    return port;
}

void SmtpClient::setPort(int value)
{
    this->port = value;
}

SmtpClient::ConnectionType SmtpClient::getConnectionType() const
{
    return connectionType;
}

void SmtpClient::setConnectionType(ConnectionType ct)
{
    connectionType = ct;
    socket = ct == TcpConnection ? tcpSocket : sslSocket;
}

const QString& SmtpClient::getName() const
{
    return name;
}

void SmtpClient::setName(const QString& value)
{
    this->name = value;
}

const QString& SmtpClient::getUser() const
{
    return user;
}

void SmtpClient::setUser(const QString& value)
{
    this->user = value;
}

const QString& SmtpClient::getPassword() const
{
    return password;
}

void SmtpClient::setPassword(const QString& value)
{
    this->password = value;
}

SmtpClient::AuthMethod SmtpClient::getAuthMethod() const
{
    return authMethod;
}

void SmtpClient::setAuthMethod(AuthMethod method)
{
    authMethod = method;
}

int SmtpClient::getConnectionTimeout() const
{
    return connectionTimeout;
}

void SmtpClient::setConnectionTimeout(int msec)
{
    connectionTimeout = msec;
}

int SmtpClient::getResponseTimeout() const
{
    return responseTimeout;
}

void SmtpClient::setResponseTimeout(int msec)
{
    responseTimeout = msec;
}

const QString& SmtpClient::getResponseText() const
{
    return responseText;
}

int SmtpClient::getResponseCode() const
{
    return responseCode;
}

QTcpSocket* SmtpClient::getSocket()
{
    return socket;
}

bool SmtpClient::expect(int code, SmtpError onMismatch, bool emitOnMismatch)
{
    waitForResponse();
    if (responseCode != code) {
        if (emitOnMismatch) {
            Q_EMIT smtpError(onMismatch);
        }
        return false;
    }
    return true;
}

bool SmtpClient::connectToHost()
{
    // Cut to 16 bits, such a port would reach another service.
    if (port < 1 || port > 65535) {
        Q_EMIT smtpError(ConnectionTimeoutError);
        return false;
    }
    switch (connectionType) {
        case TcpConnection:
        case TlsConnection:
            socket->connectToHost(host, static_cast<quint16>(port));
            break;
        case SslConnection:
            sslSocket->connectToHostEncrypted(host, static_cast<quint16>(port));
            break;
    }
    if (!socket->waitForConnected(connectionTimeout)) {
        Q_EMIT smtpError(ConnectionTimeoutError);
        return false;
    }

    // The SSL socket verifies the server's certificate against the host name; a failed
    // handshake drops the connection, so the greeting never comes.
    try {
        if (!expect(220, ServerError)) {
            return false;
        }
        sendMessage(QStringLiteral("EHLO ") + name);
        if (!expect(250, ServerError)) {
            return false;
        }
        if (connectionType == TlsConnection) {
            sendMessage(QStringLiteral("STARTTLS"));
            if (!expect(220, ServerError)) {
                return false;
            }
            // Anything after the 220 came before encryption and could be read as a reply inside
            // it: a server that sends it is not trusted (RFC 3207 section 4.2).
            if (sslSocket->bytesAvailable() > 0) {
                Q_EMIT smtpError(ServerError);
                return false;
            }
            sslSocket->startClientEncryption();
            if (!sslSocket->waitForEncrypted(connectionTimeout)) {
                qDebug() << sslSocket->errorString();
                return false;
            }
            sendMessage(QStringLiteral("EHLO ") + name);
            if (!expect(250, ServerError)) {
                return false;
            }
        }
    } catch (const ResponseTimeoutException&) {
        return false;
    }
    return true;
}

bool SmtpClient::login()
{
    return login(user, password, authMethod);
}

bool SmtpClient::login(const QString& userName, const QString& secret, AuthMethod method)
{
    try {
        if (method == AuthPlain) {
            QByteArray credentials;
            credentials.append('\0').append(userName.toUtf8()).append('\0').append(secret.toUtf8());
            sendMessage(QStringLiteral("AUTH PLAIN ") + QString::fromLatin1(credentials.toBase64()));
            if (!expect(235, AuthenticationFailedError)) {
                return false;
            }
        } else if (method == AuthLogin) {
            sendMessage(QStringLiteral("AUTH LOGIN"));
            if (!expect(334, AuthenticationFailedError)) {
                return false;
            }
            sendMessage(QString::fromLatin1(userName.toUtf8().toBase64()));
            if (!expect(334, AuthenticationFailedError)) {
                return false;
            }
            sendMessage(QString::fromLatin1(secret.toUtf8().toBase64()));
            if (!expect(235, AuthenticationFailedError)) {
                return false;
            }
        }
    } catch (const ResponseTimeoutException&) {
        Q_EMIT smtpError(AuthenticationFailedError);
        return false;
    }
    return true;
}

bool SmtpClient::sendMail(MimeMessage& email)
{
    EmailAddress* sender = email.getSender();
    if (sender == nullptr) {
        return false;
    }
    // A line break in an address, a display name or the subject would start a command or a
    // header line of its own: refuse the mail before anything is sent.
    QList<EmailAddress*> recipients = email.getRecipients(MimeMessage::To);
    recipients += email.getRecipients(MimeMessage::Cc);
    recipients += email.getRecipients(MimeMessage::Bcc);
    if (HasLineBreak(sender->getAddress()) || HasLineBreak(sender->getName()) || HasLineBreak(email.getSubject())) {
        return false;
    }
    for (const EmailAddress* rcpt : recipients) {
        if (rcpt == nullptr || HasLineBreak(rcpt->getAddress()) || HasLineBreak(rcpt->getName())) {
            return false;
        }
    }

    try {
        sendMessage(QStringLiteral("MAIL FROM: <") + sender->getAddress() + QLatin1Char('>'));
        if (!expect(250, ServerError, false)) {
            return false;
        }
        for (const EmailAddress* rcpt : recipients) {
            sendMessage(QStringLiteral("RCPT TO: <") + rcpt->getAddress() + QLatin1Char('>'));
            waitForResponse();
            // 251: the server forwards the mail, which is accepted all the same.
            if (responseCode != 250 && responseCode != 251) {
                return false;
            }
        }
        sendMessage(QStringLiteral("DATA"));
        if (!expect(354, ServerError, false)) {
            return false;
        }
        socket->write(toDataLines(email.toString()) + "\r\n.\r\n");
        socket->flush();
        if (!expect(250, ServerError, false)) {
            return false;
        }
    } catch (const ResponseTimeoutException&) {
        return false;
    }
    return true;
}

void SmtpClient::quit()
{
    sendMessage(QStringLiteral("QUIT"));
    // Without an event loop the command leaves only while we wait for it.
    while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(responseTimeout)) {
    }
    socket->disconnectFromHost();
    if (socket->state() != QAbstractSocket::UnconnectedState) {
        socket->waitForDisconnected(responseTimeout);
    }
}

void SmtpClient::waitForResponse()
{
    // One time-out for the whole reply, not for each of its lines.
    const QDeadlineTimer deadline(responseTimeout);
    int lines = 0;
    for (;;) {
        while (socket->canReadLine()) {
            if (++lines > kMaxReplyLines) {
                responseText.clear();
                responseCode = 0;
                return;
            }
            const QByteArray line = socket->readLine();
            responseText = QString::fromUtf8(line);
            responseCode = ReplyCode(line);
            if (responseCode / 100 == 4) {
                Q_EMIT smtpError(ServerError);
            }
            if (responseCode / 100 == 5) {
                Q_EMIT smtpError(ClientError);
            }
            // A final line has a space after its code, or holds just the code.
            int end = line.size();
            while (end > 0 && (line.at(end - 1) == '\n' || line.at(end - 1) == '\r')) {
                --end;
            }
            if ((line.size() > 3 && line.at(3) == ' ') || end == 3) {
                return;
            }
        }
        if (socket->bytesAvailable() > kMaxPendingReply) {
            responseText.clear();
            responseCode = 0;
            return;
        }
        if (deadline.hasExpired() || !socket->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            Q_EMIT smtpError(ResponseTimeoutError);
            throw ResponseTimeoutException();
        }
    }
}

void SmtpClient::sendMessage(const QString& text)
{
    socket->write(text.toUtf8() + "\r\n");
    socket->flush();
}

QByteArray SmtpClient::toDataLines(const QString& text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size() + in.size() / 32 + 2);
    bool lineStart = true;
    for (int i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '\r' || c == '\n') {
            // Bare CR and bare LF are not allowed in DATA (RFC 5321 section 2.3.8).
            out.append("\r\n");
            if (c == '\r' && i + 1 < in.size() && in.at(i + 1) == '\n') {
                ++i;
            }
            lineStart = true;
            continue;
        }
        // Dot-stuffing (RFC 5321 section 4.5.2): a line "." would end the data early.
        if (lineStart && c == '.') {
            out.append('.');
        }
        out.append(c);
        lineStart = false;
    }
    return out;
}

void SmtpClient::socketStateChanged(QAbstractSocket::SocketState /*state*/) {}

void SmtpClient::socketError(QAbstractSocket::SocketError /*error*/) {}

void SmtpClient::socketReadyRead() {}
