/*
 * Shows configuration 1 in two combo boxes whose item data are the record's codes. It writes the
 * configuration back through SysConfigPage::Write with a record built from the stored one and the
 * selected codes. Choosing an encoding runs changeRateState, which may force the rate to the 8
 * entry and lock it.
 */
#include "gui/settings/sys_config_audio.h"

#include "gui/settings/sys_config_page.h"
#include "ui_sys_config_audio.h"

namespace {
constexpr int kConfigId = 1;
constexpr int kRate8k = 0;
}  // namespace

SysConfigAudio::SysConfigAudio(QWidget* parent) : QWidget(parent), m_ui(new Ui::SysConfigAudio)
{
    m_ui->setupUi(this);
    m_ui->btnDefault->setObjectName(QStringLiteral("btnPublic"));
    SysConfigPage::RestyleCombo(m_ui->oEncode);
    SysConfigPage::RestyleCombo(m_ui->oSample);
    // Item data 2 and 1 are the encode codes that SelectCode and CurrentCode match against the
    // record.
    m_ui->oEncode->addItem(tr("G.711U"), 2);
    m_ui->oEncode->addItem(tr("G.711A"), 1);
    m_ui->oSample->addItem(QStringLiteral("8"), kRate8k);
    m_ui->oSample->addItem(QStringLiteral("16"), 1);
    LoadConfig();
    connect(m_ui->oEncode, QOverload<int>::of(&QComboBox::activated), this, &SysConfigAudio::changeRateState);
}

SysConfigAudio::~SysConfigAudio()
{
    delete m_ui;
}

void SysConfigAudio::LoadConfig()
{
    const CAudioParam record = SysConfigPage::Read<CAudioParam>(kConfigId);
    SysConfigPage::SelectCode(m_ui->oEncode, record.m_nEncodeFmt);
    SysConfigPage::SelectCode(m_ui->oSample, record.m_nSampleRate);
    // The argument is ignored, because the state follows the encode combo. This call must
    // therefore come after SelectCode.
    changeRateState(record.m_nEncodeFmt);
    m_oStored = record;
}

int SysConfigAudio::Save()
{
    return SysConfigPage::Write(kConfigId, m_oStored,
                                AudioValues::Build(m_oStored, SysConfigPage::CurrentCode(m_ui->oEncode),
                                                   SysConfigPage::CurrentCode(m_ui->oSample)));
}

void SysConfigAudio::changeRateState(int)
{
    if (AudioValues::RateEnabled(SysConfigPage::CurrentCode(m_ui->oEncode))) {
        m_ui->oSample->setEnabled(true);
        return;
    }
    // The 8 code is selected before the combo is disabled, so the saved rate is 8 whenever the
    // encoding carries no rate.
    SysConfigPage::SelectCode(m_ui->oSample, kRate8k);
    m_ui->oSample->setEnabled(false);
}

void SysConfigAudio::on_btnDefault_clicked()
{
    SysConfigPage::RestoreDefaults("SysConfigAudio", kConfigId, [this] { LoadConfig(); });
}
