#pragma once

#include "mail/mimepart.h"

#include <QList>

// A container of parts separated by a random boundary. The parts are not owned.
class VYM_SVC_EXPORT MimeMultiPart : public MimePart
{
    Q_OBJECT
public:
    enum MultiPartType {
        Mixed = 0,        // multipart/mixed
        Digest = 1,       // multipart/digest
        Alternative = 2,  // multipart/alternative
        Related = 3,      // multipart/related
        Report = 4,       // multipart/report
        Signed = 5,       // multipart/signed
        Encrypted = 6     // multipart/encrypted
    };

    explicit MimeMultiPart(MultiPartType type = Related);
    ~MimeMultiPart() override;

    void setMimeType(MultiPartType type);
    MultiPartType getMimeType() const;

    const QList<MimePart*>& getParts() const;
    void addPart(MimePart* part);

    void prepare() override;

    // The boundary, 32 lower-case hexadecimal characters.
    QString getBoundary() const { return cBoundary; }

private:
    QList<MimePart*> parts;
    MultiPartType type;
};
