#include "gui/app/first_paint_notice.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

void FirstPaintNotice::Watch(QWidget* widget, std::function<void()> painted)
{
    new FirstPaintNotice(widget, std::move(painted));
}

FirstPaintNotice::FirstPaintNotice(QWidget* widget, std::function<void()> painted)
    : QObject(widget), m_painted(std::move(painted))
{
    widget->installEventFilter(this);
}

bool FirstPaintNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && m_painted) {
        watched->removeEventFilter(this);
        // The children are painted in the same pass: the call comes once the whole window is drawn.
        QTimer::singleShot(0, watched, std::move(m_painted));
        m_painted = nullptr;
        deleteLater();
    }
    return false;
}
