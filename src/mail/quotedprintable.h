#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// Quoted-printable transfer encoding of bytes (RFC 2045).
class VYM_SVC_EXPORT QuotedPrintable : public QObject
{
    Q_OBJECT
public:
    // Space and printable ASCII except "=" stay; every other byte becomes "=XX" (upper case).
    static QString encode(const QByteArray& input);
    // "=XX" with two hexadecimal digits becomes its byte; any other "=" is kept as it stands.
    static QByteArray decode(const QString& input);

private:
    QuotedPrintable() = default;
};
