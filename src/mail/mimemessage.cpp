/*
 * Builds a message's header text from its sender, To and Cc lists and subject, then appends the
 * content part's own text. Addresses and parts are held by pointer and not freed here. Only the
 * multipart made by the constructor is parented to the message, so Qt deletes it with the message.
 * Display names and the subject pass through encodeName and encodeSubject, which follow the
 * encoding set with setHeaderEncoding. Bcc recipients are stored but never written into the text.
 */
#include "mail/mimemessage.h"

#include "mail/emailaddress.h"
#include "mail/mimemultipart.h"
#include "mail/quotedprintable.h"

#include <QDateTime>

MimeMessage::MimeMessage(bool createAutoMimeContent) : sender(nullptr), content(nullptr), hEncoding(MimePart::_8Bit)
{
    if (createAutoMimeContent) {
        auto* multipart = new MimeMultiPart(MimeMultiPart::Related);
        // Parented so that the message frees it; a part passed to setContent gets no parent here.
        multipart->setParent(this);
        content = multipart;
    }
}

MimeMessage::~MimeMessage() = default;

void MimeMessage::setSender(EmailAddress* e)
{
    sender = e;
}

EmailAddress* MimeMessage::getSender() const
{
    return sender;
}

void MimeMessage::addRecipient(EmailAddress* rcpt, RecipientType type)
{
    switch (type) {
        case To:
            recipientsTo.append(rcpt);
            break;
        case Cc:
            recipientsCc.append(rcpt);
            break;
        case Bcc:
            recipientsBcc.append(rcpt);
            break;
    }
}

void MimeMessage::addTo(EmailAddress* rcpt)
{
    recipientsTo.append(rcpt);
}

void MimeMessage::addCc(EmailAddress* rcpt)
{
    recipientsCc.append(rcpt);
}

void MimeMessage::addBcc(EmailAddress* rcpt)
{
    recipientsBcc.append(rcpt);
}

const QList<EmailAddress*>& MimeMessage::getRecipients(RecipientType type) const
{
    switch (type) {
        case Cc:
            return recipientsCc;
        case Bcc:
            return recipientsBcc;
        default:
            return recipientsTo;
    }
}

void MimeMessage::setSubject(const QString& value)
{
    this->subject = value;
}

const QString& MimeMessage::getSubject() const
{
    return subject;
}

void MimeMessage::setHeaderEncoding(MimePart::Encoding enc)
{
    hEncoding = enc;
}

void MimeMessage::setContent(MimePart* value)
{
    // The previous content is not deleted here; the constructor's multipart stays a child of the
    // message until the message is destroyed.
    this->content = value;
}

MimePart& MimeMessage::getContent()
{
    return *content;
}

void MimeMessage::addPart(MimePart* part)
{
    // qobject_cast gives null for a null or non-multipart content, and the part is then added
    // nowhere.
    auto* multipart = qobject_cast<MimeMultiPart*>(content);
    if (multipart != nullptr) {
        multipart->addPart(part);
    }
}

const QList<MimePart*> MimeMessage::getParts() const
{
    auto* multipart = qobject_cast<MimeMultiPart*>(content);
    if (multipart != nullptr) {
        return multipart->getParts();
    }
    // A single content comes back as a one-item list, and no content as an empty list.
    return content != nullptr ? QList<MimePart*>() << content : QList<MimePart*>();
}

QString MimeMessage::encodeName(const QString& name) const
{
    switch (hEncoding) {
        case MimePart::Base64:
            // Worked: the name "ab" gives " =?utf-8?B?YWI=?=". The leading space separates the
            // word from "From:" or a comma.
            return QStringLiteral(" =?utf-8?B?") + QString::fromLatin1(name.toUtf8().toBase64()) + QLatin1String("?=");
        case MimePart::QuotedPrintable:
            // In the Q form, spaces left by QuotedPrintable::encode become "_" and colons become
            // "=3A".
            return QStringLiteral(" =?utf-8?Q?") +
                   QuotedPrintable::encode(name.toUtf8())
                       .replace(QLatin1Char(' '), QLatin1Char('_'))
                       .replace(QLatin1Char(':'), QLatin1String("=3A")) +
                   QLatin1String("?=");
        default:
            // Any other encoding writes the name unencoded after one space.
            return QLatin1Char(' ') + name;
    }
}

QString MimeMessage::encodeSubject() const
{
    switch (hEncoding) {
        case MimePart::Base64:
            return QStringLiteral("=?utf-8?B?") + QString::fromLatin1(subject.toUtf8().toBase64()) +
                   QLatin1String("?=");
        case MimePart::QuotedPrintable:
            return QStringLiteral("=?utf-8?Q?") +
                   QuotedPrintable::encode(subject.toUtf8())
                       .replace(QLatin1Char(' '), QLatin1Char('_'))
                       .replace(QLatin1Char(':'), QLatin1String("=3A")) +
                   QLatin1String("?=");
        default:
            // The subject goes as it is, with no leading space, since the line already has
            // "Subject: ".
            return subject;
    }
}

QString MimeMessage::toString()
{
    // Without a sender the line is written as for an empty address.
    QString mime = QStringLiteral("From:");
    if (sender != nullptr && !sender->getName().isEmpty()) {
        mime += encodeName(sender->getName());
    }
    // Without a name only the angle-bracketed address follows "From:".
    mime += QStringLiteral(" <") + (sender != nullptr ? sender->getAddress() : QString()) + QLatin1String(">\r\n");

    // Null entries are skipped, and a comma goes only between written entries, so a null first
    // entry leaves no leading comma.
    auto appendList = [this, &mime](const QList<EmailAddress*>& list) {
        bool first = true;
        for (const EmailAddress* address : list) {
            if (address == nullptr) {
                continue;
            }
            if (!first) {
                mime += QLatin1Char(',');
            }
            first = false;
            if (!address->getName().isEmpty()) {
                mime += encodeName(address->getName());
            }
            mime += QStringLiteral(" <") + address->getAddress() + QLatin1Char('>');
        }
        mime += QLatin1String("\r\n");
    };
    // The To line is written even for an empty list, as "To:" and CR LF; Cc is written only when
    // it has entries.
    mime += QStringLiteral("To:");
    appendList(recipientsTo);
    if (!recipientsCc.isEmpty()) {
        mime += QStringLiteral("Cc:");
        appendList(recipientsCc);
    }

    mime += QStringLiteral("Subject: ") + encodeSubject() + QLatin1String("\r\n");
    // RFC 5322 requires the origination date; English names and the local offset.
    mime += QStringLiteral("Date: ") + QDateTime::currentDateTime().toString(Qt::RFC2822Date) + QLatin1String("\r\n");
    mime += QStringLiteral("MIME-Version: 1.0\r\n");
    if (content != nullptr) {
        // No empty line is written here before the content's text.
        mime += content->toString();
    }
    return mime;
}
