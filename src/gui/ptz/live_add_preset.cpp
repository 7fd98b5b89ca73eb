/*
 * Dialog for a new preset's number and name. InitPresetList reads the device's presets once into
 * m_oPresets, keyed by id. OK passes the number text, the stored form of the name and that map to
 * AddPresetCheck; it accepts only on kOk and otherwise posts a message and leaves the dialog open.
 * GetPresetInfo then reads the fields back for the caller.
 */
#include "gui/ptz/live_add_preset.h"

#include "api/api_service.h"
#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/ptz/add_preset_check.h"
#include "gui/ptz/ptz_input.h"
#include "records/api_data_device.h"
#include "ui_live_add_preset.h"

#include <list>

namespace {
constexpr int kNumberMin = 1;
constexpr int kNumberMax = 255;
constexpr int kNameMin = 1;
constexpr int kNameMax = 20;
}  // namespace

LiveAddPreset::LiveAddPreset(QWidget* parent) : DialogEx(parent), m_ui(new Ui::LiveAddPreset)
{
    setObjectName(QStringLiteral("PopDialog"));
    m_ui->setupUi(this);
    // SetNumberRange takes the maximum first, so numbers run from 1 to 255.
    m_ui->oNumber->SetNumberRange(kNumberMax, kNumberMin);
    m_ui->oName->SetType(VyEdit::TypeName, kNameMax, kNameMin);
    PtzInput::LimitName(m_ui->oName, kNameMax);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The style sheet's name for dialog buttons; the slots are bound by name already.
    m_ui->oOkBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->oCancelBtn->setObjectName(QStringLiteral("btnPublic"));
}

LiveAddPreset::~LiveAddPreset()
{
    delete m_ui;
}

int LiveAddPreset::InitPresetList(int devId)
{
    m_nDevId = devId;
    std::list<CResourceBean> presets;
    const int result = CServiceManager::GetInstance()->PtzGetPresetList(devId, presets);
    // QMap::insert replaces an existing entry, so a repeated id keeps the name listed last.
    for (const CResourceBean& preset : presets)
        m_oPresets.insert(preset.m_nId, QString::fromStdString(preset.m_strName));
    return result;
}

int LiveAddPreset::GetPresetInfo(CResourceBean& preset) const
{
    bool ok = false;
    const int number = m_ui->oNumber->text().toInt(&ok, 10);
    // Text that does not parse as a decimal number gives id 0.
    preset.m_nId = ok ? number : 0;
    preset.m_strName = PtzInput::StoredName(m_ui->oName->text()).toStdString();
    return 0;
}

void LiveAddPreset::on_oOkBtn_clicked()
{
    QString text;
    // Checked as the camera will store it, so a name cut to an existing one counts as taken.
    const QString name = PtzInput::StoredName(m_ui->oName->text());
    switch (AddPresetCheck::Check(m_ui->oNumber->text(), name, m_oPresets)) {
        case AddPresetCheck::kOk:
            accept();
            return;
        case AddPresetCheck::kNoNumber:
            text = tr("Preset number ranges from 1 to 255.");
            break;
        case AddPresetCheck::kNoName:
            text = tr("Please input a preset name.");
            break;
        // Only kNameTaken is left to reach here.
        default:
            text = tr("The preset name already exists. Please try again.");
            break;
    }
    // The dialog stays open after the message, so the operator can correct the fields.
    PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1));
}

void LiveAddPreset::on_oCancelBtn_clicked()
{
    close();
}
