/*
 * The dialog that adds a cloud device by name and register code, or renames one already listed.
 * SetDevice chooses the mode: null keeps add mode, while a device is copied and switches the
 * dialog to renaming. On OK, CheckEntries validates, Text gives the message, and the entries go to
 * the service as a new element or a rename. accept runs only when the service reports success.
 */
#include "gui/discovery/dev_cloud_info.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/common/vy_edit.h"
#include "records/api_data_device.h"
#include "ui_dev_cloud_info.h"

#include <QCoreApplication>

namespace {

// The device type the record gets before it is sent.
constexpr int kCloudDevice = 96;
// The group argument DevAddElement receives when no group is chosen.
constexpr int kNoGroupChosen = -1;
constexpr int kMaxName = 64;
constexpr int kMaxRegCode = 30;

void Post(const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1));
}

}  // namespace

DevCloudInfo::DevCloudInfo(QWidget* parent)
    : DialogEx(parent), m_ui(new Ui::DevCloudInfo), m_pDevice(std::make_unique<CDeviceBean>())
{
    m_ui->setupUi(this);
    m_ui->oNameEdit->SetType(VyEdit::TypeText, kMaxName, 1);
    m_ui->oRegNumEdit->SetType(VyEdit::TypeProductCode, kMaxRegCode, 1);
    m_ui->oRegNumEdit->setMaxLength(kMaxRegCode);
    m_ui->syncCloud->setChecked(true);
    // The style sheet's names; the slots are bound by name already.
    m_ui->oAddCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oAddOk->setObjectName(QStringLiteral("btnPublic"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The dialog stays in add mode until SetDevice gives it a device.
    m_bAddMode = true;
}

DevCloudInfo::~DevCloudInfo()
{
    delete m_ui;
}

void DevCloudInfo::SetDevice(const CDeviceBean* device)
{
    // Null keeps add mode and hides the sync box, which only the rename call reads.
    if (device == nullptr) {
        m_bAddMode = true;
        m_ui->oAddOk->setText(tr("Add"));
        m_ui->syncCloud->hide();
        return;
    }
    // The name field shows the alias the service holds for the id, not the record's own name.
    m_ui->oNameEdit->setText(QString::fromStdString(CServiceManager::GetInstance()->NimbraGetAlias(device->m_nDevId)));
    m_ui->oRegNumEdit->setText(QString::fromStdString(device->m_strRegCode));
    m_ui->oMediaPortLabel->hide();
    // The register code cannot be changed when renaming; CheckEntries ignores it outside add mode.
    m_ui->oRegNumEdit->hide();
    *m_pDevice = *device;
    m_bAddMode = false;
}

int DevCloudInfo::CheckEntries(const QString& name, const QString& regCode, bool addMode)
{
    if (name.isEmpty()) {
        return kNoName;
    }
    // The register code is required only when adding.
    if (addMode && regCode.isEmpty()) {
        return kNoRegCode;
    }
    return kOk;
}

QString DevCloudInfo::Text(int check)
{
    switch (check) {
        case kNoName:
            return QCoreApplication::translate("DevCloudInfo", "The device name cannot be empty.");
        case kNoRegCode:
            return QCoreApplication::translate("DevCloudInfo", "Please enter the register code.");
        default:
            return QString();
    }
}

void DevCloudInfo::on_oAddOk_clicked()
{
    const QString name = m_ui->oNameEdit->text();
    const int check = CheckEntries(name, m_ui->oRegNumEdit->text(), m_bAddMode);
    if (check != kOk) {
        Post(Text(check));
        return;
    }
    // Encoded once and used for both the record and the rename call.
    const QByteArray utf8Name = name.toUtf8();
    m_pDevice->m_nDevType = kCloudDevice;
    m_pDevice->m_strName = utf8Name.toStdString();
    m_pDevice->m_strRegCode = m_ui->oRegNumEdit->text().toUtf8().toStdString();
    CServiceManager* service = CServiceManager::GetInstance();
    const int result = m_bAddMode ? service->DevAddElement(*m_pDevice, kNoGroupChosen)
                                  : service->NimbraRenameDevice(m_pDevice->m_nDevId, utf8Name.constData(),
                                                                m_ui->syncCloud->isChecked() ? 1 : 0);
    // A failure posts its text and leaves the dialog open for another try.
    if (result != 0) {
        Post(TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    accept();
}

void DevCloudInfo::on_oAddCancel_clicked()
{
    // This gives Rejected, and RenameChecked reloads only on Accepted.
    reject();
}
