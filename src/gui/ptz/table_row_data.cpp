/*
 * Builds one patrol step row's seven parentless cell widgets and hands them out by column. Two
 * slots keep the cells consistent: keep-rotating clears and locks duration and pause, and choosing
 * Goto Preset swaps the movement fields for the preset box. GetState and SetState copy a row's
 * shown values, and SetState relies on those slots firing as its fields change. A QPointer member
 * turns null once its widget is deleted, which GetState, SetState and FillPresets check.
 */
#include "gui/ptz/table_row_data.h"

#include "gui/common/vy_edit.h"
#include "records/api_data_device.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListView>

namespace {
constexpr int kDurationMax = 300000;
constexpr int kPauseMax = 1800000;
constexpr int kValueMin = 1;
constexpr int kDefaultSpeedIndex = 5;  // speed 6

// Each combo starts parentless; its list view is parented to the combo, so it is deleted with it.
QComboBox* NewCombo()
{
    auto* combo = new QComboBox;
    // The style sheet draws "combPublic" boxes and their plain list views.
    combo->setObjectName(QStringLiteral("combPublic"));
    combo->setView(new QListView(combo));
    return combo;
}

template <typename T>
void DeleteUnplaced(QPointer<T>& widget)
{
    // The QPointer is null once the widget was deleted elsewhere, and a widget with a parent is
    // left to that parent, so only widgets that were never placed are deleted here.
    if (widget && widget->parent() == nullptr)
        delete widget.data();
}
}  // namespace

TableRowData::TableRowData()
{
    m_pCheck = new QCheckBox;
    m_pAction = NewCombo();
    m_pSpeed = NewCombo();
    m_pKeepRotating = new QCheckBox;
    m_pDuration = new VyEdit;
    m_pDuration->SetNumberRange(kDurationMax, kValueMin);
    // Action 0 is a movement, so duration and pause start at kDefaultTime and the preset box is
    // disabled further down.
    m_pDuration->setText(QString::fromLatin1(kDefaultTime));
    m_pPreset = NewCombo();
    m_pPause = new VyEdit;
    m_pPause->SetNumberRange(kPauseMax, kValueMin);
    m_pPause->setText(QString::fromLatin1(kDefaultTime));

    // Item order is the action index: indices 0 to 9 follow PatrolRouteLogic's command table, and
    // index 10 is kGotoPreset. The nine speed items below have index speed - 1.
    m_pAction->addItems({tr("Turn Left"), tr("Turn Right"), tr("Turn Up"), tr("Turn Down"), tr("Turn Up Left"),
                         tr("Turn Up Right"), tr("Turn Down Left"), tr("Turn Down Right"), tr("Zoom In"),
                         tr("Zoom Out"), tr("Goto Preset")});
    m_pAction->setCurrentIndex(0);
    m_pSpeed->addItem(tr("1(Slowest)"));
    for (int speed = 2; speed <= 8; ++speed)
        m_pSpeed->addItem(QString::number(speed));
    m_pSpeed->addItem(tr("9(Fastest)"));
    m_pSpeed->setCurrentIndex(kDefaultSpeedIndex);
    m_pPreset->setEnabled(false);

    // Connected last, so building the row runs neither.
    connect(m_pKeepRotating.data(), &QCheckBox::stateChanged, this, &TableRowData::speedChecked);
    connect(m_pAction.data(), QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TableRowData::combineChanged);
}

TableRowData::~TableRowData()
{
    DeleteUnplaced(m_pCheck);
    DeleteUnplaced(m_pAction);
    DeleteUnplaced(m_pSpeed);
    DeleteUnplaced(m_pKeepRotating);
    DeleteUnplaced(m_pDuration);
    DeleteUnplaced(m_pPreset);
    DeleteUnplaced(m_pPause);
}

QCheckBox* TableRowData::CheckBox() const
{
    return m_pCheck;
}

QComboBox* TableRowData::ActionCombo() const
{
    return m_pAction;
}

QComboBox* TableRowData::SpeedCombo() const
{
    return m_pSpeed;
}

QCheckBox* TableRowData::KeepRotatingBox() const
{
    return m_pKeepRotating;
}

VyEdit* TableRowData::DurationEdit() const
{
    return m_pDuration;
}

QComboBox* TableRowData::PresetCombo() const
{
    return m_pPreset;
}

VyEdit* TableRowData::PauseEdit() const
{
    return m_pPause;
}

QWidget* TableRowData::Widget(int column) const
{
    switch (column) {
        case ColCheck:
            return m_pCheck;
        case ColAction:
            return m_pAction;
        case ColSpeed:
            return m_pSpeed;
        case ColKeepRotating:
            return m_pKeepRotating;
        case ColDuration:
            return m_pDuration;
        case ColPreset:
            return m_pPreset;
        case ColPause:
            return m_pPause;
        default:
            return nullptr;
    }
}

int TableRowData::FillPresets(const std::list<CResourceBean>& presets)
{
    if (!m_pPreset)
        return 1;
    for (const CResourceBean& preset : presets) {
        m_pPreset->addItem(
            QStringLiteral("%1[%2]").arg(QString::number(preset.m_nId), QString::fromStdString(preset.m_strName)),
            preset.m_nId);
    }
    // addItem selects the first item of an empty combo, so the selection is cleared afterwards;
    // new items are appended to any already present.
    m_pPreset->setCurrentIndex(-1);
    return 0;
}

TableRowData::State TableRowData::GetState() const
{
    State state;
    // A widget already deleted reads as unchecked, -1 or empty text.
    state.checked = m_pCheck && m_pCheck->isChecked();
    state.action = m_pAction ? m_pAction->currentIndex() : -1;
    state.speed = m_pSpeed ? m_pSpeed->currentIndex() : -1;
    state.keepRotating = m_pKeepRotating && m_pKeepRotating->isChecked();
    state.duration = m_pDuration ? m_pDuration->text() : QString();
    state.preset = m_pPreset ? m_pPreset->currentIndex() : -1;
    state.pause = m_pPause ? m_pPause->text() : QString();
    return state;
}

int TableRowData::SetState(const State& state)
{
    // All seven widgets must exist; otherwise nothing changes and 1 is returned.
    if (!m_pCheck || !m_pAction || !m_pSpeed || !m_pKeepRotating || !m_pDuration || !m_pPreset || !m_pPause)
        return 1;
    m_pCheck->setChecked(state.checked);
    // Action goes first because combineChanged, which runs only if the index really changes,
    // resets speed, duration, pause and preset; the following lines then overwrite them.
    // Keep-rotating likewise comes before duration and pause.
    m_pAction->setCurrentIndex(state.action);
    m_pSpeed->setCurrentIndex(state.speed);
    m_pKeepRotating->setChecked(state.keepRotating);
    m_pDuration->setText(state.duration);
    m_pPreset->setCurrentIndex(state.preset);
    m_pPause->setText(state.pause);
    return 0;
}

void TableRowData::speedChecked(int state)
{
    Q_UNUSED(state);
    // Reads the box itself rather than the argument. Checked empties and locks duration and pause;
    // unchecked puts kDefaultTime back into both.
    const bool keep = m_pKeepRotating->isChecked();
    m_pDuration->setText(keep ? QString() : QString::fromLatin1(kDefaultTime));
    m_pDuration->setEnabled(!keep);
    m_pPause->setText(keep ? QString() : QString::fromLatin1(kDefaultTime));
    m_pPause->setEnabled(!keep);
}

void TableRowData::combineChanged(int index)
{
    Q_UNUSED(index);
    // Goto Preset leaves the pause editable as the preset step's pause. Speed is unselected and,
    // with keep-rotating and duration, locked, and duration is emptied.
    if (m_pAction->currentIndex() == kGotoPreset) {
        m_pSpeed->setCurrentIndex(-1);
        m_pSpeed->setEnabled(false);
        m_pKeepRotating->setEnabled(false);
        m_pDuration->setEnabled(false);
        m_pDuration->clear();
        m_pPreset->setEnabled(true);
        return;
    }
    // Back to a movement, the preset is unselected and duration and pause return to kDefaultTime.
    // Keep-rotating's checked state and the speed selection stay as they were.
    m_pSpeed->setEnabled(true);
    m_pKeepRotating->setEnabled(true);
    m_pDuration->setEnabled(true);
    m_pPreset->setEnabled(false);
    m_pPreset->setCurrentIndex(-1);
    m_pPause->setEnabled(true);
    m_pDuration->setText(QString::fromLatin1(kDefaultTime));
    m_pPause->setText(QString::fromLatin1(kDefaultTime));
}
