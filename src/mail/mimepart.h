#pragma once

#include "common/common_export.h"
#include "mail/mimecontentformatter.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// One body part: its header lines and its content in a transfer encoding.
class VYM_SVC_EXPORT MimePart : public QObject
{
    Q_OBJECT
public:
    enum Encoding { _7Bit = 0, _8Bit = 1, Base64 = 2, QuotedPrintable = 3 };

    MimePart();
    ~MimePart() override;

    // Prepares the part on first use; later changes show only after an explicit prepare().
    virtual QString toString();
    // Renders the header and the encoded body.
    virtual void prepare();

    void setContent(const QByteArray& content);
    QByteArray getContent() const;
    void setHeader(const QString& header);
    QString getHeader() const;
    // Appends the line and its CR LF to the extra header lines.
    void addHeaderLine(const QString& line);

    void setContentId(const QString& cId);
    QString getContentId() const;
    void setContentName(const QString& cName);
    QString getContentName() const;
    void setContentType(const QString& cType);
    QString getContentType() const;
    void setCharset(const QString& charset);
    QString getCharset() const;
    void setEncoding(Encoding enc);
    Encoding getEncoding() const;
    MimeContentFormatter& getContentFormatter();

protected:
    QString header;
    QByteArray content;
    QString cId;
    QString cName;
    QString cType;
    QString cCharset;
    QString cBoundary;
    Encoding cEncoding;
    QString mimeString;
    bool prepared;
    MimeContentFormatter formatter;
};
