#pragma once

#include <QDialog>

namespace Ui {
class ExitDialog;
}

// Small frameless notice "The software has been running." with one OK button; both of its
// buttons accept.
class ExitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ExitDialog(QWidget* parent = nullptr);
    ~ExitDialog() override;

private Q_SLOTS:
    void on_btnOK_clicked();
    void on_btnClose_clicked();

private:
    Ui::ExitDialog* m_ui;
};
