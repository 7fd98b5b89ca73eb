#pragma once

#include <QMainWindow>

namespace Ui {
class MainWindow;
}

// An empty main-window form with a menu bar, a tool bar and a status bar. The program's window is
// the frameless Frame; nothing creates this one.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

private:
    Ui::MainWindow* m_ui;
};
