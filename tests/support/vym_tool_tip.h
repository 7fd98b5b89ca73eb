#pragma once

#include <QString>
#include <QTextDocument>

// The text a tool tip of this content shows: Qt takes it as rich text when it looks like markup
// (Qt::mightBeRichText), and as it is otherwise.
inline QString ShownToolTip(const QString& tip)
{
    if (!Qt::mightBeRichText(tip)) {
        return tip;
    }
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}
