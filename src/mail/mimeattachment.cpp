#include "mail/mimeattachment.h"

namespace {
const char kDisposition[] = "Content-disposition: attachment\r\n";
}

MimeAttachment::MimeAttachment(QFile* attachment) : MimeFile(attachment) {}

MimeAttachment::~MimeAttachment() = default;

void MimeAttachment::prepare()
{
    // A multipart prepares its parts each time: the line goes in once.
    if (!header.contains(QLatin1String(kDisposition))) {
        header += QLatin1String(kDisposition);
    }
    MimeFile::prepare();
}
