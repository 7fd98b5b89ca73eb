#pragma once

#include "support/vym_gui_env.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <ostream>
#include <string>

class QPushButton;

// Readable texts in the failure reports.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The linkage pages' fixture: the pop-up messages collected; the administrator logged in unless a
// test logs in somebody else.
class LinkageTest : public GuiTest
{
protected:
    void SetUp() override;

    // The push button of the widget showing this text (the forms rename their buttons).
    static QPushButton* Button(QWidget* parent, const QString& text);
    static void Click(QWidget* parent, const QString& text);
    // The texts of the pop-up messages so far, oldest first, and the kind of the last one (-1: none).
    static QStringList PopTexts();
    static int LastKind();
    static QString ErrText(int code);
    // Config.xml as it stands: its bytes and its file's identity (a save replaces the file).
    QByteArray ConfigFileState() const;
    // The shown window once its pending layout and title updates are done (GrabShipped).
    static QImage Grab(QWidget* window, const QString& name);

    QWidget m_oMain;
};
