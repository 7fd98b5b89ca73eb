/*
 * A dialog that shows today's date above a calendar and replaces it with whichever day is clicked.
 * The text shown is also what GetDate returns, and OK or cancel simply accept or reject.
 */
#include "gui/recplan/add_holiday_dlg.h"

#include "ui_add_holiday_dlg.h"

#include <QFontDatabase>

namespace {
const char* const kDateFamily = "Agency FB";
}

AddHolidayDlg::AddHolidayDlg(QWidget* parent) : DialogEx(parent), m_ui(new Ui::AddHolidayDlg)
{
    m_ui->setupUi(this);
    // The buttons are renamed after setupUi, whose by-name connections to the two button slots are
    // already made.
    m_ui->okBtn->setObjectName(QStringLiteral("btnPublic"));
    m_ui->cancleBtn->setObjectName(QStringLiteral("btnPublic"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The date's own face where it is installed, else the program's, bold and underlined either way.
    QFont font = m_ui->timeLable->font();
    // Falls back to the application's default family when kDateFamily is not installed.
    if (!QFontDatabase().families().contains(QString::fromLatin1(kDateFamily)))
        font.setFamily(QFont().family());
    font.setPointSize(11);
    font.setBold(true);
    font.setUnderline(true);
    m_ui->timeLable->setFont(font);
    m_ui->timeLable->setText(FormatDate(QDate::currentDate()));
    connect(m_ui->calendarWidget, &QCalendarWidget::clicked, this, &AddHolidayDlg::setDate_slot);
    connect(this, &AddHolidayDlg::date_sig, m_ui->timeLable, &QLabel::setText);
}

AddHolidayDlg::~AddHolidayDlg()
{
    delete m_ui;
}

QString AddHolidayDlg::FormatDate(const QDate& date)
{
    // Month and day are zero-padded to two digits but the year is not. The result is stored in
    // m_strDate as well as returned.
    m_strDate = QStringLiteral("%1-%2-%3")
                    .arg(date.year())
                    .arg(date.month(), 2, 10, QLatin1Char('0'))
                    .arg(date.day(), 2, 10, QLatin1Char('0'));
    return m_strDate;
}

void AddHolidayDlg::setDate_slot()
{
    Q_EMIT date_sig(FormatDate(m_ui->calendarWidget->selectedDate()));
}

void AddHolidayDlg::on_okBtn_clicked()
{
    accept();
}

void AddHolidayDlg::on_cancleBtn_clicked()
{
    reject();
}
