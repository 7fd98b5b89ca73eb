/*
 * Shows the nine display texts of one stored alarm record, which the owner fills through
 * SetDetails and can read back through GetDetails in the same order. The close button only accepts
 * the dialog, and the Ui object is created in the constructor and deleted in the destructor.
 */
#include "gui/alarm/alarm_record_history_detail_info_dlg.h"

#include "ui_alarm_record_history_detail_info_dlg.h"

ALarmRecordHistoryDetailInfoDlg::ALarmRecordHistoryDetailInfoDlg(QWidget* parent)
    : DialogEx(parent), m_ui(new Ui::ALarmRecordHistoryDetailInfoDlg)
{
    m_ui->setupUi(this);
    // Gives all nine fields, and below them the close button, shared object names. setupUi has
    // already made the by-name connection of on_hCloseBtn_clicked, so that connection survives
    // this rename, but findChild with the uic names no longer finds these widgets.
    for (QWidget* edit : {static_cast<QWidget*>(m_ui->alarmTypeEdit), static_cast<QWidget*>(m_ui->deviceNameEdit),
                          static_cast<QWidget*>(m_ui->alarmLevelEdit), static_cast<QWidget*>(m_ui->alarmTimeEdit),
                          static_cast<QWidget*>(m_ui->alarmStatusEdit), static_cast<QWidget*>(m_ui->confirmUserEdit),
                          static_cast<QWidget*>(m_ui->confirmTimeEdit), static_cast<QWidget*>(m_ui->alarmDescTextEdit),
                          static_cast<QWidget*>(m_ui->confirmDescTextEdit)}) {
        edit->setObjectName(QStringLiteral("editPublic"));
    }
    m_ui->hCloseBtn->setObjectName(QStringLiteral("btnPublic"));
    // Clears only the context-help hint from the title bar and keeps every other window flag.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

ALarmRecordHistoryDetailInfoDlg::~ALarmRecordHistoryDetailInfoDlg()
{
    delete m_ui;
}

void ALarmRecordHistoryDetailInfoDlg::SetDetails(const QString& type, const QString& device, const QString& level,
                                                 const QString& time, const QString& status, const QString& user,
                                                 const QString& checkTime, const QString& description,
                                                 const QString& remarks)
{
    m_ui->alarmTypeEdit->setText(type);
    m_ui->deviceNameEdit->setText(device);
    m_ui->alarmLevelEdit->setText(level);
    m_ui->alarmTimeEdit->setText(time);
    m_ui->alarmStatusEdit->setText(status);
    m_ui->confirmUserEdit->setText(user);
    m_ui->confirmTimeEdit->setText(checkTime);
    // The two multi-line fields take plain text, so any markup in a description shows as typed.
    m_ui->alarmDescTextEdit->setPlainText(description);
    m_ui->confirmDescTextEdit->setPlainText(remarks);
}

QStringList ALarmRecordHistoryDetailInfoDlg::GetDetails() const
{
    return QStringList{m_ui->alarmTypeEdit->text(),
                       m_ui->deviceNameEdit->text(),
                       m_ui->alarmLevelEdit->text(),
                       m_ui->alarmTimeEdit->text(),
                       m_ui->alarmStatusEdit->text(),
                       m_ui->confirmUserEdit->text(),
                       m_ui->confirmTimeEdit->text(),
                       m_ui->alarmDescTextEdit->toPlainText(),
                       m_ui->confirmDescTextEdit->toPlainText()};
}

void ALarmRecordHistoryDetailInfoDlg::on_hCloseBtn_clicked()
{
    // accept() closes the dialog and makes exec() return QDialog::Accepted; no field is changed.
    accept();
}
