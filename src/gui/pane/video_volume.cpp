#include "gui/pane/video_volume.h"

#include "ui_video_volume.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>

namespace {
// Room beside the box text for the box itself and the frame.
constexpr int kCaptionPadding = 50;
constexpr int kResetVolume = 100;
}  // namespace

VideoVolume::VideoVolume(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::VideoVolume>())
{
    // The slots are bound by the form's names, so the style names come after setupUi.
    m_ui->setupUi(this);
    m_ui->frame->setObjectName(QStringLiteral("PopWindBackgroud1"));
    m_ui->verticalSlider->setObjectName(QStringLiteral("vsliderPublic"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    installEventFilter(this);
}

VideoVolume::~VideoVolume() = default;

void VideoVolume::SetMuteCaption(bool silent)
{
    const QString text = silent ? tr("Silent") : tr("Mute");
    m_ui->checkBox->setText(text);
    resize(QFontMetrics(QApplication::font()).horizontalAdvance(text) + kCaptionPadding, height());
}

void VideoVolume::SetVolume(int volume)
{
    m_ui->verticalSlider->setValue(volume);
}

int VideoVolume::GetVolume() const
{
    return m_ui->verticalSlider->value();
}

void VideoVolume::ResetVolume()
{
    m_ui->verticalSlider->setValue(kResetVolume);
    m_ui->checkBox->setChecked(true);
}

void VideoVolume::SetMute(bool mute)
{
    m_ui->checkBox->setChecked(mute);
    m_ui->verticalSlider->setEnabled(!mute);
}

bool VideoVolume::eventFilter(QObject* watched, QEvent* event)
{
    // Another window became active, e.g. a click outside: the pop-up closes.
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VideoVolume::on_checkBox_clicked()
{
    if (m_ui->checkBox->isChecked()) {
        m_ui->verticalSlider->setEnabled(false);
        Q_EMIT set_silence(true);
        return;
    }
    m_ui->verticalSlider->setEnabled(true);
    Q_EMIT set_silence(false);
    Q_EMIT set_volume(m_ui->verticalSlider->value());
}

void VideoVolume::on_verticalSlider_valueChanged(int value)
{
    m_ui->verticalSlider->setToolTip(QString::number(value));
    // Dragging the slider keeps the pop-up the active window, so it does not close under the mouse.
    m_ui->verticalSlider->activateWindow();
    Q_EMIT set_volume(value);
}
