#pragma once

#include "common/common_export.h"
#include "mail/mimepart.h"

#include <QList>
#include <QObject>
#include <QString>

class EmailAddress;

// A mail message: sender, recipients, subject and one content part. It owns none of them,
// except the multipart it creates itself.
class VYM_SVC_EXPORT MimeMessage : public QObject
{
public:
    enum RecipientType { To = 0, Cc = 1, Bcc = 2 };

    // With the flag, the content is a new "multipart/related" container.
    explicit MimeMessage(bool createAutoMimeContent = true);
    ~MimeMessage() override;

    void setSender(EmailAddress* e);
    EmailAddress* getSender() const;
    void addRecipient(EmailAddress* rcpt, RecipientType type = To);
    void addTo(EmailAddress* rcpt);
    void addCc(EmailAddress* rcpt);
    void addBcc(EmailAddress* rcpt);
    const QList<EmailAddress*>& getRecipients(RecipientType type = To) const;

    void setSubject(const QString& subject);
    const QString& getSubject() const;
    // How display names and the subject are written: Base64 or QuotedPrintable encoded words,
    // any other value as they are.
    void setHeaderEncoding(MimePart::Encoding enc);

    void setContent(MimePart* content);
    // Needs a content.
    MimePart& getContent();
    // Appends to the content when it is a multipart; ignored otherwise.
    void addPart(MimePart* part);
    const QList<MimePart*> getParts() const;

    // The whole message: header lines (with the current time as Date), empty line, content.
    virtual QString toString();

protected:
    QString encodeName(const QString& name) const;
    QString encodeSubject() const;

    EmailAddress* sender;
    QList<EmailAddress*> recipientsTo;
    QList<EmailAddress*> recipientsCc;
    QList<EmailAddress*> recipientsBcc;
    QString subject;
    MimePart* content;
    MimePart::Encoding hEncoding;
};
