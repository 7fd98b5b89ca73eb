#include "gui/recplan/rec_plan_edit.h"

#include "gui/common/pop_info.h"
#include "gui/common/pop_msg.h"
#include "records/api_data_record.h"
#include "ui_rec_plan_edit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QTime>
#include <QTimeEdit>

#include <iterator>

namespace {
// Columns of one time section: begin, end and, in patrol mode, the route.
constexpr int kSectColumns = 3;
constexpr int kSects = CWeekPlanBean::SECT_COUNT;
constexpr int kNoKind = -1;
const char* const kTimeFormat = "HH:mm:ss";
const char* const kRowProperty = "planRow";
const char* const kSectProperty = "planSect";

QTime TimeOf(const std::string& text)
{
    const QTime time = QTime::fromString(QString::fromStdString(text), QString::fromLatin1(kTimeFormat));
    return time.isValid() ? time : QTime(0, 0);
}

std::string TextOf(const QTime& time)
{
    return time.toString(QString::fromLatin1(kTimeFormat)).toStdString();
}

bool IsUsed(const CTimeSectBean& sect)
{
    return TimeOf(sect.m_strBegin) != QTime(0, 0) || TimeOf(sect.m_strEnd) != QTime(0, 0);
}
}  // namespace

RecPlanEdit::RecPlanEdit(QWidget* parent)
    : QWidget(parent),
      m_ui(new Ui::RecPlanEdit),
      m_pLoaded(std::make_unique<CPlanBean>()),
      m_pEdited(std::make_unique<CPlanBean>())
{
    m_ui->setupUi(this);
    m_ui->btnSave->setObjectName(QStringLiteral("btnPublic"));
    m_ui->tablePlan->setSelectionMode(QAbstractItemView::NoSelection);
    RebuildGrid();
}

RecPlanEdit::~RecPlanEdit()
{
    delete m_ui;
}

int RecPlanEdit::SetEditMode(int mode)
{
    m_nMode = mode;
    RebuildGrid();
    return 0;
}

int RecPlanEdit::SetEditable(bool editable)
{
    m_bEditable = editable;
    m_ui->tablePlan->setEnabled(editable);
    m_ui->chkEnablePlan->setEnabled(editable);
    m_ui->btnSave->setEnabled(editable);
    return 0;
}

int RecPlanEdit::SetResourceList(const QStringList& resources)
{
    m_oResources = resources;
    RebuildGrid();
    return 0;
}

int RecPlanEdit::SetPlan(const CPlanBean& plan)
{
    *m_pLoaded = plan;
    *m_pEdited = plan;
    RebuildGrid();
    return 0;
}

int RecPlanEdit::GetPlan(CPlanBean& plan) const
{
    plan = *m_pEdited;
    return 0;
}

int RecPlanEdit::GetLoadedPlan(CPlanBean& plan) const
{
    plan = *m_pLoaded;
    return 0;
}

int RecPlanEdit::SetPlanEnabled(bool enabled)
{
    m_ui->chkEnablePlan->setChecked(enabled);
    return 0;
}

bool RecPlanEdit::IsPlanEnabled() const
{
    return m_ui->chkEnablePlan->isChecked();
}

int RecPlanEdit::GetRowCount() const
{
    return m_ui->tablePlan->rowCount();
}

QTimeEdit* RecPlanEdit::BeginEdit(int row, int sect) const
{
    return qobject_cast<QTimeEdit*>(m_ui->tablePlan->cellWidget(row, sect * kSectColumns));
}

QTimeEdit* RecPlanEdit::EndEdit(int row, int sect) const
{
    return qobject_cast<QTimeEdit*>(m_ui->tablePlan->cellWidget(row, sect * kSectColumns + 1));
}

QComboBox* RecPlanEdit::RouteCombo(int row, int sect) const
{
    return qobject_cast<QComboBox*>(m_ui->tablePlan->cellWidget(row, sect * kSectColumns + 2));
}

QString RecPlanEdit::DayText(int row) const
{
    const QString days[CPlanBean::WEEKDAY_COUNT] = {tr("Sunday"),   tr("Monday"), tr("Tuesday"), tr("Wednesday"),
                                                    tr("Thursday"), tr("Friday"), tr("Saturday")};
    if (row < CPlanBean::WEEKDAY_COUNT)
        return days[row];
    auto extra = m_pEdited->m_oExPlanList.cbegin();
    std::advance(extra, row - CPlanBean::WEEKDAY_COUNT);
    return QString::fromStdString(extra->m_strDate);
}

// The section of the edited plan behind a grid row.
static CTimeSectBean* SectionOf(CPlanBean& plan, int row, int sect)
{
    if (row < 0 || sect < 0 || sect >= kSects)
        return nullptr;
    if (row < CPlanBean::WEEKDAY_COUNT)
        return &plan.m_oWeek[row].m_oSect[sect];
    const int extra = row - CPlanBean::WEEKDAY_COUNT;
    if (extra >= static_cast<int>(plan.m_oExPlanList.size()))
        return nullptr;
    auto it = plan.m_oExPlanList.begin();
    std::advance(it, extra);
    return &it->m_oSect[sect];
}

void RecPlanEdit::RebuildGrid()
{
    m_bFilling = true;
    QTableWidget* table = m_ui->tablePlan;
    const int rows = CPlanBean::WEEKDAY_COUNT + static_cast<int>(m_pEdited->m_oExPlanList.size());
    table->clear();
    table->setRowCount(rows);
    table->setColumnCount(kSects * kSectColumns);
    QStringList headers;
    for (int sect = 0; sect < kSects; ++sect) {
        headers << tr("Begin %1").arg(sect + 1) << tr("End %1").arg(sect + 1) << tr("Patrol Route %1").arg(sect + 1);
        table->setColumnHidden(sect * kSectColumns + 2, m_nMode != ModePatrol);
    }
    table->setHorizontalHeaderLabels(headers);
    QStringList days;
    for (int row = 0; row < rows; ++row)
        days << DayText(row);
    table->setVerticalHeaderLabels(days);

    for (int row = 0; row < rows; ++row) {
        for (int sect = 0; sect < kSects; ++sect) {
            const CTimeSectBean* section = SectionOf(*m_pEdited, row, sect);
            auto* begin = new QTimeEdit(TimeOf(section->m_strBegin));
            auto* end = new QTimeEdit(TimeOf(section->m_strEnd));
            auto* route = new QComboBox;
            route->setObjectName(QStringLiteral("combPublic"));
            route->setView(new QListView(route));
            route->addItem(QString());
            route->addItems(m_oResources);
            // Kind i is the i-th route text offered; none is no choice.
            const int kind = section->m_nKind;
            route->setCurrentIndex(kind >= 1 && kind <= m_oResources.size() ? kind : 0);
            for (QWidget* cell :
                 {static_cast<QWidget*>(begin), static_cast<QWidget*>(end), static_cast<QWidget*>(route)}) {
                cell->setProperty(kRowProperty, row);
                cell->setProperty(kSectProperty, sect);
            }
            begin->setDisplayFormat(QString::fromLatin1(kTimeFormat));
            end->setDisplayFormat(QString::fromLatin1(kTimeFormat));
            connect(begin, &QTimeEdit::timeChanged, this, &RecPlanEdit::OnCellEdited);
            connect(end, &QTimeEdit::timeChanged, this, &RecPlanEdit::OnCellEdited);
            connect(route, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &RecPlanEdit::OnCellEdited);
            table->setCellWidget(row, sect * kSectColumns, begin);
            table->setCellWidget(row, sect * kSectColumns + 1, end);
            table->setCellWidget(row, sect * kSectColumns + 2, route);
        }
    }
    table->setEnabled(m_bEditable);
    m_bFilling = false;
}

void RecPlanEdit::OnCellEdited()
{
    if (m_bFilling)
        return;
    QObject* cell = sender();
    if (cell == nullptr)
        return;
    const int row = cell->property(kRowProperty).toInt();
    const int sect = cell->property(kSectProperty).toInt();
    CTimeSectBean* section = SectionOf(*m_pEdited, row, sect);
    if (section == nullptr)
        return;
    // Only the edited field changes, so an untouched section keeps its text exactly.
    if (auto* time = qobject_cast<QTimeEdit*>(cell)) {
        std::string& text = time == BeginEdit(row, sect) ? section->m_strBegin : section->m_strEnd;
        text = TextOf(time->time());
    } else if (auto* route = qobject_cast<QComboBox*>(cell)) {
        section->m_nKind = route->currentIndex() > 0 ? route->currentIndex() : kNoKind;
    }
}

bool RecPlanEdit::CheckInput()
{
    if (m_nMode != ModePatrol)
        return true;
    const int rows = CPlanBean::WEEKDAY_COUNT + static_cast<int>(m_pEdited->m_oExPlanList.size());
    for (int row = 0; row < rows; ++row) {
        for (int sect = 0; sect < kSects; ++sect) {
            const CTimeSectBean* section = SectionOf(*m_pEdited, row, sect);
            if (section != nullptr && IsUsed(*section) && section->m_nKind < 1) {
                PopInfo::GetInstance()->AddMsg(PopMsg(
                    0, tr("Please select related patrol resource for %1.").arg(DayText(row)), std::string(), -1));
                return false;
            }
        }
    }
    return true;
}

void RecPlanEdit::on_btnSave_clicked()
{
    bool result = false;
    Q_EMIT click_ok(result);
}
