/*
 * Edits one stream media server's camera list. The constructor builds a group tree with checkboxes
 * and dragging turned off, then checks the cameras the service reports for the server. OK sends
 * the checked cameras back as the server's whole list, and the dialog closes only when the service
 * accepts them. Any error code from either call is posted as its text through PopInfo.
 */
#include "gui/storage/dev_media_config.h"

#include "api/api_service.h"
#include "gui/common/group_panel.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/txt_err_code.h"
#include "ui_dev_media_config.h"

#include <list>

namespace {

constexpr int kPlainMode = 0;

void Refuse(int result)
{
    PopInfo::GetInstance()->AddMsg(PopMsg(0, TxtErrCode::GetInstance()->GetText(result), std::string(), -1));
}

}  // namespace

// The filter handed to the tree accepts every camera in every group.
bool DevMediaConfigCamFilter(int /*groupId*/, const CDeviceBean* /*device*/)
{
    return true;
}

DevMediaConfig::DevMediaConfig(int mediaServerId, QWidget* parent)
    : DialogEx(parent), m_ui(new Ui::DevMediaConfig), m_nServerId(mediaServerId)
{
    m_ui->setupUi(this);
    // Setting the flags again makes the window anew: it keeps the form's size, not its size hint.
    const QSize formSize = size();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(formSize);
    m_ui->oGroup->InitPanel(true, kPlainMode, &DevMediaConfigCamFilter);
    m_ui->oGroup->SetDragEnabled(false);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnOk->setObjectName(QStringLiteral("btnPublic"));
    LoadCameras();
}

DevMediaConfig::~DevMediaConfig()
{
    delete m_ui;
}

GroupPanel* DevMediaConfig::GetPanel() const
{
    return m_ui->oGroup;
}

void DevMediaConfig::LoadCameras()
{
    std::list<unsigned long long> cameras;
    const int result = CServiceManager::GetInstance()->GroupGetSmsDevice(m_nServerId, cameras);
    // On failure the error is posted and no camera is checked from the service; the dialog still
    // opens.
    if (result != 0) {
        Refuse(result);
        return;
    }
    const QList<unsigned long long> ids(cameras.begin(), cameras.end());
    m_ui->oGroup->SetCheckedCameras(ids);
}

void DevMediaConfig::on_btnOk_clicked()
{
    QList<unsigned long long> checked;
    m_ui->oGroup->GetCheckedCameras(checked);
    std::list<unsigned long long> cameras(checked.begin(), checked.end());
    const int result = CServiceManager::GetInstance()->GroupSetSmsDevice(m_nServerId, cameras);
    // A refused list leaves the dialog open, so the choice can be sent again.
    if (result != 0) {
        Refuse(result);
        return;
    }
    accept();
}

void DevMediaConfig::on_btnCancel_clicked()
{
    reject();
}
