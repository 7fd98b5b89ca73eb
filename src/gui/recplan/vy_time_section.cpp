/*
 * Edits one time section in four line edits and converts between them and the section's begin and
 * end texts. SetTimeSection splits each text into its pair of edits. GetTimeSection and GetTime
 * read the pairs back as text or as QTime. Validators limit what can be typed, and OnTimeChanged
 * runs on every text change. Each finished edit is padded before the editingFinished signal goes
 * on to the owner.
 */
#include "gui/recplan/vy_time_section.h"

#include "records/api_data_record.h"
#include "ui_vy_time_section.h"

#include <QRegularExpressionValidator>
#include <QTime>

namespace {
const char* const kEndOfDay = "23:59:59";
const char* const kEndHour = "24";

QTime TimeOf(const QLineEdit* hour, const QLineEdit* minute)
{
    // Hour "24" is tested before any conversion because QTime has no hour 24; the minute edit is
    // then ignored.
    if (hour->text() == QLatin1String(kEndHour))
        return QTime(23, 59, 59);
    // Empty edits convert to 0, so an empty pair gives 00:00.
    return QTime(hour->text().toInt(), minute->text().toInt(), 0, 0);
}

std::string TextOf(const QLineEdit* hour, const QLineEdit* minute)
{
    if (hour->text() == QLatin1String(kEndHour))
        return kEndOfDay;
    // The texts are joined as they stand, so an edit not yet padded gives a text such as "7:5:00".
    return QStringLiteral("%1:%2:00").arg(hour->text(), minute->text()).toStdString();
}
}  // namespace

VyTimeSection::VyTimeSection(QWidget* parent) : QWidget(parent), m_ui(new Ui::VyTimeSection)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("PanelBackgroud5"));
    // Integers 0 to 24 and 0 to 59: a typed key that would leave the range is refused (an integer
    // validator would let 25 through as an intermediate text).
    const QRegularExpression hours(QStringLiteral("(2[0-4]|[01]?[0-9])?"));
    const QRegularExpression minutes(QStringLiteral("([0-5]?[0-9])?"));
    m_ui->oStartH->setValidator(new QRegularExpressionValidator(hours, m_ui->oStartH));
    m_ui->oStartM->setValidator(new QRegularExpressionValidator(minutes, m_ui->oStartM));
    m_ui->oEndH->setValidator(new QRegularExpressionValidator(hours, m_ui->oEndH));
    m_ui->oEndM->setValidator(new QRegularExpressionValidator(minutes, m_ui->oEndM));
    connect(m_ui->oStartH, &QLineEdit::editingFinished, this, &VyTimeSection::OnStartHEditFinished);
    connect(m_ui->oStartM, &QLineEdit::editingFinished, this, &VyTimeSection::OnStartMEditFinished);
    connect(m_ui->oEndH, &QLineEdit::editingFinished, this, &VyTimeSection::OnEndHEditFinished);
    connect(m_ui->oEndM, &QLineEdit::editingFinished, this, &VyTimeSection::OnEndMEditFinished);
    for (QLineEdit* edit : {m_ui->oStartH, m_ui->oStartM, m_ui->oEndH, m_ui->oEndM}) {
        // Two digits must fit however narrow the day editor makes the edit.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 6);
        // Every text change, whether typed or set by code through setText, runs OnTimeChanged.
        connect(edit, &QLineEdit::textChanged, this, &VyTimeSection::OnTimeChanged);
    }
}

VyTimeSection::~VyTimeSection()
{
    delete m_ui;
}

QLineEdit* VyTimeSection::StartHour() const
{
    return m_ui->oStartH;
}

QLineEdit* VyTimeSection::StartMinute() const
{
    return m_ui->oStartM;
}

QLineEdit* VyTimeSection::EndHour() const
{
    return m_ui->oEndH;
}

QLineEdit* VyTimeSection::EndMinute() const
{
    return m_ui->oEndM;
}

void VyTimeSection::ShowPair(const std::string& text, QLineEdit* hour, QLineEdit* minute)
{
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char(':'));
    // A text without a colon, including an empty one, shows as 00:00.
    if (parts.size() < 2) {
        hour->setText(QStringLiteral("00"));
        minute->setText(QStringLiteral("00"));
        return;
    }
    // This is checked after the split so that "23:59:59" shows as 24:00 rather than 23:59. Any
    // other text shows its first two fields, and the seconds are dropped.
    if (text == kEndOfDay) {
        hour->setText(QLatin1String(kEndHour));
        minute->setText(QStringLiteral("00"));
        return;
    }
    hour->setText(parts.at(0));
    minute->setText(parts.at(1));
}

void VyTimeSection::SetTimeSection(const CTimeSectBean& section)
{
    SetError(false);
    // Each pair comes from its own text, so a begin text without a time never leaves the end edits
    // of the day shown before.
    ShowPair(section.m_strBegin, m_ui->oStartH, m_ui->oStartM);
    ShowPair(section.m_strEnd, m_ui->oEndH, m_ui->oEndM);
}

void VyTimeSection::GetTimeSection(CTimeSectBean& section) const
{
    section.m_strBegin = TextOf(m_ui->oStartH, m_ui->oStartM);
    section.m_strEnd = TextOf(m_ui->oEndH, m_ui->oEndM);
}

void VyTimeSection::GetTime(QTime& begin, QTime& end) const
{
    begin = TimeOf(m_ui->oStartH, m_ui->oStartM);
    end = TimeOf(m_ui->oEndH, m_ui->oEndM);
}

void VyTimeSection::SetError(bool on)
{
    // The empty sheet removes the red frame; any other style sheet set on this widget is replaced
    // too.
    setStyleSheet(on ? QStringLiteral(".QFrame{color:rgb(255, 0, 0);}") : QString());
}

void VyTimeSection::FormatEdit(QLineEdit* edit)
{
    // For example, "7" becomes "07", and "" or "0" becomes "00". Values of 10 or more stay as
    // typed.
    const int value = edit->text().toInt();
    if (value <= 0)
        edit->setText(QStringLiteral("00"));
    else if (value < 10)
        edit->setText(QStringLiteral("0%1").arg(value));
}

void VyTimeSection::OnStartHEditFinished()
{
    FormatEdit(m_ui->oStartH);
    // The owner hears of the edit only after the text has been padded.
    Q_EMIT editingFinished();
}

void VyTimeSection::OnStartMEditFinished()
{
    FormatEdit(m_ui->oStartM);
    Q_EMIT editingFinished();
}

void VyTimeSection::OnEndHEditFinished()
{
    FormatEdit(m_ui->oEndH);
    Q_EMIT editingFinished();
}

void VyTimeSection::OnEndMEditFinished()
{
    FormatEdit(m_ui->oEndM);
    Q_EMIT editingFinished();
}

void VyTimeSection::OnTimeChanged()
{
    // Setting the minute here fires textChanged again; the second pass finds "00" and changes
    // nothing.
    if (m_ui->oStartH->text() == QLatin1String(kEndHour) && m_ui->oStartM->text() != QLatin1String("00"))
        m_ui->oStartM->setText(QStringLiteral("00"));
    if (m_ui->oEndH->text() == QLatin1String(kEndHour) && m_ui->oEndM->text() != QLatin1String("00"))
        m_ui->oEndM->setText(QStringLiteral("00"));
}
