#pragma once

#include "common/common_export.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>

class MimeMessage;
class QSslSocket;
class QTcpSocket;

// The client side of one SMTP conversation (RFC 5321). Every operation blocks the calling thread
// until the server's reply arrives or a time-out passes; no event loop is needed.
class VYM_SVC_EXPORT SmtpClient : public QObject
{
    Q_OBJECT
public:
    enum AuthMethod { AuthPlain = 0, AuthLogin = 1 };
    Q_ENUM(AuthMethod)
    enum SmtpError {
        ConnectionTimeoutError = 0,
        ResponseTimeoutError = 1,
        AuthenticationFailedError = 2,
        ServerError = 3,  // a 4xx reply, or not the reply a set-up step expects
        ClientError = 4   // a 5xx reply
    };
    Q_ENUM(SmtpError)
    enum ConnectionType { TcpConnection = 0, SslConnection = 1, TlsConnection = 2 };
    Q_ENUM(ConnectionType)

    // The only exception of waitForResponse; it never leaves the client's public operations.
    class ResponseTimeoutException
    {};

    explicit SmtpClient(const QString& host = QStringLiteral("localhost"), int port = 25,
                        ConnectionType connectionType = TcpConnection);
    ~SmtpClient() override;

    const QString& getHost() const;
    void setHost(const QString& host);
    int getPort() const;
    void setPort(int port);
    ConnectionType getConnectionType() const;
    // Type 0 uses the TCP socket, every other value the SSL socket.
    void setConnectionType(ConnectionType ct);
    const QString& getName() const;
    void setName(const QString& name);
    const QString& getUser() const;
    void setUser(const QString& user);
    const QString& getPassword() const;
    void setPassword(const QString& password);
    AuthMethod getAuthMethod() const;
    void setAuthMethod(AuthMethod method);
    int getConnectionTimeout() const;
    void setConnectionTimeout(int msec);
    int getResponseTimeout() const;
    void setResponseTimeout(int msec);
    // The last reply line with its line end, and its code.
    const QString& getResponseText() const;
    int getResponseCode() const;
    QTcpSocket* getSocket();

    // Connects, reads the greeting and says EHLO (with STARTTLS for type 2). A port outside 1 to
    // 65535 connects nowhere.
    bool connectToHost();
    bool login();
    bool login(const QString& user, const QString& password, AuthMethod method = AuthLogin);
    // MAIL FROM, one RCPT TO per To, Cc and Bcc address, DATA. Addresses holding CR or LF are
    // refused before any command.
    bool sendMail(MimeMessage& email);
    // Sends QUIT and closes the connection; no reply is awaited.
    void quit();

    // Reads one whole reply (continuation lines up to the final one) into the last reply line
    // and code; throws ResponseTimeoutException when the whole reply has not come within the
    // response time-out. A reply of more than 100 lines ends with an empty line and code 0.
    void waitForResponse();
    // Writes the text in UTF-8 and CR LF.
    void sendMessage(const QString& text);

Q_SIGNALS:
    void smtpError(SmtpClient::SmtpError e);

protected:
    // The message text as DATA carries it: every line end CR LF, leading dots doubled.
    static QByteArray toDataLines(const QString& text);

protected Q_SLOTS:
    void socketStateChanged(QAbstractSocket::SocketState state);
    void socketError(QAbstractSocket::SocketError error);
    void socketReadyRead();

private:
    // Reads one reply and compares its code; false (the signal already emitted) otherwise.
    bool expect(int code, SmtpError onMismatch, bool emitOnMismatch = true);

    QTcpSocket* socket;
    QTcpSocket* tcpSocket;
    QSslSocket* sslSocket;
    QString host;
    int port;
    ConnectionType connectionType;
    QString name;
    QString user;
    QString password;
    AuthMethod authMethod;
    int connectionTimeout;
    int responseTimeout;
    QString responseText;
    int responseCode;
};
