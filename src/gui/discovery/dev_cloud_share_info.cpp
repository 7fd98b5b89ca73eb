/*
 * Builds and sends one share request for a device. SetDevice stores the id and name and fills the
 * rights box from the device's user entry. Record turns the entries into a CShareDevInfo. OK
 * checks the entries through CloudShareRules before calling NimbraShareDevice with the stored id.
 * The date-time editor starts at DefaultExpiry and is capped at LastExpiry; ExpirySeconds turns
 * its value into the request's end. The name field is disabled, so the request's device name is
 * the one SetDevice wrote.
 */
#include "gui/discovery/dev_cloud_share_info.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "gui/common/vy_mulit_line_edit.h"
#include "gui/discovery/cloud_share_rules.h"
#include "records/api_data_device.h"
#include "ui_dev_cloud_share_info.h"

#include <QListView>

namespace {

// Length limits for the shared-to edit and the description box.
constexpr int kMaxUser = 64;
constexpr int kMaxDescription = 30;

void Post(const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1));
}

}  // namespace

DevCloudShareInfo::DevCloudShareInfo(QWidget* parent) : DialogEx(parent), m_ui(new Ui::DevCloudShareInfo)
{
    m_ui->setupUi(this);
    m_ui->oNameEdit->setEnabled(false);
    m_ui->oSharedToEdit->SetType(VyEdit::TypeText, kMaxUser, 1);
    m_ui->oDesc->SetLengthRange(kMaxDescription, 0);
    // The style sheet's names; the slots are bound by name already.
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnOk->setObjectName(QStringLiteral("btnPublic"));
    m_ui->cbxUsers->setObjectName(QStringLiteral("combPublic"));
    m_ui->cbxUsers->setView(new QListView(m_ui->cbxUsers));
    m_ui->dateTimeEdit->setObjectName(QStringLiteral("PopupDateTimeEdit"));
    // The request carries the end as a 32-bit count of seconds: the editor ends where it does.
    m_ui->dateTimeEdit->setMaximumDateTime(CloudShareRules::LastExpiry().toLocalTime());
    m_ui->dateTimeEdit->setDateTime(CloudShareRules::DefaultExpiry());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Stays -1 until SetDevice is given a device, and OK then sends the request for id -1.
    m_nDevId = -1;
}

DevCloudShareInfo::~DevCloudShareInfo()
{
    delete m_ui;
}

void DevCloudShareInfo::SetDevice(const CDeviceBean* device)
{
    if (device == nullptr) {
        return;
    }
    m_nDevId = device->m_nDevId;
    m_ui->oNameEdit->setText(QString::fromStdString(device->m_strName));
    // Items are appended, not replaced. The first item is selected only when the box started
    // empty, so a second call keeps the earlier choice.
    const bool wasEmpty = m_ui->cbxUsers->count() == 0;
    m_ui->cbxUsers->addItems(CloudShareRules::SplitRights(device->m_strUser));
    if (wasEmpty && m_ui->cbxUsers->count() > 0) {
        m_ui->cbxUsers->setCurrentIndex(0);
    }
}

CShareDevInfo DevCloudShareInfo::Record() const
{
    CShareDevInfo record;
    // Every text goes into the request as UTF-8.
    record.m_strDevName = m_ui->oNameEdit->text().toUtf8().toStdString();
    record.m_strOtherUser = m_ui->oSharedToEdit->text().toUtf8().toStdString();
    record.m_strDevUser = m_ui->cbxUsers->currentText().toUtf8().toStdString();
    // Read from the editor, which cannot go past LastExpiry in local time.
    record.m_nValidTime = CloudShareRules::ExpirySeconds(m_ui->dateTimeEdit->dateTime());
    record.m_strDesc = m_ui->oDesc->toPlainText().toUtf8().toStdString();
    return record;
}

void DevCloudShareInfo::on_btnOk_clicked()
{
    // The current time is taken at the click and passed in, so the check compares the end with
    // this moment.
    const int check = CloudShareRules::CheckEntries(m_ui->oSharedToEdit->text(), m_ui->cbxUsers->currentText(),
                                                    m_ui->dateTimeEdit->dateTime(), QDateTime::currentDateTime());
    // Only the failed check's text shows, and the service is not called.
    if (check != CloudShareRules::kOk) {
        Post(CloudShareRules::Text(check));
        return;
    }
    // Record is built now from the entries as they stand.
    const int result = CServiceManager::GetInstance()->NimbraShareDevice(m_nDevId, Record());
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    accept();
}

void DevCloudShareInfo::on_btnCancel_clicked()
{
    reject();
}
