#include "mail/mimetext.h"

MimeText::MimeText(const QString& value) : text(value)
{
    cType = QStringLiteral("text/plain");
    cCharset = QStringLiteral("utf-8");
    cEncoding = _8Bit;
}

MimeText::~MimeText() = default;

void MimeText::setText(const QString& value)
{
    this->text = value;
}

const QString& MimeText::getText() const
{
    return text;
}

void MimeText::prepare()
{
    content = text.toUtf8();
    MimePart::prepare();
}
