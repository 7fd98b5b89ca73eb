/*
 * Builds the text of one MIME body part and caches it in mimeString. prepare() writes Content-Type
 * with its optional name, charset and boundary parameters, then Content-Transfer-Encoding, an
 * optional Content-ID, the extra header lines, an empty line and the body in the chosen encoding.
 * toString() calls prepare() only while prepared is false, so changes made after the first call
 * appear only after prepare() runs again. A subclass can set content or fields and then call the
 * base prepare(), as the text part does; the remaining methods only read or set the fields.
 */
#include "mail/mimepart.h"

#include "mail/quotedprintable.h"

MimePart::MimePart() : cEncoding(_7Bit), prepared(false), formatter(76) {}

MimePart::~MimePart() = default;

QString MimePart::toString()
{
    if (!prepared) {
        prepare();
    }
    return mimeString;
}

void MimePart::prepare()
{
    // Each prepare() starts the string again from Content-Type, so a second call replaces the text
    // instead of appending to it. For example, type text/plain with charset utf-8 and no name or
    // boundary gives "Content-Type: text/plain; charset=utf-8" followed by CR LF.
    mimeString = QStringLiteral("Content-Type: ") + cType;
    if (!cName.isEmpty()) {
        mimeString += QStringLiteral("; name=\"") + cName + QLatin1Char('"');
    }
    if (!cCharset.isEmpty()) {
        mimeString += QStringLiteral("; charset=") + cCharset;
    }
    if (!cBoundary.isEmpty()) {
        mimeString += QStringLiteral("; boundary=") + cBoundary;
    }
    mimeString += QLatin1String("\r\n");

    mimeString += QStringLiteral("Content-Transfer-Encoding: ");
    switch (cEncoding) {
        case _7Bit:
            mimeString += QLatin1String("7bit\r\n");
            break;
        case _8Bit:
            mimeString += QLatin1String("8bit\r\n");
            break;
        case Base64:
            mimeString += QLatin1String("base64\r\n");
            break;
        case QuotedPrintable:
            mimeString += QLatin1String("quoted-printable\r\n");
            break;
    }
    if (!cId.isEmpty()) {
        mimeString += QStringLiteral("Content-ID: <") + cId + QLatin1String(">\r\n");
    }
    // Lines added through addHeaderLine already end in CR LF, so the CR LF added here forms the
    // empty line that separates the header block from the body.
    mimeString += header + QLatin1String("\r\n");

    // The text forms read the content up to its first zero byte.
    switch (cEncoding) {
        case _7Bit:
            mimeString += QString::fromUtf8(QString::fromUtf8(content.constData()).toLatin1());
            break;
        case _8Bit:
            mimeString += QString::fromUtf8(content.constData());
            break;
        case Base64:
            mimeString += formatter.format(QString::fromLatin1(content.toBase64()));
            break;
        case QuotedPrintable:
            mimeString += formatter.format(QuotedPrintable::encode(content), true);
            break;
    }
    // The body gets its own closing CR LF, and prepared is set only once the whole string has been
    // built.
    mimeString += QLatin1String("\r\n");
    prepared = true;
}

void MimePart::setContent(const QByteArray& value)
{
    this->content = value;
}

QByteArray MimePart::getContent() const
{
    return content;
}

void MimePart::setHeader(const QString& value)
{
    this->header = value;
}

QString MimePart::getHeader() const
{
    return header;
}

void MimePart::addHeaderLine(const QString& line)
{
    header += line + QLatin1String("\r\n");
}

void MimePart::setContentId(const QString& value)
{
    this->cId = value;
}

QString MimePart::getContentId() const
{
    return cId;
}

void MimePart::setContentName(const QString& value)
{
    this->cName = value;
}

QString MimePart::getContentName() const
{
    return cName;
}

void MimePart::setContentType(const QString& value)
{
    this->cType = value;
}

QString MimePart::getContentType() const
{
    return cType;
}

void MimePart::setCharset(const QString& charset)
{
    cCharset = charset;
}

QString MimePart::getCharset() const
{
    return cCharset;
}

void MimePart::setEncoding(Encoding enc)
{
    cEncoding = enc;
}

MimePart::Encoding MimePart::getEncoding() const
{
    return cEncoding;
}

MimeContentFormatter& MimePart::getContentFormatter()
{
    return formatter;
}
