#include "gui/app/exit_dialog.h"

#include "ui_exit_dialog.h"

ExitDialog::ExitDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui::ExitDialog)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Style names the global style sheet addresses, set once the slots are bound by name.
    m_ui->titleBar->setObjectName(QStringLiteral("PopDialogTitle"));
    m_ui->body->setObjectName(QStringLiteral("PopDialogBody"));
    m_ui->icon->setObjectName(QStringLiteral("AlarmIcon"));
    m_ui->btnClose->setObjectName(QStringLiteral("CloseBtn"));
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
}

ExitDialog::~ExitDialog()
{
    delete m_ui;
}

void ExitDialog::on_btnOK_clicked()
{
    accept();
}

void ExitDialog::on_btnClose_clicked()
{
    accept();
}
