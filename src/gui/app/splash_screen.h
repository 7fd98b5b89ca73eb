#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class SplashScreen;
}

// The picture with "Loading..." shown while the service starts and the main window is built. Shown
// and painted once by the entry point, then deleted; never run with exec().
class SplashScreen : public QDialog
{
    Q_OBJECT

public:
    explicit SplashScreen(QWidget* parent = nullptr);
    ~SplashScreen() override;

private:
    std::unique_ptr<Ui::SplashScreen> m_ui;
};
