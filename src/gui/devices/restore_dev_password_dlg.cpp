#include "gui/devices/restore_dev_password_dlg.h"

#include "gui/common/vy_edit.h"
#include "ui_restore_dev_password_dlg.h"

RestoreDevPasswordDlg::RestoreDevPasswordDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::RestoreDevPasswordDlg)
{
    m_ui->setupUi(this);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->okBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->cancleBtn->setObjectName(QStringLiteral("btnPublic"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->serialCodeEdit->SetType(VyEdit::TypeText, kSerialCodeMax, 0);
    // With a larger font the form's own size keeps the label whole.
    ensurePolished();
    resize(size().expandedTo(sizeHint()));
}

RestoreDevPasswordDlg::~RestoreDevPasswordDlg() = default;

QString RestoreDevPasswordDlg::GetSerialCode() const
{
    return m_ui->serialCodeEdit->text();
}

void RestoreDevPasswordDlg::on_okBtn_clicked()
{
    // Any code, an empty one too, goes back to the caller unchecked.
    accept();
}

void RestoreDevPasswordDlg::on_cancleBtn_clicked()
{
    close();
}
