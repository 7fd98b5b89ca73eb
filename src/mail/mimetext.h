#pragma once

#include "mail/mimepart.h"

// A text part: "text/plain", charset utf-8, 8bit; quoted-printable when the 8bit text has a line
// of more than 998 bytes.
class VYM_SVC_EXPORT MimeText : public MimePart
{
public:
    explicit MimeText(const QString& text = QString());
    ~MimeText() override;

    void setText(const QString& text);
    const QString& getText() const;

    void prepare() override;

protected:
    QString text;
};
