#include "gui/pane/video_speed.h"

#include "ui_video_speed.h"

#include <QEvent>

namespace {
const int kSpeedCodes[VideoSpeed::kPositions] = {9, 10, 11, 12, 13};
const char* const kSpeedTexts[VideoSpeed::kPositions] = {"1", "2", "4", "8", "16"};
}  // namespace

// Born a window: turning a child into one later walks the whole main window's focus chain.
VideoSpeed::VideoSpeed(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::VideoSpeed>())
{
    // The slots are bound by the form's names, so the style names come after setupUi.
    m_ui->setupUi(this);
    installEventFilter(this);
    m_ui->frame->setObjectName(QStringLiteral("PopWindBackgroud"));
    m_ui->verticalSlider->setObjectName(QStringLiteral("playBackVerSlider"));
    m_ui->verticalSlider->setRange(0, kPositions - 1);
}

VideoSpeed::~VideoSpeed() = default;

int VideoSpeed::SetValue(int position)
{
    // The slider would clamp it and send a speed nobody asked for.
    if (CodeAt(position) < 0) {
        return kErrParam;
    }
    m_ui->verticalSlider->setValue(position);
    return 0;
}

int VideoSpeed::CodeAt(int position)
{
    return position >= 0 && position < kPositions ? kSpeedCodes[position] : -1;
}

int VideoSpeed::PositionOf(int code)
{
    for (int position = 0; position < kPositions; ++position) {
        if (kSpeedCodes[position] == code) {
            return position;
        }
    }
    return -1;
}

QString VideoSpeed::LabelAt(int position)
{
    if (position < 0 || position >= kPositions) {
        return QString();
    }
    return QLatin1String(kSpeedTexts[position]) + QLatin1Char('x');
}

bool VideoSpeed::eventFilter(QObject* watched, QEvent* event)
{
    // Another window became active, e.g. a click outside: the pop-up closes.
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VideoSpeed::on_verticalSlider_valueChanged(int position)
{
    const int code = CodeAt(position);
    if (code < 0) {
        return;
    }
    Q_EMIT setPlaySpeed(code);
    m_ui->labelSpeed->setText(LabelAt(position));
}
