// The MIME classes rendered without a server.

#include "mail/emailaddress.h"
#include "mail/mimeattachment.h"
#include "mail/mimecontentformatter.h"
#include "mail/mimehtml.h"
#include "mail/mimeinlinefile.h"
#include "mail/mimemessage.h"
#include "mail/mimemultipart.h"
#include "mail/quotedprintable.h"
#include "mail/sendemail.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

QString Str(const char* text)
{
    return QString::fromUtf8(text);
}

struct PartCase {
    const char* name;
    // Takes the temporary folder, so the file-backed parts can write their file there first.
    std::function<std::unique_ptr<MimePart>(const QString& folder)> make;
    const char* expected;
};

// Writes the bytes and returns the full path. The QFile closes when it goes out of scope, so the
// part that reads the file later sees the whole content.
QString WriteFile(const QString& folder, const char* name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Each part renders as its header lines, a blank line, the body, then CRLF. When no encoding is
// set, 7bit is used. Content-ID is wrapped in angle brackets, and extra header lines follow it in
// the order they were added.
TEST(MimePartTest, RendersHeaderAndBodyByKindAndEncoding)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const PartCase cases[] = {
        {"text", [](const QString&) { return std::make_unique<MimeText>(Str("hi")); },
         "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\nhi\r\n"},
        {"html", [](const QString&) { return std::make_unique<MimeHtml>(Str("<b>x</b>")); },
         "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n<b>x</b>\r\n"},
        {"8bit keeps UTF-8, cut at a zero byte",
         [](const QString&) {
             auto part = std::make_unique<MimePart>();
             part->setContentType(Str("text/plain"));
             part->setEncoding(MimePart::_8Bit);
             // The length 5 keeps the zero byte and "tail" in the array; the expected body stops
             // before them.
             part->setContent(Str("\u00fcber").toUtf8() + QByteArray("\0tail", 5));
             return part;
         },
         "Content-Type: text/plain\r\nContent-Transfer-Encoding: 8bit\r\n\r\n\u00fcber\r\n"},
        {"7bit turns what Latin-1 lacks into ?",
         [&](const QString&) {
             auto part = std::make_unique<MimePart>();
             part->setContentType(Str("text/plain"));
             part->setContent(QByteArray("plain \xe2\x82\xac"));
             return part;
         },
         "Content-Type: text/plain\r\nContent-Transfer-Encoding: 7bit\r\n\r\nplain ?\r\n"},
        {"id, name and extra header lines",
         [](const QString&) {
             auto part = std::make_unique<MimePart>();
             part->setContentType(Str("image/png"));
             part->setContentName(Str("a.png"));
             part->setContentId(Str("img1"));
             part->addHeaderLine(Str("X-Extra: 1"));
             part->setContent("ab");
             return part;
         },
         "Content-Type: image/png; name=\"a.png\"\r\nContent-Transfer-Encoding: 7bit\r\nContent-ID: <img1>\r\n"
         "X-Extra: 1\r\n\r\nab\r\n"},
        {"quoted-printable",
         [&](const QString&) {
             auto part = std::make_unique<MimePart>();
             part->setContentType(Str("text/plain"));
             part->setEncoding(MimePart::QuotedPrintable);
             part->setContent(QByteArray("a=b c\r\n\xe9"));
             return part;
         },
         "Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\na=3Db c=0D=0A=E9\r\n"},
        {"file, base64, named without its folder",
         [](const QString& dir) {
             // The part's name comes from the file name without its folder, and five bytes encode
             // to the eight characters "AQJ4eXo=".
             return std::make_unique<MimeFile>(new QFile(WriteFile(dir, "f.bin", "\x01\x02xyz")));
         },
         "Content-Type: application/octet-stream; name=\"f.bin\"\r\nContent-Transfer-Encoding: "
         "base64\r\n\r\nAQJ4eXo=\r\n"},
        {"attachment",
         [](const QString& dir) { return std::make_unique<MimeAttachment>(new QFile(WriteFile(dir, "r.txt", "r"))); },
         "Content-Type: application/octet-stream; name=\"r.txt\"\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-disposition: attachment\r\n\r\ncg==\r\n"},
        {"inline file",
         [](const QString& dir) { return std::make_unique<MimeInlineFile>(new QFile(WriteFile(dir, "i.png", "i"))); },
         "Content-Type: application/octet-stream; name=\"i.png\"\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: inline\r\n\r\naQ==\r\n"},
        {"a file that cannot be opened gives an empty body",
         [](const QString& dir) { return std::make_unique<MimeFile>(new QFile(dir + Str("/missing.bin"))); },
         "Content-Type: application/octet-stream; name=\"missing.bin\"\r\nContent-Transfer-Encoding: "
         "base64\r\n\r\n\r\n"},
    };
    for (const PartCase& c : cases) {
        std::unique_ptr<MimePart> part = c.make(folder.path());
        // The first toString already renders, without an explicit prepare.
        EXPECT_EQ(part->toString(), Str(c.expected)) << c.name;
        // Preparing again (as a multipart does) renders the same text.
        part->prepare();
        EXPECT_EQ(part->toString(), Str(c.expected)) << c.name;
    }
}

// The text from the first rendering is kept; a later setText shows only after prepare is called
// again.
TEST(MimePartTest, ChangesShowOnlyAfterAnExplicitPrepare)
{
    MimeText text(Str("first"));
    const QString first = text.toString();
    text.setText(Str("second"));
    EXPECT_EQ(text.toString(), first);
    text.prepare();
    EXPECT_TRUE(text.toString().contains(Str("second\r\n")));
}

struct FoldCase {
    const char* name;
    QString input;
    bool quotedPrintable;
    QString expected;
};

// Plain text is cut hard every 76 characters. Quoted-printable lines end in "=" after 75
// characters, so each line stays at 76. An escape is never split: after 73 characters the
// three-character "=41" would leave no room for the soft break, so it moves to the next line,
// while after 72 it fits. A line feed starts the count again.
TEST(MimeContentFormatterTest, FoldsPlainAndQuotedPrintableLines)
{
    const QString a73(73, QLatin1Char('a'));
    const QString a72(72, QLatin1Char('a'));
    const QString b100(100, QLatin1Char('b'));
    const FoldCase cases[] = {
        {"plain 100 characters", b100, false, QString(76, QLatin1Char('b')) + Str("\r\n") + QString(24, 'b')},
        {"plain exactly one line", QString(76, 'c'), false, QString(76, 'c')},
        {"escape at character 74 moves", a73 + Str("=41"), true, a73 + Str("=\r\n=41")},
        {"escape at character 73 stays", a72 + Str("=41"), true, a72 + Str("=41")},
        {"soft break keeps lines at 76", QString(80, 'd'), true, QString(75, 'd') + Str("=\r\n") + QString(5, 'd')},
        {"a line feed restarts the count", QString(70, 'e') + Str("\n") + QString(70, 'e'), true,
         QString(70, 'e') + Str("\n") + QString(70, 'e')},
    };
    const MimeContentFormatter formatter(76);
    for (const FoldCase& c : cases) {
        EXPECT_EQ(formatter.format(c.input, c.quotedPrintable), c.expected) << c.name;
    }
}

TEST(MimePartTest, Base64BodyOf100CharactersFoldsAt76)
{
    MimePart part;
    part.setContentType(Str("application/octet-stream"));
    part.setEncoding(MimePart::Base64);
    // 75 bytes of all-ones bits encode to 100 "/" characters, which fold into 76 plus 24.
    part.setContent(QByteArray(75, '\xff'));
    // Keeps only the body, the text after the blank line that ends the header.
    const QString body = part.toString().section(Str("\r\n\r\n"), 1);
    EXPECT_EQ(body, QString(76, '/') + Str("\r\n") + QString(24, '/') + Str("\r\n"));
}

struct DecodeCase {
    const char* input;
    QByteArray expected;
};

// Encoding escapes "=", CR, LF, tab, 0x7f and high bytes as upper-case hex, and leaves "~" as it
// is.
TEST(QuotedPrintableTest, EncodesBytesAndKeepsInvalidEscapesWhenDecoding)
{
    EXPECT_EQ(QuotedPrintable::encode(QByteArray("a=b c\r\n")), Str("a=3Db c=0D=0A"));
    EXPECT_EQ(QuotedPrintable::encode(QByteArray("\xe9\t\x7f~")), Str("=E9=09=7F~"));

    // An "=" not followed by two hex digits is kept as written. So "==41" keeps the first "=" and
    // decodes "=41" to "A", and a soft line break "=\r\n" is kept, not removed.
    const DecodeCase cases[] = {
        {"=41=42c", "ABc"}, {"=3d", "="},  // lower-case digits are read too
        {"=G1x", "=G1x"},                  // not a digit: kept as written
        {"=:0", "=:0"},                    // characters between "9" and "A" are no digits
        {"a=4", "a=4"},                    // cut short at the end
        {"a=", "a="},       {"==41", "=A"}, {"=\r\nx", "=\r\nx"}, {"caf=E9", QByteArray("caf\xe9")},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(QuotedPrintable::decode(Str(c.input)), c.expected) << c.input;
    }
    // Every byte survives a round trip.
    QByteArray all;
    // All 256 byte values go through encode and decode.
    for (int i = 0; i < 256; ++i) {
        all.append(static_cast<char>(i));
    }
    EXPECT_EQ(QuotedPrintable::decode(QuotedPrintable::encode(all)), all);
}

// 32 lower-case hex digits make 128 bits; 2000 new objects must all get different boundaries.
TEST(MimeMultiPartTest, BoundariesAreRandom128BitHex)
{
    const QRegularExpression form(Str("^[0-9a-f]{32}$"));
    QSet<QString> seen;
    constexpr int kCount = 2000;
    for (int i = 0; i < kCount; ++i) {
        const QString boundary = MimeMultiPart().getBoundary();
        ASSERT_TRUE(form.match(boundary).hasMatch()) << boundary.toStdString();
        seen.insert(boundary);
    }
    EXPECT_EQ(seen.size(), kCount);
}

// The header names the boundary. Each part is preceded by "--" and the boundary on its own line,
// and the end is the boundary between "--" pairs followed by a blank line.
TEST(MimeMultiPartTest, WrapsEveryPartBetweenBoundaries)
{
    MimeText text(Str("t"));
    MimeHtml html(Str("<p>h</p>"));
    MimeMultiPart multi(MimeMultiPart::Alternative);
    multi.addPart(&text);
    multi.addPart(&html);
    const QString b = multi.getBoundary();
    EXPECT_EQ(multi.toString(), Str("Content-Type: multipart/alternative; boundary=") + b +
                                    Str("\r\nContent-Transfer-Encoding: 8bit\r\n\r\n--") + b + Str("\r\n") +
                                    text.toString() + Str("--") + b + Str("\r\n") + html.toString() + Str("--") + b +
                                    Str("--\r\n\r\n"));
    // Like any part, the multipart shows its new type only after prepare.
    multi.setMimeType(MimeMultiPart::Mixed);
    multi.prepare();
    EXPECT_TRUE(multi.toString().startsWith(Str("Content-Type: multipart/mixed;")));
}

// The header lines of a message, up to the content.
QString Headers(MimeMessage& message)
{
    const QString text = message.toString();
    // Cuts the text before "MIME-Version:". If that text were missing, indexOf would give -1 and
    // left would return the whole message.
    return text.left(text.indexOf(Str("MIME-Version:")));
}

struct HeaderCase {
    const char* name;
    std::function<void(MimeMessage&, EmailAddress& sender)> setup;
    const char* from;
    const char* to;
    // cc is null when the case expects no Cc line at all.
    const char* cc;  // null: no Cc line
    const char* subject;
};

// With base64 or quoted-printable header encoding, names and the subject become UTF-8 encoded
// words; quoted-printable writes spaces as "_" and escapes ":". Without an encoding a name such as
// "Ab Cd:x" is written raw. A Bcc recipient never appears in the header.
TEST(MimeMessageTest, WritesAddressAndSubjectLinesByHeaderEncoding)
{
    // Declared outside the cases, so the addresses passed to the message by pointer stay alive
    // while each case runs.
    EmailAddress x(Str("x")), y(Str("y")), named(Str("n@localhost"), Str("Ab Cd:x")), hidden(Str("hidden@localhost"));
    const HeaderCase cases[] = {
        {"bare sender, no recipients", [](MimeMessage&, EmailAddress&) {}, "<x>", "", nullptr, ""},
        {"named sender", [](MimeMessage&, EmailAddress& s) { s.setName(Str("Desk")); }, "Desk <x>", "", nullptr, ""},
        {"base64 words",
         [](MimeMessage& m, EmailAddress& s) {
             s.setName(Str("Desk"));
             m.setHeaderEncoding(MimePart::Base64);
             m.setSubject(Str("Gr\u00fc\u00dfe"));
         },
         "=?utf-8?B?RGVzaw==?= <x>", "", nullptr, "=?utf-8?B?R3LDvMOfZQ==?="},
        {"quoted-printable words",
         [&](MimeMessage& m, EmailAddress&) {
             m.setHeaderEncoding(MimePart::QuotedPrintable);
             m.addTo(&named);
             m.setSubject(Str("a b:\u00e9"));
         },
         "<x>", "=?utf-8?Q?Ab_Cd=3Ax?= <n@localhost>", nullptr, "=?utf-8?Q?a_b=3A=C3=A9?="},
        {"two To, a Cc, a Bcc",
         [&](MimeMessage& m, EmailAddress&) {
             m.addRecipient(&x, MimeMessage::To);
             m.addRecipient(&y, MimeMessage::To);
             m.addRecipient(&named, MimeMessage::Cc);
             m.addRecipient(&hidden, MimeMessage::Bcc);
             m.setSubject(Str("S"));
         },
         "<x>", "<x>, <y>", "Ab Cd:x <n@localhost>", "S"},
    };
    for (const HeaderCase& c : cases) {
        // A fresh sender and message for each case, so names and recipients do not carry over from
        // one case to the next.
        EmailAddress sender(Str("x"));
        MimeMessage message;
        message.setSender(&sender);
        c.setup(message, sender);
        const QString headers = Headers(message);
        // "To:" gets a space only when there is at least one recipient.
        QString expected = Str("From: ") + Str(c.from) + Str("\r\nTo:") +
                           (Str(c.to).isEmpty() ? QString() : Str(" ") + Str(c.to)) + Str("\r\n");
        if (c.cc != nullptr) {
            expected += Str("Cc: ") + Str(c.cc) + Str("\r\n");
        }
        expected += Str("Subject: ") + Str(c.subject) + Str("\r\n");
        EXPECT_TRUE(headers.startsWith(expected)) << c.name << "\n" << headers.toStdString();
        EXPECT_FALSE(headers.contains(Str("hidden"))) << c.name;
    }
}

// The Date line sits between Subject and MIME-Version in the RFC 2822 form, for example "01 Mar
// 2026 08:00:00 +0100".
TEST(MimeMessageTest, DatesTheMessageWithTheCurrentTime)
{
    EmailAddress sender(Str("x"));
    MimeMessage message;
    message.setSender(&sender);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString text = message.toString();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QRegularExpression dateLine(Str("\r\nSubject: \r\nDate: ([^\r\n]+)\r\nMIME-Version: 1.0\r\n"));
    const QRegularExpressionMatch match = dateLine.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    const QString date = match.captured(1);
    EXPECT_TRUE(QRegularExpression(Str("^\\d{2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
                                       "\\d{2}:\\d{2}:\\d{2} [+-]\\d{4}$"))
                    .match(date)
                    .hasMatch())
        << date.toStdString();
    const QDateTime parsed = QDateTime::fromString(date, Qt::RFC2822Date);
    // The rendered date has whole seconds, so the lower bound drops its milliseconds before
    // comparing.
    EXPECT_GE(parsed, before.addMSecs(-before.time().msec()));
    EXPECT_LE(parsed, after);
}

// A default message has a multipart/related content that addPart fills. With a plain part set as
// content, addPart does not add, and getParts lists only that content.
TEST(MimeMessageTest, PartsGoIntoTheMultipartOnly)
{
    MimeText text(Str("t"));
    MimeMessage automatic;
    automatic.addPart(&text);
    EXPECT_EQ(automatic.getParts(), QList<MimePart*>() << &text);
    EXPECT_EQ(automatic.getContent().getContentType(), Str("multipart/related"));

    MimeHtml html(Str("h"));
    MimeMessage single(false);
    single.setContent(&html);
    single.addPart(&text);
    EXPECT_EQ(single.getParts(), QList<MimePart*>() << &html);
}

struct AddressCase {
    const char* text;
    const char* name;
    const char* address;
};

// The text is split at the "<": the name keeps any trailing space, and a closing ">" is dropped
// only at the end ("z>w" keeps its inner ">"). Text without a "<" is all address, and empty text
// gives two empty strings.
TEST(SendEmailTest, SplitsNameAndAddressTexts)
{
    const AddressCase cases[] = {
        {"Desk <x@localhost>", "Desk ", "x@localhost"},
        {"x@localhost", "", "x@localhost"},
        {"<x@localhost>", "", "x@localhost"},
        {"a<b", "a", "b"},
        {"x>y<z>w", "x>y", "z>w"},
        {"", "", ""},
    };
    for (const AddressCase& c : cases) {
        // The returned address is owned by the test and freed at the end of each case.
        const std::unique_ptr<EmailAddress> address(stringToEmail(Str(c.text)));
        EXPECT_EQ(address->getName(), Str(c.name)) << c.text;
        EXPECT_EQ(address->getAddress(), Str(c.address)) << c.text;
    }
}

}  // namespace
