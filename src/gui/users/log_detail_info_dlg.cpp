#include "gui/users/log_detail_info_dlg.h"

#include "ui_log_detail_info_dlg.h"

#include <QLabel>

namespace {

constexpr int kLabelWidth = 70;

}  // namespace

LogDetailInfoDlg::LogDetailInfoDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::LogDetailInfoDlg)
{
    m_ui->setupUi(this);
    m_ui->pushButton->setObjectName(QStringLiteral("btnPublic"));
    m_ui->logTimeEdit->setObjectName(QStringLiteral("editPublic"));
    m_ui->userNameEdit->setObjectName(QStringLiteral("editPublic"));
    setWindowTitle(tr("Log Details"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // 70 pixels, or what the label's text needs in the font in force; the dialog grows to fit.
    ensurePolished();
    for (QLabel* label : {m_ui->label, m_ui->label_2, m_ui->label_3}) {
        label->setMinimumWidth(qMax(kLabelWidth, label->sizeHint().width()));
    }
    resize(size().expandedTo(sizeHint()));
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
