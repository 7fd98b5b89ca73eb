#include "mail/mimefile.h"

#include <QFile>
#include <QFileInfo>

MimeFile::MimeFile(QFile* source) : file(source)
{
    cType = QStringLiteral("application/octet-stream");
    if (source != nullptr) {
        cName = QFileInfo(*source).fileName();
    }
    cEncoding = Base64;
}

MimeFile::~MimeFile() = default;

void MimeFile::prepare()
{
    // A file that cannot be opened gives an empty body.
    content.clear();
    if (file && file->open(QIODevice::ReadOnly)) {
        content = file->readAll();
        file->close();
    }
    MimePart::prepare();
}
