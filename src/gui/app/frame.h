#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The program's main window. Built hidden before anyone logs in; after the login it is maximised to
// the available area of its screen and shows the product and the logged-in user. Closing it asks
// before the program ends, and only a user holding the exit right may end it.
class Frame : public QWidget
{
    Q_OBJECT

public:
    explicit Frame(QWidget* parent = nullptr);
    ~Frame() override;

    // After a successful login: maximise, then show the user.
    void InitAfterLogin();
    // Shows the session user.
    void UpdateUser();

    bool IsMaximised() const { return m_maximised; }

public Q_SLOTS:
    // Toggles between maximised to the available area and normal size at (0, 0).
    void showMax();
    // Ends the event loop when the user may exit and confirms it.
    void OnExit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The exit rule: the right first, then the question. True when the program is to end.
    bool ConfirmExit();

    QLabel* m_product = nullptr;
    QLabel* m_user = nullptr;
    QPushButton* m_close = nullptr;
    bool m_maximised = false;
};
