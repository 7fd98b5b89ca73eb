/*
 * Reads a device's service, download and VOD ports into three fields and writes them back.
 * SetDevice fetches them from the service and disables the page when that fails. Apply clamps each
 * field between kPortMin and StorageEditRules::kPortMax and writes the clamped value back into the
 * field. It sends the three ports and stores them in the members the getters return only after the
 * device accepts them.
 */
#include "gui/storage/dev_store_config_port_widget.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "gui/storage/storage_edit_rules.h"
#include "ui_dev_store_config_port_widget.h"

#include <QDebug>

namespace {

constexpr int kPortMin = 1025;

void Post(int kind, const QString& text)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(kind, text, std::string(), -1));
}

// The edit's port inside its range, written back so the field shows what is sent.
int ClampedPort(VyEdit* edit)
{
    // The clamped value replaces the field's text, so the field shows what is sent.
    const int port = StorageEditRules::ClampPort(edit->text(), kPortMin);
    edit->setText(QString::number(port));
    return port;
}

}  // namespace

DevStoreConfigPortWidget::DevStoreConfigPortWidget(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::DevStoreConfigPortWidget)
{
    m_ui->setupUi(this);
    for (VyEdit* edit : {m_ui->oDevStoConPortStartEdit, m_ui->oDevStoConPortEndEdit, m_ui->oDevStoConDemandEdit}) {
        // SetNumberRange takes the maximum first, then the minimum.
        edit->SetNumberRange(StorageEditRules::kPortMax, kPortMin);
    }
    // The style sheet's name for action buttons; the slot is bound by name already.
    m_ui->oDevStoConPortBtn->setObjectName(QStringLiteral("btnPublic"));
    m_nDevId = -1;
}

DevStoreConfigPortWidget::~DevStoreConfigPortWidget()
{
    delete m_ui;
}

void DevStoreConfigPortWidget::SetDevice(int deviceId, int admin)
{
    m_nDevId = deviceId;
    // Zeroed before the read, so the getters give 0 after a failed read.
    m_nServicePort = 0;
    m_nDownloadPort = 0;
    m_nVodPort = 0;
    const int result =
        CServiceManager::GetInstance()->DevGetNetConfig(deviceId, &m_nServicePort, &m_nDownloadPort, &m_nVodPort);
    if (result != 0) {
        // A failed read disables the page whatever admin is, and the fields keep their earlier
        // text.
        setEnabled(false);
        Post(0, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    qDebug() << "m_lDimePort" << m_nDownloadPort;
    m_ui->oDevStoConPortStartEdit->setText(QString::number(m_nServicePort));
    m_ui->oDevStoConPortEndEdit->setText(QString::number(m_nDownloadPort));
    m_ui->oDevStoConDemandEdit->setText(QString::number(m_nVodPort));
    // Only after a successful read does admin 1 enable the page.
    setEnabled(admin == 1);
}

void DevStoreConfigPortWidget::on_oDevStoConPortBtn_clicked()
{
    // Each port goes out inside 1025 to 65535, also when its field has not clamped it yet.
    const int servicePort = ClampedPort(m_ui->oDevStoConPortStartEdit);
    const int downloadPort = ClampedPort(m_ui->oDevStoConPortEndEdit);
    const int vodPort = ClampedPort(m_ui->oDevStoConDemandEdit);
    const int result = CServiceManager::GetInstance()->DevSetNetConfig(m_nDevId, servicePort, downloadPort, vodPort);
    if (result != 0) {
        Post(0, TxtErrCode::GetInstance()->GetText(result));
        return;
    }
    // The members change only after the device accepted all three ports.
    m_nServicePort = servicePort;
    m_nDownloadPort = downloadPort;
    m_nVodPort = vodPort;
    Post(1, tr("Configuration succeeded"));
}
