/*
 * Dialog that adds or edits a stream media server record. SetDevice chooses add or edit mode and
 * fills the fields. The OK slot checks the name and address, clamps the port, writes the fields
 * into the kept record and saves it through the shared page operations. The record copied in
 * SetDevice keeps the fields the dialog does not show, so an edit saves them unchanged. The dialog
 * closes with accept only when the save reports success.
 */
#include "gui/storage/dev_media_info.h"

#include "gui/common/dev_page_ops.h"
#include "gui/storage/storage_edit_rules.h"
#include "ui_dev_media_info.h"

namespace {

constexpr int kTypeMedia = 64;
constexpr int kNameMax = 64;

// Posts the text as a refusal notice and returns; the dialog stays open for the user to correct
// the field.
void Refuse(const QString& text)
{
    DevPageOps::Post(DevPageOps::kKindRefusal, text);
}

}  // namespace

DevMediaInfo::DevMediaInfo(QWidget* parent) : DialogEx(parent), m_ui(new Ui::DevMediaInfo)
{
    m_ui->setupUi(this);
    m_ui->oMediaNameEdit->SetType(VyEdit::TypeText, kNameMax, 1);
    m_ui->oMediaPortEdit->SetNumberRange(StorageEditRules::kPortMax, StorageEditRules::kMediaPortMin);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->oMediaAddCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oMediaAddOk->setObjectName(QStringLiteral("btnPublic"));
    // Setting the flags again makes the window anew: it keeps the form's size, not its size hint.
    const QSize formSize = size();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(formSize);
    // A dialog that never gets SetDevice saves as a new record.
    m_bAdd = true;
}

DevMediaInfo::~DevMediaInfo()
{
    delete m_ui;
}

void DevMediaInfo::SetDevice(CDeviceBean* device)
{
    if (device != nullptr) {
        // The whole record is copied, so fields this dialog does not show go back unchanged on
        // save.
        m_oDevice = *device;
        m_ui->oMediaNameEdit->setText(QString::fromStdString(device->m_strName));
        m_ui->oDevMediaIpWidget->setText(QString::fromStdString(device->m_strIp));
        m_ui->oMediaPortEdit->setText(QString::number(device->m_nPort));
        m_bAdd = false;
        m_ui->oMediaAddOk->setText(tr("OK"));
        return;
    }
    // In add mode the name and address keep whatever they hold; only the port is reset to the
    // default.
    m_bAdd = true;
    m_ui->oMediaPortEdit->setText(QString::number(StorageEditRules::kMediaDefaultPort));
    m_ui->oMediaAddOk->setText(tr("Add"));
}

void DevMediaInfo::on_oMediaAddOk_clicked()
{
    // The name is checked before the address. The third argument is null because a media server
    // has no login to check. Any other result lets the save go on.
    switch (StorageEditRules::FirstEmpty(m_ui->oMediaNameEdit->text(), m_ui->oDevMediaIpWidget->text(), nullptr)) {
        case StorageEditRules::kNoName:
            Refuse(tr("The device name cannot be empty."));
            return;
        case StorageEditRules::kNoAddress:
            Refuse(tr("The IP/domain cannot be empty."));
            return;
        default:
            break;
    }
    // The port goes out inside the field's range even when the field has not clamped it yet.
    const int port = StorageEditRules::ClampPort(m_ui->oMediaPortEdit->text(), StorageEditRules::kMediaPortMin);
    m_ui->oMediaPortEdit->setText(QString::number(port));
    m_oDevice.m_nDevType = kTypeMedia;
    m_oDevice.m_strName = m_ui->oMediaNameEdit->text().toStdString();
    m_oDevice.m_strIp = m_ui->oDevMediaIpWidget->text().toStdString();
    m_oDevice.m_nPort = port;
    // m_bAdd tells SaveDevice whether to add or update. A failed save leaves the dialog open with
    // the typed values.
    if (!DevPageOps::SaveDevice(m_oDevice, m_bAdd)) {
        return;
    }
    accept();
}

void DevMediaInfo::on_oMediaAddCancel_clicked()
{
    reject();
}
