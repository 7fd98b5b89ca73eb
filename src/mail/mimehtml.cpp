/*
 * An HTML part keeps its markup in MimeText's text and differs only in the content type it sets.
 */
#include "mail/mimehtml.h"

MimeHtml::MimeHtml(const QString& value) : MimeText(value)
{
    cType = QStringLiteral("text/html");
}

MimeHtml::~MimeHtml() = default;

void MimeHtml::setHtml(const QString& html)
{
    text = html;
}

const QString& MimeHtml::getHtml() const
{
    return text;
}

void MimeHtml::prepare()
{
    // Nothing beyond MimeText's preparation is needed.
    MimeText::prepare();
}
