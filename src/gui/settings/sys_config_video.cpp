/*
 * Shows and saves configuration 0 on the video page. The constructor fills three combo boxes with
 * their codes. LoadConfig selects the stored codes and keeps the record as the baseline. Save
 * builds a record from the boxes over that baseline and writes nothing when the two are equal.
 * Otherwise it first tries GPU mode when the box is checked, then writes the record, and on
 * success passes the analysis flag to the service and keeps the written record as the new
 * baseline.
 */
#include "gui/settings/sys_config_video.h"

#include "api/api_service.h"
#include "gui/settings/sys_config_page.h"
#include "ui_sys_config_video.h"

namespace {
constexpr int kConfigId = 0;
constexpr int kKindWarning = 0;
constexpr int kKindInfo = 1;
}  // namespace

SysConfigVideo::SysConfigVideo(QWidget* parent) : QWidget(parent), m_ui(new Ui::SysConfigVideo)
{
    m_ui->setupUi(this);
    m_ui->label_3->setObjectName(QStringLiteral("TipText"));
    m_ui->defaultBtn->setObjectName(QStringLiteral("btnPublic"));
    SysConfigPage::RestyleCombo(m_ui->oProcess);
    SysConfigPage::RestyleCombo(m_ui->oDisplayMode);
    SysConfigPage::RestyleCombo(m_ui->oProtocol);

    m_ui->oProcess->addItem(tr("Short Delay"), 0);
    m_ui->oProcess->addItem(tr("Fluent"), 1);
    // Codes are not positions: the third item carries 3, so selecting and reading go by code,
    // never by index.
    m_ui->oProcess->addItem(tr("Ultra-low Delay"), 3);
    m_ui->oDisplayMode->addItem(tr("High Quality"), 0);
    m_ui->oDisplayMode->addItem(tr("Normal Quality"), 1);
    m_ui->oDisplayMode->addItem(tr("Auto"), 2);
    m_ui->oProtocol->addItem(tr("UDP"), 0);
    m_ui->oProtocol->addItem(tr("TCP"), 1);
    m_ui->cxbGPU->hide();
    LoadConfig();
}

SysConfigVideo::~SysConfigVideo()
{
    delete m_ui;
}

void SysConfigVideo::LoadConfig()
{
    const CVideoParam record = SysConfigPage::Read<CVideoParam>(kConfigId);
    SysConfigPage::SelectCode(m_ui->oProcess, record.m_nFluency);
    SysConfigPage::SelectCode(m_ui->oDisplayMode, record.m_nRenderMode);
    SysConfigPage::SelectCode(m_ui->oProtocol, record.m_nVideoProto);
    m_ui->cxbGPU->setChecked(record.m_nStartGpu == 1);
    m_oStored = record;
}

int SysConfigVideo::Save()
{
    using SysConfigPage::CurrentCode;
    CVideoParam built = VideoValues::Build(m_oStored, CurrentCode(m_ui->oProcess), CurrentCode(m_ui->oDisplayMode),
                                           CurrentCode(m_ui->oProtocol), m_ui->cxbGPU->isChecked());
    // An unchanged record returns 0 without calling the service, so no GPU attempt and no message
    // follow.
    if (built == m_oStored) {
        return 0;
    }
    CServiceManager* service = CServiceManager::GetInstance();
    if (m_ui->cxbGPU->isChecked()) {
        if (service->SetGpuMode(1) != 0) {
            // A refused GPU mode unchecks the box, so the flag written below becomes 0.
            m_ui->cxbGPU->setChecked(false);
            SysConfigPage::Post(kKindWarning, tr("GPU mode is not supported by the computer."));
        } else {
            SysConfigPage::Post(kKindInfo, tr("GPU mode will take effect after software restart."));
        }
    }
    // The flag follows the box after the attempt above: 1 only when it was checked and not
    // refused.
    built.m_nStartGpu = m_ui->cxbGPU->isChecked() ? 1 : 0;
    const int rc = service->SetSysConfig(kConfigId, &built);
    if (rc == 0) {
        service->SetIvaState(built.m_nStartIva);
        // Only a successful write moves the baseline; after a failure the next Save compares
        // against the old record again.
        m_oStored = built;
    }
    return rc;
}

void SysConfigVideo::on_defaultBtn_clicked()
{
    SysConfigPage::RestoreDefaults("SysConfigVideo", kConfigId, [this] { LoadConfig(); });
}
