/*
 * Shows and checks one day's plan in the grid's floating editor. SetTimeSections loads four
 * CTimeSectBean entries into the time widgets and resource combos, and GetTimeSections writes the
 * times back. A finished time edit runs OnTimeEdited, which emits edit_timesection only when every
 * section passes. Delete, Copy To and resource choices are passed on as del_row, copy_to and
 * sel_resource for the grid to act on. Copy To fitting recomputes the editor's layout at once, so
 * the grid's width reserve sees it.
 */
#include "gui/recplan/rec_plan_time_section.h"

#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "gui/recplan/vy_time_section.h"
#include "records/api_data_record.h"
#include "ui_rec_plan_time_section.h"

#include <QLayout>
#include <QListView>
#include <QMouseEvent>
#include <QTime>

namespace {

// The form's width of the Copy To box; a longer entry widens it.
constexpr int kCopyToWidth = 90;

// The box shows its longest entry whole. A box not shown yet does not tell the layouts around it, so
// `layout` (the editor's) learns the new width here and the editor's size hints include it at once.
void FitToEntries(QComboBox* box, QLayout* layout)
{
    // Polishing first applies the style sheet, so the size hint counts the styled font and
    // padding.
    box->ensurePolished();
    box->setFixedWidth(qMax(kCopyToWidth, box->sizeHint().width()));
    layout->invalidate();
    layout->activate();
}

}  // namespace

RecPlanTimeSection::RecPlanTimeSection(QWidget* parent) : QWidget(parent), m_ui(new Ui::RecPlanTimeSection)
{
    m_ui->setupUi(this);
    m_ui->oDeleteBtn->setObjectName(QStringLiteral("CloseBtn2"));
    // Hidden on the weekdays, the button keeps its place: the editor needs one width for every row.
    QSizePolicy keep = m_ui->oDeleteBtn->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_ui->oDeleteBtn->setSizePolicy(keep);
    // The Copy To combo and the four resource combos share one object name, and each gets a
    // QListView popup owned by the combo.
    for (QComboBox* combo : {m_ui->comboBox, m_ui->comboBox1, m_ui->comboBox2, m_ui->comboBox3, m_ui->comboBox4}) {
        combo->setObjectName(QStringLiteral("combPublic"));
        combo->setView(new QListView(combo));
    }
    setMouseTracking(true);
    // Leaving any of the four time widgets reruns the checks on all four.
    for (int i = 0; i < kSections; ++i)
        connect(Section(i), &VyTimeSection::editingFinished, this, &RecPlanTimeSection::OnTimeEdited);
}

RecPlanTimeSection::~RecPlanTimeSection()
{
    delete m_ui;
}

VyTimeSection* RecPlanTimeSection::Section(int section) const
{
    VyTimeSection* const sections[kSections] = {m_ui->oTimeSection1, m_ui->oTimeSection2, m_ui->oTimeSection3,
                                                m_ui->oTimeSection4};
    // Indices 0..3 map to the form's sections 1..4; any other index gives nullptr.
    return section >= 0 && section < kSections ? sections[section] : nullptr;
}

QComboBox* RecPlanTimeSection::ResourceCombo(int section) const
{
    // Combos 1..4 belong to sections 0..3; comboBox is the Copy To choice.
    QComboBox* const combos[kSections] = {m_ui->comboBox1, m_ui->comboBox2, m_ui->comboBox3, m_ui->comboBox4};
    return section >= 0 && section < kSections ? combos[section] : nullptr;
}

QComboBox* RecPlanTimeSection::CopyToCombo() const
{
    return m_ui->comboBox;
}

QPushButton* RecPlanTimeSection::DeleteButton() const
{
    return m_ui->oDeleteBtn;
}

void RecPlanTimeSection::SetTimeSections(const CTimeSectBean* sections)
{
    for (int i = 0; i < kSections; ++i) {
        Section(i)->SetTimeSection(sections[i]);
        QComboBox* combo = ResourceCombo(i);
        const int resource = sections[i].m_nKind;
        if (resource == -1) {
            combo->setCurrentIndex(-1);
            continue;
        }
        for (int item = 0; item < combo->count(); ++item) {
            // The text before the first '[' is read as a decimal number, so "12[...]" matches
            // resource 12; a text that is not a number reads as 0.
            if (combo->itemText(item).split(QLatin1Char('[')).first().toInt(nullptr, 10) == resource) {
                combo->setCurrentIndex(item);
                break;
            }
        }
    }
}

void RecPlanTimeSection::GetTimeSections(CTimeSectBean* sections) const
{
    for (int i = 0; i < kSections; ++i)
        Section(i)->GetTimeSection(sections[i]);
}

QString RecPlanTimeSection::GetResourceText(int section) const
{
    QComboBox* combo = ResourceCombo(section);
    return combo != nullptr ? combo->currentText() : QString();
}

void RecPlanTimeSection::SetResourceList(const QStringList& list)
{
    // The combos are not cleared, so calling this twice lists each text twice.
    for (int i = 0; i < kSections; ++i)
        ResourceCombo(i)->addItems(list);
}

void RecPlanTimeSection::SetResourceVisible(bool visible)
{
    for (int i = 0; i < kSections; ++i)
        ResourceCombo(i)->setVisible(visible);
}

void RecPlanTimeSection::SetDeleteVisible(bool visible)
{
    m_ui->oDeleteBtn->setVisible(visible);
}

void RecPlanTimeSection::SetCopyToList(const QStringList& list)
{
    // The old entries go first; the box is then refitted to the new longest entry.
    m_ui->comboBox->clear();
    m_ui->comboBox->addItems(list);
    FitToEntries(m_ui->comboBox, layout());
}

void RecPlanTimeSection::AddCopyToItem(const QString& text)
{
    m_ui->comboBox->addItem(text);
    FitToEntries(m_ui->comboBox, layout());
}

void RecPlanTimeSection::SetCopyToEnabled(bool enabled)
{
    m_ui->comboBox->setEnabled(enabled);
}

void RecPlanTimeSection::on_oDeleteBtn_clicked()
{
    Q_EMIT del_row();
}

void RecPlanTimeSection::on_comboBox_activated(int index)
{
    Q_EMIT copy_to(index);
}

// The item index is dropped; the grid reads the chosen text through GetResourceText.
void RecPlanTimeSection::on_comboBox1_activated(int)
{
    Q_EMIT sel_resource(0);
}

void RecPlanTimeSection::on_comboBox2_activated(int)
{
    Q_EMIT sel_resource(1);
}

void RecPlanTimeSection::on_comboBox3_activated(int)
{
    Q_EMIT sel_resource(2);
}

void RecPlanTimeSection::on_comboBox4_activated(int)
{
    Q_EMIT sel_resource(3);
}

void RecPlanTimeSection::OnTimeEdited()
{
    QTime start[kSections];
    QTime end[kSections];
    bool empty[kSections];
    for (int i = 0; i < kSections; ++i) {
        Section(i)->GetTime(start[i], end[i]);
        // A section reading 00:00 to 00:00 is empty and skips both checks.
        empty[i] = start[i] == QTime(0, 0) && end[i] == QTime(0, 0);
    }
    auto post = [](const QString& text) { PopInfo::GetInstance()->AddMsg(PopMsg(0, text, std::string(), -1)); };
    for (int i = 0; i < kSections; ++i) {
        // The first section starting at or after its end is marked and reported, and the day is
        // not handed on.
        if (!empty[i] && start[i] >= end[i]) {
            Section(i)->SetError(true);
            post(tr("The start time of the %1 time period should be earlier than the end time.").arg(i + 1));
            return;
        }
    }
    // Each pair is tested both ways round, so a section lying wholly inside another is caught from
    // the other side. Ends are inclusive: 08:00–12:00 and 12:00–14:00 overlap because 12:00 falls
    // in both.
    for (int a = 0; a < kSections; ++a) {
        for (int b = 0; b < kSections; ++b) {
            if (a == b || empty[a] || empty[b])
                continue;
            const bool startInside = start[a] >= start[b] && start[a] <= end[b];
            const bool endInside = end[a] >= start[b] && end[a] <= end[b];
            if (startInside || endInside) {
                Section(a)->SetError(true);
                Section(b)->SetError(true);
                post(tr("The %1 time period and the %2 time period overlap.").arg(a + 1).arg(b + 1));
                return;
            }
        }
    }
    // Marks are cleared only when every check passes; a failing run leaves earlier marks in place.
    for (int i = 0; i < kSections; ++i)
        Section(i)->SetError(false);
    Q_EMIT edit_timesection();
}

void RecPlanTimeSection::mouseMoveEvent(QMouseEvent* event)
{
    // Without a button held, the editor shows the arrow instead of the grid's paint cursor, which
    // as the grid's child it would otherwise inherit.
    if (event->buttons() != Qt::LeftButton)
        setCursor(Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}
