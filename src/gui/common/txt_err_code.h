#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// Result codes of the service as translated messages: one table, filled once, in the language installed
// when it is first used. The GUI never shows a bare code.
class TxtErrCode : public QObject
{
    Q_OBJECT

public:
    // The one instance, created on first use and kept until the process ends.
    static TxtErrCode* GetInstance();

    // The message of a code; "Unknown error(code)." for a code without one (0 among them).
    QString GetText(int code) const;
    // The message shaped for use inside a sentence (InlineText of GetText).
    QString GetInlineText(int code) const;

    // The sentence telling that the cameras' recordings could not be searched and why (the code's
    // text): the reason first, as a pop-up elides a long list of names at its end.
    QString SearchFailedText(int code, const QStringList& cameras) const;

    // A single sentence loses its capital first letter and its final full stop (Latin or ideographic);
    // an ellipsis stays, and a text of several sentences comes back unchanged.
    static QString InlineText(const QString& text);

private:
    TxtErrCode();
    void InitMap();

    QMap<int, QString> m_oTexts;
};
