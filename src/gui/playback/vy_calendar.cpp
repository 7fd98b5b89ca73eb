/*
 * Wraps the day grid in a bar of its own. The grid's page changes rewrite the year and month
 * labels on the bar, the bar's buttons page the grid, and each selection change is re-emitted with
 * the selected date. The month names must be filled before the first label update, since that
 * update indexes them.
 */
#include "gui/playback/vy_calendar.h"

#include "ui_vy_calendar.h"

VyCalendar::VyCalendar(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::VyCalendar>())
{
    m_ui->setupUi(this);
    setMouseTracking(true);
    m_oMonths << tr("January") << tr("February") << tr("March") << tr("April") << tr("May") << tr("June") << tr("July")
              << tr("August") << tr("September") << tr("October") << tr("November") << tr("December");

    const QDate selected = m_ui->calendarWidget->selectedDate();
    // Page changes only arrive as signals, so the bar is filled once by hand for the page shown at
    // construction.
    OnCurCalendarPageChanged(selected.year(), selected.month());

    connect(m_ui->btnPre, &QPushButton::clicked, this, &VyCalendar::OnBtnPreClicked);
    connect(m_ui->btnNext, &QPushButton::clicked, this, &VyCalendar::OnBtnNextClicked);
    connect(m_ui->calendarWidget, &QCalendarWidget::currentPageChanged, this, &VyCalendar::OnCurCalendarPageChanged);
    connect(m_ui->calendarWidget, &QCalendarWidget::selectionChanged, this, &VyCalendar::OnCalendarSelectionChanged);

    // The year buttons are bound by their form names already; these are the style sheet's names.
    m_ui->oFrameYearMonth->setObjectName(QStringLiteral("oFrameYearMonthInCalendar"));
    m_ui->btnPreYear->setObjectName(QStringLiteral("btnYearPrevious"));
    m_ui->btnYear->setObjectName(QStringLiteral("btnYearInCalendar"));
    m_ui->btnNextYear->setObjectName(QStringLiteral("btnYearNext"));
    m_ui->btnPre->setObjectName(QStringLiteral("btnMonthPrevious"));
    m_ui->btnMonth->setObjectName(QStringLiteral("btnMonthInCalendar"));
    m_ui->btnNext->setObjectName(QStringLiteral("btnMonthNext"));
    m_ui->oFrameWeek->setObjectName(QStringLiteral("oFrameWeekInCalendar"));

    // The weekday row starts where the grid's week starts.
    const QStringList days = {tr("Mon"), tr("Tue"), tr("Wed"), tr("Thu"), tr("Fri"), tr("Sat"), tr("Sun")};
    QLabel* const labels[] = {m_ui->label,   m_ui->label_2, m_ui->label_3, m_ui->label_4,
                              m_ui->label_5, m_ui->label_6, m_ui->label_7};
    // Qt numbers the weekdays Monday 1 to Sunday 7. When the week starts on Sunday (7), the labels
    // read index 6 (Sun), then 0 (Mon), and so on. When it starts on Monday, they run in list
    // order.
    const int first = static_cast<int>(m_ui->calendarWidget->firstDayOfWeek());
    for (int i = 0; i < 7; ++i) {
        labels[i]->setText(days.at((first - 1 + i) % 7));
    }
}

VyCalendar::~VyCalendar() = default;

QDate VyCalendar::GetSelectedDate() const
{
    return m_ui->calendarWidget->selectedDate();
}

void VyCalendar::OnBtnPreClicked()
{
    m_ui->calendarWidget->showPreviousMonth();
}

void VyCalendar::OnBtnNextClicked()
{
    m_ui->calendarWidget->showNextMonth();
}

void VyCalendar::OnCurCalendarPageChanged(int year, int month)
{
    m_ui->btnYear->setText(QString::number(year));
    // A month outside 1 to 12 leaves the month label unchanged, though the year label is still
    // updated.
    if (month >= 1 && month <= m_oMonths.size()) {
        m_ui->btnMonth->setText(m_oMonths.at(month - 1));
    }
}

void VyCalendar::on_btnNextYear_clicked()
{
    m_ui->calendarWidget->showNextYear();
}

void VyCalendar::on_btnPreYear_clicked()
{
    m_ui->calendarWidget->showPreviousYear();
}

void VyCalendar::OnCalendarSelectionChanged()
{
    Q_EMIT selection_changed(m_ui->calendarWidget->selectedDate());
}
