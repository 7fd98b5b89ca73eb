/*
 * Edits the alarm input settings of one device. LoadInputs fills the input box from the device's
 * list, caches every decoded input record in m_oLoaded and shows the first one. Choosing another
 * input shows its cached record, and SaveInput reads the form, writes the record to the device
 * and, once the device accepts it, updates the cache. The box and the save find records only after
 * LoadInputs has filled the cache. The int results are 0 on success, the service's non-zero code
 * passed on, or 1 when the device reports no inputs or no records.
 */
#include "gui/linkage/alarm_input.h"

#include "api/api_service.h"
#include "gui/common/vy_edit.h"
#include "ui_alarm_input.h"

#include <QLabel>
#include <QListView>

namespace {

// The length limit given to both the name edit and the id edit.
constexpr int kTextMax = 20;

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString FromUtf8(const std::string& text)
{
    // The size is passed along, so the whole std::string is converted and not only the text up to
    // its first null byte.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

AlarmInput::AlarmInput(QWidget* parent) : QWidget(parent), m_ui(new Ui::AlarmInput)
{
    m_ui->setupUi(this);
    m_ui->oAlarmNameEdit->SetType(VyEdit::TypeIdentifierBlank, kTextMax, 1);
    m_ui->oAlarmIdEdit->SetType(VyEdit::TypeText, kTextMax, 1);
    for (QComboBox* combo : {m_ui->oSwitchInIdCombo, m_ui->oStatusCombo}) {
        combo->setObjectName(QStringLiteral("combPublic"));
        // Each box gets its own popup list view, parented to the box.
        combo->setView(new QListView(combo));
    }
    InitStatusCombo();
    // The labels keep one fixed width, wider only when the shipped font needs it.
    int labelWidth = 0;
    const QList<QLabel*> labels = findChildren<QLabel*>();
    for (QLabel* label : labels) {
        label->ensurePolished();
        labelWidth = qMax(labelWidth, qMax(label->maximumWidth(), label->sizeHint().width()));
    }
    for (QLabel* label : labels) {
        label->setFixedWidth(labelWidth);
    }
    connect(m_ui->oSwitchInIdCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AlarmInput::changeBySwitchId);
}

AlarmInput::~AlarmInput() = default;

void AlarmInput::InitStatusCombo()
{
    m_ui->oStatusCombo->clear();
    // The item data 1 and 2 are the status values that ShowConfig looks up with findData and
    // ReadFromUi stores.
    m_ui->oStatusCombo->addItem(tr("N.O."), 1);
    m_ui->oStatusCombo->addItem(tr("N.C."), 2);
}

int AlarmInput::LoadInputs(int deviceId)
{
    m_oLoaded.clear();
    CServiceManager* service = CServiceManager::GetInstance();
    std::list<CResourceBean> inputs;
    const int listed = service->DevGetSwitchInList(deviceId, inputs);
    // Emitted before the result is checked, so listeners get the list even when listing failed or
    // it is empty.
    Q_EMIT showInputNumberSig(inputs);
    if (listed != 0) {
        return listed;
    }
    if (inputs.empty()) {
        return 1;
    }
    // Filling the box fires changeBySwitchId for each item. The cache was cleared above, so Find
    // returns null and the form stays as it was until ShowConfig below.
    m_ui->oSwitchInIdCombo->clear();
    for (const CResourceBean& input : inputs) {
        m_ui->oSwitchInIdCombo->addItem(AlarmInputValues::InputText(input.m_nId), input.m_nId);
    }
    std::list<tagWux_AlarmInputParam> records;
    const int read = service->DevGetAlarmInputConfig(deviceId, records);
    if (read != 0) {
        return read;
    }
    for (const tagWux_AlarmInputParam& record : records) {
        m_oLoaded.push_back(AlarmInputValues::Decode(record));
    }
    if (m_oLoaded.empty()) {
        return 1;
    }
    // inputId is not copied here. Only ReadFromUi sets it, from the box.
    const AlarmInputConfig& first = m_oLoaded.front();
    m_oCurrent.enable = first.enable;
    m_oCurrent.reserved = first.reserved;
    m_oCurrent.status = first.status;
    m_oCurrent.name = first.name;
    m_oCurrent.id = first.id;
    ShowConfig(m_oCurrent);
    return 0;
}

void AlarmInput::ShowConfig(const AlarmInputConfig& config)
{
    m_ui->oEnableCheck->setChecked(config.enable != 0);
    m_ui->oAlarmIdEdit->setText(FromUtf8(config.id));
    m_ui->oAlarmNameEdit->setText(FromUtf8(config.name));
    // A status the box does not offer leaves no item current.
    m_ui->oStatusCombo->setCurrentIndex(m_ui->oStatusCombo->findData(config.status));
}

void AlarmInput::changeBySwitchId()
{
    // The loaded settings belong to an input by its id, which the item carries; positions and ids
    // differ once a device numbers its inputs with gaps.
    const QVariant chosen = m_ui->oSwitchInIdCombo->currentData();
    if (!chosen.isValid()) {
        return;
    }
    const AlarmInputConfig* config = AlarmInputValues::Find(m_oLoaded, chosen.toInt());
    if (config == nullptr) {
        return;
    }
    m_oCurrent.enable = config->enable;
    m_oCurrent.id = config->id;
    m_oCurrent.name = config->name;
    m_oCurrent.status = config->status;
    ShowConfig(m_oCurrent);
}

void AlarmInput::ReadFromUi()
{
    // The chosen item's data, so the record written and the cache entry updated belong to that
    // input.
    m_oCurrent.inputId = m_ui->oSwitchInIdCombo->currentData().toInt();
    m_oCurrent.enable = m_ui->oEnableCheck->isChecked() ? 1 : 0;
    m_oCurrent.id = Utf8(m_ui->oAlarmIdEdit->text());
    m_oCurrent.name = Utf8(m_ui->oAlarmNameEdit->text());
    m_oCurrent.status = m_ui->oStatusCombo->currentData().toInt();
}

int AlarmInput::SaveInput(int deviceId)
{
    ReadFromUi();
    tagWux_AlarmInputParam record = AlarmInputValues::Encode(m_oCurrent);
    const int result = CServiceManager::GetInstance()->DevSetAlarmInputConfig(deviceId, record);
    if (result != 0) {
        return result;
    }
    // The cache changes only after the device accepts the record. If the cache has no entry with
    // that id, it stays unchanged.
    AlarmInputConfig* cached = AlarmInputValues::Find(m_oLoaded, m_oCurrent.inputId);
    if (cached != nullptr) {
        cached->enable = m_oCurrent.enable;
        cached->id = m_oCurrent.id;
        cached->name = m_oCurrent.name;
        cached->status = m_oCurrent.status;
    }
    return 0;
}
