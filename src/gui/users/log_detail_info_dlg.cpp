#include "gui/users/log_detail_info_dlg.h"

#include "ui_log_detail_info_dlg.h"

LogDetailInfoDlg::LogDetailInfoDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::LogDetailInfoDlg)
{
    m_ui->setupUi(this);
    m_ui->pushButton->setObjectName(QStringLiteral("btnPublic"));
    m_ui->logTimeEdit->setObjectName(QStringLiteral("editPublic"));
    m_ui->userNameEdit->setObjectName(QStringLiteral("editPublic"));
    setWindowTitle(tr("Log Details"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

LogDetailInfoDlg::~LogDetailInfoDlg()
{
    delete m_ui;
}

void LogDetailInfoDlg::SetLogInfo(const QString& time, const QString& user, const QString& description)
{
    m_strTime = time;
    m_strUser = user;
    m_strDescription = description;
    m_ui->logTimeEdit->setText(m_strTime);
    m_ui->userNameEdit->setText(m_strUser);
    // Plain text: a description holding markup shows it as it is.
    m_ui->detailEdit->setPlainText(m_strDescription);
}

void LogDetailInfoDlg::on_pushButton_clicked()
{
    close();
}
