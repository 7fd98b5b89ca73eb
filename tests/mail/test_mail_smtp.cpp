// The SMTP client and the mail sender against real SMTP peers on loopback.

#include "support/vym_smtp_peer.h"

#include "api/api_service.h"
#include "common/common_passwordhash.h"
#include "mail/emailaddress.h"
#include "mail/mimeattachment.h"
#include "mail/mimehtml.h"
#include "mail/mimemessage.h"
#include "mail/mimemultipart.h"
#include "mail/sendemail.h"
#include "mail/smtpclient.h"
#include "records/api_data_config.h"
#include "support/vym_service_env.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Turns a UTF-8 C string into a QString, so that the two-byte characters in the test strings
// arrive as one character each. Every literal handed to a Qt API goes through here.
QString Str(const char* text)
{
    return QString::fromUtf8(text);
}

// Each test starts its own SmtpPeer on a loopback port and drives either the low-level SmtpClient
// or the CSendEmail sender. It then checks what the peer recorded: its events, the delivered
// message data and the client lines it received, in a transcript for each connection.
class SmtpTest : public ::testing::Test
{
protected:
    // If the certificate set comes back without a CA, every test stops here instead of failing
    // later inside a TLS case.
    void SetUp() override
    {
        // The test CA is trusted before the first SSL socket exists.
        ASSERT_FALSE(TestCerts().ca.isEmpty());
    }

    // The client's error signals in order, emitted on this thread while an operation runs.
    QList<SmtpClient::SmtpError>& RecordErrors(SmtpClient& client)
    {
        // The list is cleared on each call, because the loops below reuse the fixture for a new
        // client in every case; errors from the previous case would otherwise be counted again.
        m_lstErrors.clear();
        QObject::connect(&client, &SmtpClient::smtpError, [this](SmtpClient::SmtpError e) { m_lstErrors.append(e); });
        // The returned reference aliases the member, so the caller sees errors that the lambda
        // appends later, during connectToHost or login.
        return m_lstErrors;
    }

    static void StartPeer(SmtpPeer& peer, const QString& mode, const QStringList& options = QStringList())
    {
        // Start reports success with an empty string, and otherwise returns the reason, which
        // becomes the failure message.
        const QString error = peer.Start(mode, options);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    static QStringList TlsOptions(bool trusted)
    {
        // A trusted peer serves the pair signed by the test CA, and an untrusted one serves the
        // rogue pair. The rogue certificate is what makes the untrusted TLS cases fail
        // verification.
        const MailCerts& certs = TestCerts();
        return {Str("--cert"), trusted ? certs.serverCert : certs.rogueCert, Str("--key"),
                trusted ? certs.serverKey : certs.rogueKey};
    }

    // Settings for a peer: plain, no login, one receiver.
    static CEmailParam Settings(const SmtpPeer& peer)
    {
        CEmailParam mail;
        mail.m_strSmtpServer = "localhost";
        // Each peer listens on a port of its own, so the settings always take it from the peer
        // that was started.
        mail.m_nSmtpPort = peer.Port();
        // The sender is given in name-and-angle-bracket form. The first test expects MAIL FROM to
        // carry only the bracketed address, and the From header to keep the name.
        mail.m_strSender = "Desk <desk@localhost>";
        mail.m_strReceiver1 = "ops@localhost";
        return mail;
    }

    static CEmailLetter Letter(const std::string& subject, const std::string& body)
    {
        CEmailLetter letter;
        letter.m_strSubject = subject;
        letter.m_strContent = body;
        return letter;
    }

    // The tests compare the integer result exactly as the sender returns it: 0 for a mail that
    // went out, and 2040, 2041 or 2042 in the failing cases below.
    static int Send(const CEmailParam& mail, const CEmailLetter& letter) { return CSendEmail(mail, letter).Send(); }

    // Filled by the signal connection made in RecordErrors, and read through the reference that
    // RecordErrors returns.
    QList<SmtpClient::SmtpError> m_lstErrors;
};

TEST_F(SmtpTest, APlainMailArrivesWithItsHeaderLinesAndHtmlBody)
{
    SmtpPeer peer;
    StartPeer(peer, Str("plain"));
    CEmailParam mail = Settings(peer);
    // Receiver 2 stays empty. The expected RCPT list holds only receivers 1 and 3, so an empty
    // slot produces no RCPT line.
    mail.m_strReceiver1 = "first@localhost";
    mail.m_strReceiver3 = "Ops <third@localhost>";
    // The body holds a raw two-byte UTF-8 character and an HTML entity. The expected data shows
    // both passed through unchanged under 8bit encoding.
    const std::string body = "Alarm Time: 2026-01-02 03:04:05<br>Alarm Source: Cam &amp; \xc3\xa9";
    ASSERT_EQ(Send(mail, Letter("Alarm Mail", body)), 0);

    const QList<QJsonObject> messages = peer.Events(Str("message"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].value(Str("mail_from")).toString(), Str("desk@localhost"));
    EXPECT_EQ(messages[0].value(Str("rcpt_tos")).toVariant().toStringList(),
              QStringList({Str("first@localhost"), Str("third@localhost")}));

    const QByteArray data = peer.MessageData(0);
    // The Date header changes with every send, so it is captured from the data, checked to parse
    // as an RFC 2822 date, and spliced into the expected bytes.
    const QRegularExpressionMatch date = QRegularExpression(Str("\r\nDate: ([^\r]+)\r\n")).match(Str(data));
    ASSERT_TRUE(date.hasMatch());
    EXPECT_TRUE(QDateTime::fromString(date.captured(1), Qt::RFC2822Date).isValid());
    // The boundary differs per message (32 lowercase hex characters), so it too is captured and
    // reused in the comparison.
    const QRegularExpressionMatch boundary = QRegularExpression(Str("boundary=([0-9a-f]{32})\r\n")).match(Str(data));
    ASSERT_TRUE(boundary.hasMatch());
    const QByteArray b = boundary.captured(1).toLatin1();
    // The whole message is compared byte for byte. This fixes the header order and the single HTML
    // part inside multipart/related. It also fixes the blank lines that follow the closing
    // boundary.
    const QByteArray expected =
        "From: Desk  <desk@localhost>\r\n"
        "To: <first@localhost>, Ops  <third@localhost>\r\n"
        "Subject: Alarm Mail\r\n"
        "Date: " +
        date.captured(1).toLatin1() +
        "\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/related; boundary=" +
        b +
        "\r\n"
        "Content-Transfer-Encoding: 8bit\r\n\r\n"
        "--" +
        b +
        "\r\n"
        "Content-Type: text/html; charset=utf-8\r\n"
        "Content-Transfer-Encoding: 8bit\r\n\r\n" +
        QByteArray(body.c_str()) + "\r\n--" + b + "--\r\n\r\n\r\n";
    EXPECT_EQ(data, expected);

    const QByteArray transcript = peer.WaitTranscript(1);
    // The command order is EHLO, MAIL FROM with the bare address, then one RCPT TO per non-empty
    // receiver in slot order, then DATA.
    EXPECT_TRUE(
        transcript.startsWith("EHLO localhost\r\nMAIL FROM: <desk@localhost>\r\n"
                              "RCPT TO: <first@localhost>\r\nRCPT TO: <third@localhost>\r\nDATA\r\n"))
        << transcript.constData();
    // The data ends with the lone-dot line, and QUIT follows. No AUTH appears, because Settings
    // leaves login off.
    EXPECT_TRUE(transcript.endsWith("\r\n.\r\nQUIT\r\n"));
    EXPECT_FALSE(transcript.contains("AUTH"));
}

// Subject and text part of a message as python3's email package reads them, or an error text.
QJsonObject ParsedByPython(const QByteArray& message)
{
    static const char* kScript =
        "import email, email.policy, json, sys\n"
        "msg = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)\n"
        "part = next(p for p in msg.walk() if p.get_content_maintype() == 'text')\n"
        "print(json.dumps({'subject': str(msg['subject']), 'body': part.get_content(),\n"
        "                  'encoding': part['content-transfer-encoding'], 'defects': len(part.defects)}))\n";
    QProcess python;
    python.start(Str(VYM_TEST_PYTHON3), {Str("-c"), Str(kScript)});
    if (!python.waitForStarted(ScaledBound(10000))) {
        return {{Str("error"), Str("python3 did not start")}};
    }
    python.write(message);
    // Closing stdin gives the script end-of-file; without this, its read would block until the
    // time-out.
    python.closeWriteChannel();
    if (!python.waitForFinished(ScaledBound(20000)) || python.exitCode() != 0) {
        return {{Str("error"), Str(python.readAllStandardError())}};
    }
    // If stdout is not a JSON object, this returns an empty object, and the later value checks
    // fail on empty strings.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

TEST_F(SmtpTest, ABodyLineBeyond998BytesGoesQuotedPrintableAndReadsBackWhole)
{
    SmtpPeer peer;
    StartPeer(peer, Str("plain"));
    // One line of 3000 bytes with escapes and two-byte characters, then an ordinary line.
    std::string line = "<p>";
    // Each round adds 8 bytes: an '=' that quoted-printable must escape, spaces and a two-byte
    // character. Starting from the 3 bytes of "<p>", the loop stops at 3 + 375 * 8 = 3003 bytes.
    while (line.size() < 3000) {
        line += "a=b \xc3\xa9 .";
    }
    const std::string body = line + "</p>\n<p>Alarm Source: Cam</p>";
    // The peer refuses a data line over 998 bytes, as a strict server does.
    ASSERT_EQ(Send(Settings(peer), Letter("Long Alarm Mail", body)), 0);
    const QByteArray data = peer.MessageData(0);
    // Splitting on '\n' leaves the '\r' on each piece, so 999 is the 998-byte SMTP line limit plus
    // the CR.
    for (const QByteArray& dataLine : data.split('\n')) {
        EXPECT_LE(dataLine.size(), 999);
    }
    const QJsonObject parsed = ParsedByPython(data);
    ASSERT_FALSE(parsed.contains(Str("error"))) << parsed.value(Str("error")).toString().toStdString();
    EXPECT_EQ(parsed.value(Str("subject")).toString(), Str("Long Alarm Mail"));
    // The decoded body must equal the original string, so the encoding lost nothing, including the
    // line break between the two paragraphs.
    EXPECT_EQ(parsed.value(Str("body")).toString(), QString::fromStdString(body));
    EXPECT_EQ(parsed.value(Str("encoding")).toString(), Str("quoted-printable"));
    // toInt(-1) makes a missing field fail the check instead of reading as 0 defects.
    EXPECT_EQ(parsed.value(Str("defects")).toInt(-1), 0);

    // A line of exactly 998 bytes stays 8bit and unchanged.
    const std::string longest(998, 'x');
    // 998 bytes is exactly the limit. The check wants the line to pass untouched between the part
    // header and the next boundary, with 8bit encoding.
    ASSERT_EQ(Send(Settings(peer), Letter("Edge", longest)), 0);
    EXPECT_TRUE(peer.MessageData(1).contains("Content-Transfer-Encoding: 8bit\r\n\r\n" + QByteArray(longest.c_str()) +
                                             "\r\n--"));
}

TEST_F(SmtpTest, BodyLinesWithDotsAndBareLineEndsArriveWhole)
{
    SmtpPeer peer;
    StartPeer(peer, Str("plain"));
    // The body mixes bare LF, CRLF and a bare CR, and it holds lines that are only a dot, or start
    // with one, plus a line reading QUIT.
    ASSERT_EQ(Send(Settings(peer), Letter("dots", "top\n.\n..two\r\n.\rQUIT\nlast")), 0);

    ASSERT_EQ(peer.Events(Str("message")).size(), 1);
    // Every kind of line end arrives as CRLF, including the bare CR before QUIT, and the dot lines
    // arrive as they were written.
    EXPECT_TRUE(peer.MessageData(0).contains("\r\n\r\ntop\r\n.\r\n..two\r\n.\r\nQUIT\r\nlast\r\n--"))
        << peer.MessageData(0).constData();
    const QByteArray transcript = peer.WaitTranscript(1);
    // On the wire, each line that starts with '.' carries one extra dot, and the peer strips it
    // again. QUIT inside DATA stays message text and does not end the session.
    EXPECT_TRUE(transcript.contains("\r\ntop\r\n..\r\n...two\r\n..\r\nQUIT\r\nlast\r\n")) << transcript.constData();
}

TEST_F(SmtpTest, TextHtmlAndAttachmentDecodeBackByteForByte)
{
    SmtpPeer peer;
    StartPeer(peer, Str("plain"));
    QTemporaryDir folder;
    QByteArray blob;
    // Builds 200 * 1024 = 204800 bytes from (i * 7 + i / 256) & 0xff, which cycles through every
    // byte value. Then it appends CRLF.CRLF, which would end DATA if it ever reached the wire
    // unencoded.
    for (int i = 0; i < 200 * 1024; ++i) {
        blob.append(static_cast<char>((i * 7 + i / 256) & 0xff));
    }
    blob.append("\r\n.\r\n");
    const QString path = folder.filePath(Str("blob.bin"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(blob);
    }

    EmailAddress sender(Str("desk@localhost"), Str("Desk"));
    EmailAddress to(Str("ops@localhost"));
    MimeText text(Str("plain\r\n.\r\nline \u00e9"));
    MimeHtml html(Str("<p>caf\u00e9</p>"));
    MimeAttachment attachment(new QFile(path));
    MimeMultiPart mixed(MimeMultiPart::Mixed);
    // The parts are added as text, HTML, attachment, and SplitMultipart below is expected to
    // return them in that order.
    mixed.addPart(&text);
    mixed.addPart(&html);
    mixed.addPart(&attachment);
    MimeMessage message(false);
    message.setContent(&mixed);
    message.setSender(&sender);
    message.addTo(&to);
    message.setSubject(Str("parts"));

    // TcpConnection uses no TLS. The client is driven directly: connect, send, then quit.
    SmtpClient client(Str("localhost"), peer.Port(), SmtpClient::TcpConnection);
    ASSERT_TRUE(client.connectToHost());
    ASSERT_TRUE(client.sendMail(message));
    client.quit();

    const QList<MailPart> parts = SplitMultipart(peer.MessageData(0));
    ASSERT_EQ(parts.size(), 3);
    // The text part must come back as its UTF-8 bytes, including its embedded CRLF.CRLF line.
    EXPECT_EQ(parts[0].body, Str("plain\r\n.\r\nline \u00e9").toUtf8());
    EXPECT_EQ(parts[1].body, Str("<p>caf\u00e9</p>").toUtf8());
    EXPECT_TRUE(parts[2].header.contains("Content-disposition: attachment\r\n"));
    EXPECT_EQ(HeaderValue(parts[2].header, "Content-Type"), QByteArray("application/octet-stream; name=\"blob.bin\""));
    QByteArray encoded;
    // Base64 lines are split on '\n', so 77 is 76 characters plus the CR. trimmed() drops the CR
    // before the pieces are joined.
    for (const QByteArray& line : parts[2].body.split('\n')) {
        EXPECT_LE(line.size(), 77);
        encoded += line.trimmed();
    }
    // With AbortOnBase64DecodingErrors, any stray character makes the decode return an empty
    // array, so the comparison with the blob fails.
    EXPECT_EQ(QByteArray::fromBase64(encoded, QByteArray::AbortOnBase64DecodingErrors), blob);
}

// SSL cases go through CSendEmail. STARTTLS cases drive SmtpClient directly and map its outcome to
// 0, 1 or 2.
struct TlsCase {
    const char* name;
    SmtpClient::ConnectionType type;
    bool trusted;
    int expected;  // CSendEmail's result for type 1; 0 or 1 (not connected) for type 2
};

TEST_F(SmtpTest, EncryptedConnectionsTrustOnlyTheTestCa)
{
    const TlsCase cases[] = {
        {"SSL from the first byte", SmtpClient::SslConnection, true, 0},
        {"SSL, untrusted certificate", SmtpClient::SslConnection, false, 2040},
        {"STARTTLS", SmtpClient::TlsConnection, true, 0},
        {"STARTTLS, untrusted certificate", SmtpClient::TlsConnection, false, 1},
    };
    for (const TlsCase& c : cases) {
        SmtpPeer peer;
        // Each case gets a fresh peer in ssl or starttls mode, serving the trusted or the rogue
        // certificate pair.
        StartPeer(peer, c.type == SmtpClient::SslConnection ? Str("ssl") : Str("starttls"), TlsOptions(c.trusted));
        int result = 0;
        if (c.type == SmtpClient::SslConnection) {
            CEmailParam mail = Settings(peer);
            // Setting m_nEnableSsl to 1 is how the SSL cases reach CSendEmail's SSL path. The
            // untrusted case there yields 2040.
            mail.m_nEnableSsl = 1;
            result = Send(mail, Letter("tls", "<p>secret</p>"));
        } else {
            SmtpClient client(Str("localhost"), peer.Port(), c.type);
            EmailAddress sender(Str("desk@localhost")), to(Str("ops@localhost"));
            MimeHtml html(Str("<p>secret</p>"));
            MimeMessage message;
            message.setSender(&sender);
            message.addTo(&to);
            message.addPart(&html);
            // A failed connectToHost gives 1 and a failed sendMail gives 2. The untrusted STARTTLS
            // case expects 1, so the refused certificate shows up while connecting.
            result = client.connectToHost() ? (client.sendMail(message) ? 0 : 2) : 1;
            client.quit();
        }
        EXPECT_EQ(result, c.expected) << c.name;
        const QList<QJsonObject> messages = peer.Events(Str("message"));
        // In every failing case the peer must hold no message, so the body never reaches a server
        // that serves the rogue certificate.
        ASSERT_EQ(messages.size(), c.expected == 0 ? 1 : 0) << c.name;
        if (c.expected == 0) {
            // The peer marks a message with "tls" when it arrived over an encrypted channel.
            EXPECT_TRUE(messages[0].value(Str("tls")).toBool()) << c.name;
            EXPECT_TRUE(peer.MessageData(0).contains("<p>secret</p>")) << c.name;
        }
    }
}

struct AuthCase {
    const char* name;
    SmtpClient::AuthMethod method;
    const char* user;
    const char* password;
    bool accepted;
    const char* line;  // the first AUTH line the server sees
};

TEST_F(SmtpTest, PlainAndLoginAuthentication)
{
    // PLAIN sends a single base64 argument on the AUTH line, while LOGIN sends the command and
    // then the user and password on lines of their own. The empty case shows that empty
    // credentials are still sent, not refused by the client.
    const AuthCase cases[] = {
        {"PLAIN accepted", SmtpClient::AuthPlain, SmtpPeer::kUser, SmtpPeer::kPassword, true,
         "AUTH PLAIN AG1haWxlcgBzM2NyZXQtcGFzcw==\r\n"},
        {"PLAIN refused", SmtpClient::AuthPlain, SmtpPeer::kUser, "wrong", false,
         "AUTH PLAIN AG1haWxlcgB3cm9uZw==\r\n"},
        {"PLAIN empty", SmtpClient::AuthPlain, "", "", false, "AUTH PLAIN AAA=\r\n"},
        {"LOGIN accepted", SmtpClient::AuthLogin, SmtpPeer::kUser, SmtpPeer::kPassword, true,
         "AUTH LOGIN\r\nbWFpbGVy\r\nczNjcmV0LXBhc3M=\r\n"},
        {"LOGIN refused", SmtpClient::AuthLogin, "other", SmtpPeer::kPassword, false, "AUTH LOGIN\r\nb3RoZXI=\r\n"},
    };
    for (const AuthCase& c : cases) {
        SmtpPeer peer;
        // With --auth, the peer accepts a login only with SmtpPeer::kUser and SmtpPeer::kPassword.
        StartPeer(peer, Str("plain"), {Str("--auth")});
        SmtpClient client(Str("localhost"), peer.Port(), SmtpClient::TcpConnection);
        const QList<SmtpClient::SmtpError>& errors = RecordErrors(client);
        ASSERT_TRUE(client.connectToHost()) << c.name;
        EXPECT_EQ(client.login(Str(c.user), Str(c.password), c.method), c.accepted) << c.name;
        // getResponseCode holds the reply to the last AUTH step: 235 when accepted, 535 when
        // refused.
        EXPECT_EQ(client.getResponseCode(), c.accepted ? 235 : 535) << c.name;
        // AuthenticationFailedError is emitted exactly in the refused cases.
        EXPECT_EQ(errors.contains(SmtpClient::AuthenticationFailedError), !c.accepted) << c.name;
        client.quit();
        EXPECT_TRUE(peer.WaitTranscript(1).contains(c.line)) << c.name;
    }
}

TEST_F(SmtpTest, TheSenderLogsInWithLoginAndQuitsAfterARefusal)
{
    SmtpPeer peer;
    StartPeer(peer, Str("plain"), {Str("--auth")});
    CEmailParam mail = Settings(peer);
    // With m_nSmtpAuth set to 1, CSendEmail logs in, and the peer records the mechanism as LOGIN.
    mail.m_nSmtpAuth = 1;
    mail.m_strSmtpUser = SmtpPeer::kUser;
    mail.m_strSmtpPassword = SmtpPeer::kPassword;
    EXPECT_EQ(Send(mail, Letter("in", "<p>in</p>")), 0);
    mail.m_strSmtpPassword = "wrong";
    // A refused login makes the sender return 2041, and only the first mail is delivered.
    EXPECT_EQ(Send(mail, Letter("out", "<p>out</p>")), 2041);

    const QList<QJsonObject> auth = peer.Events(Str("auth"));
    ASSERT_EQ(auth.size(), 2);
    EXPECT_EQ(auth[0].value(Str("mechanism")).toString(), Str("LOGIN"));
    EXPECT_TRUE(auth[0].value(Str("ok")).toBool());
    EXPECT_FALSE(auth[1].value(Str("ok")).toBool());
    EXPECT_EQ(peer.Events(Str("message")).size(), 1);
    const QByteArray refused = peer.WaitTranscript(2);
    // The second connection's transcript ends with QUIT right after the refusal, and no MAIL FROM
    // was sent.
    EXPECT_TRUE(refused.endsWith("\r\nQUIT\r\n")) << refused.constData();
    EXPECT_FALSE(refused.contains("MAIL FROM"));
}

TEST_F(SmtpTest, RecipientsRefusedWith550StopTheMailAnd251IsAccepted)
{
    SmtpPeer peer;
    // Each --refuse pair tells the peer which reply code to give to RCPT TO for that address.
    StartPeer(peer, Str("plain"),
              {Str("--refuse"), Str("refused@localhost=550"), Str("--refuse"), Str("away@localhost=251")});
    CEmailParam mail = Settings(peer);
    mail.m_strReceiver1 = "refused@localhost";
    mail.m_strReceiver2 = "later@localhost";
    // A 550 for receiver 1 gives 2042. Receiver 2 is never offered, DATA is never sent, and the
    // client still quits.
    EXPECT_EQ(Send(mail, Letter("no", "<p>no</p>")), 2042);
    const QByteArray refused = peer.WaitTranscript(1);
    EXPECT_TRUE(refused.contains("RCPT TO: <refused@localhost>\r\n"));
    EXPECT_FALSE(refused.contains("later@localhost"));
    EXPECT_FALSE(refused.contains("DATA"));
    EXPECT_TRUE(refused.endsWith("QUIT\r\n"));

    // No receiver at all: DATA follows MAIL FROM, and the server refuses it.
    CEmailParam nobody = Settings(peer);
    nobody.m_strReceiver1.clear();
    // With no receiver set, no RCPT line is sent, so DATA follows MAIL FROM directly. The peer
    // refuses DATA, and the sender returns 2042.
    EXPECT_EQ(Send(nobody, Letter("none", "<p>none</p>")), 2042);
    EXPECT_TRUE(peer.WaitTranscript(2).contains("\r\nMAIL FROM: <desk@localhost>\r\nDATA\r\n"));

    mail.m_strReceiver1 = "away@localhost";
    // A 251 reply counts as success. Both receivers are recorded in slot order, and this is the
    // only message the peer holds.
    EXPECT_EQ(Send(mail, Letter("yes", "<p>yes</p>")), 0);
    const QList<QJsonObject> messages = peer.Events(Str("message"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].value(Str("rcpt_tos")).toVariant().toStringList(),
              QStringList({Str("away@localhost"), Str("later@localhost")}));
}

TEST_F(SmtpTest, AConnectionClosedInsideDataFailsAndTheNextMailGoesOut)
{
    SmtpPeer dropping;
    StartPeer(dropping, Str("drop-in-data"));
    // The peer closes the connection inside DATA. The send fails with 2042, and the peer records
    // no message.
    EXPECT_EQ(Send(Settings(dropping), Letter("lost", "<p>lost</p>")), 2042);
    EXPECT_TRUE(dropping.Events(Str("message")).isEmpty());

    SmtpPeer peer;
    StartPeer(peer, Str("plain"));
    // A send to a working peer right after the dropped one still succeeds.
    EXPECT_EQ(Send(Settings(peer), Letter("next", "<p>next</p>")), 0);
    EXPECT_EQ(peer.Events(Str("message")).size(), 1);
}

// In code-only mode the peer ends replies with a line that carries only the code, with no
// separator after it.
TEST_F(SmtpTest, ACodeOnlyFinalLineEndsTheReply)
{
    SmtpPeer peer;
    StartPeer(peer, Str("code-only"));
    // Waiting for more after such a line would run into this long time-out and fail.
    SmtpClient client(Str("localhost"), peer.Port(), SmtpClient::TcpConnection);
    client.setResponseTimeout(30000);
    EmailAddress sender(Str("desk@localhost")), to(Str("ops@localhost"));
    MimeMessage message;
    message.setSender(&sender);
    message.addTo(&to);
    ASSERT_TRUE(client.connectToHost());
    // The response text is the last reply with its CRLF, here the bare code line.
    EXPECT_EQ(client.getResponseText(), Str("250\r\n"));
    EXPECT_TRUE(client.sendMail(message));
    EXPECT_EQ(client.getResponseCode(), 250);
    client.quit();
    EXPECT_EQ(peer.Events(Str("message")).size(), 1);
}

struct GreetingCase {
    const char* name;
    const char* mode;  // null: nothing listens
    int portShift;     // added to the peer's port
    // The exact sequence of smtpError signals expected while connectToHost fails.
    QList<SmtpClient::SmtpError> errors;
    SmtpClient::ConnectionType type;
};

TEST_F(SmtpTest, ConnectionsThatNeverGreetFailWithinTheTimeouts)
{
    // A peer is started and destroyed, so closedPort is a port that nothing listens on once the
    // scope ends.
    int closedPort = 0;
    {
        SmtpPeer gone;
        StartPeer(gone, Str("silent"));
        closedPort = gone.Port();
    }
    const GreetingCase cases[] = {
        {"never greets", "silent", 0, {SmtpClient::ResponseTimeoutError}, SmtpClient::TcpConnection},
        {"421 greeting", "greet421", 0, {SmtpClient::ServerError, SmtpClient::ServerError}, SmtpClient::TcpConnection},
        {"554 greeting", "greet554", 0, {SmtpClient::ClientError, SmtpClient::ServerError}, SmtpClient::TcpConnection},
        {"nothing listens", nullptr, 0, {SmtpClient::ConnectionTimeoutError}, SmtpClient::TcpConnection},
        // Cut to 16 bits, the port would be the listening peer's.
        {"port beyond 16 bits", "plain", 65536, {SmtpClient::ConnectionTimeoutError}, SmtpClient::TcpConnection},
        {"a reply slipped in before TLS", "starttls-inject", 0, {SmtpClient::ServerError}, SmtpClient::TlsConnection},
    };
    for (const GreetingCase& c : cases) {
        SmtpPeer peer;
        if (c.mode != nullptr) {
            StartPeer(peer, Str(c.mode));
        }
        SmtpClient client(Str("localhost"), (c.mode != nullptr ? peer.Port() : closedPort) + c.portShift, c.type);
        // A 3000 ms connection time-out and a 300 ms response time-out keep every failing case
        // short.
        client.setConnectionTimeout(3000);
        client.setResponseTimeout(300);
        const QList<SmtpClient::SmtpError>& errors = RecordErrors(client);
        EXPECT_FALSE(client.connectToHost()) << c.name;
        EXPECT_EQ(errors, c.errors) << c.name;
        // For the shifted port, the listening peer must have seen no connection at all.
        if (c.portShift != 0) {
            EXPECT_TRUE(peer.Events(Str("connect")).isEmpty()) << c.name;
        }
    }
}

TEST_F(SmtpTest, AReplyThatNeverEndsFailsWithinOneTimeoutOrLineCap)
{
    const struct {
        const char* mode;
        int responseTimeout;
        SmtpClient::SmtpError error;
    } cases[] = {
        // A continuation line every 50 ms, each within the time-out: the whole reply is not.
        {"drip", 300, SmtpClient::ResponseTimeoutError},
        // Thousands of lines at once: far more than a reply has, refused without waiting.
        {"flood", 20000, SmtpClient::ServerError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SmtpPeer peer;
        StartPeer(peer, Str(c.mode));
        const int port = peer.Port();
        // The client runs on a thread of its own, so that a client that never returns is seen
        // (bounded) and then freed by stopping the peer.
        auto connected = std::async(std::launch::async, [port, &c] {
            SmtpClient client(Str("localhost"), port, SmtpClient::TcpConnection);
            client.setResponseTimeout(c.responseTimeout);
            QList<SmtpClient::SmtpError> errors;
            QObject::connect(&client, &SmtpClient::smtpError, [&errors](SmtpClient::SmtpError e) { errors.append(e); });
            const bool ok = client.connectToHost();
            return std::make_pair(ok, errors);
        });
        // The wait is bounded. If the client has not returned, stopping the peer closes the
        // connection so that get() below can finish.
        const bool returned =
            connected.wait_for(std::chrono::milliseconds(ScaledBound(10000))) == std::future_status::ready;
        EXPECT_TRUE(returned);
        if (!returned) {
            peer.Stop();
        }
        const auto outcome = connected.get();
        EXPECT_FALSE(outcome.first);
        // Each mode must end with exactly one error of its expected kind.
        EXPECT_EQ(outcome.second, QList<SmtpClient::SmtpError>{c.error});
    }
}

// The facade's two operations over a started service with its own program folder.
class SendMailFacadeTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        ASSERT_FALSE(TestCerts().ca.isEmpty());
    }

    // Settings that log in to the peer with its account and send from the program's address.
    static CEmailParam PeerSettings(const SmtpPeer& peer)
    {
        CEmailParam mail;
        mail.m_strSmtpServer = "localhost";
        mail.m_nSmtpPort = peer.Port();
        mail.m_nSmtpAuth = 1;
        mail.m_strSmtpUser = SmtpPeer::kUser;
        mail.m_strSmtpPassword = SmtpPeer::kPassword;
        mail.m_strSender = "VyManager <vm@localhost>";
        return mail;
    }
};

// spoil puts a CR or LF into one field of the settings or the letter.
struct InjectionCase {
    const char* name;
    std::function<void(CEmailParam&, CEmailLetter&)> spoil;
};

TEST_F(SendMailFacadeTest, SendsWithTheStoredSettingsAndRefusesLineBreaksBeforeConnecting)
{
    SmtpPeer peer;
    const QString error = peer.Start(Str("plain"), {Str("--auth")});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Logs in as admin with the initial password before the sends below.
    ASSERT_EQ(Service()->SessionLogin("admin", CPasswordHash::InitialAdminPassword().c_str(), 0), 0);

    CEmailParam mail = PeerSettings(peer);
    mail.m_strReceiver2 = "ops@localhost";
    // good is copied afresh for each case, so each spoiled field is the only difference from valid
    // settings.
    const CEmailParam good = mail;

    const InjectionCase cases[] = {
        {"sender address",
         [](CEmailParam& p, CEmailLetter&) { p.m_strSender = "vm@localhost>\r\nRCPT TO: <x@localhost"; }},
        {"sender name", [](CEmailParam& p, CEmailLetter&) { p.m_strSender = "Bcc: x@localhost\n <vm@localhost>"; }},
        {"receiver", [](CEmailParam& p, CEmailLetter&) { p.m_strReceiver3 = "a@localhost\rDATA"; }},
        {"subject", [](CEmailParam&, CEmailLetter& l) { l.m_strSubject = "hi\r\nBcc: x@localhost"; }},
    };
    for (const InjectionCase& c : cases) {
        CEmailParam spoilt = good;
        CEmailLetter letter;
        letter.m_strSubject = "s";
        letter.m_strContent = "<p>c</p>";
        c.spoil(spoilt, letter);
        // Every spoiled field gives 2042. The single connection counted at the end shows that none
        // of these cases reached the peer.
        EXPECT_EQ(Service()->SendMail(spoilt, letter), 2042) << c.name;
    }

    CEmailLetter letter;
    letter.m_strSubject = "Alarm Mail";
    letter.m_strContent = "Alarm Time: 1<br>Alarm Source: 2";
    // The shipped settings name no server.
    EXPECT_EQ(Service()->SendMail(letter), 2040);

    // Stores the valid settings, with their password, under 202 for the one-argument SendMail.
    ASSERT_EQ(Service()->SetSysConfig(202, &mail), 0);
    // The alarm mail goes out whoever is logged in, also nobody.
    ASSERT_EQ(Service()->SessionLogout(), 0);
    EXPECT_EQ(Service()->SendMail(letter), 0);

    // The one connection the peer saw is the stored settings' mail.
    EXPECT_EQ(peer.Events(Str("connect")).size(), 1);
    const QList<QJsonObject> auth = peer.Events(Str("auth"));
    ASSERT_EQ(auth.size(), 1);
    EXPECT_TRUE(auth[0].value(Str("ok")).toBool());
    const QList<QJsonObject> messages = peer.Events(Str("message"));
    ASSERT_EQ(messages.size(), 1);
    // Only receiver 2 is set, so the stored settings deliver to that one address.
    EXPECT_EQ(messages[0].value(Str("rcpt_tos")).toVariant().toStringList(), QStringList(Str("ops@localhost")));
    EXPECT_TRUE(peer.MessageData(0).contains("Subject: Alarm Mail\r\n"));
    EXPECT_TRUE(peer.MessageData(0).contains("Alarm Time: 1<br>Alarm Source: 2"));
}

TEST_F(SendMailFacadeTest, ATestMailFromTheReadSettingsLogsInWithTheStoredPassword)
{
    SmtpPeer peer;
    const QString error = peer.Start(Str("plain"), {Str("--auth")});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(Service()->SessionLogin("admin", CPasswordHash::InitialAdminPassword().c_str(), 0), 0);
    CEmailParam stored = PeerSettings(peer);
    stored.m_strReceiver1 = "ops@localhost";
    ASSERT_EQ(Service()->SetSysConfig(202, &stored), 0);
    // What the mail page holds: the settings as read, without their password.
    CEmailParam read;
    ASSERT_EQ(Service()->GetSysConfig(202, &read), 0);
    // GetSysConfig returns the settings with an empty password, even though a password was stored.
    ASSERT_TRUE(read.m_strSmtpPassword.empty());

    const struct {
        const char* name;
        bool loggedIn;
        const char* password;
        int result;
    } cases[] = {
        {"empty password, settings rights", true, "", 0},
        {"a password given is used as given", true, "wrong", 2041},
        {"empty password, no session", false, "", 2041},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.loggedIn) {
            ASSERT_EQ(Service()->SessionLogout(), 0);
        }
        CEmailParam param = read;
        param.m_strSmtpPassword = c.password;
        CEmailLetter letter;
        letter.m_strSubject = "Test Mail";
        letter.m_strContent = "<p>test</p>";
        EXPECT_EQ(Service()->SendMail(param, letter), c.result);
        // The caller's record is not filled with the stored password.
        EXPECT_EQ(param.m_strSmtpPassword, c.password);
    }
    const QList<QJsonObject> auth = peer.Events(Str("auth"));
    // Each case makes one login attempt, and only the first succeeds and delivers.
    ASSERT_EQ(auth.size(), 3);
    EXPECT_TRUE(auth[0].value(Str("ok")).toBool());
    EXPECT_EQ(peer.Events(Str("message")).size(), 1);
}

TEST_F(SendMailFacadeTest, TheStoredPasswordGoesOnlyToTheAccountItWasStoredFor)
{
    SmtpPeer peer;
    const QString error = peer.Start(Str("plain"), {Str("--auth")});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(Service()->SessionLogin("admin", CPasswordHash::InitialAdminPassword().c_str(), 0), 0);
    // A test mail to the peer's account without a password, while the store holds the account's
    // password for settings that differ in one field: the peer would accept that password.
    CEmailParam sent = PeerSettings(peer);
    // The test mail itself carries no password. Any password that appears on the wire can only
    // have come from the store.
    sent.m_strSmtpPassword.clear();
    sent.m_strReceiver1 = "ops@localhost";
    // The base64 form of the password, as LOGIN sends it on the wire, is used to detect the stored
    // password in a transcript.
    const QByteArray password = QByteArray(SmtpPeer::kPassword).toBase64();

    const struct {
        const char* name;
        std::function<void(CEmailParam&)> storedFor;
        int result;
    } cases[] = {
        {"another port", [&](CEmailParam& p) { p.m_nSmtpPort = peer.Port() + 1; }, 2041},
        {"another server name", [](CEmailParam& p) { p.m_strSmtpServer = "127.0.0.1"; }, 2041},
        {"another user", [](CEmailParam& p) { p.m_strSmtpUser = "other"; }, 2041},
        {"SSL on", [](CEmailParam& p) { p.m_nEnableSsl = 1; }, 2041},
        {"authentication off", [](CEmailParam& p) { p.m_nSmtpAuth = 0; }, 2041},
        {"the same account", [](CEmailParam&) {}, 0},
    };
    // Each SendMail opens one connection, so the counter names the transcript of the current case:
    // 1 to 6.
    int connection = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEmailParam stored = sent;
        stored.m_strSmtpPassword = SmtpPeer::kPassword;
        c.storedFor(stored);
        // Each case replaces the stored settings, so only the current case's settings are in the
        // store during its send.
        ASSERT_EQ(Service()->SetSysConfig(202, &stored), 0);
        CEmailParam param = sent;
        CEmailLetter letter;
        letter.m_strSubject = "Test Mail";
        letter.m_strContent = "<p>test</p>";
        EXPECT_EQ(Service()->SendMail(param, letter), c.result);
        // The encoded password must appear in the transcript exactly when the send succeeded.
        EXPECT_EQ(peer.WaitTranscript(++connection).contains(password), c.result == 0);
    }
    // Only the matching-account case delivers a message.
    EXPECT_EQ(peer.Events(Str("message")).size(), 1);
}

}  // namespace
