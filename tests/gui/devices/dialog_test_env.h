#pragma once

#include "support/vym_gui_env.h"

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

// The device dialogs' fixture: the administrator logged in and the pop-up messages collected.
class DevDialogTest : public GuiTest
{
protected:
    void SetUp() override;

    // Adds an encoding device (type -1 as the add dialog makes them) through the service; its id.
    int AddEncoder(const std::string& name, const std::string& address, int port = 80);
    int EncoderCount() const;
    // The device of this name, false when none is listed.
    bool FindDevice(const std::string& name, CDeviceBean& device) const;

    // The push button of the widget showing this text (the dialogs rename their buttons).
    static QPushButton* Button(QWidget* parent, const QString& text);
    static void Click(QWidget* parent, const QString& text);
    // The texts of the pop-up messages so far, oldest first.
    static QStringList PopTexts();
    // The kind of the last pop-up message, -1 when there is none.
    static int LastKind();
    static QString ErrText(int code);
    // The shown window once its pending layout and title updates are done (GrabShipped).
    static QImage Grab(QWidget* window, const QString& name);

    QWidget m_oMain;
};
