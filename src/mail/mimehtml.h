#pragma once

#include "mail/mimetext.h"

// An HTML text part: "text/html", charset utf-8, 8bit.
class VYM_SVC_EXPORT MimeHtml : public MimeText
{
    Q_OBJECT
public:
    explicit MimeHtml(const QString& html = QString());
    ~MimeHtml() override;

    void setHtml(const QString& html);
    const QString& getHtml() const;

    void prepare() override;
};
