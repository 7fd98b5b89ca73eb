#pragma once

#include "mail/mimepart.h"

#include <memory>

class QFile;

// A file's bytes as a part: "application/octet-stream", base64, named after the file.
class VYM_SVC_EXPORT MimeFile : public MimePart
{
    Q_OBJECT
public:
    // Takes ownership of the file.
    explicit MimeFile(QFile* file);
    ~MimeFile() override;

    void prepare() override;

protected:
    std::unique_ptr<QFile> file;
};
