/*
 * Drives the button strip under a video pane. It names the form's buttons and turns play, pause
 * and stop clicks into signals. It places the volume and speed pop-ups directly above the button
 * that opens them. SetSpeed feeds a speed code into the button text and slider, and hiding the bar
 * hides both pop-ups.
 */
#include "gui/pane/video_play_ctrl.h"

#include "gui/pane/video_volume.h"
#include "gui/pane/video_speed.h"
#include "ui_video_play_ctrl.h"

#include <QMouseEvent>

VideoPlayCtrl::VideoPlayCtrl(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::VideoPlayCtrl>())
{
    // The slots are bound by the form's names, so the style names come after setupUi.
    m_ui->setupUi(this);
    m_ui->btnAudio->setObjectName(QStringLiteral("Speaker"));
    m_ui->btnCut->setObjectName(QStringLiteral("CutBegin"));
    m_ui->btnPause->setObjectName(QStringLiteral("Pause1"));
    m_ui->btnPlay->setObjectName(QStringLiteral("Resume1"));
    m_ui->btnPlayBack->setObjectName(QStringLiteral("InstantPlayback"));
    m_ui->btnStop->setObjectName(QStringLiteral("Stop"));
    m_ui->btnSnap->setObjectName(QStringLiteral("Snapshot"));
    m_ui->btnRec->setObjectName(QStringLiteral("RecordStart"));
    m_ui->btnStopRec->setObjectName(QStringLiteral("RecordStop"));
    m_ui->btnPtz->setObjectName(QStringLiteral("Ptz"));
    m_ui->btnZoom->setObjectName(QStringLiteral("ZoomStart"));
    m_ui->btnStopZoom->setObjectName(QStringLiteral("ZoomStop"));
    m_ui->btnStopCut->setObjectName(QStringLiteral("CutEnd"));
    m_ui->btnStopAudio->setObjectName(QStringLiteral("Silent"));
    m_ui->btnSpeed->setObjectName(QStringLiteral("PlaybackSpeed"));

    // Both pop-ups are children of the bar (they go with it) but windows of their own.
    m_volume = new VideoVolume(this);
    m_volume->ResetVolume();
    m_volume->hide();
    m_speed = new VideoSpeed(this);
    // This is a signal-to-signal connection: each speed the pop-up emits goes out unchanged as the
    // bar's own setPlaySpeed.
    connect(m_speed, &VideoSpeed::setPlaySpeed, this, &VideoPlayCtrl::setPlaySpeed);
}

VideoPlayCtrl::~VideoPlayCtrl() = default;

// An empty first gives an empty string, whatever second holds. Otherwise first "a" and second "b"
// give "(a, b)   ", and an empty second gives "(a)   ", with the three trailing spaces kept.
QString VideoPlayCtrl::CamInfoText(const QString& first, const QString& second)
{
    if (first.isEmpty()) {
        return QString();
    }
    const QString inner = second.isEmpty() ? first : first + QStringLiteral(", ") + second;
    return QLatin1Char('(') + inner + QStringLiteral(")   ");
}

int VideoPlayCtrl::SetCamInfo(const QString& first, const QString& second)
{
    m_ui->labCamInfo->setText(CamInfoText(first, second));
    return 0;
}

int VideoPlayCtrl::SetSpeed(int code)
{
    const int position = VideoSpeed::PositionOf(code);
    // A negative position marks an unknown code, so the button text and slider stay as they were.
    if (position < 0) {
        return VideoSpeed::kErrParam;
    }
    m_ui->btnSpeed->setText(VideoSpeed::LabelAt(position));
    return m_speed->SetValue(position);
}

void VideoPlayCtrl::on_btnPlay_clicked()
{
    Q_EMIT video_play();
}

void VideoPlayCtrl::on_btnPause_clicked()
{
    Q_EMIT video_pause();
}

void VideoPlayCtrl::on_btnStop_clicked()
{
    Q_EMIT video_stop();
}

// Only the volume button toggles its pop-up; the silent and speed buttons below only ever show
// theirs.
void VideoPlayCtrl::on_btnAudio_clicked()
{
    if (m_volume->isHidden()) {
        ShowAbove(m_volume, m_ui->btnAudio);
    } else {
        m_volume->hide();
    }
}

void VideoPlayCtrl::on_btnStopAudio_clicked()
{
    ShowAbove(m_volume, m_ui->btnStopAudio);
}

void VideoPlayCtrl::on_btnSpeed_clicked()
{
    ShowAbove(m_speed, m_ui->btnSpeed);
}

void VideoPlayCtrl::mousePressEvent(QMouseEvent* event)
{
    // A press between the buttons neither selects the pane nor starts a drag.
    event->accept();
}

void VideoPlayCtrl::enterEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::enterEvent(event);
}

// The pop-ups are windows of their own, so hiding the bar does not hide them.
void VideoPlayCtrl::hideEvent(QHideEvent* event)
{
    m_volume->hide();
    m_speed->hide();
    QWidget::hideEvent(event);
}

// The pop-up is lifted by its current height so its bottom edge meets the button's top. A button
// at screen (100, 500) and a pop-up 80 high put the pop-up at (100, 420).
void VideoPlayCtrl::ShowAbove(QWidget* popup, const QPushButton* button)
{
    const QPoint topLeft = mapToGlobal(button->pos());
    popup->move(topLeft.x(), topLeft.y() - popup->height());
    popup->show();
}
