/*
 * Shows a strip of marks over a pane: recording and pausing animations, an instant-playback label
 * and a close button. Each Set...Mark stores its flag and toggles its item, then AdjustSize
 * resizes the strip and emits size_changed. ShowClose only records the request; a delayed
 * OnTimeOut then shows the button, keeps the strip for any mark, or hides it.
 */
#include "gui/pane/video_play_status.h"

#include "ui_video_play_status.h"

#include <QMovie>
#include <QTimer>

namespace {
constexpr qreal kOpacity = 0.3;
}  // namespace

VideoPlayStatus::VideoPlayStatus(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::VideoPlayStatus>())
{
    m_ui->setupUi(this);
    // Style names.
    m_ui->labelInstant->setObjectName(QStringLiteral("InstantPlayback"));
    m_ui->btnClose->setObjectName(QStringLiteral("CloseBtn3"));
    setObjectName(QStringLiteral("VideoFrame"));
    // Takes effect only where the strip is a window of its own; over a pane the translucent
    // background lets the picture show.
    setWindowOpacity(kOpacity);
    // Hidden with all its items until a mark or the close button asks for it.
    hide();
    for (QWidget* item : {static_cast<QWidget*>(m_ui->labelInstant), static_cast<QWidget*>(m_ui->labelPauseing),
                          static_cast<QWidget*>(m_ui->labelRecStatus), static_cast<QWidget*>(m_ui->btnClose)}) {
        item->hide();
    }
    m_recordMovie = std::make_unique<QMovie>(QStringLiteral(":/gif/recording.gif"));
    m_pauseMovie = std::make_unique<QMovie>(QStringLiteral(":/gif/pausing.gif"));
    m_ui->labelRecStatus->setMovie(m_recordMovie.get());
    m_ui->labelPauseing->setMovie(m_pauseMovie.get());
    setAttribute(Qt::WA_TranslucentBackground);
}

VideoPlayStatus::~VideoPlayStatus()
{
    // The labels show the animations: they let go of them before the animations go.
    m_ui->labelRecStatus->setMovie(nullptr);
    m_ui->labelPauseing->setMovie(nullptr);
}

void VideoPlayStatus::SetRecordMark(bool on)
{
    // Unlike the pause and instant marks, this does not show the strip itself.
    m_recording = on;
    if (on) {
        m_recordMovie->start();
        m_ui->labelRecStatus->show();
    } else {
        m_recordMovie->stop();
        m_ui->labelRecStatus->hide();
    }
    AdjustSize();
}

void VideoPlayStatus::SetPauseMark(bool on)
{
    m_paused = on;
    if (on) {
        show();
        m_pauseMovie->start();
        m_ui->labelPauseing->show();
    } else {
        m_pauseMovie->stop();
        m_ui->labelPauseing->hide();
    }
    // Applies the latest close request at once and matches the record mark to its flag.
    ApplyCloseAndRecord();
    AdjustSize();
}

void VideoPlayStatus::SetInstantMark(bool on)
{
    m_instant = on;
    if (on) {
        show();
        m_ui->labelInstant->show();
    } else {
        m_ui->labelInstant->hide();
    }
    ApplyCloseAndRecord();
    AdjustSize();
}

void VideoPlayStatus::ShowClose(bool on)
{
    m_closeWanted = on;
    // Each run acts on the latest request.
    QTimer::singleShot(kCloseDelayMs, this, &VideoPlayStatus::OnTimeOut);
}

void VideoPlayStatus::OnTimeOut()
{
    // A close request wins; otherwise any mark keeps the strip without the button; with neither
    // the strip hides.
    if (m_closeWanted) {
        m_ui->btnClose->show();
        show();
    } else if (m_recording || m_paused || m_instant) {
        m_ui->btnClose->hide();
        show();
    } else {
        hide();
    }
    AdjustSize();
}

void VideoPlayStatus::AdjustSize()
{
    int shown = 0;
    for (const QWidget* item :
         {static_cast<QWidget*>(m_ui->btnClose), static_cast<QWidget*>(m_ui->labelRecStatus),
          static_cast<QWidget*>(m_ui->labelPauseing), static_cast<QWidget*>(m_ui->labelInstant)}) {
        // The items' own state: the strip itself may be hidden.
        if (!item->isHidden()) {
            ++shown;
        }
    }
    // Example: close button and record mark shown give 2 * kItemWidth; none gives width 1, not 0;
    // the height is kept.
    resize(shown > 0 ? kItemWidth * shown : 1, height());
    repaint();
    Q_EMIT size_changed();
}

QPushButton* VideoPlayStatus::GetCloseButton() const
{
    return m_ui->btnClose;
}

void VideoPlayStatus::enterEvent(QEvent* event)
{
    // The pane may have set a zone or hand cursor; over the strip the arrow returns.
    setCursor(Qt::ArrowCursor);
    QWidget::enterEvent(event);
}

void VideoPlayStatus::ApplyCloseAndRecord()
{
    m_ui->btnClose->setVisible(m_closeWanted);
    if (m_recording) {
        m_recordMovie->start();
        m_ui->labelRecStatus->show();
    } else {
        m_recordMovie->stop();
        m_ui->labelRecStatus->hide();
    }
}
