#pragma once

#include "gui/app/login_logic.h"

#include <QDialog>

#include <memory>

namespace Ui {
class LoginDlg;
}

// The login window of the start, of a user switch and of a locked main window. exec() gives 1 after a
// successful login, 0 after Cancel or the close button.
class LoginDlg : public QDialog
{
    Q_OBJECT

public:
    // relogin: false at start-up, true for switch user and lock (a tool window over the frame).
    explicit LoginDlg(bool relogin, QWidget* parent = nullptr);
    ~LoginDlg() override;

    // Turns the dialog into the lock of the session user: Cancel, the close button and the box are
    // hidden, whatever the name read gives, and only that user's login ends it. 0, or non-zero when
    // the session user cannot be read (the dialog then stays locked).
    int SetLockMode();

    const LoginLogic& GetLogic() const { return m_logic; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    // Bound by object name when the form is set up.
    void on_btnLogin_clicked();
    void on_btnCancel_clicked();
    void on_btn_Close_clicked();

private:
    void LoadSavedLogin();

    std::unique_ptr<Ui::LoginDlg> m_ui;
    LoginLogic m_logic;
};

// Logs the remembered user in at start-up when "AutoReg" and "RememberPassword" are both 1; shows
// nothing. True when that user is logged in.
bool TryAutoLogin();
