#pragma once

#include "gui/common/dialog_ex.h"

#include <QPointer>

namespace Ui {
class MyMessagBox;
}

// The program's modal message box: a question (Yes, No), a notice (OK) or a choice (OK, Cancel).
// Every ShowMessage builds a box of its own, so a question asked while another box is open gets
// its own dialog and its own answer. Once the main window has registered itself, every box is
// centred on that window's screen, or on the screen to its right when the mouse is there.
class MyMessagBox : public DialogEx
{
    Q_OBJECT

public:
    explicit MyMessagBox(QWidget* parent = nullptr);
    ~MyMessagBox() override;

    // The box shared by callers that configure and show one themselves; created on first use and
    // kept for the rest of the run.
    static MyMessagBox* GetInstance();

    // Asks the question in a new box and returns its answer: 1 for OK or Yes, 0 for Cancel, No or
    // the title bar's close button.
    static int ShowMessage(int type, const QString& text);

    // The window boxes are centred on, with the width of the available area of its screen.
    static void SetMainWindow(QWidget* window, int screenWidth);

    // Text, buttons for the type, and the place on screen.
    void SetMessage(int type, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui::MyMessagBox* m_ui;

    static QPointer<QWidget> s_mainWindow;
    static int s_mainScreenWidth;
};
