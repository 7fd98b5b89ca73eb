/*
 * Backs the alarm acknowledgement dialog. The constructor and SetAlarmIds fill in the logged-in
 * user's name, and SetAlarmIds also keeps the ids to acknowledge. OK sends those ids with the
 * remark to the service, and any failure is posted as error text.
 */
#include "gui/alarm/alarm_record_confirm_dlg.h"

#include "api/api_service.h"
#include "gui/common/dialog_title.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "ui_alarm_record_confirm_dlg.h"

#include <string>

namespace {

// Posts the error text for a service result code as a kind-0 pop-up message, with an empty extra
// string and -1.
void PostFailure(int result)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
}

}  // namespace

AlarmRecordConfirmDlg::AlarmRecordConfirmDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::AlarmRecordConfirmDlg)
{
    m_ui->setupUi(this);
    m_ui->userEdit->setObjectName(QStringLiteral("editPublic"));
    ShowUser();
    // Set whether or not the name could be read: the remark's limit holds in every case.
    m_ui->descriptionEdit->SetLengthRange(kRemarkMax, 0);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->okBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->cancleBtn->setObjectName(QStringLiteral("btnPublic"));
    GetTitle()->GetMaxButton()->hide();
}

AlarmRecordConfirmDlg::~AlarmRecordConfirmDlg()
{
    delete m_ui;
}

bool AlarmRecordConfirmDlg::ShowUser()
{
    std::string name;
    if (const int result = CServiceManager::GetInstance()->SessionGetCurrentUsername(name); result != 0) {
        PostFailure(result);
        return false;
    }
    m_ui->userEdit->setText(QString::fromStdString(name));
    return true;
}

void AlarmRecordConfirmDlg::ClearRemarks()
{
    m_ui->descriptionEdit->clear();
}

void AlarmRecordConfirmDlg::SetAlarmIds(std::list<int> ids)
{
    ShowUser();
    m_oIds = std::move(ids);
}

void AlarmRecordConfirmDlg::on_okBtn_clicked()
{
    const std::string remark = m_ui->descriptionEdit->GetText().toUtf8().toStdString();
    // The service is handed a copy, so m_oIds stays exactly as SetAlarmIds left it for the form,
    // which reads it through GetAlarmIds once removeData_sig arrives.
    std::list<int> ids = m_oIds;
    if (const int result = CServiceManager::GetInstance()->AlarmCheck(ids, remark.c_str()); result != 0) {
        // On a refusal the dialog stays open, and the remark and ids are kept, so a second OK
        // retries the same acknowledgement.
        PostFailure(result);
        return;
    }
    // Both signals go out before accept(). Removal comes first: the form drops the acknowledged
    // ids from its latest list, then re-queries the history so it shows them acknowledged.
    Q_EMIT removeData_sig();
    Q_EMIT addData_sig();
    accept();
}

void AlarmRecordConfirmDlg::on_cancleBtn_clicked()
{
    reject();
}
