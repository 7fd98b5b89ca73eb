#pragma once

#include "support/vym_gui_env.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <ostream>

class QPushButton;

// Readable texts in the failure reports.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The discovery tests' fixture: the administrator logged in, the pop-up messages collected, and the
// device stand-in's built-in set on its manual clock (nvr1 127.0.10.10, ipc1 .20 and ptz1 .21 answer
// probes, dec1 .30 is a decoder, off1 .40 never answers).
class DiscoveryTest : public GuiTest
{
protected:
    void SetUp() override;

    // The push button of the widget showing this text.
    static QPushButton* Button(QWidget* parent, const QString& text);
    static void Click(QWidget* parent, const QString& text);
    // The pop-up messages so far as "kind:text", oldest first.
    static QStringList Messages();
    // The shown window once its pending layout and title updates are done (GrabShipped).
    static QImage Grab(QWidget* window, const QString& name);
    QByteArray ConfigBytes() const;
    // Every log file of the program folder, once the posted lines are written.
    QByteArray LogBytes() const;

    QWidget m_oMain;
};
