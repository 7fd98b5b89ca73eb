/*
 * Implements the dialog that edits one device mode's discovery settings: whether to probe the
 * whole network or a range, and the range's two ends. LoadConfig fills the controls from
 * DevSearchSettings and SaveConfig writes them back. OK checks the range before saving, so nothing
 * is written while the start lies above the end. Outside loading, an edit of either end copies its
 * first three parts into the other through LinkPrefix; m_bLoading keeps that copying out of
 * LoadConfig. The constructor loads mode 0, so SetDevMode must run before exec() for any other
 * mode.
 */
#include "gui/discovery/dev_search_config.h"

#include "gui/common/dialog_title.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/common/vy_ip_address.h"
#include "gui/discovery/dev_search_lists.h"
#include "gui/discovery/dev_search_settings.h"
#include "ui_dev_search_config.h"

namespace {

constexpr int kKindHint = 1;
constexpr int kLinkedParts = 3;

void LinkPrefix(VyIpAddress* target, const QString& a, const QString& b, const QString& c)
{
    const QString parts[kLinkedParts] = {a, b, c};
    for (int i = 0; i < kLinkedParts; ++i) {
        // The same text changes nothing, which ends the exchange between the two ends.
        target->SetPartText(parts[i], i);
    }
}

}  // namespace

DevSearchConfig::DevSearchConfig(QWidget* parent) : DialogEx(parent), m_ui(new Ui::DevSearchConfig)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->btnOK->setObjectName(QStringLiteral("btnPublic"));
    m_ui->btnCancel->setObjectName(QStringLiteral("btnPublic"));
    // Auto-exclusive, the two buttons act as one choice: checking one unchecks the other.
    m_ui->EnableAuto->setAutoExclusive(true);
    m_ui->EnableSection->setAutoExclusive(true);
    LoadConfig();
    // Connected after the first LoadConfig. Later loads, from SetDevMode, rely on m_bLoading
    // instead.
    connect(m_ui->oStartAddress, &VyIpAddress::text_changed, this, &DevSearchConfig::OnStartChanged);
    connect(m_ui->oEndAddress, &VyIpAddress::text_changed, this, &DevSearchConfig::OnEndChanged);
    // The dialog keeps its designed size.
    SetResizable(false);
    m_title->GetMaxButton()->hide();
}

DevSearchConfig::~DevSearchConfig()
{
    // A text_changed that the fields emit while they are torn down no longer reaches
    // OnStartChanged or OnEndChanged, whose m_ui is gone by then.
    disconnect(m_ui->oStartAddress, nullptr, this, nullptr);
    disconnect(m_ui->oEndAddress, nullptr, this, nullptr);
}

int DevSearchConfig::SetDevMode(int mode)
{
    // An unknown mode returns before any state changes, so the controls keep the current mode's
    // values.
    if (!DevSearchLists::IsMode(mode)) {
        return DevSearchSettings::kErrMode;
    }
    m_nDevMode = mode;
    // Reloads so the controls show the new mode's stored settings instead of those loaded for the
    // previous mode.
    LoadConfig();
    return DevSearchSettings::kOk;
}

void DevSearchConfig::LoadConfig()
{
    DevSearchSettings settings;
    if (DevSearchSettings::Load(m_nDevMode, settings) != DevSearchSettings::kOk) {
        // Unreadable: as an empty file.
        settings = DevSearchSettings();
        settings.enableAuto = false;
        settings.enableSection = false;
        settings.startAddress.clear();
        settings.endAddress.clear();
    }
    // Set before any control changes, so the text_changed from SetText below does not copy one
    // end's prefix onto the other.
    m_bLoading = true;
    // Exclusive buttons: clearing both first lets "neither" show, and with both flags set the
    // range wins as the later one.
    m_ui->EnableAuto->setAutoExclusive(false);
    m_ui->EnableSection->setAutoExclusive(false);
    m_ui->EnableAuto->setChecked(false);
    m_ui->EnableSection->setChecked(false);
    m_ui->EnableAuto->setAutoExclusive(true);
    m_ui->EnableSection->setAutoExclusive(true);
    m_ui->EnableAuto->setChecked(settings.enableAuto);
    m_ui->EnableSection->setChecked(settings.enableSection);
    // Called directly because setChecked emits toggled only on a change. With range probing
    // already off, the fields would otherwise keep their designed enabled state.
    on_EnableSection_toggled(m_ui->EnableSection->isChecked());
    m_ui->oStartAddress->SetText(settings.startAddress);
    m_ui->oEndAddress->SetText(settings.endAddress);
    m_bLoading = false;
}

int DevSearchConfig::SaveConfig()
{
    DevSearchSettings settings;
    settings.enableAuto = m_ui->EnableAuto->isChecked();
    settings.enableSection = m_ui->EnableSection->isChecked();
    settings.startAddress = m_ui->oStartAddress->GetText();
    settings.endAddress = m_ui->oEndAddress->GetText();
    // Returns Save's code unchanged; on_btnOK_clicked shows it in its message.
    return DevSearchSettings::Save(m_nDevMode, settings);
}

void DevSearchConfig::on_EnableSection_toggled(bool checked)
{
    // The range fields are editable only while range probing is chosen, but their texts are saved
    // either way.
    m_ui->oStartAddress->setEnabled(checked);
    m_ui->oEndAddress->setEnabled(checked);
}

void DevSearchConfig::OnStartChanged(const QString& a, const QString& b, const QString& c, const QString& /*d*/)
{
    if (!m_bLoading) {
        // Only a, b and c are passed, so the edited end's last part stays its own.
        LinkPrefix(m_ui->oEndAddress, a, b, c);
    }
}

void DevSearchConfig::OnEndChanged(const QString& a, const QString& b, const QString& c, const QString& /*d*/)
{
    if (!m_bLoading) {
        LinkPrefix(m_ui->oStartAddress, a, b, c);
    }
}

void DevSearchConfig::on_btnOK_clicked()
{
    // Checked whichever button is on, and with empty parts read as 0.
    if (DevSearchSettings::CheckRange(m_ui->oStartAddress->GetULongIp(), m_ui->oEndAddress->GetULongIp()) !=
        DevSearchSettings::kOk) {
        PopInfo::GetInstance()->AddMsg(
            PopMsg(kKindHint, tr("Start IP should be less than end IP."), std::string(), -1));
        return;
    }
    // Saving happens only after the range passed, and accept() only after a successful save. So
    // exec() returns 1 only when the settings hold the new values.
    const int saved = SaveConfig();
    if (saved != DevSearchSettings::kOk) {
        // The dialog stays open, so the operator can retry or cancel.
        PopInfo::GetInstance()->AddMsg(
            PopMsg(0, tr("The discovery settings could not be saved (%1).").arg(saved), std::string(), -1));
        return;
    }
    accept();
}

void DevSearchConfig::on_btnCancel_clicked()
{
    reject();
}
