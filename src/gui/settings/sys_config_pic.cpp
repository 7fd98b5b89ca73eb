/*
 * Snapshot settings page. It reads configuration 2 into a format box and a folder field, and keeps
 * the record it read as the stored one. Save builds a record from the widgets over that stored
 * record and writes it only when it differs.
 */
#include "gui/settings/sys_config_pic.h"

#include "gui/settings/sys_config_page.h"
#include "ui_sys_config_pic.h"

namespace {
constexpr int kConfigId = 2;
}  // namespace

SysConfigPic::SysConfigPic(QWidget* parent) : QWidget(parent), m_ui(new Ui::SysConfigPic)
{
    m_ui->setupUi(this);
    m_ui->btnImgBrowse->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnDefault->setObjectName(QStringLiteral("btnPublic"));
    SysConfigPage::RestyleCombo(m_ui->oSnapFmt);
    m_ui->oImgPath->setObjectName(QStringLiteral("editPublic"));
    // These item data values are the codes that SelectCode matches and CurrentCode returns.
    m_ui->oSnapFmt->addItem(tr("BMP"), 0);
    m_ui->oSnapFmt->addItem(tr("JPEG"), 1);
    // LoadConfig must run after the items exist, or SelectCode would find no format to select.
    LoadConfig();
}

SysConfigPic::~SysConfigPic()
{
    delete m_ui;
}

void SysConfigPic::LoadConfig()
{
    const CSnapshotParam record = SysConfigPage::Read<CSnapshotParam>(kConfigId);
    SysConfigPage::SelectCode(m_ui->oSnapFmt, record.m_nSnapFmt);
    m_ui->oImgPath->setText(QString::fromStdString(record.m_strSnapPath));
    // Set last, so the stored record is what the widgets were just filled from.
    m_oStored = record;
}

int SysConfigPic::Save()
{
    // If no format item is current, PicValues::Build keeps the stored format. The folder text is
    // always taken.
    return SysConfigPage::Write(
        kConfigId, m_oStored,
        PicValues::Build(m_oStored, SysConfigPage::CurrentCode(m_ui->oSnapFmt), m_ui->oImgPath->text()));
}

void SysConfigPic::on_btnImgBrowse_clicked()
{
    SysConfigPage::ChooseFolderInto(this, m_ui->oImgPath, tr("Select Folder"), "SysConfigPic");
}

void SysConfigPic::on_btnDefault_clicked()
{
    SysConfigPage::RestoreDefaults("SysConfigPic", kConfigId, [this] { LoadConfig(); });
}
