#pragma once

#include "support/vym_gui_env.h"

#include <QStringList>
#include <QWidget>

#include <ostream>
#include <string>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join(QStringLiteral("; ")).toStdString() << ']';
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The settings pages' fixture: the administrator logged in, messages queue (a registered pop-up), and
// the pages' choosers and sound player answered by the test (taken back in the clean-up).
class SettingsTest : public GuiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts of the messages shown or waiting, oldest first; the queue is emptied.
    QStringList TakeMessages();
    // Operation-log rows with this message code.
    unsigned CountLogRows(int messageCode);
    // The stored values of a configuration id as one line of text, for comparisons.
    std::string Snapshot(int id);
    // Answers the next question with Yes or No.
    void AnswerQuestion(bool yes);

    // Widgets of a page in the order its form made them.
    static QComboBox* Combo(QWidget* page, int n);
    static QCheckBox* Check(QWidget* page, int n);
    static QLineEdit* Edit(QWidget* page, int n);
    static QPushButton* ButtonText(QWidget* page, const QString& text, int n = 0);
    // Makes an item current as the operator would: the box's activated signal follows.
    static void Pick(QComboBox* box, int index);

    QWidget m_frame;
};
