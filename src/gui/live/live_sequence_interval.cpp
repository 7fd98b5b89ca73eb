#include "gui/live/live_sequence_interval.h"

#include "common/api_log.h"
#include "ui_live_sequence_interval.h"

#include <QEvent>

#include <algorithm>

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
    // The title keeps its place but takes the width its text needs in the current font.
    m_ui->title->ensurePolished();
    m_ui->title->resize(std::max(m_ui->title->width(), m_ui->title->sizeHint().width()), m_ui->title->height());
    m_ui->horizontalSlider->setRange(0, kPositions - 1);
    m_ui->horizontalSlider->setSingleStep(1);
    m_ui->horizontalSlider->setObjectName(QStringLiteral("hsliderPublic"));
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
