/*
 * Runs the SMTP peer script under a Python 3 interpreter as a child process, and reads back what
 * the peer recorded. MakeCerts runs the script once in "certs" mode, and TestCerts keeps the
 * result, so every caller shares one set of paths and the CA is added to the default SSL
 * configuration only once. Start launches the script in "serve" mode with an events file in the
 * peer's own temporary folder, then reads the port from its first output line. Stop closes the
 * peer's input and kills it if it lingers. Events rereads the JSON-lines file on each call, so
 * WaitTranscript and MessageData see whatever the peer has written so far.
 */
#include "support/vym_smtp_peer.h"

#include "support/vym_test_env.h"

#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <gtest/gtest.h>

const char* SmtpPeer::kUser = "mailer";
const char* SmtpPeer::kPassword = "s3cret-pass";

namespace {

constexpr int kPeerStartMs = 15000;

MailCerts MakeCerts()
{
    // Static, so the certificate files outlive this call and stay for the whole process.
    static QTemporaryDir folder;
    MailCerts certs;
    QProcess maker;
    maker.start(QStringLiteral(VYM_TEST_PYTHON3),
                {QStringLiteral(VYM_SMTP_PEER), QStringLiteral("certs"), folder.path()});
    // On a timeout or a nonzero exit the paths stay empty, and TestCerts keeps these empty paths
    // for all later callers.
    if (!maker.waitForFinished(ScaledBound(kPeerStartMs)) || maker.exitCode() != 0) {
        ADD_FAILURE() << "certificates not made: " << maker.readAllStandardError().constData();
        return certs;
    }
    certs.ca = folder.filePath(QStringLiteral("ca.pem"));
    certs.serverCert = folder.filePath(QStringLiteral("server.pem"));
    certs.serverKey = folder.filePath(QStringLiteral("server.key"));
    certs.rogueCert = folder.filePath(QStringLiteral("rogue.pem"));
    certs.rogueKey = folder.filePath(QStringLiteral("rogue.key"));
    // Trust the test CA in this process only, the way a machine's CA store would.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(QSslCertificate::fromPath(certs.ca));
    QSslConfiguration::setDefaultConfiguration(config);
    return certs;
}

}  // namespace

const MailCerts& TestCerts()
{
    // This local static is initialised on the first call only, so MakeCerts never runs twice.
    static const MailCerts certs = MakeCerts();
    return certs;
}

SmtpPeer::~SmtpPeer()
{
    Stop();
}

QString SmtpPeer::Start(const QString& mode, const QStringList& options)
{
    // The events file lives in this folder, so without it there is nowhere for the peer to record.
    if (!m_oDir.isValid()) {
        return QStringLiteral("no temporary folder");
    }
    QStringList args{QStringLiteral(VYM_SMTP_PEER), QStringLiteral("serve"), mode,
                     m_oDir.filePath(QStringLiteral("events.jsonl"))};
    args += options;
    m_oProcess.setProcessChannelMode(QProcess::SeparateChannels);
    m_oProcess.start(QStringLiteral(VYM_TEST_PYTHON3), args);
    if (!m_oProcess.waitForStarted(ScaledBound(kPeerStartMs))) {
        return QStringLiteral("peer did not start: ") + m_oProcess.errorString();
    }
    // A read may deliver part of a line, so this waits again until a whole line is buffered; each
    // wait has its own bound.
    while (!m_oProcess.canReadLine()) {
        if (!m_oProcess.waitForReadyRead(ScaledBound(kPeerStartMs))) {
            return QStringLiteral("peer gave no port: ") + QString::fromUtf8(m_oProcess.readAllStandardError());
        }
    }
    const QByteArray line = m_oProcess.readLine().trimmed();
    if (!line.startsWith("PORT ")) {
        return QStringLiteral("unexpected peer output: ") + QString::fromUtf8(line);
    }
    // For example, "PORT 2525" gives 2525. Text that is not a number gives 0, which is reported as
    // a bad port.
    m_nPort = line.mid(5).toInt();
    return m_nPort > 0 ? QString() : QStringLiteral("bad port");
}

void SmtpPeer::Stop()
{
    // A peer that was never started or has already ended needs nothing, so calling Stop again from
    // the destructor does no harm.
    if (m_oProcess.state() == QProcess::NotRunning) {
        return;
    }
    // The peer ends when its input closes.
    m_oProcess.closeWriteChannel();
    if (!m_oProcess.waitForFinished(ScaledBound(kPeerStartMs))) {
        m_oProcess.kill();
        // This second wait lets the killed process be reaped before the QProcess object goes away.
        m_oProcess.waitForFinished(ScaledBound(kPeerStartMs));
    }
}

QList<QJsonObject> SmtpPeer::Events(const QString& kind) const
{
    QList<QJsonObject> events;
    const QByteArray text = ReadFileBytes(m_oDir.filePath(QStringLiteral("events.jsonl")));
    for (const QByteArray& line : text.split('\n')) {
        // A blank line after the last newline, or a line still being written, parses to an empty
        // object and is skipped below.
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (!event.isEmpty() && (kind.isEmpty() || event.value(QStringLiteral("kind")).toString() == kind)) {
            events.append(event);
        }
    }
    return events;
}

QByteArray SmtpPeer::WaitTranscript(int connection) const
{
    QByteArray transcript;
    // Each poll rereads the whole file; the first "closed" event with a matching connection number
    // gives the transcript.
    const bool closed = WaitUntil([&] {
        for (const QJsonObject& event : Events(QStringLiteral("closed"))) {
            if (event.value(QStringLiteral("conn")).toInt() == connection) {
                transcript = QByteArray::fromBase64(event.value(QStringLiteral("transcript")).toString().toLatin1());
                return true;
            }
        }
        return false;
    });
    // On a timeout the transcript stays empty and the test records a failure that does not stop
    // it.
    EXPECT_TRUE(closed) << "connection " << connection << " still open";
    return transcript;
}

QByteArray SmtpPeer::MessageData(int index) const
{
    const QList<QJsonObject> messages = Events(QStringLiteral("message"));
    // An index past the last recorded message gives empty data.
    if (index >= messages.size()) {
        return QByteArray();
    }
    return QByteArray::fromBase64(messages.at(index).value(QStringLiteral("data")).toString().toLatin1());
}

QByteArray HeaderValue(const QByteArray& header, const QByteArray& name)
{
    for (const QByteArray& line : header.split('\n')) {
        // The match is case-sensitive and takes the first line only; a folded header's
        // continuation lines are not joined. For example, "Subject: Hi\r" becomes " Hi\r", then "
        // Hi", then "Hi".
        if (line.startsWith(name + ":")) {
            QByteArray value = line.mid(name.size() + 1);
            if (value.endsWith('\r')) {
                value.chop(1);
            }
            return value.startsWith(' ') ? value.mid(1) : value;
        }
    }
    return QByteArray();
}

QList<MailPart> SplitMultipart(const QByteArray& message)
{
    QList<MailPart> parts;
    const int headerEnd = message.indexOf("\r\n\r\n");
    // headerEnd + 2 keeps the CR LF that ends the last header line, so that line splits like the
    // others.
    const QByteArray type = HeaderValue(message.left(headerEnd + 2), "Content-Type");
    const int at = type.indexOf("boundary=");
    if (headerEnd < 0 || at < 0) {
        return parts;
    }
    // For example, boundary=XYZ gives "\r\n--XYZ"; everything after "boundary=" up to the end of
    // the value is taken.
    const QByteArray delimiter = "\r\n--" + type.mid(at + 9);
    // Each part runs from after its delimiter line to the CR LF before the next delimiter.
    int pos = message.indexOf(delimiter.mid(2), headerEnd);
    while (pos >= 0) {
        const int start = message.indexOf("\r\n", pos) + 2;
        // "--" right after the boundary marks the closing delimiter and ends the walk.
        if (message.mid(pos + delimiter.size() - 2, 2) == "--") {
            break;
        }
        // The search includes the CR LF, so the line break before the delimiter stays out of the
        // part's body.
        const int next = message.indexOf(delimiter, start);
        if (next < 0) {
            break;
        }
        const QByteArray part = message.mid(start, next - start);
        const int split = part.indexOf("\r\n\r\n");
        parts.append({part.left(split + 2), part.mid(split + 4)});
        // This points at the "--XYZ" of the delimiter just found, where the next pass starts.
        pos = next + 2;
    }
    return parts;
}
