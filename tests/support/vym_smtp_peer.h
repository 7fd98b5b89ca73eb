#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The throw-away certificates of this test process, made on first use; the CA is added to the
// process's default SSL configuration, so clients made afterwards trust it.
struct MailCerts {
    QString ca;
    QString serverCert;
    QString serverKey;
    QString rogueCert;  // self-signed, trusted by nobody
    QString rogueKey;
};
const MailCerts& TestCerts();

// One SMTP peer (aiosmtpd or a scripted one) on 127.0.0.1, run as a child process for the test.
class SmtpPeer
{
public:
    SmtpPeer() = default;
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;
    ~SmtpPeer();

    // Modes: plain, ssl, starttls, drop-in-data, code-only, greet421, greet554, silent; options
    // as smtp_peer.py takes them. Empty on success, else what went wrong.
    QString Start(const QString& mode, const QStringList& options = QStringList());
    void Stop();
    int Port() const { return m_nPort; }

    // Everything the peer recorded so far, or only the events of one kind.
    QList<QJsonObject> Events(const QString& kind = QString()) const;
    // Waits (bounded) until a connection has closed and returns what the client sent on it.
    QByteArray WaitTranscript(int connection) const;
    // The message text of the n-th received message (0-based).
    QByteArray MessageData(int index) const;

    static const char* kUser;
    static const char* kPassword;

private:
    QProcess m_oProcess;
    QTemporaryDir m_oDir;
    int m_nPort = 0;
};

// A multipart message body split at its boundary: the parts with their header and body.
struct MailPart {
    QByteArray header;
    QByteArray body;
};
QList<MailPart> SplitMultipart(const QByteArray& message);
// The value of a header line ("Subject"), without its name; empty when missing.
QByteArray HeaderValue(const QByteArray& header, const QByteArray& name);
