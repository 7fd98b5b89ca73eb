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

// Born a window: turning a child into one later walks the whole main window's focus chain.
VideoVolume::VideoVolume(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::VideoVolume>())
{
    // The slots are bound by the form's names, so the style names come after setupUi.
    m_ui->setupUi(this);
    m_ui->frame->setObjectName(QStringLiteral("PopWindBackgroud1"));
    m_ui->verticalSlider->setObjectName(QStringLiteral("vsliderPublic"));
    installEventFilter(this);
}

VideoVolume::~VideoVolume() = default;

int VideoVolume::SetMuteCaption(bool silent)
{
    const QString text = silent ? tr("Silent") : tr("Mute");
    m_ui->checkBox->setText(text);
    resize(QFontMetrics(QApplication::font()).horizontalAdvance(text) + kCaptionPadding, height());
    return 0;
}

int VideoVolume::SetVolume(int volume)
{
    // The slider would clamp it and report a volume nobody asked for.
    if (volume < 0 || volume > kMaxVolume) {
        return kErrParam;
    }
    m_ui->verticalSlider->setValue(volume);
    return 0;
}

int VideoVolume::GetVolume() const
{
    return m_ui->verticalSlider->value();
}

int VideoVolume::ResetVolume()
{
    m_ui->verticalSlider->setValue(kResetVolume);
    m_ui->checkBox->setChecked(true);
    return 0;
}

int VideoVolume::SetMute(bool mute)
{
    m_ui->checkBox->setChecked(mute);
    m_ui->verticalSlider->setEnabled(!mute);
    return 0;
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
