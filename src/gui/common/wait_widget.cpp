#include "gui/common/wait_widget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPainter>

namespace {
constexpr int kHalfAnimation = 50;  // the animation is 100 x 100
constexpr int kShade = 150;         // alpha of the black layer
}  // namespace

WaitWidget::WaitWidget()
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      m_pMovie(std::make_unique<QMovie>(QStringLiteral(":/gif/loading.gif")))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(0, 0, 0, 0);
    m_pLabel = new QLabel(this);
    m_pLabel->setContentsMargins(0, 0, 0, 0);
    m_pLabel->setMovie(m_pMovie.get());
    // The first frame loaded, the label takes the animation's size.
    m_pMovie->jumpToFrame(0);
    m_pLabel->adjustSize();
    hide();
}

WaitWidget::~WaitWidget()
{
    // The label shows the movie: it goes first.
    delete m_pLabel;
}

void WaitWidget::SetOwner(QWidget* owner)
{
    if (m_pOwner != nullptr) {
        m_pOwner->removeEventFilter(this);
    }
    // Drops the window type: from here on an ordinary child over the owner's whole area.
    setParent(owner);
    m_pOwner = owner;
    if (owner != nullptr) {
        owner->installEventFilter(this);
    }
}

void WaitWidget::SetRunning(bool run)
{
    if (run) {
        m_pMovie->start();
    } else {
        m_pMovie->stop();
    }
}

bool WaitWidget::IsRunning() const
{
    return m_pMovie->state() == QMovie::Running;
}

bool WaitWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pOwner || m_pOwner == nullptr || isHidden()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Resize:
            setGeometry(0, 0, m_pOwner->width(), m_pOwner->height());
            return false;
        case QEvent::Close:
            // The owner stays open while its task runs.
            event->ignore();
            return true;
        default:
            return false;
    }
}

void WaitWidget::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

void WaitWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, kShade));
}

void WaitWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pLabel->move(width() / 2 - kHalfAnimation, height() / 2 - kHalfAnimation);
}
