#include "gui/live/live_sequence_interval.h"

#include "common/api_log.h"
#include "ui_live_sequence_interval.h"

#include <QEvent>
#include <QLabel>
#include <QSlider>

namespace {
constexpr int kIntervals[] = {20, 40, 60, 180, 300};
constexpr int kPositions = static_cast<int>(sizeof(kIntervals) / sizeof(kIntervals[0]));
}  // namespace

LiveSequenceInterval::LiveSequenceInterval(QWidget* parent) : QWidget(parent), m_ui(new Ui::LiveSequenceInterval)
{
    // The slot is bound by the slider's form name, so the style names come after setupUi.
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    installEventFilter(this);
    setObjectName(QStringLiteral("PopWindBackgroud"));
    // A plain widget draws no style sheet background of its own; the pop-up's dark ground comes from it.
    setAttribute(Qt::WA_StyledBackground, true);
    m_ui->horizontalSlider->setRange(0, kPositions - 1);
    m_ui->horizontalSlider->setSingleStep(1);
    m_ui->horizontalSlider->setObjectName(QStringLiteral("hsliderPublic"));
    FitTexts();
}

void LiveSequenceInterval::FitTexts()
{
    // The form's places hold the texts in small fonts only: the title and the tick numbers take their text's size,
    // what lies below moves down by what the rows above grew, and the window grows with them.
    ensurePolished();
    QLabel* title = m_ui->title;
    const QSize titleHint = title->sizeHint();
    const int titleGrowth = qMax(0, titleHint.height() - title->height());
    title->resize(qMax(title->width(), titleHint.width()), title->height() + titleGrowth);
    int right = title->geometry().right();

    QLabel* const ticks[] = {m_ui->label, m_ui->label_2, m_ui->label_3, m_ui->label_4, m_ui->label_5};
    int tickGrowth = 0;
    for (const QLabel* tick : ticks) {
        tickGrowth = qMax(tickGrowth, tick->sizeHint().height() - tick->height());
    }
    for (QLabel* tick : ticks) {
        tick->setGeometry(tick->x(), tick->y() + titleGrowth, qMax(tick->width(), tick->sizeHint().width()),
                          tick->height() + tickGrowth);
        right = qMax(right, tick->geometry().right());
    }
    QSlider* slider = m_ui->horizontalSlider;
    slider->move(slider->x(), slider->y() + titleGrowth + tickGrowth);
    resize(qMax(width(), right + 1 + title->x()), height() + titleGrowth + tickGrowth);
}

LiveSequenceInterval::~LiveSequenceInterval()
{
    delete m_ui;
}

int LiveSequenceInterval::PosToInterval(int position)
{
    return position >= 0 && position < kPositions ? kIntervals[position] : kIntervals[0];
}

int LiveSequenceInterval::IntervalToPos(int seconds)
{
    for (int position = 0; position < kPositions; ++position) {
        if (kIntervals[position] == seconds) {
            return position;
        }
    }
    return 0;
}

void LiveSequenceInterval::SetInterval(int seconds)
{
    const int position = IntervalToPos(seconds);
    if (m_ui->horizontalSlider->value() != position) {
        m_ui->horizontalSlider->setValue(position);
    }
}

int LiveSequenceInterval::GetPosition() const
{
    return m_ui->horizontalSlider->value();
}

void LiveSequenceInterval::on_horizontalSlider_valueChanged(int position)
{
    const int seconds = PosToInterval(position);
    VYM_DEBUG("on_horizontalSlider_valueChanged %d", seconds);
    Q_EMIT set_interval(seconds);
}

bool LiveSequenceInterval::eventFilter(QObject* watched, QEvent* event)
{
    // Another window became active, e.g. a click outside: the pop-up closes.
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        hide();
        return true;
    }
    return false;
}
