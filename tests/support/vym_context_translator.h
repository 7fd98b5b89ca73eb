#pragma once

#include <QString>
#include <QTranslator>

// Translates every text to "[context] source", so that a test sees in which context a text is looked
// up. Installed with QApplication::installTranslator, and taken out again by the test.
class ContextTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        return QStringLiteral("[%1] %2").arg(QString::fromLatin1(context), QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }
};
