#include "gui/storage/dev_store_config_dev_widget.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "records/api_data_config.h"
#include "ui_dev_store_config_dev_widget.h"

namespace {
constexpr int kCustomisation = 900;
constexpr unsigned int kDefaultChannels = 16;
}  // namespace

DevStoreConfigDevWidget::DevStoreConfigDevWidget(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::DevStoreConfigDevWidget)
{
    m_ui->setupUi(this);
    // The style sheet's name for action buttons; the slot is bound by name already.
    m_ui->btnRestart->setObjectName(QStringLiteral("btnPublic"));
    m_nDevId = -1;
    // The product's configured recorder type, read once: not a property of the chosen device.
    CCustomizedInfo info;
    CServiceManager::GetInstance()->GetSysConfig(kCustomisation, &info);
    m_ui->lblType->setText(QString::fromStdString(info.m_strRecorder));
}

DevStoreConfigDevWidget::~DevStoreConfigDevWidget()
{
    delete m_ui;
}

void DevStoreConfigDevWidget::SetDevice(int deviceId, int admin)
{
    m_nDevId = deviceId;
    setEnabled(admin == 1);
    unsigned int count = kDefaultChannels;
    CServiceManager::GetInstance()->CameraGetServerRecordChnNum(deviceId, &count);
    m_ui->lblNum->setText(QString::number(count));
}

void DevStoreConfigDevWidget::on_btnRestart_clicked()
{
    CServiceManager* service = CServiceManager::GetInstance();
    const int stopped = service->DevStopService(m_nDevId);
    const int started = service->DevStartService(m_nDevId);
    // A refused stop or start is told, not covered by the success notice.
    const int failure = stopped != 0 ? stopped : started;
    if (failure != 0) {
        PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(failure), std::string(), -1));
        return;
    }
    PopInfo::GetInstance()->AddMsg(PopMsg(1, tr("Service restarted."), std::string(), -1));
}
