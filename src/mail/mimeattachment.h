#pragma once

#include "mail/mimefile.h"

// A file part marked as an attachment.
class VYM_SVC_EXPORT MimeAttachment : public MimeFile
{
    Q_OBJECT
public:
    explicit MimeAttachment(QFile* file);
    ~MimeAttachment() override;

    void prepare() override;
};
