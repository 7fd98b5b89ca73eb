#pragma once

#include "common/common_export.h"

#include <QObject>
#include <QString>

// Folds an encoded body into lines of at most the maximum length.
class VYM_SVC_EXPORT MimeContentFormatter : public QObject
{
    Q_OBJECT
public:
    explicit MimeContentFormatter(int maxLength = 76);

    void setMaxLength(int length);
    int getMaxLength() const;

    // Plain mode breaks after every maxLength characters; quoted-printable mode inserts soft
    // breaks ("=" CR LF) and never splits an "=XX" escape.
    QString format(const QString& content, bool quotedPrintable = false) const;

private:
    int max_length;
};
