/*
 * Marks a file part as inline by adding a disposition line to its header before MimeFile reads the
 * file.
 */
#include "mail/mimeinlinefile.h"

namespace {
const char kDisposition[] = "Content-Disposition: inline\r\n";
}

MimeInlineFile::MimeInlineFile(QFile* inlineFile) : MimeFile(inlineFile) {}

MimeInlineFile::~MimeInlineFile() = default;

void MimeInlineFile::prepare()
{
    // The check keeps the line to one copy, because a multipart prepares its parts again on every
    // preparation.
    if (!header.contains(QLatin1String(kDisposition))) {
        header += QLatin1String(kDisposition);
    }
    MimeFile::prepare();
}
