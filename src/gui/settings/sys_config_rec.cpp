/*
 * Recording settings page for configuration 3. Its two format boxes are driven by item position
 * rather than item data. RecValues::PositionOf turns a stored code into a position, and CodeAt
 * turns a position back into a code. Save passes these codes and both folder texts to
 * RecValues::Build, and writes only a record that differs from the stored one.
 */
#include "gui/settings/sys_config_rec.h"

#include "gui/settings/sys_config_page.h"
#include "ui_sys_config_rec.h"

namespace {
constexpr int kConfigId = 3;
}  // namespace

SysConfigRec::SysConfigRec(QWidget* parent) : QWidget(parent), m_ui(new Ui::SysConfigRec)
{
    m_ui->setupUi(this);
    m_ui->btnLocalBrowse->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnDownBrowse->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnDefault->setObjectName(QStringLiteral("btnPublic"));
    // Both boxes get the same items in the same order, with codes 0 and 1 at positions 0 and 1.
    // PositionOf and CodeAt rely on this layout for both boxes.
    for (QComboBox* box : {m_ui->oLocalFmt, m_ui->oDownFmt}) {
        SysConfigPage::RestyleCombo(box);
        box->addItem(tr("MP4"), 0);
        box->addItem(tr("TS"), 1);
    }
    m_ui->oLocalPath->setObjectName(QStringLiteral("editPublic"));
    m_ui->oDownPath->setObjectName(QStringLiteral("editPublic"));
    LoadConfig();
}

SysConfigRec::~SysConfigRec()
{
    delete m_ui;
}

void SysConfigRec::LoadConfig()
{
    const CRecordParam record = SysConfigPage::Read<CRecordParam>(kConfigId);
    // An unknown code gives position -1, so the box has no current item. For example, a stored
    // code of 2 gives -1; CodeAt(-1) gives nothing, and Build keeps the stored 2.
    m_ui->oLocalFmt->setCurrentIndex(RecValues::PositionOf(record.m_nRecordFmt));
    m_ui->oDownFmt->setCurrentIndex(RecValues::PositionOf(record.m_nDownloadFmt));
    m_ui->oLocalPath->setText(QString::fromStdString(record.m_strRecordPath));
    m_ui->oDownPath->setText(QString::fromStdString(record.m_strDownloadPath));
    // Stored only after every widget is filled.
    m_oStored = record;
}

int SysConfigRec::Save()
{
    // Both folder texts are written as shown, even when they are empty.
    return SysConfigPage::Write(kConfigId, m_oStored,
                                RecValues::Build(m_oStored, RecValues::CodeAt(m_ui->oLocalFmt->currentIndex()),
                                                 RecValues::CodeAt(m_ui->oDownFmt->currentIndex()),
                                                 m_ui->oLocalPath->text(), m_ui->oDownPath->text()));
}

void SysConfigRec::on_btnLocalBrowse_clicked()
{
    SysConfigPage::ChooseFolderInto(this, m_ui->oLocalPath, tr("Local Recording Path"), "SysConfigRec");
}

void SysConfigRec::on_btnDownBrowse_clicked()
{
    SysConfigPage::ChooseFolderInto(this, m_ui->oDownPath, tr("Downloaded Recording Path"), "SysConfigRec");
}

void SysConfigRec::on_btnDefault_clicked()
{
    SysConfigPage::RestoreDefaults("SysConfigRec", kConfigId, [this] { LoadConfig(); });
}
