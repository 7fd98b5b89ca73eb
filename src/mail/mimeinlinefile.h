#pragma once

#include "mail/mimefile.h"

// A file part shown inline.
class VYM_SVC_EXPORT MimeInlineFile : public MimeFile
{
public:
    explicit MimeInlineFile(QFile* file);
    ~MimeInlineFile() override;

    void prepare() override;
};
