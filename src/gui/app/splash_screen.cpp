#include "gui/app/splash_screen.h"

#include "ui_splash_screen.h"

SplashScreen::SplashScreen(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::SplashScreen>())
{
    // A frameless, undecorated window above the others while the program starts. Set before the form
    // is built: a change of window type restyles every child there is.
    setWindowFlags(Qt::Tool | Qt::Desktop | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    m_ui->setupUi(this);
    m_ui->frame->setStyleSheet(QStringLiteral(
        ".QFrame{    background-image:url(:/custom/splash-screen.png);}QLabel{font: 75 16pt;color: rgb(255, "
        "255, 255);}"));
}

SplashScreen::~SplashScreen() = default;
