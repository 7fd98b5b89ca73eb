/*
 * Joins its parts' text between boundary lines into its own body, then lets MimePart write that
 * body with the multipart type and boundary. The content type comes from a table indexed by the
 * MultiPartType value, so the table's order has to match the enum. Each prepare rebuilds the body
 * from the start and prepares every part again.
 */
#include "mail/mimemultipart.h"

#include <QRandomGenerator>

namespace {

const QString MULTI_PART_NAMES[] = {
    QStringLiteral("multipart/mixed"),     QStringLiteral("multipart/digest"), QStringLiteral("multipart/alternative"),
    QStringLiteral("multipart/related"),   QStringLiteral("multipart/report"), QStringLiteral("multipart/signed"),
    QStringLiteral("multipart/encrypted"),
};
// The table's size, which lets setMimeType reject values outside it.
constexpr int kTypeCount = static_cast<int>(sizeof(MULTI_PART_NAMES) / sizeof(MULTI_PART_NAMES[0]));

// 128 bits from the system's generator, so that a part's text practically never holds the boundary.
QString NewBoundary()
{
    quint32 words[4];
    // Fills four 32-bit words; their 16 bytes become 32 hex characters.
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), static_cast<int>(sizeof(words))).toHex());
}

}  // namespace

// Starts at Related so that an out-of-range argument still leaves a defined type.
MimeMultiPart::MimeMultiPart(MultiPartType multipartType) : type(Related)
{
    setMimeType(multipartType);
    cEncoding = _8Bit;
    cBoundary = NewBoundary();
}

MimeMultiPart::~MimeMultiPart() = default;

void MimeMultiPart::setMimeType(MultiPartType value)
{
    // A value outside the table keeps the current type.
    if (static_cast<int>(value) < 0 || static_cast<int>(value) >= kTypeCount) {
        return;
    }
    type = value;
    cType = MULTI_PART_NAMES[value];
}

MimeMultiPart::MultiPartType MimeMultiPart::getMimeType() const
{
    return type;
}

const QList<MimePart*>& MimeMultiPart::getParts() const
{
    return parts;
}

void MimeMultiPart::addPart(MimePart* part)
{
    if (part != nullptr) {
        parts.append(part);
    }
}

void MimeMultiPart::prepare()
{
    // Clearing first keeps a second prepare from appending a second copy of the parts.
    content.clear();
    for (MimePart* part : parts) {
        // Each part follows its own "--boundary" CR LF line, and after the last part the closing
        // "--boundary--" line ends the body.
        content += "--" + cBoundary.toUtf8() + "\r\n";
        part->prepare();
        content += part->toString().toUtf8();
    }
    content += "--" + cBoundary.toUtf8() + "--\r\n";
    MimePart::prepare();
}
